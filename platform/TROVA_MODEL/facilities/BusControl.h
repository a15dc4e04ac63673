#pragma once

#include "RunClock.h"
#include "SimulationNetwork.h"
#include "VehicleArrays.h"

#include <vector>

namespace TROVA_MODEL {

class LanePlanning;
class PluginControl;

// Buses on their lines: the lane of the next stop they head for, where
// they stop, and how long they stand there while their passengers get off
// and on.
class BusControl
{
public:
    BusControl(const SimulationNetwork &network, const RunClock &clock, VehicleArrays &vehicles, PluginControl &plugin,
               LanePlanning &lanes);

    // The lane of the bus's next stop when it lies on the bus's link; -1
    // otherwise.
    int stopLane(int slot) const;
    // How far ahead on `path` the bus must stop; infinite for nowhere.
    double stopAhead(int slot, int path) const;
    // After the move: buses come to their stops, stand there and leave.
    void serve();

private:
    const SimulationNetwork::BusStop *nextBusStop(int slot) const;
    // How long the bus stands at its stop: its passengers get off and those
    // waiting there get on.
    double dwell(int slot, const SimulationNetwork::BusStop &stop);

    const SimulationNetwork &mNetwork;
    const RunClock &mClock;
    VehicleArrays &mVehicles;
    PluginControl &mPlugin;
    LanePlanning &mLanes;
    // Per bus line and stop: the passengers that got on so far.
    std::vector<std::vector<int>> mBusBoarded;
};

} // namespace TROVA_MODEL
