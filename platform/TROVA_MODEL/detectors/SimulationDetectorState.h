#pragma once

#include <QtGlobal>

#include <limits>
#include <vector>

namespace TROVA_MODEL {

// Inside the simulation: the detectors' sums over their current
// aggregation intervals, the vehicles a travel-time detector is timing, and
// what each vehicle slot has driven since it entered.
struct SimulationDetectorState
{
    struct Sums
    {
        int timeId = 0; // the current interval, from 0
        int count = 0;
        double first = 0;  // speeds; travel times; queue lengths
        double second = 0; // occupied seconds; travel distances; vehicles queued
        double third = 0;  // delays
        double most = 0;
        double least = std::numeric_limits<double>::infinity();
    };

    struct Timing
    {
        int slot;
        qint64 vehicleId;
        int detector;
        double startTime;
        double startDistance;
    };

    std::vector<Sums> collectors;
    std::vector<Sums> queueCounters;
    std::vector<Sums> travelDetectors;
    std::vector<Timing> timings;
    // By vehicle slot.
    std::vector<double> driven;
    std::vector<double> enteredAt;
    double nextQueueCount = 0;
};

} // namespace TROVA_MODEL
