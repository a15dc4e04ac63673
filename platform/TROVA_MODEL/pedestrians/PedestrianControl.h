#pragma once

#include "PedestrianModel.h"
#include "RunClock.h"
#include "SignalController.h"
#include "SimulationNetwork.h"
#include "SimulationOptions.h"
#include "VehicleArrays.h"

#include <QCoreApplication>

#include <memory>

namespace TROVA_MODEL {

class RunLog;
struct SimulationFrame;

// The run's pedestrians and where they meet the vehicles: a crosswalk a
// pedestrian is on stops the vehicles short of it, a pedestrian sets off
// over a crossing only when no vehicle is on it or could not stop short of
// it, and a vehicle that drives onto an occupied crosswalk all the same is
// counted.
class PedestrianControl
{
    // Its texts keep the context the host's translations know them by.
    Q_DECLARE_TR_FUNCTIONS(Simulation)

public:
    PedestrianControl(const SimulationNetwork &network, const SimulationOptions &options, const RunClock &clock,
                      const SignalController &lamps, const VehicleArrays &vehicles, RunLog &log);
    ~PedestrianControl();

    // The pedestrians (null for a network without pedestrian paths).
    PedestrianModel *model() const { return mPedestrians.get(); }
    bool any() const { return mPedestrians != nullptr; }

    // How far ahead a vehicle at `position` on the path must stop for a
    // crosswalk a pedestrian is on; infinite for none.
    double crosswalkStop(int path, double position) const;
    // A vehicle that moved from `from` to `to` on the path onto an occupied
    // crosswalk.
    void checkCrosswalks(int path, double from, double to);
    // The pedestrians' step.
    void step();
    // Puts a pedestrian of that type at the start of that path now; its id,
    // or 0 with the reason.
    qint64 insert(qint64 pathId, qint64 typeId, double speed, QString *error);
    void addToFrame(SimulationFrame &frame) const;

private:
    bool crossingClear(const PedestrianNetwork::Crossing &crossing) const;

    const SimulationNetwork &mNetwork;
    const RunClock &mClock;
    const VehicleArrays &mVehicles;
    RunLog &mLog;
    std::unique_ptr<PedestrianModel> mPedestrians;
};

} // namespace TROVA_MODEL
