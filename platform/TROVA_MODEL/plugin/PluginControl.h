#pragma once

#include "CarFollowing.h"
#include "Random.h"
#include "RunClock.h"
#include "SignalController.h"
#include "SimulationCounts.h"
#include "SimulationNetwork.h"
#include "SimulationOptions.h"
#include "SimulationPlugin.h"
#include "VehicleArrays.h"

#include <QCoreApplication>

#include <memory>

class CustomerSimulator;
class IVehicle;

namespace Online {
struct SimuConfig;
}

namespace TROVA_MODEL {

class JunctionControl;
class SimulationInterfaces;

// A plug-in's simulation callbacks (null: none), called on the thread that
// steps the run at the points they name, and what the run does with their
// answers (README.md, "Plug-ins"). They take the host API's objects.
class PluginControl
{
    // Its texts keep the context the host's translations know them by.
    Q_DECLARE_TR_FUNCTIONS(Simulation)

public:
    PluginControl(SimulationNetwork &network, RunClock &clock, Random &random, SignalController &lamps,
                  VehicleArrays &vehicles, JunctionControl &junctions);
    ~PluginControl();

    // The callbacks (null: none) and the host API's objects they take.
    void setCustomerSimulator(CustomerSimulator *callbacks, SimulationInterfaces *interfaces);
    CustomerSimulator *customerSimulator() const;
    // Whether a plug-in takes part in the run.
    bool on() const { return mPlugin != nullptr; }

    // Before the first step: the plug-in may refuse the run (the reason,
    // else empty), set `config` and the run's options, car following,
    // routing ratios and signal timings. Then it may hold back bus lines
    // and replace dispatch intervals (true: the network's flows changed),
    // and hears that the run started.
    QString begin(Online::SimuConfig &config, SimulationOptions &options);
    bool busLines();
    bool dispatchIntervals();
    void started();
    void paused();
    // After the last step (README.md, "Plug-ins"); the folder the results
    // went to.
    QString end(const QString &resultDir, const SimulationCounts &counts);

    // What the plug-in changed of a vehicle's car following for a step.
    struct Following
    {
        IVehicle *vehicle;
        CarFollowing::Driver own;
    };
    // Around the run's car-following rule: false when the plug-in does not
    // drive the vehicle; else the acceleration the rule gave, after the
    // plug-in's say.
    bool beforeFollowing(int slot, int path, int &leader, double &gap, Following &following);
    double afterFollowing(int slot, double acceleration, const Following &following);

    // At the points of a vehicle's step that their names say.
    void entered(int slot);
    void laneChoice(int slot);
    bool mayChangeLane(int slot, int lane);
    void changedLane(int slot);
    bool movesOn(int slot);
    void resetSpeed(int slot);
    bool slides(int slot, double &lateral);
    bool entersNextRoad(int slot, int from, int to);
    void choseLaneConnector(int slot);
    // The routing a decision point hands out now; -1: by its own.
    int routing(int decisionPoint);
    void routed(int slot, int decisionPoint);
    void heading(int slot, double &heading) const;
    // The least gap of the lane change being tried; below 0: the driver's
    // own.
    double laneChangeGap() const { return mPlugin->laneChangeGap; }
    // A bus comes to stand at its stop (busOnArriving), stands there with
    // who got off and on (busArriving), and leaves (busOnLeaving).
    enum class BusMoment { Arriving, Standing, Leaving };
    void busAtStop(int slot, const SimulationNetwork::BusStop &stop, BusMoment moment);
    void parks(int slot);

    // At the points of the run's step.
    void duringStep();
    void lampColours();
    void phasePeriods();
    void afterStep();

private:
    IVehicle *vehicleIn(int slot) const;
    void signalTimings();

    SimulationNetwork &mNetwork;
    RunClock &mClock;
    Random &mRandom;
    SignalController &mSignals;
    VehicleArrays &mVehicles;
    JunctionControl &mJunctions;
    SimulationInterfaces *mInterfaces = nullptr;
    std::unique_ptr<SimulationPlugin> mPlugin;
};

} // namespace TROVA_MODEL
