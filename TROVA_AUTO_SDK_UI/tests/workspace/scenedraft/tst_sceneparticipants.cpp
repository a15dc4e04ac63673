/*
 * Runs the workspace controller and the canvas controller against a scripted host window and
 * checks three things after an action: the commands the host received, the state of the canvas and
 * the last user message. The tests work on a Workspace whose constructor loads a fixed snapshot,
 * opens scene 1's draft and then empties the command log, so the log holds just the test's own
 * commands. Host replies are set with answer() before the action that needs them. Changes of
 * trigger marks are recovered from captured log lines, so a capture must start after any marks set
 * as preparation.
 */
#include "LogRecords.h"
#include "MessageCapture.h"
#include "TrovaAutoCanvasController.h"
#include "WorkspaceFixture.h"
#include "WorkspaceOnHost.h"

#include <QTemporaryDir>
#include <QtTest>

// The scene's elements and existing participants against the scriptable
// host window: obstacles and lamps started and dragged, participants
// removed with their triggers, triggers placed on the canvas, routings
// bound and trajectories opened for editing. What reaches the host, in
// which order, what the canvas shows and what the user is told.

using namespace WorkspaceFixture;

namespace {

// The host's refusal; tests compare the user message with this text to see that the host's own
// reason is passed on.
const QVariantMap Fails{{"success", false}, {"message", "宿主拒绝"}, {"level", "error"}};

// The message is as telling as the data: a test that later reads 宿主完成 as the user message knows
// the host's words were shown and not a text made by the controller.
QVariantMap succeeds(const QVariantMap &data)
{
    return {{"success", true}, {"message", "宿主完成"}, {"data", data}};
}

// Values in extra win over the defaults, because insert() replaces an existing key: route 25
// passes routeLevel "trajectory" and loses the default "lane".
QVariantMap route(qlonglong id, const QString &kind, const QString &name, const QVariantMap &extra = {})
{
    QVariantMap item{{"routingId", id}, {"participantKind", kind}, {"name", name}, {"routeLevel", "lane"}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        item.insert(it.key(), it.value());
    return item;
}

// Handed to route() as extra to give it a trigger run by the ego egoId. That ego need not be in
// the draft: route 24 names ego 99, which the draft has not.
QVariantMap triggered(qlonglong egoId, const QString &triggerName = QString())
{
    return {{"scriptType", 4}, {"executiveRoutingId", egoId}, {"triggerName", triggerName}};
}

// Scene 1's draft with two egos (11, 12) and background routes: 21 with a
// trigger on ego 11, 22 with a trigger on ego 12, 23 without, 24 a trigger
// on an ego that is gone (it counts as on the first ego).
QVariantMap draftRecord(const QVariantList &participants = {})
{
    // An empty participants list selects the five default routes below, so this helper cannot
    // describe a draft without participants. The ids and trigger names are relied on by the
    // removal and trigger tables; change them together.
    return {{"active", true},
            {"dirty", false},
            {"draftType", "fragment"},
            {"sourceSceneId", 1},
            {"name", "Cut-in"},
            {"egos", QVariantList{route(11, "ego", "主车路径1"), route(12, "ego", "主车路径2")}},
            {"participants",
             participants.isEmpty()
                 ? QVariantList{route(21, "motor", "背景机动车路径1", triggered(11, "触发器1")),
                                route(22, "nonmotor", "背景非机动车路径1", triggered(12, "触发器 7")),
                                route(23, "motor", "背景机动车路径2"),
                                route(24, "pedestrian", "背景行人路径1", triggered(99, "急停")),
                                route(25, "motor", "背景机动车路径3",
                                      QVariantMap{{"routeLevel", "trajectory"},
                                                  {"waypoints", QVariantList{QVariantMap{{"x", 0.0}, {"y", 0.0}},
                                                                             QVariantMap{{"x", 30.0}, {"y", 5.0}}}}})}
                 : participants},
            {"pedestrians", QVariantList{QVariantMap{{"pathId", 31}, {"name", "人群"}}}},
            {"motorVehicleTypes", QVariantList{QVariantMap{{"code", 5}, {"name", "Car"}}}}};
}

// The canvas marks (route id, triggered) set while the capture ran.
QList<QPair<qlonglong, bool>> marks(const MessageCapture &capture)
{
    // The searched prefix fills words 0 to 5, so word 6 is the route id and word 7 the new state.
    // The parsing hangs on the exact log text: with a word missing, value() gives an empty string
    // and the pair becomes (0, false). The order of the log is kept, and callers compare it.
    QList<QPair<qlonglong, bool>> found;
    for (const QString &line : capture.of(QtInfoMsg, QStringLiteral("TROVA DUDA route trigger display set: "))) {
        const QStringList words = line.split(QLatin1Char(' '));
        found << qMakePair(words.value(6).toLongLong(), words.value(7) == QLatin1String("triggered=true"));
    }
    return found;
}

// The polygon is (0,0), (4,0), (4,2); the coordinates expected by the drag test are worked out
// from it. The scope decides whether a drag is allowed, the scene id whether the name counts for
// the next default name.
QVariantMap obstacleItem(qlonglong id, const QString &name, const QString &scope, qlonglong sceneId = 1)
{
    return {{"rawId", id},
            {"name", name},
            {"scope", scope},
            {"fragmentSceneId", sceneId},
            {"points", QVariantList{QVariantMap{{"x", 0.0}, {"y", 0.0}}, QVariantMap{{"x", 4.0}, {"y", 0.0}},
                                    QVariantMap{{"x", 4.0}, {"y", 2.0}}}},
            {"isStatic", true}};
}

// Scene 1 opened on the host of the base struct, with a canvas attached. Separate instances share
// no scripted answers or commands, so a test may build a second one for an independent case.
struct Workspace : WorkspaceOnHost
{
    Workspace()
        : WorkspaceOnHost([](ScriptedHostWindow &host) {
            // The base is given this function so that the host's full snapshot is filled in before
            // the constructor body below reads currentSnapshot().
            QVariantMap full = library();
            full.insert("valid", true);
            full.insert("roadBoundsValid", true);
            QVariantList drafted;
            for (qlonglong id : {21, 22, 23, 24, 25})
                drafted << QVariantMap{{"routingId", id}, {"bindingState", "draft"}, {"sceneId", 1}};
            // The ids are those of the default participants in draftRecord(), so the canvas has a
            // route for each trigger mark or hiding that the tests look at.
            full.insert("standaloneRouteItems", drafted);
            // The default-name test depends on these numbers: scene 1 holds 3 and 5, while 9
            // belongs to scene 2 and must not push the next name to 10.
            full.insert("obstacleItems",
                        QVariantList{obstacleItem(41, "DUDA 障碍物3", "scene"), obstacleItem(42, "障碍物5", "scene"),
                                     obstacleItem(43, "障碍物9", "scene", 2), obstacleItem(44, "路网障碍", "network")});
            host.fullSnapshot = full;
        })
    {
        // The connection covers refreshes from here on; the snapshot that is already there has to
        // be passed in by hand below.
        QObject::connect(link.service.data(), &TrovaAutoProjectOpenService::workspaceSnapshotRefreshed, &controller,
                         &TrovaAutoWorkspaceController::refreshFromWorkspaceSnapshot);
        controller.setCanvasController(&canvas);
        controller.refreshFromWorkspaceSnapshot(link.service->currentSnapshot());
        // The canvas draws the draft's routes, whose trigger marks it keeps.
        canvas.setWorkspaceSnapshot(link.service->currentSnapshot());
        // Both answers must be in place before selectScene(), which sends "scene.draft.begin" at
        // once. The checkpoint's answer serves the later tests that change the draft and set none
        // of their own.
        answer("scene.draft.begin", succeeds(draftRecord()));
        answer("scene.draft.checkpoint", succeeds(draftRecord()));
        controller.selectScene(QStringLiteral("scene:1"));
        forget();
    }

    // Drops what the host has received but leaves the scripted answers, so a reply set earlier
    // still holds after the call.
    void forget()
    {
        link.host->commands.clear();
        link.host->journal.clear();
    }
    QString message() const { return controller.lastUserMessage(); }
    QString level() const { return controller.lastUserMessageLevel(); }

    // As a member of the derived struct it is built after the base's controller and destroyed
    // before it, which is why it is attached in the constructor body.
    TrovaAutoCanvasController canvas;
};

} // namespace

// QtTest calls initTestCase first. A slot ending in _data fills a table, and its namesake then
// runs once for each row; the column names and types of the two must agree, or QFETCH fails at run
// time.
class TestSceneParticipants : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void obstacleDraftAndDefaultName();
    void obstacleRefusals();
    void obstacleDrag_data();
    void obstacleDrag();
    void signalLampNeedsAPhase();
    void removal_data();
    void removal();
    void removalWhoseCheckpointFails();
    void triggerCreation_data();
    void triggerCreation();
    void standaloneRoutingBinding();
    void trajectoryEdit_data();
    void trajectoryEdit();
    void pageRecordLeavesWaypointsToCards();

private:
    // Lives as long as the test object, so the paths handed out in initTestCase stay usable
    // through all tests.
    QTemporaryDir mDir;
};

void TestSceneParticipants::initTestCase()
{
    QVERIFY(mDir.isValid());
    // Log and workspace paths are pointed into the temporary directory. This comes before the
    // logger is configured and before the first Workspace is built.
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    qApp->setProperty("trovaAutoWorkspaceDirectory", mDir.filePath(QStringLiteral("workspace")));
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Debug, 500);
}

// The scene's own obstacles count, an older "DUDA " name with its number;
// an armed empty participant tool gives way; nothing reaches the host.
void TestSceneParticipants::obstacleDraftAndDefaultName()
{
    Workspace w;
    QVERIFY(w.canvas.routeCreationActive());
    QVERIFY(w.controller.requestEditCommand(QStringLiteral("obstacle.add"), {}));
    QCOMPARE(w.canvas.routeDraftKind(), QStringLiteral("obstacle"));
    // The highest number plus one, not the first gap: 3 and 5 are taken, so the name gets 6 and
    // not 4.
    QCOMPARE(w.canvas.routeDraftName(), QStringLiteral("障碍物6"));
    QCOMPARE(w.canvas.routeDraftTitle(), QStringLiteral("新增障碍物"));
    QCOMPARE(w.controller.rightTab(), QStringLiteral("elements"));
    QCOMPARE(w.controller.elementSubTab(), QStringLiteral("obstacle"));
    QCOMPARE(w.message(), QStringLiteral("已进入障碍物创建状态。"));
    QVERIFY(w.link.host->commands.isEmpty());

    // A commit sends "obstacle.create" with the polygon, and arms again.
    for (const QPointF &p : {QPointF(0, 0), QPointF(5, 0), QPointF(5, 3)})
        emit w.canvas.routePointRequested(p.x(), p.y());
    // Polygon points stay in the canvas draft until the commit; the host is not asked to place
    // them as it is for a lane route.
    QVERIFY(w.link.host->commands.isEmpty());
    w.answer("obstacle.create", succeeds({{"obstacleId", 50}, {"name", "障碍物6"}}));
    QVERIFY(w.controller.commitRouteDraft());
    QCOMPARE(w.link.host->commands.first().first, QStringLiteral("obstacle.create"));
    const QVariantMap sent = w.link.host->commands.first().second;
    QCOMPARE(sent.value("points").toList().size(), 3);
    // Zero marks a new obstacle; the host gives the id, here 50, in its answer.
    QCOMPARE(sent.value("obstacleId").toLongLong(), 0);
    QCOMPARE(sent.value("name").toString(), QStringLiteral("障碍物6"));
    // The command for a vehicle route carries this key, the one for an obstacle must not.
    QVERIFY(!sent.contains("deferSnapshotRefresh"));
    QCOMPARE(w.message(), QStringLiteral("障碍物“障碍物6”创建成功"));
    QCOMPARE(w.canvas.routeDraftKind(), QStringLiteral("obstacle"));
    // Arming again starts an empty polygon; points left over would run into the next obstacle.
    QCOMPARE(w.canvas.routeDraftPointCount(), 0);

    // A re-drawn obstacle needs its name and keeps it.
    QVERIFY(!w.controller.requestEditCommand(QStringLiteral("obstacle.redraw"), {{"obstacleId", 41}}));
    QCOMPARE(w.message(), QStringLiteral("障碍物名称不能为空。"));
    QVERIFY(w.controller.requestEditCommand(QStringLiteral("obstacle.redraw"), {{"obstacleId", 41}, {"name", " 锥桶 "}}));
    QCOMPARE(w.canvas.routeDraftName(), QStringLiteral("锥桶"));
    // For an obstacle the draft's vehicle type code holds the id of the obstacle being drawn
    // again, here 41.
    QCOMPARE(w.canvas.routeDraftVehicleTypeCode(), 41);
    QCOMPARE(w.canvas.routeDraftTitle(), QStringLiteral("重绘障碍物"));
}

void TestSceneParticipants::obstacleRefusals()
{
    Workspace w;
    w.canvas.beginRouteCreation("motor", "t", "h", "r", 5, "lane");
    // One placed point makes the difference: an armed tool without points gives way to the
    // obstacle tool, a started draft blocks it and must come through the refusal unchanged.
    w.canvas.appendRouteDraftPoint(1, 2);
    QVERIFY(!w.controller.requestEditCommand(QStringLiteral("obstacle.add"), {}));
    QCOMPARE(w.message(), QStringLiteral("当前画布草稿尚未完成，请先提交或取消。"));
    QCOMPARE(w.canvas.routeDraftKind(), QStringLiteral("motor"));
    QCOMPARE(w.canvas.routeDraftPointCount(), 1);
}

// A drag sends the obstacle's entry with every point moved, through the
// edit command table; network obstacles, unknown ids and null drags send
// nothing.
void TestSceneParticipants::obstacleDrag_data()
{
    QTest::addColumn<qlonglong>("id");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<bool>("sent");
    // Empty means that the user message must stay what it was before the drag.
    QTest::addColumn<QString>("message");
    QTest::newRow("scene obstacle") << 42LL << 1.5 << -2.0 << true << QStringLiteral("宿主完成");
    QTest::newRow("network obstacle") << 44LL << 1.0 << 1.0 << false
                                      << QStringLiteral("路网级障碍物需要去Corvex界面移动。");
    QTest::newRow("unknown") << 77LL << 1.0 << 1.0 << false << QStringLiteral("未找到待移动的场景障碍物。");
    // A dy of 1e-13 is not exactly zero, so this row checks that a shift too small to matter is
    // taken as no move.
    QTest::newRow("no move") << 42LL << 0.0 << 1e-13 << false << QString();
    QTest::newRow("no id") << 0LL << 3.0 << 3.0 << false << QString();
}

void TestSceneParticipants::obstacleDrag()
{
    QFETCH(qlonglong, id);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(bool, sent);
    QFETCH(QString, message);
    Workspace w;
    w.answer("obstacle.update", succeeds({}));
    // The constructor's steps may have left a message of their own, so the rows that expect
    // silence compare with this one and not with an empty text.
    const QString before = w.message();
    emit w.canvas.obstacleMoveRequested(id, dx, dy);
    QCOMPARE(w.link.host->commands.size(), sent ? 1 : 0);
    QCOMPARE(w.message(), message.isEmpty() ? before : message);
    if (!sent)
        return;
    QCOMPARE(w.link.host->commands.first().first, QStringLiteral("obstacle.update"));
    const QVariantMap payload = w.link.host->commands.first().second;
    QCOMPARE(payload.value("obstacleId").toLongLong(), id);
    QCOMPARE(payload.value("name").toString(), QStringLiteral("障碍物5"));
    QCOMPARE(payload.value("scope").toString(), QStringLiteral("scene"));
    QCOMPARE(payload.value("isStatic").toBool(), true);
    const QVariantList points = payload.value("points").toList();
    QCOMPARE(points.size(), 3);
    // Traced for the shift (1.5, -2): point 1 goes from (4, 0) to x 5.5, point 2 from (4, 2) to y
    // 0.
    QCOMPARE(points.at(1).toMap().value("x").toDouble(), 5.5);
    QCOMPARE(points.at(2).toMap().value("y").toDouble(), 0.0);
}

void TestSceneParticipants::signalLampNeedsAPhase()
{
    // The scene's signal plan, read again, could not be read, or has no
    // such phase: no phase to place a lamp for.
    const QVector<QPair<QVariantMap, QString>> cases{
        {Fails, QStringLiteral("信号灯数据尚未随路网加载完成，请稍后重试")},
        {succeeds({{"phases", QVariantList{QVariantMap{{"id", 4}, {"planId", 1}}}}}),
         QStringLiteral("请选择一个场景信号相位后再进入画布落点。")},
    };
    for (const auto &c : cases) {
        Workspace w;
        w.answer("signal.openPlan", c.first);
        // Reads the plan anew with this case's answer. The result is not checked, because the
        // first case is meant to fail here.
        w.controller.requestEditCommand(QStringLiteral("signal.openPlan"), {{"silent", true}});
        // After the first case there is no plan to look in; the second plan has phase 4 alone, so
        // the asked phase 3 is not found.
        QVERIFY(!w.controller.requestEditCommand(QStringLiteral("signal.add"), {{"phaseId", 3}}));
        QCOMPARE(w.message(), c.second);
        // Only the read reached the host.
        QCOMPARE(w.link.host->commands.size(), 1);
        QCOMPARE(w.link.host->commands.first().first, QStringLiteral("signal.openPlan"));
    }
}

// The labels, names and trigger counts of the messages; the routes whose
// trigger went with the removal lose their marks.
void TestSceneParticipants::removal_data()
{
    QTest::addColumn<qlonglong>("routingId");
    // The host's own count, which sets the wording and level of the message; the marks to clear
    // are worked out from the draft instead.
    QTest::addColumn<int>("removedTriggers");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("level");
    // Compared as a list, so the order in which the canvas loses the marks counts too.
    QTest::addColumn<QList<qlonglong>>("unmarked");
    QTest::newRow("background with its trigger")
        << 21LL << 1 << QStringLiteral("已删除背景机动车路径“背景机动车路径1”，连带删除 1 个触发器。")
        << QStringLiteral("warning") << QList<qlonglong>{21};
    // Ego 11 is the draft's first, so it answers for route 21 and also for route 24, whose ego 99
    // is not in the draft: two triggers, two marks.
    QTest::newRow("first ego: its triggers and one on a gone ego")
        << 11LL << 2 << QStringLiteral("已删除主车路径“主车路径1”，连带删除 2 个触发器。") << QStringLiteral("warning")
        << QList<qlonglong>{21, 24};
    QTest::newRow("second ego") << 12LL << 1 << QStringLiteral("已删除主车路径“主车路径2”，连带删除 1 个触发器。")
                                << QStringLiteral("warning") << QList<qlonglong>{22};
    // The host reports no removed trigger, so the message is plain information, yet route 24
    // carried a trigger and its mark must still go.
    QTest::newRow("vehicle-model pedestrian")
        << 24LL << 0 << QStringLiteral("已删除背景行人路径“背景行人路径1”。") << QStringLiteral("info")
        << QList<qlonglong>{24};
    QTest::newRow("nowhere in the draft") << 99LL << 0 << QStringLiteral("已删除路径。") << QStringLiteral("info")
                                          << QList<qlonglong>{};
}

void TestSceneParticipants::removal()
{
    QFETCH(qlonglong, routingId);
    QFETCH(int, removedTriggers);
    QFETCH(QString, message);
    QFETCH(QString, level);
    QFETCH(QList<qlonglong>, unmarked);
    Workspace w;
    // These three marks are set before the capture begins; set later, their own log lines would be
    // read as changes.
    for (qlonglong id : {21LL, 22LL, 24LL})
        w.canvas.setRouteTriggerDisplay(id, true, 4, 11);
    MessageCapture capture;
    // The answer still lists the route being removed, so hiding it and clearing its mark cannot
    // depend on its absence from the host's record.
    QVariantMap data = draftRecord();
    // A dirty record is what calls for the checkpoint checked below.
    data.insert("dirty", true);
    data.insert("removedTriggerCount", removedTriggers);
    w.answer("scene.draft.removeParticipant", succeeds(data));
    QVERIFY(w.controller.removeSceneDraftParticipant(routingId));
    QCOMPARE(w.link.host->commands.value(0).first, QStringLiteral("scene.draft.removeParticipant"));
    QCOMPARE(w.link.host->commands.value(0).second, (QVariantMap{{"routingId", routingId}}));
    QCOMPARE(w.link.host->commands.value(1).first, QStringLiteral("scene.draft.checkpoint"));
    QCOMPARE(w.link.host->commands.value(1).second.value("historyLabel").toString(), QStringLiteral("场景参与者删除"));
    QCOMPARE(w.message(), message);
    QCOMPARE(w.level(), level);
    QVERIFY(w.canvas.hiddenRouteIds().contains(routingId));
    QList<QPair<qlonglong, bool>> expected;
    for (qlonglong id : unmarked)
        expected << qMakePair(id, false);
    QCOMPARE(marks(capture), expected);
    // The draft's end shows the route again.
    w.answer("scene.draft.cancel", succeeds({}));
    QVERIFY(w.controller.cancelSceneDraft());
    QVERIFY(!w.canvas.hiddenRouteIds().contains(routingId));
}

// The host removed the route; the checkpoint failed: the canvas follows the
// draft as reread and the failure stands.
void TestSceneParticipants::removalWhoseCheckpointFails()
{
    Workspace w;
    w.canvas.setRouteTriggerDisplay(21, true, 4, 11);
    MessageCapture capture;
    // Route 21 is left out here: this is the draft both as the removal answers it and as it is
    // read again after the failed checkpoint.
    QVariantMap without = draftRecord({route(22, "nonmotor", "n"), route(23, "motor", "m")});
    without.insert("dirty", true);
    w.answer("scene.draft.removeParticipant", succeeds(without));
    w.answer("scene.draft.checkpoint", QVariantMap{{"success", false}, {"message", "检查点失败"}, {"level", "error"}});
    w.answer("scene.draft.read", succeeds(without));
    // The call reports failure although the route is gone at the host, because the change did not
    // become a step of the history.
    QVERIFY(!w.controller.removeSceneDraftParticipant(21));
    QCOMPARE(w.message(), QStringLiteral("检查点失败"));
    QVERIFY(w.canvas.hiddenRouteIds().contains(21LL));
    QCOMPARE(marks(capture), (QList<QPair<qlonglong, bool>>{{21, false}}));

    // A refused removal changes nothing.
    Workspace refused;
    refused.answer("scene.draft.removeParticipant", Fails);
    QVERIFY(!refused.controller.removeSceneDraftParticipant(23));
    QCOMPARE(refused.message(), QStringLiteral("宿主拒绝"));
    QVERIFY(!refused.canvas.hiddenRouteIds().contains(23LL));
    // The removal itself is the one command sent: a refusal is followed by neither a checkpoint
    // nor a fresh read.
    QCOMPARE(refused.link.host->commands.size(), 1);
}

void TestSceneParticipants::triggerCreation_data()
{
    QTest::addColumn<qlonglong>("hit");
    QTest::addColumn<QString>("message");
    // Empty where no trigger may be made; the test body takes that as the sign of a refusal.
    QTest::addColumn<QString>("triggerName");
    // Three triggers, the highest number 7 ("触发器 7"): the next is 8.
    QTest::newRow("background route") << 23LL << QStringLiteral("触发器“触发器8”创建成功") << QStringLiteral("触发器8");
    QTest::newRow("trajectory motor route")
        << 25LL << QStringLiteral("触发器“触发器8”创建成功") << QStringLiteral("触发器8");
    QTest::newRow("already has one") << 21LL << QStringLiteral("“背景机动车路径1”已有触发器，请在右侧卡片编辑。")
                                     << QString();
    // Id 31 comes from the draft's separate "pedestrians" list and not from its participants,
    // which is why it gets a message of its own.
    QTest::newRow("area pedestrians") << 31LL << QStringLiteral("面域级行人路径不支持设置触发器。") << QString();
    QTest::newRow("an ego route") << 11LL
                                  << QStringLiteral("当前路径不支持设置触发器，请选择背景车辆或轨迹级行人路径。")
                                  << QString();
    // Zero stands for a canvas that found no route near the point.
    QTest::newRow("no route near") << 0LL << QStringLiteral("未命中当前场景的背景参与者路径，请在路径附近右击。")
                                   << QString();
}

// The trigger tool placed at a route the canvas hit: the payload of
// "trigger.update" and the name it gets.
void TestSceneParticipants::triggerCreation()
{
    QFETCH(qlonglong, hit);
    QFETCH(QString, message);
    QFETCH(QString, triggerName);
    Workspace w;
    // At this moment the ego lane tool is armed, from the scene's selection, so a click cannot
    // place a trigger yet.
    QVERIFY(!w.controller.createTriggerAtCanvasPoint(1, 1));
    QCOMPARE(w.message(), QStringLiteral("请先从工具栏选择触发器并进入片段场景草稿。"));
    QVERIFY(w.controller.activateEditEntry(QStringLiteral("edit-trigger")));
    QCOMPARE(w.canvas.routeDraftKind(), QStringLiteral("trigger"));
    w.answer("trigger.update", succeeds(draftRecord()));
    // Arming the tool may send commands too; they are dropped so that the first command below is
    // the trigger's.
    w.forget();
    MessageCapture capture;
    // The route the canvas found near the point.
    QCOMPARE(w.controller.participants().createTriggerOnRoute(hit, 10, 20), !triggerName.isEmpty());
    QCOMPARE(w.message(), message);
    if (triggerName.isEmpty()) {
        QVERIFY(w.link.host->commands.isEmpty());
        return;
    }
    QCOMPARE(w.link.host->commands.first().first, QStringLiteral("trigger.update"));
    // The whole map is compared, so an additional key fails as well. The trigger is given to ego
    // 11, the draft's first, and the clicked place (10, 20) is not part of the payload.
    QCOMPARE(w.link.host->commands.first().second,
             (QVariantMap{{"routingId", hit}, {"executiveRoutingId", 11LL}, {"triggerName", triggerName},
                          {"scriptType", 4}, {"desiredParamValue", 0.8}, {"protectThirdParties", true},
                          {"triggerType", 0}, {"detailTriggerType", 101}, {"triggerValue", 0.0}}));
    QCOMPARE(marks(capture), (QList<QPair<qlonglong, bool>>{{hit, true}}));
}

void TestSceneParticipants::standaloneRoutingBinding()
{
    Workspace w;
    // Routing id 0 is turned down before the host is asked, though a draft is open.
    QVERIFY(!w.controller.bindStandaloneRouting(0, "motor"));
    QCOMPARE(w.message(), QStringLiteral("当前不能将独立路径加入场景草稿。"));
    QVERIFY(w.link.host->commands.isEmpty());

    QVariantMap bound = draftRecord();
    // The dirty flag makes the checkpoint follow, which stores the binding as a step with its own
    // label.
    bound.insert("dirty", true);
    w.answer("scene.draft.bindRouting", succeeds(bound));
    QVERIFY(w.controller.bindStandaloneRouting(7, "nonmotor"));
    QCOMPARE(w.link.host->commands.value(0).first, QStringLiteral("scene.draft.bindRouting"));
    QCOMPARE(w.link.host->commands.value(0).second, (QVariantMap{{"routingId", 7LL}, {"participantKind", "nonmotor"}}));
    QCOMPARE(w.link.host->commands.value(1).second.value("historyLabel").toString(), QStringLiteral("场景参与者绑定"));
    QCOMPARE(w.lastRow(), QStringLiteral("绑定独立路径/完成/宿主完成"));

    w.forget();
    w.answer("scene.draft.bindRouting", Fails);
    QVERIFY(!w.controller.bindStandaloneRouting(7, "motor"));
    QCOMPARE(w.message(), QStringLiteral("宿主拒绝"));
    // A refused binding stops before the checkpoint.
    QCOMPARE(w.link.host->commands.size(), 1);
}

void TestSceneParticipants::trajectoryEdit_data()
{
    QTest::addColumn<QVariantMap>("participant");
    QTest::addColumn<bool>("editable");
    const QVariantList two{QVariantMap{{"x", 0.0}, {"y", 0.0}}, QVariantMap{{"x", 30.0}, {"y", 5.0}}};
    // The blanks and the capital in " Trajectory " are part of the case: the level is trimmed and
    // compared without regard to case.
    const QVariantMap motor{{"routeLevel", " Trajectory "}, {"participantKind", "motor"}, {"routingId", 25},
                            {"waypoints", two}, {"name", "轨迹"}, {"trajectoryInteractionMode", 1}};
    QVariantMap walker = motor;
    walker.insert("participantKind", "pedestrian");
    QTest::newRow("motor trajectory") << motor << true;
    // The page's record of the draft leaves the waypoints out; the draft's
    // route 25 has two.
    QVariantMap card = motor;
    card.remove("waypoints");
    QTest::newRow("draft card without its waypoints") << card << true;
    QTest::newRow("pedestrian walking") << walker << false;
    // A pedestrian's trajectory can be edited just when its mobility model is "vehicle"; the row
    // above has no such key and is refused.
    walker.insert("mobilityModel", "vehicle");
    QTest::newRow("pedestrian as a vehicle") << walker << true;
    QVariantMap one = motor;
    // The record's own list counts when it is there: one waypoint is refused, although the draft
    // holds two for the same route 25.
    one.insert("waypoints", QVariantList{two.first()});
    QTest::newRow("one waypoint") << one << false;
    QVariantMap lane = motor;
    lane.insert("routeLevel", "lane");
    QTest::newRow("lane level") << lane << false;
    QVariantMap noId = motor;
    noId.remove("routingId");
    QTest::newRow("no routing") << noId << false;
}

void TestSceneParticipants::trajectoryEdit()
{
    QFETCH(QVariantMap, participant);
    QFETCH(bool, editable);
    Workspace w;
    QCOMPARE(w.controller.beginTrajectoryRouteEdit(participant), editable);
    QVERIFY(w.link.host->commands.isEmpty());
    if (!editable) {
        QCOMPARE(w.message(), QStringLiteral("所选对象不是可编辑的轨迹级路径。"));
        return;
    }
    QCOMPARE(w.canvas.routeDraftEditingRoutingId(), 25);
    QCOMPARE(w.canvas.routeDraftPointCount(), 2);
    QCOMPARE(w.controller.rightTab(), QStringLiteral("participants"));
    // Once more for the same routing: nothing changes.
    QVERIFY(w.controller.beginTrajectoryRouteEdit(participant));
    // Still two: the second call must not add the waypoints to the draft again.
    QCOMPARE(w.canvas.routeDraftPointCount(), 2);
}

// The page reads the draft's record without the routes' waypoints and
// lines (a thousand imported objects bring a thousand waypoints each); a
// card asks for its route's waypoints.
void TestSceneParticipants::pageRecordLeavesWaypointsToCards()
{
    Workspace w;
    QVERIFY(w.controller.sceneDraftActive());
    const QVariantMap page = w.controller.sceneDraftData();
    for (const char *key : {"egos", "participants"}) {
        const QVariantList routes = page.value(QLatin1String(key)).toList();
        // Without this check an empty list would let the loop below pass with nothing examined.
        QVERIFY(!routes.isEmpty());
        for (const QVariant &route : routes) {
            QVERIFY(!route.toMap().contains("waypoints"));
            QVERIFY(!route.toMap().contains("points"));
        }
    }
    // The waypoints are left out of the page's copy but still kept for route 25, whose last one is
    // (30, 5); an unknown id gives an empty list.
    const QVariantList waypoints = w.controller.sceneDraftWaypoints(25);
    QCOMPARE(waypoints.size(), 2);
    QCOMPARE(waypoints.last().toMap().value("x").toDouble(), 30.0);
    QVERIFY(w.controller.sceneDraftWaypoints(999).isEmpty());
}

// Supplies main(). The .moc file is included below because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_MAIN(TestSceneParticipants)
#include "tst_sceneparticipants.moc"
