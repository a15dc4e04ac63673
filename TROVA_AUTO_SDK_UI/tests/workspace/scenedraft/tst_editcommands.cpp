/*
 * Drives the workspace controller's edit commands and edit entries against a scripted host, then
 * compares the commands sent, the log rows and the user's message. A test sets the host's answers,
 * calls requestEditCommand() or activateEditEntry(), and reads the outcome back through the
 * fixture. Most tests build their own Workspace, which starts with a selected scene, no open draft
 * and an empty command list, so the first edit that needs a draft also shows the commands that
 * open it. Answers have to be set before the call that uses them, and the command list cleared
 * wherever a test checks a whole sequence.
 */
#include "LogRecords.h"
#include "TrovaAutoCanvasController.h"
#include "WorkspaceFixture.h"
#include "WorkspaceOnHost.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

// The edit command table and the edit entries against the scriptable host
// window: which refusals come before the host, what the host receives under
// which key, and what the user is told.

using namespace WorkspaceFixture;

namespace {


// The ids matter to the tests: 8 is a participant with a trigger and 12 a named path, while 9 and
// 13 are used elsewhere as ids this draft does not know. The blanks around the trigger's name are
// there to show that messages trim it.
QVariantMap draftOf(qint64 id, bool dirty = false)
{
    return {{"active", true},
            {"dirty", dirty},
            {"draftType", "fragment"},
            {"sourceSceneId", id},
            {"participants", QVariantList{QVariantMap{{"routingId", 8}, {"triggerName", " 急刹 "}}}},
            {"pedestrians", QVariantList{QVariantMap{{"pathId", 12}, {"name", "人流"}}}}};
}

// The sample library with scene 1 selected (no draft yet) and a canvas.
struct Workspace : LibraryOnHost
{
    Workspace()
    {
        QVariantMap network = library();
        network.insert("roadBoundsValid", true);
        controller.refreshFromWorkspaceSnapshot(snapshot(network));
        controller.setCanvasController(&canvas);
        // Set before the scene is selected, so that a draft asked for from then on finds its
        // answer. Tests such as signalEdits() set no answer of their own for this command.
        answer("scene.draft.begin", hostSuccess(draftOf(1)));
        controller.selectScene(QStringLiteral("scene:1"));
        // Ends any draft the selection may have opened. Clearing the command list afterwards keeps
        // this setup out of what the tests count.
        controller.cancelSceneDraft();
        link.host->commands.clear();
    }
    QString message() const { return controller.lastUserMessage(); }

    TrovaAutoCanvasController canvas;
};

} // namespace

class TestEditCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusals_data();
    void refusals();
    void refusalsWithoutProject_data();
    void refusalsWithoutProject();
    void hostKeysAndPayloads();
    void signalEdits();
    void silentCommands();
    void pedestrianRemovalHidesTheRoute();
    void editEntries_data();
    void editEntries();
    void editEntryLabels();

private:
    QTemporaryDir mDir;
};

void TestEditCommands::initTestCase()
{
    // QVERIFY returns from the method on failure, so the logger is not configured with a directory
    // that could not be made.
    QVERIFY(mDir.isValid());
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Debug, 500);
}

// Refusals before the host, in the table's order, with a project open.
void TestEditCommands::refusals_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariantMap>("payload");
    // Names a state that refusals() knows how to build; an unknown word would run the row like an
    // empty one.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    // The first two parts of the expected log row, its title and its state. Empty means that the
    // refusal must not be logged at all.
    QTest::addColumn<QString>("row");

    const QString blocked = QStringLiteral("编辑命令阻止/未执行");
    // A refusal that only tells the user: the message is set, but no row is written.
    QTest::newRow("validation retired") << "scene.validate" << QVariantMap{{"scope", "networkDependencies"}} << ""
                                        << "场景核验功能已移除。" << "";
    QTest::newRow("card deleted while drawing")
        << "trigger.delete" << QVariantMap{{"routingId", 8}} << "drawing"
        << "正在绘制路径，请先完成或取消绘制后再删除卡片。" << "卡片删除阻止/未执行";
    // The scope decides here. The same command with scope "scene" goes through to the host in
    // hostKeysAndPayloads().
    QTest::newRow("network obstacle") << "obstacle.delete" << QVariantMap{{"scope", "network"}, {"obstacleId", 3}}
                                      << "" << "路网级障碍物需要去Corvex界面删除" << "障碍物删除/未执行";
    // A run blocks several families, each with its own words: ego vehicles here, plans in the next
    // row, the scene's structure further down.
    QTest::newRow("ego edit during a run") << "externalEgo.create" << QVariantMap() << "running"
                                           << "仿真运行或停止处理中不能修改被测车辆配置。" << blocked;
    QTest::newRow("plan edit during a run") << "signal.savePlan" << QVariantMap() << "running"
                                            << "仿真运行或停止处理中不能修改信控方案。" << blocked;
    // A continuous scene is refused in the same words as no scene at all, because plan edits need
    // a fragment scene.
    QTest::newRow("plan edit of a continuous scene") << "signal.createPlan" << QVariantMap() << "continuous"
                                                     << "请先选择片段式场景再编辑场景级信控方案。" << blocked;
    QTest::newRow("lamp edit without a scene") << "signal.bindPhase" << QVariantMap() << "no scene"
                                               << "请先选择片段式场景再编辑场景级信控方案。" << blocked;
    QTest::newRow("trigger without a scene") << "trigger.save" << QVariantMap() << "no scene"
                                             << "请先从左侧选择场景，再使用编辑入口。" << blocked;
    QTest::newRow("obstacle during a run") << "obstacle.update" << QVariantMap() << "running"
                                           << "仿真运行或停止处理中不能修改场景结构。" << blocked;
    QTest::newRow("motor flow retired")
        << "motor.setFlow" << QVariantMap() << ""
        << "背景机动车交通流旧入口没有可安全映射的草稿参与者，已禁用；请先点击“编辑场景”。" << "背景交通流入口/未执行";
    QTest::newRow("non-motor flow retired")
        << "nonmotor.setFlow" << QVariantMap() << ""
        << "背景非机动车交通流旧入口没有可安全映射的草稿参与者，已禁用；请先点击“编辑场景”。"
        << "背景交通流入口/未执行";
    // A known prefix gives the message a readable label, while the unbound key after it is quoted
    // as it stands.
    QTest::newRow("unbound with a known prefix") << "ego.add" << QVariantMap() << ""
                                                 << "主车编辑尚未绑定真实业务接口，未修改当前场景。"
                                                 << "编辑命令未接入/失败";
    QTest::newRow("unbound key") << "lane.paint" << QVariantMap() << ""
                                 << "lane.paint尚未绑定真实业务接口，未修改当前场景。" << "编辑命令未接入/失败";
    // The composition commands refuse without a log row, both for a missing draft and during a
    // run.
    QTest::newRow("composition without a draft") << "vehicleComposition.save" << QVariantMap() << ""
                                                 << "请先进入场景编辑，再编辑交通流车型组成。" << "";
    QTest::newRow("composition during a run") << "vehicleComposition.remove" << QVariantMap() << "running"
                                              << "仿真运行或停止处理中不能编辑车型组成。" << "";
}

void TestEditCommands::refusals()
{
    QFETCH(QString, key);
    QFETCH(QVariantMap, payload);
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QFETCH(QString, row);

    Workspace w;
    if (setup == QLatin1String("drawing")) {
        // One placed point makes this a drawing under way, which is what the refusal of a card's
        // deletion looks for.
        w.canvas.beginRouteCreation("motor", "背景机动车路径创建", QString(), "r", 5, "lane");
        w.canvas.appendRouteDraftPoint(1, 1);
    } else if (setup == QLatin1String("running")) {
        w.controller.runs().setSimulationState(TrovaAutoStateWords::Run::PreviewRunning);
    } else if (setup == QLatin1String("continuous")) {
        // The feature is switched on and the filter set before the continuous scene is selected,
        // so the selection falls on a scene of the type shown.
        w.controller.setContinuousSceneFeatureEnabled(true);
        w.controller.setSceneTypeFilter(QStringLiteral("continuous"));
        w.controller.selectScene(QStringLiteral("continuous:1"));
    } else if (setup == QLatin1String("no scene")) {
        w.controller.selectScene(QString());
    }
    // Building the state may itself send commands and write rows. Clearing the one and counting
    // the other here ties the checks below to the refused command alone.
    w.link.host->commands.clear();
    const int rows = w.rowCount();
    QVERIFY(!w.controller.requestEditCommand(key, payload));
    QCOMPARE(w.message(), message);
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("warning"));
    QCOMPARE(w.sent(), QStringList());
    // The count must match exactly, so a second row fails as surely as a missing one.
    QCOMPARE(w.rowCount(), rows + (row.isEmpty() ? 0 : 1));
    // Sections 0 to 1 of a row are its title and state. The third part, the detail, is left out of
    // the comparison.
    if (!row.isEmpty())
        QCOMPARE(w.rows(true).last().section(QLatin1Char('/'), 0, 1), row);
}

// Without a project the family's own words come first; a key of no family
// is refused by the scene guard.
void TestEditCommands::refusalsWithoutProject_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");

    QTest::newRow("model parameters") << "modelParameter.read" << "请先打开真实项目，再配置模型参数。";
    QTest::newRow("external ego") << "externalEgo.list" << "请先打开真实项目，再读写被测车辆配置。";
    // Reading a plan needs a project just as editing one does.
    QTest::newRow("signal read") << "signal.openPlan" << "请先打开真实项目，再读取或编辑信控方案。";
    QTest::newRow("trajectory") << "trajectory.preview" << "请先打开真实项目，再使用 TROVA DUDA 编辑入口。";
    QTest::newRow("composition") << "vehicleComposition.save" << "请先打开真实路网，再编辑车型组成。";
}

void TestEditCommands::refusalsWithoutProject()
{
    QFETCH(QString, key);
    QFETCH(QString, message);

    // A bare controller instead of a Workspace: no snapshot has been given to it, so it has no
    // project.
    TrovaAutoWorkspaceController controller;
    QVERIFY(!controller.requestEditCommand(key, {}));
    QCOMPARE(controller.lastUserMessage(), message);
}

// Renamed keys reach the host under the host's names with the payload as
// given; the signal families carry the selected scene instead of theirs.
void TestEditCommands::hostKeysAndPayloads()
{
    Workspace w;
    // The payload carries a scene id of its own, and the comparison below requires it to arrive
    // untouched, unlike the scene id of the signal commands.
    const QVariantMap obstacle{{"scope", "scene"}, {"obstacleId", 3}, {"sceneId", "scene:1"}};
    // The history in the answer is what makes undo available afterwards; the controller takes it
    // over from the host's reply.
    w.answer("obstacle.remove", hostSuccess({{"history", QVariantMap{{"canUndo", true}}}}));
    QVERIFY(w.controller.requestEditCommand("obstacle.delete", obstacle));
    QCOMPARE(w.link.host->commands.last(), qMakePair(QStringLiteral("obstacle.remove"), obstacle));
    QCOMPARE(w.rows(true).last(), QStringLiteral("障碍物删除/完成/宿主完成"));
    QVERIFY(w.controller.autoUndoAvailable());

    w.link.host->commands.clear();
    QVERIFY(w.controller.requestEditCommand("obstacle.save", {{"obstacleId", 3}}));
    QVERIFY(w.controller.requestEditCommand("externalEgo.list"));
    // The given "x" must not reach the host: payload(2), the third command counting from zero,
    // holds the selected "scene:1".
    QVERIFY(w.controller.requestEditCommand("signal.exportPlan", {{"selectedSceneId", "x"}}));
    QCOMPARE(w.sent(), (QStringList{"obstacle.update", "externalEgo.list", "signal.exportPlan"}));
    QCOMPARE(w.payload(2), (QVariantMap{{"selectedSceneId", "scene:1"}}));

    // A trigger goes into the scene's draft, opened for it.
    w.link.host->commands.clear();
    w.answer("trigger.update", hostSuccess(draftOf(1, true)));
    w.answer("scene.draft.checkpoint", hostSuccess(draftOf(1)));
    // No draft is open yet, so the save first sends scene.draft.begin and signal.openPlan. Only
    // then comes the update under the host's name, followed by the checkpoint that records the
    // step with its label.
    QVERIFY(w.controller.requestEditCommand("trigger.save", {{"routingId", 8}, {"scriptType", 1}}));
    QCOMPARE(w.sent(), (QStringList{"scene.draft.begin", "signal.openPlan", "trigger.update", "scene.draft.checkpoint"}));
    QCOMPARE(w.payload(3), (QVariantMap{{"historyLabel", "触发器修改"}}));
    // The payload has no name, so it is looked up in the draft under routing id 8 and trimmed.
    QCOMPARE(w.message(), QStringLiteral("触发器“急刹”创建成功"));
    QCOMPARE(w.rows(true).last(), QStringLiteral("触发器草稿保存/完成/触发器“急刹”创建成功"));
    w.answer("trigger.remove", hostSuccess(draftOf(1)));
    // Routing id 9 is not in the draft, so the message falls back to the general word for a
    // trigger in place of a name.
    QVERIFY(w.controller.requestEditCommand("trigger.delete", {{"routingId", 9}}));
    QCOMPARE(w.message(), QStringLiteral("成功删除触发器“触发器”"));

    // Model parameters need only a project; their answer is kept.
    w.answer("modelParameter.read", hostSuccess({{"values", QVariantMap{{"w99.CC0", 1.5}}}}));
    QVERIFY(w.controller.requestEditCommand("modelParameter.read", {{"modelType", "following"}}));
    QCOMPARE(w.controller.modelParameterConfig().value("values").toMap().value("w99.CC0"), QVariant(1.5));
    QCOMPARE(w.rows(true).last(), QStringLiteral("模型参数配置/读取/宿主完成"));
}

// A plan edit opens the draft, reads it back, records the step and reads
// the plans again; its row takes the command's label.
void TestEditCommands::signalEdits()
{
    Workspace w;
    w.answer("scene.draft.read", hostSuccess(draftOf(1, true)));
    w.answer("scene.draft.checkpoint", hostSuccess(draftOf(1)));
    w.answer("signal.createController", hostSuccess({{"controllerName", "信号机1"}}));
    // The scene id given here, "scene:9", is replaced by the selected scene, as the payload check
    // below shows.
    QVERIFY(w.controller.requestEditCommand("signal.createController", {{"selectedSceneId", "scene:9"}}));
    // The first signal.openPlan belongs to opening the draft, as with the trigger above; the last
    // one reads the plans again after the edit. The draft is read back before the checkpoint,
    // because the answer to the edit holds only the controller's name and no draft.
    QCOMPARE(w.sent(), (QStringList{"scene.draft.begin", "signal.openPlan", "signal.createController",
                                    "scene.draft.read", "scene.draft.checkpoint", "signal.openPlan"}));
    QCOMPARE(w.payload(2), (QVariantMap{{"selectedSceneId", "scene:1"}}));
    QCOMPARE(w.payload(4), (QVariantMap{{"historyLabel", "场景信控修改"}}));
    // The name comes from the host's answer, since the payload gave none.
    QCOMPARE(w.message(), QStringLiteral("信号机“信号机1”创建成功"));
    QCOMPARE(w.rows(true).last(), QStringLiteral("信号机新建/完成/信号机“信号机1”创建成功"));

    // A saved phase leaves the user's message alone.
    w.controller.messages().setUserMessage(QStringLiteral("before"), QStringLiteral("info"));
    QVERIFY(w.controller.requestEditCommand("signal.savePhase", {{"phaseId", 2}}));
    QCOMPARE(w.message(), QStringLiteral("before"));
    // Without the argument a row ends after its state, so no detail is compared here.
    QCOMPARE(w.rows().last(), QStringLiteral("信控相位保存/完成"));
    QVERIFY(w.controller.requestEditCommand("signal.bindPhase", {{"signalLampId", 4}}));
    QCOMPARE(w.rows().last(), QStringLiteral("信号灯绑定/完成"));

    // A refused edit records nothing and reads nothing.
    w.link.host->commands.clear();
    w.answer("signal.savePlan", HostRefusal);
    QVERIFY(!w.controller.requestEditCommand("signal.savePlan", {{"planId", 1}}));
    // The draft is already open from the edits above, so the refused command stands alone, with no
    // begin before it and no checkpoint after it.
    QCOMPARE(w.sent(), QStringList{"signal.savePlan"});
    QCOMPARE(w.rows(true).last(), QStringLiteral("信控方案保存/失败/宿主拒绝"));
}

// Silent commands tell nothing when they succeed and everything when not.
void TestEditCommands::silentCommands()
{
    Workspace w;
    w.answer("scene.draft.begin", hostSuccess(draftOf(1)));
    // Opens the draft in advance. Otherwise the first silent trigger edit would have to open it,
    // and the count of rows taken next would not be settled.
    QVERIFY(w.controller.beginEditSelectedScene());
    const int rows = w.rowCount();
    w.controller.messages().setUserMessage(QStringLiteral("before"), QStringLiteral("info"));
    QVERIFY(w.controller.requestEditCommand("signal.openPlan", {{"silent", true}}));
    w.answer("trigger.update", hostSuccess(draftOf(1)));
    QVERIFY(w.controller.requestEditCommand("trigger.save", {{"routingId", 8}, {"silent", true}}));
    QCOMPARE(w.message(), QStringLiteral("before"));
    QCOMPARE(w.rowCount(), rows);

    // The same two commands are now refused. The silent flag is still set, yet each refusal must
    // write its row.
    w.answer("signal.openPlan", HostRefusal);
    QVERIFY(!w.controller.requestEditCommand("signal.openPlan", {{"silent", true}}));
    QCOMPARE(w.rows(true).last(), QStringLiteral("信号灯方案读取/失败/宿主拒绝"));
    w.answer("trigger.update", HostRefusal);
    QVERIFY(!w.controller.requestEditCommand("trigger.save", {{"routingId", 8}, {"silent", true}}));
    QCOMPARE(w.rows(true).last(), QStringLiteral("触发器草稿保存/失败/宿主拒绝"));
    // The host's own words replace the marker text, so a silent failure reaches the user as well.
    QCOMPARE(w.message(), QStringLiteral("宿主拒绝"));

    // Without a payload a read is not silent.
    w.answer("signal.openPlan", hostSuccess());
    // A successful answer takes the place of the refusal set above; without it this read would
    // fail too.
    QVERIFY(w.controller.requestEditCommand("signal.openPlan"));
    QCOMPARE(w.rows(true).last(), QStringLiteral("信号灯方案读取/完成/宿主完成"));
}

// A removed path is hidden while the draft is open and shown again when it
// ends, unless the user had hidden it before.
void TestEditCommands::pedestrianRemovalHidesTheRoute()
{
    Workspace w;
    w.answer("scene.draft.begin", hostSuccess(draftOf(1)));
    w.answer("pedestrian.remove", hostSuccess(draftOf(1)));
    // Path 13 stands for one the user had hidden, while 12 starts out visible. Both are removed
    // below, so only their earlier state tells them apart.
    w.canvas.setRouteDisplayVisible(13, false);
    QVERIFY(w.controller.requestEditCommand("pedestrian.remove", {{"pathId", 12}}));
    QCOMPARE(w.message(), QStringLiteral("成功删除背景行人路径“人流”"));
    QCOMPARE(w.rows(true).last(), QStringLiteral("背景行人编辑/完成/成功删除背景行人路径“人流”"));
    // The draft has no path 13, so the message leaves the name out altogether, where the trigger's
    // message puts in a general word.
    QVERIFY(w.controller.requestEditCommand("pedestrian.remove", {{"pathId", 13}}));
    QCOMPARE(w.message(), QStringLiteral("成功删除背景行人路径"));
    const auto hidden = [&w] {
        QList<qlonglong> ids;
        for (const QVariant &id : w.canvas.hiddenRouteIds())
            ids << id.toLongLong();
        // Sorted so that the comparisons do not depend on the order in which the canvas lists its
        // hidden routes.
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    QCOMPARE(hidden(), (QList<qlonglong>{12, 13}));

    QVERIFY(w.controller.cancelSceneDraft());
    // Ending the draft brings back 12, which only the removal had hidden; 13 stays hidden because
    // the user's choice outlives the draft.
    QCOMPARE(hidden(), QList<qlonglong>{13});
}

// The entries' guards and what each opens.
void TestEditCommands::editEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");
    // The right tab expected after the call. The refused rows all expect "participants", so a
    // refusal must not move the user to another tab.
    QTest::addColumn<QString>("tab");

    // The only entry here that works without a selected scene, and it sets no message.
    QTest::newRow("ego configuration without a scene") << "ego-config" << "no scene" << true << "" << "participants";
    QTest::newRow("basic properties without a scene") << "edit-basic" << "no scene" << false
                                                      << "请先从左侧选择场景，再使用编辑入口。" << "participants";
    QTest::newRow("basic properties") << "edit-basic" << "" << true << "已进入基本属性编辑入口。" << "attrs";
    QTest::newRow("signal elements") << "edit-signal" << "" << true << "已进入信号灯编辑状态。" << "elements";
    QTest::newRow("trigger creation") << "edit-trigger" << "" << true << "已进入触发器创建状态。" << "elements";
    // The drawing is of kind "motor", so the entry for another kind is refused, while the entry
    // for the same kind in the next row passes without a message.
    QTest::newRow("another kind while drawing") << "edit-nonmotor" << "drawing" << false
                                                << "正在绘制路径时不能切换编辑对象。" << "participants";
    QTest::newRow("the kind being drawn") << "edit-motor" << "drawing" << true << "" << "participants";
    QTest::newRow("unknown entry") << "edit-lane" << "" << false << "未知 TROVA DUDA 编辑入口：edit-lane"
                                   << "participants";
}

void TestEditCommands::editEntries()
{
    QFETCH(QString, entry);
    QFETCH(QString, setup);
    QFETCH(bool, result);
    QFETCH(QString, message);
    QFETCH(QString, tab);

    Workspace w;
    w.answer("scene.draft.begin", hostSuccess(draftOf(1)));
    if (setup == QLatin1String("no scene"))
        w.controller.selectScene(QString());
    if (setup == QLatin1String("drawing")) {
        // The draft is opened before the drawing starts, unlike in refusals(), where the route is
        // begun with no draft open.
        QVERIFY(w.controller.beginEditSelectedScene());
        w.canvas.beginRouteCreation("motor", "背景机动车路径创建", QString(), "r", 5, "lane");
        w.canvas.appendRouteDraftPoint(1, 1);
    }
    // Empties the message after the setup, since the rows that expect an empty one would otherwise
    // see text left over from selecting or drawing.
    w.controller.messages().setUserMessage(QString(), QStringLiteral("info"));
    QCOMPARE(w.controller.activateEditEntry(entry), result);
    QCOMPARE(w.message(), message);
    QCOMPARE(w.controller.rightTab(), tab);
    // This entry does more than switch tabs: it opens the scene's draft and starts a drawing of
    // kind "trigger" on the canvas, so that the user can place it at once.
    if (entry == QLatin1String("edit-trigger")) {
        QCOMPARE(w.canvas.routeDraftKind(), QStringLiteral("trigger"));
        QCOMPARE(w.controller.elementSubTab(), QStringLiteral("trigger"));
        QVERIFY(w.controller.sceneDraftActive());
    }
    // Only a successful entry has to read the editor's data. The check is for containment, as
    // opening the draft sends commands of its own.
    if (entry == QLatin1String("edit-basic") && result)
        QVERIFY(w.sent().contains(QStringLiteral("editor.read")));
}

void TestEditCommands::editEntryLabels()
{
    // Any key of a known family gets the family's label, whatever follows the dot. The match
    // respects case, so "Signal.x" belongs to no family and comes back unchanged.
    QCOMPARE(TrovaAutoEditEntries::editEntryDescriptor("signal.savePlan"), QStringLiteral("信号灯编辑"));
    QCOMPARE(TrovaAutoEditEntries::editEntryDescriptor("edit-basic"), QStringLiteral("基本属性编辑入口"));
    QCOMPARE(TrovaAutoEditEntries::editEntryDescriptor("participant.rename"), QStringLiteral("参与者编辑"));
    QCOMPARE(TrovaAutoEditEntries::editEntryDescriptor("Signal.x"), QStringLiteral("Signal.x"));
}

QTEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
