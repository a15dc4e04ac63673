#include "JunctionControl.h"

#include "RunLog.h"

#include <algorithm>
#include <limits>

namespace TROVA_MODEL {
namespace {

// A vehicle keeps a conflict point blocked until its rear is this far past.
constexpr double ClearMargin = 2;
// A moving queue ahead counts as this many seconds further on when a
// vehicle asks whether there is room beyond a junction.
constexpr double RoomLookAhead = 5;
// Two vehicles on crossing lane connectors touch when both are within this
// distance of the crossing point.
constexpr double ContactMargin = 1;
// No vehicle is longer: a vehicle whose front is further into a lane has
// left the lane connector behind it.
constexpr double MaxVehicleLength = 30;
// A vehicle that cannot stop this far short of a line that turns red goes
// on through it.
constexpr double OverrunMargin = 0.5;
// A vehicle giving way inside a junction stops this far short of a crossing
// point.
constexpr double YieldMargin = 2;

using Motion = VehicleArrays::Motion;
using Driver = VehicleArrays::Driver;
using Route = VehicleArrays::Route;

} // namespace

JunctionControl::JunctionControl(const SimulationNetwork &network, const SimulationOptions &options,
                                 const RunClock &clock, const SignalController &lamps, VehicleArrays &vehicles,
                                 RunLog &log)
    : mNetwork(network)
    , mOptions(options)
    , mClock(clock)
    , mSignals(lamps)
    , mVehicles(vehicles)
    , mLog(log)
    , mClearances(network.paths.size(), 0)
    , mClaimed(network.paths.size(), -1)
    , mOverrunClaimed(network.paths.size(), -1)
    , mLampPaths(network.lamps.size())
    , mGivesWay(network.paths.size(), false)
{
    for (int lane : network.giveWayLanes)
        mGivesWay[size_t(lane)] = true;
    for (size_t path = 0; path < network.paths.size(); ++path) {
        const SimulationNetwork::Path &p = network.paths[path];
        for (int s = p.stopLineBegin; s < p.stopLineEnd; ++s)
            mLampPaths[size_t(network.stopLines[size_t(s)].lamp)].push_back(int(path));
    }
}

// Give way: a vehicle that comes near a lane connector crossing or merging
// with others asks to enter it, and may when none of those is taken by a
// vehicle short of the crossing point, cleared for other vehicles or asked
// for by one that has waited longer. A conflicting lane connector behind a
// red lamp only counts while a vehicle is still on it. Answering in order
// of waiting time serves everyone in turn.
void JunctionControl::grantClearances()
{
    VehicleArrays &vehicles = mVehicles;
    const SimulationNetwork &network = mNetwork;
    const SignalController &lamps = mSignals;
    mRequests.clear();
    for (int lane : vehicles.busyPaths) {
        if (!mGivesWay[size_t(lane)])
            continue;
        // Vehicles behind one that may not go yet keep no clearance.
        bool heldUp = false;
        for (int slot : vehicles.occupants[size_t(lane)]) {
            if (vehicles.hops[size_t(lane)].length - vehicles.motion[size_t(slot)].position > vehicles.requestDistance(slot))
                break;
            Route &route = vehicles.routes[size_t(slot)];
            const int connector = route.laneConnector;
            if (heldUp) {
                releaseClearance(slot);
                continue;
            }
            heldUp = connector < 0;
            if (heldUp || !vehicles.routes[size_t(slot)].obeysSignals)
                continue;
            const int lamp = vehicles.hops[size_t(connector)].controllingLamp;
            if (lamp >= 0 && lamps.colour(lamp) == LampColour::Red && route.overrunLamp != lamp) {
                // Held at red, it asks again at green.
                releaseClearance(slot);
                heldUp = true;
                continue;
            }
            if (!vehicles.hops[size_t(connector)].conflicting || route.cleared)
                continue;
            if (route.requestTime < 0)
                route.requestTime = mClock.time;
            mRequests.push_back(slot);
            heldUp = true;
        }
    }
    // Those that cannot stop for red first: they come anyway.
    std::sort(mRequests.begin(), mRequests.end(), [&vehicles](int a, int b) {
        const bool overrunA = vehicles.routes[size_t(a)].overrunLamp >= 0;
        const bool overrunB = vehicles.routes[size_t(b)].overrunLamp >= 0;
        if (overrunA != overrunB)
            return overrunA;
        const double ta = vehicles.routes[size_t(a)].requestTime;
        const double tb = vehicles.routes[size_t(b)].requestTime;
        return ta != tb ? ta < tb : vehicles.profiles[size_t(a)].id < vehicles.profiles[size_t(b)].id;
    });
    for (int slot : mRequests) {
        Route &route = vehicles.routes[size_t(slot)];
        const SimulationNetwork::Path &c = network.paths[size_t(route.laneConnector)];
        bool free = mClaimed[size_t(route.laneConnector)] != mClock.steps && roomAfter(slot, route.laneConnector);
        for (int i = c.conflictBegin; free && i < c.conflictEnd; ++i)
            free = !blocks(network.conflicts[size_t(i)]);
        if (free) {
            route.cleared = true;
            ++mClearances[size_t(route.laneConnector)];
        } else {
            mClaimed[size_t(route.laneConnector)] = mClock.steps;
            if (route.overrunLamp >= 0)
                mOverrunClaimed[size_t(route.laneConnector)] = mClock.steps;
        }
    }
}

// How far along a lane connector the rearmost vehicle still on it is,
// counting vehicles whose front has moved on but whose rear has not;
// infinite when there is none.
double JunctionControl::rearOn(int laneConnector) const
{
    const VehicleArrays &vehicles = mVehicles;
    const VehicleArrays::Hop &c = vehicles.hops[size_t(laneConnector)];
    double rear = std::numeric_limits<double>::infinity();
    const PathVehicles &on = vehicles.occupants[size_t(laneConnector)];
    if (!on.empty())
        rear = vehicles.motion[size_t(on.back())].position - vehicles.drivers[size_t(on.back())].length;
    const PathVehicles &beyond = vehicles.occupants[size_t(c.continuesTo)];
    for (auto it = beyond.rbegin(); it != beyond.rend() && vehicles.motion[size_t(*it)].position < MaxVehicleLength; ++it)
        rear = std::min(rear, c.length + vehicles.motion[size_t(*it)].position - vehicles.drivers[size_t(*it)].length);
    return rear;
}

// A foe short of the crossing point, or cleared to enter (at red only a
// vehicle that could not stop is), blocks; so does a foe's claim, unless
// its lamp is red and the foe could stop for it.
bool JunctionControl::blocks(const SimulationNetwork::Conflict &conflict) const
{
    if (rearOn(conflict.other) < conflict.otherDistance + ClearMargin || mClearances[size_t(conflict.other)] > 0)
        return true;
    const int lamp = mVehicles.hops[size_t(conflict.other)].controllingLamp;
    if (lamp >= 0 && mSignals.colour(lamp) == LampColour::Red)
        return mOverrunClaimed[size_t(conflict.other)] == mClock.steps;
    return mClaimed[size_t(conflict.other)] == mClock.steps;
}

// The nearest crossing point ahead where a foe has right of way, less room
// to stop short of its path.
double JunctionControl::yieldPoint(int slot, int laneConnector) const
{
    const VehicleArrays &vehicles = mVehicles;
    const SimulationNetwork &network = mNetwork;
    const SimulationNetwork::Path &c = network.paths[size_t(laneConnector)];
    const double position = vehicles.routes[size_t(slot)].path == laneConnector ? vehicles.motion[size_t(slot)].position : 0;
    double point = std::numeric_limits<double>::infinity();
    for (int i = c.conflictBegin; i < c.conflictEnd; ++i) {
        const SimulationNetwork::Conflict &conflict = network.conflicts[size_t(i)];
        if (conflict.distance > position && conflict.distance < point && !hasRightOfWay(slot, conflict))
            point = conflict.distance;
    }
    return point - YieldMargin;
}

// A vehicle without clearance has right of way over no foe cleared to
// enter or on its way short of the crossing point, except a foe that also
// entered without clearance after it (by id), which waits for it in turn.
bool JunctionControl::hasRightOfWay(int slot, const SimulationNetwork::Conflict &conflict) const
{
    const VehicleArrays &vehicles = mVehicles;
    if (mClearances[size_t(conflict.other)] > 0)
        return false;
    const qint64 id = vehicles.profiles[size_t(slot)].id;
    for (int other : vehicles.occupants[size_t(conflict.other)]) {
        const double rear = vehicles.motion[size_t(other)].position - vehicles.drivers[size_t(other)].length;
        if (rear < conflict.otherDistance + ClearMargin
            && !(vehicles.routes[size_t(other)].yielding && vehicles.profiles[size_t(other)].id > id))
            return false;
    }
    const VehicleArrays::Hop &other = vehicles.hops[size_t(conflict.other)];
    const PathVehicles &beyond = vehicles.occupants[size_t(other.continuesTo)];
    for (auto it = beyond.rbegin(); it != beyond.rend() && vehicles.motion[size_t(*it)].position < MaxVehicleLength; ++it) {
        if (other.length + vehicles.motion[size_t(*it)].position - vehicles.drivers[size_t(*it)].length
            < conflict.otherDistance + ClearMargin)
            return false;
    }
    return true;
}

bool JunctionControl::mayEnter(int slot, int laneConnector) const
{
    const VehicleArrays &vehicles = mVehicles;
    if (!vehicles.routes[size_t(slot)].obeysSignals)
        return true;
    if (vehicles.hops[size_t(laneConnector)].conflicting && !vehicles.routes[size_t(slot)].cleared)
        return false;
    return roomAfter(slot, laneConnector);
}

// Keep the junction clear: enter only when the lane beyond has room for the
// vehicle behind the ones already on their way there.
bool JunctionControl::roomAfter(int slot, int laneConnector) const
{
    const VehicleArrays &vehicles = mVehicles;
    const int lane = vehicles.hops[size_t(laneConnector)].continuesTo;
    const PathVehicles &beyond = vehicles.occupants[size_t(lane)];
    double room = vehicles.hops[size_t(lane)].length;
    if (!beyond.empty()) {
        const int last = beyond.back();
        room = vehicles.motion[size_t(last)].position - vehicles.drivers[size_t(last)].length
               + vehicles.motion[size_t(last)].speed * RoomLookAhead;
    }
    for (int other : vehicles.occupants[size_t(laneConnector)])
        room -= vehicles.drivers[size_t(other)].length + vehicles.drivers[size_t(other)].following.minGap;
    const Driver &d = vehicles.drivers[size_t(slot)];
    return room >= d.length + d.following.minGap;
}

// When a lamp turns red, whoever is short of its stop line and could not
// stop there even braking as hard as it can goes on through: it keeps its
// clearance, or asks for one ahead of everyone (foes then wait for it), or
// else gives way inside the junction; its passing counts as an overrun, not
// a violation. Everyone else loses the clearance and stops.
void JunctionControl::commitAtRed()
{
    for (int lamp : mSignals.changedLamps()) {
        if (mSignals.colour(lamp) != LampColour::Red)
            continue;
        for (int path : mLampPaths[size_t(lamp)]) {
            const SimulationNetwork::Path &p = mNetwork.paths[size_t(path)];
            for (int s = p.stopLineBegin; s < p.stopLineEnd; ++s) {
                const SimulationNetwork::StopLine &line = mNetwork.stopLines[size_t(s)];
                if (line.lamp != lamp)
                    continue;
                for (int slot : mVehicles.occupants[size_t(path)]) {
                    const double distance = line.distance - mVehicles.motion[size_t(slot)].position;
                    if (distance >= 0)
                        commitToOverrun(slot, lamp, distance);
                }
                if (!p.isLaneConnector)
                    continue;
                // A lamp on a lane connector, for those about to enter it.
                const double laneLength = mNetwork.paths[size_t(p.fromLane)].length;
                for (int slot : mVehicles.occupants[size_t(p.fromLane)]) {
                    if (mVehicles.routes[size_t(slot)].laneConnector == path)
                        commitToOverrun(slot, lamp, laneLength - mVehicles.motion[size_t(slot)].position + line.distance);
                }
            }
        }
    }
}

void JunctionControl::commitToOverrun(int slot, int lamp, double distance)
{
    if (!mVehicles.routes[size_t(slot)].obeysSignals)
        return;
    const double v = mVehicles.motion[size_t(slot)].speed;
    Route &route = mVehicles.routes[size_t(slot)];
    // Short of the line, by a margin that grows to half a metre.
    const double room = distance - std::min(distance / 2, OverrunMargin);
    if (v * v <= 2 * mVehicles.drivers[size_t(slot)].maxDeceleration * room) {
        releaseClearance(slot);
        return;
    }
    route.overrunLamp = lamp;
}

// A rear-end collision when the gap is gone, a near miss when the time to
// collision drops below the threshold.
void JunctionControl::checkFollowing(int slot, int leader, double gap)
{
    const double closing = mVehicles.motion[size_t(slot)].speed - mVehicles.motion[size_t(leader)].speed;
    if (gap < 0)
        mLog.report(SimulationEvent::Type::Collision, slot, leader);
    else if (closing > 0 && gap < closing * mOptions.nearMissSeconds)
        mLog.report(SimulationEvent::Type::NearMiss, slot, leader);
}

// Vehicles on crossing or merging lane connectors at the crossing point at
// the same time.
void JunctionControl::checkJunctions()
{
    VehicleArrays &vehicles = mVehicles;
    const auto covers = [&vehicles](int slot, double distance) {
        const Motion &m = vehicles.motion[size_t(slot)];
        return m.position - vehicles.drivers[size_t(slot)].length - ContactMargin <= distance
               && distance <= m.position + ContactMargin;
    };
    vehicles.refreshBusyPaths();
    for (int busy : vehicles.busyPaths) {
        const size_t path = size_t(busy);
        if (!vehicles.hops[path].conflicting)
            continue;
        const SimulationNetwork::Path &here = mNetwork.paths[path];
        for (int i = here.conflictBegin; i < here.conflictEnd; ++i) {
            const SimulationNetwork::Conflict &conflict = mNetwork.conflicts[size_t(i)];
            if (conflict.other < int(path))
                continue; // seen from the other side
            for (int a : vehicles.occupants[path]) {
                if (!covers(a, conflict.distance))
                    continue;
                for (int b : vehicles.occupants[size_t(conflict.other)]) {
                    if (covers(b, conflict.otherDistance))
                        mLog.report(SimulationEvent::Type::Collision, a, b);
                }
            }
        }
    }
}

void JunctionControl::releaseClearance(int slot)
{
    VehicleArrays::Route &route = mVehicles.routes[size_t(slot)];
    if (route.cleared && route.laneConnector >= 0)
        --mClearances[size_t(route.laneConnector)];
    route.cleared = false;
    route.requestTime = -1;
}

} // namespace TROVA_MODEL
