#include "Simulation.h"

#include "SimulationDetectorState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TROVA_MODEL {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
// Vehicles stop this far before a stop line or the end of their lane.
constexpr double StopMargin = 1;
// Closer than this to a lamp's line, a vehicle brakes as hard as it can.
constexpr double MinStopDistance = 0.01;
// How fast a vehicle drawn beside its new lane slides over into it, m/s.
constexpr double LateralSpeed = 1.2;

} // namespace

void Simulation::refreshBusyPaths()
{
    const auto empty = [this](int path) {
        if (!mOccupants[size_t(path)].empty())
            return false;
        mListed[size_t(path)] = false;
        return true;
    };
    mBusyPaths.erase(std::remove_if(mBusyPaths.begin(), mBusyPaths.end(), empty), mBusyPaths.end());
    if (mNewlyBusy.empty())
        return;
    mNewlyBusy.erase(std::remove_if(mNewlyBusy.begin(), mNewlyBusy.end(), empty), mNewlyBusy.end());
    std::sort(mNewlyBusy.begin(), mNewlyBusy.end());
    const auto middle = mBusyPaths.insert(mBusyPaths.end(), mNewlyBusy.begin(), mNewlyBusy.end());
    std::inplace_merge(mBusyPaths.begin(), middle, mBusyPaths.end());
    mNewlyBusy.clear();
}

// This step's passes go over the busy paths as refreshed at its start.
void Simulation::computeAccelerations()
{
    mChangers.clear();
    for (int busy : mBusyPaths) {
        const size_t path = size_t(busy);
        const std::vector<int> &on = mOccupants[path];
        const bool zoned = mNetwork.paths[path].zoneEnd > mNetwork.paths[path].zoneBegin;
        for (size_t k = 0; k < on.size(); ++k) {
            const int slot = on[k];
            const Motion &m = mMotion[size_t(slot)];
            int leader = -1;
            double gap = 0;
            if (k > 0) {
                leader = on[k - 1];
                gap = mMotion[size_t(leader)].position - mDrivers[size_t(leader)].length - m.position;
            } else {
                // The last vehicle on the next two paths of its way; an
                // unlisted path has none.
                const Hop &here = mHops[path];
                int next = here.continuesTo >= 0 ? here.continuesTo : mRoutes[size_t(slot)].laneConnector;
                double offset = here.length - m.position;
                for (int hop = 0; next >= 0 && hop < 2; ++hop) {
                    if (mListed[size_t(next)] && !mOccupants[size_t(next)].empty()) {
                        leader = mOccupants[size_t(next)].back();
                        gap = offset + mMotion[size_t(leader)].position - mDrivers[size_t(leader)].length;
                        break;
                    }
                    offset += mHops[size_t(next)].length;
                    next = mHops[size_t(next)].continuesTo;
                }
            }
            double acceleration = mPlugin ? pluginAcceleration(slot, int(path), leader, gap, k == 0)
                                          : accelerationOf(slot, int(path), leader, gap, k == 0);
            if (!mDriven.empty())
                acceleration = followDriven(slot, int(path), acceleration, k == 0);
            if (!mSceneOnPath.empty())
                acceleration = followScene(slot, int(path), acceleration, k == 0);
            mMotion[size_t(slot)].acceleration = acceleration;
            mLeader[size_t(slot)] = leader;
            mLeaderGap[size_t(slot)] = gap;
            if (leader >= 0)
                checkFollowing(slot, leader, gap);
            if (zoned)
                avoidClosures(slot);
            if (mPlugin)
                pluginLaneChoice(slot);
            if (mRoutes[size_t(slot)].targetLane >= 0)
                mChangers.push_back(slot);
        }
    }
}

// The car-following rule against the leader and against whatever it must
// stop at: a stop line of a lamp that tells it to, or the end of its lane
// when it cannot go on from there yet.
double Simulation::accelerationOf(int slot, int path, int leader, double gap, bool first)
{
    const Motion &m = mMotion[size_t(slot)];
    const Driver &d = mDrivers[size_t(slot)];
    const Route &route = mRoutes[size_t(slot)];
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(path)];
    CarFollowing::Driver f = d.following;
    f.desiredSpeed = std::min(f.desiredSpeed, here.speedLimit);
    const bool zones = here.zoneEnd > here.zoneBegin;
    if (zones)
        f.desiredSpeed = std::min(f.desiredSpeed, zoneSpeedLimit(path, d, m.position, m.speed, f.comfortableDeceleration));
    const double toEnd = here.length - m.position;
    // Once its lamp is no longer red, it obeys it again.
    int &overrunLamp = mRoutes[size_t(slot)].overrunLamp;
    if (overrunLamp >= 0 && mSignals.colour(overrunLamp) != LampColour::Red)
        overrunLamp = -1;
    const int next = here.isLaneConnector ? here.toLane : route.laneConnector;
    // At amber, it counts on the speed it will have: no more than the
    // limit beyond.
    double clearingSpeed = m.speed;
    if (next >= 0) {
        // Slow down ahead of a lower speed limit.
        const double limit = mHops[size_t(next)].speedLimit;
        if (limit < f.desiredSpeed
            && toEnd < (m.speed * m.speed - limit * limit) / (2 * f.comfortableDeceleration) + m.speed)
            f.desiredSpeed = limit;
        clearingSpeed = std::min(clearingSpeed, limit);
    }
    double acceleration = CarFollowing::freeRoad(f, m.speed);
    if (leader >= 0)
        acceleration -= CarFollowing::interaction(f, m.speed, gap, m.speed - mMotion[size_t(leader)].speed);

    double lampStop = Infinity;
    if (d.obeysSignals) {
        for (int s = here.stopLineBegin; s < here.stopLineEnd; ++s) {
            const SimulationNetwork::StopLine &line = mNetwork.stopLines[size_t(s)];
            const double distance = line.distance - m.position;
            // A leader short of the line is the nearer thing to stop for.
            const bool leaderShort = !first && mMotion[size_t(leader)].position < line.distance;
            if (distance >= 0 && !leaderShort && mustStop(slot, line.lamp, distance, clearingSpeed))
                lampStop = std::min(lampStop, distance);
        }
    }
    if (d.obeysSignals)
        lampStop = std::min(lampStop, crosswalkStop(path, m.position));
    double stop = zones ? std::min(lampStop, closureAhead(path, m.position)) : lampStop;
    // A toll point or stall it is bound for: its front comes to rest there,
    // braking harder than comfortable only when it must.
    const double toStop = mNetwork.facilities.empty() ? Infinity : facilityStopAhead(slot, path);
    double stopBraking = 0;
    if (toStop < Infinity) {
        stop = std::min(stop, toStop + StopMargin);
        const double needed = m.speed * m.speed / (2 * std::max(toStop, MinStopDistance));
        if (needed > f.comfortableDeceleration)
            stopBraking = needed;
    }
    if (!here.isLaneConnector && toEnd < requestDistance(slot)) {
        const bool wrongLane = route.laneConnector < 0 && route.nextConnector >= 0;
        if (wrongLane)
            stop = std::min(stop, toEnd);
        else if (route.laneConnector >= 0 && !mayEnter(slot, route.laneConnector))
            // One that cannot stop for red gives way inside the junction.
            stop = std::min(stop, route.overrunLamp >= 0 ? toEnd + yieldPoint(slot, route.laneConnector) : toEnd);
        // Lamps on the lane connector; a leader in the lane stops there first.
        if (first && route.laneConnector >= 0 && d.obeysSignals) {
            const SimulationNetwork::Path &connector = mNetwork.paths[size_t(route.laneConnector)];
            for (int s = connector.stopLineBegin; s < connector.stopLineEnd; ++s) {
                const SimulationNetwork::StopLine &line = mNetwork.stopLines[size_t(s)];
                if (mustStop(slot, line.lamp, toEnd + line.distance, clearingSpeed))
                    lampStop = std::min(lampStop, toEnd + line.distance);
            }
        }
    }
    if (route.yielding)
        stop = std::min(stop, yieldPoint(slot, path) - m.position);
    if (route.busLine >= 0)
        stop = std::min(stop, busStopAhead(slot, path));
    if (stop < Infinity)
        acceleration =
            std::min(acceleration, CarFollowing::acceleration(f, m.speed, stop + f.minGap - StopMargin, m.speed));
    // Close to a lamp's line the rule brakes less than stopping short of it
    // takes.
    if (lampStop < Infinity && m.speed > 0)
        acceleration =
            std::min(acceleration, -m.speed * m.speed / (2 * std::max(lampStop - StopMargin / 2, MinStopDistance)));
    if (stopBraking > 0)
        acceleration = std::min(acceleration, -stopBraking);
    return std::clamp(acceleration, -d.maxDeceleration, f.maxAcceleration);
}

// Red stops everyone. Amber stops whoever can stop comfortably, and whoever
// would not be past the line before red, at `clearingSpeed`, while it still
// can stop at all.
bool Simulation::mustStop(int slot, int lamp, double distance, double clearingSpeed) const
{
    if (mRoutes[size_t(slot)].overrunLamp == lamp)
        return false;
    switch (mSignals.colour(lamp)) {
    case LampColour::Red:
        return true;
    case LampColour::Amber: {
        const double v = mMotion[size_t(slot)].speed;
        const Driver &d = mDrivers[size_t(slot)];
        const bool comfortable = v * v <= 2 * d.following.comfortableDeceleration * distance;
        const bool clears = clearingSpeed * mSignals.remaining(lamp) >= distance;
        const bool canStop = v * v <= 2 * d.maxDeceleration * distance;
        return comfortable || (!clears && canStop);
    }
    case LampColour::Green:
    case LampColour::Off:
        break;
    }
    return false;
}

void Simulation::move()
{
    const double dt = mStepSeconds;
    // What each vehicle drives is kept for travel-time detectors.
    const bool odometer = !mNetwork.travelDetectors.empty();
    for (int busy : mBusyPaths) {
        const size_t path = size_t(busy);
        const SimulationNetwork::Path &here = mNetwork.paths[path];
        const bool checkLines = here.stopLineEnd > here.stopLineBegin;
        const SimulationNetwork::Link *link = here.isLaneConnector ? nullptr : &mNetwork.links[size_t(here.section)];
        const bool checkPoints = link
                                 && (link->decisionPointEnd > link->decisionPointBegin
                                     || link->facilityPointEnd > link->facilityPointBegin);
        const bool checkStops = !mNetwork.facilities.empty();
        const bool checkDetectors = here.detectorLineEnd > here.detectorLineBegin;
        const auto crossings = mNetwork.pedestrians.crossingsOf(busy);
        const bool checkCrossings = mPedestrians && crossings.second > crossings.first;
        for (int slot : mOccupants[path]) {
            Motion &m = mMotion[size_t(slot)];
            const double v = m.speed;
            const double a = m.acceleration;
            const double from = m.position;
            if ((mPlugin && !pluginMovesOn(slot)) || (checkStops && holdAtStop(slot))) {
                // The plug-in holds it where it is in this step, or it
                // stands at a toll point or in a stall.
                m.speed = 0;
                m.acceleration = 0;
            } else if (v + a * dt < 0) {
                // It comes to a stop within the step: the change of speed
                // it made is what it reports, none at a stand.
                m.position -= v * v / (2 * a);
                m.speed = 0;
                m.acceleration = -v / dt;
            } else {
                m.position += (v + a * dt / 2) * dt;
                m.speed = v + a * dt;
            }
            if (mPlugin)
                pluginSpeed(slot);
            if (m.lateral != 0 && !(mPlugin && pluginSlides(slot, m.lateral)))
                m.lateral = std::abs(m.lateral) <= LateralSpeed * dt
                                ? 0
                                : m.lateral - std::copysign(LateralSpeed * dt, m.lateral);
            if (checkLines)
                checkStopLines(slot, int(path), from, m.position);
            if (checkPoints)
                passDecisionPoints(slot, from, m.position);
            if (checkStops)
                reachStop(slot, int(path));
            if (odometer)
                mDetectorState->driven[size_t(slot)] += m.position - from;
            if (checkDetectors)
                passDetectorLines(slot, int(path), from, m.position);
            if (checkCrossings)
                checkCrosswalks(busy, from, m.position);
            mCounts.speedSum += m.speed;
            ++mCounts.vehicleSteps;
        }
    }
    if (!mPullingIn.empty())
        pullIn();
    if (!mParked.empty())
        pullOut();
    // Past the end of a path: on to the next, or out of the network. (A
    // vehicle that passes a whole path in one step goes on in the next.)
    for (int busy : mBusyPaths) {
        const size_t path = size_t(busy);
        std::vector<int> &on = mOccupants[path];
        const double length = mNetwork.paths[path].length;
        while (!on.empty() && mMotion[size_t(on.front())].position >= length) {
            const int slot = on.front();
            on.erase(on.begin());
            advance(slot, int(path));
        }
    }
}

void Simulation::advance(int slot, int path)
{
    Motion &m = mMotion[size_t(slot)];
    Route &route = mRoutes[size_t(slot)];
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(path)];
    int next = here.toLane;
    if (!here.isLaneConnector) {
        if (route.nextConnector < 0) {
            leave(slot);
            return;
        }
        // It could not reach its lane in time.
        if (route.laneConnector < 0)
            takeWayOfLane(slot);
        next = route.laneConnector;
        // A lane that leads nowhere, or the plug-in holds it: it waits at its
        // end.
        if (next < 0 || (mPlugin && !pluginEntersNextRoad(slot, path, next))) {
            m.position = here.length - StopMargin / 2;
            m.speed = 0;
            mOccupants[size_t(path)].insert(mOccupants[size_t(path)].begin(), slot);
            occupied(path);
            return;
        }
        const SimulationNetwork::Path &connector = mNetwork.paths[size_t(next)];
        route.yielding = !route.cleared && mDrivers[size_t(slot)].obeysSignals
                         && connector.conflictEnd > connector.conflictBegin;
        releaseClearance(slot);
    } else {
        if (mPlugin && !pluginEntersNextRoad(slot, path, next)) {
            m.position = here.length - StopMargin / 2;
            m.speed = 0;
            mOccupants[size_t(path)].insert(mOccupants[size_t(path)].begin(), slot);
            occupied(path);
            return;
        }
        route.yielding = false;
    }
    m.position -= here.length;
    route.path = next;
    insertSorted(next, slot);
    if (!mNetwork.paths[size_t(next)].isLaneConnector)
        enterLink(slot, -1);
    checkStopLines(slot, next, -1, m.position);
    if (mNetwork.paths[size_t(next)].detectorLineEnd > mNetwork.paths[size_t(next)].detectorLineBegin)
        passDetectorLines(slot, next, -1, m.position);
}

void Simulation::insertSorted(int path, int slot)
{
    std::vector<int> &on = mOccupants[size_t(path)];
    const double position = mMotion[size_t(slot)].position;
    auto at = on.end();
    while (at != on.begin() && mMotion[size_t(*(at - 1))].position < position)
        --at;
    on.insert(at, slot);
    occupied(path);
}

void Simulation::checkStopLines(int slot, int path, double from, double to)
{
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(path)];
    for (int s = here.stopLineBegin; s < here.stopLineEnd; ++s) {
        const SimulationNetwork::StopLine &line = mNetwork.stopLines[size_t(s)];
        if (!(from < line.distance && line.distance <= to && mSignals.colour(line.lamp) == LampColour::Red))
            continue;
        Route &route = mRoutes[size_t(slot)];
        if (route.overrunLamp == line.lamp) {
            ++mCounts.redLightOverruns;
            route.overrunLamp = -1;
        } else {
            report(SimulationEvent::Type::RedLightViolation, slot, -1, line.lamp);
        }
    }
}

} // namespace TROVA_MODEL
