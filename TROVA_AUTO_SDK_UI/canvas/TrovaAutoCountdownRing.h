#pragma once

#include <QBrush>
#include <QGraphicsItem>
#include <QPainterPath>
#include <QPen>
#include <QStaticText>

// A countdown drawn as one item, sized in pixels: a faint circle on a face,
// the arc of what remains (from twelve o'clock, clockwise) and the seconds
// in its middle. Thousands of them stand on the canvas at once (one per
// parked vehicle), so each is a single item and the texts share one layout
// per distinct label.
class TrovaAutoCountdownRing : public QGraphicsItem
{
public:
    struct Style
    {
        QPen trackPen;
        QBrush face;
        QPen arcPen;
        int textPixelSize = 8;
        QColor textColour;
    };

    TrovaAutoCountdownRing(const QRectF &ring, double remaining, double total, const Style &style,
                           QGraphicsItem *parent = nullptr);

    QRectF rect() const { return mRing; }
    const Style &style() const { return mStyle; }
    const QPainterPath &arc() const { return mArc; }
    QString text() const { return mLabel.text(); }

    QRectF boundingRect() const override { return mBounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QRectF mRing;
    Style mStyle;
    QPainterPath mArc;
    QStaticText mLabel;
    QPointF mLabelPos;
    QRectF mBounds;
};
