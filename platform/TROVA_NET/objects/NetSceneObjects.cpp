/*
 * Turns the records of the scene library into interface objects, made on demand and kept by id,
 * and implements the scene, script and obstacle objects. The objects hold no scene data: each
 * keeps an id and goes back through NetSceneObjects to find its record. Changes take one path: the
 * scene that holds the record is copied, the copy is edited, then checked and handed to the
 * library as a whole. Pointers to records are therefore looked up again for each call and not kept
 * across a change.
 */
#include "NetSceneObjects.h"

#include "NetLists.h"
#include "NetRecord.h"
#include "NetScenes.h"
#include "RoadNet.h"
#include "NetObjectLookup.h"

#include <cmath>

namespace TROVA_NET {

NetSceneObjects::NetSceneObjects(NetObjectLookup &interfaces)
    : mInterfaces(interfaces)
{
}

// Defaulted here and not in the header, because destroying the unique_ptr maps needs the complete
// object types, which the header only forward-declares.
NetSceneObjects::~NetSceneObjects() = default;

// Shared by the five lookups below. `held` says whether the library has the record at this moment,
// and passing *this lets a new object reach its record later.
template<typename Net>
Net *NetSceneObjects::madeById(Made<Net> &made, qint64 id, bool held)
{
    return madeForId(made, id, held, *this);
}

QList<IAutoFragmentScene *> NetSceneObjects::fragmentScenes()
{
    QList<IAutoFragmentScene *> scenes;
    for (const RoadFragmentScene &scene : mInterfaces.net().sceneLibrary().fragmentScenes())
        scenes.append(fragmentScene(scene.id));
    return scenes;
}

QList<ISingleRouting *> NetSceneObjects::singleRoutings()
{
    QList<ISingleRouting *> routings;
    for (const RoadFragmentScene &scene : mInterfaces.net().sceneLibrary().fragmentScenes()) {
        for (const RoadSceneRoute &route : scene.routes)
            routings.append(singleRouting(route.id));
    }
    return routings;
}

QList<IAutoScript *> NetSceneObjects::autoScripts()
{
    QList<IAutoScript *> scripts;
    for (const RoadFragmentScene &scene : mInterfaces.net().sceneLibrary().fragmentScenes()) {
        for (const RoadSceneRoute &route : scene.routes) {
            // A script type of 0 marks a route without a trigger, so it gets no script object.
            // autoScript() applies the same test.
            if (route.trigger.scriptType != 0)
                scripts.append(autoScript(route.id));
        }
    }
    return scripts;
}

QList<IObstacle *> NetSceneObjects::obstacles()
{
    QList<IObstacle *> obstacles;
    for (const RoadFragmentScene &scene : mInterfaces.net().sceneLibrary().fragmentScenes()) {
        for (const RoadSceneObstacle &obstacle : scene.obstacles)
            obstacles.append(this->obstacle(obstacle.id));
    }
    return obstacles;
}

IAutoFragmentScene *NetSceneObjects::fragmentScene(qint64 id)
{
    // The record pointer serves as the `held` flag: null becomes false.
    return madeById(mScenes, id, sceneById(id));
}

ISingleRouting *NetSceneObjects::singleRouting(qint64 id)
{
    return madeById(mRoutings, id, route(id));
}

IWaypoint *NetSceneObjects::waypoint(qint64 id)
{
    // Splits the combined id: 7003 is route 7, number 3. The id 7000 gives number 0, which is
    // refused, as is 7004 when route 7 has three waypoints. With 1000 ids to a route, only numbers
    // 1 to 999 can be told apart from the next route's ids.
    const RoadSceneRoute *owner = route(id / WaypointsPerRoute);
    const qint64 number = id % WaypointsPerRoute;
    return madeById(mWaypoints, id, owner && number >= 1 && number <= owner->waypoints.size());
}

IAutoScript *NetSceneObjects::autoScript(qint64 id)
{
    const RoadSceneRoute *owner = route(id);
    return madeById(mScripts, id, owner && owner->trigger.scriptType != 0);
}

IObstacle *NetSceneObjects::obstacle(qint64 id)
{
    return madeById(mObstacles, id, sceneObstacle(id));
}

// Holds only objects that were asked for at some time, including those whose record has gone
// since. The interface type is named in each call because a void pointer keeps no type, so the
// address has to be taken as that of the interface.
std::vector<void *> NetSceneObjects::objects() const
{
    std::vector<void *> addresses;
    addAddresses<IAutoFragmentScene>(addresses, mScenes);
    addAddresses<ISingleRouting>(addresses, mRoutings);
    addAddresses<IWaypoint>(addresses, mWaypoints);
    addAddresses<IAutoScript>(addresses, mScripts);
    addAddresses<IObstacle>(addresses, mObstacles);
    return addresses;
}

const RoadFragmentScene *NetSceneObjects::sceneById(qint64 id) const
{
    return mInterfaces.net().sceneLibrary().fragmentScene(id);
}

// Routes and obstacles are searched together, and the first scene with a match wins. A result
// therefore does not prove that the id is a route's; callers that need a route must check route()
// too.
const RoadFragmentScene *NetSceneObjects::sceneHolding(qint64 elementId) const
{
    // No element is looked for under an id of 0 or below, so an unset reference finds nothing.
    if (elementId <= 0)
        return nullptr;
    const RoadSceneLibrary &library = mInterfaces.net().sceneLibrary();
    for (const RoadFragmentScene &copy : library.fragmentScenes()) {
        // Fetched again by id so that the returned pointer comes from the library's own lookup and
        // does not hang on the list being walked.
        const RoadFragmentScene *scene = library.fragmentScene(copy.id);
        if (itemWithId(scene->routes, elementId) || itemWithId(scene->obstacles, elementId))
            return scene;
    }
    return nullptr;
}

const RoadSceneRoute *NetSceneObjects::route(qint64 id) const
{
    const RoadFragmentScene *scene = sceneHolding(id);
    return scene ? itemWithId(scene->routes, id) : nullptr;
}

const RoadSceneObstacle *NetSceneObjects::sceneObstacle(qint64 id) const
{
    const RoadFragmentScene *scene = sceneHolding(id);
    return scene ? itemWithId(scene->obstacles, id) : nullptr;
}

// A value the file could not hold (a negative time …) changes nothing.
bool NetSceneObjects::storeScene(const RoadFragmentScene &scene)
{
    // The check comes first, and a scene that fails it never reaches the library. The caller's
    // edit was made on a copy, so a refusal leaves the stored scene as it was.
    return RoadSceneLibrary::checkFragmentScene(scene) && mInterfaces.net().sceneLibrary().updateFragmentScene(scene);
}

// Fragment scenes

QString NetFragmentScene::name()
{
    const RoadFragmentScene *scene = mScenes.interfaces().net().sceneLibrary().fragmentScene(mId);
    return scene ? scene->name : QString();
}

void NetFragmentScene::setName(QString name)
{
    // The result of editScene() is dropped: a missing scene or a refused change passes silently.
    mScenes.editScene(mId, [&name](RoadFragmentScene &scene) { scene.name = name; });
}

namespace {

// Collects the routings of one scene whose route satisfies `pick`, in the scene's route order. A
// missing scene gives an empty list.
template<typename Pick>
QList<ISingleRouting *> routingsOf(NetSceneObjects &scenes, qint64 sceneId, Pick pick)
{
    QList<ISingleRouting *> routings;
    if (const RoadFragmentScene *scene = scenes.interfaces().net().sceneLibrary().fragmentScene(sceneId)) {
        for (const RoadSceneRoute &route : scene->routes) {
            if (pick(route))
                routings.append(scenes.singleRouting(route.id));
        }
    }
    return routings;
}

bool isEgo(const RoadSceneRoute &route)
{
    return route.kind == RoadParticipantKind::Ego;
}

} // namespace

QList<ISingleRouting *> NetFragmentScene::executiveSingleRoutings()
{
    return routingsOf(mScenes, mId, isEgo);
}

ISingleRouting *NetFragmentScene::executiveSingleRouting()
{
    // value(0) gives null for an empty list, where at(0) would need a check first. With several
    // ego routes the first in the scene counts.
    return executiveSingleRoutings().value(0);
}

QList<IAutoScript *> NetFragmentScene::autoScripts()
{
    QList<IAutoScript *> scripts;
    for (ISingleRouting *routing :
         routingsOf(mScenes, mId, [](const RoadSceneRoute &route) { return route.trigger.scriptType != 0; }))
        scripts.append(mScenes.autoScript(routing->id()));
    return scripts;
}

QList<long> NetFragmentScene::pedestrianPathIds()
{
    QList<long> ids;
    for (ISingleRouting *routing : routingsOf(mScenes, mId, [](const RoadSceneRoute &route) {
             return route.kind == RoadParticipantKind::Pedestrian;
         }))
        ids.append(routing->id());
    return ids;
}

// Scripts

const RoadSceneTrigger *NetAutoScript::trigger() const
{
    const RoadSceneRoute *route = mScenes.route(mId);
    // The one test for whether a script still exists: the route must be there and its script type
    // must not be 0. The other script methods rely on it, so a script whose trigger was taken away
    // answers like one whose route is gone.
    return route && route->trigger.scriptType != 0 ? &route->trigger : nullptr;
}

Online::ScriptType NetAutoScript::scriptType()
{
    const RoadSceneTrigger *held = trigger();
    return held ? Online::ScriptType(held->scriptType) : Online::ScriptType::Null;
}

ISingleRouting *NetAutoScript::executiveSingleRouting()
{
    const RoadSceneTrigger *held = trigger();
    // The trigger names the ego side by id; the result is null if that route does not exist.
    return held ? mScenes.singleRouting(held->executiveRoutingId) : nullptr;
}

ISingleRouting *NetAutoScript::backgroundSingleRouting()
{
    // The background side is the route that carries the trigger, hence the script's own id.
    return trigger() ? mScenes.singleRouting(mId) : nullptr;
}

QString NetAutoScript::name()
{
    const RoadSceneTrigger *held = trigger();
    return held ? held->name : QString();
}

void NetAutoScript::setName(QString name)
{
    // trigger() is asked first because it proves that the id is a route's. That makes the
    // unchecked dereference in the edit below valid, since the copied scene holds the same routes.
    const RoadFragmentScene *scene = trigger() ? mScenes.sceneHolding(mId) : nullptr;
    if (!scene)
        return;
    const qint64 routeId = mId;
    mScenes.editScene(scene->id, [&](RoadFragmentScene &changed) {
        // Renames the trigger only; the route keeps its own name.
        itemWithId(changed.routes, routeId)->trigger.name = name;
    });
}

qreal NetAutoScript::ttc()
{
    const RoadSceneTrigger *held = trigger();
    return held ? held->targetTtcSec : 0;
}

qreal NetAutoScript::limitDistForStopChooseVehi()
{
    const RoadSceneTrigger *held = trigger();
    return held ? held->stopChoiceDistance : 0;
}

void NetAutoScript::setLimitDistForStopChooseVehi(qreal dist)
{
    const RoadFragmentScene *scene = trigger() ? mScenes.sceneHolding(mId) : nullptr;
    if (!scene)
        return;
    const qint64 routeId = mId;
    mScenes.editScene(scene->id, [&](RoadFragmentScene &changed) {
        itemWithId(changed.routes, routeId)->trigger.stopChoiceDistance = dist;
    });
}

Online::DetailTriggerType NetAutoScript::detailTriggerType()
{
    // Each existing trigger reports the same kind, whatever its script type.
    return trigger() ? Online::DetailTriggerType::TimeToConflict : Online::DetailTriggerType(0);
}

// Obstacles

QString NetSceneObstacle::name()
{
    const RoadSceneObstacle *obstacle = mScenes.sceneObstacle(mId);
    return obstacle ? obstacle->name : QString();
}

int NetSceneObstacle::type()
{
    const RoadSceneObstacle *obstacle = mScenes.sceneObstacle(mId);
    return obstacle ? obstacle->obstacleType : 0;
}

bool NetSceneObstacle::isStatic()
{
    const RoadSceneObstacle *obstacle = mScenes.sceneObstacle(mId);
    return obstacle && obstacle->isStatic;
}

long NetSceneObstacle::startTime()
{
    const RoadSceneObstacle *obstacle = mScenes.sceneObstacle(mId);
    // Rounds to whole seconds, halves away from zero: 12.4 becomes 12 and 12.5 becomes 13.
    return obstacle ? long(std::lround(obstacle->startTimeSec)) : 0;
}

long NetSceneObstacle::endTime()
{
    const RoadSceneObstacle *obstacle = mScenes.sceneObstacle(mId);
    return obstacle ? long(std::lround(obstacle->endTimeSec)) : 0;
}

QPolygonF NetSceneObstacle::polygon()
{
    const RoadSceneObstacle *obstacle = mScenes.sceneObstacle(mId);
    return obstacle ? QPolygonF(obstacle->polygon) : QPolygonF();
}

} // namespace TROVA_NET
