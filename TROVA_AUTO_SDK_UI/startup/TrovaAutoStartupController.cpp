/*
 * Takes the start page from its home state through opening to the ready workspace. The command
 * line, the file dialog, the recent rows and the new-project entry all end in showOpening, which
 * raises the busy flag and turns down a second opening. After a short timer the finishing step
 * calls the project service, then either goes back to the home state with an error or updates the
 * project index and announces the project. Catalogue loading may be deferred, and startup
 * arguments that arrive before it are kept until it has run.
 */
#include "TrovaAutoStartupController.h"

#include "TrovaAutoDemoCatalog.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoPathKind.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoProjectRowKeys.h"
#include "TrovaAutoWorkspacePaths.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QtMath>

#include <utility>

using namespace TrovaAutoHostProtocol;

namespace {

const QString kCreateFailedStatus = QStringLiteral("创建失败，等待用户重新选择入口");
const QString kStartupHome = QStringLiteral("StartupHome");
const QString kProjectOpening = QStringLiteral("ProjectOpening");
const QString kWorkspaceReady = QStringLiteral("WorkspaceReady");
// Long enough for the start page to draw its opening state before the host
// call blocks the event loop.
constexpr int kOpeningDelayMs = 80;

QString showFileDialog(const QString &caption, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(nullptr, caption, folder, filter);
}

} // namespace

const QString TrovaAutoStartupController::OpenFailedStatus = QStringLiteral("打开失败，等待用户重新选择入口");

TrovaAutoStartupController::TrovaAutoStartupController(QObject *parent, CatalogLoading loading)
    : QObject(parent)
    , mFileChooser(showFileDialog)
{
    // With immediate loading the catalogue signal is emitted inside the constructor, before anyone
    // can connect to it, so users of the object must read the catalogues once themselves.
    if (loading == CatalogLoading::Immediate)
        loadDeferredCatalogs();
}

TrovaAutoStartupController::~TrovaAutoStartupController() = default;

void TrovaAutoStartupController::setProjectService(TrovaAutoProjectOpenService *service)
{
    // Connecting the same service twice would run each handler twice per signal.
    if (service == mProjectService)
        return;
    // Without this the former service, if still alive, would go on updating the index.
    if (mProjectService)
        disconnect(mProjectService, nullptr, this, nullptr);
    mProjectService = service;
    if (!service)
        return;
    connect(service, &TrovaAutoProjectOpenService::projectIdentityChanged, this, [this](const QString &projectPath) {
        updateProjectIndex(projectPath, mProjectService->currentSnapshot(), true);
    });
    connect(service, &TrovaAutoProjectOpenService::workspaceSnapshotRefreshed, this,
            [this](const TrovaAutoWorkspaceSnapshot &snapshot) {
                // The periodic runtime refresh carries nothing for the index.
                if (!snapshot.valid || snapshot.runtimeRefresh)
                    return;
                updateProjectIndex(snapshot.reportedNetPath(), snapshot, false);
            });
}

// chooseLocalFile calls the chooser without testing it, so it must be callable. An empty answer
// from it means the user cancelled.
void TrovaAutoStartupController::setFileChooser(FileChooser chooser)
{
    mFileChooser = std::move(chooser);
}

// Rounds the refresh rate to the nearest whole number and keeps it within 1 to 1000: 59.94 becomes
// floor(60.44) = 60, 0 becomes 1 and 1500 becomes 1000. Without a screen the rate is ignored and
// the result is 60.
int TrovaAutoStartupController::simulationAccuracy(bool hasScreen, qreal refreshRate)
{
    if (!hasScreen)
        return 60;
    const qreal rounded = qFloor(refreshRate + 0.5);
    // Also true for a rate that is not a number.
    if (!(rounded >= 1))
        return 1;
    return rounded > 1000 ? 1000 : int(rounded);
}

void TrovaAutoStartupController::loadDeferredCatalogs()
{
    if (mCatalogsLoaded)
        return;
    // Set before the refresh, so that a handler of the catalogue signal calling back in returns at
    // once, and so that openStartupArguments below no longer defers.
    mCatalogsLoaded = true;
    refreshProjectCatalogs();
    // The stored arguments are taken out as they are used, so they are opened once at most.
    const QStringList arguments = std::exchange(mDeferredArguments, {});
    if (!arguments.isEmpty())
        openStartupArguments(arguments);
}

void TrovaAutoStartupController::openStartupArguments(const QStringList &arguments)
{
    if (!mCatalogsLoaded) {
        // A later call before loading replaces the stored arguments instead of adding to them.
        mDeferredArguments = arguments;
        return;
    }
    // Index 0 is the program itself. The first argument that is neither blank nor an option is
    // used and the rest ignored: from "app", "--x", "a.trova", "b.trova" only a.trova is opened.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString argument = arguments.at(i).trimmed();
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        const QFileInfo file(argument);
        const QString suffix = file.suffix().toLower();
        // Runs from the event loop, after the caller has returned; with this object as context the
        // call is dropped if the object is destroyed first.
        QTimer::singleShot(0, this, [this, file, suffix] { openCommandLineProject(file, suffix); });
        return;
    }
}

// Checks the suffix, then existence, then the kind of path, so each refusal can name its exact
// cause. The suffix arrives in lower case, which lets "A.TROVA" through, while the message shows
// it as typed.
void TrovaAutoStartupController::openCommandLineProject(const QFileInfo &file, const QString &suffix)
{
    if (suffix != QLatin1String("trova")) {
        const QString shown = file.suffix().isEmpty() ? QStringLiteral("无扩展名") : file.suffix();
        refuseOpen(QStringLiteral("命令行项目格式未接入：%1；当前只支持 .trova。").arg(shown), OpenFailedStatus);
        return;
    }
    const QString path = file.absoluteFilePath();
    if (!file.exists()) {
        refuseOpen(QStringLiteral("命令行项目文件不存在：%1").arg(path), OpenFailedStatus);
        return;
    }
    const QString kind = nonRegularPathKind(path);
    if (!kind.isEmpty()) {
        refuseOpen(QStringLiteral("命令行项目路径是%1，不是项目文件：%2").arg(kind, path), OpenFailedStatus);
        return;
    }
    beginProjectOpening(path, file.fileName(), QStringLiteral("正在打开命令行项目"));
}

void TrovaAutoStartupController::chooseLocalFile()
{
    // The last folder may have been deleted or unmounted since; the dialog then starts in the
    // runtime directory, or in the program folder when that property is empty.
    QString folder = mLastLocalFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        const QString runtime = qApp ? qApp->property(TrovaAutoHostProtocol::ApplicationProperty::RuntimeDirectory).toString() : QString();
        folder = runtime.isEmpty() ? QCoreApplication::applicationDirPath() : runtime;
    }
    const QString chosen =
        mFileChooser(QStringLiteral("打开 TROVA DUDA 项目"), folder, QStringLiteral("TROVA DUDA 项目 (*.trova)"));
    if (chosen.isEmpty()) {
        setStatusText(QStringLiteral("已取消打开本地文件"));
        return;
    }
    const QFileInfo file(chosen);
    // Remembered as soon as a file is chosen, whether or not the opening then succeeds.
    mLastLocalFolder = file.absolutePath();
    beginProjectOpening(file.absoluteFilePath(), file.fileName(), QStringLiteral("正在打开本地项目文件"));
}

// The argument is used as the project's file path, not its title, and has to match a row of the
// recent list; other paths are refused.
void TrovaAutoStartupController::openRecentProject(const QString &projectName)
{
    const int index = findRecentRow(projectName);
    if (index < 0) {
        refuseOpen(QStringLiteral("本机项目索引中不存在所选项目，已拒绝打开。"), OpenFailedStatus);
        return;
    }
    // Read before any refresh, because the index is valid only for the rows as they stand now.
    const QString title = mRecentProjects.at(index).toMap().value(TrovaAutoProjectRowKeys::Title).toString();
    const QFileInfo file(projectName);
    // While the demos are not in step with the package, none of them opens,
    // whether its file is there or not.
    if (!mDemoCatalogReady && mDemoFileNames.contains(file.fileName(), Qt::CaseInsensitive)
        && QDir::cleanPath(file.absolutePath()).compare(QDir::cleanPath(demoDirectoryPath()), Qt::CaseInsensitive)
               == 0) {
        refuseOpen(mDemoCatalogText, QStringLiteral("范例同步失败，暂不能打开该范例"));
        return;
    }
    // A missing file may be a demo that can be restored. When the restore fails without a message
    // of its own, the general text about an invalid path is shown.
    if (!file.isFile()) {
        QString message;
        if (!restoreDemoForPath(projectName, &message)) {
            refuseOpen(message.isEmpty() ? QStringLiteral("最近项目路径已失效，请移除记录或重新选择本地文件。")
                                         : message,
                       OpenFailedStatus);
            return;
        }
        // The rows were built while the file was missing, so they are read again before opening.
        refreshProjectCatalogs();
    }
    beginProjectOpening(projectName, title, QStringLiteral("正在打开最近项目"));
}

void TrovaAutoStartupController::createNewProject()
{
    if (showOpening(QStringLiteral("新建路网项目"), QStringLiteral("正在创建 Corvex 空白路网")))
        QTimer::singleShot(kOpeningDelayMs, this, &TrovaAutoStartupController::finishNewProject);
}

void TrovaAutoStartupController::clearError()
{
    setErrorText(QString());
}

// Signals once, after both parts are reloaded, so a handler does not see new demos beside an old
// index.
void TrovaAutoStartupController::refreshProjectCatalogs()
{
    reloadDemoCatalog();
    loadProjectIndex();
    emit projectCatalogChanged();
}

void TrovaAutoStartupController::beginProjectOpening(const QString &path, const QString &displayName,
                                                     const QString &statusText)
{
    // The strings are captured by value because the caller's references may be gone when the timer
    // fires.
    if (showOpening(displayName, statusText))
        QTimer::singleShot(kOpeningDelayMs, this,
                           [this, path, displayName] { finishProjectOpening(path, displayName); });
}

// Returns false and changes nothing while an opening is under way. On true the caller must
// schedule a finishing step, since only that lowers the busy flag again.
bool TrovaAutoStartupController::showOpening(const QString &displayName, const QString &statusText)
{
    if (mBusy)
        return false;
    setErrorText(QString());
    setPendingProjectName(displayName);
    setStartupState(kProjectOpening);
    setStatusText(statusText);
    setBusy(true);
    return true;
}

// Each path through this step lowers the busy flag before it changes state or emits a result, so a
// handler of those signals can start another opening.
void TrovaAutoStartupController::finishProjectOpening(const QString &path, const QString &displayName)
{
    const auto fail = [this](const QString &errorText) {
        setStartupState(kStartupHome);
        setErrorText(errorText);
        setStatusText(OpenFailedStatus);
    };
    if (!mProjectService) {
        setBusy(false);
        fail(QStringLiteral("项目打开服务未初始化，无法进入工作台。"));
        return;
    }
    if (path.isEmpty()) {
        setBusy(false);
        fail(QStringLiteral("入口“%1”尚未绑定真实项目路径或新建链路，不能伪造打开成功。").arg(displayName));
        return;
    }
    const TrovaAutoProjectOpenResult result = mProjectService->openProject(path);
    setBusy(false);
    if (!result.ok) {
        fail(result.errorText);
        return;
    }
    setErrorText(QString());
    // Avoids doubling the word for network: "东区路网.trova" gives "东区路网打开成功", while "demo.trova"
    // gives "demo路网打开成功". The name comes from the path the service reports, not the one requested.
    const QString name = QFileInfo(result.projectPath).completeBaseName();
    setStatusText(name.endsWith(QStringLiteral("路网")) ? QStringLiteral("%1打开成功").arg(name)
                                                        : QStringLiteral("%1路网打开成功").arg(name));
    // State, status and index are settled before projectOpened is emitted, so its handlers find
    // the controller ready.
    setStartupState(kWorkspaceReady);
    updateProjectIndex(result.projectPath, mProjectService->currentSnapshot(), true);
    emit projectOpened(result.projectPath);
}

void TrovaAutoStartupController::finishNewProject()
{
    const auto fail = [this](const QString &errorText) {
        setStartupState(kStartupHome);
        setErrorText(errorText);
        setStatusText(kCreateFailedStatus);
    };
    if (!mProjectService) {
        setBusy(false);
        fail(QStringLiteral("项目打开服务未初始化，无法创建新路网。"));
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The 0 for a missing screen is only a filler; simulationAccuracy looks at the flag first and
    // returns 60.
    const QVariantMap payload{{QLatin1String(Payload::SimulationAccuracy),
                               simulationAccuracy(screen != nullptr, screen ? screen->refreshRate() : 0)}};
    const TrovaAutoWorkspaceCommandResult result =
        mProjectService->runWorkspaceCommand(QLatin1String(Command::FileNewNet), payload);
    setBusy(false);
    if (!result.success) {
        fail(result.message);
        return;
    }
    // Success without a path still counts as a failure: there would be nothing to index or
    // announce, so the page goes back to its home state.
    const QString path = result.data.value(QLatin1String(AnswerData::ProjectPath)).toString();
    if (path.isEmpty()) {
        fail(QStringLiteral("Corvex 已返回成功，但未提供新路网路径。"));
        return;
    }
    setErrorText(QString());
    setStatusText(QStringLiteral("新建路网成功：") + QFileInfo(path).fileName());
    setStartupState(kWorkspaceReady);
    updateProjectIndex(path, mProjectService->currentSnapshot(), true);
    // The general signal goes first, so a handler of newProjectCreated can rely on the project
    // having been announced.
    emit projectOpened(path);
    emit newProjectCreated();
}

// For requests turned down before showOpening: it leaves the startup state and the busy flag
// alone, and also logs the error as a warning.
void TrovaAutoStartupController::refuseOpen(const QString &errorText, const QString &statusText)
{
    setErrorText(errorText);
    setStatusText(statusText);
    TrovaAutoLogger::log(TrovaAutoLogLevel::Warning, QStringLiteral("project.catalog"), errorText);
}

// Like the setters below, stores the value before emitting, so handlers read the new one, and
// stays silent when nothing changed.
void TrovaAutoStartupController::setBusy(bool busy)
{
    if (mBusy == busy)
        return;
    mBusy = busy;
    emit busyChanged();
}

// The callers here pass one of the three state names defined at the top; the comparison is by
// exact text.
void TrovaAutoStartupController::setStartupState(const QString &state)
{
    if (mStartupState == state)
        return;
    mStartupState = state;
    emit startupStateChanged();
}

// An empty text means no error, so clearing twice emits one signal at most.
void TrovaAutoStartupController::setErrorText(const QString &text)
{
    if (mErrorText == text)
        return;
    mErrorText = text;
    emit errorTextChanged();
}

void TrovaAutoStartupController::setStatusText(const QString &text)
{
    if (mStatusText == text)
        return;
    mStatusText = text;
    emit statusTextChanged();
}

// The finishing steps do not clear the name, so it keeps the last opening's value until the next
// one starts.
void TrovaAutoStartupController::setPendingProjectName(const QString &name)
{
    if (mPendingProjectName == name)
        return;
    mPendingProjectName = name;
    emit pendingProjectNameChanged();
}
