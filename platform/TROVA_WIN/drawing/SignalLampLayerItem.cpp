#include "SignalLampLayerItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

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

void SignalLampLayerItem::drawLamps(QPainter *painter, const QRectF &within) const
{
    painter->setPen(Qt::NoPen);
    QRgb brush = 0;
    for (const Lamp &lamp : mLamps) {
        const QRectF disc = discOf(lamp);
        if (qAlpha(lamp.colour) == 0 || !disc.intersects(within))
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
    const qreal dpr = widget->devicePixelRatioF();
    updateImage(*painter, widget->size() * dpr, dpr);
    painter->save();
    painter->resetTransform();
    painter->drawImage(QPointF(), mImage);
    painter->restore();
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
    drawLamps(&imagePainter, toDevice.inverted().mapRect(QRectF(changed.boundingRect())));
}
