#pragma once

#include <QtGlobal>

#include <utility>
#include <vector>

class CustomerSimulator;

namespace TROVA_MODEL {

// What a run keeps of a plug-in's simulation callbacks: the callbacks, and
// what their answers leave for later in the run.
struct SimulationPlugin
{
    // Routing ratios a decision point takes from `from` to `to` seconds of
    // simulation time, in place of its own (calcDynaFlowRatioParameters).
    struct RatioInterval
    {
        double from;
        double to;
        // (routing index, ratio)
        std::vector<std::pair<int, double>> ratios;
    };

    CustomerSimulator *callbacks = nullptr;
    // Per decision point of the simulation network.
    std::vector<std::vector<RatioInterval>> ratios;
    // Per slot: the angle the plug-in gave the vehicle in its last step, in
    // degrees (NaN: none).
    std::vector<double> angles;
    // The least gap of the lane change being tried, from
    // calcChangeLaneSafeDist; below 0: the driver's own.
    double laneChangeGap = -1;
};

} // namespace TROVA_MODEL
