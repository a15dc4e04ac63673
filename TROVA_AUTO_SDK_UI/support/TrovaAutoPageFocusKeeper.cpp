#include "TrovaAutoPageFocusKeeper.h"

#include "TrovaAutoWindowFocus.h"

#include <QCoreApplication>
#include <QVector>

#include <xcb/xcb.h>

TrovaAutoPageFocusKeeper::TrovaAutoPageFocusKeeper(QWindow *page, std::function<bool()> pageHasKeys)
    : mPage(page)
    , mPageHasKeys(std::move(pageHasKeys))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TrovaAutoPageFocusKeeper::~TrovaAutoPageFocusKeeper()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool TrovaAutoPageFocusKeeper::nativeEventFilter(const QByteArray &eventType, void *message, long *result)
{
    Q_UNUSED(result)
    if (eventType != "xcb_generic_event_t" || !mPage)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const quint8 type = event->response_type & ~0x80;
    if (type != XCB_FOCUS_IN && type != XCB_FOCUS_OUT)
        return false;
    // Focus-in and focus-out events share their layout.
    const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
    // A keyboard grab (a window manager's window switcher) is no move of
    // the focus.
    if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB)
        return false;
    // Events for the windows under the pointer tell nothing of the focus.
    if (focus->detail >= XCB_NOTIFY_DETAIL_POINTER)
        return false;
    return handleFocusChange(type == XCB_FOCUS_IN, focus->detail, focus->event);
}

bool TrovaAutoPageFocusKeeper::handleFocusChange(bool in, quint8 detail, quint32 window)
{
    QVector<quint32> shellWindows;
    for (const QWindow *step = mPage; step; step = step->parent())
        shellWindows.append(quint32(step->winId()));
    if (!shellWindows.contains(window))
        return false;
    const quint32 page = shellWindows.first();
    const bool withinShell = detail == XCB_NOTIFY_DETAIL_ANCESTOR || detail == XCB_NOTIFY_DETAIL_VIRTUAL
                             || detail == XCB_NOTIFY_DETAIL_INFERIOR;
    if (mReturning) {
        // Qt hears of the page having the focus again, or of the focus
        // leaving the shell meanwhile; nothing in between.
        if (withinShell && !(in && window == page))
            return true;
        mReturning = false;
        return false;
    }
    // Up from the page to the top-level window, or into the top-level
    // window from elsewhere.
    const bool fromPage = !in && window == page && detail == XCB_NOTIFY_DETAIL_ANCESTOR;
    const bool fromOutside = in && window == shellWindows.last()
                             && (detail == XCB_NOTIFY_DETAIL_NONLINEAR || detail == XCB_NOTIFY_DETAIL_ANCESTOR);
    if ((fromPage || fromOutside) && mPageHasKeys() && TrovaAutoWindowFocus::giveFromAncestor(mPage)) {
        mReturning = true;
        return true;
    }
    return false;
}
