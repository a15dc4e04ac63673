/*
 * Feeds a workspace controller hand-made snapshots and project paths and checks what it keeps,
 * empties, logs and signals. Most tests start from OpenProject, whose library is already read:
 * three folders in its list and five rows in the fragment view. A true second argument of
 * snapshot() makes a runtime refresh, and without it the snapshot is a full one that replaces the
 * lists. Steps within a test build on each other, since the log rows of earlier steps stay in the
 * later comparisons.
 */
#include "MessageCapture.h"
#include "OwnRuntimeFolder.h"
#include "WorkspaceFixture.h"

#include <QSignalSpy>
#include <QtTest>

// The workspace controller following the host: the snapshots handed to the
// parts, snapshots that cannot be read, the project switch and the identity
// refresh.

using namespace WorkspaceFixture;

class TestWorkspaceRefresh : public QObject
{
    Q_OBJECT

private slots:
    void refreshSnapshotsLeaveTheLibrary();
    void snapshotTroubleIsReportedOnce();
    void projectSwitchStartsAfresh();
    void projectSwitchTiming();
    void identityRefreshKeepsTheLibrary();

private:
    OwnRuntimeFolder mRuntime;
};

void TestWorkspaceRefresh::refreshSnapshotsLeaveTheLibrary()
{
    OpenProject p;
    QSignalSpy lists(&p.controller, &TrovaAutoWorkspaceController::workspaceSnapshotChanged);
    QSignalSpy summary(&p.controller, &TrovaAutoWorkspaceController::projectSummaryChanged);
    // The map differs from the library in two ways: the emptied folder list must be ignored by a
    // runtime refresh, while the vehicle count of 4 must still reach the summary.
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

    // The same error twice gives one event row; the host's text becomes the summary and the
    // library stays as it was.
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
    // The invalid snapshot clears the lists without rebuilding the tree, so the model still holds
    // its five rows.
    QCOMPARE(rowNames(c.sceneModel()).size(), 5);
    QCOMPARE(c.sceneValidationSummary().value("message").toString(), QStringLiteral("场景核验结果已清空：宿主忙"));

    c.refreshFromWorkspaceSnapshot(snapshot(library()));
    // The newest title comes first. Recovery is logged here because a full snapshot had failed,
    // unlike after the failed refresh above.
    QCOMPARE(eventTitles(c), (QStringList{"快照恢复", "快照异常", "运行快照异常"}));
    // Without an error text from the host the summary falls back to a fixed sentence.
    c.refreshFromWorkspaceSnapshot(snapshot(QVariantMap{{"valid", false}}));
    QCOMPARE(c.projectSummary(), QStringLiteral("只读快照不可用，场景库暂不能生成。"));
}

void TestWorkspaceRefresh::projectSwitchStartsAfresh()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    QVERIFY(c.setContinuousSceneFeatureEnabled(true));
    c.setSceneSearchText(QStringLiteral("cut"));
    c.selectScene(QStringLiteral("scene:1"));
    QVariantMap result = library();
    // Merges a finished result into the library map, so that the switch below has an evaluation to
    // drop.
    result.insert(
        {{"resultProjectSessionToken", 7}, {"resultRunGeneration", 1}, {"runGeneration", 1}, {"resultState", "ready"}});
    c.refreshFromWorkspaceSnapshot(snapshot(result));
    QVERIFY(!c.evaluationResult().isEmpty());

    // The same project again: a fresh start, without the old evaluation result.
    QSignalSpy path(&c, &TrovaAutoWorkspaceController::currentProjectPathChanged);
    c.handleProjectSwitched(QStringLiteral("/projects/net.trova"));
    // The path is the same, so no path change is signalled although the rest starts over.
    QCOMPARE(path.count(), 0);
    QCOMPARE(c.sceneModel()->rowCount(), 0);
    QVERIFY(c.sceneFolderItems().isEmpty());
    QCOMPARE(c.selectedSceneId(), QString());
    QCOMPARE(c.sceneSearchText(), QString());
    QCOMPARE(c.projectSummary(), QStringLiteral("项目已打开，等待只读快照生成场景摘要。"));
    QCOMPARE(c.lastUserMessage(), QStringLiteral("已成功打开路网"));
    QVERIFY(c.evaluationResult().isEmpty());
    // One row from the first opening and one from this switch.
    QCOMPARE(operationTitles(c).count(QStringLiteral("打开路网")), 2);

    // The first full snapshot expands every folder of the shown type only.
    c.refreshFromWorkspaceSnapshot(snapshot(library()));
    // The full snapshot that carried the result added no row, so there is one for each opening.
    QCOMPARE(operationTitles(c).count(QStringLiteral("读取场景库")), 2);
    QCOMPARE(rowNames(c.sceneModel()).size(), 5);
    c.setSceneTypeFilter(QStringLiteral("continuous"));
    // "Commutes" is still closed, so the scene inside it is not listed.
    QCOMPARE(rowNames(c.sceneModel()), (QStringList{"Evening", "Commutes"}));

    // Another project starts afresh too.
    c.handleProjectSwitched(QStringLiteral("/projects/other.trova"));
    QCOMPARE(path.count(), 1);
    QCOMPARE(c.currentProjectName(), QStringLiteral("other.trova"));
    // The switch also puts the filter back from continuous to fragment scenes.
    QCOMPARE(c.sceneTypeFilter(), QStringLiteral("fragment"));
    QVERIFY(c.evaluationResult().isEmpty());
}

void TestWorkspaceRefresh::projectSwitchTiming()
{
    TrovaAutoWorkspaceController controller;
    // No service is set on this controller, so the opening time counts as zero. The name holds a
    // space and non-ASCII characters, which must survive in the path.
    controller.handleProjectSwitched(QStringLiteral("/projects/网络 1.trova"));
    QCOMPARE(lastOperationDetail(controller), QStringLiteral("网络 1.trova，耗时 0.000s"));
    QCOMPARE(controller.currentProjectPath(), QStringLiteral("/projects/网络 1.trova"));
    QCOMPARE(controller.context().normalizedProjectPath(), QStringLiteral("/projects/网络 1.trova"));
    TrovaAutoWorkspaceController fresh;
    QCOMPARE(fresh.context().normalizedProjectPath(), QString());
}

void TestWorkspaceRefresh::identityRefreshKeepsTheLibrary()
{
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    c.selectScene(QStringLiteral("scene:1"));
    // Marked dirty first, so the check below shows that the identity refresh brings the state back
    // to open while the selection and rows stay.
    c.context().markProjectDirty();
    c.handleProjectIdentityRefreshed(QStringLiteral("/projects/renamed.trova"));
    QCOMPARE(c.currentProjectName(), QStringLiteral("renamed.trova"));
    QCOMPARE(c.projectState(), QStringLiteral("ProjectOpen"));
    QCOMPARE(c.selectedSceneId(), QStringLiteral("scene:1"));
    QCOMPARE(c.sceneModel()->rowCount(), 5);
    // A path without a file name is refused and the previous name stays.
    c.handleProjectIdentityRefreshed(QStringLiteral("/projects/"));
    QCOMPARE(c.currentProjectName(), QStringLiteral("renamed.trova"));
}

QTEST_MAIN(TestWorkspaceRefresh)
#include "tst_workspacerefresh.moc"
