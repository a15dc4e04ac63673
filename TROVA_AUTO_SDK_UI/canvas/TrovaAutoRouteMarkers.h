#pragma once

#include <QColor>
#include <QGraphicsItem>
#include <QPointF>
#include <QVector>

// A route's waypoint dots as one item: a route of a thousand imported
// objects has fifty each. Every dot keeps its pixel size at any zoom and is
// drawn where its position falls in the view; the bounds widen the
// positions by the largest dot at the view's zoom, set again when the zoom
// changes.
class TrovaAutoRouteMarkers : public QGraphicsItem
{
public:
    enum { Type = UserType + 71 };

    struct Dot
    {
        QPointF position;
        qreal diameter;
        QColor colour;
        qreal penWidth;
    };

    TrovaAutoRouteMarkers(const QVector<Dot> &dots, qreal pixelsPerUnit, QGraphicsItem *parent = nullptr);

    const QVector<Dot> &dots() const { return mDots; }
    // The view's pixels per scene unit.
    void setZoom(qreal pixelsPerUnit);

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QVector<Dot> mDots;
    QRectF mPositions;
    qreal mRadius = 0;
    qreal mZoom = 1;
};
