#pragma once

#include "RoadSceneElements.h"
#include "RoadSceneRoute.h"
#include "RoadSceneSignalControl.h"

#include <QString>
#include <QVector>

#include <utility>

namespace TROVA_NET {

// A fragment scene of the scene library, placed in a fragment folder (0:
// the root) at orderIndex among the scenes there. Its participants are its
// routes, in the order they were made, and its pedestrian area routes; it
// also places obstacles and signal lamps of its own.
struct TROVA_NET_EXPORT RoadFragmentScene
{
    // Out of line for the same reason as a route's.
    RoadFragmentScene() = default;
    RoadFragmentScene(const RoadFragmentScene &other);
    RoadFragmentScene(RoadFragmentScene &&other) = default;
    RoadFragmentScene &operator=(const RoadFragmentScene &other);
    RoadFragmentScene &operator=(RoadFragmentScene &&other) = default;
    ~RoadFragmentScene();

    qint64 id = 0;
    QString name;
    qint64 folderId = 0;
    int orderIndex = 0;
    QVector<RoadSceneRoute> routes;
    QVector<RoadScenePedestrianRoute> pedestrianRoutes;
    QVector<RoadSceneObstacle> obstacles;
    QVector<RoadSceneLamp> lamps;
    // Empty: a run uses the network's plans.
    RoadSceneSignalControl signalControl;

    // A new scene for the library to number; elements are added by edits later.
    static RoadFragmentScene draft(const QString &name, qint64 folderId, int orderIndex,
                                   QVector<RoadSceneRoute> routes = {})
    {
        RoadFragmentScene scene;
        scene.name = name;
        scene.folderId = folderId;
        scene.orderIndex = orderIndex;
        scene.routes = std::move(routes);
        return scene;
    }

    // Whether the two hold the same participants, elements and signal control.
    bool sameContent(const RoadFragmentScene &other) const
    {
        return routes == other.routes && pedestrianRoutes == other.pedestrianRoutes && obstacles == other.obstacles && lamps == other.lamps
               && signalControl == other.signalControl;
    }
};

inline bool operator==(const RoadFragmentScene &a, const RoadFragmentScene &b)
{
    return a.id == b.id && a.name == b.name && a.folderId == b.folderId && a.orderIndex == b.orderIndex
           && a.sameContent(b);
}

} // namespace TROVA_NET
