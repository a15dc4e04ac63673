/*
 * Turns the records scripts pass in into the scene library's routes, waypoints, triggers and
 * obstacles, and writes changed scenes back. A QString answer is empty on success and otherwise
 * holds the reason for the refusal. Changes to a stored route are made on a copy of its scene,
 * which reaches the library only through storeScene, so a refusal on the way leaves the library as
 * it was. A route needs its kind before vehicleTypeFor, and its kind, level and waypoints before
 * placeRoute.
 */
#include "HostNetSceneRecords.h"

#include "HostRoutePlanner.h"

#include <NetRecord.h>
#include <RoadGeometry.h>
#include <RoadLane.h>
#include <RoadLink.h>

#include <QHash>

#include <cmath>

using namespace TROVA_NET;

namespace HostNetSceneRecords {
namespace {

// A value outside the listed kinds ends up as a motor vehicle. Pedestrians do not come from here;
// fillScene sets that kind itself.
RoadParticipantKind kindOf(Online::AutoParticipantKind kind)
{
    switch (kind) {
    case Online::AutoParticipantKind::Ego:
        return RoadParticipantKind::Ego;
    case Online::AutoParticipantKind::NonMotor:
        return RoadParticipantKind::NonMotor;
    case Online::AutoParticipantKind::Motor:
        break;
    }
    return RoadParticipantKind::Motor;
}

// A path's point: where it was placed in the scene, else where its waypoint
// record lies on the network.
QString waypointOf(const RoadNet &net, const Online::DynaVehicleWaypointParam &param, RoadSceneWaypoint *waypoint)
{
    waypoint->position = param.scenePoint;
    // isNull() holds when both coordinates are 0, so the scene's origin counts as not placed. If
    // the record names no lane or road either, the waypoint stays at (0, 0).
    if (param.scenePoint.isNull() && (param.waypoint.laneId || param.waypoint.roadId)) {
        const QString reason = spotOf(net, param.waypoint, &waypoint->position);
        if (!reason.isEmpty())
            return reason;
    }
    takeWaypointValues(param.waypoint, waypoint);
    return {};
}

QString routeOf(const RoadNet &net, const Online::DynaVehiclePathParam &path, bool ego, RoadSceneRoute *route)
{
    // Set first, because the refusals below quote the route's name.
    route->name = path.name.trimmed().isEmpty() ? QStringLiteral("路径 %1").arg(path.id) : path.name.trimmed();
    // Being listed as an ego path outweighs the kind the path itself states.
    route->kind = ego ? RoadParticipantKind::Ego : kindOf(path.participantKind);
    const QString level = path.level.trimmed().toLower();
    if (!level.isEmpty() && !RoadSceneRouteWords::levelFromName(level, &route->level))
        return QStringLiteral("路径“%1”的级别“%2”未知。").arg(route->name, path.level);
    // Only the first dispatch time is used; a path without one starts at 0.
    route->dispatchTimeSec = path.dispatchTimes.isEmpty() ? 0 : path.dispatchTimes.first().time;
    for (const Online::DynaVehicleWaypointParam &point : path.waypoints) {
        RoadSceneWaypoint waypoint;
        const QString reason = waypointOf(net, point, &waypoint);
        if (!reason.isEmpty())
            return QStringLiteral("路径“%1”：%2").arg(route->name, reason);
        route->waypoints.append(waypoint);
    }
    // The type depends on the kind set above, and placing needs all waypoints, so these two come
    // last.
    const QString reason = vehicleTypeFor(net, route);
    return reason.isEmpty() ? placeRoute(net, route) : reason;
}

} // namespace

// Leaves the position alone; callers set it on its own, for instance through spotOf.
void takeWaypointValues(const Online::DynaWaypointParam &param, RoadSceneWaypoint *waypoint)
{
    waypoint->desiredSpeedKmh = param.desiredSpeed;
    waypoint->stopTimeSec = param.parkingTime;
    waypoint->desiredTimeSec = param.desiredTime;
    waypoint->laneChangeMode = param.laneChangeMode;
    waypoint->removeVehicle = param.bRemoveVehi;
    waypoint->departurePointId = param.departurePointId;
}

// A lane id goes before a road id: if the lane named is not in the network, the road is not tried
// instead. The position is written only on success.
QString spotOf(const RoadNet &net, const Online::DynaWaypointParam &param, QPointF *position)
{
    QVector<QPointF> line;
    if (const RoadLane *lane = param.laneId ? net.lane(param.laneId) : nullptr)
        line = lane->centerLine();
    else if (const RoadLink *link = !param.laneId && param.roadId ? net.link(param.roadId) : nullptr)
        line = link->centerLine();
    // Covers both a record naming neither lane nor road and one whose id is not in the network.
    if (line.isEmpty())
        return QStringLiteral("路径点所在的车道 %1 或路段 %2 不在路网中。").arg(param.laneId).arg(param.roadId);
    // The distance runs along the center line from its start, both ends included: on a line of 120
    // m, 0 and 120 are accepted and 120.5 is refused. NaN needs its own test, as it would slip
    // through both comparisons.
    if (!std::isfinite(param.dist) || param.dist < 0 || param.dist > RoadGeometry::length(line))
        return QStringLiteral("路径点离起点 %1 米，不在它的车道或路段上。").arg(param.dist);
    *position = RoadGeometry::pointAt(line, param.dist);
    return {};
}

QString placeRoute(const RoadNet &net, RoadSceneRoute *route)
{
    if (route->waypoints.size() < 2)
        return QStringLiteral("路径“%1”至少需要两个路径点。").arg(route->name);
    if (route->kind == RoadParticipantKind::Ego && route->level == RoadRouteLevel::Trajectory)
        return QStringLiteral("主车路径不能是轨迹级路径。");
    QVector<HostRoutePlanner::Anchor> anchors;
    QVector<QPointF> line;
    // The planner works on the route's own waypoints, but the line goes to a local first, so the
    // route's path is replaced only after every check has passed.
    const QString reason = HostRoutePlanner(net).place(route->level, &route->waypoints, &line, &anchors);
    if (!reason.isEmpty())
        return QStringLiteral("路径“%1”：%2").arg(route->name, reason);
    if (line.size() < 2)
        return QStringLiteral("路径“%1”太短，请把路径点放得更开一些。").arg(route->name);
    route->path = line;
    return {};
}

QString vehicleTypeFor(const RoadNet &net, RoadSceneRoute *route)
{
    const bool motor = route->kind == RoadParticipantKind::Motor;
    // Ego and pedestrian routes carry no vehicle type, so one left from an earlier kind is cleared
    // to 0.
    if (!motor && route->kind != RoadParticipantKind::NonMotor) {
        route->vehicleTypeId = 0;
        return {};
    }
    const auto wanted = motor ? RoadVehicleType::Category::Motor : RoadVehicleType::Category::NonMotor;
    // A type that still fits is kept, so the choice made for a route is not reset. Only a missing
    // or wrong one is replaced by the network's first type of the category.
    if (const RoadVehicleType *kept = net.vehicleType(route->vehicleTypeId); kept && kept->category == wanted)
        return {};
    for (const RoadVehicleType &type : net.vehicleTypes()) {
        if (type.category == wanted) {
            route->vehicleTypeId = type.id;
            return {};
        }
    }
    return QStringLiteral("路网中没有%1车型。").arg(motor ? QStringLiteral("机动车") : QStringLiteral("非机动车"));
}

// Gives ids in order of appending, vehicle paths first: from 50 on, two vehicle paths and one
// pedestrian path get 50, 51 and 52. A refusal can come when some routes are already in the scene,
// so the caller must not store it then.
QString fillScene(const RoadNet &net, const Online::DynaFragmentSceneParam &param, qint64 firstId,
                  RoadFragmentScene *scene)
{
    qint64 nextId = firstId;
    QList<long> egoIds = param.executiveSingleRoutingIds;
    if (param.executiveSingleRoutingId)
        egoIds.append(param.executiveSingleRoutingId);
    // From the record's path id to the index in scene->routes. Indexes stay right while the list
    // grows, whereas pointers to its elements might not.
    QHash<long, int> pathRoutes;
    for (const Online::DynaVehiclePathParam &path : param.vehiclePaths) {
        RoadSceneRoute route;
        const QString reason = routeOf(net, path, egoIds.contains(path.id), &route);
        if (!reason.isEmpty())
            return reason;
        route.id = nextId++;
        pathRoutes.insert(path.id, scene->routes.size());
        scene->routes.append(route);
    }
    // Has to wait until all vehicle paths are entered, as an ego id may name the last of them.
    for (long id : egoIds) {
        if (!pathRoutes.contains(id))
            return QStringLiteral("主车路径 %1 不是这个场景的车辆路径。").arg(id);
    }
    // These paths are not put in pathRoutes, so neither the ego check nor a script can refer to
    // them.
    for (const Online::DynaPedestrianPathParam &path : param.pedestrianPaths) {
        RoadSceneRoute route;
        route.name = path.name.trimmed().isEmpty() ? QStringLiteral("行人路径 %1").arg(path.id) : path.name.trimmed();
        route.kind = RoadParticipantKind::Pedestrian;
        route.level = RoadRouteLevel::Trajectory;
        for (const QPointF &point : path.points) {
            RoadSceneWaypoint waypoint;
            waypoint.position = point;
            route.waypoints.append(waypoint);
        }
        const QString reason = placeRoute(net, &route);
        if (!reason.isEmpty())
            return reason;
        route.id = nextId++;
        scene->routes.append(route);
    }
    for (const Online::DynaScriptParam &script : param.scripts) {
        const int background = pathRoutes.value(script.backgroundSingleRoutingId, -1);
        const int executive = pathRoutes.value(script.executiveSingleRoutingId, -1);
        // The tests for -1, meaning an unknown path, must stand first: they keep the kind tests
        // from indexing the list with it.
        if (background < 0 || executive < 0 || scene->routes[executive].kind != RoadParticipantKind::Ego
            || scene->routes[background].kind == RoadParticipantKind::Ego)
            return QStringLiteral("脚本“%1”须由这个场景的一条背景车辆路径和一条主车路径执行。").arg(script.name);
        // A route holds one trigger, so a later script for the same background path replaces the
        // earlier one.
        RoadSceneTrigger &trigger = scene->routes[background].trigger;
        trigger.scriptType = int(Online::ScriptType::InteractionTtc);
        trigger.name = script.name;
        // Stores the id the route was given here, not the record's path id: for path 7 stored as
        // route 50, the trigger waits for 50.
        trigger.executiveRoutingId = scene->routes[executive].id;
        trigger.targetTtcSec = script.triggerValue;
        trigger.protectThirdParties = script.protectThirdParties;
    }
    return {};
}

// The pointer returned leads into *scene, the caller's copy, so it is valid only while that copy
// lives and its route list is not reallocated. Editing through it does not touch the library until
// storeScene. For an unknown id, *scene stays as it was.
RoadSceneRoute *routeIn(RoadSceneLibrary &library, qint64 routeId, RoadFragmentScene *scene)
{
    for (const RoadFragmentScene &held : library.fragmentScenes()) {
        if (itemWithId(held.routes, routeId)) {
            *scene = held;
            return itemWithId(scene->routes, routeId);
        }
    }
    return nullptr;
}

QString storeScene(RoadSceneLibrary &library, const RoadFragmentScene &scene)
{
    QString refused;
    // The update runs only if the check passes, and whichever of the two fails supplies the
    // reason.
    return RoadSceneLibrary::checkFragmentScene(scene, &refused) && library.updateFragmentScene(scene, &refused)
               ? QString()
               : refused;
}

QString changeRoute(RoadSceneLibrary &library, const RoadNet &net, qint64 routeId,
                    const std::function<QString(RoadSceneRoute &)> &change)
{
    RoadFragmentScene scene;
    RoadSceneRoute *route = routeIn(library, routeId, &scene);
    if (!route)
        return QStringLiteral("没有标识为 %1 的路径。").arg(routeId);
    // The change comes first and the placing second, so the path is laid from the new waypoints. A
    // reason from either ends the call before anything is stored.
    QString reason = change(*route);
    if (reason.isEmpty())
        reason = placeRoute(net, route);
    return reason.isEmpty() ? storeScene(library, scene) : reason;
}

QString obstacleOf(const Online::DynaObstacleParam &param, RoadSceneObstacle *obstacle)
{
    if (param.lPoint.size() < 3)
        return QStringLiteral("障碍物至少需要三个角点。");
    for (const QPointF &point : param.lPoint) {
        if (!RoadGeometry::isFinite(point))
            return QStringLiteral("障碍物的角点不是有限的坐标。");
        if (!RoadGeometry::isWithinReach(point))
            return QStringLiteral("障碍物的角点超出路网可表示的范围（±%1 m）。")
                .arg(RoadGeometry::LargestCoordinate, 0, 'f', 0);
    }
    // An end time of 0 means that none was given. From 30 to 20 is refused, while from 30 to 0
    // passes and gets the default end below.
    if (param.startTime < 0 || (param.endTime != 0 && param.endTime < param.startTime))
        return QStringLiteral("障碍物从 %1 秒到 %2 秒，不能在开始之前结束。").arg(param.startTime).arg(param.endTime);
    // The obstacle is filled only from here on, after the last check, so a refused record leaves
    // it unchanged.
    obstacle->name = param.obstacleName;
    obstacle->polygon = QVector<QPointF>(param.lPoint.begin(), param.lPoint.end());
    obstacle->startTimeSec = param.startTime;
    obstacle->endTimeSec = param.endTime != 0 ? param.endTime : RoadSceneObstacle().endTimeSec;
    obstacle->obstacleType = param.obstacleType;
    obstacle->isStatic = param.isStatic;
    obstacle->elevationMeters = param.elevationMeters;
    obstacle->heightMeters = param.heightMeters;
    return {};
}

} // namespace HostNetSceneRecords
