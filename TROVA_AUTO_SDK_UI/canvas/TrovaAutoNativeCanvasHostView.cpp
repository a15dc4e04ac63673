// Zoom, fit and locate on the embedded view, and the repaints that make sure
// a native child window laid over QML really shows what it holds.

#include "TrovaAutoNativeCanvasHost.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLampMarkers.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoRouteBundle.h"

#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QWindow>

#include <cmath>

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::key;

namespace {

// Only an active application is held to its paints: handleFitPaintTimeout() and runPaintRecovery()
// both leave a window in the background alone.
bool applicationActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// The state in which a forced repaint can reach the screen: Qt skips repaint() on a widget that is
// hidden or has its updates disabled. The pointer must not be null.
bool shownAndLive(const QWidget *widget)
{
    return widget->isVisible() && widget->isEnabled() && widget->updatesEnabled();
}

} // namespace

void TrovaAutoNativeCanvasHost::emitZoomPercent()
{
    layOutRouteLabels();
    emit zoomPercentChanged(int(std::floor(mAttachedView->transform().m11() * 100 + 0.5)));
}

void TrovaAutoNativeCanvasHost::zoomAt(double factor, QPoint viewportPos)
{
    if (!mAttachedView)
        return;
    ++mZoomCount;
    // The view's method is called by name through the meta-object. The direct connection makes the
    // scale change before the call returns, so emitZoomPercent() already reads the new transform.
    if (!QMetaObject::invokeMethod(mAttachedView, ViewMember::ScaleAt, Qt::DirectConnection, Q_ARG(qreal, factor),
                                   Q_ARG(QPoint, viewportPos))) {
        qCritical("TROVA DUDA GraphicsView does not provide trovaAutoScaleAt.");
        return;
    }
    emitZoomPercent();
    schedulePaintRecovery();
}

bool TrovaAutoNativeCanvasHost::fitNetwork()
{
    if (!mAttachedView || !mAttachedView->viewport())
        return false;
    return invokeFit(ViewMember::FitNetwork, nullptr);
}

// Unites the bounds of the single route items and of the bundled routes, widens the result to a
// useful size and hands it to the view. False if there is nothing to fit or the view refuses.
bool TrovaAutoNativeCanvasHost::fitSceneRect()
{
    // The scale is divided by further down. Written as a negated comparison, the test turns away
    // NaN as well as zero and negative values.
    const qreal scale = sceneScale();
    if (!mAttachedView || !mAttachedView->viewport() || !(scale > 0))
        return false;
    // A straight route has a bounding rectangle of no width or height: the
    // edges are united, not the rectangles.
    bool found = false;
    QRectF united;
    // Bounds with an infinite or NaN edge are left out, since one of them would spoil the whole
    // union.
    const auto unite = [&](const QRectF &bounds) {
        if (!std::isfinite(bounds.left()) || !std::isfinite(bounds.top()) || !std::isfinite(bounds.right())
            || !std::isfinite(bounds.bottom()))
            return;
        united =
            found
                ? QRectF(QPointF(std::min(united.left(), bounds.left()), std::min(united.top(), bounds.top())),
                         QPointF(std::max(united.right(), bounds.right()), std::max(united.bottom(), bounds.bottom())))
                : bounds;
        found = true;
    };
    for (auto it = mRouteItems.cbegin(); it != mRouteItems.cend(); ++it) {
        const QGraphicsItem *group = it.value();
        const QPainterPath path = mRoutePaths.value(it.key());
        // A path of fewer than two elements has no line to show, so it must not stretch the fit.
        if (group->data(5).toBool() && group->data(1).toString() != QLatin1String("obstacle")
            && path.elementCount() >= 2)
            unite(path.boundingRect());
    }
    for (int i = 0; mRouteBundle && i < mRouteBundle->routeCount(); ++i) {
        if (mRouteBundle->route(i).inSceneList)
            unite(mRouteBundle->route(i).bounds);
    }
    if (!found)
        return false;
    // At least 100 metres each way, and a margin around.
    const qreal least = 100 / scale;
    // At a scale of 0.5 the least is 200 units: a straight route of 1000 by 0 becomes 1000 by 200,
    // and the margin of 40 on each side makes it 1080 by 280.
    QRectF rect = united;
    rect.setSize(QSizeF(std::max(rect.width(), least), std::max(rect.height(), least)));
    // setSize() keeps the top left corner in place, so the centre has to be put back or the added
    // size would all lie to the right and below.
    rect.moveCenter(united.center());
    const qreal margin = std::max(rect.width(), rect.height()) * 0.04;
    rect.adjust(-margin, -margin, margin, margin);
    return invokeFit(ViewMember::FitSceneRect, &rect);
}

// A null rect selects the call without an argument. A missing method is logged, while a fit the
// view itself declines returns false silently; neither starts a paint confirmation. The return
// value can be read because the connection is direct.
bool TrovaAutoNativeCanvasHost::invokeFit(const char *member, const QRectF *rect)
{
    bool fitted = false;
    const bool invoked =
        rect ? QMetaObject::invokeMethod(mAttachedView, member, Qt::DirectConnection, Q_RETURN_ARG(bool, fitted),
                                         Q_ARG(QRectF, *rect))
             : QMetaObject::invokeMethod(mAttachedView, member, Qt::DirectConnection, Q_RETURN_ARG(bool, fitted));
    if (!invoked) {
        qCritical("TROVA DUDA GraphicsView does not provide %s.", member);
        return false;
    }
    if (!fitted)
        return false;
    startPaintConfirmation();
    emitZoomPercent();
    return true;
}

// A fit counts only once the viewport has painted after it.
void TrovaAutoNativeCanvasHost::startPaintConfirmation()
{
    // The count is noted before the update is requested, so the paint it brings is newer than the
    // mark. A second fit moves the mark and restarts the wait.
    mFitPaintMark = mPaintCount;
    mFitConfirmationPending = true;
    mAttachedView->viewport()->update();
    mFitConfirmationTimer.start();
}

// Ends the wait begun by startPaintConfirmation(): with the mark at 7, the next paint raises the
// count to 8 and confirms the fit.
void TrovaAutoNativeCanvasHost::countViewportPaint()
{
    ++mPaintCount;
    if (!mFitConfirmationPending || mPaintCount <= mFitPaintMark)
        return;
    mFitConfirmationPending = false;
    mFitConfirmationTimer.stop();
    logCanvasState(QStringLiteral("fit.paint.confirmed"), mZoomCount);
}

// The other end of the wait, when the timer runs out before a paint has confirmed the fit. The
// pending flag is cleared first, so each wait ends once.
void TrovaAutoNativeCanvasHost::handleFitPaintTimeout()
{
    if (!mFitConfirmationPending)
        return;
    mFitConfirmationPending = false;
    if (mPaintCount > mFitPaintMark)
        return;
    // A hidden, minimised or inactive window may get no paint at all, so a missing one is reported
    // only when the canvas should have been on screen.
    const QWidget *top = window();
    if (mAttachedView && mAttachedView->viewport() && isVisible() && isEnabled() && top && top->isVisible()
        && !top->isMinimized() && applicationActive()) {
        logCanvasState(QStringLiteral("fit.paint.timeout"), mZoomCount);
        emit fitNetworkPaintTimedOut();
    } else {
        logCanvasState(QStringLiteral("fit.paint.check.skipped"), mZoomCount);
    }
}

// A token other than 0 means a recovery is already waiting. Further requests join it, so a quick
// run of zoom steps leads to one forced repaint instead of one per step.
void TrovaAutoNativeCanvasHost::schedulePaintRecovery()
{
    if (!mAttachedView || !mAttachedView->viewport() || mPaintRecoveryToken != 0)
        return;
    mPaintRecoveryToken = ++mPaintRecoverySequence;
    mPaintRecoveryTimer.start();
}

void TrovaAutoNativeCanvasHost::runPaintRecovery()
{
    // The token stays set while the repaint runs, so a request made from inside that paint is
    // still taken as pending and cannot start a loop of recoveries.
    const quint64 token = mPaintRecoveryToken;
    QWidget *viewport = mAttachedView ? mAttachedView->viewport() : nullptr;
    const QWidget *top = window();
    if (token == 0 || !viewport) {
        mPaintRecoveryToken = 0;
        return;
    }
    if (shownAndLive(this) && shownAndLive(mAttachedView) && shownAndLive(viewport) && top && top->isVisible()
        && !top->isMinimized() && top->windowOpacity() > 0 && applicationActive()) {
        logCanvasState(QStringLiteral("paint.recovery.force"), mZoomCount);
        refreshView();
        viewport->repaint();
        // Cleared only if it is still the token this run began with; a newer one belongs to
        // another request.
        if (mPaintRecoveryToken == token)
            mPaintRecoveryToken = 0;
        return;
    }
    // A canvas that cannot be seen drops its recovery instead of trying again later.
    mPaintRecoveryToken = 0;
}

// Drops the view's cached background and marks the whole scene for redrawing. The view must be
// attached. Callers that need the result at once follow it with repaint() on the viewport.
void TrovaAutoNativeCanvasHost::refreshView()
{
    mAttachedView->resetCachedContent();
    if (mAttachedView->scene())
        mAttachedView->scene()->update();
}

// Acts only when the host is visible but the view or its viewport is not; with both showing it
// costs nothing.
void TrovaAutoNativeCanvasHost::recoverVisibility()
{
    if (!isVisible() || !mAttachedView || !mAttachedView->viewport())
        return;
    QWidget *viewport = mAttachedView->viewport();
    if (mAttachedView->isVisible() && viewport->isVisible())
        return;
    logCanvasState(QStringLiteral("visibility.recover"), mZoomCount);
    mAttachedView->show();
    viewport->show();
    enableCanvasInput();
    mAttachedView->raise();
    refreshView();
    viewport->repaint();
}

// Unlike recoverVisibility(), goes through all the steps even if the view already counts as
// visible, and schedules one more repaint for later.
void TrovaAutoNativeCanvasHost::recoverPresentation()
{
    if (!isVisible() || !mAttachedView || !mAttachedView->viewport())
        return;
    QWidget *viewport = mAttachedView->viewport();
    enableCanvasInput();
    mAttachedView->show();
    viewport->show();
    mAttachedView->raise();
    refreshView();
    viewport->update();
    // update() waits for the event loop, whereas repaint() paints before it returns.
    viewport->repaint();
    schedulePaintRecovery();
    logCanvasState(QStringLiteral("presentation.recover"), mZoomCount);
}

void TrovaAutoNativeCanvasHost::repaintAfterShow()
{
    if (!mAttachedView || !mAttachedView->viewport() || !isVisible())
        return;
    refreshView();
    mAttachedView->viewport()->repaint();
}

bool TrovaAutoNativeCanvasHost::locateRoute(qlonglong routingId)
{
    if (!mAttachedView || routingId <= 0 || mHiddenRouteIds.contains(routingId))
        return false;
    const QPainterPath path = routePath(routingId);
    if (path.isEmpty())
        return false;
    // The earlier blink is ended before the new id is stored, while the members still name the old
    // route.
    stopRouteBlink();
    mAttachedView->centerOn(mRouteCentres.value(routingId, path.boundingRect().center()));
    mBlinkingRouteId = routingId;
    mRouteBlinkTick = 0;
    // Dimmed right away, so the blink shows before the timer's first tick.
    setRouteOpacity(routingId, 0.28);
    mRouteBlinkTimer.start();
    mAttachedView->viewport()->update();
    return true;
}

// The first vehicle with the id decides: if its raw id or position is unusable the result is
// false, and the search does not go on.
bool TrovaAutoNativeCanvasHost::locateRuntimeVehicle(const QString &vehicleId)
{
    if (!mRuntimeOverlayMode || !sceneAttached() || !mAttachedView->viewport() || vehicleId.isEmpty())
        return false;
    for (const TrovaAutoRuntimeVehicle &vehicle : mRuntimeVehicles) {
        if (vehicle.id() != vehicleId)
            continue;
        const qlonglong rawId = vehicle.rawId;
        const double x = vehicle.x;
        const double y = vehicle.y;
        if (rawId < 1 || !std::isfinite(x) || !std::isfinite(y))
            return false;
        mSelectedRuntimeVehicle = rawId;
        mAttachedView->centerOn(x, y);
        rebuildVehicleInfoOverlay();
        mAttachedView->viewport()->update();
        return true;
    }
    return false;
}

bool TrovaAutoNativeCanvasHost::locateSignalController(qlonglong controllerId)
{
    QPointF centre;
    if (!mAttachedView || !mLampMarkers || controllerId <= 0 || !mLampMarkers->controllerCentre(controllerId, &centre))
        return false;
    // The 0 stands for no lamp, so the blink dims by controller; locateSignalLamp() passes the 0
    // for the controller instead.
    return startSignalLampBlink(centre, controllerId, 0);
}

bool TrovaAutoNativeCanvasHost::locateSignalLamp(qlonglong signalLampId)
{
    if (!mAttachedView || !mLampMarkers || signalLampId <= 0 || !mLampMarkers->contains(signalLampId))
        return false;
    return startSignalLampBlink(mLampMarkers->position(signalLampId), 0, signalLampId);
}
