#pragma once

#include "RunClock.h"
#include "SimulationDetections.h"
#include "SimulationDetectorState.h"
#include "SimulationNetwork.h"
#include "VehicleArrays.h"

namespace TROVA_MODEL {

// The network's detectors: collectors that record the vehicles passing
// their lines, queue counters, and travel-time detectors that time the
// vehicles between their sections; each with its sums over its intervals.
class DetectorControl
{
public:
    DetectorControl(const SimulationNetwork &network, const RunClock &clock, const VehicleArrays &vehicles);

    // The detector lines the vehicle passed on a path, from `from` to `to`.
    void passLines(int slot, int path, double from, double to);
    // What a vehicle drove in this step, for the travel-time detectors.
    void addDriven(int slot, double distance) { mState.driven[size_t(slot)] += distance; }
    // After a step: the queues counted and the intervals that ended.
    void measure();
    // A vehicle entered the network, or left it.
    void vehicleMeasured(int slot, bool entering);

    // What the detectors measured so far.
    const SimulationDetections &detections() const { return mDetections; }

private:
    void collect(int slot, int detector, double time);
    double drivenTo(int slot, double position, double distance) const;
    void endTiming(int slot, int detector, double time, double driven);
    void countQueue(int counter, double time);

    const SimulationNetwork &mNetwork;
    const RunClock &mClock;
    const VehicleArrays &mVehicles;
    SimulationDetectorState mState;
    SimulationDetections mDetections;
};

} // namespace TROVA_MODEL
