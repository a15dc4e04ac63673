// The pointer on the view: panning with the left or the middle button,
// dragging trajectory handles and obstacles, and what a right click asks for.

#include "TrovaAutoNativeCanvasHost.h"

#include "TrovaAutoCanvasKeyboard.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLampMarkers.h"
#include "TrovaAutoNativeCanvasHostInput_p.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoWindowFocus.h"

#include <QApplication>
#include <QGraphicsItemGroup>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

namespace PedestrianAreaItem = TrovaAutoHostProtocol::PedestrianAreaItem;
namespace RoutePoint = TrovaAutoHostProtocol::RoutePoint;
using TrovaAutoCanvasInput::logDebug;
using TrovaAutoProtocolKeys::key;

namespace {

// Turns presses, moves and releases into pans, drags, selections and requests. A press only
// records what may follow; the moves decide between click and drag, and the release finishes it.
// The state lives in mPan, mHandleDrag and mObstacleDrag, of which a left press starts one. Route
// and obstacle edits are not applied here but sent out as signals, with y turned upward because
// scene y points down.
constexpr int HandleGrabDistance = 10;

} // namespace

bool TrovaAutoNativeCanvasHost::handleMousePress(QMouseEvent *event)
{
    emit canvasPressed();
    // The press may have ended the attachment.
    if (!mAttachedView)
        return true;
    // Must precede setFocus: the focus event that causes is checked against mKeyboard, which has
    // to know of the press by then.
    mKeyboard->pressed();
    mAttachedView->viewport()->setFocus(Qt::MouseFocusReason);
    // The shell's window takes the keys for the press as the last request
    // the X server sees: one still under way for the page would win.
    TrovaAutoWindowFocus::give(window()->windowHandle());
    switch (event->button()) {
    case Qt::LeftButton:
        handleLeftPress(event);
        break;
    case Qt::MiddleButton:
        // The middle button pans at once, with no drag distance to cross, as it has no click
        // meaning.
        mPan.active = true;
        mPan.buttons = Qt::MiddleButton;
        mPan.lastPoint = event->pos();
        mAttachedView->viewport()->setCursor(Qt::ClosedHandCursor);
        break;
    case Qt::RightButton:
        handleRightPress(event);
        break;
    default:
        break;
    }
    return true;
}

void TrovaAutoNativeCanvasHost::handleLeftPress(QMouseEvent *event)
{
    QWidget *viewport = mAttachedView->viewport();
    // startHandleDrag stands last because it already begins the drag when it succeeds.
    if (mDraft.active && mDraft.level == QLatin1String("trajectory") && !mRuntimeOverlayMode
        && startHandleDrag(event->pos())) {
        viewport->setCursor(Qt::SizeAllCursor);
        return;
    }
    if (mDraft.active && mDraft.kind == QLatin1String("obstacle") && !mRuntimeOverlayMode
        && event->modifiers().testFlag(Qt::ControlModifier)) {
        const qlonglong obstacleId = obstacleIdAt(event->pos());
        if (obstacleId > 0) {
            // The start is kept in scene units, so the offset stays right if the view scrolls or
            // zooms during the drag.
            mObstacleDrag = {true, obstacleId, mAttachedView->mapToScene(event->pos())};
            viewport->setCursor(Qt::SizeAllCursor);
            return;
        }
    }
    // Neither a click nor a pan yet. Crossing the drag distance makes it a pan; a release before
    // that selects.
    mPan.leftPressPending = true;
    mPan.leftDragPanning = false;
    mPan.pressPoint = event->pos();
    mPan.lastPoint = event->pos();
}

// The trajectory handle nearest to the press within 10 pixels, a later one
// winning a tie; false when there is none.
bool TrovaAutoNativeCanvasHost::startHandleDrag(const QPoint &position)
{
    double best = HandleGrabDistance;
    HandleDrag found;
    const auto measure = [&](const QPointF &workbenchPoint, int index, int kind) {
        // Draft points have y pointing up, so it is negated before mapping. The distance is in
        // pixels, which keeps handles equally easy to grab at every zoom.
        const QPoint handle = mAttachedView->mapFromScene(QPointF(workbenchPoint.x(), -workbenchPoint.y()));
        const double distance = std::hypot(handle.x() - position.x(), handle.y() - position.y());
        if (distance <= best) {
            best = distance;
            found = {true, index, kind, false, {}};
        }
    };
    // Each anchor is measured after its own control handles. As ties go to the later one, an
    // anchor lying on the same pixel as its incoming handle is the one grabbed.
    for (int i = 0; i < mDraft.points.size(); ++i) {
        const QVariantMap point = mDraft.points.at(i).toMap();
        if (point.value(key(RoutePoint::HasIncomingControl)).toBool())
            measure({point.value(key(RoutePoint::IncomingControlX)).toDouble(),
                     point.value(key(RoutePoint::IncomingControlY)).toDouble()},
                    i, IncomingHandle);
        if (point.value(key(RoutePoint::HasOutgoingControl)).toBool())
            measure({point.value(key(RoutePoint::OutgoingControlX)).toDouble(),
                     point.value(key(RoutePoint::OutgoingControlY)).toDouble()},
                    i, OutgoingHandle);
        measure({point.value(key(RoutePoint::X)).toDouble(), point.value(key(RoutePoint::Y)).toDouble()}, i,
                AnchorHandle);
    }
    if (!found.active)
        return false;
    found.pressPoint = position;
    // Set only on success; a miss leaves the drag state untouched.
    mHandleDrag = found;
    return true;
}

// The first mode that applies takes the click: runtime vehicle pick, manual-drive placement, draft
// point, then lamp binding. With none of them on, the click does nothing.
void TrovaAutoNativeCanvasHost::handleRightPress(QMouseEvent *event)
{
    const QPointF scenePoint = mAttachedView->mapToScene(event->pos());
    // A manual-drive mode outranks the vehicle pick, so the placement below works over a running
    // simulation.
    if (mRuntimeOverlayMode && !manualDriveModeOn()) {
        pickRuntimeVehicleAt(scenePoint);
        return;
    }
    if (mManualDrivePlacementArmed) {
        // Here y goes out as the scene has it, not negated as for a route point.
        emit manualDrivePointRequested(scenePoint.x(), scenePoint.y(), event->modifiers().testFlag(Qt::AltModifier));
        return;
    }
    if (mDraft.active) {
        // Only background pedestrian points are tied to the areas; trajectory points may lie
        // anywhere. With no usable area every background point is rejected.
        if (mDraft.kind == QLatin1String("pedestrian") && mDraft.level != QLatin1String("trajectory")) {
            bool inside = false;
            for (const QVariant &area : qAsConst(mPedestrianAreaItems)) {
                const QVariantList points = area.toMap().value(key(PedestrianAreaItem::Points)).toList();
                // Fewer than three points enclose nothing.
                if (points.size() <= 2)
                    continue;
                QPolygonF polygon;
                for (const QVariant &point : points) {
                    const QVariantMap map = point.toMap();
                    polygon << QPointF(map.value(key(RoutePoint::X)).toDouble(),
                                       map.value(key(RoutePoint::Y)).toDouble());
                }
                if (polygon.containsPoint(scenePoint, Qt::OddEvenFill)) {
                    inside = true;
                    break;
                }
            }
            if (!inside) {
                emit routePointRejected(QStringLiteral("背景行人路径点必须落在可通行行人面域内"));
                return;
            }
        }
        // A click at scene (5, -7) asks for the point (5, 7).
        emit routePointRequested(scenePoint.x(), -scenePoint.y());
        return;
    }
    if (!mSignalLampBindingMode)
        return;
    // Without markers the id is 0, which is logged as a miss and asks for no menu.
    const qlonglong lampId =
        mLampMarkers ? mLampMarkers->lampAt(event->localPos(), mAttachedView->viewportTransform()) : 0;
    const QPointF global = event->globalPos();
    if (lampId > 0)
        emit signalLampContextRequested(lampId, global.x(), global.y());
    logDebug("canvas.signal-binding",
             QStringLiteral("phase=hit lampId=%1 x=%2 y=%3").arg(lampId).arg(global.x()).arg(global.y()));
}

bool TrovaAutoNativeCanvasHost::handleMouseMove(QMouseEvent *event)
{
    const bool leftHeld = event->buttons().testFlag(Qt::LeftButton);
    if (mHandleDrag.active && leftHeld) {
        // Small jitters must not shift a handle. With a drag distance of 10, a move of 4 across
        // and 5 down totals 9 and is still a click. Once moved is set the distance is not tested
        // again, so the handle can be brought back to where it began.
        if (!mHandleDrag.moved
            && (event->pos() - mHandleDrag.pressPoint).manhattanLength() < QApplication::startDragDistance())
            return true;
        mHandleDrag.moved = true;
        const QPointF point = mAttachedView->mapToScene(event->pos());
        if (mHandleDrag.kind == AnchorHandle)
            emit trajectoryAnchorMoveRequested(mHandleDrag.pointIndex, point.x(), -point.y());
        else
            emit trajectoryControlMoveRequested(mHandleDrag.pointIndex, mHandleDrag.kind == IncomingHandle, point.x(),
                                                -point.y());
        return true;
    }
    if (mObstacleDrag.active && leftHeld) {
        if (QGraphicsItemGroup *group = mRouteItems.value(mObstacleDrag.obstacleId))
            group->setPos(mAttachedView->mapToScene(event->pos()) - mObstacleDrag.start);
        mAttachedView->viewport()->update();
        return true;
    }
    // lastPoint is still the press point here, so the first pan step below makes up for the
    // distance already covered.
    if (mPan.leftPressPending && !mPan.leftDragPanning && leftHeld
        && (event->pos() - mPan.pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        mPan.leftDragPanning = true;
        mPan.active = true;
        mPan.buttons = Qt::LeftButton;
        mAttachedView->viewport()->setCursor(Qt::ClosedHandCursor);
    }
    if (!mPan.active)
        return true;
    // The button is no longer down although no release was seen, so the pan ends here instead of
    // following a free pointer.
    if ((event->buttons() & mPan.buttons) != mPan.buttons
        || (mPan.buttons == Qt::NoButton && event->buttons() != Qt::NoButton)) {
        endPointerInteraction();
        return true;
    }
    QScrollBar *horizontal = mAttachedView->horizontalScrollBar();
    QScrollBar *vertical = mAttachedView->verticalScrollBar();
    const int oldX = horizontal->value();
    const int oldY = vertical->value();
    // Old minus new: a pointer moving 5 to the right lowers the scroll value by 5, and the content
    // follows it.
    const QPoint delta = mPan.lastPoint - event->pos();
    horizontal->setValue(oldX + delta.x());
    vertical->setValue(oldY + delta.y());
    mPan.lastPoint = event->pos();
    // At the end of the range the bars keep their values and no recovery is needed.
    if (horizontal->value() != oldX || vertical->value() != oldY)
        schedulePaintRecovery();
    return true;
}

bool TrovaAutoNativeCanvasHost::handleMouseRelease(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        endPointerInteraction();
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return true;
    if (mHandleDrag.active) {
        // A click on a handle, the last point included, finishes the route
        // as a click anywhere else does.
        const bool clicked = !mHandleDrag.moved;
        // Resets mHandleDrag, which is why moved was read before it.
        endPointerInteraction();
        if (clicked)
            selectRouteAt(event->pos());
    } else if (mObstacleDrag.active) {
        const qlonglong obstacleId = mObstacleDrag.obstacleId;
        const QPointF offset = mAttachedView->mapToScene(event->pos()) - mObstacleDrag.start;
        // Puts the group back and clears the drag, so the id and offset are taken first. The
        // lasting move is left to the receiver of the signal: an offset of (3, -2) is sent as (3,
        // 2).
        cancelObstacleDrag();
        // A Ctrl click that did not move the obstacle sends nothing.
        if (std::abs(offset.x()) > 1e-12 || std::abs(offset.y()) > 1e-12)
            emit obstacleMoveRequested(obstacleId, offset.x(), -offset.y());
    } else if (mPan.leftPressPending && !mPan.leftDragPanning) {
        // The pending flag was tested before this clears it. The selection comes last because its
        // signals may change the canvas.
        endPointerInteraction();
        selectRouteAt(event->pos());
    } else {
        endPointerInteraction();
    }
    return true;
}

// Also called when no drag is under way, on a draft mode change. The group is looked up before the
// reset, which forgets its id.
void TrovaAutoNativeCanvasHost::cancelObstacleDrag()
{
    if (QGraphicsItemGroup *group = mRouteItems.value(mObstacleDrag.obstacleId))
        group->setPos(0, 0);
    mObstacleDrag = ObstacleDrag();
    if (mAttachedView)
        mAttachedView->viewport()->setCursor(Qt::ArrowCursor);
}
