/*
 * Feeds one snapshot into an open project and checks the state word, mode and speed the controller
 * derives from it. Each row lays its run keys over the library map, so a key it omits shows the
 * controller's default.
 */
#include "MessageCapture.h"
#include "WorkspaceFixture.h"

#include <QSignalSpy>
#include <QtTest>

// The run's state word, mode and speed as the snapshots report them.

using namespace WorkspaceFixture;

class TestRunControl : public QObject
{
    Q_OBJECT

private slots:
    void runStateFromSnapshots_data();
    void runStateFromSnapshots();
};

void TestRunControl::runStateFromSnapshots_data()
{
    QTest::addColumn<QVariantMap>("run");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("multiplier");

    // Without a running or paused flag the state is idle, and a reported speed that is a valid
    // step is kept.
    QTest::newRow("idle") << QVariantMap{{"simulationMultiplier", 20}} << "SimIdle"
                          << "preview" << 20;
    QTest::newRow("preview running, 3 becomes 2")
        << QVariantMap{{"simulationRunning", true}, {"simulationMode", "preview"}, {"simulationMultiplier", 3}}
        << "PreviewRunning"
        << "preview" << 2;
    QTest::newRow("15 becomes 10, the first of equals")
        << QVariantMap{{"simulationRunning", true}, {"simulationMode", "preview"}, {"simulationMultiplier", 15}}
        << "PreviewRunning"
        << "preview" << 10;
    // The reported 5 is ignored, since live runs are fixed at speed 1.
    QTest::newRow("live paused, always 1") << QVariantMap{{"simulationRunning", true},
                                                          {"simulationPaused", true},
                                                          {"simulationMode", "live"},
                                                          {"simulationMultiplier", 5}}
                                           << "LivePaused"
                                           << "live" << 1;
    // A paused flag alone is enough to count as a run, even without the running flag.
    QTest::newRow("no mode is live") << QVariantMap{{"simulationPaused", true}} << "LivePaused"
                                     << "live" << 1;
}

void TestRunControl::runStateFromSnapshots()
{
    QFETCH(QVariantMap, run);
    QFETCH(QString, state);
    QFETCH(QString, mode);
    QFETCH(int, multiplier);

    OpenProject p;
    QVariantMap map = library();
    // Inserted after the library, so the row's keys win over equal ones.
    map.insert(run);
    p.controller.refreshFromWorkspaceSnapshot(snapshot(map, true));
    QCOMPARE(p.controller.simulationState(), state);
    QCOMPARE(p.controller.simulationMode(), mode);
    QCOMPARE(p.controller.simulationMultiplier(), multiplier);
    // Scene editing is locked exactly while the state is not idle.
    QCOMPARE(p.controller.sceneEditLocked(), state != QLatin1String("SimIdle"));
    if (state != QLatin1String("SimIdle")) {
        QCOMPARE(p.controller.rightTab(), QStringLiteral("monitor"));
        // One snapshot logs a single state event, and a run brings the monitor tab forward.
        QCOMPARE(eventTitles(p.controller), QStringList{"仿真状态"});
    }
}

QTEST_MAIN(TestRunControl)
#include "tst_runcontrol.moc"
