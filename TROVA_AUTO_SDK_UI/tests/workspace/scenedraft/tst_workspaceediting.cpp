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
    void changeStatisticsCountWhatTheDraftAdded();
    void newContinuousSceneStaysUnsavedUntilSaved();
    void undoNamesTheStepItUndoes();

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

namespace {

// The sample project (with vehicle types) at a file of the folder, and
// where a route through its junction is clicked; empty when not saved.
QString sampleProject(const QTemporaryDir &dir, const QString &fileName, QVector<QPointF> *clicks = nullptr)
{
    const QString path = ReferenceProject::sample(dir.filePath(fileName), true);
    TROVA_NET::RoadNet net;
    if (path.isEmpty() || !TROVA_NET::RoadNetFile::load(path, net))
        return QString();
    if (clicks)
        *clicks = ReferenceProject::junctionClicks(net);
    return path;
}

// The project is open and its scene library listed.
bool libraryListed(TrovaAutoWorkspaceController *workspace)
{
    return QTest::qWaitFor([workspace] {
        return workspace->projectState() == QLatin1String("ProjectOpen") && workspace->sceneModel()->rowCount() > 0;
    });
}

// The change statistics as "label added/removed/changed" per row.
QStringList statsRows(const TrovaAutoWorkspaceController *workspace)
{
    QStringList rows;
    for (const QVariant &value : workspace->sceneChangeStats()) {
        const QVariantMap row = value.toMap();
        rows << QStringLiteral("%1 %2/%3/%4")
                    .arg(row.value("label").toString(), row.value("added").toString(), row.value("removed").toString(),
                         row.value("changed").toString());
    }
    return rows;
}

// A route of the kind drawn through the points and finished.
void drawRoute(TrovaAutoWorkspaceController *workspace, TrovaAutoCanvasController *canvas, const QString &kind,
               const QVector<QPointF> &clicks)
{
    QVERIFY2(workspace->startParticipantRouteCreation(kind, QStringLiteral("lane")),
             qPrintable(workspace->lastUserMessage()));
    for (const QPointF &click : clicks)
        emit canvas->routePointRequested(click.x(), click.y());
    emit canvas->routeCommitRequested();
}

} // namespace

// One ego route, two background routes and a trigger added to a new scene
// count as added in the statistics of the scene's draft.
void TestWorkspaceEditing::changeStatisticsCountWhatTheDraftAdded()
{
    QVector<QPointF> clicks;
    const QString path = sampleProject(mDir, QStringLiteral("stats.trova"), &clicks);
    QVERIFY(!path.isEmpty());
    OpenedProject project(path);
    TrovaAutoWorkspaceController *workspace = project.workspace();
    TrovaAutoCanvasController *canvas = project.bridge.canvasController();
    QVERIFY(libraryListed(workspace));
    // What a binding to the statistics shows: the value at its last notice.
    QStringList shown;
    QObject::connect(workspace, &TrovaAutoWorkspaceController::sceneChangeStatsChanged, workspace,
                     [&shown, workspace] { shown = statsRows(workspace); });
    QVERIFY2(workspace->beginNewScene(QStringLiteral("Counted"), QString()), qPrintable(workspace->lastUserMessage()));

    drawRoute(workspace, canvas, QStringLiteral("ego"), clicks);
    QTest::qWait(700);
    drawRoute(workspace, canvas, QStringLiteral("motor"), clicks);
    drawRoute(workspace, canvas, QStringLiteral("motor"), clicks);
    QCOMPARE(workspace->sceneDraftData().value("egos").toList().size(), 1);
    QCOMPARE(workspace->sceneDraftData().value("participants").toList().size(), 2);
    QVERIFY2(workspace->activateEditEntry(QStringLiteral("edit-trigger")), qPrintable(workspace->lastUserMessage()));
    QVERIFY2(workspace->createTriggerAtCanvasPoint(clicks.first().x(), clicks.first().y()),
             qPrintable(workspace->lastUserMessage()));

    QTest::qWait(700);
    const QStringList expected{"主车 1/0/0",     "背景机动车 2/0/0", "背景非机动车 0/0/0", "背景行人 0/0/0",
                               "信号灯 0/0/0", "障碍物 0/0/0",     "触发器 1/0/0"};
    QCOMPARE(statsRows(workspace), expected);
    QCOMPARE(shown, expected);

    // Undo and redo close the draft for a moment; what it added still
    // counts.
    QVERIFY2(workspace->requestAutoHistoryCommand(QStringLiteral("undo")), qPrintable(workspace->lastUserMessage()));
    QVERIFY(workspace->sceneDraftActive());
    QStringList undone = expected;
    undone.last() = QStringLiteral("触发器 0/0/0");
    QCOMPARE(statsRows(workspace), undone);
    QVERIFY2(workspace->requestAutoHistoryCommand(QStringLiteral("redo")), qPrintable(workspace->lastUserMessage()));
    QCOMPARE(statsRows(workspace), expected);
    QCOMPARE(shown, expected);
    QVERIFY(project.close());
}

// A new continuous scene is unsaved from its start until "保存场景" writes
// it: a segment added (which takes it into the library) does not make it
// look saved, so the page asks before it is left or the application closes.
void TestWorkspaceEditing::newContinuousSceneStaysUnsavedUntilSaved()
{
    const QString path = sampleProject(mDir, QStringLiteral("chain.trova"));
    QVERIFY(!path.isEmpty());
    qint64 chainId = 0;
    {
        OpenedProject project(path);
        TrovaAutoWorkspaceController *workspace = project.workspace();
        QVERIFY(libraryListed(workspace));
        const int continuousBefore = workspace->continuousSceneItems().size();
        QVERIFY(workspace->setContinuousSceneFeatureEnabled(true));
        workspace->setSceneTypeFilter(QStringLiteral("continuous"));
        QVERIFY2(workspace->beginNewScene(QStringLiteral("Chain"), QString()), qPrintable(workspace->lastUserMessage()));
        QCOMPARE(workspace->sceneSaveState(), QStringLiteral("SceneNew"));

        const QVariantList fragments = workspace->fragmentRevisionItems();
        QVERIFY(!fragments.isEmpty());
        QVERIFY2(workspace->addContinuousDraftSegment(fragments.first().toMap().value("sceneId").toLongLong()),
                 qPrintable(workspace->lastUserMessage()));
        QCOMPARE(workspace->sceneDraftData().value("segments").toList().size(), 1);
        QCOMPARE(workspace->sceneSaveState(), QStringLiteral("SceneDirty"));
        const QString chainKey = workspace->selectedSceneId();
        QVERIFY(chainKey.startsWith(QLatin1String("continuous:")));
        // The page's gate asks before it is left, and before the close.
        QVERIFY(workspace->selectedSceneDirty());
        QTest::qWait(700);
        QCOMPARE(workspace->sceneSaveState(), QStringLiteral("SceneDirty"));
        QCOMPARE(workspace->projectState(), QStringLiteral("ProjectDirty"));

        QVERIFY2(workspace->saveCurrentScene(), qPrintable(workspace->lastUserMessage()));
        QCOMPARE(workspace->sceneSaveState(), QStringLiteral("SceneSaved"));
        QCOMPARE(workspace->continuousSceneItems().size(), continuousBefore + 1);
        chainId = chainKey.mid(int(qstrlen("continuous:"))).toLongLong();
        QVERIFY(project.close());
    }

    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetFile::load(path, net));
    const TROVA_NET::RoadContinuousScene *chain = net.sceneLibrary().continuousScene(chainId);
    QVERIFY(chain);
    QCOMPARE(chain->name, QStringLiteral("Chain"));
    QCOMPARE(chain->segments.size(), 1);
}

namespace {

// The undo tool names the step the host undoes: undone, the host says so by
// the same name, and redone the tool names it again.
void checkUndoName(TrovaAutoWorkspaceController *workspace, const QString &when)
{
    const QString prefix = QStringLiteral("撤销：");
    const QString tool = workspace->autoUndoLabel();
    QVERIFY2(tool.startsWith(prefix), qPrintable(when + ": " + tool));
    QVERIFY2(workspace->requestAutoHistoryCommand(QStringLiteral("undo")), qPrintable(workspace->lastUserMessage()));
    QCOMPARE(workspace->lastUserMessage(), QStringLiteral("已撤销：") + tool.mid(prefix.size()));
    QCOMPARE(workspace->autoRedoLabel(), QStringLiteral("重做：") + tool.mid(prefix.size()));
    QVERIFY2(workspace->requestAutoHistoryCommand(QStringLiteral("redo")), qPrintable(workspace->lastUserMessage()));
    QCOMPARE(workspace->autoUndoLabel(), tool);
}

} // namespace

// Steps of several kinds, undo and redo between them, the periodic
// snapshot and scene switches: the undo tool names what undo takes back.
void TestWorkspaceEditing::undoNamesTheStepItUndoes()
{
    QVector<QPointF> clicks;
    const QString path = sampleProject(mDir, QStringLiteral("undo.trova"), &clicks);
    QVERIFY(!path.isEmpty());
    OpenedProject project(path);
    TrovaAutoWorkspaceController *workspace = project.workspace();
    TrovaAutoCanvasController *canvas = project.bridge.canvasController();
    QVERIFY(libraryListed(workspace));
    // The workspace takes a snapshot every 500 ms: each check comes after one.
    const auto settle = [] { QTest::qWait(700); };

    QVERIFY2(workspace->beginNewScene(QStringLiteral("Undo"), QString()), qPrintable(workspace->lastUserMessage()));
    const QString sceneKey = workspace->selectedSceneId();
    settle();
    checkUndoName(workspace, QStringLiteral("new scene"));
    // Undone, the new scene went, and its selection with it.
    workspace->selectScene(sceneKey);

    drawRoute(workspace, canvas, QStringLiteral("ego"), clicks);
    settle();
    checkUndoName(workspace, QStringLiteral("ego route"));

    QVERIFY2(workspace->saveBasicProperties({{"sceneName", "Undo two"}, {"simulationDurationSec", 300}}),
             qPrintable(workspace->lastUserMessage()));
    settle();
    checkUndoName(workspace, QStringLiteral("basic properties"));

    drawRoute(workspace, canvas, QStringLiteral("motor"), clicks);
    QVERIFY2(workspace->activateEditEntry(QStringLiteral("edit-trigger")), qPrintable(workspace->lastUserMessage()));
    QVERIFY2(workspace->createTriggerAtCanvasPoint(clicks.first().x(), clicks.first().y()),
             qPrintable(workspace->lastUserMessage()));
    settle();
    checkUndoName(workspace, QStringLiteral("trigger"));

    // Two undos in a row, then another scene and back.
    const QString trigger = workspace->autoUndoLabel();
    QVERIFY(workspace->requestAutoHistoryCommand(QStringLiteral("undo")));
    settle();
    checkUndoName(workspace, QStringLiteral("after one undo"));
    QVERIFY(workspace->requestAutoHistoryCommand(QStringLiteral("redo")));
    QCOMPARE(workspace->autoUndoLabel(), trigger);
    QVERIFY2(workspace->saveCurrentScene(), qPrintable(workspace->lastUserMessage()));
    workspace->selectScene(QStringLiteral("scene:1"));
    settle();
    checkUndoName(workspace, QStringLiteral("other scene"));
    workspace->selectScene(sceneKey);
    settle();
    checkUndoName(workspace, QStringLiteral("back again"));

    QVERIFY2(workspace->renameScene(sceneKey, QStringLiteral("Undo three")), qPrintable(workspace->lastUserMessage()));
    settle();
    checkUndoName(workspace, QStringLiteral("rename"));

    // The run settings saved while the scene is selected are the network's:
    // the step is named by them, and the editor data stays the scene's.
    QVERIFY2(workspace->saveSimulationConfiguration({{"simulationAccuracy", 25}}, QString()),
             qPrintable(workspace->lastUserMessage()));
    QCOMPARE(workspace->autoUndoLabel(), QStringLiteral("撤销：仿真运行参数"));
    QCOMPARE(workspace->editorData().value("sceneName"), QVariant(QStringLiteral("Undo three")));
    QCOMPARE(workspace->editorData().value("simulationAccuracy"), QVariant(25));
    settle();
    checkUndoName(workspace, QStringLiteral("run settings"));

    // A model parameter saved is a step of its own, named at once.
    QVERIFY2(ReferenceProject::saveSafeTimeInterval(workspace, QStringLiteral("2.4")),
             qPrintable(workspace->lastUserMessage()));
    checkUndoName(workspace, QStringLiteral("model parameters"));
    QVERIFY(project.close());
}

QTEST_MAIN(TestWorkspaceEditing)
#include "tst_workspaceediting.moc"
