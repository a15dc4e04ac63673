#include "TrovaAutoWindowFocus.h"

#include "TrovaAutoXConnection.h"

#include <QGuiApplication>
#include <QVector>
#include <QWindow>

#include <cstdlib>

#include <xcb/xcb.h>

namespace {

// Focus requests made on the workbench's own connection, so that they do
// not wait for Qt's event handling.
class FocusConnection
{
public:
    bool give(xcb_window_t window)
    {
        if (!mConnection)
            return false;
        xcb_set_input_focus(mConnection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        return xcb_flush(mConnection) > 0;
    }

    // The window that has the keyboard now; none on an error.
    xcb_window_t focus()
    {
        if (!mConnection)
            return XCB_NONE;
        xcb_get_input_focus_reply_t *reply =
            xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr);
        const xcb_window_t window = reply ? reply->focus : XCB_NONE;
        free(reply);
        return window;
    }

    // Gives the keyboard to `window` if one of `ancestors` has it, as one
    // request with a grab of the server, so that no other client moves the
    // focus in between.
    bool giveFrom(const QVector<xcb_window_t> &ancestors, xcb_window_t window)
    {
        if (!mConnection)
            return false;
        xcb_grab_server(mConnection);
        const bool given = ancestors.contains(focus());
        if (given)
            xcb_set_input_focus(mConnection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        xcb_ungrab_server(mConnection);
        return xcb_flush(mConnection) > 0 && given;
    }

private:
    xcb_connection_t *mConnection = TrovaAutoXConnection::shared();
};

FocusConnection &connection()
{
    static FocusConnection connection;
    return connection;
}

bool onX11(const QWindow *window)
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && window->isExposed();
}

} // namespace

void TrovaAutoWindowFocus::give(QWindow *window)
{
    if (!window)
        return;
    if (onX11(window) && connection().give(xcb_window_t(window->winId())))
        return;
    window->requestActivate();
}

bool TrovaAutoWindowFocus::giveFromAncestor(QWindow *window)
{
    if (!window || !onX11(window))
        return false;
    QVector<xcb_window_t> ancestors;
    for (const QWindow *ancestor = window->parent(); ancestor; ancestor = ancestor->parent())
        ancestors.append(xcb_window_t(ancestor->winId()));
    return connection().giveFrom(ancestors, xcb_window_t(window->winId()));
}
