/*
 * Asks the X server whether a running window manager offers the maximised and full-screen states,
 * and where a window lies on its root. Each question is a request followed by a blocking wait for
 * its reply on the shared connection. Without X11 or a connection, setsWindowStates() answers true
 * and placeOnScreen() an empty rectangle.
 */
#include "TrovaAutoWindowManager.h"

#include "TrovaAutoXConnection.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QVector>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// xcb hands out replies allocated with malloc, which the caller must free; a null reply is fine,
// as unique_ptr then calls no deleter.
template<typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply *reply)
{
    return {reply, &std::free};
}

// The `false` makes the server create an atom for a name it does not know, so a state nobody
// offers gets an atom that is merely absent from the list.
xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const auto reply = owned(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, uint16_t(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 4096 counts units of 32 bits, so at most that many values are read. A failed request or a
// missing property, whose format is 0, gives an empty list.
QVector<quint32> values(xcb_connection_t *connection, xcb_window_t window, const char *property, xcb_atom_t type)
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window, atom(connection, property), type, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto *first = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes make 3 values.
    return QVector<quint32>(first, first + xcb_get_property_value_length(reply.get()) / 4);
}

} // namespace

bool TrovaAutoWindowManager::setsWindowStates()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    // Asked anew each time: a window manager may start or end at any time.
    xcb_connection_t *const connection = TrovaAutoXConnection::shared();
    if (!connection)
        return true;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // A window manager runs while the window it names on the root names
    // itself: one that has ended leaves the root's property behind.
    const QVector<quint32> check = values(connection, root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    // The empty test has to come first, since first() needs an element.
    if (check.isEmpty()
        || values(connection, check.first(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW) != check)
        return false;
    const QVector<quint32> offered = values(connection, root, "_NET_SUPPORTED", XCB_ATOM_ATOM);
    for (const char *state : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN"}) {
        // One state that is not offered is enough for a no.
        if (!offered.contains(atom(connection, state)))
            return false;
    }
    return true;
}

QRect TrovaAutoWindowManager::placeOnScreen(quintptr window)
{
    xcb_connection_t *const connection =
        QGuiApplication::platformName() == QLatin1String("xcb") ? TrovaAutoXConnection::shared() : nullptr;
    if (!connection)
        return {};
    const auto geometry =
        owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, xcb_window_t(window)), nullptr));
    if (!geometry)
        return {};
    // The geometry's own x and y are relative to the parent, which may be a frame the window
    // manager put around the window, so the window's corner (0, 0) is translated to the root
    // instead.
    const auto origin = owned(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, xcb_window_t(window), geometry->root, 0, 0), nullptr));
    return origin ? QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height) : QRect();
}
