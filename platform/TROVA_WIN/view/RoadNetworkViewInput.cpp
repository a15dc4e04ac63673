// The view's input: the plug-in hears of every key, mouse, wheel, resize
// and scroll the view has handled; dragging a link's corners and
// double-clicking a link.

#include "RoadNetworkView.h"

#include "NetCallbacks.h"
#include "RoadNetworkScene.h"

#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>

#include <CustomerNet.h>

namespace {

// How near, in the viewport's pixels, a press must come to a corner to
// take it.
constexpr qreal CornerReach = 6.0;
// Side of the square that marks a dragged corner, in viewport pixels like the reach above.
constexpr qreal DragMarkPixels = 8.0;

} // namespace

CustomerNet *RoadNetworkView::plugInNet() const
{
    // Null both when the view was built without callbacks and when no plug-in has set its net, so
    // callers test one pointer.
    return mCallbacks ? mCallbacks->net() : nullptr;
}

void RoadNetworkView::keyPressEvent(QKeyEvent *event)
{
    // The base class handles the event first, so the plug-in sees the view as the key left it. The
    // other handlers keep this order.
    QGraphicsView::keyPressEvent(event);
    if (CustomerNet *net = plugInNet())
        net->afterViewKeyPressEvent(event);
}

void RoadNetworkView::keyReleaseEvent(QKeyEvent *event)
{
    QGraphicsView::keyReleaseEvent(event);
    if (CustomerNet *net = plugInNet())
        net->afterViewKeyReleaseEvent(event);
}

void RoadNetworkView::mousePressEvent(QMouseEvent *event)
{
    // A click on a pedestrian region shows its size dots; the press still
    // pans the view as any other.
    if (event->button() == Qt::LeftButton && !mCanvasMode)
        mScene->showPedestrianSizeDotsAt(mapToScene(event->pos()));
    // A press that takes a corner is kept from the base class, which would otherwise start its
    // hand drag and pan the view under the corner.
    if (event->button() == Qt::LeftButton && !mCanvasMode && startCornerDrag(event->pos()))
        event->accept();
    else
        QGraphicsView::mousePressEvent(event);
    if (CustomerNet *net = plugInNet())
        net->afterViewMousePressEvent(event);
}

void RoadNetworkView::mouseMoveEvent(QMouseEvent *event)
{
    // During a drag the move only shifts the mark; the network itself stays unchanged until the
    // release is signalled.
    if (mDrag) {
        mDrag->point = mapToScene(event->pos());
        viewport()->update();
    } else {
        QGraphicsView::mouseMoveEvent(event);
    }
    if (CustomerNet *net = plugInNet())
        net->afterViewMouseMoveEvent(event);
}

void RoadNetworkView::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing another button during a drag goes to the base class and leaves the drag running.
    if (mDrag && event->button() == Qt::LeftButton)
        endCornerDrag(event->pos());
    else
        QGraphicsView::mouseReleaseEvent(event);
    if (CustomerNet *net = plugInNet())
        net->afterViewMouseReleaseEvent(event);
}

void RoadNetworkView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QGraphicsView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && !mCanvasMode) {
        // A link id of 0 means that no link lies under the point.
        if (const qint64 link = mScene->linkAt(mapToScene(event->pos())))
            emit linkDoubleClicked(link);
    }
    if (CustomerNet *net = plugInNet())
        net->afterViewMouseDoubleClickEvent(event);
}

void RoadNetworkView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    if (CustomerNet *net = plugInNet())
        net->afterViewScrollContentsBy(dx, dy);
}

bool RoadNetworkView::startCornerDrag(QPoint viewportPos)
{
    // Corners can be dragged only while a plug-in is present; without one the press pans as usual.
    if (!plugInNet())
        return false;
    // The pixel square around the press, in scene units, only preselects links. A press at (100,
    // 50) searches x 94 to 106 and y 44 to 56; the distance test below then decides.
    const QRectF reach =
        mapToScene(QRect(viewportPos - QPoint(CornerReach, CornerReach), QSize(2 * CornerReach, 2 * CornerReach)))
            .boundingRect();
    qreal nearest = CornerReach;
    std::optional<CornerDrag> found;
    for (const qint64 link : mScene->linksNear(reach)) {
        const QPolygonF corners = mScene->draggableCorners(link);
        for (int i = 0; i < corners.size(); ++i) {
            const qreal distance = QLineF(mapFromScene(corners.at(i)), viewportPos).length();
            // Each hit narrows the limit, so the nearest corner wins; of two equally near, the
            // later one does.
            if (distance <= nearest) {
                nearest = distance;
                found = CornerDrag{link, i, corners.at(i), corners.at(i)};
            }
        }
    }
    // Assigned even when nothing was found, which clears any earlier drag.
    mDrag = found;
    viewport()->update();
    return mDrag.has_value();
}

void RoadNetworkView::endCornerDrag(QPoint viewportPos)
{
    // Copied and reset before the signal, so slots that run at once find no drag in progress.
    const CornerDrag drag = *mDrag;
    mDrag.reset();
    viewport()->update();
    emit linkVertexDragged(drag.linkId, drag.vertexIndex, drag.pressPoint, mapToScene(viewportPos));
}

// The corner being dragged, where it is now.
void RoadNetworkView::drawForeground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawForeground(painter, rect);
    if (!mDrag)
        return;
    // The painter works in scene units here, so dividing by the zoom keeps the size on screen: at
    // zoom 2 the side is 4 units, still 8 pixels.
    const qreal side = DragMarkPixels / transform().m11();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0xff, 0xb0, 0x20));
    painter->drawRect(QRectF(mDrag->point - QPointF(side, side) / 2, QSizeF(side, side)));
}
