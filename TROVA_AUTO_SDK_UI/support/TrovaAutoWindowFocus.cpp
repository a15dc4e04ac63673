#include "TrovaAutoWindowFocus.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

namespace {

// A connection of its own to the display the workbench shows on, made on
// first use and closed when the process ends.
class FocusConnection
{
public:
    FocusConnection()
        : mConnection(xcb_connect(qgetenv("DISPLAY").constData(), nullptr))
    {
    }
    ~FocusConnection() { xcb_disconnect(mConnection); }
    FocusConnection(const FocusConnection &) = delete;
    FocusConnection &operator=(const FocusConnection &) = delete;

    bool give(xcb_window_t window)
    {
        if (xcb_connection_has_error(mConnection))
            return false;
        xcb_set_input_focus(mConnection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        return xcb_flush(mConnection) > 0;
    }

private:
    xcb_connection_t *mConnection;
};

} // namespace

void TrovaAutoWindowFocus::give(QWindow *window)
{
    if (!window)
        return;
    if (QGuiApplication::platformName() == QLatin1String("xcb") && window->isExposed()) {
        static FocusConnection connection;
        if (connection.give(xcb_window_t(window->winId())))
            return;
    }
    window->requestActivate();
}
