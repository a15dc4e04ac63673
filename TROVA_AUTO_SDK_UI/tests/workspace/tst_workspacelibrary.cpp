/*
 * Builds a sample network with a scene library, saves it to a temporary project file and opens
 * that file through the bridge's start-up arguments, then reads the rows, counts and summary back
 * from the workspace controller. The one test works on a single controller from start to end,
 * switching it from fragment to continuous scenes and back, so later checks depend on earlier
 * steps. The log and runtime folders are set in initTestCase, before the test creates a bridge.
 */
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "TROVA_WIN.h"
#include "TrovaAutoShellWindow.h"
#include "TrovaAutoUiBridge.h"
#include "WorkspaceFixture.h"

#include <QTemporaryDir>
#include <QtTest>

// End to end: a network with a scene library in its .trova file, opened as
// the product opens a project given on the command line, through the UI
// bridge and the reference host window, reaches the workspace's scene
// library.

using namespace WorkspaceFixture;

class TestWorkspaceLibrary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openedLibraryFillsTheModel();

private:
    QTemporaryDir mDir;
};

void TestWorkspaceLibrary::initTestCase()
{
    QVERIFY(mDir.isValid());
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    qApp->setProperty("trovaAutoRuntimeDirectory", mDir.path());
}

void TestWorkspaceLibrary::openedLibraryFillsTheModel()
{
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net));
    TROVA_NET::RoadNetSamples::addSceneLibrary(net);
    const QString path = mDir.filePath(QStringLiteral("library.trova"));
    QString error;
    QVERIFY2(TROVA_NET::RoadNetFile::save(net, path, &error), qPrintable(error));

    // A weak pointer, because the bridge takes part in the widget's life: the last check expects
    // it to turn null once the bridge is gone.
    QPointer<QWidget> host = classFactoryWithConfig(R"({"__trovaauto_compat_host":true})");
    QVERIFY(host);
    TrovaAutoShellWindow shell;
    {
        // The block ends the bridge's life before the host pointer is checked, while the shell,
        // declared outside, outlives the bridge that refers to it.
        TrovaAutoUiBridge bridge(nullptr, host);
        bridge.setShellWindow(&shell);
        TrovaAutoWorkspaceController *workspace = bridge.workspaceController();
        bridge.setStartupArguments({QStringLiteral("TROVA DUDA"), path});

        // The opening may finish after setStartupArguments returns, so the first two checks run
        // the event loop until they hold; the later ones can then compare directly.
        QTRY_COMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
        QTRY_VERIFY(workspace->sceneModel()->rowCount() > 0);
        QCOMPARE(workspace->currentProjectName(), QStringLiteral("library.trova"));
        QCOMPARE(rowNames(workspace->sceneModel()),
                 (QStringList{"Cut-in", "Emergency brake", "Junctions", "  Pedestrian crossing", "  Left turns",
                              "    Left turn with oncoming traffic", "    Unprotected left turn"}));
        // Seven rows but five scenes: the folders "Junctions" and "Left turns" are not counted.
        QCOMPARE(workspace->sceneSearchTotalCount(), 5);
        QVERIFY(workspace->projectSummary().contains(QStringLiteral("片段场景 5 / 连续场景 2")));

        QVERIFY(workspace->setContinuousSceneFeatureEnabled(true));
        workspace->setSceneTypeFilter(QStringLiteral("continuous"));
        // The folder of continuous scenes starts closed; without this step "Morning commute" would
        // be missing from the rows.
        workspace->toggleSceneFolder(QStringLiteral("folder:3"));
        QCOMPARE(rowNames(workspace->sceneModel()),
                 (QStringList{"Endless city loop", "Commutes", "  Morning commute"}));
        const QVector<TrovaAutoWorkspaceListItem> &rows = workspace->sceneRows();
        const auto morning = std::find_if(rows.cbegin(), rows.cend(),
                                          [](const auto &row) { return row.id == QLatin1String("continuous:1"); });
        QVERIFY(morning != rows.cend());
        QCOMPARE(morning->summary, QStringLiteral("2 个片段 / 循环 2 次"));

        // A fragment that continuous scenes use cannot be removed.
        workspace->setSceneTypeFilter(QStringLiteral("fragment"));
        QCOMPARE(workspace->deletableSceneKeys(), (QVariantList{"scene:2", "scene:5"}));
        workspace->selectScene(QStringLiteral("scene:4"));
        QCOMPARE(workspace->currentSceneName(), QStringLiteral("Left turn with oncoming traffic"));
        bridge.clearShutdownCaches();
        QVERIFY(bridge.shutdown());
    }
    QVERIFY(host.isNull());
}

QTEST_MAIN(TestWorkspaceLibrary)
#include "tst_workspacelibrary.moc"
