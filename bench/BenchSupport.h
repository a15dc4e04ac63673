#pragma once

#include <QVector>

#include <algorithm>
#include <vector>

// What several benchmarks share.
namespace BenchSupport {

// Puts `count` vehicles of the first vehicle type on the network's lanes
// (a TROVA_NET::RoadNet), spread evenly, at 8 m/s.
template<typename Simulation, typename Net>
void populate(Simulation &simulation, const Net &net, int count)
{
    double total = 0;
    for (const auto *link : net.links()) {
        for (const auto *lane : link->lanes())
            total += lane->length();
    }
    const double spacing = total / count;
    int placed = 0;
    for (const auto *link : net.links()) {
        for (const auto *lane : link->lanes()) {
            for (double at = lane->length() - 2; at >= 0 && placed < count; at -= spacing, ++placed)
                simulation.insertVehicle(lane->id(), at, 8, 1);
        }
    }
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace BenchSupport
