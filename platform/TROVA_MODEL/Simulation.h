#pragma once

#include "BodyControl.h"
#include "BusControl.h"
#include "DetectorControl.h"
#include "DispatchControl.h"
#include "DrivenVehicles.h"
#include "HostVehicleMoves.h"
#include "InsertionControl.h"
#include "JunctionControl.h"
#include "MovementControl.h"
#include "PedestrianControl.h"
#include "PluginControl.h"
#include "Random.h"
#include "RouteControl.h"
#include "RunClock.h"
#include "RunLog.h"
#include "ScenePlan.h"
#include "SignalController.h"
#include "SimulationCounts.h"
#include "SimulationDetections.h"
#include "SimulationEvent.h"
#include "SimulationFrame.h"
#include "SimulationNetwork.h"
#include "SimulationOptions.h"
#include "StopUse.h"
#include "TollParkingControl.h"
#include "VehicleArrays.h"
#include "ZoneControl.h"

#include <QVector>

#include <memory>
#include <vector>

class CustomerSimulator;

namespace Online {
struct SimuConfig;
}

namespace TROVA_NET {
class RoadNetInterfaces;
}

namespace TROVA_MODEL {

class RunRecord;
class SimulationInterfaces;

// The simulation: a fixed-step, deterministic microscopic traffic model on
// one network (README.md describes its rules). It holds the run's shared
// state (the network, the clock, the random numbers, the lamps, the
// vehicles' flat arrays and the run's log) and the controls that own each
// concern's state, and steps them in a fixed order of phases (step()). Not
// thread-safe: one thread steps it (SimulationRunner runs it on a thread of
// its own).
class TROVA_MODEL_EXPORT Simulation
{
public:
    Simulation(SimulationNetwork network, const SimulationOptions &options);
    ~Simulation();
    Simulation(const Simulation &) = delete;
    Simulation &operator=(const Simulation &) = delete;

    // Advances the run by one step.
    void step();
    // Before the first step: the driven vehicles placed so far stand on the
    // road, in the first frame.
    void placeDrivenVehicles();

    qint64 timeMs() const { return mClock.timeMs(); }
    qint64 steps() const { return mClock.steps; }
    int vehicleCount() const { return mVehicles.count(); }
    const SimulationCounts &counts() const { return mLog.counts; }
    const QVector<SimulationEvent> &events() const { return mLog.events; }
    const SimulationNetwork &network() const { return mNetwork; }
    const SimulationOptions &options() const { return mOptions; }

    // A copy of the run as it stands, for readers.
    SimulationFrame frame() const;

    // How each toll point and stall (SimulationNetwork::facilityStops) is
    // used: a vehicle bound for it (stalls only), or standing there.
    using StopUse = TROVA_MODEL::StopUse;
    const std::vector<StopUse> &stopUses() const { return mTollParking.stopUses(); }
    // Per facility (SimulationNetwork::facilities): the vehicles that have
    // been served at its toll points, or have parked there and left.
    const std::vector<qint64> &facilityServed() const { return mTollParking.served(); }
    // What the network's detectors measured so far; read it between steps,
    // or on the thread that steps the run.
    const SimulationDetections &detections() const { return mDetectors.detections(); }

    // Puts a vehicle of that type on a lane, its front `position` metres
    // from the lane's start, driving at `speed` (m/s); it then goes on like
    // any other. Its id (and its slot, for its host API object), or 0 with
    // the reason.
    qint64 insertVehicle(qint64 laneId, double position, double speed, qint64 vehicleTypeId, QString *error = nullptr,
                         int *slot = nullptr)
    {
        return mInsertion.insertVehicle(laneId, position, speed, vehicleTypeId, error, slot);
    }

    // One more of the bus line's buses (by the line's id), which serves the
    // line and gets the bus callbacks, also when the plug-in holds the
    // line's own buses back: it sets off at `time` seconds of the run, once
    // there is room at the start of the line. False when the run has no
    // such line; `slot` is the bus's when it entered at once, else -1.
    // Between steps.
    bool sendBus(qint64 lineId, double time, int *slot);

    // The vehicles the host drives in this run: added, removed and steered
    // from other threads, taken at each step boundary.
    void setDrivenVehicles(std::shared_ptr<DrivenVehicles> driven) { mBodies.setDrivenVehicles(std::move(driven)); }
    // Those vehicles (null: none), whose held ones the runner steps in lock
    // with their controllers.
    DrivenVehicles *drivenVehicles() const { return mBodies.drivenVehicles(); }

    // The record the run's result is made of: fed after each step when a
    // sample is due, and once more at the run's end (end()).
    void setRecord(std::shared_ptr<RunRecord> record) { mRecord = std::move(record); }

    // A test scene's participants join the network's traffic from now on
    // (SceneTraffic.h); before the first step, with the scene's times
    // counted from the run's start.
    void setScene(ScenePlan plan) { mBodies.setScene(std::move(plan)); }

    // For tests: the vehicle ignores signal lamps and give-way rules from
    // now on. False when there is no such vehicle.
    bool disobeySignals(qint64 vehicleId);
    // For tests: the first vehicle found following another on its lane is
    // moved half a metre into the rear of the one ahead, so that the next
    // step reports their collision. The rear vehicle's id, or 0 when no
    // vehicle follows another on its lane.
    qint64 forceCollision();

    // The pedestrians (null for a network without pedestrian paths).
    PedestrianModel *pedestrians() { return mPedestrians.model(); }
    const PedestrianModel *pedestrians() const { return mPedestrians.model(); }
    // Puts a pedestrian of that type at the start of that path now (an id
    // of 0: at the path's own speed of its type); its id, or 0 with the
    // reason.
    qint64 insertPedestrian(qint64 pathId, qint64 typeId, double speed = 0, QString *error = nullptr)
    {
        return mPedestrians.insert(pathId, typeId, speed, error);
    }

    // The host API's objects over this run (its vehicles, the vehicle
    // queries, the stepping tasks), over the interface objects of the
    // network it was built from (none: the vehicles hand out no road
    // objects). Made on the first call, which gives the network; every step
    // keeps them current from then on.
    SimulationInterfaces &interfaces(TROVA_NET::RoadNetInterfaces *network = nullptr);
    // Those objects, or null before interfaces() made them.
    SimulationInterfaces *existingInterfaces() const { return mInterfaces.get(); }

    // A plug-in's simulation callbacks (null: none), which the run calls on
    // the thread that steps it, at the points they name, and whose answers
    // it uses (PluginControl; platform/TROVA_MODEL/README.md). They
    // take the host API's objects: interfaces() comes first. Set before the
    // first step.
    void setCustomerSimulator(CustomerSimulator *callbacks);
    CustomerSimulator *customerSimulator() const { return mPlugin.customerSimulator(); }
    // Before the first step, on the thread that steps the run: the plug-in
    // may refuse the run (the reason, else empty), and may set `config`
    // (-1 leaves a setting to the host); the steps per second it sets are
    // this run's.
    QString begin(Online::SimuConfig &config);
    // The run paused.
    void paused() { mPlugin.paused(); }
    // After the last step: the plug-in may choose where the results go in
    // place of `resultDir` (none when both leave it empty); the run writes
    // its figures there (simulation_result.json) and hands the folder to the
    // plug-in's result and trace callbacks. The folder the results went to.
    QString end(const QString &resultDir) { return mPlugin.end(resultDir, mLog.counts); }

private:
    // The run's shared state, which every control reads: the network, the
    // options, the clock, the random numbers, the lamps, the vehicles' flat
    // arrays and what the run counts and reports.
    SimulationNetwork mNetwork;
    SimulationOptions mOptions;
    RunClock mClock;
    Random mRandom;
    SignalController mSignals;
    VehicleArrays mVehicles;
    RunLog mLog;
    std::unique_ptr<SimulationInterfaces> mInterfaces;
    // The controls, each over its concern's state, lower ones first: each
    // is handed those it calls. The route control comes before the toll and
    // parking and bus controls, which call it back as their LanePlanning; it
    // only keeps references to them while they are made.
    JunctionControl mJunctions;
    ZoneControl mZones;
    DetectorControl mDetectors;
    PedestrianControl mPedestrians;
    BodyControl mBodies;
    PluginControl mPlugin;
    RouteControl mRoutes;
    TollParkingControl mTollParking;
    BusControl mBuses;
    InsertionControl mInsertion;
    DispatchControl mDispatch;
    MovementControl mMovement;
    HostVehicleMoves mHostMoves;
    std::shared_ptr<RunRecord> mRecord;
    bool mCollisionForced = false;
};

} // namespace TROVA_MODEL
