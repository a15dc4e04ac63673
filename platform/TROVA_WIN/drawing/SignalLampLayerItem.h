#pragma once

#include "DeviceMarks.h"

#include <QGraphicsItem>
#include <QImage>
#include <QRegion>
#include <QTransform>
#include <QVector>

#include <vector>

// The signal lamps of the network drawn in one item, each a disc of its
// colour, in the order given (a later lamp over an earlier one). A view
// keeps the lamps drawn as an image of its zoom and place, and a frame
// redraws only the lamps whose colour changed: thousands of lamps cost
// one image a paint, not an item each. Zoomed far out, where a lamp is a
// pixel across, each is a small square of its colour instead, and no image
// is kept.
class SignalLampLayerItem : public QGraphicsItem
{
public:
    static constexpr qreal Radius = 0.9;

    struct Lamp
    {
        qint64 id = 0;
        QPointF position;
        // Fully transparent until coloured.
        QRgb colour = 0;
    };

    explicit SignalLampLayerItem(QVector<Lamp> lamps);

    int count() const { return mLamps.size(); }
    const Lamp &lampAt(int index) const { return mLamps.at(index); }
    // The lamp's colour (every lamp colour is opaque); redrawn when it
    // changes.
    void setColour(int index, QRgb colour);

    QRectF boundingRect() const override { return mBounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    static QRectF discOf(const Lamp &lamp);
    // Draws the lamps that reach into the scene rectangle and, unless it is
    // empty, into the region (in the painter's coordinates).
    void drawLamps(QPainter *painter, const QRectF &within, const QRegion &only = QRegion()) const;
    // The lamps reaching into the scene rectangle as marks `pixels` wide,
    // those of a colour at once (in the order the colours first come).
    void drawMarks(QPainter *painter, const QRectF &within, qreal pixels);
    void dropImage();
    // The kept image, `size` device pixels, brought up to the painter's
    // zoom and place and to the colours changed since.
    void updateImage(const QPainter &painter, const QSize &size, qreal dpr);
    QRegion lampArea(const QTransform &toDevice, const QSize &size, qreal dpr) const;

    QVector<Lamp> mLamps;
    QRectF mBounds;
    QImage mImage;
    QTransform mImageTransform;
    // Where the image holds lamps, as its painter draws it.
    QRegion mLampArea;
    // The lamps changed since the image was drawn, by index.
    QVector<int> mChanged;
    bool mImageValid = false;
    DeviceMarks mMarks;
    // The colour of each group of marks.
    std::vector<QRgb> mMarkColours;
};
