#pragma once

#include "RoadSceneRoute.h"
#include "RoadSceneSignalControl.h"

#include <QString>
#include <QVector>

namespace TROVA_NET {

// A fragment scene of the scene library, placed in a fragment folder (0:
// the root) at orderIndex among the scenes there. Its participants are its
// routes, in the order they were made.
struct RoadFragmentScene
{
    qint64 id = 0;
    QString name;
    qint64 folderId = 0;
    int orderIndex = 0;
    QVector<RoadSceneRoute> routes;
    // Empty: a run uses the network's plans.
    RoadSceneSignalControl signalControl;
};

inline bool operator==(const RoadFragmentScene &a, const RoadFragmentScene &b)
{
    return a.id == b.id && a.name == b.name && a.folderId == b.folderId && a.orderIndex == b.orderIndex
           && a.routes == b.routes && a.signalControl == b.signalControl;
}

} // namespace TROVA_NET
