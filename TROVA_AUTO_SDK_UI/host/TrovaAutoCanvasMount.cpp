/*
 * Moves the one QGraphicsView between the host and the shell's canvas, and repeats that move when
 * the canvas may have stopped painting. attach() takes the view from the host and restore() hands
 * it back, each trying to undo its half if the other side fails. remount() chains the two across
 * the event loop, with session refresh stopped meanwhile and mRemount marking the phase.
 * Minimizing and screen changes set pending flags, which later window, application or timer events
 * turn into a remount once conditions allow.
 */
#include "TrovaAutoCanvasMount.h"

#include "TrovaAutoHostLink.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProjectSession.h"

#include <QApplication>
#include <QGraphicsView>
#include <QWindow>

using namespace TrovaAutoHostProtocol;

namespace {

// The numbers match QWindow::Visibility. Windowed, 2, is not listed and takes the last branch in
// restoreShellWindow().
enum ShellVisibility { Hidden = 0, Minimized = 3, Maximized = 4, FullScreen = 5 };

bool applicationActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

QString pointerText(const void *pointer)
{
    return QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(pointer), 0, 16);
}

} // namespace

TrovaAutoCanvasMount::TrovaAutoCanvasMount(TrovaAutoHostLink &link, TrovaAutoProjectSession &session)
    : mLink(link)
    , mSession(session)
{
    // remount() starts this timer and refuses to run while it is active, so remounts begin at
    // least 1.5 seconds apart. The timeout picks up a screen change that had to wait.
    mScreenSettleTimer.setInterval(1500);
    mScreenSettleTimer.setSingleShot(true);
    connect(&mScreenSettleTimer, &QTimer::timeout, this, &TrovaAutoCanvasMount::runScreenChangeRemount);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &TrovaAutoCanvasMount::handleApplicationStateChanged);
}

void TrovaAutoCanvasMount::setShellWindow(TrovaAutoShellSurface *shell)
{
    if (shell == mShell.get())
        return;
    // The old shell and its canvas are disconnected before the reset, because canvasHost() answers
    // for the new shell afterwards and the old canvas could no longer be reached.
    if (QWidget *previous = mShell.widget()) {
        disconnect(previous, nullptr, this, nullptr);
        if (TrovaAutoViewSurface *canvas = canvasHost())
            disconnect(canvas->surfaceWidget(), nullptr, this, nullptr);
    }
    mShell.reset(shell);
    if (!shell)
        return;
    shell->watchShell(
        this, [this] { handleShellVisibilityChanged(); }, [this] { handleScreenTransitionFinished(); });
    if (TrovaAutoViewSurface *canvas = shell->viewSurface())
        canvas->watchPaintTimeout(this, [this] { remount(QStringLiteral("fit-network-paint-timeout")); });
}

TrovaAutoViewSurface *TrovaAutoCanvasMount::canvasHost() const
{
    return mShell ? mShell->viewSurface() : nullptr;
}

bool TrovaAutoCanvasMount::attach(QString *errorText)
{
    TrovaAutoViewSurface *canvas = canvasHost();
    if (!mLink.host() || !canvas) {
        if (errorText)
            *errorText = QStringLiteral("TROVA DUDA 原生画布宿主尚未初始化。");
        return false;
    }
    // Calling attach() again with the view in place succeeds without asking the host for it a
    // second time.
    if (canvas->hasGraphicsView())
        return true;
    QObject *view = nullptr;
    const bool invoked = mLink.invoke(HostMember::TakeGraphicsView, Q_RETURN_ARG(QObject *, view));
    if (!invoked || !view) {
        if (errorText)
            *errorText = QStringLiteral("隐藏 TROVA 宿主未能迁移唯一 GraphicsView。");
        qWarning("TROVA DUDA failed to take native GraphicsView: %d %s", invoked ? 1 : 0,
                 qUtf8Printable(pointerText(view)));
        return false;
    }
    QString attachError;
    if (canvas->attachGraphicsView(view, &attachError)) {
        qInfo("TROVA DUDA native canvas migration completed: %s", qUtf8Printable(pointerText(view)));
        return true;
    }
    // The host has already given up the view, so a canvas that refuses it must not leave it
    // stranded. The caller gets the attach error either way; whether the hand-back worked is only
    // logged.
    bool restored = false;
    mLink.invoke(HostMember::RestoreGraphicsView, Q_RETURN_ARG(bool, restored));
    if (errorText)
        *errorText = attachError;
    qWarning("TROVA DUDA failed to attach native GraphicsView, restored: %d %s", restored ? 1 : 0,
             qUtf8Printable(attachError));
    return false;
}

bool TrovaAutoCanvasMount::restore(QString *errorText)
{
    if (!mLink.host())
        return true;
    TrovaAutoViewSurface *canvas = canvasHost();
    // The view leaves the canvas before the host is asked to take it, and the pointer is kept for
    // the rollback.
    QGraphicsView *detached = canvas && canvas->hasGraphicsView() ? canvas->detachGraphicsView() : nullptr;
    bool restored = false;
    const bool invoked = mLink.invoke(HostMember::RestoreGraphicsView, Q_RETURN_ARG(bool, restored));
    if (invoked && restored) {
        qInfo("TROVA DUDA native GraphicsView restored to CORVEX host.");
        return true;
    }
    QString rollbackError;
    // A non-null detached view implies a canvas, so the call is reached only when there is one.
    // With nothing detached the rollback counts as failed and its error text stays empty.
    const bool reattached = detached && canvas->attachGraphicsView(detached, &rollbackError);
    const QString text =
        reattached
            ? QStringLiteral("隐藏 TROVA 宿主未能归还唯一 GraphicsView，已恢复 DUDA 画布。")
            : QStringLiteral("隐藏 TROVA 宿主未能归还唯一 GraphicsView，DUDA 画布回滚也失败：%1").arg(rollbackError);
    if (errorText)
        *errorText = text;
    qWarning("TROVA DUDA failed to restore native GraphicsView: %d %d rollback %d %s", invoked ? 1 : 0,
             restored ? 1 : 0, reattached ? 1 : 0, qUtf8Printable(text));
    return false;
}

void TrovaAutoCanvasMount::clearOverlays()
{
    if (TrovaAutoViewSurface *canvas = canvasHost())
        canvas->clearOverlays();
}

// Returns true once a remount has begun, even if the view could then not be detached, and false
// when it was turned away. Callers clear their pending flag on true, so a failed attempt is not
// repeated for the same event.
bool TrovaAutoCanvasMount::remount(const QString &reason)
{
    TrovaAutoViewSurface *canvas = canvasHost();
    if (remountInProgress() || mScreenSettleTimer.isActive() || !mLink.workbenchInFront() || !canvas
        || !canvas->hasGraphicsView())
        return false;
    QWidget *shell = mShell.widget();
    if (QApplication::activeModalWidget() || !mShell || !shell->isVisible() || !shell->isEnabled()
        || !applicationActive()) {
        qWarning("TROVA DUDA skips native canvas remount outside active workspace.");
        return false;
    }
    // The state and the timer are set before the view moves, so events raised during the move
    // cannot start a second remount.
    mRemount = Remount::Running;
    mScreenSettleTimer.start();
    mRefreshWasActive = mSession.refreshing();
    mSession.stopRefresh();

    QString error;
    if (!restore(&error)) {
        qWarning("TROVA DUDA cannot detach native canvas during remount: %s %s", qUtf8Printable(reason),
                 qUtf8Printable(error));
        finishRemount();
        return true;
    }
    QWindow *shellHandle = shell->windowHandle();
    // An unexposed shell is made transparent, disabled and lowered rather than closed; the
    // separate state tells finishRemount() to bring it back.
    if (shellHandle && !shellHandle->isExposed()) {
        mRemount = Remount::RunningShellHidden;
        hideShellWindow();
    }
    qWarning("TROVA DUDA remounts native canvas: %s", qUtf8Printable(reason));
    // Two passes of the event loop let the host and the window system finish
    // the hand-back before the view is taken again.
    QTimer::singleShot(
        0, this, [this, reason] { QTimer::singleShot(0, this, [this, reason] { reattachAfterRemount(reason); }); });
    return true;
}

void TrovaAutoCanvasMount::reattachAfterRemount(const QString &reason)
{
    // The workbench may have left the front while the timers were queued; the view then stays with
    // the host. finishRemount() runs regardless, or the state would never return to Idle.
    if (mLink.workbenchInFront()) {
        QString error;
        if (attach(&error))
            qInfo("TROVA DUDA native canvas remount completed: %s", qUtf8Printable(reason));
        else
            qWarning("TROVA DUDA cannot reattach native canvas after remount: %s %s", qUtf8Printable(reason),
                     qUtf8Printable(error));
    }
    finishRemount();
}

void TrovaAutoCanvasMount::finishRemount()
{
    if (mRemount == Remount::RunningShellHidden && mLink.workbenchInFront() && mShell) {
        restoreShellWindow();
        if (TrovaAutoViewSurface *canvas = canvasHost()) {
            canvas->recoverVisibility();
            canvas->surfaceWidget()->raise();
        }
    }
    // Refresh resumes only if it ran before and the workbench is still in front; otherwise the
    // remembered flag is dropped below.
    if (mRefreshWasActive && mLink.workbenchInFront())
        mSession.startRefresh();
    // Reset last, so that events set off by showing and raising the shell still find a remount
    // under way.
    mRemount = Remount::Idle;
    mRefreshWasActive = false;
}

void TrovaAutoCanvasMount::saveShellPlacement()
{
    if (!mShell)
        return;
    mShellGeometry = mShell.widget()->geometry();
    mShellVisibility = mShell->visibility();
}

void TrovaAutoCanvasMount::hideShellWindow()
{
    QWidget *shell = mShell.widget();
    if (!shell)
        return;
    shell->setWindowOpacity(0);
    shell->setEnabled(false);
    shell->lower();
}

void TrovaAutoCanvasMount::restoreShellWindow()
{
    QWidget *shell = mShell.widget();
    if (!shell)
        return;
    shell->setWindowOpacity(1);
    if (shell->isVisible()) {
        shell->setEnabled(true);
    } else {
        // A maximized or full-screen shell's saved geometry is the filled area, not its normal
        // size, so it is not applied. A shell saved as windowed or minimized gets its geometry and
        // showNormal(); one saved as hidden gets its geometry and is then maximized.
        if (mShellGeometry.isValid() && mShellVisibility != Maximized && mShellVisibility != FullScreen)
            shell->setGeometry(mShellGeometry);
        if (mShellVisibility == FullScreen)
            shell->showFullScreen();
        else if (mShellVisibility == Hidden || mShellVisibility == Maximized)
            shell->showMaximized();
        else
            shell->showNormal();
    }
    shell->raise();
    shell->activateWindow();
}

void TrovaAutoCanvasMount::handleShellVisibilityChanged()
{
    if (!mShell)
        return;
    // Minimizing only records that a remount is due, and only if the canvas holds the view; the
    // next change to another visibility acts on it.
    if (mShell->visibility() == Minimized) {
        TrovaAutoViewSurface *canvas = canvasHost();
        if (canvas && canvas->hasGraphicsView())
            mRestoreRemountPending = true;
        return;
    }
    scheduleRestoredRemount();
    runScreenChangeRemount();
}

void TrovaAutoCanvasMount::scheduleRestoredRemount()
{
    const auto ready = [this] {
        return mRestoreRemountPending && mShell && mShell->visibility() != Minimized && applicationActive();
    };
    if (!ready())
        return;
    // The conditions are tested again when the event runs, as the shell may have been minimized or
    // the application left in between. A refused remount keeps the flag, so the next visibility
    // change or activation tries again.
    QTimer::singleShot(0, this, [this, ready] {
        if (ready() && remount(QStringLiteral("window-restored-after-minimize")))
            mRestoreRemountPending = false;
    });
}

void TrovaAutoCanvasMount::handleScreenTransitionFinished()
{
    TrovaAutoViewSurface *canvas = canvasHost();
    if (!mLink.workbenchInFront() || !canvas || !canvas->hasGraphicsView())
        return;
    mScreenChangePending = true;
    runScreenChangeRemount();
}

void TrovaAutoCanvasMount::runScreenChangeRemount()
{
    if (!mScreenChangePending)
        return;
    // Without a workbench in front or a shell the request is dropped, whereas the obstacles tested
    // below are passing ones and leave it pending.
    if (!mLink.workbenchInFront() || !mShell) {
        mScreenChangePending = false;
        return;
    }
    TrovaAutoViewSurface *canvas = canvasHost();
    // A screen change 400 ms after a remount began stops here on the active timer and runs at its
    // timeout, when the single-shot timer no longer counts as active.
    if (!canvas || !canvas->hasGraphicsView() || remountInProgress() || mScreenSettleTimer.isActive()
        || mShell->visibility() == Minimized || !applicationActive())
        return;
    if (remount(QStringLiteral("window-screen-changed")))
        mScreenChangePending = false;
}

void TrovaAutoCanvasMount::handleApplicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        return;
    scheduleRestoredRemount();
    runScreenChangeRemount();
}
