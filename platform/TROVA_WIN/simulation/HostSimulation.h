#pragma once

#include "DrivenVehicles.h"
#include "HostControlQuality.h"
#include "RunEvaluation.h"
#include "ScenePlan.h"
#include "SimulationDetections.h"
#include "SimulationFrame.h"
#include "TrovaAutoRuntimeEventItems.h"
#include "TrovaAutoRuntimeVehicleItems.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class CustomerSimulator;
class IVehicle;
class QObject;
class QThread;
struct HostResultContent;
struct HostResultWritten;

namespace TROVA_NET { class RoadNet; class RoadNetInterfaces; }
namespace TROVA_MODEL { class RunRecord; class Simulation; class SimulationInterfaces; class SimulationRunner; }

// The runs of a host window: runs the open network's traffic (TROVA_MODEL)
// on a thread of its own, pauses, resumes and paces it, stops it with a
// result, and tells the run in the keys of the host protocol. Lives on the
// GUI thread and reads the run only through its published frames, so it
// never waits for a step. Implemented by topic: the run here, the snapshot
// keys in HostSimulationSnapshot.cpp.
// Where a run's result goes and whether it is evaluated: the workbench's
// result output configuration, as a run start carries it.
struct HostResultOutput
{
    QString directory;
    bool enabled = false;
    bool evaluation = false;
    bool autoFinalize = false;
    int safetyWeight = 40;
    int efficiencyWeight = 30;
    int comfortWeight = 30;

    static HostResultOutput fromPayload(const QVariantMap &config);
    bool evaluates() const { return enabled && evaluation; }
};

// What a run takes in place of the network's run settings.
struct HostRunOptions
{
    std::optional<qint64> seed;
    // Simulated seconds, up to MaximumDurationSec.
    std::optional<qint64> durationSec;
    // Steps per simulated second, in place of the network's accuracy.
    std::optional<int> accuracyHz;
    // The fragment scene whose pedestrians walk too (0: none).
    qint64 sceneId = 0;
    // The test scene run with the network's traffic (HostSceneRun); with
    // one, a network without flows runs too.
    TROVA_MODEL::ScenePlan scene;
    HostResultOutput output;
    // The names of the vehicles under test by id.
    QHash<qint64, QString> egoVehicleNames;
    // The ego routes of the run, those the model drives and those the
    // keyboard or an outside controller does (HostEvaluationRoutes): the
    // result judges their vehicles against them and names them.
    QVector<TROVA_MODEL::RunEvaluationInput::EgoRoute> egoRoutes;
    // The host places vehicles under test before the run's first step
    // (DrivenVehicles::releaseStart).
    bool placesDrivenVehicles = false;
};

class HostSimulation
{
public:
    // The longest run the simulation's clock (ms in 64 bits) can hold.
    static constexpr qint64 MaximumDurationSec = std::numeric_limits<qint64>::max() / 1000;

    // The settings the run in progress runs by: its seed, steps per
    // simulated second and length in simulated seconds, once the plug-in
    // set them.
    struct RunSettings
    {
        qint64 seed;
        int accuracyHz;
        qint64 durationSec;
    };

    HostSimulation();
    ~HostSimulation();
    HostSimulation(const HostSimulation &) = delete;
    HostSimulation &operator=(const HostSimulation &) = delete;

    // Starts a run of the network's traffic: in the live mode at real time,
    // else at the multiplier set last. Empty on success, else why there is
    // no run. `session` is the host's project session the result belongs to.
    // With the plug-in's simulation callbacks (setCustomerSimulator), the
    // run calls them over `objects`, the network's interface objects; the
    // plug-in may refuse the run.
    QString start(const TROVA_NET::RoadNet &net, bool live, const QString &sceneName, quint64 session,
                  const HostRunOptions &options = HostRunOptions(),
                  TROVA_NET::RoadNetInterfaces *objects = nullptr);
    // Whether the runs to come make the host API's objects over their
    // vehicles even without a plug-in's callbacks: for scripts that reach
    // the run (HostSimuInterface).
    void setScriptObjects(bool wanted) { mScriptObjects = wanted; }
    // A script's part of the run, on the run's own thread (in a plug-in's
    // callback) too: the run's objects, a stop asked for without waiting
    // (the host's thread takes the end), one step while paused, work with
    // the simulation between two steps (false once the run has ended).
    TROVA_MODEL::SimulationInterfaces *objects() const;
    // The run's own thread, also while the run begins (the plug-in's start).
    bool onRunThread() const;
    // The settings of the run in progress, on the window's thread or the
    // run's own, or those the last run ran by once it has ended; nothing
    // before the first run and after reset().
    std::optional<RunSettings> runSettings() const;
    void requestStop();
    void stepOnce();
    bool withSimulation(const std::function<void(TROVA_MODEL::Simulation &)> &work);
    // What the detectors of the last run measured, once it has ended.
    const TROVA_MODEL::SimulationDetections &detections() const { return mDetections; }
    // The wall-clock start and end of the last run (ms since the epoch; 0
    // for none, and no end while it runs).
    qint64 startUtcMs() const { return mStartUtcMs; }
    qint64 endUtcMs() const { return mEndUtcMs; }
    // The latest frame without taking it: safe on the run's own thread.
    std::shared_ptr<const TROVA_MODEL::SimulationFrame> peekFrame() const;

    // The plug-in's simulation callbacks for the runs to come (null: none).
    void setCustomerSimulator(CustomerSimulator *callbacks) { mCustomerSimulator = callbacks; }
    CustomerSimulator *customerSimulator() const { return mCustomerSimulator; }
    // Calls `draw` with the vehicle objects of the run by id, while none of
    // them can go; nothing without a run with a plug-in, or while its
    // vehicles are going.
    void withVehicles(const std::function<void(const QHash<qint64, IVehicle *> &)> &draw);
    void setPaused(bool paused);
    // The preview speed, 1 to 1000 times real time: now for a preview run,
    // and for the runs to come.
    void setMultiplier(int multiplier);
    // Ends the run with a result: "ready", or "warning" when vehicles
    // collided, passed red or drove onto a crosswalk a pedestrian was on,
    // or "error" when the run failed. A run evaluated on its own is
    // "finalizing" until writeResult().
    void stop();

    // The run's result directory (HostSimulationResult.cpp). Pending: the
    // result is "finalizing" and waits for writeResult(), which ends it
    // "ready", "warning" or "error" whatever happens. A result written in
    // the background stays pending (and the host's thread goes on) until
    // its writer is done; writeResult() waits for one under way.
    bool resultPending() const;
    void writeResult(const QString &projectPath);
    void writeResultInBackground(const QString &projectPath);
    // Asks for the last run's result to be written: empty when it will be
    // (or is), else why not; `message` says which.
    QString requestResult(QString *message);
    // What the links to the outside controllers did to the last run (the
    // refusals and losses; the waits the run measured itself), for its
    // result's data quality.
    void takeControlQuality(const HostControlQuality &links);
    // Whether closing now loses a result the run is to have.
    bool evaluationPendingForClose() const;
    // Forgets the run and its result (another network was opened).
    void reset();

    // A run is in progress, also while it begins.
    bool active() const { return mRunner != nullptr || mStarting; }
    // The vehicles the host drives in the run in progress; null without one.
    std::shared_ptr<TROVA_MODEL::DrivenVehicles> drivenVehicles() const { return mDriven; }
    int stepMs() const { return mStepMs; }
    bool paused() const { return mPaused; }
    bool live() const { return mLive; }
    int multiplier() const { return mMultiplier; }
    quint64 generation() const { return mGeneration; }
    // Whether a run has been started since the last reset.
    bool hasRun() const { return mGeneration > 0 && mFrame != nullptr; }

    // The latest frame of the run (or the last of the run that ended); null
    // before the first run.
    std::shared_ptr<const TROVA_MODEL::SimulationFrame> frame();
    // The frame the last call of frame() took, so that the parts of one
    // snapshot all describe the same moment.
    std::shared_ptr<const TROVA_MODEL::SimulationFrame> takenFrame() const { return mFrame; }
    // The fragment scene the run runs (0: none, or a continuous scene).
    qint64 fragmentSceneId() const { return mScene.continuous ? 0 : mScene.sceneId; }

    // The run-state keys: run flags, mode (always sent), speed, steps per
    // simulated second, simulation time, run generation, warnings, and the
    // progress of a continuous scene (empty for any other run).
    QVariantMap runState();
    // The run for a snapshot: the run state, the counts, the events (a
    // TrovaAutoRuntimeEventItems for the runtime snapshot, a list for the
    // full one) and the result.
    void addRunKeys(QVariantMap &map, bool typedEvents);
    // The snapshot's vehicles of the frame addRunKeys() took: none once the
    // run has ended. vehicleItemsOf() reads any frame so.
    TrovaAutoRuntimeVehicleItems vehicleItems();
    static TrovaAutoRuntimeVehicleItems vehicleItemsOf(const TROVA_MODEL::SimulationFrame &frame);
    // What the last run did: its figures and a sentence about them.
    QVariantMap output();
    QString summary();

private:
    static void fillVehicleItems(const TROVA_MODEL::SimulationFrame &frame, TrovaAutoRuntimeVehicleItems &items);
    // The scene's triggers of the frame (HostSimulationTriggers.cpp).
    void addTriggers(QVariantMap &map) const;
    void takeNewEvents();
    void addCounts(QVariantMap &map) const;
    void addResult(QVariantMap &map) const;
    QString runId() const;
    HostResultContent resultContent(const QString &projectPath) const;
    void takeWrittenResult(const HostResultWritten &written);
    // Waits for the background writer and takes its result; false without one.
    bool finishResultWriting();
    // Waits for the background writer and forgets it.
    void dropResultWriter();

    CustomerSimulator *mCustomerSimulator = nullptr;
    bool mScriptObjects = false;
    TROVA_MODEL::SimulationDetections mDetections;
    std::unique_ptr<TROVA_MODEL::SimulationRunner> mRunner;
    // The run's simulation, to know its thread by (compared, never used:
    // the runner owns it); and whether the runner is being made.
    const TROVA_MODEL::Simulation *mSimulation = nullptr;
    bool mStarting = false;
    qint64 mSeed = 0;
    // What the last run ran by, once it has ended.
    std::optional<RunSettings> mEndedSettings;
    std::shared_ptr<TROVA_MODEL::DrivenVehicles> mDriven;
    std::shared_ptr<const TROVA_MODEL::SimulationFrame> mFrame;
    // The last two lists of vehicles handed out: the workbench holds the
    // last one while the next is made, and the one before is made again in
    // place once nobody holds it (thousands of entries ten times a second).
    TrovaAutoRuntimeVehicleItems mVehicleItems[2];
    int mNextVehicleItems = 0;
    // The frame the last list was made of: a paused run is asked for the
    // same frame ten times a second, and gets the same list.
    std::weak_ptr<const TROVA_MODEL::SimulationFrame> mVehicleItemsFrame;
    int mStepMs = 100;
    qint64 mDurationMs = 0;
    bool mLive = false;
    bool mPaused = false;
    int mMultiplier = 1;
    quint64 mGeneration = 0;
    quint64 mSession = 0;
    QString mSceneName;
    TROVA_MODEL::ScenePlan mScene;
    QVector<TROVA_MODEL::RunEvaluationInput::EgoRoute> mEgoRoutes;
    qint64 mStartUtcMs = 0;
    qint64 mEndUtcMs = 0;
    QString mResultState;
    QString mResultMessage;
    QString mFailure;
    HostResultOutput mOutput;
    QHash<qint64, QString> mEgoVehicleNames;
    HostControlQuality mControlQuality;
    // Fed by the run while it records for a result; dropped once written.
    std::shared_ptr<TROVA_MODEL::RunRecord> mRecord;
    QString mStopReason;
    QString mArchivePath;
    // The written evaluation's keys, as the snapshot reports them.
    QVariantMap mEvaluationKeys;
    // The thread writing the result in the background, what it wrote, and
    // the receiver of its end on this thread (gone with this object).
    QThread *mResultWriter = nullptr;
    std::shared_ptr<HostResultWritten> mResultWritten;
    std::unique_ptr<QObject> mResultReceiver;
    // The frames' events as the workbench takes them, converted once each.
    TrovaAutoRuntimeEventItems mEventItems;
};
