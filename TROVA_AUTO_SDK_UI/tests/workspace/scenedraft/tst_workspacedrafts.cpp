/*
 * Follows a scene draft through its life against a scripted host window: begun by a selection or a
 * new scene, changed by updates and drawn routes, stored by checkpoints, then committed, cancelled
 * or saved to the file. The controller tests build a Workspace, script the host's replies, act,
 * and compare the ordered command keys, the payloads, the user message and the log rows. Replies
 * must be set before the action, and forget() separates the commands of one step from those of the
 * next. The trajectory preview table and the import summary are also tested on their own, without
 * a host.
 */
#include "LogRecords.h"
#include "MessageCapture.h"
#include "TrovaAutoCanvasController.h"
#include "TrovaAutoSceneEditing.h"
#include "TrovaAutoSlicedWalk.h"
#include "TrovaAutoTrajectoryPreviewRows.h"
#include "WorkspaceFixture.h"
#include "WorkspaceOnHost.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The workspace controller's scene drafts, route drawing, route commits and
// scene saves against the scriptable host window: what reaches the host, in
// which order, what the canvas draws and what the user is told.

using namespace WorkspaceFixture;

namespace {

const QVariantMap Fails{{"success", false}, {"message", "宿主拒绝"}, {"level", "error"}};

// With refresh set, the answer asks for the workspace to be read again. Tests set it when the
// host's snapshot changes or when they count how many snapshots follow.
QVariantMap succeeds(const QVariantMap &data, bool refresh = false)
{
    return {{"success", true}, {"message", "宿主完成"}, {"data", data}, {"refreshSnapshot", refresh}};
}

// The host's record of a draft of scene `id` with its egos and motor routes.
QVariantMap draftRecord(qint64 id, bool dirty = false, const QVariantList &egos = {},
                        const QVariantList &participants = {})
{
    // Id 0 describes a new scene that is not stored yet. The first motor type, code 5, is the
    // default the route tests expect, and the empty non-motor and pedestrian lists are what the
    // refusal rows for missing types rest on.
    return {{"active", true},
            {"dirty", dirty},
            {"draftType", "fragment"},
            {"sourceSceneId", id},
            {"name", "Cut-in"},
            {"egos", egos},
            {"participants", participants},
            {"motorVehicleTypes",
             QVariantList{QVariantMap{{"code", 5}, {"name", "Car"}}, QVariantMap{{"code", 6}, {"name", "Bus"}}}},
            {"nonmotorVehicleTypes", QVariantList()},
            {"pedestrianVehicleTypes", QVariantList()}};
}

// A route with just a name and a kind, enough for numbering and card counts; it has no routing id
// and so cannot be looked up by one.
QVariantMap named(const QString &name, const QString &kind = QStringLiteral("motor"))
{
    return {{"name", name}, {"participantKind", kind}};
}

// The library of the fixture on a network with geometry, the host's
// snapshots reaching the workspace and a canvas controller attached.
struct Workspace : WorkspaceOnHost
{
    Workspace()
        : WorkspaceOnHost([](ScriptedHostWindow &host) {
            QVariantMap full = library();
            full.insert("valid", true);
            full.insert("roadBoundsValid", true);
            host.fullSnapshot = full;
        })
    {
        QObject::connect(link.service.data(), &TrovaAutoProjectOpenService::workspaceSnapshotRefreshed, &controller,
                         &TrovaAutoWorkspaceController::refreshFromWorkspaceSnapshot);
        controller.setCanvasController(&canvas);
        controller.refreshFromWorkspaceSnapshot(link.service->currentSnapshot());
        // Scripted but not used yet: unlike a test that calls selectSceneOne(), one that builds a
        // bare Workspace starts with no scene selected and no draft.
        answer("scene.draft.begin", succeeds(draftRecord(1)));
        forget();
    }

    void forget()
    {
        link.host->commands.clear();
        link.host->journal.clear();
    }
    // Gives the first command with this key, so a test that repeats an action has to call forget()
    // in between or it reads the old payload. An empty map means that no such command was sent, or
    // that it had no payload.
    QVariantMap payload(const QString &key) const
    {
        for (const auto &command : qAsConst(link.host->commands)) {
            if (command.first == key)
                return command.second;
        }
        return {};
    }
    // The row with its message, as "operation/state/message"; rows() without the argument leaves
    // the message off. There must be at least one row, since last() needs a list that is not
    // empty.
    QString lastRow() { return rows(true).last(); }
    // The reply stays in force for later commands of the same key until it is replaced or removed.
    void answer(const QString &key, const QVariantMap &answer) { link.host->answers.insert(key, answer); }
    QString message() const { return controller.lastUserMessage(); }
    QString level() const { return controller.lastUserMessageLevel(); }

    // Scene 1 selected with its draft open and the ego lane tool armed.
    void selectSceneOne()
    {
        // Selecting sends the commands that open the draft; they are forgotten so that sent()
        // begins with the test's own.
        controller.selectScene(QStringLiteral("scene:1"));
        forget();
    }

    // Built after the base's controller and destroyed before it; the constructor body attaches it.
    TrovaAutoCanvasController canvas;
};

} // namespace

class TestWorkspaceDrafts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newSceneRefusals_data();
    void newSceneRefusals();
    void newFragmentScene();
    void failedSceneListKeepsTheNewScene();
    void selectionOpensADraftAndArmsTheEgoTool();
    void thePageReadsRoutesWithoutTheirLines();
    void importKeepsTheRowsItConfirmed();
    void trajectorySummaryIsAnnouncedWhenItChanges();
    void previewRowsMadeOverTurnsAreShownWhole();
    void beginEditRefusals();
    void continuousDrafts();
    void updateAndCheckpoint_data();
    void updateAndCheckpoint();
    void commitAndCancel();
    void cleanDraftGivesWay();
    void discardingChanges();
    void routeCreationRefusals_data();
    void routeCreationRefusals();
    void routeCreationNamesAndTypes();
    void pointsArePlacedByTheHost();
    void commitOfAVehicleRoute();
    void commitFailures_data();
    void commitFailures();
    void sceneSave();
    void changeStatisticsFollowTheDraft();
    void sceneSaveFailures_data();
    void sceneSaveFailures();
    void basicProperties();

private:
    QTemporaryDir mDir;
};

void TestWorkspaceDrafts::initTestCase()
{
    QVERIFY(mDir.isValid());
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    qApp->setProperty("trovaAutoWorkspaceDirectory", mDir.filePath(QStringLiteral("workspace")));
    // Debug level is needed, not just handy: the route commit test looks for a debug record in the
    // log.
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Debug, 500);
}

// A refusal before the host sends nothing; a bad folder key is an error
// with a row.
void TestWorkspaceDrafts::newSceneRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("message");
    // Empty where the refusal must add no row to the operation log.
    QTest::addColumn<QString>("row");

    QTest::newRow("blank name") << "   "
                                << "" << false << "请输入场景名称。"
                                << "";
    // The name is trimmed before the comparison, so blanks around it do not make it a new name.
    QTest::newRow("name of a scene, blanks around") << " Crossing "
                                                    << "" << false << "场景名称已存在，请换一个。"
                                                    << "";
    // A folder key has the form "folder:N" with N above zero. The next two rows cover N equal to
    // zero and a key of another form; a wrong key is refused and does not fall back to the root.
    QTest::newRow("folder of no number") << "New"
                                         << "folder:x" << false << "目标场景文件夹标识无效，未建立草稿。"
                                         << "新建场景草稿/失败/目标场景文件夹标识无效，未建立草稿。";
    QTest::newRow("folder 0") << "New"
                              << "folder:0" << false << "目标场景文件夹标识无效，未建立草稿。"
                              << "新建场景草稿/失败/目标场景文件夹标识无效，未建立草稿。";
    QTest::newRow("root key") << "New"
                              << "<root>" << false << "目标场景文件夹标识无效，未建立草稿。"
                              << "新建场景草稿/失败/目标场景文件夹标识无效，未建立草稿。";
    // Name and folder are valid here, so the run alone causes the refusal.
    QTest::newRow("run going") << "New"
                               << "" << true << "当前不能新建场景。"
                               << "";
}

void TestWorkspaceDrafts::newSceneRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(bool, running);
    QFETCH(QString, message);
    QFETCH(QString, row);

    Workspace w;
    QVERIFY(w.opened);
    // Set after the project is open, so that opening it is not affected by the run.
    if (running)
        w.controller.runs().setSimulationState(TrovaAutoStateWords::Run::PreviewRunning);
    // Opening the project leaves rows of its own, hence the comparison with a count taken here.
    const int rows = w.rows().size();
    QVERIFY(!w.controller.beginNewScene(name, folder));
    QCOMPARE(w.message(), message);
    QCOMPARE(w.sent(), QStringList());
    QCOMPARE(w.rows().size(), rows + (row.isEmpty() ? 0 : 1));
    if (!row.isEmpty())
        QCOMPARE(w.lastRow(), row);
}

// The host makes the scene; its list goes into the file, the scene is
// selected and the ego vehicle's lane route can be drawn at once.
void TestWorkspaceDrafts::newFragmentScene()
{
    Workspace w;
    QVERIFY(w.opened);
    // The host's library as it is once scene 6 exists, with both its entry and its placement in a
    // folder.
    QVariantMap withScene = library();
    withScene.insert("valid", true);
    withScene.insert("roadBoundsValid", true);
    withScene["fragmentSceneItems"] = withScene["fragmentSceneItems"].toList()
                                      << QVariantMap{{"id", "scene:6"}, {"name", "Merge"}};
    withScene["scenePlacementItems"] = withScene["scenePlacementItems"].toList() << placement("fragment", 6, 1, 1);
    // A handler and not a fixed answer, because the host's snapshot has to change at the moment
    // the draft begins. Had it held scene 6 from the start, the test could not show that the
    // refresh brings it in.
    w.link.host->handlers.insert("scene.draft.begin", [&w, withScene](const QVariantMap &) {
        w.link.host->fullSnapshot = withScene;
        QVariantMap record = draftRecord(6);
        record.insert("newlyCreated", true);
        return succeeds(record, true);
    });

    QVERIFY(w.controller.beginNewScene(QStringLiteral(" Merge "), QStringLiteral("folder:1")));
    // The scene list is written right after the draft begins, before the properties and the signal
    // plan are read for the selected scene.
    QCOMPARE(w.sent(), (QStringList{"scene.draft.begin", "file.saveSceneList", "editor.read", "signal.openPlan"}));
    // The name arrives trimmed, and "folder:1" is sent as the number 1.
    QCOMPARE(w.payload("scene.draft.begin"), (QVariantMap{{"name", "Merge"}, {"folderId", 1}}));
    // The id is taken from the draft's sourceSceneId, here 6, so that an empty scene is written to
    // the list as well.
    QCOMPARE(w.payload("file.saveSceneList"), (QVariantMap{{"ensureEmptyFragmentSceneId", 6}}));
    QCOMPARE(w.controller.selectedSceneId(), QStringLiteral("scene:6"));
    QCOMPARE(w.controller.rightTab(), QStringLiteral("participants"));
    QCOMPARE(w.controller.participantSubTab(), QStringLiteral("ego"));
    // Saved although a draft is open: the list has been written and the new draft has no changes.
    QCOMPARE(w.controller.sceneSaveState(), QStringLiteral("SceneSaved"));
    QVERIFY(w.canvas.routeCreationActive());
    QCOMPARE(w.canvas.routeDraftKind(), QStringLiteral("ego"));
    QCOMPARE(w.canvas.routeDraftLevel(), QStringLiteral("lane"));
    QCOMPARE(w.canvas.routeDraftName(), QStringLiteral("主车路径1"));
    QCOMPARE(w.message(), QStringLiteral("宿主完成"));
    QVERIFY(w.rows(true).contains(QStringLiteral("新建片段式场景草稿/完成/宿主完成")));

    // A draft is open now.
    QVERIFY(!w.controller.beginNewScene(QStringLiteral("Other"), QString()));
    QCOMPARE(w.message(), QStringLiteral("已有未完成草稿，请先提交或取消。"));
}

// The scene stays made and open, but the caller hears that its list did not
// reach the file.
void TestWorkspaceDrafts::failedSceneListKeepsTheNewScene()
{
    // The false result does not mean that nothing happened. The draft is open at the host and in
    // the controller, and a caller must not simply try again with the same name.
    Workspace w;
    QVERIFY(w.opened);
    w.answer("scene.draft.begin", succeeds(draftRecord(6)));
    w.answer("file.saveSceneList", Fails);
    QVERIFY(!w.controller.beginNewScene(QStringLiteral("Merge"), QString()));
    // No folder is sent as folder id 0, although the key "folder:0" would be refused.
    QCOMPARE(w.payload("scene.draft.begin"), (QVariantMap{{"name", "Merge"}, {"folderId", 0}}));
    QCOMPARE(w.message(), QStringLiteral("空白场景已创建，但场景列表写入路网失败：宿主拒绝"));
    QCOMPARE(w.level(), QStringLiteral("error"));
    QVERIFY(w.rows(true).contains(
        QStringLiteral("新建片段式场景/保存失败/空白场景已创建，但场景列表写入路网失败：宿主拒绝")));
    QVERIFY(w.controller.sceneDraftActive());

    // Here the host refuses the draft itself, so no draft is left open.
    Workspace refused;
    refused.answer("scene.draft.begin", Fails);
    QVERIFY(!refused.controller.beginNewScene(QStringLiteral("Merge"), QString()));
    QCOMPARE(refused.lastRow(), QStringLiteral("新建片段式场景草稿/失败/宿主拒绝"));
    QVERIFY(!refused.controller.sceneDraftActive());
}

void TestWorkspaceDrafts::selectionOpensADraftAndArmsTheEgoTool()
{
    Workspace w;
    // Connected before the selection, so that the one change it makes is counted.
    QSignalSpy draftChanged(&w.controller, &TrovaAutoWorkspaceController::sceneDraftChanged);
    w.controller.selectScene(QStringLiteral("scene:1"));
    // The properties are read first, then the draft begins, and the signal plan follows with the
    // scene's key. The plan is read silently, as the user did not ask for it.
    QCOMPARE(w.sent(), (QStringList{"editor.read", "scene.draft.begin", "signal.openPlan"}));
    QCOMPARE(w.payload("scene.draft.begin"), (QVariantMap{{"sceneKey", "scene:1"}}));
    QCOMPARE(w.payload("signal.openPlan"), (QVariantMap{{"silent", true}, {"selectedSceneId", "scene:1"}}));
    QCOMPARE(draftChanged.count(), 1);
    QVERIFY(w.controller.sceneDraftActive());
    QCOMPARE(w.canvas.routeDraftKind(), QStringLiteral("ego"));

    // A clean draft gives way to the next scene's.
    w.forget();
    w.answer("scene.draft.begin", succeeds(draftRecord(2)));
    w.controller.selectScene(QStringLiteral("scene:2"));
    // The old draft is cancelled and the signal plan read before the new scene's properties and
    // draft are asked for; two drafts are not open together.
    QCOMPARE(w.sent(), (QStringList{"scene.draft.cancel", "signal.openPlan", "editor.read", "scene.draft.begin",
                                    "signal.openPlan"}));
    QCOMPARE(w.controller.sceneDraftData().value("sourceSceneId").toLongLong(), 2);
}

// The page, the cards and the outline read the draft's routes without
// their drawn lines and waypoints; the waypoints are asked for apart, and
// a new record is read as it came.
void TestWorkspaceDrafts::thePageReadsRoutesWithoutTheirLines()
{
    Workspace w;
    // Every route gets both a line of two points and one waypoint, so a check that finds neither
    // key proves that they were taken out.
    const auto route = [](qint64 id, const char *kind, int scriptType) {
        return QVariantMap{{"routingId", id},
                           {"participantKind", kind},
                           {"name", QStringLiteral("route %1").arg(id)},
                           {"scriptType", scriptType},
                           {"points", QVariantList{QVariantMap{{"x", 0.0}, {"y", 0.0}}, QVariantMap{{"x", 9.0}, {"y", 0.0}}}},
                           {"waypoints", QVariantList{QVariantMap{{"x", 1.0}, {"y", 0.0}}}}};
    };
    w.answer("scene.draft.begin", succeeds(draftRecord(1, false, {route(1, "ego", 0)},
                                                       {route(2, "motor", 0), route(3, "motor", 4)})));
    w.controller.selectScene(QStringLiteral("scene:1"));
    QVERIFY(w.controller.sceneDraftActive());
    // An empty map does not count as bare, else a record that was not found would pass as a
    // stripped one.
    const auto bare = [](const QVariant &record) {
        const QVariantMap map = record.toMap();
        return !map.isEmpty() && !map.contains("points") && !map.contains("waypoints");
    };
    const QVariantMap page = w.controller.sceneDraftData();
    QCOMPARE(page.value("participants").toList().size(), 2);
    for (const char *list : {"egos", "participants"})
        for (const QVariant &record : page.value(list).toList())
            QVERIFY2(bare(record), list);
    QCOMPARE(w.controller.sceneDraftCardCount("motor"), 2);
    QVERIFY(bare(w.controller.sceneDraftCardAt("motor", 0).value("record")));
    QVERIFY(bare(w.controller.sceneDraftParticipant(3)));
    const QVariantMap outline = w.controller.sceneDraftOutline();
    // The outline lists one of the two participants, route 3 with script type 4; route 2 with type
    // 0 is left out.
    QCOMPARE(outline.value("participants").toList().size(), 1);
    QVERIFY(bare(outline.value("participants").toList().value(0)));
    QVERIFY(bare(outline.value("egos").toList().value(0)));
    // An ego's waypoints, a participant's, and none for a route the draft
    // has not.
    for (const qlonglong id : {1, 2, 3})
        QCOMPARE(w.controller.sceneDraftWaypoints(id).size(), 1);
    QVERIFY(w.controller.sceneDraftWaypoints(9).isEmpty());
    QVERIFY(w.controller.sceneDraftParticipant(9).isEmpty());

    // The answer's record replaces the old one as a whole. Route 3 is missing from it, so its
    // card, its waypoints and its lookup must all be gone, which fails if anything still reads
    // from the former record.
    w.answer("scene.draft.update", succeeds(draftRecord(1, false, {route(1, "ego", 0)}, {route(2, "motor", 0)})));
    QVERIFY(w.controller.updateSceneDraft({{"name", "Cut-in"}}));
    QCOMPARE(w.controller.sceneDraftData().value("participants").toList().size(), 1);
    QCOMPARE(w.controller.sceneDraftCardCount("motor"), 1);
    // The new record's routes are found, the gone ones no longer.
    QCOMPARE(w.controller.sceneDraftWaypoints(2).size(), 1);
    QVERIFY(w.controller.sceneDraftWaypoints(3).isEmpty());
    QVERIFY(w.controller.sceneDraftParticipant(3).isEmpty());
}

// The import's answer brings the preview again: the wizard's rows stay as
// they were confirmed (with the modes chosen), and only the counts of the
// host's rows are kept beside the import's summary.
void TestWorkspaceDrafts::importKeepsTheRowsItConfirmed()
{
    Workspace w;
    w.selectSceneOne();
    // An object without an execution mode, so that a mode found later comes from setMode() or from
    // the table's default.
    const auto object = [](const char *id) {
        return QVariantMap{{"objectId", id}, {"participantType", "motor"}, {"pointCount", 2}};
    };
    // Has the two lists that must not be kept in the summary, and the count that must be.
    const auto preview = [&](const QVariantList &objects) {
        return QVariantMap{{"objects", objects}, {"records", QVariantList()}, {"motorObjectCount", objects.size()}};
    };
    w.answer("trajectory.preview", succeeds({{"preview", preview({object("a"), object("b")})}}));
    const QVariantMap payload{{"fragmentSceneId", 1}, {"participantKind", "mixed"}, {"sourceFilePath", "/tmp/t.csv"}};
    QVERIFY(w.controller.requestTrajectoryCommand(QStringLiteral("trajectory.preview"), payload));
    // The controller hands the table out as a general object pointer, hence the cast and the
    // check.
    auto *rows = qobject_cast<TrovaAutoTrajectoryPreviewRows *>(w.controller.trajectoryPreviewRows());
    QVERIFY(rows);
    QCOMPARE(rows->count(), 2);
    // Changes row 1, object "b", and leaves "a" on its default, so the import has one mode to
    // send.
    rows->setMode(1, QStringLiteral("timestamp_exact"));

    QVariantMap imported = draftRecord(1, true, {}, {named("a"), named("b")});
    // The host sends the objects again without the chosen mode; were the table filled from this
    // answer, the mode of "b" would be lost.
    imported.insert("preview", preview({object("a"), object("b")}));
    w.answer("trajectory.import", succeeds(imported));
    QVERIFY(w.controller.requestTrajectoryCommand(QStringLiteral("trajectory.import"), payload));
    // Only the row whose mode is not the payload's own (none: following) is
    // sent; the host gives the others the payload's.
    const QVariantList sentModes = w.payload(QStringLiteral("trajectory.import")).value("trajectoryModes").toList();
    // Traced: "a" keeps the default and is left out, "b" differs from it and is sent.
    QCOMPARE(sentModes.size(), 1);
    QCOMPARE(sentModes.value(0).toMap().value("objectId").toString(), QStringLiteral("b"));
    QCOMPARE(sentModes.value(0).toMap().value("executionMode").toString(), QStringLiteral("timestamp_exact"));
    QCOMPARE(rows->count(), 2);
    QCOMPARE(rows->row(1).value("executionMode").toString(), QStringLiteral("timestamp_exact"));
    const QVariantMap summary = w.controller.participantTrajectoryImportSummary();
    QVERIFY(summary.value("imported").toBool());
    const QVariantMap kept = summary.value("preview").toMap();
    QCOMPARE(kept.value("motorObjectCount").toInt(), 2);
    // The two lists may be long, and the table already holds the rows, so the summary keeps the
    // counts without them.
    QVERIFY(!kept.contains("objects") && !kept.contains("records"));
    // The import's answer is also the new draft record: its two motor participants appear as
    // cards.
    QCOMPARE(w.controller.sceneDraftCardCount("motor"), 2);
}

// Each preview answered is announced and shown, also one of the same
// counts and message as the last; the summary reset again, or set again as
// it stands, is not.
void TestWorkspaceDrafts::trajectorySummaryIsAnnouncedWhenItChanges()
{
    Workspace w;
    w.selectSceneOne();
    QSignalSpy announced(&w.controller, &TrovaAutoWorkspaceController::participantTrajectoryImportSummaryChanged);
    auto *rows = qobject_cast<TrovaAutoTrajectoryPreviewRows *>(w.controller.trajectoryPreviewRows());
    QVERIFY(rows);
    const QVariantMap payload{{"fragmentSceneId", 1}, {"participantKind", "motor"}, {"sourceFilePath", "/tmp/t.csv"}};
    // The second round differs from the first in an object id alone, and the third repeats the
    // second exactly; all three must be announced, since the user asked for a preview each time.
    for (const char *second : {"b", "c", "c"}) {
        const QVariantList objects{QVariantMap{{"objectId", "a"}, {"participantType", "motor"}},
                                   QVariantMap{{"objectId", second}, {"participantType", "motor"}}};
        w.answer("trajectory.preview",
                 succeeds({{"preview", QVariantMap{{"objects", objects}, {"motorObjectCount", 2}}}}));
        // Counted anew in each round, so that exactly one announcement per preview is required.
        const int before = announced.count();
        QVERIFY(w.controller.requestTrajectoryCommand(QStringLiteral("trajectory.preview"), payload));
        QCOMPARE(announced.count(), before + 1);
        QCOMPARE(rows->row(1).value("objectId").toString(), QString::fromLatin1(second));
    }

    // The class by itself, to test the rule of its setter and reset apart from the preview
    // command.
    TrovaAutoSceneEditing editing;
    QSignalSpy changed(&editing, &TrovaAutoSceneEditing::participantTrajectoryImportSummaryChanged);
    // The summary is still empty, so the reset changes nothing and must not signal.
    editing.resetTrajectoryImportSummary();
    QCOMPARE(changed.count(), 0);
    const QVariantList objects{QVariantMap{{"objectId", "a"}}};
    QVariantMap summary{{"title", "preview"}, {"preview", QVariantMap{{"objects", objects}, {"motorObjectCount", 1}}}};
    editing.setParticipantTrajectoryImportSummary(summary);
    QCOMPARE(changed.count(), 1);
    // An equal value is not a change. That is why the preview command above needs more than this
    // comparison to announce a repeated answer.
    editing.setParticipantTrajectoryImportSummary(summary);
    QCOMPARE(changed.count(), 1);
    // The objects are the same and just the count goes from 1 to 2; a difference deep inside the
    // nested map is enough.
    summary.insert("preview", QVariantMap{{"objects", objects}, {"motorObjectCount", 2}});
    editing.setParticipantTrajectoryImportSummary(summary);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(editing.participantTrajectoryImportSummary(), summary);
}

// A preview too long for one turn is made over several: the table shows no
// rows meanwhile, never some of them, and a later preview replaces one
// still being made. The import's modes are of the latest preview, made at
// once when asked for.
void TestWorkspaceDrafts::previewRowsMadeOverTurnsAreShownWhole()
{
    // Small turns make 30 or 40 objects too many for one, so the work is spread over several
    // passes of the event loop.
    TrovaAutoSlicedWalk::setTurn(10, 0);
    // The setting is static and outlives this test. The guard sets the larger turn again even when
    // a failed check returns early.
    const auto restore = qScopeGuard([] { TrovaAutoSlicedWalk::setTurn(4096, 15); });
    // Objects of the three kinds interleaved (each row's own point count),
    // then points of two more objects.
    const auto summary = [](const QString &prefix, int objects) {
        // Index i % 3 picks the kind: 0 pedestrian, 1 motor, 2 non-motor. The rows expected below
        // are sorted with the same remainder.
        static const char *const types[] = {"pedestrian", "motor", "nonmotor"};
        QVariantList rows;
        for (int i = 0; i < objects; ++i) {
            rows.append(QVariantMap{{"participantType", types[i % 3]},
                                    {"objectId", prefix + QString::number(i)},
                                    {"pointCount", i + 2}});
        }
        QVariantList records;
        // Six points for two objects: the odd ones belong to "-m", a motor, the even ones to "-p"
        // of the kind "bus", which is none of the three and must be put with the rest.
        for (int p = 0; p < 6; ++p) {
            records.append(QVariantMap{{"participantType", p % 2 ? "motor" : "bus"},
                                       {"objectId", prefix + (p % 2 ? "-m" : "-p")},
                                       {"timeMs", p * 1000},
                                       {"x", p * 3.0},
                                       {"y", p * 4.0}});
        }
        return QVariantMap{{"participantKind", "mixed"},
                           {"preview", QVariantMap{{"objects", rows}, {"records", records}, {"motorObjectCount", 1}}}};
    };
    TrovaAutoTrajectoryPreviewRows rows;
    // Notes the ids in the table at each change, so that a table shown half filled is caught even
    // if it lasts for a moment.
    QStringList seen;
    QObject::connect(&rows, &TrovaAutoTrajectoryPreviewRows::previewChanged, &rows, [&] {
        QStringList ids;
        for (int i = 0; i < rows.count(); ++i)
            ids << rows.row(i).value("objectId").toString();
        seen << ids.join(QLatin1Char(','));
    });
    rows.showSummary(summary(QStringLiteral("a"), 40));
    // Nothing is shown right after the call, because the rows come in later turns.
    QCOMPARE(rows.count(), 0);
    // 40 listed objects and the two made from points give 42. The macro keeps the event loop
    // running, without which the rows would not be finished.
    QTRY_COMPARE(rows.count(), 42);
    // Forgets the first preview, so the record starts with the two that follow each other.
    seen.clear();
    rows.showSummary(summary(QStringLiteral("b"), 30));
    // One pass lets preview "b" begin but not end; the next call then replaces it in the middle of
    // its work.
    QCoreApplication::processEvents();
    rows.showSummary(summary(QStringLiteral("c"), 30));
    QTRY_COMPARE(rows.count(), 32);

    // What was shown: nothing while each was made, then the whole last one,
    // motor first, then non-motor, then the rest, each in the file's order.
    QStringList motor, nonMotor, other;
    // Motor takes c1, c4 up to c28, non-motor c2 up to c29 and the rest c0 up to c27, ten each.
    // The objects made from points come after the listed ones of their group.
    for (int i = 0; i < 30; ++i)
        (i % 3 == 1 ? motor : i % 3 == 2 ? nonMotor : other) << QStringLiteral("c%1").arg(i);
    motor << QStringLiteral("c-m");
    other << QStringLiteral("c-p");
    const QString whole = (motor + nonMotor + other).join(QLatin1Char(','));
    QCOMPARE(seen.last(), whole);
    // Everything before the last change must be empty: an id of "b" here would mean that the
    // replaced preview was shown after all.
    for (const QString &shown : seen.mid(0, seen.size() - 1))
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
    // Rows 0 to 9 are the ten listed motors, so row 10 is "c-m", the object put together from
    // points.
    const QVariantMap walked = rows.row(10);
    QCOMPARE(walked.value("objectId").toString(), QStringLiteral("c-m"));
    // Points 1, 3 and 5 at 1000, 3000 and 5000 ms give a count of 3 and the times 1 s to 5 s. They
    // lie at (3, 4), (9, 12) and (15, 20); each step of (6, 8) is 10 long, so the length is 20.
    QCOMPARE(walked.value("pointCount").toInt(), 3);
    QCOMPARE(walked.value("startTime").toDouble(), 1.0);
    QCOMPARE(walked.value("endTime").toDouble(), 5.0);
    QCOMPARE(walked.value("length").toDouble(), 20.0);
    // Row 0 is c1, whose listed count is 1 + 2 = 3.
    QCOMPARE(rows.row(0).value("pointCount").toInt(), 3);

    // Modes asked for while a preview is made are that preview's.
    rows.setMode(0, QStringLiteral("timestamp_exact"));
    rows.showSummary(summary(QStringLiteral("d"), 30));
    // Asked for with no turn of the event loop in between, so the call has to finish the preview
    // itself instead of giving the modes of "c" or none.
    const QVariantList modes = rows.trajectoryModes(QStringLiteral("mixed"));
    QCOMPARE(modes.size(), 32);
    QCOMPARE(modes.first().toMap().value("objectId").toString(), QStringLiteral("d1"));
    QCOMPARE(modes.first().toMap().value("executionMode").toString(), QStringLiteral("trajectory_follow"));
    // Finishing early also fills the table: 30 objects and the two made from points.
    QCOMPARE(rows.count(), 32);
}

void TestWorkspaceDrafts::beginEditRefusals()
{
    Workspace w;
    // No scene is selected yet, so there is nothing to edit and the host is not asked.
    QVERIFY(!w.controller.beginEditSelectedScene());
    QCOMPARE(w.message(), QStringLiteral("请先从左侧选择场景，再使用编辑入口。"));

    w.selectSceneOne();
    // The draft of this scene is open already; the call succeeds without sending a second
    // "scene.draft.begin".
    QVERIFY(w.controller.beginEditSelectedScene());
    QCOMPARE(w.sent(), QStringList());

    // The host's refusal during a run is not shown again.
    QVERIFY(w.controller.cancelSceneDraft());
    w.answer("scene.draft.begin", QVariantMap{{"success", false}, {"message", "仿真运行或暂停期间不能开始场景编辑。"}});
    // A text known beforehand, to tell a message left alone from one written again.
    w.controller.messages().setUserMessage(QStringLiteral("before"), QStringLiteral("info"));
    QVERIFY(!w.controller.beginEditSelectedScene());
    QCOMPARE(w.message(), QStringLiteral("before"));
    // An ordinary refusal of the same command does reach the user, so the silence above belongs to
    // the refusal during a run.
    w.answer("scene.draft.begin", Fails);
    QVERIFY(!w.controller.beginEditSelectedScene());
    QCOMPARE(w.message(), QStringLiteral("宿主拒绝"));
}

// A continuous scene's draft: a new one opens its chain; a change of a
// selected one opens its draft first; the checkpoint that stores a new
// scene selects it.
void TestWorkspaceDrafts::continuousDrafts()
{
    Workspace w;
    // The feature has to be switched on before the filter can be set to continuous scenes.
    QVERIFY(w.controller.setContinuousSceneFeatureEnabled(true));
    w.controller.setSceneTypeFilter(QStringLiteral("continuous"));
    // Id 0: the host has opened a draft for a scene it has not stored.
    QVariantMap record = draftRecord(0);
    record.insert("draftType", "continuous");
    w.answer("continuous.draft.begin", succeeds(record));
    QVERIFY(w.controller.beginNewScene(QStringLiteral("Loop"), QStringLiteral("folder:3")));
    // Nothing is written to the file here, unlike for a new fragment scene, which is why the
    // message asks the user to save.
    QCOMPARE(w.sent(), QStringList{"continuous.draft.begin"});
    QCOMPARE(w.payload("continuous.draft.begin"), (QVariantMap{{"name", "Loop"}, {"folderId", 3}}));
    QCOMPARE(w.controller.rightTab(), QStringLiteral("chain"));
    QCOMPARE(w.message(), QStringLiteral("连续场景草稿已新建，请保存场景以持久化。"));
    QCOMPARE(w.controller.sceneSaveState(), QStringLiteral("SceneNew"));

    // Its first checkpoint stores it: the scene is selected.
    record.insert("dirty", true);
    // A dirty answer to the update makes the checkpoint follow, whose answer then brings the
    // stored scene's id.
    w.answer("continuous.draft.update", succeeds(record));
    record.insert("dirty", false);
    // The id goes from 0 to 2 with the checkpoint, and from that the controller makes the key
    // "continuous:2" and selects it.
    record.insert("sourceSceneId", 2);
    w.answer("continuous.draft.checkpoint", succeeds(record));
    w.forget();
    QVERIFY(w.controller.updateSceneDraft({{"infiniteLoop", true}}));
    QCOMPARE(w.sent(), (QStringList{"continuous.draft.update", "continuous.draft.checkpoint"}));
    QCOMPARE(w.payload("continuous.draft.checkpoint"), (QVariantMap{{"historyLabel", "场景属性修改"}}));
    QCOMPARE(w.controller.selectedSceneId(), QStringLiteral("continuous:2"));
    // Ends the draft but leaves the scene selected, which is the state the next step needs.
    QVERIFY(w.controller.cancelSceneDraft());

    // A change of the selected scene opens its draft first.
    w.forget();
    QVERIFY(w.controller.updateSceneDraft({{"infiniteLoop", false}}));
    // Limited to the first two commands: their order is the point, since an update without an open
    // draft would have nothing to change.
    QCOMPARE(w.sent().mid(0, 2), (QStringList{"continuous.draft.begin", "continuous.draft.update"}));
    QCOMPARE(w.payload("continuous.draft.begin"), (QVariantMap{{"selectedSceneId", "continuous:2"}}));

    // A draft of another scene is not the selected scene's.
    w.controller.context().setSceneDraft(draftRecord(1));
    QVERIFY(!w.controller.beginEditSelectedScene());
    QCOMPARE(w.message(), QStringLiteral("当前有未提交的场景草稿，请先提交或取消。"));
}

// An update's checkpoint takes its label from the payload; a clean draft
// needs no checkpoint; a failed checkpoint is reported with a row.
void TestWorkspaceDrafts::updateAndCheckpoint_data()
{
    QTest::addColumn<QVariantMap>("update");
    // Whether the host's answer to the update calls the draft changed; a checkpoint is sent just
    // in that case.
    QTest::addColumn<bool>("dirtyAfter");
    QTest::addColumn<QVariantMap>("checkpointAnswer");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("result");

    const QVariantMap ok = succeeds(draftRecord(1));
    // A routing id above zero labels the step as a participant's change.
    QTest::newRow("route") << QVariantMap{{"routingId", 4}, {"name", "r"}} << true << ok
                           << QStringList{"scene.draft.update", "scene.draft.checkpoint"} << "场景参与者修改" << true;
    // The dispatch intervals outweigh the routing id: the same route 4 is labelled as traffic flow
    // here.
    QTest::newRow("traffic flow") << QVariantMap{{"routingId", 4}, {"dispatchIntervals", QVariantList{1, 2}}} << true
                                  << ok << QStringList{"scene.draft.update", "scene.draft.checkpoint"} << "交通流修改"
                                  << true;
    // Routing id 0 names no route, so the change is taken as one of the scene.
    QTest::newRow("scene property") << QVariantMap{{"routingId", 0}} << true << ok
                                    << QStringList{"scene.draft.update", "scene.draft.checkpoint"} << "场景属性修改"
                                    << true;
    // The update succeeds without leaving a change, so no history step is made and the result is
    // still true.
    QTest::newRow("nothing changed") << QVariantMap{{"routingId", 4}} << false << ok
                                     << QStringList{"scene.draft.update"} << "" << true;
    // The update went through and the checkpoint did not; the caller gets false and the host's
    // reason.
    QTest::newRow("checkpoint refused") << QVariantMap{{"routingId", 4}} << true << Fails
                                        << QStringList{"scene.draft.update", "scene.draft.checkpoint"}
                                        << "场景参与者修改" << false;
}

void TestWorkspaceDrafts::updateAndCheckpoint()
{
    QFETCH(QVariantMap, update);
    QFETCH(bool, dirtyAfter);
    QFETCH(QVariantMap, checkpointAnswer);
    QFETCH(QStringList, sent);
    QFETCH(QString, label);
    QFETCH(bool, result);

    Workspace w;
    w.selectSceneOne();
    w.answer("scene.draft.update", succeeds(draftRecord(1, dirtyAfter)));
    w.answer("scene.draft.checkpoint", checkpointAnswer);
    QCOMPARE(w.controller.updateSceneDraft(update), result);
    QCOMPARE(w.sent(), sent);
    // The payload reaches the host as it was given; the label is worked out from it and not added
    // to it.
    QCOMPARE(w.payload("scene.draft.update"), update);
    // An empty label means that no checkpoint is expected, which the list of sent commands has
    // settled already.
    if (!label.isEmpty())
        QCOMPARE(w.payload("scene.draft.checkpoint"), (QVariantMap{{"historyLabel", label}}));
    if (!result) {
        QCOMPARE(w.message(), QStringLiteral("宿主拒绝"));
        QCOMPARE(w.lastRow(), QStringLiteral("场景编辑历史/失败/宿主拒绝"));
    }
    if (update.contains("dispatchIntervals")) {
        // The two intervals of the payload are counted in the record, and the row for the user is
        // written besides it.
        QVERIFY(hasLogRecord("info", "scene.traffic-flow", "routingId=4 intervals=2 status=success message=宿主完成"));
        QVERIFY(w.rows().contains(QStringLiteral("交通流草稿保存/完成")));
    }

    // Without a draft there is nothing to update.
    QVERIFY(w.controller.cancelSceneDraft());
    // In contrast to a selected continuous scene, a fragment scene whose draft was cancelled is
    // not opened again by an update.
    QVERIFY(!w.controller.updateSceneDraft(update));
    QCOMPARE(w.message(), QStringLiteral("当前没有可更新的场景草稿。"));
}

// A commit of the selected scene keeps the selection; a cancel of a new
// scene's draft rebuilds the library; a failed cancel takes the host's
// record.
void TestWorkspaceDrafts::commitAndCancel()
{
    Workspace w;
    w.selectSceneOne();
    // The commit puts the scene into the open project but not into its file, which the host tells
    // by naming "scene:1" among the dirty scenes.
    QVariantMap history{{"canUndo", true}, {"dirty", true}, {"dirtySceneKeys", QStringList{"scene:1"}}};
    w.answer("scene.draft.commit", succeeds({{"sceneId", 1}, {"history", history}}));
    QVERIFY(w.controller.commitSceneDraft());
    QVERIFY(!w.controller.sceneDraftActive());
    QCOMPARE(w.controller.selectedSceneId(), QStringLiteral("scene:1"));
    // Follows from the dirty keys in the answer's history, not from the draft, which is closed by
    // now.
    QCOMPARE(w.controller.sceneSaveState(), QStringLiteral("SceneDirty"));
    QVERIFY(w.controller.autoUndoAvailable());
    QVERIFY(!w.controller.commitSceneDraft());
    QCOMPARE(w.message(), QStringLiteral("当前没有可提交的场景草稿。"));

    QVERIFY(w.controller.beginEditSelectedScene());
    w.answer("scene.draft.commit", Fails);
    QVERIFY(!w.controller.commitSceneDraft());
    QCOMPARE(w.lastRow(), QStringLiteral("提交片段式场景/失败/宿主拒绝"));
    // A refused commit keeps the draft, so the user's changes are not lost and another try is
    // possible.
    QVERIFY(w.controller.sceneDraftActive());

    // The refusal brings a record marked dirty; the controller's draft was clean, so the flag
    // checked below can come from this answer alone.
    w.answer("scene.draft.cancel",
             QVariantMap{{"success", false}, {"message", "宿主拒绝"}, {"data", draftRecord(1, true)}});
    QVERIFY(!w.controller.cancelSceneDraft());
    QVERIFY(w.controller.sceneDraftDirty());
    QCOMPARE(w.lastRow(), QStringLiteral("取消片段式场景草稿/失败/宿主拒绝"));
    // With the draft still open the drawing tool stays armed; after the cancel that succeeds below
    // it is put away.
    QVERIFY(w.canvas.routeCreationActive());

    // With the scripted refusal gone, the host's own reply lets the cancel through.
    w.link.host->answers.remove("scene.draft.cancel");
    QVERIFY(w.controller.cancelSceneDraft());
    QVERIFY(!w.controller.sceneDraftActive());
    QVERIFY(!w.canvas.routeCreationActive());
}

// A clean draft of a stored scene goes without asking; a changed one, a new
// scene's or one with a route being drawn blocks.
void TestWorkspaceDrafts::cleanDraftGivesWay()
{
    Workspace w;
    w.selectSceneOne();
    // Succeeds because the draft is clean, belongs to the stored scene 1 and has no point drawn.
    // The tool stays armed although its draft is closed.
    QVERIFY(w.controller.drafts().discardCleanSceneDraft(QStringLiteral("test"), true, false));
    QCOMPARE(w.sent(), (QStringList{"scene.draft.cancel", "signal.openPlan"}));
    QVERIFY(w.canvas.routeCreationActive());
    // The tool kept armed opens the draft again before its first point.
    w.forget();
    emit w.canvas.routePointRequested(3, 4);
    // The draft has to be open before the host can place the point, so it begins first and the
    // preview comes after. Commands beyond these three are not looked at.
    QCOMPARE(w.sent().mid(0, 3), (QStringList{"scene.draft.begin", "signal.openPlan", "routing.preview"}));
    QVERIFY(w.controller.sceneDraftActive());
    QVERIFY(w.controller.drafts().discardCleanSceneDraft(QStringLiteral("test"), true, false));

    // The scene now opens with a changed record, and the same call has to block instead of
    // cancelling it.
    w.answer("scene.draft.begin", succeeds(draftRecord(1, true)));
    QVERIFY(w.controller.beginEditSelectedScene());
    w.forget();
    QVERIFY(!w.controller.drafts().discardCleanSceneDraft(QStringLiteral("test"), false, false));
    QCOMPARE(w.message(), QStringLiteral("当前有未提交的场景草稿，请先提交或取消。"));
    // The refusal is decided from the draft's flag, before a cancel could reach the host.
    QCOMPARE(w.sent(), QStringList());

    // Clean, but of scene 0: a new scene exists just in its draft, so dropping it unasked would
    // lose it.
    w.answer("scene.draft.begin", succeeds(draftRecord(0)));
    QVERIFY(w.controller.cancelSceneDraft());
    QVERIFY(w.controller.beginEditSelectedScene());
    QVERIFY(!w.controller.drafts().discardCleanSceneDraft(QStringLiteral("test"), false, false));
}

void TestWorkspaceDrafts::discardingChanges()
{
    Workspace w;
    w.selectSceneOne();
    // Nothing is unsaved, so the call succeeds with a notice; the clean draft is closed on the
    // way.
    QVERIFY(w.controller.discardCurrentSceneChanges());
    QCOMPARE(w.message(), QStringLiteral("当前没有需要放弃的场景修改。"));
    QCOMPARE(w.sent(), (QStringList{"scene.draft.cancel", "signal.openPlan"}));

    // Marks scene 1 as unsaved through the history itself, which spares the test a whole edit and
    // commit.
    w.controller.history().apply({{"dirtySceneKeys", QStringList{"scene:1"}}, {"dirty", true}});
    w.answer("history.discardUnsaved",
             succeeds({{"history", QVariantMap{{"dirty", false}}}, {"uiConfigStates", QVariantList()}}));
    w.forget();
    QVERIFY(w.controller.discardCurrentSceneChanges());
    // No cancel this time, since the draft was closed by the first call.
    QCOMPARE(w.sent(), QStringList{"history.discardUnsaved"});
    QCOMPARE(w.lastRow(), QStringLiteral("不保存场景/完成/宿主完成"));
    // Both states follow from the history in the answer, which replaces the dirty one set above.
    QCOMPARE(w.controller.sceneSaveState(), QStringLiteral("SceneSaved"));
    QCOMPARE(w.controller.projectState(), QStringLiteral("ProjectOpen"));

    w.controller.runs().setSimulationState(TrovaAutoStateWords::Run::PreviewRunning);
    // Refused although the host would answer with success: the run is checked first.
    QVERIFY(!w.controller.discardCurrentSceneChanges());
    QCOMPARE(w.message(), QStringLiteral("仿真未停止，不能放弃未保存场景。"));
}

// Who may draw which route: the pair first, then the scene guards, then
// what the network and the draft offer.
void TestWorkspaceDrafts::routeCreationRefusals_data()
{
    // A word read by the test body, which brings the workspace into that state before the tool is
    // asked for.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("row");

    QTest::newRow("ego trajectory") << "scene"
                                    << "ego"
                                    << "trajectory"
                                    << "参与者类型或路径级别无效。"
                                    << "参与者路径创建/失败";
    QTest::newRow("pedestrian link") << "scene"
                                     << "pedestrian"
                                     << "link"
                                     << "参与者类型或路径级别无效。"
                                     << "参与者路径创建/失败";
    // The kind has to match exactly, whereas the level may have blanks and capitals, as the " LANE
    // " of a later row shows.
    QTest::newRow("kind in capitals") << "scene"
                                      << "Motor"
                                      << "lane"
                                      << "参与者类型或路径级别无效。"
                                      << "参与者路径创建/失败";
    // The pair is valid in this row and those after it, so the refusal comes from a later check.
    QTest::newRow("no scene") << "none"
                              << "motor"
                              << "lane"
                              << "请先从左侧选择场景，再使用编辑入口。"
                              << "参与者路径创建/未执行";
    QTest::newRow("run going") << "running"
                               << "motor"
                               << "lane"
                               << "仿真运行或停止处理中不能修改场景结构。"
                               << "参与者路径创建/未执行";
    QTest::newRow("continuous scene") << "continuous"
                                      << "motor"
                                      << "lane"
                                      << "连续场景只编排片段式场景，不能直接创建参与者路径。"
                                      << "";
    // " LANE " gets past the check of the pair and is stopped by the missing pedestrian areas,
    // which shows that the level is cleaned up first.
    QTest::newRow("no pedestrian areas") << "scene"
                                         << "pedestrian"
                                         << " LANE "
                                         << "当前没有可用行人面域，无法创建背景行人路径。"
                                         << "";
    // Rests on the empty pedestrian type list in draftRecord(); the next row does the same with
    // the non-motor types.
    QTest::newRow("no pedestrian types") << "scene"
                                         << "pedestrian"
                                         << "trajectory"
                                         << "当前路网没有车辆类型中的行人类型，不能创建轨迹级行人路径。"
                                         << "";
    QTest::newRow("no non-motor types") << "scene"
                                        << "nonmotor"
                                        << "link"
                                        << "当前路网没有适用于背景非机动车的真实车型，不能创建背景车路径。"
                                        << "";
    // The point already drawn belongs to a motor trajectory, and another tool would throw it away.
    QTest::newRow("points of another kind") << "drawing"
                                            << "nonmotor"
                                            << "lane"
                                            << "正在绘制路径时不能切换参与者或路径级别。"
                                            << "";
}

void TestWorkspaceDrafts::routeCreationRefusals()
{
    QFETCH(QString, setup);
    QFETCH(QString, kind);
    QFETCH(QString, level);
    QFETCH(QString, message);
    QFETCH(QString, row);

    Workspace w;
    if (setup == QLatin1String("scene") || setup == QLatin1String("drawing") || setup == QLatin1String("running"))
        w.selectSceneOne();
    if (setup == QLatin1String("running")) {
        // The draft is closed before the run starts, so the run is the reason for the refusal and
        // not an open draft.
        QVERIFY(w.controller.cancelSceneDraft());
        w.controller.runs().setSimulationState(TrovaAutoStateWords::Run::PreviewRunning);
    }
    if (setup == QLatin1String("continuous")) {
        QVERIFY(w.controller.setContinuousSceneFeatureEnabled(true));
        w.controller.setSceneTypeFilter(QStringLiteral("continuous"));
        w.controller.selectScene(QStringLiteral("continuous:2"));
    }
    if (setup == QLatin1String("drawing")) {
        QVERIFY(w.controller.startParticipantRouteCreation(QStringLiteral("motor"), QStringLiteral("trajectory")));
        w.canvas.appendRouteDraftPoint(1, 2);
    }
    // Kind and level joined in one text; a refusal must leave the armed tool, or the lack of one,
    // as it was.
    const QString toolBefore = w.canvas.routeDraftKind() + w.canvas.routeDraftLevel();
    const int rows = w.rows().size();
    QVERIFY(!w.controller.startParticipantRouteCreation(kind, level));
    QCOMPARE(w.message(), message);
    QCOMPARE(w.rows().size(), rows + (row.isEmpty() ? 0 : 1));
    if (!row.isEmpty())
        QCOMPARE(w.rows().last(), row);
    QCOMPARE(w.canvas.routeDraftKind() + w.canvas.routeDraftLevel(), toolBefore);
}

// The first vehicle type of the draft, the next free number among the
// routes of the kind, the level in the title and hint; the same tool again
// keeps its points.
void TestWorkspaceDrafts::routeCreationNamesAndTypes()
{
    Workspace w;
    // Names chosen for the numbering. Of the motor routes 1 and 7 count, the latter in spite of
    // its blanks; "x" is no number, and 9 belongs to a non-motor route. The next motor name is 7 +
    // 1 = 8, the next ego name 2 + 1 = 3.
    w.answer("scene.draft.begin",
             succeeds(draftRecord(1, false, {named("主车路径2", "ego")},
                                  {named("背景机动车路径1"), named(" 背景机动车路径7 "), named("背景机动车路径x"),
                                   named("背景机动车路径9", "nonmotor")})));
    w.selectSceneOne();
    QCOMPARE(w.canvas.routeDraftName(), QStringLiteral("主车路径3"));
    // An ego route starts without a vehicle type, shown by 0; a motor route takes the first of the
    // draft's list, 5.
    QCOMPARE(w.canvas.routeDraftVehicleTypeCode(), 0);

    // The blank before "Link" and its capital are removed: the canvas reports "link".
    QVERIFY(w.controller.startParticipantRouteCreation(QStringLiteral("motor"), QStringLiteral(" Link")));
    QCOMPARE(w.canvas.routeDraftKind(), QStringLiteral("motor"));
    QCOMPARE(w.canvas.routeDraftLevel(), QStringLiteral("link"));
    QCOMPARE(w.canvas.routeDraftName(), QStringLiteral("背景机动车路径8"));
    QCOMPARE(w.canvas.routeDraftVehicleTypeCode(), 5);
    QCOMPARE(w.canvas.routeDraftTitle(), QStringLiteral("背景机动车道路级路径创建"));
    QCOMPARE(w.message(), QStringLiteral("已进入背景机动车路径创建状态（道路级）。"));
    QCOMPARE(w.lastRow(), QStringLiteral("路径创建模式/完成/已进入背景机动车路径创建状态（道路级）。"));
    QCOMPARE(w.controller.participantSubTab(), QStringLiteral("motor"));
    QCOMPARE(w.controller.rightTab(), QStringLiteral("participants"));

    // With one point placed, asking for the same tool is harmless and keeps it, while changing the
    // participant tab is refused.
    w.canvas.appendRouteDraftPoint(3, 4);
    QVERIFY(w.controller.startParticipantRouteCreation(QStringLiteral("motor"), QStringLiteral("link")));
    QCOMPARE(w.canvas.routeDraftPointCount(), 1);
    w.controller.setParticipantSubTab(QStringLiteral("ego"));
    QCOMPARE(w.message(), QStringLiteral("正在绘制路径时不能切换参与者。"));
    QCOMPARE(w.controller.participantSubTab(), QStringLiteral("motor"));
}

// A vehicle route's points go through the host, which places them; a
// trajectory's are taken as clicked; a refusal adds nothing.
void TestWorkspaceDrafts::pointsArePlacedByTheHost()
{
    Workspace w;
    w.selectSceneOne();
    // Moves x by 0.5 and adds a lane, so that a point placed by the host can be told from the
    // point as clicked.
    w.link.host->handlers.insert("routing.preview", [](const QVariantMap &payload) {
        QVariantList points;
        for (const QVariant &point : payload.value("points").toList()) {
            QVariantMap placed = point.toMap();
            placed.insert("x", placed.value("x").toDouble() + 0.5);
            placed.insert("laneId", 7);
            points << placed;
        }
        return succeeds(
            {{"points", points},
             {"routeGeometry", QVariantList{QVariantMap{{"x", 1}, {"y", 1}}, QVariantMap{{"x", 9}, {"y", 9}}}}});
    });
    // The tool in use is the ego lane tool that the selection of scene 1 armed.
    w.controller.routes().handleCanvasRoutePoint(10, 20);
    QCOMPARE(w.sent(), QStringList{"routing.preview"});
    const QVariantMap sent = w.payload("routing.preview");
    QCOMPARE(sent.value("participantKind"), QVariant("ego"));
    QCOMPARE(sent.value("sceneId"), QVariant("scene:1"));
    QCOMPARE(sent.value("points").toList(),
             (QVariantList{QVariantMap{{"x", 10.0}, {"y", 20.0}, {"desiredSpeedKmh", 0.0}}}));
    // The preview carries no such key, in contrast to the command that creates the route.
    QVERIFY(!sent.contains("deferSnapshotRefresh"));
    QCOMPARE(w.canvas.routeDraftPointCount(), 1);
    QVariantMap added = w.canvas.routeDraftPoints().first().toMap();
    // 10 was clicked and 10.5 came back: the canvas keeps the host's place.
    QCOMPARE(added.value("x").toDouble(), 10.5);
    QCOMPARE(added.value("routeGeometry").toList().size(), 2);

    w.forget();
    w.controller.routes().handleCanvasRoutePoint(30, 20);
    // The first point was sent with speed 0, the one added after it with 30.
    QCOMPARE(w.payload("routing.preview").value("points").toList().last().toMap().value("desiredSpeedKmh"),
             QVariant(30.0));
    QCOMPARE(w.canvas.routeDraftPointCount(), 2);
    // Tells that the host has placed the points of the draft, which is passed on with the payload
    // of the commit.
    QVERIFY(w.canvas.buildRouteCommitPayload("scene:1").value("previewResolved").toBool());

    // The handler is removed so that the fixed answers set from here on are the ones given.
    w.link.host->handlers.remove("routing.preview");
    w.answer("routing.preview", Fails);
    w.controller.routes().handleCanvasRoutePoint(50, 20);
    QCOMPARE(w.canvas.routeDraftPointCount(), 2);
    QCOMPARE(w.lastRow(), QStringLiteral("车辆路径落点核验/未执行/宿主拒绝"));
    // A success that cannot be used: two points are drawn and a third is asked for, so three must
    // come back and not one.
    w.answer("routing.preview", succeeds({{"points", QVariantList{QVariantMap{{"x", 1}, {"y", 1}}}}}));
    w.controller.routes().handleCanvasRoutePoint(50, 20);
    QCOMPARE(w.canvas.routeDraftPointCount(), 2);
    QCOMPARE(w.message(), QStringLiteral("车辆路径落点核验返回了无效结果。"));
    QCOMPARE(w.level(), QStringLiteral("error"));
    // A placed point without a place of its own is no result either.
    const QVariantList placed{QVariantMap{{"x", 1}, {"y", 2}}, QVariantMap{{"x", 30}, {"y", 2}}};
    // Four ways for the last point to be unusable: no y, an x that is text, an x that is infinite,
    // and a value that is no point. The count of three is right in each, so the coordinates alone
    // decide.
    for (const QVariant &last : {QVariant(QVariantMap{{"x", 50}}), QVariant(QVariantMap{{"x", "far"}, {"y", 2}}),
                                 QVariant(QVariantMap{{"x", qInf()}, {"y", 2}}), QVariant(7)}) {
        // Clears the message, else the text of the round before would satisfy the check.
        w.controller.messages().setUserMessage(QString(), QStringLiteral("info"));
        w.answer("routing.preview", succeeds({{"points", QVariantList(placed) << last}}));
        w.controller.routes().handleCanvasRoutePoint(50, 20);
        QCOMPARE(w.canvas.routeDraftPointCount(), 2);
        QCOMPARE(w.message(), QStringLiteral("车辆路径落点核验返回了无效结果。"));
    }

    // Two points are still drawn and would block the change to the motor tool.
    w.canvas.cancelCurrentRouteDrawing();
    QVERIFY(w.controller.startParticipantRouteCreation(QStringLiteral("motor"), QStringLiteral("trajectory")));
    w.forget();
    w.controller.routes().handleCanvasRoutePoint(-4, 8);
    // A trajectory is not tied to lanes, so its point is kept at the clicked -4 without a word to
    // the host.
    QCOMPARE(w.sent(), QStringList());
    QCOMPARE(w.canvas.routeDraftPoints().first().toMap().value("x"), QVariant(-4.0));

    w.controller.routes().handleCanvasRoutePointRejected(QStringLiteral("背景行人路径点必须落在可通行行人面域内"));
    QCOMPARE(w.lastRow(), QStringLiteral("路径点校验/未执行/背景行人路径点必须落在可通行行人面域内"));
}

// The host makes the route; the canvas shows it and is ready for the next
// route of the kind; the draft's change becomes a step of the history.
void TestWorkspaceDrafts::commitOfAVehicleRoute()
{
    Workspace w;
    w.selectSceneOne();
    // Set straight on the canvas, which leaves the preview out of this test and the commit as the
    // first command.
    w.canvas.appendRouteDraftPoint(1, 2);
    w.canvas.appendRouteDraftPoint(40, 2);
    // The answer's "draftDirty" stands in for a whole draft record here and leads to the
    // checkpoint.
    w.answer("routing.create",
             succeeds({{"routingId", 41}, {"routeName", "主车路径1"}, {"waypointCount", 2}, {"draftDirty", true}}));
    // The checkpoint's record contains the new ego route; the next name, 主车路径2, is counted from
    // it.
    w.answer("scene.draft.checkpoint",
             succeeds({{"active", true},
                       {"dirty", false},
                       {"sourceSceneId", 1},
                       {"egos", QVariantList{named("主车路径1", "ego")}},
                       {"history", QVariantMap{{"canUndo", true},
                                               {"undoLabel", "撤销：场景车辆路径创建"},
                                               {"dirtySceneKeys", QStringList{"scene:1"}}}}}));
    QVERIFY(w.controller.commitRouteDraft());
    QCOMPARE(w.sent(), (QStringList{"routing.create", "scene.draft.checkpoint"}));
    const QVariantMap payload = w.payload("routing.create");
    QCOMPARE(payload.value("participantKind"), QVariant("ego"));
    QCOMPARE(payload.value("routeLevel"), QVariant("lane"));
    QCOMPARE(payload.value("routeName"), QVariant("主车路径1"));
    QCOMPARE(payload.value("sceneId"), QVariant("scene:1"));
    QCOMPARE(payload.value("points").toList().size(), 2);
    // The creation and its checkpoint both carry this key, as they are two steps of one action.
    QCOMPARE(payload.value("deferSnapshotRefresh"), QVariant(true));
    QCOMPARE(w.payload("scene.draft.checkpoint"),
             (QVariantMap{{"historyLabel", "场景车辆路径创建"}, {"deferSnapshotRefresh", true}}));
    QCOMPARE(w.message(), QStringLiteral("主车路径“主车路径1”创建成功"));
    QVERIFY(w.rows(true).contains(QStringLiteral("独立路径创建/完成/宿主完成")));
    QCOMPARE(w.controller.autoUndoLabel(), QStringLiteral("撤销：场景车辆路径创建"));
    // The draft is clean after the checkpoint, but the history names the scene as dirty, as its
    // file has not been written.
    QCOMPARE(w.controller.sceneSaveState(), QStringLiteral("SceneDirty"));
    QCOMPARE(w.canvas.highlightedRouteId(), 41);
    // Armed again, with the next name.
    QVERIFY(w.canvas.routeCreationActive());
    // The draft is empty again, so the next route does not begin with the points of this one.
    QCOMPARE(w.canvas.routeDraftPointCount(), 0);
    QCOMPARE(w.canvas.routeDraftName(), QStringLiteral("主车路径2"));
    QVERIFY(hasLogRecord("debug", "scene.continuous-creation", "kind=ego level=lane objectId=41 rearmed=1"));
}

// Each failure keeps the drawn route for another try.
void TestWorkspaceDrafts::commitFailures_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<QVariantMap>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("row");

    // Stopped before the host is asked, hence the empty answer and no row.
    QTest::newRow("one point") << 1 << QVariantMap() << "至少需要两个路径点才能完成创建。"
                               << "";
    QTest::newRow("host refuses") << 2 << Fails << "宿主拒绝"
                                  << "独立路径创建/失败/宿主拒绝";
    // The host calls it a success, but a route needs two waypoints; the answer's content is
    // checked and not just its flag.
    QTest::newRow("one waypoint made") << 2 << succeeds({{"routingId", 41}, {"waypointCount", 1}})
                                       << "车辆路径创建失败，请检查落点和道路连通性后重试。"
                                       << "车辆路径创建/失败/车辆路径创建失败，请检查落点和道路连通性后重试。";
    // Two waypoints but no routing id, so there is no route that could be shown or edited.
    QTest::newRow("no routing made") << 2 << succeeds({{"waypointCount", 2}})
                                     << "车辆路径创建失败，请检查落点和道路连通性后重试。"
                                     << "车辆路径创建/失败/车辆路径创建失败，请检查落点和道路连通性后重试。";
}

void TestWorkspaceDrafts::commitFailures()
{
    QFETCH(int, points);
    QFETCH(QVariantMap, answer);
    QFETCH(QString, message);
    QFETCH(QString, row);

    Workspace w;
    w.selectSceneOne();
    for (int i = 0; i < points; ++i)
        w.canvas.appendRouteDraftPoint(i * 10, 0);
    w.answer("routing.create", answer);
    const int rows = w.rows().size();
    QVERIFY(!w.controller.commitRouteDraft());
    QCOMPARE(w.message(), message);
    QCOMPARE(w.rows().size(), rows + (row.isEmpty() ? 0 : 1));
    if (!row.isEmpty())
        QCOMPARE(w.lastRow(), row);
    // The points must all be there still, so that the user can try again without drawing anew.
    QCOMPARE(w.canvas.routeDraftPointCount(), points);
    // No route was made, so no history step may be recorded.
    QVERIFY(!w.sent().contains("scene.draft.checkpoint"));
}

// A changed draft is committed, a clean one dropped; after the file is
// written a clean draft of the scene is open again, and one snapshot shows
// it all.
void TestWorkspaceDrafts::sceneSave()
{
    Workspace w;
    w.selectSceneOne();
    // Three answers in a row ask for a refresh; the journal below shows that they are gathered
    // into one.
    w.answer("scene.draft.cancel", succeeds({}, true));
    w.answer("file.saveNet", succeeds({}, true));
    w.answer("scene.draft.begin", succeeds(draftRecord(1), true));
    QVERIFY(w.controller.saveCurrentScene());
    // The clean draft is cancelled and not committed, as it has nothing to store; the new draft
    // begins after the file is written.
    QCOMPARE(w.sent(), (QStringList{"scene.draft.cancel", "signal.openPlan", "file.saveNet", "scene.draft.begin",
                                    "signal.openPlan"}));
    // The journal also notes the snapshots, which sent() does not. The filter leaves the scene and
    // file commands with them and shows one single snapshot, after the last command.
    QCOMPARE(w.link.host->journal.filter(QRegularExpression(QStringLiteral("^(snapshot|command:(scene|file))"))),
             (QStringList{"command:scene.draft.cancel", "command:file.saveNet", "command:scene.draft.begin",
                          "snapshot:command"}));
    QCOMPARE(w.payload("file.saveNet"), (QVariantMap{{"recordSceneSaveHistory", true}}));
    QCOMPARE(w.message(), QStringLiteral("场景保存成功"));
    QCOMPARE(w.lastRow(), QStringLiteral("保存场景/完成/Cut-in"));
    QVERIFY(
        hasLogRecord("info", "scene.save", "phase=clean-draft-canceled detail=已有场景空草稿已取消，跳过场景提交。"));
    QVERIFY(hasLogRecord("info", "scene.save",
                         "phase=save-edit-session-restored detail=已恢复当前片段场景的干净编辑草稿。"));
    QVERIFY(w.controller.sceneDraftActive());
    QVERIFY(w.canvas.routeCreationActive());

    w.forget();
    // To get a changed draft, the clean one is cancelled and opened again with a dirty record.
    w.answer("scene.draft.begin", succeeds(draftRecord(1, true)));
    QVERIFY(w.controller.cancelSceneDraft());
    QVERIFY(w.controller.beginEditSelectedScene());
    // The dirty draft is open now; this answer is for the draft that begins after the save, which
    // must be clean.
    w.answer("scene.draft.begin", succeeds(draftRecord(1)));
    w.answer("scene.draft.commit", succeeds({{"sceneId", 1}}));
    w.forget();
    QVERIFY(w.controller.saveCurrentScene());
    // The commit takes the place of the cancel, and the scene's properties are read again before
    // the file is written.
    QCOMPARE(w.sent(), (QStringList{"scene.draft.commit", "editor.read", "file.saveNet", "scene.draft.begin",
                                    "signal.openPlan"}));
    QVERIFY(hasLogRecord("info", "scene.save", "phase=completed detail=场景草稿已提交并写入项目数据库。"));
}

// The counts compare the draft with the draft as it began: a route added
// counts until the draft ends, and a saved scene starts again from zero.
void TestWorkspaceDrafts::changeStatisticsFollowTheDraft()
{
    const auto motorCounts = [](const TrovaAutoWorkspaceController &controller) {
        // Row 1 is the motor row. Picking single values keeps the test independent of further keys
        // in the row.
        const QVariantMap row = controller.sceneChangeStats().at(1).toMap();
        return QVariantList{row.value("label"), row.value("added"), row.value("removed"), row.value("changed")};
    };
    Workspace w;
    w.selectSceneOne();
    QCOMPARE(w.controller.sceneChangeStats().size(), 7);
    QCOMPARE(motorCounts(w.controller), (QVariantList{"背景机动车", 0, 0, 0}));

    QSignalSpy changed(&w.controller, &TrovaAutoWorkspaceController::sceneChangeStatsChanged);
    // One route with an id, so that it can be matched between the draft as it began and as it now
    // is.
    const QVariantList routes{QVariantMap{{"routingId", 4}, {"participantKind", "motor"}, {"name", "背景机动车路径1"}}};
    w.answer("scene.draft.update", succeeds(draftRecord(1, true, {}, routes)));
    w.answer("scene.draft.checkpoint", succeeds(draftRecord(1, false, {}, routes)));
    QVERIFY(w.controller.updateSceneDraft({{"routingId", 4}}));
    QVERIFY(!changed.isEmpty());
    // The checkpoint answered with a clean record, yet the route still counts as added: the
    // comparison is with the draft's beginning, which had none, and not with the last checkpoint.
    QCOMPARE(motorCounts(w.controller), (QVariantList{"背景机动车", 1, 0, 0}));

    // The scene saved: its draft opens again as it now is.
    w.answer("scene.draft.commit", succeeds({{"sceneId", 1}}));
    // The draft opened after the save already holds the route, so it is part of the new beginning
    // and the count returns to 0.
    w.answer("scene.draft.begin", succeeds(draftRecord(1, false, {}, routes)));
    QVERIFY(w.controller.saveCurrentScene());
    QCOMPARE(motorCounts(w.controller), (QVariantList{"背景机动车", 0, 0, 0}));

    // Without a draft a continuous scene shows its three areas unchanged.
    QVERIFY(w.controller.cancelSceneDraft());
    QVERIFY(w.controller.setContinuousSceneFeatureEnabled(true));
    w.controller.setSceneTypeFilter(QStringLiteral("continuous"));
    w.controller.selectScene(QStringLiteral("continuous:2"));
    QCOMPARE(w.controller.selectedSceneId(), QStringLiteral("continuous:2"));
    // A continuous scene's row tells whether its area is modified and has no counts.
    QCOMPARE(w.controller.sceneChangeStats().first().toMap(),
             (QVariantMap{{"label", "运行策略"}, {"modified", false}}));
}

void TestWorkspaceDrafts::sceneSaveFailures_data()
{
    QTest::addColumn<QString>("setup");
    // The word written to the log for the step at which the save stopped; the message goes with
    // it.
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("message");

    QTest::newRow("route being drawn") << "drawing"
                                       << "route-draft-active"
                                       << "正在绘制路径，请先完成或取消绘制后再保存场景。";
    QTest::newRow("no scene") << "none"
                              << "scene-unavailable"
                              << "请先选择或新建一个真实场景，再保存场景。";
    QTest::newRow("run going") << "running"
                               << "scene-edit-locked"
                               << "仿真运行或停止处理中不能保存场景，请先结束当前仿真。";
    QTest::newRow("commit refused") << "commit"
                                    << "commit-failed"
                                    << "宿主拒绝";
    // The commit cannot be taken back by the failed write, so the message says what is already in
    // the project, then the host's reason.
    QTest::newRow("file not written after a commit")
        << "file"
        << "file-save-failed"
        << "场景内容已提交到当前项目，但项目文件写入失败：宿主拒绝 请处理后再次保存。";
}

void TestWorkspaceDrafts::sceneSaveFailures()
{
    QFETCH(QString, setup);
    QFETCH(QString, phase);
    QFETCH(QString, message);

    Workspace w;
    // Left out for "none", so that the save finds no scene selected.
    if (setup != QLatin1String("none"))
        w.selectSceneOne();
    if (setup == QLatin1String("drawing"))
        w.canvas.appendRouteDraftPoint(1, 1);
    if (setup == QLatin1String("running")) {
        QVERIFY(w.controller.cancelSceneDraft());
        w.controller.runs().setSimulationState(TrovaAutoStateWords::Run::PreviewRunning);
    }
    // Both cases need a changed draft, because a clean one would be cancelled and the commit would
    // not be reached.
    if (setup == QLatin1String("commit") || setup == QLatin1String("file")) {
        w.answer("scene.draft.begin", succeeds(draftRecord(1, true)));
        QVERIFY(w.controller.cancelSceneDraft());
        QVERIFY(w.controller.beginEditSelectedScene());
        w.answer("scene.draft.commit", setup == QLatin1String("commit") ? Fails : succeeds({{"sceneId", 1}}));
        // Refused in both cases; after a refused commit it is not reached, as the expected message
        // is the bare refusal and not the one about the file.
        w.answer("file.saveNet", Fails);
    }
    QVERIFY(!w.controller.saveCurrentScene());
    QCOMPARE(w.message(), message);
    // The row repeats the message, and so does the log record: the user and the log are told the
    // same reason.
    QCOMPARE(w.lastRow(), QStringLiteral("场景保存/失败/") + message);
    QVERIFY(hasLogRecord("info", "scene.save", QStringLiteral("phase=%1 detail=%2").arg(phase, message)));
}

// A fragment scene's basic properties go to the host with the scene's key;
// a continuous scene's name is a rename.
void TestWorkspaceDrafts::basicProperties()
{
    Workspace w;
    w.selectSceneOne();
    // The host answers with the properties as stored; the name and the editor data checked below
    // can be taken from them.
    w.answer("editor.saveBasic", succeeds({{"available", true}, {"sceneNameWritable", true}, {"sceneName", "Cut in"}}));
    QVERIFY(w.controller.saveBasicProperties({{"sceneName", "Cut in"}, {"randomSeed", 3}}));
    // The controller adds two entries to the caller's: the scene's key and the name it had before,
    // "Cut-in", beside the new "Cut in".
    QCOMPARE(w.payload("editor.saveBasic"),
             (QVariantMap{
                 {"sceneName", "Cut in"}, {"randomSeed", 3}, {"sceneId", "scene:1"}, {"currentSceneName", "Cut-in"}}));
    QCOMPARE(w.controller.currentSceneName(), QStringLiteral("Cut in"));
    QCOMPARE(w.controller.editorData().value("sceneName"), QVariant("Cut in"));
    QCOMPARE(w.lastRow(), QStringLiteral("基本属性保存/完成/宿主完成"));

    // A single drawn point is enough to hold back the properties; it is cancelled again further
    // down so that another scene can be selected.
    w.canvas.appendRouteDraftPoint(1, 1);
    QVERIFY(!w.controller.saveBasicProperties({}));
    QCOMPARE(w.message(), QStringLiteral("正在绘制路径，请先完成或取消绘制后再保存基本属性。"));
    w.canvas.cancelCurrentRouteDrawing();

    QVERIFY(w.controller.setContinuousSceneFeatureEnabled(true));
    w.controller.setSceneTypeFilter(QStringLiteral("continuous"));
    w.controller.selectScene(QStringLiteral("continuous:2"));
    w.forget();
    QVERIFY(w.controller.saveBasicProperties({{"sceneName", "Late commute"}}));
    // Just the first command is compared: the rename has to come first, and what follows it is
    // checked for one thing, that the fragment scene's save is not among it.
    QCOMPARE(w.sent().first(), QStringLiteral("continuous.rename"));
    QVERIFY(!w.sent().contains("editor.saveBasic"));
}

// Supplies main(); the .moc file has to be included after it because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TestWorkspaceDrafts)
#include "tst_workspacedrafts.moc"
