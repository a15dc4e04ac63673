#include "TrovaAutoCanvasKeyboard.h"

#include <QApplication>
#include <QInputMethodQueryEvent>
#include <QWidget>
#include <QWindow>

namespace {

// A field that takes text has the keys (a library rename, a dialog's field).
bool textInputHasFocus()
{
    QObject *focused = QGuiApplication::focusObject();
    if (!focused)
        return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focused, &query);
    return query.value(Qt::ImEnabled).toBool();
}

} // namespace

TrovaAutoCanvasKeyboard::TrovaAutoCanvasKeyboard(QWidget *canvas)
    : QObject(canvas)
    , mCanvas(canvas)
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TrovaAutoCanvasKeyboard::followFocusWindow);
}

bool TrovaAutoCanvasKeyboard::mayTake() const
{
    if (!mWanted || textInputHasFocus())
        return false;
    QWindow *focusWindow = QGuiApplication::focusWindow();
    if (focusWindow && !canvasWindow(focusWindow))
        return false;
    const QWidget *focused = QApplication::focusWidget();
    return !focused || focused == mCanvas || mCanvas->isAncestorOf(focused);
}

// The application deactivated (no focus window) says nothing of where the
// user works.
void TrovaAutoCanvasKeyboard::followFocusWindow(QWindow *window)
{
    if (window && !canvasWindow(window))
        mWanted = false;
}

// The canvas's own native windows, or the top-level window it lies in when
// that window itself has the keys.
bool TrovaAutoCanvasKeyboard::canvasWindow(const QWindow *window) const
{
    const QWidget *top = mCanvas->window();
    if (top && window == top->windowHandle())
        return true;
    const QWindow *own = mCanvas->windowHandle();
    for (const QWindow *ancestor = window; own && ancestor; ancestor = ancestor->parent()) {
        if (ancestor == own)
            return true;
    }
    return false;
}
