#pragma once

#include "SimulationDetections.h"
#include "SimulationFrame.h"
#include "TrovaModelGlobal.h"

#include <QHash>
#include <QString>

#include <Online/SimuConfig.h>
#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class IVehicle;

namespace TROVA_MODEL {

class Simulation;
class SimulationInterfaces;

// Runs a simulation on a thread of its own, paced at a multiple of real
// time, and publishes a frame of it about every 20 ms of wall time (and
// whenever it pauses or stops). While it has held driven vehicles
// (DrivenVehicles) it publishes every step's frame at once and takes no
// step before their controllers answered the last one: the pace slips,
// the simulated time does not. Readers on other threads take the latest
// frame: a shared, immutable copy, handed over under a lock held only for
// the exchange of a pointer, so that a reader never waits for a step.
//
// A plug-in's callbacks (Simulation::setCustomerSimulator) run on the run's
// thread: its start first, which the constructor waits for, and its end
// after the last step. Waiting for that thread, a caller gives up the
// Python interpreter lock it may hold (HostWaits), since the plug-in's
// callbacks take it.
class TROVA_MODEL_EXPORT SimulationRunner
{
public:
    // Starts at once, once the plug-in (if any) has let the run start.
    // `multiplier` is clamped to 1..1000.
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
    // Asks the run to end after the step in progress, without waiting for
    // it: what a plug-in's callback on the run's own thread may do. The
    // owner still calls stop() to take the run's end (finished() says when).
    void requestStop();
    bool finished() const;
    bool onRunThread() const;
    // Whether this thread steps a run, and the simulation it steps (null
    // elsewhere): also while the run begins, before its runner is known.
    static const Simulation *steppedHere();
    // While paused: runs one step and returns once its frame is published.
    // Nothing on the run's own thread, which cannot wait for itself.
    void stepOnce();
    // Runs `work` with the simulation between two steps, paused or not, and
    // returns after it ran; at once on the run's own thread. False, running
    // nothing, once the run has ended.
    bool withSimulation(const std::function<void(Simulation &)> &work);
    // What the detectors measured, once the run has ended (else nothing).
    SimulationDetections finalDetections() const;
    // The host API's objects over the run, when it made them; null after a
    // failed run.
    SimulationInterfaces *interfaces() const;

    std::shared_ptr<const SimulationFrame> latestFrame() const;
    // Why the run ended on its own (an exception on its thread, out of
    // memory included), or empty.
    QString failure() const;
    // Why the plug-in did not let the run start (then it ran no step), or
    // empty; and the run configuration it set (-1: the host's).
    QString refusal() const;
    Online::SimuConfig startConfig() const;
    // Where the plug-in's results go, unless it chooses; set before stop().
    void setResultDir(const QString &folder);
    // The folder the results went to once the run has ended, or empty.
    QString resultFolder() const;
    // Calls `draw` with the run's vehicle objects by id while none of them
    // can go; nothing when the run has none (no host API objects, a failed
    // run) or they are going right now.
    void withVehicles(const std::function<void(const QHash<qint64, IVehicle *> &)> &draw);

    static int clampedMultiplier(int multiplier);

private:
    void run();
    bool begin();
    void steps();
    // Wakes the run's thread to look again (an answer came).
    void wake();
    // The waiting work, run with mMutex held on entry and exit.
    void runJobs(std::unique_lock<std::mutex> &lock);
    // Steps once while paused, as stepOnce() asked (mMutex held likewise).
    void stepWhilePaused(std::unique_lock<std::mutex> &lock);
    QString resultDir() const;
    void publish();
    void fail(const char *reason);
    bool failed() const;
    bool reachedEnd() const;

    std::unique_ptr<Simulation> mSimulation;
    // Held while another thread uses the run's objects, and for freeing a
    // failed run.
    mutable std::mutex mSimulationMutex;
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mPausedOrDone;
    bool mPaused = false;
    bool mStandsStill = false;
    bool mDone = false;
    bool mStopping = false;
    bool mPaceChanged = false;
    bool mBegun = false;
    QString mRefusal;
    Online::SimuConfig mStartConfig;
    QString mResultDir;
    QString mResultFolder;
    int mMultiplier = 1;
    std::vector<std::function<void()>> mJobs;
    quint64 mJobsQueued = 0;
    quint64 mJobsRun = 0;
    quint64 mStepsAsked = 0;
    quint64 mStepsTaken = 0;
    // Why the run ended on its own; empty while it has not.
    std::array<char, 512> mFailure{};
    mutable std::mutex mFrameMutex;
    std::shared_ptr<const SimulationFrame> mFrame;
    std::atomic<std::thread::id> mThreadId{};
    std::thread mThread;
};

} // namespace TROVA_MODEL
