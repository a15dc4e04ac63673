#pragma once

#include "TrovaAutoSlicedWalk.h"
#include "TrovaAutoVisualizationOptions.h"
#include "TrovaAutoWorkspaceSnapshot.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class TrovaAutoNativeCanvasHost;

// The QML-facing controller of the workbench canvas. It holds what the
// canvas shows of the workspace snapshot and what the user is drawing, keeps
// the display filters, pushes all of it to the native canvas host (the only
// object that calls the host's setters) and turns the host's input into its
// own signals. It never changes the network.
//
// Its members are implemented by topic:
//   TrovaAutoCanvasController.cpp            states, snapshots, host wiring, options, pass-throughs
//   TrovaAutoCanvasControllerDraft.cpp       route drafting and the route commit payload
//   TrovaAutoCanvasControllerTrajectory.cpp  trajectory handles and editing an existing trajectory
//   TrovaAutoCanvasControllerDisplay.cpp     scene filter, highlighted and hidden routes, triggers
class TrovaAutoCanvasController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString canvasState READ canvasState NOTIFY canvasStateChanged)
    Q_PROPERTY(bool replayActive READ replayActive NOTIFY snapshotChanged)
    Q_PROPERTY(bool routeCreationActive READ routeCreationActive NOTIFY routeDraftChanged)
    Q_PROPERTY(QString routeDraftKind READ routeDraftKind NOTIFY routeDraftChanged)
    Q_PROPERTY(QString routeDraftLevel READ routeDraftLevel NOTIFY routeDraftChanged)
    Q_PROPERTY(QString routeDraftTitle READ routeDraftTitle NOTIFY routeDraftChanged)
    Q_PROPERTY(QString routeDraftHint READ routeDraftHint NOTIFY routeDraftChanged)
    Q_PROPERTY(QString routeDraftName READ routeDraftName NOTIFY routeDraftChanged)
    Q_PROPERTY(qlonglong routeDraftVehicleTypeCode READ routeDraftVehicleTypeCode NOTIFY routeDraftChanged)
    Q_PROPERTY(double routeDraftDispatchTimeSec READ routeDraftDispatchTimeSec NOTIFY routeDraftChanged)
    Q_PROPERTY(int routeDraftObjectCount READ routeDraftObjectCount NOTIFY routeDraftChanged)
    Q_PROPERTY(QVariantList routeDraftPoints READ routeDraftPoints NOTIFY routeDraftChanged)
    Q_PROPERTY(int routeDraftPointCount READ routeDraftPointCount NOTIFY routeDraftChanged)
    Q_PROPERTY(qlonglong routeDraftEditingRoutingId READ routeDraftEditingRoutingId NOTIFY routeDraftChanged)
    Q_PROPERTY(
        int routeDraftTrajectoryInteractionMode READ routeDraftTrajectoryInteractionMode NOTIFY routeDraftChanged)
    Q_PROPERTY(int zoomPercent READ zoomPercent NOTIFY zoomPercentChanged)
    Q_PROPERTY(QString snapshotState READ snapshotState NOTIFY snapshotChanged)
    Q_PROPERTY(QString snapshotSummary READ snapshotSummary NOTIFY snapshotChanged)
    Q_PROPERTY(QString snapshotErrorText READ snapshotErrorText NOTIFY snapshotChanged)
    Q_PROPERTY(qlonglong snapshotBatch READ snapshotBatch NOTIFY snapshotChanged)
    Q_PROPERTY(qlonglong simulationTimeMs READ simulationTimeMs NOTIFY snapshotChanged)
    Q_PROPERTY(bool simulationRunning READ simulationRunning NOTIFY snapshotChanged)
    Q_PROPERTY(bool simulationPaused READ simulationPaused NOTIFY snapshotChanged)
    Q_PROPERTY(qlonglong developerSimulationElapsedMs READ developerSimulationElapsedMs NOTIFY snapshotChanged)
    Q_PROPERTY(bool developerSimulationTimingEnabled READ developerSimulationTimingEnabled NOTIFY snapshotChanged)
    Q_PROPERTY(int snapshotRefreshIntervalMs READ snapshotRefreshIntervalMs NOTIFY snapshotChanged)
    Q_PROPERTY(int vehicleRunningCount READ vehicleRunningCount NOTIFY snapshotChanged)
    Q_PROPERTY(int egoVehicleCount READ egoVehicleCount NOTIFY snapshotChanged)
    Q_PROPERTY(int backgroundVehicleCount READ backgroundVehicleCount NOTIFY snapshotChanged)
    Q_PROPERTY(int vehicleTotalCount READ vehicleTotalCount NOTIFY snapshotChanged)
    Q_PROPERTY(int singleRoutingCount READ singleRoutingCount NOTIFY snapshotChanged)
    Q_PROPERTY(bool runtimeDispatchProgressVisible READ runtimeDispatchProgressVisible NOTIFY
                   runtimeVisualizationOptionsChanged)
    Q_PROPERTY(bool runtimeParkingCountdownVisible READ runtimeParkingCountdownVisible NOTIFY
                   runtimeVisualizationOptionsChanged)
    Q_PROPERTY(bool runtimeTriggerTtcVisible READ runtimeTriggerTtcVisible NOTIFY runtimeVisualizationOptionsChanged)
    Q_PROPERTY(bool runtimeLaneRouteVisible READ runtimeLaneRouteVisible NOTIFY runtimeVisualizationOptionsChanged)
    Q_PROPERTY(bool runtimeLinkRouteVisible READ runtimeLinkRouteVisible NOTIFY runtimeVisualizationOptionsChanged)
    Q_PROPERTY(bool runtimePedestrianAreaRouteVisible READ runtimePedestrianAreaRouteVisible NOTIFY
                   runtimeVisualizationOptionsChanged)
    Q_PROPERTY(
        bool runtimeTrajectoryRouteVisible READ runtimeTrajectoryRouteVisible NOTIFY runtimeVisualizationOptionsChanged)
    Q_PROPERTY(bool signalLampBindingModeActive READ signalLampBindingModeActive NOTIFY signalLampBindingModeChanged)
    Q_PROPERTY(qlonglong highlightedRouteId READ highlightedRouteId NOTIFY routeDisplayChanged)
    Q_PROPERTY(QVariantList hiddenRouteIds READ hiddenRouteIds NOTIFY routeDisplayChanged)

public:
    explicit TrovaAutoCanvasController(QObject *parent = nullptr);
    ~TrovaAutoCanvasController() override;

    // Property getters.
    QString canvasState() const { return mCanvasState; }
    bool replayActive() const { return mReplayActive; }
    bool routeCreationActive() const { return mDraft.active; }
    QString routeDraftKind() const { return mDraft.kind; }
    QString routeDraftLevel() const { return mDraft.level; }
    QString routeDraftTitle() const { return mDraft.title; }
    QString routeDraftHint() const { return mDraft.hint; }
    QString routeDraftName() const { return mDraft.name; }
    qlonglong routeDraftVehicleTypeCode() const { return mDraft.vehicleTypeCode; }
    double routeDraftDispatchTimeSec() const { return mDraft.dispatchTimeSec; }
    int routeDraftObjectCount() const { return mDraft.objectCount; }
    QVariantList routeDraftPoints() const { return mDraft.points; }
    int routeDraftPointCount() const { return mDraft.points.size(); }
    qlonglong routeDraftEditingRoutingId() const { return mDraft.editingRoutingId; }
    int routeDraftTrajectoryInteractionMode() const { return mDraft.interactionMode; }
    int zoomPercent() const { return mZoomPercent; }
    QString snapshotState() const { return mSnapshotState; }
    QString snapshotSummary() const { return mSnapshotSummary; }
    QString snapshotErrorText() const { return mSnapshotErrorText; }
    qlonglong snapshotBatch() const { return mSnapshotBatch; }
    qlonglong simulationTimeMs() const { return mSimulationTimeMs; }
    bool simulationRunning() const { return mSimulationRunning; }
    bool simulationPaused() const { return mSimulationPaused; }
    qlonglong developerSimulationElapsedMs() const { return mDeveloperSimulationElapsedMs; }
    bool developerSimulationTimingEnabled() const { return mDeveloperSimulationTimingEnabled; }
    int snapshotRefreshIntervalMs() const { return mSnapshotRefreshIntervalMs; }
    int vehicleRunningCount() const { return mVehicleRunningCount; }
    int egoVehicleCount() const { return mEgoVehicleCount; }
    int backgroundVehicleCount() const { return mBackgroundVehicleCount; }
    int vehicleTotalCount() const { return mVehicleTotalCount; }
    int singleRoutingCount() const { return mSingleRoutingCount; }
    bool runtimeDispatchProgressVisible() const { return mRuntimeOptions.dispatchProgressVisible; }
    bool runtimeParkingCountdownVisible() const { return mRuntimeOptions.parkingCountdownVisible; }
    bool runtimeTriggerTtcVisible() const { return mRuntimeOptions.triggerTtcVisible; }
    bool runtimeLaneRouteVisible() const { return mRuntimeOptions.laneRouteVisible; }
    bool runtimeLinkRouteVisible() const { return mRuntimeOptions.linkRouteVisible; }
    bool runtimePedestrianAreaRouteVisible() const { return mRuntimeOptions.pedestrianAreaRouteVisible; }
    bool runtimeTrajectoryRouteVisible() const { return mRuntimeOptions.trajectoryRouteVisible; }
    bool signalLampBindingModeActive() const { return mSignalLampBindingModeActive; }
    qlonglong highlightedRouteId() const { return mHighlightedRouteId; }
    QVariantList hiddenRouteIds() const;

    // Host wiring and snapshots.
    void setNativeCanvasHost(TrovaAutoNativeCanvasHost *host);
    TrovaAutoNativeCanvasHost *nativeCanvasHost() const;
    // Takes any snapshot in.
    void setWorkspaceSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot);
    // Takes a published snapshot in unless it is not newer than the last one.
    void applyRefreshedSnapshot(TrovaAutoWorkspaceSnapshot snapshot);
    void beginWorkspaceLoading(const QString &projectPath);
    // At shutdown: forgets the native host and the cached drawing state.
    void clearCanvasCaches();

    // Modes the workspace controller sets.
    void setManualDrivePlacementMode(bool placementArmed, bool inputEnabled);
    void setBusinessRouteOverlayVisible(bool visible);
    void setSignalLampBindingModeActive(bool active);
    void setSignalLampBindingItems(const QVariantList &items);
    // The routing id of the background route of the scene nearest to the
    // point (workbench coordinates); 0 when none or without a host.
    qlonglong hitTestTrigger(double sceneX, double sceneY, qlonglong sceneId) const;
    // Data replay is not offered: there is no replay state to leave.
    void exitReplay() { }

    // Route drafting, for the workspace controller.
    void beginRouteCreation(const QString &participantKind, const QString &title, const QString &hint,
                            const QString &name, qlonglong vehicleTypeCode, const QString &routeLevel);
    void appendResolvedRoutePoint(const QVariantMap &point);
    // The default desired speed (km/h) of the point that gets this index.
    double defaultWaypointSpeedKmh(int pointIndex) const;
    void discardRouteDraftPoints();
    // Leaves drawing after a commit (routingId > 0) or a cancel (0).
    void endRouteCreation(qlonglong routingId, const QString &routeName, const QString &participantKind,
                          const QString &sceneKey);
    bool hasRouteDraftPoints() const { return !mDraft.points.isEmpty(); }
    // What the workspace controller sends with its route creation command.
    QVariantMap buildRouteCommitPayload(const QString &sceneId) const;

    // Trajectory editing, driven by the host's drags.
    void moveTrajectoryAnchor(int pointIndex, double x, double y);
    void moveTrajectoryControl(int pointIndex, bool incoming, double x, double y);

    // Display filters, for the workspace controller.
    void setSceneDraft(const QVariantMap &sceneDraftData);
    void setSelectedSceneFilter(const QString &sceneKey);
    // Rebuilds and pushes the two route lists; the number of routes pushed,
    // or -1 while an import's routes are still being sorted over later turns
    // (they are pushed once all are).
    int applyWorkspaceSnapshot();
    void setRouteDisplayVisible(qlonglong routingId, bool visible);
    void setRouteTriggerDisplay(qlonglong routingId, bool triggered, int scriptType, qlonglong executiveRoutingId);
    // The route id of a route item: the first of its keys routingId, rawId
    // and pathId that it has.
    static qlonglong routeIdOf(const QVariantMap &item);

    Q_INVOKABLE bool fitSelectedSceneInView(const QString &sceneId);
    Q_INVOKABLE bool setRuntimeVisualizationOptions(bool dispatchProgressVisible, bool parkingCountdownVisible,
                                                    bool triggerTtcVisible, bool laneRouteVisible,
                                                    bool linkRouteVisible, bool pedestrianAreaRouteVisible,
                                                    bool trajectoryRouteVisible);
    Q_INVOKABLE void appendRouteDraftPoint(double x, double y);
    Q_INVOKABLE void undoRouteDraftPoint();
    Q_INVOKABLE void redoRouteDraftPoint();
    Q_INVOKABLE void cancelCurrentRouteDrawing();
    Q_INVOKABLE void cancelRouteCreation();
    Q_INVOKABLE void setRouteDraftName(const QString &name);
    Q_INVOKABLE void setRouteDraftVehicleTypeCode(qlonglong vehicleTypeCode);
    Q_INVOKABLE void setRouteDraftDispatchTimeSec(double dispatchTimeSec);
    Q_INVOKABLE void setRouteDraftObjectCount(int objectCount);
    Q_INVOKABLE void setRouteDraftWaypointSpeed(int pointIndex, double desiredSpeedKmh);
    Q_INVOKABLE void selectRouteForDisplay(qlonglong routingId);
    Q_INVOKABLE void toggleRouteVisible(qlonglong routingId);
    Q_INVOKABLE void locateRouteForDisplay(qlonglong routingId);
    Q_INVOKABLE void locateSignalController(qlonglong controllerId);
    Q_INVOKABLE void locateSignalLamp(qlonglong signalLampId);
    Q_INVOKABLE bool locateRuntimeVehicle(const QString &vehicleId);
    Q_INVOKABLE bool fitNetworkInView();
    Q_INVOKABLE void beginTrajectoryRouteEdit(const QString &participantKind, const QString &routeName,
                                              qlonglong vehicleTypeCode, qlonglong routingId,
                                              const QVariantList &anchors, int interactionMode);
    Q_INVOKABLE void setRouteDraftTrajectoryInteractionMode(int interactionMode);
    Q_INVOKABLE void setRouteDraftWaypointStopTime(int pointIndex, double stopTimeSec);

signals:
    void canvasStateChanged();
    void canvasPressed();
    void businessRouteSelected(qlonglong routingId, QString participantKind);
    void obstacleMoveRequested(qlonglong obstacleId, double deltaX, double deltaY);
    void runtimeVehicleMetricRequested(QString vehicleId);
    void zoomPercentChanged();
    void snapshotChanged();
    void routeDraftChanged();
    void routePointRequested(double sceneX, double sceneY);
    void routeCommitRequested();
    void triggerPointRequested(double sceneX, double sceneY);
    void manualDrivePointRequested(double sceneX, double sceneY, bool secondSlot);
    void manualDriveKeyChanged(int key, bool pressed);
    void manualDriveCancelRequested();
    void manualDriveFocusLost();
    void signalLampContextRequested(qlonglong signalLampId, double globalX, double globalY);
    void signalLampBindingModeChanged();
    void runtimeVisualizationOptionsChanged();
    void routeDisplayChanged();
    void routePointRejected(QString message);

private:
    // The route being drawn; trajectory keys of its points are told in
    // TrovaAutoTrajectoryCurve.h.
    struct RouteDraft
    {
        bool active = false;
        QString kind;
        QString level;
        QString title;
        QString hint;
        QString name;
        qlonglong vehicleTypeCode = 0;
        double dispatchTimeSec = 0;
        int objectCount = 0;
        QVariantList points;
        // Points removed by undo, the last removed at the end.
        QVariantList redoPoints;
        // Above 0 while the curve of that existing trajectory is edited.
        qlonglong editingRoutingId = 0;
        int interactionMode = 0;
    };

    // States and snapshots.
    void connectHost(TrovaAutoNativeCanvasHost *host);
    void pushStateToHost();
    void readSnapshotValues(const TrovaAutoWorkspaceSnapshot &snapshot);
    bool forgetProjectDisplay();
    void countVehicleRoles(const TrovaAutoRuntimeVehicleItems &vehicleItems);
    void setCanvasState(const QString &state);
    void deriveCanvasState();
    void pushRuntimeOptions();

    // Drafting.
    void resetRouteDraft();
    void pushRouteDraft();
    void logRouteDraftHistory(const QString &action) const;
    void moveLastDraftPoint(QVariantList &from, QVariantList &to, const QString &action);
    bool isPedestrianFlow() const;
    QVariantMap committedRouteItem(qlonglong routingId, const QString &routeName, const QString &participantKind,
                                   const QString &sceneKey) const;
    bool acceptWaypointEdit(int pointIndex, double value, const char *warning) const;

    // Trajectories.
    void smoothTrajectoryHandles();
    void resmoothTrajectory();
    void saveRouteCreationContext();
    bool resumeRouteCreationAfterTrajectoryEdit();

    // Display filters.
    void pushRouteDisplayState();
    void dropRouteFilter();
    bool routeHidden(qlonglong routingId) const { return mHiddenRouteIds.contains(routingId); }
    void routeDisplayStateChanged();
    void hideRoute(qlonglong routingId);

    QPointer<TrovaAutoNativeCanvasHost> mNativeHost;
    QString mCanvasState = QStringLiteral("CanvasDetached");
    bool mManualDrivePlacementArmed = false;
    bool mManualDriveInputEnabled = false;
    bool mSignalLampBindingModeActive = false;
    QVariantList mSignalLampBindingItems;
    RouteDraft mDraft;
    QVariantMap mRouteCreationContext;
    int mZoomPercent = 100;
    QString mSnapshotState = QStringLiteral("NoProject");
    QString mSnapshotSummary;
    QString mSnapshotErrorText;
    qlonglong mSnapshotBatch = 0;
    qlonglong mSimulationTimeMs = 0;
    bool mSimulationRunning = false;
    bool mSimulationPaused = false;
    qlonglong mDeveloperSimulationElapsedMs = -1;
    bool mDeveloperSimulationTimingEnabled = false;
    int mSnapshotRefreshIntervalMs = 0;
    int mVehicleRunningCount = 0;
    int mEgoVehicleCount = 0;
    int mBackgroundVehicleCount = 0;
    int mVehicleTotalCount = 0;
    int mSingleRoutingCount = 0;
    QVariantList mScriptRouteItems;
    QVariantList mStandaloneRouteItems;
    // The two route lists being sorted into what is drawn (one walk over
    // both), and the filter change to log once they are.
    struct RouteFilter
    {
        QSet<qlonglong> visibleFragments;
        QVariantList script;
        QVariantList standalone;
        QVariantList sceneRoutes;
        QVariantList draftBoundRoutes;
        int allDraftUpTo = 0;
    };
    RouteFilter mRouteFilter;
    TrovaAutoSlicedWalk mRouteFilterWalk;
    int mShownRouteCount = 0;
    std::optional<QString> mFilterChangeToLog;
    QVariantList mContinuousSceneItems;
    QVariantMap mSceneDraft;
    QString mSelectedSceneKey;
    bool mBusinessRouteOverlayVisible = true;
    TrovaAutoVisualizationOptions mRuntimeOptions;
    // Never set: data replay is not offered.
    bool mReplayActive = false;
    qlonglong mHighlightedRouteId = 0;
    QSet<qlonglong> mHiddenRouteIds;
};
