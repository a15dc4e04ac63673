/*
 * Turns fixed-time plans into lamp colours for a given time. Timing changes and lamp colours asked
 * for are queued under a mutex and taken up at the start of update() or restart(), so a step sees
 * one consistent state. update() lets each controller's plan in force compute its phases and the
 * planned lamp colours, then lays the colours set by hand over them. The state vectors run
 * parallel to the network's plans, phases and lamps and share their indices.
 */
#include "SignalController.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TROVA_MODEL {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
// A value no real cycle number takes, so the next runPlan() counts its cycle as newly begun.
constexpr qint64 NoCycle = std::numeric_limits<qint64>::min();

// Where a lamp is in several phases, the colour that lets vehicles go wins.
int rank(LampColour colour)
{
    // Off ranks lowest, so a lamp reset to Off takes the colour of the first phase that shows red,
    // amber or green.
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

SignalController::SignalController(const SimulationNetwork &network)
    : mNetwork(network)
    , mCycles(network.plans.size(), NoCycle)
    , mColours(network.lamps.size(), LampColour::Off)
    , mPlanned(network.lamps.size(), LampColour::Off)
    , mRemaining(network.lamps.size(), Infinity)
    , mPhaseStates(network.phases.size())
    , mOverridden(network.lamps.size(), -1)
    , mHasPending(network.plans.size(), false)
    , mPending(network.plans.size())
{
    // The timings are copied out of the network so that changeTiming() can replace them while the
    // network stays as it is. Entry k of timing.phases belongs to phase plan.phaseBegin + k.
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

// Only queues the change; of several for one plan taken up together, the last wins. The timing
// needs a cycle above zero and an interval list for each of the plan's phases, since runPlan()
// divides by the one and indexes the other unchecked.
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

// Waiting timings take effect at once here, not at a cycle's start, and each plan in force reports
// a cycle begun. Colours set by hand are not dropped by this.
void SignalController::restart(double time)
{
    takeRequests();
    for (int plan = 0; plan < int(mPending.size()); ++plan)
        applyPending(plan);
    std::fill(mCycles.begin(), mCycles.end(), NoCycle);
    update(time);
}

// Works for the next update() only. It takes no lock, unlike the two request methods, so it
// belongs on the thread that calls update().
void SignalController::holdLamp(int lamp)
{
    mHeld.push_back(lamp);
}

void SignalController::takeRequests()
{
    // The usual case, with nothing asked for, costs no lock. The flag is cleared before the lists
    // are read, so a request arriving in between raises it again and is not lost.
    if (!mRequested.exchange(false))
        return;
    const std::lock_guard<std::mutex> lock(mRequestsMutex);
    for (auto &[plan, timing] : mPendingTimings) {
        mPending[size_t(plan)] = std::move(timing);
        mHasPending[size_t(plan)] = true;
    }
    mPendingTimings.clear();
    for (const auto &[lamp, colour] : mPendingColours) {
        if (mNetwork.lamps[size_t(lamp)].controller < 0)
            continue;
        // An index into mOverrides, or -1 for a lamp that follows its plan. The entry remembers
        // the planned colour of the moment, and update() ends the override once the plan's colour
        // differs from it.
        int &index = mOverridden[size_t(lamp)];
        if (index < 0) {
            index = int(mOverrides.size());
            mOverrides.push_back({colour, mPlanned[size_t(lamp)]});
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
    // Cycle numbers of two timings cannot be compared. With offset 0, at 120 s a 60 s cycle passes
    // from number 1 to 2, while an 80 s timing is in its number 1: without the reset that would
    // look like no new cycle.
    mCycles[size_t(plan)] = NoCycle;
}

void SignalController::update(double time)
{
    mCyclesBegun.clear();
    takeRequests();
    // A held lamp not set meanwhile keeps what it shows.
    for (int lamp : mHeld) {
        if (mOverridden[size_t(lamp)] < 0 && mNetwork.lamps[size_t(lamp)].controller >= 0) {
            mOverridden[size_t(lamp)] = int(mOverrides.size());
            mOverrides.push_back({mColours[size_t(lamp)], mPlanned[size_t(lamp)]});
        }
    }
    for (const SimulationNetwork::Controller &controller : mNetwork.controllers) {
        // runPlan() only ever raises a lamp's colour by rank, so the last update's colours must be
        // cleared first.
        for (int i = controller.lampBegin; i < controller.lampEnd; ++i) {
            const int lamp = mNetwork.controllerLamps[size_t(i)];
            mPlanned[size_t(lamp)] = LampColour::Off;
            mRemaining[size_t(lamp)] = Infinity;
        }
        bool running = false;
        for (int plan = controller.planBegin; plan < controller.planEnd; ++plan) {
            const Timing &timing = mTimings[size_t(plan)];
            // The first plan whose times contain `time` wins. The end is exclusive: of plans for 0
            // to 3600 and 3600 to 7200, only the second is in force at 3600.
            const bool inForce = !running && timing.fromTime <= time && time < timing.toTime;
            if (inForce) {
                runPlan(plan, time);
                running = true;
                continue;
            }
            // A plan not in force has no cycle to finish, so its new timing is taken at once; its
            // new from and to times count from the next update.
            applyPending(plan);
            const SimulationNetwork::Plan &p = mNetwork.plans[size_t(plan)];
            for (int phase = p.phaseBegin; phase < p.phaseEnd; ++phase)
                mPhaseStates[size_t(phase)] = {};
        }
    }
    // A held lamp's colour counts as set anew against its plan's.
    for (int lamp : mHeld) {
        const int index = mOverridden[size_t(lamp)];
        // Without this, the plan's change in this very update would end the hold. If a held green
        // lamp's plan turns red now, red is noted here and the lamp stays green until the plan
        // changes again.
        if (index >= 0)
            mOverrides[size_t(index)].planned = mPlanned[size_t(lamp)];
    }
    mHeld.clear();
    // A lamp given a colour keeps it until its plan changes the lamp's.
    for (size_t lamp = 0; lamp < mColours.size(); ++lamp) {
        const int index = mOverridden[lamp];
        if (index >= 0 && mOverrides[size_t(index)].planned != mPlanned[lamp])
            mOverridden[lamp] = -1;
        mColours[lamp] = mOverridden[lamp] >= 0 ? mOverrides[size_t(index)].colour : mPlanned[lamp];
    }
    // mOverridden holds positions in this list, so single entries cannot be removed; it is emptied
    // once no lamp refers to it.
    if (!mOverrides.empty() && std::all_of(mOverridden.begin(), mOverridden.end(), [](int i) { return i < 0; }))
        mOverrides.clear();
}

// The plan's cycle at `time`; a new timing takes over at the start of one.
void SignalController::runPlan(int plan, double time)
{
    const auto cycleAt = [&](const Timing &timing) {
        // Rounds down also before the offset: at 5 s with offset 20 and cycle 60 the cycle is -1,
        // and the time within it below is 5 - 20 + 60 = 45.
        return qint64(std::floor((time - timing.offset) / timing.cycle));
    };
    qint64 cycle = cycleAt(mTimings[size_t(plan)]);
    if (mHasPending[size_t(plan)] && cycle != mCycles[size_t(plan)]) {
        applyPending(plan);
        cycle = cycleAt(mTimings[size_t(plan)]);
    }
    if (cycle != mCycles[size_t(plan)])
        mCyclesBegun.push_back(plan);
    mCycles[size_t(plan)] = cycle;
    const Timing &timing = mTimings[size_t(plan)];
    const double local = time - timing.offset - double(cycle) * timing.cycle;
    const SimulationNetwork::Plan &p = mNetwork.plans[size_t(plan)];
    for (int phase = p.phaseBegin; phase < p.phaseEnd; ++phase) {
        const std::vector<SimulationNetwork::Interval> &intervals = timing.phases[size_t(phase - p.phaseBegin)];
        PhaseState state;
        double start = 0;
        bool found = false;
        // Intervals give only their ends, counted from the cycle's start, each beginning where the
        // last ended. With a cycle of 60, green to 25 and amber to 28, second 26 is amber, 3 long
        // and 1 shown; second 40 finds none and is red, 32 long and 12 shown.
        for (const SimulationNetwork::Interval &interval : intervals) {
            if (start >= timing.cycle)
                break;
            if (local < interval.end) {
                state = {interval.colour, std::min(interval.end, timing.cycle) - start, local - start};
                found = true;
                break;
            }
            start = interval.end;
        }
        // Red after the last interval.
        if (!found)
            state = {LampColour::Red, timing.cycle - start, local - start};
        mPhaseStates[size_t(phase)] = state;
        const double remaining = state.intervalLength - state.shown;
        const SimulationNetwork::Phase &h = mNetwork.phases[size_t(phase)];
        for (int i = h.lampBegin; i < h.lampEnd; ++i) {
            const int lamp = mNetwork.phaseLamps[size_t(i)];
            // On equal rank the earlier phase keeps the lamp, and with it the remaining time. Red
            // gets no finite time.
            if (rank(state.colour) > rank(mPlanned[size_t(lamp)])) {
                mPlanned[size_t(lamp)] = state.colour;
                mRemaining[size_t(lamp)] = state.colour == LampColour::Red ? Infinity : remaining;
            }
        }
    }
}

} // namespace TROVA_MODEL
