#include "../runs/RunsFixture.h"
#include "MessageCapture.h"
#include "WorkspaceFixture.h"

#include <QSignalSpy>
#include <QtTest>

// The result of the current run as the snapshots report it, and asking the
// host to finalise it.

using namespace WorkspaceFixture;

class TestRunResults : public QObject
{
    Q_OBJECT

private slots:
    void runResultOfTheCurrentRun();
    void finalisingAsksTheHostOnceStopped();
    void projectSwitchForgetsTheResult_data();
    void projectSwitchForgetsTheResult();
};

// The result of the current run becomes the evaluation result, with the
// run's times under the result map's own keys; a result that completes
// between two snapshots is announced within one refresh.
void TestRunResults::runResultOfTheCurrentRun()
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

// Only a stopped run's result is finalised; the host's answer is the
// message, the operation-log row and what the result export returns.
void TestRunResults::finalisingAsksTheHostOnceStopped()
{
    RunsFixture::Runs r;
    r.publish(RunsFixture::run(true, true, 5, 1000));
    QCOMPARE(r.controller.simulationState(), QStringLiteral("PreviewPaused"));
    QVERIFY(!r.controller.finalizeRunResult());
    QCOMPARE(r.message(), QStringLiteral("请在仿真停止后生成结果。"));
    QVERIFY(r.sent().isEmpty());
    QVERIFY(r.newRows().isEmpty());

    r.publish(RunsFixture::run(false, false, 5, 1000));
    r.answer(QStringLiteral("result.finalize"), {{"success", false}, {"message", "结果未生成"}});
    QVERIFY(!r.controller.finalizeRunResult());
    QCOMPARE(r.message(), QStringLiteral("结果未生成"));
    QCOMPARE(r.controller.lastUserMessageLevel(), QStringLiteral("warning"));
    QCOMPARE(r.newRows().last(), QStringLiteral("生成结果与评价/失败"));

    r.answer(QStringLiteral("result.finalize"), {{"success", true}, {"message", "已提交生成结果与评价。"}});
    QVERIFY(r.controller.exportLatestResultArchive());
    QCOMPARE(r.sent().last(), QStringLiteral("result.finalize"));
    QCOMPARE(r.payload(r.sent().size() - 1).value("projectPath").toString(), r.controller.currentProjectPath());
    QCOMPARE(r.controller.lastUserMessageLevel(), QStringLiteral("info"));
    QCOMPARE(r.newRows().last(), QStringLiteral("生成结果与评价/已提交"));
}

void TestRunResults::projectSwitchForgetsTheResult_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("path");
    QTest::newRow("a result shown, the same path again") << false << QStringLiteral("/projects/net.trova");
    QTest::newRow("a result shown, another path") << false << QStringLiteral("/projects/other.trova");
    QTest::newRow("a run shown, the same path again") << true << QStringLiteral("/projects/net.trova");
    QTest::newRow("a run shown, another path") << true << QStringLiteral("/projects/other.trova");
}

// A project opened again, whatever its path, starts without a result and
// calculates none, also when the run it showed goes back to idle.
void TestRunResults::projectSwitchForgetsTheResult()
{
    QFETCH(bool, running);
    QFETCH(QString, path);
    OpenProject p;
    TrovaAutoWorkspaceController &c = p.controller;
    QVariantMap map = library();
    map.insert(RunsFixture::run(running, false, 3, 1000));
    map.insert({{"resultProjectSessionToken", 7},
                {"resultRunGeneration", 3},
                {"resultContractVersion", 3},
                {"resultState", running ? "capturing" : "ready"},
                {"resultRunId", "run-1"},
                {"evaluationSummary", running ? QVariantMap() : QVariantMap{{"score", 91}}}});
    c.refreshFromWorkspaceSnapshot(snapshot(map, true));
    QCOMPARE(c.simulationState(), running ? QStringLiteral("PreviewRunning") : QStringLiteral("SimIdle"));
    QVERIFY(!c.evaluationResult().isEmpty());

    c.handleProjectSwitched(path);
    QCOMPARE(c.simulationState(), QStringLiteral("SimIdle"));
    QVERIFY(!c.evaluationCalculating());
    QVERIFY(c.evaluationResult().isEmpty());
}

QTEST_MAIN(TestRunResults)
#include "tst_runresults.moc"
