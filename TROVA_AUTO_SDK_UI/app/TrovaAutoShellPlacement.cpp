#include "TrovaAutoShellPlacement.h"

#include "TrovaAutoWindowManager.h"

#include <QScreen>
#include <QWidget>

TrovaAutoShellPlacement::TrovaAutoShellPlacement(QWidget *window)
    : QObject(window)
    , mWindow(window)
{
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
