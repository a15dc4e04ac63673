/*
 * Drives the controller and its vehicles() part against a host whose answers are set beforehand,
 * then checks the commands sent, the rows logged, the user messages and the change signals. A link
 * command is reported in two steps: a row at once, and after a delay a status read whose answer
 * replaces the vehicle list and gives the final row. The tests of refresh, gateway and manual
 * driving check that repeated data stays silent, that bad input is stopped before the host, and
 * that run identifiers go with the commands that need them. Answers have to be set before the call
 * that reads them.
 */
#include "WorkspaceOnHost.h"

#include <QSignalSpy>
#include <QtTest>

// The vehicles under test as the workspace shows and steers them: the link
// commands and their deferred reports, the status refresh, the AI gateway
// and keyboard driving, against the scriptable host window.

using namespace WorkspaceFixture;

namespace {

// Entries in extra replace the id or name set here if they use the same key.
QVariantMap egoItem(qlonglong id, const QVariantMap &extra = {})
{
    QVariantMap item{{"id", id}, {"name", QStringLiteral("车 %1").arg(id)}};
    item.insert(extra);
    return item;
}

QVariantMap statusAnswer(const QVariantList &items)
{
    return hostSuccess({{"items", items}});
}

} // namespace

class TestVehiclesUnderTest : public QObject
{
    Q_OBJECT

private slots:
    void reportDelays_data();
    void reportDelays();
    void reportAfterTheDelay_data();
    void reportAfterTheDelay();
    void refreshWithTheSameItemsIsSilent();
    void statusListingNoneEmptiesTheItems_data();
    void statusListingNoneEmptiesTheItems();
    void gatewayPortsOutsideTheRangeAreRefused();
    void manualDriveStateIsCompleted_data();
    void manualDriveStateIsCompleted();
    void manualDriveCommandsCarryTheRunIdentifiers();
};

void TestVehiclesUnderTest::reportDelays_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<qlonglong>("id");
    QTest::addColumn<int>("delay");
    // The delay is the vehicle's own time-out plus 250 ms: 3000 + 250 = 3250.
    QTest::newRow("test, time-out 3000") << "externalCommunication.test" << 5LL << 3250;
    // Vehicle 6 has no controlTimeoutMs, which gives 1250. An id that is not in the list gets the
    // same.
    QTest::newRow("start, no time-out given") << "externalCommunication.start" << 6LL << 1250;
    QTest::newRow("test, unknown vehicle") << "externalCommunication.test" << 9LL << 1250;
    // A stop ignores the time-out: vehicle 5 has 3000 and still gives 100.
    QTest::newRow("stop") << "externalCommunication.stop" << 5LL << 100;
}

void TestVehiclesUnderTest::reportDelays()
{
    QFETCH(QString, command);
    QFETCH(qlonglong, id);
    QFETCH(int, delay);
    OpenProject p;
    p.controller.vehicles().takeExternalEgoItems({egoItem(5, {{"controlTimeoutMs", 3000}}), egoItem(6)});
    // Asks for the delay directly, without sending a command or waiting.
    QCOMPARE(p.controller.vehicles().links().reportDelayMs(command, id), delay);
}

// The report reads the status and tells the user what the link did; any
// "failed" or "error" in the state word, in any case, or a last error
// makes it a warning.
void TestVehiclesUnderTest::reportAfterTheDelay_data()
{
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("row");
    // Both flags are up in every row, so the level can depend only on the state word and the last
    // error.
    const QVariantMap up{{"communicationConnected", true}, {"algorithmOnline", true}};
    QVariantMap online = up;
    online.insert({{"communicationState", "online"}, {"communicationStatusText", "在线"}});
    // A row reads action/state/text. On success the text is fixed and does not repeat the
    // vehicle's status text, which the two warnings do show.
    QTest::newRow("online") << online << "info" << "主车连接测试/online/连接成功";
    QVariantMap failed = up;
    failed.insert({{"communicationState", "CONNECT FAILED"}, {"communicationStatusText", "失败了"}});
    QTest::newRow("FAILED in capitals") << failed << "warning" << "主车连接测试/CONNECT FAILED/失败了";
    // The state word is still "online"; the error alone turns the report into a warning. The row
    // shows the status text, not the error.
    QVariantMap lastError = online;
    lastError.insert("communicationLastError", "帧长度无效");
    QTest::newRow("a last error") << lastError << "warning" << "主车连接测试/online/在线";
}

void TestVehiclesUnderTest::reportAfterTheDelay()
{
    QFETCH(QVariantMap, state);
    QFETCH(QString, level);
    QFETCH(QString, row);
    WorkspaceOnHost w;
    // A time-out of 100 puts the report 350 ms after the command, well within the wait of
    // QTRY_COMPARE.
    w.controller.vehicles().takeExternalEgoItems({egoItem(5, {{"controlTimeoutMs", 100}})});
    w.answer("externalCommunication.test", hostSuccess());
    // Set now because the deferred report will read it without a further call from the test.
    w.answer("externalCommunication.status", statusAnswer({egoItem(5, state)}));
    QVERIFY(w.controller.requestExternalCommunicationCommand("externalCommunication.test", {{"externalEgoId", 5}}));
    // This row is there as soon as the call returns, before any status has been read.
    QCOMPARE(w.lastRow(), QStringLiteral("主车连接测试/已请求/已发起连接"));
    // A result without items leaves the list as it is.
    QCOMPARE(w.controller.externalEgoItems().size(), 1);
    // The event loop has not run since the command, so the deferred read cannot have happened yet.
    // The wait below lets it run.
    QVERIFY(!w.sent().contains("externalCommunication.status"));
    QTRY_COMPARE(w.lastRow(), row);
    QCOMPARE(w.controller.lastUserMessageLevel(), level);
    // The vehicle was put in without a state, so this value can only come from the status answer.
    QCOMPARE(w.controller.externalEgoItems().first().toMap().value("communicationState"),
             state.value("communicationState"));
}

void TestVehiclesUnderTest::refreshWithTheSameItemsIsSilent()
{
    WorkspaceOnHost w;
    const QVariantList items{egoItem(1, {{"communicationState", "online"}})};
    w.answer("externalCommunication.status", statusAnswer(items));
    QSignalSpy changed(&w.controller, &TrovaAutoWorkspaceController::externalCommunicationItemsChanged);
    // The first refresh takes the list from none to one vehicle and signals once. The second gets
    // an equal list and leaves the count at 1.
    QVERIFY(w.controller.refreshExternalCommunicationStatus());
    QCOMPARE(changed.count(), 1);
    QVERIFY(w.controller.refreshExternalCommunicationStatus());
    QCOMPARE(changed.count(), 1);
    // The status timer runs every 3 s from the project's opening; asking
    // for another interval is accepted but changes nothing.
    QCOMPARE(w.controller.vehicles().links().refreshIntervalMs(), 3000);
    QVERIFY(w.controller.setCommunicationStatusRefreshSeconds(10));
    QCOMPARE(w.controller.vehicles().links().refreshIntervalMs(), 3000);
    // Out of range is refused with false, unlike the 10 above, which is accepted without effect.
    QVERIFY(!w.controller.setCommunicationStatusRefreshSeconds(61));
}

// A status answer is the whole list, wherever it is read: one listing no
// vehicle leaves none. A link command's answer listing none changes nothing.
void TestVehiclesUnderTest::statusListingNoneEmptiesTheItems_data()
{
    // Selects the branch in the test that reads the answer; "command" is the one that falls
    // through to the last branch.
    QTest::addColumn<QString>("reader");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("status refresh") << "refresh" << true;
    QTest::newRow("deferred report of a stop") << "report" << true;
    QTest::newRow("live start's read") << "start" << true;
    QTest::newRow("link command's own answer") << "command" << false;
}

void TestVehiclesUnderTest::statusListingNoneEmptiesTheItems()
{
    QFETCH(QString, reader);
    QFETCH(bool, emptied);
    WorkspaceOnHost w;
    // Fills the list first so that there is something to empty. The vehicle with id -1 counts as
    // well.
    w.answer("externalCommunication.status", statusAnswer({egoItem(5), egoItem(-1)}));
    QVERIFY(w.controller.refreshExternalCommunicationStatus());
    QCOMPARE(w.controller.externalEgoItems().size(), 2);

    // From here on the status and both link commands answer with an empty list, so only the way it
    // is read makes the difference.
    w.answer("externalCommunication.status", statusAnswer({}));
    w.answer("externalCommunication.stop", statusAnswer({}));
    w.answer("externalCommunication.test", statusAnswer({}));
    // Created after the fill, whose signal would otherwise be counted.
    QSignalSpy changed(&w.controller, &TrovaAutoWorkspaceController::externalCommunicationItemsChanged);
    if (reader == QLatin1String("refresh")) {
        QVERIFY(w.controller.refreshExternalCommunicationStatus());
    } else if (reader == QLatin1String("start")) {
        QVERIFY(w.controller.setSimulationMode(QStringLiteral("live")));
        // The start is refused, yet the status it read has already replaced the list.
        QVERIFY(!w.controller.startLiveSimulation({}));
    } else if (reader == QLatin1String("report")) {
        QVERIFY(w.controller.requestExternalCommunicationCommand("externalCommunication.stop",
                                                                  {{"externalEgoId", 5}}));
        // The stop's own answer listed none and left both vehicles in place. The list empties when
        // the deferred report reads the status, 100 ms later.
        QVERIFY(w.controller.externalEgoItems().size() == 2);
        QTRY_VERIFY(changed.count() > 0);
    } else {
        // Its own report reads the status only 1.25 s later.
        QVERIFY(w.controller.requestExternalCommunicationCommand("externalCommunication.test",
                                                                  {{"externalEgoId", 5}}));
    }
    QCOMPARE(w.controller.externalEgoItems().isEmpty(), emptied);
    // The signal has to agree with the list: sent when it was emptied, absent when it was left
    // alone.
    QCOMPARE(changed.count() > 0, emptied);
}

void TestVehiclesUnderTest::gatewayPortsOutsideTheRangeAreRefused()
{
    WorkspaceOnHost w;
    // 0 and 65536 lie directly outside the two ends of the valid range.
    for (int port : {0, 65536, -1})
        QVERIFY(!w.controller.configureAiGateway(true, port));
    // The check comes before the host is asked, so no command is logged.
    QVERIFY(!w.sent().contains("automation.gateway.configure"));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("智能体接入端口须为 1—65535。"));
    w.answer("automation.gateway.configure", hostSuccess({{"enabled", true}, {"port", 7000}}));
    QSignalSpy changed(&w.controller, &TrovaAutoWorkspaceController::aiGatewayStatusChanged);
    QVERIFY(w.controller.configureAiGateway(true, 7000));
    // payload() takes a position in the log, so the configure command must be the last one sent
    // here.
    QCOMPARE(w.payload(w.sent().size() - 1), (QVariantMap{{"enabled", true}, {"port", 7000}}));
    QCOMPARE(changed.count(), 1);
    // A status read with nothing in it empties the status.
    w.answer("automation.gateway.status", hostSuccess());
    QVERIFY(w.controller.refreshAiGatewayStatus());
    QVERIFY(w.controller.aiGatewayStatus().isEmpty());
    // The second signal comes from the status becoming empty.
    QCOMPARE(changed.count(), 2);
}

void TestVehiclesUnderTest::manualDriveStateIsCompleted_data()
{
    QTest::addColumn<QVariantMap>("run");
    QTest::addColumn<QVariantMap>("host");
    QTest::addColumn<QVariantMap>("expected");
    // Filled in whenever manual driving is unavailable and the host gave no reason of its own.
    const QString reason = QStringLiteral("手动驾驶仅可在实车仿真或未暂停的虚拟仿真中使用。");
    const QVariantMap previewRunning{{"simulationRunning", true}, {"simulationMode", "preview"}};
    const QVariantMap previewPaused{{"simulationRunning", true}, {"simulationPaused", true}, {"simulationMode", "preview"}};
    // With nothing from the host, the run decides: a preview that is running and not paused makes
    // driving available, with an empty reason.
    QTest::newRow("empty, preview running")
        << previewRunning << QVariantMap()
        << QVariantMap{{"available", true}, {"previewTwoDException", true}, {"inputEnabled", false},
                       {"availabilityReason", QString()}, {"placementArmed", false}, {"controlActive", false}};
    // Same run but paused, which is enough to make it unavailable.
    QTest::newRow("empty, preview paused")
        << previewPaused << QVariantMap()
        << QVariantMap{{"available", false}, {"availabilityReason", reason}, {"inputEnabled", false}};
    QTest::newRow("empty, idle") << QVariantMap() << QVariantMap()
                                 << QVariantMap{{"available", false}, {"availabilityReason", reason}};
    // The run alone would allow driving, but the host's own "available" wins, and the missing
    // reason is added.
    QTest::newRow("host: unavailable, no reason")
        << previewRunning << QVariantMap{{"available", false}}
        << QVariantMap{{"available", false}, {"availabilityReason", reason}};
    // The opposite case: no run, yet the host's true is kept, along with its two other flags.
    QTest::newRow("host: available, its own input and 2D flags")
        << QVariantMap() << QVariantMap{{"available", true}, {"inputEnabled", true}, {"previewTwoDException", false}}
        << QVariantMap{{"availabilityReason", QString()}, {"inputEnabled", true}, {"previewTwoDException", false}};
}

void TestVehiclesUnderTest::manualDriveStateIsCompleted()
{
    QFETCH(QVariantMap, run);
    QFETCH(QVariantMap, host);
    QFETCH(QVariantMap, expected);
    OpenProject p;
    QVariantMap map = library();
    // Lays the run's flags over the library map. They go in with the snapshot before the host
    // state is set, because completing that state depends on them.
    map.insert(run);
    p.controller.refreshFromWorkspaceSnapshot(snapshot(map, true));
    p.controller.vehicles().setManualDriveState(host);
    const QVariantMap state = p.controller.manualDriveState();
    // Compares just the keys a row names, so a row can leave out what it does not test.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(state.value(it.key()), it.value());
    // No row supplies slots, so these values are defaults added to the host's state.
    QCOMPARE(state.value("slotA").toMap().value("keyHint").toString(), QStringLiteral("W / A / S / D"));
    QCOMPARE(state.value("slotB").toMap().value("color").toString(), QStringLiteral("#CD78D4"));
    QCOMPARE(state.value("slots").toList().size(), 2);
    // The same state again is no change.
    QSignalSpy changed(&p.controller, &TrovaAutoWorkspaceController::manualDriveStateChanged);
    // Passes the incomplete host map again. Once completed it equals the current state, so no
    // signal may follow.
    p.controller.vehicles().setManualDriveState(host);
    QCOMPARE(changed.count(), 0);
}

void TestVehiclesUnderTest::manualDriveCommandsCarryTheRunIdentifiers()
{
    WorkspaceOnHost w;
    TrovaAutoVehiclesUnderTest &vehicles = w.controller.vehicles();
    // Before a run has been reported keys are dropped, letting go is not.
    vehicles.sendManualDriveKey(Qt::Key_W, true);
    vehicles.neutralizeManualDriveFromCanvas();
    // Filtered because opening the project has sent other commands as well.
    QCOMPARE(w.sent().filter("manualDrive."), QStringList{"manualDrive.neutralize"});
    // Placement also needs a reported run, but unlike a key press it tells the user why it was
    // refused.
    QVERIFY(!w.controller.toggleManualDrivePlacement());
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("当前运行批次尚未就绪，不能执行手动驾驶命令。"));

    QVariantMap map = library();
    // Supplies the two run identifiers that the commands below must carry, and a running preview.
    map.insert({{"projectSessionToken", 7}, {"runGeneration", 3}, {"simulationRunning", true},
                {"simulationMode", "preview"}});
    w.controller.refreshFromWorkspaceSnapshot(snapshot(map, true));
    // Makes the payload positions below start at 0 with the first key press.
    w.link.host->commands.clear();
    vehicles.sendManualDriveKey(Qt::Key_W, true);
    vehicles.sendManualDriveKey(Qt::Key_W, false);
    // The last argument chooses the slot: true arrives at the host as "B".
    vehicles.placeManualDriveVehicle(12.5, -3, true);
    vehicles.neutralizeManualDriveFromCanvas();
    QCOMPARE(w.sent(), (QStringList{"manualDrive.key", "manualDrive.key", "manualDrive.place", "manualDrive.neutralize"}));
    const QVariantMap tokens{{"projectSessionToken", 7ULL}, {"runGeneration", 3ULL}};
    QVariantMap pressed = tokens;
    pressed.insert({{"key", int(Qt::Key_W)}, {"pressed", true}});
    // Compares the whole map, so a missing identifier or an extra key fails.
    QCOMPARE(w.payload(0), pressed);
    QCOMPARE(w.payload(1).value("pressed"), QVariant(false));
    QVariantMap placed = tokens;
    placed.insert({{"slot", "B"}, {"sceneX", 12.5}, {"sceneY", -3.0}});
    QCOMPARE(w.payload(2), placed);
    // Letting go carries no identifiers, in line with its being sent even before a run is known.
    QCOMPARE(w.payload(3), QVariantMap());
    QCOMPARE(w.rows().last(), QStringLiteral("创建手动驾驶主车/完成"));
    // The dead take-over: the slot is checked before anything else.
    QVERIFY(!w.controller.takeOverSelectedVehicleForManualDrive("C"));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("手动驾驶位仅支持 A 或 B。"));
}

QTEST_MAIN(TestVehiclesUnderTest)
#include "tst_vehiclesundertest.moc"
