#include "LogRecords.h"
#include "MessageCapture.h"
#include "WorkspaceFixture.h"
#include "WorkspaceOnHost.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The scene-library commands against the scriptable host window: what
// reaches the host, in which order, and what the user is told.

using namespace WorkspaceFixture;

namespace {

// The answer carries its own level, and tests that use it expect "error". hostRefusal answers
// without a level and expects "warning".
const QVariantMap Fails{{"success", false}, {"message", "宿主拒绝"}, {"level", "error"}};

// A workspace with the fixture's library open; the host's journal starts
// empty.
struct Workspace : WorkspaceOnHost
{
    // The fixture library is loaded first and the host's lists are emptied afterwards, so index 0
    // in payload() is the first command a test itself causes. The constructor cannot fail a test,
    // which is why each test checks opened right after building a Workspace.
    Workspace()
    {
        controller.refreshFromWorkspaceSnapshot(snapshot(library()));
        link.host->commands.clear();
        link.host->journal.clear();
    }

    // The index counts every command sent, saves included: after two accepted commands the
    // payloads sit at 0 and 2, with file.saveSceneList at 1 and 3. An index past the end gives an
    // empty map, so a missing command shows up as a failed comparison and not as a crash.
    QVariantMap payload(int index) const { return link.host->commands.value(index).second; }
    // last() needs at least one row, so this may only be called once a command has logged
    // something. A row reads "label/result/detail".
    QString lastRow() { return rows(true).last(); }
    int rowCount() { return rows().size(); }
    // Inserting replaces an earlier answer for the same command. To let the host accept a command
    // again, the entry has to be taken out of answers, as selectedSceneRemoval does.
    void answer(const QString &key, const QVariantMap &answer) { link.host->answers.insert(key, answer); }
};

// A sourceSceneId of 0 stands for a scene that has not been saved yet, which copies() relies on.
// The dirty flag decides whether a batch removal may close the draft of a scene it does not
// remove.
QVariantMap draft(qint64 sourceSceneId, bool dirty = false, const QString &type = QStringLiteral("fragment"))
{
    return {{"active", true}, {"sourceSceneId", sourceSceneId}, {"dirty", dirty}, {"draftType", type}};
}

// The scopes accepted here are "folderOnly" and "withScenes"; the latter also takes the scenes in
// the folder into the removal. An empty scope is refused before anything is sent.
QVariantMap folderSelection(const QString &key, const QString &scope)
{
    return {{"folderKey", key}, {"scope", scope}};
}

} // namespace

// Each test has its own Workspace, so scripted answers, drafts and selections do not leak from one
// to the next. Only the temporary directory and the logger set up in initTestCase are shared.
class TestSceneLibraryCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test pairs a slot with its table by the "_data" suffix and runs the slot once for each
    // row, so both names must change together.
    void libraryLock_data();
    void libraryLock();
    void hostRefusal();
    void successAppliesHistoryAndLogsTheName();
    void failedSceneListWriteIsTakenBack_data();
    void failedSceneListWriteIsTakenBack();
    void folderCommands();
    void sceneMove();
    void sceneRename();
    void selectedSceneRemoval();
    void copies();
    void batchRemovalOrder();
    void batchRemovalChecks_data();
    void batchRemovalChecks();
    void batchRemovalFailures_data();
    void batchRemovalFailures();
    void batchRemovalWithDraft();

private:
    // The directory is deleted together with the test object, so it outlives every Workspace and
    // the logs written into it.
    QTemporaryDir mDir;
};

void TestSceneLibraryCommands::initTestCase()
{
    // A failure here stops the run before any test function, so nothing gets written to a place
    // outside the temporary directory.
    QVERIFY(mDir.isValid());
    // Both locations are set before the logger is configured and before the first Workspace
    // exists, so that logs and workspace data land in the temporary directory.
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    qApp->setProperty("trovaAutoWorkspaceDirectory", mDir.filePath(QStringLiteral("workspace")));
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Debug, 500);
}

// Nothing changes the library while a run goes or a draft is open, except a
// folder's name and a scene's place; the lock is tested before the busy file
// command; a refusal sends nothing and logs nothing.
void TestSceneLibraryCommands::libraryLock_data()
{
    // A row with a draft is the only kind in which rename and move may pass; the test derives that
    // from the draft being non-empty, so the table has no column for it.
    QTest::addColumn<QVariantMap>("draft");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("fileBusy");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("message");

    const QString locked = QStringLiteral("当前不能修改场景库，请先结束仿真或场景草稿。");
    // Two of the five commands get through, and each is followed by its own save, which makes four
    // entries.
    QTest::newRow("draft open") << draft(1) << false << false
                                << QStringList{"sceneLibrary.folder.rename", "file.saveSceneList",
                                               "sceneLibrary.scene.move", "file.saveSceneList"}
                                << locked;
    QTest::newRow("run going") << QVariantMap() << true << false << QStringList() << locked;
    // Both reasons to refuse hold at once, and the expected text is the lock's. This row would
    // fail if the busy file command were tested first.
    QTest::newRow("run going and file busy") << QVariantMap() << true << true << QStringList() << locked;
    QTest::newRow("file busy") << QVariantMap() << false << true << QStringList()
                               << "文件命令处理中，请等待当前保存完成。";
}

// Tries five commands under one lock state: creating, moving and removing a folder are refused in
// each row, while renaming a folder and moving a scene depend on the draft. The sent list is
// compared once at the end, so it also proves that the refused calls sent nothing.
void TestSceneLibraryCommands::libraryLock()
{
    QFETCH(QVariantMap, draft);
    QFETCH(bool, running);
    QFETCH(bool, fileBusy);
    QFETCH(QStringList, sent);
    QFETCH(QString, message);

    Workspace w;
    QVERIFY(w.opened);
    // An empty map leaves no draft open, so the rows without a draft can go through the same call.
    w.controller.context().setSceneDraft(draft, true);
    if (running)
        w.controller.runs().setSimulationState(TrovaAutoStateWords::Run::PreviewRunning);
    w.controller.context().setFileCommandBusy(fileBusy);
    // Counted after the setup, so rows that the setup itself may log do not disturb the comparison
    // at the end.
    const int rows = w.rowCount();

    QVERIFY(!w.controller.createSceneFolder(QStringLiteral("New"), QString()));
    QCOMPARE(w.controller.lastUserMessage(), message);
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("warning"));
    // Only the draft row has a non-empty draft. A run or a busy file command refuses all five
    // calls.
    const bool allowed = !draft.isEmpty();
    QCOMPARE(w.controller.renameSceneFolder(QStringLiteral("folder:1"), QStringLiteral("Crossings")), allowed);
    QCOMPARE(w.controller.moveSceneToFolder(QStringLiteral("scene:1"), QStringLiteral("folder:1")), allowed);
    QVERIFY(!w.controller.moveSceneFolder(QStringLiteral("folder:2"), QString(), 0));
    QVERIFY(!w.controller.removeSceneFolder(QStringLiteral("folder:2")));
    QCOMPARE(w.sent(), sent);
    if (!allowed)
        QCOMPARE(w.rowCount(), rows);
}

// A refusal ends the command at once: no save and no undo follow, the host's text becomes both the
// user message and the row's detail, and the project does not count as changed.
void TestSceneLibraryCommands::hostRefusal()
{
    Workspace w;
    QVERIFY(w.opened);
    w.answer(QStringLiteral("sceneLibrary.folder.create"), {{"success", false}, {"message", "名称已被使用"}});
    QVERIFY(!w.controller.createSceneFolder(QStringLiteral("Junctions"), QString()));
    QCOMPARE(w.sent(), QStringList{"sceneLibrary.folder.create"});
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("名称已被使用"));
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("warning"));
    QCOMPARE(w.lastRow(), QStringLiteral("新建场景文件夹/失败/名称已被使用"));
    QCOMPARE(w.controller.projectState(), QStringLiteral("ProjectOpen"));
}

// The host's history is applied; without one the project counts as changed.
// The row shows the trimmed name, or "完成".
void TestSceneLibraryCommands::successAppliesHistoryAndLogsTheName()
{
    // The same Workspace serves both cases. Creating a folder gets an answer with a history,
    // moving one gets the host's default answer without it, and the project state goes from
    // ProjectOpen to ProjectDirty only at the second.
    Workspace w;
    QVERIFY(w.opened);
    w.answer(
        QStringLiteral("sceneLibrary.folder.create"),
        {{"success", true},
         {"message", "已新建"},
         {"data", QVariantMap{{"history", QVariantMap{{"canUndo", true}, {"undoLabel", "撤销：新建场景文件夹"}}}}}});
    QVERIFY(w.controller.createSceneFolder(QStringLiteral("  Merges "), QStringLiteral("folder:1")));
    QCOMPARE(w.sent(), (QStringList{"sceneLibrary.folder.create", "file.saveSceneList"}));
    // The host receives the name with its blanks; only the log row below is trimmed. The parent
    // key "folder:1" is sent as the number 1.
    QCOMPARE(w.payload(0), (QVariantMap{{"sceneType", "fragment"}, {"name", "  Merges "}, {"parentFolderId", 1}}));
    // QVariant compares an int 1 and a 64-bit 1 as equal, so the map comparison above passes for
    // either type. The width of the id has to be checked separately.
    QCOMPARE(w.payload(0).value("parentFolderId").userType(), int(QMetaType::LongLong));
    QCOMPARE(w.lastRow(), QStringLiteral("新建场景文件夹/完成/Merges"));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("已新建"));
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("info"));
    QVERIFY(w.controller.autoUndoAvailable());
    QCOMPARE(w.controller.projectState(), QStringLiteral("ProjectOpen"));

    QVERIFY(w.controller.moveSceneFolder(QStringLiteral("folder:2"), QString(), 2147483647));
    // Index 2, since index 1 is the save after the creation. An empty parent key is sent as folder
    // 0, the root, and the largest int passes through unchanged as the target index.
    QCOMPARE(w.payload(2), (QVariantMap{{"folderId", 2}, {"parentFolderId", 0}, {"targetIndex", 2147483647}}));
    QCOMPARE(w.lastRow(), QStringLiteral("调整文件夹顺序/完成/完成"));
    QCOMPARE(w.controller.projectState(), QStringLiteral("ProjectDirty"));
}

// A scene list the host cannot write takes the change back; the messages
// put the host's texts in once, even when they hold a "%".
void TestSceneLibraryCommands::failedSceneListWriteIsTakenBack_data()
{
    // The host texts contain "%1" and "%3" on purpose. With chained QString::arg calls, a marker
    // brought in by one text would be filled by a later call; the expected messages keep the
    // markers as plain text.
    QTest::addColumn<QVariantMap>("undoAnswer");
    QTest::addColumn<QString>("message");

    QTest::newRow("undone") << QVariantMap{{"success", true}}
                            << "新建场景文件夹未能写入当前路网，已撤销本次修改：磁盘已满 %3";
    QTest::newRow("undo failed") << QVariantMap{{"success", false}, {"message", "无可撤销 %1"}}
                                 << "新建场景文件夹未能写入当前路网，且内存状态回滚失败：磁盘已满 %3；无可撤销 %1";
}

// Follows the chain create, save, undo. The command returns false even when the undo succeeds,
// because the user's change is gone either way.
void TestSceneLibraryCommands::failedSceneListWriteIsTakenBack()
{
    QFETCH(QVariantMap, undoAnswer);
    QFETCH(QString, message);

    Workspace w;
    QVERIFY(w.opened);
    w.answer(QStringLiteral("sceneLibrary.folder.create"),
             {{"success", true}, {"data", QVariantMap{{"history", QVariantMap{{"canUndo", true}}}}}});
    // The creation itself is accepted and only the save fails, so there is a step in the host's
    // history to take back.
    w.answer(QStringLiteral("file.saveSceneList"), {{"success", false}, {"message", "磁盘已满 %3"}});
    w.answer(QStringLiteral("history.undo"), undoAnswer);
    QVERIFY(!w.controller.createSceneFolder(QStringLiteral("New"), QString()));
    QCOMPARE(w.sent(), (QStringList{"sceneLibrary.folder.create", "file.saveSceneList", "history.undo"}));
    // The undo has to work while a draft is open too, since renaming a folder is allowed then, and
    // it asks for the step to be discarded.
    QCOMPARE(w.payload(2), (QVariantMap{{"allowActiveSceneDraft", true}, {"discardStep", true}}));
    QCOMPARE(w.controller.lastUserMessage(), message);
    // The level is "error" in both rows, also where the change was taken back cleanly.
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("error"));
    // The result column reads "保存失败", which tells a failed save from a command the host refused,
    // logged as "失败".
    QCOMPARE(w.lastRow(), QStringLiteral("新建场景文件夹/保存失败/") + message);
    // The command's history is not applied.
    QVERIFY(!w.controller.autoUndoAvailable());
}

// Malformed keys are caught by the controller, with one text for each command and nothing sent. A
// key with the right prefix goes to the host, whether or not such a folder exists.
void TestSceneLibraryCommands::folderCommands()
{
    Workspace w;
    QVERIFY(w.opened);
    // The command runs while the arguments are evaluated, before the body reads the controller, so
    // the message and level seen here belong to that very command.
    const auto refused = [&w](bool done, const QString &message) {
        return !done && w.controller.lastUserMessage() == message
               && w.controller.lastUserMessageLevel() == QLatin1String("error");
    };
    // The prefix is case-sensitive: "Folder:1" is no folder key.
    QVERIFY(refused(w.controller.createSceneFolder(QStringLiteral("x"), QStringLiteral("Folder:1")),
                    QStringLiteral("父文件夹标识无效。")));
    QVERIFY(refused(w.controller.renameSceneFolder(QStringLiteral("scene:1"), QStringLiteral("x")),
                    QStringLiteral("待重命名文件夹标识无效。")));
    // The folder to move is valid here and only the new parent is not; both cases share one
    // message.
    QVERIFY(refused(w.controller.moveSceneFolder(QStringLiteral("folder:1"), QStringLiteral("scene:1"), 0),
                    QStringLiteral("待移动文件夹标识无效。")));
    // An empty key means the root when it names a parent or target, but it is invalid for the
    // folder to be removed.
    QVERIFY(refused(w.controller.removeSceneFolder(QString()), QStringLiteral("待删除文件夹标识无效。")));
    QVERIFY(w.sent().isEmpty());

    // An id that is no number is sent as 0; the host answers.
    QVERIFY(w.controller.renameSceneFolder(QStringLiteral("folder:abc"), QStringLiteral(" Turns ")));
    // A folder's name is sent with its blanks, whereas sceneRename expects a scene's name to be
    // trimmed before sending.
    QCOMPARE(w.payload(0), (QVariantMap{{"folderId", 0}, {"name", " Turns "}}));
    QVERIFY(w.controller.createSceneFolder(QStringLiteral("x"), QString()));
    QCOMPARE(w.payload(2).value("parentFolderId"), QVariant(0));

    // A removed folder says its name, and starts collapsed when it returns.
    if (!w.controller.library().folderExpanded(QStringLiteral("folder:1")))
        w.controller.toggleSceneFolder(QStringLiteral("folder:1"));
    // Makes sure the folder is open before it is removed. Otherwise the check for a collapsed
    // folder after the removal could pass without the removal having done anything.
    QVERIFY(w.controller.library().folderExpanded(QStringLiteral("folder:1")));
    QVERIFY(w.controller.removeSceneFolder(QStringLiteral("folder:1")));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("“Junctions”文件夹删除成功"));
    QCOMPARE(w.lastRow(), QStringLiteral("删除场景文件夹/完成/完成"));
    QVERIFY(!w.controller.library().folderExpanded(QStringLiteral("folder:1")));
    // Folder 77 has no name to show, so the message falls back to a general text. The command
    // still succeeds, because the host accepts it.
    QVERIFY(w.controller.removeSceneFolder(QStringLiteral("folder:77")));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("当前文件夹删除成功"));
}

// Checks a move in four places: the payload, the Qt info messages, the log record and the log row.
// A negative index and a left-out one both mean the end of the folder.
void TestSceneLibraryCommands::sceneMove()
{
    Workspace w;
    QVERIFY(w.opened);
    // The capture has to exist before the moves, since it can only hold messages written during
    // its lifetime.
    MessageCapture messages;
    QVERIFY(w.controller.moveSceneToFolder(QStringLiteral("scene:2"), QString(), -5));
    QVERIFY(w.controller.moveSceneToFolder(QStringLiteral("continuous:1"), QStringLiteral("folder:3")));
    // The index -5 arrives as 2147483647 and the empty folder key as 0. Texts written for people
    // show "<root>" instead of the empty key.
    QCOMPARE(w.payload(0),
             (QVariantMap{{"sceneType", "fragment"}, {"sceneId", 2}, {"folderId", 0}, {"targetIndex", 2147483647}}));
    QCOMPARE(w.payload(2),
             (QVariantMap{{"sceneType", "continuous"}, {"sceneId", 1}, {"folderId", 3}, {"targetIndex", 2147483647}}));
    QCOMPARE(messages.of(QtInfoMsg, QStringLiteral("TROVA DUDA scene library drop")),
             (QStringList{"TROVA DUDA scene library drop: scene=scene:2 targetFolder=<root> targetIndex=2147483647",
                          "TROVA DUDA scene library drop completed: scene=scene:2 success=true",
                          "TROVA DUDA scene library drop: scene=continuous:1 targetFolder=folder:3 "
                          "targetIndex=2147483647",
                          "TROVA DUDA scene library drop completed: scene=continuous:1 success=true"}));
    // The log record writes success as 1 or 0, unlike the messages above with true or false.
    QVERIFY(hasLogRecord(QStringLiteral("info"), QStringLiteral("scene.library"),
                         QStringLiteral("scene=scene:2 targetFolder=<root> targetIndex=2147483647 success=1")));

    w.link.host->commands.clear();
    // A folder key in the scene's place never reaches the host, yet it leaves a row marked "未执行".
    // A locked library, in contrast, leaves no row at all.
    QVERIFY(!w.controller.moveSceneToFolder(QStringLiteral("folder:1"), QString(), 0));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("待移动场景或目标文件夹标识无效。"));
    QCOMPARE(w.lastRow(), QStringLiteral("移动场景/未执行/待移动场景或目标文件夹标识无效。"));
    w.answer(QStringLiteral("sceneLibrary.scene.move"), Fails);
    QVERIFY(!w.controller.moveSceneToFolder(QStringLiteral("scene:1"), QStringLiteral("folder:2"), 3));
    // A refused move is recorded at the warning level instead of info, with the index 3 kept as
    // given.
    QVERIFY(hasLogRecord(QStringLiteral("warning"), QStringLiteral("scene.library"),
                         QStringLiteral("scene=scene:1 targetFolder=folder:2 targetIndex=3 success=0")));
}

// A scene is renamed with its name trimmed; with a draft open only the
// draft's own scene, whose draft takes the new name.
void TestSceneLibraryCommands::sceneRename()
{
    Workspace w;
    QVERIFY(w.opened);
    QVERIFY(w.controller.renameScene(QStringLiteral("scene:1"), QStringLiteral("  Cut in ")));
    QCOMPARE(w.sent(), (QStringList{"scene.rename", "file.saveSceneList"}));
    // The scene's name is trimmed in the payload itself, not only in the log row.
    QCOMPARE(w.payload(0), (QVariantMap{{"sceneId", 1}, {"name", "Cut in"}}));
    QCOMPARE(w.lastRow(), QStringLiteral("重命名片段式场景/完成/Cut in"));

    w.link.host->commands.clear();
    w.controller.context().setSceneDraft(draft(3), true);
    // Created after the draft is set, so it counts changes from the renames only. The single
    // signal must come from the accepted rename; the two refused ones emit nothing.
    QSignalSpy draftChanged(&w.controller, &TrovaAutoWorkspaceController::sceneDraftChanged);
    const QString refused = QStringLiteral("当前不能重命名场景，请先结束仿真或场景草稿。");
    QVERIFY(!w.controller.renameScene(QStringLiteral("scene:1"), QStringLiteral("x")));
    // The draft belongs to fragment scene 3. The same number with the other type is refused, so
    // type and id must both match.
    QVERIFY(!w.controller.renameScene(QStringLiteral("continuous:3"), QStringLiteral("x")));
    QCOMPARE(w.controller.lastUserMessage(), refused);
    QCOMPARE(w.lastRow(), QStringLiteral("重命名场景/未执行/") + refused);
    QVERIFY(w.sent().isEmpty());
    QVERIFY(w.controller.renameScene(QStringLiteral("scene:3"), QStringLiteral("Left turn 2")));
    QCOMPARE(w.controller.sceneDraftData().value("name"), QVariant("Left turn 2"));
    QCOMPARE(draftChanged.count(), 1);

    w.answer(QStringLiteral("continuous.rename"), Fails);
    // The draft is closed first; otherwise the lock would refuse the rename and the host's
    // scripted failure would never be reached.
    w.controller.context().setSceneDraft(QVariantMap(), true);
    QVERIFY(!w.controller.renameScene(QStringLiteral("continuous:1"), QStringLiteral("Morning")));
    // The label follows the scene type: this one names a continuous scene, the accepted rename a
    // fragment scene, and the refused one above no type at all.
    QCOMPARE(w.lastRow(), QStringLiteral("重命名连续场景/失败/宿主拒绝"));
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("error"));
}

// The selected scene is removed after its draft is closed; a draft the host
// keeps open keeps the scene too.
void TestSceneLibraryCommands::selectedSceneRemoval()
{
    Workspace w;
    QVERIFY(w.opened);
    // Nothing is selected yet. The command list is not emptied before it is compared below, so
    // finding only "editor.read" there also proves that this call sent nothing.
    QVERIFY(!w.controller.removeSelectedScene());
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("当前不能删除场景。"));

    w.controller.selectScene(QStringLiteral("scene:1"));
    QCOMPARE(w.controller.selectedSceneId(), QStringLiteral("scene:1"));
    QCOMPARE(w.sent(), QStringList{"editor.read"});
    w.link.host->commands.clear();
    // The draft has unsaved changes, but it belongs to the selected scene, so it does not stand in
    // the way of the removal.
    w.controller.context().setSceneDraft(draft(1, true), true);
    w.answer(QStringLiteral("scene.draft.cancel"), Fails);
    QVERIFY(!w.controller.removeSelectedScene());
    // The removal stops at the refused cancel: neither scene.remove nor a save follows, and the
    // row carries the label of the cancel.
    QCOMPARE(w.sent(), QStringList{"scene.draft.cancel"});
    QCOMPARE(w.lastRow(), QStringLiteral("取消片段式场景草稿/失败/宿主拒绝"));

    w.link.host->answers.remove(QStringLiteral("scene.draft.cancel"));
    w.link.host->commands.clear();
    QVERIFY(w.controller.removeSelectedScene());
    // The draft is closed before its scene goes. signal.openPlan appears only after a successful
    // cancel, as the refused attempt above shows.
    QCOMPARE(w.sent(), (QStringList{"scene.draft.cancel", "signal.openPlan", "scene.remove", "file.saveSceneList"}));
    QVERIFY(!w.controller.sceneDraftActive());
    QCOMPARE(w.controller.selectedSceneId(), QString());
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("“Cut-in”场景删除成功"));
    QCOMPARE(w.lastRow(), QStringLiteral("删除片段式场景/完成/Cut-in"));
}

// Folders come before scenes, each once and in the order given; keys of
// the other scene type drop out.
void TestSceneLibraryCommands::copies()
{
    Workspace w;
    QVERIFY(w.opened);
    // From the scenes 2, continuous 1, 2, 1 remain 2 and 1; from the folders 2, "Folder:1", 1, 2
    // remain 2 and 1. The malformed folder key drops out silently here, while as a parent key in
    // folderCommands it is an error.
    QVERIFY(w.controller.duplicateSceneLibraryItems({"scene:2", "continuous:1", "scene:2", "folder:2", "scene:1"},
                                                    {"folder:2", "Folder:1", "folder:1", "folder:2"},
                                                    QStringLiteral("folder:1")));
    const QVariantList selections = w.payload(0).value("selections").toList();
    QCOMPARE(selections, (QVariantList{QVariantMap{{"selectionType", "folder"}, {"folderId", 2}},
                                       QVariantMap{{"selectionType", "folder"}, {"folderId", 1}},
                                       QVariantMap{{"selectionType", "scene"}, {"sceneId", 2}},
                                       QVariantMap{{"selectionType", "scene"}, {"sceneId", 1}}}));
    QCOMPARE(w.payload(0).value("targetFolderId"), QVariant(1));
    QCOMPARE(w.lastRow(), QStringLiteral("批量复制场景与文件夹/完成/完成"));

    // The only key is of the other scene type, so filtering leaves an empty selection, which is
    // refused like no selection at all.
    QVERIFY(!w.controller.duplicateSceneLibraryItems({"continuous:1"}, {}, QString()));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("请至少选择一个场景或文件夹。"));
    QVERIFY(!w.controller.duplicateSceneLibraryItems({"scene:1"}, {}, QStringLiteral("scene:1")));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("复制目标文件夹标识无效。"));

    w.link.host->commands.clear();
    QVERIFY(w.controller.duplicateSceneLibrarySelection(QStringLiteral("scene:1"), QStringLiteral("folder:2")));
    // When both a scene and a folder key are given, the folder wins and the scene is not sent.
    QCOMPARE(w.payload(0), (QVariantMap{{"sceneType", "fragment"}, {"selectionType", "folder"}, {"folderId", 2}}));
    QCOMPARE(w.lastRow(), QStringLiteral("复制场景文件夹/完成/完成"));
    QVERIFY(w.controller.duplicateSceneLibrarySelection(QStringLiteral("scene:3"), QString()));
    QCOMPARE(w.payload(2), (QVariantMap{{"sceneType", "fragment"}, {"selectionType", "scene"}, {"sceneId", 3}}));
    QVERIFY(!w.controller.duplicateSceneLibrarySelection(QStringLiteral("continuous:1"), QString()));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("请先选择当前列表中的场景或文件夹。"));
    // A non-empty folder key is judged first, so a scene key in that place brings the folder's
    // message, not the one asking for a selection.
    QVERIFY(!w.controller.duplicateSceneLibrarySelection(QString(), QStringLiteral("scene:1")));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("待复制文件夹标识无效。"));

    // Nothing unsaved is copied; a clean draft of a saved scene is closed.
    w.link.host->commands.clear();
    // A source id of 0 means the draft has never been saved. That blocks a copy even though the
    // draft is not dirty and the chosen scene is another one.
    w.controller.context().setSceneDraft(draft(0), true);
    QVERIFY(!w.controller.duplicateSceneLibrarySelection(QStringLiteral("scene:1"), QString()));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("未保存的场景不能复制，请先保存或取消保存场景。"));
    w.controller.context().setSceneDraft(draft(1), true);
    QVERIFY(w.controller.duplicateSceneLibrarySelection(QStringLiteral("scene:1"), QString()));
    // The draft is closed before the copy is sent.
    QCOMPARE(w.sent(), (QStringList{"scene.draft.cancel", "signal.openPlan", "sceneLibrary.selection.duplicate",
                                    "file.saveSceneList"}));
}

// Scenes first, then folders deepest first (equal depths by key, the
// higher first), each once; one transaction around them.
void TestSceneLibraryCommands::batchRemovalOrder()
{
    Workspace w;
    QVERIFY(w.opened);
    QVariantMap map = library();
    QVariantList folders = map.value("sceneFolderItems").toList();
    // Folders 9 and 10 lie in the root and 21 lies in folder 1, which gives several folders at the
    // same depth whose numeric order differs from the text order of their keys.
    folders << folder(9, "Nine", 0, 1) << folder(10, "Ten", 0, 2) << folder(21, "Twenty-one", 1, 1);
    map["sceneFolderItems"] = folders;
    QVariantList placements = map.value("scenePlacementItems").toList();
    // Scene 2 now lies in folder 9, so the request below reaches it twice: by its own key and
    // through the "withScenes" scope of folder 9.
    placements[1] = placement("fragment", 2, 9, 0);
    map["scenePlacementItems"] = placements;
    w.controller.selectScene(QStringLiteral("scene:2"));
    w.controller.refreshFromWorkspaceSnapshot(snapshot(map));
    // The selection survives the refresh, so the empty selection at the end must come from the
    // removal.
    QCOMPARE(w.controller.selectedSceneId(), QStringLiteral("scene:2"));
    w.link.host->commands.clear();
    QVERIFY(w.controller.library().folderExpanded(QStringLiteral("folder:2")));

    QVERIFY(w.controller.removeSceneLibraryItems(
        {"scene:2"}, {folderSelection("folder:1", "folderOnly"), folderSelection("folder:10", "folderOnly"),
                      folderSelection("folder:2", "folderOnly"), folderSelection("folder:9", "withScenes"),
                      folderSelection("folder:21", "folderOnly")}));
    // Removing children before their parents means a folder is still there when its turn comes.
    // The save follows the end of the transaction and is sent once, not after each removal.
    QCOMPARE(w.sent(),
             (QStringList{"history.transaction.begin", "scene.remove", "sceneLibrary.folder.remove",
                          "sceneLibrary.folder.remove", "sceneLibrary.folder.remove", "sceneLibrary.folder.remove",
                          "sceneLibrary.folder.remove", "history.transaction.end", "file.saveSceneList"}));
    QCOMPARE(w.payload(0), (QVariantMap{{"label", "批量删除场景与文件夹"}}));
    QVariantList removed;
    // Index 0 is the begin and 7 the end of the transaction, so 1 to 6 are the removals.
    for (int i = 1; i < 7; ++i)
        removed << w.payload(i);
    // Keys compare as text from high to low. Among the inner folders "folder:21" comes before
    // "folder:2"; in the root "folder:9" comes before "folder:10", which comes before "folder:1".
    QCOMPARE(removed,
             (QVariantList{QVariantMap{{"sceneId", 2}}, QVariantMap{{"folderId", 21}}, QVariantMap{{"folderId", 2}},
                           QVariantMap{{"folderId", 9}}, QVariantMap{{"folderId", 10}}, QVariantMap{{"folderId", 1}}}));
    // The counts are taken after duplicates are dropped: scene 2 counts once although it was
    // requested in two ways.
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("已删除 1 个场景、5 个文件夹。"));
    QCOMPARE(w.lastRow(), QStringLiteral("批量删除场景与文件夹/完成/已删除 1 个场景、5 个文件夹。"));
    QCOMPARE(w.controller.selectedSceneId(), QString());
    QVERIFY(!w.controller.library().folderExpanded(QStringLiteral("folder:2")));
}

// Everything is checked before anything is sent.
void TestSceneLibraryCommands::batchRemovalChecks_data()
{
    QTest::addColumn<QVariantList>("scenes");
    QTest::addColumn<QVariantList>("folders");
    QTest::addColumn<QString>("message");

    QTest::newRow("nothing") << QVariantList() << QVariantList() << "当前不能删除所选场景或文件夹。";
    QTest::newRow("scope empty") << QVariantList() << QVariantList{folderSelection("folder:1", "")}
                                 << "待删除文件夹或删除范围无效。";
    // Folder 3 is a continuous folder while the fragment list is shown, so it gets the same
    // message as an invalid scope.
    QTest::newRow("folder of the other type")
        << QVariantList() << QVariantList{folderSelection("folder:3", "folderOnly")} << "待删除文件夹或删除范围无效。";
    // The "withScenes" scope puts the folder's scenes under the same checks as scenes chosen
    // directly. One scene that must stay blocks the whole request, and the message suggests
    // removing only the folder.
    QTest::newRow("folder holds a scene that stays")
        << QVariantList() << QVariantList{folderSelection("folder:1", "withScenes")}
        << "文件夹“Junctions”中有 1 个场景不能删除，请改为仅删除文件夹。";
    // Scene 2 exists and could go, but the missing scene 8 refuses the request as a whole.
    QTest::newRow("scene gone") << QVariantList{"scene:2", "scene:8"} << QVariantList()
                                << "待删除场景已不存在，请刷新后重试。";
    // The message lists each continuous scene that uses the scene, joined by "、".
    QTest::newRow("scene in use") << QVariantList{"scene:3"} << QVariantList() << "被连续场景“Morning、Evening”引用";
}

// The empty sent list also rules out history.transaction.begin, so a refused request leaves no
// empty step in the host's history.
void TestSceneLibraryCommands::batchRemovalChecks()
{
    QFETCH(QVariantList, scenes);
    QFETCH(QVariantList, folders);
    QFETCH(QString, message);

    Workspace w;
    QVERIFY(w.opened);
    QVERIFY(!w.controller.removeSceneLibraryItems(scenes, folders));
    QCOMPARE(w.controller.lastUserMessage(), message);
    QVERIFY(w.sent().isEmpty());
}

// A failed removal is taken back when something was removed, and the user
// is told whether that worked; a transaction that did not end is left
// alone, since an undo could then take back another step.
void TestSceneLibraryCommands::batchRemovalFailures_data()
{
    QTest::addColumn<QVariantMap>("answers");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("message");

    // The start shared by the rows that get past the begin. The request is always scene 2 and
    // folder 2, so the folder removal comes next.
    const QStringList removal{"history.transaction.begin", "scene.remove"};
    // No transaction was opened, so there is none to end and nothing to undo.
    QTest::newRow("transaction refused") << QVariantMap{{"history.transaction.begin", Fails}}
                                         << QStringList{"history.transaction.begin"} << "宿主拒绝";
    // The transaction is open but still empty: it is ended, and no undo is sent, since that would
    // reach the step before it.
    QTest::newRow("first removal fails") << QVariantMap{{"scene.remove", Fails}}
                                         << removal + QStringList{"history.transaction.end"} << "宿主拒绝";
    // Scene 2 is already gone when the folder fails. The transaction is ended first and then
    // undone; as the undo works, the user sees only the host's reason.
    QTest::newRow("folder removal fails")
        << QVariantMap{{"sceneLibrary.folder.remove", Fails}}
        << removal + QStringList{"sceneLibrary.folder.remove", "history.transaction.end", "history.undo"} << "宿主拒绝";
    QTest::newRow("roll-back fails")
        << QVariantMap{{"sceneLibrary.folder.remove", Fails},
                       {"history.undo", QVariantMap{{"success", false}, {"message", "无可撤销"}}}}
        << removal + QStringList{"sceneLibrary.folder.remove", "history.transaction.end", "history.undo"}
        << "批量删除失败：宿主拒绝；回滚也失败，删除前状态未能恢复：无可撤销";
    // Both removals succeeded, yet the command fails without a save, because the state of the
    // history is unknown.
    QTest::newRow("transaction does not end")
        << QVariantMap{{"history.transaction.end", QVariantMap{{"success", false}, {"message", "事务状态未知"}}}}
        << removal + QStringList{"sceneLibrary.folder.remove", "history.transaction.end"}
        << "批量删除的历史事务未能结束，删除前状态未能恢复：事务状态未知";
    // The message carries both reasons, first that of the removal, then that of the transaction.
    QTest::newRow("removal fails and transaction does not end")
        << QVariantMap{{"sceneLibrary.folder.remove", Fails},
                       {"history.transaction.end", QVariantMap{{"success", false}, {"message", "事务状态未知"}}}}
        << removal + QStringList{"sceneLibrary.folder.remove", "history.transaction.end"}
        << "批量删除失败：宿主拒绝；历史事务未能结束，删除前状态未能恢复：事务状态未知";
}

// Applies one row's answers to a fixed request for a scene and a folder. No row expects
// file.saveSceneList: a failed batch is not written to the scene list.
void TestSceneLibraryCommands::batchRemovalFailures()
{
    QFETCH(QVariantMap, answers);
    QFETCH(QStringList, sent);
    QFETCH(QString, message);

    Workspace w;
    QVERIFY(w.opened);
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        w.answer(it.key(), it.value().toMap());
    const int rows = w.rowCount();
    QVERIFY(!w.controller.removeSceneLibraryItems({"scene:2"}, {folderSelection("folder:2", "folderOnly")}));
    QCOMPARE(w.sent(), sent);
    QCOMPARE(w.controller.lastUserMessage(), message);
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("error"));
    // A failed batch adds no log row, unlike a refused single command; the user learns of it
    // through the message alone.
    QCOMPARE(w.rowCount(), rows);
}

// A changed draft may only go with its own scene; a clean one is closed.
void TestSceneLibraryCommands::batchRemovalWithDraft()
{
    Workspace w;
    QVERIFY(w.opened);
    // The unsaved changes belong to scene 1, which is not being removed, so closing the draft
    // would lose them.
    w.controller.context().setSceneDraft(draft(1, true), true);
    QVERIFY(!w.controller.removeScenes({"scene:2"}));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("请先保存或取消当前场景修改，再批量删除其他场景。"));
    QVERIFY(w.sent().isEmpty());
    w.controller.context().setSceneDraft(draft(2, true), true);
    QVERIFY(w.controller.removeScenes({"scene:2"}));
    // The draft is closed before the transaction begins, so the cancel does not become part of the
    // batch's undo step. Only the start is compared; batchRemovalOrder covers the rest.
    QCOMPARE(w.sent().mid(0, 3), (QStringList{"scene.draft.cancel", "signal.openPlan", "history.transaction.begin"}));

    w.link.host->commands.clear();
    // The draft is of another scene again, but without changes, so nothing is lost by closing it.
    w.controller.context().setSceneDraft(draft(1), true);
    QVERIFY(w.controller.removeScenes({"scene:2"}));
    QCOMPARE(w.sent().first(), QStringLiteral("scene.draft.cancel"));
}

// QTEST_MAIN creates the application object before the test object, so qApp can be used in
// initTestCase. The moc file has to be included because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(TestSceneLibraryCommands)
#include "tst_scenelibrarycommands.moc"
