/*
 * Emits a signal when the window named by a property of the X root window is replaced or
 * destroyed. The constructor opens a connection, selects the events, looks up the named window and
 * ties the socket to readEvents(). That method drains the queue and, after an event that matters,
 * looks the window up again and emits changed(). Off X11, or when the connection fails, no
 * notifier is made and the object stays silent.
 */
#include "TrovaAutoWindowManagerWatch.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstdlib>

namespace {

template<typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply *reply)
{
    return {reply, &std::free};
}

} // namespace

TrovaAutoWindowManagerWatch::TrovaAutoWindowManagerWatch(QObject *parent)
    : QObject(parent)
    , mConnection(nullptr, &xcb_disconnect)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    mConnection.reset(xcb_connect(qgetenv("DISPLAY").constData(), nullptr));
    xcb_connection_t *const connection = mConnection.get();
    // xcb_connect returns an object even when it fails, so the error has to be asked for; the
    // failed object still needs the disconnect that reset() does.
    if (xcb_connection_has_error(connection)) {
        mConnection.reset();
        return;
    }
    mRoot = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    // The server wants the length without the terminating zero: the array has 25 bytes, the name
    // 24.
    const auto atom =
        owned(xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, sizeof name - 1, name), nullptr));
    mCheckAtom = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    const uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Selected before the property is first read, so that a change in between arrives as an event
    // and is not lost.
    xcb_change_window_attributes(connection, mRoot, XCB_CW_EVENT_MASK, &rootEvents);
    watchCheckWindow();
    mNotifier = new QSocketNotifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &TrovaAutoWindowManagerWatch::readEvents);
    // Events read along with the replies above wait in the connection.
    readEvents();
}

TrovaAutoWindowManagerWatch::~TrovaAutoWindowManagerWatch() = default;

void TrovaAutoWindowManagerWatch::watchCheckWindow()
{
    xcb_connection_t *const connection = mConnection.get();
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, false, mRoot, mCheckAtom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    // One value of 32 bits, so 4 bytes, is expected; any other answer means that the root names no
    // window.
    mCheckWindow = reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 4
                       ? *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()))
                       : xcb_window_t(XCB_WINDOW_NONE);
    if (mCheckWindow == XCB_WINDOW_NONE)
        return;
    // A window that has gone already answers with an error, read and
    // dropped with the events.
    const uint32_t checkEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // This mask brings the destroy event of the window itself, needed because a window manager
    // that ends may leave the root's property unchanged.
    xcb_change_window_attributes(connection, mCheckWindow, XCB_CW_EVENT_MASK, &checkEvents);
    // No reply is awaited here, so without the flush the request could stay in xcb's buffer.
    xcb_flush(connection);
}

void TrovaAutoWindowManagerWatch::readEvents()
{
    xcb_connection_t *const connection = mConnection.get();
    // Looking up the new check window reads the events that came meanwhile.
    for (bool changedNow = true; changedNow;) {
        changedNow = false;
        // Polling does not block; it returns null once nothing is queued.
        while (xcb_generic_event_t *raw = xcb_poll_for_event(connection)) {
            const auto event = owned(raw);
            // The top bit only marks an event sent by another client. Errors have type 0 and match
            // neither branch, so they are just freed.
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_PROPERTY_NOTIFY) {
                const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
                changedNow |= property->window == mRoot && property->atom == mCheckAtom;
            } else if (type == XCB_DESTROY_NOTIFY) {
                const auto *destroyed = reinterpret_cast<const xcb_destroy_notify_event_t *>(event.get());
                changedNow |= destroyed->window == mCheckWindow;
            }
        }
        // Events of one pass are merged: a destroyed window and a changed property read together
        // give one look-up and one signal.
        if (changedNow) {
            watchCheckWindow();
            emit changed();
        }
    }
    // The socket of a broken connection can stay readable, and the notifier would then fire
    // without end.
    if (xcb_connection_has_error(connection))
        mNotifier->setEnabled(false);
}
