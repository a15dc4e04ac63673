#pragma once

#include "RunClock.h"
#include "SignalController.h"
#include "SimulationNetwork.h"
#include "SimulationOptions.h"
#include "VehicleArrays.h"

#include <vector>

namespace TROVA_MODEL {

class RunLog;

// Junctions: who may enter a lane connector that crosses or merges with
// others (clearances, asked for and granted in turn), who gives way inside
// the junction, who goes on through a lamp that turned red too close to
// stop, and the collisions and near misses of vehicles that follow or cross
// each other.
class JunctionControl
{
public:
    JunctionControl(const SimulationNetwork &network, const SimulationOptions &options, const RunClock &clock,
                    const SignalController &lamps, VehicleArrays &vehicles, RunLog &log);

    // Before the vehicles' accelerations: the clearances of this step.
    void grantClearances();
    // Whether the vehicle may drive into the lane connector now.
    bool mayEnter(int slot, int laneConnector) const;
    // Where a vehicle that had to enter its lane connector without
    // clearance stops for the foes that have right of way; infinite when
    // none is in its way.
    double yieldPoint(int slot, int laneConnector) const;
    // The vehicle gives up the clearance it holds.
    void releaseClearance(int slot);
    // A rear-end collision or near miss with the vehicle ahead.
    void checkFollowing(int slot, int leader, double gap);
    // After the vehicles moved: those that touch on crossing lane
    // connectors.
    void checkJunctions();
    // After the lamps changed: vehicles too close to stop when a lamp turns
    // red go on through it.
    void commitAtRed();

private:
    bool roomAfter(int slot, int laneConnector) const;
    bool blocks(const SimulationNetwork::Conflict &conflict) const;
    bool hasRightOfWay(int slot, const SimulationNetwork::Conflict &conflict) const;
    double rearOn(int laneConnector) const;
    void commitToOverrun(int slot, int lamp, double distance);

    const SimulationNetwork &mNetwork;
    const SimulationOptions &mOptions;
    const RunClock &mClock;
    const SignalController &mSignals;
    VehicleArrays &mVehicles;
    RunLog &mLog;
    // Per lane connector: how many vehicles are cleared to enter it.
    std::vector<int> mClearances;
    // Per lane connector: the step in which a waiting vehicle claimed it, and
    // in which one that could not stop for red did.
    std::vector<qint64> mClaimed;
    std::vector<qint64> mOverrunClaimed;
    // Per lamp: the paths with its stop lines.
    std::vector<std::vector<int>> mLampPaths;
    // Per path: whether it is a lane from which a lane connector with
    // conflicts leads (SimulationNetwork::giveWayLanes).
    std::vector<char> mGivesWay;
    std::vector<int> mRequests;
};

} // namespace TROVA_MODEL
