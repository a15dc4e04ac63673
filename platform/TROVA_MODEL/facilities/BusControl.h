#pragma once

#include "MergeWaits.h"
#include "RunClock.h"
#include "SimulationNetwork.h"
#include "VehicleArrays.h"

#include <vector>

namespace TROVA_MODEL {

class LanePlanning;
class PluginControl;

// Buses on their lines: the lane of the next stop they head for, where
// they stop, how long they stand there while their passengers get off and
// on, and the traffic that lets in a bus standing beside its stop's lane.
class BusControl
{
public:
    BusControl(const SimulationNetwork &network, const RunClock &clock, VehicleArrays &vehicles, PluginControl &plugin,
               LanePlanning &lanes);

    // The lane of the bus's next stop when it lies on the bus's link; -1
    // otherwise.
    int stopLane(int slot) const;
    // The lane of the bus's next stop when it lies on the link its next
    // connector leads to; -1 otherwise.
    int stopLaneBeyond(int slot) const;
    // How far ahead on `path` the bus must stop: at its stop, or level with
    // it on another lane of the stop's link; infinite for nowhere.
    double stopAhead(int slot, int path) const;
    // Whether a bus stands beside its stop's lane, waiting to be let in.
    bool anyWaiting() const { return mWaiting.any(); }
    // How far ahead on `path` the vehicle stops to let in a bus standing
    // beside it, when it can do so comfortably; infinite for none.
    double letInAhead(int slot, int path) const { return mWaiting.stopAhead(mVehicles, slot, path); }
    // After the move: buses come to their stops, stand there and leave.
    void serve();

private:
    const SimulationNetwork::BusStop *nextBusStop(int slot) const;
    // How long the bus stands at its stop: its passengers get off and those
    // waiting there get on, as far as its seats go.
    double dwell(int slot, const SimulationNetwork::BusStop &stop);

    const SimulationNetwork &mNetwork;
    const RunClock &mClock;
    VehicleArrays &mVehicles;
    PluginControl &mPlugin;
    LanePlanning &mLanes;
    // Per bus line and stop: the passengers that got on so far.
    std::vector<std::vector<int>> mBusBoarded;
    // The buses standing beside the lane they change to for their stop.
    MergeWaits mWaiting;
};

} // namespace TROVA_MODEL
