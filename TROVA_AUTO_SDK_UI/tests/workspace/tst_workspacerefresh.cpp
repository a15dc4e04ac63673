#include "MessageCapture.h"
#include "OwnRuntimeFolder.h"
#include "WorkspaceFixture.h"

#include <QSignalSpy>
#include <QtTest>

// The workspace controller following the host: refresh from snapshots, the
// project switch and identity refresh, scene selection, and the scene
// library's queries, search and type filter.

using namespace WorkspaceFixture;

namespace {

QStringList eventTitles(TrovaAutoWorkspaceController &controller)
{
    QAbstractItemModel *events = controller.eventLogModel();
    QStringList titles;
    for (int row = 0; row < events->rowCount(); ++row)
        titles << events->data(events->index(row, 0), Qt::UserRole + 2).toString();
    return titles;
}

QStringList operationTitles(TrovaAutoWorkspaceController &controller)
{
    QAbstractItemModel *log = controller.operationLogModel();
    QStringList titles;
    for (int row = 0; row < log->rowCount(); ++row)
        titles << log->data(log->index(row, 0), Qt::UserRole + 2).toString();
    return titles;
}

QString lastOperationDetail(TrovaAutoWorkspaceController &controller)
{
    QAbstractItemModel *log = controller.operationLogModel();
    return log->data(log->index(log->rowCount() - 1, 0), Qt::UserRole + 5).toString();
}

// A controller with a project open and the sample library refreshed in.
struct OpenProject
{
    OpenProject()
    {
        controller.handleProjectSwitched(QStringLiteral("/projects/net.trova"));
        controller.refreshFromWorkspaceSnapshot(snapshot(library()));
    }
    TrovaAutoWorkspaceController controller;
};

} // namespace

class TestWorkspaceRefresh : public QObject
{
    Q_OBJECT

private slots:
    void libraryRowsFromAFullSnapshot();
    void sceneRowFields();
    void refreshSnapshotsLeaveTheLibrary();
    void snapshotTroubleIsReportedOnce();
    void runStateFromSnapshots_data();
    void runStateFromSnapshots();
    void runResultOfTheCurrentRun();
    void historyDrivesProjectAndSaveState();
    void projectSwitchStartsAfresh();
    void projectSwitchTiming();
    void identityRefreshKeepsTheLibrary();
    void selectScene();
    void selectionGuards();
    void typeFilter();
    void searchText();
    void toggleFolder();
    void folderDeleteInfo();
    void keyLists();

private:
    OwnRuntimeFolder mRuntime;
};

void TestWorkspaceRefresh::libraryRowsFromAFullSnapshot()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    QCOMPARE(rowNames(c.sceneModel()),
             (QStringList{"Cut-in", "Junctions", "  Crossing", "  Left turns", "    Left turn"}));
    QCOMPARE(c.sceneSearchTotalCount(), 3);
    QCOMPARE(c.sceneSearchResultCount(), 3);
    QCOMPARE(c.projectSummary(), QStringLiteral("路段 8 / 车道 16 / 连接段 0 / 信号灯 0 / 障碍物 0 / 片段场景 3 / "
                                                "连续场景 2 / 子剧本 0 / 未绑定路径 0 / 运行车辆 0"));
    QCOMPARE(c.sceneFolderItems().size(), 3);
    // The library was read once for this project: elements without an id
    // are not counted.
    QCOMPARE(operationTitles(c).count(QStringLiteral("读取场景库")), 1);
    QCOMPARE(lastOperationDetail(c), QStringLiteral("5 条场景"));
    c.refreshFromWorkspaceSnapshot(snapshot(library()));
    QCOMPARE(operationTitles(c).count(QStringLiteral("读取场景库")), 1);
}

void TestWorkspaceRefresh::sceneRowFields()
{
    OpenProject p;
    const QVector<TrovaAutoWorkspaceListItem> &rows = p.controller.sceneRows();
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[0].summary, QStringLiteral("1 主车 / 2 背景"));
    QVERIFY(!rows[0].deletable);
    QCOMPARE(rows[0].deleteBlockedReason, QStringLiteral("被连续场景“Morning”引用"));
    QCOMPARE(rows[1].summary, QStringLiteral("1 主车 / 0 背景"));
    QVERIFY(rows[1].deletable);
    // Used by two continuous scenes, one of them twice: each named once.
    QCOMPARE(rows[2].deleteBlockedReason, QStringLiteral("被连续场景“Morning、Evening”引用"));
    QCOMPARE(rows[3].id, QStringLiteral("continuous:1"));
    QCOMPARE(rows[3].status, QStringLiteral("可运行"));
    QCOMPARE(rows[3].summary, QStringLiteral("2 个片段 / 循环 2 次"));
    QCOMPARE(rows[4].status, QStringLiteral("待修复"));
    QCOMPARE(rows[4].warningLevel, QStringLiteral("error"));

    QVariantMap map = library();
    map["continuousSceneItems"] = QVariantList{QVariantMap{
        {"id", "continuous:5"}, {"name", "Loop"}, {"valid", false}, {"segmentCount", 3}, {"infiniteLoop", true}}};
    p.controller.refreshFromWorkspaceSnapshot(snapshot(map));
    QCOMPARE(p.controller.sceneRows().last().summary, QStringLiteral("3 个片段 / 无限循环"));
}

void TestWorkspaceRefresh::refreshSnapshotsLeaveTheLibrary()
{
    OpenProject p;
    QSignalSpy lists(&p.controller, &TrovaAutoWorkspaceController::workspaceSnapshotChanged);
    QSignalSpy summary(&p.controller, &TrovaAutoWorkspaceController::projectSummaryChanged);
    QVariantMap map = library();
    map["sceneFolderItems"] = QVariantList();
    map["vehicleRunningCount"] = 4;
    p.controller.refreshFromWorkspaceSnapshot(snapshot(map, true));
    QCOMPARE(lists.count(), 0);
    QCOMPARE(p.controller.sceneFolderItems().size(), 3);
    QCOMPARE(rowNames(p.controller.sceneModel()).size(), 5);
    QCOMPARE(summary.count(), 1);
    QVERIFY(p.controller.projectSummary().endsWith(QStringLiteral("运行车辆 4")));
}

void TestWorkspaceRefresh::snapshotTroubleIsReportedOnce()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    const QVariantMap broken{{"valid", false}, {"errorText", "宿主忙"}};

    c.refreshFromWorkspaceSnapshot(snapshot(broken, true));
    c.refreshFromWorkspaceSnapshot(snapshot(broken, true));
    QCOMPARE(eventTitles(c), QStringList{"运行快照异常"});
    QCOMPARE(c.projectSummary(), QStringLiteral("宿主忙"));
    QCOMPARE(c.sceneFolderItems().size(), 3);

    // A valid refresh after an invalid refresh: no recovery row, but the
    // error is forgotten.
    c.refreshFromWorkspaceSnapshot(snapshot(library(), true));
    QCOMPARE(eventTitles(c), QStringList{"运行快照异常"});

    // An invalid full snapshot empties the lists but keeps the rows.
    c.refreshFromWorkspaceSnapshot(snapshot(broken));
    c.refreshFromWorkspaceSnapshot(snapshot(broken));
    QCOMPARE(eventTitles(c), (QStringList{"快照异常", "运行快照异常"}));
    QVERIFY(c.sceneFolderItems().isEmpty());
    QCOMPARE(rowNames(c.sceneModel()).size(), 5);
    QCOMPARE(c.sceneValidationSummary().value("message").toString(), QStringLiteral("场景核验结果已清空：宿主忙"));

    c.refreshFromWorkspaceSnapshot(snapshot(library()));
    QCOMPARE(eventTitles(c), (QStringList{"快照恢复", "快照异常", "运行快照异常"}));
    c.refreshFromWorkspaceSnapshot(snapshot(QVariantMap{{"valid", false}}));
    QCOMPARE(c.projectSummary(), QStringLiteral("只读快照不可用，场景库暂不能生成。"));
}

void TestWorkspaceRefresh::runStateFromSnapshots_data()
{
    QTest::addColumn<QVariantMap>("run");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("multiplier");

    QTest::newRow("idle") << QVariantMap{{"simulationMultiplier", 20}} << "SimIdle"
                          << "preview" << 20;
    QTest::newRow("preview running, 3 becomes 2")
        << QVariantMap{{"simulationRunning", true}, {"simulationMode", "preview"}, {"simulationMultiplier", 3}}
        << "PreviewRunning"
        << "preview" << 2;
    QTest::newRow("15 becomes 10, the first of equals")
        << QVariantMap{{"simulationRunning", true}, {"simulationMode", "preview"}, {"simulationMultiplier", 15}}
        << "PreviewRunning"
        << "preview" << 10;
    QTest::newRow("live paused, always 1") << QVariantMap{{"simulationRunning", true},
                                                          {"simulationPaused", true},
                                                          {"simulationMode", "live"},
                                                          {"simulationMultiplier", 5}}
                                           << "LivePaused"
                                           << "live" << 1;
    QTest::newRow("no mode is live") << QVariantMap{{"simulationPaused", true}} << "LivePaused"
                                     << "live" << 1;
}

void TestWorkspaceRefresh::runStateFromSnapshots()
{
    QFETCH(QVariantMap, run);
    QFETCH(QString, state);
    QFETCH(QString, mode);
    QFETCH(int, multiplier);

    OpenProject p;
    QVariantMap map = library();
    map.insert(run);
    p.controller.refreshFromWorkspaceSnapshot(snapshot(map, true));
    QCOMPARE(p.controller.simulationState(), state);
    QCOMPARE(p.controller.simulationMode(), mode);
    QCOMPARE(p.controller.simulationMultiplier(), multiplier);
    QCOMPARE(p.controller.sceneEditLocked(), state != QLatin1String("SimIdle"));
    if (state != QLatin1String("SimIdle")) {
        QCOMPARE(p.controller.rightTab(), QStringLiteral("monitor"));
        QCOMPARE(eventTitles(p.controller), QStringList{"仿真状态"});
    }
}

// The result of the current run becomes the evaluation result, with the
// run's times under the result map's own keys; a result that completes
// between two snapshots is announced within one refresh.
void TestWorkspaceRefresh::runResultOfTheCurrentRun()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    QVariantMap map = library();
    map.insert({{"runGeneration", 3},
                {"resultProjectSessionToken", 7},
                {"resultRunGeneration", 3},
                {"resultContractVersion", 2},
                {"resultState", "ready"},
                {"resultRunId", "run-1"},
                {"resultSimulationStartUtcMs", Q_INT64_C(1700000000000)},
                {"resultSimulationEndUtcMs", Q_INT64_C(1700000060000)},
                {"evaluationSummary", QVariantMap{{"score", 91}}}});
    QSignalSpy calculating(&c, &TrovaAutoWorkspaceController::evaluationCalculatingChanged);
    QSignalSpy completed(&c, &TrovaAutoWorkspaceController::evaluationCompleted);
    c.refreshFromWorkspaceSnapshot(snapshot(map, true));

    const QVariantMap result = c.evaluationResult();
    QCOMPARE(result.value("simulationStartUtcMs").toLongLong(), Q_INT64_C(1700000000000));
    QCOMPARE(result.value("simulationEndUtcMs").toLongLong(), Q_INT64_C(1700000060000));
    QCOMPARE(result.value("runId").toString(), QStringLiteral("run-1"));
    QCOMPARE(result.value("summary").toMap().value("score").toInt(), 91);
    QCOMPARE(result.size(), 15);
    QCOMPARE(completed.count(), 1);
    QCOMPARE(calculating.count(), 2);
    QVERIFY(!c.evaluationCalculating());

    // The same result again is nothing new.
    c.refreshFromWorkspaceSnapshot(snapshot(map, true));
    QCOMPARE(completed.count(), 1);

    // A result of another run is not this one's.
    map["resultRunGeneration"] = 2;
    map["resultRunId"] = "run-0";
    c.refreshFromWorkspaceSnapshot(snapshot(map, true));
    QCOMPARE(c.evaluationResult().value("runId").toString(), QStringLiteral("run-1"));
}

void TestWorkspaceRefresh::historyDrivesProjectAndSaveState()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    QCOMPARE(c.projectState(), QStringLiteral("ProjectOpen"));
    c.selectScene(QStringLiteral("scene:1"));
    QCOMPARE(c.sceneSaveState(), QStringLiteral("SceneSaved"));

    QVariantMap map = library();
    map["autoHistory"] = QVariantMap{
        {"canUndo", true}, {"undoLabel", "场景修改"}, {"dirty", true}, {"dirtySceneKeys", QStringList{"scene:1"}}};
    QSignalSpy history(&c, &TrovaAutoWorkspaceController::autoHistoryChanged);
    c.refreshFromWorkspaceSnapshot(snapshot(map));
    QCOMPARE(history.count(), 1);
    QCOMPARE(c.projectState(), QStringLiteral("ProjectDirty"));
    QVERIFY(c.selectedSceneDirty());
    QCOMPARE(c.sceneSaveState(), QStringLiteral("SceneDirty"));
    QVERIFY(c.autoUndoAvailable());
    QCOMPARE(c.autoUndoLabel(), QStringLiteral("场景修改"));
    QCOMPARE(c.autoRedoLabel(), QStringLiteral("重做"));

    // A clean history brings the project back, unless a change outside the
    // history is pending.
    c.refreshFromWorkspaceSnapshot(snapshot(library()));
    QCOMPARE(c.projectState(), QStringLiteral("ProjectOpen"));
    QSignalSpy state(&c, &TrovaAutoWorkspaceController::projectStateChanged);
    c.markProjectDirty();
    c.markProjectDirty();
    QCOMPARE(state.count(), 1);
    c.refreshFromWorkspaceSnapshot(snapshot(map));
    c.refreshFromWorkspaceSnapshot(snapshot(library()));
    QCOMPARE(c.projectState(), QStringLiteral("ProjectDirty"));
}

void TestWorkspaceRefresh::projectSwitchStartsAfresh()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    QVERIFY(c.setContinuousSceneFeatureEnabled(true));
    c.setSceneSearchText(QStringLiteral("cut"));
    c.selectScene(QStringLiteral("scene:1"));
    QVariantMap result = library();
    result.insert(
        {{"resultProjectSessionToken", 7}, {"resultRunGeneration", 1}, {"runGeneration", 1}, {"resultState", "ready"}});
    c.refreshFromWorkspaceSnapshot(snapshot(result));
    QVERIFY(!c.evaluationResult().isEmpty());

    // The same project again: a fresh start that keeps the evaluation result.
    QSignalSpy path(&c, &TrovaAutoWorkspaceController::currentProjectPathChanged);
    c.handleProjectSwitched(QStringLiteral("/projects/net.trova"));
    QCOMPARE(path.count(), 0);
    QCOMPARE(c.sceneModel()->rowCount(), 0);
    QVERIFY(c.sceneFolderItems().isEmpty());
    QCOMPARE(c.selectedSceneId(), QString());
    QCOMPARE(c.sceneSearchText(), QString());
    QCOMPARE(c.projectSummary(), QStringLiteral("项目已打开，等待只读快照生成场景摘要。"));
    QCOMPARE(c.lastUserMessage(), QStringLiteral("已成功打开路网"));
    QVERIFY(!c.evaluationResult().isEmpty());
    QCOMPARE(operationTitles(c).count(QStringLiteral("打开路网")), 2);

    // The first full snapshot expands every folder of the shown type only.
    c.refreshFromWorkspaceSnapshot(snapshot(library()));
    QCOMPARE(operationTitles(c).count(QStringLiteral("读取场景库")), 2);
    QCOMPARE(rowNames(c.sceneModel()).size(), 5);
    c.setSceneTypeFilter(QStringLiteral("continuous"));
    QCOMPARE(rowNames(c.sceneModel()), (QStringList{"Evening", "Commutes"}));

    // Another project forgets the evaluation result.
    c.handleProjectSwitched(QStringLiteral("/projects/other.trova"));
    QCOMPARE(path.count(), 1);
    QCOMPARE(c.currentProjectName(), QStringLiteral("other.trova"));
    QCOMPARE(c.sceneTypeFilter(), QStringLiteral("fragment"));
    QVERIFY(c.evaluationResult().isEmpty());
}

void TestWorkspaceRefresh::projectSwitchTiming()
{
    TrovaAutoWorkspaceController controller;
    controller.handleProjectSwitched(QStringLiteral("/projects/网络 1.trova"));
    QCOMPARE(lastOperationDetail(controller), QStringLiteral("网络 1.trova，耗时 0.000s"));
    QCOMPARE(controller.currentProjectPath(), QStringLiteral("/projects/网络 1.trova"));
    QCOMPARE(controller.normalizedProjectPath(), QStringLiteral("/projects/网络 1.trova"));
    TrovaAutoWorkspaceController fresh;
    QCOMPARE(fresh.normalizedProjectPath(), QString());
}

void TestWorkspaceRefresh::identityRefreshKeepsTheLibrary()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    c.selectScene(QStringLiteral("scene:1"));
    c.markProjectDirty();
    c.handleProjectIdentityRefreshed(QStringLiteral("/projects/renamed.trova"));
    QCOMPARE(c.currentProjectName(), QStringLiteral("renamed.trova"));
    QCOMPARE(c.projectState(), QStringLiteral("ProjectOpen"));
    QCOMPARE(c.selectedSceneId(), QStringLiteral("scene:1"));
    QCOMPARE(c.sceneModel()->rowCount(), 5);
    c.handleProjectIdentityRefreshed(QStringLiteral("/projects/"));
    QCOMPARE(c.currentProjectName(), QStringLiteral("renamed.trova"));
}

void TestWorkspaceRefresh::selectScene()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    QSignalSpy selected(&c, &TrovaAutoWorkspaceController::selectedSceneChanged);
    MessageCapture messages;
    c.selectScene(QStringLiteral("scene:2"));
    QCOMPARE(c.selectedSceneId(), QStringLiteral("scene:2"));
    QCOMPARE(c.currentSceneName(), QStringLiteral("Crossing"));
    QCOMPARE(c.sceneState(), QStringLiteral("FragmentSceneSelected"));
    QCOMPARE(c.currentSceneType(), QStringLiteral("fragment"));
    QCOMPARE(c.rightTab(), QStringLiteral("participants"));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(operationTitles(c).last(), QStringLiteral("选择场景"));
    QCOMPARE(messages.of(QtInfoMsg, "TROVA DUDA scene selected for simulation:"),
             QStringList{"TROVA DUDA scene selected for simulation: scene:2 FragmentSceneSelected startEnabled=true"});

    // A folder key toggles the folder and keeps the selection.
    c.selectScene(QStringLiteral("folder:2"));
    QCOMPARE(rowNames(c.sceneModel()), (QStringList{"Cut-in", "Junctions", "  Crossing", "  Left turns"}));
    QCOMPARE(c.selectedSceneId(), QStringLiteral("scene:2"));

    // A scene in a collapsed folder has no row to select.
    c.selectScene(QStringLiteral("scene:3"));
    QCOMPARE(c.selectedSceneId(), QStringLiteral("scene:2"));
    QCOMPARE(messages.of(QtWarningMsg), QStringList{"TROVA DUDA scene selection not found: scene:3"});

    // The tree follows a renamed scene; a scene that is gone is unselected.
    QVariantMap map = library();
    QVariantList fragments = map["fragmentSceneItems"].toList();
    QVariantMap renamed = fragments[1].toMap();
    renamed["name"] = "Zebra crossing";
    fragments[1] = renamed;
    map["fragmentSceneItems"] = fragments;
    c.refreshFromWorkspaceSnapshot(snapshot(map));
    QCOMPARE(c.currentSceneName(), QStringLiteral("Zebra crossing"));
    fragments.removeAt(1);
    map["fragmentSceneItems"] = fragments;
    c.refreshFromWorkspaceSnapshot(snapshot(map));
    QCOMPARE(c.sceneState(), QStringLiteral("NoScene"));

    QSignalSpy cleared(&c, &TrovaAutoWorkspaceController::selectedSceneChanged);
    c.selectScene(QString());
    QCOMPARE(cleared.count(), 0);
}

void TestWorkspaceRefresh::selectionGuards()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    c.selectScene(QStringLiteral("scene:1"));
    QVariantMap paused = library();
    paused.insert({{"simulationPaused", true}, {"simulationMode", "preview"}});
    c.refreshFromWorkspaceSnapshot(snapshot(paused, true));
    QCOMPARE(c.simulationState(), QStringLiteral("PreviewPaused"));

    c.selectScene(QStringLiteral("scene:2"));
    QCOMPARE(c.selectedSceneId(), QStringLiteral("scene:1"));
    QCOMPARE(c.lastUserMessage(), QStringLiteral("仿真进行中，不能切换场景，请先停止仿真"));
    QCOMPARE(operationTitles(c).last(), QStringLiteral("场景切换阻止"));

    // The selected scene itself is selected again while editing is locked.
    QSignalSpy controls(&c, &TrovaAutoWorkspaceController::simulationControlsChanged);
    c.selectScene(QStringLiteral("scene:1"));
    QCOMPARE(controls.count(), 1);
    QCOMPARE(operationTitles(c).last(), QStringLiteral("选择场景"));
}

void TestWorkspaceRefresh::typeFilter()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    MessageCapture messages;
    c.setSceneTypeFilter(QStringLiteral("Fragment"));
    QCOMPARE(messages.of(QtWarningMsg), QStringList{"Invalid TROVA DUDA scene type filter: Fragment"});

    c.setSceneTypeFilter(QStringLiteral("continuous"));
    QCOMPARE(c.sceneTypeFilter(), QStringLiteral("fragment"));
    QCOMPARE(c.lastUserMessage(), QStringLiteral("请先在软件配置中开启连续式场景。"));

    QVERIFY(c.setContinuousSceneFeatureEnabled(true));
    c.selectScene(QStringLiteral("scene:1"));
    c.setSceneTypeFilter(QStringLiteral("continuous"));
    QCOMPARE(c.sceneTypeFilter(), QStringLiteral("continuous"));
    QCOMPARE(c.rightTab(), QStringLiteral("chain"));
    // A scene of the other type is no longer selected.
    QCOMPARE(c.sceneState(), QStringLiteral("NoScene"));
    // Its folders kept the state they had: closed.
    QCOMPARE(rowNames(c.sceneModel()), (QStringList{"Evening", "Commutes"}));
    QCOMPARE(c.sceneSearchTotalCount(), 2);

    // Switching the feature off shows the fragment scenes again.
    QVERIFY(c.setContinuousSceneFeatureEnabled(false));
    QCOMPARE(c.sceneTypeFilter(), QStringLiteral("fragment"));
    QCOMPARE(c.rightTab(), QStringLiteral("participants"));
    QVERIFY(c.setContinuousSceneFeatureEnabled(true));

    QVariantMap running = library();
    running.insert({{"simulationRunning", true}, {"simulationMode", "preview"}});
    c.refreshFromWorkspaceSnapshot(snapshot(running, true));
    c.setSceneTypeFilter(QStringLiteral("continuous"));
    QCOMPARE(c.sceneTypeFilter(), QStringLiteral("fragment"));
    QCOMPARE(c.lastUserMessage(), QStringLiteral("仿真进行中，不能切换场景，请先停止仿真"));
    QCOMPARE(operationTitles(c).last(), QStringLiteral("场景切换阻止"));
}

void TestWorkspaceRefresh::searchText()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    QSignalSpy text(&c, &TrovaAutoWorkspaceController::sceneSearchTextChanged);
    QSignalSpy counts(&c, &TrovaAutoWorkspaceController::sceneSearchCountsChanged);
    c.setSceneSearchText(QStringLiteral("LEFT"));
    QCOMPARE(rowNames(c.sceneModel()), (QStringList{"Junctions", "  Left turns", "    Left turn"}));
    QCOMPARE(c.sceneSearchResultCount(), 1);
    QCOMPARE(counts.count(), 1);
    c.setSceneSearchText(QStringLiteral("LEFT"));
    QCOMPARE(text.count(), 1);
    c.setSceneSearchText(QStringLiteral(" LEFT "));
    QCOMPARE(text.count(), 2);
    QCOMPARE(counts.count(), 1);
    QCOMPARE(c.sceneSearchText(), QStringLiteral(" LEFT "));
    QCOMPARE(rowNames(c.sceneModel()).size(), 3);
}

void TestWorkspaceRefresh::toggleFolder()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    const QStringList all = rowNames(c.sceneModel());
    QSignalSpy reset(c.sceneModel(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(c.sceneModel(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(c.sceneModel(), &QAbstractItemModel::rowsInserted);
    for (const QString &key : {QStringLiteral("scene:1"), QString(), QStringLiteral("Folder:1")})
        c.toggleSceneFolder(key);
    QCOMPARE(reset.count() + removed.count() + inserted.count(), 0);

    c.toggleSceneFolder(QStringLiteral("folder:1"));
    QCOMPARE(rowNames(c.sceneModel()), (QStringList{"Cut-in", "Junctions"}));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().at(1).toInt(), 2);
    QCOMPARE(removed.first().at(2).toInt(), 4);
    c.toggleSceneFolder(QStringLiteral("folder:1"));
    QCOMPARE(rowNames(c.sceneModel()), all);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(reset.count(), 0);
}

void TestWorkspaceRefresh::folderDeleteInfo()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    const QVariantMap info = c.sceneFolderDeleteInfo(QStringLiteral("folder:1"));
    QCOMPARE(info.value("valid"), QVariant(true));
    QCOMPARE(info.value("name").toString(), QStringLiteral("Junctions"));
    QCOMPARE(info.value("sceneKeys").toStringList(), (QStringList{"scene:2", "scene:3"}));
    QCOMPARE(info.value("deletableSceneKeys").toStringList(), QStringList{"scene:2"});
    QCOMPARE(info.value("blockedSceneCount").toInt(), 1);
    const QVariantMap blocked = info.value("blockedSceneItems").toList().first().toMap();
    QCOMPARE(blocked.value("sceneKey").toString(), QStringLiteral("scene:3"));
    QCOMPARE(blocked.value("reason").toString(), QStringLiteral("被连续场景“Morning、Evening”引用"));
    QCOMPARE(info.value("folderKeysDeepestFirst").toStringList(), (QStringList{"folder:2", "folder:1"}));
    QCOMPARE(info.value("folderCount").toInt(), 2);
    QCOMPARE(info.value("sceneCount").toInt(), 2);
    QCOMPARE(info.size(), 10);

    // Another type's folder, an unknown folder, a scene key: nothing.
    QVERIFY(c.sceneFolderDeleteInfo(QStringLiteral("folder:3")).isEmpty());
    QVERIFY(c.sceneFolderDeleteInfo(QStringLiteral("folder:9")).isEmpty());
    QVERIFY(c.sceneFolderDeleteInfo(QStringLiteral("scene:1")).isEmpty());

    // Folders inside each other end the walk.
    QVariantMap map = library();
    map["sceneFolderItems"] = QVariantList{folder(1, "A", 2, 0, "fragment"), folder(2, "B", 1, 0, "fragment")};
    c.refreshFromWorkspaceSnapshot(snapshot(map));
    QCOMPARE(c.sceneFolderDeleteInfo(QStringLiteral("folder:1")).value("folderKeysDeepestFirst").toStringList(),
             (QStringList{"folder:2", "folder:1"}));
}

void TestWorkspaceRefresh::keyLists()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    c.setSceneSearchText(QStringLiteral("nothing matches"));
    c.toggleSceneFolder(QStringLiteral("folder:1"));
    QCOMPARE(c.sceneKeys(), (QVariantList{"scene:1", "scene:2", "scene:3"}));
    QCOMPARE(c.deletableSceneKeys(), QVariantList{"scene:2"});
}

QTEST_MAIN(TestWorkspaceRefresh)
#include "tst_workspacerefresh.moc"
