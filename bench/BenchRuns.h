#pragma once

#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "Simulation.h"

#include <cstdio>
#include <memory>

// What the benchmarks of runs share.
namespace BenchRuns {

// Puts `count` vehicles of the network's first vehicle type on its lanes,
// spread evenly, at 8 m/s.
inline void spread(const TROVA_NET::RoadNet &net, TROVA_MODEL::Simulation &simulation, int count)
{
    double total = 0;
    for (const TROVA_NET::RoadLink *link : net.links()) {
        for (const TROVA_NET::RoadLane *lane : link->lanes())
            total += lane->length();
    }
    const double spacing = total / count;
    int placed = 0;
    for (const TROVA_NET::RoadLink *link : net.links()) {
        for (const TROVA_NET::RoadLane *lane : link->lanes()) {
            for (double at = lane->length() - 2; at >= 0 && placed < count; at -= spacing, ++placed)
                simulation.insertVehicle(lane->id(), at, 8, 1);
        }
    }
}

// A run of the network with `count` vehicles of its first vehicle type put
// on its lanes, spread evenly, at 8 m/s; null (the reason on standard
// error) when its traffic cannot run.
inline std::unique_ptr<TROVA_MODEL::Simulation> populated(const TROVA_NET::RoadNet &net, int count)
{
    TROVA_MODEL::SimulationNetwork network;
    QString error;
    if (!TROVA_MODEL::SimulationNetwork::build(net, network, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return nullptr;
    }
    auto simulation = std::make_unique<TROVA_MODEL::Simulation>(std::move(network), TROVA_MODEL::SimulationOptions());
    spread(net, *simulation, count);
    return simulation;
}

} // namespace BenchRuns
