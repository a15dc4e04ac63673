#pragma once

#include "TrovaAutoOverlayLayer.h"
#include "TrovaAutoRouteBundle.h"
#include "TrovaAutoRuntimeVehicleItems.h"
#include "TrovaAutoShellSurface.h"
#include "TrovaAutoTurn.h"
#include "TrovaAutoVisualizationOptions.h"

#include <QBrush>
#include <QCursor>
#include <QHash>
#include <QPainterPath>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QTransform>
#include <QVariantList>
#include <QWidget>

#include <memory>

class QGraphicsItem;
class QGraphicsItemGroup;
class QGraphicsView;
class QKeyEvent;
class QMouseEvent;
class QWindow;
class TrovaAutoCanvasKeyboard;
class TrovaAutoLampMarkers;

// The native widget that shows the host's road-network view over the QML
// canvas. It lies on the shell's root widget, placed by geometry. While it
// holds the view it filters the view's input, drives zoom, fit and repaint,
// and draws the workbench's overlays into the view's scene. It remembers
// what it changes on the view and writes it back on detach, so that the host
// gets its view back as it was.
//
// Its work is split into files by topic: embedding (this class's .cpp),
// Input (the modes and the event dispatch), Pointer, Keys, HitTests, View
// (zoom, fit, locate, repaint), Routes, Draft, Runtime and SignalLamps.
class TrovaAutoNativeCanvasHost : public QWidget, public TrovaAutoViewSurface
{
    Q_OBJECT

public:
    explicit TrovaAutoNativeCanvasHost(QWidget *parent);
    ~TrovaAutoNativeCanvasHost() override;

    void setLightTheme(bool light);
    bool lightTheme() const { return mLightTheme; }

    // Embeds the view; false, with a sentence for the user in errorText,
    // when the candidate is no usable road-network view.
    bool attachGraphicsView(QObject *candidate, QString *errorText) override;
    // Gives the view up, as it was before the attach, and returns it (null
    // when none was attached). It stays a hidden child of this widget until
    // its host takes it back.
    QGraphicsView *detachGraphicsView() override;
    // True while a view is attached and still alive.
    bool hasGraphicsView() const override;
    // Removes every overlay and forgets every overlay input.
    void clearOverlays() override;
    // One diagnostics record under "canvas.zoom"; a null view means the
    // attached one.
    void logCanvasState(const QString &event, quint64 zoomCount, QGraphicsView *view = nullptr) const;

    // The canvas mode, pushed by the canvas controller. Points of routes and
    // drafts are workbench coordinates (scene x, negated scene y); runtime
    // items, pedestrian areas and signal lamps carry scene coordinates.
    void setRouteDraft(bool active, const QString &kind, const QString &level, const QVariantList &points);
    void setManualDrivePlacementMode(bool placementArmed, bool inputEnabled);
    void setRuntimeOverlayMode(bool active);
    void setSignalLampBindingModeActive(bool active);
    void setSignalLampBindingItems(const QVariantList &items);
    void setRouteOverlayItems(const QVariantList &sceneRoutes, const QVariantList &draftBoundRoutes);
    void setBusinessRouteOverlayVisible(bool visible);
    void setRouteDisplayState(qlonglong highlightedRouteId, const QSet<qlonglong> &hiddenRouteIds);
    void setPedestrianAreaItems(const QVariantList &items);
    void setRuntimeVehicles(const TrovaAutoRuntimeVehicleItems &vehicles);
    // The same vehicles as the snapshot's maps.
    void setRuntimeVehicleItems(const QVariantList &items);
    void setDispatchProgressItems(const QVariantList &items);
    void setInteractionRegionItems(const QVariantList &items);
    void setRuntimeVisualizationOptions(const TrovaAutoVisualizationOptions &options);
    // The background route of the scene nearest to the point (workbench
    // coordinates), within 12 pixels; 0 when none.
    qlonglong hitTestTrigger(double x, double y, qlonglong sceneId) const;

    void zoomAt(double factor, QPoint viewportPos);
    bool fitNetwork();
    // Fits the routes of the selected scene.
    bool fitSceneRect();
    bool locateRoute(qlonglong routingId);
    bool locateRuntimeVehicle(const QString &vehicleId);
    bool locateSignalController(qlonglong controllerId);
    bool locateSignalLamp(qlonglong signalLampId);
    // Shows and repaints the view when the host is visible and the view or
    // its viewport is not.
    void recoverVisibility() override;
    QWidget *surfaceWidget() override { return this; }
    void watchPaintTimeout(QObject *context, std::function<void()> timedOut) override;
    // One forced repaint 80 ms from now, however often it is asked for.
    void schedulePaintRecovery();

    // The route id of a route item: routingId, rawId or pathId.
    static qlonglong overlayRouteId(const QVariantMap &item);

signals:
    void canvasPressed();
    void businessRouteSelected(qlonglong routingId, QString participantKind);
    void obstacleMoveRequested(qlonglong obstacleId, double deltaX, double deltaY);
    void runtimeVehicleMetricRequested(QString vehicleId);
    void routePointRequested(double x, double y);
    void routeUndoRequested();
    void routeRedoRequested();
    void routeCancelRequested();
    void routeCommitRequested();
    void manualDrivePointRequested(double sceneX, double sceneY, bool secondSlot);
    void manualDriveKeyChanged(int key, bool pressed);
    void manualDriveCancelRequested();
    void manualDriveFocusLost();
    void signalLampContextRequested(qlonglong signalLampId, double globalX, double globalY);
    void globalShortcutRequested(QString shortcut);
    void zoomPercentChanged(int zoomPercent);
    void routePointRejected(QString message);
    void fitNetworkPaintTimedOut();
    void trajectoryAnchorMoveRequested(int pointIndex, double x, double y);
    void trajectoryControlMoveRequested(int pointIndex, bool incoming, double x, double y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct SavedViewState
    {
        QBrush sceneBackground;
        QString styleSheet;
        Qt::ScrollBarPolicy horizontalPolicy = Qt::ScrollBarAsNeeded;
        Qt::ScrollBarPolicy verticalPolicy = Qt::ScrollBarAsNeeded;
        int dragMode = 0;
        bool interactive = true;
        bool mouseTracking = false;
        QCursor viewportCursor;
        Qt::FocusPolicy viewportFocusPolicy = Qt::NoFocus;
        // The theme property as the view had it (invalid: not set).
        QVariant lightTheme;
    };
    struct RouteDraft
    {
        bool active = false;
        QString kind;
        QString level;
        QVariantList points;
    };
    struct PanState
    {
        bool active = false;
        Qt::MouseButtons buttons = Qt::NoButton;
        bool leftPressPending = false;
        bool leftDragPanning = false;
        QPoint pressPoint;
        QPoint lastPoint;
    };
    struct ObstacleDrag
    {
        bool active = false;
        qlonglong obstacleId = 0;
        QPointF start;
    };
    enum HandleKind { AnchorHandle = 1, IncomingHandle = 2, OutgoingHandle = 3 };
    // A left press on a trajectory handle drags it once the pointer has
    // moved; released where it was pressed it is a click.
    struct HandleDrag
    {
        bool active = false;
        int pointIndex = -1;
        int kind = 0;
        bool moved = false;
        QPoint pressPoint;
    };

    // Embedding.
    QString canvasColour() const;
    void applyTheme();
    void applyCanvasLook(QGraphicsView *view);
    bool refuseAttach(QGraphicsView *view, QString *errorText, const QString &text, bool themeSet);
    void watchShellWindow();
    void unwatchShellWindow();
    bool sceneAttached() const;
    qreal sceneScale() const;

    // Input: the dispatch and the modes.
    bool filterViewEvent(QObject *watched, QEvent *event);
    bool manualDriveModeOn() const;
    void endManualDriveModes();
    void endPointerInteraction();
    void enableCanvasInput();
    // The pointer.
    bool handleMousePress(QMouseEvent *event);
    void handleLeftPress(QMouseEvent *event);
    void handleRightPress(QMouseEvent *event);
    bool handleMouseMove(QMouseEvent *event);
    bool handleMouseRelease(QMouseEvent *event);
    bool startHandleDrag(const QPoint &position);
    void cancelObstacleDrag();
    // Keys.
    bool handleKeyPress(QKeyEvent *event);
    void handleKeyRelease(QKeyEvent *event);
    // Hit tests.
    void selectRouteAt(const QPoint &position);
    double routeDistanceAt(qlonglong routeId, const QPoint &position, bool obstacleMode) const;
    qlonglong obstacleIdAt(const QPoint &position) const;
    void pickRuntimeVehicleAt(const QPointF &scenePoint);

    // Zoom, fit and repaint.
    void emitZoomPercent();
    bool invokeFit(const char *member, const QRectF *rect);
    void startPaintConfirmation();
    void countViewportPaint();
    void handleFitPaintTimeout();
    void runPaintRecovery();
    void recoverPresentation();
    void repaintAfterShow();
    void refreshView();

    // Overlays.
    void rebuildRouteOverlays();
    void drawPendingRoutes();
    void drawRouteItem(const QVariantMap &item, bool inSceneList, qreal scale, qreal zoom);
    void bundleRoute(TrovaAutoRouteBundle::Route route, const QVariantList &waypoints, const QVariantList &points,
                     const QVector<QPointF> &polyline, qreal zoom);
    void drawObstacle(QGraphicsItemGroup *group, const QPainterPath &path, bool highlighted, qreal scale);
    void drawRouteLabel(const QPointF &position, const QString &text, bool hasTrigger, const QColor &routeColour);
    void layOutRouteLabels();
    void layOutPendingRouteLabels();
    qreal routeBaseOpacity(qlonglong routeId) const;
    // A drawn route's line, and its opacity set; false where none is drawn.
    QPainterPath routePath(qlonglong routeId) const;
    bool setRouteOpacity(qlonglong routeId, qreal opacity);
    void forgetRoutes();
    void stopRouteBlink();
    void endRouteBlink();
    void advanceRouteBlink();
    void refreshSceneAfterOverlayChange();
    void removeOverlayItems();
    void forgetDroppedOverlays();
    // Draws the routes, the route being drawn and the lamp markers again
    // once the host has shown its scene anew.
    void restoreDroppedOverlays();
    void rebuildDraftRouteOverlay();
    void drawTrajectoryControlHandle(QGraphicsItem *root, const QVariantMap &point, const QPointF &anchor,
                                     bool incoming, const QColor &colour);
    void rebuildDispatchProgressOverlay();
    void rebuildParkingCountdownOverlay();
    void addParkingRings(QGraphicsItemGroup *root);
    void rebuildVehicleInfoOverlay();
    void rebuildInteractionTtcOverlay();
    void rebuildRuntimeOverlays();
    void rebuildSignalLampOverlay();
    void addSignalLampMarkers(QGraphicsItemGroup *root);
    void dimBlinkingLamps(bool dim);
    void forgetSignalLamps();
    void stopSignalLampBlink();
    void endSignalLampBlink();
    bool startSignalLampBlink(const QPointF &centre, qlonglong controllerId, qlonglong lampId);
    void advanceSignalLampBlink();

    // Embedding state.
    QPointer<QGraphicsView> mAttachedView;
    QPointer<QWindow> mWatchedWindow;
    SavedViewState mSavedState;
    quint64 mAttachCount = 0;
    bool mLightTheme = false;
    TrovaAutoCanvasKeyboard *mKeyboard = nullptr;

    // Input state.
    RouteDraft mDraft;
    PanState mPan;
    ObstacleDrag mObstacleDrag;
    HandleDrag mHandleDrag;
    bool mManualDrivePlacementArmed = false;
    bool mManualDriveInputEnabled = false;
    bool mSignalLampBindingMode = false;
    bool mRuntimeOverlayMode = false;
    qlonglong mSelectedRuntimeVehicle = 0;

    // Zoom, fit and repaint state.
    quint64 mZoomCount = 0;
    quint64 mPaintCount = 0;
    quint64 mFitPaintMark = 0;
    bool mFitConfirmationPending = false;
    quint64 mPaintRecoverySequence = 0;
    quint64 mPaintRecoveryToken = 0;
    QTimer mPaintRecoveryTimer;
    QTimer mFitConfirmationTimer;
    QTimer mOverlayRestoreTimer;

    // Overlay inputs.
    QVariantList mSignalLampBindingItems;
    QVariantList mPedestrianAreaItems;
    QVariantList mSceneRouteItems;
    QVariantList mDraftBoundRouteItems;
    bool mBusinessRouteOverlayVisible = true;
    TrovaAutoVisualizationOptions mRuntimeOptions;
    qlonglong mHighlightedRouteId = 0;
    QSet<qlonglong> mHiddenRouteIds;
    TrovaAutoRuntimeVehicleItems mRuntimeVehicles;
    QVariantList mDispatchProgressItems;
    QVariantList mInteractionItems;

    // Overlay layers and what the hit tests and locating read of them.
    TrovaAutoOverlayLayer mRouteLayer{1000000};
    TrovaAutoOverlayLayer mDraftLayer{1000100};
    TrovaAutoOverlayLayer mSignalLampLayer{1000200};
    TrovaAutoOverlayLayer mParkingLayer{1000300};
    TrovaAutoOverlayLayer mDispatchLayer{1000310};
    TrovaAutoOverlayLayer mTtcLayer{1000360};
    TrovaAutoOverlayLayer mVehicleInfoLayer{1000400};
    QGraphicsItemGroup *mRouteLabelLayer = nullptr;
    // The view's zoom the route labels were last laid out for.
    QTransform mRouteLabelTransform;
    // A layout of the labels still under way, a share per turn.
    struct LabelLayout;
    std::shared_ptr<LabelLayout> mLabelLayout;
    QTimer mLabelLayoutTimer;
    QHash<qlonglong, QGraphicsItemGroup *> mRouteItems;
    QHash<qlonglong, QPointF> mRouteCentres;
    QHash<qlonglong, QPainterPath> mRoutePaths;
    // The imported routes, drawn as one item apart from the groups above.
    TrovaAutoRouteBundle *mRouteBundle = nullptr;
    // The routes still to draw, from the scene's list and the draft's.
    struct PendingRoutes
    {
        QVariantList scene;
        QVariantList draft;
        int next = 0;
        qreal scale = 0;
    };
    PendingRoutes mPendingRoutes;
    TrovaAutoTurn mRouteBatchTurn{[this] { drawPendingRoutes(); }};
    QTimer mRouteBlinkTimer;
    qlonglong mBlinkingRouteId = 0;
    int mRouteBlinkTick = 0;
    TrovaAutoLampMarkers *mLampMarkers = nullptr;
    QTimer mSignalLampBlinkTimer;
    qlonglong mBlinkingControllerId = 0;
    qlonglong mBlinkingLampId = 0;
    int mSignalLampBlinkTick = 0;
};
