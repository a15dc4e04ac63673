/*
 * Drives saved road-net projects through a workspace controller and compares two views of each
 * run: the controller's own state, messages and models, and the snapshot held by the project open
 * service. Each test writes its own project file into one shared temporary directory, opens it,
 * and waits for both the open state and a filled scene list before it selects a scene. Runs start
 * from the controller's assignment rows for the selected scene and are stopped before the project
 * is closed. State that may settle later is polled with the QTRY macros, while plain compares
 * demand that the effect is there when the call returns.
 */
#include "../ReferenceProject.h"
#include "ReadOnlyFolder.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoWorkspaceSnapshot.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// End to end through the UI bridge and the reference host window: a sample
// scene run in preview with its vehicle under test, paused, sped up,
// resumed and stopped, with the host's snapshot and the state word checked
// at each step; then a continuous scene's progress, and a project that
// cannot be written.

using ReferenceProject::OpenedProject;

// QtTest calls the private slots in the order they are declared, with initTestCase once before the
// rest. project() sits under plain private, so it is not run as a test.
class TestWorkspaceRuns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sampleSceneRunsWithItsEgo();
    void continuousSceneReportsItsProgress();
    void forcedCollisionReachesTheMonitors();
    void readOnlyProjectRuns();

private:
    QString project(const QString &name);

    // Shared by all tests, so each project needs its own file name. The directory and its contents
    // go when the test object is destroyed.
    QTemporaryDir mDir;
};

// Points the logs and the runtime directory into the temporary directory. This has to happen
// before the first project is opened, and the property needs the application object that
// QTEST_MAIN creates.
void TestWorkspaceRuns::initTestCase()
{
    QVERIFY(mDir.isValid());
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    qApp->setProperty("trovaAutoRuntimeDirectory", mDir.path());
}

// The crossroads with traffic, signal plans and the sample tool's library,
// whose scenes have ego routes and background vehicles.
QString TestWorkspaceRuns::project(const QString &name)
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net);
    TROVA_NET::RoadNetSamples::addFlows(net, 300);
    TROVA_NET::RoadNetSamples::addSignalPlans(net);
    TROVA_NET::RoadNetSamples::addSceneLibrary(net, QStringLiteral("crossroads"));
    const QString path = mDir.filePath(name);
    // An empty path means the save failed. The name may include a subfolder, as
    // readOnlyProjectRuns does after making that folder itself.
    return TROVA_NET::RoadNetFile::save(net, path) ? path : QString();
}

void TestWorkspaceRuns::sampleSceneRunsWithItsEgo()
{
    const QString path = project(QStringLiteral("runs.trova"));
    QVERIFY(!path.isEmpty());
    OpenedProject opened(path);
    TrovaAutoWorkspaceController *workspace = opened.workspace();
    TrovaAutoProjectOpenService *service = opened.bridge.projectOpenService();
    QTRY_COMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
    QTRY_VERIFY(workspace->sceneModel()->rowCount() > 0);
    // Fetches the snapshot anew on each call, so a QTRY macro that uses it sees fresh values at
    // every poll.
    const auto snapshot = [service] { return service->currentSnapshot(); };

    // The four built-in vehicles under test, as every full snapshot has them.
    const QVariantList egos = workspace->externalEgoItems();
    QCOMPARE(egos.size(), 4);
    QStringList described;
    for (const QVariant &item : egos) {
        const QVariantMap ego = item.toMap();
        // Flattens the checked fields into one string per vehicle, so a single compare covers
        // values and order. An empty drive slot leaves two spaces in a row, as in the first two
        // expected strings.
        described << QStringLiteral("%1 %2 %3 %4")
                         .arg(ego.value("id").toLongLong())
                         .arg(ego.value("name").toString(), ego.value("manualDriveSlot").toString())
                         .arg(ego.value("selectableMultiple").toBool() ? "true" : "false");
    }
    QCOMPARE(described, (QStringList{"-1 虚拟小客车（仿真控制）  true", "-2 虚拟大客车（仿真控制）  true",
                                     "-3 虚拟小客车（WSAD控制） A false", "-4 虚拟小客车（方向键控制） B false"}));

    workspace->selectScene(QStringLiteral("scene:1"));
    const QVariantList rows = workspace->liveSimulationEgoAssignmentItems();
    // This scene offers one row, already filled with vehicle -1, so the rows can be passed to the
    // start unchanged.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().toMap().value("externalEgoId").toLongLong(), qint64(-1));
    // Connected before the start, so a confirmation emitted during the call itself is counted too.
    QSignalSpy confirmed(workspace, &TrovaAutoWorkspaceController::simulationStartConfirmed);
    QVERIFY2(workspace->startLiveSimulation(rows), qPrintable(workspace->lastUserMessage()));
    QTRY_COMPARE(confirmed.count(), 1);
    QCOMPARE(workspace->lastUserMessage(), QStringLiteral("仿真已经开始。"));
    QCOMPARE(workspace->simulationState(), QStringLiteral("PreviewRunning"));
    QCOMPARE(snapshot().run.runGeneration, quint64(1));

    // The ego vehicle drives, with the scene's background vehicles about it.
    QTRY_VERIFY_WITH_TIMEOUT(snapshot().monitor.egoVehicleRunningCount == 1
                                 && snapshot().monitor.backgroundMotorVehicleCreatedCount > 0,
                             15000);
    QVariantMap ego;
    for (const QVariant &item : snapshot().monitor.vehicleItems.toList()) {
        if (item.toMap().value("trovaAutoVehicleRole") == QLatin1String("ego"))
            ego = item.toMap();
    }
    QVERIFY(!ego.isEmpty());
    QVERIFY(ego.value("name").toString().startsWith(QStringLiteral("虚拟小客车（仿真控制）")));

    // The same command toggles: sent while running it pauses, sent again below it resumes. The
    // controller's state must change by the time the call returns, while the snapshot may follow
    // later.
    QVERIFY2(workspace->requestSimulationCommand(QStringLiteral("pause")), qPrintable(workspace->lastUserMessage()));
    QCOMPARE(workspace->simulationState(), QStringLiteral("PreviewPaused"));
    QTRY_VERIFY(snapshot().run.simulationPaused);
    // Read only once the snapshot reports the pause. Taken earlier, the clock could still move on
    // and the equality check after the speed change would fail.
    const qint64 pausedAt = snapshot().run.simulationTimeMs;

    // A speed change during a pause must reach both snapshot and controller without moving the
    // simulation clock.
    QVERIFY(workspace->setSimulationSpeed(20));
    QTRY_COMPARE(snapshot().run.simulationMultiplier, 20);
    QCOMPARE(workspace->simulationMultiplier(), 20);
    QCOMPARE(snapshot().run.simulationTimeMs, pausedAt);

    QVERIFY(workspace->requestSimulationCommand(QStringLiteral("pause")));
    QCOMPARE(workspace->simulationState(), QStringLiteral("PreviewRunning"));
    QTRY_VERIFY(snapshot().run.simulationTimeMs > pausedAt);

    QVERIFY(workspace->requestSimulationCommand(QStringLiteral("stop")));
    QCOMPARE(workspace->simulationState(), QStringLiteral("SimIdle"));
    QVERIFY(!snapshot().run.simulationRunning);
    // Stopping clears the running count but keeps the created count, so 0 and 1 stand side by side
    // for the same vehicle.
    QCOMPARE(snapshot().monitor.egoVehicleRunningCount, 0);
    QCOMPARE(snapshot().monitor.egoVehicleCreatedCount, 1);

    // The next run is a larger generation.
    QVERIFY(workspace->startLiveSimulation(workspace->liveSimulationEgoAssignmentItems()));
    // The spy counts over the whole test, so the second start brings it to 2.
    QTRY_COMPARE(confirmed.count(), 2);
    QCOMPARE(snapshot().run.runGeneration, quint64(2));
    QVERIFY(workspace->requestSimulationCommand(QStringLiteral("stop")));
    QVERIFY(opened.close());
}

void TestWorkspaceRuns::continuousSceneReportsItsProgress()
{
    const QString path = project(QStringLiteral("continuous.trova"));
    OpenedProject opened(path);
    TrovaAutoWorkspaceController *workspace = opened.workspace();
    QTRY_COMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
    QTRY_VERIFY(workspace->sceneModel()->rowCount() > 0);
    QVERIFY(workspace->setContinuousSceneFeatureEnabled(true));
    workspace->setSceneTypeFilter(QStringLiteral("continuous"));
    // "Endless city loop": three fragments, without end.
    workspace->selectScene(QStringLiteral("continuous:2"));
    // One row per fragment. An empty problem text means the row has nothing that stands against a
    // start.
    const QVariantList rows = workspace->liveSimulationEgoAssignmentItems();
    QCOMPARE(rows.size(), 3);
    for (const QVariant &row : rows)
        QVERIFY(workspace->liveSimulationEgoAssignmentRowProblem(row.toMap()).isEmpty());
    QVERIFY2(workspace->startLiveSimulation(rows), qPrintable(workspace->lastUserMessage()));
    QTRY_COMPARE(workspace->continuousRuntimeData().value("state").toString(), QStringLiteral("running"));
    // One copy serves all the checks below, so they describe the same moment. Position and loop
    // count from 1: the first fragment of the first pass reads 1 of 3, loop 1.
    const QVariantMap progress = workspace->continuousRuntimeData();
    QCOMPARE(progress.value("sceneName").toString(), QStringLiteral("Endless city loop"));
    QCOMPARE(progress.value("segmentCount").toInt(), 3);
    QCOMPARE(progress.value("segmentPosition").toInt(), 1);
    QCOMPARE(progress.value("loopIndex").toInt(), 1);
    QCOMPARE(progress.value("fragmentSceneName").toString(), QStringLiteral("Pedestrian crossing"));
    QVERIFY(workspace->requestSimulationCommand(QStringLiteral("stop")));
    QCOMPARE(workspace->continuousRuntimeData().value("state").toString(), QStringLiteral("stopped"));
    QVERIFY(opened.close());
}

// The simulation's test hook makes two vehicles collide: the collision list
// shows that one collision with both vehicles, the vehicle monitor the run's
// vehicles with their history, the metrics the run's counts.
void TestWorkspaceRuns::forcedCollisionReachesTheMonitors()
{
    // Set before the project is opened and removed after the stop, because the environment belongs
    // to the whole process and the next test would otherwise inherit it.
    qputenv("TROVA_WIN_FORCE_COLLISION_MS", "3000");
    const QString path = project(QStringLiteral("collision.trova"));
    OpenedProject opened(path);
    TrovaAutoWorkspaceController *workspace = opened.workspace();
    QTRY_COMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
    QTRY_VERIFY(workspace->sceneModel()->rowCount() > 0);
    workspace->selectScene(QStringLiteral("scene:1"));
    QVERIFY(workspace->setSimulationSpeed(20));
    QVERIFY2(workspace->startLiveSimulation(workspace->liveSimulationEgoAssignmentItems()),
             qPrintable(workspace->lastUserMessage()));
    QAbstractItemModel *collisions = workspace->runtimeEventModel();
    QTRY_VERIFY_WITH_TIMEOUT(collisions->rowCount() > 0, 30000);
    // The models are read after the stop, so they must keep the finished run's rows, and the
    // counts can no longer change between checks.
    QVERIFY(workspace->requestSimulationCommand(QStringLiteral("stop")));
    qunsetenv("TROVA_WIN_FORCE_COLLISION_MS");

    QCOMPARE(collisions->rowCount(), 1);
    const auto cell = [collisions](int role) { return collisions->data(collisions->index(0, 0), role).toString(); };
    const QString first = cell(Qt::UserRole + 3);
    const QString second = cell(Qt::UserRole + 4);
    // toLongLong() gives 0 for empty or non-numeric text, so the test for a positive value rejects
    // those as well.
    QVERIFY(first.toLongLong() > 0 && second.toLongLong() > 0 && first != second);
    // Nothing is selected here by the test, so the controller must offer the collision's detail on
    // its own. The same goes for the vehicle summary further down.
    const QVariantMap detail = workspace->selectedRuntimeEventDetail();
    QCOMPARE(detail.value("participantText").toString(), QStringLiteral("车辆 ID %1 / %2").arg(first, second));
    QVERIFY(detail.value("timeMs").toLongLong() >= 3000);

    // Both vehicles were followed by the vehicle monitor.
    QAbstractItemModel *vehicles = workspace->vehicleMetricModel();
    QStringList ids;
    for (int row = 0; row < vehicles->rowCount(); ++row)
        ids << vehicles->data(vehicles->index(row, 0), Qt::UserRole + 1).toString();
    QVERIFY(ids.contains(first) && ids.contains(second));
    QCOMPARE(vehicles->data(vehicles->index(0, 0), Qt::UserRole + 3).toString(), QStringLiteral("主车"));
    QVERIFY(!workspace->selectedVehicleMetricSummary().value("series").toList().isEmpty());
    QAbstractItemModel *metrics = workspace->metricModel();
    QCOMPARE(metrics->rowCount(), 11);
    // The row is addressed by position, so adding or reordering metrics affects this check as well
    // as the row count.
    QVERIFY(metrics->data(metrics->index(8, 0), Qt::UserRole + 4).toInt() > 0);
    QVERIFY(opened.close());
}

// A project on storage that refuses writes runs while it holds no unsaved
// change; with one, the start waits and says why and what to do; once the
// change is undone, it runs again.
void TestWorkspaceRuns::readOnlyProjectRuns()
{
    const QString folder = mDir.filePath(QStringLiteral("readonly"));
    QVERIFY(QDir().mkpath(folder));
    // Saved before the folder is made read-only, since the save itself has to write there.
    const QString path = project(QStringLiteral("readonly/runs.trova"));
    QVERIFY(!path.isEmpty());
    // Declared before the opened project and therefore destroyed after it.
    ReadOnlyFolder readOnly(folder);
    // If the folder still accepts writes, the refused save expected below cannot be produced, so
    // the test is skipped with the reason.
    if (!readOnly.refusesWrites())
        QSKIP(qPrintable(readOnly.why()));
    OpenedProject opened(path);
    TrovaAutoWorkspaceController *workspace = opened.workspace();
    QTRY_COMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
    QTRY_VERIFY(workspace->sceneModel()->rowCount() > 0);
    workspace->selectScene(QStringLiteral("scene:1"));
    QSignalSpy confirmed(workspace, &TrovaAutoWorkspaceController::simulationStartConfirmed);
    // Returns a bool instead of using QVERIFY, whose bare return does not fit a lambda with a
    // result. The count is taken before the start, so the wait looks for a new confirmation: 0 to
    // 1 on the first use, 1 to 2 on the second. The stop leaves the workspace ready for the next
    // start.
    const auto runOnce = [&] {
        const int before = confirmed.count();
        if (!workspace->startLiveSimulation(workspace->liveSimulationEgoAssignmentItems()))
            return false;
        return QTest::qWaitFor([&] { return confirmed.count() > before; }, 10000)
               && workspace->requestSimulationCommand(QStringLiteral("stop"));
    };
    QVERIFY2(runOnce(), qPrintable(workspace->lastUserMessage()));

    const QVariantMap ego{{"id", 0},           {"name", QStringLiteral("只读项目的车")},
                          {"lengthMeters", 4.8}, {"widthMeters", 2.0},
                          {"heightMeters", 1.6}, {"maxSpeedKmh", 120},
                          {"maxAcceleration", 3}, {"maxDeceleration", 6},
                          {"remoteHost", "127.0.0.1"}, {"remotePort", 6202},
                          {"controlTimeoutMs", 1000}, {"reconnectIntervalMs", 2000}};
    // The edit is accepted in memory although the folder refuses writes; it serves to make the
    // project dirty.
    QVERIFY2(workspace->requestEditCommand(QStringLiteral("externalEgo.create"), ego),
             qPrintable(workspace->lastUserMessage()));
    QCOMPARE(workspace->projectState(), QStringLiteral("ProjectDirty"));
    QVERIFY(!workspace->startLiveSimulation(workspace->liveSimulationEgoAssignmentItems()));
    const QString refusal = workspace->lastUserMessage();
    // Only the opening, the project path and the closing advice are checked; the text between them
    // is left open.
    QVERIFY2(refusal.startsWith(QStringLiteral("路网有未保存的修改，开始仿真前须先保存，但保存失败：")), qPrintable(refusal));
    QVERIFY2(refusal.contains(path), qPrintable(refusal));
    QVERIFY2(refusal.endsWith(QStringLiteral("请用“另存为”把路网保存到可写的位置，或撤销未保存的修改后再开始仿真。")),
             qPrintable(refusal));
    QCOMPARE(workspace->simulationState(), QStringLiteral("SimIdle"));

    // Undoing the only edit must bring back the unmodified state, so the next start has nothing to
    // save.
    QVERIFY(workspace->requestAutoHistoryCommand(QStringLiteral("undo")));
    QCOMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
    QVERIFY2(runOnce(), qPrintable(workspace->lastUserMessage()));
    QVERIFY(opened.close());
}

// The class with Q_OBJECT is defined in a source file, so its moc output is included at the end,
// after the class definition.
QTEST_MAIN(TestWorkspaceRuns)
#include "tst_workspaceruns.moc"
