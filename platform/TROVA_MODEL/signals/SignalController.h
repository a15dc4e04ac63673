#pragma once

#include "SimulationNetwork.h"
#include "TrovaModelGlobal.h"

#include <atomic>
#include <limits>
#include <mutex>
#include <vector>

namespace TROVA_MODEL {

// Runs the signal plans: at a time, which colour each lamp shows and how
// long it keeps showing it, and where each phase stands. A controller's
// plan in force is its first whose time holds the time of the run; in it,
// each phase colours its lamps (green before amber before red, where a lamp
// is in several phases); the other lamps of the controller stay dark.
//
// During a run a plan's timing may change and a lamp may be given a colour,
// from any thread: a timing acts from the start of the plan's next cycle
// (at once for a plan not in force), a lamp's colour until its plan next
// changes the lamp's colour.
//
// An update works out a controller's plan only when it is due: when one of
// its phases comes to the end of an interval, a plan comes into force or
// out of it, or its timing changed. How long a phase has shown (and so a
// lamp's remaining time) is worked out when asked. An update costs what
// changes, not what the network has.
class TROVA_MODEL_EXPORT SignalController
{
public:
    struct Timing
    {
        double offset = 0;
        double cycle = 0;
        double fromTime = 0;
        double toTime = 0;
        // Per phase of the plan, in its order.
        std::vector<std::vector<SimulationNetwork::Interval>> phases;
    };

    // Where a phase stands: its colour, the length of its interval and how
    // long that has shown (seconds); dark while its plan is not in force.
    struct PhaseState
    {
        LampColour colour = LampColour::Off;
        double intervalLength = 0;
        double shown = 0;
    };

    explicit SignalController(const SimulationNetwork &network);

    // Every lamp's colour at `time` (seconds from the start of the run).
    void update(double time);

    LampColour colour(int lamp) const { return mColours[size_t(lamp)]; }
    // Seconds until a green or amber lamp changes.
    double remaining(int lamp) const
    {
        const int phase = mLampPhase[size_t(lamp)];
        if (phase < 0)
            return std::numeric_limits<double>::infinity();
        return mPhaseStates[size_t(phase)].intervalLength - shown(phase);
    }
    const std::vector<LampColour> &colours() const { return mColours; }
    // The lamps whose colour the last update changed, in the network's
    // order.
    const std::vector<int> &changedLamps() const { return mChanged; }
    // By phase, in the network's order.
    const std::vector<PhaseState> &phaseStates() const;
    // What a lamp that follows a phase (an index) shows: the phase's colour.
    LampColour phaseColour(int phase) const { return mPhaseStates[size_t(phase)].colour; }

    // Any thread.
    void changeTiming(int plan, Timing timing);
    void setLampColour(int lamp, LampColour colour);

    // Before a run's first step, on the thread that updates: the timings
    // asked for take over at once, and each plan in force begins a cycle.
    void restart(double time);
    // On the thread that updates: in the next update the lamp keeps the
    // colour it shows, or the one set for it meanwhile, whatever its plan
    // says; set in that update, the colour then holds as one set does.
    void holdLamp(int lamp);
    // The plans whose cycle began in the last update (a plan coming into
    // force too), in the network's order.
    const std::vector<int> &cyclesBegun() const { return mCyclesBegun; }

private:
    struct Override
    {
        LampColour colour;
        LampColour planned;
    };

    void takeRequests();
    void runController(int controller, double time);
    // The plan's colours at `time`, and the next time they change (without
    // the margin of dueBefore()).
    double runPlan(int plan, double time);
    void applyPending(int plan);
    // The update may change the lamp's colour: it is looked at after.
    void touch(int lamp);
    // How long the phase (of a plan in force) has shown at the last update.
    double shown(int phase) const
    {
        const int plan = mPhasePlan[size_t(phase)];
        const Timing &timing = mTimings[size_t(plan)];
        const double local = mTime - timing.offset - double(mCycles[size_t(plan)]) * timing.cycle;
        return local - mPhaseStart[size_t(phase)];
    }

    const SimulationNetwork &mNetwork;
    std::vector<Timing> mTimings;
    std::vector<qint64> mCycles;
    std::vector<LampColour> mColours;
    std::vector<LampColour> mPlanned;
    // Per lamp: the phase whose interval ends its colour (-1: it does not
    // end, remaining() is infinite).
    std::vector<int> mLampPhase;
    // Per phase: its plan, and where its interval began in the cycle.
    std::vector<int> mPhasePlan;
    std::vector<double> mPhaseStart;
    // Per controller: its plan in force (-1: none), and the update from
    // which on it is due.
    std::vector<int> mRunning;
    std::vector<double> mDue;
    std::vector<int> mPlanController;
    double mTime = 0;
    // Every phase's state; what each one has shown is brought up to the
    // last update when asked.
    mutable std::vector<PhaseState> mPhaseStates;
    mutable bool mShownCurrent = false;
    std::vector<int> mOverridden;
    std::vector<Override> mOverrides;
    int mActiveOverrides = 0;
    std::vector<int> mHeld;
    std::vector<int> mCyclesBegun;
    // The lamps an update looked at, with the colour each showed before;
    // those it changed.
    std::vector<int> mTouched;
    std::vector<qint64> mTouchedIn;
    std::vector<LampColour> mBefore;
    qint64 mUpdates = 0;
    std::vector<int> mChanged;

    std::mutex mRequestsMutex;
    std::atomic<bool> mRequested{false};
    std::vector<std::pair<int, Timing>> mPendingTimings;
    std::vector<std::pair<int, LampColour>> mPendingColours;
    std::vector<bool> mHasPending;
    std::vector<Timing> mPending;
};

} // namespace TROVA_MODEL
