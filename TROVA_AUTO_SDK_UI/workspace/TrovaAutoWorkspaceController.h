#pragma once

#include "TrovaAutoWorkspaceCommandResult.h"
#include "TrovaAutoWorkspaceListModel.h"
#include "TrovaAutoWorkspaceSnapshot.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class TrovaAutoCanvasController;
class TrovaAutoProjectOpenService;

// The one object behind the QML workspace page. It holds what the page
// shows of the open project (state words, the lists of the host's
// snapshots, the scene library, the list models, the tabs, the user message
// and the operation log) and offers the operations through which the page
// acts. It changes nothing itself: commands go to the host through the
// project-open service, and every state comes back in a snapshot.
//
// The class is declared whole here; its members are implemented by topic:
//   TrovaAutoWorkspaceController.cpp                 construction, state words
//   TrovaAutoWorkspaceControllerMessages.cpp         user message, operation and event logs
//   TrovaAutoWorkspaceControllerRefresh.cpp          refresh from the snapshot
//   TrovaAutoWorkspaceControllerProject.cpp          project life cycle
//   TrovaAutoWorkspaceControllerSelection.cpp        scene selection
//   TrovaAutoWorkspaceControllerPlatform.cpp         tabs, platform switch, canvas link
//   TrovaAutoWorkspaceControllerLibrary.cpp          scene-library tree, queries, search, filter
//   TrovaAutoWorkspaceControllerLibraryCommands.cpp  scene-library commands
//   TrovaAutoWorkspaceControllerFileCommands.cpp     file commands
//   TrovaAutoWorkspaceControllerConfiguration.cpp    result output, weights, run settings
//   TrovaAutoWorkspaceControllerConfigFiles.cpp      the configuration files
//   TrovaAutoWorkspaceControllerRuns.cpp             run state, mode, speed, monitors
//   TrovaAutoWorkspaceControllerResults.cpp          run results, evaluation archives, replay
//   TrovaAutoWorkspaceControllerEditing.cpp          history, editing summaries, edit commands
//   TrovaAutoWorkspaceControllerDrafts.cpp           scene drafts
//   TrovaAutoWorkspaceControllerSceneSave.cpp        saving the scene, its basic properties
//   TrovaAutoWorkspaceControllerRouteCreation.cpp    drawing a participant's route, its points
//   TrovaAutoWorkspaceControllerRouteCommit.cpp      committing the drawn route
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
    Q_PROPERTY(QVariantMap signalPlanSummary READ signalPlanSummary NOTIFY signalPlanSummaryChanged)
    Q_PROPERTY(QVariantMap sceneValidationSummary READ sceneValidationSummary NOTIFY sceneValidationSummaryChanged)
    Q_PROPERTY(QVariantMap participantTrajectoryImportSummary READ participantTrajectoryImportSummary NOTIFY
                   participantTrajectoryImportSummaryChanged)
    Q_PROPERTY(QVariantList sceneChangeStats READ sceneChangeStats NOTIFY sceneChangeStatsChanged)
    Q_PROPERTY(QVariantMap modelParameterConfig READ modelParameterConfig NOTIFY modelParameterConfigChanged)

public:
    explicit TrovaAutoWorkspaceController(QObject *parent = nullptr);
    ~TrovaAutoWorkspaceController() override;

    // Property getters: core.
    QString activePlatform() const { return mActivePlatform; }
    QString projectState() const { return mProjectState; }
    QString sceneState() const { return mSceneState; }
    QString fileCommandBusyText() const { return mFileCommandBusyText; }
    QString rightTab() const { return mRightTab; }
    bool selectedSceneDirty() const;
    QString sceneSaveState() const;
    QString currentProjectName() const { return mCurrentProjectName; }
    QString currentProjectPath() const { return mCurrentProjectPath; }
    QString currentSceneName() const { return mCurrentSceneName; }
    QString monitorTab() const { return mMonitorTab; }
    bool continuousSceneFeatureEnabled() const { return mContinuousSceneFeatureEnabled; }
    QString selectedSceneId() const { return mSelectedSceneId; }
    QString currentSceneType() const { return mCurrentSceneType; }
    QString currentSceneStatus() const { return mCurrentSceneStatus; }
    QString currentSceneSummary() const { return mCurrentSceneSummary; }
    QString currentSceneWarningLevel() const { return mCurrentSceneWarningLevel; }
    QString projectSummary() const { return mProjectSummary; }
    QVariantList signalItems() const { return mSignalItems; }
    QVariantList obstacleItems() const { return mObstacleItems; }
    QVariantList scriptRouteItems() const { return mScriptRouteItems; }
    QVariantList fragmentSceneItems() const { return mFragmentSceneItems; }
    QVariantList sceneFolderItems() const { return mSceneFolderItems; }
    QVariantList scenePlacementItems() const { return mScenePlacementItems; }
    QVariantList fragmentRevisionItems() const { return mFragmentRevisionItems; }
    QVariantList continuousSceneItems() const { return mContinuousSceneItems; }
    QVariantList sceneSectionTypeItems() const { return mSceneSectionTypeItems; }
    QVariantList externalTrajectoryItems() const { return mExternalTrajectoryItems; }
    QVariantList externalTrajectoryTargetItems() const { return mExternalTrajectoryTargetItems; }
    QVariantList standaloneRouteItems() const { return mStandaloneRouteItems; }
    QVariantList triggerTtcItems() const { return mTriggerTtcItems; }
    QVariantMap continuousRuntimeData() const { return mContinuousRuntimeData; }
    QVariantList externalEgoItems() const { return mExternalEgoItems; }

    // Property getters: scene library, operation log, result output.
    QAbstractListModel *sceneModel() { return &mSceneModel; }
    QString sceneTypeFilter() const { return mSceneTypeFilter; }
    QString sceneSearchText() const { return mSceneSearchText; }
    int sceneSearchResultCount() const { return mSceneSearchResultCount; }
    int sceneSearchTotalCount() const { return mSceneSearchTotalCount; }
    QAbstractListModel *operationLogModel() { return &mOperationLogModel; }
    int operationLogTextRevision() const { return mOperationLogTextRevision; }
    QString lastUserMessage() const { return mLastUserMessage; }
    QString lastUserMessageLevel() const { return mLastUserMessageLevel; }
    bool fileCommandBusy() const { return mFileCommandBusy; }
    QVariantMap resultOutputConfig() const;

    // Property getters: runs and results.
    QString simulationState() const { return mSimulationState; }
    QString simulationMode() const { return mSimulationMode; }
    QString simulationModeText() const;
    QString simulationStatusText() const;
    int simulationFps() const { return mSimulationFps; }
    int simulationMultiplier() const { return mSimulationMultiplier; }
    bool simulationStartEnabled() const;
    bool simulationPauseEnabled() const;
    bool simulationStopEnabled() const;
    bool simulationBusy() const { return mSimulationBusy; }
    QVariantList simulationSpeedMultipliers() const;
    QAbstractListModel *metricModel() { return &mMetricModel; }
    QAbstractListModel *evaluationMetricModel() { return &mEvaluationMetricModel; }
    QAbstractListModel *vehicleMetricModel() { return &mVehicleMetricModel; }
    QAbstractListModel *eventLogModel() { return &mEventLogModel; }
    QAbstractListModel *runtimeEventModel() { return &mRuntimeEventModel; }
    QAbstractListModel *resultArchiveModel() { return &mResultArchiveModel; }
    QString runtimeEventFilter() const { return mRuntimeEventFilter; }
    QVariantMap selectedRuntimeEventDetail() const { return mSelectedRuntimeEventDetail; }
    QString selectedMetricVehicleId() const { return mSelectedMetricVehicleId; }
    QVariantMap selectedVehicleMetricSummary() const { return mSelectedVehicleMetricSummary; }
    QVariantMap manualDriveState() const { return mManualDriveState; }
    QString replayState() const { return mReplayState; }
    bool replayLoaded() const { return mReplayLoaded; }
    bool replayPlaying() const { return mReplayPlaying; }
    qlonglong replayTimeMs() const { return mReplayTimeMs; }
    qlonglong replayDurationMs() const { return mReplayDurationMs; }
    int replayFrameCount() const { return mReplayFrameCount; }
    double replaySpeed() const { return mReplaySpeed; }
    QString replayStatusText() const { return mReplayStatusText; }
    QString replaySourceText() const { return mReplaySourceText; }
    QVariantList replayTimelineItems() const { return mReplayTimelineItems; }
    bool legacyReplayConfirmationRequired() const { return mLegacyReplayConfirmationRequired; }
    QString legacyReplayConfirmationText() const { return mLegacyReplayConfirmationText; }
    QVariantMap evaluationResult() const { return mEvaluationResult; }
    bool evaluationCalculating() const { return mEvaluationCalculating; }
    QVariantMap aiGatewayStatus() const { return mAiGatewayStatus; }
    QVariantList liveCommunicationItems() const;
    QVariantMap egoConfigSummary() const { return mEgoConfigSummary; }
    QVariantMap egoExternalControlSummary() const { return mEgoExternalControlSummary; }

    // Property getters: scene editing.
    QString participantSubTab() const { return mParticipantSubTab; }
    QString elementSubTab() const { return mElementSubTab; }
    bool sceneEditLocked() const;
    bool autoUndoAvailable() const;
    bool autoRedoAvailable() const;
    QString autoUndoLabel() const;
    QString autoRedoLabel() const;
    QVariantMap editorData() const { return mEditorData; }
    bool sceneDraftActive() const;
    bool sceneDraftDirty() const;
    QVariantMap sceneDraftData() const { return mSceneDraftData; }
    QVariantMap signalPlanSummary() const { return mSignalPlanSummary; }
    QVariantMap sceneValidationSummary() const { return mSceneValidationSummary; }
    QVariantMap participantTrajectoryImportSummary() const { return mParticipantTrajectoryImportSummary; }
    QVariantList sceneChangeStats() const;
    QVariantMap modelParameterConfig() const { return mModelParameterConfig; }

    // Wiring by the UI bridge.
    void setProjectOpenService(TrovaAutoProjectOpenService *service);
    void setCanvasController(TrovaAutoCanvasController *canvas);

    // The canvas's requests, connected by setCanvasController: runs.
    void showRuntimeVehicleMetric(const QString &vehicleId);
    void placeManualDriveVehicle(double sceneX, double sceneY, bool secondSlot);
    void sendManualDriveKey(int key, bool pressed);
    void cancelManualDriveFromCanvas();
    void neutralizeManualDriveFromCanvas();
    // The canvas's requests: scene editing. Points are in workbench
    // coordinates (scene x, negated scene y).
    void handleCanvasRoutePoint(double sceneX, double sceneY);
    void handleCanvasRoutePointRejected(const QString &message);
    void handleCanvasObstacleMove(qlonglong obstacleId, double deltaX, double deltaY);

    // The refresh from every snapshot the project-open service publishes.
    void refreshFromWorkspaceSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot);

    // Project life cycle.
    void handleProjectSwitched(const QString &projectPath);
    void handleProjectIdentityRefreshed(const QString &projectPath);
    // At shutdown: empties the lists, rows and models without signals.
    void clearProjectState();
    void markProjectDirty();
    // The cleaned absolute path of the project file; empty without one.
    QString normalizedProjectPath() const;
    void clearRunTimeline();

    // Scene selection.
    void clearSceneSelection();
    // The record of the selected continuous scene, or of the open
    // continuous draft; empty when there is none.
    QVariantMap currentContinuousScene() const;
    QVariantMap continuousSceneMap(const QString &key) const;

    // Tabs, platform and canvas. A route is being drawn while the canvas's
    // route draft holds a point.
    bool routeDrawingInProgress() const;
    // A new or changed scene, or a route being drawn.
    bool sceneWorkUnsaved() const;
    // The library id of the scene the open draft edits; 0 for a new scene.
    qint64 draftSourceSceneId() const;
    void scheduleNetworkDependencyValidation();
    void setFileCommandBusyText(const QString &text);

    // Scene library.
    void rebuildSceneLibraryTree(bool incremental);
    // The scene rows of both types as the last full snapshot gave them.
    const QVector<TrovaAutoWorkspaceListItem> &sceneRows() const { return mSceneRows; }

    // Reporting: the user message (always announced, also when unchanged)
    // and the operation log of the last 20 operations.
    void setUserMessage(const QString &message, const QString &level);
    void appendOperationLog(const QString &title, const QString &category, const QString &result, const QString &detail,
                            const QString &level);
    // The prefix, the separator and one more than the highest number that
    // follows the prefix in the items' names.
    static QString nextAvailableItemName(const QString &prefix, const QVariantList &items, const QString &separator);

    // Runs: operations the core relies on.
    void setSimulationState(const QString &state);
    void setSimulationBusy(bool busy);
    void confirmSimulationStarted(bool running, bool paused, qint64 simulationTimeMs, quint64 runGeneration);
    void setManualDriveState(const QVariantMap &manualDrive);
    static int nearestSimulationMultiplier(int value);
    void appendEventLog(const QString &title, const QString &category, const QString &result, const QString &detail,
                        const QString &level);
    void resetRunData();

    // Scene editing: operations the core relies on.
    void applyAutoHistoryState(const QVariantMap &history);
    // The history of a successful command's answer; without one the
    // project is marked dirty.
    void applyHistoryFromCommandResult(const TrovaAutoWorkspaceCommandResult &result);
    bool continuousDraftActive() const;
    // Drops a draft of a stored scene that holds no change, before an
    // action that leaves the scene; false (with the user told) when the
    // draft has changes or the cancel failed.
    bool discardCleanSceneDraft(const QString &action, bool keepCanvasToolSession, bool silent);
    // "正在绘制路径，请先完成或取消绘制后再<action>。"
    static QString routeDrawingBlockedText(const QString &action);
    // The obstacles and the signal plans as they are now: what the scene
    // change counts start from.
    void captureSceneElementBaseline();

    // Configuration: what the editing history and the validation call.
    // Takes the evaluation weights of an undo or redo answer's settings and
    // rewrites the configuration file; false when that write failed.
    bool readEvaluationWeightsEntry(const QVariantList &uiConfigStates);
    // The open project's acknowledged network-dependency warnings.
    QSet<QString> acknowledgedNetworkDependencyWarnings() const;
    void storeAcknowledgedNetworkDependencyWarnings(const QSet<QString> &keys);
    // The system's folder chooser and open-file dialog; tests hand in their own.
    using FolderChooser = std::function<QString(const QString &caption, const QString &folder)>;
    using FileChooser = std::function<QString(const QString &caption, const QString &folder, const QString &filter)>;
    void setFolderChooser(FolderChooser chooser);
    void setFileChooser(FileChooser chooser);

    // Core.
    Q_INVOKABLE void setActivePlatform(const QString &activePlatform);
    Q_INVOKABLE void togglePlatform();
    Q_INVOKABLE void setRightTab(const QString &rightTab);
    Q_INVOKABLE void setMonitorTab(const QString &monitorTab);
    Q_INVOKABLE void reportUnsavedGate(const QString &scope, const QString &action, const QString &decision);
    Q_INVOKABLE bool setContinuousSceneFeatureEnabled(bool enabled);
    Q_INVOKABLE void selectScene(const QString &sceneId);
    Q_INVOKABLE void selectWorkspaceObject(const QString &objectId, const QString &objectType,
                                           const QString &objectLabel);
    Q_INVOKABLE bool openCurrentProjectDirectory();

    // Scene library.
    Q_INVOKABLE QVariantList sceneKeys() const;
    Q_INVOKABLE QVariantList deletableSceneKeys() const;
    Q_INVOKABLE QVariantMap sceneFolderDeleteInfo(const QString &folderKey) const;
    Q_INVOKABLE void toggleSceneFolder(const QString &folderKey);
    Q_INVOKABLE void setSceneTypeFilter(const QString &sceneTypeFilter);
    Q_INVOKABLE void setSceneSearchText(const QString &sceneSearchText);

    // Scene-library commands.
    Q_INVOKABLE bool removeSelectedScene();
    Q_INVOKABLE bool removeScenes(const QVariantList &sceneKeys);
    Q_INVOKABLE bool removeSceneLibraryItems(const QVariantList &sceneKeys, const QVariantList &folderSelections);
    Q_INVOKABLE bool renameScene(const QString &sceneKey, const QString &name);
    Q_INVOKABLE bool createSceneFolder(const QString &name, const QString &parentFolderKey);
    Q_INVOKABLE bool renameSceneFolder(const QString &folderKey, const QString &name);
    Q_INVOKABLE bool removeSceneFolder(const QString &folderKey);
    Q_INVOKABLE bool moveSceneFolder(const QString &folderKey, const QString &parentFolderKey, int targetIndex);
    Q_INVOKABLE bool moveSceneToFolder(const QString &sceneKey, const QString &folderKey, int targetIndex = -1);
    Q_INVOKABLE bool duplicateSceneLibraryItems(const QVariantList &sceneKeys, const QVariantList &folderKeys,
                                                const QString &targetFolderKey);
    Q_INVOKABLE bool duplicateSceneLibrarySelection(const QString &sceneKey, const QString &folderKey);

    // Operation log, file commands, configuration.
    Q_INVOKABLE bool requestFileCommand(const QString &commandKey);
    Q_INVOKABLE QString operationLogText(const QString &filter, bool lightTheme) const;
    Q_INVOKABLE int operationLogCount(const QString &filter) const;
    Q_INVOKABLE QString chooseResultOutputDirectory();
    Q_INVOKABLE void setResultOutputOption(const QString &optionKey, bool enabled);
    Q_INVOKABLE bool saveEvaluationDimensionWeights(int efficiencyWeight, int safetyWeight, int comfortWeight);
    Q_INVOKABLE bool saveResultOutputConfig();
    Q_INVOKABLE bool saveSimulationVisualizationConfig(const QVariantMap &kernelOptions);
    Q_INVOKABLE void restoreResultOutputConfig();
    Q_INVOKABLE bool saveSimulationConfiguration(const QVariantMap &payload, const QString &archivePath);
    Q_INVOKABLE QString chooseEvaluationProfile();
    Q_INVOKABLE void useDefaultEvaluationProfile();
    Q_INVOKABLE void acknowledgeNetworkDependencyWarnings(const QVariantMap &summary);
    Q_INVOKABLE QVariantMap kernelVisualizationOptions();

    // Runs and results.
    Q_INVOKABLE void setRuntimeEventFilter(const QString &runtimeEventFilter);
    Q_INVOKABLE void selectRuntimeEvent(const QString &eventId);
    Q_INVOKABLE void selectMetricVehicle(const QString &vehicleId);
    Q_INVOKABLE bool toggleManualDrivePlacement();
    Q_INVOKABLE bool takeOverSelectedVehicleForManualDrive(const QString &slot);
    Q_INVOKABLE bool requestReplayCommand(const QString &commandKey);
    Q_INVOKABLE bool setReplaySpeed(double replaySpeed);
    Q_INVOKABLE bool exportLatestResultArchive();
    Q_INVOKABLE bool loadResultArchive(const QString &archivePath);
    Q_INVOKABLE bool confirmLegacyReplay();
    Q_INVOKABLE void cancelLegacyReplay();
    Q_INVOKABLE bool setSimulationMode(const QString &simulationMode);
    Q_INVOKABLE bool requestSimulationCommand(const QString &commandKey);
    Q_INVOKABLE bool evaluationExpectedAfterStop() const;
    Q_INVOKABLE QVariantList liveSimulationEgoAssignmentItems() const;
    Q_INVOKABLE bool startLiveSimulation(const QVariantList &assignments);
    Q_INVOKABLE void recordEgoConfigurationSelection(qlonglong externalEgoId, const QString &phase);
    Q_INVOKABLE bool requestExternalCommunicationCommand(const QString &commandKey,
                                                         const QVariantMap &payload = QVariantMap());
    Q_INVOKABLE bool setSimulationSpeed(int multiplier);
    Q_INVOKABLE bool finalizeRunResult();
    Q_INVOKABLE bool openResultReport();
    Q_INVOKABLE bool openResultDirectory();
    Q_INVOKABLE bool selectEvaluationArchive(const QString &archivePath);
    Q_INVOKABLE bool removeEvaluationArchive(const QString &archivePath);
    Q_INVOKABLE bool clearEvaluationArchives();
    Q_INVOKABLE void refreshEvaluationArchives();
    Q_INVOKABLE void releaseEvaluationArchiveSelection();
    Q_INVOKABLE bool refreshExternalCommunicationStatus();
    Q_INVOKABLE bool refreshAiGatewayStatus();
    Q_INVOKABLE bool configureAiGateway(bool enabled, int port);
    Q_INVOKABLE bool setCommunicationStatusRefreshSeconds(int seconds);

    // Scene editing.
    Q_INVOKABLE bool ensureCanvasToolEditSession();
    Q_INVOKABLE void reportSignalControllerLocateUnavailable();
    Q_INVOKABLE bool saveCurrentScene();
    Q_INVOKABLE bool requestAutoHistoryCommand(const QString &commandKey);
    Q_INVOKABLE void setParticipantSubTab(const QString &participantSubTab);
    Q_INVOKABLE void setElementSubTab(const QString &elementSubTab);
    Q_INVOKABLE bool activateEditEntry(const QString &entryKey);
    Q_INVOKABLE bool startParticipantRouteCreation(const QString &participantKind, const QString &routeLevel);
    Q_INVOKABLE bool requestEditCommand(const QString &commandKey, const QVariantMap &payload = QVariantMap());
    Q_INVOKABLE QString chooseExternalTrajectoryFile();
    Q_INVOKABLE bool saveExternalTrajectorySample();
    Q_INVOKABLE QVariantMap inspectExternalTrajectoryCsv(const QString &filePath);
    Q_INVOKABLE QString chooseSignalPlanFile(bool importFile);
    Q_INVOKABLE bool refreshEditorData();
    Q_INVOKABLE bool saveBasicProperties(const QVariantMap &payload);
    Q_INVOKABLE bool commitRouteDraft();
    Q_INVOKABLE bool createTriggerAtCanvasPoint(double sceneX, double sceneY);
    Q_INVOKABLE bool beginNewScene(const QString &sceneName, const QString &folderKey);
    Q_INVOKABLE bool beginEditSelectedScene();
    Q_INVOKABLE bool updateSceneDraft(const QVariantMap &payload);
    Q_INVOKABLE bool removeSceneDraftParticipant(qlonglong routingId);
    Q_INVOKABLE bool bindStandaloneRouting(qlonglong routingId, const QString &participantKind);
    Q_INVOKABLE bool commitSceneDraft();
    Q_INVOKABLE bool cancelSceneDraft();
    Q_INVOKABLE bool discardCurrentSceneChanges();
    Q_INVOKABLE bool addContinuousDraftSegment(qlonglong fragmentSceneId);
    Q_INVOKABLE bool removeContinuousDraftSegment(int index);
    Q_INVOKABLE bool moveContinuousDraftSegment(int index, int targetIndex);
    Q_INVOKABLE bool updateContinuousDraftSegment(int index, const QVariantMap &payload);
    Q_INVOKABLE bool beginAutoHistoryTransaction(const QString &label);
    Q_INVOKABLE bool endAutoHistoryTransaction();
    Q_INVOKABLE bool beginTrajectoryRouteEdit(const QVariantMap &participant);

signals:
    void activePlatformChanged();
    void projectStateChanged();
    void sceneStateChanged();
    void simulationStateChanged();
    void simulationStartConfirmed();
    void simulationModeChanged();
    void simulationBusyChanged();
    void fileCommandBusyChanged();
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
    void sceneDraftChanged();
    void signalPlanSummaryChanged();
    void sceneValidationSummaryChanged();
    void sceneValidationFinished(bool passed);
    void participantTrajectoryImportSummaryChanged();
    void egoConfigSummaryChanged();
    void egoExternalControlSummaryChanged();
    void sceneTypeFilterChanged();
    void continuousSceneFeatureEnabledChanged();
    void sceneSearchTextChanged();
    void sceneSearchCountsChanged();
    void selectedSceneChanged();
    void projectSummaryChanged();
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
    // Its tests set up scene drafts directly.
    friend class TestWorkspaceLibraryCommands;

    // The library lists, network facts and runtime lists a snapshot brings.
    void takeFullSnapshotLists(const TrovaAutoWorkspaceSnapshot &snapshot);
    void clearSnapshotLists();
    void takeNetworkFacts(const TrovaAutoWorkspaceSnapshot &snapshot);
    void clearNetworkFacts();
    void refreshFromInvalidSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot);
    void refreshFromValidSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot);
    void applyRunResult(const TrovaAutoWorkspaceSnapshot &snapshot, bool resultFinalizing);
    void applyRunMode(const TrovaAutoWorkspaceSnapshot &snapshot);
    void rebuildMonitorsIfDue(const TrovaAutoWorkspaceSnapshot &snapshot, const QString &previousState);
    void rebuildSceneRows();
    void requestSignalPlanOnce();
    void setProjectSummary(const QString &summary);
    void setProjectState(const QString &state);
    void setEvaluationCalculating(bool calculating);
    void setEvaluationResult(const QVariantMap &result);
    void setTriggerTtcItems(const QVariantList &items);
    void setContinuousRuntimeData(const QVariantMap &data);
    void refreshSelectedSceneRow();
    // While a run goes no other scene or scene type may be taken up: says so
    // and returns true.
    bool refuseSceneSwitchDuringRun();
    // The rows of the operation log and the event log.
    void resetOperationLog();
    void resetEventLog();

    // The canvas's signal-lamp binding follows the open panel.
    void updateSignalLampBindingMode();

    // Scene editing: the state resets the core triggers.
    void resetSceneValidationSummary(const QString &reason);
    void resetValidationState(const QString &reason);
    void resetSignalPlanSummary();
    void resetTrajectoryImportSummary();
    void resetBasicPropertiesData();
    void clearSceneChangeBaseline();
    // The next available signal plan summary becomes the reference.
    void resetSignalPlanBaseline();
    bool startRouteCreation(const QString &participantKind, const QString &routeLevel, bool report);
    void validateNetworkDependencies();

    // Scene drafts. Whether editing may go on; else `reason` says why (no
    // project, no scene, a run).
    bool sceneEditBlockReason(QString *reason = nullptr) const;
    // The host's draft record; a silent change emits no sceneDraftChanged().
    void takeSceneDraft(const QVariantMap &record, bool silent);
    // A draft just begun: its record is also what its changes are counted
    // against.
    void takeBegunSceneDraft(const QVariantMap &record);
    // Makes the draft's changes a step of the host's history.
    bool checkpointSceneDraft(const QString &historyLabel, bool refreshSnapshot);
    void rereadSceneDraft();
    bool commitSceneDraftInternal(bool silent);
    bool cancelSceneDraftInternal(bool silent);
    // Leaves the canvas's drawing and lamp-binding tools.
    void endCanvasToolSession();
    // The route commit, for an edited trajectory and for a new object.
    bool commitTrajectoryEdit(qlonglong routingId);
    bool commitNewRoute();
    // Writes down whether the last snapshot shows the route just made.
    void logDraftOverlay(const QString &kind, qlonglong id, bool routing) const;
    // The scene save's log line of a phase, and its failure path (false).
    void logSceneSave(const QString &phase, const QString &detail) const;
    bool failSceneSave(const QString &phase, const QString &message, const QString &level);

    // Runs and results: the state resets the core triggers.
    void resetEgoConfigSummary();
    void resetEgoExternalControlSummary();
    void resetReplayState(const QString &statusText);
    void reportTriggerRuntimeWarnings(const QVariantList &runtimeWarnings, quint64 runGeneration);
    void rebuildMetricModel(const TrovaAutoWorkspaceSnapshot &snapshot);
    void evaluationCountRows(const TrovaAutoWorkspaceSnapshot &snapshot);
    void rebuildVehicleMetricList(const TrovaAutoWorkspaceSnapshot &snapshot);
    void runtimeEventDetail(const TrovaAutoWorkspaceSnapshot &snapshot, bool force);
    void rebuildEvaluationArchiveList();
    // One line of the result archive's diagnostics.
    void logResultArchiveAction(const QString &action, const QString &level, const QString &message);

    // Scene-library commands: the common path of a command and the scene
    // list's write into the network, with the roll-back when it fails.
    bool executeProjectCommand(const QString &commandKey, const QVariantMap &payload, const QString &title);
    bool persistSceneList(const QString &title);
    // Whether nothing unsaved stands in the way of a copy.
    bool duplicationAllowed();
    // Removes the checked scenes, then the folders in their order, as one
    // step of the host's history, and reports.
    bool runRemovalBatch(const QStringList &sceneKeys, const QStringList &folderKeys);
    // The history of a command's answer, when it brings one.
    bool takeAnsweredHistory(const TrovaAutoWorkspaceCommandResult &result);
    // Saves the network while file commands wait; a success takes the host's
    // history and leaves the project saved.
    TrovaAutoWorkspaceCommandResult saveNetwork(const char *hostCommand, bool recordSceneSave);

    // Configuration.
    void resetResultOutputConfig();
    void loadSimulationConfig();
    QString simulationConfigPath() const;
    bool readSimulationConfigFile(const QString &path, QJsonObject *target, QString *errorText) const;
    QJsonObject composeVisualizationOptions();
    bool persistSimulationConfig(bool reportToUser);
    // persistSimulationConfig with the operation-log rows of a failure and
    // the message and row of a success chosen apart.
    bool writeSimulationConfig(bool failureRows, bool successReport);
    void setEvaluationWeights(int efficiency, int safety, int comfort);
    // All positive and adding up to 100.
    static bool evaluationWeightsValid(int efficiency, int safety, int comfort);
    QString networkDependencyWarningKey() const;
    QString uiSettingsPath() const;

    TrovaAutoProjectOpenService *mProjectOpenService = nullptr;
    TrovaAutoCanvasController *mCanvasController = nullptr;

    TrovaAutoWorkspaceListModel mSceneModel{this};
    TrovaAutoWorkspaceListModel mOperationLogModel{this};
    TrovaAutoWorkspaceListModel mMetricModel{this};
    TrovaAutoWorkspaceListModel mEvaluationMetricModel{this};
    TrovaAutoWorkspaceListModel mVehicleMetricModel{this};
    TrovaAutoWorkspaceListModel mEventLogModel{this};
    TrovaAutoWorkspaceListModel mRuntimeEventModel{this};
    TrovaAutoWorkspaceListModel mResultArchiveModel{this};
    QTimer mCommunicationStatusTimer;

    // State words.
    QString mActivePlatform = QStringLiteral("AutoActive");
    QString mProjectState = QStringLiteral("NoProject");
    QString mSceneState = QStringLiteral("NoScene");
    QString mSimulationState = QStringLiteral("SimIdle");
    QString mSimulationMode = QStringLiteral("preview");
    QString mReplayState = QStringLiteral("ReplayIdle");
    QString mRightTab = QStringLiteral("participants");
    QString mMonitorTab = QStringLiteral("metrics");
    QString mParticipantSubTab = QStringLiteral("ego");
    QString mElementSubTab = QStringLiteral("signal");
    QString mSceneTypeFilter = QStringLiteral("fragment");
    QString mRuntimeEventFilter = QStringLiteral("collision");
    QString mLastUserMessageLevel = QStringLiteral("info");

    // Project.
    bool mProjectDirty = false;
    bool mFileCommandBusy = false;
    QString mFileCommandBusyText;
    QString mCurrentProjectName;
    QString mCurrentProjectPath;
    QString mProjectSummary;
    bool mContinuousSceneFeatureEnabled = false;

    // Selection.
    QString mSelectedSceneId;
    QString mCurrentSceneName;
    QString mCurrentSceneType;
    QString mCurrentSceneStatus;
    QString mCurrentSceneSummary;
    QString mCurrentSceneWarningLevel;

    // The snapshot's lists.
    QVariantList mSignalItems;
    QVariantList mObstacleItems;
    QVariantList mScriptRouteItems;
    QVariantList mFragmentSceneItems;
    QVariantList mSceneFolderItems;
    QVariantList mScenePlacementItems;
    QVariantList mFragmentRevisionItems;
    QVariantList mContinuousSceneItems;
    QVariantList mSceneSectionTypeItems;
    QVariantList mExternalEgoItems;
    QVariantList mExternalTrajectoryItems;
    QVariantList mExternalTrajectoryTargetItems;
    QVariantList mStandaloneRouteItems;
    QVariantList mTriggerTtcItems;
    QVariantMap mContinuousRuntimeData;

    // Scene library.
    QVector<TrovaAutoWorkspaceListItem> mSceneRows;
    QSet<QString> mExpandedFolderKeys;
    bool mExpandAllFolders = false;
    QString mSceneSearchText;
    int mSceneSearchResultCount = 0;
    int mSceneSearchTotalCount = 0;

    // What the snapshots carried from one to the next.
    quint64 mProjectSessionToken = 0;
    quint64 mRunGeneration = 0;
    bool mLastSnapshotValid = false;
    QString mLastSnapshotError;
    bool mSceneLibraryRead = false;
    qint64 mLastMetricsRebuildMs = 0;
    bool mSignalPlanRequested = false;

    // Network facts of the last valid snapshot.
    int mLinkCount = 0;
    int mLaneCount = 0;
    int mConnectorCount = 0;
    int mLaneConnectorCount = 0;
    int mSignalLampCount = 0;
    int mAutoScriptCount = 0;
    int mObstacleCount = 0;
    int mPedestrianAreaCount = 0;
    int mVehicleRunningCount = 0;
    bool mRoadBoundsValid = false;
    int mScriptRouteCount = 0;
    int mExecutiveRouteCount = 0;
    int mBackgroundRouteCount = 0;

    // Deferred network-dependency validation.
    bool mValidationRequested = false;
    bool mValidationScheduled = false;

    // User message and operation log.
    QString mLastUserMessage;
    QVector<TrovaAutoWorkspaceListItem> mOperationLogRows;
    int mOperationCounter = 0;
    int mOperationLogTextRevision = 0;

    // Runs.
    bool mSimulationBusy = false;
    bool mSimulationStartPending = false;
    quint64 mStartRunGeneration = 0;
    int mPreviewSpeedMultiplier = 1;
    int mSimulationFps = 0;
    int mSimulationMultiplier = 1;
    QString mLastLoggedSimulationState = QStringLiteral("SimIdle");
    QVector<TrovaAutoWorkspaceListItem> mEventLogRows;
    int mEventLogCounter = 0;
    QVariantMap mManualDriveState;
    QVariantMap mSelectedRuntimeEventDetail;
    QString mSelectedMetricVehicleId;
    QVariantMap mSelectedVehicleMetricSummary;
    int mCommunicationStatusRefreshSeconds = 3;

    // Results.
    QVariantMap mLastRunResult;
    QVariantMap mEvaluationResult;
    bool mEvaluationCalculating = false;
    bool mEvaluationArchiveSelected = false;
    QVariantMap mAiGatewayStatus;
    QVariantMap mEgoConfigSummary;
    QVariantMap mEgoExternalControlSummary;

    // Replay, which is not offered: fixed idle values but the status text.
    bool mReplayLoaded = false;
    bool mReplayPlaying = false;
    qlonglong mReplayTimeMs = 0;
    qlonglong mReplayDurationMs = 0;
    int mReplayFrameCount = 0;
    double mReplaySpeed = 1.0;
    QString mReplayStatusText = QStringLiteral("尚未加载回放。");
    QString mReplaySourceText = QStringLiteral("最近运行内存快照");
    QVariantList mReplayTimelineItems;
    bool mLegacyReplayConfirmationRequired = false;
    QString mLegacyReplayConfirmationText;

    // Result output configuration.
    QString mResultOutputDirectory;
    bool mIncludeTrajectory = true;
    bool mIncludeEvents = true;
    bool mIncludeEvaluation = true;
    bool mIncludeSignals = true;
    bool mIncludeObstacles = true;
    bool mResultOutputEnabled = true;
    bool mRuntimeMonitoringEnabled = true;
    bool mEvaluationEnabled = true;
    bool mAutoFinalize = true;
    QString mEvaluationProfilePath;
    int mEfficiencyWeight = 30;
    int mSafetyWeight = 40;
    int mComfortWeight = 30;
    FolderChooser mFolderChooser;
    FileChooser mFileChooser;

    // Scene editing.
    QVariantMap mAutoHistory;
    QVariantMap mEditorData;
    QVariantMap mSceneDraftData;
    QVariantMap mSignalPlanSummary;
    QVariantMap mSceneValidationSummary;
    QVariantMap mParticipantTrajectoryImportSummary;
    QVariantMap mModelParameterConfig;
    // The references of the scene change statistics.
    QVariantMap mSceneDraftBaseline;
    QVariantList mObstacleBaseline;
    bool mObstacleBaselineCaptured = false;
    QVariantMap mSignalPlanBaseline;
    bool mSignalPlanBaselineReady = false;
};
