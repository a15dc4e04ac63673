// The signal-lamp binding markers (blue: bound to a controller and a phase,
// orange: not) and the blink that shows a located lamp or controller.

#include "TrovaAutoNativeCanvasHost.h"

#include "TrovaAutoCanvasPaint.h"
#include "TrovaAutoLampMarker.h"

#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QGraphicsView>

using namespace TrovaAutoCanvasPaint;

// Ends a blink without touching the markers, and empties the lamp tables.
void TrovaAutoNativeCanvasHost::forgetSignalLamps()
{
    endSignalLampBlink();
    mLampItemsByController.clear();
    mLampItems.clear();
    mLampCentres.clear();
    mControllerCentres.clear();
}

void TrovaAutoNativeCanvasHost::rebuildSignalLampOverlay()
{
    forgetSignalLamps();
    mSignalLampLayer.remove();
    if (!sceneAttached() || mRuntimeOverlayMode || !mSignalLampBindingMode)
        return;
    mSignalLampLayer.build(mAttachedView->scene(), [this](QGraphicsItemGroup *root) { addSignalLampMarkers(root); });
    for (auto it = mControllerCentres.begin(); it != mControllerCentres.end(); ++it)
        it.value() /= mLampItemsByController.value(it.key()).size();
}

// One marker per lamp with an id, and the lamp and controller tables.
void TrovaAutoNativeCanvasHost::addSignalLampMarkers(QGraphicsItemGroup *root)
{
    const QBrush boundBrush(QColor(0x24, 0x9d, 0xff));
    const QBrush unboundBrush(QColor(0xff, 0x9f, 0x43));
    const QPen boundPen = cosmeticPen(QColor(0xcc, 0xec, 0xff), 1.2);
    const QPen unboundPen = cosmeticPen(QColor(0xff, 0xe0, 0xbd), 1.2);
    for (const QVariant &entry : qAsConst(mSignalLampBindingItems)) {
        const QVariantMap item = entry.toMap();
        const qlonglong lampId = item.value(QStringLiteral("id")).toLongLong();
        if (lampId <= 0)
            continue;
        const qlonglong controllerId = item.value(QStringLiteral("controllerId")).toLongLong();
        const qlonglong phaseId = item.value(QStringLiteral("phaseId")).toLongLong();
        const QPointF position(item.value(QStringLiteral("sceneX")).toDouble(),
                               item.value(QStringLiteral("sceneY")).toDouble());
        const bool bound = controllerId >= 1 && phaseId >= 1;
        auto *marker = new TrovaAutoLampMarker(bound ? boundBrush : unboundBrush, bound ? boundPen : unboundPen);
        placeInPixels(marker, root, position);
        marker->setData(0, lampId);
        marker->setData(1, QStringLiteral("signalLamp"));
        marker->setData(2, controllerId);
        marker->setData(3, phaseId);
        mLampItems.insert(lampId, marker);
        mLampCentres.insert(lampId, position);
        if (bound) {
            mLampItemsByController[controllerId] << marker;
            mControllerCentres[controllerId] += position;
        }
    }
}

QList<QGraphicsItem *> TrovaAutoNativeCanvasHost::blinkingLamps() const
{
    if (mBlinkingLampId > 0) {
        QGraphicsItem *lamp = mLampItems.value(mBlinkingLampId);
        return lamp ? QList<QGraphicsItem *>{lamp} : QList<QGraphicsItem *>();
    }
    return mLampItemsByController.value(mBlinkingControllerId);
}

// Ends a blink with its markers at full opacity.
void TrovaAutoNativeCanvasHost::stopSignalLampBlink()
{
    for (QGraphicsItem *lamp : mLampItemsByController.value(mBlinkingControllerId))
        lamp->setOpacity(1);
    if (QGraphicsItem *lamp = mLampItems.value(mBlinkingLampId))
        lamp->setOpacity(1);
    mSignalLampBlinkTimer.stop();
}

// Ends a blink without touching the markers' opacity.
void TrovaAutoNativeCanvasHost::endSignalLampBlink()
{
    mSignalLampBlinkTimer.stop();
    mBlinkingControllerId = 0;
    mBlinkingLampId = 0;
    mSignalLampBlinkTick = 0;
}

// Centres the view on a controller's lamps or on one lamp and blinks them.
bool TrovaAutoNativeCanvasHost::startSignalLampBlink(const QPointF &centre, qlonglong controllerId, qlonglong lampId)
{
    stopSignalLampBlink();
    mAttachedView->centerOn(centre);
    mBlinkingControllerId = controllerId;
    mBlinkingLampId = lampId;
    mSignalLampBlinkTick = 0;
    mSignalLampBlinkTimer.start();
    mAttachedView->viewport()->update();
    return true;
}

void TrovaAutoNativeCanvasHost::advanceSignalLampBlink()
{
    const QList<QGraphicsItem *> lamps = blinkingLamps();
    if (lamps.isEmpty()) {
        endSignalLampBlink();
        return;
    }
    ++mSignalLampBlinkTick;
    const bool bright = mSignalLampBlinkTick % 2 == 1 || mSignalLampBlinkTick > 11;
    for (QGraphicsItem *lamp : lamps)
        lamp->setOpacity(bright ? 1 : 0.12);
    if (mSignalLampBlinkTick > 11)
        endSignalLampBlink();
    if (mAttachedView)
        mAttachedView->viewport()->update();
}
