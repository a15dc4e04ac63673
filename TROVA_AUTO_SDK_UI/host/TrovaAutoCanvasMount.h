#pragma once

#include "TrovaAutoShellSurface.h"

#include <QObject>
#include <QRect>
#include <QTimer>

class TrovaAutoHostLink;
class TrovaAutoProjectSession;

// Moves the host's road-network view into the workbench canvas and back.
// It also mounts the view anew when the window system may have left it
// blank: after the shell window comes back from being minimised, after it
// moved to another screen, and when the canvas reports that painting the
// network timed out. It hides and restores the shell window around that and
// around a switch to the simulator's own window.
class TrovaAutoCanvasMount : public QObject
{
    Q_OBJECT

public:
    TrovaAutoCanvasMount(TrovaAutoHostLink &link, TrovaAutoProjectSession &session);

    void setShellWindow(TrovaAutoShellSurface *shell);
    TrovaAutoViewSurface *canvasHost() const;

    bool attach(QString *errorText);
    bool restore(QString *errorText);
    // True when a remount began (it ends later) or failed at once.
    bool remount(const QString &reason);
    bool remountInProgress() const { return mRemount != Remount::Idle; }
    void clearOverlays();

    void saveShellPlacement();
    // Transparent, disabled and lowered: out of the user's way, but still
    // a mapped window.
    void hideShellWindow();
    void restoreShellWindow();

private:
    enum class Remount { Idle, Running, RunningShellHidden };

    void handleShellVisibilityChanged();
    void handleScreenTransitionFinished();
    void handleApplicationStateChanged(Qt::ApplicationState state);
    void scheduleRestoredRemount();
    void runScreenChangeRemount();
    void reattachAfterRemount(const QString &reason);
    void finishRemount();

    TrovaAutoHostLink &mLink;
    TrovaAutoProjectSession &mSession;
    TrovaAutoShellRef mShell;
    QTimer mScreenSettleTimer;
    Remount mRemount = Remount::Idle;
    // The refresh timer ran when the remount began.
    bool mRefreshWasActive = false;
    // The shell was minimised with the view embedded.
    bool mRestoreRemountPending = false;
    bool mScreenChangePending = false;
    // The shell window's geometry and visibility code before the switch to
    // the simulator's window (0 hidden, 2 normal, 3 minimised, 4 maximised,
    // 5 full screen).
    QRect mShellGeometry;
    int mShellVisibility = 0;
};
