/*
 * Checks the link between a workspace controller and a canvas controller by driving one and
 * reading the other. Most tests start from a `Wired` pair that has a project, a scene library and
 * three routes, then change a scene, tab, object or route draft and compare the resulting state,
 * messages and signal counts. Requests in the other direction are made by emitting the canvas's
 * signals by hand. The pair is built anew inside a test, so drafts and selections don't carry
 * over, while the log and workspace folders set up in `initTestCase` are shared by the whole run.
 */
#include "LogRecords.h"
#include "MessageCapture.h"
#include "TrovaAutoCanvasController.h"
#include "WorkspaceFixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The workspace controller and the canvas controller together: what the
// workspace tells the canvas, and how it answers the canvas's requests.

using namespace WorkspaceFixture;

namespace {

// A project with the sample library, wired to a canvas controller that
// knows a route of scene 1 and two of scene 2.
struct Wired
{
    // Leaves no scene selected and the participants tab open. Several tests rely on both, for
    // instance to see a first scene selection go through.
    Wired()
    {
        controller.setCanvasController(&canvas);
        controller.handleProjectSwitched(QStringLiteral("/projects/net.trova"));
        controller.refreshFromWorkspaceSnapshot(snapshot(library()));
        QVariantList routes;
        // Pairs are routing id, then scene id: route 1 lies in scene 1, routes 2 and 3 in scene 2.
        // Spelling out `std::pair` on the first entry fixes the element type, which the plain
        // braces after it need.
        for (const auto &[id, scene] : {std::pair{1, 1}, {2, 2}, {3, 2}})
            routes << QVariantMap{{"routingId", id}, {"sceneId", scene}};
        TrovaAutoWorkspaceSnapshot routeSnapshot;
        routeSnapshot.valid = true;
        routeSnapshot.scene.scriptRouteItems = routes;
        canvas.setWorkspaceSnapshot(routeSnapshot);
    }
    // Joins two roles of the newest log row with a slash, so one comparison covers both, as in
    // "面板切换阻止/未执行". The log must already hold a row.
    QString lastOperation()
    {
        QAbstractItemModel *log = controller.operationLogModel();
        const QModelIndex last = log->index(log->rowCount() - 1, 0);
        return log->data(last, Qt::UserRole + 2).toString() + QLatin1Char('/')
               + log->data(last, Qt::UserRole + 4).toString();
    }
    // Arms the route tool and places one point. That one point is enough for the workspace to
    // count a drawing as in progress, unlike a tool armed without points.
    void drawPoint()
    {
        canvas.beginRouteCreation("motor", "t", "h", "n", 0, "lane");
        canvas.appendRouteDraftPoint(1, 1);
    }

    // Declared before the controller and so destroyed after it: the canvas whose address the
    // controller was given outlives it.
    TrovaAutoCanvasController canvas;
    TrovaAutoWorkspaceController controller;
};

} // namespace

class TestWorkspaceCanvas : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots, so the folders are in place before a
    // controller is constructed.
    void initTestCase();
    void attachTellsTheCanvas();
    void sceneSelectionFiltersRoutes();
    // Qt Test pairs this with the slot of the same name without `_data` and runs that slot once
    // per row.
    void workspaceObjectHighlightsRoute_data();
    void workspaceObjectHighlightsRoute();
    void drawnPointsBlockTabsAndPlatform();
    void tabsEndAnEmptyDrawingTool();
    void signalLampBindingFollowsTheTab();
    void manualDriveStateReachesTheCanvas();
    void canvasRequests();
    void unsavedGateCountsRoutePoints();

private:
    QTemporaryDir mDir;
};

void TestWorkspaceCanvas::initTestCase()
{
    QVERIFY(mDir.isValid());
    // The variable has to be set before the logger is configured further down, so that the log
    // goes to the temporary folder.
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    qApp->setProperty("trovaAutoWorkspaceDirectory", mDir.filePath(QStringLiteral("workspace")));
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Debug, 500);
}

void TestWorkspaceCanvas::attachTellsTheCanvas()
{
    TrovaAutoCanvasController canvas;
    TrovaAutoWorkspaceController controller;
    // The spy exists before the attach, so the signal sent by the attach itself is counted.
    QSignalSpy controls(&controller, &TrovaAutoWorkspaceController::simulationControlsChanged);
    controller.setCanvasController(&canvas);
    QCOMPARE(controls.count(), 1);
    // The manual-drive placement (off) was handed over, which settles the
    // canvas state; the participants tab binds no lamps.
    QCOMPARE(canvas.canvasState(), QStringLiteral("CanvasDisplay"));
    QVERIFY(!canvas.signalLampBindingModeActive());
    // Attaching the canvas that is already attached changes nothing, so the count stays at 1.
    controller.setCanvasController(&canvas);
    QCOMPARE(controls.count(), 1);

    // Every route-draft change reaches the run bar's switches.
    canvas.beginRouteCreation("ego", "t", "h", "n", 0, "lane");
    // Starting the route and adding its first point together raise the count from 1 to 4.
    canvas.appendRouteDraftPoint(0, 0);
    QCOMPARE(controls.count(), 4);
    // A controller let go of is no longer heard.
    controller.setCanvasController(nullptr);
    // Letting go announces itself once, 4 to 5. The point added next on the canvas leaves the
    // count there, and the controller reports no drawing although the canvas still has its draft.
    QCOMPARE(controls.count(), 5);
    canvas.appendRouteDraftPoint(1, 0);
    QCOMPARE(controls.count(), 5);
    QVERIFY(!controller.context().routeDrawingInProgress());
}

void TestWorkspaceCanvas::sceneSelectionFiltersRoutes()
{
    Wired w;
    // `applyWorkspaceSnapshot` returns how many routes belong to the selected scene: 0 with none
    // selected, 2 for scene 2, 1 for scene 1.
    QCOMPARE(w.canvas.applyWorkspaceSnapshot(), 0);
    // Route 9 is a highlight left from before. After the scene is selected and the snapshot
    // applied, it must be back to 0.
    w.canvas.selectRouteForDisplay(9);
    w.controller.selectScene(QStringLiteral("scene:2"));
    QCOMPARE(w.canvas.applyWorkspaceSnapshot(), 2);
    QCOMPARE(w.canvas.highlightedRouteId(), 0);
    w.controller.selectScene(QStringLiteral("scene:1"));
    QCOMPARE(w.canvas.applyWorkspaceSnapshot(), 1);
    w.controller.selectScene(QString());
    QCOMPARE(w.canvas.applyWorkspaceSnapshot(), 0);
    QVERIFY(!w.canvas.fitSelectedSceneInView(QStringLiteral("scene:1")));
}

void TestWorkspaceCanvas::workspaceObjectHighlightsRoute_data()
{
    // The number after the colon, or the whole id when it has no prefix, becomes the highlighted
    // route. An object type that isn't a route, an id without a number and an empty id all give 0.
    // Ids 5 to 7 aren't among the routes 1 to 3 of `Wired`, so highlighting doesn't depend on the
    // canvas knowing the route.
    QTest::addColumn<QString>("objectId");
    QTest::addColumn<QString>("objectType");
    QTest::addColumn<qlonglong>("highlighted");
    QTest::newRow("single routing") << "singleRouting:5"
                                    << "singleRouting" << 5LL;
    QTest::newRow("pedestrian path") << "pedestrianPath:6"
                                     << "pedestrianPath" << 6LL;
    QTest::newRow("obstacle without prefix") << "7"
                                             << "obstacle" << 7LL;
    QTest::newRow("signal lamp") << "signal:5"
                                 << "signal" << 0LL;
    QTest::newRow("no number") << "singleRouting:x"
                               << "singleRouting" << 0LL;
    QTest::newRow("empty id") << ""
                              << "singleRouting" << 0LL;
}

void TestWorkspaceCanvas::workspaceObjectHighlightsRoute()
{
    QFETCH(QString, objectId);
    QFETCH(QString, objectType);
    QFETCH(qlonglong, highlighted);
    Wired w;
    w.controller.selectWorkspaceObject(objectId, objectType, QStringLiteral("label"));
    QCOMPARE(w.canvas.highlightedRouteId(), highlighted);
}

void TestWorkspaceCanvas::drawnPointsBlockTabsAndPlatform()
{
    Wired w;
    w.drawPoint();
    QVERIFY(w.controller.context().routeDrawingInProgress());
    MessageCapture messages;
    // The refusal shows in three places: the tab stays, the user gets a message and the operation
    // log gets a row. The drawing tool stays armed, so the drawn point isn't lost.
    w.controller.setRightTab(QStringLiteral("monitor"));
    QCOMPARE(w.controller.rightTab(), QStringLiteral("participants"));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("正在绘制路径时不能切换面板。"));
    QCOMPARE(w.lastOperation(), QStringLiteral("面板切换阻止/未执行"));
    QVERIFY(w.canvas.routeCreationActive());

    // The drawn point also counts as unsaved scene work, so the platform keeps its starting value.
    w.controller.setActivePlatform(QStringLiteral("CorvexCompatActive"));
    QCOMPARE(w.controller.activePlatform(), QStringLiteral("AutoActive"));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("未保存的场景不能切换到 CORVEX，请先保存或取消保存场景"));

    // With no scene selected yet, the first choice is accepted despite the drawn point. Going on
    // from scene 2 to scene 1 is then refused.
    w.controller.selectScene(QStringLiteral("scene:2"));
    w.controller.selectScene(QStringLiteral("scene:1"));
    QCOMPARE(w.controller.selectedSceneId(), QStringLiteral("scene:2"));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("正在绘制路径时不能切换场景。"));
}

void TestWorkspaceCanvas::tabsEndAnEmptyDrawingTool()
{
    Wired w;
    w.canvas.beginRouteCreation("motor", "t", "h", "n", 0, "lane");
    // Choosing the participants tab, already open, leaves the armed tool alone. The attributes tab
    // ends it, which is allowed here because no point has been drawn.
    w.controller.setRightTab(QStringLiteral("participants"));
    QVERIFY(w.canvas.routeCreationActive());
    w.controller.setRightTab(QStringLiteral("attrs"));
    QCOMPARE(w.controller.rightTab(), QStringLiteral("attrs"));
    QVERIFY(!w.canvas.routeCreationActive());

    // The same tab again also ends a tool armed meanwhile.
    w.canvas.beginRouteCreation("motor", "t", "h", "n", 0, "lane");
    QSignalSpy tab(&w.controller, &TrovaAutoWorkspaceController::rightTabChanged);
    w.controller.setRightTab(QStringLiteral("attrs"));
    QVERIFY(!w.canvas.routeCreationActive());
    // The tool ends although the tab value doesn't change, so no change signal is due.
    QCOMPARE(tab.count(), 0);
}

void TestWorkspaceCanvas::signalLampBindingFollowsTheTab()
{
    Wired w;
    QSignalSpy binding(&w.canvas, &TrovaAutoCanvasController::signalLampBindingModeChanged);
    // The element sub-tab starts at "signal".
    w.controller.setRightTab(QStringLiteral("elements"));
    QVERIFY(w.canvas.signalLampBindingModeActive());
    // Choosing the tab again must not repeat the signal: the count is 1 after entering twice and 2
    // after leaving.
    w.controller.setRightTab(QStringLiteral("elements"));
    QCOMPARE(binding.count(), 1);
    w.controller.setRightTab(QStringLiteral("participants"));
    QVERIFY(!w.canvas.signalLampBindingModeActive());
    QCOMPARE(binding.count(), 2);
}

void TestWorkspaceCanvas::manualDriveStateReachesTheCanvas()
{
    Wired w;
    // With all four flags set, the placement state wins over the active control.
    w.controller.vehicles().setManualDriveState(
        {{"available", true}, {"placementArmed", true}, {"inputEnabled", true}, {"controlActive", true}});
    QCOMPARE(w.canvas.canvasState(), QStringLiteral("CanvasManualDrivePlacement"));
    // Placement needs the mode to be available.
    w.controller.vehicles().setManualDriveState({{"available", false}, {"placementArmed", true}});
    QCOMPARE(w.canvas.canvasState(), QStringLiteral("CanvasDisplay"));
}

void TestWorkspaceCanvas::canvasRequests()
{
    Wired w;
    QSignalSpy message(&w.controller, &TrovaAutoWorkspaceController::userMessageChanged);
    // Emitted from outside in place of a real rejection. The controller passes the text on
    // unchanged as a warning.
    emit w.canvas.routePointRejected(QStringLiteral("背景行人路径点必须落在可通行行人面域内"));
    QCOMPARE(message.count(), 1);
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("背景行人路径点必须落在可通行行人面域内"));
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("warning"));
    QCOMPARE(w.lastOperation(), QStringLiteral("路径点校验/未执行"));

    // An empty vehicle id is ignored. With "v12" the monitor tab opens and its inner tab moves to
    // the vehicles.
    emit w.canvas.runtimeVehicleMetricRequested(QString());
    QCOMPARE(w.controller.rightTab(), QStringLiteral("participants"));
    emit w.canvas.runtimeVehicleMetricRequested(QStringLiteral("v12"));
    QCOMPARE(w.controller.rightTab(), QStringLiteral("monitor"));
    QCOMPARE(w.controller.monitorTab(), QStringLiteral("vehicles"));
}

void TestWorkspaceCanvas::unsavedGateCountsRoutePoints()
{
    Wired w;
    w.drawPoint();
    // The second point, after the one from `drawPoint`, which gives the 2 expected in the log
    // record.
    w.canvas.appendRouteDraftPoint(2, 2);
    w.controller.reportUnsavedGate(QStringLiteral("scene"), QStringLiteral("close"), QStringLiteral("draft-blocked"));
    const QVector<LogRecord> records = readLogRecords();
    QVERIFY(!records.isEmpty());
    // The gate's record must be the newest one, so nothing that logs may come between the report
    // and the reading.
    QCOMPARE(records.last().category, QStringLiteral("scene.unsaved-gate"));
    // The spaces on both sides keep a value such as 20 from matching.
    QVERIFY(records.last().message.contains(QStringLiteral(" routePoints=2 ")));
}

QTEST_MAIN(TestWorkspaceCanvas)
#include "tst_workspacecanvas.moc"
