/*
 * Feeds the controller snapshots with and without an autoHistory map and checks how the project
 * state, the selected scene's save state and the undo and redo labels follow. The test is one
 * sequence: scene:1 is selected before the dirty history arrives, and later steps start from the
 * clean state restored in between.
 */
#include "MessageCapture.h"
#include "WorkspaceFixture.h"

#include <QSignalSpy>
#include <QtTest>

// The host's undo history: the project's state and the scene's save state.

using namespace WorkspaceFixture;

class TestSceneHistory : public QObject
{
    Q_OBJECT

private slots:
    void historyDrivesProjectAndSaveState();
};

void TestSceneHistory::historyDrivesProjectAndSaveState()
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
    // The map holds no redo label, so the default text is returned.
    QCOMPARE(c.autoRedoLabel(), QStringLiteral("重做"));

    // A clean history brings the project back, unless a change outside the
    // history is pending.
    c.refreshFromWorkspaceSnapshot(snapshot(library()));
    QCOMPARE(c.projectState(), QStringLiteral("ProjectOpen"));
    QSignalSpy state(&c, &TrovaAutoWorkspaceController::projectStateChanged);
    c.context().markProjectDirty();
    c.context().markProjectDirty();
    // The second mark finds the project already dirty and signals nothing.
    QCOMPARE(state.count(), 1);
    c.refreshFromWorkspaceSnapshot(snapshot(map));
    c.refreshFromWorkspaceSnapshot(snapshot(library()));
    // The same two snapshots ended in ProjectOpen before; now the mark from markProjectDirty
    // outlives the clean history.
    QCOMPARE(c.projectState(), QStringLiteral("ProjectDirty"));
}

QTEST_MAIN(TestSceneHistory)
#include "tst_scenehistory.moc"
