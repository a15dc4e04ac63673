#pragma once

#include <functional>

// Runs `work` on the probe's running simulation's thread between two steps
// and waits for it; false when there is no run or it ends first. The caller
// must not hold the Python interpreter lock: retiring the objects of
// vehicles that left takes it on that thread.
bool runOnSimulationThread(std::function<void()> work);
