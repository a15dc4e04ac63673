#pragma once

#include <functional>

namespace TROVA_MODEL {
class Simulation;
}
namespace TROVA_NET {
class RoadNetInterfaces;
}

// The network objects of the probe's last run; null without one.
TROVA_NET::RoadNetInterfaces *runObjects();
// Calls `read` with the probe's running simulation where it may be read:
// on the calling thread between steps, or on the run's own thread (the
// caller must not hold the interpreter lock then). False without a run.
bool readRun(const std::function<void(const TROVA_MODEL::Simulation &)> &read);

// Runs `work` on the probe's running simulation's thread between two steps
// and waits for it; false when there is no run or it ends first. The caller
// must not hold the Python interpreter lock: retiring the objects of
// vehicles that left takes it on that thread.
bool runOnSimulationThread(std::function<void()> work);
