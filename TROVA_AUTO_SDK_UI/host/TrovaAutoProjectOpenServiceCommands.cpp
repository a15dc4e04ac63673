/*
 * Runs a named workspace command in the host and turns the host's answer map into a result with
 * success, message, level and data. Commands that open, create or name a network get the canvas
 * handed back to the host first, and it is attached again afterwards whether or not the command
 * succeeded. In between, a successful answer can move mProjectPath, and a requested snapshot can
 * replace mWorkspaceSnapshot and the known session token. The refresh timer is stopped during a
 * hand-back, and refreshing starts again at the end if a project path is known.
 */
#include "TrovaAutoProjectOpenService.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogger.h"

#include <QElapsedTimer>
#include <QFileInfo>

using namespace TrovaAutoHostProtocol;

namespace {

// These commands may run with no project open, because runWorkspaceCommand brings the host up for
// them. Every other command needs an existing host and a project path.
bool isFileCommand(const QString &command)
{
    return command == QLatin1String(Command::FileOpenNet) || command == QLatin1String(Command::FileNewNet)
           || command == QLatin1String(Command::FileSaveNet) || command == QLatin1String(Command::FileSaveNetAs);
}

bool isSaveCommand(const QString &command)
{
    return command == QLatin1String(Command::FileSaveNet) || command == QLatin1String(Command::FileSaveNetAs);
}

TrovaAutoWorkspaceCommandResult failure(const QString &message, const QString &level)
{
    return {false, message, level, {}};
}

} // namespace

TrovaAutoWorkspaceCommandResult TrovaAutoProjectOpenService::runWorkspaceCommand(const QString &command,
                                                                                  const QVariantMap &payload)
{
    QElapsedTimer elapsed;
    elapsed.start();

    if (isFileCommand(command)) {
        QString error;
        if (!ensureHost(&error))
            return failure(error, QStringLiteral("error"));
    } else if (!mHost || mProjectPath.isEmpty()) {
        return failure(QStringLiteral("请先打开真实项目，再执行 TROVA DUDA 工作台命令。"), QStringLiteral("warning"));
    }

    // The host must hold its view while it opens, creates or names a network.
    const bool handBack =
        !mCompatWindowActive
        && (command == QLatin1String(Command::FileOpenNet) || command == QLatin1String(Command::FileNewNet)
            || command == QLatin1String(Command::FileSaveNetAs)
            || (command == QLatin1String(Command::FileSaveNet) && isTemporaryNetwork(mProjectPath)));
    // Saving a temporary network counts as naming it, while a project with a real path is saved
    // with the canvas left in place. In compat mode the canvas was already given back by
    // switchToCompat, so there is nothing to hand over.
    if (handBack) {
        QString error;
        if (!restoreNativeCanvas(&error))
            return failure(error, QStringLiteral("error"));
        // Stopped only after the restore succeeded, so a failed hand-back leaves the timer as it
        // was.
        mRefreshTimer.stop();
    }

    QVariantMap answer;
    // False means the call itself did not go through; a command that ran and failed arrives as
    // Success=false in the answer and continues below. This early return skips the normal
    // re-attach at the end, so the canvas has to be attached here.
    if (!invokeHostCommand(command, payload, &answer)) {
        if (handBack) {
            QString error;
            if (!attachNativeCanvas(&error))
                return failure(error, QStringLiteral("error"));
        }
        if (!mProjectPath.isEmpty())
            startSnapshotRefresh();
        return failure(QStringLiteral("隐藏 TROVA 宿主未提供工作台命令接口。"), QStringLiteral("error"));
    }

    TrovaAutoWorkspaceCommandResult result;
    // Missing keys read as false, an empty string or an empty map. An empty answer therefore
    // becomes a failure with level "warning" and the generic failure text.
    result.success = answer.value(QLatin1String(Answer::Success)).toBool();
    result.message = answer.value(QLatin1String(Answer::Message)).toString();
    result.level = answer.value(QLatin1String(Answer::Level)).toString();
    result.data = answer.value(QLatin1String(Answer::Data)).toMap();
    if (result.level.isEmpty())
        result.level = result.success ? QStringLiteral("info") : QStringLiteral("warning");
    if (result.message.isEmpty())
        result.message = result.success ? QStringLiteral("TROVA DUDA 工作台命令已执行。")
                                        : QStringLiteral("TROVA DUDA 工作台命令执行失败。");

    if (result.success
        && (command == QLatin1String(Command::FileOpenNet) || command == QLatin1String(Command::FileNewNet))) {
        // Covers host start, hand-back and the command, but not the snapshot or the canvas attach
        // that follow.
        mLastOpenElapsed = elapsed.elapsed();
        const QString newPath = result.data.value(QLatin1String(AnswerData::ProjectPath)).toString();
        if (!newPath.isEmpty()) {
            // The old snapshot and counters go before the new path is set, so they are not taken
            // for data of the new project.
            mRefreshTimer.stop();
            mRefreshCount = 0;
            mRefreshLogCount = 0;
            mWorkspaceSnapshot = TrovaAutoWorkspaceSnapshot();
            mProjectPath = QFileInfo(newPath).absoluteFilePath();
            startSnapshotRefresh();
        }
        clearCanvasOverlays();
        if (!newPath.isEmpty())
            emit projectIdentityChanged(mProjectPath, true);
    }

    if (result.success && isSaveCommand(command)) {
        const QString savedPath = result.data.value(QLatin1String(AnswerData::SavedPath)).toString();
        if (!savedPath.isEmpty()) {
            const QString absolute = QFileInfo(savedPath).absoluteFilePath();
            // Saving under another name changes the path and emits the signal with false, meaning
            // the same project under a new path. Open and new pass true above.
            const bool changed = absolute != mProjectPath;
            mProjectPath = absolute;
            startSnapshotRefresh();
            if (changed)
                emit projectIdentityChanged(mProjectPath, false);
        }
    }

    if (answer.value(QLatin1String(Answer::RefreshSnapshot)).toBool()
        && !payload.value(QLatin1String(Payload::DeferSnapshotRefresh)).toBool()) {
        TrovaAutoWorkspaceSnapshot snapshot =
            takeWorkspaceSnapshot(mProjectPath, QLatin1String(RefreshReason::Command));
        // The path reported by the host wins over the one held here. An invalid snapshot leaves
        // path and token alone but is still stored and emitted, so receivers must check valid.
        if (snapshot.valid) {
            const QString reported = snapshot.reportedNetPath();
            if (!reported.isEmpty()) {
                mProjectPath = QFileInfo(reported).absoluteFilePath();
                snapshot.projectPath = mProjectPath;
            }
            mKnownSessionToken = snapshot.projectSessionToken;
        }
        stampSnapshot(snapshot);
        mWorkspaceSnapshot = snapshot;
        emit workspaceSnapshotRefreshed(snapshot);
    }

    if (handBack && !mCompatWindowActive) {
        // Kept separately because the branch below may set result.success to false although the
        // host did its work.
        const bool hostSucceeded = result.success;
        result.data.insert(QStringLiteral("hostCommandSucceeded"), hostSucceeded);
        QString error;
        if (attachNativeCanvas(&error)) {
            result.data.insert(QStringLiteral("canvasRestored"), true);
        } else {
            result.data.insert(QStringLiteral("canvasRestored"), false);
            result.data.insert(QStringLiteral("canvasRestoreError"), error);
            TrovaAutoLogger::log(TrovaAutoLogLevel::Error, QStringLiteral("file.command"),
                                 QStringLiteral("phase=canvas-restore-failed command=%1 hostSuccess=%2 detail=%3")
                                     .arg(command, hostSucceeded ? QStringLiteral("1") : QStringLiteral("0"), error));
            qCritical("TROVA DUDA file command canvas restore failed: %s hostSuccess %d %s", qUtf8Printable(command),
                      hostSucceeded ? 1 : 0, qUtf8Printable(error));
            // A finished save stays successful and only drops to a warning, since the file is
            // written. Any other command becomes an error when the canvas cannot be attached,
            // because the workspace has no view to show its outcome.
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
    }

    if (!mProjectPath.isEmpty())
        startSnapshotRefresh();
    return result;
}
