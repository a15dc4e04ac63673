/*
 * Runs the host window: it holds the open network in a session, draws it through the scene and
 * view, and puts menus, dialogs and the workbench's calls on the same load, save and run paths. A
 * network that was read, generated or blank enters through adoptNetwork, which gives it to the
 * session and then redraws the scene. Reads, and saves without a plug-in, can run aside under a
 * hold on the command table, whose refusal text turns away other loads and saves meanwhile.
 * Loading and saving return an empty string on success, otherwise the reason. The first show opens
 * the workbench, which may borrow the view and hand it back.
 */
#include "HostMainWindow.h"

#include "HostAside.h"
#include "HostCommandServer.h"
#include "HostRunCommands.h"
#include "NewNetworkDialog.h"
#include "RoadNetFile.h"
#include "RoadNetInterfaces.h"
#include "RoadNetworkScene.h"
#include "RoadNetworkView.h"
#include "TrovaAutoHostProtocol.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace TrovaAutoHostProtocol;

namespace {

using ShowSdkWindow = bool (*)(QObject *host, const QString &startupArgument);

// The project named on the command line: the first argument that is no option.
QString startupArgument()
{
    // Index 0 is the program itself, so the search starts at 1. With the arguments "-x a b" the
    // result is "a"; with options alone it is empty.
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (!arguments.at(i).startsWith(QLatin1Char('-')))
            return arguments.at(i);
    }
    return {};
}

} // namespace

// The scene, the session and the view share one callbacks object, so a plug-in set or removed
// there changes for all of them at once.
HostMainWindow::HostMainWindow(const HostWindowConfig &config, QWidget *parent)
    : QMainWindow(parent)
    , mConfig(config)
    , mNetCallbacks(std::make_shared<NetCallbacks>())
    , mScene(std::make_unique<RoadNetworkScene>(mNetCallbacks))
    , mSession(mNetCallbacks)
{
    setObjectName(QStringLiteral("TrovaHostMainWindow"));
    setWindowTitle(QStringLiteral("Corvex"));
    mViewHolder = new QWidget(this);
    mViewLayout = new QVBoxLayout(mViewHolder);
    mViewLayout->setContentsMargins(0, 0, 0, 0);
    mView = new RoadNetworkView(mScene.get(), mViewHolder, mNetCallbacks);
    connect(mView, &RoadNetworkView::linkVertexDragged, this, &HostMainWindow::moveLinkVertex);
    connect(mView, &RoadNetworkView::linkDoubleClicked, this, &HostMainWindow::editLink);
    mViewLayout->addWidget(mView);
    mParts = std::make_unique<HostWindowParts>(this, mViewHolder);
    mStatusLabel = new QLabel(QStringLiteral("没有打开的路网"), this);
    statusBar()->addWidget(mStatusLabel, 1);
    // The server gets the window as its HostServerWindow interface, and the run signals connected
    // below come from the server, so it has to exist first.
    HostServerWindow &served = *this;
    mServer = std::make_unique<HostCommandServer>(mSession, served);
    HostRunCommands &runs = mServer->runs();
    connect(&runs, &HostRunCommands::frameShown, this, &HostMainWindow::showTraffic);
    connect(&runs, &HostRunCommands::trafficEnded, this, &HostMainWindow::endTraffic);
    connect(&runs, &HostRunCommands::runEnded, this, &HostMainWindow::runEnded);
    connect(&mSession, &HostSession::multiplierChanged, this, &HostMainWindow::checkSpeed);
    // An options map without this entry counts as true, so the areas stay shown unless they are
    // switched off explicitly.
    connect(&mSession, &HostSession::visualizationOptionsChanged, this, [this](const QVariantMap &options) {
        mScene->setObstacleAreasShown(
            options.value(QLatin1String(VisualizationOption::ObstacleAffectArea), true).toBool());
    });
    buildMenus();
    resize(1280, 800);
    // Nothing of the autonomous-driving model needs preparing here.
    setProperty(HostProperty::HiddenHostInitialized, true);
}

HostMainWindow::~HostMainWindow()
{
    // Nothing the window's parts do while they go reaches the plug-in.
    mNetCallbacks->setCustomerNet(nullptr);
    // The callbacks object is shared and may outlive this body, so its pointers are cleared rather
    // than left to its destruction.
    mNetCallbacks->setInterfaces(nullptr);
    // The view's vehicles are drawn from the run, which goes first.
    mScene->setVehicleDrawing(nullptr);
    qInfo("TROVA_WIN: main window closed");
}

void HostMainWindow::saveFromMenu(const QString &path)
{
    // An empty path means the user cancelled the file dialog; nothing is saved and no warning
    // appears.
    const QString error = path.isEmpty() ? QString() : saveNetwork(path);
    if (!error.isEmpty())
        QMessageBox::warning(this, QStringLiteral("保存路网"), error);
}

// The workbench hears of the user's choice.
QString HostMainWindow::chooseNetworkToOpen()
{
    // Starts in the folder of the open network. A network that has only a temporary path would
    // lead into the temp folder, so the home folder is used then.
    const QString start = mSession.isOpen() && !mSession.hasTemporaryPath()
                              ? QFileInfo(mSession.net().filePath()).absolutePath()
                              : QDir::homePath();
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开路网"), start, netFileFilter());
    if (!path.isEmpty())
        emit signalAutoOpenNetFileSelected();
    return path;
}

QString HostMainWindow::chooseSavePath()
{
    const QString start = mSession.hasTemporaryPath() ? QDir::homePath() : mSession.net().filePath();
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("路网另存为"), start, netFileFilter());
    // The suffix is added only when the name lacks it, whatever the case. With the suffix "net",
    // "road.NET" stays, "road" becomes "road.net" and "road.v2" becomes "road.v2.net".
    const QString suffix = mNetCallbacks->netFileSuffix();
    if (!path.isEmpty() && QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + suffix;
    return path;
}

QString HostMainWindow::loadNetwork(const QString &path)
{
    // Reads aside, so the window keeps answering while the file loads.
    return readNetwork(path, true);
}

// The plug-in hears of a load before it and after a load that succeeded.
// Read aside, the file is read off the window's thread, which answers the
// user meanwhile; the workbench's commands wait, and the network read is
// handed over once whole.
QString HostMainWindow::readNetwork(const QString &path, bool aside)
{
    // The window handles events during a read aside, so the user can ask for another load before
    // the first has returned. The flag refuses that one.
    if (mLoading)
        return QStringLiteral("正在打开另一个路网，请稍候。");
    // Work aside (a save, a trajectory read) reads the open network.
    const QString busy = mServer->table().heldRefusal();
    if (!busy.isEmpty())
        return busy;
    // Sent only after the refusals above, so a load turned away as busy is never announced to the
    // plug-in.
    mNetCallbacks->beforeLoadNet();
    // The file is read into a local network. If it fails, the open network, the scene and the view
    // stay as they were.
    TROVA_NET::RoadNet net;
    QString error;
    bool loaded = false;
    // Laid out for the view as it is read, unless a plug-in shapes it: the
    // plug-in answers on the window's thread.
    const bool plain = !mNetCallbacks->net();
    // Whether this layout was filled is kept in laidOut; otherwise the scene is given none and
    // lays the network out itself.
    RoadNetworkTiles::Layout layout;
    bool laidOut = false;
    // Captures the locals by reference, possibly on another thread, so they may be touched again
    // only after the run below has returned.
    const auto read = [&] {
        // A read started ahead by openWorkbench is used if it matches this path, and its failure
        // counts too: loaded stays false and the error is returned without a second attempt.
        if (mPrefetch.take(path, &net, &error, &loaded, &layout)) {
            laidOut = loaded;
            return;
        }
        loaded = TROVA_NET::RoadNetFile::load(path, net, &error);
        laidOut = loaded && plain;
        if (laidOut)
            layout = RoadNetworkTiles::plainLayout(net);
    };
    if (aside) {
        // Both guards end with this block, before the network is adopted, and also when an
        // exception leaves it.
        const QScopedValueRollback<bool> loading(mLoading, true);
        const HostCommandTable::Hold hold(mServer->table(), {}, QStringLiteral("正在打开路网，请稍候。"));
        HostAside::run(read);
    } else {
        read();
    }
    if (!loaded)
        return error;
    // Back on the window's thread, where the session and the scene's items may be changed.
    adoptNetwork(std::move(net), laidOut ? &layout : nullptr);
    mNetCallbacks->afterLoadNet();
    return {};
}

QString HostMainWindow::saveNetwork(const QString &path)
{
    // Not while work aside (an open, a trajectory read, another save) waits.
    const QString busy = mServer->table().heldRefusal();
    // Returns before any property is set, so the result of the last real save stays readable.
    if (!busy.isEmpty())
        return busy;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QString error;
    // Handed to the file writer, which can add the plug-in's own tables to the same database and
    // report why that failed.
    const auto plugInTables = [this](QSqlDatabase &database, QString *reason) {
        return mNetCallbacks->writeCustomerTables(database, reason);
    };
    TROVA_NET::RoadNet &net = mSession.net();
    bool saved = false;
    // The result and the error go into locals captured by reference, so both branches below share
    // one check afterwards.
    const auto write = [&] { saved = TROVA_NET::RoadNetFile::save(net, absolute, &error, plugInTables); };
    if (!mSession.isOpen()) {
        error = QStringLiteral("当前没有打开的路网。");
    } else if (mNetCallbacks->net()) {
        // A plug-in writes its tables on the window's thread.
        write();
    } else {
        // A scene of many imported objects takes a while to write: the
        // window answers meanwhile, and no command changes the network.
        const HostCommandTable::Hold hold(mServer->table(), {}, QStringLiteral("正在保存路网，请稍候。"));
        HostAside::run(write);
    }
    // Set for failures as well, including the case with no open network. The file path and the
    // saved state further down change only on success.
    setProperty(HostProperty::LastSaveSucceeded, saved);
    if (!saved)
        return error;
    net.setFilePath(absolute);
    // Remembers the document state that is now on disk. newNetworkFromMenu compares against it to
    // decide whether changes would be lost.
    mSession.history().markSaved(mSession.documentState());
    setProperty(HostProperty::LastSavedNetFile, absolute);
    // Nothing drawn changes: the title names the file, and the picture, the
    // items drawn over it and where the user looks stay as they are.
    showNetworkStatus();
    return {};
}

void HostMainWindow::newNetwork()
{
    // The network gets a numbered name and a matching path in the temp folder: the first is
    // 未命名路网-1 with 未命名路网-1.tmp. No file is written here.
    TROVA_NET::RoadNet net;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    net.setName(QStringLiteral("未命名路网-%1").arg(++mNewNetCount));
    net.setFilePath(QDir(folder).absoluteFilePath(net.name() + QStringLiteral(".tmp")));
    adoptNetwork(std::move(net));
}

void HostMainWindow::newNetworkFromMenu()
{
    // Work aside reads the open network until it is done.
    const QString busy = mServer->table().heldRefusal();
    // Checked before any question or dialog, so the user does not fill in a form that would then
    // be refused.
    if (!busy.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("新建路网"), busy);
        return;
    }
    // Undoing back to the saved state makes the two equal again, so the question is asked only
    // when the states really differ.
    const bool dirty = mSession.isOpen() && mSession.history().savedState() != mSession.documentState();
    if (dirty
        && QMessageBox::question(this, QStringLiteral("新建路网"),
                                 QStringLiteral("当前路网有未保存的修改，新建路网后这些修改将丢失。要继续吗？"))
               != QMessageBox::Yes)
        return;
    // Proposes the folder of the open network, or the documents folder when nothing is open or the
    // network has only a temporary path.
    const QString folder = mSession.isOpen() && !mSession.hasTemporaryPath()
                               ? QFileInfo(mSession.net().filePath()).absolutePath()
                               : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    NewNetworkDialog dialog(folder, mNetCallbacks->netFileSuffix(), netFileFilter(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A blank network needs no recipe and is not saved; the other choice is generated and written
    // to the chosen path at once.
    if (dialog.blank()) {
        newNetwork();
        return;
    }
    const QString error = createNetwork(dialog.recipe(), dialog.path());
    if (!error.isEmpty())
        QMessageBox::warning(this, QStringLiteral("新建路网"), error);
}

QString HostMainWindow::createNetwork(const TROVA_NET::RoadNetSampleRecipe &recipe, const QString &path)
{
    TROVA_NET::RoadNet net;
    QString error;
    // Built before the plug-in is told and before anything is adopted, so a recipe that fails
    // leaves the open network in place.
    if (!recipe.build(net, nullptr, &error))
        return error;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // The name drops only the last suffix: "city.v2.net" gives "city.v2". The path stays in the
    // temp folder until saveNetwork succeeds and sets the real one.
    net.setName(QFileInfo(path).completeBaseName());
    net.setFilePath(QDir(folder).absoluteFilePath(net.name() + QStringLiteral(".tmp")));
    mNetCallbacks->beforeLoadNet();
    adoptNetwork(std::move(net));
    mNetCallbacks->afterLoadNet();
    // The folder the user named is made; the proposed one may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A failed save does not undo the creation: the network stays open under its temporary path,
    // and the message says that it was generated but not saved.
    error = saveNetwork(path);
    if (!error.isEmpty())
        return QStringLiteral("路网已生成，但没有保存：%1").arg(error);
    qInfo("TROVA_WIN: made the %s network in %s", qUtf8Printable(recipe.kind),
          qUtf8Printable(mSession.net().filePath()));
    return {};
}

void HostMainWindow::adoptNetwork(TROVA_NET::RoadNet &&net, RoadNetworkTiles::Layout *plain)
{
    // The session takes the network over; the caller's object is moved from and must not be used
    // afterwards.
    mSession.adopt(std::move(net));
    // The items of the network before, the pedestrians' among them, go.
    mScene->clearNetwork();
    showNetwork(plain);
}

void HostMainWindow::showNetwork(RoadNetworkTiles::Layout *plain)
{
    // A layout prepared during the read is moved into the scene, which saves laying it out on the
    // window's thread. The caller's copy is spent after this.
    if (plain)
        mScene->showNetwork(mSession.net(), std::move(*plain));
    else
        mScene->showNetwork(mSession.net());
    // Follows the scene's new content, since clearing the scene before also affects what a run had
    // drawn.
    mServer->runs().showAgain();
    mView->fitNetworkWhenShown();
    showNetworkStatus();
}

void HostMainWindow::showNetworkStatus()
{
    // Rebuilds the title and the counts from the session's network, so it also serves after a
    // save, when only the file name has changed.
    const TROVA_NET::RoadNet &net = mSession.net();
    const QString fileName = QFileInfo(net.filePath()).fileName();
    setWindowTitle(QStringLiteral("Corvex - %1").arg(fileName));
    QString status = QStringLiteral("%1：路段 %2，车道 %3，连接段 %4，信号灯 %5")
                         .arg(fileName)
                         .arg(net.linkCount())
                         .arg(net.laneCount())
                         .arg(net.connectorCount())
                         .arg(net.signalLampCount());
    // This window draws no roads: a blank network is filled from a sample.
    if (net.linkCount() == 0)
        status += QStringLiteral("　·　文件 → 新建路网 可从模板生成能运行的路网");
    mStatusLabel->setText(status);
}

QRectF HostMainWindow::networkBounds() const
{
    return mScene->networkRect();
}

void HostMainWindow::showTraffic(const std::shared_ptr<const TROVA_MODEL::SimulationFrame> &frame)
{
    // The frame must not be null: its time and counts are read below without a check.
    mScene->showTraffic(frame);
    const TROVA_MODEL::SimulationCounts &counts = frame->counts;
    // Milliseconds are shown as seconds with one decimal, so 12340 reads 12.3.
    QString text = QStringLiteral("仿真 %1 秒%2：路网内车辆 %3，已进入 %4，已离开 %5")
                       .arg(frame->timeMs / 1000.0, 0, 'f', 1)
                       .arg(mSession.simulation().paused() ? QStringLiteral("（已暂停）") : QString())
                       .arg(counts.totalRunning())
                       .arg(counts.totalEntered())
                       .arg(counts.totalLeft());
    // Tests those who have entered, not those walking now, so the figures remain once the last
    // pedestrian has left.
    if (counts.pedestriansEntered > 0)
        text += QStringLiteral("；行人 %1，已出发 %2，已离开 %3")
                    .arg(counts.pedestriansRunning)
                    .arg(counts.pedestriansEntered)
                    .arg(counts.pedestriansLeft);
    mStatusLabel->setText(text);
}

void HostMainWindow::endTraffic()
{
    // The status line returns to the network's counts. With no network open it keeps its last
    // text.
    mScene->clearTraffic();
    if (mSession.isOpen())
        showNetworkStatus();
}

QVariantMap HostMainWindow::startScriptRun(const HostRunOptions &overrides)
{
    return mServer->runs().start({}, false, overrides);
}

QVariantMap HostMainWindow::pauseRun(bool pause)
{
    return mServer->runs().pause(pause);
}

QVariantMap HostMainWindow::stopRun()
{
    return mServer->runs().stop();
}

QVariantMap HostMainWindow::setRunSpeed(int multiplier)
{
    return mServer->runs().setSpeed(multiplier);
}

QString HostMainWindow::changeLibraryForScript(const QString &label,
                                               const std::function<QString(TROVA_NET::RoadSceneLibrary &)> &edit)
{
    // The edit's refusal comes back as text. Only a change that went through is announced as made
    // by a script.
    const QString error = mServer->sceneChanges().changeLibrary(label, edit);
    if (error.isEmpty())
        networkChangedByScript();
    return error;
}

HostAutomationTools &HostMainWindow::automationTools()
{
    return mServer->automationTools();
}

void HostMainWindow::openFileByPath(QString absolutePath)
{
    // The method returns nothing, so the outcome is left in properties that the caller can read:
    // success, the loaded path, which is empty after a failure, and the error.
    const QString error = loadNetwork(absolutePath);
    setProperty(HostProperty::LastOpenSucceeded, error.isEmpty());
    setProperty(HostProperty::LastLoadedNetFile, error.isEmpty() ? mSession.net().filePath() : QString());
    setProperty(HostProperty::LastOpenError, error);
    if (error.isEmpty()) {
        qInfo("TROVA_WIN: opened %s", qUtf8Printable(mSession.net().filePath()));
        mServer->runs().startForTests();
    } else
        qWarning("TROVA_WIN: cannot open %s: %s", qUtf8Printable(absolutePath), qUtf8Printable(error));
}

QObject *HostMainWindow::trovaAutoTakeGraphicsView()
{
    if (!mView)
        return nullptr;
    // The workbench re-parents the view into its canvas.
    mViewLayout->removeWidget(mView);
    // The window keeps its pointer to the view, so fitting and drawing go on working while the
    // view sits in the canvas.
    return mView;
}

bool HostMainWindow::trovaAutoRestoreGraphicsView()
{
    if (!mView)
        return false;
    // A view that still has its own holder as parent is left there, so a repeated call does not
    // insert it twice.
    if (mView->parentWidget() != mViewHolder) {
        mView->setParent(mViewHolder);
        mViewLayout->addWidget(mView);
    }
    // Setting a new parent hides a widget in Qt, so the view has to be shown explicitly.
    mView->show();
    return true;
}

QVariantMap HostMainWindow::trovaAutoWorkspaceCommand(QString key, QVariantMap payload)
{
    return mServer->run(key, payload);
}

QVariantMap HostMainWindow::trovaAutoWorkspaceSnapshot()
{
    return mServer->snapshot(true);
}

QVariantMap HostMainWindow::trovaAutoRuntimeSnapshotForUi()
{
    return mServer->snapshot(false);
}

QVariantMap HostMainWindow::trovaAutoRuntimeSnapshot()
{
    return mServer->runtimeState();
}

bool HostMainWindow::trovaAutoEvaluationPendingForClose()
{
    return mSession.simulation().evaluationPendingForClose();
}

void HostMainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimized window is
    // restored, and must not start the workbench.
    if (event->spontaneous())
        return;
    qInfo("TROVA_WIN: main window shown%s", isMaximized() ? " maximized" : "");
    if (!mWorkbenchRequested && !mConfig.compatHost && mConfig.opensWorkbench) {
        // Set before the timer fires, so hiding and showing the window again cannot request a
        // second workbench. The zero delay lets this show event finish first.
        mWorkbenchRequested = true;
        QTimer::singleShot(0, this, &HostMainWindow::openWorkbench);
    }
}

void HostMainWindow::openWorkbench()
{
    if (qEnvironmentVariable("TROVA_WIN_WORKBENCH") == QLatin1String("off")) {
        qInfo("TROVA_WIN: workbench not opened (TROVA_WIN_WORKBENCH=off)");
        return;
    }
    // Destroying this local object does not unload the library, so the workbench's code stays
    // valid after the method returns.
    QLibrary library(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(Library::WorkbenchFile));
    const auto showSdkWindow = reinterpret_cast<ShowSdkWindow>(library.resolve(Library::ShowSdkWindow));
    // Null when the library cannot be loaded as well as when it lacks the function; errorString
    // tells which. The host window then stays in use alone.
    if (!showSdkWindow) {
        qWarning("TROVA_WIN: workbench unavailable: %s", qUtf8Printable(library.errorString()));
        return;
    }
    // The project it will open is read meanwhile, unless a plug-in, which
    // hears of a load before it, takes part.
    const QFileInfo project(startupArgument());
    // An empty startup argument is no file, so nothing is read ahead. The suffix is compared
    // without regard to case, and readNetwork later collects the result by path.
    if (!mNetCallbacks->net() && project.isFile()
        && project.suffix().compare(mNetCallbacks->netFileSuffix(), Qt::CaseInsensitive) == 0)
        mPrefetch.start(project.absoluteFilePath());
    // The workbench adopts this window as its host and deletes it when the
    // application quits; the library stays loaded for the process's life.
    if (!showSdkWindow(this, startupArgument())) {
        qWarning("TROVA_WIN: the workbench did not open; the simulator's window stays");
        return;
    }
    qInfo("TROVA_WIN: workbench opened");
    // Hidden only after the workbench has reported success, so the user is never left without a
    // window.
    hide();
}
