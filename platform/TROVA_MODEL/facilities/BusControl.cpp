#include "BusControl.h"

#include "LanePlanning.h"
#include "PlaneMath.h"
#include "PluginControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TROVA_MODEL {

using Route = VehicleArrays::Route;
using Motion = VehicleArrays::Motion;

BusControl::BusControl(const SimulationNetwork &network, const RunClock &clock, VehicleArrays &vehicles,
                       PluginControl &plugin, LanePlanning &lanes)
    : mNetwork(network)
    , mClock(clock)
    , mVehicles(vehicles)
    , mPlugin(plugin)
    , mLanes(lanes)
{
    for (const SimulationNetwork::BusLine &line : network.busLines)
        mBusBoarded.emplace_back(line.stops.size(), 0);
}

const SimulationNetwork::BusStop *BusControl::nextBusStop(int slot) const
{
    const Route &route = mVehicles.routes[size_t(slot)];
    if (route.busLine < 0)
        return nullptr;
    const std::vector<SimulationNetwork::BusStop> &stops = mNetwork.busLines[size_t(route.busLine)].stops;
    return route.busStop < int(stops.size()) ? &stops[size_t(route.busStop)] : nullptr;
}

int BusControl::stopLane(int slot) const
{
    const SimulationNetwork::BusStop *stop = nextBusStop(slot);
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(mVehicles.routes[size_t(slot)].path)];
    if (!stop || here.isLaneConnector || mNetwork.paths[size_t(stop->lane)].section != here.section)
        return -1;
    return stop->lane;
}

int BusControl::stopLaneBeyond(int slot) const
{
    const SimulationNetwork::BusStop *stop = nextBusStop(slot);
    const int connector = mVehicles.routes[size_t(slot)].nextConnector;
    if (!stop || connector < 0 || mNetwork.paths[size_t(stop->lane)].section != mNetwork.connectors[size_t(connector)].toLink)
        return -1;
    return stop->lane;
}

// A bus in another lane of its stop's link stops level with its stop, as
// far along its own lane, until it can change over.
double BusControl::stopAhead(int slot, int path) const
{
    const SimulationNetwork::BusStop *stop = nextBusStop(slot);
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(path)];
    if (!stop || here.isLaneConnector || mNetwork.paths[size_t(stop->lane)].section != here.section)
        return Infinity;
    const double ahead = stop->position - mVehicles.motion[size_t(slot)].position;
    return ahead > -VehicleArrays::StopPassedDistance ? std::max(ahead, 0.0) + 1 : Infinity;
}

// The passengers come to the stop evenly over each window, so by `time`
// each window has sent its share of them; only whole passengers count.
static int passengersArrived(const SimulationNetwork::BusStop &stop, double time)
{
    double arrived = 0;
    for (const SimulationNetwork::PassengerWindow &window : stop.arrivals)
        arrived += window.count * std::clamp((time - window.start) / (window.end - window.start), 0.0, 1.0);
    return int(std::min(std::floor(arrived + 1e-9), double(std::numeric_limits<int>::max())));
}

// The share of those on board gets off (rounded to whole passengers), then
// everyone who came to the stop since the last bus gets on, as far as the
// seats go (the others wait for the next bus): one door, so the times add
// up. A bus stands at least the stop's own dwell time.
double BusControl::dwell(int slot, const SimulationNetwork::BusStop &stop)
{
    Route &route = mVehicles.routes[size_t(slot)];
    int &boarded = mBusBoarded[size_t(route.busLine)][size_t(route.busStop)];
    const int alighting = int(std::lround(route.passengers * stop.getOutShare));
    const int seatsFree = std::max(mVehicles.seats(slot) - (route.passengers - alighting), 0);
    const int boarding = std::clamp(passengersArrived(stop, mClock.time) - boarded, 0, seatsFree);
    boarded += boarding;
    route.passengers += boarding - alighting;
    route.busAlighting = alighting;
    route.busBoarding = boarding;
    return std::max(stop.dwell, boarding * stop.boardingSeconds + alighting * stop.alightingSeconds);
}

// A bus standing at its stop waits there for the stop's dwell time, then
// heads for its next stop (or the way on). A bus past its stop's link, or
// past the stop on its link, goes on to the next one. One standing beside
// its stop's lane waits there to be let in.
void BusControl::serve()
{
    if (mNetwork.busLines.empty())
        return;
    mWaiting.clear();
    for (size_t path = 0; path < mVehicles.occupants.size(); ++path) {
        for (int slot : mVehicles.occupants[path]) {
            Route &route = mVehicles.routes[size_t(slot)];
            const SimulationNetwork::BusStop *stop = nextBusStop(slot);
            if (!stop)
                continue;
            const Motion &m = mVehicles.motion[size_t(slot)];
            const bool onStopLink = stopLane(slot) >= 0;
            const bool passed = route.routingStep > stop->step
                || (onStopLink && m.position > stop->position + VehicleArrays::StopPassedDistance);
            const bool standing = route.path == stop->lane && m.speed < VehicleArrays::StandingSpeed
                && std::abs(stop->position - m.position) < VehicleArrays::StopPassedDistance;
            if (onStopLink && !passed && route.path != stop->lane && route.targetLane >= 0
                && m.speed < VehicleArrays::StandingSpeed) {
                const SimulationNetwork::Path &here = mNetwork.paths[size_t(route.path)];
                const int lane = route.targetLane > route.path ? here.left : here.right;
                if (lane >= 0)
                    mWaiting.add(lane, m.position - mVehicles.drivers[size_t(slot)].length);
            }
            if (standing && route.busDwellUntil < 0) {
                if (mPlugin.on())
                    mPlugin.busAtStop(slot, *stop, PluginControl::BusMoment::Arriving);
                route.busDwellUntil = mClock.time + dwell(slot, *stop);
                if (mPlugin.on())
                    mPlugin.busAtStop(slot, *stop, PluginControl::BusMoment::Standing);
            }
            if (passed || (standing && mClock.time >= route.busDwellUntil)) {
                // One that stood here leaves; one that passed by never came.
                if (mPlugin.on() && route.busDwellUntil >= 0)
                    mPlugin.busAtStop(slot, *stop, PluginControl::BusMoment::Leaving);
                ++route.busStop;
                route.busDwellUntil = -1;
                mLanes.chooseLane(slot);
            }
        }
    }
}

} // namespace TROVA_MODEL
