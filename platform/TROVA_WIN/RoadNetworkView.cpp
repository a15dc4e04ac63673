/*
 * Shows the scene with zoom and hand panning, and refits the network on show and resize for as
 * long as mKeepFitted is set. A mouse press or an accepted zoom clears that flag. The wheel and
 * the canvas both zoom through trovaAutoScaleAt, so the same limits hold for both.
 */
#include "RoadNetworkView.h"

#include "RoadNetworkScene.h"
#include "TrovaAutoHostProtocol.h"

#include <QDynamicPropertyChangeEvent>
#include <QResizeEvent>
#include <QWheelEvent>

namespace {

constexpr qreal WheelStep = 1.15;
constexpr qreal MinimumZoom = 0.01;
constexpr qreal MaximumZoom = 400;

} // namespace

RoadNetworkView::RoadNetworkView(RoadNetworkScene *scene, QWidget *parent)
    : QGraphicsView(scene, parent)
    , mScene(scene)
{
    setObjectName(QStringLiteral("roadNetworkView"));
    setRenderHint(QPainter::Antialiasing);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
}

void RoadNetworkView::fitNetworkWhenShown()
{
    mKeepFitted = true;
    // Does nothing while the view is hidden; the flag set above lets showEvent do the fitting
    // later.
    keepFitted();
}

void RoadNetworkView::keepFitted()
{
    if (mKeepFitted && isVisible())
        trovaAutoFitNetwork();
}

bool RoadNetworkView::trovaAutoFitNetwork()
{
    const QRectF rect = mScene->networkRect();
    return !rect.isNull() && trovaAutoFitSceneRect(rect);
}

bool RoadNetworkView::trovaAutoFitSceneRect(QRectF rect)
{
    if (!rect.isValid() || viewport()->width() <= 0 || viewport()->height() <= 0)
        return false;
    // A little room around what is shown.
    const qreal margin = qMax(rect.width(), rect.height()) * 0.05;
    // The margin is a twentieth of the longer side: 400 by 100 metres gets 20 all round and is
    // fitted as 440 by 140.
    fitInView(rect.adjusted(-margin, -margin, margin, margin), Qt::KeepAspectRatio);
    return true;
}

void RoadNetworkView::trovaAutoScaleAt(qreal factor, QPoint viewportPos)
{
    const qreal zoom = transform().m11() * factor;
    // A step past a limit is refused, not shortened: at 380 a factor of 1.15 would give 437, so
    // the zoom stays at 380.
    if (factor <= 0 || zoom < MinimumZoom || zoom > MaximumZoom)
        return;
    mKeepFitted = false;
    const QPointF anchor = mapToScene(viewportPos);
    scale(factor, factor);
    // Keep the scene point under the cursor where it was.
    const QPointF moved = mapFromScene(anchor) - QPointF(viewportPos);
    // If the anchor ended up 30 pixels right of the cursor, centring 30 pixels further right
    // brings it back, as far as the scroll range allows.
    centerOn(mapToScene(viewport()->rect().center() + moved.toPoint()));
}

void RoadNetworkView::trovaAutoPrepareCanvas()
{
    // The workbench's canvas drives zoom and panning itself.
    setDragMode(QGraphicsView::NoDrag);
    setTransformationAnchor(QGraphicsView::NoAnchor);
}

void RoadNetworkView::trovaAutoSetVisualProfile(bool workbench)
{
    setFrameShape(workbench ? QFrame::NoFrame : QFrame::StyledPanel);
}

void RoadNetworkView::trovaAutoRestoreCanvasInput()
{
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
}

bool RoadNetworkView::event(QEvent *event)
{
    // The theme arrives as a dynamic property of the widget; when it is removed, toBool gives
    // false and the dark theme returns.
    if (event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName()
               == TrovaAutoHostProtocol::ViewProperty::LightTheme)
        mScene->setLightTheme(property(TrovaAutoHostProtocol::ViewProperty::LightTheme).toBool());
    return QGraphicsView::event(event);
}

void RoadNetworkView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    keepFitted();
}

void RoadNetworkView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    keepFitted();
}

void RoadNetworkView::mousePressEvent(QMouseEvent *event)
{
    mKeepFitted = false;
    QGraphicsView::mousePressEvent(event);
}

void RoadNetworkView::wheelEvent(QWheelEvent *event)
{
    // One notch is 120. Smaller deltas give 0 and go to the base class as scrolling; beyond that
    // just the sign counts, so 240 still zooms one step.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0)
        return QGraphicsView::wheelEvent(event);
    trovaAutoScaleAt(steps > 0 ? WheelStep : 1 / WheelStep, event->position().toPoint());
    event->accept();
}
