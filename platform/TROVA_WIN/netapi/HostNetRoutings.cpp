// The scripts' network interface: the routes of the scene library's
// fragment scenes as single routings and their waypoints. A waypoint's id
// is its routing's id times 1000 plus its number, so inserting or removing
// one renumbers those after it. Every change takes the route's waypoints
// onto the network and lays its line again, as the workbench's tools do.

#include "HostNetInterface.h"

#include "HostNetSceneRecords.h"

#include <ISingleRouting.h>
#include <IWaypoint.h>
#include <NetRecord.h>
#include <NetSceneObjects.h>
#include <RoadNet.h>
#include <RoadNetInterfaces.h>
#include <RoadSceneRoute.h>

#include <algorithm>

using namespace TROVA_NET;
namespace Records = HostNetSceneRecords;

namespace {

constexpr qint64 kPerRoute = NetSceneObjects::WaypointsPerRoute;

QString noWaypoint(qint64 id)
{
    return QStringLiteral("没有标识为 %1 的路径点。").arg(id);
}

} // namespace

// Waypoints

// Into its routing before the waypoint of its number (from 1), or after
// the last one for a number of 0 or beyond them.
IWaypoint *HostNetInterface::createWaypoint(Online::DynaWaypointParam param)
{
    const qint64 routeId = param.singleRoutingId;
    int number = 0;
    const bool done = changeScenes(QStringLiteral("添加路径点"), [&](RoadSceneLibrary &library) {
        return Records::changeRoute(library, *network(), routeId, [&](RoadSceneRoute &route) {
            RoadSceneWaypoint waypoint;
            const QString reason = Records::spotOf(*network(), param, &waypoint.position);
            Records::takeWaypointValues(param, &waypoint);
            number = param.number >= 1 && param.number <= route.waypoints.size() ? param.number
                                                                                   : route.waypoints.size() + 1;
            route.waypoints = route.waypoints.mid(0, number - 1) + QVector<RoadSceneWaypoint>{waypoint}
                              + route.waypoints.mid(number - 1);
            return reason;
        });
    });
    return done ? interfaces()->scenes().waypoint(routeId * kPerRoute + number) : nullptr;
}

// Its desired speed, stop time, desired time, lane-change mode, removal
// flag and departure point, and its place when the record names a lane or
// road.
bool HostNetInterface::updateWaypoint(Online::DynaWaypointParam param)
{
    return changeScenes(QStringLiteral("修改路径点"), [&](RoadSceneLibrary &library) {
        return Records::changeRoute(library, *network(), param.id / kPerRoute, [&](RoadSceneRoute &route) {
            const int index = int(param.id % kPerRoute) - 1;
            if (index < 0 || index >= route.waypoints.size())
                return noWaypoint(param.id);
            RoadSceneWaypoint &waypoint = route.waypoints[index];
            Records::takeWaypointValues(param, &waypoint);
            return param.laneId || param.roadId ? Records::spotOf(*network(), param, &waypoint.position) : QString();
        });
    });
}

QList<IWaypoint *> HostNetInterface::waypoints()
{
    QList<IWaypoint *> all;
    for (ISingleRouting *routing : singleRoutings())
        all += routing->waypoints();
    return all;
}

IWaypoint *HostNetInterface::findWaypoint(long id)
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.scenes().waypoint(id); });
}

// Refused when its routing would keep fewer than two.
bool HostNetInterface::removeWaypoint(IWaypoint *pIWaypoint)
{
    RoadNetInterfaces *objects = interfaces();
    if (!objects || !pIWaypoint || objects->scenes().waypoint(pIWaypoint->id()) != pIWaypoint)
        return false;
    const qint64 id = pIWaypoint->id();
    return changeScenes(QStringLiteral("删除路径点"), [&](RoadSceneLibrary &library) {
        return Records::changeRoute(library, *network(), id / kPerRoute, [&](RoadSceneRoute &route) {
            route.waypoints.remove(int(id % kPerRoute) - 1);
            return QString();
        });
    });
}

// Single routings

// A new route through the places, speeds and stop times of the waypoints
// (given, else those of the record's waypoint ids), all of one fragment
// scene, into which it goes: the scene's ego route when it has none yet,
// else a background motor vehicle's of the network's first motor type.
ISingleRouting *HostNetInterface::createSingleRouting(Online::DynaSingleRoutingParam param,
                                                      QList<IWaypoint *> lIWaypoint)
{
    RoadNetInterfaces *objects = interfaces();
    if (!objects)
        return nullptr;
    if (lIWaypoint.isEmpty()) {
        for (long id : param.lWaypointId)
            lIWaypoint.append(objects->scenes().waypoint(id));
    }
    QVector<qint64> waypointIds;
    for (IWaypoint *waypoint : lIWaypoint) {
        if (!waypoint || objects->scenes().waypoint(waypoint->id()) != waypoint)
            return nullptr;
        waypointIds.append(waypoint->id());
    }
    qint64 id = 0;
    const bool done = changeScenes(QStringLiteral("新建路径"), [&](RoadSceneLibrary &library) {
        RoadSceneRoute route;
        RoadFragmentScene scene;
        for (qint64 waypointId : waypointIds) {
            RoadFragmentScene holder;
            const RoadSceneRoute *from = Records::routeIn(library, waypointId / kPerRoute, &holder);
            if (!route.waypoints.isEmpty() && holder.id != scene.id)
                return QStringLiteral("路径点须属于同一个片段式场景。");
            scene = holder;
            route.waypoints.append(from->waypoints.at(int(waypointId % kPerRoute) - 1));
        }
        route.name = param.name.trimmed();
        route.desiredMode = param.desiredMode;
        route.laneChangeMode = param.laneChangeMode;
        if (!param.level.isEmpty() && !RoadSceneRouteWords::levelFromName(param.level.trimmed().toLower(), &route.level))
            return QStringLiteral("未知的路径级别：“%1”。").arg(param.level);
        const bool hasEgo = std::any_of(scene.routes.begin(), scene.routes.end(),
                                        [](const RoadSceneRoute &r) { return r.kind == RoadParticipantKind::Ego; });
        route.kind = hasEgo ? RoadParticipantKind::Motor : RoadParticipantKind::Ego;
        QString reason = Records::vehicleTypeFor(*network(), &route);
        if (reason.isEmpty())
            reason = Records::placeRoute(*network(), &route);
        if (!reason.isEmpty())
            return reason;
        route.id = id = library.nextRouteId();
        if (route.name.isEmpty())
            route.name = QStringLiteral("路径 %1").arg(id);
        scene.routes.append(route);
        return Records::storeScene(library, scene);
    });
    return done ? objects->scenes().singleRouting(id) : nullptr;
}

// Its name and level (a record leaving them empty keeps them) and its modes,
// in one step of the history when anything changes.
bool HostNetInterface::updateSingleRouting(Online::DynaSingleRoutingParam param)
{
    RoadNetInterfaces *objects = interfaces();
    ISingleRouting *routing = objects ? objects->scenes().singleRouting(param.id) : nullptr;
    if (!routing)
        return false;
    const QString name = param.name.trimmed();
    const QString level = param.level.trimmed().toLower();
    if ((name.isEmpty() || name == routing->name()) && (level.isEmpty() || level == routing->level())
        && param.desiredMode == routing->desiredMode() && param.laneChangeMode == routing->laneChangeMode())
        return true;
    return changeScenes(QStringLiteral("修改路径"), [&](RoadSceneLibrary &library) {
        return Records::changeRoute(library, *network(), param.id, [&](RoadSceneRoute &route) {
            if (!name.isEmpty())
                route.name = name;
            if (!level.isEmpty() && !RoadSceneRouteWords::levelFromName(level, &route.level))
                return QStringLiteral("未知的路径级别：“%1”。").arg(param.level);
            route.desiredMode = param.desiredMode;
            route.laneChangeMode = param.laneChangeMode;
            return QString();
        });
    });
}

QList<ISingleRouting *> HostNetInterface::singleRoutings()
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.scenes().singleRoutings(); });
}

ISingleRouting *HostNetInterface::findSingleRouting(long id)
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.scenes().singleRouting(id); });
}

// Refused while a trigger of its scene waits for its ego vehicle.
bool HostNetInterface::removeSingleRouting(ISingleRouting *pISingleRouting)
{
    RoadNetInterfaces *objects = interfaces();
    if (!objects || !pISingleRouting || objects->scenes().singleRouting(pISingleRouting->id()) != pISingleRouting)
        return false;
    const qint64 id = pISingleRouting->id();
    return changeScenes(QStringLiteral("删除路径"), [&](RoadSceneLibrary &library) {
        RoadFragmentScene scene;
        RoadSceneRoute *route = Records::routeIn(library, id, &scene);
        for (const RoadSceneRoute &other : scene.routes) {
            if (other.trigger.scriptType != 0 && other.trigger.executiveRoutingId == id)
                return QStringLiteral("路径“%1”的触发器在等这条路径的主车。").arg(other.name);
        }
        scene.routes.erase(route);
        return Records::storeScene(library, scene);
    });
}
