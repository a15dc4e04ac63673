/*
 * Connects once, on the first call, to the display named in DISPLAY, and checks that connection
 * for errors on each call, so one that breaks later gives null too.
 */
#include "TrovaAutoXConnection.h"

#include <QByteArray>

#include <memory>

xcb_connection_t *TrovaAutoXConnection::shared()
{
    static const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(qgetenv("DISPLAY").constData(), nullptr), &xcb_disconnect);
    return xcb_connection_has_error(connection.get()) ? nullptr : connection.get();
}
