#pragma once

#include "TrovaAutoWorkspaceCommandResult.h"

#include <QObject>

#include <optional>

class TrovaAutoCanvasMount;
class TrovaAutoHostLink;
class TrovaAutoProjectSession;

// The one way the workbench's commands reach the host: it guards the call,
// hands the road-network view back to the host around the file commands
// that need it, turns the host's answer into a result, follows the project
// when a command opened, created or renamed it, and publishes a full
// snapshot at once when the host asks for one, or once at the end of a
// flow of several commands that defers them.
class TrovaAutoHostCommands : public QObject
{
    Q_OBJECT

public:
    TrovaAutoHostCommands(TrovaAutoHostLink &link, TrovaAutoProjectSession &session, TrovaAutoCanvasMount &canvas);

    TrovaAutoWorkspaceCommandResult run(const QString &command, const QVariantMap &payload);

    // A network that was never saved under a project name lives in a file
    // with the suffix tmp.
    static bool isTemporaryNetwork(const QString &path);

    // Between these, the snapshots that answers ask for wait; the last
    // resume takes one when any was asked for. Nests.
    void deferSnapshots();
    void resumeSnapshots();

signals:
    void projectIdentityChanged(QString projectPath, bool sessionChanged);

private:
    // Why the command cannot go to the host, or nothing.
    std::optional<TrovaAutoWorkspaceCommandResult> refusal(const QString &command);
    // The host must hold its view while it opens, creates or names a network.
    bool needsViewInHost(const QString &command) const;
    void followProject(const QString &command, const TrovaAutoWorkspaceCommandResult &result, qint64 elapsedMs);
    void publishSnapshot();
    void takeViewBack(const QString &command, TrovaAutoWorkspaceCommandResult &result);

    TrovaAutoHostLink &mLink;
    TrovaAutoProjectSession &mSession;
    TrovaAutoCanvasMount &mCanvas;
    int mSnapshotDeferrals = 0;
    bool mSnapshotWanted = false;
};
