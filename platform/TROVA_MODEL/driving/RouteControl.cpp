#include "RouteControl.h"

#include "BusControl.h"
#include "JunctionControl.h"
#include "PluginControl.h"
#include "RunLog.h"
#include "TollParkingControl.h"
#include "VehicleEntry.h"
#include "ZoneControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace TROVA_MODEL {
namespace {

// A vehicle standing this close to the end of the wrong lane waits there
// for a gap.
constexpr double WaitingDistance = 3;
constexpr int LaneChangeEverySteps = 5;
// Each vehicle looks at the closures ahead every fifth step, not all in the
// same one.
constexpr int LookEverySteps = 5;

using Motion = VehicleArrays::Motion;
using Driver = VehicleArrays::Driver;
using Route = VehicleArrays::Route;

} // namespace

RouteControl::RouteControl(const SimulationNetwork &network, const RunClock &clock, Random &random,
                           VehicleArrays &vehicles, RunLog &log, JunctionControl &junctions, const ZoneControl &zones,
                           PluginControl &plugin, TollParkingControl &tollParking, BusControl &buses)
    : mNetwork(network)
    , mClock(clock)
    , mRandom(random)
    , mVehicles(vehicles)
    , mLog(log)
    , mJunctions(junctions)
    , mZones(zones)
    , mPlugin(plugin)
    , mTollParking(tollParking)
    , mBuses(buses)
{
    for (const SimulationNetwork::VehicleType &type : network.vehicleTypes)
        mLongestVehicle = std::max(mLongestVehicle, type.length);
}

// On a new link: one step further along its routing, a new plan for where
// to go next, and the decision points up to where it stands.
void RouteControl::enterLink(int slot, double from)
{
    Route &route = mVehicles.routes[size_t(slot)];
    route.stuckSince = -1;
    if (route.routing >= 0 && ++route.routingStep + 1 >= int(mNetwork.routings[size_t(route.routing)].links.size()))
        route.routing = -1;
    mTollParking.enteredLink(slot);
    planNext(slot);
    passDecisionPoints(slot, from, mVehicles.motion[size_t(slot)].position);
}

// The connector it takes at the end of its link: along its routing, or its
// toll or parking routing, or else one at random. A bus at the end of its
// line leaves there.
void RouteControl::planNext(int slot)
{
    Route &route = mVehicles.routes[size_t(slot)];
    const int link = mNetwork.paths[size_t(route.path)].section;
    const int facilityConnector = route.routing < 0 ? mTollParking.nextConnector(slot) : -1;
    route.nextConnector = route.routing >= 0
                              ? mNetwork.routings[size_t(route.routing)].connectors[size_t(route.routingStep)]
                          : facilityConnector >= 0 ? facilityConnector
                          : route.busLine >= 0     ? -1
                                                   : pickConnector(mNetwork, mRandom, link);
    chooseLane(slot);
    if (mPlugin.on())
        mPlugin.choseLaneConnector(slot);
}

int RouteControl::wayOn(const Route &route, int lane) const
{
    if (route.routing >= 0) {
        const SimulationNetwork::Routing &routing = mNetwork.routings[size_t(route.routing)];
        const size_t step = size_t(route.routingStep);
        if (step < routing.laneConnectors.size() && !routing.laneConnectors[step].empty()
            && routing.connectors[step] == route.nextConnector) {
            const std::vector<int> &allowed = routing.laneConnectors[step];
            const SimulationNetwork::Path &from = mNetwork.paths[size_t(lane)];
            for (int i = from.outBegin; i < from.outEnd; ++i) {
                const int out = mNetwork.outgoing[size_t(i)];
                if (std::find(allowed.begin(), allowed.end(), out) != allowed.end())
                    return out;
            }
            return -1;
        }
    }
    return mNetwork.laneConnectorFrom(lane, route.nextConnector);
}

// Its lane connector when its lane leads on; otherwise the nearest lane
// that does, to change to. A lane closed ahead is left for the nearest open
// one, one that leads on first; the way on is found again past it. Bound
// for a toll point or stall, it keeps to its lane until it has stopped
// there, and heads for that lane from the link before; a bus heads for the
// lane of its next stop likewise.
void RouteControl::chooseLane(int slot)
{
    Route &route = mVehicles.routes[size_t(slot)];
    mJunctions.releaseClearance(slot);
    route.laneConnector = -1;
    route.targetLane = -1;
    const bool facilities = !mNetwork.facilities.empty();
    const int stopLane = facilities ? mTollParking.lane(slot) : -1;
    if (stopLane >= 0) {
        if (route.nextConnector >= 0)
            route.laneConnector = wayOn(route, route.path);
        route.targetLane = stopLane == route.path ? -1 : stopLane;
        return;
    }
    // At an exit every lane leads on.
    const auto leadsOn = [&](int lane) {
        return route.nextConnector < 0 || wayOn(route, lane) >= 0;
    };
    if (route.nextConnector >= 0) {
        const int toStopLane = facilities ? mTollParking.laneConnector(slot) : -1;
        route.laneConnector =
            toStopLane >= 0 ? toStopLane : wayOn(route, route.path);
    }
    // A bus heads for the lane of its next stop on this link first.
    if (const int busLane = mBuses.stopLane(slot); busLane >= 0) {
        route.targetLane = busLane == route.path ? -1 : busLane;
        return;
    }
    if (route.busLine >= 0 && headForStopBeyond(slot))
        return;
    const double rear = mVehicles.motion[size_t(slot)].position - mVehicles.drivers[size_t(slot)].length;
    const auto open = [&](int lane) { return !mZones.closedBeyond(lane, rear); };
    if (leadsOn(route.path) && open(route.path))
        return;
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(route.path)];
    const SimulationNetwork::Link &link = mNetwork.links[size_t(here.section)];
    int best = -1;
    int bestRank = 0;
    for (int lane = link.firstLane; lane < link.firstLane + link.laneCount; ++lane) {
        const int rank = leadsOn(lane) && open(lane) ? 3 : open(lane) ? 2 : leadsOn(lane) ? 1 : 0;
        if (rank > bestRank
            || (rank == bestRank && rank > 0 && std::abs(lane - route.path) < std::abs(best - route.path))) {
            best = lane;
            bestRank = rank;
        }
    }
    route.targetLane = best == route.path ? -1 : best;
}

// From the link before a bus's next stop: the nearest lane with a lane
// connector into the stop's lane, and that lane connector. False when no
// lane of the link has one.
bool RouteControl::headForStopBeyond(int slot)
{
    Route &route = mVehicles.routes[size_t(slot)];
    const int stopLane = mBuses.stopLaneBeyond(slot);
    if (stopLane < 0)
        return false;
    const SimulationNetwork::Link &link = mNetwork.links[size_t(mNetwork.paths[size_t(route.path)].section)];
    int best = -1;
    for (int lane = link.firstLane; lane < link.firstLane + link.laneCount; ++lane) {
        if (mNetwork.laneConnectorBetween(lane, route.nextConnector, stopLane) >= 0
            && (best < 0 || std::abs(lane - route.path) < std::abs(best - route.path)))
            best = lane;
    }
    if (best < 0)
        return false;
    if (best == route.path)
        route.laneConnector = mNetwork.laneConnectorBetween(best, route.nextConnector, stopLane);
    else
        route.targetLane = best;
    return true;
}

// A vehicle without a routing takes one of a decision point's routings as
// it passes, by their ratios; one on a toll or parking routing takes none
// until it has left that. A line's bus keeps to its line: it takes none.
void RouteControl::passDecisionPoints(int slot, double from, double to)
{
    Route &route = mVehicles.routes[size_t(slot)];
    if (route.busLine >= 0)
        return;
    if (!mNetwork.facilityPoints.empty())
        mTollParking.passPoints(slot, from, to);
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(route.path)];
    const SimulationNetwork::Link &link = mNetwork.links[size_t(here.section)];
    for (int p = link.decisionPointBegin; p < link.decisionPointEnd && route.routing < 0 && route.facilityRouting < 0;
         ++p) {
        const SimulationNetwork::DecisionPoint &point = mNetwork.decisionPoints[size_t(p)];
        if (!(from < point.distance && point.distance <= to) || point.totalRatio <= 0)
            continue;
        int chosen = mPlugin.on() ? mPlugin.routing(p) : -1;
        if (chosen < 0) {
            double pick = mRandom.uniform() * point.totalRatio;
            chosen = point.routings.back();
            for (int routing : point.routings) {
                pick -= mNetwork.routings[size_t(routing)].ratio;
                if (pick < 0) {
                    chosen = routing;
                    break;
                }
            }
        }
        if (mNetwork.routings[size_t(chosen)].links.size() < 2)
            continue;
        route.routing = chosen;
        route.routingStep = 0;
        planNext(slot);
        if (mPlugin.on())
            mPlugin.routed(slot, p);
    }
}

// Lane changes that the route needs, one lane at a time, into a gap that
// neither this vehicle nor the one behind has to brake hard for. A vehicle
// that has come to a stop at the end of its lane without finding one waits
// there to be let in.
void RouteControl::changeLanes()
{
    mWaiting.clear();
    for (int slot : mChangers) {
        const Route &route = mVehicles.routes[size_t(slot)];
        const SimulationNetwork::Path &here = mNetwork.paths[size_t(route.path)];
        if (route.targetLane < 0 || here.isLaneConnector)
            continue;
        // Each looks for a gap every fifth step, not all in the same one.
        const bool looks = (mClock.steps + slot) % LaneChangeEverySteps == 0;
        if (looks && tryLaneChange(slot, route.targetLane > route.path ? here.left : here.right))
            continue;
        if (looks && route.stuckSince >= 0 && swapAtEnd(slot))
            continue;
        if (looks || route.stuckSince >= 0)
            waitAtEnd(slot, looks);
    }
}

// Two vehicles standing side by side at the ends of their lanes, each
// waiting to change into the other's lane, block each other: they change
// places. Each keeps the least gap to the vehicle behind it there, or half
// of it where that one stands: a queue stands a little closer than its
// least gap, and it does not move off before the gap has opened.
bool RouteControl::swapAtEnd(int slot)
{
    Route &route = mVehicles.routes[size_t(slot)];
    const int lane = route.path;
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(lane)];
    const int beside = route.targetLane > lane ? here.left : here.right;
    if (beside < 0 || mVehicles.occupants[size_t(beside)].empty())
        return false;
    PathVehicles &mine = mVehicles.occupants[size_t(lane)];
    PathVehicles &theirs = mVehicles.occupants[size_t(beside)];
    const int other = theirs.front();
    const Route &otherRoute = mVehicles.routes[size_t(other)];
    const SimulationNetwork::Path &there = mNetwork.paths[size_t(beside)];
    if (mine.front() != slot || otherRoute.stuckSince < 0 || otherRoute.targetLane < 0
        || (otherRoute.targetLane > beside ? there.left : there.right) != lane
        || mVehicles.motion[size_t(other)].speed >= VehicleArrays::StandingSpeed)
        return false;
    // In place of the front one of the lane, behind it the rest.
    const auto fits = [&](int vehicle, const PathVehicles &into) {
        if (into.size() < 2)
            return true;
        const int follower = into[1];
        const Motion &behind = mVehicles.motion[size_t(follower)];
        const double minGap = mVehicles.drivers[size_t(follower)].following.minGap;
        return mVehicles.motion[size_t(vehicle)].position - mVehicles.drivers[size_t(vehicle)].length - behind.position
               >= (behind.speed < VehicleArrays::StandingSpeed ? minGap / 2 : minGap);
    };
    if (!fits(slot, theirs) || !fits(other, mine))
        return false;
    std::swap(mine.front(), theirs.front());
    for (const auto &[vehicle, from, to] : {std::tuple{slot, lane, beside}, std::tuple{other, beside, lane}}) {
        const SimulationNetwork::Path &old = mNetwork.paths[size_t(from)];
        const SimulationNetwork::Path &now = mNetwork.paths[size_t(to)];
        // Drawn where it was, it slides over from there.
        mVehicles.motion[size_t(vehicle)].lateral += (to == old.left ? 1 : -1) * (old.width + now.width) / 2;
        mVehicles.routes[size_t(vehicle)].path = to;
        mVehicles.routes[size_t(vehicle)].stuckSince = -1;
        chooseLane(vehicle);
        if (mPlugin.on())
            mPlugin.changedLane(vehicle);
    }
    return true;
}

// It waits from the first look that found no gap while it stood there; the
// traffic beside it lets it in. A vehicle at a red lamp or in a queue keeps
// its route so; only after the longest wait, a deadlock, does one that is no
// bus take a way its lane offers, counted.
void RouteControl::waitAtEnd(int slot, bool looked)
{
    Route &route = mVehicles.routes[size_t(slot)];
    const Motion &m = mVehicles.motion[size_t(slot)];
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(route.path)];
    if (!(m.speed < VehicleArrays::StandingSpeed && here.length - m.position < WaitingDistance)) {
        route.stuckSince = -1;
        return;
    }
    if (route.stuckSince < 0) {
        route.stuckSince = mClock.time;
    } else if (looked && route.busLine < 0 && mClock.time - route.stuckSince >= LongestWait && takeWayOfLane(slot)) {
        ++mLog.counts.routesGivenUp;
        return;
    }
    const int beside = route.targetLane > route.path ? here.left : here.right;
    if (beside >= 0)
        mWaiting.add(beside, m.position - mVehicles.drivers[size_t(slot)].length);
}

// Bound for the lane beside where its own lane turns off, it may come to
// stand at the lane's end beside one bound for its lane, which may stand up
// to the waiting distance further back: the two change places only where
// each fits in the other's place.
double RouteControl::roomBehind(int slot) const
{
    const Route &route = mVehicles.routes[size_t(slot)];
    if (route.targetLane < 0)
        return 0;
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(route.path)];
    const int beside = route.targetLane > route.path ? here.left : here.right;
    if (here.isLaneConnector || beside < 0 || !turnsOff(route.path, beside))
        return 0;
    return std::max(0.0, mLongestVehicle + WaitingDistance - mVehicles.drivers[size_t(slot)].length);
}

bool RouteControl::turnsOff(int lane, int beside) const
{
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(lane)];
    for (int i = here.outBegin; i < here.outEnd; ++i) {
        if (mNetwork.laneConnectorFrom(beside, mNetwork.paths[size_t(mNetwork.outgoing[size_t(i)])].section) < 0)
            return true;
    }
    return false;
}

// Leaves its routing for a way its lane offers, when there is one.
bool RouteControl::takeWayOfLane(int slot)
{
    Route &route = mVehicles.routes[size_t(slot)];
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(route.path)];
    const int ways = here.outEnd - here.outBegin;
    if (ways == 0)
        return false;
    route.stuckSince = -1;
    route.routing = -1;
    route.nextConnector =
        mNetwork.paths[size_t(mNetwork.outgoing[size_t(here.outBegin + mRandom.below(ways))])].section;
    chooseLane(slot);
    return true;
}

bool RouteControl::tryLaneChange(int slot, int lane)
{
    Motion &m = mVehicles.motion[size_t(slot)];
    const Driver &d = mVehicles.drivers[size_t(slot)];
    // Only once it is wholly on its lane, out of the junction behind.
    if (lane < 0 || m.position < d.length || (mPlugin.on() && !mPlugin.mayChangeLane(slot, lane)))
        return false;
    const double safeGap = mPlugin.on() && mPlugin.laneChangeGap() >= 0 ? mPlugin.laneChangeGap() : d.following.minGap;
    PathVehicles &into = mVehicles.occupants[size_t(lane)];
    // The first vehicle behind it there (the lane's vehicles are in
    // falling order of position).
    const auto behind = std::partition_point(into.begin(), into.end(),
                                             [&](int other) { return mVehicles.motion[size_t(other)].position >= m.position; });
    // Who would lead it: the vehicle ahead in the lane or, without one, the
    // last on each lane connector that leaves the lane.
    const SimulationNetwork::Path &target = mNetwork.paths[size_t(lane)];
    double accelerationAfter = d.following.maxAcceleration;
    const auto mayLead = [&](int leader, double gap) {
        const double a = CarFollowing::acceleration(d.following, m.speed, gap, m.speed - mVehicles.motion[size_t(leader)].speed);
        accelerationAfter = std::min(accelerationAfter, a);
        return gap >= safeGap && a >= -d.following.comfortableDeceleration;
    };
    if (behind != into.begin()) {
        const int leader = *(behind - 1);
        if (!mayLead(leader, mVehicles.motion[size_t(leader)].position - mVehicles.drivers[size_t(leader)].length
                                 - roomBehind(leader) - m.position))
            return false;
    } else {
        for (int i = target.outBegin; i < target.outEnd; ++i) {
            const PathVehicles &on = mVehicles.occupants[size_t(mNetwork.outgoing[size_t(i)])];
            if (!on.empty()
                && !mayLead(on.back(), target.length - m.position + mVehicles.motion[size_t(on.back())].position
                                           - mVehicles.drivers[size_t(on.back())].length))
                return false;
        }
    }
    // Who would follow it: the vehicle behind in the lane or, without one,
    // the first on each lane connector that leads into the lane.
    const auto mayFollow = [&](int follower, double gap) {
        const Driver &f = mVehicles.drivers[size_t(follower)];
        const Motion &fm = mVehicles.motion[size_t(follower)];
        return gap >= f.following.minGap
               && CarFollowing::acceleration(f.following, fm.speed, gap, fm.speed - m.speed)
                      >= -f.following.comfortableDeceleration;
    };
    if (behind != into.end()) {
        if (!mayFollow(*behind, m.position - d.length - mVehicles.motion[size_t(*behind)].position))
            return false;
    } else {
        for (int i = target.inBegin; i < target.inEnd; ++i) {
            const int connector = mNetwork.incoming[size_t(i)];
            const PathVehicles &on = mVehicles.occupants[size_t(connector)];
            if (!on.empty()
                && !mayFollow(on.front(), mNetwork.paths[size_t(connector)].length
                                              - mVehicles.motion[size_t(on.front())].position + m.position - d.length))
                return false;
        }
    }
    Route &route = mVehicles.routes[size_t(slot)];
    PathVehicles &from = mVehicles.occupants[size_t(route.path)];
    from.erase(std::find(from.begin(), from.end(), slot));
    into.insert(behind, slot);
    mVehicles.occupied(lane);
    const SimulationNetwork::Path &old = mNetwork.paths[size_t(route.path)];
    const SimulationNetwork::Path &now = mNetwork.paths[size_t(lane)];
    // Drawn where it was, it slides over from there.
    m.lateral += (lane == old.left ? 1 : -1) * (old.width + now.width) / 2;
    m.acceleration = std::min(m.acceleration, std::max(accelerationAfter, -d.maxDeceleration));
    route.path = lane;
    route.stuckSince = -1;
    chooseLane(slot);
    if (mPlugin.on())
        mPlugin.changedLane(slot);
    return true;
}

// A vehicle whose lane closes ahead heads for an open one; past the closure
// it finds its way again.
void RouteControl::avoidClosures(int slot)
{
    const Route &route = mVehicles.routes[size_t(slot)];
    if ((mClock.steps + slot) % LookEverySteps || route.cleared || mNetwork.paths[size_t(route.path)].isLaneConnector)
        return;
    const double rear = mVehicles.motion[size_t(slot)].position - mVehicles.drivers[size_t(slot)].length;
    const bool closed = mZones.closedBeyond(route.path, rear);
    const bool heading = route.targetLane >= 0 && !mZones.closedBeyond(route.targetLane, rear);
    const bool lost = route.laneConnector < 0 && route.nextConnector >= 0 && route.targetLane < 0;
    if ((closed && !heading) || (!closed && lost))
        chooseLane(slot);
}


} // namespace TROVA_MODEL
