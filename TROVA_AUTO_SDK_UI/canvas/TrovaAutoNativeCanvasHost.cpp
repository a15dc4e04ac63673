#include "TrovaAutoNativeCanvasHost.h"

#include <QGraphicsView>
#include <QVBoxLayout>

TrovaAutoNativeCanvasHost::TrovaAutoNativeCanvasHost(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("trovaAutoNativeCanvasHost"));
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#trovaAutoNativeCanvasHost{background:#06111d;border:0;}"));
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    hide();
}

void TrovaAutoNativeCanvasHost::setLightTheme(bool light)
{
    if (mLightTheme == light)
        return;
    mLightTheme = light;
    applyTheme();
}

bool TrovaAutoNativeCanvasHost::hasGraphicsView() const
{
    return !mAttachedView.isNull();
}

void TrovaAutoNativeCanvasHost::recoverVisibility()
{
    if (!isVisible() || !mAttachedView)
        return;
    QWidget *viewport = mAttachedView->viewport();
    if (mAttachedView->isVisible() && (!viewport || viewport->isVisible()))
        return;
    mAttachedView->show();
    if (viewport) {
        viewport->show();
        viewport->update();
    }
    mAttachedView->update();
}

void TrovaAutoNativeCanvasHost::applyTheme()
{
    const QString colour = mLightTheme ? QStringLiteral("#ffffff") : QStringLiteral("#06111d");
    setStyleSheet(QStringLiteral("#trovaAutoNativeCanvasHost{background:%1;border:0;}").arg(colour));
}
