#pragma once

#include "TrovaAutoWorkspaceSnapshot.h"

#include <QLibrary>
#include <QObject>
#include <QPointer>

class QWidget;

// The workbench's only link to the simulator's host window: it adopts the
// window handed in (or makes a hidden one), carries commands and snapshots,
// and shuts the link down when the application quits.
class TrovaAutoProjectOpenService : public QObject
{
    Q_OBJECT

public:
    TrovaAutoProjectOpenService(QObject *parent, QObject *host);
    ~TrovaAutoProjectOpenService() override;

    void setAutoShellWindow(QWidget *shell);

    TrovaAutoWorkspaceSnapshot currentSnapshot() const;
    void resetCurrentSnapshot();

    // Hands the host window back to whoever gave it, without deleting it:
    // used when the workbench gives up before it ever came up.
    QObject *releaseHost();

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

private:
    QLibrary mHostLibrary;
    QObject *mHost = nullptr;
    QPointer<QWidget> mAutoShellWindow;
    TrovaAutoWorkspaceSnapshot mWorkspaceSnapshot;
    bool mShutDown = false;
};
