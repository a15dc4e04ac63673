#pragma once

#include <QString>

namespace TROVA_NET {

// The two kinds of test scene: a fragment scene is one scene of its own, a
// continuous scene runs fragment scenes one after the other.
enum class RoadSceneType { Fragment, Continuous };

// A folder of the scene library. Each scene type has folders of its own; a
// folder lies in another folder of its type or, with parentId 0, in the
// library's root. orderIndex places it among the folders of its parent.
struct RoadSceneFolder
{
    qint64 id = 0;
    RoadSceneType sceneType = RoadSceneType::Fragment;
    QString name;
    qint64 parentId = 0;
    int orderIndex = 0;
};

inline bool operator==(const RoadSceneFolder &a, const RoadSceneFolder &b)
{
    return a.id == b.id && a.sceneType == b.sceneType && a.name == b.name && a.parentId == b.parentId
           && a.orderIndex == b.orderIndex;
}

} // namespace TROVA_NET
