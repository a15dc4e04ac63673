#include "MessageCapture.h"
#include "WorkspaceFixture.h"

#include <QSignalSpy>
#include <QtTest>

// The result of the current run as the snapshots report it.

using namespace WorkspaceFixture;

class TestRunResults : public QObject
{
    Q_OBJECT

private slots:
    void runResultOfTheCurrentRun();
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

QTEST_MAIN(TestRunResults)
#include "tst_runresults.moc"
