/*
 * Takes vehicles through toll lanes and parking regions. passPoints hands out a facility routing
 * and takeRouting picks its stop; lane, laneConnector and stopAhead tell the way there, and
 * reachStop starts the dwell. A toll vehicle stays in its lane's list until holdAtStop lets it go,
 * while a parking one is queued by reachStop, taken out of the list by pullIn and put back by
 * pullOut. Both then end in stopDone. The vehicle's Route holds its progress, with -1 for no
 * routing, stop or dwell, and mStopUses has to change together with it.
 */
#include "TollParkingControl.h"

#include "JunctionControl.h"
#include "LanePlanning.h"
#include "PlaneMath.h"
#include "PluginControl.h"

#include <algorithm>
#include <limits>

namespace TROVA_MODEL {
namespace {

// A vehicle standing this close short of its stop has come to it.
constexpr double ArriveTolerance = 2;

using Motion = VehicleArrays::Motion;
using Driver = VehicleArrays::Driver;
using Route = VehicleArrays::Route;

} // namespace

// The use and served lists are sized once and share the network's stop and facility indices, so
// those two lists of the network must not change while this object lives.
TollParkingControl::TollParkingControl(const SimulationNetwork &network, const RunClock &clock, Random &random,
                                       VehicleArrays &vehicles, JunctionControl &junctions, PluginControl &plugin,
                                       LanePlanning &lanes)
    : mNetwork(network)
    , mClock(clock)
    , mRandom(random)
    , mVehicles(vehicles)
    , mJunctions(junctions)
    , mPlugin(plugin)
    , mLanes(lanes)
    , mStopUses(network.facilityStops.size(), StopUse::Free)
    , mFacilityServed(network.facilities.size(), 0)
{
}

// A vehicle that follows no toll or parking routing takes one of a toll or
// parking decision point's routings as it passes, by the point's
// distribution for it, else each usable one as likely as the others.
void TollParkingControl::passPoints(int slot, double from, double to)
{
    Route &route = mVehicles.routes[size_t(slot)];
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(route.path)];
    if (here.isLaneConnector)
        return;
    const SimulationNetwork::Link &link = mNetwork.links[size_t(here.section)];
    for (int p = link.facilityPointBegin; p < link.facilityPointEnd && route.facilityRouting < 0; ++p) {
        const SimulationNetwork::FacilityPoint &point = mNetwork.facilityPoints[size_t(p)];
        // The start is left out and the end counted, so a point on the border of two moves is met
        // once: one at 14 belongs to the move from 10 to 14, not to the one from 14 to 18.
        if (!(from < point.distance && point.distance <= to))
            continue;
        double dwell = -1;
        const int chosen = chooseRouting(slot, point, &dwell);
        if (chosen >= 0)
            takeRouting(slot, chosen, dwell);
    }
}

// The window that fits the vehicle best (its routing before any, its type
// before any) hands out the shares; what they leave below 1 takes none.
int TollParkingControl::chooseRouting(int slot, const SimulationNetwork::FacilityPoint &point, double *dwell)
{
    const Route &route = mVehicles.routes[size_t(slot)];
    // 0 is also a window's mark for any routing, so a vehicle without a routing fits only the
    // windows that name none.
    const qint64 routingId = route.routing >= 0 ? mNetwork.routings[size_t(route.routing)].id : 0;
    const int type = mVehicles.profiles[size_t(slot)].type;
    const SimulationNetwork::FacilityWindow *best = nullptr;
    int bestScore = -1;
    for (const SimulationNetwork::FacilityWindow &window : point.windows) {
        if ((window.routingId && window.routingId != routingId) || (window.type >= 0 && window.type != type)
            || !(window.startTime <= mClock.time && mClock.time < window.endTime))
            continue;
        // The routing weighs 2 and the type 1: a window naming only the routing beats one naming
        // only the type, and one naming both scores 3. On a tie the earlier window stays.
        const int score = (window.routingId ? 2 : 0) + (window.type >= 0 ? 1 : 0);
        if (score > bestScore) {
            best = &window;
            bestScore = score;
        }
    }
    const auto fits = [&](int routing) { return available(routing) && follows(slot, routing); };
    if (best) {
        double total = 0;
        for (int s = best->shareBegin; s < best->shareEnd; ++s)
            total += mNetwork.facilityShares[size_t(s)].share;
        // Shares that add up to more than 1 are scaled down, smaller sums leave a rest. With
        // shares 0.3 and 0.5, a pick of 0.4 falls to 0.1 and then -0.4, which takes the second; a
        // pick of 0.9 ends at 0.1 and takes none.
        double pick = mRandom.uniform() * std::max(1.0, total);
        for (int s = best->shareBegin; s < best->shareEnd; ++s) {
            const SimulationNetwork::FacilityShare &share = mNetwork.facilityShares[size_t(s)];
            pick -= share.share;
            if (pick < 0) {
                *dwell = share.dwell;
                // A drawn routing that is closed, full or leads another way is not drawn again, so
                // the vehicle goes on without one and the other shares do not grow.
                return fits(share.routing) ? share.routing : -1;
            }
        }
        return -1;
    }
    std::vector<int> usable;
    for (int routing : point.routings) {
        if (fits(routing))
            usable.push_back(routing);
    }
    return usable.empty() ? -1 : usable[size_t(mRandom.below(int(usable.size())))];
}

// Open now, and for a parking region with a free stall.
bool TollParkingControl::available(int routing) const
{
    const SimulationNetwork::Facility &f =
        mNetwork.facilities[size_t(mNetwork.facilityRoutings[size_t(routing)].facility)];
    // Both ends of the opening time count here, while a decision point's window leaves out its
    // end.
    if (f.lane < 0 || !(f.startTime <= mClock.time && mClock.time <= f.endTime))
        return false;
    if (!f.parking)
        return true;
    // A stall that is Bound counts as gone although nobody stands there yet, which keeps two
    // vehicles from being sent to the same one.
    for (int stop = f.stopBegin; stop < f.stopEnd; ++stop) {
        if (mStopUses[size_t(stop)] == StopUse::Free)
            return true;
    }
    return false;
}

// A vehicle on a routing of the network takes a facility routing only
// where the two go the same way.
bool TollParkingControl::follows(int slot, int routing) const
{
    const Route &route = mVehicles.routes[size_t(slot)];
    if (route.routing < 0)
        return true;
    const std::vector<int> &own = mNetwork.routings[size_t(route.routing)].links;
    const std::vector<int> &facility = mNetwork.facilityRoutings[size_t(routing)].links;
    // Compares from the vehicle's current link on, as far as both lists reach. With own links 4,
    // 7, 9 at step 1 and facility links 7, 9, 12, it checks 7 and 9 and then accepts, since the
    // own routing ends there.
    for (size_t i = 0; i < facility.size() && size_t(route.routingStep) + i < own.size(); ++i) {
        if (own[size_t(route.routingStep) + i] != facility[i])
            return false;
    }
    return true;
}

// Bound for the farthest free stall of a region, or the first toll point
// of a lane.
void TollParkingControl::takeRouting(int slot, int routing, double dwell)
{
    Route &route = mVehicles.routes[size_t(slot)];
    const SimulationNetwork::Facility &f =
        mNetwork.facilities[size_t(mNetwork.facilityRoutings[size_t(routing)].facility)];
    route.facilityRouting = routing;
    route.facilityStep = 0;
    route.facilityStop = -1;
    route.dwell = dwell;
    route.dwellUntil = -1;
    // The first match ends the search, so the order of the facility's stops in the network decides
    // which stall is filled first.
    for (int stop = f.stopBegin; stop < f.stopEnd && route.facilityStop < 0; ++stop) {
        if (!f.parking || mStopUses[size_t(stop)] == StopUse::Free)
            route.facilityStop = stop;
    }
    // Only stalls are reserved ahead. Toll points are shared by the vehicles queueing in the lane
    // and are marked only while one stands there.
    if (f.parking && route.facilityStop >= 0)
        mStopUses[size_t(route.facilityStop)] = StopUse::Bound;
    // Comes last so that lane, laneConnector and nextConnector already answer for the new routing
    // while the way is planned.
    mLanes.planNext(slot);
}

// On a new link: the next of its facility routing, or off it.
void TollParkingControl::enteredLink(int slot)
{
    Route &route = mVehicles.routes[size_t(slot)];
    if (route.facilityRouting < 0)
        return;
    const std::vector<int> &links = mNetwork.facilityRoutings[size_t(route.facilityRouting)].links;
    const int link = mNetwork.paths[size_t(route.path)].section;
    // Call this once per link entered: a second call on the same link would compare it with the
    // following one and normally drop the routing, along with a reserved stall.
    if (size_t(route.facilityStep) + 1 < links.size() && links[size_t(route.facilityStep) + 1] == link)
        ++route.facilityStep;
    else
        leaveFacility(slot);
}

int TollParkingControl::nextConnector(int slot) const
{
    const Route &route = mVehicles.routes[size_t(slot)];
    if (route.facilityRouting < 0)
        return -1;
    const SimulationNetwork::FacilityRouting &r = mNetwork.facilityRoutings[size_t(route.facilityRouting)];
    // Connectors share the index of the link they leave, so on the last link, past the end of the
    // list, there is none.
    return size_t(route.facilityStep) < r.connectors.size() ? r.connectors[size_t(route.facilityStep)] : -1;
}

int TollParkingControl::lane(int slot) const
{
    const Route &route = mVehicles.routes[size_t(slot)];
    if (route.facilityRouting < 0 || route.facilityStop < 0)
        return -1;
    const int lane = mNetwork.facilities[size_t(mNetwork.facilityRoutings[size_t(route.facilityRouting)].facility)].lane;
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(route.path)];
    return !here.isLaneConnector && mNetwork.paths[size_t(lane)].section == here.section ? lane : -1;
}

// On the link before its stop's: a lane connector into the stop's lane.
int TollParkingControl::laneConnector(int slot) const
{
    const Route &route = mVehicles.routes[size_t(slot)];
    if (route.facilityRouting < 0 || route.facilityStop < 0 || route.nextConnector < 0)
        return -1;
    const int lane = mNetwork.facilities[size_t(mNetwork.facilityRoutings[size_t(route.facilityRouting)].facility)].lane;
    const int toLink = mNetwork.connectors[size_t(route.nextConnector)].toLink;
    return mNetwork.paths[size_t(lane)].section == toLink
               ? mNetwork.laneConnectorBetween(route.path, route.nextConnector, lane)
               : -1;
}

// How far ahead on the path its stop lies; infinite for none.
double TollParkingControl::stopAhead(int slot, int path) const
{
    const Route &route = mVehicles.routes[size_t(slot)];
    // Once the dwell has begun the stop no longer counts as ahead, as holdAtStop or the parked
    // list keeps the vehicle there instead.
    if (route.facilityRouting < 0 || route.facilityStop < 0 || route.dwellUntil >= 0)
        return Infinity;
    const SimulationNetwork::Facility &f =
        mNetwork.facilities[size_t(mNetwork.facilityRoutings[size_t(route.facilityRouting)].facility)];
    if (f.lane != path)
        return Infinity;
    const double ahead = mNetwork.facilityStops[size_t(route.facilityStop)].distance - mVehicles.motion[size_t(slot)].position;
    // A slight overshoot still counts as being at the stop, with distance 0. Beyond the same limit
    // reachStop gives the stop up.
    return ahead < -VehicleArrays::StopPassedDistance ? Infinity : std::max(ahead, 0.0);
}

// It moves on in the step its time there runs out.
bool TollParkingControl::holdAtStop(int slot)
{
    Route &route = mVehicles.routes[size_t(slot)];
    if (route.dwellUntil < 0)
        return false;
    // Looks one step ahead: with steps of 0.5 and dwellUntil 13.5, the vehicle is let go when the
    // clock shows 13. The small margin keeps rounding in the summed times from costing an extra
    // step.
    if (mClock.time + mClock.stepSeconds >= route.dwellUntil - 1e-9) {
        stopDone(slot, true);
        return false;
    }
    return true;
}

void TollParkingControl::reachStop(int slot, int path)
{
    Route &route = mVehicles.routes[size_t(slot)];
    if (route.facilityStop < 0 || route.dwellUntil >= 0)
        return;
    const SimulationNetwork::Facility &f =
        mNetwork.facilities[size_t(mNetwork.facilityRoutings[size_t(route.facilityRouting)].facility)];
    if (f.lane != path)
        return;
    const SimulationNetwork::FacilityStop &stop = mNetwork.facilityStops[size_t(route.facilityStop)];
    Motion &m = mVehicles.motion[size_t(slot)];
    // Driven past without standing: the stop is given up and not counted as served.
    if (m.position > stop.distance + VehicleArrays::StopPassedDistance) {
        stopDone(slot, false);
    } else if (m.speed < VehicleArrays::StandingSpeed && m.position >= stop.distance - ArriveTolerance) {
        m.speed = 0;
        // The dwell counts from the end of this step. A share's own parking time, 0 included, goes
        // before the stall's, but a toll point uses its own dwell whatever the share says.
        route.dwellUntil = mClock.time + mClock.stepSeconds + (f.parking && route.dwell >= 0 ? route.dwell : stop.dwell);
        mStopUses[size_t(route.facilityStop)] = StopUse::Taken;
        // Only queued here, because taking it out of the lane's list now would upset the move that
        // is still walking that list.
        if (f.parking)
            mPullingIn.push_back(slot);
    }
}

// Drawn beside its lane: on the side of the road where there is one.
void TollParkingControl::pullIn()
{
    for (int slot : mPullingIn) {
        if (mPlugin.on())
            mPlugin.parks(slot);
        Route &route = mVehicles.routes[size_t(slot)];
        PathVehicles &on = mVehicles.occupants[size_t(route.path)];
        on.erase(std::find(on.begin(), on.end(), slot));
        mJunctions.releaseClearance(slot);
        const SimulationNetwork::Path &lane = mNetwork.paths[size_t(route.path)];
        Motion &m = mVehicles.motion[size_t(slot)];
        m.speed = 0;
        m.acceleration = 0;
        // A lane with a neighbour only on its right puts the vehicle one lane width to the
        // negative side; in the other cases, a single lane included, it goes to the positive side.
        m.lateral = lane.left < 0 && lane.right >= 0 ? -lane.width : lane.width;
        mParked.push_back(slot);
    }
    mPullingIn.clear();
}

// Into its lane again where neither the vehicle ahead nor the one behind
// would be too close; it slides back over as it sets off.
void TollParkingControl::pullOut()
{
    for (size_t i = 0; i < mParked.size();) {
        const int slot = mParked[i];
        const Route &route = mVehicles.routes[size_t(slot)];
        const Motion &m = mVehicles.motion[size_t(slot)];
        const Driver &d = mVehicles.drivers[size_t(slot)];
        PathVehicles &on = mVehicles.occupants[size_t(route.path)];
        // The list runs from the front vehicle to the rear one, so this finds the first vehicle
        // behind the stall, and the one before it is the leader.
        const auto behind = std::partition_point(
            on.begin(), on.end(), [&](int other) { return mVehicles.motion[size_t(other)].position >= m.position; });
        bool room = mClock.time + mClock.stepSeconds >= route.dwellUntil - 1e-9;
        if (room && behind != on.begin()) {
            const int leader = *(behind - 1);
            // Positions are vehicle fronts, so the leader's length comes off: a leader at 50 with
            // length 5 leaves 5 to a stall at 40. The standing gap is enough, as this vehicle sets
            // off from rest.
            room = mVehicles.motion[size_t(leader)].position - mVehicles.drivers[size_t(leader)].length - m.position
                   >= d.following.minGap;
        }
        if (room && behind != on.end()) {
            const Motion &f = mVehicles.motion[size_t(*behind)];
            const CarFollowing::Driver &follower = mVehicles.drivers[size_t(*behind)].following;
            // The follower is moving and needs its headway too. At 20 with speed 10, headway 1.2
            // and gap 2 it needs 14; a vehicle of length 5 at 40 leaves 15, so it may pull out.
            room = m.position - d.length - f.position >= follower.minGap + f.speed * follower.timeHeadway;
        }
        if (!room) {
            ++i;
            continue;
        }
        // Inserting at this place keeps the list sorted by position, which the search above relies
        // on.
        on.insert(behind, slot);
        mVehicles.occupied(route.path);
        // The next parked vehicle moves up to index i, so i stays as it is.
        mParked.erase(mParked.begin() + std::ptrdiff_t(i));
        // The stall is freed only now, so it stays Taken while a vehicle whose time is up waits
        // for room.
        stopDone(slot, true);
    }
}

bool TollParkingControl::unpark(int slot)
{
    const auto parked = std::find(mParked.begin(), mParked.end(), slot);
    if (parked == mParked.end())
        return false;
    // Unlike pullOut, this neither puts the vehicle back into the lane's list nor counts it as
    // served; leaveFacility frees the stall.
    mParked.erase(parked);
    leaveFacility(slot);
    return true;
}

// On to the lane's next toll point, or off the facility.
void TollParkingControl::stopDone(int slot, bool served)
{
    Route &route = mVehicles.routes[size_t(slot)];
    const int facility = mNetwork.facilityRoutings[size_t(route.facilityRouting)].facility;
    const SimulationNetwork::Facility &f = mNetwork.facilities[size_t(facility)];
    // A toll point is freed only by a vehicle that stood there, since one driving past could
    // otherwise clear the mark of another. This must be read before dwellUntil is reset.
    if (f.parking || route.dwellUntil >= 0)
        mStopUses[size_t(route.facilityStop)] = StopUse::Free;
    route.dwellUntil = -1;
    // Counted per stop, so a vehicle served at two toll points of a lane adds 2.
    if (served)
        ++mFacilityServed[size_t(facility)];
    if (!f.parking && route.facilityStop + 1 < f.stopEnd) {
        ++route.facilityStop;
        return;
    }
    // The stop is already released above, so leaveFacility has only the routing left to clear. The
    // lane is chosen after that, free of the facility.
    route.facilityStop = -1;
    leaveFacility(slot);
    mLanes.chooseLane(slot);
}

// Does nothing without a facility routing, so it may be called for any vehicle. It does not touch
// the parked list; a parked vehicle has to go through unpark.
void TollParkingControl::leaveFacility(int slot)
{
    Route &route = mVehicles.routes[size_t(slot)];
    if (route.facilityRouting < 0)
        return;
    if (route.facilityStop >= 0) {
        const SimulationNetwork::Facility &f =
            mNetwork.facilities[size_t(mNetwork.facilityRoutings[size_t(route.facilityRouting)].facility)];
        if (f.parking || route.dwellUntil >= 0)
            mStopUses[size_t(route.facilityStop)] = StopUse::Free;
    }
    route.facilityRouting = -1;
    route.facilityStop = -1;
    route.dwellUntil = -1;
}

} // namespace TROVA_MODEL
