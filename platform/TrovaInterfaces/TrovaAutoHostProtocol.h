#pragma once

#include <QtGlobal>

// The names of the protocol between the workbench and its host window: the
// host's invokable members, signal and dynamic properties, the members of
// its road-network view, the command keys, the keys of command answers and
// of the snapshot maps. The workbench, the reference host and the test
// doubles all spell them from here; each name is one line, so adding a key
// is adding a line.
//
// The constants are plain character arrays: they go straight into
// QMetaObject::invokeMethod and property calls, and into QLatin1String
// where a QString is wanted.
namespace TrovaAutoHostProtocol {

// The library that makes host windows, the library of the distributed run,
// and the library of the workbench. The launcher and the workbench both load
// the first; classFactory is also the distributed-run library's factory.
namespace Library {
inline constexpr char MainWindowFile[] = "libTROVA_WIN.so";
inline constexpr char ClassFactory[] = "classFactory";
inline constexpr char ClassFactoryWithArgv[] = "classFactoryWithArgv";
inline constexpr char ClassFactoryWithConfig[] = "classFactoryWithConfig";
inline constexpr char DistributedRunFile[] = "libTrovaCluster.so";
inline constexpr char WorkbenchFile[] = "libTROVA_AUTO_SDK_UI.so";
inline constexpr char ShowSdkWindow[] = "trovaAutoShowSdkWindow";
} // namespace Library

// Application properties the embedding host may set before it shows the
// workbench: where the workbench's runtime files (demos) and its workspace
// (the Config folder) live.
namespace ApplicationProperty {
inline constexpr char RuntimeDirectory[] = "trovaAutoRuntimeDirectory";
inline constexpr char WorkspaceDirectory[] = "trovaAutoWorkspaceDirectory";
} // namespace ApplicationProperty

// Members of the JSON object a hidden host is made with.
namespace HostConfig {
inline constexpr char ShowOnlineMap[] = "__showonlinemap";
inline constexpr char CompatHost[] = "__trovaauto_compat_host";
inline constexpr char SkipStartupNetOnShow[] = "__trovaauto_skip_startup_net_on_show";
inline constexpr char OpenDump[] = "__opendump";
inline constexpr char ProductVersion[] = "__trovaauto_product_version";
} // namespace HostConfig

// The host window's invokable members, by name.
namespace HostMember {
inline constexpr char WorkspaceCommand[] = "trovaAutoWorkspaceCommand";
inline constexpr char WorkspaceSnapshot[] = "trovaAutoWorkspaceSnapshot";
inline constexpr char RuntimeSnapshotForUi[] = "trovaAutoRuntimeSnapshotForUi";
inline constexpr char RuntimeSnapshot[] = "trovaAutoRuntimeSnapshot";
inline constexpr char TakeGraphicsView[] = "trovaAutoTakeGraphicsView";
inline constexpr char RestoreGraphicsView[] = "trovaAutoRestoreGraphicsView";
inline constexpr char EvaluationPendingForClose[] = "trovaAutoEvaluationPendingForClose";
inline constexpr char OpenFileByPath[] = "openFileByPath";
} // namespace HostMember

// The host window's signals, by normalised signature.
namespace HostSignal {
inline constexpr char OpenNetFileSelected[] = "signalAutoOpenNetFileSelected()";
} // namespace HostSignal

// Dynamic properties of the host window.
namespace HostProperty {
inline constexpr char HiddenHost[] = "trovaAutoHiddenHost";
inline constexpr char HiddenHostInitialized[] = "trovaAutoHiddenHostInitialized";
inline constexpr char CompatVisible[] = "trovaAutoCompatVisible";
inline constexpr char LastOpenSucceeded[] = "trovaAutoLastOpenSucceeded";
inline constexpr char LastLoadedNetFile[] = "trovaAutoLastLoadedNetFile";
// Why the last open failed, in the host's words; empty after a success.
inline constexpr char LastOpenError[] = "trovaAutoLastOpenError";
inline constexpr char LastSaveSucceeded[] = "trovaAutoLastSaveSucceeded";
inline constexpr char LastSavedNetFile[] = "trovaAutoLastSavedNetFile";
inline constexpr char SnapshotRefreshReason[] = "trovaAutoSnapshotRefreshReason";
} // namespace HostProperty

// Why the workbench asks for a snapshot (HostProperty::SnapshotRefreshReason).
namespace RefreshReason {
inline constexpr char Open[] = "open";
inline constexpr char Refresh[] = "refresh";
inline constexpr char Command[] = "command";
inline constexpr char PlatformReturn[] = "platformReturn";
} // namespace RefreshReason

// The road-network view's invokable members and properties.
namespace ViewMember {
inline constexpr char PrepareCanvas[] = "trovaAutoPrepareCanvas";
inline constexpr char SetVisualProfile[] = "trovaAutoSetVisualProfile";
inline constexpr char RestoreCanvasInput[] = "trovaAutoRestoreCanvasInput";
inline constexpr char ScaleAt[] = "trovaAutoScaleAt";
inline constexpr char FitSceneRect[] = "trovaAutoFitSceneRect";
inline constexpr char FitNetwork[] = "trovaAutoFitNetwork";
} // namespace ViewMember

namespace ViewProperty {
inline constexpr char SceneScale[] = "trovaAutoSceneScale";
inline constexpr char LightTheme[] = "trovaAutoLightTheme";
} // namespace ViewProperty

// Command keys of HostMember::WorkspaceCommand.
namespace Command {
inline constexpr char FileOpenNet[] = "file.openNet";
inline constexpr char FileNewNet[] = "file.newNet";
inline constexpr char FileSaveNet[] = "file.saveNet";
inline constexpr char FileSaveNetAs[] = "file.saveNetAs";
inline constexpr char SimStop[] = "sim.stop";
inline constexpr char SimPreviewStart[] = "sim.preview.start";
inline constexpr char SimPreviewPause[] = "sim.preview.pause";
inline constexpr char SimPreviewResume[] = "sim.preview.resume";
inline constexpr char SimPreviewSpeed[] = "sim.preview.speed";
inline constexpr char SimLiveStart[] = "sim.live.start";
// The run commands by their short names: start in the payload's mode, pause
// or resume, and the figures of the last run.
inline constexpr char SimStart[] = "sim.start";
inline constexpr char SimPause[] = "sim.pause";
inline constexpr char SimOutput[] = "sim.output";
inline constexpr char SceneSignalApply[] = "scene.signal.apply";
inline constexpr char SceneSignalRestoreNetwork[] = "scene.signal.restoreNetwork";
inline constexpr char SceneSignalShowNetwork[] = "scene.signal.showNetwork";
inline constexpr char SceneSignalRestoreAuto[] = "scene.signal.restoreAuto";
inline constexpr char ManualDriveNeutralize[] = "manualDrive.neutralize";
// Driving a vehicle from the keyboard in a run: arming the placement, a
// vehicle placed in a slot, a key held or let go, and the placement given
// up. All but cancel and neutralize carry the run identifiers.
inline constexpr char ManualDriveArm[] = "manualDrive.arm";
inline constexpr char ManualDrivePlace[] = "manualDrive.place";
inline constexpr char ManualDriveKey[] = "manualDrive.key";
inline constexpr char ManualDriveCancel[] = "manualDrive.cancel";
// The links to the controller programs of the user's vehicles under test
// (EgoPayload::ExternalEgoId), and their state (AnswerData::Items).
inline constexpr char ExternalCommunicationTest[] = "externalCommunication.test";
inline constexpr char ExternalCommunicationStart[] = "externalCommunication.start";
inline constexpr char ExternalCommunicationStop[] = "externalCommunication.stop";
inline constexpr char ExternalCommunicationStatus[] = "externalCommunication.status";
// The host's local service for agents (keys of AgentGateway).
inline constexpr char AutomationGatewayConfigure[] = "automation.gateway.configure";
inline constexpr char AutomationGatewayStatus[] = "automation.gateway.status";
// The scene library: folders, scenes, copies; then the scene list written
// into the network's file.
inline constexpr char SceneLibraryFolderCreate[] = "sceneLibrary.folder.create";
inline constexpr char SceneLibraryFolderRename[] = "sceneLibrary.folder.rename";
inline constexpr char SceneLibraryFolderMove[] = "sceneLibrary.folder.move";
inline constexpr char SceneLibraryFolderRemove[] = "sceneLibrary.folder.remove";
inline constexpr char SceneLibrarySceneMove[] = "sceneLibrary.scene.move";
inline constexpr char SceneLibrarySelectionDuplicate[] = "sceneLibrary.selection.duplicate";
inline constexpr char SceneRename[] = "scene.rename";
inline constexpr char SceneRemove[] = "scene.remove";
inline constexpr char ContinuousRename[] = "continuous.rename";
inline constexpr char ContinuousRemove[] = "continuous.remove";
inline constexpr char FileSaveSceneList[] = "file.saveSceneList";
// The scene drafts: a working copy of a scene that changes go to, made a
// step of the history by a checkpoint and taken into the project by a
// commit. A fragment scene's draft has the "scene." keys, a continuous
// scene's the "continuous." keys.
inline constexpr char SceneDraftBegin[] = "scene.draft.begin";
inline constexpr char SceneDraftUpdate[] = "scene.draft.update";
inline constexpr char SceneDraftCheckpoint[] = "scene.draft.checkpoint";
inline constexpr char SceneDraftRead[] = "scene.draft.read";
inline constexpr char SceneDraftCommit[] = "scene.draft.commit";
inline constexpr char SceneDraftCancel[] = "scene.draft.cancel";
inline constexpr char ContinuousDraftBegin[] = "continuous.draft.begin";
inline constexpr char ContinuousDraftUpdate[] = "continuous.draft.update";
inline constexpr char ContinuousDraftCheckpoint[] = "continuous.draft.checkpoint";
inline constexpr char ContinuousDraftCommit[] = "continuous.draft.commit";
inline constexpr char ContinuousDraftCancel[] = "continuous.draft.cancel";
// A route's waypoints as placed, with their speeds, stops and control
// points (Payload::SceneId, Payload::RoutingId; answers RouteItem::Waypoints):
// the snapshot's lists leave them out, and a card asks while it is shown.
inline constexpr char SceneRouteRead[] = "scene.route.read";
// A network routing taken into the draft as a participant; a participant
// removed from it with the triggers that depend on it.
inline constexpr char SceneDraftBindRouting[] = "scene.draft.bindRouting";
inline constexpr char SceneDraftRemoveParticipant[] = "scene.draft.removeParticipant";
// The routes of a scene draft's participants: a route with one more point
// as the host would make it, and the route made; pedestrians walking
// pedestrian areas have keys of their own. Signal lamps and obstacles are
// placed on the canvas like routes.
inline constexpr char RoutingPreview[] = "routing.preview";
inline constexpr char RoutingCreate[] = "routing.create";
inline constexpr char PedestrianPreview[] = "pedestrian.preview";
inline constexpr char PedestrianCreate[] = "pedestrian.create";
inline constexpr char SignalCreate[] = "signal.create";
inline constexpr char ObstacleCreate[] = "obstacle.create";
inline constexpr char ObstacleUpdate[] = "obstacle.update";
// The edit commands of scene editing, by family: the selected scene's
// signal control (its plans, read and written; its lamps), background
// pedestrians, triggers, obstacles, external ego vehicles, external
// trajectories, vehicle compositions and model parameters.
inline constexpr char SignalOpenPlan[] = "signal.openPlan";
inline constexpr char SignalExportPlan[] = "signal.exportPlan";
inline constexpr char SignalSavePlan[] = "signal.savePlan";
inline constexpr char SignalCreateController[] = "signal.createController";
inline constexpr char SignalRenameController[] = "signal.renameController";
inline constexpr char SignalRemoveController[] = "signal.removeController";
inline constexpr char SignalCreatePlan[] = "signal.createPlan";
inline constexpr char SignalRemovePlan[] = "signal.removePlan";
inline constexpr char SignalCreatePhase[] = "signal.createPhase";
inline constexpr char SignalRemovePhase[] = "signal.removePhase";
inline constexpr char SignalMovePhase[] = "signal.movePhase";
inline constexpr char SignalSavePhase[] = "signal.savePhase";
inline constexpr char SignalResetPlan[] = "signal.resetPlan";
inline constexpr char SignalImportPlan[] = "signal.importPlan";
inline constexpr char SignalInheritNetwork[] = "signal.inheritNetwork";
inline constexpr char SignalUpdate[] = "signal.update";
inline constexpr char SignalBindController[] = "signal.bindController";
inline constexpr char SignalBindPhase[] = "signal.bindPhase";
inline constexpr char SignalRemove[] = "signal.remove";
inline constexpr char PedestrianUpdate[] = "pedestrian.update";
inline constexpr char PedestrianRemove[] = "pedestrian.remove";
inline constexpr char TriggerUpdate[] = "trigger.update";
inline constexpr char TriggerRemove[] = "trigger.remove";
inline constexpr char ObstacleRemove[] = "obstacle.remove";
inline constexpr char ExternalEgoList[] = "externalEgo.list";
inline constexpr char ExternalEgoCreate[] = "externalEgo.create";
inline constexpr char ExternalEgoUpdate[] = "externalEgo.update";
inline constexpr char ExternalEgoRemove[] = "externalEgo.remove";
inline constexpr char TrajectoryPreview[] = "trajectory.preview";
inline constexpr char TrajectoryImport[] = "trajectory.import";
inline constexpr char TrajectoryRemove[] = "trajectory.remove";
// While a preview or import reads its file (the host answers these from
// within that command's wait): how far it is, and its stop.
inline constexpr char TrajectoryReadProgress[] = "trajectory.readProgress";
inline constexpr char TrajectoryReadCancel[] = "trajectory.readCancel";
inline constexpr char VehicleCompositionSave[] = "vehicleComposition.save";
inline constexpr char VehicleCompositionRemove[] = "vehicleComposition.remove";
inline constexpr char ModelParameterRead[] = "modelParameter.read";
inline constexpr char ModelParameterSave[] = "modelParameter.save";
// Checks the scenes against the network (Payload::Scope
// ValidationScope::NetworkDependencies).
inline constexpr char SceneValidate[] = "scene.validate";
// The undo history: steps, transactions that make one step of many, and
// workbench settings recorded with it.
inline constexpr char HistoryUndo[] = "history.undo";
inline constexpr char HistoryRedo[] = "history.redo";
inline constexpr char HistoryTransactionBegin[] = "history.transaction.begin";
inline constexpr char HistoryTransactionEnd[] = "history.transaction.end";
inline constexpr char HistoryRecordUiConfig[] = "history.recordUiConfig";
// Takes the scenes back to what the network's file holds.
inline constexpr char HistoryDiscardUnsaved[] = "history.discardUnsaved";
// The run's display options and the network's basic run parameters.
inline constexpr char SimulationVisualizationRead[] = "simulation.visualization.read";
inline constexpr char SimulationVisualizationConfigure[] = "simulation.visualization.configure";
inline constexpr char EditorSaveBasic[] = "editor.saveBasic";
// The open draft of a continuous scene (scene.draft.read reads either kind).
inline constexpr char ContinuousDraftRead[] = "continuous.draft.read";
// The selected scene's basic properties and the network's run settings.
inline constexpr char EditorRead[] = "editor.read";
// Writes the last run's result directory again (Payload::ProjectPath).
inline constexpr char ResultFinalize[] = "result.finalize";
} // namespace Command

// Payload keys of commands.
namespace Payload {
inline constexpr char Path[] = "path";
// Set by the workbench: no full snapshot at once, even when the answer asks.
inline constexpr char DeferSnapshotRefresh[] = "deferSnapshotRefresh";
// Of the run commands.
inline constexpr char Mode[] = "mode";
inline constexpr char SelectedSceneId[] = "selectedSceneId";
inline constexpr char EgoAssignments[] = "egoAssignments";
inline constexpr char ResultOutputConfig[] = "resultOutputConfig";
inline constexpr char SimulationMultiplier[] = "simulationMultiplier";
inline constexpr char Multiplier[] = "multiplier";
// Of the scene-library commands; ids are 64-bit, 0 for the root.
inline constexpr char SceneType[] = "sceneType";
inline constexpr char Name[] = "name";
inline constexpr char FolderId[] = "folderId";
inline constexpr char ParentFolderId[] = "parentFolderId";
inline constexpr char SceneId[] = "sceneId";
// A position among the folder's folders or scenes; beyond the end: the end.
inline constexpr char TargetIndex[] = "targetIndex";
inline constexpr char TargetFolderId[] = "targetFolderId";
// Of sceneLibrary.selection.duplicate: a list of items, or one item's keys.
inline constexpr char Selections[] = "selections";
inline constexpr char SelectionType[] = "selectionType";
// Of the history commands.
inline constexpr char Label[] = "label";
inline constexpr char AllowActiveSceneDraft[] = "allowActiveSceneDraft";
// Of history.undo: the step is rolled back and dropped, leaving nothing to
// redo (a change whose save failed).
inline constexpr char DiscardStep[] = "discardStep";
inline constexpr char ConfigKey[] = "configKey";
inline constexpr char Before[] = "before";
inline constexpr char After[] = "after";
// Of file.saveNet and file.saveNetAs.
inline constexpr char RecordSceneSaveHistory[] = "recordSceneSaveHistory";
// Of the scene drafts: the scene a draft begins on (a "scene:" key); the
// label of a checkpoint's step; the new scene file.saveSceneList writes.
inline constexpr char SceneKey[] = "sceneKey";
inline constexpr char HistoryLabel[] = "historyLabel";
inline constexpr char EnsureEmptyFragmentSceneId[] = "ensureEmptyFragmentSceneId";
// Of the route commands (SceneId is the scene's key there), and of
// scene.draft.update, which names a route by RoutingId.
inline constexpr char ParticipantKind[] = "participantKind";
inline constexpr char RouteLevel[] = "routeLevel";
inline constexpr char RouteName[] = "routeName";
inline constexpr char Points[] = "points";
inline constexpr char VehicleTypeCode[] = "vehicleTypeCode";
inline constexpr char DispatchTimeSec[] = "dispatchTimeSec";
inline constexpr char TrajectoryInteractionMode[] = "trajectoryInteractionMode";
inline constexpr char PreviewResolved[] = "previewResolved";
inline constexpr char RouteGeometry[] = "routeGeometry";
inline constexpr char RoutingId[] = "routingId";
inline constexpr char TrajectoryAnchors[] = "trajectoryAnchors";
// Of scene.draft.update: a background route's new dispatch intervals.
inline constexpr char DispatchIntervals[] = "dispatchIntervals";
// Of pedestrian.preview and pedestrian.create: the points of a pedestrian
// area route; of obstacle.create and obstacle.update: the obstacle (0 for
// a new one).
inline constexpr char Waypoints[] = "waypoints";
inline constexpr char ObstacleId[] = "obstacleId";
// Of a pedestrian area route: its crowd's composition, how long it walks in
// and how many; of signal.create: the lamp's phase; of an obstacle: whether
// it stands still and when it is there.
inline constexpr char CompositionCode[] = "compositionCode";
inline constexpr char DurationSec[] = "durationSec";
inline constexpr char PedestrianCount[] = "pedestrianCount";
inline constexpr char PhaseId[] = "phaseId";
inline constexpr char IsStatic[] = "isStatic";
inline constexpr char StartTime[] = "startTime";
inline constexpr char EndTime[] = "endTime";
// Of editor.saveBasic (with SceneId and SimulationMultiplier).
inline constexpr char SimulationDurationSec[] = "simulationDurationSec";
inline constexpr char SimulationAccuracy[] = "simulationAccuracy";
inline constexpr char RandomSeed[] = "randomSeed";
// The scene's name as the user has it, and the name wanted.
inline constexpr char CurrentSceneName[] = "currentSceneName";
inline constexpr char SceneName[] = "sceneName";
// Of signal.openPlan: no message to the user.
inline constexpr char Silent[] = "silent";
// Of the edit commands: a pedestrian area route; a trigger's route, the
// route it was on before, its name, script type and ego route; whether an
// obstacle is the network's or a scene's (RouteWord); of scene.validate,
// what to check.
inline constexpr char PathId[] = "pathId";
inline constexpr char SourceRoutingId[] = "sourceRoutingId";
inline constexpr char TriggerName[] = "triggerName";
inline constexpr char ScriptType[] = "scriptType";
inline constexpr char ExecutiveRoutingId[] = "executiveRoutingId";
inline constexpr char Scope[] = "scope";
// Of result.finalize: the project the result belongs to.
inline constexpr char ProjectPath[] = "projectPath";
} // namespace Payload

// Keys of Payload::ResultOutputConfig that the host acts on: where results
// go, whether a run writes and evaluates one, and the weights (percent) of
// the evaluation's dimensions.
namespace ResultOutput {
inline constexpr char Directory[] = "directory";
inline constexpr char Enabled[] = "enabled";
inline constexpr char EvaluationEnabled[] = "evaluationEnabled";
inline constexpr char AutoFinalize[] = "autoFinalize";
inline constexpr char EvaluationDimensionWeights[] = "evaluationDimensionWeights";
inline constexpr char Safety[] = "safety";
inline constexpr char Efficiency[] = "efficiency";
inline constexpr char Comfort[] = "comfort";
} // namespace ResultOutput

// Keys of the answer of signal.openPlan: the selected scene's signal
// controllers, their plans, the plans' phases and the lamps bound to them,
// and their counts.
namespace SignalPlan {
inline constexpr char Controllers[] = "controllers";
inline constexpr char Plans[] = "plans";
inline constexpr char Phases[] = "phases";
inline constexpr char Lamps[] = "lamps";
inline constexpr char ControllerCount[] = "controllerCount";
inline constexpr char PlanCount[] = "planCount";
inline constexpr char PhaseCount[] = "phaseCount";
inline constexpr char ColorIntervalCount[] = "colorIntervalCount";
inline constexpr char LampCount[] = "lampCount";
} // namespace SignalPlan

// What scene.validate checks (Payload::Scope).
namespace ValidationScope {
inline constexpr char NetworkDependencies[] = "networkDependencies";
} // namespace ValidationScope

// Keys of the answer of scene.validate: the issues of the whole project,
// their counts, and the scenes affected, each with its name and its own
// issues; an issue's keys.
namespace Validation {
inline constexpr char Issues[] = "issues";
inline constexpr char ErrorCount[] = "errorCount";
inline constexpr char WarningCount[] = "warningCount";
inline constexpr char AffectedScenes[] = "affectedScenes";
inline constexpr char AffectedSceneCount[] = "affectedSceneCount";
inline constexpr char SceneName[] = "sceneName";
inline constexpr char IssueCount[] = "issueCount";
// "error" or "warning".
inline constexpr char Severity[] = "severity";
inline constexpr char IssueKey[] = "issueKey";
inline constexpr char Source[] = "source";
inline constexpr char FieldPath[] = "fieldPath";
// What is affected ("ego", "motor", ...), shown by its label.
inline constexpr char Category[] = "category";
inline constexpr char CategoryLabel[] = "categoryLabel";
inline constexpr char CategoryCount[] = "categoryCount";
inline constexpr char ElementName[] = "elementName";
inline constexpr char Detail[] = "detail";
inline constexpr char Message[] = "message";
} // namespace Validation

// The severities of Validation::Severity.
namespace ValidationSeverity {
inline constexpr char Error[] = "error";
inline constexpr char Warning[] = "warning";
} // namespace ValidationSeverity

// The kinds of Payload::SelectionType.
namespace SelectionType {
inline constexpr char Folder[] = "folder";
inline constexpr char Scene[] = "scene";
} // namespace SelectionType

// The workbench settings the history records (Payload::ConfigKey) and the
// values of each.
namespace UiConfig {
inline constexpr char EvaluationWeights[] = "evaluationWeights";
inline constexpr char EfficiencyWeight[] = "efficiencyWeight";
inline constexpr char SafetyWeight[] = "safetyWeight";
inline constexpr char ComfortWeight[] = "comfortWeight";
} // namespace UiConfig

// The run's display options of simulation.visualization.read and configure.
namespace VisualizationOption {
inline constexpr char ObstacleAffectArea[] = "obstacleAffectAreaVisible";
inline constexpr char LaneChangeTrajectory[] = "laneChangeTrajectoryVisible";
inline constexpr char LateralMoveTrajectory[] = "lateralMoveTrajectoryVisible";
inline constexpr char DetourVisualization[] = "detourVisualizationVisible";
inline constexpr char ExternalVehiclePredictTracePolygon[] = "externalVehiclePredictTracePolygonVisible";
inline constexpr char TrajectoryVehiclePredictTracePolygon[] = "trajectoryVehiclePredictTracePolygonVisible";
inline constexpr char AffectedVehiclePredictTracePolygon[] = "affectedVehiclePredictTracePolygonVisible";
} // namespace VisualizationOption

// The run modes (Payload::Mode, Snapshot::SimulationMode).
namespace RunMode {
inline constexpr char Preview[] = "preview";
inline constexpr char Live[] = "live";
} // namespace RunMode

// Keys of a command answer.
namespace Answer {
inline constexpr char Success[] = "success";
inline constexpr char Message[] = "message";
inline constexpr char Level[] = "level";
inline constexpr char Data[] = "data";
inline constexpr char RefreshSnapshot[] = "refreshSnapshot";
} // namespace Answer

// Keys of an answer's data.
namespace AnswerData {
inline constexpr char ProjectPath[] = "projectPath";
inline constexpr char SavedPath[] = "savedPath";
// What sim.output answers, besides the run-state keys of Snapshot.
inline constexpr char VehiclesEntered[] = "vehiclesEntered";
inline constexpr char VehiclesLeft[] = "vehiclesLeft";
inline constexpr char VehiclesRunning[] = "vehiclesRunning";
inline constexpr char VehiclesWaiting[] = "vehiclesWaiting";
inline constexpr char MeanSpeedKmh[] = "meanSpeedKmh";
inline constexpr char Collisions[] = "collisions";
inline constexpr char NearMisses[] = "nearMisses";
inline constexpr char RedLightViolations[] = "redLightViolations";
inline constexpr char RedLightOverruns[] = "redLightOverruns";
// The undo history after the command (the keys of History), and the
// workbench settings an undo or redo restored: maps of Payload::ConfigKey
// and the setting's values.
inline constexpr char History[] = "history";
inline constexpr char UiConfigStates[] = "uiConfigStates";
// What a draft's commit made or changed: the scene's id.
inline constexpr char SceneId[] = "sceneId";
// What routing.create made: the route's id, its name, its waypoints and
// whether the draft now has changes; and what routing.preview resolved
// (the points and the route's line through them, keys of RoutePoint).
inline constexpr char RoutingId[] = "routingId";
inline constexpr char RouteName[] = "routeName";
inline constexpr char WaypointCount[] = "waypointCount";
inline constexpr char DraftDirty[] = "draftDirty";
inline constexpr char Points[] = "points";
inline constexpr char RouteGeometry[] = "routeGeometry";
// What the other creations made: a pedestrian area route (its path id, and
// the draft's new "dirty"), a signal lamp, an obstacle.
inline constexpr char CreatedPathId[] = "createdPathId";
inline constexpr char Dirty[] = "dirty";
inline constexpr char SignalLampId[] = "signalLampId";
inline constexpr char SignalLampName[] = "signalLampName";
inline constexpr char ObstacleId[] = "obstacleId";
inline constexpr char Name[] = "name";
// What signal.createController made; what trajectory.preview read.
inline constexpr char ControllerName[] = "controllerName";
// How many triggers scene.draft.removeParticipant removed with the route.
inline constexpr char RemovedTriggerCount[] = "removedTriggerCount";
// What externalEgo.list and externalCommunication.* list: external ego
// items.
inline constexpr char Items[] = "items";
inline constexpr char Preview[] = "preview";
} // namespace AnswerData

// Keys of a scene draft's record, the data of the scene.draft answers.
namespace SceneDraft {
inline constexpr char Active[] = "active";
inline constexpr char Dirty[] = "dirty";
inline constexpr char DraftType[] = "draftType";
inline constexpr char SourceSceneId[] = "sourceSceneId";
inline constexpr char Name[] = "name";
inline constexpr char NewlyCreated[] = "newlyCreated";
inline constexpr char Valid[] = "valid";
// Maps with a "message" each.
inline constexpr char Issues[] = "issues";
inline constexpr char IssueMessage[] = "message";
// The routes of the draft (keys of RouteItem): the ego vehicle's, the
// background vehicles' and trajectory pedestrians', the area pedestrians'.
inline constexpr char Egos[] = "egos";
inline constexpr char Participants[] = "participants";
inline constexpr char Pedestrians[] = "pedestrians";
// The types a new route may take: maps with "code" and "name".
inline constexpr char MotorVehicleTypes[] = "motorVehicleTypes";
inline constexpr char NonmotorVehicleTypes[] = "nonmotorVehicleTypes";
inline constexpr char PedestrianVehicleTypes[] = "pedestrianVehicleTypes";
inline constexpr char PedestrianCompositions[] = "pedestrianCompositions";
inline constexpr char TypeCode[] = "code";
inline constexpr char TypeName[] = "name";
// A map with "sourceControllerMappings", a list.
inline constexpr char SignalControlConfig[] = "signalControlConfig";
inline constexpr char SourceControllerMappings[] = "sourceControllerMappings";
// A continuous scene's draft: its segments and the routes joining them, as
// in SceneLibraryItem.
inline constexpr char Segments[] = "segments";
inline constexpr char ConnectionRouteItems[] = "connectionRouteItems";
} // namespace SceneDraft

// Keys of a route: an entry of Snapshot::ScriptRouteItems (the routes of the
// stored fragment scenes) and Snapshot::StandaloneRouteItems (the routes of
// the open scene draft), and of the draft's route lists.
namespace RouteItem {
inline constexpr char Id[] = "id";
inline constexpr char RoutingId[] = "routingId";
inline constexpr char RawId[] = "rawId";
// A pedestrian area route's path.
inline constexpr char PathId[] = "pathId";
inline constexpr char SceneId[] = "sceneId";
inline constexpr char FragmentSceneId[] = "fragmentSceneId";
inline constexpr char Scope[] = "scope";
// "executive" for the ego vehicle's route, else "background".
inline constexpr char RouteRole[] = "routeRole";
// "draft" for a route of the open draft, "scene" for a stored one.
inline constexpr char BindingState[] = "bindingState";
inline constexpr char ParticipantKind[] = "participantKind";
inline constexpr char RouteLevel[] = "routeLevel";
inline constexpr char Name[] = "name";
inline constexpr char RoutingName[] = "routingName";
// "vehicle": a trajectory pedestrian, moved like a vehicle.
inline constexpr char MobilityModel[] = "mobilityModel";
inline constexpr char VehicleTypeCode[] = "vehicleTypeCode";
inline constexpr char DispatchTimeSec[] = "dispatchTimeSec";
inline constexpr char TrajectoryInteractionMode[] = "trajectoryInteractionMode";
// Lists of maps with the keys of RoutePoint: where the user put the
// points, and the line followed through them.
inline constexpr char Waypoints[] = "waypoints";
inline constexpr char Points[] = "points";
inline constexpr char WaypointCount[] = "waypointCount";
// How a background route dispatches its vehicles.
inline constexpr char DispatchMode[] = "dispatchMode";
inline constexpr char DispatchTimes[] = "dispatchTimes";
inline constexpr char DispatchIntervals[] = "dispatchIntervals";
// Each waypoint's speed and stop (RoutePoint's id, desiredSpeedKmh,
// stopTimeSec), sent by the participant cards.
inline constexpr char WaypointSettings[] = "waypointSettings";
// The id of the ego vehicle's outside controller.
inline constexpr char ExternalEgoId[] = "externalEgoId";
// A pedestrian area route's walkers.
inline constexpr char DurationSec[] = "durationSec";
inline constexpr char PedestrianCount[] = "pedestrianCount";
inline constexpr char CompositionCode[] = "compositionCode";
// How many waypoints a pedestrian area route has, that it cannot be edited,
// and the start time and type of a scripted pedestrian (0 for an area
// route).
inline constexpr char PointCount[] = "pointCount";
inline constexpr char ReadOnly[] = "readOnly";
inline constexpr char StartTimeMs[] = "startTimeMs";
inline constexpr char PedestrianTypeId[] = "pedestrianTypeId";
// A route's trigger; a script type above 0 makes the route one.
inline constexpr char ScriptType[] = "scriptType";
inline constexpr char TriggerName[] = "triggerName";
inline constexpr char ExecutiveRoutingId[] = "executiveRoutingId";
inline constexpr char DesiredParamValue[] = "desiredParamValue";
inline constexpr char ProtectThirdParties[] = "protectThirdParties";
inline constexpr char TriggerType[] = "triggerType";
inline constexpr char DetailTriggerType[] = "detailTriggerType";
inline constexpr char TriggerValue[] = "triggerValue";
// A pedestrian area route's line through its waypoints.
inline constexpr char RouteGeometry[] = "routeGeometry";
// Where an imported route came from and how a run follows it.
inline constexpr char ImportBatchId[] = "importBatchId";
inline constexpr char ImportSourceFileName[] = "importSourceFileName";
inline constexpr char ImportObjectId[] = "importObjectId";
inline constexpr char TrajectoryExecutionMode[] = "trajectoryExecutionMode";
// A route's switches: through every waypoint's lane, within the roads'
// speed limits, and an ego vehicle that does not yield to background
// traffic.
inline constexpr char ForcePass[] = "forcePass";
inline constexpr char ObeyRoadSpeedLimits[] = "obeyRoadSpeedLimits";
inline constexpr char EgoAssertiveToBackground[] = "egoAssertiveToBackground";
// Of a draft update: which way a background route departs, "single" or
// "flow".
inline constexpr char DispatchSelection[] = "dispatchSelection";
inline constexpr char DispatchSingle[] = "single";
inline constexpr char DispatchFlow[] = "flow";
} // namespace RouteItem

// Keys of trajectory.preview and trajectory.import: the payload (the CSV
// file, which of its columns holds each value, how its points are moved
// into the network), the preview of the answer's data (AnswerData::Preview)
// and a row of Snapshot::ExternalTrajectoryItems, one per imported batch.
namespace TrajectoryImport {
inline constexpr char FragmentSceneId[] = "fragmentSceneId";
inline constexpr char TargetId[] = "targetId";
// "motor", "nonmotor", "pedestrian" or "mixed".
inline constexpr char ParticipantKind[] = "participantKind";
inline constexpr char SourceFilePath[] = "sourceFilePath";
// Column key → the file's column name.
inline constexpr char FieldMap[] = "fieldMap";
inline constexpr char CoordinateSystem[] = "coordinateSystem";
inline constexpr char TimeScale[] = "timeScale";
inline constexpr char TimeOffsetSec[] = "timeOffsetSec";
inline constexpr char OffsetX[] = "offsetX";
inline constexpr char OffsetY[] = "offsetY";
inline constexpr char HeadingOffsetDeg[] = "headingOffsetDeg";
inline constexpr char HeadingConvention[] = "headingConvention";
inline constexpr char ExecutionMode[] = "executionMode";
// Maps of participantType, objectId and executionMode.
inline constexpr char TrajectoryModes[] = "trajectoryModes";
inline constexpr char ParticipantType[] = "participantType";
inline constexpr char ObjectId[] = "objectId";
inline constexpr char BatchName[] = "batchName";
inline constexpr char ApplyMode[] = "applyMode";
// The preview: a map per point, and the objects per kind.
inline constexpr char Records[] = "records";
inline constexpr char TimeMs[] = "timeMs";
inline constexpr char X[] = "x";
inline constexpr char Y[] = "y";
inline constexpr char MotorObjectCount[] = "motorObjectCount";
inline constexpr char NonMotorObjectCount[] = "nonMotorObjectCount";
inline constexpr char PedestrianObjectCount[] = "pedestrianObjectCount";
// A batch (trajectory.remove takes its id).
inline constexpr char Id[] = "id";
inline constexpr char SourceFileName[] = "sourceFileName";
inline constexpr char ObjectCount[] = "objectCount";
inline constexpr char PointCount[] = "pointCount";
inline constexpr char FirstTimeMs[] = "firstTimeMs";
inline constexpr char LastTimeMs[] = "lastTimeMs";
inline constexpr char PreflightText[] = "preflightText";
inline constexpr char PreflightPassed[] = "preflightPassed";
inline constexpr char PathBacked[] = "pathBacked";
inline constexpr char TrajectoryExecutionMode[] = "trajectoryExecutionMode";
// Maps of objectId, pointCount, name and routingId; in a preview, maps of
// participantType, objectId, pointCount, firstTimeMs, lastTimeMs and
// pathLengthMeters, one per object, in place of the records.
inline constexpr char Objects[] = "objects";
inline constexpr char Name[] = "name";
inline constexpr char RoutingId[] = "routingId";
inline constexpr char PathLengthMeters[] = "pathLengthMeters";
// trajectory.readProgress: whether a file is being read, and how far.
inline constexpr char Reading[] = "reading";
inline constexpr char BytesRead[] = "bytesRead";
inline constexpr char BytesTotal[] = "bytesTotal";
} // namespace TrajectoryImport

// The words of a trajectory import: the participant types of its rows and
// payload, the column keys, heading conventions and execution modes.
namespace TrajectoryWord {
inline constexpr char Motor[] = "motor";
inline constexpr char NonMotor[] = "nonmotor";
inline constexpr char Pedestrian[] = "pedestrian";
inline constexpr char Mixed[] = "mixed";
inline constexpr char ColumnObjectId[] = "object_id";
inline constexpr char ColumnTime[] = "time";
inline constexpr char ColumnX[] = "x";
inline constexpr char ColumnY[] = "y";
inline constexpr char ColumnZ[] = "z";
inline constexpr char ColumnHeading[] = "heading";
inline constexpr char ColumnSpeed[] = "speed";
inline constexpr char ColumnParticipantType[] = "participant_type";
inline constexpr char ColumnLength[] = "length";
inline constexpr char ColumnWidth[] = "width";
inline constexpr char ColumnHeight[] = "height";
inline constexpr char XAxisCounterclockwise[] = "x_axis_counterclockwise";
inline constexpr char XAxisClockwise[] = "x_axis_clockwise";
inline constexpr char YAxisClockwise[] = "y_axis_clockwise";
inline constexpr char TrajectoryFollow[] = "trajectory_follow";
inline constexpr char TimestampExact[] = "timestamp_exact";
inline constexpr char Local[] = "local";
} // namespace TrajectoryWord

// Keys of one entry of Snapshot::ObstacleItems, besides the RouteItem keys
// it shares (name, points, scope, fragment scene).
namespace ObstacleItem {
inline constexpr char ObstacleType[] = "obstacleType";
inline constexpr char IsStatic[] = "isStatic";
inline constexpr char TargetObjectId[] = "targetObjectId";
inline constexpr char StartTime[] = "startTime";
inline constexpr char EndTime[] = "endTime";
} // namespace ObstacleItem

// The route words: RouteItem::RouteRole, RouteItem::BindingState, and
// RouteItem::MobilityModel; RouteItem::Scope of a scene's route.
// Keys of an entry of Snapshot::PedestrianAreaItems: a region pedestrians
// may walk, its outline's points (keys of RoutePoint) in the road network's
// scene frame, y downwards.
namespace PedestrianAreaItem {
inline constexpr char Id[] = "id";
inline constexpr char Name[] = "name";
inline constexpr char Kind[] = "kind";
inline constexpr char Points[] = "points";
} // namespace PedestrianAreaItem

namespace RouteWord {
inline constexpr char Executive[] = "executive";
inline constexpr char Background[] = "background";
inline constexpr char Draft[] = "draft";
inline constexpr char Scene[] = "scene";
inline constexpr char Vehicle[] = "vehicle";
// The mobility of a pedestrian area route's walkers.
inline constexpr char PedestrianFlow[] = "pedestrian_flow";
// An obstacle of the network, not of a scene.
inline constexpr char Network[] = "network";
} // namespace RouteWord

// Keys of a route's point. Coordinates have y upwards (the negated y of the
// road network's scene). The host adds the link and lane a point lies on.
// One departure of a route's dispatchTimes.
namespace Departure {
inline constexpr char Time[] = "time";
inline constexpr char VehicleTypeCode[] = "vehicleTypeCode";
inline constexpr char LaneNumber[] = "laneNumber";
} // namespace Departure

namespace RoutePoint {
// A waypoint's position in its route, counted from 1; what a waypoint
// setting names.
inline constexpr char Id[] = "id";
inline constexpr char X[] = "x";
inline constexpr char Y[] = "y";
inline constexpr char DesiredSpeedKmh[] = "desiredSpeedKmh";
inline constexpr char StopTimeSec[] = "stopTimeSec";
inline constexpr char HasIncomingControl[] = "hasIncomingControl";
inline constexpr char IncomingControlX[] = "incomingControlX";
inline constexpr char IncomingControlY[] = "incomingControlY";
inline constexpr char HasOutgoingControl[] = "hasOutgoingControl";
inline constexpr char OutgoingControlX[] = "outgoingControlX";
inline constexpr char OutgoingControlY[] = "outgoingControlY";
inline constexpr char SmoothControl[] = "smoothControl";
inline constexpr char RouteGeometry[] = "routeGeometry";
inline constexpr char LinkId[] = "linkId";
inline constexpr char LaneId[] = "laneId";
} // namespace RoutePoint

// Keys of the undo history (AnswerData::History, Snapshot::AutoHistory).
// A label is "撤销：" or "重做：" and the step's own label.
namespace History {
inline constexpr char CanUndo[] = "canUndo";
inline constexpr char CanRedo[] = "canRedo";
inline constexpr char UndoLabel[] = "undoLabel";
inline constexpr char RedoLabel[] = "redoLabel";
// The network differs from its file.
inline constexpr char Dirty[] = "dirty";
// The scenes whose content differs from the file.
inline constexpr char DirtySceneKeys[] = "dirtySceneKeys";
} // namespace History

// Keys of the editor data (the answer of editor.read and editor.saveBasic):
// the scene's key and name and the network's basic run parameters under the
// keys of Payload, the types of SceneDraft, and these.
namespace EditorData {
inline constexpr char Available[] = "available";
inline constexpr char SceneNameWritable[] = "sceneNameWritable";
inline constexpr char Message[] = "message";
// The scene's type as shown ("片段式场景", "连续场景", "路网").
inline constexpr char SceneTypeText[] = "sceneTypeText";
} // namespace EditorData

// Keys of the snapshot maps: the full snapshot, the runtime snapshot for the
// user interface, and the bare runtime state.
namespace Snapshot {
inline constexpr char Valid[] = "valid";
inline constexpr char ErrorText[] = "errorText";
inline constexpr char ProjectPath[] = "projectPath";
inline constexpr char SourceNetPath[] = "sourceNetPath";
inline constexpr char SimulationMode[] = "simulationMode";
inline constexpr char SimulationSource[] = "simulationSource";
inline constexpr char ProjectSessionToken[] = "projectSessionToken";
inline constexpr char RunGeneration[] = "runGeneration";
inline constexpr char SnapshotTimestampMs[] = "snapshotTimestampMs";
inline constexpr char SimulationTimeMs[] = "simulationTimeMs";
inline constexpr char SimulationBatchNumber[] = "simulationBatchNumber";
inline constexpr char DeveloperSimulationElapsedMs[] = "developerSimulationElapsedMs";
inline constexpr char SimulationFps[] = "simulationFps";
inline constexpr char SimulationMultiplier[] = "simulationMultiplier";
inline constexpr char SimulationRunning[] = "simulationRunning";
inline constexpr char SimulationPaused[] = "simulationPaused";
inline constexpr char DeveloperSimulationTimingEnabled[] = "developerSimulationTimingEnabled";
inline constexpr char RuntimeWarnings[] = "runtimeWarnings";

inline constexpr char LinkCount[] = "linkCount";
inline constexpr char LaneCount[] = "laneCount";
inline constexpr char ConnectorCount[] = "connectorCount";
inline constexpr char LaneConnectorCount[] = "laneConnectorCount";
inline constexpr char SignalLampCount[] = "signalLampCount";
inline constexpr char AutoScriptCount[] = "autoScriptCount";
inline constexpr char FragmentSceneCount[] = "fragmentSceneCount";
inline constexpr char ContinuousSceneCount[] = "continuousSceneCount";
inline constexpr char SingleRoutingCount[] = "singleRoutingCount";
inline constexpr char ObstacleCount[] = "obstacleCount";

inline constexpr char VehicleTotalCount[] = "vehicleTotalCount";
inline constexpr char VehicleRunningCount[] = "vehicleRunningCount";
inline constexpr char VehicleStatusCount[] = "vehicleStatusCount";
// Vehicles that arrived at an input and wait there for room to enter.
inline constexpr char VehicleWaitingCount[] = "vehicleWaitingCount";
inline constexpr char EgoVehicleRunningCount[] = "egoVehicleRunningCount";
inline constexpr char BackgroundMotorVehicleRunningCount[] = "backgroundMotorVehicleRunningCount";
inline constexpr char BackgroundNonMotorVehicleRunningCount[] = "backgroundNonMotorVehicleRunningCount";
inline constexpr char PedestrianRunningCount[] = "pedestrianRunningCount";
inline constexpr char EgoVehicleCreatedCount[] = "egoVehicleCreatedCount";
inline constexpr char BackgroundMotorVehicleCreatedCount[] = "backgroundMotorVehicleCreatedCount";
inline constexpr char BackgroundNonMotorVehicleCreatedCount[] = "backgroundNonMotorVehicleCreatedCount";
inline constexpr char PedestrianCreatedCount[] = "pedestrianCreatedCount";

inline constexpr char RoadBoundsX[] = "roadBoundsX";
inline constexpr char RoadBoundsY[] = "roadBoundsY";
inline constexpr char RoadBoundsWidth[] = "roadBoundsWidth";
inline constexpr char RoadBoundsHeight[] = "roadBoundsHeight";
inline constexpr char RoadBoundsValid[] = "roadBoundsValid";

inline constexpr char VehicleItems[] = "vehicleItems";
inline constexpr char TriggerTtcItems[] = "triggerTtcItems";
inline constexpr char DispatchProgressItems[] = "dispatchProgressItems";
inline constexpr char SignalItems[] = "signalItems";
inline constexpr char ObstacleItems[] = "obstacleItems";
inline constexpr char PedestrianAreaItems[] = "pedestrianAreaItems";
inline constexpr char ScriptRouteItems[] = "scriptRouteItems";
inline constexpr char FragmentSceneItems[] = "fragmentSceneItems";
inline constexpr char SceneFolderItems[] = "sceneFolderItems";
inline constexpr char ScenePlacementItems[] = "scenePlacementItems";
inline constexpr char FragmentRevisionItems[] = "fragmentRevisionItems";
inline constexpr char ContinuousSceneItems[] = "continuousSceneItems";
inline constexpr char SceneSectionTypeItems[] = "sceneSectionTypeItems";
inline constexpr char ContinuousRuntime[] = "continuousRuntime";
inline constexpr char AutoHistory[] = "autoHistory";
inline constexpr char ExternalEgoItems[] = "externalEgoItems";
inline constexpr char ExternalTrajectoryItems[] = "externalTrajectoryItems";
inline constexpr char ExternalTrajectoryTargetItems[] = "externalTrajectoryTargetItems";
inline constexpr char StandaloneRouteItems[] = "standaloneRouteItems";
inline constexpr char TrajectoryItems[] = "trajectoryItems";
inline constexpr char ManualDrive[] = "manualDrive";

inline constexpr char EvaluationContractVersion[] = "evaluationContractVersion";
inline constexpr char RuntimeEventItems[] = "runtimeEventItems";
inline constexpr char EvaluationItems[] = "evaluationItems";
inline constexpr char ResultContractVersion[] = "resultContractVersion";
inline constexpr char ResultState[] = "resultState";
inline constexpr char ResultMessage[] = "resultMessage";
inline constexpr char ResultRunId[] = "resultRunId";
inline constexpr char ResultSceneName[] = "resultSceneName";
inline constexpr char ResultArchivePath[] = "resultArchivePath";
inline constexpr char ResultSimulationStartUtcMs[] = "resultSimulationStartUtcMs";
inline constexpr char ResultSimulationEndUtcMs[] = "resultSimulationEndUtcMs";
inline constexpr char ResultProjectSessionToken[] = "resultProjectSessionToken";
inline constexpr char ResultRunGeneration[] = "resultRunGeneration";
inline constexpr char ResultQuality[] = "resultQuality";
inline constexpr char EvaluationSummary[] = "evaluationSummary";
inline constexpr char EvaluationVehicleItems[] = "evaluationVehicleItems";
inline constexpr char EvaluationDimensionItems[] = "evaluationDimensionItems";
inline constexpr char EvaluationEventItems[] = "evaluationEventItems";
inline constexpr char EvaluationInteractionItems[] = "evaluationInteractionItems";
inline constexpr char EvaluationSceneItems[] = "evaluationSceneItems";
} // namespace Snapshot

// The states of a run's result (Snapshot::ResultState).
namespace ResultState {
inline constexpr char Capturing[] = "capturing";
inline constexpr char Finalizing[] = "finalizing";
inline constexpr char Ready[] = "ready";
inline constexpr char Warning[] = "warning";
inline constexpr char Error[] = "error";
} // namespace ResultState

// Keys of one entry of Snapshot::VehicleItems.
namespace VehicleItem {
inline constexpr char Id[] = "id";
inline constexpr char RawId[] = "rawId";
inline constexpr char Name[] = "name";
inline constexpr char HasStatus[] = "hasStatus";
inline constexpr char Speed[] = "speed";
inline constexpr char Acceleration[] = "acce";
inline constexpr char HasFrontVehicle[] = "hasFrontVehicle";
inline constexpr char FrontVehicleGap[] = "frontVehicleGap";
inline constexpr char FrontVehicleId[] = "frontVehicleId";
inline constexpr char Role[] = "trovaAutoVehicleRole";
inline constexpr char External[] = "external";
inline constexpr char X[] = "x";
inline constexpr char Y[] = "y";
// An ego vehicle of a replay, and the manual-drive slot driving a vehicle
// (empty for none).
inline constexpr char ReplayEgoVehicle[] = "replayEgoVehicle";
inline constexpr char ManualDriveSlot[] = "manualDriveSlot";
// A parked vehicle's countdown until it drives on.
inline constexpr char ParkingCountdownActive[] = "parkingCountdownActive";
inline constexpr char ParkingRemainingSeconds[] = "parkingRemainingSeconds";
inline constexpr char ParkingTotalSeconds[] = "parkingTotalSeconds";
} // namespace VehicleItem

// Keys of one entry of Snapshot::DispatchProgressItems: a route's vehicles
// sent and planned, and the countdown to the next one.
namespace DispatchProgressItem {
inline constexpr char ParticipantKind[] = "participantKind";
inline constexpr char PlannedVehicleCount[] = "plannedVehicleCount";
inline constexpr char DepartedVehicleCount[] = "departedVehicleCount";
inline constexpr char NextDepartureRemainingSeconds[] = "nextDepartureRemainingSeconds";
inline constexpr char NextDepartureCountdownTotalSeconds[] = "nextDepartureCountdownTotalSeconds";
inline constexpr char X[] = "x";
inline constexpr char Y[] = "y";
} // namespace DispatchProgressItem

// Keys of one entry of Snapshot::TriggerTtcItems: a trigger's interaction
// region (points in metres) and its time to collision.
namespace TriggerTtcItem {
inline constexpr char Name[] = "name";
// The target, the time to the conflict now and the time measured once
// both passed it; "status" words and the reason of an unreached target.
inline constexpr char TargetTtcSeconds[] = "targetTtcSeconds";
inline constexpr char CurrentTtcAvailable[] = "currentTtcAvailable";
inline constexpr char ActualTtcSeconds[] = "actualTtcSeconds";
inline constexpr char Status[] = "status";
inline constexpr char StatusMessage[] = "statusMessage";
inline constexpr char InteractionRegion[] = "interactionRegion";
inline constexpr char InteractionRegionLocked[] = "interactionRegionLocked";
inline constexpr char ActualTtcAvailable[] = "actualTtcAvailable";
inline constexpr char CurrentTtcSeconds[] = "currentTtcSeconds";
inline constexpr char XMeters[] = "xMeters";
inline constexpr char YMeters[] = "yMeters";
} // namespace TriggerTtcItem

// Keys of one entry of Snapshot::RuntimeEventItems.
namespace RuntimeEventItem {
inline constexpr char Id[] = "id";
inline constexpr char Type[] = "type";
inline constexpr char TimeMs[] = "timeMs";
inline constexpr char PrimaryVehicleId[] = "primaryVehicleId";
inline constexpr char SecondaryVehicleId[] = "secondaryVehicleId";
inline constexpr char PositionX[] = "positionX";
inline constexpr char PositionY[] = "positionY";
inline constexpr char LampId[] = "lampId";
} // namespace RuntimeEventItem

// The kinds of RuntimeEventItem::Type.
namespace RuntimeEventWord {
inline constexpr char Collision[] = "collision";
inline constexpr char NearMiss[] = "nearMiss";
inline constexpr char RedLightViolation[] = "redLightViolation";
} // namespace RuntimeEventWord

// Keys of one entry of Snapshot::SignalItems.
namespace SignalItem {
inline constexpr char Id[] = "id";
inline constexpr char Name[] = "name";
inline constexpr char X[] = "x";
inline constexpr char Y[] = "y";
inline constexpr char LaneId[] = "laneId";
inline constexpr char LaneConnectorId[] = "laneConnectorId";
// What the lamp shows: "green", "amber", "red", or "off" for a dark lamp.
inline constexpr char Color[] = "color";
} // namespace SignalItem

// The scene library in the full snapshot: the keys of the elements of
// Snapshot::FragmentSceneItems, ContinuousSceneItems, SceneFolderItems and
// ScenePlacementItems, and the words in them.
namespace SceneLibraryItem {
inline constexpr char Id[] = "id";
inline constexpr char RawId[] = "rawId";
inline constexpr char Name[] = "name";
inline constexpr char SceneType[] = "sceneType";
inline constexpr char OrderIndex[] = "orderIndex";
// Fragment scenes: the number of routes, and the ego vehicles' and the
// other participants' routes (keys of RouteItem).
inline constexpr char ParticipantCount[] = "participantCount";
inline constexpr char Egos[] = "egos";
inline constexpr char Participants[] = "participants";
inline constexpr char Pedestrians[] = "pedestrians";
// Continuous scenes and their segments.
inline constexpr char Valid[] = "valid";
inline constexpr char SegmentCount[] = "segmentCount";
inline constexpr char InfiniteLoop[] = "infiniteLoop";
inline constexpr char LoopCount[] = "loopCount";
inline constexpr char SequencePolicy[] = "sequencePolicy";
inline constexpr char Segments[] = "segments";
inline constexpr char FragmentSceneId[] = "fragmentSceneId";
inline constexpr char FragmentName[] = "fragmentName";
inline constexpr char FragmentRevision[] = "fragmentRevision";
inline constexpr char ExecutiveRoutingId[] = "executiveRoutingId";
// A segment's fragment scene as it is now: its revision.
inline constexpr char CurrentRevision[] = "currentRevision";
// Snapshot::FragmentRevisionItems: each fragment scene (SceneId) with its
// revision, its name and the ego routes that can drive it, as choices of a
// name and a value (the route's id).
inline constexpr char Revision[] = "revision";
inline constexpr char ExecutiveRoutingItems[] = "executiveRoutingItems";
inline constexpr char ChoiceName[] = "name";
inline constexpr char ChoiceValue[] = "value";
// The routes joining a continuous scene's segments (keys of RouteItem).
inline constexpr char ConnectionRouteItems[] = "connectionRouteItems";
// Folders; a parent below 1 is the root.
inline constexpr char ParentFolderId[] = "parentFolderId";
// Placements; a folder below 1 is the root.
inline constexpr char SceneId[] = "sceneId";
inline constexpr char FolderId[] = "folderId";
} // namespace SceneLibraryItem

namespace SceneLibraryWord {
inline constexpr char Fragment[] = "fragment";
inline constexpr char Continuous[] = "continuous";
// An element's id: the prefix and the number.
inline constexpr char ScenePrefix[] = "scene:";
inline constexpr char ContinuousPrefix[] = "continuous:";
inline constexpr char FolderPrefix[] = "folder:";
} // namespace SceneLibraryWord

// The scene's signal control: the payload keys of the signal.* commands and
// the entries of signal.openPlan's lists (SignalPlan). Ids are numbers;
// times are seconds (fromTime and toTime: seconds of the day).
namespace SignalControl {
inline constexpr char Id[] = "id";
inline constexpr char Name[] = "name";
inline constexpr char ControllerId[] = "controllerId";
inline constexpr char PlanId[] = "planId";
inline constexpr char PhaseId[] = "phaseId";
inline constexpr char SignalLampId[] = "signalLampId";
inline constexpr char PhaseName[] = "phaseName";
inline constexpr char TrafficName[] = "trafficName";
inline constexpr char CycleTime[] = "cycleTime";
inline constexpr char PhaseDifference[] = "phaseDifference";
inline constexpr char FromTime[] = "fromTime";
inline constexpr char ToTime[] = "toTime";
inline constexpr char PhaseIndex[] = "phaseIndex";
// Of a phase in signal.openPlan, and of signal.savePhase.
inline constexpr char SignalLampIdList[] = "signalLampIdList";
inline constexpr char SignalLampIds[] = "signalLampIds";
// A list of maps with Color ("green", "amber", "red", "off") and Interval.
inline constexpr char ColorIntervals[] = "colorIntervals";
inline constexpr char Color[] = "color";
inline constexpr char Interval[] = "interval";
// Of a lamp in signal.openPlan: where it stands in the road network's
// scene, for the canvas's binding markers.
inline constexpr char SceneX[] = "sceneX";
inline constexpr char SceneY[] = "sceneY";
// Of signal.movePhase: the phase's new place among its plan's phases.
inline constexpr char TargetIndex[] = "targetIndex";
// Of signal.importPlan and signal.exportPlan: the plan file.
inline constexpr char FilePath[] = "filePath";
// Of the draft's SceneDraft::SourceControllerMappings: the network's
// controller a scene's controller was inherited from.
inline constexpr char SourceControllerId[] = "sourceControllerId";
} // namespace SignalControl

// A background route's flow (RouteItem::DispatchIntervals, and the payload
// of scene.draft.update): the entries' keys; and the compositions and
// vehicle types a draft participant may use.
namespace FlowInterval {
inline constexpr char FromTime[] = "fromTime";
inline constexpr char ToTime[] = "toTime";
inline constexpr char VehicleCount[] = "vehicleCount";
inline constexpr char VehicleCompositionId[] = "vehicleCompositionId";
inline constexpr char ForceDeparture[] = "bForceDeparture";
inline constexpr char AvailableVehicleCompositions[] = "availableVehicleCompositions";
inline constexpr char AvailableVehicleTypes[] = "availableVehicleTypes";
} // namespace FlowInterval

// Of vehicleComposition.save and .remove, and of the compositions a draft
// participant lists: the composition's code (0 to make one), its name, the
// participant kind it serves and its types with their proportions.
namespace VehicleComposition {
inline constexpr char Code[] = "code";
inline constexpr char Name[] = "name";
inline constexpr char ParticipantKind[] = "participantKind";
inline constexpr char Details[] = "details";
inline constexpr char VehicleTypeCode[] = "vehicleTypeCode";
inline constexpr char Proportion[] = "proportion";
} // namespace VehicleComposition

// Of modelParameter.read and .save, and of their answer's data: the model
// ("following", "laneChange", "pedestrian", "detour"), its values by
// parameter key, and the motor vehicles' car-following model (0 IDM, 1 OVM,
// 2 Wiedemann74, 3 Wiedemann99).
namespace ModelParameter {
inline constexpr char ModelType[] = "modelType";
inline constexpr char Values[] = "values";
inline constexpr char MotorModelIndex[] = "motorModelIndex";
inline constexpr char Following[] = "following";
inline constexpr char LaneChange[] = "laneChange";
inline constexpr char Pedestrian[] = "pedestrian";
inline constexpr char Detour[] = "detour";
} // namespace ModelParameter

// Keys of a vehicle under test: an entry of Snapshot::ExternalEgoItems and
// of AnswerData::Items, whose first keys are also the payload of
// externalEgo.create and externalEgo.update. Ids below 0 are the
// simulator's own vehicles, above 0 the user's.
namespace ExternalEgoItem {
inline constexpr char Id[] = "id";
inline constexpr char Name[] = "name";
inline constexpr char LengthMeters[] = "lengthMeters";
inline constexpr char WidthMeters[] = "widthMeters";
inline constexpr char HeightMeters[] = "heightMeters";
inline constexpr char MaxSpeedKmh[] = "maxSpeedKmh";
inline constexpr char MaxAcceleration[] = "maxAcceleration";
inline constexpr char MaxDeceleration[] = "maxDeceleration";
inline constexpr char RemoteHost[] = "remoteHost";
inline constexpr char RemotePort[] = "remotePort";
inline constexpr char ControlTimeoutMs[] = "controlTimeoutMs";
inline constexpr char ReconnectIntervalMs[] = "reconnectIntervalMs";
inline constexpr char Builtin[] = "builtin";
// "A" or "B" for a built-in vehicle driven from the keyboard.
inline constexpr char ManualDriveSlot[] = "manualDriveSlot";
// May drive several ego routes of one run.
inline constexpr char SelectableMultiple[] = "selectableMultiple";
inline constexpr char AvailabilityText[] = "availabilityText";
// The link's state.
inline constexpr char CommunicationState[] = "communicationState";
inline constexpr char CommunicationStatusText[] = "communicationStatusText";
inline constexpr char CommunicationLastError[] = "communicationLastError";
inline constexpr char CommunicationConnected[] = "communicationConnected";
inline constexpr char AlgorithmOnline[] = "algorithmOnline";
inline constexpr char CommunicationLastHeartbeatUtcMs[] = "communicationLastHeartbeatUtcMs";
inline constexpr char CommunicationHeartbeatRttMs[] = "communicationHeartbeatRttMs";
inline constexpr char CommunicationHandshakeComplete[] = "communicationHandshakeComplete";
inline constexpr char CommunicationLastIncomingSequence[] = "communicationLastIncomingSequence";
inline constexpr char CommunicationOutgoingSequence[] = "communicationOutgoingSequence";
inline constexpr char SelectedControlModeText[] = "selectedControlModeText";
inline constexpr char ControlEffective[] = "controlEffective";
} // namespace ExternalEgoItem

// The link states of ExternalEgoItem::CommunicationState.
namespace LinkState {
inline constexpr char Idle[] = "idle";
inline constexpr char Connecting[] = "connecting";
inline constexpr char Handshaking[] = "handshaking";
inline constexpr char Online[] = "online";
inline constexpr char Running[] = "running";
inline constexpr char Reconnecting[] = "reconnecting";
inline constexpr char Failed[] = "failed";
inline constexpr char Error[] = "error";
inline constexpr char Stopped[] = "stopped";
} // namespace LinkState

// Keys of the manual-drive state (Snapshot::ManualDrive) and of its slots.
namespace ManualDriveState {
inline constexpr char SlotA[] = "slotA";
inline constexpr char SlotB[] = "slotB";
inline constexpr char Slots[] = "slots";
inline constexpr char PlacementArmed[] = "placementArmed";
inline constexpr char ControlActive[] = "controlActive";
inline constexpr char Available[] = "available";
inline constexpr char AvailabilityReason[] = "availabilityReason";
inline constexpr char PreviewTwoDException[] = "previewTwoDException";
inline constexpr char InputEnabled[] = "inputEnabled";
inline constexpr char Slot[] = "slot";
inline constexpr char KeyHint[] = "keyHint";
inline constexpr char Color[] = "color";
inline constexpr char State[] = "state";
inline constexpr char StatusText[] = "statusText";
// Of a slot driving a vehicle: its id.
inline constexpr char VehicleId[] = "vehicleId";
} // namespace ManualDriveState

// Payload keys of the manual-drive and link commands, and of the gateway's
// configure command and its status (the answer's data).
namespace EgoPayload {
inline constexpr char ProjectSessionToken[] = "projectSessionToken";
inline constexpr char RunGeneration[] = "runGeneration";
inline constexpr char Slot[] = "slot";
inline constexpr char SceneX[] = "sceneX";
inline constexpr char SceneY[] = "sceneY";
inline constexpr char Key[] = "key";
inline constexpr char Pressed[] = "pressed";
inline constexpr char ExternalEgoId[] = "externalEgoId";
} // namespace EgoPayload

namespace AgentGateway {
inline constexpr char Enabled[] = "enabled";
inline constexpr char Port[] = "port";
inline constexpr char Address[] = "address";
inline constexpr char Listening[] = "listening";
inline constexpr char Clients[] = "clients";
inline constexpr char LastError[] = "lastError";
inline constexpr char TokenFile[] = "tokenFile";
} // namespace AgentGateway

// The host's automation tools, by name: what the scripting API's automation
// interface invokes and the agent gateway's methods. Arguments and answers
// use the payload and answer keys (Payload, Answer, AnswerData).
namespace AutomationTool {
inline constexpr char ContractVersion[] = "trova-automation/1";
inline constexpr char Methods[] = "methods";
inline constexpr char RunState[] = "run.state";
inline constexpr char RunStart[] = "run.start";
inline constexpr char RunPause[] = "run.pause";
inline constexpr char RunResume[] = "run.resume";
inline constexpr char RunStop[] = "run.stop";
inline constexpr char SceneList[] = "scene.list";
inline constexpr char ExternalEgoList[] = "externalEgo.list";
// The answer of Methods: the tools' names.
inline constexpr char MethodNames[] = "methods";
// An entry of SceneList's items.
inline constexpr char SceneKey[] = "key";
inline constexpr char SceneName[] = "name";
inline constexpr char SceneKind[] = "kind";
} // namespace AutomationTool

// The simulation snapshot a script takes and loads as text (a JSON object):
// the format and version, the network, the run, the script's run settings
// and what moves. Lengths in metres, speeds in m/s, angles in radians,
// times in ms.
namespace SimuSnapshot {
inline constexpr char FormatName[] = "trova-simulation-snapshot";
inline constexpr int Version = 1;
inline constexpr char Format[] = "format";
inline constexpr char FormatVersion[] = "version";
inline constexpr char NetworkName[] = "network";
inline constexpr char NetworkFile[] = "networkFile";
inline constexpr char Running[] = "running";
inline constexpr char Paused[] = "paused";
inline constexpr char TimeMs[] = "timeMs";
inline constexpr char BatchNumber[] = "batchNumber";
inline constexpr char StartMSecsSinceEpoch[] = "startMSecsSinceEpoch";
inline constexpr char Settings[] = "settings";
inline constexpr char RandSeed[] = "randSeed";
inline constexpr char SimuAccuracy[] = "simuAccuracy";
inline constexpr char SimuIntervalScheming[] = "simuIntervalScheming";
inline constexpr char AcceMultiples[] = "acceMultiples";
inline constexpr char RecordTrace[] = "recordTrace";
inline constexpr char Vehicles[] = "vehicles";
inline constexpr char Pedestrians[] = "pedestrians";
inline constexpr char Lamps[] = "lamps";
inline constexpr char Id[] = "id";
inline constexpr char LaneId[] = "laneId";
inline constexpr char OnLaneConnector[] = "onLaneConnector";
inline constexpr char X[] = "x";
inline constexpr char Y[] = "y";
inline constexpr char Heading[] = "heading";
inline constexpr char Speed[] = "speed";
inline constexpr char Acceleration[] = "acceleration";
inline constexpr char Length[] = "length";
inline constexpr char Width[] = "width";
inline constexpr char Colour[] = "colour";
} // namespace SimuSnapshot

// The built-in vehicles under test (ExternalEgoItem::Id).
namespace BuiltinEgo {
// Driven by the simulation's model; may drive several routes of a run.
inline constexpr qint64 ModelCar = -1;
inline constexpr qint64 ModelBus = -2;
// Driven from the keyboard, slots "A" and "B".
inline constexpr qint64 KeyboardCarA = -3;
inline constexpr qint64 KeyboardCarB = -4;
} // namespace BuiltinEgo

// Keys of one entry of Payload::EgoAssignments.
namespace EgoAssignment {
inline constexpr char FragmentSceneId[] = "fragmentSceneId";
inline constexpr char RoutingId[] = "routingId";
inline constexpr char RoutingName[] = "routingName";
inline constexpr char ExternalEgoId[] = "externalEgoId";
} // namespace EgoAssignment

// Keys of Snapshot::ContinuousRuntime: the progress of a continuous scene's
// run, and its state words.
namespace ContinuousRuntime {
inline constexpr char SceneId[] = "sceneId";
inline constexpr char SceneName[] = "sceneName";
inline constexpr char LoopIndex[] = "loopIndex";
inline constexpr char State[] = "state";
inline constexpr char FragmentSceneName[] = "fragmentSceneName";
inline constexpr char SegmentPosition[] = "segmentPosition";
inline constexpr char SegmentCount[] = "segmentCount";
inline constexpr char NextFragmentSceneName[] = "nextFragmentSceneName";
inline constexpr char NextSegmentPosition[] = "nextSegmentPosition";
inline constexpr char Error[] = "error";
} // namespace ContinuousRuntime

namespace ContinuousState {
inline constexpr char Transitioning[] = "transitioning";
inline constexpr char Running[] = "running";
inline constexpr char Switching[] = "switching";
inline constexpr char Completed[] = "completed";
inline constexpr char Stopped[] = "stopped";
inline constexpr char Error[] = "error";
} // namespace ContinuousState

} // namespace TrovaAutoHostProtocol
