/*
 * Draws a list of dots at a fixed pixel size inside an item whose bounds Qt reads in scene units,
 * so the constructor gathers the extent of the positions and the largest pixel radius, and
 * boundingRect() converts that radius with the zoom last set.
 */
#include "TrovaAutoRouteMarkers.h"

#include "TrovaAutoCanvasPaint.h"

#include <QPainter>

#include <algorithm>

TrovaAutoRouteMarkers::TrovaAutoRouteMarkers(const QVector<Dot> &dots, qreal pixelsPerUnit, QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , mDots(dots)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setZoom(pixelsPerUnit);
    if (dots.isEmpty())
        return;
    qreal left = dots.first().position.x();
    qreal top = dots.first().position.y();
    qreal right = left;
    qreal bottom = top;
    for (const Dot &dot : dots) {
        left = std::min(left, dot.position.x());
        top = std::min(top, dot.position.y());
        right = std::max(right, dot.position.x());
        bottom = std::max(bottom, dot.position.y());
        // The pen straddles the outline, so half its width counts: a diameter of 8 with a pen of 2
        // reaches 5 pixels, which is 10 scene units at zoom 0.5.
        mRadius = std::max(mRadius, (dot.diameter + dot.penWidth) / 2);
    }
    mPositions = QRectF(QPointF(left, top), QPointF(right, bottom));
}

void TrovaAutoRouteMarkers::setZoom(qreal pixelsPerUnit)
{
    // The negated test turns away NaN as well as zero and negatives, so boundingRect() can divide
    // by mZoom.
    if (!(pixelsPerUnit > 0) || pixelsPerUnit == mZoom)
        return;
    prepareGeometryChange();
    mZoom = pixelsPerUnit;
}

QRectF TrovaAutoRouteMarkers::boundingRect() const
{
    const qreal margin = mRadius / mZoom;
    return mPositions.adjusted(-margin, -margin, margin, margin);
}

void TrovaAutoRouteMarkers::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Read before resetTransform(), after which the painter no longer knows where a scene position
    // falls.
    const QTransform toDevice = painter->worldTransform();
    painter->save();
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing);
    for (const Dot &dot : qAsConst(mDots)) {
        painter->setPen(TrovaAutoCanvasPaint::cosmeticPen(dot.colour, dot.penWidth));
        painter->setBrush(dot.colour);
        const qreal radius = dot.diameter / 2;
        painter->drawEllipse(toDevice.map(dot.position), radius, radius);
    }
    painter->restore();
}
