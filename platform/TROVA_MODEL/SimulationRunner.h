#pragma once

#include "SimulationFrame.h"
#include "TrovaModelGlobal.h"

#include <QString>

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace TROVA_MODEL {

class Simulation;

// Runs a simulation on a thread of its own, paced at a multiple of real
// time, and publishes a frame of it about every 20 ms of wall time (and
// whenever it pauses or stops). Readers on other threads take the latest
// frame: a shared, immutable copy, handed over under a lock held only for
// the exchange of a pointer, so that a reader never waits for a step.
class TROVA_MODEL_EXPORT SimulationRunner
{
public:
    // Starts at once. `multiplier` is clamped to 1..1000.
    SimulationRunner(std::unique_ptr<Simulation> simulation, int multiplier);
    // Stops the run.
    ~SimulationRunner();
    SimulationRunner(const SimulationRunner &) = delete;
    SimulationRunner &operator=(const SimulationRunner &) = delete;

    // Pausing returns once the run stands still and its frame is published
    // (at most the step in progress later), so the frame shows the pause.
    void setPaused(bool paused);
    void setMultiplier(int multiplier);
    // Ends the run after the step in progress; the last frame stays.
    void stop();

    std::shared_ptr<const SimulationFrame> latestFrame() const;
    // Why the run ended on its own (an exception on its thread, out of
    // memory included), or empty.
    QString failure() const;

    static int clampedMultiplier(int multiplier);

private:
    void run();
    void publish();
    void fail(const char *reason);
    bool failed() const;

    std::unique_ptr<Simulation> mSimulation;
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mPausedOrDone;
    bool mPaused = false;
    bool mStandsStill = false;
    bool mDone = false;
    bool mStopping = false;
    bool mPaceChanged = false;
    int mMultiplier = 1;
    // Why the run ended on its own; empty while it has not.
    std::array<char, 512> mFailure{};
    mutable std::mutex mFrameMutex;
    std::shared_ptr<const SimulationFrame> mFrame;
    std::thread mThread;
};

} // namespace TROVA_MODEL
