/*
 * Stands between the network's signal objects, which know lamps, phases and plans by id, and the
 * SignalController, which knows them by index. The constructor builds the id tables, and they do
 * not change afterwards, so they are read without the lock. Colours and phase states are copied
 * from the controller by publish() under mMutex, and the getters answer from those copies. Changes
 * go straight to the controller.
 */
#include "ModelSignals.h"

#include "SimulationNetwork.h"

#include <NetControlObjects.h>
#include <RoadNetInterfaces.h>

namespace TROVA_MODEL {

ModelSignals::ModelSignals(const SimulationNetwork &network, SignalController &controller,
                           TROVA_NET::RoadNetInterfaces *interfaces)
    : mNetwork(network)
    , mSignals(controller)
    , mInterfaces(interfaces)
{
    for (int lamp = 0; lamp < int(network.lamps.size()); ++lamp)
        mLamps.insert(network.lamps[size_t(lamp)].id, lamp);
    for (int phase = 0; phase < int(network.phases.size()); ++phase)
        mPhases.insert(network.phases[size_t(phase)].id, phase);
    for (int plan = 0; plan < int(network.plans.size()); ++plan)
        mPlans.insert(network.plans[size_t(plan)].id, plan);
    // Comes before registering: lampColour and phaseState index the copies, which have to be
    // filled before the first question arrives.
    publish();
    if (mInterfaces)
        mInterfaces->control().setSignalRun(this);
}

ModelSignals::~ModelSignals()
{
    // Unregisters, so the network's objects do not keep a pointer to a destroyed run.
    if (mInterfaces)
        mInterfaces->control().setSignalRun(nullptr);
}

void ModelSignals::publish()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mColours = mSignals.colours();
    mPhaseStates = mSignals.phaseStates();
}

TROVA_NET::RoadLampColour ModelSignals::lampColour(qint64 lampId) const
{
    const int lamp = mLamps.value(lampId, -1);
    const std::lock_guard<std::mutex> lock(mMutex);
    return lamp >= 0 ? mColours[size_t(lamp)] : LampColour::Off;
}

void ModelSignals::setLampColour(qint64 lampId, TROVA_NET::RoadLampColour colour)
{
    const int lamp = mLamps.value(lampId, -1);
    // mColours is not touched, so lampColour shows the new colour only after a later publish().
    if (lamp >= 0)
        mSignals.setLampColour(lamp, colour);
}

bool ModelSignals::phaseState(qint64 phaseId, PhaseState *state) const
{
    const int phase = mPhases.value(phaseId, -1);
    // An unknown phase leaves *state unwritten; callers must check the result.
    if (phase < 0)
        return false;
    const std::lock_guard<std::mutex> lock(mMutex);
    const SignalController::PhaseState &s = mPhaseStates[size_t(phase)];
    *state = {s.colour, s.intervalLength, s.shown};
    return true;
}

// The run keeps each phase's lamps; a phase the plan no longer has shows
// red.
void ModelSignals::planChanged(const TROVA_NET::RoadSignalPlan &plan)
{
    const int index = mPlans.value(plan.id, -1);
    // Written as a negation so that a cycle that is not a number is refused as well as one of 0 or
    // less.
    if (index < 0 || !(plan.cycle > 0))
        return;
    const SimulationNetwork::Plan &p = mNetwork.plans[size_t(index)];
    SignalController::Timing timing{plan.offset, plan.cycle, plan.fromTime, plan.toTime, {}};
    // Goes through the run's phases, not the plan's, so the timing has one entry for each phase in
    // the run's order. A phase the plan lacks gets an empty list, and one new to the plan is
    // ignored.
    for (int phase = p.phaseBegin; phase < p.phaseEnd; ++phase) {
        std::vector<SimulationNetwork::Interval> intervals;
        for (const TROVA_NET::RoadSignalPlan::Phase &changed : plan.phases) {
            if (changed.id != mNetwork.phases[size_t(phase)].id)
                continue;
            double end = 0;
            for (const TROVA_NET::RoadSignalPlan::Interval &interval : changed.colours) {
                // The controller takes the end of each interval, not its duration: 30, 3 and 27
                // seconds become ends at 30, 33 and 60.
                end += interval.duration;
                intervals.push_back({interval.colour, end});
            }
        }
        timing.phases.push_back(std::move(intervals));
    }
    mSignals.changeTiming(index, std::move(timing));
}

} // namespace TROVA_MODEL
