#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "Simulation.h"
#include "SimulationRunner.h"

#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

using namespace TROVA_MODEL;

namespace {

// Armed, every allocation on any thread but the test's own fails: memory
// runs out on the run's thread.
std::atomic<bool> gStarveOtherThreads{false};
const std::thread::id gTestThread = std::this_thread::get_id();

} // namespace

void *operator new(std::size_t size)
{
    if (gStarveOtherThreads.load(std::memory_order_relaxed) && std::this_thread::get_id() != gTestThread)
        throw std::bad_alloc();
    if (void *memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

// The standard library's temporary buffers use the nothrow form; it must
// come from the same heap as the delete below.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void operator delete(void *memory, const std::nothrow_t &) noexcept
{
    std::free(memory);
}

void operator delete(void *memory) noexcept
{
    std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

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
    void runningOutOfMemoryEndsOnlyTheRun();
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

// Memory that runs out on the run's thread ends the run with its reason;
// the process goes on and the last frame stays.
void TestSimulationRunner::runningOutOfMemoryEndsOnlyTheRun()
{
    SimulationRunner runner(crossroads(), 1000);
    QTRY_VERIFY(timeOf(runner) >= 10000);
    gStarveOtherThreads = true;
    QTRY_VERIFY_WITH_TIMEOUT(!runner.failure().isEmpty(), 5000);
    gStarveOtherThreads = false;
    QCOMPARE(runner.failure(), QStringLiteral("The run ran out of memory."));
    const qint64 last = timeOf(runner);
    QVERIFY(last >= 10000);
    QTest::qWait(100);
    QCOMPARE(timeOf(runner), last);
    runner.stop();
    QCOMPARE(timeOf(runner), last);
}

QTEST_GUILESS_MAIN(TestSimulationRunner)
#include "tst_simulationrunner.moc"
