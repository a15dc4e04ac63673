/*
 * Ties the workspace's parts together and answers the page on their behalf. Host data enters
 * through refreshFromWorkspaceSnapshot, takeRunData and the project methods, which hand it to the
 * parts in a fixed order, and the parts' signals are passed on as the controller's own. The shared
 * state lies in mContext: the project path, session token, run generation, run state, selected
 * scene and draft, and pointers to the service and the canvas, which may be null. The order of
 * calls matters because later steps read what earlier ones have stored there.
 */
#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoDraftRecord.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoModelParameterFields.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoRouteHostCalls.h"
#include "TrovaAutoSignalCards.h"
#include "TrovaAutoWorkspaceSnapshot.h"

// The front: the parts' signals as the page's, their reactions to each
// other, the canvas's requests, and the snapshots and projects handed to
// the parts in order.

TrovaAutoWorkspaceController::TrovaAutoWorkspaceController(QObject *parent)
    : QObject(parent)
{
    // Relays are connected before the parts' reactions, and Qt calls direct connections in the
    // order they were made. For a signal used by both, such as the editing part's
    // editorDataChanged, the page hears of the change before the configuration follows it.
    relaySignals();
    using Self = TrovaAutoWorkspaceController;
    connect(this, &Self::workspaceSnapshotChanged, this, &Self::externalCommunicationItemsChanged);
    // These connections chain the controller's own signals, so whatever emits sceneDraftChanged
    // need not also announce the controls, the save state and the change counts.
    connect(this, &Self::sceneDraftChanged, this, &Self::simulationControlsChanged);
    connect(this, &Self::sceneDraftChanged, this, &Self::sceneSaveStateChanged);
    connect(this, &Self::sceneDraftChanged, this, &Self::sceneChangeStatsChanged);
    // The canvas is looked up at each change and not captured, because it can be set, replaced or
    // taken away after construction.
    connect(this, &Self::sceneDraftChanged, this, [this] {
        if (TrovaAutoCanvasController *canvas = mContext.canvas())
            canvas->setSceneDraft(mContext.sceneDraft());
    });
    connect(this, &Self::workspaceSnapshotChanged, this, &Self::sceneChangeStatsChanged);
    connect(this, &Self::signalPlanSummaryChanged, this, &Self::sceneChangeStatsChanged);
    // Covers changes while a canvas is attached; one attached later gets the current lamps in
    // setCanvasController.
    connect(&mEditing, &TrovaAutoSceneEditing::signalPlanSummaryChanged, this, [this] {
        if (TrovaAutoCanvasController *canvas = mContext.canvas())
            canvas->setSignalLampBindingItems(mEditing.signalPlanSummary().value(QStringLiteral("lamps")).toList());
    });
    connectParts();
}

// The parts and their timers go with the object; the service and the
// canvas controller belong to the UI bridge.
TrovaAutoWorkspaceController::~TrovaAutoWorkspaceController() = default;

// What one part's change asks of another.
void TrovaAutoWorkspaceController::connectParts()
{
    using Self = TrovaAutoWorkspaceController;
    using EditCommands = TrovaAutoEditCommands;
    connect(&mDrafts, &TrovaAutoSceneDrafts::signalPlanWanted, &mEditCommands, &EditCommands::requestSignalPlan);
    connect(&mSelection, &TrovaAutoSceneSelection::signalPlanWanted, &mEditCommands,
            &EditCommands::requestSignalPlan);
    connect(&mRouteCommit, &TrovaAutoRouteCommit::signalPlanWanted, &mEditCommands,
            &EditCommands::requestSignalPlan);
    connect(&mSelection, &TrovaAutoSceneSelection::editorDataWanted, &mEntries,
            &TrovaAutoEditEntries::refreshEditorData);
    connect(&mSelection, &TrovaAutoSceneSelection::routeToolWanted, &mRoutes,
            [this](const QString &kind, const QString &level) { mRoutes.startRouteCreation(kind, level, false); });

    // A run's events: the results stop calculating the last run's
    // evaluation, the panels show the monitor, the run data reach the parts.
    using Runs = TrovaAutoRunControl;
    // The communication tab is left only when the mode is no longer live: with that tab open, a
    // switch away from live shows the metrics, while another open tab stays as it is.
    connect(&mRuns, &Runs::modeSwitched, &mPanels, [this] {
        if (mRuns.simulationMode() != QLatin1String(TrovaAutoHostProtocol::RunMode::Live)
            && mPanels.monitorTab() == QLatin1String("communication"))
            mPanels.setMonitorTab(QStringLiteral("metrics"));
    });
    // Three stages of a start lead to the same slot, so takeRunStart may be called more than once
    // for one run and must bear the repetition.
    connect(&mRunStart, &TrovaAutoRunStart::startRequested, &mResults, &TrovaAutoRunResults::takeRunStart);
    connect(&mRuns, &Runs::startSent, &mResults, &TrovaAutoRunResults::takeRunStart);
    connect(&mRuns, &Runs::simulationStartConfirmed, &mResults, &TrovaAutoRunResults::takeRunStart);
    connect(&mRuns, &Runs::replayRequested, &mResults, &TrovaAutoRunResults::requestReplayCommand);
    connect(&mRunCommands, &TrovaAutoRunCommands::runDataArrived, this, &Self::takeRunData);
    connect(&mRunCommands, &TrovaAutoRunCommands::monitorWanted, &mPanels,
            [this] { mPanels.setRightTab(QStringLiteral("monitor")); });

    connect(&mConfiguration, &TrovaAutoWorkspaceConfiguration::resultOutputDirectoryChosen, &mResults,
            &TrovaAutoRunResults::rebuildEvaluationArchiveList);
    connect(&mConfiguration, &TrovaAutoWorkspaceConfiguration::runtimeMonitoringToggled, &mMonitors,
            &TrovaAutoRunMonitors::resetRunData);
    // A selected scene's editor data holds its basic properties too: read
    // anew with the network's settings just saved.
    connect(&mConfiguration, &TrovaAutoWorkspaceConfiguration::runSettingsSaved, &mEditing,
            [this](const QVariantMap &networkEditorData) {
                // The data just saved are the network's. They can be taken as they are only while
                // no scene is selected; otherwise they would replace the scene's own data in the
                // editor.
                if (mContext.selectedSceneId().isEmpty())
                    mEditing.takeEditorData(networkEditorData);
                else
                    mEntries.refreshEditorData();
            });
    connect(&mEditing, &TrovaAutoSceneEditing::editorDataChanged, &mConfiguration,
            [this] { mConfiguration.followSimulationAccuracy(mEditing.simulationAccuracy()); });
    connect(&mFileCommands, &TrovaAutoFileCommands::networkOpened, this, &Self::takeOpenedNetwork);
    connect(&mFileCommands, &TrovaAutoFileCommands::newNetworkMade, &mProject,
            [this] { mProject.setActivePlatform(QStringLiteral("CorvexCompatActive")); });
    connect(&mFileCommands, &TrovaAutoFileCommands::networkSaved, &mChanges,
            &TrovaAutoSceneChanges::captureSceneElementBaseline);
    connect(&mProject, &TrovaAutoWorkspaceProject::snapshotForgotten, &mEditing,
            &TrovaAutoSceneEditing::resetSceneValidationSummary);
    // A project switch makes the request alone and leaves the scheduling to the next full
    // snapshot; here both steps follow at once, the request first.
    connect(&mProject, &TrovaAutoWorkspaceProject::workbenchReturned, &mValidation, [this] {
        mValidation.requestValidation();
        mValidation.scheduleValidation();
    });
    connect(&mSceneSave, &TrovaAutoSceneSave::sceneRenamed, &mLibrary, &TrovaAutoSceneLibrary::renameSceneRow);
}

// Several part signals can share one page signal: sceneSaveStateChanged comes from the selected
// scene's key, from the history and, through the constructor, from the draft. A listener therefore
// learns that a value may have changed, not which part changed it. A new part signal reaches the
// page only when it is connected here or in the constructor.
void TrovaAutoWorkspaceController::relaySignals()
{
    using Self = TrovaAutoWorkspaceController;
    using Context = TrovaAutoWorkspaceContext;
    connect(&mContext, &Context::projectStateChanged, this, &Self::projectStateChanged);
    connect(&mContext, &Context::currentProjectPathChanged, this, &Self::currentProjectPathChanged);
    connect(&mContext, &Context::currentProjectNameChanged, this, &Self::currentProjectNameChanged);
    connect(&mContext, &Context::fileCommandBusyChanged, this, &Self::fileCommandBusyChanged);
    connect(&mContext, &Context::sceneStateChanged, this, &Self::sceneStateChanged);
    connect(&mContext, &Context::currentSceneNameChanged, this, &Self::currentSceneNameChanged);
    connect(&mContext, &Context::selectedSceneChanged, this, &Self::selectedSceneChanged);
    connect(&mContext, &Context::selectedSceneKeyChanged, this, &Self::sceneSaveStateChanged);
    connect(&mContext, &Context::sceneDraftChanged, this, &Self::sceneDraftChanged);
    // The outline follows both the draft and its cards, which have signals of their own.
    connect(&mContext, &Context::sceneDraftChanged, this, &Self::sceneDraftOutlineChanged);
    connect(&mContext, &Context::sceneDraftCardsChanged, this, &Self::sceneDraftOutlineChanged);

    connect(&mMessages, &TrovaAutoWorkspaceMessages::userMessageChanged, this, &Self::userMessageChanged);
    connect(&mMessages, &TrovaAutoWorkspaceMessages::operationLogTextChanged, this, &Self::operationLogTextChanged);
    connect(&mHistory, &TrovaAutoSceneHistory::historyChanged, this, &Self::autoHistoryChanged);
    connect(&mHistory, &TrovaAutoSceneHistory::historyChanged, this, &Self::sceneSaveStateChanged);
    connect(&mPanels, &TrovaAutoWorkspacePanels::rightTabChanged, this, &Self::rightTabChanged);
    connect(&mPanels, &TrovaAutoWorkspacePanels::monitorTabChanged, this, &Self::monitorTabChanged);
    connect(&mPanels, &TrovaAutoWorkspacePanels::participantSubTabChanged, this, &Self::participantSubTabChanged);
    connect(&mPanels, &TrovaAutoWorkspacePanels::elementSubTabChanged, this, &Self::elementSubTabChanged);
    connect(&mProject, &TrovaAutoWorkspaceProject::activePlatformChanged, this, &Self::activePlatformChanged);
    connect(&mProject, &TrovaAutoWorkspaceProject::projectSummaryChanged, this, &Self::projectSummaryChanged);
    // The busy flag lives in the context and its text in the file commands; both use one page
    // signal, so a new text is announced even while the flag stays the same.
    connect(&mFileCommands, &TrovaAutoFileCommands::fileCommandBusyTextChanged, this, &Self::fileCommandBusyChanged);
    connect(&mConfiguration, &TrovaAutoWorkspaceConfiguration::resultOutputConfigChanged, this,
            &Self::resultOutputConfigChanged);

    using Library = TrovaAutoSceneLibrary;
    connect(&mLibrary, &Library::sceneTypeFilterChanged, this, &Self::sceneTypeFilterChanged);
    connect(&mLibrary, &Library::sceneSearchTextChanged, this, &Self::sceneSearchTextChanged);
    connect(&mLibrary, &Library::sceneSearchCountsChanged, this, &Self::sceneSearchCountsChanged);
    connect(&mLibrary, &Library::continuousSceneFeatureEnabledChanged, this,
            &Self::continuousSceneFeatureEnabledChanged);
    connect(&mSelection, &TrovaAutoSceneSelection::selectionControlsChanged, this, &Self::simulationControlsChanged);

    using Editing = TrovaAutoSceneEditing;
    connect(&mEditing, &Editing::editorDataChanged, this, &Self::editorDataChanged);
    connect(&mEditing, &Editing::signalPlanSummaryChanged, this, &Self::signalPlanSummaryChanged);
    connect(&mEditing, &Editing::sceneValidationSummaryChanged, this, &Self::sceneValidationSummaryChanged);
    connect(&mEditing, &Editing::sceneValidationFinished, this, &Self::sceneValidationFinished);
    connect(&mEditing, &Editing::participantTrajectoryImportSummaryChanged, this, [this] {
        const QVariantMap summary = mEditing.participantTrajectoryImportSummary();
        // The preview rows are filled before the signal below is emitted, so a page that reads
        // them in its handler finds the rows of this summary. A summary that is already imported
        // leaves the rows alone.
        if (!summary.value(QStringLiteral("imported")).toBool())
            mTrajectoryPreviewRows.showSummary(summary);
        emit participantTrajectoryImportSummaryChanged();
    });
    connect(&mEditing, &Editing::modelParameterConfigChanged, this, &Self::modelParameterConfigChanged);
    connect(&mEditCommands.trajectoryRead(), &TrovaAutoTrajectoryRead::progressChanged, this,
            &Self::trajectoryReadProgressChanged);
    connect(&mTrajectoryFiles, &TrovaAutoTrajectoryFiles::sampleReported, this,
            &Self::externalTrajectorySampleReported);
    connect(&mValidation, &TrovaAutoNetworkValidation::networkDependencyValidationFinished, this,
            &Self::networkDependencyValidationFinished);
    connect(&mChanges, &TrovaAutoSceneChanges::sceneChangeStatsChanged, this, &Self::sceneChangeStatsChanged);

    using Runs = TrovaAutoRunControl;
    connect(&mRuns, &Runs::simulationStateChanged, this, &Self::simulationStateChanged);
    connect(&mRuns, &Runs::simulationModeChanged, this, &Self::simulationModeChanged);
    connect(&mRuns, &Runs::simulationBusyChanged, this, &Self::simulationBusyChanged);
    connect(&mRuns, &Runs::simulationControlsChanged, this, &Self::simulationControlsChanged);
    connect(&mRuns, &Runs::simulationStartConfirmed, this, &Self::simulationStartConfirmed);
    connect(&mAssignments, &TrovaAutoEgoAssignments::liveRunEgosChanged, this,
            &Self::externalCommunicationItemsChanged);
    connect(&mRunStart, &TrovaAutoRunStart::externalEgoItemsReplaced, this, &Self::externalCommunicationItemsChanged);
    using Monitors = TrovaAutoRunMonitors;
    connect(&mMonitors, &Monitors::selectedRuntimeEventChanged, this, &Self::selectedRuntimeEventChanged);
    connect(&mMonitors, &Monitors::selectedVehicleMetricChanged, this, &Self::selectedVehicleMetricChanged);
    connect(&mMonitors, &Monitors::triggerTtcItemsChanged, this, &Self::triggerTtcItemsChanged);
    connect(&mMonitors, &Monitors::continuousRuntimeChanged, this, &Self::continuousRuntimeChanged);
    connect(&mMonitors, &Monitors::runtimeEventFilterChanged, this, &Self::runtimeEventFilterChanged);
    using Vehicles = TrovaAutoVehiclesUnderTest;
    connect(&mVehicles, &Vehicles::aiGatewayStatusChanged, this, &Self::aiGatewayStatusChanged);
    connect(&mVehicles, &Vehicles::egoConfigSummaryChanged, this, &Self::egoConfigSummaryChanged);
    connect(&mVehicles, &Vehicles::egoExternalControlSummaryChanged, this, &Self::egoExternalControlSummaryChanged);
    connect(&mVehicles, &Vehicles::manualDriveStateChanged, this, &Self::manualDriveStateChanged);
    connect(&mVehicles, &Vehicles::externalCommunicationItemsChanged, this, &Self::externalCommunicationItemsChanged);
    connect(&mVehicles, &Vehicles::communicationRefreshSecondsAccepted, this, &Self::resultOutputConfigChanged);
    using Results = TrovaAutoRunResults;
    connect(&mResults, &Results::evaluationResultChanged, this, &Self::evaluationResultChanged);
    connect(&mResults, &Results::evaluationCalculatingChanged, this, &Self::evaluationCalculatingChanged);
    connect(&mResults, &Results::evaluationCompleted, this, &Self::evaluationCompleted);
    connect(&mResults, &Results::replayStateChanged, this, &Self::replayStateChanged);
    connect(&mResults, &Results::replayArchiveChanged, this, &Self::replayArchiveChanged);
    connect(&mResults, &Results::replayControlsChanged, this, &Self::simulationControlsChanged);
}

void TrovaAutoWorkspaceController::setProjectOpenService(TrovaAutoProjectOpenService *service)
{
    TrovaAutoProjectOpenService *previous = mContext.service();
    if (previous == service)
        return;
    // The connection below has this object as its context, so this call removes it too. Without it
    // a replaced service would go on setting the busy text.
    if (previous)
        disconnect(previous, nullptr, this, nullptr);
    mContext.setService(service);
    if (!service)
        return;
    connect(service, &TrovaAutoProjectOpenService::workspaceNetworkOpenStarted, this,
            [this] { mFileCommands.setFileCommandBusyText(QStringLiteral("正在打开路网")); });
}

void TrovaAutoWorkspaceController::setCanvasController(TrovaAutoCanvasController *canvas)
{
    TrovaAutoCanvasController *previous = mContext.canvas();
    if (previous == canvas)
        return;
    // The canvas connections below, lambdas included, have this object as receiver, so one call
    // drops them together. Without it a replaced canvas could still add route points, move
    // obstacles and send driving keys.
    if (previous)
        disconnect(previous, nullptr, this, nullptr);
    mContext.setCanvas(canvas);
    if (canvas) {
        mConfiguration.loadSimulationConfig();
        // A canvas attached now has missed the earlier change signals, so the draft here and the
        // lamps below are handed over directly.
        canvas->setSceneDraft(mContext.sceneDraft());
        using Canvas = TrovaAutoCanvasController;
        connect(canvas, &Canvas::routeDraftChanged, this, &TrovaAutoWorkspaceController::simulationControlsChanged);
        connect(canvas, &Canvas::runtimeVehicleMetricRequested, this,
                [this](const QString &vehicleId) { mMonitors.showRuntimeVehicleMetric(vehicleId); });
        connect(canvas, &Canvas::routePointRequested, this,
                [this](double x, double y) { mRoutes.handleCanvasRoutePoint(x, y); });
        connect(canvas, &Canvas::routePointRejected, this,
                [this](const QString &message) { mRoutes.handleCanvasRoutePointRejected(message); });
        connect(canvas, &Canvas::obstacleMoveRequested, this,
                [this](qlonglong id, double dx, double dy) { mParticipants.handleCanvasObstacleMove(id, dx, dy); });
        connect(canvas, &Canvas::manualDrivePointRequested, this,
                [this](double x, double y, bool secondSlot) { mVehicles.placeManualDriveVehicle(x, y, secondSlot); });
        connect(canvas, &Canvas::manualDriveKeyChanged, this,
                [this](int key, bool pressed) { mVehicles.sendManualDriveKey(key, pressed); });
        connect(canvas, &Canvas::manualDriveCancelRequested, this, [this] { mVehicles.cancelManualDriveFromCanvas(); });
        connect(canvas, &Canvas::manualDriveFocusLost, this, [this] { mVehicles.neutralizeManualDriveFromCanvas(); });
        // Passes the state its present value on purpose, so that the setter runs once with the new
        // canvas in the context.
        mVehicles.setManualDriveState(mVehicles.manualDriveState());
        canvas->setSignalLampBindingItems(mEditing.signalPlanSummary().value(QStringLiteral("lamps")).toList());
        mPanels.updateSignalLampBindingMode();
    }
    // Also emitted when the canvas is taken away, because the controls follow its route draft.
    emit simulationControlsChanged();
}

// The entry for valid and invalid snapshots alike. An invalid one is not simply skipped: it is
// reported and, when it was a full one, empties the lists.
void TrovaAutoWorkspaceController::refreshFromWorkspaceSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    if (snapshot.valid)
        refreshFromValidSnapshot(snapshot);
    else
        refreshFromInvalidSnapshot(snapshot);
}

void TrovaAutoWorkspaceController::refreshFromInvalidSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    // The project part reports the trouble and decides whether to go on. After a failed runtime
    // refresh the library stays as it was; after a failed full snapshot the lists below are
    // emptied.
    if (!mProject.takeInvalidSnapshot(snapshot))
        return;
    mMonitors.resetRunData();
    mLibrary.clearLists();
    mEditing.clearScene();
    mVehicles.takeExternalEgoItems({});
    mMonitors.clearRuntime();
    // The library tree is not rebuilt here, so the page keeps its rows until a valid full snapshot
    // replaces them, although the lists behind them are empty.
    emit workspaceSnapshotChanged();
}

// Full snapshots bring the library, the scene's objects and the history;
// every snapshot brings the run, its monitors and its result.
void TrovaAutoWorkspaceController::refreshFromValidSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    // Asked before anything is taken and used at the end, so that recovery is judged by the state
    // in which the last snapshot left the project.
    const bool restored = mProject.validSnapshotRestores();
    // The session and the run are stored first, so that a part which looks them up while taking
    // its data finds this snapshot's numbers and not those of the one before.
    mContext.setProjectSessionToken(snapshot.projectSessionToken);
    mContext.setRunGeneration(snapshot.run.runGeneration);
    mMonitors.takeRuntime(snapshot);
    // An empty map leaves the known state in place; a project switch resets it by passing an empty
    // map to the setter directly.
    if (!snapshot.run.manualDrive.isEmpty())
        mVehicles.setManualDriveState(snapshot.run.manualDrive);
    // The run's own state is not taken yet at this point, so the answer is kept and handed back to
    // the results after takeRunState.
    const std::optional<bool> finalizing = mResults.takeResult(snapshot, mRuns.startPending());
    if (!snapshot.runtimeRefresh) {
        mLibrary.takeLibrary(snapshot.library);
        mEditing.takeScene(snapshot.scene);
        mVehicles.takeExternalEgoItems(snapshot.run.externalEgoItems);
        // Follows takeScene, so the capture sees the obstacles of this snapshot.
        mChanges.captureObstaclesOnce();
        mHistory.apply(snapshot.scene.autoHistory);
        // The lists are in place now, but the network, the run state and the tree rows come
        // further down, so a listener must not expect those to be current. A runtime refresh does
        // not emit this signal.
        emit workspaceSnapshotChanged();
    }
    mProject.takeNetwork(snapshot.network);
    if (!snapshot.runtimeRefresh)
        mValidation.scheduleValidation();
    mEditCommands.requestSignalPlanOnce();

    mRuns.takeRunMode(snapshot.run);
    // takeRunState may replace the state, so the old one is remembered here; the comparison below
    // tells the monitors whether this snapshot changed it.
    const TrovaAutoStateWords::Run previousState = mContext.simulationState();
    mRuns.takeRunState(snapshot.run);
    // Tests whether there is an answer, not whether it is true: a stored false is passed on as
    // well, while an empty optional leaves the results alone.
    if (finalizing)
        mResults.keepCalculating(*finalizing);
    // Runs after the mode and the state have been taken, so the texts handed over describe the run
    // as this snapshot reports it.
    mMonitors.rebuildIfDue(snapshot, mContext.simulationState() != previousState,
                           {mRuns.simulationModeText(), mRuns.simulationStatusText(), mEditing.editorData(),
                            mContext.selectedSceneId()});
    // A runtime refresh ends here: its library was not taken, so rebuilding the rows would be work
    // without a change.
    if (snapshot.runtimeRefresh) {
        mProject.finishValidSnapshot(snapshot, restored);
        return;
    }
    mLibrary.rebuildSceneRows();
    mLibrary.rebuildSceneLibraryTree(false);
    mProject.finishValidSnapshot(snapshot, restored);
    mLibrary.noteRead();
}

// A run command's answer as a snapshot would bring the run: the run
// generation it names and the trigger warnings of that run first, the
// manual driving (its availability follows the state the run had) and the
// continuous progress, then the run's state.
void TrovaAutoWorkspaceController::takeRunData(const QVariantMap &data)
{
    // An answer without run data must not pass as a run with default values, so nothing is
    // touched.
    if (data.isEmpty())
        return;
    mRuns.takeRunGeneration(data);
    // The generation is read back from the context, so takeRunGeneration has to come first;
    // otherwise the warnings would be matched with the run before.
    mMonitors.takeRunWarnings(data, mContext.runGeneration());
    mVehicles.takeRunData(data);
    mMonitors.takeRunProgress(data);
    mRuns.applyRunData(data);
}

// Gives an empty string for a row that is ready and the text of the refusal for one that is not.
// What counts as ready depends on the selected scene, which is told apart by its key:
// "continuous:1" is a continuous scene, "scene:1" a fragment.
QString TrovaAutoWorkspaceController::liveSimulationEgoAssignmentRowProblem(const QVariantMap &row) const
{
    const bool continuous =
        selectedSceneId().startsWith(QLatin1String(TrovaAutoHostProtocol::SceneLibraryWord::ContinuousPrefix));
    return TrovaAutoEgoAssignments::rowReady(row, continuous) ? QString()
                                                               : TrovaAutoEgoAssignments::routelessRowRefusal(row);
}

// Needs the service in the context, since it reads the snapshot from it. There are three cases: a
// valid snapshot fills the parts and the canvas, one with an error text goes the same way so that
// the error is shown, and one with neither has nothing to show yet, so only the canvas changes, to
// its loading state.
void TrovaAutoWorkspaceController::takeOpenedNetwork(const QString &projectPath)
{
    TrovaAutoCanvasController *canvas = mContext.canvas();
    const TrovaAutoWorkspaceSnapshot snapshot = mContext.service()->currentSnapshot();
    if (snapshot.valid || !snapshot.errorText.isEmpty()) {
        // The parts take the snapshot before the canvas does, so the canvas is drawn when the
        // controller's state already belongs to the new network.
        refreshFromWorkspaceSnapshot(snapshot);
        if (canvas)
            canvas->setWorkspaceSnapshot(snapshot);
    } else if (canvas) {
        canvas->beginWorkspaceLoading(projectPath);
    }
}

// Every part starts the project afresh, in the order in which they follow
// each other: the project's path and history first, the library and the
// editing state, the run, idle in preview, and then the results: a run
// that goes back to idle would otherwise calculate its evaluation again.
// A project opened again on the same path keeps no result either.
void TrovaAutoWorkspaceController::handleProjectSwitched(const QString &projectPath)
{
    // Remembered because only another path makes the start be forgotten and the configuration be
    // read again further down; the other steps also run when the same project is opened again.
    const bool pathChanged = mProject.switchTo(projectPath);
    mChanges.clear();
    // Only the request is made here. The next valid full snapshot schedules the validation, once
    // it has brought the network.
    mValidation.requestValidation();
    mHistory.apply(QVariantMap());
    mHistoryCommands.forgetTransactions();
    mDrafts.forgetDraftHiddenRoutes();
    if (TrovaAutoCanvasController *canvas = mContext.canvas())
        canvas->beginWorkspaceLoading(projectPath);
    // Both numbers stay 0 until the first valid snapshot of the project sets them, so those of the
    // old project do not linger.
    mContext.setProjectSessionToken(0);
    mContext.setRunGeneration(0);
    mVehicles.setManualDriveState(QVariantMap());
    mAssignments.clearLiveRunEgoRecord();
    mProject.openProject(projectPath);
    if (pathChanged) {
        mRuns.forgetStart();
        mConfiguration.reload();
    }

    // The selection goes before the rows it refers to, which are dropped further down.
    mSelection.clearSceneSelection();
    mLibrary.resetForProject();
    // The empty text means that there is no error: the summary then says that the project is open
    // and waiting for its snapshot.
    mProject.forgetSnapshot(QString());
    mEditing.resetSignalPlanSummary();
    mEditing.resetTrajectoryImportSummary();
    mVehicles.resetSummaries();
    mEditing.resetBasicPropertiesData();
    mMonitors.resetRunData();
    mMessages.resetEventLog();
    mRuns.resetLoggedState();
    mResults.resetReplayState(QStringLiteral("项目已切换，回放缓存已清空。"));

    // Unlike an invalid snapshot, which clears the lists and leaves the shown rows, a switch
    // removes the rows too, so the page's list is empty until the first full snapshot arrives.
    mLibrary.forgetRows();
    mEditing.clearScene();
    mVehicles.takeExternalEgoItems({});
    mMonitors.clearRuntime();
    emit workspaceSnapshotChanged();

    const TrovaAutoProjectOpenService *service = mContext.service();
    // Without a service, or when the service reports a negative time, the opening is logged with 0
    // ms, which appears as "0.000s".
    mProject.announceOpened(service ? qMax<qint64>(0, service->lastOpenElapsedMs()) : 0);
    mRuns.resetForProject();
    mResults.resetForProject();
    mVehicles.startStatusRefresh();
}

void TrovaAutoWorkspaceController::handleProjectIdentityRefreshed(const QString &projectPath)
{
    // Refuses a path without a file name, such as "/projects/". Otherwise the open project goes on
    // under its new path: the library, the selection and the history are not touched, and only the
    // configuration and the archive list are read again.
    if (!mProject.followIdentity(projectPath))
        return;
    mConfiguration.reload();
    mResults.rebuildEvaluationArchiveList();
}

void TrovaAutoWorkspaceController::clearProjectState()
{
    // Leaves no project open, in contrast to a switch, which resets the parts and then announces
    // the next one.
    mContext.setSceneDraft(QVariantMap(), true);
    mDrafts.forgetDraftHiddenRoutes();
    mHistory.clear();
    mEditing.clear();
    mValidation.clear();
    mChanges.clear();
    mVehicles.clear();
    mAssignments.clearLiveRunEgoRecord();
    mMonitors.clear();
    mLibrary.clear();
    mMessages.clear();
    mResults.clear();
    mProject.clear();
    // The path goes last, so the parts cleared above can still find the project's path in the
    // context.
    mContext.setProjectPath(QString());
}

// The open draft's fields, read from the record the context holds.
QVariantMap TrovaAutoWorkspaceController::signalCards() const
{
    return TrovaAutoSignalCards::cardsOnly(mEditing.signalPlanSummary());
}

QString TrovaAutoWorkspaceController::sceneDraftName() const
{
    return TrovaAutoDraftRecord(mContext.sceneDraft()).name();
}

QString TrovaAutoWorkspaceController::sceneDraftType() const
{
    return TrovaAutoDraftRecord(mContext.sceneDraft()).draftType();
}

qint64 TrovaAutoWorkspaceController::sceneDraftSourceSceneId() const
{
    return TrovaAutoDraftRecord(mContext.sceneDraft()).sourceSceneId();
}

QVariantList TrovaAutoWorkspaceController::sceneDraftWaypoints(qlonglong routingId) const
{
    return mContext.sceneDraftCards().waypoints(routingId);
}

QVariantList TrovaAutoWorkspaceController::sceneRouteWaypoints(qlonglong routingId) const
{
    TrovaAutoProjectOpenService *service = mContext.service();
    // The points are asked for through the service at each call and not taken from the last
    // snapshot; without a service the list is empty.
    return service ? TrovaAutoRouteHostCalls::routeWaypoints(*service, mContext.selectedSceneId(), routingId)
                   : QVariantList();
}

const TrovaAutoSavedSceneCards &TrovaAutoWorkspaceController::savedSceneCards() const
{
    // Refreshes a member from a const method: the cards are brought up to date with the current
    // lists and selection at each call. The reference returned points to that member, so its
    // content can change with the next call.
    mSavedSceneCards.take(scriptRouteItems(), fragmentSceneItems(), selectedSceneId());
    return mSavedSceneCards;
}

QVariantList TrovaAutoWorkspaceController::externalTrajectoryGroups(qlonglong fragmentSceneId,
                                                                    int participantKind) const
{
    using namespace TrovaAutoHostProtocol;
    QVariantList groups;
    for (const QVariant &entry : mEditing.scene().externalTrajectoryItems) {
        // A copy, so the changes below do not reach the batch held by the editing part.
        QVariantMap batch = entry.toMap();
        if (batch.value(QLatin1String(TrajectoryImport::FragmentSceneId)).toLongLong() != fragmentSceneId
            || batch.value(QLatin1String(TrajectoryImport::ParticipantKind)).toInt() != participantKind)
            continue;
        const QString objects = QLatin1String(TrajectoryImport::Objects);
        // The objects are counted before they are removed. A batch of 300 objects goes out with
        // objectRows 300 and without the list, which keeps the answer small; single objects come
        // from externalTrajectoryObject.
        batch.insert(QStringLiteral("objectRows"), batch.value(objects).toList().size());
        batch.remove(objects);
        groups.append(batch);
    }
    return groups;
}

QVariantMap TrovaAutoWorkspaceController::externalTrajectoryObject(qlonglong batchId, int index) const
{
    using namespace TrovaAutoHostProtocol;
    // The index is a position in the batch's object list, from 0 to objectRows - 1. An index out
    // of range and an unknown batch both give an empty map, so a caller cannot tell them apart.
    for (const QVariant &entry : mEditing.scene().externalTrajectoryItems) {
        const QVariantMap batch = entry.toMap();
        if (batch.value(QLatin1String(TrajectoryImport::Id)).toLongLong() == batchId)
            return batch.value(QLatin1String(TrajectoryImport::Objects)).toList().value(index).toMap();
    }
    return {};
}

bool TrovaAutoWorkspaceController::requestTrajectoryCommand(const QString &commandKey, QVariantMap payload)
{
    using namespace TrovaAutoHostProtocol;
    // A preview lists the rows it replaces as they were, each followed.
    if (commandKey == QLatin1String(Command::TrajectoryPreview))
        mTrajectoryPreviewRows.clearModes();
    // Only the rows whose mode is not the payload's own (none given is
    // following the trajectory).
    QString own = payload.value(QLatin1String(TrajectoryImport::ExecutionMode)).toString();
    if (own.isEmpty())
        own = QLatin1String(TrajectoryWord::TrajectoryFollow);
    // Replaces any list of modes already in the payload. A preview has just cleared the modes, so
    // choices made for the rows of an earlier preview do not travel with it.
    payload.insert(QLatin1String(TrajectoryImport::TrajectoryModes),
                   mTrajectoryPreviewRows.trajectoryModes(
                       payload.value(QLatin1String(TrajectoryImport::ParticipantKind)).toString(), own));
    return requestEditCommand(commandKey, payload);
}

bool TrovaAutoWorkspaceController::requestSimulationCommand(const QString &commandKey)
{
    // Output commands are answered by the results and do not reach the run commands, so for them
    // the returned value is that of the export.
    if (TrovaAutoRunResults::isOutputCommand(commandKey))
        return mResults.exportLatestResultArchive();
    return mRunCommands.requestSimulationCommand(commandKey);
}

QVariantList TrovaAutoWorkspaceController::modelParameterFields(const QString &modelType) const
{
    return TrovaAutoModelParameterFields::fieldItems(modelType);
}

QString TrovaAutoWorkspaceController::modelParameterProblem(const QString &modelType, const QString &key,
                                                            const QVariant &value) const
{
    // Asks the same helper from which modelParameterFields takes its list, so the fields shown and
    // the check of their values are kept in one place.
    return TrovaAutoModelParameterFields::problemOf(modelType, key, value);
}
