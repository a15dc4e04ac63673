#pragma once

#include "SignalController.h"

#include <QHash>

#include <NetSignalRun.h>
#include <mutex>
#include <vector>

namespace TROVA_NET {
class RoadNetInterfaces;
}

namespace TROVA_MODEL {

class SimulationNetwork;

// The run's signals as the network's signal objects see them
// (TROVA_NET::NetSignalRun): what each lamp and phase shows after the last
// completed step, a lamp given a colour, and a plan's new timing, which the
// signal controller takes from the plan's next cycle. Registered with the
// network's objects while it lives. A plan, phase or lamp the run was not
// built with is none of its business: its objects answer dark.
class ModelSignals : public TROVA_NET::NetSignalRun
{
public:
    ModelSignals(const SimulationNetwork &network, SignalController &controller,
                 TROVA_NET::RoadNetInterfaces *interfaces);
    ~ModelSignals() override;
    ModelSignals(const ModelSignals &) = delete;
    ModelSignals &operator=(const ModelSignals &) = delete;

    // After each step, on the simulation thread.
    void publish();

    TROVA_NET::RoadLampColour lampColour(qint64 lampId) const override;
    void setLampColour(qint64 lampId, TROVA_NET::RoadLampColour colour) override;
    bool phaseState(qint64 phaseId, PhaseState *state) const override;
    void planChanged(const TROVA_NET::RoadSignalPlan &plan) override;

private:
    const SimulationNetwork &mNetwork;
    SignalController &mSignals;
    TROVA_NET::RoadNetInterfaces *mInterfaces;
    QHash<qint64, int> mLamps;
    QHash<qint64, int> mPhases;
    QHash<qint64, int> mPlans;

    mutable std::mutex mMutex;
    std::vector<LampColour> mColours;
    std::vector<SignalController::PhaseState> mPhaseStates;
};

} // namespace TROVA_MODEL
