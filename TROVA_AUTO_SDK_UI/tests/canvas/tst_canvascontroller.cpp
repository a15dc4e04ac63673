/*
 * Drives a TrovaAutoCanvasController through its public calls and checks what it reports and what
 * reaches the canvas. The snapshot and route-list builders make the input. Tests of drawing pass
 * it to a controller wired to a fixture's host, then read the ids back from the host's route
 * layer; the others use a controller without a host and look at its getters, signals and log
 * lines. The log folder, the application's workspace property and the turn size of the sliced walk
 * are shared by the whole process, so a test that changes one for itself puts it back.
 */
#include "CanvasFixture.h"
#include "MessageCapture.h"
#include "TrovaAutoCanvasController.h"
#include "TrovaAutoSlicedWalk.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// The canvas controller's states, snapshots, host wiring, run options and
// display filters; where the host is involved, against a real canvas host
// holding the scripted road-network view.

namespace {

// A snapshot of the route lists, valid unless said otherwise.
TrovaAutoWorkspaceSnapshot snapshot(qint64 batch, const QVariantMap &values = {})
{
    // A key left out of the map gives a null QVariant, which converts to false, 0, an empty text
    // or an empty list. Validity is the exception, with its own default of true, so a call with
    // just a batch number makes a usable snapshot without routes.
    TrovaAutoWorkspaceSnapshot result;
    result.valid = values.value(QStringLiteral("valid"), true).toBool();
    result.errorText = values.value(QStringLiteral("errorText")).toString();
    // Marks a snapshot whose empty route lists mean "unchanged" rather than "none";
    // refreshKeepsRouteLists depends on the difference.
    result.runtimeRefresh = values.value(QStringLiteral("refresh")).toBool();
    result.snapshotBatch = batch;
    // These four counts are fixed for every snapshot made here, and snapshotValuesAndStates
    // expects them again in the summary text: 4, 9, 2 and 3.
    result.network.linkCount = 4;
    result.network.laneCount = 9;
    result.network.connectorCount = 2;
    result.network.singleRoutingCount = 3;
    result.run.simulationTimeMs = values.value(QStringLiteral("time")).toLongLong();
    result.run.simulationRunning = values.value(QStringLiteral("running")).toBool();
    result.scene.scriptRouteItems = values.value(QStringLiteral("script")).toList();
    result.scene.standaloneRouteItems = values.value(QStringLiteral("standalone")).toList();
    result.library.continuousSceneItems = values.value(QStringLiteral("continuous")).toList();
    result.monitor.vehicleItems =
        TrovaAutoRuntimeVehicleItems::fromList(values.value(QStringLiteral("vehicles")).toList());
    return result;
}

// Script routes 1 (scene 1) and 2 (scene 2), a network obstacle 3, an
// obstacle 4 of scene 2, a route 5 bound to the open draft, a route 6 of no
// draft; the continuous scene 9 holds scenes 2 and 7 and a connection route 8.
QVariantMap routeLists()
{
    const QVector<QPointF> line{{0, 0}, {100, 0}};
    // routeItem gives each route the scope "scene" and lets the extra map overwrite it, so route 3
    // ends up with the scope "network". Route 6 keeps "scene" without naming a scene or a draft,
    // which is why it is missing from every expected list below.
    return {
        {"script", QVariantList{routeItem(1, "motor", "lane", line, {{"sceneId", 1}}),
                                routeItem(2, "motor", "lane", line, {{"sceneId", 2}})}},
        {"standalone", QVariantList{routeItem(3, "obstacle", "lane", line, {{"scope", "network"}}),
                                    routeItem(4, "obstacle", "lane", line, {{"fragmentSceneId", 2}}),
                                    routeItem(5, "motor", "lane", line, {{"bindingState", "draft"}}),
                                    routeItem(6, "motor", "lane", line)}},
        {"continuous",
         QVariantList{QVariantMap{
             {"id", "continuous:9"},
             {"connectionRouteItems", QVariantList{routeItem(8, "motor", "lane", line)}},
             {"segments", QVariantList{QVariantMap{{"fragmentSceneId", 2}}, QVariantMap{{"fragmentSceneId", 7}}}}}}},
    };
}

// A controller on a canvas host, with the route lists taken in.
struct Hosted
{
    // The host goes in first, so the snapshot that follows is drawn on it at once. No scene is
    // selected yet; a test picks its own.
    Hosted()
    {
        controller.setNativeCanvasHost(fixture.canvas);
        controller.setWorkspaceSnapshot(snapshot(1, routeLists()));
    }
    // Declared before the controller, so it is destroyed after it: the host is still there while
    // the controller goes.
    CanvasFixture fixture;
    TrovaAutoCanvasController controller;
};

// The route ids the host draws, in order.
QList<qlonglong> drawnRoutes(const CanvasFixture &f)
{
    // A route's group carries its id in data(0) and a valid data(1), which other items of the
    // layer may lack. An id met twice is taken once. An empty layer has no root item, and
    // descendants() of null is empty, so nothing drawn gives an empty list and not a crash.
    QList<qlonglong> ids;
    for (QGraphicsItem *child : descendants(f.layer(Layer::Routes))) {
        if (child->data(1).isValid() && !ids.contains(child->data(0).toLongLong()))
            ids << child->data(0).toLongLong();
    }
    // The child order follows how the host built the layer; sorting lets the tests compare ids
    // without depending on it.
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

// Qt Test runs these private slots in the order they are declared, with initTestCase first, and
// calls a slot ending in _data before the test of the same name to fill its rows.
class TestCanvasController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void construction();
    void metaObjectOrder();
    void visualizationOptionsFile_data();
    void visualizationOptionsFile();
    void setRuntimeVisualizationOptions();
    void snapshotValuesAndStates();
    void staleSnapshotsIgnored();
    void refreshKeepsRouteLists();
    void laterListsReplaceOnesBeingSorted();
    void vehicleRoles();
    void canvasStateDerived();
    void manualDrivePlacement();
    void beginWorkspaceLoading();
    void clearCanvasCaches();
    void hostWiring();
    void sameHostTwice();
    void passThroughs();
    void sceneFilter_data();
    void sceneFilter();
    void continuousDraftWins();
    void sceneKeyWarnings_data();
    void sceneKeyWarnings();
    void malformedKeyDropsTheSceneShown();
    void highlightAndHiddenRoutes();
    void triggerDisplay();

private:
    // Holds the log folder and the default workspace path. As a member it outlives the single
    // tests, so log records can be written and read until the last one.
    QTemporaryDir mDir;
};

// Everything set here holds for the whole process. The log has to be at debug level because
// sceneFilter looks for a debug record.
void TestCanvasController::initTestCase()
{
    QVERIFY(logIntoFolder(mDir));
    // The tests put no simulation_config.json under this path, so a controller built while it is
    // set starts with all seven run options on.
    qApp->setProperty("trovaAutoWorkspaceDirectory", mDir.filePath(QStringLiteral("workspace")));
}

// The state before any host or snapshot: detached, without a project, at 100 percent. The elapsed
// time is -1 here, which keeps "no simulation" apart from a time of 0 ms.
void TestCanvasController::construction()
{
    TrovaAutoCanvasController c;
    QCOMPARE(c.canvasState(), QStringLiteral("CanvasDetached"));
    QCOMPARE(c.snapshotState(), QStringLiteral("NoProject"));
    QCOMPARE(c.zoomPercent(), 100);
    QCOMPARE(c.developerSimulationElapsedMs(), -1);
    QCOMPARE(c.highlightedRouteId(), 0);
    QVERIFY(!c.routeCreationActive());
    QVERIFY(!c.replayActive());
    // Read through the property system and not the getters, so that a renamed property fails too;
    // the flag's name is printed as the failure message.
    for (const char *flag : {"runtimeDispatchProgressVisible", "runtimeParkingCountdownVisible",
                             "runtimeTriggerTtcVisible", "runtimeLaneRouteVisible", "runtimeLinkRouteVisible",
                             "runtimePedestrianAreaRouteVisible", "runtimeTrajectoryRouteVisible"})
        QVERIFY2(c.property(flag).toBool(), flag);
}

// QML and the page bind by these names and indices.
void TestCanvasController::metaObjectOrder()
{
    // Subtracting the offsets leaves out what QObject contributes, so the indices count from the
    // controller's own first member. With 41 properties the last is at 40, with 42 methods at 41.
    // One more method ahead of fitSelectedSceneInView would move it from 20 to 21 and fail here,
    // even if the total were corrected.
    const QMetaObject &meta = TrovaAutoCanvasController::staticMetaObject;
    QCOMPARE(meta.propertyCount() - meta.propertyOffset(), 41);
    QCOMPARE(QString::fromLatin1(meta.property(meta.propertyOffset()).name()), QStringLiteral("canvasState"));
    QCOMPARE(QString::fromLatin1(meta.property(meta.propertyOffset() + 40).name()), QStringLiteral("hiddenRouteIds"));
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 42);
    QCOMPARE(meta.method(meta.methodOffset() + 19).name(), QByteArray("routePointRejected"));
    QCOMPARE(meta.method(meta.methodOffset() + 20).name(), QByteArray("fitSelectedSceneInView"));
    QCOMPARE(meta.method(meta.methodOffset() + 41).name(), QByteArray("setRouteDraftWaypointStopTime"));
}

// Each row gives the content of the config file, the start of the warning expected (empty for
// none) and the properties that must come out false.
void TestCanvasController::visualizationOptionsFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QStringList>("hidden");
    QTest::newRow("no file") << QByteArray() << QString() << QStringList();
    // Names one option of seven; the six left out must stay on.
    QTest::newRow("link routes off") << QByteArray(
        R"({"version": 1, "visualizationOptions": {"linkRouteVisible": false}})")
                                     << QString() << QStringList{"runtimeLinkRouteVisible"};
    // Five options are off and two on, which shows that a named true is read as well and that each
    // key lands on its own property.
    QTest::newRow("all seven named") << QByteArray(
        R"({"version": 1, "visualizationOptions": {"dispatchProgressVisible": false,
            "parkingCountdownVisible": false, "triggerTtcVisible": true, "laneRouteVisible": false,
            "linkRouteVisible": true, "trajectoryRouteVisible": false, "pedestrianAreaRouteVisible": false}})")
                                     << QString()
                                     << QStringList{"runtimeDispatchProgressVisible", "runtimeParkingCountdownVisible",
                                                    "runtimeLaneRouteVisible", "runtimePedestrianAreaRouteVisible",
                                                    "runtimeTrajectoryRouteVisible"};
    // The option inside is well formed and says false, yet nothing is hidden: a wrong version
    // discards the whole file and the defaults stand.
    QTest::newRow("version 2") << QByteArray(R"({"version": 2, "visualizationOptions": {"linkRouteVisible": false}})")
                               << "TROVA DUDA simulation visualization config is invalid:" << QStringList();
    QTest::newRow("options an array") << QByteArray(R"({"version": 1, "visualizationOptions": [false]})")
                                      << "TROVA DUDA simulation visualization config is invalid:" << QStringList();
    QTest::newRow("no JSON") << QByteArray("{version")
                             << "TROVA DUDA simulation visualization config is invalid:" << QStringList();
    // The content "folder" is a signal to the test, not file text: it makes a directory where the
    // file would be. That gives the "cannot be read" warning, where the rows above fail on what
    // was read.
    QTest::newRow("a folder in its place")
        << QByteArray("folder") << "TROVA DUDA simulation visualization config cannot be read:" << QStringList();
}

void TestCanvasController::visualizationOptionsFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, warning);
    QFETCH(QStringList, hidden);
    QTemporaryDir workspace;
    // Has to be set before the controller is made, since the options are loaded during
    // construction and no later call in this test would load them.
    qApp->setProperty("trovaAutoWorkspaceDirectory", workspace.path());
    const QString path = workspace.filePath(QStringLiteral("Config/simulation_config.json"));
    // Made for every row, so that "no file" lacks the file alone and not its folder too.
    QVERIFY(QDir().mkpath(workspace.filePath(QStringLiteral("Config"))));
    if (content == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (!content.isEmpty()) {
        // The file object ends with this block, which flushes and closes it before the controller
        // reads the path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    MessageCapture messages;
    TrovaAutoCanvasController c;
    // Put back straight after construction and before the first check. A failing QCOMPARE returns
    // from the function, and later tests would then be left with the path of a deleted temporary
    // folder.
    qApp->setProperty("trovaAutoWorkspaceDirectory", mDir.filePath(QStringLiteral("workspace")));
    // A row without an expected warning counts the beginning that both warnings share, so either
    // of them turning up fails it.
    QCOMPARE(messages.count(warning.isEmpty() ? QStringLiteral("TROVA DUDA simulation visualization") : warning),
             warning.isEmpty() ? 0 : 1);
    for (const char *flag : {"runtimeDispatchProgressVisible", "runtimeParkingCountdownVisible",
                             "runtimeTriggerTtcVisible", "runtimeLaneRouteVisible", "runtimeLinkRouteVisible",
                             "runtimePedestrianAreaRouteVisible", "runtimeTrajectoryRouteVisible"})
        QCOMPARE(c.property(flag).toBool(), !hidden.contains(QLatin1String(flag)));
}

// The call takes seven bools in a row, in the order of the log line below: dispatch progress,
// parking countdown, trigger TTC, lane, link, pedestrian area, trajectory.
void TestCanvasController::setRuntimeVisualizationOptions()
{
    TrovaAutoCanvasController c;
    QSignalSpy changed(&c, &TrovaAutoCanvasController::runtimeVisualizationOptionsChanged);
    MessageCapture messages;
    // Equal to the defaults, so the call succeeds but neither signals nor logs.
    QVERIFY(c.setRuntimeVisualizationOptions(true, true, true, true, true, true, true));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(messages.count(QStringLiteral("TROVA DUDA runtime visualization")), 0);
    // The sixth and seventh values differ on purpose. Pedestrian area and trajectory stand the
    // other way round in the config file rows, and a swap of the two would show in the getters
    // below.
    QVERIFY(c.setRuntimeVisualizationOptions(true, false, true, true, true, true, false));
    QCOMPARE(changed.count(), 1);
    QVERIFY(!c.runtimeParkingCountdownVisible());
    QVERIFY(!c.runtimeTrajectoryRouteVisible());
    QVERIFY(c.runtimePedestrianAreaRouteVisible());
    QCOMPARE(messages.of(QtInfoMsg, QStringLiteral("TROVA DUDA runtime visualization")),
             QStringList("TROVA DUDA runtime visualization options changed: dispatchProgress=true "
                         "parkingCountdown=false triggerTtc=true laneRoute=true linkRoute=true "
                         "pedestrianAreaRoute=true trajectoryRoute=false"));
}

// Without a host, a first snapshot still moves the canvas state from CanvasDetached to
// CanvasDisplay.
void TestCanvasController::snapshotValuesAndStates()
{
    TrovaAutoCanvasController c;
    QSignalSpy changed(&c, &TrovaAutoCanvasController::snapshotChanged);
    c.setWorkspaceSnapshot(snapshot(3, {{"time", 4200}, {"running", true}}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(c.snapshotState(), QStringLiteral("WorkspaceReady"));
    QCOMPARE(c.snapshotSummary(), QStringLiteral("路段 4 / 车道 9 / 连接段 2 / DUDA 路径 3"));
    QCOMPARE(c.snapshotBatch(), 3);
    QCOMPARE(c.simulationTimeMs(), 4200);
    QVERIFY(c.simulationRunning());
    QCOMPARE(c.singleRoutingCount(), 3);
    QCOMPARE(c.canvasState(), QStringLiteral("CanvasDisplay"));

    // An invalid snapshot is taken in as well, although its batch 1 is below the current 3,
    // because setWorkspaceSnapshot does not compare batches. Its error text becomes the summary
    // too, and the canvas state stays as it was.
    c.setWorkspaceSnapshot(snapshot(1, {{"valid", false}, {"errorText", "没有路网"}}));
    QCOMPARE(c.snapshotState(), QStringLiteral("WorkspaceUnavailable"));
    QCOMPARE(c.snapshotSummary(), QStringLiteral("没有路网"));
    QCOMPARE(c.snapshotErrorText(), QStringLiteral("没有路网"));
    QCOMPARE(c.snapshotBatch(), 1);
    QCOMPARE(c.canvasState(), QStringLiteral("CanvasDisplay"));
}

// The two ways in differ: applyRefreshedSnapshot drops a batch that is not newer than the current
// one, setWorkspaceSnapshot takes whatever it is given.
void TestCanvasController::staleSnapshotsIgnored()
{
    TrovaAutoCanvasController c;
    QSignalSpy changed(&c, &TrovaAutoCanvasController::snapshotChanged);
    c.applyRefreshedSnapshot(snapshot(7, {{"time", 700}}));
    // With batch 7 current, both the older 5 and a second 7 are dropped, so the time stays 700 and
    // only the first call has signalled.
    c.applyRefreshedSnapshot(snapshot(5, {{"time", 500}}));
    c.applyRefreshedSnapshot(snapshot(7, {{"time", 701}}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(c.simulationTimeMs(), 700);
    // Batch 0 is exempt from the comparison: it is applied after 7 and becomes the current batch.
    c.applyRefreshedSnapshot(snapshot(0, {{"time", 1}}));
    QCOMPARE(c.simulationTimeMs(), 1);
    QCOMPARE(c.snapshotBatch(), 0);
    c.setWorkspaceSnapshot(snapshot(7, {{"time", 2}}));
    // Batch 6 after 7 is accepted on this path. The four signals counted below come from the
    // batches 7, 0, 7 and 6.
    c.setWorkspaceSnapshot(snapshot(6, {{"time", 3}}));
    QCOMPARE(c.simulationTimeMs(), 3);
    QCOMPARE(changed.count(), 4);
}

// A route committed on the canvas has to survive the frequent refreshes until a full snapshot
// arrives with the workspace's own lists.
void TestCanvasController::refreshKeepsRouteLists()
{
    CanvasFixture f;
    TrovaAutoCanvasController c;
    c.setNativeCanvasHost(f.canvas);
    c.setSelectedSceneFilter(QStringLiteral("scene:1"));
    c.applyRefreshedSnapshot(snapshot(1, routeLists()));
    // Route 1 belongs to the selected scene, 3 to the network and 5 to the open draft; 2 and 4
    // belong to scene 2 and 6 to nothing.
    QCOMPARE(drawnRoutes(f), (QList<qlonglong>{1, 3, 5}));

    // A refresh brings no lists of its own; a committed route stays.
    c.beginRouteCreation("motor", "t", "h", "n", 0, "lane");
    c.appendRouteDraftPoint(0, 50);
    c.appendRouteDraftPoint(100, 50);
    // Turns the two draft points into route 40 of scene 1, which is drawn at once without a new
    // snapshot.
    c.endRouteCreation(40, "新路径", "motor", "scene:1");
    QCOMPARE(drawnRoutes(f), (QList<qlonglong>{1, 3, 5, 40}));
    // This snapshot's lists are empty, but with the refresh flag set the controller goes on using
    // those it has, route 40 among them.
    c.applyRefreshedSnapshot(snapshot(2, {{"refresh", true}}));
    QCOMPARE(drawnRoutes(f), (QList<qlonglong>{1, 3, 5, 40}));
    // A full one replaces them, committed routes included.
    c.applyRefreshedSnapshot(snapshot(3, routeLists()));
    QCOMPARE(drawnRoutes(f), (QList<qlonglong>{1, 3, 5}));
}

// An import's lists are sorted over several turns: whatever replaces them
// meanwhile (a later snapshot, the project closing) is what stays drawn.
void TestCanvasController::laterListsReplaceOnesBeingSorted()
{
    const QVector<QPointF> line{{0, 0}, {100, 0}};
    // Ten routes a turn.
    TrovaAutoSlicedWalk::setTurn(10, 0);
    // The turn size is a static setting. The guard restores it even when a failing check leaves
    // the function early; otherwise the tests after this one would also sort ten routes at a time.
    const auto restore = qScopeGuard([] { TrovaAutoSlicedWalk::setTurn(4096, 15); });
    QVariantMap many = routeLists();
    QVariantList script = many.value(QStringLiteral("script")).toList();
    // A hundred routes of a scene that is not selected, there to stretch the sorting over many
    // turns; they are never drawn, so they need no points.
    for (int i = 0; i < 100; ++i)
        script << QVariantMap{{"routingId", 1000 + i}, {"sceneId", 2}};
    // Last in the list and of the selected scene, so it gets drawn only if the sorting ran to its
    // end. Seeing 999 after the lists were replaced would mean the old walk went on.
    script << routeItem(999, "motor", "lane", line, {{"sceneId", 1}});
    many.insert(QStringLiteral("script"), script);
    for (const bool closing : {false, true}) {
        Hosted h;
        TrovaAutoCanvasController &c = h.controller;
        c.setSelectedSceneFilter(QStringLiteral("scene:1"));
        c.setWorkspaceSnapshot(snapshot(2, many));
        // The count of visible routes is not known while the lists are still being sorted; -1 says
        // so and proves here that the replacement below comes in the middle of the work.
        QCOMPARE(c.applyWorkspaceSnapshot(), -1);
        if (closing)
            c.beginWorkspaceLoading(QStringLiteral("/tmp/other.trova"));
        else
            c.setWorkspaceSnapshot(snapshot(3, routeLists()));
        // Gives an abandoned walk many rounds of the event loop in which to finish, as a single
        // check right after the replacement would miss late drawing.
        for (int i = 0; i < 200; ++i)
            QCoreApplication::processEvents();
        // Closing leaves nothing drawn; the later snapshot leaves its own routes of scene 1, in
        // both cases without 999.
        QCOMPARE(drawnRoutes(h.fixture), closing ? QList<qlonglong>() : (QList<qlonglong>{1, 3, 5}));
    }
    // Left alone, every route of the scene is drawn.
    Hosted h;
    h.controller.setSelectedSceneFilter(QStringLiteral("scene:1"));
    h.controller.setWorkspaceSnapshot(snapshot(2, many));
    // Polls with the event loop running, since the sorting goes on between events.
    QTRY_COMPARE(drawnRoutes(h.fixture), (QList<qlonglong>{1, 3, 5, 999}));
}

// One vehicle for each mark. A replay ego, the role "ego", an external vehicle and a filled manual
// drive slot each count as ego, which makes 4. The role "background" and an empty slot count as
// background, which makes 2.
void TestCanvasController::vehicleRoles()
{
    TrovaAutoCanvasController c;
    c.setWorkspaceSnapshot(snapshot(
        1,
        {{"vehicles",
          QVariantList{QVariantMap{{"replayEgoVehicle", true}}, QVariantMap{{"trovaAutoVehicleRole", "ego"}},
                       QVariantMap{{"external", true}}, QVariantMap{{"manualDriveSlot", "A"}},
                       QVariantMap{{"trovaAutoVehicleRole", "background"}}, QVariantMap{{"manualDriveSlot", ""}}}}}));
    QCOMPARE(c.egoVehicleCount(), 4);
    QCOMPARE(c.backgroundVehicleCount(), 2);
}

// Several modes can be on at once, and the state names the strongest: manual placement hides an
// open route draft, which shows again once placement ends.
void TestCanvasController::canvasStateDerived()
{
    TrovaAutoCanvasController c;
    c.beginRouteCreation("motor", "t", "h", "n", 0, "lane");
    QCOMPARE(c.canvasState(), QStringLiteral("CanvasRouteDraft"));
    c.setManualDrivePlacementMode(true, false);
    c.setWorkspaceSnapshot(snapshot(1));
    QCOMPARE(c.canvasState(), QStringLiteral("CanvasManualDrivePlacement"));
    c.setManualDrivePlacementMode(false, false);
    QCOMPARE(c.canvasState(), QStringLiteral("CanvasRouteDraft"));
    c.cancelRouteCreation();
    QCOMPARE(c.canvasState(), QStringLiteral("CanvasDisplay"));
    // This controller has had no host, so setting null changes nothing and the state does not fall
    // back to CanvasDetached. At the end of hostWiring, where a host is really taken away, it
    // does.
    c.setNativeCanvasHost(nullptr);
    QCOMPARE(c.canvasState(), QStringLiteral("CanvasDisplay"));
}

// Both flags count as one pair: a change of either emits snapshotChanged once, and repeating the
// pair emits nothing.
void TestCanvasController::manualDrivePlacement()
{
    TrovaAutoCanvasController c;
    QSignalSpy changed(&c, &TrovaAutoCanvasController::snapshotChanged);
    QSignalSpy state(&c, &TrovaAutoCanvasController::canvasStateChanged);
    c.setManualDrivePlacementMode(false, false);
    QCOMPARE(changed.count(), 0);
    // The state is derived even without a change of the pair.
    QCOMPARE(c.canvasState(), QStringLiteral("CanvasDisplay"));
    // The one change is from CanvasDetached, the state at construction, to CanvasDisplay.
    QCOMPARE(state.count(), 1);
    c.setManualDrivePlacementMode(false, true);
    QCOMPARE(changed.count(), 1);
    c.setManualDrivePlacementMode(true, true);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(c.canvasState(), QStringLiteral("CanvasManualDrivePlacement"));
}

// Fills every kind of state first (lists, scene, highlight, a hidden route, a draft, binding mode,
// a run option) so that the checks can tell what opening another project drops from what it keeps.
void TestCanvasController::beginWorkspaceLoading()
{
    CanvasFixture f;
    TrovaAutoCanvasController c;
    c.setNativeCanvasHost(f.canvas);
    c.setWorkspaceSnapshot(snapshot(4, routeLists()));
    c.setSelectedSceneFilter(QStringLiteral("scene:2"));
    c.selectRouteForDisplay(2);
    c.setRouteDisplayVisible(4, false);
    c.beginRouteCreation("motor", "t", "h", "n", 0, "lane");
    c.appendRouteDraftPoint(1, 1);
    c.setSignalLampBindingModeActive(true);
    c.setRuntimeVisualizationOptions(false, true, true, true, true, true, true);

    QStringList order;
    // The three signals have the same type, so one loop can connect them all and the lambda tells
    // them apart by comparing the member pointers. The list records their order as well as their
    // number.
    for (auto signal :
         {&TrovaAutoCanvasController::routeDisplayChanged, &TrovaAutoCanvasController::signalLampBindingModeChanged,
          &TrovaAutoCanvasController::snapshotChanged})
        connect(&c, signal, this, [&order, signal] {
            order << (signal == &TrovaAutoCanvasController::snapshotChanged       ? "snapshot"
                      : signal == &TrovaAutoCanvasController::routeDisplayChanged ? "display"
                                                                                  : "binding");
        });
    c.beginWorkspaceLoading(QStringLiteral("/p/a.trova"));
    // snapshotChanged comes last, so a listener that reads the controller on it finds the
    // highlight and binding mode already reset.
    QCOMPARE(order, (QStringList{"display", "binding", "snapshot"}));
    QCOMPARE(c.snapshotSummary(), QStringLiteral("正在读取工作台摘要：/p/a.trova"));
    QCOMPARE(c.snapshotState(), QStringLiteral("WorkspaceLoading"));
    // Back from 4 to 0, so that the next project can count from 1 again; against a current batch
    // of 4, applyRefreshedSnapshot would drop its batches 1 to 4.
    QCOMPARE(c.snapshotBatch(), 0);
    QVERIFY(!c.routeCreationActive());
    QCOMPARE(c.routeDraftPointCount(), 0);
    QCOMPARE(c.highlightedRouteId(), 0);
    QVERIFY(c.hiddenRouteIds().isEmpty());
    QVERIFY(!c.signalLampBindingModeActive());
    QVERIFY(!f.layer(Layer::Routes));
    QVERIFY(!f.layer(Layer::Draft));
    // Kept: the canvas state, the zoom and the run options.
    QCOMPARE(c.canvasState(), QStringLiteral("CanvasRouteDraft"));
    QVERIFY(!c.runtimeDispatchProgressVisible());
    // The continuous scenes stay; the scene filter is gone with the selection.
    c.setSelectedSceneFilter(QStringLiteral("continuous:9"));
    // Route 8 comes with the continuous scene itself. Routes 2 and 4 of its segment scene 2,
    // network route 3 and draft route 5 were in the lists that were emptied.
    QCOMPARE(drawnRoutes(f), (QList<qlonglong>{8}));
}

// Drops the host, the draft's points and the binding mode, but leaves the draft open with its
// name.
void TestCanvasController::clearCanvasCaches()
{
    CanvasFixture f;
    TrovaAutoCanvasController c;
    c.setNativeCanvasHost(f.canvas);
    c.beginRouteCreation("motor", "t", "h", "路径", 0, "lane");
    c.appendRouteDraftPoint(1, 1);
    c.setSignalLampBindingModeActive(true);
    QSignalSpy binding(&c, &TrovaAutoCanvasController::signalLampBindingModeChanged);
    QSignalSpy draft(&c, &TrovaAutoCanvasController::routeDraftChanged);
    c.clearCanvasCaches();
    QCOMPARE(binding.count(), 1);
    // The points go without routeDraftChanged, so a listener to that signal does not learn of it
    // from this call.
    QCOMPARE(draft.count(), 0);
    QVERIFY(!c.nativeCanvasHost());
    QVERIFY(c.routeCreationActive());
    QCOMPARE(c.routeDraftName(), QStringLiteral("路径"));
    QCOMPARE(c.routeDraftPointCount(), 0);
    // The host was not told.
    QVERIFY(f.layer(Layer::Draft));
}

// Emits the host's signals directly in place of mouse and keyboard input, and follows what the
// controller does with each of them.
void TestCanvasController::hostWiring()
{
    CanvasFixture f;
    TrovaAutoCanvasController c;
    c.setWorkspaceSnapshot(snapshot(1, routeLists()));
    c.setSelectedSceneFilter(QStringLiteral("scene:2"));
    c.beginRouteCreation("motor", "t", "h", "n", 0, "lane");
    c.appendRouteDraftPoint(0, 0);
    // A new host learns the state that was built up without one.
    c.setNativeCanvasHost(f.canvas);
    // Scene 2 gives routes 2 and 4, the network 3 and the open draft 5.
    QCOMPARE(drawnRoutes(f), (QList<qlonglong>{2, 3, 4, 5}));
    QVERIFY(f.layer(Layer::Draft));

    QSignalSpy point(&c, &TrovaAutoCanvasController::routePointRequested);
    QSignalSpy trigger(&c, &TrovaAutoCanvasController::triggerPointRequested);
    QSignalSpy commit(&c, &TrovaAutoCanvasController::routeCommitRequested);
    QSignalSpy selected(&c, &TrovaAutoCanvasController::businessRouteSelected);
    QSignalSpy zoom(&c, &TrovaAutoCanvasController::zoomPercentChanged);
    emit f.canvas->routePointRequested(1, 2);
    emit f.canvas->routeCommitRequested();
    emit f.canvas->routeUndoRequested();
    // The draft held the single point appended before the host came. It is empty after one undo,
    // so the point requested above was passed on as a signal and not added by the controller.
    QCOMPARE(c.routeDraftPointCount(), 0);
    emit f.canvas->routeRedoRequested();
    QCOMPARE(c.routeDraftPointCount(), 1);
    // An anchor move is for trajectory drafts; this draft is at lane level, so its point stays at
    // x 0.
    emit f.canvas->trajectoryAnchorMoveRequested(0, 5, 5);
    QCOMPARE(c.routeDraftPoints().first().toMap().value("x").toDouble(), 0.0);
    // A cancel from the canvas clears the points but keeps the route creation open, unlike
    // cancelRouteCreation(), which ends it.
    emit f.canvas->routeCancelRequested();
    QCOMPARE(c.routeDraftPointCount(), 0);
    QVERIFY(c.routeCreationActive());

    // While a trigger is being placed, the same host signal comes out as triggerPointRequested,
    // and a commit from the canvas is not passed on. Hence one of each below, though the host sent
    // two points and two commits.
    c.beginRouteCreation("trigger", "t", "h", "n", 0, "lane");
    emit f.canvas->routePointRequested(3, 4);
    emit f.canvas->routeCommitRequested();
    QCOMPARE(point.count(), 1);
    QCOMPARE(point.first(), (QList<QVariant>{1.0, 2.0}));
    QCOMPARE(trigger.count(), 1);
    QCOMPARE(trigger.first(), (QList<QVariant>{3.0, 4.0}));
    QCOMPARE(commit.count(), 1);

    emit f.canvas->businessRouteSelected(2, QStringLiteral("motor"));
    // Id 0 stands for no route: it is not passed on as a selection and leaves nothing highlighted.
    emit f.canvas->businessRouteSelected(0, QString());
    QCOMPARE(selected.count(), 1);
    QCOMPARE(c.highlightedRouteId(), 0);
    emit f.canvas->zoomPercentChanged(150);
    // A repeated zoom value is not signalled again.
    emit f.canvas->zoomPercentChanged(150);
    QCOMPARE(zoom.count(), 1);
    QCOMPARE(c.zoomPercent(), 150);

    QSignalSpy pressed(&c, &TrovaAutoCanvasController::canvasPressed);
    QSignalSpy focus(&c, &TrovaAutoCanvasController::manualDriveFocusLost);
    QSignalSpy lamp(&c, &TrovaAutoCanvasController::signalLampContextRequested);
    emit f.canvas->canvasPressed();
    emit f.canvas->manualDriveFocusLost();
    emit f.canvas->signalLampContextRequested(7, 10, 20);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(focus.count(), 1);
    QCOMPARE(lamp.first(), (QList<QVariant>{7LL, 10.0, 20.0}));

    // The previous host is forgotten with its connections.
    CanvasFixture other;
    c.setNativeCanvasHost(other.canvas);
    emit f.canvas->canvasPressed();
    QCOMPARE(pressed.count(), 1);
    // Taking away a host that was set brings the state back to CanvasDetached, whatever was shown
    // before.
    c.setNativeCanvasHost(nullptr);
    QCOMPARE(c.canvasState(), QStringLiteral("CanvasDetached"));
}

void TestCanvasController::sameHostTwice()
{
    CanvasFixture f;
    TrovaAutoCanvasController c;
    c.setNativeCanvasHost(f.canvas);
    c.beginRouteCreation("motor", "t", "h", "n", 0, "lane");
    c.appendRouteDraftPoint(0, 0);
    // Cleared behind the controller's back: a second set would push it again.
    f.canvas->clearOverlays();
    c.setNativeCanvasHost(f.canvas);
    // The draft still has its point, so an empty layer shows that the second call returned without
    // pushing the state.
    QVERIFY(!f.layer(Layer::Draft));
    QSignalSpy pressed(&c, &TrovaAutoCanvasController::canvasPressed);
    emit f.canvas->canvasPressed();
    // Connecting the host a second time would deliver this press twice.
    QCOMPARE(pressed.count(), 1);
}

// Calls that need the host answer false or 0 without one instead of failing.
void TestCanvasController::passThroughs()
{
    TrovaAutoCanvasController detached;
    QVERIFY(!detached.fitNetworkInView());
    QVERIFY(!detached.locateRuntimeVehicle(QStringLiteral("1")));
    QCOMPARE(detached.hitTestTrigger(0, 0, 1), 0);

    Hosted h;
    CanvasFixture &f = h.fixture;
    TrovaAutoCanvasController &c = h.controller;
    MessageCapture messages;
    // Drops what the view recorded while it was being attached, so that the checks below see just
    // the calls made from here on.
    f.journal.clear();
    // Fitting works for the scene that is selected at the moment. None is yet, so the key is
    // refused before the view is touched or a line logged, and so is an empty key.
    QVERIFY(!c.fitSelectedSceneInView(QStringLiteral("scene:1")));
    QVERIFY(!c.fitSelectedSceneInView(QString()));
    QVERIFY(f.journal.isEmpty());
    QCOMPARE(messages.count(QStringLiteral("TROVA DUDA selected scene route fit:")), 0);
    c.setSelectedSceneFilter(QStringLiteral("scene:1"));
    QVERIFY(c.fitSelectedSceneInView(QStringLiteral("scene:1")));
    QVERIFY(f.journal.contains(QStringLiteral("view.fitSceneRect")));
    QCOMPARE(messages.of(QtInfoMsg, QStringLiteral("TROVA DUDA selected scene route fit:")),
             QStringList("TROVA DUDA selected scene route fit: scene=scene:1 fitted=true"));
    QVERIFY(c.fitNetworkInView());
    // An empty vehicle id is refused even with a host present.
    QVERIFY(!c.locateRuntimeVehicle(QString()));
}

// Routes 3 and 5 appear in every row, being of the network and of the open draft. Continuous scene
// 9 adds 2 and 4 through its segment scene 2, and its own connection route 8; its other segment,
// scene 7, has no routes. An unknown continuous key draws the same as no scene.
void TestCanvasController::sceneFilter_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QList<qlonglong>>("drawn");
    QTest::addColumn<int>("count");
    QTest::newRow("no scene") << QString() << QList<qlonglong>{3, 5} << 2;
    QTest::newRow("scene 1") << "scene:1" << QList<qlonglong>{1, 3, 5} << 3;
    QTest::newRow("scene 2") << "scene:2" << QList<qlonglong>{2, 3, 4, 5} << 4;
    QTest::newRow("continuous 9") << "continuous:9" << QList<qlonglong>{2, 3, 4, 5, 8} << 5;
    QTest::newRow("unknown continuous") << "continuous:x" << QList<qlonglong>{3, 5} << 2;
}

void TestCanvasController::sceneFilter()
{
    QFETCH(QString, key);
    QFETCH(QList<qlonglong>, drawn);
    QFETCH(int, count);
    Hosted h;
    CanvasFixture &f = h.fixture;
    TrovaAutoCanvasController &c = h.controller;
    // Starts from a scene that no row uses. Selecting the current key does nothing, so without
    // this the row with the empty key would log no change.
    c.setSelectedSceneFilter(QStringLiteral("scene:77"));
    MessageCapture messages;
    c.setSelectedSceneFilter(key);
    QCOMPARE(drawnRoutes(f), drawn);
    // Applying again returns the number of visible routes; lists this short are sorted within the
    // call, so it is not -1.
    QCOMPARE(c.applyWorkspaceSnapshot(), count);
    QCOMPARE(
        messages.of(QtInfoMsg),
        QStringList(
            QStringLiteral("TROVA DUDA canvas route filter changed: scene=%1 visibleRoutes=%2").arg(key).arg(count)));
    QVERIFY(hasLogRecord(QStringLiteral("debug"), QStringLiteral("canvas.route-filter"),
                         QStringLiteral("scene=%1 visibleRoutes=%2").arg(key).arg(count)));
    // The same key again does nothing.
    c.setSelectedSceneFilter(key);
    // Still the single message from the first selection.
    QCOMPARE(messages.messages.size(), 1);
}

// While a continuous scene is being drafted, its segments decide which routes show, and the
// selected scene steps back.
void TestCanvasController::continuousDraftWins()
{
    Hosted h;
    CanvasFixture &f = h.fixture;
    TrovaAutoCanvasController &c = h.controller;
    c.setSelectedSceneFilter(QStringLiteral("scene:1"));
    const QVariantMap draft{{"active", true},
                            {"draftType", "continuous"},
                            {"connectionRouteItems", QVariantList{routeItem(20, "motor", "lane", {{0, 0}, {10, 0}})}},
                            {"segments", QVariantList{QVariantMap{{"fragmentSceneId", 2}}}}};
    c.setSceneDraft(draft);
    // Route 1 of the selected scene 1 gives way to routes 2 and 4 of the draft's segment and to
    // the connection route 20.
    QCOMPARE(drawnRoutes(f), (QList<qlonglong>{2, 3, 4, 5, 20}));
    MessageCapture messages;
    c.setSelectedSceneFilter(QStringLiteral("scene:7"));
    // The selection is taken and logged even though the draft keeps the drawing as it is; it
    // counts again once the draft ends.
    QCOMPARE(messages.count(QStringLiteral("TROVA DUDA canvas route filter changed:")), 1);
    QCOMPARE(drawnRoutes(f), (QList<qlonglong>{2, 3, 4, 5, 20}));

    // Fragment drafts and closed drafts are kept as none.
    QVariantMap fragment = draft;
    fragment.insert("draftType", "fragment");
    c.setSceneDraft(fragment);
    // With no continuous draft left, the filter falls back to scene 7, selected above. It has no
    // routes, so 3 and 5 remain.
    QCOMPARE(drawnRoutes(f), (QList<qlonglong>{3, 5}));
    // Puts the continuous draft back, so that the closed one has something to replace.
    c.setSceneDraft(draft);
    QVariantMap closed = draft;
    closed.insert("active", false);
    c.setSceneDraft(closed);
    QCOMPARE(drawnRoutes(f), (QList<qlonglong>{3, 5}));
}

// A fragment key is "scene:" followed by a whole number above 0, and its prefix is case-sensitive.
// After "continuous:" any text is accepted. Keys with another prefix get a different warning from
// bad fragment ids.
void TestCanvasController::sceneKeyWarnings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("warning");
    QTest::newRow("scene 0") << "scene:0"
                             << "TROVA DUDA rejected invalid fragment scene key: scene:0";
    QTest::newRow("scene letters") << "scene:ab"
                                   << "TROVA DUDA rejected invalid fragment scene key: scene:ab";
    QTest::newRow("scene without id") << "scene:"
                                      << "TROVA DUDA rejected invalid fragment scene key: scene:";
    QTest::newRow("scene negative") << "scene:-3"
                                    << "TROVA DUDA rejected invalid fragment scene key: scene:-3";
    QTest::newRow("capital S") << "Scene:3"
                               << "TROVA DUDA rejected invalid selected scene key: Scene:3";
    QTest::newRow("folder key") << "folder:3"
                                << "TROVA DUDA rejected invalid selected scene key: folder:3";
    QTest::newRow("continuous with any rest") << "continuous:小明" << QString();
    QTest::newRow("scene 12") << "scene:12" << QString();
}

void TestCanvasController::sceneKeyWarnings()
{
    QFETCH(QString, key);
    QFETCH(QString, warning);
    TrovaAutoCanvasController c;
    MessageCapture messages;
    c.setSelectedSceneFilter(key);
    QCOMPARE(messages.of(QtWarningMsg), warning.isEmpty() ? QStringList() : QStringList(warning));
    // False for the valid keys too, as this controller has no host to fit the view on.
    QCOMPARE(c.fitSelectedSceneInView(key), false);
}

// The workspace has left the scene the canvas showed: the canvas does not go
// on showing its routes.
void TestCanvasController::malformedKeyDropsTheSceneShown()
{
    Hosted h;
    CanvasFixture &f = h.fixture;
    TrovaAutoCanvasController &c = h.controller;
    c.setSelectedSceneFilter(QStringLiteral("scene:2"));
    // Highlights a route of the scene, so that dropping the scene has a highlight to clear as
    // well.
    c.selectRouteForDisplay(2);
    MessageCapture messages;
    c.setSelectedSceneFilter(QStringLiteral("scene:two"));
    QCOMPARE(messages.count(QStringLiteral("TROVA DUDA rejected invalid fragment scene key:")), 1);
    // A malformed key counts as no scene selected, which leaves the network's and the draft's
    // routes.
    QCOMPARE(drawnRoutes(f), (QList<qlonglong>{3, 5}));
    QCOMPARE(c.highlightedRouteId(), 0);
    QVERIFY(!c.fitSelectedSceneInView(QStringLiteral("scene:2")));
    // Works as a real change because the bad key has replaced scene:2 as the current selection;
    // had the old key been kept, this call would be skipped as a repeat.
    c.setSelectedSceneFilter(QStringLiteral("scene:2"));
    QCOMPARE(drawnRoutes(f), (QList<qlonglong>{2, 3, 4, 5}));
}

// Highlighting and hiding exclude each other: a hidden route cannot be highlighted, and hiding the
// highlighted one clears the highlight.
void TestCanvasController::highlightAndHiddenRoutes()
{
    Hosted h;
    CanvasFixture &f = h.fixture;
    TrovaAutoCanvasController &c = h.controller;
    c.setSelectedSceneFilter(QStringLiteral("scene:2"));
    QSignalSpy display(&c, &TrovaAutoCanvasController::routeDisplayChanged);
    MessageCapture messages;

    c.selectRouteForDisplay(5);
    c.selectRouteForDisplay(5);
    c.selectRouteForDisplay(-1);
    // One signal for three calls: the repeat changes nothing and a negative id is ignored.
    QCOMPARE(display.count(), 1);
    QCOMPARE(c.highlightedRouteId(), 5);
    // Selecting another scene clears the highlight first.
    c.setSelectedSceneFilter(QStringLiteral("scene:1"));
    QCOMPARE(display.count(), 2);
    QCOMPARE(c.highlightedRouteId(), 0);

    c.selectRouteForDisplay(3);
    c.setRouteDisplayVisible(3, false);
    QCOMPARE(c.highlightedRouteId(), 0);
    QCOMPARE(c.hiddenRouteIds(), QVariantList{3LL});
    QCOMPARE(drawnRoutes(f), (QList<qlonglong>{1, 5}));
    // Four cases without effect: a route already hidden, one already visible, the id 0, and a
    // highlight or locate of a hidden route. The single log line checked below comes from the
    // first hiding.
    c.setRouteDisplayVisible(3, false);
    c.setRouteDisplayVisible(9, true);
    c.setRouteDisplayVisible(0, false);
    c.selectRouteForDisplay(3);
    c.locateRouteForDisplay(3);
    QCOMPARE(c.highlightedRouteId(), 0);
    QCOMPARE(messages.of(QtInfoMsg, QStringLiteral("TROVA DUDA route display")),
             QStringList("TROVA DUDA route display set: 3 visible=false"));

    display.clear();
    // Route 3 starts hidden, so three toggles make it visible, hidden and visible again, each with
    // its own signal and log line.
    c.toggleRouteVisible(3);
    c.toggleRouteVisible(3);
    c.toggleRouteVisible(3);
    QCOMPARE(display.count(), 3);
    QVERIFY(c.hiddenRouteIds().isEmpty());
    QCOMPARE(messages.count(QStringLiteral("TROVA DUDA route display visibility changed: 3 visible=")), 3);
    // Locating a visible route also highlights it.
    c.locateRouteForDisplay(1);
    QCOMPARE(c.highlightedRouteId(), 1);
}

void TestCanvasController::triggerDisplay()
{
    Hosted h;
    CanvasFixture &f = h.fixture;
    TrovaAutoCanvasController &c = h.controller;
    c.setSelectedSceneFilter(QStringLiteral("scene:1"));
    MessageCapture messages;
    c.setRouteTriggerDisplay(1, true, 3, 9);
    // data(2) of a route's group tells whether it is drawn as triggered.
    QVERIFY(routeGroup(f, 1)->data(2).toBool());
    // The same values again are not logged a second time.
    c.setRouteTriggerDisplay(1, true, 3, 9);
    QCOMPARE(messages.count(QStringLiteral("TROVA DUDA route trigger display set:")), 1);
    // Switching the trigger off discards the script type 3 and route 9 passed along; the log line
    // below has 0 for both.
    c.setRouteTriggerDisplay(1, false, 3, 9);
    QVERIFY(!routeGroup(f, 1)->data(2).toBool());
    QCOMPARE(messages.of(QtInfoMsg).last(),
             QStringLiteral("TROVA DUDA route trigger display set: 1 triggered=false scriptType=0 "
                            "executiveRoutingId=0"));
    // Unknown routes change nothing.
    c.setRouteTriggerDisplay(99, true, 1, 1);
    QCOMPARE(messages.count(QStringLiteral("TROVA DUDA route trigger display set:")), 2);
}

// The test class is declared in this source file, so the code moc generates for it has to be
// included here, after the class.
QTEST_MAIN(TestCanvasController)
#include "tst_canvascontroller.moc"
