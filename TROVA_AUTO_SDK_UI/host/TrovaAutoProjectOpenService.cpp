/*
 * Opens a project in the simulator's host window, shuts the link down at the end, and otherwise
 * passes calls on to five parts built around one host link. An open clears the old project, checks
 * the path, gets the host ready with its view back in place, has the core load the file, takes a
 * snapshot and mounts the canvas. The new path and session token are set only once the host's own
 * report and the snapshot both name the requested file. Shutdown stops the simulation, restores
 * the view and then deletes the host; a step that fails ends it early, but the destructor deletes
 * the host regardless.
 */
#include "TrovaAutoProjectOpenService.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogFlag.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoPathKind.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QShortcut>

using namespace TrovaAutoHostProtocol;

namespace {

void logOpenStage(const QString &stage, const QString &detail)
{
    TrovaAutoLogger::log(TrovaAutoLogLevel::Info, QStringLiteral("project.open"),
                         QStringLiteral("stage=%1 detail=%2").arg(stage, detail));
}

// Every refused open is logged with its reason, whatever refused it.
TrovaAutoProjectOpenResult refused(const QString &projectPath, const QString &errorText)
{
    TrovaAutoLogger::log(TrovaAutoLogLevel::Warning, QStringLiteral("project.open"),
                         QStringLiteral("stage=refused path=%1 reason=%2").arg(projectPath, errorText));
    return {false, projectPath, errorText};
}

} // namespace

// The parts are built in the order the class declares them, not the order written here. Each takes
// references to parts declared before it, so mLink has to stay first and mPlatform after the other
// four. Destruction runs the other way round, so the link outlives its users.
TrovaAutoProjectOpenService::TrovaAutoProjectOpenService(QObject *parent, QObject *host)
    : QObject(parent)
    , mLink(host, this)
    , mSession(mLink)
    , mCanvas(mLink, mSession)
    , mCommands(mLink, mSession, mCanvas)
    , mPlatform(mLink, mSession, mCanvas, mCommands)
{
    connect(&mSession, &TrovaAutoProjectSession::snapshotPublished, this,
            &TrovaAutoProjectOpenService::workspaceSnapshotRefreshed);
    connect(&mLink, &TrovaAutoHostLink::networkOpenStarted, this,
            &TrovaAutoProjectOpenService::workspaceNetworkOpenStarted);
    connect(&mLink, &TrovaAutoHostLink::platformToggleRequested, this,
            &TrovaAutoProjectOpenService::platformToggleRequested);
    // Two parts can change the project's identity, a host command and the return from the host
    // window. Both feed the same signal, so listeners need not know which one it was.
    connect(&mCommands, &TrovaAutoHostCommands::projectIdentityChanged, this,
            &TrovaAutoProjectOpenService::projectIdentityChanged);
    connect(&mPlatform, &TrovaAutoPlatformSwitch::projectIdentityChanged, this,
            &TrovaAutoProjectOpenService::projectIdentityChanged);
    connect(&mPlatform, &TrovaAutoPlatformSwitch::returnToAutoRequested, this,
            &TrovaAutoProjectOpenService::returnToAutoRequested);
    // Attached last, so that anything the link relays from here on finds its connections already
    // made.
    mLink.attach();
}

TrovaAutoProjectOpenService::~TrovaAutoProjectOpenService()
{
    shutdownProjectService();
    // A shutdown that failed still leaves no window behind.
    mLink.deleteHost();
}

bool TrovaAutoProjectOpenService::ensureHost(QString *errorText)
{
    return mLink.ensureHost(errorText);
}

void TrovaAutoProjectOpenService::attachHost()
{
    mLink.attach();
}

void TrovaAutoProjectOpenService::setAutoShellWindow(TrovaAutoShellSurface *shell)
{
    // Both parts get the pointer before the early return below, so passing null clears theirs too
    // while an existing shortcut stays. The shortcut belongs to the shell widget and dies with it;
    // mShellShortcut then turns null, and the next call with a shell makes a new one.
    mCanvas.setShellWindow(shell);
    mPlatform.setShellWindow(shell);
    if (!shell || mShellShortcut)
        return;
    mShellShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Tab")), shell->shellWidget());
    // Application-wide, so the keys work from whichever of the application's windows is active,
    // not just from the shell.
    mShellShortcut->setContext(Qt::ApplicationShortcut);
    connect(mShellShortcut, &QShortcut::activated, this, &TrovaAutoProjectOpenService::platformToggleRequested);
}

TrovaAutoWorkspaceSnapshot TrovaAutoProjectOpenService::currentSnapshot() const
{
    return mSession.currentSnapshot();
}

void TrovaAutoProjectOpenService::resetCurrentSnapshot()
{
    mSession.resetSnapshot();
}

qint64 TrovaAutoProjectOpenService::lastOpenElapsedMs() const
{
    return mSession.lastOpenElapsedMs();
}

bool TrovaAutoProjectOpenService::compatibilityWindowActive() const
{
    return mLink.stage() == TrovaAutoHostLink::Stage::CompatibilityWindow;
}

QObject *TrovaAutoProjectOpenService::releaseHost()
{
    return mLink.release();
}

TrovaAutoWorkspaceCommandResult TrovaAutoProjectOpenService::runWorkspaceCommand(const QString &command,
                                                                                 const QVariantMap &payload)
{
    return mCommands.run(command, payload);
}

TrovaAutoProjectOpenService::SnapshotDeferral::SnapshotDeferral(TrovaAutoProjectOpenService &service)
    : mService(&service)
{
    service.mCommands.deferSnapshots();
}

TrovaAutoProjectOpenService::SnapshotDeferral::~SnapshotDeferral()
{
    // The service may be destroyed while a deferral still lives; the guarded pointer is null by
    // then and there is nothing to resume. Copying is disabled, so each deferSnapshots() is
    // matched by at most one resumeSnapshots().
    if (mService)
        mService->mCommands.resumeSnapshots();
}

TrovaAutoWorkspaceSnapshot TrovaAutoProjectOpenService::takeWorkspaceSnapshot(const QString &projectPath,
                                                                              const QString &reason)
{
    return mSession.take(projectPath, reason);
}

void TrovaAutoProjectOpenService::refreshRuntimeSnapshot()
{
    mSession.refreshRuntime();
}

void TrovaAutoProjectOpenService::startSnapshotRefresh()
{
    mSession.startRefresh();
}

bool TrovaAutoProjectOpenService::attachNativeCanvas(QString *errorText)
{
    return mCanvas.attach(errorText);
}

bool TrovaAutoProjectOpenService::restoreNativeCanvas(QString *errorText)
{
    return mCanvas.restore(errorText);
}

bool TrovaAutoProjectOpenService::remountNativeCanvas(const QString &reason)
{
    return mCanvas.remount(reason);
}

bool TrovaAutoProjectOpenService::switchPlatform(bool toCompat, QString *errorText)
{
    return mPlatform.switchPlatform(toCompat, errorText);
}

bool TrovaAutoProjectOpenService::networkSavedOnReturn() const
{
    return mPlatform.networkSavedOnReturn();
}

TrovaAutoProjectOpenResult TrovaAutoProjectOpenService::openProject(const QString &path)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // Stays 0 unless the open succeeds, so a refused open does not show the time of the one
    // before.
    mSession.setLastOpenElapsedMs(0);
    const QFileInfo file(path);
    const QString absolutePath = file.absoluteFilePath();
    logOpenStage(QStringLiteral("request"), absolutePath);

    // The old project is dropped before the new path is even checked: a refused path also leaves
    // the service with no project, and with the refresh stopped.
    forgetProject();
    mSession.restartCount();
    mSession.stopRefresh();

    const auto failure = [&absolutePath](const QString &errorText) { return refused(absolutePath, errorText); };
    // A path that names no file keeps its form as passed.
    if (!file.exists())
        return refused(path, QStringLiteral("项目文件不存在：%1").arg(path));
    // An empty kind means nothing speaks against the path; any other text names what it is instead
    // of a file and goes into the message.
    const QString kind = nonRegularPathKind(absolutePath);
    if (!kind.isEmpty())
        return refused(path, QStringLiteral("项目路径是%1，不是项目文件：%2").arg(kind, path));
    // Only the part after the last dot counts, in any letter case: "a.TROVA" passes, while
    // "a.trova.bak" has the suffix "bak" and is refused.
    if (file.suffix().toLower() != QLatin1String("trova"))
        return failure(QStringLiteral("当前阶段只接入 .trova 项目的真实打开链路。"));
    QString error;
    // The view may still sit in the canvas from an earlier project, so it goes back to the host
    // before the core loads another file. The restore runs only when the host exists, so error
    // belongs to the step that failed.
    if (!mLink.ensureHost(&error) || !mCanvas.restore(&error))
        return failure(error);

    logOpenStage(QStringLiteral("core-invoke"), absolutePath);
    if (!mLink.invoke(HostMember::OpenFileByPath, Q_ARG(QString, absolutePath)))
        return failure(QStringLiteral("未能调用 TROVA 真实项目打开接口。"));
    // A successful invoke only says that the call was made. Whether the file loaded, and which
    // one, is read from the host's properties afterwards.
    const bool loaded = mLink.host()->property(HostProperty::LastOpenSucceeded).toBool();
    const QString loadedFile = mLink.host()->property(HostProperty::LastLoadedNetFile).toString();
    logOpenStage(QStringLiteral("core-return"),
                 QStringLiteral("invoked=1 loaded=%1 path=%2").arg(TrovaAutoLogFlag::digit(loaded), loadedFile));
    if (!loaded) {
        const QString notLoaded = QStringLiteral("TROVA 真实项目打开链路未报告成功，已保持在启动页。");
        const QString reason = mLink.host()->property(HostProperty::LastOpenError).toString().trimmed();
        return failure(reason.isEmpty() ? notLoaded : notLoaded + QStringLiteral("原因：") + reason);
    }
    // Both sides are made absolute first, so a relative path from the host can still match. The
    // comparison is then plain text: letter case counts and symbolic links are not followed.
    if (QFileInfo(loadedFile).absoluteFilePath() != absolutePath)
        return failure(QStringLiteral("TROVA 真实打开结果与请求路径不一致，已保持在启动页。"));

    qInfo("TROVA DUDA project opened through TROVA core: %s", qUtf8Printable(absolutePath));
    // Stored before it is judged, so failures from here on go through reject, which clears it
    // again. Plain failure would leave the refused project's snapshot as the current one.
    mSession.store(mSession.take(absolutePath, QLatin1String(RefreshReason::Open)));
    const TrovaAutoWorkspaceSnapshot snapshot = mSession.currentSnapshot();
    logOpenStage(QStringLiteral("snapshot"),
                 QStringLiteral("valid=%1 project=%2 source=%3 token=%4")
                     .arg(TrovaAutoLogFlag::digit(snapshot.valid), snapshot.projectPath, snapshot.sourceNetPath,
                          QString::number(snapshot.projectSessionToken)));
    // A failed open leaves the service as it began: no project, the default
    // snapshot, no refresh.
    const auto reject = [this, &failure](const QString &errorText) {
        forgetProject();
        return failure(errorText);
    };
    if (!snapshot.valid) {
        qWarning("TROVA DUDA workspace snapshot unavailable: %s", qUtf8Printable(snapshot.errorText));
        return reject(
            QStringLiteral("TROVA 真实项目已打开，但无法确认当前宿主会话，已保持在启动页：%1").arg(snapshot.errorText));
    }
    // A second check, on what the snapshot reports rather than on the host's last loaded file. No
    // reported path counts as a mismatch.
    const QString reported = snapshot.reportedNetPath();
    if (reported.isEmpty() || QFileInfo(reported).absoluteFilePath() != absolutePath)
        return reject(QStringLiteral("TROVA 打开结果与当前宿主会话不一致，已拒绝进入工作台。请求：%1；当前：%2")
                          .arg(absolutePath, reported));

    // Path and token are in place before the canvas is mounted; if mounting fails, reject takes
    // both back.
    mSession.setProjectPath(absolutePath);
    mSession.setKnownSessionToken(snapshot.projectSessionToken);
    if (!mCanvas.attach(&error))
        return reject(error);
    // Refreshing begins only with the view mounted. The elapsed time therefore covers the path
    // checks, the load, the snapshot and the mounting.
    mSession.startRefresh();
    mSession.setLastOpenElapsedMs(elapsed.elapsed());
    return {true, absolutePath, QString()};
}

// Snapshot, path and token are cleared together so that none of them outlives the project it
// belongs to. The refresh is not touched here; openProject stops it separately.
void TrovaAutoProjectOpenService::forgetProject()
{
    mSession.resetSnapshot();
    mSession.setProjectPath(QString());
    mSession.setKnownSessionToken(0);
}

// A false return does not set the ShutDown stage, so a later call goes through the steps again;
// the refresh has been stopped by then. Once the stage is set, further calls, the destructor's
// included, return true at once.
bool TrovaAutoProjectOpenService::shutdownProjectService()
{
    if (mLink.stage() == TrovaAutoHostLink::Stage::ShutDown)
        return true;
    qInfo("TROVA DUDA shutdown: project service begin");
    mSession.stopRefresh();
    // Without a host or an open project no simulation is asked about, and shutdown goes straight
    // on.
    if (mLink.host() && !mSession.projectPath().isEmpty() && !stopSimulationForShutdown())
        return false;

    mPlatform.closeReturnBar();
    mLink.stopWatching();
    QString error;
    // The view must be back with the host before the host is deleted, so a failed restore ends the
    // shutdown here with the host still in place.
    if (!mCanvas.restore(&error)) {
        qCritical("TROVA DUDA failed to restore GraphicsView during shutdown: %s", qUtf8Printable(error));
        return false;
    }
    mSession.resetSnapshot();
    qInfo("TROVA DUDA shutdown: GraphicsView restored, deleting TROVA window");
    mLink.deleteHost();
    mLink.keepLibraryLoaded();
    mLink.setStage(TrovaAutoHostLink::Stage::ShutDown);
    qInfo("TROVA DUDA shutdown: project service complete");
    return true;
}

// False, with nothing changed, when the host cannot tell whether a
// simulation runs or does not stop it.
bool TrovaAutoProjectOpenService::stopSimulationForShutdown()
{
    bool active = false;
    if (!mLink.querySimulationActive(&active)) {
        qCritical("TROVA DUDA cannot verify simulation state during shutdown.");
        return false;
    }
    if (!active)
        return true;
    QVariantMap answer;
    // The command's own answer does not decide the outcome; its message is only logged. Success
    // needs the command to have been invoked, the second query to have worked, and that query to
    // report no simulation: a stop that was invoked but leaves stillActive true returns false.
    const bool stopInvoked = mLink.invokeCommand(QLatin1String(Command::SimStop), {}, &answer);
    bool stillActive = false;
    const bool checked = mLink.querySimulationActive(&stillActive);
    if (stopInvoked && checked && !stillActive)
        return true;
    qCritical("TROVA DUDA failed to stop simulation before shutdown: %s",
              qUtf8Printable(answer.value(QLatin1String(Answer::Message)).toString()));
    return false;
}

// False covers three cases: nothing pending, no host, and a query that could not be made. Only the
// last is logged.
bool TrovaAutoProjectOpenService::evaluationPendingForClose()
{
    if (!mLink.host())
        return false;
    bool pending = false;
    if (!mLink.invoke(HostMember::EvaluationPendingForClose, Q_RETURN_ARG(bool, pending))) {
        qWarning("TROVA DUDA cannot query the pending evaluation close gate.");
        return false;
    }
    return pending;
}

// Only watches: the event is passed on to the platform switch while the host window is in front,
// and the base class then returns false, so it still reaches its target.
bool TrovaAutoProjectOpenService::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mLink.host() && mLink.stage() == TrovaAutoHostLink::Stage::CompatibilityWindow)
        mPlatform.handleHostEvent(event);
    return QObject::eventFilter(watched, event);
}
