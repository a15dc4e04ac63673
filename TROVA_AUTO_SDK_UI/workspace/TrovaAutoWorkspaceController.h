/*
 * Gives the QML page a single QObject to bind to, with the state and the commands behind it held
 * as member objects. A read goes from a property getter straight to the member that holds the
 * value, and the getters keep no cached copy here. A command goes from an invokable to the member
 * that carries it out, and its effect comes back to the page through a change signal, after which
 * QML reads the getters again. So a new value takes three things: a getter, a property, and a
 * signal that is emitted once the member holds the new state. The members are built in declaration
 * order and are handed references to those above them, which makes the order of the private
 * section part of the design.
 */
#pragma once

#include "TrovaAutoContinuousSegments.h"
#include "TrovaAutoEditCommands.h"
#include "TrovaAutoEditEntries.h"
#include "TrovaAutoEgoAssignments.h"
#include "TrovaAutoFileCommands.h"
#include "TrovaAutoHistoryCommands.h"
#include "TrovaAutoNetworkValidation.h"
#include "TrovaAutoRouteCommit.h"
#include "TrovaAutoRouteDrawing.h"
#include "TrovaAutoRunCommands.h"
#include "TrovaAutoRunControl.h"
#include "TrovaAutoRunMonitors.h"
#include "TrovaAutoRunResults.h"
#include "TrovaAutoRunStart.h"
#include "TrovaAutoSavedSceneCards.h"
#include "TrovaAutoSceneChanges.h"
#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoSceneEditing.h"
#include "TrovaAutoSceneHistory.h"
#include "TrovaAutoSceneLibrary.h"
#include "TrovaAutoSceneLibraryCommands.h"
#include "TrovaAutoSceneParticipants.h"
#include "TrovaAutoSceneSave.h"
#include "TrovaAutoSceneSelection.h"
#include "TrovaAutoSignalCardCommit.h"
#include "TrovaAutoSignalPlanFiles.h"
#include "TrovaAutoTrajectoryFiles.h"
#include "TrovaAutoTrajectoryPreviewRows.h"
#include "TrovaAutoVehiclesUnderTest.h"
#include "TrovaAutoWorkspaceConfiguration.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"
#include "TrovaAutoWorkspacePanels.h"
#include "TrovaAutoWorkspaceProject.h"

#include <QObject>

// These three are named here only as pointers or references in parameters, so declarations are
// enough. The part headers above have to be included in full instead, because the parts are
// members held by value and the compiler needs their size.
class TrovaAutoCanvasController;
class TrovaAutoProjectOpenService;
struct TrovaAutoWorkspaceSnapshot;

// The one object behind the QML workspace page: a front over the area parts
// under workspace/<area>/. Each property and invokable forwards to one part;
// the parts own their members, share only the context (project, selected
// scene, open draft, run state) and follow each other's changes through
// signals, and the front relays their signals as the page's. The front
// itself hands each part its slice of every snapshot and takes a project up
// or down in order.
class TrovaAutoWorkspaceController : public QObject
{
    Q_OBJECT

    // Core, project, selection, tabs and the snapshot's lists.
    Q_PROPERTY(QString activePlatform READ activePlatform NOTIFY activePlatformChanged)
    Q_PROPERTY(QString projectState READ projectState NOTIFY projectStateChanged)
    Q_PROPERTY(QString sceneState READ sceneState NOTIFY sceneStateChanged)
    Q_PROPERTY(QString fileCommandBusyText READ fileCommandBusyText NOTIFY fileCommandBusyChanged)
    Q_PROPERTY(QString rightTab READ rightTab NOTIFY rightTabChanged)
    Q_PROPERTY(bool selectedSceneDirty READ selectedSceneDirty NOTIFY sceneSaveStateChanged)
    Q_PROPERTY(QString sceneSaveState READ sceneSaveState NOTIFY sceneSaveStateChanged)
    Q_PROPERTY(QString currentProjectName READ currentProjectName NOTIFY currentProjectNameChanged)
    Q_PROPERTY(QString currentProjectPath READ currentProjectPath NOTIFY currentProjectPathChanged)
    Q_PROPERTY(QString currentSceneName READ currentSceneName NOTIFY currentSceneNameChanged)
    Q_PROPERTY(QString monitorTab READ monitorTab NOTIFY monitorTabChanged)
    Q_PROPERTY(bool continuousSceneFeatureEnabled READ continuousSceneFeatureEnabled NOTIFY
                   continuousSceneFeatureEnabledChanged)
    Q_PROPERTY(QString selectedSceneId READ selectedSceneId NOTIFY selectedSceneChanged)
    Q_PROPERTY(QString currentSceneType READ currentSceneType NOTIFY selectedSceneChanged)
    Q_PROPERTY(QString currentSceneStatus READ currentSceneStatus NOTIFY selectedSceneChanged)
    Q_PROPERTY(QString currentSceneSummary READ currentSceneSummary NOTIFY selectedSceneChanged)
    Q_PROPERTY(QString currentSceneWarningLevel READ currentSceneWarningLevel NOTIFY selectedSceneChanged)
    Q_PROPERTY(QString projectSummary READ projectSummary NOTIFY projectSummaryChanged)
    Q_PROPERTY(QVariantList signalItems READ signalItems NOTIFY workspaceSnapshotChanged)
    Q_PROPERTY(QVariantList obstacleItems READ obstacleItems NOTIFY workspaceSnapshotChanged)
    Q_PROPERTY(QVariantList scriptRouteItems READ scriptRouteItems NOTIFY workspaceSnapshotChanged)
    Q_PROPERTY(QVariantList fragmentSceneItems READ fragmentSceneItems NOTIFY workspaceSnapshotChanged)
    Q_PROPERTY(QVariantList sceneFolderItems READ sceneFolderItems NOTIFY workspaceSnapshotChanged)
    Q_PROPERTY(QVariantList scenePlacementItems READ scenePlacementItems NOTIFY workspaceSnapshotChanged)
    Q_PROPERTY(QVariantList fragmentRevisionItems READ fragmentRevisionItems NOTIFY workspaceSnapshotChanged)
    Q_PROPERTY(QVariantList continuousSceneItems READ continuousSceneItems NOTIFY workspaceSnapshotChanged)
    Q_PROPERTY(QVariantList sceneSectionTypeItems READ sceneSectionTypeItems NOTIFY workspaceSnapshotChanged)
    Q_PROPERTY(QVariantList externalTrajectoryItems READ externalTrajectoryItems NOTIFY workspaceSnapshotChanged)
    Q_PROPERTY(
        QVariantList externalTrajectoryTargetItems READ externalTrajectoryTargetItems NOTIFY workspaceSnapshotChanged)
    Q_PROPERTY(QVariantList standaloneRouteItems READ standaloneRouteItems NOTIFY workspaceSnapshotChanged)
    Q_PROPERTY(QVariantList triggerTtcItems READ triggerTtcItems NOTIFY triggerTtcItemsChanged)
    Q_PROPERTY(QVariantMap continuousRuntimeData READ continuousRuntimeData NOTIFY continuousRuntimeChanged)
    Q_PROPERTY(QVariantList externalEgoItems READ externalEgoItems NOTIFY externalCommunicationItemsChanged)

    // Scene library.
    Q_PROPERTY(QAbstractListModel *sceneModel READ sceneModel CONSTANT)
    Q_PROPERTY(QString sceneTypeFilter READ sceneTypeFilter NOTIFY sceneTypeFilterChanged)
    Q_PROPERTY(QString sceneSearchText READ sceneSearchText NOTIFY sceneSearchTextChanged)
    Q_PROPERTY(int sceneSearchResultCount READ sceneSearchResultCount NOTIFY sceneSearchCountsChanged)
    Q_PROPERTY(int sceneSearchTotalCount READ sceneSearchTotalCount NOTIFY sceneSearchCountsChanged)

    // Operation log, user message, file commands, result output.
    Q_PROPERTY(QAbstractListModel *operationLogModel READ operationLogModel CONSTANT)
    Q_PROPERTY(int operationLogTextRevision READ operationLogTextRevision NOTIFY operationLogTextChanged)
    Q_PROPERTY(QString lastUserMessage READ lastUserMessage NOTIFY userMessageChanged)
    Q_PROPERTY(QString lastUserMessageLevel READ lastUserMessageLevel NOTIFY userMessageChanged)
    Q_PROPERTY(bool fileCommandBusy READ fileCommandBusy NOTIFY fileCommandBusyChanged)
    Q_PROPERTY(QVariantMap resultOutputConfig READ resultOutputConfig NOTIFY resultOutputConfigChanged)

    // Runs and results.
    Q_PROPERTY(QString simulationState READ simulationState NOTIFY simulationStateChanged)
    Q_PROPERTY(QString simulationMode READ simulationMode NOTIFY simulationModeChanged)
    Q_PROPERTY(QString simulationModeText READ simulationModeText NOTIFY simulationControlsChanged)
    Q_PROPERTY(QString simulationStatusText READ simulationStatusText NOTIFY simulationControlsChanged)
    Q_PROPERTY(int simulationFps READ simulationFps NOTIFY simulationControlsChanged)
    Q_PROPERTY(int simulationMultiplier READ simulationMultiplier NOTIFY simulationControlsChanged)
    Q_PROPERTY(bool simulationStartEnabled READ simulationStartEnabled NOTIFY simulationControlsChanged)
    Q_PROPERTY(bool simulationPauseEnabled READ simulationPauseEnabled NOTIFY simulationControlsChanged)
    Q_PROPERTY(bool simulationStopEnabled READ simulationStopEnabled NOTIFY simulationControlsChanged)
    Q_PROPERTY(bool simulationBusy READ simulationBusy NOTIFY simulationBusyChanged)
    Q_PROPERTY(QVariantList simulationSpeedMultipliers READ simulationSpeedMultipliers CONSTANT)
    Q_PROPERTY(QAbstractListModel *metricModel READ metricModel CONSTANT)
    Q_PROPERTY(QAbstractListModel *evaluationMetricModel READ evaluationMetricModel CONSTANT)
    Q_PROPERTY(QAbstractListModel *vehicleMetricModel READ vehicleMetricModel CONSTANT)
    Q_PROPERTY(QAbstractListModel *eventLogModel READ eventLogModel CONSTANT)
    Q_PROPERTY(QAbstractListModel *runtimeEventModel READ runtimeEventModel CONSTANT)
    Q_PROPERTY(QAbstractListModel *resultArchiveModel READ resultArchiveModel CONSTANT)
    Q_PROPERTY(QString runtimeEventFilter READ runtimeEventFilter NOTIFY runtimeEventFilterChanged)
    Q_PROPERTY(
        QVariantMap selectedRuntimeEventDetail READ selectedRuntimeEventDetail NOTIFY selectedRuntimeEventChanged)
    Q_PROPERTY(QString selectedMetricVehicleId READ selectedMetricVehicleId NOTIFY selectedVehicleMetricChanged)
    Q_PROPERTY(
        QVariantMap selectedVehicleMetricSummary READ selectedVehicleMetricSummary NOTIFY selectedVehicleMetricChanged)
    Q_PROPERTY(QVariantMap manualDriveState READ manualDriveState NOTIFY manualDriveStateChanged)
    Q_PROPERTY(QString replayState READ replayState NOTIFY replayStateChanged)
    Q_PROPERTY(bool replayLoaded READ replayLoaded NOTIFY replayStateChanged)
    Q_PROPERTY(bool replayPlaying READ replayPlaying NOTIFY replayStateChanged)
    Q_PROPERTY(qlonglong replayTimeMs READ replayTimeMs NOTIFY replayStateChanged)
    Q_PROPERTY(qlonglong replayDurationMs READ replayDurationMs NOTIFY replayStateChanged)
    Q_PROPERTY(int replayFrameCount READ replayFrameCount NOTIFY replayStateChanged)
    Q_PROPERTY(double replaySpeed READ replaySpeed NOTIFY replayStateChanged)
    Q_PROPERTY(QString replayStatusText READ replayStatusText NOTIFY replayStateChanged)
    Q_PROPERTY(QString replaySourceText READ replaySourceText NOTIFY replayArchiveChanged)
    Q_PROPERTY(QVariantList replayTimelineItems READ replayTimelineItems NOTIFY replayArchiveChanged)
    Q_PROPERTY(bool legacyReplayConfirmationRequired READ legacyReplayConfirmationRequired NOTIFY replayArchiveChanged)
    Q_PROPERTY(QString legacyReplayConfirmationText READ legacyReplayConfirmationText NOTIFY replayArchiveChanged)
    Q_PROPERTY(QVariantMap evaluationResult READ evaluationResult NOTIFY evaluationResultChanged)
    Q_PROPERTY(bool evaluationCalculating READ evaluationCalculating NOTIFY evaluationCalculatingChanged)
    Q_PROPERTY(QVariantMap aiGatewayStatus READ aiGatewayStatus NOTIFY aiGatewayStatusChanged)
    Q_PROPERTY(QVariantList liveCommunicationItems READ liveCommunicationItems NOTIFY externalCommunicationItemsChanged)
    Q_PROPERTY(QVariantMap egoConfigSummary READ egoConfigSummary NOTIFY egoConfigSummaryChanged)
    Q_PROPERTY(
        QVariantMap egoExternalControlSummary READ egoExternalControlSummary NOTIFY egoExternalControlSummaryChanged)

    // Scene editing.
    Q_PROPERTY(QString participantSubTab READ participantSubTab NOTIFY participantSubTabChanged)
    Q_PROPERTY(QString elementSubTab READ elementSubTab NOTIFY elementSubTabChanged)
    Q_PROPERTY(bool sceneEditLocked READ sceneEditLocked NOTIFY simulationControlsChanged)
    Q_PROPERTY(bool autoUndoAvailable READ autoUndoAvailable NOTIFY autoHistoryChanged)
    Q_PROPERTY(bool autoRedoAvailable READ autoRedoAvailable NOTIFY autoHistoryChanged)
    Q_PROPERTY(QString autoUndoLabel READ autoUndoLabel NOTIFY autoHistoryChanged)
    Q_PROPERTY(QString autoRedoLabel READ autoRedoLabel NOTIFY autoHistoryChanged)
    Q_PROPERTY(QVariantMap editorData READ editorData NOTIFY editorDataChanged)
    Q_PROPERTY(bool sceneDraftActive READ sceneDraftActive NOTIFY sceneDraftChanged)
    Q_PROPERTY(bool sceneDraftDirty READ sceneDraftDirty NOTIFY sceneDraftChanged)
    Q_PROPERTY(QVariantMap sceneDraftData READ sceneDraftData NOTIFY sceneDraftChanged)
    // The draft as the editing panel reads it: the participants but the
    // triggers left out, each card's asked for (sceneDraftCardAt).
    Q_PROPERTY(QVariantMap sceneDraftOutline READ sceneDraftOutline NOTIFY sceneDraftOutlineChanged)
    // What the page shows of the open draft besides its cards: reading
    // sceneDraftData copies the whole record, but the routes' lines and
    // waypoints (sceneDraftWaypoints).
    Q_PROPERTY(QString sceneDraftName READ sceneDraftName NOTIFY sceneDraftChanged)
    Q_PROPERTY(QString sceneDraftType READ sceneDraftType NOTIFY sceneDraftChanged)
    Q_PROPERTY(qint64 sceneDraftSourceSceneId READ sceneDraftSourceSceneId NOTIFY sceneDraftChanged)
    Q_PROPERTY(QVariantMap signalPlanSummary READ signalPlanSummary NOTIFY signalPlanSummaryChanged)
    // What the signal controller cards read of it.
    Q_PROPERTY(QVariantMap signalCards READ signalCards NOTIFY signalPlanSummaryChanged)
    Q_PROPERTY(QVariantMap sceneValidationSummary READ sceneValidationSummary NOTIFY sceneValidationSummaryChanged)
    Q_PROPERTY(QVariantMap participantTrajectoryImportSummary READ participantTrajectoryImportSummary NOTIFY
                   participantTrajectoryImportSummaryChanged)
    Q_PROPERTY(QVariantMap trajectoryReadProgress READ trajectoryReadProgress NOTIFY trajectoryReadProgressChanged)
    // The rows of the summary's preview, for the wizard's result table.
    Q_PROPERTY(QAbstractListModel *trajectoryPreviewRows READ trajectoryPreviewRows CONSTANT)
    Q_PROPERTY(QVariantList sceneChangeStats READ sceneChangeStats NOTIFY sceneChangeStatsChanged)
    Q_PROPERTY(QVariantMap modelParameterConfig READ modelParameterConfig NOTIFY modelParameterConfigChanged)

public:
    // The parts are built by their default member initialisers, before the body of the constructor
    // runs, so code in the body can already connect them to one another.
    explicit TrovaAutoWorkspaceController(QObject *parent = nullptr);
    // After the destructor body the parts go in reverse order of declaration, ending with
    // mContext, and only then the QObject base. A part therefore still finds the parts it was
    // handed while it is being destroyed, since those were declared before it.
    ~TrovaAutoWorkspaceController() override;

    // Wiring by the UI bridge.
    void setProjectOpenService(TrovaAutoProjectOpenService *service);
    void setCanvasController(TrovaAutoCanvasController *canvas);
    // The refresh from every snapshot the project-open service publishes:
    // each part takes its slice.
    void refreshFromWorkspaceSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot);
    // A project taken up in a new host session, or the same one under
    // another path.
    void handleProjectSwitched(const QString &projectPath);
    void handleProjectIdentityRefreshed(const QString &projectPath);
    // At shutdown: empties the lists, rows and models without signals.
    void clearProjectState();

    // The parts, for the wiring and the tests.
    TrovaAutoWorkspaceContext &context() { return mContext; }
    // These accessors hand out references to members, so the front keeps ownership and a reference
    // must not outlive it. They are not const: a caller can change a part directly, without going
    // through an invokable, and the page then learns of it only through the signals that part
    // sends.
    TrovaAutoWorkspaceMessages &messages() { return mMessages; }
    TrovaAutoSceneHistory &history() { return mHistory; }
    TrovaAutoSceneDrafts &drafts() { return mDrafts; }
    TrovaAutoSceneLibrary &library() { return mLibrary; }
    TrovaAutoRouteDrawing &routes() { return mRoutes; }
    TrovaAutoSceneParticipants &participants() { return mParticipants; }
    TrovaAutoFileCommands &fileCommands() { return mFileCommands; }
    TrovaAutoWorkspaceConfiguration &configuration() { return mConfiguration; }
    TrovaAutoRunControl &runs() { return mRuns; }
    TrovaAutoSignalPlanFiles &signalPlanFiles() { return mSignalPlanFiles; }
    TrovaAutoTrajectoryFiles &trajectoryFiles() { return mTrajectoryFiles; }
    TrovaAutoVehiclesUnderTest &vehicles() { return mVehicles; }

    // Property getters.
    QString activePlatform() const { return mProject.activePlatform(); }
    // The context holds the state as a value of its own, and the page gets a word for it, made on
    // each read. The scene state, the save state and the simulation state are turned into words in
    // the same way, so QML compares strings. Changing a word changes what those comparisons match.
    QString projectState() const { return TrovaAutoStateWords::word(mContext.projectState()); }
    // Read from the selected scene's record in the context, like the name, type, status, summary
    // and warning level. The properties over this one record follow three signals:
    // sceneStateChanged for this, currentSceneNameChanged for the name and selectedSceneChanged
    // for the rest. A new selection has to raise all three, or the page shows the old scene's
    // state or name beside the new scene's type.
    QString sceneState() const { return TrovaAutoStateWords::word(mContext.selectedScene().state); }
    // The text comes from the file commands while the busy flag itself is in the context, where
    // other parts can ask for it. Both properties follow fileCommandBusyChanged, so flag and text
    // have to be set before that signal goes out.
    QString fileCommandBusyText() const { return mFileCommands.fileCommandBusyText(); }
    QString rightTab() const { return mPanels.rightTab(); }
    // Not the same question as sceneDraftDirty: this one is answered by the drafts part and
    // follows sceneSaveStateChanged, the other is read from the context and follows
    // sceneDraftChanged. A change that touches both needs both signals.
    bool selectedSceneDirty() const { return mDrafts.selectedSceneDirty(); }
    QString sceneSaveState() const { return TrovaAutoStateWords::word(mDrafts.sceneSaveState()); }
    QString currentProjectName() const { return mContext.projectName(); }
    QString currentProjectPath() const { return mContext.projectPath(); }
    QString currentSceneName() const { return mContext.selectedScene().name; }
    QString monitorTab() const { return mPanels.monitorTab(); }
    bool continuousSceneFeatureEnabled() const { return mLibrary.continuousSceneFeatureEnabled(); }
    // The id is read from the context, whereas selectScene() goes to the selection part. The page
    // therefore sees a selection only once it has reached the context and selectedSceneChanged has
    // been emitted, and not as a return value of the call.
    QString selectedSceneId() const { return mContext.selectedSceneId(); }
    QString currentSceneType() const { return mContext.selectedScene().type; }
    QString currentSceneStatus() const { return mContext.selectedScene().status; }
    QString currentSceneSummary() const { return mContext.selectedScene().summary; }
    QString currentSceneWarningLevel() const { return mContext.selectedScene().warningLevel; }
    QString projectSummary() const { return mProject.projectSummary(); }
    // Returned by value, as are the other lists. A QVariantList shares its data until one side
    // writes, so the copy is cheap, but a change made to it in QML does not reach the part. The
    // signal, obstacle, route and trajectory lists come from the editing part's slice of the
    // snapshot.
    QVariantList signalItems() const { return mEditing.scene().signalItems; }
    QVariantList obstacleItems() const { return mEditing.scene().obstacleItems; }
    QVariantList scriptRouteItems() const { return mEditing.scene().scriptRouteItems; }
    // From here the lists come from the library's slice instead of the editing part's, yet they
    // follow the same workspaceSnapshotChanged. The page can combine entries of both slices in one
    // binding, so the two slices have to come from the same snapshot by the time that signal is
    // emitted.
    QVariantList fragmentSceneItems() const { return mLibrary.library().fragmentSceneItems; }
    QVariantList sceneFolderItems() const { return mLibrary.library().sceneFolderItems; }
    QVariantList scenePlacementItems() const { return mLibrary.library().scenePlacementItems; }
    QVariantList fragmentRevisionItems() const { return mLibrary.library().fragmentRevisionItems; }
    QVariantList continuousSceneItems() const { return mLibrary.library().continuousSceneItems; }
    QVariantList sceneSectionTypeItems() const { return mLibrary.library().sceneSectionTypeItems; }
    QVariantList externalTrajectoryItems() const { return mEditing.scene().externalTrajectoryItems; }
    QVariantList externalTrajectoryTargetItems() const { return mEditing.scene().externalTrajectoryTargetItems; }
    QVariantList standaloneRouteItems() const { return mEditing.scene().standaloneRouteItems; }
    // Kept by the run monitors and notified by triggerTtcItemsChanged, not by
    // workspaceSnapshotChanged. A new snapshot alone does not make the page read these items
    // again.
    QVariantList triggerTtcItems() const { return mMonitors.triggerTtcItems(); }
    QVariantMap continuousRuntimeData() const { return mMonitors.continuousRuntimeData(); }
    // Shares externalCommunicationItemsChanged with liveCommunicationItems, though this list comes
    // from the vehicles part and that one from the assignments part, which is handed the vehicles.
    // Both lists are read again at each emission.
    QVariantList externalEgoItems() const { return mVehicles.externalEgoItems(); }
    // The property is CONSTANT, so QML may read the pointer once and keep it. The same model
    // object has to serve for the life of the page: a change of project or filter must alter the
    // rows and let the model announce it, because a replaced model would never be picked up. The
    // getter is not const because it hands out a model that can be changed. The same holds for the
    // other model properties.
    QAbstractListModel *sceneModel() { return mLibrary.sceneModel(); }
    QString sceneTypeFilter() const { return mLibrary.sceneTypeFilter(); }
    QString sceneSearchText() const { return mLibrary.sceneSearchText(); }
    // Result count and total share one signal, sceneSearchCountsChanged, so a text such as "3 of
    // 12" is put together from two numbers that have to be updated before it is emitted.
    int sceneSearchResultCount() const { return mLibrary.sceneSearchResultCount(); }
    int sceneSearchTotalCount() const { return mLibrary.sceneSearchTotalCount(); }
    QAbstractListModel *operationLogModel() { return mMessages.operationLogModel(); }
    // operationLogText() and operationLogCount() are plain calls, and a QML binding gets no notice
    // when the result of a call would differ. A binding that also reads this number is evaluated
    // again whenever operationLogTextChanged is emitted, and so calls them anew.
    int operationLogTextRevision() const { return mMessages.operationLogTextRevision(); }
    QString lastUserMessage() const { return mMessages.lastUserMessage(); }
    QString lastUserMessageLevel() const { return mMessages.lastUserMessageLevel(); }
    bool fileCommandBusy() const { return mContext.fileCommandBusy(); }
    QVariantMap resultOutputConfig() const { return mConfiguration.resultOutputConfig(); }
    QString simulationState() const { return TrovaAutoStateWords::word(mContext.simulationState()); }
    QString simulationMode() const { return mRuns.simulationMode(); }
    QString simulationModeText() const { return mRuns.simulationModeText(); }
    QString simulationStatusText() const { return mRuns.simulationStatusText(); }
    int simulationFps() const { return mRuns.simulationFps(); }
    int simulationMultiplier() const { return mRuns.simulationMultiplier(); }
    // Whether a run may start is asked of the context, while pause and stop are asked of the run
    // control. All three follow simulationControlsChanged, so a change in the context that allows
    // or bars a start needs that signal as well as a change in the run control does.
    bool simulationStartEnabled() const { return mContext.runStartAllowed(); }
    bool simulationPauseEnabled() const { return mRuns.simulationPauseEnabled(); }
    bool simulationStopEnabled() const { return mRuns.simulationStopEnabled(); }
    // Follows simulationBusyChanged and not simulationControlsChanged. A binding that joins this
    // flag with the enabled flags is evaluated at both signals, and between them it can see one
    // updated and the other not.
    bool simulationBusy() const { return mContext.simulationBusy(); }
    // CONSTANT as well: the list of multipliers is taken as fixed, and a later change to it would
    // not reach a binding.
    QVariantList simulationSpeedMultipliers() const { return mRuns.simulationSpeedMultipliers(); }
    QAbstractListModel *metricModel() { return mMonitors.metricModel(); }
    QAbstractListModel *evaluationMetricModel() { return mMonitors.evaluationMetricModel(); }
    QAbstractListModel *vehicleMetricModel() { return mMonitors.vehicleMetricModel(); }
    // Served by the messages part, unlike runtimeEventModel, which the run monitors own together
    // with its filter and selection. setRuntimeEventFilter() and selectRuntimeEvent() therefore
    // act on the monitors and not on this model.
    QAbstractListModel *eventLogModel() { return mMessages.eventLogModel(); }
    QAbstractListModel *runtimeEventModel() { return mMonitors.runtimeEventModel(); }
    QAbstractListModel *resultArchiveModel() { return mResults.resultArchiveModel(); }
    QString runtimeEventFilter() const { return mMonitors.runtimeEventFilter(); }
    QVariantMap selectedRuntimeEventDetail() const { return mMonitors.selectedRuntimeEventDetail(); }
    QString selectedMetricVehicleId() const { return mMonitors.selectedMetricVehicleId(); }
    QVariantMap selectedVehicleMetricSummary() const { return mMonitors.selectedVehicleMetricSummary(); }
    QVariantMap manualDriveState() const { return mVehicles.manualDriveState(); }
    QString replayState() const { return mResults.replayState(); }
    bool replayLoaded() const { return mResults.replayLoaded(); }
    bool replayPlaying() const { return mResults.replayPlaying(); }
    // Position and duration are in milliseconds, so 90500 stands for 1 minute 30.5 seconds. They
    // share replayStateChanged with the loaded and playing flags, the frame count, the speed and
    // the status text. Each emission while a replay runs makes every binding on these evaluate
    // again, which is a reason to keep such bindings cheap.
    qlonglong replayTimeMs() const { return mResults.replayTimeMs(); }
    qlonglong replayDurationMs() const { return mResults.replayDurationMs(); }
    int replayFrameCount() const { return mResults.replayFrameCount(); }
    double replaySpeed() const { return mResults.replaySpeed(); }
    QString replayStatusText() const { return mResults.replayStatusText(); }
    QString replaySourceText() const { return mResults.replaySourceText(); }
    QVariantList replayTimelineItems() const { return mResults.replayTimelineItems(); }
    // Set when an archive needs a yes from the user before it is replayed, with
    // legacyReplayConfirmationText as the question. The page answers with confirmLegacyReplay() or
    // cancelLegacyReplay(). Flag and text follow replayArchiveChanged, not replayStateChanged, so
    // the dialog is not evaluated again at each step of the replay.
    bool legacyReplayConfirmationRequired() const { return mResults.legacyReplayConfirmationRequired(); }
    QString legacyReplayConfirmationText() const { return mResults.legacyReplayConfirmationText(); }
    QVariantMap evaluationResult() const { return mResults.evaluationResult(); }
    bool evaluationCalculating() const { return mResults.evaluationCalculating(); }
    QVariantMap aiGatewayStatus() const { return mVehicles.aiGatewayStatus(); }
    QVariantList liveCommunicationItems() const { return mAssignments.liveCommunicationItems(); }
    QVariantMap egoConfigSummary() const { return mVehicles.egoConfigSummary(); }
    QVariantMap egoExternalControlSummary() const { return mVehicles.egoExternalControlSummary(); }
    QString participantSubTab() const { return mPanels.participantSubTab(); }
    QString elementSubTab() const { return mPanels.elementSubTab(); }
    // The lock lives in the context, so the page and the parts that are handed the context can ask
    // the same question. Its property follows simulationControlsChanged: any change that locks or
    // frees editing has to raise that signal, or the page goes on offering edits that belong to
    // the former state.
    bool sceneEditLocked() const { return mContext.sceneEditLocked(); }
    // Availability and labels of undo and redo are read from the history and share
    // autoHistoryChanged, so button and label change together. Carrying out an undo or redo is the
    // work of a different part, the history commands behind requestAutoHistoryCommand().
    bool autoUndoAvailable() const { return mHistory.undoAvailable(); }
    bool autoRedoAvailable() const { return mHistory.redoAvailable(); }
    QString autoUndoLabel() const { return mHistory.undoLabel(); }
    QString autoRedoLabel() const { return mHistory.redoLabel(); }
    QVariantMap editorData() const { return mEditing.editorData(); }
    bool sceneDraftActive() const { return mContext.sceneDraftActive(); }
    bool sceneDraftDirty() const { return mContext.sceneDraftDirty(); }
    QVariantMap sceneDraftData() const { return mContext.sceneDraftForPage(); }
    // Read from the index of the draft's cards and not from the draft itself. The index can be
    // brought up to date after the draft has changed, which is why this property has a signal of
    // its own, sceneDraftOutlineChanged, beside sceneDraftChanged.
    QVariantMap sceneDraftOutline() const { return mContext.sceneDraftCards().outline(); }
    QString sceneDraftName() const;
    QString sceneDraftType() const;
    qint64 sceneDraftSourceSceneId() const;
    QVariantMap signalPlanSummary() const { return mEditing.signalPlanSummary(); }
    // Notified by signalPlanSummaryChanged, the signal of the summary it is drawn from, so cards
    // and summary are read again together and the cards need no signal of their own.
    QVariantMap signalCards() const;
    QVariantMap sceneValidationSummary() const { return mEditing.sceneValidationSummary(); }
    QVariantMap participantTrajectoryImportSummary() const { return mEditing.participantTrajectoryImportSummary(); }
    // The progress belongs to the trajectory read inside the edit commands, not to the trajectory
    // files part, which serves the file chooser. cancelTrajectoryRead() reaches the same read
    // object, so what the page shows and what it cancels are one and the same.
    QVariantMap trajectoryReadProgress() const { return mEditCommands.trajectoryRead().progress(); }
    // The address of a member, which stays the same as long as the front lives, as CONSTANT
    // requires. QML leaves the ownership of an object it reads from a property with C++. A
    // parentless object returned by an invokable can instead be taken over and deleted by the QML
    // engine, so the model getters are better left as plain property getters.
    QAbstractListModel *trajectoryPreviewRows() { return &mTrajectoryPreviewRows; }
    QVariantList sceneChangeStats() const { return mChanges.sceneChangeStats(); }
    QVariantMap modelParameterConfig() const { return mEditing.modelParameterConfig(); }

    // Core.
    Q_INVOKABLE void setActivePlatform(const QString &activePlatform) { mProject.setActivePlatform(activePlatform); }
    Q_INVOKABLE void togglePlatform() { mProject.togglePlatform(); }
    Q_INVOKABLE void setRightTab(const QString &rightTab) { mPanels.setRightTab(rightTab); }
    Q_INVOKABLE void setMonitorTab(const QString &monitorTab) { mPanels.setMonitorTab(monitorTab); }
    Q_INVOKABLE void reportUnsavedGate(const QString &scope, const QString &action, const QString &decision)
    {
        mDrafts.reportUnsavedGate(scope, action, decision);
    }
    Q_INVOKABLE bool setContinuousSceneFeatureEnabled(bool enabled)
    {
        return mLibrary.setContinuousSceneFeatureEnabled(enabled);
    }
    Q_INVOKABLE void selectScene(const QString &sceneId) { mSelection.selectScene(sceneId); }
    // The third argument has no name and is not used. It has no default either, so the page must
    // still pass three values for the call to match. The selection goes to the route drawing part,
    // while selectScene() goes to the selection part.
    Q_INVOKABLE void selectWorkspaceObject(const QString &objectId, const QString &objectType, const QString &)
    {
        mRoutes.selectWorkspaceObject(objectId, objectType);
    }
    Q_INVOKABLE bool openCurrentProjectDirectory() { return mProject.openCurrentProjectDirectory(); }

    // Scene library.
    Q_INVOKABLE QVariantList sceneKeys() const { return mLibrary.sceneKeys(); }
    Q_INVOKABLE QVariantList deletableSceneKeys() const { return mLibrary.deletableSceneKeys(); }
    Q_INVOKABLE QVariantMap sceneFolderDeleteInfo(const QString &folderKey) const
    {
        return mLibrary.sceneFolderDeleteInfo(folderKey);
    }
    Q_INVOKABLE void toggleSceneFolder(const QString &folderKey) { mLibrary.toggleSceneFolder(folderKey); }
    Q_INVOKABLE void setSceneTypeFilter(const QString &sceneTypeFilter)
    {
        mLibrary.setSceneTypeFilter(sceneTypeFilter);
    }
    Q_INVOKABLE void setSceneSearchText(const QString &sceneSearchText)
    {
        mLibrary.setSceneSearchText(sceneSearchText);
    }

    // Scene-library commands.
    Q_INVOKABLE bool removeSelectedScene() { return mLibraryCommands.removeSelectedScene(); }
    Q_INVOKABLE bool removeScenes(const QVariantList &sceneKeys) { return mLibraryCommands.removeScenes(sceneKeys); }
    Q_INVOKABLE bool removeSceneLibraryItems(const QVariantList &sceneKeys, const QVariantList &folderSelections)
    {
        return mLibraryCommands.removeSceneLibraryItems(sceneKeys, folderSelections);
    }
    Q_INVOKABLE bool renameScene(const QString &sceneKey, const QString &name)
    {
        return mLibraryCommands.renameScene(sceneKey, name);
    }
    Q_INVOKABLE bool createSceneFolder(const QString &name, const QString &parentFolderKey)
    {
        return mLibraryCommands.createSceneFolder(name, parentFolderKey);
    }
    Q_INVOKABLE bool renameSceneFolder(const QString &folderKey, const QString &name)
    {
        return mLibraryCommands.renameSceneFolder(folderKey, name);
    }
    Q_INVOKABLE bool removeSceneFolder(const QString &folderKey)
    {
        return mLibraryCommands.removeSceneFolder(folderKey);
    }
    Q_INVOKABLE bool moveSceneFolder(const QString &folderKey, const QString &parentFolderKey, int targetIndex)
    {
        return mLibraryCommands.moveSceneFolder(folderKey, parentFolderKey, targetIndex);
    }
    // With the default, moc also registers a form with two arguments, so QML may leave the index
    // out, and the library commands then receive -1 in place of a position. moveSceneFolder() has
    // no such default, and its callers always name an index.
    Q_INVOKABLE bool moveSceneToFolder(const QString &sceneKey, const QString &folderKey, int targetIndex = -1)
    {
        return mLibraryCommands.moveSceneToFolder(sceneKey, folderKey, targetIndex);
    }
    Q_INVOKABLE bool duplicateSceneLibraryItems(const QVariantList &sceneKeys, const QVariantList &folderKeys,
                                                const QString &targetFolderKey)
    {
        return mLibraryCommands.duplicateSceneLibraryItems(sceneKeys, folderKeys, targetFolderKey);
    }
    Q_INVOKABLE bool duplicateSceneLibrarySelection(const QString &sceneKey, const QString &folderKey)
    {
        return mLibraryCommands.duplicateSceneLibrarySelection(sceneKey, folderKey);
    }

    // Operation log, file commands, configuration.
    Q_INVOKABLE bool requestFileCommand(const QString &commandKey)
    {
        return mFileCommands.requestFileCommand(commandKey);
    }
    // Built on demand from the messages part and not kept as a property, since the text depends on
    // the filter and the theme. As both are arguments, a binding that takes them from QML
    // properties is evaluated again when either changes. New log entries are noticed only through
    // operationLogTextRevision.
    Q_INVOKABLE QString operationLogText(const QString &filter, bool lightTheme) const
    {
        return mMessages.operationLogText(filter, lightTheme);
    }
    Q_INVOKABLE int operationLogCount(const QString &filter) const { return mMessages.operationLogCount(filter); }
    Q_INVOKABLE QString chooseResultOutputDirectory() { return mConfiguration.chooseResultOutputDirectory(); }
    Q_INVOKABLE void setResultOutputOption(const QString &optionKey, bool enabled)
    {
        mConfiguration.setResultOutputOption(optionKey, enabled);
    }
    Q_INVOKABLE bool saveEvaluationDimensionWeights(int efficiencyWeight, int safetyWeight, int comfortWeight)
    {
        return mConfiguration.saveEvaluationDimensionWeights(efficiencyWeight, safetyWeight, comfortWeight);
    }
    Q_INVOKABLE bool saveResultOutputConfig() { return mConfiguration.saveResultOutputConfig(); }
    Q_INVOKABLE bool saveSimulationVisualizationConfig(const QVariantMap &kernelOptions)
    {
        return mConfiguration.saveSimulationVisualizationConfig(kernelOptions);
    }
    Q_INVOKABLE void restoreResultOutputConfig() { mConfiguration.restoreResultOutputConfig(); }
    Q_INVOKABLE bool saveSimulationConfiguration(const QVariantMap &payload, const QString &archivePath)
    {
        return mConfiguration.saveSimulationConfiguration(payload, archivePath);
    }
    Q_INVOKABLE QString chooseEvaluationProfile() { return mConfiguration.chooseEvaluationProfile(); }
    Q_INVOKABLE void useDefaultEvaluationProfile() { mConfiguration.useDefaultEvaluationProfile(); }
    Q_INVOKABLE void acknowledgeNetworkDependencyWarnings(const QVariantMap &summary)
    {
        mValidation.acknowledgeNetworkDependencyWarnings(summary);
    }
    Q_INVOKABLE QVariantMap kernelVisualizationOptions() { return mConfiguration.kernelVisualizationOptions(); }

    // Runs and results.
    Q_INVOKABLE void setRuntimeEventFilter(const QString &runtimeEventFilter)
    {
        mMonitors.setRuntimeEventFilter(runtimeEventFilter);
    }
    Q_INVOKABLE void selectRuntimeEvent(const QString &eventId) { mMonitors.selectRuntimeEvent(eventId); }
    Q_INVOKABLE void selectMetricVehicle(const QString &vehicleId) { mMonitors.selectMetricVehicle(vehicleId); }
    Q_INVOKABLE bool toggleManualDrivePlacement() { return mVehicles.toggleManualDrivePlacement(); }
    Q_INVOKABLE bool takeOverSelectedVehicleForManualDrive(const QString &slot)
    {
        // Joins two parts that do not know each other: the vehicles part is not handed the
        // monitors, so the front passes it the summary of the vehicle selected in the metrics.
        // That summary is read at the moment of the call, so the vehicle has to be chosen with
        // selectMetricVehicle() beforehand.
        return mVehicles.takeOverSelectedVehicleForManualDrive(slot, mMonitors.selectedVehicleMetricSummary());
    }
    Q_INVOKABLE bool requestReplayCommand(const QString &commandKey)
    {
        return mResults.requestReplayCommand(commandKey);
    }
    Q_INVOKABLE bool setReplaySpeed(double replaySpeed) { return mResults.setReplaySpeed(replaySpeed); }
    Q_INVOKABLE bool exportLatestResultArchive() { return mResults.exportLatestResultArchive(); }
    Q_INVOKABLE bool loadResultArchive(const QString &archivePath) { return mResults.loadResultArchive(archivePath); }
    Q_INVOKABLE bool confirmLegacyReplay() { return mResults.confirmLegacyReplay(); }
    Q_INVOKABLE void cancelLegacyReplay() { mResults.cancelLegacyReplay(); }
    Q_INVOKABLE bool setSimulationMode(const QString &simulationMode)
    {
        return mRuns.setSimulationMode(simulationMode);
    }
    // The result output is the results' command, the others the run's.
    Q_INVOKABLE bool requestSimulationCommand(const QString &commandKey);
    // A plain call without a change signal: the answer holds for the moment it is asked. The page
    // has to ask when it stops a run and not rely on an answer from earlier.
    Q_INVOKABLE bool evaluationExpectedAfterStop() const { return mRunCommands.evaluationExpectedAfterStop(); }
    Q_INVOKABLE QVariantList liveSimulationEgoAssignmentItems() const
    {
        // The rows are made for the simulation mode in force at the time of the call, which the
        // front hands over because the assignments part is not given the run control. After
        // simulationModeChanged a list fetched earlier may no longer fit and has to be asked for
        // again.
        return mAssignments.rows(mRuns.simulationMode());
    }
    // Why the start dialog's row cannot be started; empty when it can. The
    // start asks the same of every row.
    Q_INVOKABLE QString liveSimulationEgoAssignmentRowProblem(const QVariantMap &row) const;
    Q_INVOKABLE bool startLiveSimulation(const QVariantList &assignments)
    {
        return mRunStart.startLiveSimulation(assignments);
    }
    Q_INVOKABLE void recordEgoConfigurationSelection(qlonglong externalEgoId, const QString &phase)
    {
        mVehicles.recordEgoConfigurationSelection(externalEgoId, phase);
    }
    // The empty default lets QML give a command by its key alone. requestEditCommand() follows the
    // same pattern: the key picks the command, and the map carries what that command needs.
    Q_INVOKABLE bool requestExternalCommunicationCommand(const QString &commandKey,
                                                         const QVariantMap &payload = QVariantMap())
    {
        return mVehicles.requestExternalCommunicationCommand(commandKey, payload);
    }
    Q_INVOKABLE bool setSimulationSpeed(int multiplier) { return mRuns.setSimulationSpeed(multiplier); }
    Q_INVOKABLE bool finalizeRunResult() { return mResults.finalizeRunResult(); }
    Q_INVOKABLE bool openResultReport() { return mResults.openResultReport(); }
    Q_INVOKABLE bool openResultDirectory() { return mResults.openResultDirectory(); }
    Q_INVOKABLE bool selectEvaluationArchive(const QString &archivePath)
    {
        return mResults.selectEvaluationArchive(archivePath);
    }
    Q_INVOKABLE bool removeEvaluationArchive(const QString &archivePath)
    {
        return mResults.removeEvaluationArchive(archivePath);
    }
    Q_INVOKABLE bool clearEvaluationArchives() { return mResults.clearEvaluationArchives(); }
    Q_INVOKABLE void refreshEvaluationArchives() { mResults.refreshEvaluationArchives(); }
    Q_INVOKABLE void releaseEvaluationArchiveSelection() { mResults.releaseEvaluationArchiveSelection(); }
    Q_INVOKABLE bool refreshExternalCommunicationStatus() { return mVehicles.refreshExternalCommunicationStatus(); }
    Q_INVOKABLE bool refreshAiGatewayStatus() { return mVehicles.refreshAiGatewayStatus(); }
    Q_INVOKABLE bool configureAiGateway(bool enabled, int port) { return mVehicles.configureAiGateway(enabled, port); }
    Q_INVOKABLE bool setCommunicationStatusRefreshSeconds(int seconds)
    {
        return mVehicles.setCommunicationStatusRefreshSeconds(seconds);
    }

    // Scene editing.
    Q_INVOKABLE bool ensureCanvasToolEditSession() { return mDrafts.ensureCanvasToolEditSession(); }
    Q_INVOKABLE void reportSignalControllerLocateUnavailable() { mSignalPlanFiles.reportSignalControllerLocateUnavailable(); }
    // Saving the current scene and committing the draft are separate paths. This one goes to the
    // scene save part, which works with the history, the file commands, the configuration and the
    // library commands as well as the drafts; commitSceneDraft() goes to the drafts part alone.
    // discardCurrentSceneChanges() and cancelSceneDraft() are split in the same way, so the two of
    // a pair cannot be swapped for one another.
    Q_INVOKABLE bool saveCurrentScene() { return mSceneSave.saveCurrentScene(); }
    Q_INVOKABLE bool requestAutoHistoryCommand(const QString &commandKey)
    {
        return mHistoryCommands.requestAutoHistoryCommand(commandKey);
    }
    Q_INVOKABLE void setParticipantSubTab(const QString &participantSubTab)
    {
        mPanels.setParticipantSubTab(participantSubTab);
    }
    Q_INVOKABLE void setElementSubTab(const QString &elementSubTab) { mPanels.setElementSubTab(elementSubTab); }
    Q_INVOKABLE bool activateEditEntry(const QString &entryKey) { return mEntries.activateEditEntry(entryKey); }
    Q_INVOKABLE bool startParticipantRouteCreation(const QString &participantKind, const QString &routeLevel)
    {
        return mRoutes.startParticipantRouteCreation(participantKind, routeLevel);
    }
    // The general entry for edits: the edit commands part tells them apart by key. It is handed
    // the history, the drafts, the routes and the editing data, and the participants and signal
    // card parts are in turn handed this same part. A change to how it treats commands thus
    // reaches their callers as well as the page.
    Q_INVOKABLE bool requestEditCommand(const QString &commandKey, const QVariantMap &payload = QVariantMap())
    {
        return mEditCommands.requestEditCommand(commandKey, payload);
    }
    Q_INVOKABLE QString chooseExternalTrajectoryFile() { return mTrajectoryFiles.chooseExternalTrajectoryFile(); }
    Q_INVOKABLE bool saveExternalTrajectorySample() { return mTrajectoryFiles.saveExternalTrajectorySample(); }
    Q_INVOKABLE bool cancelTrajectoryRead() { return mEditCommands.trajectoryRead().cancel(); }
    // The imported batches of a fragment scene and participant kind (1
    // motor, 2 non-motor, 3 pedestrian), each without its objects but their
    // number (objectRows): a batch's object rows are read one at a time.
    Q_INVOKABLE QVariantList externalTrajectoryGroups(qlonglong fragmentSceneId, int participantKind) const;
    // An object row of a batch {objectId, pointCount, name, routingId};
    // empty past the end.
    Q_INVOKABLE QVariantMap externalTrajectoryObject(qlonglong batchId, int index) const;
    // `trajectory.preview` or `trajectory.import` with the preview rows'
    // execution modes as the payload's trajectoryModes (those not its own).
    Q_INVOKABLE bool requestTrajectoryCommand(const QString &commandKey, QVariantMap payload);
    Q_INVOKABLE QVariantMap inspectExternalTrajectoryCsv(const QString &filePath)
    {
        // A static call: it works from the path alone and has no access to the state of
        // mTrajectoryFiles.
        return TrovaAutoTrajectoryFiles::inspectExternalTrajectoryCsv(filePath);
    }
    Q_INVOKABLE QString chooseSignalPlanFile(bool importFile) { return mSignalPlanFiles.chooseSignalPlanFile(importFile); }
    // A signal controller card's plan and phase saves as one history step.
    Q_INVOKABLE bool commitSignalCard(const QVariantList &commands)
    {
        return mSignalCardCommit.commitSignalCard(commands);
    }
    // The parameter fields of a behaviour model, for its dialog.
    Q_INVOKABLE QVariantList modelParameterFields(const QString &modelType) const;
    // Why a typed parameter value would be refused; empty when it would not.
    Q_INVOKABLE QString modelParameterProblem(const QString &modelType, const QString &key,
                                              const QVariant &value) const;
    Q_INVOKABLE bool refreshEditorData() { return mEntries.refreshEditorData(); }
    Q_INVOKABLE bool saveBasicProperties(const QVariantMap &payload) { return mSceneSave.saveBasicProperties(payload); }
    // Commits the route being drawn, not the scene draft, which has commitSceneDraft(). The part
    // behind it is handed both the route drawing and the drafts, so it can take a line from the
    // one to the other.
    Q_INVOKABLE bool commitRouteDraft() { return mRouteCommit.commitRouteDraft(); }
    Q_INVOKABLE bool createTriggerAtCanvasPoint(double sceneX, double sceneY)
    {
        return mParticipants.createTriggerAtCanvasPoint(sceneX, sceneY);
    }
    Q_INVOKABLE bool beginNewScene(const QString &sceneName, const QString &folderKey)
    {
        return mSelection.beginNewScene(sceneName, folderKey);
    }
    Q_INVOKABLE bool beginEditSelectedScene() { return mDrafts.beginEditSelectedScene(); }
    // The waypoints of a route of the open draft, which sceneDraftData
    // leaves out: a card shows those of the cards shown, and an edit takes
    // those of the draft as it is now.
    Q_INVOKABLE QVariantList sceneDraftCardWaypoints(qlonglong routingId) const
    {
        return mContext.sceneDraftCards().cardWaypoints(routingId);
    }
    Q_INVOKABLE QVariantList sceneDraftWaypoints(qlonglong routingId) const;
    // The open draft's participant cards of a tab (TrovaAutoDraftCards).
    Q_INVOKABLE int sceneDraftCardCount(const QString &kind) const { return mContext.sceneDraftCards().count(kind); }
    // Cards are fetched one at a time by kind and position, so the page builds only those it shows
    // and need not copy the whole draft. A position counts within its kind and belongs to the
    // index as it is now. After sceneDraftOutlineChanged the same number can mean another card, so
    // keep the card's id and look the position up again with sceneDraftCardIndex().
    Q_INVOKABLE QVariantMap sceneDraftCardAt(const QString &kind, int index) const
    {
        return mContext.sceneDraftCards().at(kind, index);
    }
    Q_INVOKABLE int sceneDraftCardIndex(const QString &kind, qlonglong cardId) const
    {
        return mContext.sceneDraftCards().indexOf(kind, cardId);
    }
    // The selected saved scene's cards of a tab and its triggers
    // (TrovaAutoSavedSceneCards), while no draft is open.
    Q_INVOKABLE int savedSceneCardCount(const QString &kind) const { return savedSceneCards().count(kind); }
    // Mirrors the calls for the draft's cards, but over the selected saved scene.
    // savedSceneCardsChanged takes the place of sceneDraftOutlineChanged here: it belongs to no
    // property, so the page has to handle it and ask for count and cards again.
    Q_INVOKABLE QVariantMap savedSceneCardAt(const QString &kind, int index) const
    {
        return savedSceneCards().at(kind, index);
    }
    Q_INVOKABLE int savedSceneCardIndex(const QString &kind, qlonglong cardId) const
    {
        return savedSceneCards().indexOf(kind, cardId);
    }
    Q_INVOKABLE QVariantMap savedSceneOutline() const { return savedSceneCards().outline(); }
    Q_INVOKABLE QVariantMap sceneDraftParticipant(qlonglong routingId) const
    {
        return mContext.sceneDraftCards().participant(routingId);
    }
    // The waypoints of a route of the selected scene, which the snapshot
    // leaves out: a saved scene's card asks for its own while it is shown.
    Q_INVOKABLE QVariantList sceneRouteWaypoints(qlonglong routingId) const;
    Q_INVOKABLE bool updateSceneDraft(const QVariantMap &payload) { return mDrafts.updateSceneDraft(payload); }
    Q_INVOKABLE bool removeSceneDraftParticipant(qlonglong routingId)
    {
        return mParticipants.removeSceneDraftParticipant(routingId);
    }
    Q_INVOKABLE bool bindStandaloneRouting(qlonglong routingId, const QString &participantKind)
    {
        return mParticipants.bindStandaloneRouting(routingId, participantKind);
    }
    Q_INVOKABLE bool commitSceneDraft() { return mDrafts.commitSceneDraft(); }
    Q_INVOKABLE bool cancelSceneDraft() { return mDrafts.cancelSceneDraft(); }
    Q_INVOKABLE bool discardCurrentSceneChanges() { return mSceneSave.discardCurrentSceneChanges(); }
    Q_INVOKABLE bool addContinuousDraftSegment(qlonglong fragmentSceneId)
    {
        return mSegments.addContinuousDraftSegment(fragmentSceneId);
    }
    Q_INVOKABLE bool removeContinuousDraftSegment(int index) { return mSegments.removeContinuousDraftSegment(index); }
    // Segments are addressed by position, as in the remove and update calls beside this one.
    // Moving or removing one can shift the others, so a position the page kept from before such a
    // call has to be read again before it is used.
    Q_INVOKABLE bool moveContinuousDraftSegment(int index, int targetIndex)
    {
        return mSegments.moveContinuousDraftSegment(index, targetIndex);
    }
    Q_INVOKABLE bool updateContinuousDraftSegment(int index, const QVariantMap &payload)
    {
        return mSegments.updateContinuousDraftSegment(index, payload);
    }
    // Opens a history step under the given label, to be closed with endAutoHistoryTransaction().
    // The two calls form a pair: a caller that leaves early, for instance after a refused edit,
    // still has to make the closing call so that later edits do not fall into its step.
    Q_INVOKABLE bool beginAutoHistoryTransaction(const QString &label)
    {
        return mHistoryCommands.beginAutoHistoryTransaction(label);
    }
    Q_INVOKABLE bool endAutoHistoryTransaction() { return mHistoryCommands.endAutoHistoryTransaction(); }
    Q_INVOKABLE bool beginTrajectoryRouteEdit(const QVariantMap &participant)
    {
        return mParticipants.beginTrajectoryRouteEdit(participant);
    }

signals:
    // Most of these are the NOTIFY signals of the properties above. QML evaluates a binding again
    // only when the named signal is emitted, and with a direct connection that happens inside the
    // emission. The value a getter returns must therefore be in place before its signal is sent.
    void activePlatformChanged();
    void projectStateChanged();
    void sceneStateChanged();
    void simulationStateChanged();
    // An event and not the NOTIFY signal of a property, like sceneValidationFinished,
    // evaluationCompleted and networkDependencyValidationFinished. Nothing is kept for a later
    // read through it, so a page that is not connected at the time of the emission misses it.
    void simulationStartConfirmed();
    void simulationModeChanged();
    void simulationBusyChanged();
    void fileCommandBusyChanged();
    // Covers more than its name suggests: the mode and status texts, the frame rate, the
    // multiplier, the three enabled flags and also sceneEditLocked. Narrowing when it is emitted
    // can leave the edit lock on the page out of date.
    void simulationControlsChanged();
    void autoHistoryChanged();
    void sceneSaveStateChanged();
    void rightTabChanged();
    void currentProjectNameChanged();
    void currentProjectPathChanged();
    void currentSceneNameChanged();
    void operationLogTextChanged();
    void participantSubTabChanged();
    void elementSubTabChanged();
    void userMessageChanged();
    void editorDataChanged();
    // Makes the page read the draft's active and dirty flags, its data, name, type and source
    // scene id again. The data is by far the largest of these, so a binding that needs only the
    // name or the type should read that property.
    void sceneDraftChanged();
    // The draft changed, or its cards were indexed after it did.
    void sceneDraftOutlineChanged();
    // The selected saved scene's cards were indexed after its lists or the
    // selection changed.
    void savedSceneCardsChanged();
    void signalPlanSummaryChanged();
    void sceneValidationSummaryChanged();
    void sceneValidationFinished(bool passed);
    void participantTrajectoryImportSummaryChanged();
    void trajectoryReadProgressChanged();
    // The sample's save said how it went (a cancelled one says nothing).
    void externalTrajectorySampleReported();
    void egoConfigSummaryChanged();
    void egoExternalControlSummaryChanged();
    void sceneTypeFilterChanged();
    void continuousSceneFeatureEnabledChanged();
    void sceneSearchTextChanged();
    void sceneSearchCountsChanged();
    void selectedSceneChanged();
    void projectSummaryChanged();
    // The one signal behind all the snapshot lists, which come from the editing and the library
    // parts. It belongs after both have taken their slices: sent in between, it would let the page
    // pair the signals and routes of the new snapshot with scenes and folders of the one before.
    void workspaceSnapshotChanged();
    void sceneChangeStatsChanged();
    void continuousRuntimeChanged();
    void monitorTabChanged();
    void runtimeEventFilterChanged();
    void selectedRuntimeEventChanged();
    void selectedVehicleMetricChanged();
    void manualDriveStateChanged();
    void replayStateChanged();
    void replayArchiveChanged();
    void resultOutputConfigChanged();
    void evaluationResultChanged();
    void evaluationCompleted();
    void networkDependencyValidationFinished(QVariantMap summary);
    void evaluationCalculatingChanged();
    void modelParameterConfigChanged();
    void aiGatewayStatusChanged();
    void triggerTtcItemsChanged();
    void externalCommunicationItemsChanged();

private:
    // Ties the parts' signals to those of the page. A part can hold a new value and announce it,
    // but without a relay here the bound property on the page stays as it was.
    void relaySignals();
    // Joins the parts to one another, for the cases where one follows another's changes.
    // Constructor arguments run only from earlier members to later ones, so a signal is how an
    // earlier part's change, or a later one's, reaches a part that was not handed the other.
    void connectParts();
    // The refresh has one path for a snapshot that is not valid and one for a valid one. Keep the
    // two in step: a slice taken over only on the valid path would leave the entries of the former
    // project standing when an invalid snapshot follows.
    void refreshFromInvalidSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot);
    void refreshFromValidSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot);
    void takeOpenedNetwork(const QString &projectPath);
    void takeRunData(const QVariantMap &data);
    // Gives the const invokables their cards. The object behind it is mutable because it catches
    // up with the snapshot and the selection only when it is asked, so even a const call may
    // rebuild its index. It announces a new index through savedSceneCardsChanged, which can thus
    // be set off by a read. A handler that asks for the cards again therefore comes back through
    // here.
    const TrovaAutoSavedSceneCards &savedSceneCards() const;

    // First, because it is the shared state that nearly every part is handed by its constructor.
    // Being first also makes it the last part to be destroyed.
    TrovaAutoWorkspaceContext mContext;
    TrovaAutoWorkspaceMessages mMessages;
    // From here the initialisers set the order of the members: a part may name only those declared
    // above it. Moving a member below one that is handed it still compiles, at best with a
    // warning, but the other constructor then gets a reference to an object that has not been
    // built. A cycle between two parts cannot be written this way and has to be solved with a
    // signal.
    TrovaAutoSceneHistory mHistory{mContext};
    TrovaAutoWorkspacePanels mPanels{mContext, mMessages};
    TrovaAutoSceneEditing mEditing;
    TrovaAutoSceneDrafts mDrafts{mContext, mMessages, mHistory};
    // Drawn from the context, the editing data and the drafts. Of this part the page sees only
    // sceneChangeStats, and no invokable leads to it: it follows the others and takes no commands
    // from the page.
    TrovaAutoSceneChanges mChanges{mContext, mEditing, mDrafts};
    TrovaAutoFileCommands mFileCommands{mContext, mMessages, mHistory, mDrafts};
    TrovaAutoWorkspaceConfiguration mConfiguration{mContext, mMessages, mHistory, mDrafts, mFileCommands};
    TrovaAutoHistoryCommands mHistoryCommands{mContext, mMessages, mHistory, mDrafts, mConfiguration};
    TrovaAutoRunMonitors mMonitors{mMessages, mPanels, mConfiguration};
    TrovaAutoVehiclesUnderTest mVehicles{mContext, mMessages};
    TrovaAutoRunResults mResults{mContext, mMessages, mConfiguration};
    TrovaAutoRunControl mRuns{mContext, mMessages};
    TrovaAutoRunCommands mRunCommands{mContext, mMessages, mRuns, mDrafts, mFileCommands, mConfiguration};
    TrovaAutoWorkspaceProject mProject{mContext, mMessages, mDrafts};
    TrovaAutoNetworkValidation mValidation{mContext, mMessages, mConfiguration, mProject};
    // Needs the project and the panels as well as the drafts and the editing data, so it comes
    // after mProject. The route commit, the edit commands and the edit entries are handed it in
    // turn and have to stay below it.
    TrovaAutoRouteDrawing mRoutes{mContext, mMessages, mDrafts, mEditing, mProject, mPanels};
    TrovaAutoRouteCommit mRouteCommit{mContext, mMessages, mHistory, mDrafts, mEditing, mRoutes};
    TrovaAutoSceneLibrary mLibrary{mContext, mMessages, mPanels, mDrafts};
    // Handed the library and the vehicles but not the run control, hence the mode as an argument
    // of rows(). mRunStart is given this same object, so the start and the rows of the dialog rest
    // on one source.
    TrovaAutoEgoAssignments mAssignments{mContext, mLibrary, mVehicles};
    TrovaAutoRunStart mRunStart{mContext, mMessages, mRuns, mRunCommands, mAssignments, mVehicles};
    TrovaAutoEditCommands mEditCommands{mContext, mMessages, mHistory, mDrafts, mRoutes, mEditing};
    // Takes the edit commands, and not only the drafts, so that its participant and trigger
    // changes can use the same way in as requestEditCommand().
    TrovaAutoSceneParticipants mParticipants{mContext, mMessages, mDrafts, mPanels, mEditing, mEditCommands};
    TrovaAutoEditEntries mEntries{mContext, mMessages, mDrafts, mPanels, mRoutes, mEditing, mLibrary};
    TrovaAutoSceneSelection mSelection{mContext, mMessages, mLibrary, mDrafts, mPanels};
    TrovaAutoSceneLibraryCommands mLibraryCommands{mContext, mMessages, mHistory, mDrafts, mLibrary, mSelection};
    TrovaAutoSignalPlanFiles mSignalPlanFiles{mContext, mMessages};
    TrovaAutoTrajectoryFiles mTrajectoryFiles{mDrafts, mMessages};
    // Holds the rows of the preview as a model of its own, built without any other part. Their
    // execution modes are read back from here when a trajectory command is requested, so the rows
    // are input to the command as well as display.
    TrovaAutoTrajectoryPreviewRows mTrajectoryPreviewRows;
    // Is handed the edit commands for the single saves and the history commands, which offer the
    // begin and end of a transaction. Together these let several saves count as one step, so that
    // a single undo takes back the whole card.
    TrovaAutoSignalCardCommit mSignalCardCommit{mEditCommands, mHistoryCommands};
    TrovaAutoContinuousSegments mSegments{mContext, mMessages, mDrafts, mLibrary};
    // The part with the most arguments, and so close to the end: it is handed mLibraryCommands,
    // which itself needs the library and the selection. A new part that saving depends on has to
    // be declared above this line.
    TrovaAutoSceneSave mSceneSave{mContext, mMessages,     mHistory,       mDrafts,
                                  mEditing, mFileCommands, mConfiguration, mLibraryCommands};
    // Follows the snapshot and the selection when asked.
    mutable TrovaAutoSavedSceneCards mSavedSceneCards{[this] { emit savedSceneCardsChanged(); }};
};
