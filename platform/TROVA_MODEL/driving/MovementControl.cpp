#include "MovementControl.h"

#include "BodyControl.h"
#include "BusControl.h"
#include "DetectorControl.h"
#include "InsertionControl.h"
#include "JunctionControl.h"
#include "PedestrianControl.h"
#include "PlaneMath.h"
#include "PluginControl.h"
#include "RouteControl.h"
#include "RunLog.h"
#include "TollParkingControl.h"
#include "ZoneControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TROVA_MODEL {
namespace {

// Vehicles stop this far before a stop line or the end of their lane.
constexpr double StopMargin = 1;
// Closer than this to a lamp's line, a vehicle brakes as hard as it can.
constexpr double MinStopDistance = 0.01;
// How fast a vehicle drawn beside its new lane slides over into it, m/s.
constexpr double LateralSpeed = 1.2;

using Motion = VehicleArrays::Motion;
using Driver = VehicleArrays::Driver;
using Route = VehicleArrays::Route;
using Hop = VehicleArrays::Hop;

} // namespace

MovementControl::MovementControl(const Controls &controls)
    : mNetwork(controls.network)
    , mClock(controls.clock)
    , mSignals(controls.lamps)
    , mVehicles(controls.vehicles)
    , mLog(controls.log)
    , mJunctions(controls.junctions)
    , mZones(controls.zones)
    , mDetectors(controls.detectors)
    , mPedestrians(controls.pedestrians)
    , mBodies(controls.bodies)
    , mPlugin(controls.plugin)
    , mTollParking(controls.tollParking)
    , mBuses(controls.buses)
    , mRoutes(controls.routes)
    , mInsertion(controls.insertion)
{
}

// Around the run's rule, the plug-in's say; the values it sets count for
// this step only.
double MovementControl::pluginAcceleration(int slot, int path, int &leader, double &gap, bool first)
{
    PluginControl::Following following;
    if (!mPlugin.beforeFollowing(slot, path, leader, gap, following))
        return accelerationOf(slot, path, leader, gap, first);
    return mPlugin.afterFollowing(slot, accelerationOf(slot, path, leader, gap, first), following);
}

// This step's passes go over the busy paths as refreshed at its start.
void MovementControl::computeAccelerations()
{
    VehicleArrays &vehicles = mVehicles;
    const bool plugin = mPlugin.on();
    mRoutes.clearChangers();
    for (int busy : vehicles.busyPaths) {
        const size_t path = size_t(busy);
        const PathVehicles &on = vehicles.occupants[path];
        const bool zoned = vehicles.hops[path].zoned;
        for (int k = 0; k < on.size(); ++k) {
            const int slot = on[k];
            const Motion &m = vehicles.motion[size_t(slot)];
            int leader = -1;
            double gap = 0;
            if (k > 0) {
                leader = on[k - 1];
                gap = vehicles.motion[size_t(leader)].position - vehicles.drivers[size_t(leader)].length - m.position;
            } else {
                // The last vehicle on the next two paths of its way; an
                // unlisted path has none.
                const Hop &here = vehicles.hops[path];
                int next = here.continuesTo >= 0 ? here.continuesTo : vehicles.routes[size_t(slot)].laneConnector;
                double offset = here.length - m.position;
                for (int hop = 0; next >= 0 && hop < 2; ++hop) {
                    if (vehicles.listed[size_t(next)] && !vehicles.occupants[size_t(next)].empty()) {
                        leader = vehicles.occupants[size_t(next)].back();
                        gap = offset + vehicles.motion[size_t(leader)].position - vehicles.drivers[size_t(leader)].length;
                        break;
                    }
                    offset += vehicles.hops[size_t(next)].length;
                    next = vehicles.hops[size_t(next)].continuesTo;
                }
            }
            double acceleration = plugin ? pluginAcceleration(slot, int(path), leader, gap, k == 0)
                                               : accelerationOf(slot, int(path), leader, gap, k == 0);
            acceleration = mBodies.follow(slot, int(path), acceleration, k == 0);
            vehicles.motion[size_t(slot)].acceleration = acceleration;
            vehicles.leader[size_t(slot)] = leader;
            vehicles.leaderGap[size_t(slot)] = gap;
            if (leader >= 0)
                mJunctions.checkFollowing(slot, leader, gap);
            if (zoned)
                mRoutes.avoidClosures(slot);
            if (plugin)
                mPlugin.laneChoice(slot);
            if (vehicles.routes[size_t(slot)].targetLane >= 0)
                mRoutes.addChanger(slot);
        }
    }
}

// The car-following rule against the leader and against whatever it must
// stop at: a stop line of a lamp that tells it to, or the end of its lane
// when it cannot go on from there yet.
double MovementControl::accelerationOf(int slot, int path, int leader, double gap, bool first)
{
    VehicleArrays &vehicles = mVehicles;
    const SimulationNetwork &network = mNetwork;
    const SignalController &lamps = mSignals;
    const Motion &m = vehicles.motion[size_t(slot)];
    const Driver &d = vehicles.drivers[size_t(slot)];
    const Route &route = vehicles.routes[size_t(slot)];
    const Hop &here = vehicles.hops[size_t(path)];
    CarFollowing::Driver f = d.following;
    f.desiredSpeed = std::min(f.desiredSpeed, here.speedLimit);
    const bool zones = here.zoned;
    if (zones)
        f.desiredSpeed = std::min(f.desiredSpeed, mZones.speedLimit(path, vehicles.profiles[size_t(slot)], m.position, m.speed, f.comfortableDeceleration));
    const double toEnd = here.length - m.position;
    // Once its lamp is no longer red, it obeys it again.
    int &overrunLamp = vehicles.routes[size_t(slot)].overrunLamp;
    if (overrunLamp >= 0 && lamps.colour(overrunLamp) != LampColour::Red)
        overrunLamp = -1;
    const bool onLane = here.continuesTo < 0;
    const int next = onLane ? route.laneConnector : here.continuesTo;
    // At amber, it counts on the speed it will have: no more than the
    // limit beyond.
    double clearingSpeed = m.speed;
    if (next >= 0) {
        // Slow down ahead of a lower speed limit.
        const double limit = vehicles.hops[size_t(next)].speedLimit;
        if (limit < f.desiredSpeed
            && toEnd < (m.speed * m.speed - limit * limit) / (2 * f.comfortableDeceleration) + m.speed)
            f.desiredSpeed = limit;
        clearingSpeed = std::min(clearingSpeed, limit);
    }
    double acceleration = CarFollowing::freeRoad(f, m.speed);
    if (leader >= 0) {
        const double closing = m.speed - vehicles.motion[size_t(leader)].speed;
        acceleration -= CarFollowing::interaction(f, m.speed, gap, closing);
        // Behind one that must leave a lane that turns off, it keeps room
        // for another to take that one's place, while that asks no harder
        // braking than comfortable; standing in that room, it stays.
        if (const double room = mRoutes.roomBehind(leader); room > 0) {
            const double keeping = CarFollowing::acceleration(f, m.speed, gap - room, closing);
            if (keeping >= -f.comfortableDeceleration || m.speed < VehicleArrays::StandingSpeed)
                acceleration = std::min(acceleration, keeping);
        }
    }

    double lampStop = Infinity;
    if (route.obeysSignals) {
        for (int s = here.stopLineBegin; s < here.stopLineEnd; ++s) {
            const SimulationNetwork::StopLine &line = network.stopLines[size_t(s)];
            const double distance = line.distance - m.position;
            // A leader short of the line is the nearer thing to stop for.
            const bool leaderShort = !first && vehicles.motion[size_t(leader)].position < line.distance;
            if (distance >= 0 && !leaderShort && mustStop(slot, line.lamp, distance, clearingSpeed))
                lampStop = std::min(lampStop, distance);
        }
    }
    if (route.obeysSignals)
        lampStop = std::min(lampStop, mPedestrians.crosswalkStop(path, m.position));
    double stop = zones ? std::min(lampStop, mZones.closureAhead(path, m.position)) : lampStop;
    // A toll point or stall it is bound for: its front comes to rest there,
    // braking harder than comfortable only when it must.
    const double toStop = network.facilities.empty() ? Infinity : mTollParking.stopAhead(slot, path);
    double stopBraking = 0;
    if (toStop < Infinity) {
        stop = std::min(stop, toStop + StopMargin);
        const double needed = m.speed * m.speed / (2 * std::max(toStop, MinStopDistance));
        if (needed > f.comfortableDeceleration)
            stopBraking = needed;
    }
    if (onLane && toEnd < vehicles.requestDistance(slot)) {
        const bool wrongLane = route.laneConnector < 0 && route.nextConnector >= 0;
        if (wrongLane)
            stop = std::min(stop, toEnd);
        else if (route.laneConnector >= 0 && !mJunctions.mayEnter(slot, route.laneConnector))
            // One that cannot stop for red gives way inside the junction.
            stop = std::min(stop, route.overrunLamp >= 0 ? toEnd + mJunctions.yieldPoint(slot, route.laneConnector) : toEnd);
        // Lamps on the lane connector; a leader in the lane stops there first.
        if (first && route.laneConnector >= 0 && route.obeysSignals) {
            const Hop &connector = vehicles.hops[size_t(route.laneConnector)];
            for (int s = connector.stopLineBegin; s < connector.stopLineEnd; ++s) {
                const SimulationNetwork::StopLine &line = network.stopLines[size_t(s)];
                if (mustStop(slot, line.lamp, toEnd + line.distance, clearingSpeed))
                    lampStop = std::min(lampStop, toEnd + line.distance);
            }
        }
    }
    if (route.yielding)
        stop = std::min(stop, mJunctions.yieldPoint(slot, path) - m.position);
    if (route.busLine >= 0)
        stop = std::min(stop, mBuses.stopAhead(slot, path));
    if (mBuses.anyWaiting())
        stop = std::min(stop, mBuses.letInAhead(slot, path));
    if (mRoutes.anyWaiting())
        stop = std::min(stop, mRoutes.letInAhead(slot, path));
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
bool MovementControl::mustStop(int slot, int lamp, double distance, double clearingSpeed) const
{
    const VehicleArrays &vehicles = mVehicles;
    const SignalController &lamps = mSignals;
    if (vehicles.routes[size_t(slot)].overrunLamp == lamp)
        return false;
    switch (lamps.colour(lamp)) {
    case LampColour::Red:
        return true;
    case LampColour::Amber: {
        const double v = vehicles.motion[size_t(slot)].speed;
        const Driver &d = vehicles.drivers[size_t(slot)];
        const bool comfortable = v * v <= 2 * d.following.comfortableDeceleration * distance;
        const bool clears = clearingSpeed * lamps.remaining(lamp) >= distance;
        const bool canStop = v * v <= 2 * d.maxDeceleration * distance;
        return comfortable || (!clears && canStop);
    }
    case LampColour::Green:
    case LampColour::Off:
        break;
    }
    return false;
}

void MovementControl::move()
{
    VehicleArrays &vehicles = mVehicles;
    const bool plugin = mPlugin.on();
    const SimulationNetwork &network = mNetwork;
    const double dt = mClock.stepSeconds;
    // What each vehicle drives is kept for travel-time detectors.
    const bool odometer = !network.travelDetectors.empty();
    for (int busy : vehicles.busyPaths) {
        const size_t path = size_t(busy);
        const Hop &here = vehicles.hops[path];
        const bool checkLines = here.stopLineEnd > here.stopLineBegin;
        const bool checkPoints = here.points;
        const bool checkStops = !network.facilities.empty();
        const bool checkDetectors = here.detectorLines;
        const auto crossings = network.pedestrians.crossingsOf(busy);
        const bool checkCrossings = mPedestrians.any() && crossings.second > crossings.first;
        for (int slot : vehicles.occupants[path]) {
            Motion &m = vehicles.motion[size_t(slot)];
            const double v = m.speed;
            const double a = m.acceleration;
            const double from = m.position;
            if ((plugin && !mPlugin.movesOn(slot)) || (checkStops && mTollParking.holdAtStop(slot))) {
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
            if (plugin)
                mPlugin.resetSpeed(slot);
            if (m.lateral != 0 && !(plugin && mPlugin.slides(slot, m.lateral)))
                m.lateral = std::abs(m.lateral) <= LateralSpeed * dt
                                ? 0
                                : m.lateral - std::copysign(LateralSpeed * dt, m.lateral);
            if (checkLines)
                checkStopLines(slot, int(path), from, m.position);
            if (checkPoints)
                mRoutes.passDecisionPoints(slot, from, m.position);
            if (checkStops)
                mTollParking.reachStop(slot, int(path));
            if (odometer)
                mDetectors.addDriven(slot, m.position - from);
            if (checkDetectors)
                mDetectors.passLines(slot, int(path), from, m.position);
            if (checkCrossings)
                mPedestrians.checkCrosswalks(busy, from, m.position);
            mLog.counts.speedSum += m.speed;
            ++mLog.counts.vehicleSteps;
        }
    }
    mTollParking.pull();
    // Past the end of a path: on to the next, or out of the network. (A
    // vehicle that passes a whole path in one step goes on in the next.)
    for (int busy : vehicles.busyPaths) {
        const size_t path = size_t(busy);
        PathVehicles &on = vehicles.occupants[path];
        const double length = vehicles.hops[path].length;
        while (!on.empty() && vehicles.motion[size_t(on.front())].position >= length) {
            const int slot = on.front();
            on.erase(on.begin());
            advance(slot, int(path));
        }
    }
}

void MovementControl::advance(int slot, int path)
{
    VehicleArrays &vehicles = mVehicles;
    Motion &m = vehicles.motion[size_t(slot)];
    Route &route = vehicles.routes[size_t(slot)];
    const Hop &here = vehicles.hops[size_t(path)];
    int next = here.continuesTo;
    if (next < 0) {
        if (route.nextConnector < 0) {
            mInsertion.leave(slot);
            return;
        }
        // It could not reach its lane in time: where a lane leads its way, it
        // waits at the end for a gap (a bus always keeps to its line); else it
        // goes where its lane leads.
        if (route.laneConnector < 0 && route.targetLane < 0 && route.busLine < 0)
            mRoutes.takeWayOfLane(slot);
        next = route.laneConnector;
        // A lane that leads nowhere, or the plug-in holds it: it waits at its
        // end.
        if (next < 0 || (mPlugin.on() && !mPlugin.entersNextRoad(slot, path, next))) {
            m.position = here.length - StopMargin / 2;
            m.speed = 0;
            vehicles.occupants[size_t(path)].insert(vehicles.occupants[size_t(path)].begin(), slot);
            vehicles.occupied(path);
            return;
        }
        route.yielding =
            !route.cleared && vehicles.routes[size_t(slot)].obeysSignals && vehicles.hops[size_t(next)].conflicting;
        mJunctions.releaseClearance(slot);
    } else {
        if (mPlugin.on() && !mPlugin.entersNextRoad(slot, path, next)) {
            m.position = here.length - StopMargin / 2;
            m.speed = 0;
            vehicles.occupants[size_t(path)].insert(vehicles.occupants[size_t(path)].begin(), slot);
            vehicles.occupied(path);
            return;
        }
        route.yielding = false;
    }
    m.position -= here.length;
    route.path = next;
    vehicles.insertSorted(next, slot);
    if (vehicles.hops[size_t(next)].continuesTo < 0)
        mRoutes.enterLink(slot, -1);
    checkStopLines(slot, next, -1, m.position);
    if (vehicles.hops[size_t(next)].detectorLines)
        mDetectors.passLines(slot, next, -1, m.position);
}

void MovementControl::checkStopLines(int slot, int path, double from, double to)
{
    const Hop &here = mVehicles.hops[size_t(path)];
    for (int s = here.stopLineBegin; s < here.stopLineEnd; ++s) {
        const SimulationNetwork::StopLine &line = mNetwork.stopLines[size_t(s)];
        if (!(from < line.distance && line.distance <= to && mSignals.colour(line.lamp) == LampColour::Red))
            continue;
        Route &route = mVehicles.routes[size_t(slot)];
        if (route.overrunLamp == line.lamp) {
            ++mLog.counts.redLightOverruns;
            route.overrunLamp = -1;
        } else {
            mLog.report(SimulationEvent::Type::RedLightViolation, slot, -1, line.lamp);
        }
    }
}

} // namespace TROVA_MODEL
