/*
 * Takes buses through the stops of their line, one stop index per vehicle slot. The queries turn
 * that index into the lane to be in and the distance left to the stop. serveBusStops() alone moves
 * the index on, after a dwell or once the stop is behind, and the queries then answer for the
 * following stop.
 */
#include "Simulation.h"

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
    // Sections of lanes count links and those of lane connectors count connectors, so the
    // connector test must come before the two are compared.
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
    // Infinity means no stop ahead on this path. Otherwise the result is at least 1: 2 m before
    // the stop gives 3, just past it gives 1.
    return ahead > -StopPassedDistance ? std::max(ahead, 0.0) + 1 : std::numeric_limits<double>::infinity();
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
            // A negative value means no dwell has begun. The end is set once, so later steps
            // cannot push it back: a 20 s dwell begun at 100 ends at 120.
            if (standing && route.busDwellUntil < 0)
                route.busDwellUntil = mTime + stop->dwell;
            // Moves on by one stop per call, even when several are behind.
            if (passed || (standing && mTime >= route.busDwellUntil)) {
                ++route.busStop;
                route.busDwellUntil = -1;
                chooseLane(slot);
            }
        }
    }
}

} // namespace TROVA_MODEL
