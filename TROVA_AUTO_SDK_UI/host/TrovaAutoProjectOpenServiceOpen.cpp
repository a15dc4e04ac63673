/*
 * Opens a project file through the host and accepts it only when two sources agree with the
 * requested absolute path: the host's own open properties and a fresh workspace snapshot. State
 * from the previous project is cleared first, and path and session token are set only after both
 * checks. Attaching the canvas is the last step that can fail, and refreshing starts after it.
 */
#include "TrovaAutoProjectOpenService.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogger.h"

#include <QElapsedTimer>
#include <QFileInfo>

using namespace TrovaAutoHostProtocol;

namespace {

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// The two-argument arg() fills both markers in one pass, so a path that itself contains "%2" is
// logged unchanged.
void TrovaAutoProjectOpenService::logOpenStage(const QString &stage, const QString &detail)
{
    TrovaAutoLogger::log(TrovaAutoLogLevel::Info, QStringLiteral("project.open"),
                         QStringLiteral("stage=%1 detail=%2").arg(stage, detail));
}

TrovaAutoProjectOpenResult TrovaAutoProjectOpenService::openProject(const QString &path)
{
    QElapsedTimer elapsed;
    elapsed.start();
    mLastOpenElapsed = 0;
    const QFileInfo file(path);
    const QString absolutePath = file.absoluteFilePath();
    logOpenStage(QStringLiteral("request"), absolutePath);

    // Cleared before the file is even checked, so a request for a missing file also ends the
    // previous project for this service.
    mWorkspaceSnapshot = TrovaAutoWorkspaceSnapshot();
    mProjectPath.clear();
    mKnownSessionToken = 0;
    mRefreshCount = 0;
    mRefreshLogCount = 0;
    mRefreshTimer.stop();

    const auto failure = [&absolutePath](const QString &errorText) {
        return TrovaAutoProjectOpenResult{false, absolutePath, errorText};
    };
    if (!file.exists() || !file.isFile())
        return {false, path, QStringLiteral("项目文件不存在：%1").arg(path)};
    if (file.suffix().toLower() != QLatin1String("trova"))
        return failure(QStringLiteral("当前阶段只接入 .trova 项目的真实打开链路。"));
    QString error;
    // The order matters: the canvas is restored only once a host exists, and error holds the text
    // of the first step that failed.
    if (!ensureHost(&error) || !restoreNativeCanvas(&error))
        return failure(error);

    logOpenStage(QStringLiteral("core-invoke"), absolutePath);
    // A direct connection runs the method before invokeMethod returns, so the properties read next
    // belong to this call. The return value only says whether the method could be called;
    // LastOpenSucceeded says whether the file was opened.
    if (!QMetaObject::invokeMethod(mHost, HostMember::OpenFileByPath, Qt::DirectConnection,
                                   Q_ARG(QString, absolutePath)))
        return failure(QStringLiteral("未能调用 TROVA 真实项目打开接口。"));
    const bool loaded = mHost->property(HostProperty::LastOpenSucceeded).toBool();
    const QString loadedFile = mHost->property(HostProperty::LastLoadedNetFile).toString();
    logOpenStage(QStringLiteral("core-return"),
                 QStringLiteral("invoked=1 loaded=%1 path=%2").arg(flag(loaded), loadedFile));
    if (!loaded)
        return failure(QStringLiteral("TROVA 真实项目打开链路未报告成功，已保持在启动页。"));
    // Both sides are compared as absolute path text. absoluteFilePath() does not resolve symbolic
    // links, so a link and its target would count as different files.
    if (QFileInfo(loadedFile).absoluteFilePath() != absolutePath)
        return failure(QStringLiteral("TROVA 真实打开结果与请求路径不一致，已保持在启动页。"));

    qInfo("TROVA DUDA project opened through TROVA core: %s", qUtf8Printable(absolutePath));
    mWorkspaceSnapshot = takeWorkspaceSnapshot(absolutePath, QLatin1String(RefreshReason::Open));
    stampSnapshot(mWorkspaceSnapshot);
    logOpenStage(QStringLiteral("snapshot"), QStringLiteral("valid=%1 project=%2 source=%3 token=%4")
                                                 .arg(flag(mWorkspaceSnapshot.valid), mWorkspaceSnapshot.projectPath,
                                                      mWorkspaceSnapshot.sourceNetPath,
                                                      QString::number(mWorkspaceSnapshot.projectSessionToken)));
    // A failed open leaves the service as it began: no project, the default
    // snapshot, no refresh.
    const auto reject = [this, &failure](const QString &errorText) {
        // Callers build errorText from the snapshot before this runs, so clearing the snapshot
        // does not lose the reason.
        mWorkspaceSnapshot = TrovaAutoWorkspaceSnapshot();
        mProjectPath.clear();
        mKnownSessionToken = 0;
        return failure(errorText);
    };
    if (!mWorkspaceSnapshot.valid) {
        qWarning("TROVA DUDA workspace snapshot unavailable: %s", qUtf8Printable(mWorkspaceSnapshot.errorText));
        return reject(QStringLiteral("TROVA 真实项目已打开，但无法确认当前宿主会话，已保持在启动页：%1")
                           .arg(mWorkspaceSnapshot.errorText));
    }
    const QString reported = mWorkspaceSnapshot.reportedNetPath();
    if (reported.isEmpty() || QFileInfo(reported).absoluteFilePath() != absolutePath)
        return reject(QStringLiteral("TROVA 打开结果与当前宿主会话不一致，已拒绝进入工作台。请求：%1；当前：%2")
                           .arg(absolutePath, reported));

    mProjectPath = absolutePath;
    // returnFromCompat compares this token with a later snapshot to tell whether the host still
    // runs the same session.
    mKnownSessionToken = mWorkspaceSnapshot.projectSessionToken;
    if (!attachNativeCanvas(&error))
        return reject(error);
    startSnapshotRefresh();
    mLastOpenElapsed = elapsed.elapsed();
    return {true, absolutePath, QString()};
}
