#pragma once

#include <QString>

// One row of a workspace list: a scene-library node, an operation-log or
// event-log row, a run monitor row. Views address the fields by name; two
// rows are the same row when id, nodeType and type agree.
struct TrovaAutoWorkspaceListItem
{
    QString id;
    QString name;
    QString type;
    QString status;
    QString summary;
    QString warningLevel;
    QString timestamp;
    QString nodeType = QStringLiteral("scene");
    QString folderId;
    int depth = 0;
    bool expanded = false;
    int orderIndex = 0;
    bool deletable = true;
    QString deleteBlockedReason;

    bool isSameRowAs(const TrovaAutoWorkspaceListItem &other) const
    {
        return id == other.id && nodeType == other.nodeType && type == other.type;
    }
};
