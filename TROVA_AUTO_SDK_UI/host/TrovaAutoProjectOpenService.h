#pragma once

#include "TrovaAutoProjectOpenResult.h"
#include "TrovaAutoWorkspaceCommandResult.h"
#include "TrovaAutoWorkspaceSnapshot.h"

#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

class QShortcut;
class QWidget;
class TrovaAutoNativeCanvasHost;
class TrovaAutoShellWindow;

// The workbench's only link to the simulator's host window. It adopts the
// window handed in, or loads the main-window library and makes a hidden one;
// it carries every host command and snapshot, moves the host's road-network
// view in and out of the workbench canvas, opens projects, switches between
// the workbench and the simulator's own window, and shuts the link down.
// Implemented by topic: the host and its adoption here, commands,
// snapshots, the canvas view, opening, the platform switch and the shutdown
// in the files named after them.
class TrovaAutoProjectOpenService : public QObject
{
    Q_OBJECT

public:
    TrovaAutoProjectOpenService(QObject *parent, QObject *host);
    ~TrovaAutoProjectOpenService() override;

    // The host window exists afterwards: the one handed in, or a hidden one
    // made by the main-window library.
    bool ensureHost(QString *errorText);
    // Event filter, signal relay and Ctrl+Tab on the host window.
    void attachHost();
    void setAutoShellWindow(TrovaAutoShellWindow *shell);

    TrovaAutoWorkspaceSnapshot currentSnapshot() const;
    void resetCurrentSnapshot();
    qint64 lastOpenElapsedMs() const { return mLastOpenElapsed; }
    bool compatibilityWindowActive() const { return mCompatWindowActive; }

    // Hands the host window back to whoever gave it, without deleting it:
    // used when the workbench gives up before it ever came up.
    QObject *releaseHost();

    TrovaAutoWorkspaceCommandResult runWorkspaceCommand(const QString &command, const QVariantMap &payload);

    TrovaAutoWorkspaceSnapshot takeWorkspaceSnapshot(const QString &projectPath, const QString &reason);
    void refreshRuntimeSnapshot();
    void startSnapshotRefresh();

    bool attachNativeCanvas(QString *errorText);
    bool restoreNativeCanvas(QString *errorText);
    bool remountNativeCanvas(const QString &reason);

    TrovaAutoProjectOpenResult openProject(const QString &path);

    // True when the switch happened; coming back it is true even with
    // warnings, which are then in errorText.
    bool switchPlatform(bool toCompat, QString *errorText);

    // Stops a running simulation, gives the road-network view back and
    // deletes the host window; true when the link is down (also when it was).
    bool shutdownProjectService();
    bool evaluationPendingForClose();

signals:
    void workspaceSnapshotRefreshed(TrovaAutoWorkspaceSnapshot snapshot);
    void workspaceNetworkOpenStarted();
    void projectIdentityChanged(QString projectPath, bool sessionChanged);
    void returnToAutoRequested();
    void platformToggleRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A network that was never saved under a project name lives in a file
    // with the suffix tmp.
    static bool isTemporaryNetwork(const QString &path);

    QWidget *hostWindow() const;
    TrovaAutoNativeCanvasHost *canvasHost() const;
    bool invokeHostSnapshot(const char *member, QVariantMap *answer) const;
    bool invokeHostCommand(const QString &command, const QVariantMap &payload, QVariantMap *answer) const;
    void clearCanvasOverlays();
    // Sets the batch, the time stamp when the host gave none and the
    // interval of a snapshot the service is about to store.
    void stampSnapshot(TrovaAutoWorkspaceSnapshot &snapshot);
    void logOpenStage(const QString &stage, const QString &detail);

    void recoverTransientSimulationMode(TrovaAutoWorkspaceSnapshot &snapshot);

    void handleShellVisibilityChanged();
    void handleScreenTransitionFinished();
    void handleApplicationStateChanged(Qt::ApplicationState state);
    void scheduleRestoredRemount();
    void runScreenChangeRemount();
    void reattachAfterRemount(const QString &reason);
    void finishRemount();
    void restoreShellWindow();

    // False when the host gave no runtime state; else `active` says whether
    // a simulation runs or is paused.
    bool querySimulationActive(bool *active) const;
    bool simulationActive() const;
    bool runSignalProjectionCommand(const QString &command, QString *errorText);
    void neutralizeManualDrive();
    bool switchToCompat(bool simulationIsActive, QString *errorText);
    bool returnFromCompat(bool simulationIsActive, QString *errorText);
    void ensureReturnBar();
    void showReturnBar();
    void positionReturnBar();
    void hideReturnBar();
    void logPlatformDiagnostics(bool toCompat, const QString &stage, const QString &detail);

    QLibrary mHostLibrary;
    QObject *mHost = nullptr;
    QPointer<TrovaAutoShellWindow> mAutoShellWindow;
    QPointer<QWidget> mReturnBar;
    QPointer<QShortcut> mShellShortcut;
    QPointer<QShortcut> mHostShortcut;
    TrovaAutoWorkspaceSnapshot mWorkspaceSnapshot;
    QTimer mRefreshTimer;
    QTimer mScreenSettleTimer;
    QString mProjectPath;
    quint64 mKnownSessionToken = 0;
    qint64 mLastOpenElapsed = 0;
    QRect mAutoWindowGeometry;
    QRect mHostWindowGeometry;
    Qt::WindowStates mHostWindowState;
    int mAutoWindowVisibility = 0;
    qint64 mRefreshCount = 0;
    int mRefreshLogCount = 0;
    int mRefreshIntervalMs = 500;
    QString mActiveRunMode;
    quint64 mActiveRunSessionToken = 0;
    quint64 mActiveRunGeneration = 0;
    bool mRunModeRecoveryLogged = false;
    bool mCompatWindowActive = false;
    bool mHostWindowStateSaved = false;
    bool mHostEventFilterInstalled = false;
    bool mRestoreRemountPending = false;
    bool mScreenChangePending = false;
    bool mRemountInProgress = false;
    bool mShellHiddenForRemount = false;
    bool mRefreshWasActive = false;
    bool mShutDown = false;
};
