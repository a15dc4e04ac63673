/*
 * Loads one bridge from plug-in, publisher, lookup and dispatcher threads, while the main thread
 * feeds the thread pool. Expected totals follow from the constants, and the main thread waits
 * until the recorder and the plug-ins reach them before it stops the lookups and joins. Order,
 * duplicates and final flows are examined only after that, when the records no longer change. At
 * the end the bridge is released, and guarded pointers tell whether the plug-ins are gone.
 */
#include "AsyncExecutionDispatcher.h"
#include "BridgePubSubManager.h"
#include "BridgeTestSetup.h"
#include "FlowRecorder.h"
#include "TestSourcePlugin.h"
#include "TrovaBridge.h"
#include "TrovaBridgeThreadPool.h"

#include <QPointer>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Applies to each wait separately, not to the test as a whole.
const int gWaitMs = 120000;
// The load: 8 plug-ins with 4 sessions of 4000 messages make 128000 deliveries, and 3 publishers
// with 1000 publications make 3000 per topic.
const int gPlugins = 8;
const int gSessions = 4;
const int gMessagesPerSession = 4000;
const int gPublishers = 3;
const int gPublications = 1000;

QString sessionName(int session)
{
    return QStringLiteral("session-%1").arg(session);
}

} // namespace

// Everything at once: plug-ins emitting from their own threads, users looking
// up flows and sending back, publishers, dispatcher producers and consumers,
// and the thread pool; then the bridge goes while nothing is left behind.
class TestBridgeStress : public QObject
{
    Q_OBJECT

private slots:
    void manyProducersNothingLostNothingTwice();
};

void TestBridgeStress::manyProducersNothingLostNothingTwice()
{
    std::shared_ptr<TrovaBridge> bridge = startTestBridge(4);
    QVERIFY(bridge);

    auto recorder = std::make_shared<FlowRecorder>();
    std::vector<TestSourcePlugin *> plugins;
    std::vector<long> ids;
    // A QPointer turns null when its object is destroyed, so this list can still be asked after
    // shutdown, when the raw pointers no longer can.
    QList<QPointer<TestSourcePlugin>> watched;
    for (int p = 0; p < gPlugins; ++p) {
        auto *plugin = new TestSourcePlugin;
        plugin->setObjectName(QStringLiteral("plugin-%1").arg(p));
        const long id = bridge->registerSrcPlugin(plugin, recorder->builder());
        QVERIFY(id > 0);
        plugins.push_back(plugin);
        ids.push_back(id);
        watched.append(plugin);
    }

    // Every plug-in's session 0 subscribes to topic "all"; session 1 of the
    // even plug-ins subscribes to "even".
    BridgePubSubManager manager;
    int expectedPerPlugin[gPlugins];
    for (int p = 0; p < gPlugins; ++p) {
        BridgeStdSubData sub;
        BridgeStdSubResultData result;
        sub.mTopic = "all";
        sub.mpFlowContext = subscriberOf(ids[p], sessionName(0));
        QVERIFY(manager.subscribe(sub, result));
        // Plug-in 1 expects 3 * 1000 = 3000 publications; plug-in 0 also gets "even" and expects
        // 6000.
        expectedPerPlugin[p] = gPublishers * gPublications;
        if (p % 2 == 0) {
            sub.mTopic = "even";
            // A second session is needed because a subscriber holds one subscription at a time,
            // and session 0 already has "all".
            sub.mpFlowContext = subscriberOf(ids[p], sessionName(1));
            QVERIFY(manager.subscribe(sub, result));
            expectedPerPlugin[p] += gPublishers * gPublications;
        }
    }

    std::vector<std::thread> threads;
    std::atomic<bool> producing{true};
    std::atomic<int> failedPublications{0};

    // Plug-ins emit from their own threads, sessions interleaved.
    for (TestSourcePlugin *plugin : plugins) {
        threads.emplace_back([plugin] {
            for (int s = 0; s < gSessions; ++s)
                plugin->announce(sessionName(s));
            // Number i goes to each session before i + 1 goes to any, so every session sees 0 to
            // 3999 in rising order.
            for (int i = 0; i < gMessagesPerSession; ++i) {
                for (int s = 0; s < gSessions; ++s)
                    plugin->send(sessionName(s), i);
            }
        });
    }
    // Publishers: every publication on both topics, data naming its origin.
    for (int t = 0; t < gPublishers; ++t) {
        // The publishers share one manager without a lock of their own, so publish() has to bear
        // concurrent calls. Each thread needs its own copy of t, as the loop goes on changing it.
        threads.emplace_back([&manager, &failedPublications, t] {
            for (int i = 0; i < gPublications; ++i) {
                for (const char *topic : {"all", "even"}) {
                    BridgeStdPubResultData result;
                    // Gives, for example, "all:2:17". No two publications share such a text, which
                    // the search for duplicates relies on, and the prefix tells the session
                    // expected.
                    const QByteArray data = QByteArray(topic) + ':' + QByteArray::number(t) + ':' + QByteArray::number(i);
                    if (!manager.publish(topic, data, result) || !result.mFailedSubscribers.empty())
                        ++failedPublications;
                }
            }
        });
    }
    // Users look flows up while the handlers add them.
    std::atomic<long> lookups{0};
    for (int u = 0; u < 2; ++u) {
        threads.emplace_back([&, u] {
            long flowId = 1 + u;
            while (producing) {
                for (long id : ids) {
                    // The flow may not have been added yet, so the answer is ignored. Flow numbers
                    // stay within 1 to 4000: a flowId of 4001 asks for session 1 and flow 2.
                    bridge->getFlow(id, sessionName(int(flowId % gSessions)), flowId % gMessagesPerSession + 1);
                    bridge->getSrcPluginInfo(id);
                    ++lookups;
                }
                ++flowId;
            }
        });
    }
    // Dispatcher: producers and consumers of one place.
    const std::shared_ptr<AsyncExecutionDispatcher> dispatcher = std::atomic_load(&gpAsyncExecutionDispatcher);
    const auto where = BridgeExecutionWhere(gAsyncExecutionWhereRange.first);
    const auto queue = dispatcher->getTaskQueue(where);
    const int dispatchedPerProducer = 5000;
    std::atomic<int> tasksRun{0};
    std::atomic<int> tasksTaken{0};
    for (int d = 0; d < 2; ++d) {
        threads.emplace_back([&] {
            // Carries the same place as the queue fetched above, so the dispatched tasks end up
            // where the consumers take them.
            const BridgeStdDataMeta meta("stress", BridgePermissionRead, where, BridgeFrequenceOnce, {});
            for (int i = 0; i < dispatchedPerProducer; ++i)
                dispatcher->dispatch([&tasksRun] { ++tasksRun; }, meta);
        });
        threads.emplace_back([&] {
            AsyncExecutionDispatcher::TaskInfo info;
            while (tasksTaken < 2 * dispatchedPerProducer) {
                // The wait is timed so that a consumer looks at the shared total again. With an
                // unlimited wait, one would block for ever once the other had taken the last task.
                if (queue->wait_dequeue_timed(info, std::chrono::milliseconds(10))) {
                    // Counted before the task runs, so reaching the total doesn't mean that all
                    // have finished; tasksRun is compared only after the join.
                    ++tasksTaken;
                    info.mTask();
                }
            }
        });
    }
    // Thread pool: reads and writes that count under the lock.
    int writeCount = 0;
    std::atomic<int> readCount{0};
    for (int i = 0; i < 1000; ++i) {
        TrovaBridgeThreadPool::Instance().pushToWriteExecution([&writeCount] { ++writeCount; });
        TrovaBridgeThreadPool::Instance().pushToReadExecution([&readCount] { ++readCount; });
        TrovaBridgeThreadPool::Instance().pushToDataHandle([&readCount] { ++readCount; });
    }

    const int expectedMessages = gPlugins * gSessions * gMessagesPerSession;
    // Waiting here also processes events. The plug-ins live in this thread while the publishers
    // don't, so their slots run only during such waits.
    QTRY_COMPARE_WITH_TIMEOUT(recorder->count(), expectedMessages, gWaitMs);
    for (int p = 0; p < gPlugins; ++p)
        QTRY_COMPARE_WITH_TIMEOUT(plugins[size_t(p)]->receivedCount(), expectedPerPlugin[p], gWaitMs);
    // Ends the lookup threads, which would otherwise loop for ever and block the join.
    producing = false;
    for (std::thread &thread : threads)
        thread.join();
    QVERIFY(TrovaBridgeThreadPool::Instance().waitForAllDone());
    QVERIFY(lookups > 0);
    QCOMPARE(failedPublications.load(), 0);
    QCOMPARE(tasksRun.load(), 2 * dispatchedPerProducer);
    QCOMPARE(writeCount, 1000);
    QCOMPARE(readCount.load(), 2000);

    // Each session's messages reached their own flows once, in order.
    QHash<QString, int> nextOf;
    for (const FlowRecorder::Delivery &delivery : recorder->deliveries()) {
        const QString key = delivery.message.producer + QLatin1Char('/') + delivery.message.sessionId;
        // A new key starts at 0, so the first message of a session must be number 0. A lost,
        // repeated or swapped message breaks the comparison.
        int &next = nextOf[key];
        QCOMPARE(delivery.message.sequence, next);
        QCOMPARE(delivery.context->getSessionId(), delivery.message.sessionId);
        ++next;
    }
    QCOMPARE(nextOf.size(), gPlugins * gSessions);
    for (size_t p = 0; p < plugins.size(); ++p) {
        for (int s = 0; s < gSessions; ++s) {
            // Flows count from 1 and messages from 0, so flow 4000 has to hold number 3999.
            const auto flow = bridge->getFlow(ids[p], sessionName(s), gMessagesPerSession);
            QVERIFY(flow);
            QCOMPARE(flow.dynamicCast<RecordingFlow>()->sequence(), gMessagesPerSession - 1);
        }
    }
    // Each publication reached each of its subscribers once.
    for (size_t p = 0; p < plugins.size(); ++p) {
        QSet<QByteArray> seen;
        for (const TestSourcePlugin::Received &received : plugins[p]->received()) {
            // Together with the exact counts awaited above, the absence of duplicates also means
            // that none is missing.
            QVERIFY2(!seen.contains(received.data), received.data.constData());
            seen.insert(received.data);
            QCOMPARE(received.sessionId, sessionName(received.data.startsWith("even") ? 1 : 0));
        }
    }

    // Clean shutdown: plug-ins, flows and builders all let go.
    releaseTestBridge(bridge);
    // Objects waiting for a deferred delete are still alive until this has run, so the pointers
    // are checked afterwards.
    processDeferredDeletes();
    for (const QPointer<TestSourcePlugin> &plugin : watched)
        QVERIFY(!plugin);
    // Only this function's own pointer may remain; any other holder would raise the count.
    QCOMPARE(recorder.use_count(), 1L);
}

QTEST_GUILESS_MAIN(TestBridgeStress)

#include "tst_bridgestress.moc"
