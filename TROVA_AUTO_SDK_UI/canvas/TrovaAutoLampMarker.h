#pragma once

#include <QBrush>
#include <QGraphicsItem>
#include <QPen>

// A signal lamp's binding marker as one item, sized in pixels: a disc in
// the binding's colours, taking clicks within the wider hit area around it.
// A thousand lamps make a thousand items, not three thousand.
class TrovaAutoLampMarker : public QGraphicsItem
{
public:
    TrovaAutoLampMarker(const QBrush &disc, const QPen &outline, QGraphicsItem *parent = nullptr);

    static QRectF hitArea() { return QRectF(-13, -13, 26, 26); }
    static QRectF discRect() { return QRectF(-7, -7, 14, 14); }
    const QBrush &discBrush() const { return mDisc; }
    const QPen &discPen() const { return mOutline; }

    QRectF boundingRect() const override { return hitArea(); }
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QBrush mDisc;
    QPen mOutline;
};
