#pragma once

#include <QString>
#include <QVector>

namespace TROVA_NET {

// A continuous scene: fragment scenes run in turn (a fragment may come more
// than once), loopCount times or without end. It is placed like a fragment
// scene, in a continuous folder (0: the root).
struct RoadContinuousScene
{
    qint64 id = 0;
    QString name;
    qint64 folderId = 0;
    int orderIndex = 0;
    bool infiniteLoop = false;
    int loopCount = 1;
    QVector<qint64> fragmentSceneIds;
};

inline bool operator==(const RoadContinuousScene &a, const RoadContinuousScene &b)
{
    return a.id == b.id && a.name == b.name && a.folderId == b.folderId && a.orderIndex == b.orderIndex
           && a.infiniteLoop == b.infiniteLoop && a.loopCount == b.loopCount
           && a.fragmentSceneIds == b.fragmentSceneIds;
}

} // namespace TROVA_NET
