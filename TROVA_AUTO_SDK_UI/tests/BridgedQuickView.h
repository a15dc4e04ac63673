#pragma once

#include "OwnRuntimeFolder.h"
#include "TrovaAutoUiBridge.h"

#include <QImage>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickView>
#include <QSignalSpy>

// A view of the workbench's QML with the bridge its pages use, the bridge
// over a runtime folder of the test's own.
struct BridgedQuickView
{
    BridgedQuickView() { view.rootContext()->setContextProperty(QStringLiteral("trovaAutoUiBridge"), &bridge); }

    // Before the bridge, which finds its folders as it is made.
    OwnRuntimeFolder folder;
    TrovaAutoUiBridge bridge{nullptr, nullptr};
    QQuickView view;
};

// The item as drawn, through the item itself: the offscreen platform grabs
// no window contents from the software renderer. Null where it is not drawn.
inline QImage drawnImage(QQuickItem *item)
{
    const QSharedPointer<QQuickItemGrabResult> grab = item->grabToImage();
    if (!grab)
        return {};
    QSignalSpy ready(grab.data(), &QQuickItemGrabResult::ready);
    return ready.wait() ? grab->image() : QImage();
}
