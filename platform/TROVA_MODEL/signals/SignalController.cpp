/*
 * Works out the colour of each lamp from the signal plans and lays colours set from outside over
 * them. Requested timings and colours wait in queues under a mutex until update or restart takes
 * them. An update runs the controllers whose next change has come; runController picks the plan in
 * force, and runPlan finds each phase's interval and the lamps' planned colours. Then the
 * overrides are settled and the lamps that differ from before are listed. Colours therefore move
 * only when a controller is due or a lamp is set or held, which is why anything that alters a plan
 * must also reset its controller's due time.
 */
#include "SignalController.h"

#include "PlaneMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TROVA_MODEL {
namespace {

// Stands for no cycle run yet: it differs from the cycle runPlan works out, so that cycle counts
// as newly begun.
constexpr qint64 NoCycle = std::numeric_limits<qint64>::min();
// A controller is due this much before its next change, relative to the
// times involved, so that rounding never lets an update miss one.
constexpr double DueMargin = 1e-6;

// A change at 30 s is due from 30 - 0.000031 s on. An infinite change gives not-a-number, which no
// time compares as reaching, so the controller rests until its due time is reset.
double dueBefore(double change)
{
    return change - DueMargin * (1 + std::abs(change));
}

// Where a lamp is in several phases, the colour that lets vehicles go wins.
int rank(LampColour colour)
{
    switch (colour) {
    case LampColour::Green:
        return 3;
    case LampColour::Amber:
        return 2;
    case LampColour::Red:
        return 1;
    case LampColour::Off:
        break;
    }
    return 0;
}

} // namespace

// Copies the plans' timings out of the network, so that they can be replaced while the run goes
// on, and builds the way back from a phase to its plan and from a plan to its controller. All due
// times start at minus infinity, so the first update runs every controller.
SignalController::SignalController(const SimulationNetwork &network)
    : mNetwork(network)
    , mCycles(network.plans.size(), NoCycle)
    , mColours(network.lamps.size(), LampColour::Off)
    , mPlanned(network.lamps.size(), LampColour::Off)
    , mLampPhase(network.lamps.size(), -1)
    , mPhasePlan(network.phases.size(), 0)
    , mPhaseStart(network.phases.size(), 0)
    , mRunning(network.controllers.size(), -1)
    , mDue(network.controllers.size(), -Infinity)
    , mPlanController(network.plans.size(), -1)
    , mPhaseStates(network.phases.size())
    , mOverridden(network.lamps.size(), -1)
    , mTouchedIn(network.lamps.size(), -1)
    , mBefore(network.lamps.size(), LampColour::Off)
    , mHasPending(network.plans.size(), false)
    , mPending(network.plans.size())
{
    for (size_t c = 0; c < network.controllers.size(); ++c) {
        for (int plan = network.controllers[c].planBegin; plan < network.controllers[c].planEnd; ++plan)
            mPlanController[size_t(plan)] = int(c);
    }
    for (size_t plan = 0; plan < network.plans.size(); ++plan) {
        for (int phase = network.plans[plan].phaseBegin; phase < network.plans[plan].phaseEnd; ++phase)
            mPhasePlan[size_t(phase)] = int(plan);
    }
    for (const SimulationNetwork::Plan &plan : network.plans) {
        Timing timing{plan.offset, plan.cycle, plan.fromTime, plan.toTime, {}};
        for (int p = plan.phaseBegin; p < plan.phaseEnd; ++p) {
            const SimulationNetwork::Phase &phase = network.phases[size_t(p)];
            timing.phases.emplace_back(network.intervals.begin() + phase.colourBegin,
                                       network.intervals.begin() + phase.colourEnd);
        }
        mTimings.push_back(std::move(timing));
    }
}

// Only queues the timing. `plan` must be an index into the network's plans, and the timing needs
// an interval list for each of that plan's phases, since runPlan looks them up by position.
void SignalController::changeTiming(int plan, Timing timing)
{
    const std::lock_guard<std::mutex> lock(mRequestsMutex);
    mPendingTimings.emplace_back(plan, std::move(timing));
    mRequested = true;
}

void SignalController::setLampColour(int lamp, LampColour colour)
{
    const std::lock_guard<std::mutex> lock(mRequestsMutex);
    mPendingColours.emplace_back(lamp, colour);
    mRequested = true;
}

// Waiting timings take over at once here instead of at the start of a cycle, and every cycle then
// counts as begun anew.
void SignalController::restart(double time)
{
    takeRequests();
    for (int plan = 0; plan < int(mPending.size()); ++plan)
        applyPending(plan);
    std::fill(mCycles.begin(), mCycles.end(), NoCycle);
    std::fill(mDue.begin(), mDue.end(), -Infinity);
    update(time);
}

// Takes effect at the next update, which also empties the list, so a longer hold must be asked for
// before each one. No lock is taken, so it must not run at the same time as update.
void SignalController::holdLamp(int lamp)
{
    mHeld.push_back(lamp);
}

void SignalController::takeRequests()
{
    // Spares the lock when nothing waits. The flag is cleared before the queues are read: a
    // request arriving in between sets it again, which costs one empty pass at worst but loses
    // nothing.
    if (!mRequested.exchange(false))
        return;
    const std::lock_guard<std::mutex> lock(mRequestsMutex);
    for (auto &[plan, timing] : mPendingTimings) {
        // A later timing for the same plan replaces one still waiting.
        mPending[size_t(plan)] = std::move(timing);
        mHasPending[size_t(plan)] = true;
        // Not in force, it takes the timing at once; in force, it may end.
        if (const int controller = mPlanController[size_t(plan)]; controller >= 0)
            mDue[size_t(controller)] = -Infinity;
    }
    mPendingTimings.clear();
    for (const auto &[lamp, colour] : mPendingColours) {
        if (mNetwork.lamps[size_t(lamp)].controller < 0)
            continue;
        // Must come before the colour is changed below, as it notes the colour shown until now.
        touch(lamp);
        int &index = mOverridden[size_t(lamp)];
        // The planned colour of the moment is stored with the override, which ends when the plan
        // moves away from it. Setting the lamp again changes the colour but keeps that reference.
        if (index < 0) {
            index = int(mOverrides.size());
            mOverrides.push_back({colour, mPlanned[size_t(lamp)]});
            ++mActiveOverrides;
        } else {
            mOverrides[size_t(index)].colour = colour;
        }
        mColours[size_t(lamp)] = colour;
    }
    mPendingColours.clear();
}

void SignalController::applyPending(int plan)
{
    if (!mHasPending[size_t(plan)])
        return;
    mTimings[size_t(plan)] = std::move(mPending[size_t(plan)]);
    mHasPending[size_t(plan)] = false;
    // The old number was counted with the former offset and cycle length and means nothing under
    // the new ones.
    mCycles[size_t(plan)] = NoCycle;
}

// Notes a lamp's colour the first time an update comes to it. The stamp keeps later calls in the
// same update from listing it twice or overwriting that colour.
void SignalController::touch(int lamp)
{
    if (mTouchedIn[size_t(lamp)] == mUpdates)
        return;
    mTouchedIn[size_t(lamp)] = mUpdates;
    mTouched.push_back(lamp);
    mBefore[size_t(lamp)] = mColours[size_t(lamp)];
}

void SignalController::update(double time)
{
    // A new stamp makes every lamp count as untouched, so this has to precede any touch.
    ++mUpdates;
    mTouched.clear();
    // Back in time, every controller works its plans out afresh.
    if (time < mTime)
        std::fill(mDue.begin(), mDue.end(), -Infinity);
    mTime = time;
    mShownCurrent = false;
    mCyclesBegun.clear();
    takeRequests();
    // A held lamp not set meanwhile keeps what it shows.
    for (int lamp : mHeld) {
        touch(lamp);
        // A hold is an override with the colour now showing. It is made before the controllers
        // run, while that colour is still the old one.
        if (mOverridden[size_t(lamp)] < 0 && mNetwork.lamps[size_t(lamp)].controller >= 0) {
            mOverridden[size_t(lamp)] = int(mOverrides.size());
            mOverrides.push_back({mColours[size_t(lamp)], mPlanned[size_t(lamp)]});
            ++mActiveOverrides;
        }
    }
    for (size_t controller = 0; controller < mDue.size(); ++controller) {
        if (time >= mDue[controller])
            runController(int(controller), time);
    }
    // A held lamp's colour counts as set anew against its plan's.
    for (int lamp : mHeld) {
        // Without this, a plan change in this very update would end the hold. If the plan goes
        // from green to red, a lamp held green now refers to red and stays green until the plan
        // leaves red.
        const int index = mOverridden[size_t(lamp)];
        if (index >= 0)
            mOverrides[size_t(index)].planned = mPlanned[size_t(lamp)];
    }
    mHeld.clear();
    // A lamp given a colour keeps it until its plan changes the lamp's.
    // Only a lamp looked at may have changed.
    std::sort(mTouched.begin(), mTouched.end());
    mChanged.clear();
    for (int lamp : mTouched) {
        const int index = mOverridden[size_t(lamp)];
        // A lamp set to red while its plan shows green stays red through the green, then takes the
        // plan's amber.
        if (index >= 0 && mOverrides[size_t(index)].planned != mPlanned[size_t(lamp)]) {
            mOverridden[size_t(lamp)] = -1;
            --mActiveOverrides;
        }
        mColours[size_t(lamp)] =
            mOverridden[size_t(lamp)] >= 0 ? mOverrides[size_t(index)].colour : mPlanned[size_t(lamp)];
        // Compared with the colour at the first touch, so a lamp that was changed and changed back
        // is not reported.
        if (mColours[size_t(lamp)] != mBefore[size_t(lamp)])
            mChanged.push_back(lamp);
    }
    // Lamps refer to overrides by index, so single entries cannot be removed; the list is emptied
    // once none is in use.
    if (!mOverrides.empty() && mActiveOverrides == 0)
        mOverrides.clear();
}

// The controller's plan in force at `time` runs; the others show nothing.
// It is due again just before the next change of any of them.
void SignalController::runController(int index, double time)
{
    const SimulationNetwork::Controller &controller = mNetwork.controllers[size_t(index)];
    // Lamps start from off because runPlan only ever raises their colour; this also darkens them
    // when no plan is in force.
    for (int i = controller.lampBegin; i < controller.lampEnd; ++i) {
        const int lamp = mNetwork.controllerLamps[size_t(i)];
        touch(lamp);
        mPlanned[size_t(lamp)] = LampColour::Off;
        mLampPhase[size_t(lamp)] = -1;
    }
    double next = Infinity;
    bool unknown = false;
    mRunning[size_t(index)] = -1;
    for (int plan = controller.planBegin; plan < controller.planEnd; ++plan) {
        const bool pending = mHasPending[size_t(plan)];
        const Timing &timing = mTimings[size_t(plan)];
        // The first matching plan in order wins where times overlap. The end is exclusive, so a
        // plan up to 3600 s hands over to one from 3600 s without both matching.
        const bool inForce = mRunning[size_t(index)] < 0 && timing.fromTime <= time && time < timing.toTime;
        if (inForce) {
            const double change = runPlan(plan, time);
            // Noted apart, as std::min keeps `next` when the change is not a number and would hide
            // it.
            unknown = unknown || std::isnan(change);
            next = std::min(next, change);
            mRunning[size_t(index)] = plan;
        } else {
            // A plan out of force has no running cycle to finish, so its new timing need not wait.
            applyPending(plan);
            const SimulationNetwork::Plan &p = mNetwork.plans[size_t(plan)];
            for (int phase = p.phaseBegin; phase < p.phaseEnd; ++phase)
                mPhaseStates[size_t(phase)] = {};
        }
        // A timing taken in this update decides which plan is in force
        // from the next one on.
        unknown = unknown || (pending && !mHasPending[size_t(plan)]);
        // Where a plan comes into force or goes out of it.
        const Timing &now = mTimings[size_t(plan)];
        for (double edge : {now.fromTime, now.toTime}) {
            // Edges already passed change nothing more; counting them would keep the controller
            // due at every update.
            if (edge > time)
                next = std::min(next, edge);
        }
    }
    // A time that cannot be worked out: due at every update.
    mDue[size_t(index)] = unknown ? -Infinity : dueBefore(next);
}

// Brings the time shown so far up to date on demand, because a controller that is not due leaves
// its phases' states as they were at its last run. Done once per update; the first call writes to
// the states, so threads must not share it.
const std::vector<SignalController::PhaseState> &SignalController::phaseStates() const
{
    if (!mShownCurrent) {
        for (int plan : mRunning) {
            if (plan < 0)
                continue;
            const SimulationNetwork::Plan &p = mNetwork.plans[size_t(plan)];
            for (int phase = p.phaseBegin; phase < p.phaseEnd; ++phase)
                mPhaseStates[size_t(phase)].shown = shown(phase);
        }
        mShownCurrent = true;
    }
    return mPhaseStates;
}

// The plan's cycle at `time`; a new timing takes over at the start of one.
double SignalController::runPlan(int plan, double time)
{
    // With offset 10 and cycle 60, time 100 falls in cycle 1, 30 s into it. Rounding down also
    // serves times before the offset: time 5 is in cycle -1, 55 s in.
    const auto cycleAt = [&](const Timing &timing) {
        return qint64(std::floor((time - timing.offset) / timing.cycle));
    };
    qint64 cycle = cycleAt(mTimings[size_t(plan)]);
    // In the middle of a cycle the new timing keeps waiting. A plan that has not run under its
    // present timing takes it straight away.
    if (mHasPending[size_t(plan)] && cycle != mCycles[size_t(plan)]) {
        applyPending(plan);
        cycle = cycleAt(mTimings[size_t(plan)]);
    }
    // Also true after a new timing, whose number was just reset, even if both timings give the
    // same cycle.
    if (cycle != mCycles[size_t(plan)])
        mCyclesBegun.push_back(plan);
    mCycles[size_t(plan)] = cycle;
    const Timing &timing = mTimings[size_t(plan)];
    const double local = time - timing.offset - double(cycle) * timing.cycle;
    const double cycleStart = timing.offset + double(cycle) * timing.cycle;
    // The cycle's end, and each phase's interval end, change its colours.
    double next = timing.offset + double(cycle + 1) * timing.cycle;
    // Not-a-number tells runController that the next change is unknown, and it then runs the
    // controller at every update.
    if (!(timing.cycle > 0 && std::isfinite(next) && std::isfinite(local)))
        next = std::numeric_limits<double>::quiet_NaN();
    const SimulationNetwork::Plan &p = mNetwork.plans[size_t(plan)];
    for (int phase = p.phaseBegin; phase < p.phaseEnd; ++phase) {
        const std::vector<SimulationNetwork::Interval> &intervals = timing.phases[size_t(phase - p.phaseBegin)];
        PhaseState state;
        double start = 0;
        bool found = false;
        for (const SimulationNetwork::Interval &interval : intervals) {
            // Interval ends count from the cycle's start. Whatever begins at or after the cycle's
            // end never shows, and an interval reaching past it is cut there.
            if (start >= timing.cycle)
                break;
            if (local < interval.end) {
                // In a 60 s cycle with green to 25 and amber to 28, second 26 is amber, 3 s long
                // and shown for 1 s. From 28 on, the red below lasts 32 s.
                state = {interval.colour, std::min(interval.end, timing.cycle) - start, local - start};
                found = true;
                next = std::min(next, cycleStart + interval.end);
                break;
            }
            start = interval.end;
        }
        // Red after the last interval.
        if (!found)
            state = {LampColour::Red, timing.cycle - start, local - start};
        mPhaseStates[size_t(phase)] = state;
        // Kept so that the time shown can be worked out later without searching the intervals
        // again.
        mPhaseStart[size_t(phase)] = start;
        const SimulationNetwork::Phase &h = mNetwork.phases[size_t(phase)];
        for (int i = h.lampBegin; i < h.lampEnd; ++i) {
            const int lamp = mNetwork.phaseLamps[size_t(i)];
            // Strictly higher, so among phases showing the same colour the first keeps the lamp.
            // Red records no phase.
            if (rank(state.colour) > rank(mPlanned[size_t(lamp)])) {
                mPlanned[size_t(lamp)] = state.colour;
                mLampPhase[size_t(lamp)] = state.colour == LampColour::Red ? -1 : phase;
            }
        }
    }
    return next;
}

} // namespace TROVA_MODEL
