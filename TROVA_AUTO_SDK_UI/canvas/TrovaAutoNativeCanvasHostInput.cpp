// The canvas mode the controller pushes, and the view's input: panning,
// dragging, hit tests and the signals they give.

#include "TrovaAutoNativeCanvasHost.h"

#include "TrovaAutoCanvasPaint.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoProtocolKeys.h"

#include <QApplication>
#include <QGraphicsItemGroup>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <limits>

using TrovaAutoCanvasPaint::toScenePoints;
using TrovaAutoCanvasPaint::workbenchToScene;

namespace RouteItem = TrovaAutoHostProtocol::RouteItem;
namespace RoutePoint = TrovaAutoHostProtocol::RoutePoint;
namespace VehicleItem = TrovaAutoHostProtocol::VehicleItem;
using TrovaAutoProtocolKeys::key;

namespace {

constexpr double ZoomStep = 1.15;
constexpr int SelectionDistance = 12;
constexpr int HandleGrabDistance = 10;
constexpr double VehiclePickDistance = 3.0;

void logDebug(const char *category, const QString &message)
{
    TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, QLatin1String(category), message);
}

bool isOneOf(const QString &value, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (value == QLatin1String(word))
            return true;
    }
    return false;
}

// The first item of the walk from the item up to (not including) the layer
// root that the test accepts; null when the item is not in the layer.
template<typename Test>
const QGraphicsItem *findInLayer(const QGraphicsItem *item, const QGraphicsItem *layerRoot, Test test)
{
    const QGraphicsItem *found = nullptr;
    for (; item; item = item->parentItem()) {
        if (item == layerRoot)
            return found;
        if (!found && test(item))
            found = item;
    }
    return nullptr;
}

// Squared distance from the point to the segment, the projection clamped to it.
double squaredSegmentDistance(const QPointF &point, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double length = QPointF::dotProduct(ab, ab);
    const double t = length > 0 ? qBound(0.0, QPointF::dotProduct(point - a, ab) / length, 1.0) : 0.0;
    const QPointF d = point - (a + t * ab);
    return QPointF::dotProduct(d, d);
}

bool manualDriveKey(int key)
{
    switch (key) {
    case Qt::Key_A:
    case Qt::Key_D:
    case Qt::Key_S:
    case Qt::Key_W:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

// Keypad keys count as their plain twins.
Qt::KeyboardModifiers modifiersOf(const QKeyEvent *event)
{
    return event->modifiers() & ~Qt::KeypadModifier;
}

} // namespace

void TrovaAutoNativeCanvasHost::setRouteDraft(bool active, const QString &kind, const QString &level,
                                              const QVariantList &points)
{
    const bool modeChanged = active != mDraft.active || kind != mDraft.kind || level != mDraft.level;
    if (modeChanged) {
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

void TrovaAutoNativeCanvasHost::setManualDrivePlacementMode(bool placementArmed, bool inputEnabled)
{
    mManualDrivePlacementArmed = placementArmed;
    mManualDriveInputEnabled = inputEnabled;
}

void TrovaAutoNativeCanvasHost::setRuntimeOverlayMode(bool active)
{
    if (mRuntimeOverlayMode == active)
        return;
    mRuntimeOverlayMode = active;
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
    if (mRouteBlinkTimer.isActive() && mBlinkingRouteId != highlightedRouteId)
        stopRouteBlink();
    mHighlightedRouteId = highlightedRouteId;
    mHiddenRouteIds = hiddenRouteIds;
    rebuildRouteOverlays();
}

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
    mRuntimeVehicleItems = items;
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

bool TrovaAutoNativeCanvasHost::eventFilter(QObject *watched, QEvent *event)
{
    QGraphicsView *view = mAttachedView;
    if (!view)
        return QWidget::eventFilter(watched, event);
    if (mWatchedWindow && watched == mWatchedWindow.data()) {
        if (event->type() == QEvent::Expose) {
            logCanvasState(QStringLiteral("shell.expose"), mZoomCount);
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
        if (onViewport)
            countViewportPaint();
        return false;
    case QEvent::FocusOut:
        endPointerInteraction();
        if (mObstacleDrag.active)
            cancelObstacleDrag();
        if (mManualDriveInputEnabled)
            emit manualDriveFocusLost();
        return false;
    case QEvent::MouseButtonPress:
        return onViewport && handleMousePress(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return onViewport && handleMouseMove(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return onViewport && handleMouseRelease(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::GraphicsSceneHoverEnter:
    case QEvent::GraphicsSceneHoverMove:
    case QEvent::GraphicsSceneHoverLeave:
        return true;
    case QEvent::Wheel:
        if (onViewport) {
            const auto *wheel = static_cast<QWheelEvent *>(event);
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

bool TrovaAutoNativeCanvasHost::handleMousePress(QMouseEvent *event)
{
    emit canvasPressed();
    // The press may have ended the attachment.
    if (!mAttachedView)
        return true;
    mAttachedView->viewport()->setFocus(Qt::MouseFocusReason);
    switch (event->button()) {
    case Qt::LeftButton:
        handleLeftPress(event);
        break;
    case Qt::MiddleButton:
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
    if (mDraft.active && mDraft.level == QLatin1String("trajectory") && !mRuntimeOverlayMode
        && startHandleDrag(event->pos())) {
        viewport->setCursor(Qt::SizeAllCursor);
        return;
    }
    if (mDraft.active && mDraft.kind == QLatin1String("obstacle") && !mRuntimeOverlayMode
        && event->modifiers().testFlag(Qt::ControlModifier)) {
        const qlonglong obstacleId = obstacleIdAt(event->pos());
        if (obstacleId > 0) {
            mObstacleDrag = {true, obstacleId, mAttachedView->mapToScene(event->pos())};
            viewport->setCursor(Qt::SizeAllCursor);
            return;
        }
    }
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
        const QPoint handle = mAttachedView->mapFromScene(QPointF(workbenchPoint.x(), -workbenchPoint.y()));
        const double distance = std::hypot(handle.x() - position.x(), handle.y() - position.y());
        if (distance <= best) {
            best = distance;
            found = {true, index, kind};
        }
    };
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
    mHandleDrag = found;
    return true;
}

void TrovaAutoNativeCanvasHost::handleRightPress(QMouseEvent *event)
{
    const QPointF scenePoint = mAttachedView->mapToScene(event->pos());
    if (mRuntimeOverlayMode && !manualDriveModeOn()) {
        pickRuntimeVehicleAt(scenePoint);
        return;
    }
    if (mManualDrivePlacementArmed) {
        emit manualDrivePointRequested(scenePoint.x(), scenePoint.y(), event->modifiers().testFlag(Qt::AltModifier));
        return;
    }
    if (mDraft.active) {
        if (mDraft.kind == QLatin1String("pedestrian") && mDraft.level != QLatin1String("trajectory")) {
            bool inside = false;
            for (const QVariant &area : qAsConst(mPedestrianAreaItems)) {
                const QVariantList points = area.toMap().value(QStringLiteral("points")).toList();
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
        emit routePointRequested(scenePoint.x(), -scenePoint.y());
        return;
    }
    if (!mSignalLampBindingMode)
        return;
    qlonglong lampId = 0;
    const QGraphicsItem *layerRoot = mSignalLampLayer.root();
    const QList<QGraphicsItem *> items = mAttachedView->items(event->pos());
    for (const QGraphicsItem *item : items) {
        const QGraphicsItem *lamp = findInLayer(item, layerRoot, [](const QGraphicsItem *candidate) {
            return candidate->data(1).toString() == QLatin1String("signalLamp");
        });
        if (lamp) {
            lampId = lamp->data(0).toLongLong();
            break;
        }
    }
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
    if (mPan.leftPressPending && !mPan.leftDragPanning && leftHeld
        && (event->pos() - mPan.pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        mPan.leftDragPanning = true;
        mPan.active = true;
        mPan.buttons = Qt::LeftButton;
        mAttachedView->viewport()->setCursor(Qt::ClosedHandCursor);
    }
    if (!mPan.active)
        return true;
    if ((event->buttons() & mPan.buttons) != mPan.buttons
        || (mPan.buttons == Qt::NoButton && event->buttons() != Qt::NoButton)) {
        endPointerInteraction();
        return true;
    }
    QScrollBar *horizontal = mAttachedView->horizontalScrollBar();
    QScrollBar *vertical = mAttachedView->verticalScrollBar();
    const int oldX = horizontal->value();
    const int oldY = vertical->value();
    const QPoint delta = mPan.lastPoint - event->pos();
    horizontal->setValue(oldX + delta.x());
    vertical->setValue(oldY + delta.y());
    mPan.lastPoint = event->pos();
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
        endPointerInteraction();
    } else if (mObstacleDrag.active) {
        const qlonglong obstacleId = mObstacleDrag.obstacleId;
        const QPointF offset = mAttachedView->mapToScene(event->pos()) - mObstacleDrag.start;
        cancelObstacleDrag();
        if (std::abs(offset.x()) > 1e-12 || std::abs(offset.y()) > 1e-12)
            emit obstacleMoveRequested(obstacleId, offset.x(), -offset.y());
    } else if (mPan.leftPressPending && !mPan.leftDragPanning) {
        endPointerInteraction();
        selectRouteAt(event->pos());
    } else {
        endPointerInteraction();
    }
    return true;
}

bool TrovaAutoNativeCanvasHost::handleKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = modifiersOf(event);
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    if (mDraft.active) {
        if (key == Qt::Key_Escape && !mDraft.points.isEmpty()
            && isOneOf(mDraft.kind, {"ego", "motor", "nonmotor", "pedestrian", "obstacle"})) {
            emit routeCancelRequested();
            return true;
        }
        if (key == Qt::Key_Backspace || (key == Qt::Key_Z && control)) {
            emit routeUndoRequested();
            return true;
        }
        if (key == Qt::Key_Y && control) {
            emit routeRedoRequested();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit routeCommitRequested();
            return true;
        }
    }
    if (!event->isAutoRepeat()) {
        if ((key == Qt::Key_Q && modifiers == Qt::AltModifier) || key == Qt::Key_Escape)
            return false;
        QString shortcut;
        if (modifiers == Qt::ControlModifier && key == Qt::Key_Z)
            shortcut = QStringLiteral("undo");
        else if (modifiers == Qt::ControlModifier && key == Qt::Key_Y)
            shortcut = QStringLiteral("redo");
        else if (modifiers == Qt::ControlModifier && key == Qt::Key_S)
            shortcut = QStringLiteral("save");
        else if (modifiers == Qt::NoModifier && key == Qt::Key_F)
            shortcut = QStringLiteral("fullscreen");
        else if (modifiers == Qt::NoModifier && key == Qt::Key_Space)
            shortcut = QStringLiteral("simulationToggle");
        else if (modifiers == Qt::NoModifier && key == Qt::Key_Delete)
            shortcut = QStringLiteral("deleteSelected");
        if (!shortcut.isEmpty()) {
            emit globalShortcutRequested(shortcut);
            return true;
        }
    }
    if (mManualDriveInputEnabled && manualDriveKey(key) && !event->isAutoRepeat())
        emit manualDriveKeyChanged(key, true);
    return true;
}

void TrovaAutoNativeCanvasHost::handleKeyRelease(QKeyEvent *event)
{
    if (mManualDriveInputEnabled && manualDriveKey(event->key()) && !event->isAutoRepeat())
        emit manualDriveKeyChanged(event->key(), false);
}

void TrovaAutoNativeCanvasHost::selectRouteAt(const QPoint &position)
{
    if (mRuntimeOverlayMode)
        return;
    if (mDraft.active && !mDraft.points.isEmpty()) {
        emit routeCommitRequested();
        return;
    }
    if (manualDriveModeOn())
        return;
    const QString filter = mDraft.active ? mDraft.kind : QString();
    struct Candidate
    {
        qlonglong id;
        QString kind;
    };
    QVector<Candidate> candidates;
    const QGraphicsItem *layerRoot = mRouteLayer.root();
    if (layerRoot) {
        const QList<QGraphicsItem *> items = mAttachedView->items(position);
        for (const QGraphicsItem *item : items) {
            QString selectionKind;
            const QGraphicsItem *route = findInLayer(item, layerRoot, [&](const QGraphicsItem *candidate) {
                if (candidate->data(0).toLongLong() <= 0)
                    return false;
                const QString kind = candidate->data(1).toString();
                const bool trajectory = candidate->data(4).toString() == QLatin1String("trajectory");
                if ((kind == filter
                     || (filter.isEmpty() && trajectory && isOneOf(kind, {"motor", "nonmotor", "pedestrian"})))
                    && isOneOf(kind, {"ego", "motor", "nonmotor", "pedestrian", "obstacle"})) {
                    selectionKind = kind;
                    return true;
                }
                if (filter == QLatin1String("trigger") && candidate->data(2).toBool()
                    && (isOneOf(kind, {"motor", "nonmotor"}) || (kind == QLatin1String("pedestrian") && trajectory))) {
                    selectionKind = QStringLiteral("trigger");
                    return true;
                }
                return false;
            });
            if (!route)
                continue;
            const qlonglong id = route->data(0).toLongLong();
            const bool known = std::any_of(candidates.cbegin(), candidates.cend(),
                                           [id](const Candidate &candidate) { return candidate.id == id; });
            if (!known)
                candidates.append({id, selectionKind});
        }
    }
    const bool obstacleMode = filter == QLatin1String("obstacle");
    qlonglong selectedId = 0;
    QString selectedKind;
    double nearest = std::numeric_limits<double>::max();
    for (const Candidate &candidate : qAsConst(candidates)) {
        const double distance = routeDistanceAt(candidate.id, position, obstacleMode);
        if (distance < nearest || selectedId == 0) {
            nearest = distance;
            selectedId = candidate.id;
            selectedKind = candidate.kind;
        }
    }
    if (!obstacleMode && nearest > SelectionDistance) {
        selectedId = 0;
        selectedKind.clear();
    }
    emit businessRouteSelected(selectedId, selectedKind);
    logDebug("canvas.route-selection",
             QStringLiteral("routingId=%1 selectionKind=%2").arg(selectedId).arg(selectedKind));
}

double TrovaAutoNativeCanvasHost::routeDistanceAt(qlonglong routeId, const QPoint &position, bool obstacleMode) const
{
    double nearest = std::numeric_limits<double>::max();
    if (!mAttachedView)
        return nearest;
    const QPainterPath path = mRoutePaths.value(routeId);
    if (obstacleMode && path.contains(mAttachedView->mapToScene(position)))
        return 0;
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    for (const QPolygonF &polygon : polygons) {
        for (int i = 1; i < polygon.size(); ++i) {
            const QPointF a = mAttachedView->mapFromScene(polygon.at(i - 1));
            const QPointF b = mAttachedView->mapFromScene(polygon.at(i));
            const QPointF ab = b - a;
            if (QPointF::dotProduct(ab, ab) <= 1e-6)
                continue;
            nearest = std::min(nearest, std::sqrt(squaredSegmentDistance(position, a, b)));
        }
    }
    return nearest;
}

qlonglong TrovaAutoNativeCanvasHost::obstacleIdAt(const QPoint &position) const
{
    const QGraphicsItem *layerRoot = mRouteLayer.root();
    if (!mAttachedView || !layerRoot)
        return 0;
    const QList<QGraphicsItem *> items = mAttachedView->items(position);
    for (const QGraphicsItem *item : items) {
        const QGraphicsItem *obstacle = findInLayer(item, layerRoot, [](const QGraphicsItem *candidate) {
            return candidate->data(1).toString() == QLatin1String("obstacle")
                   && candidate->data(3).toString() == QLatin1String("scene");
        });
        if (obstacle)
            return obstacle->data(0).toLongLong();
    }
    return 0;
}

qlonglong TrovaAutoNativeCanvasHost::hitTestTrigger(double x, double y, qlonglong sceneId) const
{
    if (!mAttachedView || sceneId <= 0)
        return 0;
    const QPointF click = mAttachedView->mapFromScene(QPointF(x, -y));
    QVariantList candidates;
    for (const QVariant &route : mSceneRouteItems) {
        if (route.toMap().value(key(RouteItem::SceneId)).toLongLong() == sceneId)
            candidates << route;
    }
    for (const QVariant &route : mDraftBoundRouteItems) {
        const QVariantMap map = route.toMap();
        const qlonglong routeScene = map.value(key(RouteItem::SceneId)).toLongLong();
        if (map.value(key(RouteItem::BindingState)).toString() == QLatin1String("draft")
            && (routeScene <= 0 || routeScene == sceneId))
            candidates << route;
    }
    int candidateCount = 0;
    qlonglong nearestId = 0;
    double nearestDistance = 1e100;
    qlonglong result = 0;
    double resultDistance = 144;
    for (const QVariant &route : qAsConst(candidates)) {
        const QVariantMap map = route.toMap();
        const QString kind = map.value(key(RouteItem::ParticipantKind)).toString();
        qlonglong id = 0;
        for (const char *idKey : {RouteItem::RoutingId, RouteItem::RawId, RouteItem::PathId}) {
            if (map.contains(key(idKey))) {
                id = map.value(key(idKey)).toLongLong();
                break;
            }
        }
        if (map.value(key(RouteItem::RouteRole)).toString() != QLatin1String("background")
            || !isOneOf(kind, {"motor", "nonmotor", "pedestrian"}) || id < 1 || mHiddenRouteIds.contains(id))
            continue;
        ++candidateCount;
        QVariantList points = map.value(key(RouteItem::Points)).toList();
        const QVariantList geometry = map.value(key(RouteItem::RouteGeometry)).toList();
        if (kind == QLatin1String("pedestrian")
            && map.value(key(RouteItem::MobilityModel)).toString() == QLatin1String("pedestrian_flow")
            && geometry.size() > 1)
            points = geometry;
        QVector<QPointF> vertices;
        for (const QPointF &point : toScenePoints(points))
            vertices << QPointF(mAttachedView->mapFromScene(point));
        for (int i = 1; i < vertices.size(); ++i) {
            const QPointF ab = vertices.at(i) - vertices.at(i - 1);
            const double distance = QPointF::dotProduct(ab, ab) <= 1e-12
                                        ? QPointF::dotProduct(click - vertices.at(i - 1), click - vertices.at(i - 1))
                                        : squaredSegmentDistance(click, vertices.at(i - 1), vertices.at(i));
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearestId = id;
            }
            if (distance <= resultDistance) {
                resultDistance = distance;
                result = id;
            }
        }
    }
    logDebug("canvas.trigger-hit-test",
             QStringLiteral("scene=%1 clickViewport=%2,%3 candidates=%4 nearestRouting=%5 nearestDistanceSquared=%6 "
                            "result=%7")
                 .arg(sceneId)
                 .arg(click.x())
                 .arg(click.y())
                 .arg(candidateCount)
                 .arg(nearestId)
                 .arg(nearestDistance)
                 .arg(result));
    return result;
}

void TrovaAutoNativeCanvasHost::pickRuntimeVehicleAt(const QPointF &scenePoint)
{
    qlonglong picked = 0;
    double best = VehiclePickDistance;
    for (const QVariant &vehicle : qAsConst(mRuntimeVehicleItems)) {
        const QVariantMap map = vehicle.toMap();
        const qlonglong rawId = map.value(key(VehicleItem::RawId)).toLongLong();
        if (rawId <= 0)
            continue;
        const QPointF position(map.value(key(VehicleItem::X)).toDouble(), map.value(key(VehicleItem::Y)).toDouble());
        const double distance = std::hypot(position.x() - scenePoint.x(), position.y() - scenePoint.y());
        if (distance <= best) {
            best = distance;
            picked = rawId;
        }
    }
    mSelectedRuntimeVehicle = picked;
    rebuildVehicleInfoOverlay();
    if (picked <= 0)
        return;
    for (const QVariant &vehicle : qAsConst(mRuntimeVehicleItems)) {
        const QVariantMap map = vehicle.toMap();
        if (map.value(key(VehicleItem::RawId)).toLongLong() == picked) {
            emit runtimeVehicleMetricRequested(map.value(key(VehicleItem::Id)).toString());
            return;
        }
    }
}

bool TrovaAutoNativeCanvasHost::manualDriveModeOn() const
{
    return mManualDrivePlacementArmed || mManualDriveInputEnabled;
}

void TrovaAutoNativeCanvasHost::endManualDriveModes()
{
    emit manualDriveFocusLost();
    mManualDrivePlacementArmed = false;
    mManualDriveInputEnabled = false;
}

void TrovaAutoNativeCanvasHost::cancelObstacleDrag()
{
    if (QGraphicsItemGroup *group = mRouteItems.value(mObstacleDrag.obstacleId))
        group->setPos(0, 0);
    mObstacleDrag = ObstacleDrag();
    if (mAttachedView)
        mAttachedView->viewport()->setCursor(Qt::ArrowCursor);
}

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
    endPointerInteraction();
}
