#pragma once

#include "RoadFragmentScene.h"
#include "TrovaNetGlobal.h"

#include <QList>

#include <map>
#include <memory>
#include <vector>

class IAutoFragmentScene;
class IAutoScript;
class IObstacle;
class ISingleRouting;
class IWaypoint;

namespace TROVA_NET {

class NetAutoScript;
class NetFragmentScene;
class NetSceneObstacle;
class NetSingleRouting;
class NetWaypoint;
class NetObjectLookup;

// The fragment scenes of the network's scene library as the host API's
// autonomous-driving objects (RoadNetInterfaces::scenes()): a fragment
// scene, a single routing for each route, a waypoint for each of a route's
// waypoints, a script for each route's trigger and an obstacle for each of
// a scene's obstacles, one object for each by its id for as long as this
// lives. Each reads the library afresh on every call; one whose record is
// gone answers 0, false, empty or null and changes nothing.
//
// A route's id is its single routing's and, when the route has a trigger,
// its script's. A waypoint's id is its route's id times 1000 plus its
// number (from 1).
class TROVA_NET_EXPORT NetSceneObjects
{
public:
    explicit NetSceneObjects(NetObjectLookup &interfaces);
    ~NetSceneObjects();
    NetSceneObjects(const NetSceneObjects &) = delete;
    NetSceneObjects &operator=(const NetSceneObjects &) = delete;

    // Scenes in id order; routes, scripts and obstacles in the order of
    // their scenes, then in their scene's order.
    QList<IAutoFragmentScene *> fragmentScenes();
    QList<ISingleRouting *> singleRoutings();
    QList<IAutoScript *> autoScripts();
    QList<IObstacle *> obstacles();

    // Null when there is no such record.
    IAutoFragmentScene *fragmentScene(qint64 id);
    ISingleRouting *singleRouting(qint64 id);
    IWaypoint *waypoint(qint64 id);
    IAutoScript *autoScript(qint64 id);
    IObstacle *obstacle(qint64 id);

    // Every object made so far, as its interface's address.
    std::vector<void *> objects() const;

    // For the objects: the network and the records they stand for.
    NetObjectLookup &interfaces() const { return mInterfaces; }
    // The scene that holds the route or obstacle of that id; null for none.
    const RoadFragmentScene *sceneHolding(qint64 elementId) const;
    const RoadSceneRoute *route(qint64 id) const;
    const RoadSceneObstacle *sceneObstacle(qint64 id) const;
    // Hands a copy of the scene to `edit` and stores it; false when there
    // is no such scene or the library refuses the change.
    template<typename Edit>
    bool editScene(qint64 sceneId, Edit edit)
    {
        const RoadFragmentScene *scene = sceneById(sceneId);
        if (!scene)
            return false;
        RoadFragmentScene changed = *scene;
        edit(changed);
        return storeScene(changed);
    }

    static constexpr qint64 WaypointsPerRoute = 1000;

private:
    const RoadFragmentScene *sceneById(qint64 id) const;
    bool storeScene(const RoadFragmentScene &scene);

    template<typename Net>
    using Made = std::map<qint64, std::unique_ptr<Net>>;
    template<typename Net>
    Net *madeById(Made<Net> &made, qint64 id, bool held);

    NetObjectLookup &mInterfaces;
    Made<NetFragmentScene> mScenes;
    Made<NetSingleRouting> mRoutings;
    Made<NetWaypoint> mWaypoints;
    Made<NetAutoScript> mScripts;
    Made<NetSceneObstacle> mObstacles;
};

} // namespace TROVA_NET
