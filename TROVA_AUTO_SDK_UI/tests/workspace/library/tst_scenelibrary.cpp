/*
 * Checks the scene library that the controller builds from host snapshots, from the rows and the
 * tree to selection, filter, search and the queries used for deleting. A test opens a fresh
 * OpenProject; to change the data it edits a copy of library() and passes it to
 * refreshFromWorkspaceSnapshot. rowNames lists the visible tree with two spaces of indent per
 * level, so closed folders and searches show up as missing rows. Continuous scenes sit behind a
 * feature switch, and a running or paused simulation blocks a change of scene or type, so the
 * order of steps within a test matters.
 */
#include "MessageCapture.h"
#include "WorkspaceFixture.h"

#include <QSignalSpy>
#include <QtTest>

// The scene library and the selected scene as the snapshots fill them: the
// rows and the tree, selection and its guards, the type filter, the search,
// folders opened and closed, and the library's queries.

using namespace WorkspaceFixture;

class TestSceneLibrary : public QObject
{
    Q_OBJECT

private slots:
    void libraryRowsFromAFullSnapshot();
    void sceneRowFields();
    void selectScene();
    void selectionGuards();
    void typeFilter();
    void searchText();
    void toggleFolder();
    void folderDeleteInfo();
    void keyLists();
};

void TestSceneLibrary::libraryRowsFromAFullSnapshot()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    QCOMPARE(rowNames(c.sceneModel()),
             (QStringList{"Cut-in", "Junctions", "  Crossing", "  Left turns", "    Left turn"}));
    // The tree has five rows but three scenes: the folders Junctions and Left turns are not
    // counted.
    QCOMPARE(c.sceneSearchTotalCount(), 3);
    QCOMPARE(c.sceneSearchResultCount(), 3);
    QCOMPARE(c.projectSummary(), QStringLiteral("路段 8 / 车道 16 / 连接段 0 / 信号灯 0 / 障碍物 0 / 片段场景 3 / "
                                                "连续场景 2 / 子剧本 0 / 未绑定路径 0 / 运行车辆 0"));
    // Folders of both types are listed here, the two of the fragment tree and one for continuous
    // scenes.
    QCOMPARE(c.sceneFolderItems().size(), 3);
    // The library was read once for this project: elements without an id
    // are not counted.
    QCOMPARE(operationTitles(c).count(QStringLiteral("读取场景库")), 1);
    // Three fragment scenes and two continuous ones; folders do not add to the number.
    QCOMPARE(lastOperationDetail(c), QStringLiteral("5 条场景"));
    c.refreshFromWorkspaceSnapshot(snapshot(library()));
    QCOMPARE(operationTitles(c).count(QStringLiteral("读取场景库")), 1);
}

void TestSceneLibrary::sceneRowFields()
{
    OpenProject p;
    // These are the library's own rows, not the tree's: no folders, fragment scenes at 0 to 2 and
    // continuous scenes at 3 and 4, even though the tree shows fragment scenes alone.
    const QVector<TrovaAutoWorkspaceListItem> &rows = p.controller.library().sceneRows();
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[0].summary, QStringLiteral("1 主车 / 2 背景"));
    QVERIFY(!rows[0].deletable);
    QCOMPARE(rows[0].deleteBlockedReason, QStringLiteral("被连续场景“Morning”引用"));
    QCOMPARE(rows[1].summary, QStringLiteral("1 主车 / 0 背景"));
    // The one fragment scene that no continuous scene uses. The tests for folder deletion and key
    // lists meet it again as scene:2.
    QVERIFY(rows[1].deletable);
    // Used by two continuous scenes, one of them twice: each named once.
    QCOMPARE(rows[2].deleteBlockedReason, QStringLiteral("被连续场景“Morning、Evening”引用"));
    QCOMPARE(rows[3].id, QStringLiteral("continuous:1"));
    QCOMPARE(rows[3].status, QStringLiteral("可运行"));
    QCOMPARE(rows[3].summary, QStringLiteral("2 个片段 / 循环 2 次"));
    QCOMPARE(rows[4].status, QStringLiteral("待修复"));
    QCOMPARE(rows[4].warningLevel, QStringLiteral("error"));

    // Replaces both continuous scenes with one that loops forever, so the summary ends in 无限循环
    // where a counted loop reads 循环 2 次. It is the last row because continuous scenes follow the
    // fragments.
    QVariantMap map = library();
    map["continuousSceneItems"] = QVariantList{QVariantMap{
        {"id", "continuous:5"}, {"name", "Loop"}, {"valid", false}, {"segmentCount", 3}, {"infiniteLoop", true}}};
    p.controller.refreshFromWorkspaceSnapshot(snapshot(map));
    QCOMPARE(p.controller.library().sceneRows().last().summary, QStringLiteral("3 个片段 / 无限循环"));
}

// One sequence on one project: a step starts from the selection and the folder state that the step
// before it left.
void TestSceneLibrary::selectScene()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    QSignalSpy selected(&c, &TrovaAutoWorkspaceController::selectedSceneChanged);
    // Created before the first selection so that its log line is caught.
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
    // Index 1 is scene:2, the selected scene. toList and toMap return copies, so the changed scene
    // must be written back into the list and the list back into the map.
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

    // A new spy, because the first one has already counted signals. The selection is empty by now,
    // so clearing it again is no change.
    QSignalSpy cleared(&c, &TrovaAutoWorkspaceController::selectedSceneChanged);
    c.selectScene(QString());
    QCOMPARE(cleared.count(), 0);
}

// A paused preview blocks a change of scene just as a running one blocks a change of type in
// typeFilter, with the same message and row title.
void TestSceneLibrary::selectionGuards()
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
    // Choosing the current scene is no switch, so it passes the guard: the controls are refreshed
    // once and the normal selection row is logged.
    c.selectScene(QStringLiteral("scene:1"));
    QCOMPARE(controls.count(), 1);
    QCOMPARE(operationTitles(c).last(), QStringLiteral("选择场景"));
}

void TestSceneLibrary::typeFilter()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    MessageCapture messages;
    // Filter names are case-sensitive; the capital F makes this one invalid, which gives a log
    // warning.
    c.setSceneTypeFilter(QStringLiteral("Fragment"));
    QCOMPARE(messages.of(QtWarningMsg), QStringList{"Invalid TROVA DUDA scene type filter: Fragment"});

    // The name is valid, but the feature is off in a newly opened project, so the filter stays on
    // fragment and the user is told where to enable it.
    c.setSceneTypeFilter(QStringLiteral("continuous"));
    QCOMPARE(c.sceneTypeFilter(), QStringLiteral("fragment"));
    QCOMPARE(c.lastUserMessage(), QStringLiteral("请先在软件配置中开启连续式场景。"));

    QVERIFY(c.setContinuousSceneFeatureEnabled(true));
    // Gives the change of filter a selection to drop.
    c.selectScene(QStringLiteral("scene:1"));
    c.setSceneTypeFilter(QStringLiteral("continuous"));
    QCOMPARE(c.sceneTypeFilter(), QStringLiteral("continuous"));
    QCOMPARE(c.rightTab(), QStringLiteral("chain"));
    // A scene of the other type is no longer selected.
    QCOMPARE(c.sceneState(), QStringLiteral("NoScene"));
    // Its folders kept the state they had: closed.
    QCOMPARE(rowNames(c.sceneModel()), (QStringList{"Evening", "Commutes"}));
    // The count covers scenes and not visible rows: Evening and the scene hidden in the closed
    // folder Commutes. The folder itself does not count.
    QCOMPARE(c.sceneSearchTotalCount(), 2);

    // Switching the feature off shows the fragment scenes again.
    QVERIFY(c.setContinuousSceneFeatureEnabled(false));
    QCOMPARE(c.sceneTypeFilter(), QStringLiteral("fragment"));
    QCOMPARE(c.rightTab(), QStringLiteral("participants"));
    // Enabled again so that the refusal below comes from the running simulation and not from the
    // switch.
    QVERIFY(c.setContinuousSceneFeatureEnabled(true));

    QVariantMap running = library();
    running.insert({{"simulationRunning", true}, {"simulationMode", "preview"}});
    c.refreshFromWorkspaceSnapshot(snapshot(running, true));
    c.setSceneTypeFilter(QStringLiteral("continuous"));
    QCOMPARE(c.sceneTypeFilter(), QStringLiteral("fragment"));
    QCOMPARE(c.lastUserMessage(), QStringLiteral("仿真进行中，不能切换场景，请先停止仿真"));
    QCOMPARE(operationTitles(c).last(), QStringLiteral("场景切换阻止"));
}

void TestSceneLibrary::searchText()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    QSignalSpy text(&c, &TrovaAutoWorkspaceController::sceneSearchTextChanged);
    QSignalSpy counts(&c, &TrovaAutoWorkspaceController::sceneSearchCountsChanged);
    c.setSceneSearchText(QStringLiteral("LEFT"));
    // Matching ignores case. The folders above a match stay visible to keep its place in the tree,
    // but the result count of 1 covers the scene alone.
    QCOMPARE(rowNames(c.sceneModel()), (QStringList{"Junctions", "  Left turns", "    Left turn"}));
    QCOMPARE(c.sceneSearchResultCount(), 1);
    QCOMPARE(counts.count(), 1);
    // Setting the same text again emits nothing.
    c.setSceneSearchText(QStringLiteral("LEFT"));
    QCOMPARE(text.count(), 1);
    // The outer spaces are stored, so the text has changed and signals, but matching ignores them:
    // the same three rows and the same counts, hence no counts signal.
    c.setSceneSearchText(QStringLiteral(" LEFT "));
    QCOMPARE(text.count(), 2);
    QCOMPARE(counts.count(), 1);
    QCOMPARE(c.sceneSearchText(), QStringLiteral(" LEFT "));
    QCOMPARE(rowNames(c.sceneModel()).size(), 3);
}

// Watches the model's signals to show that a folder opens and closes by inserting and removing
// rows. A reset would make an attached view discard its state, such as its current item.
void TestSceneLibrary::toggleFolder()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    const QStringList all = rowNames(c.sceneModel());
    QSignalSpy reset(c.sceneModel(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(c.sceneModel(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(c.sceneModel(), &QAbstractItemModel::rowsInserted);
    // A scene key, an empty key and a folder key in the wrong case must leave the model alone.
    for (const QString &key : {QStringLiteral("scene:1"), QString(), QStringLiteral("Folder:1")})
        c.toggleSceneFolder(key);
    QCOMPARE(reset.count() + removed.count() + inserted.count(), 0);

    c.toggleSceneFolder(QStringLiteral("folder:1"));
    QCOMPARE(rowNames(c.sceneModel()), (QStringList{"Cut-in", "Junctions"}));
    QCOMPARE(removed.count(), 1);
    // Arguments 1 and 2 of rowsRemoved are the first and last row. Of the five rows, 2 to 4 go in
    // one removal: Crossing, Left turns and Left turn, the nested folder included.
    QCOMPARE(removed.first().at(1).toInt(), 2);
    QCOMPARE(removed.first().at(2).toInt(), 4);
    c.toggleSceneFolder(QStringLiteral("folder:1"));
    QCOMPARE(rowNames(c.sceneModel()), all);
    // The nested folder comes back open, its scene included, in a single insertion.
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(reset.count(), 0);
}

void TestSceneLibrary::folderDeleteInfo()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    const QVariantMap info = c.sceneFolderDeleteInfo(QStringLiteral("folder:1"));
    QCOMPARE(info.value("valid"), QVariant(true));
    QCOMPARE(info.value("name").toString(), QStringLiteral("Junctions"));
    // The walk goes down into nested folders: scene:2 lies directly in folder:1, scene:3 in
    // folder:2 below it.
    QCOMPARE(info.value("sceneKeys").toStringList(), (QStringList{"scene:2", "scene:3"}));
    QCOMPARE(info.value("deletableSceneKeys").toStringList(), QStringList{"scene:2"});
    // The two scenes split into one deletable and one blocked, since continuous scenes still use
    // scene:3.
    QCOMPARE(info.value("blockedSceneCount").toInt(), 1);
    const QVariantMap blocked = info.value("blockedSceneItems").toList().first().toMap();
    QCOMPARE(blocked.value("sceneKey").toString(), QStringLiteral("scene:3"));
    QCOMPARE(blocked.value("reason").toString(), QStringLiteral("被连续场景“Morning、Evening”引用"));
    // Children come before their parents, so a caller that deletes in this order does not remove a
    // folder while its subfolders remain.
    QCOMPARE(info.value("folderKeysDeepestFirst").toStringList(), (QStringList{"folder:2", "folder:1"}));
    QCOMPARE(info.value("folderCount").toInt(), 2);
    QCOMPARE(info.value("sceneCount").toInt(), 2);
    // Pins the number of fields: adding one to the result or dropping one fails here.
    QCOMPARE(info.size(), 10);

    // Another type's folder, an unknown folder, a scene key: nothing.
    QVERIFY(c.sceneFolderDeleteInfo(QStringLiteral("folder:3")).isEmpty());
    QVERIFY(c.sceneFolderDeleteInfo(QStringLiteral("folder:9")).isEmpty());
    QVERIFY(c.sceneFolderDeleteInfo(QStringLiteral("scene:1")).isEmpty());

    // Folders inside each other end the walk.
    QVariantMap map = library();
    // A names B as its parent and B names A. Without a stop the walk would go round forever; each
    // folder is listed once, the starting one last.
    map["sceneFolderItems"] = QVariantList{folder(1, "A", 2, 0, "fragment"), folder(2, "B", 1, 0, "fragment")};
    c.refreshFromWorkspaceSnapshot(snapshot(map));
    QCOMPARE(c.sceneFolderDeleteInfo(QStringLiteral("folder:1")).value("folderKeysDeepestFirst").toStringList(),
             (QStringList{"folder:2", "folder:1"}));
}

// The key queries read the library and not the visible rows, so neither a search without matches
// nor a closed folder shortens them. Continuous scenes are not in the lists while the filter is on
// fragment.
void TestSceneLibrary::keyLists()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    c.setSceneSearchText(QStringLiteral("nothing matches"));
    c.toggleSceneFolder(QStringLiteral("folder:1"));
    QCOMPARE(c.sceneKeys(), (QVariantList{"scene:1", "scene:2", "scene:3"}));
    QCOMPARE(c.deletableSceneKeys(), QVariantList{"scene:2"});
}

QTEST_MAIN(TestSceneLibrary)
#include "tst_scenelibrary.moc"
