// What the workbench's canvas calls on the view, and the zoom, fit and pan
// area behind it.

#include "RoadNetworkView.h"

#include "RoadNetworkScene.h"

#include <QScrollBar>

#include <cmath>

namespace {

constexpr qreal MinimumZoom = 0.01;
constexpr qreal MaximumZoom = 400;
// Scroll bars hold positions as int, and the style divides by twice their
// range in 32 bits: a range of 2^31 pixels divides by zero when painted.
// An area wider than this at the zoom is panned a window at a time.
constexpr qreal LargestScrollRange = 1 << 29;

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
    // Back to the scene's own rectangle.
    updatePanArea();
}

// Outside the canvas the view scrolls over the scene, following its
// rectangle. On the canvas it scrolls over the network and what is shown,
// with a screen's room on every side. Either within what the scroll bars can
// hold; the centre stays where it is.
void RoadNetworkView::updatePanArea()
{
    const QRectF shown = mapToScene(viewport()->rect()).boundingRect();
    QRectF area = mScene->sceneRect();
    if (mCanvasMode) {
        area = mScene->networkRect().isNull() ? shown : mScene->networkRect().united(shown);
        area.adjust(-shown.width(), -shown.height(), shown.width(), shown.height());
    }
    const QRectF cut = scrollable(area, shown.center());
    const QRectF wanted = !mCanvasMode && cut == area ? QRectF() : cut;
    if (wanted == mPanArea)
        return;
    mPanArea = wanted;
    setSceneRect(wanted);
    centerOn(shown.center());
}

QRectF RoadNetworkView::scrollable(const QRectF &area, QPointF centre) const
{
    const QSizeF pixels = transform().mapRect(QRectF(0, 0, 1, 1)).size();
    if (!(pixels.width() > 0 && pixels.height() > 0) || !std::isfinite(pixels.width())
        || !std::isfinite(pixels.height()))
        return area;
    if (area.width() * pixels.width() <= LargestScrollRange && area.height() * pixels.height() <= LargestScrollRange)
        return area;
    const QSizeF reach(LargestScrollRange / 2 / pixels.width(), LargestScrollRange / 2 / pixels.height());
    const QRectF window(centre - QPointF(reach.width(), reach.height()), 2 * reach);
    const QRectF cut = area.intersected(window);
    return cut.isEmpty() ? window : cut;
}

// A transform set from outside (a script scaling the view) may stretch the
// scene past what the scroll bars hold: they then keep the part around where
// they stand. This runs inside the view's own update of the bars, so it
// changes the bars, not the view's rectangle.
void RoadNetworkView::boundScrollRange()
{
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        const qint64 minimum = bar->minimum();
        const qint64 maximum = bar->maximum();
        const qint64 largest = qint64(LargestScrollRange);
        if (maximum - minimum <= largest)
            continue;
        const qint64 low = qBound(minimum, qint64(bar->value()) - largest / 2, maximum - largest);
        bar->setRange(int(low), int(low + largest));
    }
}
