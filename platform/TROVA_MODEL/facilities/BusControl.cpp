#include "BusControl.h"

#include "LanePlanning.h"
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

double BusControl::stopAhead(int slot, int path) const
{
    const SimulationNetwork::BusStop *stop = nextBusStop(slot);
    if (!stop || stop->lane != path)
        return std::numeric_limits<double>::infinity();
    const double ahead = stop->position - mVehicles.motion[size_t(slot)].position;
    return ahead > -VehicleArrays::StopPassedDistance ? std::max(ahead, 0.0) + 1 : std::numeric_limits<double>::infinity();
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
// everyone who came to the stop since the last bus gets on: one door, so
// the times add up. A bus stands at least the stop's own dwell time.
double BusControl::dwell(int slot, const SimulationNetwork::BusStop &stop)
{
    Route &route = mVehicles.routes[size_t(slot)];
    int &boarded = mBusBoarded[size_t(route.busLine)][size_t(route.busStop)];
    const int alighting = int(std::lround(route.busPassengers * stop.getOutShare));
    const int boarding = std::max(passengersArrived(stop, mClock.time) - boarded, 0);
    boarded += boarding;
    route.busPassengers = int(std::min(qint64(route.busPassengers) - alighting + boarding,
                                       qint64(std::numeric_limits<int>::max())));
    route.busAlighting = alighting;
    route.busBoarding = boarding;
    return std::max(stop.dwell, boarding * stop.boardingSeconds + alighting * stop.alightingSeconds);
}

// A bus standing at its stop waits there for the stop's dwell time, then
// heads for its next stop (or the way on). A bus past its stop's link, or
// past the stop on its link, goes on to the next one.
void BusControl::serve()
{
    if (mNetwork.busLines.empty())
        return;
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
