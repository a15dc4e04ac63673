/*
 * Keeps the canvas state in members and mirrors it to the native host while one is attached, so
 * the setters also work without a host and pushStateToHost can catch a later one up. A full
 * snapshot passes through readSnapshotValues, then applyWorkspaceSnapshot, then snapshotChanged; a
 * runtime refresh skips the middle step. Input runs the other way: connectHost turns the host's
 * signals into this object's own signals or into calls on its draft and route methods. Loading
 * another project resets all project-bound state before the closing signals go out.
 */
#include "TrovaAutoCanvasController.h"

#include "TrovaAutoLogFlag.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoSlicedRelease.h"

#include <utility>

// The canvas and snapshot state words, taking snapshots in, the link to the
// native canvas host, manual-drive placement, signal-lamp binding, the run's
// visualization options and the pass-throughs to the host.

TrovaAutoCanvasController::TrovaAutoCanvasController(QObject *parent)
    : QObject(parent)
    , mRuntimeOptions(TrovaAutoVisualizationOptions::loadFromWorkspace())
{
}

// The host belongs to the shell window: it is neither called nor told.
TrovaAutoCanvasController::~TrovaAutoCanvasController() = default;

void TrovaAutoCanvasController::setNativeCanvasHost(TrovaAutoNativeCanvasHost *host)
{
    // Attaching the same host again would connect every signal a second time, and each click would
    // then arrive twice.
    if (mNativeHost == host)
        return;
    // Cuts every connection from the old host to this object, the lambdas included since they use
    // this object as context. Otherwise input on the old canvas would still reach the draft.
    if (mNativeHost)
        disconnect(mNativeHost, nullptr, this, nullptr);
    mNativeHost = host;
    if (!host) {
        setCanvasState(QStringLiteral("CanvasDetached"));
        return;
    }
    connectHost(host);
    pushStateToHost();
}

TrovaAutoNativeCanvasHost *TrovaAutoCanvasController::nativeCanvasHost() const
{
    // The member is a QPointer, so this turns null by itself when the host is destroyed elsewhere.
    return mNativeHost;
}

void TrovaAutoCanvasController::connectHost(TrovaAutoNativeCanvasHost *host)
{
    using Host = TrovaAutoNativeCanvasHost;
    using Self = TrovaAutoCanvasController;
    connect(host, &Host::canvasPressed, this, &Self::canvasPressed);
    // The display is updated before the signal, so listeners find the selection already made. An
    // id of 0 or below still reaches selectRouteForDisplay but is not announced as a selected
    // route.
    connect(host, &Host::businessRouteSelected, this, [this](qlonglong routingId, const QString &participantKind) {
        selectRouteForDisplay(routingId);
        if (routingId > 0)
            emit businessRouteSelected(routingId, participantKind);
    });
    connect(host, &Host::obstacleMoveRequested, this, &Self::obstacleMoveRequested);
    connect(host, &Host::runtimeVehicleMetricRequested, this, &Self::runtimeVehicleMetricRequested);
    // One host signal serves both kinds of drawing. The lambda reads the draft's kind at each
    // click, so the same connection yields a trigger point or a route point depending on what is
    // being drawn then.
    connect(host, &Host::routePointRequested, this, [this](double x, double y) {
        if (mDraft.kind == QLatin1String("trigger"))
            emit triggerPointRequested(x, y);
        else
            emit routePointRequested(x, y);
    });
    connect(host, &Host::routePointRejected, this, &Self::routePointRejected);
    connect(host, &Host::routeUndoRequested, this, &Self::undoRouteDraftPoint);
    connect(host, &Host::routeRedoRequested, this, &Self::redoRouteDraftPoint);
    connect(host, &Host::routeCancelRequested, this, &Self::cancelCurrentRouteDrawing);
    // A commit request during a trigger draft is dropped here; only the other kinds pass it on.
    connect(host, &Host::routeCommitRequested, this, [this] {
        if (mDraft.kind != QLatin1String("trigger"))
            emit routeCommitRequested();
    });
    connect(host, &Host::trajectoryAnchorMoveRequested, this, &Self::moveTrajectoryAnchor);
    connect(host, &Host::trajectoryControlMoveRequested, this, &Self::moveTrajectoryControl);
    connect(host, &Host::manualDrivePointRequested, this, &Self::manualDrivePointRequested);
    connect(host, &Host::manualDriveKeyChanged, this, &Self::manualDriveKeyChanged);
    connect(host, &Host::manualDriveCancelRequested, this, &Self::manualDriveCancelRequested);
    connect(host, &Host::manualDriveFocusLost, this, &Self::manualDriveFocusLost);
    connect(host, &Host::signalLampContextRequested, this, &Self::signalLampContextRequested);
    // mZoomPercent starts at 100, so a first report of 100 emits nothing, while 100 to 125 emits
    // once and a repeated 125 is ignored.
    connect(host, &Host::zoomPercentChanged, this, [this](int zoomPercent) {
        if (zoomPercent == mZoomPercent)
            return;
        mZoomPercent = zoomPercent;
        emit zoomPercentChanged();
    });
}

// A new host learns the whole state at once, in this order.
void TrovaAutoCanvasController::pushStateToHost()
{
    // The host must be set before this runs, as nothing here tests it. Runtime vehicles,
    // pedestrian areas, dispatch progress and interaction regions are not kept in members, so they
    // are not part of this push; readSnapshotValues hands them over with the next snapshot.
    mNativeHost->setBusinessRouteOverlayVisible(mBusinessRouteOverlayVisible);
    pushRuntimeOptions();
    mNativeHost->setRouteDisplayState(mHighlightedRouteId, mHiddenRouteIds);
    mNativeHost->setManualDrivePlacementMode(mManualDrivePlacementArmed, mManualDriveInputEnabled);
    mNativeHost->setRuntimeOverlayMode(mSimulationRunning || mSimulationPaused);
    mNativeHost->setSignalLampBindingItems(mSignalLampBindingItems);
    mNativeHost->setSignalLampBindingModeActive(mSignalLampBindingModeActive);
    applyWorkspaceSnapshot();
    pushRouteDraft();
}

void TrovaAutoCanvasController::pushRuntimeOptions()
{
    // Uses the host unchecked: callers test it first or have just set it.
    mNativeHost->setRuntimeVisualizationOptions(mRuntimeOptions);
}

void TrovaAutoCanvasController::setWorkspaceSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    // No batch check here, so a lower number is accepted and becomes the new mark: after batch 12,
    // taking batch 3 this way lets a refresh with batch 4 through.
    readSnapshotValues(snapshot);
    applyWorkspaceSnapshot();
    emit snapshotChanged();
}

// With batch 12 taken last, 11 and 12 are dropped and 13 is taken. A batch of 0 or below carries
// no order, so it is always taken and leaves the mark at that value.
void TrovaAutoCanvasController::applyRefreshedSnapshot(TrovaAutoWorkspaceSnapshot snapshot)
{
    // A snapshot published before the one last taken in arrives late.
    if (snapshot.snapshotBatch > 0 && snapshot.snapshotBatch <= mSnapshotBatch)
        return;
    readSnapshotValues(snapshot);
    // A runtime refresh leaves the stored route lists as they are, so sorting and pushing them
    // again is skipped.
    if (!snapshot.runtimeRefresh)
        applyWorkspaceSnapshot();
    emit snapshotChanged();
}

void TrovaAutoCanvasController::readSnapshotValues(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    mSnapshotBatch = snapshot.snapshotBatch;
    mSimulationTimeMs = snapshot.run.simulationTimeMs;
    mSimulationRunning = snapshot.run.simulationRunning;
    mSimulationPaused = snapshot.run.simulationPaused;
    mDeveloperSimulationElapsedMs = snapshot.run.developerSimulationElapsedMs;
    mDeveloperSimulationTimingEnabled = snapshot.run.developerSimulationTimingEnabled;
    mSnapshotRefreshIntervalMs = snapshot.snapshotRefreshIntervalMs;
    mVehicleRunningCount = snapshot.monitor.vehicleRunningCount;
    countVehicleRoles(snapshot.monitor.vehicleItems);
    mVehicleTotalCount = snapshot.monitor.vehicleTotalCount;
    mSingleRoutingCount = snapshot.network.singleRoutingCount;
    // A refresh carries the route lists of the last full snapshot; route
    // items committed since would be lost by taking them again.
    if (!snapshot.runtimeRefresh) {
        // The lists before may be an import's last copies.
        TrovaAutoSlicedRelease::release(std::exchange(mScriptRouteItems, snapshot.scene.scriptRouteItems));
        TrovaAutoSlicedRelease::release(std::exchange(mStandaloneRouteItems, snapshot.scene.standaloneRouteItems));
        mContinuousSceneItems = snapshot.library.continuousSceneItems;
    }
    // Without a host these lists are simply passed over, as no copy is kept. A paused run still
    // counts as runtime for the overlay mode, so the vehicles' mode does not drop out on pause.
    if (mNativeHost) {
        mNativeHost->setPedestrianAreaItems(snapshot.network.pedestrianAreaItems);
        mNativeHost->setRuntimeOverlayMode(mSimulationRunning || mSimulationPaused);
        mNativeHost->setRuntimeVehicles(snapshot.monitor.vehicleItems);
        mNativeHost->setDispatchProgressItems(snapshot.monitor.dispatchProgressItems);
        mNativeHost->setInteractionRegionItems(snapshot.monitor.triggerTtcItems);
    }
    mSnapshotErrorText = snapshot.errorText;
    // An invalid snapshot has still overwritten the counters above. Only the state word and the
    // summary, which then shows the error text, tell the difference.
    mSnapshotState = snapshot.valid ? QStringLiteral("WorkspaceReady") : QStringLiteral("WorkspaceUnavailable");
    // Each arg call fills the lowest marker left, so the calls must keep the order of the text: 3
    // links, 8 lanes, 2 connectors and 1 routing give "路段 3 / 车道 8 / 连接段 2 / DUDA 路径 1".
    mSnapshotSummary = snapshot.valid ? QStringLiteral("路段 %1 / 车道 %2 / 连接段 %3 / DUDA 路径 %4")
                                            .arg(snapshot.network.linkCount)
                                            .arg(snapshot.network.laneCount)
                                            .arg(snapshot.network.connectorCount)
                                            .arg(snapshot.network.singleRoutingCount)
                                      : snapshot.errorText;
    if (snapshot.valid && !mReplayActive)
        deriveCanvasState();
}

// A vehicle counts as ego when it is the replay's, the workbench's, an
// external one or driven by hand; every other one is background.
void TrovaAutoCanvasController::countVehicleRoles(const TrovaAutoRuntimeVehicleItems &vehicleItems)
{
    // Both counts are rebuilt from the list each time, so they add up to its length. Of five
    // vehicles, one external, one with role "ego" and three unmarked, 2 are ego and 3 background;
    // a vehicle with several marks counts once.
    mEgoVehicleCount = 0;
    mBackgroundVehicleCount = 0;
    for (const TrovaAutoRuntimeVehicle &vehicle : vehicleItems) {
        const bool ego = vehicle.replayEgoVehicle || vehicle.role == QLatin1String("ego") || vehicle.external
                         || !vehicle.manualDriveSlot.isEmpty();
        // Both branches are int members, so the conditional yields the member itself and the
        // increment changes it in place.
        ++(ego ? mEgoVehicleCount : mBackgroundVehicleCount);
    }
}

void TrovaAutoCanvasController::beginWorkspaceLoading(const QString &projectPath)
{
    mRouteCreationContext.clear();
    resetRouteDraft();
    // Kept for later, because the flag itself is already cleared when the signals are emitted
    // below.
    const bool bindingWasActive = forgetProjectDisplay();

    mSimulationTimeMs = 0;
    mSimulationRunning = false;
    mSimulationPaused = false;
    mSnapshotRefreshIntervalMs = 0;
    mVehicleRunningCount = 0;
    mEgoVehicleCount = 0;
    mBackgroundVehicleCount = 0;
    mVehicleTotalCount = 0;
    mSingleRoutingCount = 0;

    // These literals match what forgetProjectDisplay and the resets above have just stored, so
    // host and members agree.
    if (mNativeHost) {
        mNativeHost->clearOverlays();
        mNativeHost->setBusinessRouteOverlayVisible(true);
        mNativeHost->setManualDrivePlacementMode(false, false);
        mNativeHost->setRuntimeOverlayMode(false);
    }

    mSnapshotState = QStringLiteral("WorkspaceLoading");
    mSnapshotSummary = QStringLiteral("正在读取工作台摘要：%1").arg(projectPath);
    mSnapshotErrorText.clear();
    // Back at 0, so the new project's first positive batch is accepted by applyRefreshedSnapshot
    // even when the previous project had reached a higher number.
    mSnapshotBatch = 0;

    // These signals come after all the resets, so a slot or binding that reads several properties
    // does not see a mix of the old project and the new one.
    emit routeDisplayChanged();
    if (bindingWasActive)
        emit signalLampBindingModeChanged();
    emit snapshotChanged();
}

// The route draft's texts and the snapshot values stay: QML may still read
// them while the workbench closes.
void TrovaAutoCanvasController::clearCanvasCaches()
{
    // Cleared first: the setters that test the pointer then only store their values and no longer
    // call the host.
    mNativeHost = nullptr;
    mDraft.points.clear();
    mDraft.redoPoints.clear();
    mRouteCreationContext.clear();
    mContinuousSceneItems.clear();
    if (forgetProjectDisplay())
        emit signalLampBindingModeChanged();
}

// Forgets the project's routes, the scene selection and the modes on them,
// without telling anyone; true when the signal-lamp binding was active.
bool TrovaAutoCanvasController::forgetProjectDisplay()
{
    // Read before the reset on the next line, which would otherwise make the result always false.
    const bool bindingWasActive = mSignalLampBindingModeActive;
    mSignalLampBindingModeActive = false;
    mSignalLampBindingItems.clear();
    mManualDrivePlacementArmed = false;
    mManualDriveInputEnabled = false;
    mScriptRouteItems.clear();
    mStandaloneRouteItems.clear();
    // Routes still being sorted are the project's too.
    mRouteFilterWalk.stop();
    // The walk has to be stopped before this, or a later turn could go on filling the lists being
    // dropped.
    dropRouteFilter();
    // A pending entry would otherwise be logged when the next project's routes have been sorted.
    mFilterChangeToLog.reset();
    mSceneDraft.clear();
    mSelectedSceneKey.clear();
    mHighlightedRouteId = 0;
    mHiddenRouteIds.clear();
    mBusinessRouteOverlayVisible = true;
    return bindingWasActive;
}

void TrovaAutoCanvasController::setCanvasState(const QString &state)
{
    // deriveCanvasState runs with every valid snapshot, so this test keeps the signal to real
    // changes of the word.
    if (mCanvasState == state)
        return;
    mCanvasState = state;
    emit canvasStateChanged();
}

void TrovaAutoCanvasController::deriveCanvasState()
{
    // The order is the priority: with placement armed while a route draft is active, the canvas
    // reports placement, and falls back to the draft once placement is disarmed.
    if (mManualDrivePlacementArmed)
        setCanvasState(QStringLiteral("CanvasManualDrivePlacement"));
    else if (mDraft.active)
        setCanvasState(QStringLiteral("CanvasRouteDraft"));
    else
        setCanvasState(QStringLiteral("CanvasDisplay"));
}

bool TrovaAutoCanvasController::setRuntimeVisualizationOptions(bool dispatchProgressVisible,
                                                               bool parkingCountdownVisible, bool triggerTtcVisible,
                                                               bool laneRouteVisible, bool linkRouteVisible,
                                                               bool pedestrianAreaRouteVisible,
                                                               bool trajectoryRouteVisible)
{
    // The seven flags are gathered into one value so that they are compared, stored and pushed
    // together, with a single signal for the set.
    TrovaAutoVisualizationOptions options;
    options.dispatchProgressVisible = dispatchProgressVisible;
    options.parkingCountdownVisible = parkingCountdownVisible;
    options.triggerTtcVisible = triggerTtcVisible;
    options.laneRouteVisible = laneRouteVisible;
    options.linkRouteVisible = linkRouteVisible;
    options.pedestrianAreaRouteVisible = pedestrianAreaRouteVisible;
    options.trajectoryRouteVisible = trajectoryRouteVisible;
    // An unchanged set also returns true, but without a push, signal or log line.
    if (options == mRuntimeOptions)
        return true;
    // Stored before the push, because pushRuntimeOptions sends the member and not the local value.
    mRuntimeOptions = options;
    if (mNativeHost)
        pushRuntimeOptions();
    emit runtimeVisualizationOptionsChanged();
    qInfo("TROVA DUDA runtime visualization options changed: dispatchProgress=%s parkingCountdown=%s triggerTtc=%s "
          "laneRoute=%s linkRoute=%s pedestrianAreaRoute=%s trajectoryRoute=%s",
          TrovaAutoLogFlag::word(dispatchProgressVisible), TrovaAutoLogFlag::word(parkingCountdownVisible),
          TrovaAutoLogFlag::word(triggerTtcVisible), TrovaAutoLogFlag::word(laneRouteVisible),
          TrovaAutoLogFlag::word(linkRouteVisible), TrovaAutoLogFlag::word(pedestrianAreaRouteVisible),
          TrovaAutoLogFlag::word(trajectoryRouteVisible));
    return true;
}

void TrovaAutoCanvasController::setManualDrivePlacementMode(bool placementArmed, bool inputEnabled)
{
    // Compared before the members are overwritten. The host is told and the canvas state derived
    // even without a change; only the signal depends on it.
    const bool changed = placementArmed != mManualDrivePlacementArmed || inputEnabled != mManualDriveInputEnabled;
    mManualDrivePlacementArmed = placementArmed;
    mManualDriveInputEnabled = inputEnabled;
    if (mNativeHost)
        mNativeHost->setManualDrivePlacementMode(placementArmed, inputEnabled);
    if (!mReplayActive)
        deriveCanvasState();
    // Neither flag has a property of its own here, so snapshotChanged serves as the notice.
    if (changed)
        emit snapshotChanged();
}

void TrovaAutoCanvasController::setBusinessRouteOverlayVisible(bool visible)
{
    if (visible == mBusinessRouteOverlayVisible)
        return;
    mBusinessRouteOverlayVisible = visible;
    if (mNativeHost)
        mNativeHost->setBusinessRouteOverlayVisible(visible);
}

void TrovaAutoCanvasController::setSignalLampBindingModeActive(bool active)
{
    if (active == mSignalLampBindingModeActive)
        return;
    mSignalLampBindingModeActive = active;
    if (mNativeHost)
        mNativeHost->setSignalLampBindingModeActive(active);
    emit signalLampBindingModeChanged();
}

void TrovaAutoCanvasController::setSignalLampBindingItems(const QVariantList &items)
{
    // There is no comparison here, so each call replaces the list and pushes it, whether or not
    // the binding mode is active.
    mSignalLampBindingItems = items;
    if (mNativeHost)
        mNativeHost->setSignalLampBindingItems(items);
}

bool TrovaAutoCanvasController::fitNetworkInView()
{
    return mNativeHost && mNativeHost->fitNetwork();
}

bool TrovaAutoCanvasController::fitSelectedSceneInView(const QString &sceneId)
{
    // Only the scene chosen as the filter can be fitted. The empty id is refused separately, since
    // it would equal the cleared key when no scene is selected.
    if (sceneId.isEmpty() || sceneId != mSelectedSceneKey || !mNativeHost)
        return false;
    const bool fitted = mNativeHost->fitSceneRect();
    qInfo("TROVA DUDA selected scene route fit: scene=%s fitted=%s", qUtf8Printable(sceneId),
          TrovaAutoLogFlag::word(fitted));
    return fitted;
}

bool TrovaAutoCanvasController::locateRuntimeVehicle(const QString &vehicleId)
{
    // The tests run left to right, so an empty id never reaches the host and gives false, as a
    // missing host does.
    return mNativeHost && !vehicleId.isEmpty() && mNativeHost->locateRuntimeVehicle(vehicleId);
}

void TrovaAutoCanvasController::locateSignalController(qlonglong controllerId)
{
    // Ids start at 1; 0 and negative values are ignored silently, and locateSignalLamp keeps the
    // same bound.
    if (controllerId >= 1 && mNativeHost)
        mNativeHost->locateSignalController(controllerId);
}

void TrovaAutoCanvasController::locateSignalLamp(qlonglong signalLampId)
{
    if (signalLampId >= 1 && mNativeHost)
        mNativeHost->locateSignalLamp(signalLampId);
}

qlonglong TrovaAutoCanvasController::hitTestTrigger(double sceneX, double sceneY, qlonglong sceneId) const
{
    return mNativeHost ? mNativeHost->hitTestTrigger(sceneX, sceneY, sceneId) : 0;
}
