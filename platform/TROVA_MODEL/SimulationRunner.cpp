#include "SimulationRunner.h"

#include "DrivenVehicles.h"
#include "Simulation.h"
#include "SimulationInterfaces.h"

#include <HostWaits.h>
#include <IVehicle.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>

namespace TROVA_MODEL {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto PublishInterval = std::chrono::milliseconds(20);

thread_local const Simulation *tSteppedHere = nullptr;

} // namespace

SimulationRunner::SimulationRunner(std::unique_ptr<Simulation> simulation, int multiplier)
    : mSimulation(std::move(simulation))
    , mMultiplier(clampedMultiplier(multiplier))
{
    publish();
    mThread = std::thread([this] { run(); });
    const HostWaits::Scope waiting;
    std::unique_lock<std::mutex> lock(mMutex);
    mPausedOrDone.wait(lock, [this] { return mBegun || mDone; });
}

SimulationRunner::~SimulationRunner()
{
    stop();
}

int SimulationRunner::clampedMultiplier(int multiplier)
{
    return std::clamp(multiplier, 1, 1000);
}

void SimulationRunner::setPaused(bool paused)
{
    std::unique_lock<std::mutex> lock(mMutex);
    mPaused = paused;
    mWake.notify_all();
    if (paused) {
        lock.unlock();
        const HostWaits::Scope waiting;
        lock.lock();
        mPausedOrDone.wait(lock, [this] { return mStandsStill || mDone; });
    }
}

void SimulationRunner::setMultiplier(int multiplier)
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mMultiplier = clampedMultiplier(multiplier);
        mPaceChanged = true;
    }
    mWake.notify_all();
}

void SimulationRunner::stop()
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    const HostWaits::Scope waiting;
    if (mThread.joinable())
        mThread.join();
}

void SimulationRunner::requestStop()
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
}

bool SimulationRunner::finished() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mDone;
}

bool SimulationRunner::onRunThread() const
{
    return std::this_thread::get_id() == mThreadId.load();
}

const Simulation *SimulationRunner::steppedHere()
{
    return tSteppedHere;
}

bool SimulationRunner::reachedEnd() const
{
    const qint64 end = mSimulation->options().endMs;
    return end > 0 && mSimulation->timeMs() >= end;
}

void SimulationRunner::stepOnce()
{
    if (onRunThread())
        return;
    std::unique_lock<std::mutex> lock(mMutex);
    if (!mPaused || mDone || mStopping)
        return;
    const quint64 asked = ++mStepsAsked;
    mWake.notify_all();
    lock.unlock();
    const HostWaits::Scope waiting;
    lock.lock();
    mPausedOrDone.wait(lock, [this, asked] { return mStepsTaken >= asked || mDone || !mPaused; });
}

bool SimulationRunner::withSimulation(const std::function<void(Simulation &)> &work)
{
    if (onRunThread()) {
        if (!mSimulation)
            return false;
        work(*mSimulation);
        return true;
    }
    std::unique_lock<std::mutex> lock(mMutex);
    if (mDone)
        return false;
    bool ran = false;
    mJobs.push_back([this, &work, &ran] {
        work(*mSimulation);
        ran = true;
    });
    const quint64 queued = ++mJobsQueued;
    mWake.notify_all();
    lock.unlock();
    const HostWaits::Scope waiting;
    lock.lock();
    mPausedOrDone.wait(lock, [this, queued] { return mJobsRun >= queued || mDone; });
    // A run that ended meanwhile drops what it had not run: take it back.
    if (!ran)
        mJobs.clear();
    return ran;
}

SimulationDetections SimulationRunner::finalDetections() const
{
    if (!finished())
        return {};
    const std::lock_guard<std::mutex> lock(mSimulationMutex);
    return mSimulation ? mSimulation->detections() : SimulationDetections();
}

SimulationInterfaces *SimulationRunner::interfaces() const
{
    return mSimulation ? mSimulation->existingInterfaces() : nullptr;
}

void SimulationRunner::runJobs(std::unique_lock<std::mutex> &lock)
{
    std::vector<std::function<void()>> jobs;
    jobs.swap(mJobs);
    lock.unlock();
    for (const std::function<void()> &job : jobs)
        job();
    lock.lock();
    mJobsRun += jobs.size();
    mPausedOrDone.notify_all();
}

void SimulationRunner::stepWhilePaused(std::unique_lock<std::mutex> &lock)
{
    const quint64 asked = mStepsAsked;
    lock.unlock();
    mSimulation->step();
    publish();
    lock.lock();
    mStepsTaken = asked;
    if (reachedEnd())
        mStopping = true;
    mPausedOrDone.notify_all();
}

std::shared_ptr<const SimulationFrame> SimulationRunner::latestFrame() const
{
    const std::lock_guard<std::mutex> lock(mFrameMutex);
    return mFrame;
}

QString SimulationRunner::failure() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return QString::fromLocal8Bit(mFailure.data());
}

QString SimulationRunner::refusal() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mRefusal;
}

Online::SimuConfig SimulationRunner::startConfig() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mStartConfig;
}

void SimulationRunner::setResultDir(const QString &folder)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mResultDir = folder;
}

QString SimulationRunner::resultFolder() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mResultFolder;
}

void SimulationRunner::withVehicles(const std::function<void(const QHash<qint64, IVehicle *> &)> &draw)
{
    const std::unique_lock<std::mutex> lock(mSimulationMutex, std::try_to_lock);
    SimulationInterfaces *objects = lock && mSimulation ? mSimulation->existingInterfaces() : nullptr;
    if (!objects || !objects->tryHoldVehicles())
        return;
    QHash<qint64, IVehicle *> byId;
    for (IVehicle *vehicle : objects->vehicles())
        byId.insert(vehicle->id(), vehicle);
    draw(byId);
    objects->releaseVehicles();
}

// The plug-in's start, on this thread; false when it refused the run.
bool SimulationRunner::begin()
{
    Online::SimuConfig config;
    const QString refusal = mSimulation->begin(config);
    const std::lock_guard<std::mutex> lock(mMutex);
    mRefusal = refusal;
    mStartConfig = config;
    mBegun = true;
    mPausedOrDone.notify_all();
    return refusal.isEmpty();
}

void SimulationRunner::publish()
{
    auto frame = std::make_shared<const SimulationFrame>(mSimulation->frame());
    const std::lock_guard<std::mutex> lock(mFrameMutex);
    mFrame = std::move(frame);
}

// Step k after the last change of pace is due at anchor + k steps of
// (step length / multiplier) of wall time; the run sleeps until then, and
// wakes early for a pause, a new pace or the stop.
void SimulationRunner::run()
{
    mThreadId = std::this_thread::get_id();
    tSteppedHere = mSimulation.get();
    bool started = false;
    try {
        started = begin();
        if (started)
            steps();
    } catch (const std::bad_alloc &) {
        fail("The run ran out of memory.");
    } catch (const std::exception &e) {
        fail(e.what());
    } catch (...) {
        fail("The run failed for an unknown reason.");
    }
    if (!failed()) {
        try {
            if (started) {
                const QString folder = mSimulation->end(resultDir());
                const std::lock_guard<std::mutex> lock(mMutex);
                mResultFolder = folder;
            }
            publish();
        } catch (...) {
            fail("The run ran out of memory.");
        }
    }
    // A failed run gives its memory back; its last frame stays.
    if (failed()) {
        const std::lock_guard<std::mutex> lock(mSimulationMutex);
        mSimulation.reset();
    }
    tSteppedHere = nullptr;
    const std::lock_guard<std::mutex> lock(mMutex);
    mBegun = true;
    mDone = true;
    mPausedOrDone.notify_all();
}

QString SimulationRunner::resultDir() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mResultDir;
}

void SimulationRunner::steps()
{
    const std::chrono::microseconds stepTime(qint64(mSimulation->options().stepMs) * 1000);
    DrivenVehicles *driven = mSimulation->drivenVehicles();
    // Answers wake the run while it steps, and no longer once it ended.
    struct Waker
    {
        DrivenVehicles *driven;
        ~Waker()
        {
            if (driven)
                driven->setWaker(nullptr);
        }
    } waker{driven};
    if (driven)
        driven->setWaker([this] { wake(); });
    auto anchor = Clock::now();
    qint64 anchorStep = mSimulation->steps();
    auto lastPublish = anchor;
    int multiplier = 0;
    // The frame the held vehicles' controllers are to answer goes out at
    // once, and the host hears of it.
    qint64 publishedSteps = -1;
    const auto publishForAnswers = [&] {
        if (publishedSteps != mSimulation->steps()) {
            publish();
            publishedSteps = mSimulation->steps();
            lastPublish = Clock::now();
        }
        driven->framePublished(latestFrame());
    };
    // Whom the run waits for at this step, as the host last heard.
    std::vector<qint64> awaited;
    bool placed = false;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mMutex);
            if (mPaused && !mStopping) {
                lock.unlock();
                mSimulation->paused();
                publish();
                lock.lock();
                mStandsStill = true;
                mPausedOrDone.notify_all();
                for (;;) {
                    mWake.wait(lock, [this] {
                        return mStopping || !mPaused || !mJobs.empty() || mStepsAsked > mStepsTaken;
                    });
                    if (!mJobs.empty())
                        runJobs(lock);
                    else if (!mStopping && mPaused && mStepsAsked > mStepsTaken)
                        stepWhilePaused(lock);
                    else
                        break;
                }
                mStandsStill = false;
                multiplier = 0;
            }
            if (!mJobs.empty())
                runJobs(lock);
            if (mStopping)
                break;
            if (multiplier != mMultiplier || mPaceChanged) {
                multiplier = mMultiplier;
                mPaceChanged = false;
                anchor = Clock::now();
                anchorStep = mSimulation->steps();
            }
        }
        // The host places its vehicles under test before the first step:
        // they stand in the first frame, and their controllers are to
        // answer it.
        if (driven && driven->startHeld()) {
            std::unique_lock<std::mutex> lock(mMutex);
            mWake.wait(lock, [&] { return mStopping || mPaused || !mJobs.empty() || !driven->startHeld(); });
            continue;
        }
        if (driven && !placed) {
            placed = true;
            if (mSimulation->steps() == 0) {
                mSimulation->placeDrivenVehicles();
                publish();
            }
        }
        // A held vehicle's controller owes the answer to the last frame: the
        // step waits for it, however long (the host lets go of a controller
        // past its time-out, or one that never came), so that no answer is
        // skipped; the pace slips instead. Whenever whom it waits for
        // changes (a controller taking part again), the host hears of the
        // frame anew. A pause, a stop or work for the run come first.
        if (driven) {
            const qint64 standing = mSimulation->steps();
            std::vector<qint64> waitingFor = driven->awaiting(standing);
            if (!waitingFor.empty()) {
                if (waitingFor != awaited) {
                    awaited = waitingFor;
                    publishForAnswers();
                }
                std::unique_lock<std::mutex> lock(mMutex);
                mWake.wait(lock, [&] {
                    return mStopping || mPaused || mPaceChanged || !mJobs.empty()
                           || driven->awaiting(standing) != awaited;
                });
                continue;
            }
            if (!awaited.empty()) {
                awaited.clear();
                anchor = Clock::now();
                anchorStep = standing;
            }
        }
        const qint64 stepsBefore = mSimulation->steps();
        mSimulation->step();
        // The end is the run's own: it does not wait for a reader to see it.
        if (reachedEnd())
            break;
        if (driven && driven->holdsAny())
            publishForAnswers();
        const auto now = Clock::now();
        if (mSimulation->steps() == stepsBefore) {
            // Its driving tasks hold the run: look again one step later.
            anchor = now;
            anchorStep = stepsBefore - 1;
        }
        if (now - lastPublish >= PublishInterval) {
            publish();
            publishedSteps = mSimulation->steps();
            lastPublish = now;
        }
        const auto due = anchor + stepTime * (mSimulation->steps() - anchorStep) / multiplier;
        std::unique_lock<std::mutex> lock(mMutex);
        mWake.wait_until(lock, due, [this] { return mStopping || mPaused || mPaceChanged || !mJobs.empty(); });
    }
}

void SimulationRunner::wake()
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
    }
    mWake.notify_all();
}

// Nothing here allocates: the failure may be that memory ran out.
void SimulationRunner::fail(const char *reason)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    std::snprintf(mFailure.data(), mFailure.size(), "%s", reason);
}

bool SimulationRunner::failed() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mFailure[0] != '\0';
}

} // namespace TROVA_MODEL
