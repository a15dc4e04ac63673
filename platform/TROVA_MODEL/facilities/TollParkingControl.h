#pragma once

#include "Random.h"
#include "RunClock.h"
#include "SimulationNetwork.h"
#include "StopUse.h"
#include "VehicleArrays.h"

#include <algorithm>
#include <vector>

namespace TROVA_MODEL {

class JunctionControl;
class LanePlanning;
class PluginControl;

// Toll lanes and parking regions: the facility routings vehicles take at
// their decision points, the toll points and stalls they stop at, and the
// parked vehicles, drawn beside their lane out of its list until they pull
// out again.
class TollParkingControl
{
public:
    TollParkingControl(const SimulationNetwork &network, const RunClock &clock, Random &random,
                       VehicleArrays &vehicles, JunctionControl &junctions, PluginControl &plugin, LanePlanning &lanes);

    // A vehicle passed from `from` to `to` on its link: the facility
    // decision points there.
    void passPoints(int slot, double from, double to);
    // On a new link: the next of its facility routing, or off it.
    void enteredLink(int slot);
    // The connector its facility routing takes at the end of its link; -1:
    // none.
    int nextConnector(int slot) const;
    // The lane of the stop it makes next, on the link it is on; -1: none.
    int lane(int slot) const;
    // On the link before its stop's: a lane connector into the stop's lane;
    // -1: none.
    int laneConnector(int slot) const;
    // How far ahead on the path its stop lies; infinite for none.
    double stopAhead(int slot, int path) const;
    // In the move: whether it stands at its stop this step; after it moved,
    // whether it has come to its stop or passed it.
    bool holdAtStop(int slot);
    void reachStop(int slot, int path);
    // After the move (which walks the lanes' lists): a vehicle come to its
    // stall pulls in beside its lane; one whose time is up pulls out again
    // once the lane has room at its stall.
    void pull()
    {
        if (!mPullingIn.empty())
            pullIn();
        if (!mParked.empty())
            pullOut();
    }
    // For the host API: takes a parked vehicle off its stall; false when it
    // is not parked.
    bool unpark(int slot);
    bool parked(int slot) const { return std::find(mParked.begin(), mParked.end(), slot) != mParked.end(); }
    const std::vector<int> &parkedSlots() const { return mParked; }
    // The vehicle leaves its facility routing (and the stop it was bound
    // for).
    void leaveFacility(int slot);

    // Per stop (SimulationNetwork::facilityStops): how it is used.
    const std::vector<StopUse> &stopUses() const { return mStopUses; }
    // Per facility (SimulationNetwork::facilities): the vehicles that have
    // been served at its toll points, or have parked there and left.
    const std::vector<qint64> &served() const { return mFacilityServed; }

private:
    // -1: none; `dwell` the share's parking time (-1: the stall's own).
    int chooseRouting(int slot, const SimulationNetwork::FacilityPoint &point, double *dwell);
    bool available(int routing) const;
    bool follows(int slot, int routing) const;
    void takeRouting(int slot, int routing, double dwell);
    void pullIn();
    void pullOut();
    void stopDone(int slot, bool served);

    const SimulationNetwork &mNetwork;
    const RunClock &mClock;
    Random &mRandom;
    VehicleArrays &mVehicles;
    JunctionControl &mJunctions;
    PluginControl &mPlugin;
    LanePlanning &mLanes;
    std::vector<StopUse> mStopUses;
    std::vector<int> mPullingIn;
    std::vector<int> mParked;
    std::vector<qint64> mFacilityServed;
};

} // namespace TROVA_MODEL
