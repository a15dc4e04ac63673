#include "canvas/WorkbenchOnScreen.h"
#include "TrovaAutoEvaluationDirectory.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoWorkspaceConfiguration.h"
#include "TrovaAutoWorkspaceController.h"

#include <QDir>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Complete result directories below the output folder.
int completeResults(const QString &output)
{
    int runs = 0;
    for (const QFileInfo &group : QDir(output).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QFileInfo &run : QDir(group.absoluteFilePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            runs += !TrovaAutoEvaluationDirectory::isStagingName(run.fileName())
                    && TrovaAutoEvaluationDirectory::read(run.absoluteFilePath());
    }
    return runs;
}

// The crossroads with traffic, signal plans and the sample tool's library,
// whose scenes have ego routes, opened in the whole workbench.
bool openWithEgoScenes(CrossroadsWorkbench &workbench)
{
    TROVA_NET::RoadNet &net = workbench.net;
    if (!workbench.dir.isValid() || !TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net))
        return false;
    TROVA_NET::RoadNetSamples::addFlows(net, 600);
    TROVA_NET::RoadNetSamples::addSignalPlans(net);
    TROVA_NET::RoadNetSamples::addSceneLibrary(net, QStringLiteral("crossroads"));
    qputenv("TROVA_LOG_DIR", workbench.dir.filePath(QStringLiteral("logs")).toLocal8Bit());
    qApp->setProperty("trovaAutoRuntimeDirectory", workbench.dir.path());
    const QString path = workbench.dir.filePath(QStringLiteral("results.trova"));
    QWidget *host = TROVA_NET::RoadNetFile::save(net, path)
                        ? classFactoryWithConfig(R"({"__trovaauto_compat_host":true})")
                        : nullptr;
    return host && trovaAutoShowSdkWindow(host, path);
}

} // namespace

// The whole workbench on a real X display with the reference host: a scene
// run long enough for its result to take a while is stopped with a click on
// "停止仿真". "评价计算" shows while the host writes the result, the
// workbench goes on meanwhile (the dialog counts the time waited), and then
// "评价数据" opens on the new result, listed in its history.
class TestResultWaitOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void stopWaitsForTheResultThenListsIt();
    void cleanup();
};

void TestResultWaitOnScreen::cleanup()
{
    if (TrovaAutoShellWindow *shell = findShell())
        QVERIFY(closeWorkbench(shell));
}

void TestResultWaitOnScreen::stopWaitsForTheResultThenListsIt()
{
    SKIP_WITHOUT_XDOTOOL();
    CrossroadsWorkbench workbench;
    QVERIFY(openWithEgoScenes(workbench));
    QVERIFY(workbench.readyView());
    TrovaAutoUiBridge *bridge = findBridge();
    TrovaAutoWorkspaceController *workspace = bridge->workspaceController();
    TrovaAutoProjectOpenService *service = bridge->projectOpenService();
    QQuickView *quick = findQuickView();
    const QString output = workbench.dir.filePath(QStringLiteral("output"));
    QVERIFY(QDir().mkpath(output));
    workspace->configuration().setFolderChooser([&output](const QString &, const QString &) { return output; });
    QCOMPARE(workspace->chooseResultOutputDirectory(), output);
    QVERIFY(workspace->evaluationExpectedAfterStop());

    workspace->selectScene(QStringLiteral("scene:1"));
    QVERIFY(workspace->setSimulationSpeed(1000));
    QVERIFY2(workspace->startLiveSimulation(workspace->liveSimulationEgoAssignmentItems()),
             qPrintable(workspace->lastUserMessage()));
    QTRY_VERIFY_WITH_TIMEOUT(service->currentSnapshot().run.simulationTimeMs >= 600000, 120000);

    QQuickItem *stop = findItem(quick->contentItem(), "objectName", QStringLiteral("ribbonTool_stop"));
    QVERIFY(stop);
    QSignalSpy completed(workspace, &TrovaAutoWorkspaceController::evaluationCompleted);
    QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(centreOf(stop).x()),
                     QString::number(centreOf(stop).y()), QStringLiteral("click"), QStringLiteral("1")}));

    // Until the result is there: the dialog and what it counts, sampled
    // while the host reports its writing.
    QObject *wait = nullptr;
    bool shownBeforeTheResult = false;
    QSet<QString> waitedTexts;
    QElapsedTimer shownFor;
    qint64 shownWithin = 0;
    QElapsedTimer guard;
    guard.start();
    while (completed.isEmpty() && guard.elapsed() < 120000) {
        if (!wait)
            wait = quick->contentItem()->findChild<QObject *>(QStringLiteral("evaluationWaitDialog"));
        // A quick write may end before the page reads the run's end: the
        // dialog must show from the stop until the result is there.
        if (wait && completeResults(output) == 0 && wait->property("visible").toBool()) {
            shownBeforeTheResult = true;
            if (!shownFor.isValid())
                shownFor.start();
            shownWithin = shownFor.elapsed();
            if (auto *item = qobject_cast<QQuickItem *>(wait->property("contentItem").value<QObject *>())) {
                if (QQuickItem *text = findItem(item, "objectName", QStringLiteral("evaluationWaitedText")))
                    waitedTexts << text->property("text").toString();
            }
        }
        QTest::qWait(5);
    }
    QCOMPARE(completed.count(), 1);
    QVERIFY(shownBeforeTheResult);
    // The dialog counts every 10 ms from the stop on, without starting
    // again when the evaluation begins: shown for a few hundredths of a
    // second before the result, it shows the count moving.
    if (shownWithin >= 50)
        QVERIFY2(waitedTexts.size() >= 2, qPrintable(QStringList(waitedTexts.values()).join(QLatin1Char('|'))));
    QCOMPARE(completeResults(output), 1);
    QTRY_COMPARE_WITH_TIMEOUT(wait->property("visible").toBool(), false, OnScreenSettleMs);

    // "评价数据" shows the new result, and its history lists it.
    QObject *history = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((history = quick->contentItem()->findChild<QObject *>(QStringLiteral("evaluationHistoryDialog")))
                && history->property("visible").toBool(), OnScreenSettleMs);
    QCOMPARE(history->property("title").toString(), QStringLiteral("评价数据"));
    QVERIFY(history->property("resultShown").toBool());
    QTRY_COMPARE_WITH_TIMEOUT(history->property("rowCount").toInt(), 1, OnScreenSettleMs);
}

QTEST_MAIN(TestResultWaitOnScreen)
#include "tst_resultwaitonscreen.moc"
