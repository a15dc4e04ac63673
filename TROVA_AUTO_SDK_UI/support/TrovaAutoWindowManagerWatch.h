#pragma once

#include <QObject>

#include <memory>
#include <xcb/xcb.h>

class QSocketNotifier;

// Tells when a window manager starts or ends on the X display: the window
// that a running one names on the root window in _NET_SUPPORTING_WM_CHECK
// appears, or goes with it. Watches on a connection of its own, so that Qt's
// events are left alone; does nothing off X11.
class TrovaAutoWindowManagerWatch : public QObject
{
    Q_OBJECT

public:
    explicit TrovaAutoWindowManagerWatch(QObject *parent = nullptr);
    ~TrovaAutoWindowManagerWatch() override;

signals:
    // A window manager has started or ended.
    void changed();

private:
    void readEvents();
    // Watches the window the root names now for its end.
    void watchCheckWindow();

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> mConnection;
    QSocketNotifier *mNotifier = nullptr;
    xcb_atom_t mCheckAtom = XCB_ATOM_NONE;
    xcb_window_t mRoot = XCB_WINDOW_NONE;
    xcb_window_t mCheckWindow = XCB_WINDOW_NONE;
};
