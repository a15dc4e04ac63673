/*
 * Drives the workspace controller through its run commands and checks three things after each
 * call: the commands a scripted host received, the controller's state word, and the message and
 * log rows the user gets. The Runs fixture joins a controller to a fake host. A test publishes a
 * run snapshot to set the starting state, scripts an answer or handler for a command key, calls
 * the controller, then reads back sent(), payload(), message() and newRows(). Scripted answers
 * have to be in place before the controller call that uses them, and clearing the host's command
 * list marks where counting begins again.
 */
#include "RunsFixture.h"
#include "TrovaAutoRunControl.h"

#include <QSignalSpy>
#include <QtTest>

// The run commands against the scriptable host window: what is refused
// before the host and in which order, what the host receives, how the
// state word follows, and what the user is told.

using namespace RunsFixture;
using WorkspaceFixture::eventTitles;
using WorkspaceFixture::operationTitles;

namespace {

// Shared by tests that script the host's answer to a preview start; an answer is matched by this
// exact key, so it has to be the one the controller sends.
const QString PreviewStart = QStringLiteral("sim.preview.start");

// Builds the answer of a host that declines a command. The tests expect its message text to come
// back to the user, alone or joined with further text.
QVariantMap refusal(const QString &message)
{
    return {{"success", false}, {"message", message}};
}

// Drops the keys ending in ".draft.read" and keeps the order of the rest, so a test can compare
// the exact command sequence of a start. For example {"scene.draft.read", "scene.signal.apply"}
// becomes {"scene.signal.apply"}.
QStringList withoutDraftReads(const QStringList &keys)
{
    QStringList kept;
    for (const QString &key : keys) {
        if (!key.endsWith(QLatin1String(".draft.read")))
            kept << key;
    }
    return kept;
}

} // namespace

// Qt Test runs the private slots one after another. A slot ending in _data fills the table for the
// slot of the same name, which then runs once per row. No members are shared, and each test builds
// its own controller, so the tests do not depend on their order.
class TestRunCommands : public QObject
{
    Q_OBJECT

private slots:
    void refusals_data();
    void refusals();
    void refusalsWithoutProject();
    void stopPassesThroughStopping();
    void failedStartRestoresSignalPlan_data();
    void failedStartRestoresSignalPlan();
    void startSavesOnlyUnsavedWork_data();
    void startSavesOnlyUnsavedWork();
    void multiplierSnapping_data();
    void multiplierSnapping();
    void previewLivePreviewRestoresSpeed();
    void startConfirmationNeedsLargerGeneration();
    void startValidation_data();
    void startValidation();
    void assignmentRows();
    void replayEntriesRefused();
    void snapshotInsideStartConfirms();
    void snapshotInsideFailedStopIsKept();
    void answerDataNamesTheRunFirst();
};

// Each refusal ends the call before the host hears of the command; only
// a start reads the open draft first.
void TestRunCommands::refusals_data()
{
    // The column names and types have to match the QFETCH lines in refusals() exactly, since Qt
    // Test aborts on a mismatch. "row" holds the expected log row as title/outcome, and "sent" the
    // complete list of host commands.
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QVariantMap>("runState");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("sent");

    const QStringList none;
    // The two reads that a start makes even when it is refused straight afterwards, in the order
    // in which the host gets them.
    const QStringList draftReads{"scene.draft.read", "continuous.draft.read"};
    // A scene is selected and nothing is running, yet the bare "start" key is refused: the
    // vehicles have to be confirmed through startLiveSimulation() instead.
    QTest::newRow("a start not from the dialog")
        << "scene:1" << QVariantMap() << "start" << "请先在“被测车辆选择”弹窗中确认本次仿真的主车关联。"
        << "仿真启动阻止/未执行" << draftReads;
    // Nothing is running here either, so two refusals could apply; the expected message shows that
    // the scene check comes before the check for a pausable run.
    QTest::newRow("pause without a scene: the scene first")
        << "" << QVariantMap() << "pause" << "请先从左侧选择场景，再开始虚拟仿真或实车仿真。"
        << "仿真命令阻止/未执行" << none;
    // "Start" is not folded to "start". The message repeats the key as given, and no draft is read
    // because the key is not recognised as a start.
    QTest::newRow("keys are case-sensitive")
        << "scene:1" << QVariantMap() << "Start" << "未知 TROVA DUDA 仿真命令：Start"
        << "仿真命令失败/失败" << none;
    // Uses the prefixed key "sim.pause" where the next row uses "pause". Both are recognised as a
    // pause request, as neither ends in the unknown-command message.
    QTest::newRow("nothing to pause") << "scene:1" << QVariantMap() << "sim.pause"
                                      << "当前没有可暂停或可恢复的虚拟仿真。"
                                      << "虚拟仿真暂停阻止/未执行" << none;
    // The arguments of run() are the running flag, the paused flag, the run generation and the
    // clock, then an optional mode. Here a live run is under way, so there is something to pause,
    // but its mode forbids it.
    QTest::newRow("pause of a live run") << "scene:1" << run(true, false, 1, 100, "live") << "pause"
                                         << "实车仿真不支持暂停；如需暂停或恢复，请切换为虚拟仿真后重新开始。"
                                         << "仿真暂停阻止/未执行" << none;
    QTest::newRow("nothing to stop") << "scene:1" << QVariantMap() << "stop"
                                     << "当前没有正在运行或暂停的仿真，不能停止。"
                                     << "仿真停止阻止/未执行" << none;
    // The run is paused, not stopped; a paused run still blocks the output of results.
    QTest::newRow("output during a run") << "scene:1" << run(true, true, 1, 100) << "output"
                                         << "请在仿真停止并完成最终快照后再输出结果归档。"
                                         << "测试数据输出/未执行" << none;
}

void TestRunCommands::refusals()
{
    QFETCH(QString, scene);
    QFETCH(QVariantMap, runState);
    QFETCH(QString, key);
    QFETCH(QString, message);
    QFETCH(QString, row);
    QFETCH(QStringList, sent);

    Runs w(scene);
    // Rows with an empty map stay in the idle state the fixture starts with, so no snapshot is
    // published for them.
    if (!runState.isEmpty())
        w.publish(runState);
    // Taken after the snapshot, so that newRows() leaves out whatever setting up the scene and the
    // run has logged and shows just the rows of the command.
    w.baseline = w.rowCount();
    // Remembered before the call, because the expected state differs by row: idle, running or
    // paused. A refusal has to leave it as it was.
    const QString state = w.controller.simulationState();
    QVERIFY(!w.controller.requestSimulationCommand(key));
    QCOMPARE(w.message(), message);
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("warning"));
    QCOMPARE(w.newRows(), QStringList{row});
    QCOMPARE(w.sent(), sent);
    QCOMPARE(w.controller.simulationState(), state);
    // A refusal that left the busy flag set would make the controller look as if a command were
    // still under way.
    QVERIFY(!w.controller.simulationBusy());
}

// A start not from the dialog meets its own refusal before the project's.
void TestRunCommands::refusalsWithoutProject()
{
    // Built bare, without the Runs fixture, so no project is open and no host is connected.
    TrovaAutoWorkspaceController controller;
    QVERIFY(!controller.requestSimulationCommand(QStringLiteral("start")));
    QCOMPARE(controller.lastUserMessage(), QStringLiteral("请先在“被测车辆选择”弹窗中确认本次仿真的主车关联。"));
    // The project check runs before the key is looked up: with no project an unknown key gets the
    // project message, not the unknown-command message seen in refusals().
    QVERIFY(!controller.requestSimulationCommand(QStringLiteral("bogus")));
    QCOMPARE(controller.lastUserMessage(), QStringLiteral("请先打开真实项目，再使用仿真控制。"));
}

void TestRunCommands::stopPassesThroughStopping()
{
    Runs w;
    // A stop is refused while idle, so a running preview has to be reported first.
    w.publish(run(true, false, 1, 500));
    QCOMPARE(w.controller.simulationState(), QStringLiteral("PreviewRunning"));
    QStringList duringCall;
    // The handler runs while requestSimulationCommand() is still waiting for the host, which makes
    // it the place to see the intermediate state. Both the state word and its display text must
    // already read "stopping" at that moment.
    w.link.host->handlers.insert("sim.stop", [&](const QVariantMap &) {
        duringCall << w.controller.simulationState() << w.controller.simulationStatusText();
        return QVariantMap{{"success", true}, {"message", "已停止"}};
    });
    // Connected after the running snapshot, so the list holds just the changes caused by the stop.
    QStringList states;
    QObject::connect(&w.controller, &TrovaAutoWorkspaceController::simulationStateChanged, &w.controller,
                     [&] { states << w.controller.simulationState(); });

    QVERIFY(w.controller.requestSimulationCommand(QStringLiteral("stop")));
    QCOMPARE(duringCall, (QStringList{"PreviewStopping", "虚拟仿真停止中"}));
    QCOMPARE(w.controller.simulationState(), QStringLiteral("SimIdle"));
    // The list is not compared as a whole: the signal may fire more than once for a state. What
    // counts is that stopping was announced to listeners and that idle came last.
    QVERIFY(states.contains("PreviewStopping"));
    QCOMPARE(states.last(), QStringLiteral("SimIdle"));
    // The payload is compared in full, so an added or dropped key fails here. The mode tells the
    // host which kind of run to stop.
    QCOMPARE(w.payload(0), (QVariantMap{{"mode", "preview"}, {"selectedSceneId", "scene:1"}}));
    // Results are written and evaluated after the run by default.
    QCOMPARE(w.message(), QStringLiteral("已停止 正在后台生成仿真结果与评价。"));
    // One row for the whole stop: passing through the stopping state adds no second operation row.
    QCOMPARE(w.newRows(), QStringList{"停止仿真/完成"});
    QVERIFY(!w.controller.simulationBusy());
}

void TestRunCommands::failedStartRestoresSignalPlan_data()
{
    // The start is refused in both rows; the flag decides whether the clean-up after it is refused
    // as well.
    QTest::addColumn<bool>("restoreFails");
    QTest::addColumn<QString>("message");

    QTest::newRow("restored") << false << "宿主拒绝";
    // The second failure is appended to the first with its own lead-in, so the reason for the
    // failed start stays in front.
    QTest::newRow("restore fails too") << true << "宿主拒绝；恢复原路网信号配时失败：恢复失败";
}

void TestRunCommands::failedStartRestoresSignalPlan()
{
    QFETCH(bool, restoreFails);
    QFETCH(QString, message);

    Runs w;
    // The signal plan is applied before the start is sent, so refusing the start leaves a changed
    // network that has to be put back.
    w.answer(PreviewStart, refusal("宿主拒绝"));
    // Scripted for the second row; in the first row the restore gets the fixture's ordinary answer
    // and counts as done.
    if (restoreFails)
        w.answer("scene.signal.restoreNetwork", refusal("恢复失败"));
    // assignment() takes a fragment scene, a route of that scene and a vehicle. Scene 1 has routes
    // 11 and 12, and both need a vehicle, or the call would be refused before the host is asked.
    QVERIFY(!w.controller.startLiveSimulation({assignment(1, 11, -1), assignment(1, 12, -1)}));
    // The order matters: the plan goes out before the start, and the restore follows the refused
    // start. The draft reads are left out, as they are not the subject here.
    QCOMPARE(withoutDraftReads(w.sent()),
             (QStringList{"scene.signal.apply", "sim.preview.start", "scene.signal.restoreNetwork"}));
    QCOMPARE(w.message(), message);
    // The failed start has to be the last row even though a restore was sent after it. The plan's
    // own row still reads as done, because applying it did succeed.
    QVERIFY(w.newRows().endsWith("启动虚拟仿真/失败"));
    QVERIFY(w.newRows().contains("场景信控应用/完成"));
    QCOMPARE(w.controller.simulationState(), QStringLiteral("SimIdle"));
    // The busy flag has to fall on the failure path too, whether or not the restore went through.
    QVERIFY(!w.controller.simulationBusy());
}

// A start writes the network only when it holds unsaved changes or has no
// file of its own yet; when that save fails the start waits, saying why and
// what to do.
void TestRunCommands::startSavesOnlyUnsavedWork_data()
{
    // Project file and dirty flag vary independently, because either of them alone is enough to
    // force a save.
    QTest::addColumn<QString>("project");
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<QVariantMap>("saveAnswer");
    QTest::addColumn<QStringList>("sent");
    // Empty when the run starts.
    QTest::addColumn<QString>("refusal");

    // A successful save also reports the history as no longer dirty, the same flag that the
    // snapshot in the test sets under autoHistory.
    const QVariantMap saved{{"success", true}, {"data", QVariantMap{{"history", QVariantMap{{"dirty", false}}}}}};
    // What a start sends once nothing is left to save; the rows that save put file.saveNet in
    // front of it.
    const QStringList started{"scene.signal.apply", "sim.preview.start"};
    QTest::newRow("nothing unsaved") << "net.trova" << false << saved << started << "";
    QTest::newRow("unsaved changes") << "net.trova" << true << saved << (QStringList{"file.saveNet"} + started) << "";
    // Dirty is false here, so the save comes from the file name alone: a network still under its
    // temporary name is written before the run.
    QTest::newRow("never saved") << "未命名路网-1.tmp" << false << saved << (QStringList{"file.saveNet"} + started)
                                 << "";
    // The host's own reason stands in the middle of the refusal, framed by what was attempted and
    // what the user can do. Neither the signal plan nor the start is sent, so there is nothing to
    // undo.
    QTest::newRow("unsaved changes on read-only storage")
        << "net.trova" << true
        << QVariantMap{{"success", false}, {"message", "无法保存路网到“/mnt/ro/net.trova”：权限不够。"}}
        << QStringList{"file.saveNet"}
        << "路网有未保存的修改，开始仿真前须先保存，但保存失败：无法保存路网到“/mnt/ro/net.trova”：权限不够。"
           "请用“另存为”把路网保存到可写的位置，或撤销未保存的修改后再开始仿真。";
}

void TestRunCommands::startSavesOnlyUnsavedWork()
{
    QFETCH(QString, project);
    QFETCH(bool, dirty);
    QFETCH(QVariantMap, saveAnswer);
    QFETCH(QStringList, sent);
    QFETCH(QString, refusal);

    Runs w;
    // The network the host made anew, as the service announces it.
    if (project != QLatin1String("net.trova"))
        w.controller.handleProjectSwitched(w.link.projectFile(project));
    QVariantMap map = library();
    // This flag is what turns the project state to ProjectDirty, which the test confirms below
    // before it relies on it.
    map.insert("autoHistory", QVariantMap{{"dirty", dirty}});
    w.controller.refreshFromWorkspaceSnapshot(WorkspaceFixture::snapshot(map));
    w.controller.selectScene(QStringLiteral("scene:1"));
    // Guards the setup: without the right project state the rows would test something else. The
    // never-saved network counts as ProjectOpen, so its save cannot be explained by the state
    // word.
    QCOMPARE(w.controller.projectState(), dirty ? QStringLiteral("ProjectDirty") : QStringLiteral("ProjectOpen"));
    w.answer("file.saveNet", saveAnswer);
    // Everything the host received during setup is forgotten, so sent() starts with the start
    // itself.
    w.link.host->commands.clear();

    // An empty refusal in the table means that the call has to succeed; the same value thus drives
    // both outcomes.
    QCOMPARE(w.controller.startLiveSimulation({assignment(1, 11, -1), assignment(1, 12, -1)}), refusal.isEmpty());
    QCOMPARE(withoutDraftReads(w.sent()), sent);
    if (refusal.isEmpty())
        return;
    QCOMPARE(w.message(), refusal);
    // lastRow() adds the detail as a third part after title and outcome, so the log is shown to
    // carry the same full text as the message.
    QCOMPARE(w.lastRow(), QStringLiteral("仿真启动阻止/未执行/") + refusal);
    QCOMPARE(w.controller.simulationState(), QStringLiteral("SimIdle"));
}

void TestRunCommands::multiplierSnapping_data()
{
    QTest::addColumn<int>("reported");
    QTest::addColumn<int>("snapped");

    // The steps are 1, 2, 5, 10, 20, 50, 100 and 1000. 3 is one away from 2 and two from 5, so it
    // becomes 2; 4 is nearer to 5. 15 lies five from both 10 and 20, and 550 lies 450 from both
    // 100 and 1000, so both are ties; 551 is past the middle. Values outside the range, such as
    // -40 and 1500, go to the nearest end.
    const QList<QPair<int, int>> cases{{1, 1},  {3, 2},    {4, 5},      {7, 5},   {15, 10},    {16, 20},
                                       {75, 50}, {0, 1},   {-40, 1},    {1500, 1000}, {550, 100}, {551, 1000}};
    for (const auto &c : cases)
        QTest::addRow("%d", c.first) << c.first << c.second;
}

// Ties go to the smaller speed.
void TestRunCommands::multiplierSnapping()
{
    QFETCH(int, reported);
    QFETCH(int, snapped);
    // Called without a controller or a host, as the result depends on the number alone.
    QCOMPARE(TrovaAutoRunControl::nearestSimulationMultiplier(reported), snapped);
}

void TestRunCommands::previewLivePreviewRestoresSpeed()
{
    Runs w;
    // A speed the user asks for must be one of the steps. 4 is refused here, although
    // nearestSimulationMultiplier() turns a reported 4 into 5.
    QVERIFY(!w.controller.setSimulationSpeed(4));
    QCOMPARE(w.message(), QStringLiteral("仿真速度仅支持 1、2、5、10、20、50、100、1000 倍。"));
    QVERIFY(w.controller.setSimulationSpeed(20));
    // One command in total, so the refused 4 was not passed on to the host.
    QCOMPARE(w.sent(), QStringList{"sim.preview.speed"});
    QCOMPARE(w.payload(0), (QVariantMap{{"multiplier", 20}}));
    QCOMPARE(w.controller.simulationMultiplier(), 20);

    QVERIFY(w.controller.setSimulationMode(QStringLiteral("live")));
    // Live runs have a fixed speed of 1; the chosen 20 is put aside, not lost, as the switch back
    // below shows.
    QCOMPARE(w.controller.simulationMultiplier(), 1);
    QCOMPARE(w.message(), QStringLiteral("已切换为实车仿真。"));
    const int rows = w.rowCount();
    // Asking for the mode already set succeeds, but adds no row to the log.
    QVERIFY(w.controller.setSimulationMode(QStringLiteral("live")));
    QCOMPARE(w.rowCount(), rows);
    QVERIFY(!w.controller.setSimulationSpeed(20));
    QCOMPARE(w.message(), QStringLiteral("实车仿真固定为 1 倍，不能调整速度。"));

    QVERIFY(w.controller.setSimulationMode(QStringLiteral("preview")));
    // The preview speed comes back by itself. The command list still holds the one speed command
    // from before, so neither mode switch sent anything to the host.
    QCOMPARE(w.controller.simulationMultiplier(), 20);
    QCOMPARE(w.sent(), QStringList{"sim.preview.speed"});
    // An unknown mode name is refused with the name repeated in the message.
    QVERIFY(!w.controller.setSimulationMode(QStringLiteral("fast")));
    QCOMPARE(w.message(), QStringLiteral("未知 TROVA DUDA 仿真方式：fast"));
}

// Only a run of a larger generation, running with time on its clock,
// confirms the start; the previous run still reported does not.
void TestRunCommands::startConfirmationNeedsLargerGeneration()
{
    Runs w;
    // The earlier run is finished but still reported, with generation 3 and time on its clock.
    // That makes 3 the number the new run has to exceed.
    w.publish(run(false, false, 3, 9000));
    QSignalSpy confirmed(&w.controller, &TrovaAutoWorkspaceController::simulationStartConfirmed);
    QVERIFY(w.controller.startLiveSimulation({assignment(1, 11, -1), assignment(1, 12, -1)}));
    // The accepted start is not yet a confirmed one: the message and the state wait for a snapshot
    // that shows the new run.
    QVERIFY(w.message() != QStringLiteral("仿真已经开始。"));
    QCOMPARE(w.controller.simulationState(), QStringLiteral("SimIdle"));

    // Running and with time on the clock, but still generation 3, so it is taken for the earlier
    // run.
    w.publish(run(true, false, 3, 9100));
    QCOMPARE(confirmed.count(), 0);
    // The generation is now larger, but the clock stands at 0; the run has not moved yet and
    // confirms nothing.
    w.publish(run(true, false, 4, 0));
    QCOMPARE(confirmed.count(), 0);
    // Generation 4 above 3, running, clock at 100: the three conditions are met together for the
    // first time.
    w.publish(run(true, false, 4, 100));
    QCOMPARE(confirmed.count(), 1);
    QCOMPARE(w.message(), QStringLiteral("仿真已经开始。"));
    // Meets the same conditions again; the count staying at 1 shows that a start is confirmed
    // once.
    w.publish(run(true, false, 4, 200));
    QCOMPARE(confirmed.count(), 1);
}

// One table for the start and for the start dialog's check of its rows:
// a continuous scene's segment without an ego route makes its row not
// ready in the dialog and names itself when the start is asked anyway.
void TestRunCommands::startValidation_data()
{
    // "message" is the result of the start, empty when it succeeds. "rowProblems" describes the
    // rows the dialog offers, not the assignments passed in, which is why rows with wrong
    // assignments still expect two ready ones.
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QVariantList>("assignments");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("rowProblems");

    const QString invalid = "主车路径与被测车辆的本次运行关联无效，用户被测车辆和手动驾驶内置车辆不能重复选择。";
    const QString incomplete = "请为本次仿真范围内的每条主车路径选择被测车辆。";
    const QString routeless = "连续场景的片段“Left turn (saved)”没有主车路径，请先在连续场景中为它选择主车路径。";
    // Two rows, each with an empty problem text, which means ready.
    const QStringList twoReady{"", ""};
    // Negative vehicle ids are built-in vehicles and positive ones are user vehicles. The built-in
    // -1 may drive both routes of one scene.
    QTest::newRow("fragment, one built-in on two routes")
        << "scene:1" << "preview" << QVariantList{assignment(1, 11, -1), assignment(1, 12, -1)} << "" << twoReady;
    // -3 is driven by keyboard, so unlike -1 it cannot take two routes at the same time.
    QTest::newRow("fragment, a keyboard car twice")
        << "scene:1" << "preview" << QVariantList{assignment(1, 11, -3), assignment(1, 12, -3)} << invalid
        << twoReady;
    // Route 11 belongs to scene 1, not to scene 3. The pair is checked together, so a known route
    // under the wrong scene is refused as invalid.
    QTest::newRow("route of another scene")
        << "scene:1" << "preview" << QVariantList{assignment(3, 11, -1), assignment(1, 12, -1)} << invalid
        << twoReady;
    QTest::newRow("preview with a user vehicle")
        << "scene:1" << "preview" << QVariantList{assignment(1, 11, 5), assignment(1, 12, -1)}
        << "虚拟仿真只能选择四个内置车型，用户实车仅用于实车仿真。" << twoReady;
    QTest::newRow("a route left out") << "scene:1" << "preview" << QVariantList{assignment(1, 11, -1)}
                                      << incomplete << twoReady;
    QTest::newRow("nothing assigned") << "scene:1" << "preview" << QVariantList() << incomplete << twoReady;
    QTest::newRow("live, built-ins only")
        << "scene:1" << "live" << QVariantList{assignment(1, 11, -1), assignment(1, 12, -2)}
        << "实车仿真至少需要选择一个用户被测车辆，不能全部使用内置被测车辆。" << twoReady;
    // Vehicle 6 is not connected while vehicle 5 in the next row is; one such vehicle is enough to
    // stop a live start.
    QTest::newRow("live, user vehicle not connected")
        << "scene:1" << "live" << QVariantList{assignment(1, 11, 6), assignment(1, 12, -1)}
        << "选择的主车未连接，请先在“被测车辆配置”中完成连接后再开始实车仿真。" << twoReady;
    // Mixing is allowed in live mode: one connected user vehicle is enough, and the other route
    // may keep a built-in.
    QTest::newRow("live, connected user vehicle")
        << "scene:1" << "live" << QVariantList{assignment(1, 11, 5), assignment(1, 12, -1)} << "" << twoReady;
    // A scene without routes offers no rows at all, hence the empty list, and has its own message
    // instead of the one for missing assignments.
    QTest::newRow("scene without ego routes") << "scene:2" << "preview" << QVariantList()
                                              << "当前仿真范围没有可关联的主车路径。" << QStringList();
    // This continuous scene has two fragments, 1 and 3. They have to be driven by the same
    // vehicle, here -2, so the repeated id is required.
    QTest::newRow("continuous, one vehicle for every fragment")
        << "continuous:1" << "preview" << QVariantList{assignment(1, 11, -2), assignment(3, 31, -2)} << ""
        << twoReady;
    QTest::newRow("continuous, two vehicles")
        << "continuous:1" << "preview" << QVariantList{assignment(1, 11, -1), assignment(3, 31, -2)}
        << "连续场景须为各片段式场景的已选主车路径关联同一辆车。" << twoReady;
    QTest::newRow("continuous, a fragment left out")
        << "continuous:1" << "preview" << QVariantList{assignment(1, 11, -1)}
        << "连续场景主车关联必须覆盖每个已保存片段。" << twoReady;
    // Route id 0 marks the segment without a route. The first row shows the problem, the second
    // stays ready, and the start gives the same text as the row.
    QTest::newRow("continuous, a segment without ego route")
        << "continuous:2" << "preview" << QVariantList{assignment(3, 0, -1), assignment(3, 31, -1)} << routeless
        << QStringList{routeless, ""};
}

void TestRunCommands::startValidation()
{
    QFETCH(QString, scene);
    QFETCH(QString, mode);
    QFETCH(QVariantList, assignments);
    QFETCH(QString, message);
    QFETCH(QStringList, rowProblems);

    Runs w(scene);
    // Set before the rows are read and the start is made: the mode decides which vehicles may be
    // chosen and which command is sent.
    QVERIFY(w.controller.setSimulationMode(mode));
    QStringList problems;
    for (const QVariant &row : w.controller.liveSimulationEgoAssignmentItems())
        problems << w.controller.liveSimulationEgoAssignmentRowProblem(row.toMap());
    // Checked before the start, so the rows are judged on the dialog's data alone.
    QCOMPARE(problems, rowProblems);

    w.link.host->commands.clear();
    const bool started = w.controller.startLiveSimulation(assignments);
    QCOMPARE(started, message.isEmpty());
    // Despite its name, startLiveSimulation() starts whichever mode is set, so the key to look for
    // depends on the row.
    const QString startKey = mode == QLatin1String("live") ? "sim.live.start" : "sim.preview.start";
    if (!started) {
        QCOMPARE(w.message(), message);
        // Other commands may have gone out before the refusal; what must be missing is the start
        // itself.
        QVERIFY(!withoutDraftReads(w.sent()).contains(startKey));
        return;
    }
    const QStringList sent = w.sent();
    // The start is not the first command, since drafts are read and the signal plan is applied
    // before it, so its payload is found by its place in the sent list.
    const QVariantMap payload = w.payload(sent.indexOf(startKey));
    const QVariantList sentAssignments = payload.value("egoAssignments").toList();
    QCOMPARE(sentAssignments.size(), assignments.size());
    QCOMPARE(sentAssignments.first().toMap().value("routingName").toString().isEmpty(), false);
    // A live run has no choice of speed, so its payload leaves the multiplier out instead of
    // sending 1.
    QCOMPARE(payload.contains("simulationMultiplier"), mode == QLatin1String("preview"));
    QCOMPARE(payload.value("selectedSceneId").toString(), scene);
    if (mode == QLatin1String("live")) {
        const QVariantList live = w.controller.liveCommunicationItems();
        // Two vehicles were assigned, but one of them is the built-in -1. Just the user vehicle on
        // route 11 shows up in the live communication list.
        QCOMPARE(live.size(), 1);
        QCOMPARE(live.first().toMap().value("routingName").toString(), QStringLiteral("Ego A"));
    }
}

void TestRunCommands::assignmentRows()
{
    Runs w;
    // Reads the rows anew on each call, so the same helper shows the vehicles preselected after
    // each change of mode or scene.
    const auto egos = [&w] {
        QList<qint64> ids;
        for (const QVariant &row : w.controller.liveSimulationEgoAssignmentItems())
            ids << row.toMap().value("externalEgoId").toLongLong();
        return ids;
    };
    const QVariantList rows = w.controller.liveSimulationEgoAssignmentItems();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(1).toMap().value("routingName").toString(), QStringLiteral("Ego B"));
    QCOMPARE(rows.at(1).toMap().value("fragmentSceneName").toString(), QStringLiteral("Cut-in"));
    // With no earlier choice, each route starts with the built-in -1.
    QCOMPARE(egos(), (QList<qint64>{-1, -1}));

    // The choices of a started run come back for this mode only.
    QVERIFY(w.controller.startLiveSimulation({assignment(1, 11, -2), assignment(1, 12, -3)}));
    QCOMPARE(egos(), (QList<qint64>{-2, -3}));
    QVERIFY(w.controller.setSimulationMode(QStringLiteral("live")));
    // Live mode falls back to the default, because -2 and -3 were chosen for a preview.
    QCOMPARE(egos(), (QList<qint64>{-1, -1}));
    QVERIFY(w.controller.setSimulationMode(QStringLiteral("preview")));

    w.showContinuousScenes();
    w.controller.selectScene(QStringLiteral("continuous:1"));
    const QVariantList continuous = w.controller.liveSimulationEgoAssignmentItems();
    QCOMPARE(continuous.size(), 2);
    // The second segment shows the route and the name saved with the continuous scene, which
    // proves that the rows come from the segments and not from scene 1's own routes.
    QCOMPARE(continuous.at(1).toMap().value("routingName").toString(), QStringLiteral("Left ego"));
    QCOMPARE(continuous.at(1).toMap().value("fragmentSceneName").toString(), QStringLiteral("Left turn (saved)"));
    // The first segment's remembered vehicle drives every fragment.
    QCOMPARE(egos(), (QList<qint64>{-2, -2}));
    w.controller.selectScene(QStringLiteral("continuous:2"));
    // The segment without an ego route still gets a row, with a placeholder name, so the dialog
    // can show its problem.
    QCOMPARE(w.controller.liveSimulationEgoAssignmentItems().first().toMap().value("routingName").toString(),
             QStringLiteral("未命名主车路径"));

    // A preview offers no user vehicle: with only those, nothing is chosen.
    QVariantMap users = library();
    users.insert("externalEgoItems", QVariantList{vehicle(5, false, true)});
    w.controller.refreshFromWorkspaceSnapshot(WorkspaceFixture::snapshot(users));
    // The list goes back to fragment scenes before one of them is selected.
    w.controller.setSceneTypeFilter(QStringLiteral("fragment"));
    w.controller.selectScene(QStringLiteral("scene:1"));
    // 0 means that no vehicle is chosen. The remembered -2 and -3 are not offered any more, so
    // they are not preselected either.
    QCOMPARE(egos(), (QList<qint64>{0, 0}));
    w.controller.selectScene(QString());
    QVERIFY(w.controller.liveSimulationEgoAssignmentItems().isEmpty());
}

// Every replay request gets the one refusal and changes nothing else.
void TestRunCommands::replayEntriesRefused()
{
    Runs w;
    QSignalSpy replay(&w.controller, &TrovaAutoWorkspaceController::replayStateChanged);
    // The ways in to replay, one of them through the ordinary mode switch. The empty command and
    // the missing folder show that the refusal comes before the arguments are looked at.
    const QList<std::function<bool()>> requests{
        [&] { return w.controller.requestReplayCommand(QString()); },
        [&] { return w.controller.requestReplayCommand(QStringLiteral("replay.play")); },
        [&] { return w.controller.setReplaySpeed(2.0); },
        [&] { return w.controller.loadResultArchive(QStringLiteral("/nowhere/result")); },
        [&] { return w.controller.confirmLegacyReplay(); },
        [&] { return w.controller.setSimulationMode(QStringLiteral("replay")); },
    };
    for (const auto &request : requests) {
        QVERIFY(!request());
        QCOMPARE(w.message(), QStringLiteral("数据回放功能暂未开放。"));
        QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("warning"));
        QCOMPARE(w.newRows().last(), QStringLiteral("数据回放/未执行"));
    }
    // One row for each request: repeated refusals are not merged, in the operation log or in the
    // event log checked next.
    QCOMPARE(w.newRows().size(), requests.size());
    QCOMPARE(eventTitles(w.controller).count(QStringLiteral("数据回放")), requests.size());
    // Cancelling has nothing to refuse, so it adds no row.
    w.controller.cancelLegacyReplay();
    QCOMPARE(w.newRows().size(), requests.size());
    // The remaining checks cover what a refused request could have changed: host commands, the
    // replay signal, speed, state and mode.
    QVERIFY(w.sent().isEmpty());
    QCOMPARE(replay.count(), 0);
    QCOMPARE(w.controller.replaySpeed(), 1.0);
    QCOMPARE(w.controller.replayState(), QStringLiteral("ReplayIdle"));
    QCOMPARE(w.controller.simulationMode(), QStringLiteral("preview"));
}

// The host publishes the run's first snapshot before it answers: the start
// is confirmed inside the call, and the answer leaves that message.
void TestRunCommands::snapshotInsideStartConfirms()
{
    Runs w;
    // The library goes in first and the run's keys are laid over it. Both have to be there before
    // the start, because the snapshot is handed over during that call.
    w.link.host->fullSnapshot.insert(library());
    w.link.host->fullSnapshot.insert(run(true, false, 1, 100));
    w.answer(PreviewStart, {{"success", true}, {"message", "虚拟仿真已启动。"}, {"refreshSnapshot", true}});
    QSignalSpy confirmed(&w.controller, &TrovaAutoWorkspaceController::simulationStartConfirmed);
    // The confirmation has to work although the snapshot arrives before the start has returned.
    // The spy is created earlier for the same reason; otherwise the signal would be missed.
    QVERIFY(w.controller.startLiveSimulation({assignment(1, 11, -1), assignment(1, 12, -1)}));
    QCOMPARE(confirmed.count(), 1);
    QCOMPARE(w.controller.simulationState(), QStringLiteral("PreviewRunning"));
    // The host's answer carries its own success text, which must not replace the newer
    // confirmation message.
    QCOMPARE(w.message(), QStringLiteral("仿真已经开始。"));
    QCOMPARE(w.controller.rightTab(), QStringLiteral("monitor"));
}

// The run ended inside a stop that then failed: the state stays idle, and
// the run's beginning is not played again.
void TestRunCommands::snapshotInsideFailedStopIsKept()
{
    Runs w;
    w.publish(run(true, false, 1, 500));
    w.link.host->fullSnapshot.insert(library());
    // The same generation 1, no longer running, with its clock moved on from 500 to 600.
    w.link.host->fullSnapshot.insert(run(false, false, 1, 600));
    w.answer("sim.stop", {{"success", false}, {"message", "停止失败"}, {"refreshSnapshot", true}});
    QSignalSpy replay(&w.controller, &TrovaAutoWorkspaceController::replayStateChanged);
    // The running snapshot has already logged state rows, so they are counted beforehand and the
    // stop is judged by the difference.
    const int stateRows = eventTitles(w.controller).count(QStringLiteral("仿真状态"));

    QVERIFY(!w.controller.requestSimulationCommand(QStringLiteral("stop")));
    // The failed answer must not put back the running state that was current before the call: the
    // snapshot taken inside it is newer.
    QCOMPARE(w.controller.simulationState(), QStringLiteral("SimIdle"));
    QCOMPARE(w.message(), QStringLiteral("停止失败"));
    QCOMPARE(replay.count(), 0);
    // Into stopping, then idle: no way back to running.
    QCOMPARE(eventTitles(w.controller).count(QStringLiteral("仿真状态")), stateRows + 2);
}

// A command's answer data: the run generation it names is the one run
// generation (the keyboard driving's commands carry it), and its trigger
// warnings are handed over before the state word is mapped, so the state
// row tops the event log. Data of a newer run without warnings still
// starts that run's warnings afresh.
void TestRunCommands::answerDataNamesTheRunFirst()
{
    Runs w;
    w.publish(run(true, false, 3, 500));
    // The answer names generation 4 while the last snapshot said 3, so the checks below can tell
    // which of the two the controller uses.
    QVariantMap data = run(true, true, 4, 600);
    // The blanks around the text are deliberate: the same warning comes without them at the end of
    // the test and must count as the same text.
    data.insert("runtimeWarnings", QVariantList{QStringLiteral(" 触发器 T1 无法生效 ")});
    w.answer("sim.preview.pause", {{"success", true}, {"message", "已暂停"}, {"data", data}});
    QVERIFY(w.controller.requestSimulationCommand(QStringLiteral("pause")));
    QCOMPARE(w.controller.simulationState(), QStringLiteral("PreviewPaused"));
    const QStringList titles = eventTitles(w.controller);
    QVERIFY(titles.contains(QStringLiteral("触发器运行警告")));
    // The event log has its newest entry first, so a smaller index means a later entry: the state
    // row was written after the warning.
    QVERIFY(titles.indexOf(QStringLiteral("仿真状态")) < titles.indexOf(QStringLiteral("触发器运行警告")));

    w.link.host->commands.clear();
    w.controller.vehicles().sendManualDriveKey(Qt::Key_W, true);
    QCOMPARE(w.sent(), QStringList{"manualDrive.key"});
    // 4 comes from the answer data alone, as no snapshot has named it. Had the key press taken its
    // number from the last snapshot, it would carry 3.
    QCOMPARE(w.payload(0).value("runGeneration").toULongLong(), 4ULL);
    QCOMPARE(w.payload(0).value("projectSessionToken").toULongLong(), 7ULL);

    // Run 5 named without warnings, then its snapshot repeats run 4's one:
    // a new run's warning, reported again.
    w.answer("sim.preview.resume", {{"success", true}, {"data", run(true, false, 5, 700)}});
    // The same "pause" key now resumes, because the run is paused; the scripted answer is
    // therefore set for sim.preview.resume.
    QVERIFY(w.controller.requestSimulationCommand(QStringLiteral("pause")));
    QVariantMap repeated = run(true, false, 5, 800);
    repeated.insert("runtimeWarnings", QVariantList{QStringLiteral("触发器 T1 无法生效")});
    w.publish(repeated);
    // One report for run 4 and one for run 5. Had run 5 not cleared the remembered texts, the
    // repeated warning would have been dropped and the count would stay at 1.
    QCOMPARE(operationTitles(w.controller).count(QStringLiteral("触发器运行警告")), 2);
}

// The test class is declared in a .cpp file, so the generated meta-object code has to be included
// after it; without that include the program does not link.
QTEST_MAIN(TestRunCommands)
#include "tst_runcommands.moc"
