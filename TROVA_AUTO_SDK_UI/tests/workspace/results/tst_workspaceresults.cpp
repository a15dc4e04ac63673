#include "../ReferenceProject.h"
#include "TrovaAutoEvaluationDirectory.h"
#include "TrovaAutoWorkspaceConfiguration.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QTemporaryDir>
#include <QtTest>

// End to end through the UI bridge and the reference host window: a sample
// scene run with a forced collision and stopped; the host writes the run's
// result directory, the workbench shows the evaluation, and the history
// lists the result once the project is opened again.

using ReferenceProject::OpenedProject;

namespace {

// The run directories below the output folder that hold their nine files.
QStringList completeResults(const QString &output)
{
    QStringList runs;
    for (const QFileInfo &group : QDir(output).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QFileInfo &run : QDir(group.absoluteFilePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!TrovaAutoEvaluationDirectory::isStagingName(run.fileName())
                && TrovaAutoEvaluationDirectory::read(run.absoluteFilePath()))
                runs << run.absoluteFilePath();
        }
    }
    return runs;
}

} // namespace

class TestWorkspaceResults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void collisionRunIsEvaluatedAndStored();

private:
    QTemporaryDir mDir;
};

void TestWorkspaceResults::initTestCase()
{
    QVERIFY(mDir.isValid());
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    qApp->setProperty("trovaAutoRuntimeDirectory", mDir.path());
}

void TestWorkspaceResults::collisionRunIsEvaluatedAndStored()
{
    // The crossroads with traffic, signal plans and the sample tool's
    // library, whose scenes have ego routes.
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net);
    TROVA_NET::RoadNetSamples::addFlows(net, 300);
    TROVA_NET::RoadNetSamples::addSignalPlans(net);
    TROVA_NET::RoadNetSamples::addSceneLibrary(net, QStringLiteral("crossroads"));
    const QString path = mDir.filePath(QStringLiteral("results.trova"));
    QVERIFY(TROVA_NET::RoadNetFile::save(net, path));
    const QString output = mDir.filePath(QStringLiteral("output"));
    QVERIFY(QDir().mkpath(output));
    const auto useOutput = [&output](TrovaAutoWorkspaceController *workspace) {
        workspace->configuration().setFolderChooser([&output](const QString &, const QString &) { return output; });
        QCOMPARE(workspace->chooseResultOutputDirectory(), output);
    };

    QString archive;
    {
        qputenv("TROVA_WIN_FORCE_COLLISION_MS", "3000");
        OpenedProject opened(path);
        TrovaAutoWorkspaceController *workspace = opened.workspace();
        QTRY_COMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
        QTRY_VERIFY(workspace->sceneModel()->rowCount() > 0);
        useOutput(workspace);
        QVERIFY(workspace->evaluationExpectedAfterStop());
        workspace->selectScene(QStringLiteral("scene:1"));
        QVERIFY(workspace->setSimulationSpeed(20));
        QVERIFY2(workspace->startLiveSimulation(workspace->liveSimulationEgoAssignmentItems()),
                 qPrintable(workspace->lastUserMessage()));
        QTRY_VERIFY_WITH_TIMEOUT(workspace->runtimeEventModel()->rowCount() > 0, 30000);
        QVERIFY(opened.bridge.evaluationPendingForClose());

        QSignalSpy completed(workspace, &TrovaAutoWorkspaceController::evaluationCompleted);
        QVERIFY(workspace->requestSimulationCommand(QStringLiteral("stop")));
        qunsetenv("TROVA_WIN_FORCE_COLLISION_MS");
        QVERIFY(workspace->evaluationCalculating());
        // The result is written off the workbench's thread: it appears while
        // this thread runs no event, and the waiting goes on until then.
        QVERIFY(opened.bridge.evaluationPendingForClose());
        QElapsedTimer waited;
        waited.start();
        while (completeResults(output).isEmpty() && waited.elapsed() < 20000)
            QThread::msleep(20);
        QCOMPARE(completeResults(output).size(), 1);
        QCOMPARE(completed.count(), 0);
        QVERIFY(workspace->evaluationCalculating());
        QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, 20000);
        QVERIFY(!workspace->evaluationCalculating());
        QVERIFY(!opened.bridge.evaluationPendingForClose());

        const QVariantMap result = workspace->evaluationResult();
        QCOMPARE(result.value("state").toString(), QStringLiteral("warning"));
        // The forced crash is between two vehicles of the network's traffic:
        // it does not score the vehicle under test, and the result says so.
        const QVariantMap summary = result.value("summary").toMap();
        QVERIFY(summary.value("score").toDouble() > 0);
        QVERIFY(summary.value("egoVehicleCount").toInt() >= 1);
        const QVariantList vehicles = result.value("vehicleItems").toList();
        QCOMPARE(vehicles.size(), summary.value("egoVehicleCount").toInt());
        QCOMPARE(vehicles.first().toMap().value("dimensionItems").toList().size(), 3);
        QVERIFY(result.value("quality").toMap().value("warnings").toStringList().join(QString()).contains(
            QStringLiteral("碰撞")));
        bool collisionListed = false;
        for (const QVariant &event : result.value("eventItems").toList())
            collisionListed = collisionListed || event.toMap().value("type") == QStringLiteral("collision");
        QVERIFY(collisionListed);

        // Two levels below the output folder, complete, and the reader's.
        archive = result.value("archivePath").toString();
        QCOMPARE(QFileInfo(QFileInfo(archive).absolutePath()).absolutePath(), output);
        QString error;
        QJsonObject display;
        QVERIFY2(TrovaAutoEvaluationDirectory::read(archive, nullptr, &display, &error), qPrintable(error));
        QCOMPARE(display.value("sourceNetFileName").toString(), QStringLiteral("results.trova"));
        QCOMPARE(display.value("sourceNetSha256").toString().size(), 64);
        QCOMPARE(workspace->resultArchiveModel()->rowCount(), 1);

        // A second finalising writes nothing new.
        QVERIFY(workspace->finalizeRunResult());
        QCOMPARE(QDir(QFileInfo(archive).absolutePath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
        QVERIFY(opened.close());
    }

    // After a restart the history lists the result and shows it.
    OpenedProject reopened(path);
    TrovaAutoWorkspaceController *workspace = reopened.workspace();
    QTRY_COMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
    useOutput(workspace);
    workspace->refreshEvaluationArchives();
    QCOMPARE(workspace->resultArchiveModel()->rowCount(), 1);
    QCOMPARE(workspace->evaluationResult().value("archivePath").toString(), QFileInfo(archive).canonicalFilePath());
    QVERIFY(workspace->removeEvaluationArchive(archive));
    QVERIFY(!QFileInfo::exists(archive));
    QVERIFY(reopened.close());
}

QTEST_MAIN(TestWorkspaceResults)
#include "tst_workspaceresults.moc"
