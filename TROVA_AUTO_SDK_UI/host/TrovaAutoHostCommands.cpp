/*
 * Carries a workbench command to the host window and keeps the project session, the canvas and the
 * snapshots in step with the answer. A run is checked first, then the network view goes back to
 * the host where the command needs it, the link makes the call, and the answer drives what
 * follows: project path, snapshot, view. These steps share the session's path and refresh, and
 * their order matters: the project is followed while the result still holds the host's own
 * success, since taking the view back may overwrite it. Snapshots asked for between deferSnapshots
 * and resumeSnapshots collapse into one.
 */
#include "TrovaAutoHostCommands.h"

#include "TrovaAutoCanvasMount.h"
#include "TrovaAutoHostLink.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoProjectSession.h"

#include <QElapsedTimer>
#include <QFileInfo>

using namespace TrovaAutoHostProtocol;

namespace {

bool isOneOf(const QString &command, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (command == QLatin1String(key))
            return true;
    }
    return false;
}

// Saves belong to this group too, so refusal lets a save through without a project path and leaves
// the answer to the host.
bool isFileCommand(const QString &command)
{
    return isOneOf(command, {Command::FileOpenNet, Command::FileNewNet, Command::FileSaveNet, Command::FileSaveNetAs});
}

bool isSaveCommand(const QString &command)
{
    return isOneOf(command, {Command::FileSaveNet, Command::FileSaveNetAs});
}

TrovaAutoWorkspaceCommandResult failure(const QString &message, const QString &level)
{
    return {false, message, level, {}};
}

// The host's answer, with the level and message it left out.
TrovaAutoWorkspaceCommandResult resultOf(const QVariantMap &answer)
{
    // A key the host left out reads as an invalid variant, so a missing success flag counts as
    // failure. The defaults further down depend on success and so must come after it: an empty
    // answer ends as a failure with level warning and the general failure text.
    TrovaAutoWorkspaceCommandResult result;
    result.success = answer.value(QLatin1String(Answer::Success)).toBool();
    result.message = answer.value(QLatin1String(Answer::Message)).toString();
    result.level = answer.value(QLatin1String(Answer::Level)).toString();
    result.data = answer.value(QLatin1String(Answer::Data)).toMap();
    if (result.level.isEmpty())
        result.level = result.success ? QStringLiteral("info") : QStringLiteral("warning");
    if (result.message.isEmpty())
        result.message = result.success ? QStringLiteral("TROVA DUDA 工作台命令已执行。")
                                        : QStringLiteral("TROVA DUDA 工作台命令执行失败。");
    return result;
}

} // namespace

TrovaAutoHostCommands::TrovaAutoHostCommands(TrovaAutoHostLink &link, TrovaAutoProjectSession &session,
                                             TrovaAutoCanvasMount &canvas)
    : mLink(link)
    , mSession(session)
    , mCanvas(canvas)
{
}

bool TrovaAutoHostCommands::isTemporaryNetwork(const QString &path)
{
    // The suffix is what follows the last dot: "a.TMP" is temporary, "a.tmp.trova" is not, and an
    // empty path has no suffix and is not temporary either.
    return QFileInfo(path).suffix().compare(QLatin1String("tmp"), Qt::CaseInsensitive) == 0;
}

TrovaAutoWorkspaceCommandResult TrovaAutoHostCommands::run(const QString &command, const QVariantMap &payload)
{
    // Started before the view is handed back, so the open time given to the session includes that
    // hand-over and not just the host's own work.
    QElapsedTimer elapsed;
    elapsed.start();
    if (const auto refused = refusal(command))
        return *refused;

    const bool viewInHost = needsViewInHost(command);
    if (viewInHost) {
        QString error;
        // Fails before the refresh is stopped and before the host is called, so nothing has to be
        // undone here.
        if (!mCanvas.restore(&error))
            return failure(error, QStringLiteral("error"));
        mSession.stopRefresh();
    }

    QVariantMap answer;
    if (!mLink.invokeCommand(command, payload, &answer)) {
        // The command never reached a member of the host, so the view only has to return to the
        // canvas; there is no answer to merge a failed attach into, and its error replaces the one
        // below.
        if (viewInHost) {
            QString error;
            if (!mCanvas.attach(&error))
                return failure(error, QStringLiteral("error"));
        }
        mSession.startRefresh();
        return failure(QStringLiteral("隐藏 TROVA 宿主未提供工作台命令接口。"), QStringLiteral("error"));
    }

    TrovaAutoWorkspaceCommandResult result = resultOf(answer);
    if (result.success)
        followProject(command, result, elapsed.elapsed());
    // Two ways to hold a snapshot back: a payload that defers it drops the request for good, while
    // an open deferSnapshots only remembers it for the last resume.
    if (answer.value(QLatin1String(Answer::RefreshSnapshot)).toBool()
        && !payload.value(QLatin1String(Payload::DeferSnapshotRefresh)).toBool()) {
        if (mSnapshotDeferrals > 0)
            mSnapshotWanted = true;
        else
            publishSnapshot();
    }
    // The stage is asked again because it may have changed while the command ran; the canvas takes
    // the view only while the workbench is in front.
    if (viewInHost && mLink.workbenchInFront())
        takeViewBack(command, result);
    mSession.startRefresh();
    return result;
}

std::optional<TrovaAutoWorkspaceCommandResult> TrovaAutoHostCommands::refusal(const QString &command)
{
    // File commands may be the first thing a user does, so they create the host on demand. The
    // others work on an open network and are turned away without a host or a project path.
    if (isFileCommand(command)) {
        QString error;
        if (!mLink.ensureHost(&error))
            return failure(error, QStringLiteral("error"));
    } else if (!mLink.host() || mSession.projectPath().isEmpty()) {
        return failure(QStringLiteral("请先打开真实项目，再执行 TROVA DUDA 工作台命令。"), QStringLiteral("warning"));
    }
    return std::nullopt;
}

bool TrovaAutoHostCommands::needsViewInHost(const QString &command) const
{
    if (!mLink.workbenchInFront())
        return false;
    // A plain save needs the view in the host only for a temporary network, which has yet to get
    // its name: with "a.tmp" open it counts, with "a.trova" it does not.
    return isOneOf(command, {Command::FileOpenNet, Command::FileNewNet, Command::FileSaveNetAs})
           || (command == QLatin1String(Command::FileSaveNet) && isTemporaryNetwork(mSession.projectPath()));
}

// An opened or new network is a new project session; a save may have given
// the project another path.
void TrovaAutoHostCommands::followProject(const QString &command, const TrovaAutoWorkspaceCommandResult &result,
                                          qint64 elapsedMs)
{
    if (isOneOf(command, {Command::FileOpenNet, Command::FileNewNet})) {
        mSession.setLastOpenElapsedMs(elapsedMs);
        const QString newPath = result.data.value(QLatin1String(AnswerData::ProjectPath)).toString();
        // Without a path in the answer the session keeps its old project and nothing is announced,
        // yet the overlays are still cleared below.
        if (!newPath.isEmpty()) {
            mSession.stopRefresh();
            mSession.restartCount();
            mSession.resetSnapshot();
            mSession.setProjectPath(QFileInfo(newPath).absoluteFilePath());
            mSession.startRefresh();
        }
        mCanvas.clearOverlays();
        if (!newPath.isEmpty())
            emit projectIdentityChanged(mSession.projectPath(), true);
    }

    if (isSaveCommand(command)) {
        const QString savedPath = result.data.value(QLatin1String(AnswerData::SavedPath)).toString();
        if (!savedPath.isEmpty()) {
            const QString absolute = QFileInfo(savedPath).absoluteFilePath();
            // Compared before the session takes the new path. Saving "a.tmp" as "b.trova"
            // announces the new path with sessionChanged false; saving in place announces nothing.
            const bool changed = absolute != mSession.projectPath();
            mSession.setProjectPath(absolute);
            mSession.startRefresh();
            if (changed)
                emit projectIdentityChanged(absolute, false);
        }
    }
}

void TrovaAutoHostCommands::deferSnapshots()
{
    ++mSnapshotDeferrals;
}

void TrovaAutoHostCommands::resumeSnapshots()
{
    // The zero test comes first, so a resume without a matching defer cannot push the counter
    // below zero. With two defers open, the first resume goes from 2 to 1 and returns, the second
    // reaches 0 and takes a single snapshot, however many were asked for.
    if (mSnapshotDeferrals == 0 || --mSnapshotDeferrals > 0 || !mSnapshotWanted)
        return;
    mSnapshotWanted = false;
    publishSnapshot();
}

void TrovaAutoHostCommands::publishSnapshot()
{
    TrovaAutoWorkspaceSnapshot snapshot = mSession.take(mSession.projectPath(), QLatin1String(RefreshReason::Command));
    // Only a valid snapshot may change the session's path and token; an invalid one is still
    // published, so listeners learn of the failure.
    if (snapshot.valid) {
        const QString reported = snapshot.reportedNetPath();
        if (!reported.isEmpty()) {
            mSession.setProjectPath(QFileInfo(reported).absoluteFilePath());
            snapshot.projectPath = mSession.projectPath();
        }
        mSession.setKnownSessionToken(snapshot.projectSessionToken);
    }
    mSession.publish(snapshot);
}

// Takes the view back after a file command; a failure turns the result into
// an error, unless the network was saved, which stays a success with a
// warning.
void TrovaAutoHostCommands::takeViewBack(const QString &command, TrovaAutoWorkspaceCommandResult &result)
{
    // Kept apart because result.success may be overwritten below, while the log, the message and
    // the result data still need the host's own verdict.
    const bool hostSucceeded = result.success;
    result.data.insert(QStringLiteral("hostCommandSucceeded"), hostSucceeded);
    QString error;
    if (mCanvas.attach(&error)) {
        result.data.insert(QStringLiteral("canvasRestored"), true);
        return;
    }
    result.data.insert(QStringLiteral("canvasRestored"), false);
    result.data.insert(QStringLiteral("canvasRestoreError"), error);
    TrovaAutoLogger::log(TrovaAutoLogLevel::Error, QStringLiteral("file.command"),
                         QStringLiteral("phase=canvas-restore-failed command=%1 hostSuccess=%2 detail=%3")
                             .arg(command, hostSucceeded ? QStringLiteral("1") : QStringLiteral("0"), error));
    qCritical("TROVA DUDA file command canvas restore failed: %s hostSuccess %d %s", qUtf8Printable(command),
              hostSucceeded ? 1 : 0, qUtf8Printable(error));
    // A save that worked stays a success with level warning, so a caller does not take the file
    // for unsaved. An open that worked becomes an error, although followProject has already moved
    // the session to the new network.
    if (hostSucceeded && isSaveCommand(command)) {
        result.level = QStringLiteral("warning");
        result.message += QStringLiteral("；文件已保存，但中心画布恢复失败：%1").arg(error);
    } else {
        result.success = false;
        result.level = QStringLiteral("error");
        if (hostSucceeded)
            result.message = QStringLiteral("文件命令已执行，但中心画布恢复失败：%1").arg(error);
        else
            result.message += QStringLiteral("；同时中心画布恢复失败：%1").arg(error);
    }
}
