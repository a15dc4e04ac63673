#pragma once

#include "RunClock.h"
#include "SignalController.h"
#include "SimulationNetwork.h"
#include "VehicleArrays.h"

namespace TROVA_MODEL {

class BodyControl;
class BusControl;
class DetectorControl;
class InsertionControl;
class JunctionControl;
class PedestrianControl;
class PluginControl;
class RouteControl;
class RunLog;
class TollParkingControl;
class ZoneControl;

// How the vehicles drive: each one's acceleration by the car-following
// rule against the vehicle ahead and whatever it must stop for (lamps,
// crosswalks, closures, a junction it may not enter yet, its stop), then
// the move along its path and on to the next, with what it passes on the
// way (stop lines, decision points, detectors, crosswalks).
class MovementControl
{
public:
    // The state and the controls a vehicle's drive consults.
    struct Controls
    {
        const SimulationNetwork &network;
        const RunClock &clock;
        const SignalController &lamps;
        VehicleArrays &vehicles;
        RunLog &log;
        JunctionControl &junctions;
        const ZoneControl &zones;
        DetectorControl &detectors;
        PedestrianControl &pedestrians;
        BodyControl &bodies;
        PluginControl &plugin;
        TollParkingControl &tollParking;
        BusControl &buses;
        RouteControl &routes;
        InsertionControl &insertion;
    };

    explicit MovementControl(const Controls &controls);

    // Each vehicle's acceleration for this step, on the busy paths as they
    // stand at its start; those with a lane to change to are noted.
    void computeAccelerations();
    // Every vehicle moves, then those past the end of their path go on to
    // the next, or out of the network.
    void move();
private:
    // The red lamps the vehicle passed from `from` to `to` on the path.
    void checkStopLines(int slot, int path, double from, double to);
    double pluginAcceleration(int slot, int path, int &leader, double &gap, bool first);
    // The car-following rule against the leader and whatever the vehicle
    // must stop at.
    double accelerationOf(int slot, int path, int leader, double gap, bool first);
    bool mustStop(int slot, int lamp, double distance, double clearingSpeed) const;
    void advance(int slot, int path);

    const SimulationNetwork &mNetwork;
    const RunClock &mClock;
    const SignalController &mSignals;
    VehicleArrays &mVehicles;
    RunLog &mLog;
    JunctionControl &mJunctions;
    const ZoneControl &mZones;
    DetectorControl &mDetectors;
    PedestrianControl &mPedestrians;
    BodyControl &mBodies;
    PluginControl &mPlugin;
    TollParkingControl &mTollParking;
    BusControl &mBuses;
    RouteControl &mRoutes;
    InsertionControl &mInsertion;
};

} // namespace TROVA_MODEL
