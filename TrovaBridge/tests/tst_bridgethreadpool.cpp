/*
 * Checks the process-wide thread pool for its size, for waiting, for how reads and writes exclude
 * each other, for priorities, for failing tasks and for work still queued at exit. The tests share
 * one pool, so each must leave it idle, and changed settings are put back. Semaphores hold tasks
 * at known points, which forces an overlap or an order instead of leaving it to timing. Exit can't
 * be observed from within the process, so a helper program is run for it.
 */
#include "BridgeConfig.h"
#include "TrovaBridgeThreadPool.h"

#include <QProcess>
#include <QSemaphore>
#include <QtTest>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

const int gWaitMs = 30000;
const int gDataThreads = 3;
const int gExecutionThreads = 2;

} // namespace

// The process's bridge pools. Their sizes are fixed at the first Instance():
// three data-handling threads and two execution threads here.
class TestBridgeThreadPool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void oneInstanceWithFirstConfiguration();
    void waitForAllDone();
    void readsRunTogether();
    void writesRunAlone();
    void higherPriorityStartsFirst();
    void failingTasksAreDropped();
    void queuedTasksFinishAtExit();

private:
    TrovaBridgeThreadPool &pool() { return TrovaBridgeThreadPool::Instance(); }
};

// The order matters: pool() makes the first Instance() call, so both counts must be set before it.
void TestBridgeThreadPool::initTestCase()
{
    gBridgeConfig.mDataHandleThreadCount = gDataThreads;
    gBridgeConfig.mExecutionThreadCount = gExecutionThreads;
    pool();
}

// Drains the pool after each test, so leftover work can't occupy threads that the next test counts
// on.
void TestBridgeThreadPool::cleanup()
{
    QVERIFY(pool().waitForAllDone());
}

void TestBridgeThreadPool::oneInstanceWithFirstConfiguration()
{
    QCOMPARE(&TrovaBridgeThreadPool::Instance(), &pool());

    gBridgeConfig.mDataHandleThreadCount = 8;
    QSemaphore started;
    QSemaphore gate;
    // One task more than there are threads: three start and hold their threads at the gate, the
    // fourth stays queued although the setting now says 8.
    for (int i = 0; i < gDataThreads + 1; ++i) {
        pool().pushToDataHandle([&] {
            started.release();
            gate.acquire();
        });
    }
    QVERIFY(started.tryAcquire(gDataThreads, gWaitMs));
    // The last task waits for a thread: the pool kept its first size.
    QVERIFY(!started.tryAcquire(1, 200));
    // Four permits, because the queued task also needs one when its turn comes.
    gate.release(gDataThreads + 1);
    QVERIFY(pool().waitForAllDone());
    QVERIFY(started.tryAcquire(1, 0));
    gBridgeConfig.mDataHandleThreadCount = gDataThreads;
}

void TestBridgeThreadPool::waitForAllDone()
{
    // Waiting on an idle pool has to succeed too.
    QVERIFY(pool().waitForAllDone());

    std::atomic<int> done{0};
    for (int i = 0; i < 10; ++i) {
        // Ten rounds on three paths make 30 runs. The short sleep keeps work pending when the wait
        // begins.
        auto task = [&done] {
            QThread::msleep(10);
            ++done;
        };
        pool().pushToDataHandle(task);
        pool().pushToReadExecution(task);
        pool().pushToWriteExecution(task);
    }
    QVERIFY(pool().waitForAllDone());
    QCOMPARE(done.load(), 30);
}

void TestBridgeThreadPool::readsRunTogether()
{
    // Each read waits until the other is inside too: only possible when they
    // overlap.
    QSemaphore inside;
    std::atomic<int> together{0};
    for (int i = 0; i < 2; ++i) {
        pool().pushToReadExecution([&] {
            inside.release();
            // Each task gives one permit and asks for two, which exist only once both are inside.
            // The first to get them returns both; otherwise the other would time out and together
            // would stay at 1.
            if (inside.tryAcquire(2, gWaitMs)) {
                inside.release(2);
                ++together;
            }
        });
    }
    QVERIFY(pool().waitForAllDone());
    QCOMPARE(together.load(), 2);
}

void TestBridgeThreadPool::writesRunAlone()
{
    std::atomic<int> readers{0};
    std::atomic<int> writers{0};
    std::atomic<bool> overlap{false};
    for (int i = 0; i < 400; ++i) {
        // Every fourth task is a write, 100 among 300 reads, so the two kinds keep taking turns.
        if (i % 4 == 0) {
            pool().pushToWriteExecution([&] {
                // Checked on entry and again after the sleep, which also catches a reader arriving
                // in between. Reads look only for writers, since they may overlap one another.
                if (++writers != 1 || readers != 0)
                    overlap = true;
                QThread::usleep(200);
                if (readers != 0)
                    overlap = true;
                --writers;
            });
        } else {
            pool().pushToReadExecution([&] {
                ++readers;
                if (writers != 0)
                    overlap = true;
                QThread::usleep(200);
                if (writers != 0)
                    overlap = true;
                --readers;
            });
        }
    }
    QVERIFY(pool().waitForAllDone());
    QVERIFY(!overlap);
}

void TestBridgeThreadPool::higherPriorityStartsFirst()
{
    // Both execution threads are held by reads; what waits meanwhile starts
    // by priority once they let go.
    QSemaphore holding;
    QSemaphore gate;
    for (int i = 0; i < gExecutionThreads; ++i) {
        pool().pushToReadExecution([&] {
            holding.release();
            gate.acquire();
        });
    }
    // Both threads must be taken before anything else is pushed, or a later task could start at
    // once and escape the ordering.
    QVERIFY(holding.tryAcquire(gExecutionThreads, gWaitMs));

    std::mutex mutex;
    QStringList order;
    auto record = [&](const QString &name) {
        return [&, name] {
            std::lock_guard<std::mutex> lock(mutex);
            order.append(name);
        };
    };
    gBridgeConfig.mReadExecutionPriority = 0;
    gBridgeConfig.mWriteExecutionPriority = 5;
    pool().pushToReadExecution(record(QStringLiteral("read1")));
    pool().pushToReadExecution(record(QStringLiteral("read2")));
    pool().pushToWriteExecution(record(QStringLiteral("write1")));
    pool().pushToWriteExecution(record(QStringLiteral("write2")));
    // Reset before the gate opens, so the writes go first only if their priority was taken when
    // they were pushed.
    gBridgeConfig.mWriteExecutionPriority = 0;
    gate.release(gExecutionThreads);
    QVERIFY(pool().waitForAllDone());

    QCOMPARE(order.size(), 4);
    // Two threads serve tasks of equal priority, which may finish in either order, so each half is
    // compared as a set.
    QCOMPARE(QSet<QString>(order.cbegin(), order.cbegin() + 2), QSet<QString>({"write1", "write2"}));
    QCOMPARE(QSet<QString>(order.cbegin() + 2, order.cend()), QSet<QString>({"read1", "read2"}));
}

// Covers all three paths with a throwing task and with an empty function, whose call would throw
// std::bad_function_call. Neither may stop the pool from finishing its other work.
void TestBridgeThreadPool::failingTasksAreDropped()
{
    auto failing = [] { throw std::runtime_error("task failed"); };
    pool().pushToDataHandle(failing);
    pool().pushToReadExecution(failing);
    pool().pushToWriteExecution(failing);
    pool().pushToDataHandle(std::function<void()>());
    pool().pushToReadExecution(std::function<void()>());
    pool().pushToWriteExecution(std::function<void()>());
    QVERIFY(pool().waitForAllDone());

    // The failing tasks let go of the lock: a write still gets it.
    std::atomic<bool> ran{false};
    pool().pushToWriteExecution([&ran] { ran = true; });
    QVERIFY(pool().waitForAllDone());
    QVERIFY(ran);
}

void TestBridgeThreadPool::queuedTasksFinishAtExit()
{
    // Exiting races the pool's threads: a few runs make a fault show.
    for (int run = 0; run < 10; ++run) {
        QProcess helper;
        helper.start(QStringLiteral(BRIDGE_POOL_EXIT), {QStringLiteral("20")});
        QVERIFY(helper.waitForFinished(gWaitMs));
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 0);
        // The helper gets 20 as its argument and must print as many lines; a task dropped at exit
        // would lower the count.
        QCOMPARE(helper.readAllStandardOutput().count("task done\n"), 20);
    }
}

QTEST_GUILESS_MAIN(TestBridgeThreadPool)

#include "tst_bridgethreadpool.moc"
