/*
 * Moves the user between the shell window and the host's own window. switchPlatform checks whether
 * a switch is allowed, asks once whether a simulation is active, and passes that to switchToCompat
 * or returnFromCompat, which then leave out the signal projection commands and the automatic save.
 * Going out undoes its steps on failure; coming back gathers warnings and carries on, except for
 * an unsaved temporary network. mCompatWindowActive tells the rest of the service which side is in
 * front, and eventFilter relies on it to place the return bar and to notice that the host window
 * was closed.
 */
#include "TrovaAutoProjectOpenService.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoShellWindow.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

using namespace TrovaAutoHostProtocol;

namespace {

// The object names in these selectors must match those set in ensureReturnBar, or the rules have
// no effect. The dark sheet below uses the same names, so a renamed widget has to be changed in
// both.
const char *const LightReturnBarStyle =
    "QFrame#trovaAutoReturnFrame{background:#f6f8fa;border:2px solid #6697bd;border-radius:9px;}"
    "QLabel#trovaAutoReturnTitle{background:#ddeffc;border:1px solid #0078d7;border-radius:6px;color:#172b3f;"
    "font-family:'Microsoft YaHei UI';font-size:13px;font-weight:600;}"
    "QPushButton#trovaAutoReturnButton{background:transparent;border:1px solid transparent;border-radius:6px;"
    "color:#40566c;font-family:'Microsoft YaHei UI';font-size:13px;font-weight:600;}"
    "QPushButton#trovaAutoReturnButton:hover{background:#edf6fc;}"
    "QPushButton#trovaAutoReturnButton:pressed{background:#ddeffc;}";

const char *const DarkReturnBarStyle =
    "QFrame#trovaAutoReturnFrame{background:rgba(5,16,28,235);border:2px solid #3f6f94;border-radius:9px;}"
    "QLabel#trovaAutoReturnTitle{background:#2b8cff;border:1px solid transparent;border-radius:6px;color:#ffffff;"
    "font-family:'Microsoft YaHei UI';font-size:13px;font-weight:600;}"
    "QPushButton#trovaAutoReturnButton{background:transparent;border:1px solid transparent;border-radius:6px;"
    "color:#c4d5e6;font-family:'Microsoft YaHei UI';font-size:13px;font-weight:600;}"
    "QPushButton#trovaAutoReturnButton:hover{background:rgba(43,140,255,36);}"
    "QPushButton#trovaAutoReturnButton:pressed{background:rgba(43,140,255,90);}";

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Either window may be absent, so its state is then logged as "none". The host state is written in
// hex because Qt window states are flags: maximized (2) plus active (8) appears as 0xa.
void TrovaAutoProjectOpenService::logPlatformDiagnostics(bool toCompat, const QString &stage, const QString &detail)
{
    const QWidget *host = hostWindow();
    const TrovaAutoShellWindow *shell = mAutoShellWindow;
    const QWidget *active = QApplication::activeWindow();
    const QString none = QStringLiteral("none");
    TrovaAutoLogger::log(
        TrovaAutoLogLevel::Debug, QStringLiteral("ui.platform"),
        QStringLiteral("stage=%1 requestVisible=%2 compatVisible=%3 trovaVisible=%4 trovaState=0x%5 autoVisible=%6 "
                       "autoState=%7 autoOpacity=%8 activeWindow=%9 detail=%10")
            .arg(stage, flag(toCompat), flag(mCompatWindowActive), flag(host && host->isVisible()),
                 host ? QString::number(int(host->windowState()), 16) : none,
                 flag(shell && shell->isVisible()), shell ? QString::number(shell->visibility()) : none,
                 shell ? QString::number(shell->windowOpacity(), 'f', 1) : none, active ? active->windowTitle() : none,
                 detail));
}

// The return value says whether the host could be asked, and *active is left untouched when it
// could not. A paused simulation counts as active too. The pointer must not be null.
bool TrovaAutoProjectOpenService::querySimulationActive(bool *active) const
{
    QVariantMap runtime;
    if (!invokeHostSnapshot(HostMember::RuntimeSnapshot, &runtime))
        return false;
    *active = runtime.value(QLatin1String(Snapshot::SimulationRunning)).toBool()
              || runtime.value(QLatin1String(Snapshot::SimulationPaused)).toBool();
    return true;
}

// A host that cannot be asked counts as not simulating, so a switch then goes on to send the
// signal projection commands.
bool TrovaAutoProjectOpenService::simulationActive() const
{
    bool active = false;
    return querySimulationActive(&active) && active;
}

// Separates two failures: a command that could not be invoked gets a fixed text, while one the
// host refused passes on the host's message. errorText may be null, and it is not cleared on
// success.
bool TrovaAutoProjectOpenService::runSignalProjectionCommand(const QString &command, QString *errorText)
{
    QVariantMap answer;
    const bool invoked = invokeHostCommand(command, {}, &answer);
    if (invoked && answer.value(QLatin1String(Answer::Success)).toBool())
        return true;
    if (errorText)
        *errorText = invoked ? answer.value(QLatin1String(Answer::Message)).toString()
                             : QStringLiteral("隐藏 TROVA 宿主未提供信控投影切换命令。");
    return false;
}

// A failure is only logged and does not stop the switch.
void TrovaAutoProjectOpenService::neutralizeManualDrive()
{
    if (!mHost)
        return;
    QVariantMap answer;
    if (!invokeHostCommand(QLatin1String(Command::ManualDriveNeutralize), {}, &answer))
        qWarning("TROVA DUDA cannot neutralize manual drive while switching platform.");
}

bool TrovaAutoProjectOpenService::switchPlatform(bool toCompat, QString *errorText)
{
    if (errorText)
        errorText->clear();
    // Tested before anything is changed, so the caller can simply try again once the remount has
    // ended.
    if (mRemountInProgress) {
        if (errorText)
            *errorText = QStringLiteral("画布正在恢复，请稍后再切换 DUDA/CORVEX 平台。");
        return false;
    }
    logPlatformDiagnostics(toCompat, QStringLiteral("request"), QString());
    // Blocks only the way out to the compat window; the way back is allowed while a modal widget
    // is open.
    if (toCompat && QApplication::activeModalWidget()) {
        if (errorText)
            *errorText = QStringLiteral("当前有模态对话框，关闭后才能切换 DUDA/CORVEX 平台。");
        logPlatformDiagnostics(toCompat, QStringLiteral("blocked"), QStringLiteral("active-modal-widget"));
        return false;
    }
    // Read once and handed on, so that all steps of one switch follow the same answer even if the
    // simulation starts or stops halfway. Otherwise a projection could be changed and not put
    // back.
    const bool simulationIsActive = simulationActive();
    if (simulationIsActive)
        logPlatformDiagnostics(toCompat, QStringLiteral("signal-projection-kept"), QStringLiteral("simulation-active"));
    neutralizeManualDrive();
    return toCompat ? switchToCompat(simulationIsActive, errorText) : returnFromCompat(simulationIsActive, errorText);
}

// All steps that can fail come first, and each failure undoes the ones before it. From
// attachHost() on nothing returns false, so the windows are rearranged only once the switch is
// certain.
bool TrovaAutoProjectOpenService::switchToCompat(bool simulationIsActive, QString *errorText)
{
    const auto fail = [errorText](const QString &text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    QString error;
    if (!ensureHost(&error))
        return fail(error);
    if (mAutoShellWindow && !mAutoShellWindow->setTaskbarEntryVisible(false, &error))
        return fail(error);
    if (!simulationIsActive && !runSignalProjectionCommand(QLatin1String(Command::SceneSignalShowNetwork), &error)) {
        if (mAutoShellWindow)
            mAutoShellWindow->setTaskbarEntryVisible(true, nullptr);
        return fail(error);
    }
    if (!restoreNativeCanvas(&error)) {
        // Failures while undoing are appended to the first error, so the caller sees both the
        // cause and what could not be put back. The projection is restored only if it was changed
        // above, hence the same simulation test.
        QString restoreError;
        if (!simulationIsActive
            && !runSignalProjectionCommand(QLatin1String(Command::SceneSignalRestoreAuto), &restoreError))
            error += QStringLiteral("；DUDA 场景信号配时恢复失败：") + restoreError;
        if (mAutoShellWindow && !mAutoShellWindow->setTaskbarEntryVisible(true, &restoreError))
            error += QStringLiteral("；恢复任务栏入口失败：") + restoreError;
        return fail(error);
    }

    mRefreshTimer.stop();
    attachHost();
    if (mAutoShellWindow) {
        // Recorded before the lines below make the shell window transparent, disabled and lowered.
        mAutoWindowGeometry = mAutoShellWindow->geometry();
        mAutoWindowVisibility = mAutoShellWindow->visibility();
    }
    // Set before host->show(), because eventFilter ignores the host's events until this flag is
    // true and would not place the return bar for them.
    mCompatWindowActive = true;
    QWidget *host = hostWindow();
    mHost->setProperty(HostProperty::HiddenHost, false);
    mHost->setProperty(HostProperty::CompatVisible, true);

    if (host) {
        // The first switch opens maximized. Later ones use the state saved by returnFromCompat:
        // full screen wins over maximized, and anything else becomes a normal window. A host saved
        // as minimized only therefore comes back as a normal window, not a minimized one.
        Qt::WindowState state = Qt::WindowMaximized;
        if (mHostWindowStateSaved) {
            if (mHostWindowState & Qt::WindowFullScreen)
                state = Qt::WindowFullScreen;
            else if (!(mHostWindowState & Qt::WindowMaximized))
                state = Qt::WindowNoState;
        }
        host->setWindowState(state | Qt::WindowActive);
        // Only a normal window takes the saved rectangle; maximized and full-screen windows get
        // their size from the screen.
        if (state == Qt::WindowNoState && mHostWindowGeometry.isValid())
            host->setGeometry(mHostWindowGeometry);
        host->show();
        host->raise();
        host->activateWindow();
    }
    if (mAutoShellWindow) {
        // The shell window is not hidden but made fully transparent, and disabling it keeps it
        // from taking input meanwhile.
        mAutoShellWindow->setWindowOpacity(0);
        mAutoShellWindow->setEnabled(false);
        mAutoShellWindow->lower();
    }
    showReturnBar();
    // Showing the bar can change the stacking order, so the host is raised and activated again.
    // The native handle exists only once the window has been created, hence the test.
    if (host) {
        host->raise();
        host->activateWindow();
        if (QWindow *handle = host->windowHandle())
            handle->requestActivate();
    }
    // Without a window manager nothing keeps a tool window above its parent.
    if (mReturnBar && mReturnBar->isVisible())
        mReturnBar->raise();
    logPlatformDiagnostics(true, QStringLiteral("switched-to-corvex"), QString());
    qInfo("TROVA DUDA switched to real CORVEX compatible window.");
    return true;
}

// Returns false only for a temporary network that still has to be saved. Every other failure is
// collected, so true with a non-empty errorText means the switch took place with warnings.
bool TrovaAutoProjectOpenService::returnFromCompat(bool simulationIsActive, QString *errorText)
{
    QStringList warnings;
    // Takes two texts: the first goes to the caller through errorText, the second is a short tag
    // for the log.
    const auto warn = [this, &warnings](const QString &text, const QString &detail) {
        warnings << text;
        logPlatformDiagnostics(false, QStringLiteral("return-warning"), detail);
    };
    if (!mHost) {
        warnings << QStringLiteral("CORVEX 兼容宿主不可用");
    } else {
        QString path = mProjectPath;
        bool savedInHost = false;
        // The network may have been saved from the host's own window, which mProjectPath does not
        // show. The reported file is accepted only if it exists and ends in .trova in any letter
        // case. It stays in the local path until the snapshot below confirms what the host has
        // open.
        if (isTemporaryNetwork(path) && mHost->property(HostProperty::LastSaveSucceeded).toBool()) {
            const QFileInfo saved(mHost->property(HostProperty::LastSavedNetFile).toString().trimmed());
            if (saved.exists() && saved.isFile()
                && saved.suffix().compare(QLatin1String("trova"), Qt::CaseInsensitive) == 0) {
                path = saved.absoluteFilePath();
                savedInHost = true;
                logPlatformDiagnostics(false, QStringLiteral("native-save-detected"), path);
            }
        }
        // Leaves before this method has changed any window or project state, so the compat window
        // stays in front and the user can save there and try again.
        if (isTemporaryNetwork(path)) {
            const QString text = QStringLiteral("请先保存路网，再切换到 TROVA DUDA。");
            QMessageBox::warning(hostWindow(), QStringLiteral("提示信息"), text, QMessageBox::Ok);
            if (errorText)
                *errorText = text;
            logPlatformDiagnostics(false, QStringLiteral("blocked"),
                                   QStringLiteral("temporary-network-not-saved-as-trova"));
            return false;
        }

        QString error;
        // The projection changes three times on purpose: the save runs under the auto projection,
        // the snapshot is taken under the network projection, and the auto projection is set again
        // afterwards. Moving the save or the snapshot across one of these calls would change what
        // it sees.
        if (!simulationIsActive && !runSignalProjectionCommand(QLatin1String(Command::SceneSignalRestoreAuto), &error))
            warn(QStringLiteral("整理信控配置失败：%1").arg(error), QStringLiteral("signal-projection-prepare-failed"));
        // Skipped if the host has already saved the network itself. mCompatWindowActive is still
        // true here, so runWorkspaceCommand leaves the canvas where it is.
        if (!simulationIsActive && !savedInHost) {
            const TrovaAutoWorkspaceCommandResult saved = runWorkspaceCommand(QLatin1String(Command::FileSaveNet), {});
            if (!saved.success)
                warn(QStringLiteral("自动保存路网失败：%1").arg(saved.message), QStringLiteral("auto-save-failed"));
        }
        if (!simulationIsActive && !runSignalProjectionCommand(QLatin1String(Command::SceneSignalShowNetwork), &error))
            warn(QStringLiteral("刷新路网信控快照失败：%1").arg(error), QStringLiteral("network-projection-failed"));

        if (QWidget *host = hostWindow()) {
            // Taken while the host window is still shown; the next switchToCompat opens it in this
            // state and place.
            mHostWindowGeometry = host->geometry();
            mHostWindowState = host->windowState();
            mHostWindowStateSaved = true;
        }

        TrovaAutoWorkspaceSnapshot snapshot = takeWorkspaceSnapshot(path, QLatin1String(RefreshReason::PlatformReturn));
        const QString reported = snapshot.reportedNetPath();
        if (!snapshot.valid) {
            warn(snapshot.errorText.isEmpty() ? QStringLiteral("无法读取当前 CORVEX 项目快照") : snapshot.errorText,
                 QStringLiteral("snapshot-invalid"));
        } else if (reported.isEmpty()) {
            warn(QStringLiteral("当前 CORVEX 会话未报告项目路径"), QStringLiteral("project-path-empty"));
        } else {
            const QString absolute = QFileInfo(reported).absoluteFilePath();
            // The token decides what has changed. A new token means another session: counters and
            // overlays are reset and the signal carries true. The same token with another path, as
            // after saving under a new name, sends false. With both unchanged, only the snapshot
            // signal goes out.
            const bool sameSession = mKnownSessionToken == snapshot.projectSessionToken;
            const bool pathChanged = absolute != mProjectPath;
            if (!sameSession) {
                mRefreshCount = 0;
                mRefreshLogCount = 0;
                clearCanvasOverlays();
            }
            // The members are updated before the signals, so connected code that reads the service
            // sees the new project.
            mProjectPath = absolute;
            mKnownSessionToken = snapshot.projectSessionToken;
            snapshot.projectPath = absolute;
            stampSnapshot(snapshot);
            mWorkspaceSnapshot = snapshot;
            if (!sameSession || pathChanged)
                emit projectIdentityChanged(absolute, !sameSession);
            emit workspaceSnapshotRefreshed(snapshot);
        }

        if (mAutoShellWindow && !mAutoShellWindow->setTaskbarEntryVisible(true, &error))
            warn(QStringLiteral("恢复任务栏入口失败：%1").arg(error), QStringLiteral("taskbar-restore-failed"));
        if (!simulationIsActive && !runSignalProjectionCommand(QLatin1String(Command::SceneSignalRestoreAuto), &error))
            warn(QStringLiteral("恢复 DUDA 信控配置失败：%1").arg(error), QStringLiteral("signal-restore-failed"));
        // Attached before the host window is hidden below. A failure is only a warning, because
        // the shell window has to come back in any case.
        if (!attachNativeCanvas(&error))
            warn(QStringLiteral("恢复原生画布失败：%1").arg(error), QStringLiteral("canvas-attach-failed"));
    }

    // Must be cleared before host->hide(). In compat mode eventFilter takes a hide made by the
    // program for a closed window and quits the application.
    mCompatWindowActive = false;
    hideReturnBar();
    if (mHost) {
        mHost->setProperty(HostProperty::HiddenHost, true);
        mHost->setProperty(HostProperty::CompatVisible, false);
        if (QWidget *host = hostWindow())
            host->hide();
    }
    // Runs without a host as well, so the user is not left with a transparent, disabled shell
    // window.
    restoreShellWindow();
    startSnapshotRefresh();
    if (errorText)
        *errorText = warnings.join(QStringLiteral("；"));
    logPlatformDiagnostics(false, QStringLiteral("switched-to-auto"), warnings.join(QStringLiteral(" | ")));
    qInfo("TROVA DUDA restored from CORVEX compatible window. warnings=%s",
          qUtf8Printable(warnings.join(QStringLiteral(" | "))));
    return true;
}

// Builds the bar once and does nothing if it exists or there is no host window. The host window is
// its parent, so Qt deletes the bar together with it.
void TrovaAutoProjectOpenService::ensureReturnBar()
{
    QWidget *host = hostWindow();
    if (mReturnBar || !host)
        return;
    auto *bar = new QWidget(host, Qt::Tool | Qt::FramelessWindowHint);
    bar->setObjectName(QStringLiteral("trovaAutoReturnBar"));
    bar->setAttribute(Qt::WA_DeleteOnClose, false);
    // Lets the bar appear without taking activation away from the host window.
    bar->setAttribute(Qt::WA_ShowWithoutActivating, true);
    bar->setAttribute(Qt::WA_TranslucentBackground, true);
    // The size is the sum of its parts: two widgets of 95, 4 spacing, 2 + 2 margins and 2 + 2
    // border give 202 wide; 26 plus the same margins and border give 34 high. Changing one of them
    // means changing this line too.
    bar->setFixedSize(202, 34);
    auto *outer = new QHBoxLayout(bar);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *frame = new QFrame(bar);
    frame->setObjectName(QStringLiteral("trovaAutoReturnFrame"));
    frame->setAttribute(Qt::WA_StyledBackground, true);
    outer->addWidget(frame);
    auto *inner = new QHBoxLayout(frame);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->setSpacing(4);
    auto *title = new QLabel(QStringLiteral("CORVEX"), frame);
    title->setObjectName(QStringLiteral("trovaAutoReturnTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedSize(95, 26);
    inner->addWidget(title, 0, Qt::AlignCenter);
    auto *button = new QPushButton(QStringLiteral("TROVA DUDA"), frame);
    button->setObjectName(QStringLiteral("trovaAutoReturnButton"));
    button->setFixedSize(95, 26);
    button->setToolTip(QStringLiteral("返回 TROVA DUDA（Ctrl+Tab）"));
    inner->addWidget(button, 0, Qt::AlignCenter);
    connect(button, &QPushButton::clicked, this, &TrovaAutoProjectOpenService::returnToAutoRequested);
    mReturnBar = bar;
}

// Positions the bar before showing it, so that it does not first appear somewhere else and jump.
// The style is set on each show, so a changed theme takes effect the next time.
void TrovaAutoProjectOpenService::showReturnBar()
{
    ensureReturnBar();
    positionReturnBar();
    if (!mReturnBar)
        return;
    // While another application is in front the bar stays hidden, so that it does not float over
    // foreign windows.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
        mReturnBar->hide();
        return;
    }
    const bool light = qApp->property("trovaAutoLightTheme").toBool();
    mReturnBar->setStyleSheet(QString::fromLatin1(light ? LightReturnBarStyle : DarkReturnBarStyle));
    mReturnBar->show();
    mReturnBar->raise();
}

// Centres the bar on the host's outer frame, 12 pixels below its top edge. For a frame starting at
// x = 100 and 1000 wide, the bar of 202 starts at 100 + 798 / 2 = 499.
void TrovaAutoProjectOpenService::positionReturnBar()
{
    const QWidget *host = hostWindow();
    if (!mReturnBar || !host)
        return;
    const QRect frame = host->frameGeometry();
    if (!frame.isValid())
        return;
    mReturnBar->move(frame.left() + (frame.width() - mReturnBar->width()) / 2, frame.top() + 12);
}

void TrovaAutoProjectOpenService::hideReturnBar()
{
    if (mReturnBar)
        mReturnBar->hide();
}

// Acts only on the host and only in compat mode. It never consumes an event of its own accord:
// each path ends in the base class, so the host still handles its events normally.
bool TrovaAutoProjectOpenService::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != mHost || !mCompatWindowActive)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Hide:
        // Minimising sends a Hide from the window system too: only a window
        // that was closed or hidden by the program ends the application.
        if (event->spontaneous())
            break;
        qInfo("TROVA DUDA exits after the CORVEX compatibility window closed.");
        QCoreApplication::quit();
        break;
    // The bar is a window of its own and does not follow the host, so it is placed again whenever
    // the host moves, resizes, appears or changes state.
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::WindowStateChange:
        positionReturnBar();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
