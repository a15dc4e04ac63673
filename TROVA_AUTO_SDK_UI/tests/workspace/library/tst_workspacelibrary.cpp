/*
 * Drives the bridge, a host window and a project file together, so a check here covers the whole
 * path from a workspace call to the file on disk and back into the scene list. Each test makes its
 * own sample in one shared temporary folder, waits until the project is open and its data has
 * arrived, and then acts on the workspace controller. Opening finishes while events run, so an
 * edit placed before those waits would meet a library that is not there yet. Results are read from
 * the running workspace and, where storage matters, by loading the file again without the UI.
 */
#include "ReferenceProject.h"
#include "TrovaAutoCanvasController.h"
#include "WorkspaceFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// End to end: a network with a scene library in its .trova file, opened as
// the product opens a project given on the command line, through the UI
// bridge and the reference host window, reaches the workspace's scene
// library; the workspace's changes of the library, and a route drawn in a
// scene, are in the file after a save, and a reopened project shows them.

using namespace WorkspaceFixture;

using ReferenceProject::OpenedProject;

// The tests share nothing but the temporary folder, so each can run alone as long as its sample
// has a file name of its own.
class TestWorkspaceLibrary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openedLibraryFillsTheModel();
    void changesSurviveSaveAndReopen();
    void drawnRouteSurvivesSaveAndReopen();
    void refusedChangeLeavesNoStep();

private:
    // The folders, placements and scenes of the workspace's library.
    static QVariantList libraryOf(TrovaAutoWorkspaceController *workspace);
    QString sampleProject(const QString &name, bool withTypes = false);

    // Holds the samples and the logs, and is removed from disk with the test object, after the
    // last test.
    QTemporaryDir mDir;
};

void TestWorkspaceLibrary::initTestCase()
{
    // Both settings are made here because Qt Test runs this slot first, so a project opened by a
    // test finds them in place.
    QVERIFY(mDir.isValid());
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    qApp->setProperty("trovaAutoRuntimeDirectory", mDir.path());
}

// Callers take an empty path as a failed sample and stop there. They pass different names, since a
// repeated name would point at a file that another test has changed or replaced by a folder.
QString TestWorkspaceLibrary::sampleProject(const QString &name, bool withTypes)
{
    return ReferenceProject::sample(mDir.filePath(name), withTypes);
}

// Nests the four lists in one value, so a single comparison covers folders, placements and both
// kinds of scene.
QVariantList TestWorkspaceLibrary::libraryOf(TrovaAutoWorkspaceController *workspace)
{
    return {workspace->sceneFolderItems(), workspace->scenePlacementItems(), workspace->fragmentSceneItems(),
            workspace->continuousSceneItems()};
}

// Opens the sample by start arguments instead of the OpenedProject helper, then reads the rows
// under the fragment and the continuous filter. The row names show nesting as two spaces a level,
// so "    Unprotected left turn" lies two folders deep.
void TestWorkspaceLibrary::openedLibraryFillsTheModel()
{
    const QString path = sampleProject(QStringLiteral("library.trova"));
    QVERIFY(!path.isEmpty());

    // A guarded pointer, since the host goes away with the bridge: it turns null by itself, and
    // the last check asks for just that.
    QPointer<QWidget> host = classFactoryWithConfig(R"({"__trovaauto_compat_host":true})");
    QVERIFY(host);
    // Declared outside the block, so the window outlives the bridge that is given its address.
    TrovaAutoShellWindow shell;
    {
        TrovaAutoUiBridge bridge(nullptr, host);
        bridge.setShellWindow(&shell);
        TrovaAutoWorkspaceController *workspace = bridge.workspaceController();
        // The first argument stands in the place of the program's name, as on a command line; the
        // path is the second.
        bridge.setStartupArguments({QStringLiteral("TROVA DUDA"), path});

        QTRY_COMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
        QTRY_VERIFY(workspace->sceneModel()->rowCount() > 0);
        QCOMPARE(workspace->currentProjectName(), QStringLiteral("library.trova"));
        QCOMPARE(rowNames(workspace->sceneModel()),
                 (QStringList{"Cut-in", "Emergency brake", "Junctions", "  Pedestrian crossing", "  Left turns",
                              "    Left turn with oncoming traffic", "    Unprotected left turn"}));
        // Counts scenes and not rows: the seven rows above are five scenes and two folders.
        QCOMPARE(workspace->sceneSearchTotalCount(), 5);
        // The two continuous scenes are in the summary although the list shows fragments alone.
        QVERIFY(workspace->projectSummary().contains(QStringLiteral("片段场景 5 / 连续场景 2")));

        QVERIFY(workspace->setContinuousSceneFeatureEnabled(true));
        workspace->setSceneTypeFilter(QStringLiteral("continuous"));
        // Folder 3 is "Commutes"; after the toggle its scene has to be in the list beneath it.
        workspace->toggleSceneFolder(QStringLiteral("folder:3"));
        QCOMPARE(rowNames(workspace->sceneModel()),
                 (QStringList{"Endless city loop", "Commutes", "  Morning commute"}));
        // Refers to the workspace's own rows, so it is used up before the next change of filter,
        // which may rebuild them and leave the iterator dangling.
        const QVector<TrovaAutoWorkspaceListItem> &rows = workspace->library().sceneRows();
        const auto morning = std::find_if(rows.cbegin(), rows.cend(),
                                          [](const auto &row) { return row.id == QLatin1String("continuous:1"); });
        QVERIFY(morning != rows.cend());
        QCOMPARE(morning->summary, QStringLiteral("2 个片段 / 循环 2 次"));

        // A fragment that continuous scenes use cannot be removed.
        workspace->setSceneTypeFilter(QStringLiteral("fragment"));
        // The continuous scenes of the sample run 1, 3 and 4, so of the fragments 1 to 5 just 2
        // and 5 are left.
        QCOMPARE(workspace->deletableSceneKeys(), (QVariantList{"scene:2", "scene:5"}));
        workspace->selectScene(QStringLiteral("scene:4"));
        QCOMPARE(workspace->currentSceneName(), QStringLiteral("Left turn with oncoming traffic"));
        bridge.clearShutdownCaches();
        QVERIFY(bridge.shutdown());
    }
    QVERIFY(host.isNull());
}

// The sample library: fragment folders 1 "Junctions" (root) and 2 "Left
// turns" (in 1); fragment scenes 1 "Cut-in" and 2 "Emergency brake" (root),
// 3 "Pedestrian crossing" (in 1), 4 and 5 (in 2); continuous scenes run 1, 3
// and 4.
void TestWorkspaceLibrary::changesSurviveSaveAndReopen()
{
    // The calls below rely on the ids that new items get after the sample's three folders:
    // "Merges" becomes folder 4, the copy of folder 2 becomes folder 5 and "Temp" becomes folder
    // 6. Another creation put in between would shift the later ids.
    const QString path = sampleProject(QStringLiteral("changes.trova"));
    QVERIFY(!path.isEmpty());
    // Loads the file from disk at each call, so the answer does not depend on what the workspace
    // holds in memory. A file that fails to load counts as not having the scene.
    const auto fileHas = [&path](const QString &sceneName) {
        TROVA_NET::RoadNet net;
        if (!TROVA_NET::RoadNetFile::load(path, net))
            return false;
        const QVector<TROVA_NET::RoadFragmentScene> scenes = net.sceneLibrary().fragmentScenes();
        return std::any_of(scenes.cbegin(), scenes.cend(), [&](const auto &scene) { return scene.name == sceneName; });
    };

    // Filled in the first session and compared in the second, so it has to outlive the block.
    QVariantList library;
    {
        OpenedProject project(path);
        QVERIFY(project.host);
        TrovaAutoWorkspaceController *workspace = project.workspace();
        QTRY_COMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
        QTRY_VERIFY(workspace->sceneModel()->rowCount() > 0);

        QVERIFY(workspace->createSceneFolder(QStringLiteral(" Merges "), QString()));
        QVERIFY(workspace->renameSceneFolder(QStringLiteral("folder:4"), QStringLiteral("Highway merges")));
        QVERIFY(workspace->moveSceneFolder(QStringLiteral("folder:2"), QStringLiteral("folder:4"), 0));
        QVERIFY(workspace->moveSceneToFolder(QStringLiteral("scene:2"), QStringLiteral("folder:4"), 0));
        // The copy of scene 1 goes into folder 1, while the copy of folder 2 appears beside its
        // original in folder 4. Folder 2 holds scenes 4 and 5, so its copy brings two new scenes,
        // and the call makes three scenes and one folder in all.
        QVERIFY(workspace->duplicateSceneLibraryItems({"scene:1"}, {"folder:2"}, QStringLiteral("folder:1")));
        QVERIFY(workspace->renameScene(QStringLiteral("scene:3"), QStringLiteral("Zebra crossing")));
        // Each change is in the file at once.
        QVERIFY(fileHas(QStringLiteral("Zebra crossing")));
        QVERIFY(workspace->createSceneFolder(QStringLiteral("Temp"), QStringLiteral("folder:1")));
        // The folder is still empty, so this removal takes no scene along.
        QVERIFY(workspace->removeSceneFolder(QStringLiteral("folder:6")));
        QCOMPARE(workspace->lastUserMessage(), QStringLiteral("“Temp”文件夹删除成功"));
        // Scene 5 and the two copied scenes inside folder 5 make the three scenes of the message
        // below.
        QVERIFY2(workspace->removeSceneLibraryItems({"scene:5"},
                                                    {QVariantMap{{"folderKey", "folder:5"}, {"scope", "withScenes"}}}),
                 qPrintable(workspace->lastUserMessage()));
        QCOMPARE(workspace->lastUserMessage(), QStringLiteral("已删除 3 个场景、1 个文件夹。"));
        QVERIFY(!fileHas(QStringLiteral("Unprotected left turn")));
        // Brings the contents of folder 4 into the list, where scene 5 would otherwise stand last
        // under "Left turns".
        workspace->toggleSceneFolder(QStringLiteral("folder:4"));
        const QStringList removed = rowNames(workspace->sceneModel());
        // Within a folder, scenes stand before subfolders: "Emergency brake" precedes "Left turns"
        // although the folder was moved in first.
        QCOMPARE(removed, (QStringList{"Cut-in", "Junctions", "  Zebra crossing", "  Cut-in 副本", "Highway merges",
                                       "  Emergency brake", "  Left turns", "    Left turn with oncoming traffic"}));

        // One undo takes the whole batch back; the save writes it.
        const TrovaAutoWorkspaceCommandResult undo =
            project.bridge.projectOpenService()->runWorkspaceCommand(QStringLiteral("history.undo"), {});
        QVERIFY2(undo.success, qPrintable(undo.message));
        QCOMPARE(undo.message, QStringLiteral("已撤销：批量删除场景与文件夹"));
        QVERIFY(rowNames(workspace->sceneModel()) != removed);
        // Unlike the edits above, the undo leaves the project dirty, so the test saves before it
        // looks into the file again.
        QCOMPARE(workspace->projectState(), QStringLiteral("ProjectDirty"));
        QVERIFY(workspace->requestFileCommand(QStringLiteral("saveNet")));
        QCOMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
        QVERIFY(fileHas(QStringLiteral("Unprotected left turn")));

        library = libraryOf(workspace);
        QVERIFY(project.close());
    }

    OpenedProject reopened(path);
    TrovaAutoWorkspaceController *workspace = reopened.workspace();
    QTRY_COMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
    QTRY_VERIFY(workspace->sceneModel()->rowCount() > 0);
    // Compares the stored lists first and then the order and nesting that the user sees. The last
    // three rows are folder 5 with its two scenes, brought back by the undo, while the rename of
    // scene 3 from before the batch stays.
    QCOMPARE(libraryOf(workspace), library);
    QCOMPARE(rowNames(workspace->sceneModel()),
             (QStringList{"Cut-in", "Junctions", "  Zebra crossing", "  Cut-in 副本", "Highway merges",
                          "  Emergency brake", "  Left turns", "    Left turn with oncoming traffic",
                          "    Unprotected left turn", "  Left turns 副本", "    Left turn with oncoming traffic 副本",
                          "    Unprotected left turn 副本"}));
    QVERIFY(reopened.close());
}

// A background car's lane-level route drawn point by point into scene 1,
// committed as the canvas commits it and saved with the scene.
void TestWorkspaceLibrary::drawnRouteSurvivesSaveAndReopen()
{
    // Asks for a sample with vehicle types, as the saved route refers to type 1.
    const QString path = sampleProject(QStringLiteral("route.trova"), true);
    QVERIFY(!path.isEmpty());
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetFile::load(path, net));
    QVector<QPointF> clicks = ReferenceProject::junctionClicks(net);
    // The lane's y is kept before the first click is moved 0.6 off it; the draft point must come
    // back to this kept value.
    const qreal onLane = clicks.first().y();
    clicks.first().ry() += 0.6;

    {
        OpenedProject project(path);
        TrovaAutoWorkspaceController *workspace = project.workspace();
        TrovaAutoCanvasController *canvas = project.bridge.canvasController();
        QTRY_COMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
        QTRY_VERIFY(workspace->sceneModel()->rowCount() > 0);
        workspace->selectScene(QStringLiteral("scene:1"));
        QVERIFY(workspace->sceneDraftActive());
        // The selected scene starts with an ego draft, and the next call turns the drawing to a
        // motor route along lanes.
        QCOMPARE(canvas->routeDraftKind(), QStringLiteral("ego"));

        QVERIFY2(workspace->startParticipantRouteCreation(QStringLiteral("motor"), QStringLiteral("lane")),
                 qPrintable(workspace->lastUserMessage()));
        // Emits the canvas's signals by hand, so the test needs neither a mouse nor a visible
        // view.
        for (const QPointF &click : qAsConst(clicks))
            emit canvas->routePointRequested(click.x(), click.y());
        QCOMPARE(canvas->routeDraftPointCount(), 2);
        // The host took the points onto the lanes' centre lines.
        QCOMPARE(canvas->routeDraftPoints().first().toMap().value("y").toDouble(), onLane);
        // The commit empties the draft and marks the scene dirty. Saving the scene then leaves the
        // project clean as well, so no saveNet command follows.
        emit canvas->routeCommitRequested();
        QCOMPARE(workspace->lastUserMessage(), QStringLiteral("背景机动车路径“背景机动车路径1”创建成功"));
        QCOMPARE(workspace->sceneSaveState(), QStringLiteral("SceneDirty"));
        QCOMPARE(canvas->routeDraftPointCount(), 0);

        QVERIFY2(workspace->saveCurrentScene(), qPrintable(workspace->lastUserMessage()));
        QCOMPARE(workspace->sceneSaveState(), QStringLiteral("SceneSaved"));
        QCOMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
        QVERIFY(project.close());
    }

    // Reads the file with no workspace involved, so a route kept in memory alone would not pass.
    TROVA_NET::RoadNet saved;
    QVERIFY(TROVA_NET::RoadNetFile::load(path, saved));
    const QVector<TROVA_NET::RoadSceneRoute> routes = saved.sceneLibrary().fragmentScene(1)->routes;
    QCOMPARE(routes.size(), 1);
    QVERIFY(routes.first().kind == TROVA_NET::RoadParticipantKind::Motor);
    QCOMPARE(routes.first().vehicleTypeId, 1);

    OpenedProject reopened(path);
    TrovaAutoWorkspaceController *workspace = reopened.workspace();
    QTRY_COMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
    // The routes of the project are listed before a scene is selected, and are waited for because
    // they may arrive after the project counts as open.
    QTRY_COMPARE(workspace->scriptRouteItems().size(), 1);
    const QVariantMap route = workspace->scriptRouteItems().first().toMap();
    QCOMPARE(route.value("sceneId").toLongLong(), 1);
    QCOMPARE(route.value("participantKind"), QVariant("motor"));
    QCOMPARE(route.value("name"), QVariant("背景机动车路径1"));
    // Two points were clicked, yet the route comes back with more than two.
    QVERIFY(route.value("points").toList().size() > 2);
    workspace->selectScene(QStringLiteral("scene:1"));
    // The saved route also gives the scene one participant when it is selected again.
    QCOMPARE(workspace->sceneDraftData().value("participants").toList().size(), 1);
    QVERIFY(reopened.close());
}

// The generated main needs just the class declaration above, so the test defined below it runs
// like the others.
QTEST_MAIN(TestWorkspaceLibrary)
// A project whose file cannot be written (its place taken by a folder, as
// a read-only folder does for a user without rights): a new folder is
// refused and rolled back, and the history is as it was, with nothing to
// redo.
void TestWorkspaceLibrary::refusedChangeLeavesNoStep()
{
    const QString path = sampleProject(QStringLiteral("readonly.trova"));
    QVERIFY(!path.isEmpty());
    OpenedProject project(path);
    TrovaAutoWorkspaceController *workspace = project.workspace();
    QTRY_COMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
    QTRY_VERIFY(workspace->sceneModel()->rowCount() > 0);
    // One accepted change gives the history a step of its own. The rows, the undo label and the
    // empty redo taken after it are the state that the refused change must leave as it is.
    QVERIFY(workspace->createSceneFolder(QStringLiteral("Kept"), QString()));
    const QStringList rows = rowNames(workspace->sceneModel());
    const QString undoLabel = workspace->autoUndoLabel();
    QVERIFY(workspace->autoUndoAvailable());
    QVERIFY(!workspace->autoRedoAvailable());

    // The file has to go first, because mkdir fails on a name already taken. A folder in its place
    // stops the write even for a user whom file rights would not stop.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    QVERIFY(!workspace->createSceneFolder(QStringLiteral("Refused"), QString()));
    // Compares the beginning alone, since the cause of the failed write follows the colon.
    QVERIFY2(workspace->lastUserMessage().startsWith(QStringLiteral("新建场景文件夹未能写入当前路网，已撤销本次修改：")),
             qPrintable(workspace->lastUserMessage()));
    QCOMPARE(workspace->lastUserMessageLevel(), QStringLiteral("error"));
    // The host's next snapshot agrees: no step to redo, the undo as before.
    QTest::qWait(300);
    // Without the rollback "Refused" would still be among the rows.
    QCOMPARE(rowNames(workspace->sceneModel()), rows);
    QVERIFY(!workspace->autoRedoAvailable());
    QVERIFY(workspace->autoUndoAvailable());
    QCOMPARE(workspace->autoUndoLabel(), undoLabel);
    QVERIFY(project.close());
}

#include "tst_workspacelibrary.moc"
