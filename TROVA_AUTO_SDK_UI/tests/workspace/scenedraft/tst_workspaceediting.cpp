#include "ReferenceProject.h"
#include "TrovaAutoCanvasController.h"

#include <QTemporaryDir>
#include <QtTest>

// End to end through the UI bridge and the reference host window: a scene
// made from nothing, its basic properties changed, an ego route drawn into
// it (a checkpoint), undone and redone, the scene saved, and the project
// reopened with all of it there.

using ReferenceProject::OpenedProject;

class TestWorkspaceEditing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newSceneSurvivesSaveAndReopen();

private:
    QTemporaryDir mDir;
};

void TestWorkspaceEditing::initTestCase()
{
    QVERIFY(mDir.isValid());
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    qApp->setProperty("trovaAutoRuntimeDirectory", mDir.path());
}

void TestWorkspaceEditing::newSceneSurvivesSaveAndReopen()
{
    const QString path = ReferenceProject::sample(mDir.filePath(QStringLiteral("editing.trova")), true);
    QVERIFY(!path.isEmpty());
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetFile::load(path, net));
    const QVector<QPointF> clicks = ReferenceProject::junctionClicks(net);

    {
        OpenedProject project(path);
        TrovaAutoWorkspaceController *workspace = project.workspace();
        TrovaAutoCanvasController *canvas = project.bridge.canvasController();
        QTRY_COMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
        QTRY_VERIFY(workspace->sceneModel()->rowCount() > 0);
        // The network's run settings, before any scene is chosen.
        QVERIFY(workspace->refreshEditorData());
        QCOMPARE(workspace->editorData().value("simulationAccuracy"), QVariant(10));

        QVERIFY2(workspace->beginNewScene(QStringLiteral("Merge"), QStringLiteral("folder:1")),
                 qPrintable(workspace->lastUserMessage()));
        QCOMPARE(workspace->selectedSceneId(), QStringLiteral("scene:6"));
        QVERIFY(workspace->sceneDraftActive());
        QCOMPARE(workspace->sceneSaveState(), QStringLiteral("SceneSaved"));
        QCOMPARE(canvas->routeDraftKind(), QStringLiteral("ego"));

        QVERIFY2(workspace->saveBasicProperties({{"sceneName", "Merge ramp"},
                                                 {"simulationDurationSec", 600},
                                                 {"simulationAccuracy", 20},
                                                 {"simulationMultiplier", 2},
                                                 {"randomSeed", 7}}),
                 qPrintable(workspace->lastUserMessage()));
        QCOMPARE(workspace->currentSceneName(), QStringLiteral("Merge ramp"));
        QCOMPARE(workspace->editorData().value("simulationAccuracy"), QVariant(20));
        QCOMPARE(workspace->autoUndoLabel(), QStringLiteral("撤销：场景基本属性"));

        for (const QPointF &click : qAsConst(clicks))
            emit canvas->routePointRequested(click.x(), click.y());
        emit canvas->routeCommitRequested();
        QCOMPARE(workspace->sceneDraftData().value("egos").toList().size(), 1);
        QCOMPARE(workspace->sceneSaveState(), QStringLiteral("SceneDirty"));
        const QString routeStep = workspace->autoUndoLabel();

        QVERIFY2(workspace->requestAutoHistoryCommand(QStringLiteral("undo")), qPrintable(workspace->lastUserMessage()));
        QVERIFY(workspace->sceneDraftActive());
        QCOMPARE(workspace->sceneDraftData().value("egos").toList().size(), 0);
        QCOMPARE(workspace->autoUndoLabel(), QStringLiteral("撤销：场景基本属性"));
        QVERIFY2(workspace->requestAutoHistoryCommand(QStringLiteral("redo")), qPrintable(workspace->lastUserMessage()));
        QCOMPARE(workspace->sceneDraftData().value("egos").toList().size(), 1);
        QCOMPARE(workspace->autoUndoLabel(), routeStep);

        QVERIFY2(workspace->saveCurrentScene(), qPrintable(workspace->lastUserMessage()));
        QCOMPARE(workspace->sceneSaveState(), QStringLiteral("SceneSaved"));
        QCOMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
        QVERIFY(project.close());
    }

    OpenedProject reopened(path);
    TrovaAutoWorkspaceController *workspace = reopened.workspace();
    QTRY_COMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
    QTRY_VERIFY(workspace->sceneModel()->rowCount() > 0);
    workspace->selectScene(QStringLiteral("scene:6"));
    QCOMPARE(workspace->currentSceneName(), QStringLiteral("Merge ramp"));
    QCOMPARE(workspace->sceneSaveState(), QStringLiteral("SceneSaved"));
    QCOMPARE(workspace->sceneDraftData().value("egos").toList().size(), 1);
    const QVariantMap editor = workspace->editorData();
    QCOMPARE((QVariantList{editor.value("simulationDurationSec"), editor.value("simulationAccuracy"),
                           editor.value("simulationMultiplier"), editor.value("randomSeed")}),
             (QVariantList{600, 20, 2, qint64(7)}));
    QVERIFY(reopened.close());
}

QTEST_MAIN(TestWorkspaceEditing)
#include "tst_workspaceediting.moc"
