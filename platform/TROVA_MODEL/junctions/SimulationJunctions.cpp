#include "Simulation.h"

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

} // namespace

// Give way: a vehicle that comes near a lane connector crossing or merging
// with others asks to enter it, and may when none of those is taken by a
// vehicle short of the crossing point, cleared for other vehicles or asked
// for by one that has waited longer. A conflicting lane connector behind a
// red lamp only counts while a vehicle is still on it. Answering in order
// of waiting time serves everyone in turn.
void Simulation::grantClearances()
{
    mRequests.clear();
    for (int lane : mBusyPaths) {
        if (!mGivesWay[size_t(lane)])
            continue;
        // Vehicles behind one that may not go yet keep no clearance.
        bool heldUp = false;
        for (int slot : mOccupants[size_t(lane)]) {
            if (mHops[size_t(lane)].length - mMotion[size_t(slot)].position > requestDistance(slot))
                break;
            Route &route = mRoutes[size_t(slot)];
            const int connector = route.laneConnector;
            if (heldUp) {
                releaseClearance(slot);
                continue;
            }
            heldUp = connector < 0;
            if (heldUp || !mDrivers[size_t(slot)].obeysSignals)
                continue;
            const int lamp = mHops[size_t(connector)].controllingLamp;
            if (lamp >= 0 && mSignals.colour(lamp) == LampColour::Red && route.overrunLamp != lamp) {
                // Held at red, it asks again at green.
                releaseClearance(slot);
                heldUp = true;
                continue;
            }
            const SimulationNetwork::Path &c = mNetwork.paths[size_t(connector)];
            if (c.conflictEnd == c.conflictBegin || route.cleared)
                continue;
            if (route.requestTime < 0)
                route.requestTime = mTime;
            mRequests.push_back(slot);
            heldUp = true;
        }
    }
    // Those that cannot stop for red first: they come anyway.
    std::sort(mRequests.begin(), mRequests.end(), [this](int a, int b) {
        const bool overrunA = mRoutes[size_t(a)].overrunLamp >= 0;
        const bool overrunB = mRoutes[size_t(b)].overrunLamp >= 0;
        if (overrunA != overrunB)
            return overrunA;
        const double ta = mRoutes[size_t(a)].requestTime;
        const double tb = mRoutes[size_t(b)].requestTime;
        return ta != tb ? ta < tb : mDrivers[size_t(a)].id < mDrivers[size_t(b)].id;
    });
    for (int slot : mRequests) {
        Route &route = mRoutes[size_t(slot)];
        const SimulationNetwork::Path &c = mNetwork.paths[size_t(route.laneConnector)];
        bool free = mClaimed[size_t(route.laneConnector)] != mSteps && roomAfter(slot, route.laneConnector);
        for (int i = c.conflictBegin; free && i < c.conflictEnd; ++i)
            free = !blocks(mNetwork.conflicts[size_t(i)]);
        if (free) {
            route.cleared = true;
            ++mClearances[size_t(route.laneConnector)];
        } else {
            mClaimed[size_t(route.laneConnector)] = mSteps;
            if (route.overrunLamp >= 0)
                mOverrunClaimed[size_t(route.laneConnector)] = mSteps;
        }
    }
}

// How far along a lane connector the rearmost vehicle still on it is,
// counting vehicles whose front has moved on but whose rear has not;
// infinite when there is none.
double Simulation::rearOn(int laneConnector) const
{
    const SimulationNetwork::Path &c = mNetwork.paths[size_t(laneConnector)];
    double rear = std::numeric_limits<double>::infinity();
    const std::vector<int> &on = mOccupants[size_t(laneConnector)];
    if (!on.empty())
        rear = mMotion[size_t(on.back())].position - mDrivers[size_t(on.back())].length;
    const std::vector<int> &beyond = mOccupants[size_t(c.toLane)];
    for (auto it = beyond.rbegin(); it != beyond.rend() && mMotion[size_t(*it)].position < MaxVehicleLength; ++it)
        rear = std::min(rear, c.length + mMotion[size_t(*it)].position - mDrivers[size_t(*it)].length);
    return rear;
}

// A foe short of the crossing point, or cleared to enter (at red only a
// vehicle that could not stop is), blocks; so does a foe's claim, unless
// its lamp is red and the foe could stop for it.
bool Simulation::blocks(const SimulationNetwork::Conflict &conflict) const
{
    if (rearOn(conflict.other) < conflict.otherDistance + ClearMargin || mClearances[size_t(conflict.other)] > 0)
        return true;
    const SimulationNetwork::Path &other = mNetwork.paths[size_t(conflict.other)];
    if (other.controllingLamp >= 0 && mSignals.colour(other.controllingLamp) == LampColour::Red)
        return mOverrunClaimed[size_t(conflict.other)] == mSteps;
    return mClaimed[size_t(conflict.other)] == mSteps;
}

// The nearest crossing point ahead where a foe has right of way, less room
// to stop short of its path.
double Simulation::yieldPoint(int slot, int laneConnector) const
{
    const SimulationNetwork::Path &c = mNetwork.paths[size_t(laneConnector)];
    const double position = mRoutes[size_t(slot)].path == laneConnector ? mMotion[size_t(slot)].position : 0;
    double point = std::numeric_limits<double>::infinity();
    for (int i = c.conflictBegin; i < c.conflictEnd; ++i) {
        const SimulationNetwork::Conflict &conflict = mNetwork.conflicts[size_t(i)];
        if (conflict.distance > position && conflict.distance < point && !hasRightOfWay(slot, conflict))
            point = conflict.distance;
    }
    return point - YieldMargin;
}

// A vehicle without clearance has right of way over no foe cleared to
// enter or on its way short of the crossing point, except a foe that also
// entered without clearance after it (by id), which waits for it in turn.
bool Simulation::hasRightOfWay(int slot, const SimulationNetwork::Conflict &conflict) const
{
    if (mClearances[size_t(conflict.other)] > 0)
        return false;
    const qint64 id = mDrivers[size_t(slot)].id;
    for (int other : mOccupants[size_t(conflict.other)]) {
        const double rear = mMotion[size_t(other)].position - mDrivers[size_t(other)].length;
        if (rear < conflict.otherDistance + ClearMargin
            && !(mRoutes[size_t(other)].yielding && mDrivers[size_t(other)].id > id))
            return false;
    }
    const SimulationNetwork::Path &other = mNetwork.paths[size_t(conflict.other)];
    const std::vector<int> &beyond = mOccupants[size_t(other.toLane)];
    for (auto it = beyond.rbegin(); it != beyond.rend() && mMotion[size_t(*it)].position < MaxVehicleLength; ++it) {
        if (other.length + mMotion[size_t(*it)].position - mDrivers[size_t(*it)].length
            < conflict.otherDistance + ClearMargin)
            return false;
    }
    return true;
}

bool Simulation::mayEnter(int slot, int laneConnector) const
{
    if (!mDrivers[size_t(slot)].obeysSignals)
        return true;
    const SimulationNetwork::Path &c = mNetwork.paths[size_t(laneConnector)];
    if (c.conflictEnd > c.conflictBegin && !mRoutes[size_t(slot)].cleared)
        return false;
    return roomAfter(slot, laneConnector);
}

// Keep the junction clear: enter only when the lane beyond has room for the
// vehicle behind the ones already on their way there.
bool Simulation::roomAfter(int slot, int laneConnector) const
{
    const int lane = mNetwork.paths[size_t(laneConnector)].toLane;
    const std::vector<int> &beyond = mOccupants[size_t(lane)];
    double room = mNetwork.paths[size_t(lane)].length;
    if (!beyond.empty()) {
        const int last = beyond.back();
        room = mMotion[size_t(last)].position - mDrivers[size_t(last)].length
               + mMotion[size_t(last)].speed * RoomLookAhead;
    }
    for (int other : mOccupants[size_t(laneConnector)])
        room -= mDrivers[size_t(other)].length + mDrivers[size_t(other)].following.minGap;
    const Driver &d = mDrivers[size_t(slot)];
    return room >= d.length + d.following.minGap;
}

// When a lamp turns red, whoever is short of its stop line and could not
// stop there even braking as hard as it can goes on through: it keeps its
// clearance, or asks for one ahead of everyone (foes then wait for it), or
// else gives way inside the junction; its passing counts as an overrun, not
// a violation. Everyone else loses the clearance and stops.
void Simulation::commitAtRed()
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
                for (int slot : mOccupants[size_t(path)]) {
                    const double distance = line.distance - mMotion[size_t(slot)].position;
                    if (distance >= 0)
                        commitToOverrun(slot, lamp, distance);
                }
                if (!p.isLaneConnector)
                    continue;
                // A lamp on a lane connector, for those about to enter it.
                const double laneLength = mNetwork.paths[size_t(p.fromLane)].length;
                for (int slot : mOccupants[size_t(p.fromLane)]) {
                    if (mRoutes[size_t(slot)].laneConnector == path)
                        commitToOverrun(slot, lamp, laneLength - mMotion[size_t(slot)].position + line.distance);
                }
            }
        }
    }
}

void Simulation::commitToOverrun(int slot, int lamp, double distance)
{
    if (!mDrivers[size_t(slot)].obeysSignals)
        return;
    const double v = mMotion[size_t(slot)].speed;
    Route &route = mRoutes[size_t(slot)];
    // Short of the line, by a margin that grows to half a metre.
    const double room = distance - std::min(distance / 2, OverrunMargin);
    if (v * v <= 2 * mDrivers[size_t(slot)].maxDeceleration * room) {
        releaseClearance(slot);
        return;
    }
    route.overrunLamp = lamp;
}

// A rear-end collision when the gap is gone, a near miss when the time to
// collision drops below the threshold.
void Simulation::checkFollowing(int slot, int leader, double gap)
{
    const double closing = mMotion[size_t(slot)].speed - mMotion[size_t(leader)].speed;
    if (gap < 0)
        report(SimulationEvent::Type::Collision, slot, leader);
    else if (closing > 0 && gap < closing * mOptions.nearMissSeconds)
        report(SimulationEvent::Type::NearMiss, slot, leader);
}

// Vehicles on crossing or merging lane connectors at the crossing point at
// the same time.
void Simulation::checkJunctions()
{
    const auto covers = [this](int slot, double distance) {
        const Motion &m = mMotion[size_t(slot)];
        return m.position - mDrivers[size_t(slot)].length - ContactMargin <= distance
               && distance <= m.position + ContactMargin;
    };
    refreshBusyPaths();
    for (int busy : mBusyPaths) {
        const size_t path = size_t(busy);
        const SimulationNetwork::Path &here = mNetwork.paths[path];
        if (!here.isLaneConnector || here.conflictEnd == here.conflictBegin)
            continue;
        for (int i = here.conflictBegin; i < here.conflictEnd; ++i) {
            const SimulationNetwork::Conflict &conflict = mNetwork.conflicts[size_t(i)];
            if (conflict.other < int(path))
                continue; // seen from the other side
            for (int a : mOccupants[path]) {
                if (!covers(a, conflict.distance))
                    continue;
                for (int b : mOccupants[size_t(conflict.other)]) {
                    if (covers(b, conflict.otherDistance))
                        report(SimulationEvent::Type::Collision, a, b);
                }
            }
        }
    }
}

void Simulation::report(SimulationEvent::Type type, int primary, int secondary, int lamp)
{
    const qint64 lampId = lamp >= 0 ? mNetwork.lamps[size_t(lamp)].id : 0;
    record(type, mDrivers[size_t(primary)].id, secondary >= 0 ? mDrivers[size_t(secondary)].id : 0, lampId,
           lamp >= 0 ? mNetwork.lamps[size_t(lamp)].position : positionOf(primary));
}

// Once while the situation lasts: a pair seen in the step before, or
// already in this one, is not reported again.
void Simulation::record(SimulationEvent::Type type, qint64 first, qint64 second, qint64 lampId, QPointF position)
{
    const qint64 other = second ? second : lampId;
    const EventPairs::Pair pair{int(type), std::min(first, other), std::max(first, other)};
    const bool known = mActivePairs.contains(pair) || mStepPairs.contains(pair);
    mStepPairs.insert(pair);
    if (known)
        return;
    SimulationEvent event;
    event.id = mEvents.size() + 1;
    event.type = type;
    event.timeMs = timeMs();
    event.primaryVehicleId = first;
    event.secondaryVehicleId = second;
    event.position = position;
    event.lampId = lampId;
    mEvents.append(event);
    switch (type) {
    case SimulationEvent::Type::Collision:
        ++mCounts.collisions;
        break;
    case SimulationEvent::Type::NearMiss:
        ++mCounts.nearMisses;
        break;
    case SimulationEvent::Type::RedLightViolation:
        ++mCounts.redLightViolations;
        break;
    }
}

QPointF Simulation::positionOf(int slot) const
{
    const Motion &m = mMotion[size_t(slot)];
    return mNetwork.pointAt(mRoutes[size_t(slot)].path, std::max(0.0, m.position - mDrivers[size_t(slot)].length / 2),
                            m.lateral);
}

} // namespace TROVA_MODEL
