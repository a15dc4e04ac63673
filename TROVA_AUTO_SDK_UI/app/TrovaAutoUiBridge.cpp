/*
 * Joins the project-open service to the start-up, workspace, canvas and update controllers, and
 * serves QML's small requests. The constructor makes the connections first, so refreshed snapshots
 * and project changes travel as signals from the service to the workspace and canvas. A shell
 * window is lent later through setShellWindow(); until then the native canvas calls do nothing or
 * return empty text. Start-up work runs at once or waits for settleStartup(), with mStartupSettled
 * telling which state holds. Teardown goes through clearShutdownCaches() for the cached project
 * data and shutdown() for the service.
 */
#include "TrovaAutoUiBridge.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLoggingSettings.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoShellWindow.h"
#include "TrovaAutoWorkspaceConfiguration.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>

#include <utility>

namespace {

// Writes the message twice, at Debug and at the given level: a failed capture leaves one Debug and
// one Warning line with the same text.
void logCanvasDialog(TrovaAutoLogLevel secondLevel, const QString &message)
{
    const QString category = QStringLiteral("canvas.dialog");
    TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, category, message);
    TrovaAutoLogger::log(secondLevel, category, message);
}

} // namespace

// With Immediate work mStartupSettled starts out true, so a later settleStartup() returns at once
// and setStartupArguments() checks the release notes itself.
TrovaAutoUiBridge::TrovaAutoUiBridge(QObject *parent, QObject *host, StartupWork work)
    : QObject(parent)
    , mProjectOpenService(nullptr, host)
    , mStartupController(nullptr, work == StartupWork::Immediate
                                      ? TrovaAutoStartupController::CatalogLoading::Immediate
                                      : TrovaAutoStartupController::CatalogLoading::Deferred)
    , mStartupSettled(work == StartupWork::Immediate)
{
    // The member controllers are already constructed here, so anything their constructors log
    // comes before this call.
    applyLoggingConfig();

    mStartupController.setProjectService(&mProjectOpenService);
    mWorkspaceController.setProjectOpenService(&mProjectOpenService);
    mWorkspaceController.setCanvasController(&mCanvasController);

    connect(&mStartupController, &TrovaAutoStartupController::newProjectCreated, &mWorkspaceController,
            [this] { mWorkspaceController.setActivePlatform(QStringLiteral("CorvexCompatActive")); });
    // Direct connections run in the order they were made, so the workspace takes a refreshed
    // snapshot before the canvas does. Swapping these two connects would reverse that.
    connect(&mProjectOpenService, &TrovaAutoProjectOpenService::workspaceSnapshotRefreshed, &mWorkspaceController,
            &TrovaAutoWorkspaceController::refreshFromWorkspaceSnapshot);
    connect(&mProjectOpenService, &TrovaAutoProjectOpenService::workspaceSnapshotRefreshed, &mCanvasController,
            &TrovaAutoCanvasController::applyRefreshedSnapshot);
    connect(&mProjectOpenService, &TrovaAutoProjectOpenService::projectIdentityChanged, &mWorkspaceController,
            [this](const QString &projectPath, bool sessionChanged) {
                // A changed session counts as a switch to another project; without one the same
                // session merely has a refreshed identity, and the workspace gets the lighter
                // notice.
                if (sessionChanged)
                    mWorkspaceController.handleProjectSwitched(projectPath);
                else
                    mWorkspaceController.handleProjectIdentityRefreshed(projectPath);
            });
    connect(&mProjectOpenService, &TrovaAutoProjectOpenService::returnToAutoRequested, &mWorkspaceController,
            [this] { mWorkspaceController.setActivePlatform(QStringLiteral("AutoActive")); });
    connect(&mProjectOpenService, &TrovaAutoProjectOpenService::platformToggleRequested, &mWorkspaceController,
            &TrovaAutoWorkspaceController::togglePlatform);
    connect(&mCanvasController, &TrovaAutoCanvasController::routeCommitRequested, &mWorkspaceController,
            &TrovaAutoWorkspaceController::commitRouteDraft);
    connect(&mCanvasController, &TrovaAutoCanvasController::triggerPointRequested, &mWorkspaceController,
            &TrovaAutoWorkspaceController::createTriggerAtCanvasPoint);
    connect(&mStartupController, &TrovaAutoStartupController::projectOpened, this,
            &TrovaAutoUiBridge::handleStartupProjectOpened);

    // The continuous-scene switch of "软件配置" holds from one start to the
    // next.
    mWorkspaceController.setContinuousSceneFeatureEnabled(TrovaAutoWorkspaceConfiguration::storedContinuousScenes());
    // Connected after the stored value has been applied, so restoring the switch at start does not
    // write it straight back.
    connect(&mWorkspaceController, &TrovaAutoWorkspaceController::continuousSceneFeatureEnabledChanged, this, [this] {
        TrovaAutoWorkspaceConfiguration::storeContinuousScenes(mWorkspaceController.continuousSceneFeatureEnabled());
    });
}

// Members are destroyed in reverse order of declaration, so the project-open service, whose
// address was given to the start-up and workspace controllers, outlives them both. Keep it
// declared first.
TrovaAutoUiBridge::~TrovaAutoUiBridge() = default;

QString TrovaAutoUiBridge::productName() const
{
    return QStringLiteral("TROVA DUDA");
}

QString TrovaAutoUiBridge::applicationVersion() const
{
    return QCoreApplication::applicationVersion();
}

void TrovaAutoUiBridge::setLightTheme(bool lightTheme)
{
    // An unchanged value stops here: no property write, no shell update, no signal. As mLightTheme
    // begins as false, a first call with false also leaves the application property untouched.
    if (mLightTheme == lightTheme)
        return;
    mLightTheme = lightTheme;
    qApp->setProperty("trovaAutoLightTheme", lightTheme);
    if (mShellWindow)
        mShellWindow->applyTheme(lightTheme);
    emit lightThemeChanged();
}

void TrovaAutoUiBridge::setShellWindow(TrovaAutoShellWindow *shell)
{
    mShellWindow = shell;
    // A null shell takes the canvas host and the window back from both users, so neither keeps a
    // pointer into a shell that is going away. The bridge's own pointer is a QPointer and does not
    // own the window.
    if (!shell) {
        mCanvasController.setNativeCanvasHost(nullptr);
        mProjectOpenService.setAutoShellWindow(nullptr);
        return;
    }
    mCanvasController.setNativeCanvasHost(shell->nativeCanvasHost());
    mProjectOpenService.setAutoShellWindow(shell);
    // Catches up with a theme chosen before there was a shell, which setLightTheme() could not
    // pass on.
    shell->applyTheme(mLightTheme);
    // Qt::UniqueConnection keeps a second call with the same shell from relaying each shortcut
    // twice.
    if (TrovaAutoNativeCanvasHost *canvasHost = shell->nativeCanvasHost())
        connect(canvasHost, &TrovaAutoNativeCanvasHost::globalShortcutRequested, this,
                &TrovaAutoUiBridge::relayNativeShortcut, Qt::UniqueConnection);
}

void TrovaAutoUiBridge::setStartupArguments(const QStringList &arguments)
{
    mStartupController.openStartupArguments(arguments);
    // While start-up is held back the check is just noted, and settleStartup() makes it. Once
    // settled, it runs here directly.
    if (mStartupSettled)
        checkReleaseNotes();
    else
        mReleaseNotesCheckPending = true;
}

void TrovaAutoUiBridge::settleStartup()
{
    if (mStartupSettled)
        return;
    // Set before the work below, so a nested call during the catalog load returns at once instead
    // of loading again.
    mStartupSettled = true;
    // The command-line project is queued by the catalog load and opens after
    // the release notes are checked, as without deferral.
    mStartupController.loadDeferredCatalogs();
    // Reads and clears the flag in one step. If no arguments have arrived yet it is false, and
    // setStartupArguments() will make the check when it is called.
    if (std::exchange(mReleaseNotesCheckPending, false))
        checkReleaseNotes();
    emit startupSettledChanged();
}

void TrovaAutoUiBridge::checkReleaseNotes()
{
    // Tests that the property exists, not what it holds: an empty value still counts as present
    // and leaves the update controller alone.
    if (!qApp->dynamicPropertyNames().contains(TrovaAutoHostProtocol::ApplicationProperty::RuntimeDirectory))
        mUpdateController.markUpdatesDisabled();
}

// Clears the canvas first, then the workspace, then the service's snapshot. Each step is bracketed
// by begin and end lines, so if teardown stops, the last begin without an end shows where.
void TrovaAutoUiBridge::clearShutdownCaches()
{
    const QString category = QStringLiteral("shutdown");
    TrovaAutoLogger::log(TrovaAutoLogLevel::Info, category, QStringLiteral("canvas-cache-clear-begin"));
    mCanvasController.clearCanvasCaches();
    TrovaAutoLogger::log(TrovaAutoLogLevel::Info, category, QStringLiteral("canvas-cache-clear-end"));
    TrovaAutoLogger::log(TrovaAutoLogLevel::Info, category, QStringLiteral("workspace-cache-clear-begin"));
    mWorkspaceController.clearProjectState();
    TrovaAutoLogger::log(TrovaAutoLogLevel::Info, category, QStringLiteral("workspace-cache-clear-end"));
    TrovaAutoLogger::log(TrovaAutoLogLevel::Info, category, QStringLiteral("project-snapshot-clear-begin"));
    mProjectOpenService.resetCurrentSnapshot();
    TrovaAutoLogger::log(TrovaAutoLogLevel::Info, category, QStringLiteral("project-snapshot-clear-end"));
}

bool TrovaAutoUiBridge::shutdown()
{
    return mProjectOpenService.shutdownProjectService();
}

// A rectangle that comes while no shell is set is dropped, not remembered.
void TrovaAutoUiBridge::updateNativeCanvasRect(double x, double y, double width, double height, bool visible)
{
    if (mShellWindow)
        mShellWindow->setNativeCanvasGeometry(QRectF(x, y, width, height), visible);
}

QString TrovaAutoUiBridge::captureNativeCanvasSnapshot()
{
    TrovaAutoNativeCanvasHost *canvasHost = mShellWindow ? mShellWindow->nativeCanvasHost() : nullptr;
    if (!canvasHost || !canvasHost->isVisible() || !canvasHost->hasGraphicsView()) {
        logCanvasDialog(TrovaAutoLogLevel::Warning, QStringLiteral("capture skipped: native canvas unavailable"));
        return {};
    }
    // The grab holds the screen's pixels, and QML draws a data URL one pixel
    // to a unit: on a scaled screen the picture would show the network at
    // another zoom. It is brought to the canvas's own size.
    QPixmap picture = canvasHost->grab();
    // QPixmap::size() counts device pixels: at a scale of 1.5 an 800x600 host is grabbed as
    // 1200x900 and brought back to 800x600 here. At a scale of 1 the sizes match and the smoothing
    // is skipped.
    if (!picture.isNull() && picture.size() != canvasHost->size())
        picture = picture.scaled(canvasHost->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    // The checks run left to right: an empty grab never opens the buffer, and nothing is encoded
    // unless the buffer is open.
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
        logCanvasDialog(TrovaAutoLogLevel::Warning, QStringLiteral("capture failed"));
        return {};
    }
    // The size logged is that of the PNG itself. Base64 turns 3 bytes into 4 characters, so 300000
    // bytes give a URL of about 400000 characters.
    logCanvasDialog(TrovaAutoLogLevel::Info, QStringLiteral("capture success: %1x%2, %3 bytes")
                                                 .arg(picture.width())
                                                 .arg(picture.height())
                                                 .arg(png.size()));
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

void TrovaAutoUiBridge::recordGlobalShortcut(const QString &shortcut, const QString &source)
{
    // Keeps an entry on one line whatever QML passes in. Each break character becomes a space, so
    // "\r\n" leaves two.
    const auto blankLineBreaks = [](QString text) {
        return text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    TrovaAutoLogger::log(
        TrovaAutoLogLevel::Debug, QStringLiteral("ui.shortcut"),
        QStringLiteral("shortcut=%1 source=%2").arg(blankLineBreaks(shortcut), blankLineBreaks(source)));
}

bool TrovaAutoUiBridge::copyTextToClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Trimming serves the test alone: text of blanks returns false and leaves the clipboard as it
    // was, while " a " is copied with its spaces.
    if (text.trimmed().isEmpty() || !clipboard)
        return false;
    clipboard->setText(text);
    return true;
}

bool TrovaAutoUiBridge::evaluationPendingForClose()
{
    return mProjectOpenService.evaluationPendingForClose();
}

void TrovaAutoUiBridge::relayNativeShortcut(const QString &shortcut)
{
    // Undo and redo go straight to the workspace and return before the signal, so QML does not get
    // them from here. Any other shortcut is passed on unchanged.
    if (shortcut == QLatin1String("undo") || shortcut == QLatin1String("redo")) {
        recordGlobalShortcut(shortcut, QStringLiteral("nativeCanvas"));
        mWorkspaceController.requestAutoHistoryCommand(shortcut);
        return;
    }
    emit globalShortcutRequested(shortcut);
}

void TrovaAutoUiBridge::handleStartupProjectOpened(const QString &projectPath)
{
    mWorkspaceController.handleProjectSwitched(projectPath);
    const TrovaAutoWorkspaceSnapshot snapshot = mProjectOpenService.currentSnapshot();
    // Valid data and a reported error are both finished results, and go to workspace and canvas
    // alike. Neither one means the project is still loading; the canvas then shows that state
    // until workspaceSnapshotRefreshed brings the result.
    if (snapshot.valid || !snapshot.errorText.isEmpty()) {
        mWorkspaceController.refreshFromWorkspaceSnapshot(snapshot);
        mCanvasController.setWorkspaceSnapshot(snapshot);
    } else {
        mCanvasController.beginWorkspaceLoading(projectPath);
    }
}
