/*
 * Drives the real workbench through one fixed walk and saves a picture at each step. run() chains
 * the steps with &&, so the first that fails skips the rest, and each step builds on the state the
 * one before it left: the network file, then the host window and bridge, the opened project, the
 * chosen scene and the run. Steps act through the bridge's controllers, a QAction or a QML call,
 * then poll with waitFor(), which keeps the event loop turning, before grabScreen() takes the
 * picture. What fails is mostly reported by the helper that noticed it, on standard error.
 */
#include "ShotTour.h"

#include "NewNetworkDialog.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSampleRecipe.h"
#include "TROVA_WIN.h"
#include "TrovaAutoSdkEntry.h"
#include "TrovaAutoShellWindow.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoStartupController.h"
#include "TrovaAutoUiBridge.h"
#include "TrovaAutoWorkspaceController.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGraphicsView>
#include <QImage>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWheelEvent>

namespace {

// How long the user interface gets to finish its animations before a picture.
constexpr int SettleMs = 1200;

void complain(const QString &text)
{
    QTextStream(stderr) << "trova-manual-shots: " << text << '\n';
}

QQuickView *quickView()
{
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (auto *view = qobject_cast<QQuickView *>(window))
            return view;
    }
    return nullptr;
}

TrovaAutoShellWindow *shell()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<TrovaAutoShellWindow *>(widget))
            return found;
    }
    return nullptr;
}

} // namespace

ShotTour::ShotTour(const QString &workFolder, const QString &pictureFolder)
    : mPictureFolder(pictureFolder)
    , mDir(workFolder)
{
}

bool ShotTour::run()
{
    // Only the picture folder is created here; the work folder has to exist already.
    if (!mDir.exists() || !QDir().mkpath(mPictureFolder)) {
        complain(QStringLiteral("no folder to work in"));
        return false;
    }
    // The workbench keeps its demos, settings, logs and results here, never
    // beside the program.
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    // These are set before startPage() creates the host, so they are in place when the workbench
    // starts.
    qApp->setProperty("trovaAutoRuntimeDirectory", mDir.path());
    qApp->setProperty("trovaAutoWorkspaceDirectory", mDir.path());
    const bool done = prepareNetwork() && startPage() && newNetworkDialog() && workspace() && scene() && runStart()
                      && runMonitor() && evaluation();
    // The window is closed after a failed walk too. The close is queued so that it happens inside
    // the event loop started below, where whatever it sets off can still be handled; the second
    // timer ends that loop after 30 seconds if nothing else has.
    if (TrovaAutoShellWindow *window = shell()) {
        QTimer::singleShot(0, window, &QWidget::close);
        QTimer::singleShot(30000, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }
    return done;
}

// The crossroads as 文件 → 新建路网 makes it by default: traffic, signal
// plans and a scene library to run.
bool ShotTour::prepareNetwork()
{
    TROVA_NET::RoadNetSampleRecipe recipe;
    recipe.kind = QStringLiteral("crossroads");
    recipe.flows = true;
    recipe.vehiclesPerHour = 600;
    recipe.signalPlans = true;
    recipe.sceneLibrary = true;
    TROVA_NET::RoadNet net;
    QString reason;
    mNetworkPath = mDir.filePath(QStringLiteral("十字路口.trova"));
    if (!recipe.build(net, nullptr, &reason) || !TROVA_NET::RoadNetFile::save(net, mNetworkPath)) {
        complain(QStringLiteral("the sample network was not made: %1").arg(reason));
        return false;
    }
    return true;
}

// Sets mHost and mBridge, which the later steps use without checking; the && chain in run() is
// what keeps them from running when either is null.
bool ShotTour::startPage()
{
    mHost = classFactoryWithConfig(R"({"__trovaauto_compat_host":true})");
    if (!mHost || !trovaAutoShowSdkWindow(mHost, QString())) {
        complain(QStringLiteral("the workbench did not start"));
        return false;
    }
    // A missing view, a missing context property and an object of another type all end as a null
    // bridge, so the one check below covers the three.
    QQuickView *view = quickView();
    mBridge = view ? qobject_cast<TrovaAutoUiBridge *>(
                         view->rootContext()->contextProperty(QStringLiteral("trovaAutoUiBridge")).value<QObject *>())
                   : nullptr;
    if (!mBridge) {
        complain(QStringLiteral("the workbench has no user interface"));
        return false;
    }
    // The workbench fills the virtual screen, as a maximised window would.
    if (TrovaAutoShellWindow *window = shell())
        window->setGeometry(QGuiApplication::primaryScreen()->geometry());
    TrovaAutoStartupController *startup = mBridge->startupController();
    // Not being busy is not enough, as that may also hold before loading has begun; the list must
    // have entries as well.
    return waitFor([startup] { return !startup->busy() && !startup->demoProjects().isEmpty(); }, 20000,
                   "the start page's demos")
           && grabScreen(QStringLiteral("start-page.png"));
}

// The dialog of the simulator window's 文件 → 新建路网, as a new project
// shows it.
bool ShotTour::newNetworkDialog()
{
    auto *action = mHost->findChild<QAction *>(QStringLiteral("actionNewFile"));
    if (!action || !action->isEnabled()) {
        complain(QStringLiteral("the host has no 新建路网"));
        return false;
    }
    // Stays false when the timer finds no NewNetworkDialog as the active modal widget, or when the
    // picture cannot be written.
    bool saved = false;
    // Scheduled before trigger(), because a modal dialog runs its own event loop: code placed
    // after trigger() would get its turn only once the dialog had closed. The timer fires within
    // that loop instead.
    QTimer::singleShot(SettleMs, mHost, [this, &saved] {
        auto *dialog = qobject_cast<NewNetworkDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Grabs the dialog alone, not the screen. It is rejected whether or not the picture was
        // saved, so that the walk goes on and no network is made from it.
        saved = save(dialog->grab().toImage(), QStringLiteral("new-network.png"));
        dialog->reject();
    });
    action->trigger();
    if (!saved)
        complain(QStringLiteral("the new-network dialog did not show"));
    return saved;
}

bool ShotTour::workspace()
{
    TrovaAutoWorkspaceController *controller = mBridge->workspaceController();
    // The list has the form of a command line: the program's path first, then the network that
    // prepareNetwork() saved.
    mBridge->startupController()->openStartupArguments({QCoreApplication::applicationFilePath(), mNetworkPath});
    return waitFor([controller] { return controller->sceneModel()->rowCount() > 0; }, 30000, "the opened project")
           && grabScreen(QStringLiteral("workspace.png"));
}

bool ShotTour::scene()
{
    TrovaAutoWorkspaceController *controller = mBridge->workspaceController();
    // The selection counts as done only when the controller reports the same id back, so the
    // picture is not taken on the strength of the request alone.
    controller->selectScene(QStringLiteral("scene:1"));
    return waitFor([controller] { return controller->selectedSceneId() == QLatin1String("scene:1"); }, 10000,
                   "the scene")
           && grabScreen(QStringLiteral("scene.png"));
}

// The ribbon's 开始仿真 asks which vehicle drives each ego route.
bool ShotTour::runStart()
{
    // Success here also shows that the workspace page exists, which the unchecked workspacePage()
    // call below relies on.
    if (!pressRibbonTool(QStringLiteral("start")))
        return false;
    QObject *dialog = workspacePage()->findChild<QObject *>(QStringLiteral("simulationStartDialog"));
    if (!dialog || !waitFor([dialog] { return dialog->property("opened").toBool(); }, 10000, "the run start dialog")
        || !grabScreen(QStringLiteral("run-start.png")))
        return false;
    // The dialog is only shown for its picture and must not cover the next ones; runMonitor()
    // starts the run through the controller instead.
    return QMetaObject::invokeMethod(dialog, "close");
}

bool ShotTour::runMonitor()
{
    TrovaAutoWorkspaceController *controller = mBridge->workspaceController();
    // The controller's own assignment items are handed straight back to it, so the run uses the
    // vehicles it proposes.
    if (!controller->startLiveSimulation(controller->liveSimulationEgoAssignmentItems())) {
        complain(QStringLiteral("the run did not start: %1").arg(controller->lastUserMessage()));
        return false;
    }
    controller->setSimulationSpeed(5);
    // Some seconds of traffic, so that the canvas and the monitor fill.
    if (!waitFor([controller] { return controller->simulationState() == QLatin1String("PreviewRunning"); }, 15000,
                 "the run"))
        return false;
    // qWait() handles events while it waits, so the window keeps drawing the run; a plain sleep
    // would freeze it.
    QTest::qWait(5000);
    zoomCanvas(4);
    if (!grabScreen(QStringLiteral("run-monitor.png")))
        return false;
    // The zoom stays as it is, so this picture differs from the last by the monitor's tab and the
    // traffic's progress.
    controller->setMonitorTab(QStringLiteral("vehicles"));
    return grabScreen(QStringLiteral("run-vehicles.png"));
}

// Stopping the run scores it; 评价数据 opens on its own once the result is
// written.
bool ShotTour::evaluation()
{
    TrovaAutoWorkspaceController *controller = mBridge->workspaceController();
    if (!controller->requestSimulationCommand(QStringLiteral("stop")))
        return false;
    // The dialog is made when the result comes.
    QQuickItem *page = workspacePage();
    // The dialog is looked up again at each poll, since a pointer fetched once before the result
    // came would stay null.
    return waitFor(
               [page] {
                   QObject *dialog = page->findChild<QObject *>(QStringLiteral("evaluationHistoryDialog"));
                   return dialog && dialog->property("opened").toBool();
               },
               30000, "the evaluation")
           && grabScreen(QStringLiteral("evaluation.png"));
}

// Turns the mouse wheel over the canvas's middle, to show the vehicles
// larger than the whole network fitted in.
void ShotTour::zoomCanvas(int steps)
{
    TrovaAutoShellWindow *window = shell();
    auto *view = window ? window->nativeCanvasHost()->findChild<QGraphicsView *>(QStringLiteral("roadNetworkView"))
                        : nullptr;
    // Without a canvas nothing is zoomed and the walk goes on; the picture then shows the view as
    // it was.
    if (!view)
        return;
    const QPoint centre = view->viewport()->rect().center();
    for (int step = 0; step < steps; ++step) {
        // An angle of 120 is one notch of an ordinary wheel, so four steps make four notches. The
        // event goes to the viewport, where a scroll area receives its mouse input, and
        // sendEvent() delivers it before returning.
        QWheelEvent wheel(centre, view->viewport()->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
    }
}

bool ShotTour::waitFor(const std::function<bool()> &condition, int timeoutMs, const char *what)
{
    // Polls the condition while handling events, so the work waited for can go on in this same
    // thread.
    if (QTest::qWaitFor(condition, timeoutMs))
        return true;
    complain(QStringLiteral("waited in vain for %1").arg(QString::fromUtf8(what)));
    return false;
}

bool ShotTour::grabScreen(const QString &name)
{
    QTest::qWait(SettleMs);
    // Window 0 stands for the whole screen, which is why startPage() stretches the shell over it.
    return save(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), name);
}

bool ShotTour::save(const QImage &image, const QString &name)
{
    const QString path = QDir(mPictureFolder).filePath(name);
    // No format is given, so Qt picks it from the file name's suffix; names need one, such as
    // .png.
    if (image.isNull() || !image.save(path)) {
        complain(QStringLiteral("%1 was not written").arg(path));
        return false;
    }
    return true;
}

bool ShotTour::pressRibbonTool(const QString &key)
{
    QQuickItem *page = workspacePage();
    auto *ribbon = page ? page->property("ribbon").value<QObject *>() : nullptr;
    // A QML function's untyped parameter is a QVariant, so the map is wrapped in one to match the
    // signature invokeMethod() looks for.
    const QVariant tool = QVariantMap{{QStringLiteral("key"), key}};
    if (!ribbon || !QMetaObject::invokeMethod(ribbon, "activate", Q_ARG(QVariant, tool))) {
        complain(QStringLiteral("the workspace page has no ribbon tool %1").arg(key));
        return false;
    }
    // True says only that the call was made, not that the ribbon knows the key; callers wait for
    // the visible effect.
    return true;
}

QQuickItem *ShotTour::workspacePage() const
{
    QQuickView *view = quickView();
    // Looked up afresh at each call; null as long as the view, its root object or the page is not
    // there.
    return view && view->rootObject() ? view->rootObject()->findChild<QQuickItem *>(QStringLiteral("autoWorkspacePage"))
                                      : nullptr;
}
