#pragma once

#include "TrovaAutoCanvasMount.h"
#include "TrovaAutoHostCommands.h"
#include "TrovaAutoHostLink.h"
#include "TrovaAutoPlatformSwitch.h"
#include "TrovaAutoProjectOpenResult.h"
#include "TrovaAutoProjectSession.h"
#include "TrovaAutoWorkspaceCommandResult.h"
#include "TrovaAutoWorkspaceSnapshot.h"

#include <QObject>
#include <QPointer>

class QShortcut;
class TrovaAutoShellSurface;

// The workbench's only link to the simulator's host window. It adopts the
// window handed in, or loads the main-window library and makes a hidden one;
// it carries every host command and snapshot, moves the host's road-network
// view in and out of the workbench canvas, opens projects, switches between
// the workbench and the simulator's own window, and shuts the link down.
// A front over its parts: the host link, the project session with its
// snapshots, the canvas mount, the host commands and the platform switch.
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
    void setAutoShellWindow(TrovaAutoShellSurface *shell);

    TrovaAutoWorkspaceSnapshot currentSnapshot() const;
    void resetCurrentSnapshot();
    qint64 lastOpenElapsedMs() const;
    bool compatibilityWindowActive() const;

    // Hands the host window back to whoever gave it, without deleting it:
    // used when the workbench gives up before it ever came up.
    QObject *releaseHost();

    TrovaAutoWorkspaceCommandResult runWorkspaceCommand(const QString &command, const QVariantMap &payload);

    // While one lives, the commands run publish no snapshot; when the last
    // goes, one is taken if any answer asked for it: a flow of several
    // commands shows only where it ends.
    class SnapshotDeferral
    {
    public:
        explicit SnapshotDeferral(TrovaAutoProjectOpenService &service);
        ~SnapshotDeferral();
        SnapshotDeferral(const SnapshotDeferral &) = delete;
        SnapshotDeferral &operator=(const SnapshotDeferral &) = delete;

    private:
        QPointer<TrovaAutoProjectOpenService> mService;
    };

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
    // Whether the last return to the workbench saved the network.
    bool networkSavedOnReturn() const;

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
    // The project and its snapshot as they were before an open that failed.
    void forgetProject();
    bool stopSimulationForShutdown();

    TrovaAutoHostLink mLink;
    TrovaAutoProjectSession mSession;
    TrovaAutoCanvasMount mCanvas;
    TrovaAutoHostCommands mCommands;
    TrovaAutoPlatformSwitch mPlatform;
    QPointer<QShortcut> mShellShortcut;
};
