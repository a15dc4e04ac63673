/*
 * Holds one simulation run at a time, from the settings it starts with to the state and text of
 * its result. start() builds a network and a Simulation from the options and gives the simulation
 * to a SimulationRunner, which steps it on another thread. Callers poll frame(), which also
 * notices a finished or failed run and calls stop(). stop() copies what is needed out of the
 * runner before destroying it; after that mFrame, mEndedSettings and the result fields answer for
 * the run.
 */
#include "HostSimulation.h"

#include "HostResultFiles.h"
#include "HostSceneElementsRun.h"

#include "RoadNet.h"
#include "RunRecord.h"
#include "Simulation.h"
#include "SimulationRunner.h"
#include "TrovaAutoHostProtocol.h"

#include <QDateTime>
#include <QObject>

using namespace TROVA_MODEL;
using namespace TrovaAutoHostProtocol;

namespace {

// TROVA_WIN_FORCE_COLLISION_MS: the run time (ms) at which the simulation
// makes two vehicles collide, for checking the collision monitor by hand.
qint64 forcedCollisionMs()
{
    // A variable that is missing, not a number or negative gives -1; 0 is accepted as a time. The
    // flag is needed because toLongLong() also returns 0 when it fails.
    bool ok = false;
    const qint64 ms = qEnvironmentVariable("TROVA_WIN_FORCE_COLLISION_MS").toLongLong(&ok);
    return ok && ms >= 0 ? ms : -1;
}

} // namespace

HostSimulation::HostSimulation() = default;

// A result being written is finished: its directory is never left half
// written.
HostSimulation::~HostSimulation()
{
    dropResultWriter();
}

// Returns an empty string once the run is under way, else the reason it is not. The order matters:
// everything the simulation needs is set before the runner takes it over, since the run's thread
// may use it from then on.
QString HostSimulation::start(const TROVA_NET::RoadNet &net, bool live, const QString &sceneName, quint64 session,
                              const HostRunOptions &runOptions, TROVA_NET::RoadNetInterfaces *objects)
{
    if (mRunner)
        return QStringLiteral("仿真已在运行，请先停止当前仿真。");
    mEndedSettings.reset();
    // A fragment scene's lamps join the network; its obstacles close lanes.
    const TROVA_NET::RoadFragmentScene *scene =
        runOptions.sceneId > 0 ? net.sceneLibrary().fragmentScene(runOptions.sceneId) : nullptr;
    SimulationNetwork network;
    QString error;
    // A network that cannot be built ends the start here, before the frame and result state of the
    // preceding run are overwritten.
    if (!SimulationNetwork::build(net,
                                  scene ? HostSceneElementsRun::networkElements(net, *scene)
                                        : SimulationNetwork::SceneElements(),
                                  network, &error, runOptions.sceneId, runOptions.scene.isEmpty()))
        return error;
    // The network's seed: the same network runs the same way each time.
    const TROVA_NET::RoadRunSettings settings = net.runSettings();
    SimulationOptions options;
    mSeed = runOptions.seed.value_or(settings.randomSeed);
    options.seed = quint64(mSeed);
    // From steps per second to whole milliseconds: 30 Hz gives 33.3, rounded to 33. Beyond 2000 Hz
    // the rounding would give 0, so a step is kept at 1 ms or more.
    options.stepMs = qMax(1, qRound(1000.0 / runOptions.accuracyHz.value_or(settings.accuracyHz)));
    options.forcedCollisionMs = forcedCollisionMs();
    mStepMs = options.stepMs;
    // The cap applies in seconds, before the conversion to milliseconds.
    mDurationMs = qMin(runOptions.durationSec.value_or(settings.durationSec), MaximumDurationSec) * 1000;
    options.endMs = mDurationMs;
    mLive = live;
    mPaused = false;
    ++mGeneration;
    mSession = session;
    mSceneName = sceneName.isEmpty() ? net.name() : sceneName;
    mStartUtcMs = QDateTime::currentMSecsSinceEpoch();
    mEndUtcMs = 0;
    mResultState = QLatin1String(ResultState::Capturing);
    mResultMessage = QStringLiteral("仿真运行中，结束后生成结果。");
    mFailure.clear();
    mOutput = runOptions.output;
    if (mOutput.enabled)
        HostResultFiles::removeAbandonedStaging(mOutput.directory);
    mEgoVehicleNames = runOptions.egoVehicleNames;
    mControlQuality = HostControlQuality();
    mArchivePath.clear();
    mEvaluationKeys.clear();
    mStopReason.clear();
    // Shared with the simulation, and null when nothing will be evaluated; stop() tests it for
    // that reason.
    mRecord = mOutput.evaluates() ? std::make_shared<RunRecord>() : nullptr;
    mEventItems = TrovaAutoRuntimeEventItems();
    mDetections = SimulationDetections();
    mScene = runOptions.scene;
    mEgoRoutes = runOptions.egoRoutes;
    auto simulation = std::make_unique<Simulation>(std::move(network), options);
    simulation->setScene(mScene);
    mDriven = std::make_shared<DrivenVehicles>();
    // Has to happen before the runner exists, as the run could otherwise move off before the
    // driven vehicles are placed.
    if (runOptions.placesDrivenVehicles)
        mDriven->holdStart();
    simulation->setDrivenVehicles(mDriven);
    simulation->setRecord(mRecord);
    if (objects && (mCustomerSimulator || mScriptObjects))
        simulation->interfaces(objects);
    if (mCustomerSimulator && objects)
        simulation->setCustomerSimulator(mCustomerSimulator);
    // The plug-in's start runs on the run's thread before the runner is
    // ours: the run is known by its simulation meanwhile.
    mSimulation = simulation.get();
    // While the constructor below runs, mRunner is still null and mFrame belongs to the preceding
    // run; the flag makes peekFrame() answer null rather than that old frame.
    mStarting = true;
    // A live run goes at single speed whatever multiplier is set. The simulation now belongs to
    // the runner, so mSimulation is only a borrowed pointer and is cleared wherever mRunner is
    // reset.
    mRunner = std::make_unique<SimulationRunner>(std::move(simulation), live ? 1 : mMultiplier);
    mStarting = false;
    const QString refusal = mRunner->refusal();
    // The run was refused: the state set above is taken back, so that no result appears to be in
    // the making.
    if (!refusal.isEmpty()) {
        mSimulation = nullptr;
        mRunner.reset();
        mRecord.reset();
        mResultState.clear();
        mResultMessage.clear();
        return refusal;
    }
    // What the plug-in set of the run's configuration.
    const Online::SimuConfig config = mRunner->startConfig();
    // A value of 0 or less leaves the setting alone. 50 gives a step of 20 ms; 2000 is first cut
    // to 1000 and gives 1 ms.
    if (config.simuAccuracy > 0)
        mStepMs = qMax(1, qRound(1000.0 / qMin(config.simuAccuracy, 1000)));
    // Seconds, widened before multiplying so that a large value does not overflow an int.
    if (config.simuTimeInterval > 0)
        mDurationMs = qint64(config.simuTimeInterval) * 1000;
    if (config.acceMultiples > 0 && !live) {
        mMultiplier = SimulationRunner::clampedMultiplier(config.acceMultiples);
        mRunner->setMultiplier(mMultiplier);
    }
    mFrame = mRunner->latestFrame();
    return {};
}

void HostSimulation::setPaused(bool paused)
{
    if (!mRunner)
        return;
    mRunner->setPaused(paused);
    mPaused = paused;
}

void HostSimulation::setMultiplier(int multiplier)
{
    // Remembered even without a run or during a live one; the next start that is not live uses it.
    mMultiplier = SimulationRunner::clampedMultiplier(multiplier);
    if (mRunner && !mLive)
        mRunner->setMultiplier(mMultiplier);
}

// Ends the run and settles its result; without a run it does nothing, so it may be called twice.
void HostSimulation::stop()
{
    if (!mRunner)
        return;
    // Must come first: runSettings() reads the settings of a run still active, and later calls get
    // this copy.
    mEndedSettings = runSettings();
    mRunner->stop();
    for (const DrivenWaits &w : mDriven->waits())
        mControlQuality.waits.append(
            {w.externalEgoId, mEgoVehicleNames.value(w.externalEgoId), w.steps, w.totalMs, w.longestMs});
    // Read after the runner has stopped, so that these are the last values, and before it is
    // destroyed two steps below.
    mFrame = mRunner->latestFrame();
    mFailure = mRunner->failure();
    mDetections = mRunner->finalDetections();
    mRunner.reset();
    mSimulation = nullptr;
    mDriven.reset();
    mPaused = false;
    mEndUtcMs = QDateTime::currentMSecsSinceEpoch();
    takeNewEvents();
    const SimulationCounts &counts = mFrame->counts;
    // A failure outranks the duration. With a duration of 60000 ms a last frame at 60000 counts as
    // run out, one at 59900 as stopped by hand.
    mStopReason = !mFailure.isEmpty()                 ? QStringLiteral("error")
                  : mFrame->timeMs >= mDurationMs ? QStringLiteral("duration")
                                                  : QStringLiteral("manual");
    if (!mFailure.isEmpty()) {
        mResultState = QLatin1String(ResultState::Error);
        mResultMessage = QStringLiteral("仿真运行出错：%1").arg(mFailure);
    } else {
        // Near misses do not count here: a run with nothing but those is still ready, not a
        // warning.
        const bool unsafe =
            counts.collisions || counts.redLightViolations || counts.redLightOverruns || counts.crosswalkIntrusions;
        mResultState = QLatin1String(unsafe ? ResultState::Warning : ResultState::Ready);
        // summary() calls frame(), which could call stop() again; it does not, because mRunner is
        // already null here.
        mResultMessage = summary();
    }
    if (mRecord) {
        mRecord->take(*mFrame);
        // Replaces whichever state was set above, an error included; mFailure and mStopReason
        // still tell how the run ended.
        if (mOutput.autoFinalize) {
            mResultState = QLatin1String(ResultState::Finalizing);
            mResultMessage = QStringLiteral("正在生成评价结果。");
        }
    }
}

void HostSimulation::withVehicles(const std::function<void(const QHash<qint64, IVehicle *> &)> &draw)
{
    if (mRunner && mCustomerSimulator)
        mRunner->withVehicles(draw);
}

void HostSimulation::reset()
{
    // Goes first, while the record and the other data of the result still exist.
    dropResultWriter();
    mRunner.reset();
    mSimulation = nullptr;
    mEndedSettings.reset();
    mDriven.reset();
    mFrame.reset();
    mRecord.reset();
    mArchivePath.clear();
    mEvaluationKeys.clear();
    mPaused = false;
    mResultState.clear();
    mResultMessage.clear();
    mFailure.clear();
    mEventItems = TrovaAutoRuntimeEventItems();
}

// More than a getter: it may end the run and change the result state. Use peekFrame() where that
// must not happen. Null when there has been no run since reset().
std::shared_ptr<const SimulationFrame> HostSimulation::frame()
{
    if (mRunner) {
        mFrame = mRunner->latestFrame();
        // A run whose thread gave up, or that a script's callback stopped,
        // ends here, with its result.
        if (!mRunner->failure().isEmpty() || mRunner->finished())
            stop();
    }
    return mFrame;
}

SimulationInterfaces *HostSimulation::objects() const
{
    if (mRunner)
        return mRunner->interfaces();
    // During start() mRunner is not set yet, but the plug-in's code on the run's thread already
    // needs the objects; it gets those of the simulation being stepped there.
    return onRunThread() ? SimulationRunner::steppedHere()->existingInterfaces() : nullptr;
}

bool HostSimulation::onRunThread() const
{
    // The first test keeps two null pointers from counting as a match when no run exists.
    return mSimulation && SimulationRunner::steppedHere() == mSimulation;
}

// On the run's thread the simulation's own options: the plug-in's start
// may have changed them before the window took them over.
std::optional<HostSimulation::RunSettings> HostSimulation::runSettings() const
{
    if (!active())
        return mEndedSettings;
    int stepMs = mStepMs;
    qint64 durationMs = mDurationMs;
    if (onRunThread()) {
        const SimulationOptions &options = SimulationRunner::steppedHere()->options();
        stepMs = options.stepMs;
        durationMs = options.endMs;
    }
    // Back to steps per second: 33 ms gives 30.3, rounded to 30. The duration is cut to whole
    // seconds.
    return RunSettings{mSeed, qMax(1, qRound(1000.0 / stepMs)), durationMs / 1000};
}

void HostSimulation::requestStop()
{
    // Only passes the request on; unlike stop() it keeps the runner and settles no result.
    if (mRunner)
        mRunner->requestStop();
}

void HostSimulation::stepOnce()
{
    if (mRunner)
        mRunner->stepOnce();
}

bool HostSimulation::withSimulation(const std::function<void(Simulation &)> &work)
{
    // False without a run, in which case the work is not called.
    return mRunner && mRunner->withSimulation(work);
}

std::shared_ptr<const SimulationFrame> HostSimulation::peekFrame() const
{
    if (mStarting)
        return nullptr;
    return mRunner ? mRunner->latestFrame() : mFrame;
}

QVariantMap HostSimulation::output()
{
    // Fetched before runState(), so that a run ending in this very call is already described as
    // ended. The factor 3.6 turns m/s into km/h: 10 becomes 36.
    const auto last = frame();
    if (!last)
        return {};
    const SimulationCounts &counts = last->counts;
    QVariantMap data = runState();
    data.insert(QLatin1String(AnswerData::VehiclesEntered), counts.totalEntered());
    data.insert(QLatin1String(AnswerData::VehiclesLeft), counts.totalLeft());
    data.insert(QLatin1String(AnswerData::VehiclesRunning), counts.totalRunning());
    data.insert(QLatin1String(AnswerData::VehiclesWaiting), counts.waiting);
    data.insert(QLatin1String(AnswerData::MeanSpeedKmh), counts.meanSpeed() * 3.6);
    data.insert(QLatin1String(AnswerData::Collisions), counts.collisions);
    data.insert(QLatin1String(AnswerData::NearMisses), counts.nearMisses);
    data.insert(QLatin1String(AnswerData::RedLightViolations), counts.redLightViolations);
    data.insert(QLatin1String(AnswerData::RedLightOverruns), counts.redLightOverruns);
    return data;
}

QString HostSimulation::summary()
{
    const auto last = frame();
    if (!last)
        return {};
    const SimulationCounts &counts = last->counts;
    // Each arg() fills the lowest marker left, so the calls must keep the order of the numbers;
    // %10 is read as ten, not as %1 and a zero. The time is shown to a tenth: 12340 ms reads 12.3.
    QString text = QStringLiteral("仿真 %1 秒：进入 %2 辆，离开 %3 辆，路网内 %4 辆，入口等待 %5 辆，平均速度 %6 km/h；"
                                  "碰撞 %7 次，险情 %8 次，闯红灯 %9 次，黄灯过短未能停车 %10 次。")
                       .arg(last->timeMs / 1000.0, 0, 'f', 1)
                       .arg(counts.totalEntered())
                       .arg(counts.totalLeft())
                       .arg(counts.totalRunning())
                       .arg(counts.waiting)
                       .arg(counts.meanSpeed() * 3.6, 0, 'f', 1)
                       .arg(counts.collisions)
                       .arg(counts.nearMisses)
                       .arg(counts.redLightViolations)
                       .arg(counts.redLightOverruns);
    // Only a run with pedestrians says how they went.
    if (counts.pedestriansEntered > 0)
        text += QStringLiteral("行人出发 %1 人，离开 %2 人，路网内 %3 人；车辆驶入有行人的人行横道 %4 次。")
                    .arg(counts.pedestriansEntered)
                    .arg(counts.pedestriansLeft)
                    .arg(counts.pedestriansRunning)
                    .arg(counts.crosswalkIntrusions);
    return text;
}
