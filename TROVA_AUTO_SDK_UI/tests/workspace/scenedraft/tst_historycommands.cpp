#include "TrovaAutoCanvasController.h"
#include "WorkspaceFixture.h"
#include "WorkspaceOnHost.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Undo, redo and history transactions against the scriptable host window:
// their guards, the step's label, the project's dirty state, the workbench
// settings a step brings back.

using namespace WorkspaceFixture;

namespace {


QVariantMap draftOf(qint64 id, bool dirty = false)
{
    return {{"active", true}, {"dirty", dirty}, {"draftType", "fragment"}, {"sourceSceneId", id}};
}

} // namespace

class TestHistoryCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void historyMapsAreTakenOnce();
    void refusals_data();
    void refusals();
    void undoAroundACleanDraft();
    void settingsOfAStep();
    void transactions();

private:
    QTemporaryDir mDir;
};

void TestHistoryCommands::initTestCase()
{
    QVERIFY(mDir.isValid());
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    qApp->setProperty("trovaAutoWorkspaceDirectory", mDir.filePath(QStringLiteral("workspace")));
}

// A map is taken whole: once when it repeats, again when any key differs;
// the project is dirty while the history or a change outside it says so.
void TestHistoryCommands::historyMapsAreTakenOnce()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    QSignalSpy changed(&c, &TrovaAutoWorkspaceController::autoHistoryChanged);
    const QVariantMap history{{"canRedo", true}, {"dirtySceneKeys", QStringList{"scene:2", "scene:10"}}};
    c.history().apply(history);
    c.history().apply(history);
    QCOMPARE(changed.count(), 1);
    QVariantMap more = history;
    more.insert("transactionOpen", true);
    c.history().apply(more);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(c.autoUndoLabel(), QStringLiteral("撤销"));
    QCOMPARE(c.autoRedoLabel(), QStringLiteral("重做"));
    QVERIFY(c.autoRedoAvailable());

    c.history().apply({{"dirty", true}});
    QCOMPARE(c.projectState(), QStringLiteral("ProjectDirty"));
    c.history().apply({{"dirty", false}});
    QCOMPARE(c.projectState(), QStringLiteral("ProjectOpen"));
    c.context().markProjectDirty();
    c.history().apply({{"dirty", false}, {"canUndo", true}});
    QCOMPARE(c.projectState(), QStringLiteral("ProjectDirty"));

    TrovaAutoWorkspaceController closed;
    closed.history().apply({{"dirty", true}});
    QCOMPARE(closed.projectState(), QStringLiteral("NoProject"));
}

void TestHistoryCommands::refusals_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("row");

    QTest::newRow("a key in other letters") << "Undo" << "" << "未知 TROVA DUDA 历史命令：Undo" << "历史命令失败/失败";
    QTest::newRow("no project") << "undo" << "no project" << "请先打开真实项目，再执行 DUDA 撤销。" << "撤销/未执行";
    QTest::newRow("a changed draft") << "redo" << "dirty draft"
                                     << "当前有未落历史的草稿修改、路径绘制或仿真未停止，不能执行 DUDA 恢复。"
                                     << "恢复/未执行";
    QTest::newRow("a run") << "undo" << "running"
                           << "当前有未落历史的草稿修改、路径绘制或仿真未停止，不能执行 DUDA 撤销。" << "撤销/未执行";
    QTest::newRow("a route being drawn") << "undo" << "drawing"
                                         << "当前有未落历史的草稿修改、路径绘制或仿真未停止，不能执行 DUDA 撤销。"
                                         << "撤销/未执行";
}

void TestHistoryCommands::refusals()
{
    QFETCH(QString, command);
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QFETCH(QString, row);

    LibraryOnHost w;
    TrovaAutoCanvasController canvas;
    w.controller.setCanvasController(&canvas);
    w.link.host->commands.clear();
    if (setup == QLatin1String("no project"))
        w.controller.setProjectOpenService(nullptr);
    if (setup == QLatin1String("dirty draft"))
        w.controller.context().setSceneDraft(draftOf(1, true));
    if (setup == QLatin1String("running"))
        w.controller.runs().setSimulationState(TrovaAutoStateWords::Run::PreviewRunning);
    if (setup == QLatin1String("drawing")) {
        canvas.beginRouteCreation("motor", "背景机动车路径创建", QString(), "r", 5, "lane");
        canvas.appendRouteDraftPoint(1, 1);
    }
    QVERIFY(!w.controller.requestAutoHistoryCommand(command));
    QCOMPARE(w.controller.lastUserMessage(), message);
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("warning"));
    QCOMPARE(w.rows().last(), row);
    QCOMPARE(w.sent(), QStringList());
}

// A clean draft is closed for the step and the scene opened again, all
// shown by one snapshot taken once the draft is open again; the step's
// label is logged without its prefix.
void TestHistoryCommands::undoAroundACleanDraft()
{
    LibraryOnHost w;
    const auto refreshing = [](QVariantMap answer) {
        answer.insert(QStringLiteral("refreshSnapshot"), true);
        return answer;
    };
    w.answer("scene.draft.begin", refreshing(hostSuccess(draftOf(1))));
    w.answer("scene.draft.cancel", refreshing(hostSuccess()));
    w.controller.selectScene(QStringLiteral("scene:1"));
    QVERIFY(w.controller.beginEditSelectedScene());
    w.controller.history().apply({{"canUndo", true}, {"undoLabel", "撤销： 场景属性修改 "}});
    w.answer("history.undo",
             refreshing(hostSuccess({{"history", QVariantMap{{"canRedo", true}, {"redoLabel", "重做：x：y"}}}})));
    w.link.host->commands.clear();
    w.link.host->journal.clear();

    QVERIFY(w.controller.requestAutoHistoryCommand(QStringLiteral("undo")));
    QCOMPARE(w.sent(), (QStringList{"scene.draft.cancel", "signal.openPlan", "history.undo", "scene.draft.begin",
                                    "signal.openPlan"}));
    QCOMPARE(w.link.host->journal.filter(QRegularExpression(QStringLiteral("^(snapshot|command:scene)"))),
             (QStringList{"command:scene.draft.cancel", "command:scene.draft.begin", "snapshot:command"}));
    QVERIFY(w.controller.sceneDraftActive());
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("宿主完成"));
    QCOMPARE(w.rows(true).last(), QStringLiteral("撤销已完成/完成/场景属性修改"));
    QVERIFY(w.controller.autoRedoAvailable());

    // A label with two colons keeps what follows the first.
    w.answer("history.redo", hostSuccess());
    QVERIFY(w.controller.requestAutoHistoryCommand(QStringLiteral("redo")));
    QCOMPARE(w.rows(true).last(), QStringLiteral("重做已完成/完成/x：y"));

    // The host's refusal is the user's message; the draft opens again all the same.
    w.answer("history.undo", HostRefusal);
    QVERIFY(!w.controller.requestAutoHistoryCommand(QStringLiteral("undo")));
    QCOMPARE(w.rows(true).last(), QStringLiteral("撤销/失败/宿主拒绝"));
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("error"));
    QVERIFY(w.controller.sceneDraftActive());

    // A draft that cannot be closed stops the step.
    w.answer("scene.draft.cancel", HostRefusal);
    QVERIFY(!w.controller.requestAutoHistoryCommand(QStringLiteral("undo")));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("当前干净编辑草稿未能暂时关闭，不能执行 DUDA 撤销。"));
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("error"));
}

// Weights a step brings back are written to the configuration file; when
// that fails the step stays done but counts as failed.
void TestHistoryCommands::settingsOfAStep()
{
    LibraryOnHost w;
    const QVariantList weights{QVariantMap{
        {"configKey", "evaluationWeights"}, {"efficiencyWeight", 20}, {"safetyWeight", 50}, {"comfortWeight", 30}}};
    w.answer("history.undo", hostSuccess({{"uiConfigStates", weights}}));
    QVERIFY(w.controller.requestAutoHistoryCommand(QStringLiteral("undo")));
    QCOMPARE(w.controller.resultOutputConfig().value("evaluationDimensionWeights").toMap().value("safety"),
             QVariant(50));

    // A workspace whose Config folder is a file cannot be written.
    const QString blocked = mDir.filePath(QStringLiteral("blocked"));
    QVERIFY(QDir().mkpath(blocked));
    QFile config(blocked + QStringLiteral("/Config"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.close();
    qApp->setProperty("trovaAutoWorkspaceDirectory", blocked);
    w.answer("history.redo", hostSuccess({{"uiConfigStates", weights}}));
    QVERIFY(!w.controller.requestAutoHistoryCommand(QStringLiteral("redo")));
    qApp->setProperty("trovaAutoWorkspaceDirectory", mDir.filePath(QStringLiteral("workspace")));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("宿主完成，但关联的软件配置写入失败。"));
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("error"));
    QCOMPARE(w.rows().last(), QStringLiteral("恢复/失败"));
}

// Transactions are silent; an end is sent only for a begin the host took,
// so that a failed begin never closes another dialog's transaction.
void TestHistoryCommands::transactions()
{
    LibraryOnHost w;
    const int rows = w.rowCount();
    QVERIFY(w.controller.beginAutoHistoryTransaction(QStringLiteral("  评价规则 ")));
    QCOMPARE(w.payload(0), (QVariantMap{{"label", "评价规则"}}));
    w.answer("history.transaction.begin", HostRefusal);
    QVERIFY(!w.controller.beginAutoHistoryTransaction(QStringLiteral("交通流配置")));
    w.answer("history.transaction.end", hostSuccess({{"history", QVariantMap{{"canUndo", true}}}}));
    QVERIFY(w.controller.endAutoHistoryTransaction());
    QVERIFY(w.controller.autoUndoAvailable());
    QVERIFY(!w.controller.endAutoHistoryTransaction());
    QCOMPARE(w.sent(), (QStringList{"history.transaction.begin", "history.transaction.begin",
                                    "history.transaction.end"}));
    QCOMPARE(w.rowCount(), rows);

    TrovaAutoWorkspaceController closed;
    QVERIFY(!closed.beginAutoHistoryTransaction(QStringLiteral("x")));
}

QTEST_MAIN(TestHistoryCommands)
#include "tst_historycommands.moc"
