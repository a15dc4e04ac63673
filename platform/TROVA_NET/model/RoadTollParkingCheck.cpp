/*
 * Checks toll and parking facilities against a road network and stops at the first value that does
 * not hold, handing its message to fail(). check() goes from what is referred to towards what
 * refers to it: time distributions, toll lanes and parking regions first, then decision points,
 * routings and distributions, so later steps can build on earlier ones. The two distribution
 * checks take their list as an argument and read the decision points, routings and time
 * distributions held by the object, so a list can be checked without being stored there. Toll and
 * parking share the templates and helpers at the top.
 */
#include "RoadTollParking.h"

#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadValueChecks.h"

#include <QSet>

#include <cmath>
#include <functional>

namespace TROVA_NET {

namespace {

// Each entry passes, and names a decision point of its own.
template<typename Given, typename Check>
bool checkEach(const QVector<Given> &all, Check check, QString *error)
{
    // Holds the decision points met so far. The duplicate test comes before the entry's own check,
    // so a second list for a point is reported as such even if its content is wrong too.
    QSet<qint64> points;
    for (const Given &given : all) {
        if (points.contains(given.decisionPointId))
            return fail(error, RoadTollParking::tr("Decision point %1 has two distribution lists.")
                                   .arg(given.decisionPointId));
        if (!check(given))
            return false;
        points.insert(given.decisionPointId);
    }
    return true;
}

template<typename T>
bool itemWithIdIn(const QVector<T> &items, qint64 id)
{
    for (const T &item : items) {
        if (item.id == id)
            return true;
    }
    return false;
}

// Stricter than the name: negative values fail as well as infinities and NaN, while 0 passes.
// Lengths, locations, times and shares all go through here.
bool finite(qreal value)
{
    return std::isfinite(value) && value >= 0;
}

// Ids above 0, each once; `seen` gathers them.
bool freshId(qint64 id, QSet<qint64> &seen, const QString &what, QString *error)
{
    // The caller's set decides how far an id must be unique: with ids 4, 7, 4 in one set the third
    // fails, while two sets may both hold 4. Id 0 has to stay free because references such as
    // timeDisId use it for "none".
    if (id <= 0 || seen.contains(id))
        return fail(error, RoadTollParking::tr("%1 has the id %2, which is below 1 or taken.").arg(what).arg(id));
    seen.insert(id);
    return true;
}

// A stretch of a lane of the network that lies on it, open for a time.
bool checkStretch(const RoadNet &net, const QString &what, qint64 laneId, qreal location, qreal length,
                  qint64 start, qint64 end, QString *error)
{
    // The lane is looked up first, as its length bounds the stretch below.
    const RoadLane *lane = net.lane(laneId);
    if (!lane)
        return fail(error, RoadTollParking::tr("%1 lies on the unknown lane %2.").arg(what).arg(laneId));
    // The small slack lets rounded sums pass: on a 100 m lane, 60 m plus 40.0000005 m is accepted,
    // 60 m plus 41 m is not. Testing for finite values first matters because a comparison with NaN
    // is false and would let it through.
    if (!finite(location) || !finite(length) || location + length > lane->length() + 1e-6)
        return fail(error, RoadTollParking::tr("%1 does not lie on its lane: %2 m from its start over %3 m.")
                               .arg(what)
                               .arg(location)
                               .arg(length));
    // Equal start and end times pass; only an end before the start is refused.
    if (start < 0 || end < start)
        return fail(error, RoadTollParking::tr("%1 is open from %2 s to %3 s.").arg(what).arg(start).arg(end));
    return true;
}

bool checkDecisionPoints(const RoadNet &net, const QVector<RoadFacilityDecisionPoint> &points, const QString &kind,
                         QString *error)
{
    // One set for each call, so a toll and a parking decision point may share an id.
    QSet<qint64> ids;
    for (const RoadFacilityDecisionPoint &point : points) {
        const QString what = RoadTollParking::tr("%1 decision point %2").arg(kind).arg(point.id);
        if (!freshId(point.id, ids, what, error))
            return false;
        const RoadLink *link = net.link(point.linkId);
        if (!link)
            return fail(error, RoadTollParking::tr("%1 lies on the unknown link %2.").arg(what).arg(point.linkId));
        // The same rounding slack as for lane stretches: on a 200 m link a point at 200 m is still
        // on it, one at 200.1 m is not.
        if (!finite(point.location) || point.location > link->length() + 1e-6)
            return fail(error, RoadTollParking::tr("%1 lies off its link.").arg(what));
    }
    return true;
}

// `targetLink` gives the link of a target, or 0 for no such target.
bool checkRoutings(const RoadNet &net, const QVector<RoadFacilityRouting> &routings,
                   const QVector<RoadFacilityDecisionPoint> &points, const std::function<qint64(qint64)> &targetLink,
                   const QString &kind, QString *error)
{
    QSet<qint64> ids;
    for (const RoadFacilityRouting &routing : routings) {
        const QString what = RoadTollParking::tr("%1 routing %2").arg(kind).arg(routing.id);
        if (!freshId(routing.id, ids, what, error))
            return false;
        const RoadFacilityDecisionPoint *point = nullptr;
        // Runs through all points without stopping. Ids are unique once checkDecisionPoints() has
        // passed, so at most one candidate matches; otherwise the last match would win.
        for (const RoadFacilityDecisionPoint &candidate : points)
            point = candidate.id == routing.decisionPointId ? &candidate : point;
        // 0 can stand for "no such target" because the lookups passed in by check() return 0 both
        // for an unknown target and for an unknown lane.
        const qint64 lastLink = targetLink(routing.targetId);
        if (!point || !lastLink)
            return fail(error, RoadTollParking::tr("%1 refers to an unknown decision point or target.").arg(what));
        // value() gives 0 for an index outside the list, so an empty routing reads as 0 at both
        // ends and fails here, lastLink being other than 0 by now. A routing of a single link
        // passes if the point and the target lie on that same link.
        if (routing.linkIds.value(0) != point->linkId || routing.linkIds.value(routing.linkIds.size() - 1) != lastLink)
            return fail(error, RoadTollParking::tr("%1 does not run from its decision point's link to its target's.")
                                   .arg(what));
        // Looks at neighbouring pairs: links 3, 8, 5 need a connector from 3 to 8 and one from 8
        // to 5. A single link has no pair to test.
        for (int i = 0; i + 1 < routing.linkIds.size(); ++i) {
            if (!net.connectorBetween(routing.linkIds[i], routing.linkIds[i + 1]))
                return fail(error, RoadTollParking::tr("%1 passes links %2 and %3, which no connector joins.")
                                       .arg(what)
                                       .arg(routing.linkIds[i])
                                       .arg(routing.linkIds[i + 1]));
        }
    }
    return true;
}

// The decision point's routing of that id, or null.
const RoadFacilityRouting *routingOf(const QVector<RoadFacilityRouting> &routings, qint64 pointId, qint64 id)
{
    // Both ids must match, so a routing that exists but starts at another decision point counts as
    // not found. The pointer leads into the caller's vector and holds only while that vector is
    // unchanged.
    for (const RoadFacilityRouting &routing : routings) {
        if (routing.id == id && routing.decisionPointId == pointId)
            return &routing;
    }
    return nullptr;
}

// What every distribution checks alike: its decision point, the routing of
// the network it is for, its windows' times and vehicle types.
template<typename Given, typename CheckWindow>
bool checkDistributions(const RoadNet &net, const Given &given, const QVector<RoadFacilityDecisionPoint> &points,
                        const QString &kind, CheckWindow checkWindow, QString *error)
{
    // Settled before the list is read, so even an empty list for an unknown decision point fails.
    bool known = false;
    for (const RoadFacilityDecisionPoint &point : points)
        known = known || point.id == given.decisionPointId;
    const QString what = RoadTollParking::tr("The distribution of %1 decision point %2").arg(kind).arg(given.decisionPointId);
    if (!known)
        return fail(error, RoadTollParking::tr("%1 is for no such decision point.").arg(what));
    for (const auto &distribution : given.list) {
        // Here routingId is looked up among the network's own routings, not the toll or parking
        // routings that the shares name. 0 is accepted without a lookup.
        if (distribution.routingId != 0 && !net.routing(distribution.routingId))
            return fail(error, RoadTollParking::tr("%1 is for the unknown routing %2.").arg(what).arg(distribution.routingId));
        for (const auto &window : distribution.windows) {
            if (window.startTimeSec < 0 || window.endTimeSec < window.startTimeSec)
                return fail(error, RoadTollParking::tr("%1 has a time window from %2 s to %3 s.")
                                       .arg(what)
                                       .arg(window.startTimeSec)
                                       .arg(window.endTimeSec));
            // The window's content differs between toll and parking, so the caller's function
            // checks it. It gets the text built above to open its messages with, and runs only
            // once the times are known to be in order.
            if (!checkWindow(window, what))
                return false;
        }
    }
    return true;
}

// Type 0 passes without a lookup, so a share need not name a particular vehicle type.
bool knownType(const RoadNet &net, qint64 vehicleType)
{
    return vehicleType == 0 || net.vehicleType(vehicleType);
}

} // namespace

// Supplies checkDistributions() with the toll part of the work: each window's ETC ratios and its
// shares by vehicle type, both tested through the same lambda.
bool RoadTollParking::checkTollDistributions(const RoadNet &net, const RoadTollDistributions &given,
                                            QString *error) const
{
    // The routing must start at this list's decision point, and a lane, if named, must be the one
    // the routing ends at. With a routing to toll lane 3, lanes 0 and 3 pass and lane 4 fails.
    const auto target = [&](qint64 routingId, qint64 laneId, qreal value, const QString &what) {
        const RoadFacilityRouting *routing = routingOf(tollRoutings, given.decisionPointId, routingId);
        if (!routing || (laneId != 0 && laneId != routing->targetId))
            return fail(error, tr("%1 names toll routing %2 and toll lane %3, which its decision point does not lead to.")
                                   .arg(what)
                                   .arg(routingId)
                                   .arg(laneId));
        // Shares are checked one by one and not summed; 0.7 and 70 both pass, a negative one does
        // not.
        if (!finite(value))
            return fail(error, tr("%1 has the share %2.").arg(what).arg(value));
        return true;
    };
    return checkDistributions(
        net, given, tollDecisionPoints, tr("toll"),
        [&](const RoadTollWindow &window, const QString &what) {
            // These entries carry no vehicle type, so the routing, lane and ratio are all there is
            // to check.
            for (const RoadTollEtcRatio &etc : window.etcRatios) {
                if (!target(etc.tollRoutingId, etc.tollLaneId, etc.etcRatio, what))
                    return false;
            }
            for (const RoadTollTypeShares &type : window.types) {
                if (!knownType(net, type.vehicleType))
                    return fail(error, tr("%1 names the unknown vehicle type %2.").arg(what).arg(type.vehicleType));
                for (const RoadTollShare &share : type.shares) {
                    if (!target(share.tollRoutingId, share.tollLaneId, share.prop, what))
                        return false;
                }
            }
            return true;
        },
        error);
}

// The parking counterpart: shares sit directly in the window, and each brings its own vehicle type
// and time distribution.
bool RoadTollParking::checkParkingDistributions(const RoadNet &net, const RoadParkingDistributions &given,
                                               QString *error) const
{
    return checkDistributions(
        net, given, parkingDecisionPoints, tr("parking"),
        [&](const RoadParkingWindow &window, const QString &what) {
            for (const RoadParkingShare &share : window.shares) {
                const RoadFacilityRouting *routing =
                    routingOf(parkingRoutings, given.decisionPointId, share.parkingRoutingId);
                // Region 0 leaves the region to the routing; any other must equal the routing's
                // target.
                if (!routing || (share.parkingRegionId != 0 && share.parkingRegionId != routing->targetId))
                    return fail(error, tr("%1 names parking routing %2 and region %3, which its decision point does"
                                          " not lead to.")
                                           .arg(what)
                                           .arg(share.parkingRoutingId)
                                           .arg(share.parkingRegionId));
                if (!finite(share.prop))
                    return fail(error, tr("%1 has the share %2.").arg(what).arg(share.prop));
                if (!knownType(net, share.vehicleType))
                    return fail(error, tr("%1 names the unknown vehicle type %2.").arg(what).arg(share.vehicleType));
                // Searches the object's own time distributions, the same list that toll points
                // refer to.
                if (share.parkingTimeDisId != 0 && !itemWithIdIn(timeDistributions, share.parkingTimeDisId))
                    return fail(error, tr("%1 names the unknown time distribution %2.")
                                           .arg(what)
                                           .arg(share.parkingTimeDisId));
            }
            return true;
        },
        error);
}

// Time distributions come first because the ids gathered from them are what toll points are tested
// against further down.
bool RoadTollParking::check(const RoadNet &net, QString *error) const
{
    QSet<qint64> disIds;
    for (const RoadTollTimeDis &dis : timeDistributions) {
        const QString what = tr("Toll time distribution %1").arg(dis.id);
        if (!freshId(dis.id, disIds, what, error))
            return false;
        if (!finite(dis.serviceTimeSec))
            return fail(error, tr("%1 has the service time %2 s.").arg(what).arg(dis.serviceTimeSec));
        // Gathers parking times, stop times and speeds in one list so that a single loop covers
        // them. It is a copy, so appending leaves the distribution itself unchanged.
        QVector<RoadTimeShare> shares = dis.parkingTimes;
        for (const RoadTollTimeEntry &entry : dis.tollEntries)
            shares += entry.stopTimes + entry.speeds;
        for (const RoadTimeShare &share : shares)
            if (!finite(share.value) || !finite(share.prop))
                return fail(error, tr("%1 has the value %2 with the proportion %3.")
                                       .arg(what)
                                       .arg(share.value)
                                       .arg(share.prop));
    }
    // Both sets live outside the loop, so a toll point's id must be unique across all toll lanes
    // and not just within its own. Lanes and points are counted apart and may share an id.
    QSet<qint64> laneIds;
    QSet<qint64> pointIds;
    for (const RoadTollLane &lane : tollLanes) {
        const QString what = tr("Toll lane %1").arg(lane.id);
        if (!freshId(lane.id, laneIds, what, error)
            || !checkStretch(net, what, lane.laneId, lane.location, lane.length, lane.startTimeSec, lane.endTimeSec,
                             error))
            return false;
        if (!finite(lane.tollPointLength))
            return fail(error, tr("%1 has toll points %2 m long.").arg(what).arg(lane.tollPointLength));
        for (const RoadTollPoint &point : lane.points) {
            const QString pointWhat = tr("Toll point %1").arg(point.id);
            if (!freshId(point.id, pointIds, pointWhat, error))
                return false;
            // A toll point's location is held against the toll lane's length, not the road lane's:
            // for a toll lane that starts at 30 m and is 20 m long, 0 to 20 is valid and 35 is
            // not.
            if (!finite(point.location) || point.location > lane.length)
                return fail(error, tr("%1 lies outside its toll lane.").arg(pointWhat));
            // disIds is complete by now, so the order of the distributions does not matter. 0
            // means the point names none.
            if (point.timeDisId != 0 && !disIds.contains(point.timeDisId))
                return fail(error, tr("%1 uses the unknown time distribution %2.").arg(pointWhat).arg(point.timeDisId));
        }
    }
    QSet<qint64> regionIds;
    // Stall ids, like toll point ids, are unique across all regions.
    QSet<qint64> stallIds;
    for (const RoadParkingRegion &region : parkingRegions) {
        const QString what = tr("Parking region %1").arg(region.id);
        if (!freshId(region.id, regionIds, what, error)
            || !checkStretch(net, what, region.laneId, region.location, region.length, region.startTimeSec,
                             region.endTimeSec, error))
            return false;
        if (!finite(region.parkingTimeSec))
            return fail(error, tr("%1 has the parking time %2 s.").arg(what).arg(region.parkingTimeSec));
        const RoadParkingSearch &search = region.search;
        if (!finite(search.mean) || !finite(search.variance) || !finite(search.parkingSpeed)
            || !finite(search.joinGap))
            return fail(error, tr("%1 has a mean, variance, parking speed or join gap that is negative or no number.")
                                   .arg(what));
        for (const RoadParkingStall &stall : region.stalls) {
            const QString stallWhat = tr("Parking stall %1").arg(stall.id);
            if (!freshId(stall.id, stallIds, stallWhat, error))
                return false;
            // The location is measured within the region: in a 30 m region it may run from 0 to
            // 30. A length or width of 0 passes.
            if (!finite(stall.location) || stall.location > region.length || !finite(stall.length)
                || !finite(stall.width))
                return fail(error, tr("%1 lies outside its region or has no usable size.").arg(stallWhat));
        }
    }
    // The null test lets an unknown lane come out as 0, which checkRoutings() reads as no target.
    const auto linkOfLane = [&net](qint64 laneId) -> qint64 {
        const RoadLane *lane = net.lane(laneId);
        return lane ? lane->link()->id() : 0;
    };
    // Turns a toll lane's id into the link its road lane belongs to, which is where a toll routing
    // has to end.
    const auto tollLaneLink = [&](qint64 id) -> qint64 {
        for (const RoadTollLane &lane : tollLanes) {
            if (lane.id == id)
                return linkOfLane(lane.laneId);
        }
        return 0;
    };
    const auto regionLink = [&](qint64 id) -> qint64 {
        for (const RoadParkingRegion &region : parkingRegions) {
            if (region.id == id)
                return linkOfLane(region.laneId);
        }
        return 0;
    };
    // The order matters, as && stops at the first failure: routings are compared with decision
    // points already known to lie on real links, and distributions with routings already known to
    // be sound. Moving a distribution check forward could report a consequence instead of the
    // cause.
    return checkDecisionPoints(net, tollDecisionPoints, tr("Toll"), error)
           && checkDecisionPoints(net, parkingDecisionPoints, tr("Parking"), error)
           && checkRoutings(net, tollRoutings, tollDecisionPoints, tollLaneLink, tr("Toll"), error)
           && checkRoutings(net, parkingRoutings, parkingDecisionPoints, regionLink, tr("Parking"), error)
           && checkEach(tollDistributions, [&](const RoadTollDistributions &given) {
                  return checkTollDistributions(net, given, error);
              }, error) && checkEach(parkingDistributions, [&](const RoadParkingDistributions &given) {
                  return checkParkingDistributions(net, given, error);
              }, error);
}

} // namespace TROVA_NET
