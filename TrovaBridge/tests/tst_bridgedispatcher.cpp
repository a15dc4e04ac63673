/*
 * Checks the dispatcher as a consumer uses it: dispatch puts a task with its metadata into the
 * queue of the metadata's place, and the test takes it out and decides whether to run it. Several
 * tasks therefore carry a counter or flag that must stay untouched until the test calls them.
 * Places run from gFirst to gLast inclusive, and those just outside serve as refused cases. Each
 * test but the last has a dispatcher of its own; the last looks at the global one that
 * constructing a bridge replaces.
 */
#include "AsyncExecutionDispatcher.h"
#include "BridgeStdDataManagement.h"
#include "BridgeStdPubData.h"
#include "TrovaBridge.h"

#include <QtTest>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

const int gFirst = gAsyncExecutionWhereRange.first;
const int gLast = gAsyncExecutionWhereRange.second;

BridgeStdDataMeta metaAt(int where, const std::string &name = "task")
{
    return BridgeStdDataMeta(name, BridgePermissionRead, BridgeExecutionWhere(where), BridgeFrequenceOnce, {"x"});
}

} // namespace

// The dispatcher's queues, as their outside consumers see them.
class TestBridgeDispatcher : public QObject
{
    Q_OBJECT

private slots:
    void queuesPerPlace_data();
    void queuesPerPlace();
    void consumerGetsTaskAndMetadata();
    void emptyTaskIsQueued();
    void cleanTasksOf_data();
    void cleanTasksOf();
    void cleanTasksInAllQueues();
    void producersKeepTheirOrder();
    void eachBridgeMakesNewDispatcher();
};

void TestBridgeDispatcher::queuesPerPlace_data()
{
    QTest::addColumn<int>("where");
    QTest::addColumn<bool>("served");
    QTest::newRow("before the range") << gFirst - 1 << false;
    QTest::newRow("first") << gFirst << true;
    QTest::newRow("inside") << gFirst + 1 << true;
    QTest::newRow("last") << gLast << true;
    QTest::newRow("after the range") << gLast + 1 << false;
    QTest::newRow("subscription place") << int(BridgeWhereSubscription) << true;
    QTest::newRow("publication place") << int(BridgeWherePublication) << true;
}

void TestBridgeDispatcher::queuesPerPlace()
{
    QFETCH(int, where);
    QFETCH(bool, served);

    AsyncExecutionDispatcher dispatcher;
    // Outside the range the queue pointer must be null and dispatch must answer false, so the size
    // is compared only for served places.
    QCOMPARE(bool(dispatcher.getTaskQueue(BridgeExecutionWhere(where))), served);
    QCOMPARE(dispatcher.dispatch([] {}, metaAt(where)), served);
    if (served)
        QCOMPARE(int(dispatcher.getTaskQueue(BridgeExecutionWhere(where))->size_approx()), 1);
}

void TestBridgeDispatcher::consumerGetsTaskAndMetadata()
{
    AsyncExecutionDispatcher dispatcher;
    const BridgeStdDataMeta meta = gBridgeStdDataManagement.getMetaData<BridgeStdPubData>();
    int ran = 0;
    QVERIFY(dispatcher.dispatch([&ran] { ++ran; }, meta));

    // Consumers share the queue: every getTaskQueue gives the same one.
    const auto queue = dispatcher.getTaskQueue(meta.mWhere);
    QCOMPARE(queue, dispatcher.getTaskQueue(meta.mWhere));
    AsyncExecutionDispatcher::TaskInfo info;
    QVERIFY(queue->wait_dequeue_timed(info, std::chrono::seconds(10)));
    QCOMPARE(info.mMeta.mName, meta.mName);
    QCOMPARE(info.mMeta.mPermission, meta.mPermission);
    QCOMPARE(info.mMeta.mWhere, meta.mWhere);
    QCOMPARE(info.mMeta.mFrequence, meta.mFrequence);
    // Taking the task out must not run it; only the consumer's own call does.
    QCOMPARE(ran, 0);
    info.mTask();
    QCOMPARE(ran, 1);
    QVERIFY(!queue->try_dequeue(info));
}

void TestBridgeDispatcher::emptyTaskIsQueued()
{
    AsyncExecutionDispatcher dispatcher;
    QVERIFY(dispatcher.dispatch(std::function<void()>(), metaAt(gFirst)));
    AsyncExecutionDispatcher::TaskInfo info;
    QVERIFY(dispatcher.getTaskQueue(BridgeExecutionWhere(gFirst))->try_dequeue(info));
    // An empty function reaches the consumer as it is, so a consumer has to test mTask first:
    // calling an empty std::function throws std::bad_function_call.
    QVERIFY(!info.mTask);
}

void TestBridgeDispatcher::cleanTasksOf_data()
{
    QTest::addColumn<int>("where");
    QTest::addColumn<bool>("checkRange");
    QTest::addColumn<bool>("throws");
    QTest::newRow("served place, checked") << gFirst + 1 << true << false;
    QTest::newRow("served place, unchecked") << gFirst + 1 << false << false;
    // With the range check an outside place is expected to be ignored quietly; without it, to
    // throw std::out_of_range.
    QTest::newRow("outside, checked") << gLast + 1 << true << false;
    QTest::newRow("outside, unchecked") << gLast + 1 << false << true;
    QTest::newRow("below, unchecked") << gFirst - 1 << false << true;
}

void TestBridgeDispatcher::cleanTasksOf()
{
    QFETCH(int, where);
    QFETCH(bool, checkRange);
    QFETCH(bool, throws);

    AsyncExecutionDispatcher dispatcher;
    std::atomic<int> ran{0};
    auto task = [&ran] { ++ran; };
    // Two queues get three tasks each, so that cleaning one can be told from cleaning both. This
    // needs gLast to differ from gFirst + 1, or one queue would hold all six.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(dispatcher.dispatch(task, metaAt(gFirst + 1)));
        QVERIFY(dispatcher.dispatch(task, metaAt(gLast)));
    }

    bool thrown = false;
    try {
        dispatcher.cleanTasksOf(BridgeExecutionWhere(where), checkRange);
    } catch (const std::out_of_range &) {
        thrown = true;
    }
    QCOMPARE(thrown, throws);
    // Only the rows naming gFirst + 1 empty a queue: the sizes become 0 and 3, while the outside
    // rows leave 3 and 3, whether they throw or not.
    const bool cleaned = where == gFirst + 1;
    QCOMPARE(int(dispatcher.getTaskQueue(BridgeExecutionWhere(gFirst + 1))->size_approx()), cleaned ? 0 : 3);
    QCOMPARE(int(dispatcher.getTaskQueue(BridgeExecutionWhere(gLast))->size_approx()), 3);
    AsyncExecutionDispatcher::TaskInfo info;
    // The size is only approximate, so a failed dequeue confirms that the queue is empty.
    if (cleaned)
        QVERIFY(!dispatcher.getTaskQueue(BridgeExecutionWhere(gFirst + 1))->try_dequeue(info));
    QCOMPARE(ran.load(), 0);
}

void TestBridgeDispatcher::cleanTasksInAllQueues()
{
    AsyncExecutionDispatcher dispatcher;
    bool ran = false;
    for (int where = gFirst; where <= gLast; ++where)
        QVERIFY(dispatcher.dispatch([&ran] { ran = true; }, metaAt(where)));
    dispatcher.cleanTasksInAllQueues();
    AsyncExecutionDispatcher::TaskInfo info;
    for (int where = gFirst; where <= gLast; ++where)
        QVERIFY(!dispatcher.getTaskQueue(BridgeExecutionWhere(where))->try_dequeue(info));
    QVERIFY(!ran);
}

void TestBridgeDispatcher::producersKeepTheirOrder()
{
    AsyncExecutionDispatcher dispatcher;
    const int producers = 4;
    const int tasks = 20000;
    const auto queue = dispatcher.getTaskQueue(BridgeExecutionWhere(gFirst));
    std::vector<std::thread> threads;
    std::atomic<int> refused{0};
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&, p] {
            for (int i = 0; i < tasks; ++i) {
                // The name carries producer and number, such as "2:17" for the eighteenth task of
                // producer 2. Refusals are counted rather than checked here, because a failing
                // QVERIFY would only return from the lambda.
                if (!dispatcher.dispatch([] {}, metaAt(gFirst, std::to_string(p) + ":" + std::to_string(i))))
                    ++refused;
            }
        });
    }
    // One consumer takes while the producers still put.
    std::vector<int> next(producers, 0);
    int taken = 0;
    bool ordered = true;
    AsyncExecutionDispatcher::TaskInfo info;
    // Ends at 4 * 20000 = 80000 tasks, or when none arrives for 30 seconds, which leaves taken
    // short and fails the comparison below.
    while (taken < producers * tasks) {
        if (!queue->wait_dequeue_timed(info, std::chrono::seconds(30)))
            break;
        const QStringList parts = info.mMeta.mName.split(QLatin1Char(':'));
        const int p = parts[0].toInt();
        const int i = parts[1].toInt();
        // Producers may interleave, but the numbers of each must come as 0, 1, 2 and so on: after
        // 5 the next from that producer has to be 6. One miss keeps ordered false to the end.
        ordered = ordered && i == next[p];
        next[p] = i + 1;
        ++taken;
    }
    // Joined before the checks: a failing QCOMPARE returns at once, and destroying a joinable
    // std::thread ends the process.
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(refused.load(), 0);
    QCOMPARE(taken, producers * tasks);
    QVERIFY(ordered);
}

void TestBridgeDispatcher::eachBridgeMakesNewDispatcher()
{
    auto bridge = std::make_shared<TrovaBridge>();
    // This shared pointer keeps the first dispatcher alive after the second bridge replaces the
    // global.
    const std::shared_ptr<AsyncExecutionDispatcher> first = std::atomic_load(&gpAsyncExecutionDispatcher);
    QVERIFY(first);
    QVERIFY(first->dispatch([] {}, metaAt(gFirst)));

    auto second = std::make_shared<TrovaBridge>();
    const std::shared_ptr<AsyncExecutionDispatcher> current = std::atomic_load(&gpAsyncExecutionDispatcher);
    QVERIFY(current != first);
    QCOMPARE(int(current->getTaskQueue(BridgeExecutionWhere(gFirst))->size_approx()), 0);
    // The holder of the first keeps it, with its task.
    QCOMPARE(int(first->getTaskQueue(BridgeExecutionWhere(gFirst))->size_approx()), 1);

    // Destroying a bridge leaves the dispatcher in place.
    second.reset();
    bridge.reset();
    QCOMPARE(std::atomic_load(&gpAsyncExecutionDispatcher), current);
}

QTEST_GUILESS_MAIN(TestBridgeDispatcher)

#include "tst_bridgedispatcher.moc"
