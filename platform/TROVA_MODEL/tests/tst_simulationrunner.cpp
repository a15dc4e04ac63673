#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "Simulation.h"
#include "SimulationRunner.h"

#include <QtTest>

using namespace TROVA_MODEL;

namespace {

std::unique_ptr<Simulation> crossroads()
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net);
    TROVA_NET::RoadNetSamples::addFlows(net, 600);
    TROVA_NET::RoadNetSamples::addSignalPlans(net);
    SimulationNetwork network;
    if (!SimulationNetwork::build(net, network, nullptr))
        return nullptr;
    return std::make_unique<Simulation>(std::move(network), SimulationOptions());
}

qint64 timeOf(const SimulationRunner &runner)
{
    return runner.latestFrame()->timeMs;
}

} // namespace

// The run on its own thread: frames while it runs, none while it pauses,
// a pace that follows the multiplier, a last frame after the stop.
class TestSimulationRunner : public QObject
{
    Q_OBJECT

private slots:
    void runsPausesAndStops();
    void keepsThePace();
    void multiplierIsClamped();
};

void TestSimulationRunner::runsPausesAndStops()
{
    SimulationRunner runner(crossroads(), 1000);
    QVERIFY(runner.latestFrame());
    QTRY_VERIFY(timeOf(runner) >= 60000);
    const auto frame = runner.latestFrame();
    QCOMPARE(qint64(frame->vehicles.size()), frame->counts.totalRunning());
    QCOMPARE(frame->lamps.size(), 8);

    runner.setPaused(true);
    // The frame of the pause, and no other after it.
    qint64 paused = -1;
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 const qint64 before = timeOf(runner);
                                 QTest::qWait(100);
                                 const bool still = timeOf(runner) == before;
                                 paused = before;
                                 return still;
                             }()),
                             5000);
    QTest::qWait(200);
    QCOMPARE(timeOf(runner), paused);

    runner.setPaused(false);
    QTRY_VERIFY(timeOf(runner) > paused);
    runner.stop();
    const qint64 stopped = timeOf(runner);
    QTest::qWait(100);
    QCOMPARE(timeOf(runner), stopped);
    QVERIFY(runner.failure().isEmpty());
    runner.stop();
}

// At 1x a run takes as long as it simulates; it can only lag, not hurry.
void TestSimulationRunner::keepsThePace()
{
    QElapsedTimer clock;
    clock.start();
    SimulationRunner runner(crossroads(), 1);
    QTest::qWait(500);
    const qint64 simulated = timeOf(runner);
    QVERIFY2(simulated <= clock.elapsed() + 100, qPrintable(QString::number(simulated)));
    runner.setMultiplier(100);
    QTRY_VERIFY(timeOf(runner) > simulated + 5000);
}

void TestSimulationRunner::multiplierIsClamped()
{
    QCOMPARE(SimulationRunner::clampedMultiplier(0), 1);
    QCOMPARE(SimulationRunner::clampedMultiplier(-20), 1);
    QCOMPARE(SimulationRunner::clampedMultiplier(50), 50);
    QCOMPARE(SimulationRunner::clampedMultiplier(5000), 1000);
}

QTEST_GUILESS_MAIN(TestSimulationRunner)
#include "tst_simulationrunner.moc"
