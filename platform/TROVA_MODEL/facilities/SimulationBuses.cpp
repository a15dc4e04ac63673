#include "Simulation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TROVA_MODEL {

const SimulationNetwork::BusStop *Simulation::nextBusStop(int slot) const
{
    const Route &route = mRoutes[size_t(slot)];
    if (route.busLine < 0)
        return nullptr;
    const std::vector<SimulationNetwork::BusStop> &stops = mNetwork.busLines[size_t(route.busLine)].stops;
    return route.busStop < int(stops.size()) ? &stops[size_t(route.busStop)] : nullptr;
}

int Simulation::busStopLane(int slot) const
{
    const SimulationNetwork::BusStop *stop = nextBusStop(slot);
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(mRoutes[size_t(slot)].path)];
    if (!stop || here.isLaneConnector || mNetwork.paths[size_t(stop->lane)].section != here.section)
        return -1;
    return stop->lane;
}

double Simulation::busStopAhead(int slot, int path) const
{
    const SimulationNetwork::BusStop *stop = nextBusStop(slot);
    if (!stop || stop->lane != path)
        return std::numeric_limits<double>::infinity();
    const double ahead = stop->position - mMotion[size_t(slot)].position;
    return ahead > -StopPassedDistance ? std::max(ahead, 0.0) + 1 : std::numeric_limits<double>::infinity();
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
double Simulation::busDwell(int slot, const SimulationNetwork::BusStop &stop)
{
    Route &route = mRoutes[size_t(slot)];
    int &boarded = mBusBoarded[size_t(route.busLine)][size_t(route.busStop)];
    const int alighting = int(std::lround(route.busPassengers * stop.getOutShare));
    const int boarding = std::max(passengersArrived(stop, mTime) - boarded, 0);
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
void Simulation::serveBusStops()
{
    if (mNetwork.busLines.empty())
        return;
    for (size_t path = 0; path < mOccupants.size(); ++path) {
        for (int slot : mOccupants[path]) {
            Route &route = mRoutes[size_t(slot)];
            const SimulationNetwork::BusStop *stop = nextBusStop(slot);
            if (!stop)
                continue;
            const Motion &m = mMotion[size_t(slot)];
            const bool onStopLink = busStopLane(slot) >= 0;
            const bool passed = route.routingStep > stop->step
                || (onStopLink && m.position > stop->position + StopPassedDistance);
            const bool standing = route.path == stop->lane && m.speed < StandingSpeed
                && std::abs(stop->position - m.position) < StopPassedDistance;
            if (standing && route.busDwellUntil < 0) {
                if (mPlugin)
                    pluginBusAtStop(slot, *stop, BusMoment::Arriving);
                route.busDwellUntil = mTime + busDwell(slot, *stop);
                if (mPlugin)
                    pluginBusAtStop(slot, *stop, BusMoment::Standing);
            }
            if (passed || (standing && mTime >= route.busDwellUntil)) {
                // One that stood here leaves; one that passed by never came.
                if (mPlugin && route.busDwellUntil >= 0)
                    pluginBusAtStop(slot, *stop, BusMoment::Leaving);
                ++route.busStop;
                route.busDwellUntil = -1;
                chooseLane(slot);
            }
        }
    }
}

} // namespace TROVA_MODEL
