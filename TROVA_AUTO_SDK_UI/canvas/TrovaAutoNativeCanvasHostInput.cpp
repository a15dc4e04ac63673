// The canvas mode the controller pushes, the view's events handed to the
// pointer and key handlers, and how a pointer interaction or a mode ends.

#include "TrovaAutoNativeCanvasHost.h"

#include "TrovaAutoCanvasKeyboard.h"
#include "TrovaAutoNativeCanvasHostInput_p.h"

#include <QGraphicsItemGroup>
#include <QGraphicsView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

using TrovaAutoCanvasInput::logDebug;

namespace {

// Keeps the canvas state that is pushed in and routes the attached view's events. The setters
// store their value first and then rebuild the overlays that depend on it; several return early
// when nothing changed. Events enter through eventFilter, which deals with the watched window
// itself and passes those of the view and its viewport to filterViewEvent, where true swallows an
// event and false leaves it to the view. The pointer and key handlers called from there read the
// modes set here, and the functions at the end clear that shared state.
constexpr double ZoomStep = 1.15;

} // namespace

void TrovaAutoNativeCanvasHost::setRouteDraft(bool active, const QString &kind, const QString &level,
                                              const QVariantList &points)
{
    // The points are left out on purpose: a push that changes only them keeps a handle drag alive,
    // so the route can be updated while its handle is being dragged.
    const bool modeChanged = active != mDraft.active || kind != mDraft.kind || level != mDraft.level;
    if (modeChanged) {
        // Both drags belong to the old draft. The obstacle group has to go back to its place,
        // while the handle drag holds only an index into the old points and can simply be dropped.
        cancelObstacleDrag();
        mHandleDrag = HandleDrag();
    }
    mDraft = {active, kind, level, points};
    rebuildDraftRouteOverlay();
    if (modeChanged)
        logDebug("canvas.input", QStringLiteral("active=%1 kind=%2 mapping=right-add,left-finish,middle-pan,wheel-zoom")
                                     .arg(active ? 1 : 0)
                                     .arg(kind));
}

// The two flags act separately: the first turns a right click into a placement request, the second
// lets the drive keys through. Either one makes manualDriveModeOn true.
void TrovaAutoNativeCanvasHost::setManualDrivePlacementMode(bool placementArmed, bool inputEnabled)
{
    mManualDrivePlacementArmed = placementArmed;
    mManualDriveInputEnabled = inputEnabled;
}

void TrovaAutoNativeCanvasHost::setRuntimeOverlayMode(bool active)
{
    // A repeated push must not cost four rebuilds.
    if (mRuntimeOverlayMode == active)
        return;
    mRuntimeOverlayMode = active;
    // Cleared before the rebuilds below, so they no longer see a selected vehicle once the mode is
    // off.
    if (!active)
        mSelectedRuntimeVehicle = 0;
    rebuildRouteOverlays();
    rebuildDraftRouteOverlay();
    rebuildSignalLampOverlay();
    rebuildRuntimeOverlays();
}

void TrovaAutoNativeCanvasHost::setSignalLampBindingModeActive(bool active)
{
    if (mSignalLampBindingMode == active)
        return;
    mSignalLampBindingMode = active;
    rebuildSignalLampOverlay();
}

void TrovaAutoNativeCanvasHost::setSignalLampBindingItems(const QVariantList &items)
{
    mSignalLampBindingItems = items;
    rebuildSignalLampOverlay();
}

void TrovaAutoNativeCanvasHost::setRouteOverlayItems(const QVariantList &sceneRoutes,
                                                     const QVariantList &draftBoundRoutes)
{
    // Compares the whole lists, which hitTestTrigger also searches, so pushing the same routes
    // again causes no rebuild.
    if (sceneRoutes == mSceneRouteItems && draftBoundRoutes == mDraftBoundRouteItems)
        return;
    mSceneRouteItems = sceneRoutes;
    mDraftBoundRouteItems = draftBoundRoutes;
    rebuildRouteOverlays();
}

void TrovaAutoNativeCanvasHost::setBusinessRouteOverlayVisible(bool visible)
{
    if (mBusinessRouteOverlayVisible == visible)
        return;
    mBusinessRouteOverlayVisible = visible;
    rebuildRouteOverlays();
    qInfo("TROVA DUDA business route overlay visibility changed: %s", visible ? "true" : "false");
}

void TrovaAutoNativeCanvasHost::setRouteDisplayState(qlonglong highlightedRouteId,
                                                     const QSet<qlonglong> &hiddenRouteIds)
{
    // Checked before the new id is stored: a blink goes on only while its own route stays
    // highlighted.
    if (mRouteBlinkTimer.isActive() && mBlinkingRouteId != highlightedRouteId)
        stopRouteBlink();
    mHighlightedRouteId = highlightedRouteId;
    // Hidden routes are also left out of hitTestTrigger.
    mHiddenRouteIds = hiddenRouteIds;
    rebuildRouteOverlays();
}

// Besides being drawn, these areas decide where a right click may add a background pedestrian
// point.
void TrovaAutoNativeCanvasHost::setPedestrianAreaItems(const QVariantList &items)
{
    if (items == mPedestrianAreaItems)
        return;
    mPedestrianAreaItems = items;
    rebuildRouteOverlays();
    rebuildDraftRouteOverlay();
}

void TrovaAutoNativeCanvasHost::setRuntimeVehicleItems(const QVariantList &items)
{
    setRuntimeVehicles(TrovaAutoRuntimeVehicleItems::fromList(items));
}

// The selected vehicle is left alone, since it is remembered by rawId and not by its place in the
// list. The vehicle info is rebuilt from the new positions.
void TrovaAutoNativeCanvasHost::setRuntimeVehicles(const TrovaAutoRuntimeVehicleItems &vehicles)
{
    mRuntimeVehicles = vehicles;
    rebuildParkingCountdownOverlay();
    rebuildVehicleInfoOverlay();
}

void TrovaAutoNativeCanvasHost::setDispatchProgressItems(const QVariantList &items)
{
    mDispatchProgressItems = items;
    rebuildDispatchProgressOverlay();
}

void TrovaAutoNativeCanvasHost::setInteractionRegionItems(const QVariantList &items)
{
    mInteractionItems = items;
    rebuildInteractionTtcOverlay();
}

void TrovaAutoNativeCanvasHost::setRuntimeVisualizationOptions(const TrovaAutoVisualizationOptions &options)
{
    if (options == mRuntimeOptions)
        return;
    mRuntimeOptions = options;
    rebuildRouteOverlays();
    rebuildParkingCountdownOverlay();
    rebuildDispatchProgressOverlay();
    rebuildInteractionTtcOverlay();
}

// Without an attached view everything goes to the base class, events of the watched window
// included.
bool TrovaAutoNativeCanvasHost::eventFilter(QObject *watched, QEvent *event)
{
    QGraphicsView *view = mAttachedView;
    if (!view)
        return QWidget::eventFilter(watched, event);
    if (mWatchedWindow && watched == mWatchedWindow.data()) {
        if (event->type() == QEvent::Expose) {
            logCanvasState(QStringLiteral("shell.expose"), mZoomCount);
            // Deferred to the next turn of the event loop, after the window has handled the expose
            // itself. It may be hidden again by then, so its state is tested anew before the
            // presentation is recovered.
            QTimer::singleShot(0, this, [this] {
                recoverVisibility();
                if (isVisible() && windowHandle() && windowHandle()->isExposed())
                    recoverPresentation();
            });
        }
        return false;
    }
    if (watched != view && watched != view->viewport())
        return QWidget::eventFilter(watched, event);
    return filterViewEvent(watched, event);
}

bool TrovaAutoNativeCanvasHost::filterViewEvent(QObject *watched, QEvent *event)
{
    const bool onViewport = watched == mAttachedView->viewport();
    switch (event->type()) {
    case QEvent::Paint:
        if (onViewport) {
            countViewportPaint();
            // The labels are laid out for one transform. Comparing it here catches every zoom just
            // before the view paints.
            if (mAttachedView->transform() != mRouteLabelTransform)
                layOutRouteLabels();
        }
        return false;
    case QEvent::FocusIn:
        // Given back on the next turn, where the shell hands them to the page.
        if (!mKeyboard->keeps(static_cast<QFocusEvent *>(event)->reason()))
            QTimer::singleShot(0, this, [this] {
                // Asked again because the view may have been detached, or the keyboard claimed,
                // since the event.
                if (mAttachedView && !mKeyboard->keeps(Qt::OtherFocusReason))
                    mAttachedView->clearFocus();
            });
        return false;
    case QEvent::FocusOut:
        // This resets the pan and the handle drag but not an obstacle drag, which needs its own
        // cancel to put the group back.
        endPointerInteraction();
        if (mObstacleDrag.active)
            cancelObstacleDrag();
        if (mManualDriveInputEnabled)
            emit manualDriveFocusLost();
        return false;
    case QEvent::MouseButtonPress:
        // The filter watches both the view and its viewport; only the viewport's mouse events are
        // acted on, as their positions are the ones the handlers expect.
        return onViewport && handleMousePress(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return onViewport && handleMouseMove(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return onViewport && handleMouseRelease(static_cast<QMouseEvent *>(event));
    // Swallowing the double click keeps its second press from arming a selection, so the release
    // that follows only ends the interaction.
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::GraphicsSceneHoverEnter:
    case QEvent::GraphicsSceneHoverMove:
    case QEvent::GraphicsSceneHoverLeave:
        return true;
    case QEvent::Wheel:
        if (onViewport) {
            const auto *wheel = static_cast<QWheelEvent *>(event);
            // One step per event whatever the size of the delta: 120 and 240 both zoom by 1.15,
            // and the opposite turn undoes it exactly in principle. A delta of 0 counts as zooming
            // in.
            zoomAt(wheel->angleDelta().y() >= 0 ? ZoomStep : 1 / ZoomStep, wheel->position().toPoint());
        }
        return true;
    case QEvent::KeyPress:
        return handleKeyPress(static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease:
        handleKeyRelease(static_cast<QKeyEvent *>(event));
        return true;
    default:
        return false;
    }
}

bool TrovaAutoNativeCanvasHost::manualDriveModeOn() const
{
    return mManualDrivePlacementArmed || mManualDriveInputEnabled;
}

// The signal goes out before the flags are cleared, so directly connected slots still find the
// mode on.
void TrovaAutoNativeCanvasHost::endManualDriveModes()
{
    emit manualDriveFocusLost();
    mManualDrivePlacementArmed = false;
    mManualDriveInputEnabled = false;
}

// Forgets the pan and the handle drag, then gives back the mouse and the cursor. Callers that need
// the old drag state must copy it first. Without a view only the state is reset.
void TrovaAutoNativeCanvasHost::endPointerInteraction()
{
    mPan = PanState();
    mHandleDrag = HandleDrag();
    if (!mAttachedView)
        return;
    mAttachedView->viewport()->releaseMouse();
    mAttachedView->releaseMouse();
    mAttachedView->viewport()->setCursor(Qt::ArrowCursor);
}

void TrovaAutoNativeCanvasHost::enableCanvasInput()
{
    setEnabled(true);
    if (mAttachedView) {
        mAttachedView->setEnabled(true);
        mAttachedView->viewport()->setEnabled(true);
    }
    // Drops what was begun before input was enabled again, so a stale press cannot turn into a
    // pan.
    endPointerInteraction();
}
