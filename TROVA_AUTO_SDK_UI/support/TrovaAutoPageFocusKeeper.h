#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWindow>

#include <functional>

// Keeps the X keyboard focus on the page's window, a window inside the
// shell's top-level one, while the page has the keys. A window manager that
// focuses on click moves the focus to the top-level window for every click
// into it, before the click arrives; Qt would take the keys from the page
// for that moment, and the page's controls react to the loss (a list closes
// on the press meant for one of its entries, which then reaches what lies
// beneath). The filter hands the focus straight back, before Qt hears of
// the move, and gives it to the page when the top-level window is focused
// from outside.
class TrovaAutoPageFocusKeeper : public QAbstractNativeEventFilter
{
public:
    // `pageHasKeys` tells whether the keys of the top-level window belong
    // to the page (no widget of the shell wants them).
    TrovaAutoPageFocusKeeper(QWindow *page, std::function<bool()> pageHasKeys);
    ~TrovaAutoPageFocusKeeper() override;
    TrovaAutoPageFocusKeeper(const TrovaAutoPageFocusKeeper &) = delete;
    TrovaAutoPageFocusKeeper &operator=(const TrovaAutoPageFocusKeeper &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

private:
    // Whether the event is kept from Qt.
    bool handleFocusChange(bool in, quint8 detail, quint32 window);

    QPointer<QWindow> mPage;
    std::function<bool()> mPageHasKeys;
    // The focus is on its way back to the page.
    bool mReturning = false;
};
