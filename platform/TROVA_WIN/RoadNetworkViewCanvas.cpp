// What the workbench's canvas calls on the view, and the zoom, fit and pan
// area behind it.

#include "RoadNetworkView.h"

#include "RoadNetworkScene.h"

#include <QScrollBar>

namespace {

constexpr qreal MinimumZoom = 0.01;
constexpr qreal MaximumZoom = 400;

} // namespace

// A scroll the view did not make itself is the user panning.
void RoadNetworkView::handleScroll()
{
    if (mAdjusting == 0)
        mKeepFitted = false;
}

bool RoadNetworkView::trovaAutoFitNetwork()
{
    if (!fitNetwork())
        return false;
    mKeepFitted = true;
    return true;
}

bool RoadNetworkView::trovaAutoFitSceneRect(QRectF rect)
{
    if (!fitRect(rect))
        return false;
    mKeepFitted = false;
    return true;
}

bool RoadNetworkView::fitNetwork()
{
    const QRectF rect = mScene->networkRect();
    if (rect.isNull())
        return false;
    // A little room around the network.
    const qreal margin = qMax(rect.width(), rect.height()) * 0.05;
    return fitRect(rect.adjusted(-margin, -margin, margin, margin));
}

bool RoadNetworkView::fitRect(const QRectF &rect)
{
    if (!rect.isValid() || viewport()->width() <= 0 || viewport()->height() <= 0)
        return false;
    const Adjusting adjusting(this);
    fitInView(rect, Qt::KeepAspectRatio);
    updatePanArea();
    centerOn(rect.center());
    return true;
}

void RoadNetworkView::trovaAutoScaleAt(qreal factor, QPoint viewportPos)
{
    const qreal zoom = transform().m11() * factor;
    if (!(factor > 0) || zoom < MinimumZoom || zoom > MaximumZoom)
        return;
    const Adjusting adjusting(this);
    mKeepFitted = false;
    const QPointF anchor = mapToScene(viewportPos);
    scale(factor, factor);
    updatePanArea();
    // Keep the scene point under the cursor where it was.
    const QPointF moved = mapFromScene(anchor) - QPointF(viewportPos);
    centerOn(mapToScene(viewport()->rect().center() + moved.toPoint()));
}

void RoadNetworkView::trovaAutoPrepareCanvas()
{
    // The workbench's canvas drives zoom and panning itself.
    mCanvasMode = true;
    setDragMode(QGraphicsView::NoDrag);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    const Adjusting adjusting(this);
    updatePanArea();
}

void RoadNetworkView::trovaAutoSetVisualProfile(bool workbench)
{
    setFrameShape(workbench ? QFrame::NoFrame : QFrame::StyledPanel);
}

void RoadNetworkView::trovaAutoRestoreCanvasInput()
{
    mCanvasMode = false;
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    const Adjusting adjusting(this);
    const QPointF centre = mapToScene(viewport()->rect().center());
    // Back to the scene's own rectangle.
    setSceneRect(QRectF());
    centerOn(centre);
}

// On the canvas the view scrolls over the network and what is shown, with a
// screen's room on every side; the centre stays where it is.
void RoadNetworkView::updatePanArea()
{
    if (!mCanvasMode)
        return;
    const QRectF shown = mapToScene(viewport()->rect()).boundingRect();
    QRectF area = mScene->networkRect().isNull() ? shown : mScene->networkRect().united(shown);
    area.adjust(-shown.width(), -shown.height(), shown.width(), shown.height());
    if (area == sceneRect())
        return;
    const QPointF centre = shown.center();
    setSceneRect(area);
    centerOn(centre);
}
