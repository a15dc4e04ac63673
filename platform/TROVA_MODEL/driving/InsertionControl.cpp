/*
 * Brings vehicles into the network and takes them out again. Arrivals go through enter or
 * enterPath, which measure the room with aheadOfStart, give up with -1 if it is too small, and set
 * the speed with entrySpeed; insertVehicle checks the caller's lane, type, position and speed
 * instead. All three build the vehicle with newVehicle, which overwrites the slot's whole route,
 * so its way on can only be set up after that call. leave takes back what an entry counted and
 * frees the slot.
 */
#include "InsertionControl.h"

#include "BodyControl.h"
#include "DetectorControl.h"
#include "JunctionControl.h"
#include "PluginControl.h"
#include "RouteControl.h"
#include "RunLog.h"
#include "SimulationInterfaces.h"
#include "TollParkingControl.h"

#include <algorithm>
#include <cmath>

namespace TROVA_MODEL {
namespace {

// A vehicle enters no faster than closes the gap to the one ahead in this
// many seconds.
constexpr double EntryClosingSeconds = 4;

using Route = VehicleArrays::Route;

} // namespace

// mInterfaces refers to the owner's pointer rather than the object, so interfaces made after this
// constructor are still seen; until then the pointer is null and is tested before each use.
InsertionControl::InsertionControl(const Controls &controls)
    : mNetwork(controls.network)
    , mVehicles(controls.vehicles)
    , mLog(controls.log)
    , mBodies(controls.bodies)
    , mJunctions(controls.junctions)
    , mDetectors(controls.detectors)
    , mPlugin(controls.plugin)
    , mTollParking(controls.tollParking)
    , mRoutes(controls.routes)
    , mInterfaces(controls.interfaces)
{
}

// Into the lane with the most room at its start among those that lead on
// to the vehicle's next connector (as its routing lets it).
int InsertionControl::enter(int flow, const Arrival &arrival)
{
    const SimulationNetwork::Flow &f = mNetwork.flows[size_t(flow)];
    // A flow whose dispatch point has a path of its own enters there; the flow's link and routing
    // are then not used.
    if (f.dispatchPoint >= 0 && mNetwork.dispatchPoints[size_t(f.dispatchPoint)].path >= 0)
        return enterPath(mNetwork.dispatchPoints[size_t(f.dispatchPoint)].path, arrival);
    const SimulationNetwork::Link &link = mNetwork.links[size_t(f.link)];
    const SimulationNetwork::VehicleType &type = mNetwork.vehicleTypes[size_t(arrival.type)];
    Route entering{};
    entering.routing = f.routing;
    entering.nextConnector = arrival.nextConnector;
    // If no lane leads on, the filter below is dropped and all lanes of the link compete on room
    // alone.
    bool anyLeadsOn = false;
    for (int lane = link.firstLane; lane < link.firstLane + link.laneCount; ++lane)
        anyLeadsOn = anyLeadsOn || mRoutes.wayOn(entering, lane) >= 0;
    int best = -1;
    Ahead bestAhead{0, 0, false};
    for (int lane = link.firstLane; lane < link.firstLane + link.laneCount; ++lane) {
        if (anyLeadsOn && mRoutes.wayOn(entering, lane) < 0)
            continue;
        const Ahead ahead = aheadOfStart(lane, type);
        // Since bestAhead starts at room 0 and the comparison is strict, a lane whose start is
        // covered is not picked, and of equally free lanes the first wins.
        if (ahead.room > bestAhead.room) {
            best = lane;
            bestAhead = ahead;
        }
    }
    // With a minGap of 2, a room of 2.9 is refused and 3 is enough.
    if (best < 0 || bestAhead.room < type.minGap + 1)
        return -1;
    const int slot = newVehicle(arrival, best, 0, entrySpeed(best, bestAhead, arrival));
    // newVehicle has just reset the route, so the routing is set here, before chooseLane needs it.
    // The interfaces and the plug-in were told of the entry before this point.
    Route &route = mVehicles.routes[size_t(slot)];
    route.routing = f.routing;
    route.nextConnector = arrival.nextConnector;
    if (route.routing >= 0 && mNetwork.routings[size_t(route.routing)].links.size() < 2)
        route.routing = -1;
    mRoutes.chooseLane(slot);
    if (mPlugin.on())
        mPlugin.choseLaneConnector(slot);
    mRoutes.passDecisionPoints(slot, -1, 0);
    return slot;
}

int InsertionControl::enterPath(int path, const Arrival &arrival)
{
    const SimulationNetwork::VehicleType &type = mNetwork.vehicleTypes[size_t(arrival.type)];
    const Ahead ahead = aheadOfStart(path, type);
    if (ahead.room < type.minGap + 1)
        return -1;
    const int slot = newVehicle(arrival, path, 0, entrySpeed(path, ahead, arrival));
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(path)];
    // A vehicle starting on a lane connector skips enterLink here; MovementControl::advance calls
    // it once the vehicle moves on to a lane.
    if (!here.isLaneConnector) {
        mRoutes.enterLink(slot, -1);
        return slot;
    }
    // On a lane connector it gives way to foes inside the junction, as one
    // that could not stop does.
    mVehicles.routes[size_t(slot)].yielding = here.conflictEnd > here.conflictBegin;
    return slot;
}

InsertionControl::Ahead InsertionControl::aheadOfStart(int path, const SimulationNetwork::VehicleType &type) const
{
    const PathVehicles &on = mVehicles.occupants[size_t(path)];
    // An empty path offers its length plus exactly the room the entry test asks for, so even a
    // very short one passes: 50 long with a minGap of 2 gives 53.
    Ahead ahead{mNetwork.paths[size_t(path)].length + type.minGap + 1, 0, false};
    if (!on.empty()) {
        // The list runs from the front vehicle to the rearmost, so back() is the one nearest the
        // start. Room ends at its tail: position 12 and length 4.5 leave 7.5, and a tail still
        // behind the start gives a negative room.
        const int last = on.back();
        ahead = {mVehicles.motion[size_t(last)].position - mVehicles.drivers[size_t(last)].length,
                 mVehicles.motion[size_t(last)].speed, true};
    }
    double speed = 0;
    const double body = mBodies.roomAtStart(path, &speed);
    if (body < ahead.room)
        ahead = {body, speed, true};
    return ahead;
}

double InsertionControl::entrySpeed(int path, const Ahead &ahead, const Arrival &arrival) const
{
    const SimulationNetwork::VehicleType &type = mNetwork.vehicleTypes[size_t(arrival.type)];
    const double desired = std::min(type.desiredSpeed * arrival.speedFactor, mNetwork.paths[size_t(path)].speedLimit);
    // Behind a vehicle at 5 m/s with a room of 10 and a minGap of 2, this allows 5 + 8 / 4 = 7
    // m/s. With nothing ahead, only the desired speed and the path's limit count.
    const double safe = ahead.any ? ahead.speed + (ahead.room - type.minGap) / EntryClosingSeconds : desired;
    return std::max(0.0, std::min(desired, safe));
}

// What sent it is known before anyone hears of it: a bus sets out with its
// line's passengers on board.
int InsertionControl::newVehicle(const Arrival &arrival, int path, double position, double speed)
{
    const int slot = mVehicles.newSlot();
    const int type = arrival.type;
    const SimulationNetwork::VehicleType &t = mNetwork.vehicleTypes[size_t(type)];
    const CarFollowing::Driver following{t.desiredSpeed * arrival.speedFactor,
                                         t.maxAcceleration,
                                         t.comfortableDeceleration,
                                         t.minGap,
                                         t.timeHeadway,
                                         CarFollowing::brakingTerm(t.maxAcceleration, t.comfortableDeceleration)};
    // Drivers, profile, motion and route are each assigned whole, so nothing stays from an earlier
    // vehicle in this slot. They must be filled before the slot joins the path's list and before
    // others are told of it.
    mVehicles.drivers[size_t(slot)] = {following, t.maxDeceleration, t.length};
    mVehicles.profiles[size_t(slot)] = {mNextVehicleId++, t.width, type, t.nonMotor};
    mVehicles.motion[size_t(slot)] = {position, speed, 0, 0};
    Route &route = mVehicles.routes[size_t(slot)];
    route = {path, -1, 0, -1, -1, -1, false, true, -1, -1, false};
    route.busLine = arrival.busLine;
    route.dispatchPoint = arrival.dispatchPoint;
    // Passengers are capped by the seats: a line starting with 30 puts 20 on a bus that seats 20.
    if (route.busLine >= 0)
        route.passengers = std::min(mNetwork.busLines[size_t(route.busLine)].passengersAtStart, mVehicles.seats(slot));
    // No leader is known until the next MovementControl::computeAccelerations fills these in.
    mVehicles.leader[size_t(slot)] = -1;
    mVehicles.leaderGap[size_t(slot)] = 0;
    mVehicles.insertSorted(path, slot);
    mDetectors.vehicleMeasured(slot, true);
    const int category = t.nonMotor ? SimulationCounts::NonMotor : SimulationCounts::Motor;
    ++mLog.counts.entered[category];
    ++mLog.counts.running[category];
    if (mInterfaces)
        mInterfaces->vehicleEntered(slot);
    if (mPlugin.on())
        mPlugin.entered(slot);
    return slot;
}

void InsertionControl::leave(int slot)
{
    // The slot is freed last, because the steps before it still look the vehicle up by slot, and
    // the counts read its profile. The category comes from the same nonMotor flag as on entry,
    // which keeps the running counts balanced.
    mJunctions.releaseClearance(slot);
    mTollParking.leaveFacility(slot);
    mDetectors.vehicleMeasured(slot, false);
    const int category = mVehicles.profiles[size_t(slot)].nonMotor ? SimulationCounts::NonMotor : SimulationCounts::Motor;
    ++mLog.counts.left[category];
    --mLog.counts.running[category];
    if (mInterfaces)
        mInterfaces->vehicleLeft(slot);
    mVehicles.freeSlot(slot);
}

qint64 InsertionControl::insertVehicle(qint64 laneId, double position, double speed, qint64 vehicleTypeId,
                                       QString *error, int *slot)
{
    // The order of the checks matters: the lane's length is read only once the lane is known to
    // exist. The range tests are negated so that NaN fails them too; a position exactly at the
    // lane's end is accepted.
    const int lane = mNetwork.pathOfLane(laneId);
    const int type = mNetwork.vehicleTypeIndex(vehicleTypeId);
    QString reason;
    if (lane < 0)
        reason = tr("There is no lane %1.").arg(laneId);
    else if (type < 0)
        reason = tr("There is no vehicle type %1.").arg(vehicleTypeId);
    else if (!(position >= 0 && position <= mNetwork.paths[size_t(lane)].length))
        reason = tr("Lane %1 is %2 m long; %3 m is not on it.")
                     .arg(laneId)
                     .arg(mNetwork.paths[size_t(lane)].length)
                     .arg(position);
    else if (!(speed >= 0 && std::isfinite(speed)))
        reason = tr("A speed of %1 m/s is not one a vehicle can drive.").arg(speed);
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return 0;
    }
    // Room is not looked for here, and the given position and speed are used as they are, without
    // entrySpeed.
    const int made = newVehicle({type, 1, -1}, lane, position, speed);
    mRoutes.enterLink(made, -1);
    if (slot)
        *slot = made;
    // Ids count up from 1, so the 0 returned above cannot be mistaken for a vehicle.
    return mVehicles.profiles[size_t(made)].id;
}


} // namespace TROVA_MODEL
