#include "TrovaAutoLampMarkers.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace {

// How far a transform stretches a scene length, at least.
qreal scaleOf(const QTransform &transform)
{
    return std::min(std::hypot(transform.m11(), transform.m12()), std::hypot(transform.m21(), transform.m22()));
}

} // namespace

TrovaAutoLampMarkers::TrovaAutoLampMarkers(QVector<Lamp> lamps, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , mLamps(std::move(lamps))
{
    mIndex.reserve(mLamps.size());
    QPolygonF centres;
    centres.reserve(mLamps.size());
    for (int i = 0; i < mLamps.size(); ++i) {
        mIndex.insert(mLamps.at(i).id, i);
        centres << mLamps.at(i).position;
    }
    mCentres = centres.boundingRect();
    qreal scale = 1;
    if (parent && parent->scene()) {
        for (const QGraphicsView *view : parent->scene()->views())
            scale = std::min(scale, scaleOf(view->transform()));
    }
    mMargin = HitRadius / std::max(scale, 1e-6);
}

QPointF TrovaAutoLampMarkers::position(qlonglong lampId) const
{
    const int index = mIndex.value(lampId, -1);
    return index < 0 ? QPointF() : mLamps.at(index).position;
}

bool TrovaAutoLampMarkers::controllerCentre(qlonglong controllerId, QPointF *centre) const
{
    QPointF sum;
    int count = 0;
    for (const Lamp &lamp : mLamps) {
        if (lamp.bound() && lamp.controllerId == controllerId) {
            sum += lamp.position;
            ++count;
        }
    }
    if (count == 0)
        return false;
    *centre = sum / count;
    return true;
}

qlonglong TrovaAutoLampMarkers::lampAt(const QPointF &viewportPoint, const QTransform &sceneToViewport) const
{
    const QTransform toViewport = sceneTransform() * sceneToViewport;
    for (auto it = mLamps.crbegin(); it != mLamps.crend(); ++it) {
        const QPointF offset = toViewport.map(it->position) - viewportPoint;
        if (QPointF::dotProduct(offset, offset) <= HitRadius * HitRadius)
            return it->id;
    }
    return 0;
}

QColor TrovaAutoLampMarkers::discColor(bool bound)
{
    return bound ? QColor(0x24, 0x9d, 0xff) : QColor(0xff, 0x9f, 0x43);
}

QColor TrovaAutoLampMarkers::outlineColor(bool bound)
{
    return bound ? QColor(0xcc, 0xec, 0xff) : QColor(0xff, 0xe0, 0xbd);
}

void TrovaAutoLampMarkers::setDimmed(qlonglong controllerId, qlonglong lampId)
{
    if (controllerId == mDimmedController && lampId == mDimmedLamp)
        return;
    mDimmedController = controllerId;
    mDimmedLamp = lampId;
    update();
}

qreal TrovaAutoLampMarkers::opacityOf(qlonglong lampId) const
{
    const int index = mIndex.value(lampId, -1);
    return index >= 0 && dimmed(mLamps.at(index)) ? DimOpacity : 1.0;
}

bool TrovaAutoLampMarkers::dimmed(const Lamp &lamp) const
{
    if (mDimmedLamp > 0)
        return lamp.id == mDimmedLamp;
    return mDimmedController > 0 && lamp.bound() && lamp.controllerId == mDimmedController;
}

QRectF TrovaAutoLampMarkers::boundingRect() const
{
    return mLamps.isEmpty() ? QRectF() : mCentres.adjusted(-mMargin, -mMargin, mMargin, mMargin);
}

// A zoom farther out than any before widens the margin on the next turn of
// the event loop: the scene's index must not change while it paints.
void TrovaAutoLampMarkers::fitMargin(qreal viewScale)
{
    const qreal needed = HitRadius / std::max(viewScale, 1e-6);
    if (needed <= mMargin)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, needed] {
            if (needed <= mMargin)
                return;
            prepareGeometryChange();
            mMargin = needed;
        },
        Qt::QueuedConnection);
}

// Each disc is drawn in device pixels around its lamp's mapped centre, as
// an item ignoring the view's transformations would be.
void TrovaAutoLampMarkers::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QTransform toDevice = painter->worldTransform();
    fitMargin(scaleOf(toDevice));
    const QRectF visible = painter->device() ? QRectF(0, 0, painter->device()->width(), painter->device()->height())
                                                   .adjusted(-HitRadius, -HitRadius, HitRadius, HitRadius)
                                             : QRectF();
    const QRectF disc(-DiscRadius, -DiscRadius, 2 * DiscRadius, 2 * DiscRadius);
    const qreal opacity = painter->opacity();
    painter->resetTransform();
    // In list order, so the lamp painted on top is the one a click hits.
    int kind = -1;
    for (const Lamp &lamp : qAsConst(mLamps)) {
        const QPointF centre = toDevice.map(lamp.position);
        if (!visible.isNull() && !visible.contains(centre))
            continue;
        if (int(lamp.bound()) != kind) {
            kind = int(lamp.bound());
            QPen outline(outlineColor(lamp.bound()), 1.2);
            outline.setCosmetic(true);
            painter->setPen(outline);
            painter->setBrush(discColor(lamp.bound()));
        }
        painter->setOpacity(dimmed(lamp) ? opacity * DimOpacity : opacity);
        painter->drawEllipse(disc.translated(centre));
    }
    painter->setOpacity(opacity);
    painter->setWorldTransform(toDevice);
}
