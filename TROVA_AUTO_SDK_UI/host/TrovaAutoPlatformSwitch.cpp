/*
 * Moves the user between the workbench and the simulator's own window, and back. switchPlatform
 * refuses while a remount runs, reads the simulation state once and hands over to one of two
 * paths. The way out is strict: each step that can fail comes before the stage changes and undoes
 * the earlier ones. The way back is lenient: only an unsaved temporary network stops it, other
 * troubles become warnings and the workbench still returns. Both paths share the link's stage, the
 * scene signal projection, which is left alone while a simulation is active, and the return bar on
 * the host window.
 */
#include "TrovaAutoPlatformSwitch.h"

#include "TrovaAutoCanvasMount.h"
#include "TrovaAutoHostCommands.h"
#include "TrovaAutoHostLink.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogFlag.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoProjectSession.h"
#include "TrovaAutoReturnBar.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QWindow>

using namespace TrovaAutoHostProtocol;

TrovaAutoPlatformSwitch::TrovaAutoPlatformSwitch(TrovaAutoHostLink &link, TrovaAutoProjectSession &session,
                                                 TrovaAutoCanvasMount &canvas, TrovaAutoHostCommands &commands)
    : mLink(link)
    , mSession(session)
    , mCanvas(canvas)
    , mCommands(commands)
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &TrovaAutoPlatformSwitch::handleApplicationStateChanged);
}

void TrovaAutoPlatformSwitch::setShellWindow(TrovaAutoShellSurface *shell)
{
    mShell.reset(shell);
}

// False means the switch was refused or failed and the stage is unchanged. True can still come
// with text in errorText: on the way back it holds the warnings.
bool TrovaAutoPlatformSwitch::switchPlatform(bool toCompat, QString *errorText)
{
    if (errorText)
        errorText->clear();
    if (mCanvas.remountInProgress()) {
        if (errorText)
            *errorText = QStringLiteral("画布正在恢复，请稍后再切换 DUDA/CORVEX 平台。");
        return false;
    }
    logDiagnostics(toCompat, QStringLiteral("request"), QString());
    // Checked only on the way out; the way back is not blocked by a modal dialog.
    if (toCompat && QApplication::activeModalWidget()) {
        if (errorText)
            *errorText = QStringLiteral("当前有模态对话框，关闭后才能切换 DUDA/CORVEX 平台。");
        logDiagnostics(toCompat, QStringLiteral("blocked"), QStringLiteral("active-modal-widget"));
        return false;
    }
    // Read once and passed on, so that one switch shows and restores the signal projection by the
    // same answer, even if the simulation stops halfway.
    const bool simulationIsActive = simulationActive();
    if (simulationIsActive)
        logDiagnostics(toCompat, QStringLiteral("signal-projection-kept"), QStringLiteral("simulation-active"));
    neutralizeManualDrive();
    return toCompat ? switchToCompat(simulationIsActive, errorText) : returnFromCompat(simulationIsActive, errorText);
}

bool TrovaAutoPlatformSwitch::switchToCompat(bool simulationIsActive, QString *errorText)
{
    const auto fail = [errorText](const QString &text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    QString error;
    if (!mLink.ensureHost(&error))
        return fail(error);
    // Comes before the projection and the canvas, so a failure here has nothing to undo.
    if (mShell && !mShell->setTaskbarEntryVisible(false, &error))
        return fail(error);
    // The taskbar entry is the only step done so far, so it alone is put back.
    if (!simulationIsActive && !runSignalProjectionCommand(Command::SceneSignalShowNetwork, &error)) {
        if (mShell)
            mShell->setTaskbarEntryVisible(true, nullptr);
        return fail(error);
    }
    // Here both earlier steps are undone. A failure of the undoing is appended to the first error
    // and does not replace it, so the cause stays at the front of the text.
    if (!mCanvas.restore(&error)) {
        QString restoreError;
        if (!simulationIsActive && !runSignalProjectionCommand(Command::SceneSignalRestoreAuto, &restoreError))
            error += QStringLiteral("；DUDA 场景信号配时恢复失败：") + restoreError;
        if (mShell && !mShell->setTaskbarEntryVisible(true, &restoreError))
            error += QStringLiteral("；恢复任务栏入口失败：") + restoreError;
        return fail(error);
    }

    // Past this point nothing reports failure, so the changes below need no way back.
    mSession.stopRefresh();
    // ensureHost returns early for a window that was already there, so the filter and the shortcut
    // are made sure of here.
    mLink.attach();
    // Must come before showHostWindow, which hides the shell window and so changes what would be
    // saved.
    mCanvas.saveShellPlacement();
    mLink.setStage(TrovaAutoHostLink::Stage::CompatibilityWindow);
    // Both properties are set before the window is shown, so its event handling already sees the
    // new role.
    mLink.host()->setProperty(HostProperty::HiddenHost, false);
    mLink.host()->setProperty(HostProperty::CompatVisible, true);
    showHostWindow();
    logDiagnostics(true, QStringLiteral("switched-to-corvex"), QString());
    qInfo("TROVA DUDA switched to real CORVEX compatible window.");
    return true;
}

// Maximised the first time, later as the user left it.
void TrovaAutoPlatformSwitch::showHostWindow()
{
    QWidget *host = mLink.window();
    if (host) {
        // The stored state can carry several flags, hence the bit tests. Maximised and active
        // gives maximised; full screen wins over maximised; a window that was only minimised comes
        // back normal, not minimised.
        Qt::WindowState state = Qt::WindowMaximized;
        if (mHostPlacement) {
            if (mHostPlacement->state & Qt::WindowFullScreen)
                state = Qt::WindowFullScreen;
            else if (!(mHostPlacement->state & Qt::WindowMaximized))
                state = Qt::WindowNoState;
        }
        host->setWindowState(state | Qt::WindowActive);
        // Only a normal window gets its old rectangle; for the other states the size follows from
        // the screen.
        if (state == Qt::WindowNoState && mHostPlacement && mHostPlacement->geometry.isValid())
            host->setGeometry(mHostPlacement->geometry);
        host->show();
        host->raise();
        host->activateWindow();
    }
    // Hidden only after the host window is shown, so the user is not left without a window in
    // between.
    mCanvas.hideShellWindow();
    showReturnBar();
    if (host) {
        // Raised and activated a second time, because hiding the shell window and showing the bar
        // may have moved the focus.
        host->raise();
        host->activateWindow();
        if (QWindow *handle = host->windowHandle())
            handle->requestActivate();
    }
    // Without a window manager nothing keeps a tool window above its parent.
    if (mReturnBar && mReturnBar->isVisible())
        mReturnBar->raise();
}

// Puts the signal projection through a fixed round: back to the workbench's own settings, save,
// network projection, snapshot, back again. The file is thus written without the projection, and
// the snapshot is taken with it. While a simulation is active the whole round is left out, the
// save included.
bool TrovaAutoPlatformSwitch::returnFromCompat(bool simulationIsActive, QString *errorText)
{
    QStringList warnings;
    mNetworkSavedOnReturn = false;
    if (!mLink.host()) {
        warnings << QStringLiteral("CORVEX 兼容宿主不可用");
    } else {
        bool savedInHost = false;
        const QString path = networkToReturnTo(&savedInHost);
        // The only refusal in this path. It comes before the first change, so the user stays in
        // the host window and can save there.
        if (TrovaAutoHostCommands::isTemporaryNetwork(path)) {
            const QString text = QStringLiteral("请先保存路网，再切换到 TROVA DUDA。");
            QMessageBox::warning(mLink.window(), QStringLiteral("提示信息"), text, QMessageBox::Ok);
            if (errorText)
                *errorText = text;
            logDiagnostics(false, QStringLiteral("blocked"), QStringLiteral("temporary-network-not-saved-as-trova"));
            return false;
        }

        QString error;
        if (!simulationIsActive && !runSignalProjectionCommand(Command::SceneSignalRestoreAuto, &error))
            warn(&warnings, QStringLiteral("整理信控配置失败：%1").arg(error),
                 QStringLiteral("signal-projection-prepare-failed"));
        // A save the user made in the host window counts, so no second one follows.
        mNetworkSavedOnReturn = savedInHost;
        if (!simulationIsActive && !savedInHost) {
            // The stage still names the compatibility window, so run neither hands the view over
            // nor takes it back; the canvas is attached further down.
            const TrovaAutoWorkspaceCommandResult saved = mCommands.run(QLatin1String(Command::FileSaveNet), {});
            mNetworkSavedOnReturn = saved.success;
            if (!saved.success)
                warn(&warnings, QStringLiteral("自动保存路网失败：%1").arg(saved.message),
                     QStringLiteral("auto-save-failed"));
        }
        if (!simulationIsActive && !runSignalProjectionCommand(Command::SceneSignalShowNetwork, &error))
            warn(&warnings, QStringLiteral("刷新路网信控快照失败：%1").arg(error),
                 QStringLiteral("network-projection-failed"));

        // Read while the window is still shown as the user left it; the next switch out restores
        // it from here.
        if (const QWidget *host = mLink.window())
            mHostPlacement = HostPlacement{host->geometry(), host->windowState()};
        followHostProject(path, &warnings);

        if (mShell && !mShell->setTaskbarEntryVisible(true, &error))
            warn(&warnings, QStringLiteral("恢复任务栏入口失败：%1").arg(error),
                 QStringLiteral("taskbar-restore-failed"));
        if (!simulationIsActive && !runSignalProjectionCommand(Command::SceneSignalRestoreAuto, &error))
            warn(&warnings, QStringLiteral("恢复 DUDA 信控配置失败：%1").arg(error),
                 QStringLiteral("signal-restore-failed"));
        if (!mCanvas.attach(&error))
            warn(&warnings, QStringLiteral("恢复原生画布失败：%1").arg(error), QStringLiteral("canvas-attach-failed"));
    }

    // Changed before the window is hidden, so the Hide event that follows already finds the
    // workbench in front.
    mLink.setStage(TrovaAutoHostLink::Stage::Workbench);
    hideHostWindow();
    mCanvas.restoreShellWindow();
    mSession.startRefresh();
    if (errorText)
        *errorText = warnings.join(QStringLiteral("；"));
    logDiagnostics(false, QStringLiteral("switched-to-auto"), warnings.join(QStringLiteral(" | ")));
    qInfo("TROVA DUDA restored from CORVEX compatible window. warnings=%s",
          qUtf8Printable(warnings.join(QStringLiteral(" | "))));
    return true;
}

// Resolves a temporary session path to the file the user saved from the host window. With "a.tmp"
// in the session and an existing "b.trova" reported as the last save, the return goes on with
// "b.trova"; with a missing file or another suffix it stays "a.tmp" and the caller blocks. The
// flag is written only when true, so it must start as false, and the host must exist.
QString TrovaAutoPlatformSwitch::networkToReturnTo(bool *savedInHost)
{
    const QString path = mSession.projectPath();
    const QObject *host = mLink.host();
    if (!TrovaAutoHostCommands::isTemporaryNetwork(path) || !host->property(HostProperty::LastSaveSucceeded).toBool())
        return path;
    const QFileInfo saved(host->property(HostProperty::LastSavedNetFile).toString().trimmed());
    if (!saved.exists() || !saved.isFile() || saved.suffix().compare(QLatin1String("trova"), Qt::CaseInsensitive) != 0)
        return path;
    *savedInHost = true;
    logDiagnostics(false, QStringLiteral("native-save-detected"), saved.absoluteFilePath());
    return saved.absoluteFilePath();
}

// The host's current project becomes the workbench's: another session
// starts the snapshot count anew, and a change of session or path is
// announced before the snapshot.
void TrovaAutoPlatformSwitch::followHostProject(const QString &path, QStringList *warnings)
{
    TrovaAutoWorkspaceSnapshot snapshot = mSession.take(path, QLatin1String(RefreshReason::PlatformReturn));
    const QString reported = snapshot.reportedNetPath();
    // Both early exits leave the session's path, token and stored snapshot as they were.
    if (!snapshot.valid) {
        warn(warnings,
             snapshot.errorText.isEmpty() ? QStringLiteral("无法读取当前 CORVEX 项目快照") : snapshot.errorText,
             QStringLiteral("snapshot-invalid"));
        return;
    }
    if (reported.isEmpty()) {
        warn(warnings, QStringLiteral("当前 CORVEX 会话未报告项目路径"), QStringLiteral("project-path-empty"));
        return;
    }
    const QString absolute = QFileInfo(reported).absoluteFilePath();
    // Both comparisons must be made before the session takes over the new values. A new name in
    // the same session gives pathChanged alone: the overlays and the count stay, and the signal
    // carries sessionChanged false.
    const bool sameSession = mSession.knownSessionToken() == snapshot.projectSessionToken;
    const bool pathChanged = absolute != mSession.projectPath();
    if (!sameSession) {
        mSession.restartCount();
        mCanvas.clearOverlays();
    }
    mSession.setProjectPath(absolute);
    mSession.setKnownSessionToken(snapshot.projectSessionToken);
    snapshot.projectPath = absolute;
    // Stored before the signal and announced after it, so a listener to the identity change
    // already finds the matching snapshot in the session.
    mSession.store(snapshot);
    if (!sameSession || pathChanged)
        emit projectIdentityChanged(absolute, !sameSession);
    mSession.announce();
}

void TrovaAutoPlatformSwitch::hideHostWindow()
{
    if (mReturnBar)
        mReturnBar->hide();
    QObject *host = mLink.host();
    if (!host)
        return;
    // The roles are swapped back before the hide, the mirror of what switchToCompat does before
    // the show.
    host->setProperty(HostProperty::HiddenHost, true);
    host->setProperty(HostProperty::CompatVisible, false);
    if (QWidget *window = mLink.window())
        window->hide();
}

// The text is for the user and joins the list; the detail goes to the log only.
void TrovaAutoPlatformSwitch::warn(QStringList *warnings, const QString &text, const QString &detail) const
{
    *warnings << text;
    logDiagnostics(false, QStringLiteral("return-warning"), detail);
}

bool TrovaAutoPlatformSwitch::simulationActive() const
{
    bool active = false;
    // A host that gives no runtime state counts as having no simulation, so the projection
    // commands and the save are then carried out.
    return mLink.querySimulationActive(&active) && active;
}

// Goes straight to the link instead of through TrovaAutoHostCommands, so it starts no refresh,
// publishes no snapshot and moves no view. False covers both a missing member and an answer
// without success; only the error text tells them apart.
bool TrovaAutoPlatformSwitch::runSignalProjectionCommand(const char *command, QString *errorText)
{
    QVariantMap answer;
    const bool invoked = mLink.invokeCommand(QLatin1String(command), {}, &answer);
    if (invoked && answer.value(QLatin1String(Answer::Success)).toBool())
        return true;
    if (errorText)
        *errorText = invoked ? answer.value(QLatin1String(Answer::Message)).toString()
                             : QStringLiteral("隐藏 TROVA 宿主未提供信控投影切换命令。");
    return false;
}

void TrovaAutoPlatformSwitch::neutralizeManualDrive()
{
    if (!mLink.host())
        return;
    QVariantMap answer;
    // Only a failed call is logged; the answer is not looked at and the switch goes on either way.
    if (!mLink.invokeCommand(QLatin1String(Command::ManualDriveNeutralize), {}, &answer))
        qWarning("TROVA DUDA cannot neutralize manual drive while switching platform.");
}

void TrovaAutoPlatformSwitch::showReturnBar()
{
    QWidget *host = mLink.window();
    // Built on the first switch and kept for later ones, as a child of the host window.
    if (!mReturnBar && host) {
        mReturnBar = new TrovaAutoReturnBar(host);
        connect(mReturnBar, &TrovaAutoReturnBar::returnRequested, this,
                &TrovaAutoPlatformSwitch::returnToAutoRequested);
    }
    if (!mReturnBar)
        return;
    mReturnBar->placeOnHostWindow();
    // With the application in the background the bar stays hidden; handleApplicationStateChanged
    // shows it once the user comes back.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
        mReturnBar->hide();
        return;
    }
    mReturnBar->applyTheme(qApp->property("trovaAutoLightTheme").toBool());
    mReturnBar->show();
    mReturnBar->raise();
}

void TrovaAutoPlatformSwitch::closeReturnBar()
{
    if (!mReturnBar)
        return;
    mReturnBar->hide();
    delete mReturnBar.data();
}

// Acts without looking at the stage, so the caller must not forward the Hide that hideHostWindow
// causes, or returning to the workbench would quit the application.
void TrovaAutoPlatformSwitch::handleHostEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Hide:
        // Minimising sends a Hide from the window system too: only a window
        // that was closed or hidden by the program ends the application.
        if (event->spontaneous())
            break;
        qInfo("TROVA DUDA exits after the CORVEX compatibility window closed.");
        QCoreApplication::quit();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::WindowStateChange:
        if (mReturnBar)
            mReturnBar->placeOnHostWindow();
        break;
    default:
        break;
    }
}

void TrovaAutoPlatformSwitch::handleApplicationStateChanged(Qt::ApplicationState state)
{
    if (!mReturnBar)
        return;
    // The stage is tested only for showing: activating the application with the workbench in front
    // must not bring up the bar, while hiding it is right in every stage.
    if (state == Qt::ApplicationActive && mLink.stage() == TrovaAutoHostLink::Stage::CompatibilityWindow) {
        mReturnBar->placeOnHostWindow();
        mReturnBar->show();
        mReturnBar->raise();
    } else if (state != Qt::ApplicationActive) {
        mReturnBar->hide();
    }
}

void TrovaAutoPlatformSwitch::logDiagnostics(bool toCompat, const QString &stage, const QString &detail) const
{
    const QWidget *host = mLink.window();
    const TrovaAutoShellSurface *shell = mShell.get();
    const QWidget *shellWidget = mShell.widget();
    const QWidget *active = QApplication::activeWindow();
    const QString none = QStringLiteral("none");
    const bool compat = mLink.stage() == TrovaAutoHostLink::Stage::CompatibilityWindow;
    // One arg call fills all places in a single pass, so a window title or detail that contains
    // "%1" is not replaced in turn. The host state is a sum of flags in hexadecimal: maximised (2)
    // and active (8) reads 0xa.
    TrovaAutoLogger::log(
        TrovaAutoLogLevel::Debug, QStringLiteral("ui.platform"),
        QStringLiteral("stage=%1 requestVisible=%2 compatVisible=%3 trovaVisible=%4 trovaState=0x%5 autoVisible=%6 "
                       "autoState=%7 autoOpacity=%8 activeWindow=%9 detail=%10")
            .arg(stage, TrovaAutoLogFlag::digit(toCompat), TrovaAutoLogFlag::digit(compat),
                 TrovaAutoLogFlag::digit(host && host->isVisible()),
                 host ? QString::number(int(host->windowState()), 16) : none,
                 TrovaAutoLogFlag::digit(shellWidget && shellWidget->isVisible()),
                 shell ? QString::number(shell->visibility()) : none,
                 shellWidget ? QString::number(shellWidget->windowOpacity(), 'f', 1) : none, active ? active->windowTitle() : none,
                 detail));
}
