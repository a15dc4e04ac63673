#pragma once

#include "LanePlanning.h"
#include "MergeWaits.h"
#include "Random.h"
#include "RunClock.h"
#include "SimulationNetwork.h"
#include "VehicleArrays.h"

#include <vector>

namespace TROVA_MODEL {

class BusControl;
class JunctionControl;
class PluginControl;
class RunLog;
class TollParkingControl;
class ZoneControl;

// Where each vehicle goes: the connector it takes at the end of its link
// (along its routing, its toll or parking routing, or at random), the
// routings decision points hand out, the lane it needs for that, and the
// lane changes that take it there.
class RouteControl : public LanePlanning
{
public:
    RouteControl(const SimulationNetwork &network, const RunClock &clock, Random &random, VehicleArrays &vehicles,
                 RunLog &log, JunctionControl &junctions, const ZoneControl &zones, PluginControl &plugin,
                 TollParkingControl &tollParking, BusControl &buses);

    // How long a vehicle stands at the end of a lane it must leave, finding
    // no gap, before it takes a way its lane offers instead (a bus never
    // does), in seconds: longer than any signal cycle, so only a deadlock
    // comes to it.
    static constexpr double LongestWait = 300;

    // On a new link (from `from` on it; -1 from its start): one step further
    // along its routing, a new plan and the decision points up to where it
    // stands.
    void enterLink(int slot, double from);
    void planNext(int slot) override;
    void chooseLane(int slot) override;
    // The lane connector from `lane` into the route's next connector that
    // its routing lets it take there; -1 for none.
    int wayOn(const VehicleArrays::Route &route, int lane) const;
    // The decision points a vehicle passed from `from` to `to` on its link.
    void passDecisionPoints(int slot, double from, double to);
    // Leaves its routing for a way its lane offers; false when there is
    // none.
    bool takeWayOfLane(int slot);
    // Changes into the lane when the gap allows it; false when not.
    bool tryLaneChange(int slot, int lane);
    // A vehicle whose lane closes ahead heads for an open one.
    void avoidClosures(int slot);

    // The vehicles with a lane to change to, noted as their accelerations
    // are found, then the lane changes of the step.
    void clearChangers() { mChangers.clear(); }
    void addChanger(int slot) { mChangers.push_back(slot); }
    void changeLanes();
    // How much more than the least gap a vehicle coming up behind keeps
    // to this one (0 for none): it must leave a lane that turns off, and
    // the longest vehicle, standing beside it at the lane's end, may have
    // to take its place.
    double roomBehind(int slot) const;
    // Whether a vehicle stands at the end of a lane it must leave, waiting
    // to be let in; how far ahead on `path` a vehicle stops to let one in.
    bool anyWaiting() const { return mWaiting.any(); }
    double letInAhead(int slot, int path) const { return mWaiting.stopAhead(mVehicles, slot, path); }

private:
    bool headForStopBeyond(int slot);
    // Two vehicles standing at the ends of their lanes, each bound for the
    // other's, change places; false when they cannot.
    bool swapAtEnd(int slot);
    // Found no gap (`looked`) or waits for one: standing at the end of its
    // lane, it waits to be let in, and gives up its route only after the
    // longest wait.
    void waitAtEnd(int slot, bool looked);
    // Whether `lane` leads somewhere that `beside` does not.
    bool turnsOff(int lane, int beside) const;

    const SimulationNetwork &mNetwork;
    const RunClock &mClock;
    Random &mRandom;
    VehicleArrays &mVehicles;
    RunLog &mLog;
    JunctionControl &mJunctions;
    const ZoneControl &mZones;
    PluginControl &mPlugin;
    TollParkingControl &mTollParking;
    BusControl &mBuses;
    std::vector<int> mChangers;
    MergeWaits mWaiting;
    // The length of the network's longest vehicle type.
    double mLongestVehicle = 0;
};

} // namespace TROVA_MODEL
