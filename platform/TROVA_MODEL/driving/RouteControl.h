#pragma once

#include "LanePlanning.h"
#include "Random.h"
#include "RunClock.h"
#include "SimulationNetwork.h"
#include "VehicleArrays.h"

#include <vector>

namespace TROVA_MODEL {

class BusControl;
class JunctionControl;
class PluginControl;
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
                 JunctionControl &junctions, const ZoneControl &zones, PluginControl &plugin,
                 TollParkingControl &tollParking, BusControl &buses);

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
    // Leaves its routing for a way its lane offers, when there is one.
    void takeWayOfLane(int slot);
    // Changes into the lane when the gap allows it; false when not.
    bool tryLaneChange(int slot, int lane);
    // A vehicle whose lane closes ahead heads for an open one.
    void avoidClosures(int slot);

    // The vehicles with a lane to change to, noted as their accelerations
    // are found, then the lane changes of the step.
    void clearChangers() { mChangers.clear(); }
    void addChanger(int slot) { mChangers.push_back(slot); }
    void changeLanes();

private:
    bool headForStopBeyond(int slot);

    const SimulationNetwork &mNetwork;
    const RunClock &mClock;
    Random &mRandom;
    VehicleArrays &mVehicles;
    JunctionControl &mJunctions;
    const ZoneControl &mZones;
    PluginControl &mPlugin;
    TollParkingControl &mTollParking;
    BusControl &mBuses;
    std::vector<int> mChangers;
};

} // namespace TROVA_MODEL
