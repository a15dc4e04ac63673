// The signal-lamp binding markers (blue: bound to a controller and a phase,
// orange: not) and the blink that shows a located lamp or controller.

#include "TrovaAutoNativeCanvasHost.h"

#include "TrovaAutoLampMarkers.h"

#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QGraphicsView>

// Ends a blink without touching the markers, and forgets them.
void TrovaAutoNativeCanvasHost::forgetSignalLamps()
{
    endSignalLampBlink();
    mLampMarkers = nullptr;
}

void TrovaAutoNativeCanvasHost::rebuildSignalLampOverlay()
{
    forgetSignalLamps();
    mSignalLampLayer.remove();
    if (!sceneAttached() || mRuntimeOverlayMode || !mSignalLampBindingMode)
        return;
    mSignalLampLayer.build(mAttachedView->scene(), [this](QGraphicsItemGroup *root) { addSignalLampMarkers(root); });
}

// One marker per lamp with an id, all in one item.
void TrovaAutoNativeCanvasHost::addSignalLampMarkers(QGraphicsItemGroup *root)
{
    const QString idKey = QStringLiteral("id");
    const QString controllerKey = QStringLiteral("controllerId");
    const QString phaseKey = QStringLiteral("phaseId");
    const QString xKey = QStringLiteral("sceneX");
    const QString yKey = QStringLiteral("sceneY");
    QVector<TrovaAutoLampMarkers::Lamp> lamps;
    lamps.reserve(mSignalLampBindingItems.size());
    for (const QVariant &entry : qAsConst(mSignalLampBindingItems)) {
        const QVariantMap item = entry.toMap();
        TrovaAutoLampMarkers::Lamp lamp;
        lamp.id = item.value(idKey).toLongLong();
        if (lamp.id <= 0)
            continue;
        lamp.controllerId = item.value(controllerKey).toLongLong();
        lamp.phaseId = item.value(phaseKey).toLongLong();
        lamp.position = QPointF(item.value(xKey).toDouble(), item.value(yKey).toDouble());
        lamps << lamp;
    }
    mLampMarkers = new TrovaAutoLampMarkers(std::move(lamps), root);
}

void TrovaAutoNativeCanvasHost::dimBlinkingLamps(bool dim)
{
    if (mLampMarkers)
        mLampMarkers->setDimmed(dim ? mBlinkingControllerId : 0, dim ? mBlinkingLampId : 0);
}

// Ends a blink with its markers at full opacity.
void TrovaAutoNativeCanvasHost::stopSignalLampBlink()
{
    dimBlinkingLamps(false);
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
    if (!mLampMarkers) {
        endSignalLampBlink();
        return;
    }
    ++mSignalLampBlinkTick;
    dimBlinkingLamps(mSignalLampBlinkTick % 2 == 0 && mSignalLampBlinkTick <= 11);
    if (mSignalLampBlinkTick > 11)
        endSignalLampBlink();
    if (mAttachedView)
        mAttachedView->viewport()->update();
}
