#include "TrovaAutoShellPlacement.h"

#include "TrovaAutoWindowManager.h"
#include "TrovaAutoWindowManagerWatch.h"

#include <QScreen>
#include <QWidget>

TrovaAutoShellPlacement::TrovaAutoShellPlacement(QWidget *window)
    : QObject(window)
    , mWindow(window)
{
    connect(new TrovaAutoWindowManagerWatch(this), &TrovaAutoWindowManagerWatch::changed, this,
            &TrovaAutoShellPlacement::takeOverFromWindowManager);
}

Qt::WindowState TrovaAutoShellPlacement::state() const
{
    if (mPlacedState != Qt::WindowNoState)
        return mPlacedState;
    const Qt::WindowStates states = mWindow->windowState();
    for (const Qt::WindowState shown : {Qt::WindowMinimized, Qt::WindowFullScreen, Qt::WindowMaximized}) {
        if (states & shown)
            return shown;
    }
    return Qt::WindowNoState;
}

void TrovaAutoShellPlacement::show(Qt::WindowState state)
{
    takeOverFromWindowManager();
    // A window the shell placed goes back by hand even if a window manager
    // has started since.
    if (mPlacedState == Qt::WindowNoState && TrovaAutoWindowManager::setsWindowStates()) {
        if (state == Qt::WindowMaximized)
            mWindow->showMaximized();
        else if (state == Qt::WindowFullScreen)
            mWindow->showFullScreen();
        else
            mWindow->showNormal();
        return;
    }
    if (state == mPlacedState && mWindow->isVisible())
        return;
    if (mPlacedState == Qt::WindowNoState)
        mNormalGeometry = mWindow->geometry();
    place(state);
}

void TrovaAutoShellPlacement::takeOverFromWindowManager()
{
    const Qt::WindowStates states = mWindow->windowState();
    const Qt::WindowStates kept = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (mPlacedState != Qt::WindowNoState || !(states & kept) || TrovaAutoWindowManager::setsWindowStates())
        return;
    // Qt goes on reporting the state the window manager set: nothing would
    // change it now.
    const QRect normal = mWindow->normalGeometry();
    mWindow->setWindowState(states & ~kept);
    // Some window managers put the window back as they end, others leave it
    // as it was; the X server knows before Qt does.
    const QRect now = TrovaAutoWindowManager::placeOnScreen(mWindow->winId());
    const QScreen *screen = mWindow->screen();
    if (!screen || !now.contains(screen->availableGeometry())) {
        emit stateChanged();
        return;
    }
    mNormalGeometry = normal.isValid() ? normal : now;
    place(states & Qt::WindowFullScreen ? Qt::WindowFullScreen : Qt::WindowMaximized);
}

void TrovaAutoShellPlacement::place(Qt::WindowState state)
{
    mWindow->show();
    const QScreen *screen = mWindow->screen();
    if (state == Qt::WindowMaximized)
        mWindow->setGeometry(screen->availableGeometry());
    else if (state == Qt::WindowFullScreen)
        mWindow->setGeometry(screen->geometry());
    else
        mWindow->setGeometry(mNormalGeometry);
    mPlacedState = state == Qt::WindowMaximized || state == Qt::WindowFullScreen ? state : Qt::WindowNoState;
    emit stateChanged();
}
