/*
 * Edits one vehicle in place across the parallel arrays of VehicleArrays, where the same slot
 * indexes drivers, profiles, routes and motion. Plain setters write single values, while the
 * moving calls also keep the per-path occupant lists and the junction clearances in step with the
 * route. moveTo and remove both begin with takeOff, which still needs the old path and lane
 * connector. Planning the way ahead, lane changes and leaving are handed to VehicleMoves.
 */
#include "VehicleControl.h"

#include "VehicleMoves.h"

#include <algorithm>

namespace TROVA_MODEL {

VehicleControl::VehicleControl(const SimulationNetwork &network, VehicleArrays &vehicles, VehicleMoves &moves)
    : mNetwork(network)
    , mVehicles(vehicles)
    , mMoves(moves)
{
}

void VehicleControl::setDesiredSpeed(int slot, double speed)
{
    mVehicles.drivers[size_t(slot)].following.desiredSpeed = speed;
}

void VehicleControl::setAcceleration(int slot, double acceleration)
{
    CarFollowing::Driver &f = mVehicles.drivers[size_t(slot)].following;
    f.maxAcceleration = acceleration;
    // The term is stored, not worked out on use, and depends on both values, so a change to either
    // must recompute it or car-following would run on a stale one.
    f.brakingTerm = CarFollowing::brakingTerm(f.maxAcceleration, f.comfortableDeceleration);
}

void VehicleControl::setComfortableDeceleration(int slot, double deceleration)
{
    CarFollowing::Driver &f = mVehicles.drivers[size_t(slot)].following;
    f.comfortableDeceleration = deceleration;
    f.brakingTerm = CarFollowing::brakingTerm(f.maxAcceleration, f.comfortableDeceleration);
}

void VehicleControl::setMaxDeceleration(int slot, double deceleration)
{
    mVehicles.drivers[size_t(slot)].maxDeceleration = deceleration;
}

void VehicleControl::setMinGap(int slot, double gap)
{
    mVehicles.drivers[size_t(slot)].following.minGap = gap;
}

void VehicleControl::setTimeHeadway(int slot, double headway)
{
    mVehicles.drivers[size_t(slot)].following.timeHeadway = headway;
}

void VehicleControl::setSize(int slot, double length, double width)
{
    mVehicles.drivers[size_t(slot)].length = length;
    mVehicles.profiles[size_t(slot)].width = width;
}

void VehicleControl::setSpeed(int slot, double speed)
{
    mVehicles.motion[size_t(slot)].speed = speed;
}

int VehicleControl::addPassengers(int slot, int change)
{
    int &passengers = mVehicles.routes[size_t(slot)].passengers;
    // The upper bound is the larger of the seats and those on board, so the clamp never puts
    // anyone off an overfull vehicle: with 4 seats and 6 on board, +1 leaves 6 and -1 gives 5.
    passengers = std::clamp(passengers + change, 0, std::max(mVehicles.seats(slot), passengers));
    return passengers;
}

bool VehicleControl::setId(int slot, long long id)
{
    for (size_t other = 0; other < mVehicles.drivers.size(); ++other) {
        // Its own slot is skipped, so setting the id it already has succeeds.
        if (int(other) != slot && mVehicles.profiles[other].id == id)
            return false;
    }
    mVehicles.profiles[size_t(slot)].id = id;
    return true;
}

bool VehicleControl::setType(int slot, int type)
{
    VehicleArrays::Driver &d = mVehicles.drivers[size_t(slot)];
    VehicleArrays::Profile &p = mVehicles.profiles[size_t(slot)];
    const SimulationNetwork::VehicleType &t = mNetwork.vehicleTypes[size_t(type)];
    if (t.nonMotor != p.nonMotor)
        return false;
    p.type = type;
    d.length = t.length;
    p.width = t.width;
    d.maxDeceleration = t.maxDeceleration;
    // Filled by position, so the order here must match the fields of CarFollowing::Driver.
    d.following = {
        t.desiredSpeed, t.maxAcceleration, t.comfortableDeceleration,
        t.minGap,       t.timeHeadway,     CarFollowing::brakingTerm(t.maxAcceleration, t.comfortableDeceleration)};
    return true;
}

// Out of its path's list and any clearance it had, before it goes
// elsewhere.
void VehicleControl::takeOff(int slot)
{
    if (mMoves.unpark(slot))
        return;
    PathVehicles &on = mVehicles.occupants[size_t(mVehicles.routes[size_t(slot)].path)];
    on.erase(std::find(on.begin(), on.end(), slot));
    // The clearance is counted against route.laneConnector, so this must run before the caller
    // overwrites that field.
    mMoves.releaseClearance(slot);
}

bool VehicleControl::moveTo(int slot, int path, double position)
{
    const SimulationNetwork &n = mNetwork;
    const SimulationNetwork::Path &to = n.paths[size_t(path)];
    // Written as a negation so that NaN is refused too, and placed before takeOff so that a
    // refusal leaves the vehicle where it was.
    if (!(position >= 0 && position <= to.length))
        return false;
    takeOff(slot);
    VehicleArrays::Route &route = mVehicles.routes[size_t(slot)];
    VehicleArrays::Motion &m = mVehicles.motion[size_t(slot)];
    route.path = path;
    m.position = position;
    m.lateral = 0;
    // The new position is set first because the list is kept in order along the path.
    mVehicles.insertSorted(path, slot);
    // Along its routing from where it now is, if the routing goes there.
    const int link = to.isLaneConnector ? mNetwork.connectors[size_t(to.section)].fromLink : to.section;
    if (route.routing >= 0) {
        const std::vector<int> &links = n.routings[size_t(route.routing)].links;
        const auto at = std::find(links.begin(), links.end(), link);
        // The last link does not count, as the routing leads nowhere from it. With links {4, 7, 9}
        // and connectors {2, 5}, a lane of link 7 gives step 1, a lane connector from link 7 must
        // belong to connector 5, and link 9 drops the routing.
        const bool through =
            at != links.end() && at + 1 != links.end()
            && (!to.isLaneConnector
                || n.routings[size_t(route.routing)].connectors[size_t(at - links.begin())] == to.section);
        if (through)
            route.routingStep = int(at - links.begin());
        else
            route.routing = -1;
    }
    if (to.isLaneConnector) {
        route.nextConnector = to.section;
        route.laneConnector = -1;
        route.targetLane = -1;
    } else {
        mMoves.planNext(slot);
    }
    return true;
}

void VehicleControl::remove(int slot)
{
    takeOff(slot);
    mMoves.leave(slot);
}

void VehicleControl::changeLane(int slot, bool left)
{
    VehicleArrays::Route &route = mVehicles.routes[size_t(slot)];
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(route.path)];
    const int lane = left ? here.left : here.right;
    // Tested left to right: tryLaneChange already makes the change when it can, so it must come
    // last, and only its false leads on to setting a target.
    if (here.isLaneConnector || lane < 0 || mMoves.parked(slot) || mMoves.tryLaneChange(slot, lane))
        return;
    route.targetLane = lane;
}

bool VehicleControl::setRouting(int slot, int routing)
{
    VehicleArrays::Route &route = mVehicles.routes[size_t(slot)];
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(route.path)];
    if (routing < 0) {
        route.routing = -1;
        if (!here.isLaneConnector)
            mMoves.planNext(slot);
        return true;
    }
    const SimulationNetwork::Routing &r = mNetwork.routings[size_t(routing)];
    const int link = here.isLaneConnector ? mNetwork.connectors[size_t(here.section)].fromLink : here.section;
    const auto at = std::find(r.links.begin(), r.links.end(), link);
    // Both refusals come before the first write, so the old routing stays in force.
    if (at == r.links.end() || at + 1 == r.links.end())
        return false;
    const int step = int(at - r.links.begin());
    if (here.isLaneConnector && r.connectors[size_t(step)] != here.section)
        return false;
    route.routing = routing;
    route.routingStep = step;
    if (!here.isLaneConnector)
        mMoves.planNext(slot);
    return true;
}

} // namespace TROVA_MODEL
