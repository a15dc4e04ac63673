#include "TrovaAutoWindowFocus.h"

#include "TrovaAutoXConnection.h"

#include <QGuiApplication>
#include <QVector>
#include <QWindow>

#include <cstdlib>

#include <xcb/xcb.h>

namespace {

// Focus requests go over the workbench's own connection, so that they do
// not wait for Qt's event handling; each is false without a connection.

bool giveFocus(xcb_connection_t *connection, xcb_window_t window)
{
    if (!connection)
        return false;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    return xcb_flush(connection) > 0;
}

// The window that has the keyboard now; none on an error.
xcb_window_t focusOf(xcb_connection_t *connection)
{
    xcb_get_input_focus_reply_t *reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t window = reply ? reply->focus : XCB_NONE;
    free(reply);
    return window;
}

// Gives the keyboard to `window` if one of `ancestors` has it, as one
// request with a grab of the server, so that no other client moves the
// focus in between.
bool giveFocusFrom(xcb_connection_t *connection, const QVector<xcb_window_t> &ancestors, xcb_window_t window)
{
    if (!connection)
        return false;
    xcb_grab_server(connection);
    const bool given = ancestors.contains(focusOf(connection));
    if (given)
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    xcb_ungrab_server(connection);
    return xcb_flush(connection) > 0 && given;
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
    if (onX11(window) && giveFocus(TrovaAutoXConnection::shared(), xcb_window_t(window->winId())))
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
    return giveFocusFrom(TrovaAutoXConnection::shared(), ancestors, xcb_window_t(window->winId()));
}
