/*
 * Checks how the workspace controller turns signal edits into host commands and host answers into
 * the plan summary, with a scripted host that records what it is sent. A test sets the host's
 * answers first, makes a request, then looks at the sent commands, the operation-log rows and the
 * summary. The host does not work out the effect of an edit: when one should show, the test
 * changes the answer to signal.openPlan before sending it. The card tests also cover the grouping
 * of the summary by controller and the commit of a whole card as one history step.
 */
#include "TrovaAutoCanvasController.h"
#include "TrovaAutoSignalCards.h"
#include "WorkspaceFixture.h"
#include "WorkspaceOnHost.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The scene's signal control in the workspace controller against the
// scriptable host window: the plan summary and its baseline, the signal
// commands' payloads and labels, the lamp binding, the plan file chooser
// and the locate refusal.

using namespace WorkspaceFixture;

namespace {

// The sourceSceneId of 1 belongs to the scene selected as "scene:1" in the fixture below. The
// dirty flag is what differs between a fresh draft and an edited one.
QVariantMap draftOf(qint64 id, bool dirty = false)
{
    return {{"active", true}, {"dirty", dirty}, {"draftType", "fragment"}, {"sourceSceneId", id}};
}

// Controller 2 with plan 3 and its phases 5 and 6; lamp 9 bound to phase 5,
// lamp 10 unbound, lamp 9 listed twice and a lamp without id.
QVariantMap planRead()
{
    // The lists are flat and joined by id: a phase names its plan, a plan names its controller,
    // and a lamp names both a controller and a phase. Lamp 10 has neither, which leaves it free
    // for the binding test.
    return {{"controllers", QVariantList{QVariantMap{{"id", 2}, {"name", "路口1"}}}},
            {"plans", QVariantList{QVariantMap{{"id", 3}, {"controllerId", 2}, {"name", "早高峰"}, {"cycleTime", 60}}}},
            {"phases", QVariantList{QVariantMap{{"id", 5}, {"planId", 3}, {"name", "东西直行"}},
                                    QVariantMap{{"id", 6}, {"planId", 3}, {"name", "南北直行"}}}},
            {"lamps", QVariantList{QVariantMap{{"id", 9}, {"controllerId", 2}, {"phaseId", 5}},
                                   QVariantMap{{"id", 10}}}},
            {"controllerCount", 1}};
}

// Starts each test with scene 1 selected, its draft open and an empty command record. Tests
// replace single answers afterwards, which affects just the requests made from then on.
struct Workspace : LibraryOnHost
{
    Workspace()
    {
        controller.setCanvasController(&canvas);
        // The answers have to be in place before the scene is selected, since selecting it can
        // already open the draft and read the plans.
        answer("scene.draft.begin", hostSuccess(draftOf(1)));
        // An edit leaves the draft with changes, which the checkpoint records.
        answer("scene.draft.read", hostSuccess(draftOf(1, true)));
        answer("scene.draft.checkpoint", hostSuccess(draftOf(1)));
        answer("signal.openPlan", hostSuccess(planRead()));
        controller.selectScene(QStringLiteral("scene:1"));
        // Selecting may have opened the draft already; editing is started only when it has not.
        if (!controller.sceneDraftActive())
            controller.beginEditSelectedScene();
        // Drops the commands sent during setup, so positions and counts in sent() refer to the
        // test's own requests.
        link.host->commands.clear();
    }

    // A member is constructed before the constructor body runs, so its address can be handed to
    // the controller there.
    TrovaAutoCanvasController canvas;
};

} // namespace

// Holds no data; the functions build what they need locally. Qt Test does not run the slot ending
// in _data as a test of its own but calls it first to supply the rows for signalCommands.
class TestSignalControl : public QObject
{
    Q_OBJECT

private slots:
    void summaryFromReads();
    void cardsOfTheSummary();
    void failedReadIsNotRepeated();
    void signalCommands_data();
    void signalCommands();
    void lampBinding();
    void planFileChooser();
    void locateRefusal();
    void cardCommitIsOneStep();
};

// A read makes the summary with its outcome and every list; the same read
// again announces nothing and leaves the canvas's lamps alone.
void TestSignalControl::summaryFromReads()
{
    Workspace w;
    const QVariantMap summary = w.controller.signalPlanSummary();
    QCOMPARE(summary.value("loaded"), QVariant(true));
    QCOMPARE(summary.value("available"), QVariant(true));
    QCOMPARE(summary.value("message"), QVariant("宿主完成"));
    QCOMPARE(summary.value("level"), QVariant("info"));
    QCOMPARE(summary.value("controllerCount"), QVariant(1));
    QCOMPARE(summary.value("lamps").toList().size(), 2);

    // Created after the fixture's own read, so that first change of the summary is not counted.
    QSignalSpy changed(&w.controller, &TrovaAutoWorkspaceController::signalPlanSummaryChanged);
    QVERIFY(w.controller.requestEditCommand("signal.openPlan", {{"silent", true}}));
    QCOMPARE(changed.count(), 0);

    // Missing lists come as empty ones; a failed read keeps the host's words.
    w.answer("signal.openPlan", QVariantMap{{"success", false}, {"message", "读不到"}, {"level", "error"}});
    QVERIFY(!w.controller.requestEditCommand("signal.openPlan", {{"silent", true}}));
    // The count runs from the creation of the spy: none for the identical read and one for the
    // failed read.
    QCOMPARE(changed.count(), 1);
    const QVariantMap failed = w.controller.signalPlanSummary();
    // The two flags differ on purpose: loaded tells that a read took place, available that it
    // succeeded. After a failure the first stays true and the second turns false.
    QCOMPARE(failed.value("available"), QVariant(false));
    QCOMPARE(failed.value("loaded"), QVariant(true));
    QCOMPARE(failed.value("message"), QVariant("读不到"));
    QCOMPARE(failed.value("level"), QVariant("error"));
    // The failed answer carries no lists. They must be present as empty lists rather than invalid
    // values, and the lists of the earlier successful read must be gone.
    for (const char *list : {"controllers", "plans", "phases", "lamps"})
        QCOMPARE(failed.value(list), QVariant(QVariantList()));
}

// Each controller's card: its first plan with that plan's phases and the
// next free phase number; a controller without a plan has none. Each lamp
// id once.
void TestSignalControl::cardsOfTheSummary()
{
    // The names hold Chinese text in narrow literals, so they are converted explicitly from UTF-8.
    const auto phase = [](qint64 id, qint64 planId, const char *name) {
        return QVariantMap{{"id", id}, {"planId", planId}, {"name", QString::fromUtf8(name)}};
    };
    // Both plans belong to controller 2. The card must take plan 3 because it stands first in the
    // list.
    const QVariantMap first{{"id", 3}, {"controllerId", 2}, {"cycleTime", 60}};
    const QVariantMap second{{"id", 4}, {"controllerId", 2}, {"cycleTime", 90}};
    const QVariantMap summary = TrovaAutoSignalCards::withCards(
        {{"controllers", QVariantList{QVariantMap{{"id", 2}}, QVariantMap{{"id", 7}}}},
         {"plans", QVariantList{first, second}},
         {"phases", QVariantList{phase(5, 3, "相位 3"), phase(6, 4, "相位9"), phase(8, 3, "东西直行"),
                                 phase(9, 3, "相位12a")}},
         {"lamps", QVariantList{QVariantMap{{"id", 9}}, QVariantMap{{"id", 10}}, QVariantMap{{"id", 9}},
                                QVariantMap{{"name", "无编号"}}, QVariantMap{{"id", 0}}}}});

    const QVariantMap cards = summary.value("cards").toMap();
    // Cards are keyed by the controller id written as text, since QVariantMap has string keys.
    // Controller 7 has no plan but still gets a card.
    QCOMPARE(cards.keys(), QStringList({"2", "7"}));
    const QVariantMap own = cards.value("2").toMap();
    QCOMPARE(own.value("plan").toMap(), first);
    // Phase 6 belongs to plan 4 and is left out; the others keep their order from the list.
    QCOMPARE(own.value("phases").toList(), QVariantList({phase(5, 3, "相位 3"), phase(8, 3, "东西直行"),
                                                         phase(9, 3, "相位12a")}));
    // 4 is one past "相位 3", whose inner space does not matter. Taking 12 from "相位12a" would give
    // 13, and counting "相位9" of the other plan would give 10.
    QCOMPARE(own.value("nextPhaseName").toString(), QStringLiteral("相位4"));
    const QVariantMap bare = cards.value("7").toMap();
    // The plan key is absent rather than empty, so a reader has to test for it. The phases and the
    // next name are there in either case.
    QVERIFY(!bare.contains("plan"));
    QCOMPARE(bare.value("phases").toList(), QVariantList());
    QCOMPARE(bare.value("nextPhaseName").toString(), QStringLiteral("相位1"));
    // The second entry for lamp 9 is dropped. So are the lamp without an id and the one with id 0,
    // which look alike because a missing id converts to 0.
    QCOMPARE(summary.value("lampIds").toList(), QVariantList({9, 10}));
    // The cards' part leaves the long lists out.
    const QVariantMap part = TrovaAutoSignalCards::cardsOnly(summary);
    // QMap returns its keys sorted, so this order says nothing about how the part was built.
    // Plans, phases and lamps are the lists left out.
    QCOMPARE(part.keys(), QStringList({"cards", "controllers", "lampIds"}));
    QCOMPARE(part.value("controllers"), summary.value("controllers"));
    QCOMPARE(part.value("cards"), summary.value("cards"));
}

// After a project switch one snapshot asks once; a failing read is not
// asked again on the next snapshots.
void TestSignalControl::failedReadIsNotRepeated()
{
    // The failing answer is installed through the fixture's constructor, so it is in place before
    // the snapshots below ask for the plans.
    WorkspaceOnHost w([](ScriptedHostWindow &host) {
        host.answers.insert("signal.openPlan", QVariantMap{{"success", false}, {"message", "未就绪"}});
    });
    // The text shown before a read has been made; the host's own message replaces it after the
    // first attempt.
    QCOMPARE(w.controller.signalPlanSummary().value("message"),
             QVariant(QStringLiteral("等待路网加载后自动读取真实信控方案。")));
    w.link.host->commands.clear();
    for (int i = 0; i < 3; ++i)
        w.controller.refreshFromWorkspaceSnapshot(snapshot(library()));
    // Three snapshots lead to one request. Without remembering the failed attempt, each snapshot
    // would ask the host again.
    QCOMPARE(w.sent().count("signal.openPlan"), 1);
    QCOMPARE(w.controller.signalPlanSummary().value("message"), QVariant("未就绪"));
}

// What the host gets for each signal command (the payload with the selected
// scene) and the operation-log title the edit is written under.
void TestSignalControl::signalCommands_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariantMap>("payload");
    QTest::addColumn<QString>("title");

    // Rows with an empty payload still send a map, because the selected scene is added to it.
    QTest::newRow("create controller") << "signal.createController" << QVariantMap() << "信号机新建";
    QTest::newRow("inherit") << "signal.inheritNetwork" << QVariantMap() << "路网信控继承";
    // Renaming a controller is logged under the same title as saving a plan.
    QTest::newRow("rename") << "signal.renameController" << QVariantMap{{"controllerId", 2}, {"name", "A"}}
                            << "信控方案保存";
    QTest::newRow("remove controller") << "signal.removeController" << QVariantMap{{"controllerId", 2}}
                                       << "信号机删除";
    // The zeros for phaseDifference and fromTime have to reach the host as sent; the payload is
    // compared whole, so dropping them would fail.
    QTest::newRow("create plan") << "signal.createPlan"
                                 << QVariantMap{{"controllerId", 2}, {"name", "P"}, {"phaseName", "相位1"},
                                                {"cycleTime", 60}, {"phaseDifference", 0}, {"fromTime", 0},
                                                {"toTime", 86400}}
                                 << "信控方案新建";
    QTest::newRow("save plan") << "signal.savePlan" << QVariantMap{{"planId", 3}, {"cycleTime", 90}}
                               << "信控方案保存";
    QTest::newRow("create phase") << "signal.createPhase" << QVariantMap{{"planId", 3}, {"name", "左转"}}
                                  << "信控相位新建";
    // Covers nested values: the colour intervals and the lamp list must pass through unchanged.
    QTest::newRow("save phase") << "signal.savePhase"
                                << QVariantMap{{"phaseId", 5},
                                               {"colorIntervals",
                                                QVariantList{QVariantMap{{"color", "green"}, {"interval", 30}}}},
                                               {"signalLampIds", QVariantList{9}}}
                                << "信控相位保存";
    QTest::newRow("remove phase") << "signal.removePhase" << QVariantMap{{"phaseId", 6}} << "信控相位删除";
    QTest::newRow("remove plan") << "signal.removePlan" << QVariantMap{{"planId", 3}} << "信控方案删除";
    QTest::newRow("move phase") << "signal.movePhase" << QVariantMap{{"phaseId", 6}, {"targetIndex", 0}}
                                << "信控相位排序";
    QTest::newRow("reset") << "signal.resetPlan" << QVariantMap() << "信控方案重置";
    // The test creates no file at this path. What counts here is that the path is handed on to the
    // host.
    QTest::newRow("import") << "signal.importPlan" << QVariantMap{{"filePath", "/tmp/p.json"}} << "信控方案导入";
    QTest::newRow("bind phase") << "signal.bindPhase"
                                << QVariantMap{{"signalLampId", 10}, {"controllerId", 2}, {"phaseId", 6}}
                                << "信号灯绑定";
}

void TestSignalControl::signalCommands()
{
    QFETCH(QString, key);
    QFETCH(QVariantMap, payload);
    QFETCH(QString, title);

    Workspace w;
    QVERIFY(w.controller.requestEditCommand(key, payload));
    // The selected scene is the one addition allowed. Comparing whole maps catches a key that was
    // lost as well as one that was added.
    QVariantMap expected = payload;
    expected.insert("selectedSceneId", "scene:1");
    const int sentAt = w.sent().indexOf(key);
    QVERIFY(sentAt >= 0);
    QCOMPARE(w.payload(sentAt), expected);
    // Takes everything sent after the command, so an extra request fails the test. The draft is
    // read first and comes back dirty, a checkpoint then records the change, and the plans are
    // read last so that the summary shows the edited state.
    QCOMPARE(w.sent().mid(sentAt + 1), (QStringList{"scene.draft.read", "scene.draft.checkpoint", "signal.openPlan"}));
    QCOMPARE(w.rows().last(), title + QStringLiteral("/完成"));
}

// Binding a lamp records a step labelled for lamps and reads the plans
// again, whose lamps the canvas then offers.
void TestSignalControl::lampBinding()
{
    Workspace w;
    QVariantMap bound = planRead();
    bound.insert("lamps", QVariantList{QVariantMap{{"id", 9}, {"controllerId", 2}, {"phaseId", 5}},
                                       QVariantMap{{"id", 10}, {"controllerId", 2}, {"phaseId", 6}}});
    // Set before the binding is sent, because the read that follows the edit fetches this answer.
    // It differs from the fixture's in lamp 10, now on controller 2 and phase 6.
    w.answer("signal.openPlan", hostSuccess(bound));
    QVERIFY(w.controller.requestEditCommand("signal.bindPhase",
                                            {{"signalLampId", 10}, {"controllerId", 2}, {"phaseId", 6}}));
    const int checkpoint = w.sent().indexOf("scene.draft.checkpoint");
    // The label is the whole payload of the checkpoint. It names the lamp step in the history,
    // apart from the log title checked next.
    QCOMPARE(w.payload(checkpoint), (QVariantMap{{"historyLabel", "场景信号灯修改"}}));
    QCOMPARE(w.rows().last(), QStringLiteral("信号灯绑定/完成"));
    QCOMPARE(w.controller.signalPlanSummary().value("lamps"), bound.value("lamps"));

    // Unbinding sends zeros; a refusal keeps the summary.
    w.answer("signal.bindPhase", HostRefusal);
    QVERIFY(!w.controller.requestEditCommand("signal.bindPhase",
                                             {{"signalLampId", 10}, {"controllerId", 0}, {"phaseId", 0}}));
    // With true, rows also gives the detail, so a failed edit reads as title, outcome and the
    // host's reason.
    QCOMPARE(w.rows(true).last(), QStringLiteral("信号灯绑定/失败/宿主拒绝"));
    // The expected value is still the list from the successful binding, so the refused request
    // must not clear lamp 10.
    QCOMPARE(w.controller.signalPlanSummary().value("lamps"), bound.value("lamps"));
}

// The chooser starts in the workspace's Config folder, refuses an import
// during a run but not an export, and writes a row only for a choice.
void TestSignalControl::planFileChooser()
{
    QTemporaryDir workspace;
    // Set before the controller is built and cleared at the end of the test, since a property on
    // the application is seen by the whole process.
    qApp->setProperty("trovaAutoWorkspaceDirectory", workspace.path());
    Workspace w;
    QStringList dialogs;
    QString answer = QStringLiteral("/plans/早高峰.json");
    // Replaces the real file dialog. The answer is captured by reference, so changing the variable
    // later changes what the next dialog returns.
    w.controller.signalPlanFiles().setFileDialog(
        [&](bool open, const QString &caption, const QString &start, const QString &filter) {
            dialogs << QStringLiteral("%1|%2|%3|%4").arg(open ? "open" : "save", caption, start, filter);
            return answer;
        });
    const QString config = workspace.filePath("Config");
    QCOMPARE(w.controller.chooseSignalPlanFile(true), answer);
    QCOMPARE(dialogs.last(), QStringLiteral("open|导入信控方案|%1|信控方案 JSON (*.json)").arg(config));
    // The row holds just the file name, not the folder it was chosen from.
    QCOMPARE(w.rows(true).last(), QStringLiteral("选择导入信控方案/完成/早高峰.json"));

    w.controller.runs().setSimulationState(TrovaAutoStateWords::Run::PreviewRunning);
    QCOMPARE(w.controller.chooseSignalPlanFile(true), QString());
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("仿真运行或停止处理中不能导入信控方案。"));
    // The count is still 1, so the refusal came before a dialog was opened. The export that
    // follows runs in the same simulation state and is let through.
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(w.controller.chooseSignalPlanFile(false), answer);
    // An export starts at a suggested file name inside the folder, while an import starts at the
    // folder itself.
    QCOMPARE(dialogs.last(),
             QStringLiteral("save|导出信控方案|%1/信控方案.json|信控方案 JSON (*.json)").arg(config));

    // An empty path is how the dialog reports a cancelled choice. The caller gets an empty string
    // and the log must not grow.
    answer.clear();
    const int rows = w.rowCount();
    QCOMPARE(w.controller.chooseSignalPlanFile(false), QString());
    QCOMPARE(w.rowCount(), rows);

    // A controller with no project refuses even the export, with a message of its own. No scripted
    // dialog is set on it, so the refusal has to come before one would open.
    TrovaAutoWorkspaceController closed;
    QCOMPARE(closed.chooseSignalPlanFile(false), QString());
    QCOMPARE(closed.lastUserMessage(), QStringLiteral("请先打开真实项目，再选择信控方案文件。"));
    // Setting an invalid QVariant removes a dynamic property from the object, so later tests do
    // not see the temporary folder.
    qApp->setProperty("trovaAutoWorkspaceDirectory", QVariant());
}

// The refusal is a warning, not an error, and its row says not executed rather than failed. The
// message shown to the user is also the reason in the row.
void TestSignalControl::locateRefusal()
{
    Workspace w;
    w.controller.reportSignalControllerLocateUnavailable();
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("该信号机没有绑定任何信号灯头"));
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("warning"));
    QCOMPARE(w.rows(true).last(), QStringLiteral("定位信号机/未执行/该信号机没有绑定任何信号灯头"));
}

// A card's plan and phases go in one history transaction; a phase refused
// part-way ends it and undoes what was sent; other keys are not sent.
void TestSignalControl::cardCommitIsOneStep()
{
    // Keeps the history commands and the two save keys. Draft reads, checkpoints and plan reads
    // sent in between are dropped, so the comparisons below show just the transaction and its
    // contents.
    const auto sentOf = [](const Workspace &w) {
        QStringList keys;
        for (const QString &key : w.sent()) {
            if (key.startsWith(QLatin1String("history.")) || key == QLatin1String("signal.savePlan")
                || key == QLatin1String("signal.savePhase"))
                keys << key;
        }
        return keys;
    };
    // Each entry pairs a command key with its payload, and the entries are sent in list order: the
    // plan first, then its phases.
    const QVariantList commands{
        QVariantMap{{"key", "signal.savePlan"}, {"payload", QVariantMap{{"planId", 3}, {"cycleTime", 90}}}},
        QVariantMap{{"key", "signal.savePhase"}, {"payload", QVariantMap{{"phaseId", 5}}}},
        QVariantMap{{"key", "signal.savePhase"}, {"payload", QVariantMap{{"phaseId", 6}}}}};
    {
        Workspace w;
        QVERIFY(w.controller.commitSignalCard(commands));
        QCOMPARE(sentOf(w), (QStringList{"history.transaction.begin", "signal.savePlan", "signal.savePhase",
                                         "signal.savePhase", "history.transaction.end"}));
        QCOMPARE(w.payload(w.sent().indexOf("signal.savePlan")).value("cycleTime"), QVariant(90));
    }
    {
        Workspace w;
        // Every signal.savePhase is now refused, so the commit stops at phase 5 and phase 6 is not
        // sent.
        w.answer("signal.savePhase", HostRefusal);
        QVERIFY(!w.controller.commitSignalCard(commands));
        // The transaction is ended before the undo, so the undo takes back the closed group,
        // including the plan saved before the refusal.
        QCOMPARE(sentOf(w), (QStringList{"history.transaction.begin", "signal.savePlan", "signal.savePhase",
                                         "history.transaction.end", "history.undo"}));
    }
    {
        Workspace w;
        // A key that a card may not send and an empty list both return false. The empty result
        // shows that no transaction was begun for either of them.
        QVERIFY(!w.controller.commitSignalCard({QVariantMap{{"key", "signal.removePlan"}}}));
        QVERIFY(!w.controller.commitSignalCard({}));
        QCOMPARE(sentOf(w), QStringList());
    }
}

// Supplies main and the application object that the property calls on qApp need. The moc output
// follows because the test class is declared in this source file.
QTEST_MAIN(TestSignalControl)
#include "tst_signalcontrol.moc"
