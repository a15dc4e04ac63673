/*
 * Lets scripts control the window's runs, choose settings for the next ones and read their
 * progress. Control calls check for the host thread first, while reads go through readableRun(),
 * which also admits the run's own thread and otherwise gives null, turned into a neutral answer.
 * Settings are kept apart from the run and handed over by startSimu(). A timer on the host thread
 * collects vehicle positions from the latest frame while recording is on.
 */
#include "HostSimuInterface.h"

#include "HostMainWindow.h"
#include "SimulationFrame.h"
#include "SimulationInterfaces.h"
#include "SimulationRunner.h"
#include "TrovaAutoHostProtocol.h"

#include <QDateTime>
#include <QThread>
#include <QtMath>

#include <algorithm>

using namespace TrovaAutoHostProtocol;

namespace {

constexpr int TracePeriodMs = 20;
// The top of the range that setAcceMultiples() accepts.
constexpr int CpuTimeMultiplier = 1000;

void warnOnFailure(const QVariantMap &answer, const char *what)
{
    // An answer without a success entry reads as false and is reported too. The caller is not
    // told, so it checks the run itself where the outcome matters.
    if (!answer.value(QLatin1String(Answer::Success)).toBool())
        qWarning("TROVA_WIN: %s: %s", what, qUtf8Printable(answer.value(QLatin1String(Answer::Message)).toString()));
}

// The settings of the run in progress, where it is readable.
std::optional<HostSimulation::RunSettings> runSettingsOf(const HostSimulation *run)
{
    return run ? run->runSettings() : std::nullopt;
}

} // namespace

HostSimuInterface::HostSimuInterface()
{
    mTraceTimer.setInterval(TracePeriodMs);
    // The timer is a member, so the connection ends with it and the captured pointer is not used
    // after this object is gone.
    QObject::connect(&mTraceTimer, &QTimer::timeout, [this] { recordTrace(); });
}

HostSimuInterface::~HostSimuInterface() = default;

void HostSimuInterface::attach(HostMainWindow *window)
{
    mWindow = window;
}

bool HostSimuInterface::onHostThread() const
{
    // False without a window as well, so callers that pass this test may use mWindow without
    // another null check.
    return mWindow && QThread::currentThread() == mWindow->thread();
}

HostSimulation *HostSimuInterface::readableRun() const
{
    if (!mWindow)
        return nullptr;
    HostSimulation &run = mWindow->simulation();
    // The two thread tests are joined before the conditional applies: either thread gets the run,
    // others get null.
    return onHostThread() || run.onRunThread() ? &run : nullptr;
}

TROVA_MODEL::SimulationInterfaces *HostSimuInterface::runObjects() const
{
    HostSimulation *run = readableRun();
    return run ? run->objects() : nullptr;
}

std::shared_ptr<const TROVA_MODEL::SimulationFrame> HostSimuInterface::latestFrame() const
{
    HostSimulation *run = readableRun();
    // The shared pointer keeps the frame alive while the caller reads it, even if the run
    // publishes a newer one.
    return run ? run->peekFrame() : nullptr;
}

int HostSimuInterface::stepMs()
{
    if (HostSimulation *run = readableRun(); run && run->active())
        return run->stepMs();
    // Rounded to whole milliseconds and at least 1: 10 steps a second give 100 ms, 3 give 333 ms,
    // 1000 give 1 ms.
    return qMax(1, qRound(1000.0 / simuAccuracy()));
}

bool HostSimuInterface::byCpuTime()
{
    return mByCpuTime;
}

// As fast as the processor goes: the fastest pace the host has.
bool HostSimuInterface::setByCpuTime(bool bByCpuTime)
{
    if (!onHostThread())
        return false;
    // Without this return, switching on twice would save the fast pace as the one to go back to.
    if (bByCpuTime == mByCpuTime)
        return true;
    // With a multiplier of 4, switching on saves 4 and asks for 1000, and switching off asks for 4
    // again.
    if (bByCpuTime)
        mMultiplierBeforeCpuTime = mWindow->simulation().multiplier();
    const QVariantMap answer = mWindow->setRunSpeed(bByCpuTime ? CpuTimeMultiplier : mMultiplierBeforeCpuTime);
    const bool done = answer.value(QLatin1String(Answer::Success)).toBool();
    // The flag follows the window's answer, so a refused change of pace leaves it as it was.
    if (done)
        mByCpuTime = bByCpuTime;
    return done;
}

// Starts a run with the script's settings, or resumes a paused one.
void HostSimuInterface::startSimu()
{
    if (!onHostThread())
        return;
    HostSimulation &run = mWindow->simulation();
    // A run that is active and not paused is left alone; the settings below only reach a new run.
    if (run.active()) {
        if (run.paused())
            warnOnFailure(mWindow->pauseRun(false), "startSimu");
        return;
    }
    HostRunOptions options;
    // A setting the script never made is passed on empty.
    options.seed = mSeed.value;
    options.durationSec = mIntervalScheming.value;
    options.accuracyHz = mAccuracy.value;
    mTraces.clear();
    // No frame has this step count, so the first frame of the new run is recorded even if it is at
    // step 0.
    mTracedSteps = -1;
    warnOnFailure(mWindow->startScriptRun(options), "startSimu");
    // The run is asked, not the answer: a start that failed leaves no timer running.
    if (mRecordTrace && run.active())
        mTraceTimer.start();
}

// A running run pauses first: the steps are taken one at a time.
void HostSimuInterface::stepSimu()
{
    if (!onHostThread() || !mWindow->simulation().active())
        return;
    HostSimulation &run = mWindow->simulation();
    if (!run.paused())
        warnOnFailure(mWindow->pauseRun(true), "stepSimu");
    run.stepOnce();
    // Recorded at once because the timer sees only the latest frame, and several steps can fall
    // between two ticks. The run stays paused afterwards.
    recordTrace();
}

void HostSimuInterface::pauseSimu()
{
    if (onHostThread() && mWindow->simulation().active() && !mWindow->simulation().paused())
        warnOnFailure(mWindow->pauseRun(true), "pauseSimu");
}

void HostSimuInterface::pauseSimuOrNot()
{
    // Asks for the opposite of the present state; without an active run there is nothing to
    // toggle.
    if (onHostThread() && mWindow->simulation().active())
        warnOnFailure(mWindow->pauseRun(!mWindow->simulation().paused()), "pauseSimuOrNot");
}

void HostSimuInterface::stopSimu()
{
    if (!mWindow)
        return;
    if (onHostThread()) {
        // The latest frame is taken before the run is stopped, as no tick follows once the timer
        // is off.
        recordTrace();
        mTraceTimer.stop();
        mWindow->stopRun();
    } else if (mWindow->simulation().onRunThread()) {
        // A plug-in's callback is on this thread, which stopRun() would have to wait for, so the
        // end is only requested.
        mWindow->simulation().requestStop();
    }
}

bool HostSimuInterface::isRunning()
{
    HostSimulation *run = readableRun();
    return run && run->active();
}

bool HostSimuInterface::isPausing()
{
    HostSimulation *run = readableRun();
    return run && run->active() && run->paused();
}

bool HostSimuInterface::isRecordTrace()
{
    return mRecordTrace;
}

void HostSimuInterface::setIsRecordTrace(bool bRecord)
{
    mRecordTrace = bRecord;
    // A QTimer may be started and stopped only on its own thread; from elsewhere just the flag
    // changes.
    if (!onHostThread())
        return;
    // Switched on with no run active, recording waits for startSimu() to start the timer.
    if (bRecord && mWindow->simulation().active())
        mTraceTimer.start();
    else if (!bRecord)
        mTraceTimer.stop();
}

bool HostSimuInterface::isRecordPedestrianTrace()
{
    return mRecordPedestrianTrace;
}

void HostSimuInterface::setIsRecordPedestrianTrace(bool bRecord)
{
    mRecordPedestrianTrace = bRecord;
}

bool HostSimuInterface::isRecordSignalLampStatus()
{
    return mRecordLampStatus;
}

void HostSimuInterface::setIsRecordSignalLampStatus(bool bRecord)
{
    mRecordLampStatus = bRecord;
}

// The run's value while one goes, and once it has ended until a script
// sets the value again; the script's otherwise (none: the network's).
template<class T, class FromRun>
std::optional<T> HostSimuInterface::settingNow(const ScriptSetting<T> &script, FromRun fromRun) const
{
    const HostSimulation *run = readableRun();
    const auto settings = runSettingsOf(run);
    // Settings are present only if the run is, so the later uses of run need no null check. A seed
    // set at generation 3 is read back once no run is active and the generation is still 3. At
    // generation 4 the run's own seed is read again.
    if (settings && (run->active() || !script.value || script.madeInRun != run->generation()))
        return T(fromRun(*settings));
    return script.value;
}

template<class T>
void HostSimuInterface::keepSetting(ScriptSetting<T> &script, T value)
{
    script.value = value;
    // The stamp lets settingNow() tell a value set since the last run from an older one. The run
    // in progress is not changed.
    script.madeInRun = mWindow ? mWindow->simulation().generation() : 0;
}

// Simulated seconds a run lasts.
long HostSimuInterface::simuIntervalScheming()
{
    if (const auto interval =
            settingNow(mIntervalScheming, [](const HostSimulation::RunSettings &run) { return run.durationSec; }))
        return *interval;
    // The network's settings are read on the host thread only; on another thread the answer is 0.
    return mWindow && onHostThread() ? mWindow->network().runSettings().durationSec : 0;
}

// The run's clock counts milliseconds in 64 bits: a longer run is refused,
// not cut short.
void HostSimuInterface::setSimuIntervalScheming(long interval)
{
    if (interval < 1) {
        qWarning("TROVA_WIN: setSimuIntervalScheming: a run lasts 1 s or more, not %ld s; the interval stays %ld s",
                 interval, simuIntervalScheming());
        return;
    }
    if (interval > HostSimulation::MaximumDurationSec) {
        qWarning("TROVA_WIN: setSimuIntervalScheming: %ld s is longer than a run can last (at most %lld s); the "
                 "interval stays %ld s",
                 interval, HostSimulation::MaximumDurationSec, simuIntervalScheming());
        return;
    }
    keepSetting(mIntervalScheming, interval);
}

// Steps per simulated second.
int HostSimuInterface::simuAccuracy()
{
    if (const auto accuracy =
            settingNow(mAccuracy, [](const HostSimulation::RunSettings &run) { return run.accuracyHz; }))
        return *accuracy;
    // The fallback is 10 and not 0, because stepMs() divides by this value.
    return mWindow && onHostThread() ? mWindow->network().runSettings().accuracyHz : 10;
}

void HostSimuInterface::setSimuAccuracy(int accuracy)
{
    // The upper limit matches the step length, which is whole milliseconds and 1 ms at the least.
    if (accuracy < 1 || accuracy > 1000) {
        qWarning("TROVA_WIN: setSimuAccuracy: a run takes 1 to 1000 steps a simulated second, not %d; the accuracy "
                 "stays %d",
                 accuracy, simuAccuracy());
        return;
    }
    keepSetting(mAccuracy, accuracy);
}

int HostSimuInterface::acceMultiples()
{
    HostSimulation *run = readableRun();
    // Without a readable run the answer is real time.
    return run ? run->multiplier() : 1;
}

// The run's own answer is the workbench's, in its language: a script hears
// why in English, as from every other setter.
void HostSimuInterface::setAcceMultiples(int multiples)
{
    if (!onHostThread())
        return;
    // A value that clamping would change is out of range, so the limits stay in the runner alone.
    // 0 is refused, not raised to 1.
    if (multiples != TROVA_MODEL::SimulationRunner::clampedMultiplier(multiples)) {
        qWarning("TROVA_WIN: setAcceMultiples: a run goes 1 to 1000 times real time, not %d; the multiple stays %d",
                 multiples, acceMultiples());
        return;
    }
    // Only an active run counts: a live run that has ended does not hold the pace at real time.
    if (mWindow->simulation().active() && mWindow->simulation().live()) {
        qWarning("TROVA_WIN: setAcceMultiples: a run with a real vehicle goes at real time; the multiple stays %d",
                 acceMultiples());
        return;
    }
    warnOnFailure(mWindow->setRunSpeed(multiples), "setAcceMultiples");
}

// The model steps on one thread whatever the count.
void HostSimuInterface::setThreadCount(int count)
{
    // The count is only kept, with anything below 1 stored as 1.
    mThreadCount = qMax(1, count);
}

int HostSimuInterface::randSeed()
{
    if (const auto seed = settingNow(mSeed, [](const HostSimulation::RunSettings &run) { return run.seed; }))
        return *seed;
    return mWindow && onHostThread() ? int(mWindow->network().runSettings().randomSeed) : 0;
}

void HostSimuInterface::setRandSeed(int seed)
{
    if (seed < 0) {
        qWarning("TROVA_WIN: setRandSeed: a seed is a whole number from 0 to 2147483647, not %d; the seed stays %d",
                 seed, randSeed());
        return;
    }
    keepSetting(mSeed, seed);
}

// Simulated time over wall time since the run started.
qreal HostSimuInterface::acceMultiplesReally()
{
    HostSimulation *run = readableRun();
    const auto frame = latestFrame();
    if (!run || !frame || !run->startUtcMs())
        return 0.0;
    // An end of 0 means the run has not ended, so the present time is used. Time spent paused is
    // part of the wall time and lowers the result.
    const qint64 end = run->endUtcMs() ? run->endUtcMs() : QDateTime::currentMSecsSinceEpoch();
    const qint64 wall = end - run->startUtcMs();
    // 60000 ms simulated in 15000 ms of wall time give 4.0. The test also covers a run that has
    // just started and a system clock set back.
    return wall > 0 ? qreal(frame->timeMs) / qreal(wall) : 0.0;
}

// The last completed step, as the vehicles read it.
long HostSimuInterface::batchNumber()
{
    // The run's objects come first and the step count of the latest frame is the fallback; with
    // neither, the answer is 0.
    if (TROVA_MODEL::SimulationInterfaces *objects = runObjects())
        return long(objects->batchNumber());
    const auto frame = latestFrame();
    return frame ? long(frame->steps) : 0;
}

// When the batch ends in wall-clock time, had the run gone in real time
// from its start.
qint64 HostSimuInterface::timeOnBatchNumber(long batchNumber)
{
    HostSimulation *run = readableRun();
    if (!run || !run->startUtcMs())
        return 0;
    // A batch beyond the 64-bit clock has no time.
    qint64 sinceStart = 0;
    qint64 time = 0;
    // Each built-in returns true on overflow, and the addition is tried only if the product fits.
    // With a start of 1000000 and steps of 100 ms, batch 50 gives 1005000.
    if (__builtin_mul_overflow(qint64(batchNumber), qint64(stepMs()), &sinceStart)
        || __builtin_add_overflow(run->startUtcMs(), sinceStart, &time)) {
        qWarning("TROVA_WIN: timeOnBatchNumber: batch %ld lies beyond the clock", batchNumber);
        return 0;
    }
    return time;
}

qreal HostSimuInterface::batchIntervalReally()
{
    if (TROVA_MODEL::SimulationInterfaces *objects = runObjects())
        return objects->batchIntervalMs();
    return stepMs();
}

qint64 HostSimuInterface::startMSecsSinceEpoch()
{
    HostSimulation *run = readableRun();
    return run ? run->startUtcMs() : 0;
}

qint64 HostSimuInterface::stopMSecsSinceEpoch()
{
    HostSimulation *run = readableRun();
    return run ? run->endUtcMs() : 0;
}

// Wall-clock seconds a run lasts at the present pace.
long HostSimuInterface::simuTimeIntervalWithAcceMutiples()
{
    // Whole seconds, rounded down: 3600 s at 7 times give 514, and 30 s at 100 times give 0. The
    // lower bound of 1 keeps the division from failing.
    return simuIntervalScheming() / qMax(1, acceMultiples());
}

long HostSimuInterface::vehiCountTotal()
{
    const auto frame = latestFrame();
    // The count is as of the latest frame, and 0 before there is one.
    return frame ? long(frame->counts.totalEntered()) : 0;
}

long HostSimuInterface::vehiCountRunning()
{
    const auto frame = latestFrame();
    return frame ? long(frame->counts.totalRunning()) : 0;
}

void HostSimuInterface::recordTrace()
{
    const auto frame = latestFrame();
    HostSimulation *run = readableRun();
    // A paused run shows the same frame at tick after tick; comparing the step count keeps each
    // position from being added again. Steps that pass between two ticks leave a gap in the trace.
    if (!mRecordTrace || !frame || !run || frame->steps == mTracedSteps)
        return;
    mTracedSteps = frame->steps;
    for (const TROVA_MODEL::SimulationFrame::Vehicle &vehicle : frame->vehicles) {
        Online::VehiclePosition position;
        position.vehiId = long(vehicle.id);
        // Simulated milliseconds, despite the name, not a date.
        position.mrDatetime = long(frame->timeMs);
        position.mPoint = QVector3D(float(vehicle.position.x()), float(vehicle.position.y()), 0.0f);
        // The frame's heading is in radians: half of pi becomes 90. The same angle goes into the
        // third Euler component below.
        position.mrAngle = qRadiansToDegrees(vehicle.heading);
        position.mEuler = QVector3D(0.0f, 0.0f, float(position.mrAngle));
        position.mrBatchNumber = long(frame->steps);
        // The first position of a vehicle creates its list, and later ones are appended in the
        // order the frames were read.
        mTraces[position.vehiId].append(position);
    }
    // Once the recorded frame belongs to a run that has ended, there is nothing more to wait for.
    if (!run->active())
        mTraceTimer.stop();
}
