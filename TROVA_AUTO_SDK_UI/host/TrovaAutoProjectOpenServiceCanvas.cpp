/*
 * Moves the host's single GraphicsView into the workbench canvas and back, and remounts it after
 * the shell was minimized or changed screens. Attaching and restoring each try to undo their first
 * half when the second fails, so that the view does not end up in neither place. A remount is a
 * restore, two turns of the event loop and an attach; a flag and a timer keep remounts from
 * overlapping, and the snapshot refresh pauses meanwhile. Window events set pending flags, which
 * are tried again when the shell's visibility changes or the application becomes active.
 */
#include "TrovaAutoProjectOpenService.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoShellWindow.h"

#include <QApplication>
#include <QGraphicsView>
#include <QWindow>

using namespace TrovaAutoHostProtocol;

namespace {

// The numbers are those of QWindow::Visibility, against which the shell's visibility is compared.
// Its automatic and windowed values, 1 and 2, have no name here and end in showNormal() in
// restoreShellWindow.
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

bool TrovaAutoProjectOpenService::attachNativeCanvas(QString *errorText)
{
    TrovaAutoNativeCanvasHost *canvas = canvasHost();
    if (!mHost || !canvas) {
        if (errorText)
            *errorText = QStringLiteral("TROVA DUDA 原生画布宿主尚未初始化。");
        return false;
    }
    // A view already in the canvas counts as success without asking the host, so the call can be
    // repeated.
    if (canvas->hasGraphicsView())
        return true;
    QObject *view = nullptr;
    // The call has to be direct: the view comes back as a return value, which a queued call cannot
    // deliver.
    const bool invoked = QMetaObject::invokeMethod(mHost, HostMember::TakeGraphicsView, Qt::DirectConnection,
                                                   Q_RETURN_ARG(QObject *, view));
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
    // The host has already given the view up, so it is asked to take it back. The caller gets the
    // attach error either way; whether the hand-back worked appears only in the log.
    bool restored = false;
    QMetaObject::invokeMethod(mHost, HostMember::RestoreGraphicsView, Qt::DirectConnection,
                              Q_RETURN_ARG(bool, restored));
    if (errorText)
        *errorText = attachError;
    qWarning("TROVA DUDA failed to attach native GraphicsView, restored: %d %s", restored ? 1 : 0,
             qUtf8Printable(attachError));
    return false;
}

bool TrovaAutoProjectOpenService::restoreNativeCanvas(QString *errorText)
{
    if (!mHost)
        return true;
    TrovaAutoNativeCanvasHost *canvas = canvasHost();
    // Null when the canvas holds no view. The host is asked to restore all the same, and its
    // answer alone decides success.
    QGraphicsView *detached = canvas && canvas->hasGraphicsView() ? canvas->detachGraphicsView() : nullptr;
    bool restored = false;
    const bool invoked = QMetaObject::invokeMethod(mHost, HostMember::RestoreGraphicsView, Qt::DirectConnection,
                                                   Q_RETURN_ARG(bool, restored));
    if (invoked && restored) {
        qInfo("TROVA DUDA native GraphicsView restored to CORVEX host.");
        return true;
    }
    QString rollbackError;
    // Only a view detached by this very call can be put back; a non-null detached also proves that
    // canvas is not null. The function returns false even when the rollback works, because the
    // host still lacks its view.
    const bool reattached = detached && canvas->attachGraphicsView(detached, &rollbackError);
    const QString text =
        reattached ? QStringLiteral("隐藏 TROVA 宿主未能归还唯一 GraphicsView，已恢复 DUDA 画布。")
                   : QStringLiteral("隐藏 TROVA 宿主未能归还唯一 GraphicsView，DUDA 画布回滚也失败：%1").arg(rollbackError);
    if (errorText)
        *errorText = text;
    qWarning("TROVA DUDA failed to restore native GraphicsView: %d %d rollback %d %s", invoked ? 1 : 0,
             restored ? 1 : 0, reattached ? 1 : 0, qUtf8Printable(text));
    return false;
}

// True means the request was taken up, even if detaching then failed, and callers drop their
// pending flag on it. False means the moment was wrong and nothing was changed.
bool TrovaAutoProjectOpenService::remountNativeCanvas(const QString &reason)
{
    TrovaAutoNativeCanvasHost *canvas = canvasHost();
    if (mRemountInProgress || mScreenSettleTimer.isActive() || mShutDown || mCompatWindowActive || !canvas
        || !canvas->hasGraphicsView())
        return false;
    if (QApplication::activeModalWidget() || !mAutoShellWindow || !mAutoShellWindow->isVisible()
        || !mAutoShellWindow->isEnabled() || !applicationActive()) {
        qWarning("TROVA DUDA skips native canvas remount outside active workspace.");
        return false;
    }
    mRemountInProgress = true;
    // While this timer runs, further remounts are refused, even if this one has already finished.
    mScreenSettleTimer.start();
    // Noted before the stop, so finishRemount restarts only a refresh that was running.
    mRefreshWasActive = mRefreshTimer.isActive();
    mRefreshTimer.stop();

    QString error;
    if (!restoreNativeCanvas(&error)) {
        qWarning("TROVA DUDA cannot detach native canvas during remount: %s %s", qUtf8Printable(reason),
                 qUtf8Printable(error));
        finishRemount();
        return true;
    }
    // A shell whose native window is not exposed is made transparent, disabled and lowered while
    // the view is away. The flag tells finishRemount to bring it back.
    QWindow *shellHandle = mAutoShellWindow->windowHandle();
    if (shellHandle && !shellHandle->isExposed()) {
        mShellHiddenForRemount = true;
        mAutoShellWindow->setWindowOpacity(0);
        mAutoShellWindow->setEnabled(false);
        mAutoShellWindow->lower();
    }
    qWarning("TROVA DUDA remounts native canvas: %s", qUtf8Printable(reason));
    // Two passes of the event loop let the host and the window system finish
    // the hand-back before the view is taken again.
    QTimer::singleShot(0, this, [this, reason] {
        // The reason is copied because remountNativeCanvas has returned by the time these run.
        // With this as context, neither timer fires after the service is gone.
        QTimer::singleShot(0, this, [this, reason] { reattachAfterRemount(reason); });
    });
    return true;
}

void TrovaAutoProjectOpenService::reattachAfterRemount(const QString &reason)
{
    // A shutdown or a switch to the host window may have come in between; the view then stays with
    // the host. finishRemount runs regardless, since otherwise mRemountInProgress would block
    // every later remount.
    if (!mShutDown && !mCompatWindowActive) {
        QString error;
        if (attachNativeCanvas(&error))
            qInfo("TROVA DUDA native canvas remount completed: %s", qUtf8Printable(reason));
        else
            qWarning("TROVA DUDA cannot reattach native canvas after remount: %s %s", qUtf8Printable(reason),
                     qUtf8Printable(error));
    }
    finishRemount();
}

void TrovaAutoProjectOpenService::finishRemount()
{
    if (mShellHiddenForRemount) {
        mShellHiddenForRemount = false;
        if (!mShutDown && !mCompatWindowActive && mAutoShellWindow) {
            restoreShellWindow();
            if (TrovaAutoNativeCanvasHost *canvas = canvasHost()) {
                canvas->recoverVisibility();
                canvas->raise();
            }
        }
    }
    // Has to come before the flags are cleared below. After a shutdown or a switch the refresh
    // stays off, but the flags are still reset.
    if (mRefreshWasActive && !mShutDown && !mCompatWindowActive)
        startSnapshotRefresh();
    mRemountInProgress = false;
    mRefreshWasActive = false;
}

void TrovaAutoProjectOpenService::restoreShellWindow()
{
    TrovaAutoShellWindow *shell = mAutoShellWindow;
    if (!shell)
        return;
    shell->setWindowOpacity(1);
    if (shell->isVisible()) {
        shell->setEnabled(true);
    } else {
        // Saved geometry is meant for a shell that does not come back maximized or full screen.
        // Hidden is shown maximized yet still gets its geometry first; Minimized is shown normal,
        // so the shell does not return minimized.
        if (mAutoWindowGeometry.isValid() && mAutoWindowVisibility != Maximized && mAutoWindowVisibility != FullScreen)
            shell->setGeometry(mAutoWindowGeometry);
        if (mAutoWindowVisibility == FullScreen)
            shell->showFullScreen();
        else if (mAutoWindowVisibility == Hidden || mAutoWindowVisibility == Maximized)
            shell->showMaximized();
        else
            shell->showNormal();
    }
    shell->raise();
    shell->activateWindow();
}

void TrovaAutoProjectOpenService::handleShellVisibilityChanged()
{
    if (!mAutoShellWindow)
        return;
    // Minimizing only notes that a remount is due, and only if the canvas holds the view. Any
    // other visibility is a chance to run what is pending.
    if (mAutoShellWindow->visibility() == Minimized) {
        TrovaAutoNativeCanvasHost *canvas = canvasHost();
        if (canvas && canvas->hasGraphicsView())
            mRestoreRemountPending = true;
        return;
    }
    scheduleRestoredRemount();
    runScreenChangeRemount();
}

void TrovaAutoProjectOpenService::scheduleRestoredRemount()
{
    const auto ready = [this] {
        return mRestoreRemountPending && mAutoShellWindow && mAutoShellWindow->visibility() != Minimized
               && applicationActive();
    };
    if (!ready())
        return;
    // Checked again one turn later, as the shell may have been minimized or the application left
    // by then. A refused remount keeps the flag, so the next activation or visibility change tries
    // again.
    QTimer::singleShot(0, this, [this, ready] {
        if (ready() && remountNativeCanvas(QStringLiteral("window-restored-after-minimize")))
            mRestoreRemountPending = false;
    });
}

void TrovaAutoProjectOpenService::handleScreenTransitionFinished()
{
    TrovaAutoNativeCanvasHost *canvas = canvasHost();
    if (mShutDown || mCompatWindowActive || !canvas || !canvas->hasGraphicsView())
        return;
    mScreenChangePending = true;
    runScreenChangeRemount();
}

void TrovaAutoProjectOpenService::runScreenChangeRemount()
{
    if (!mScreenChangePending)
        return;
    // Here the request is dropped for good, whereas the conditions further down keep it pending: a
    // minimized shell or an inactive application is only a reason to wait.
    if (mShutDown || !mAutoShellWindow || mCompatWindowActive) {
        mScreenChangePending = false;
        return;
    }
    TrovaAutoNativeCanvasHost *canvas = canvasHost();
    if (!canvas || !canvas->hasGraphicsView() || mRemountInProgress || mScreenSettleTimer.isActive()
        || mAutoShellWindow->visibility() == Minimized || !applicationActive())
        return;
    if (remountNativeCanvas(QStringLiteral("window-screen-changed")))
        mScreenChangePending = false;
}

void TrovaAutoProjectOpenService::handleApplicationStateChanged(Qt::ApplicationState state)
{
    // A remount needs an active application, so requests held back while it was inactive get their
    // turn here.
    if (state == Qt::ApplicationActive) {
        scheduleRestoredRemount();
        runScreenChangeRemount();
    }
    if (!mReturnBar)
        return;
    // The bar shows only while the application is active and the host window is in front, and is
    // positioned before it appears. Activation in the workbench leaves it as it is; losing
    // activation hides it in either case.
    if (state == Qt::ApplicationActive && mCompatWindowActive) {
        positionReturnBar();
        mReturnBar->show();
        mReturnBar->raise();
    } else if (state != Qt::ApplicationActive) {
        mReturnBar->hide();
    }
}
