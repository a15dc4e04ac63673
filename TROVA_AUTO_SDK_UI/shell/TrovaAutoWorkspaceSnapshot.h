#pragma once

#include <QMetaType>
#include <QString>

// The read-only picture of the host's state that the workbench works from,
// built by the project-open service from the host's snapshot maps.
struct TrovaAutoWorkspaceSnapshot
{
    bool valid = false;
    bool runtimeRefresh = false;
    QString projectPath;
    QString sourceNetPath;
    QString errorText;
    quint64 projectSessionToken = 0;
    quint64 runGeneration = 0;
    qint64 snapshotBatch = 0;
    int linkCount = 0;
    int laneCount = 0;
    int connectorCount = 0;
    int singleRoutingCount = 0;
};

Q_DECLARE_METATYPE(TrovaAutoWorkspaceSnapshot)
