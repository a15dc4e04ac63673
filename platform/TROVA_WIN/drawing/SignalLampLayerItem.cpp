#include "SignalLampLayerItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

#include <algorithm>
#include <utility>

SignalLampLayerItem::SignalLampLayerItem(QVector<Lamp> lamps)
    : mLamps(std::move(lamps))
{
    // Above the roads and the pedestrian network, under the vehicles.
    setZValue(3);
    setFlag(ItemUsesExtendedStyleOption);
    for (const Lamp &lamp : qAsConst(mLamps))
        mBounds |= discOf(lamp);
}

QRectF SignalLampLayerItem::discOf(const Lamp &lamp)
{
    return QRectF(lamp.position - QPointF(Radius, Radius), QSizeF(2 * Radius, 2 * Radius));
}

void SignalLampLayerItem::setColour(int index, QRgb colour)
{
    Lamp &lamp = mLamps[index];
    if (lamp.colour == colour)
        return;
    lamp.colour = colour;
    if (mImageValid)
        mChanged.append(index);
    update(discOf(lamp));
}

void SignalLampLayerItem::drawLamps(QPainter *painter, const QRectF &within, const QRegion &only) const
{
    painter->setPen(Qt::NoPen);
    const QTransform toDevice = painter->transform();
    QRgb brush = 0;
    for (const Lamp &lamp : mLamps) {
        const QRectF disc = discOf(lamp);
        if (qAlpha(lamp.colour) == 0 || !disc.intersects(within))
            continue;
        if (!only.isEmpty() && !only.intersects(toDevice.mapRect(disc).toAlignedRect().adjusted(-1, -1, 1, 1)))
            continue;
        if (lamp.colour != brush) {
            painter->setBrush(QColor::fromRgba(lamp.colour));
            brush = lamp.colour;
        }
        painter->drawEllipse(disc);
    }
}

void SignalLampLayerItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const QTransform toDevice = painter->worldTransform();
    // Into a view, at a zoom without turning: from the kept image. Printing
    // or rendering elsewhere draws directly.
    if (!widget || toDevice.type() > QTransform::TxScale) {
        painter->save();
        drawLamps(painter, option->exposedRect);
        painter->restore();
        return;
    }
    const qreal pixels = 2 * Radius * option->levelOfDetailFromTransform(toDevice);
    if (DeviceMarks::fits(pixels)) {
        dropImage();
        drawMarks(painter, option->exposedRect, pixels);
        return;
    }
    const qreal dpr = widget->devicePixelRatioF();
    updateImage(*painter, widget->size() * dpr, dpr);
    painter->save();
    painter->resetTransform();
    // Only where lamps stand: blending the whole image, transparent but
    // for a few thousand discs, was most of a frame's painting.
    painter->setClipRegion(mLampArea, Qt::IntersectClip);
    painter->drawImage(QPointF(), mImage);
    painter->restore();
}

void SignalLampLayerItem::drawMarks(QPainter *painter, const QRectF &within, qreal pixels)
{
    const QTransform toDevice = painter->worldTransform();
    mMarks.clear();
    mMarkColours.clear();
    for (const Lamp &lamp : qAsConst(mLamps)) {
        if (qAlpha(lamp.colour) == 0 || !discOf(lamp).intersects(within))
            continue;
        auto group = std::find(mMarkColours.begin(), mMarkColours.end(), lamp.colour);
        if (group == mMarkColours.end())
            group = mMarkColours.insert(group, lamp.colour);
        mMarks.add(int(group - mMarkColours.begin()), toDevice.map(lamp.position), pixels);
    }
    mMarks.draw(painter, [this](int group) { return QBrush(QColor::fromRgba(mMarkColours[size_t(group)])); });
}

void SignalLampLayerItem::dropImage()
{
    if (mImage.isNull())
        return;
    mImage = QImage();
    mImageValid = false;
    mChanged.clear();
    mLampArea = QRegion();
}

// The cells of the image that any lamp's disc reaches, whatever its colour
// now, in the painter's coordinates (of `dpr` device pixels each): a
// region of whole cells, in rows, keeps it to a few rectangles a junction.
QRegion SignalLampLayerItem::lampArea(const QTransform &toDevice, const QSize &size, qreal dpr) const
{
    constexpr int Cell = 16;
    const int columns = (size.width() + Cell - 1) / Cell;
    const int rows = (size.height() + Cell - 1) / Cell;
    std::vector<bool> taken(size_t(columns) * size_t(rows), false);
    const QRect image(QPoint(), size);
    for (const Lamp &lamp : mLamps) {
        // The disc's antialiased edge reaches a pixel past it.
        const QRect disc =
            (toDevice * QTransform::fromScale(dpr, dpr)).mapRect(discOf(lamp)).toAlignedRect().adjusted(-2, -2, 2, 2)
            & image;
        if (disc.isEmpty())
            continue;
        for (int row = disc.top() / Cell; row <= disc.bottom() / Cell; ++row) {
            for (int column = disc.left() / Cell; column <= disc.right() / Cell; ++column)
                taken[size_t(row) * size_t(columns) + size_t(column)] = true;
        }
    }
    QVector<QRect> rects;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns;) {
            if (!taken[size_t(row) * size_t(columns) + size_t(column)]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && taken[size_t(row) * size_t(columns) + size_t(column)])
                ++column;
            const QRectF cells(first * Cell, row * Cell, (column - first) * Cell, Cell);
            rects.append(QRectF(cells.topLeft() / dpr, cells.size() / dpr).toAlignedRect());
        }
    }
    QRegion area;
    for (const QRect &rect : qAsConst(rects))
        area += rect;
    return area;
}

void SignalLampLayerItem::updateImage(const QPainter &painter, const QSize &size, qreal dpr)
{
    const QTransform toDevice = painter.worldTransform();
    if (!mImageValid || mImage.size() != size || mImageTransform != toDevice) {
        mImage = QImage(size, QImage::Format_ARGB32_Premultiplied);
        mImage.setDevicePixelRatio(dpr);
        mImage.fill(Qt::transparent);
        mImageTransform = toDevice;
        mChanged.clear();
        QPainter imagePainter(&mImage);
        imagePainter.setRenderHints(painter.renderHints());
        imagePainter.setTransform(toDevice);
        drawLamps(&imagePainter, toDevice.inverted().mapRect(QRectF(QPointF(), QSizeF(size) / dpr)));
        mLampArea = lampArea(toDevice, size, dpr);
        mImageValid = true;
        return;
    }
    if (mChanged.isEmpty())
        return;
    // The changed discs cleared, and every lamp reaching into them drawn
    // again within them.
    QRegion changed;
    for (int index : qAsConst(mChanged))
        changed += toDevice.mapRect(discOf(mLamps.at(index))).toAlignedRect().adjusted(-1, -1, 1, 1);
    mChanged.clear();
    QPainter imagePainter(&mImage);
    imagePainter.setRenderHints(painter.renderHints());
    imagePainter.setClipRegion(changed);
    imagePainter.setCompositionMode(QPainter::CompositionMode_Source);
    imagePainter.fillRect(changed.boundingRect(), Qt::transparent);
    imagePainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    imagePainter.setTransform(toDevice);
    // Only the lamps reaching into a changed disc: the rest lie outside the
    // clip, and a frame changes a few of thousands.
    drawLamps(&imagePainter, toDevice.inverted().mapRect(QRectF(changed.boundingRect())), changed);
}
