/*
 * Implements the routing and waypoint objects of a scene's routes, joining what the route record
 * says with the roads its path runs over. The record gives names, modes and waypoint values, while
 * a RoadLocator made for the call matches positions to links, connectors and lanes. Nothing
 * matched is stored, so answers follow changes to the roads as well as to the scene. Setters edit
 * a copy of the whole scene through NetSceneObjects, which may refuse it without the setter
 * reporting so.
 */
#include "NetScenes.h"

#include "NetLists.h"
#include "NetRecord.h"
#include "NetSceneObjects.h"
#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "NetObjectLookup.h"
#include "SceneRouteRoads.h"

#include <IConnector.h>
#include <ILaneConnector.h>
#include <ILink.h>

#include <algorithm>

namespace TROVA_NET {
namespace {

// Keeps the route's order, since the locator's stretches are counted between successive waypoints.
QVector<QPointF> waypointPositions(const RoadSceneRoute &route)
{
    QVector<QPointF> positions;
    for (const RoadSceneWaypoint &waypoint : route.waypoints)
        positions.append(waypoint.position);
    return positions;
}

// A spot on neither a link nor a connector gives null.
ISection *sectionOf(NetObjectLookup &interfaces, const RoadSpot &spot)
{
    if (spot.link)
        return interfaces.link(spot.link->id());
    return spot.connector ? interfaces.connector(spot.connector->id()) : nullptr;
}

} // namespace

// Single routings

QString NetSingleRouting::name()
{
    const RoadSceneRoute *route = mScenes.route(mId);
    return route ? route->name : QString();
}

void NetSingleRouting::setName(QString name)
{
    const RoadFragmentScene *scene = mScenes.sceneHolding(mId);
    // sceneHolding() also matches obstacles, so the route is checked as well; without that,
    // itemWithId() could give null in the edit below.
    if (!scene || !mScenes.route(mId))
        return;
    const qint64 routeId = mId;
    mScenes.editScene(scene->id,
                      [&](RoadFragmentScene &changed) { itemWithId(changed.routes, routeId)->name = name; });
}

// Common path of the mode setters: finds the scene, copies it, and applies `change` to this route
// within the copy. `change` must not keep the reference, because the copy ends with the call.
template<typename Edit>
void NetSingleRouting::edit(Edit change)
{
    const RoadFragmentScene *scene = mScenes.sceneHolding(mId);
    if (!scene || !mScenes.route(mId))
        return;
    const qint64 routeId = mId;
    mScenes.editScene(scene->id, [&](RoadFragmentScene &changed) { change(*itemWithId(changed.routes, routeId)); });
}

int NetSingleRouting::desiredMode()
{
    const RoadSceneRoute *route = mScenes.route(mId);
    return route ? route->desiredMode : 0;
}

int NetSingleRouting::laneChangeMode()
{
    const RoadSceneRoute *route = mScenes.route(mId);
    return route ? route->laneChangeMode : 0;
}

void NetSingleRouting::setDesiredMode(int desiredMode)
{
    edit([desiredMode](RoadSceneRoute &route) { route.desiredMode = desiredMode; });
}

void NetSingleRouting::setLaneChangeMode(int laneChangeMode)
{
    edit([laneChangeMode](RoadSceneRoute &route) { route.laneChangeMode = laneChangeMode; });
}

QString NetSingleRouting::level()
{
    const RoadSceneRoute *route = mScenes.route(mId);
    return route ? RoadSceneRouteWords::levelName(route->level) : QString();
}

QList<IWaypoint *> NetSingleRouting::waypoints()
{
    QList<IWaypoint *> waypoints;
    const RoadSceneRoute *route = mScenes.route(mId);
    // Numbers start at 1, so route 7 with three waypoints asks for 7001, 7002 and 7003. The test
    // of `route` inside the condition makes a missing route give an empty list.
    for (int number = 1; route && number <= route->waypoints.size(); ++number)
        waypoints.append(mScenes.waypoint(mId * NetSceneObjects::WaypointsPerRoute + number));
    return waypoints;
}

// The roads of the path in driving order, each once. A path over A, B and A again gives A, B, and
// A keeps the stretch of its first visit. `until` limits how far along the path the locator looks.
std::vector<RouteRoad> NetSingleRouting::distinctRoads(const RoadLocator &locator, qreal until) const
{
    const RoadSceneRoute *route = mScenes.route(mId);
    if (!route)
        return {};
    std::vector<RouteRoad> roads;
    for (const RouteRoad &road : locator.roadsAlong(route->path, waypointPositions(*route), until)) {
        const bool seen = std::any_of(roads.begin(), roads.end(),
                                      [&road](const RouteRoad &known) { return known.entry.sameRoad(road.entry); });
        if (!seen)
            roads.push_back(road);
    }
    return roads;
}

// Gives one entry for each road, null included, so positions in the result match positions in
// `roads`.
QList<ISection *> NetSingleRouting::sectionsOf(const std::vector<RouteRoad> &roads) const
{
    QList<ISection *> sections;
    for (const RouteRoad &road : roads)
        sections.append(sectionOf(mScenes.interfaces(), road.entry));
    return sections;
}

QList<QList<Online::DynaRoutingUnitParam>> NetSingleRouting::routingUnits()
{
    const RoadSceneRoute *route = mScenes.route(mId);
    // A stretch lies between two successive waypoints, so fewer than two give none.
    if (!route || route->waypoints.size() < 2)
        return {};
    QList<QList<Online::DynaRoutingUnitParam>> stretches;
    // The lists are made beforehand so that a stretch without roads still has its place: four
    // waypoints always give three lists.
    for (int stretch = 0; stretch + 1 < route->waypoints.size(); ++stretch)
        stretches.append(QList<Online::DynaRoutingUnitParam>());
    const RoadLocator locator(mScenes.interfaces().net());
    long unitId = 0;
    // Uses the locator's full list and not distinctRoads(), so a road driven twice has a unit for
    // each visit.
    for (const RouteRoad &road : locator.roadsAlong(route->path, waypointPositions(*route))) {
        const RoadSpot &spot = road.entry;
        Online::DynaRoutingUnitParam unit;
        // Counts from 1 through the whole routing and does not restart with each stretch.
        unit.id = ++unitId;
        unit.singleRoutingId = long(mId);
        unit.type = spot.link ? QStringLiteral("link") : QStringLiteral("connector");
        unit.roadId = long(spot.roadId());
        unit.dist = spot.dist;
        if (spot.lane) {
            // On a link the vehicle stays in one lane, so both ids are the same; a lane connector
            // below gives the lanes it leaves and enters.
            unit.laneId = unit.toLaneId = long(spot.lane->id());
        } else if (spot.laneConnector) {
            unit.laneId = long(spot.laneConnector->fromLane()->id());
            unit.toLaneId = long(spot.laneConnector->toLane()->id());
        }
        // A road the locator puts past the last waypoint joins the last stretch. With three
        // waypoints there are two lists, so stretch 2 becomes index 1 and does not run off the
        // end.
        stretches[std::min(road.stretch, int(stretches.size()) - 1)].append(unit);
    }
    return stretches;
}

QList<ISection *> NetSingleRouting::roads()
{
    return sectionsOf(distinctRoads(RoadLocator(mScenes.interfaces().net())));
}

IWaypoint *NetSingleRouting::nextWaypoint(IWaypoint *pIWaypoint)
{
    // The cast gives null for a null pointer or another implementation's waypoint; a waypoint of
    // another route is refused as well.
    auto *own = dynamic_cast<NetWaypoint *>(pIWaypoint);
    if (!own || own->routeId() != mId)
        return nullptr;
    // No test for the end is needed: after the last waypoint the number exceeds the route's count,
    // and waypoint() answers null.
    return mScenes.waypoint(mId * NetSceneObjects::WaypointsPerRoute + own->number() + 1);
}

bool NetSingleRouting::roadIsOnSingleRouting(long roadId, bool bIsLink, int &waypointNumber, int &roadNumber)
{
    const std::vector<RouteRoad> roads = distinctRoads(RoadLocator(mScenes.interfaces().net()));
    for (size_t index = 0; index < roads.size(); ++index) {
        const RoadSpot &spot = roads[index].entry;
        // The id alone does not decide, because a link and a connector are told apart by the flag.
        if (spot.roadId() == roadId && (spot.link != nullptr) == bIsLink) {
            // Stretch 0 gives waypoint 1, the one where the stretch begins. roadNumber counts from
            // 0 and is the road's index in roads(). Both stay untouched when the road is not
            // found.
            waypointNumber = roads[index].stretch + 1;
            roadNumber = int(index);
            return true;
        }
    }
    return false;
}

bool NetSingleRouting::roadIsOnSingleRouting(long roadId, bool bIsLink)
{
    int waypointNumber = 0;
    int roadNumber = 0;
    return roadIsOnSingleRouting(roadId, bIsLink, waypointNumber, roadNumber);
}

Online::CrossPoint NetSingleRouting::crossPointToOtherSingleRouting(ISingleRouting *pISingleRouting,
                                                                    QList<ISection *> &lRoadToCrossPoint,
                                                                    QList<ISection *> &lOtherRoadToCrossPoint)
{
    // Cleared before any test, so a call that finds no crossing leaves both lists empty and not
    // with the caller's old contents.
    lRoadToCrossPoint.clear();
    lOtherRoadToCrossPoint.clear();
    auto *other = dynamic_cast<NetSingleRouting *>(pISingleRouting);
    const RoadSceneRoute *route = mScenes.route(mId);
    // The other routing must come from the same NetSceneObjects, since its id is looked up in this
    // one's library.
    const RoadSceneRoute *otherRoute = other && &other->mScenes == &mScenes ? mScenes.route(other->mId) : nullptr;
    PathCrossing crossing;
    // The order matters: firstCrossing() dereferences both routes, so it runs only once both are
    // known to exist.
    if (!route || !otherRoute || !firstCrossing(route->path, otherRoute->path, &crossing))
        return {};
    const RoadLocator locator(mScenes.interfaces().net());
    // The crossing's distance is measured along this route, so the other route needs its own,
    // found from the shared point.
    const qreal otherDistance = RoadGeometry::distanceAlong(otherRoute->path, crossing.point);
    lRoadToCrossPoint = sectionsOf(distinctRoads(locator, crossing.distance));
    lOtherRoadToCrossPoint = other->sectionsOf(other->distinctRoads(locator, otherDistance));

    Online::CrossPoint point;
    // Null when the crossing does not lie on a lane connector, such as on a link.
    const auto laneConnectorAt = [&](const QVector<QPointF> &path, qreal distance) -> ILaneConnector * {
        const RoadSpot spot = locator.spotAt(RoadGeometry::pointAt(path, distance));
        return spot.laneConnector ? mScenes.interfaces().laneConnector(spot.laneConnector->id()) : nullptr;
    };
    point.mpMainLaneConnector = laneConnectorAt(route->path, crossing.distance);
    point.mpLaneConnector = laneConnectorAt(otherRoute->path, otherDistance);
    point.mrDistance = crossing.distance;
    point.mrSegmIndex = crossing.segment;
    point.mCrossPoint = crossing.point;
    return point;
}

// Waypoints

NetWaypoint::NetWaypoint(qint64 id, NetSceneObjects &scenes)
    : NetSceneRecord(id, scenes)
    , mRouteId(id / NetSceneObjects::WaypointsPerRoute)
    , mNumber(int(id % NetSceneObjects::WaypointsPerRoute))
    , mSingleRoutingId(mRouteId)
{
}

// The object stands for a place in the route, not for a particular point: if an earlier waypoint
// is removed, it answers for the one that moved up. Index mNumber - 1 needs a number of at least
// 1, which NetSceneObjects::waypoint() ensures before it makes the object.
const RoadSceneWaypoint *NetWaypoint::record() const
{
    const RoadSceneRoute *route = mScenes.route(mRouteId);
    return route && mNumber <= route->waypoints.size() ? &route->waypoints[mNumber - 1] : nullptr;
}

// Matches the position to the roads anew on each call, so every getter built on it repeats the
// search. The locator is gone on return, so a spot must not depend on it.
RoadSpot NetWaypoint::spot() const
{
    const RoadSceneWaypoint *waypoint = record();
    if (!waypoint)
        return {};
    return RoadLocator(mScenes.interfaces().net()).spotAt(waypoint->position);
}

template<typename Edit>
void NetWaypoint::edit(Edit change)
{
    // record() is tested first because it proves that the route and the index exist, and the
    // copied scene then has them too.
    const RoadFragmentScene *scene = record() ? mScenes.sceneHolding(mRouteId) : nullptr;
    if (!scene)
        return;
    const qint64 routeId = mRouteId;
    const int index = mNumber - 1;
    mScenes.editScene(scene->id, [&](RoadFragmentScene &changed) {
        change(itemWithId(changed.routes, routeId)->waypoints[index]);
    });
}

// Reads one member of the record, chosen by a pointer to member; a missing waypoint gives the
// type's zero value, so 0 or false.
template<typename Value>
Value NetWaypoint::field(Value RoadSceneWaypoint::*member) const
{
    const RoadSceneWaypoint *waypoint = record();
    return waypoint ? waypoint->*member : Value();
}

template<typename Value>
void NetWaypoint::setField(Value RoadSceneWaypoint::*member, Value value)
{
    // Goes through edit(), so a value that fails the scene check is dropped silently and the old
    // one stays.
    edit([member, value](RoadSceneWaypoint &waypoint) { waypoint.*member = value; });
}

QString NetWaypoint::name()
{
    const RoadSceneRoute *route = record() ? mScenes.route(mRouteId) : nullptr;
    // Waypoint 2 of a route named North is called North 2.
    return route ? QStringLiteral("%1 %2").arg(route->name).arg(mNumber) : QString();
}

int NetWaypoint::gType()
{
    const RoadSceneRoute *route = record() ? mScenes.route(mRouteId) : nullptr;
    // The first waypoint is 0, even when it is also the last; those between are 1 and the last is
    // 2. A missing waypoint also gives 0.
    if (!route || mNumber == 1)
        return 0;
    return mNumber == route->waypoints.size() ? 2 : 1;
}

long NetWaypoint::roadId()
{
    return long(spot().roadId());
}

qreal NetWaypoint::distToStart()
{
    return spot().dist;
}

long NetWaypoint::laneId()
{
    // One spot serves both tests, which saves a second search. On a lane connector this is the
    // lane it leaves, while toLaneId() gives the lane it enters.
    const RoadSpot at = spot();
    if (at.lane)
        return long(at.lane->id());
    return at.laneConnector ? long(at.laneConnector->fromLane()->id()) : 0;
}

long NetWaypoint::toLaneId()
{
    const RoadSpot at = spot();
    if (at.lane)
        return long(at.lane->id());
    return at.laneConnector ? long(at.laneConnector->toLane()->id()) : 0;
}

qreal NetWaypoint::desiredSpeed()
{
    return field(&RoadSceneWaypoint::desiredSpeedKmh);
}

int NetWaypoint::laneNumber()
{
    const RoadSpot at = spot();
    // Only a lane of a link has a number here; on a lane connector the answer is 0, though
    // laneId() still names a lane.
    return at.lane ? at.lane->number() : 0;
}

ISection *NetWaypoint::section()
{
    return sectionOf(mScenes.interfaces(), spot());
}

void NetWaypoint::setDesiredSpeed(qreal desiredSpeed)
{
    setField(&RoadSceneWaypoint::desiredSpeedKmh, desiredSpeed);
}

qreal NetWaypoint::parkingTime()
{
    return field(&RoadSceneWaypoint::stopTimeSec);
}

void NetWaypoint::setParkingTime(qreal parkingTime)
{
    setField(&RoadSceneWaypoint::stopTimeSec, parkingTime);
}

qreal NetWaypoint::desiredTime()
{
    return field(&RoadSceneWaypoint::desiredTimeSec);
}

void NetWaypoint::setDesiredTime(qreal desiredTime)
{
    setField(&RoadSceneWaypoint::desiredTimeSec, desiredTime);
}

int NetWaypoint::laneChangeMode()
{
    return field(&RoadSceneWaypoint::laneChangeMode);
}

void NetWaypoint::setLaneChangeMode(int laneChangeMode)
{
    setField(&RoadSceneWaypoint::laneChangeMode, laneChangeMode);
}

bool NetWaypoint::removeVehi()
{
    return field(&RoadSceneWaypoint::removeVehicle);
}

void NetWaypoint::setRemoveVehi(bool bRemoveVehi)
{
    setField(&RoadSceneWaypoint::removeVehicle, bRemoveVehi);
}

long NetWaypoint::departurePointId()
{
    return long(field(&RoadSceneWaypoint::departurePointId));
}

void NetWaypoint::setDeparturePointId(long id)
{
    // The cast is needed for the template: both arguments must yield the same Value, and long is
    // not the same type as qint64.
    setField(&RoadSceneWaypoint::departurePointId, qint64(id));
}

} // namespace TROVA_NET
