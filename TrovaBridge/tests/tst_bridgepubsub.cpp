/*
 * Exercises a publish/subscribe manager through its return values, its result records and the
 * deliveries it causes. Tests that deliver register plug-ins at a bridge started anew by init(),
 * subscribe them by flow context, publish, and then compare the manager's result with what the
 * plug-in received. Others need no plug-in and check only bookkeeping, record texts or metadata.
 * Data-driven tests pair a _data() table with a body that fetches one row by column name.
 * cleanup() gives the bridge back after each test function and each data row.
 */
#include "BridgePubSubManager.h"
#include "BridgeStdDataManagement.h"
#include "BridgeTestSetup.h"
#include "FlowRecorder.h"
#include "TestSourcePlugin.h"
#include "TrovaBridge.h"

#include <QThread>
#include <QtTest>

namespace {

// Upper bound for a delivery on another thread. The waiting macro returns as soon as its condition
// holds, so a passing run doesn't spend this time.
const int gWaitMs = 30000;

// A subscription request, for good or (BridgeStdSubOnceData) for once.
template<typename Request = BridgeStdSubData>
Request request(const std::string &topic, const BridgeSubscriber &subscriber)
{
    // Default construction gives the record the metadata of its own type; just the topic and the
    // context are filled in.
    Request sub;
    sub.mTopic = topic;
    sub.mpFlowContext = subscriber;
    return sub;
}

// The parameters are plain ints, so the expectations pin numeric values and not enumerator names.
// An mList with entries makes the comparison fail whatever the other fields hold.
bool metaEquals(const BridgeStdDataMeta &meta, const char *name, int permission, int where, int frequence)
{
    return meta.mName == name && meta.mPermission == permission && meta.mWhere == where
        && meta.mFrequence == frequence && meta.mList.empty();
}

} // namespace

// The publish/subscribe manager with its records, delivering through a real
// bridge to plug-ins in this thread and in a thread of their own.
class TestBridgePubSub : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void subscribeRules_data();
    void subscribeRules();
    void refusedSubscriptionDoesNotDeliver();
    void onceSubscription();
    void publishDelivers();
    void publishToPluginOfAnotherThread();
    void publishFailures_data();
    void publishFailures();
    void resultsAccumulate();
    void managerCopyAndMove();
    void texts_data();
    void texts();
    void metadata();
    void recordCopiesKeepTheirOwnMetadata();

private:
    TestSourcePlugin *addPlugin(long *id);

    std::shared_ptr<TrovaBridge> mBridge;
    std::shared_ptr<FlowRecorder> mRecorder;
};

// Qt Test runs this before each test function and each data row, so plug-ins and deliveries of one
// test don't reach the next. If the check fails, Qt leaves out the test function that would
// follow.
void TestBridgePubSub::init()
{
    mBridge = startTestBridge(1);
    QVERIFY(mBridge);
    mRecorder = std::make_shared<FlowRecorder>();
}

// Has to bear a second run within one test: publishToPluginOfAnotherThread() calls it by hand, and
// Qt Test calls it again afterwards.
void TestBridgePubSub::cleanup()
{
    // The release comes first, since objects it hands to deleteLater() stay alive until their
    // deferred deletes are processed.
    releaseTestBridge(mBridge);
    processDeferredDeletes();
}

// Hands the plug-in to the bridge; the tests don't delete it. The raw pointer is for inspecting it
// while the bridge lives, and id lets the caller build flow contexts that lead to this plug-in.
TestSourcePlugin *TestBridgePubSub::addPlugin(long *id)
{
    auto *plugin = new TestSourcePlugin;
    *id = mBridge->registerSrcPlugin(plugin, mRecorder->builder());
    return plugin;
}

void TestBridgePubSub::subscribeRules_data()
{
    // Subscriptions in order, by subscriber number and topic ("once:" for a
    // once-subscription); what each returns and what its result says.
    QTest::addColumn<QStringList>("requests");
    // One entry per request. The body indexes all three lists with the same i, so a row needs
    // lists of equal length.
    QTest::addColumn<QList<bool>>("returned");
    QTest::addColumn<QStringList>("resultTopics");

    QTest::newRow("first subscription") << QStringList{"1 a"} << QList<bool>{true} << QStringList{"a"};
    // A refused repeat still fills in the result: mTopic becomes the requested topic and mSuccess
    // false.
    QTest::newRow("same topic again") << QStringList{"1 a", "1 a"} << QList<bool>{true, false}
                                      << QStringList{"a", "a"};
    // A subscriber holds one open subscription at a time, so a different topic is refused as well.
    QTest::newRow("second topic") << QStringList{"1 a", "1 b"} << QList<bool>{true, false} << QStringList{"a", "b"};
    // An open once-subscription blocks a plain one in the same way.
    QTest::newRow("once, then plain") << QStringList{"1 once:a", "1 a"} << QList<bool>{true, false}
                                      << QStringList{"a", "a"};
    QTest::newRow("two subscribers") << QStringList{"1 a", "2 a"} << QList<bool>{true, true} << QStringList{"a", "a"};
    // Unusable input leaves the result record alone, which the preset text makes visible.
    QTest::newRow("empty topic") << QStringList{"1 "} << QList<bool>{false} << QStringList{"untouched"};
    // Number 0 picks the null entry of the subscriber array.
    QTest::newRow("no flow context") << QStringList{"0 a"} << QList<bool>{false} << QStringList{"untouched"};
}

// Replays the requests of a row on one manager, so later requests meet what earlier ones left. For
// "1 a", "1 b" the first returns true with topic a; the second returns false with topic b and
// mSuccess false.
void TestBridgePubSub::subscribeRules()
{
    QFETCH(QStringList, requests);
    QFETCH(QList<bool>, returned);
    QFETCH(QStringList, resultTopics);

    BridgePubSubManager manager;
    // Indexed by the number in the request. Taking the same entry twice makes "1 a", "1 a" two
    // requests of one subscriber.
    const BridgeSubscriber subscribers[] = {nullptr, subscriberOf(1, "s"), subscriberOf(2, "s")};
    for (int i = 0; i < requests.size(); ++i) {
        // split() keeps empty parts, so "1 " yields "1" and an empty topic, and words[1] exists in
        // that row too.
        const QStringList words = requests[i].split(QLatin1Char(' '));
        const BridgeSubscriber &subscriber = subscribers[words[0].toInt()];
        QString topic = words[1];
        BridgeStdSubResultData result;
        // Both presets must survive a refusal for unusable input, hence mSuccess starts as true,
        // the opposite of what the call returns.
        result.mTopic = "untouched";
        result.mSuccess = true;
        const bool once = topic.startsWith(QLatin1String("once:"));
        topic.remove(QLatin1String("once:"));
        const bool ok = once ? manager.subscribe(request<BridgeStdSubOnceData>(topic.toStdString(), subscriber), result)
                             : manager.subscribe(request(topic.toStdString(), subscriber), result);
        QCOMPARE(ok, returned[i]);
        QCOMPARE(QString::fromStdString(result.mTopic), resultTopics[i]);
        // Where the record was filled in, mSuccess has to agree with the return value.
        QCOMPARE(result.mSuccess, resultTopics[i] == QLatin1String("untouched") ? true : ok);
    }
}

// The subscriber already holds topic a, so its request for b is refused. Publishing to b
// nevertheless returns true with both sets empty, whereas a topic nobody ever asked for makes
// publish() return false, as publishFailures() checks. A refused request thus leaves its topic
// known, with a count of 0.
void TestBridgePubSub::refusedSubscriptionDoesNotDeliver()
{
    long id = 0;
    TestSourcePlugin *plugin = addPlugin(&id);
    BridgePubSubManager manager;
    const BridgeSubscriber subscriber = subscriberOf(id, "s");
    BridgeStdSubResultData result;
    QVERIFY(manager.subscribe(request("a", subscriber), result));
    QVERIFY(!manager.subscribe(request("b", subscriber), result));
    QVERIFY(!result.mSuccess);
    QCOMPARE(int(manager.getSubCountOfTopic("b")), 0);

    BridgeStdPubResultData published;
    QVERIFY(manager.publish("b", "data", published));
    QVERIFY(published.mSuccessSubscribers.empty());
    QVERIFY(published.mFailedSubscribers.empty());
    // No wait is needed: a plug-in of this thread has its slot run inside publish(), so a wrong
    // delivery would already be counted.
    QCOMPARE(plugin->receivedCount(), 0);
}

// The first publish() takes the count of topic a from 1 to 0. The second still returns true, but
// finds nobody to serve and reports neither success nor failure.
void TestBridgePubSub::onceSubscription()
{
    long id = 0;
    TestSourcePlugin *plugin = addPlugin(&id);
    BridgePubSubManager manager;
    const BridgeSubscriber subscriber = subscriberOf(id, "s");
    BridgeStdSubResultData subscribed;
    QVERIFY(manager.subscribe(request<BridgeStdSubOnceData>("a", subscriber), subscribed));
    QCOMPARE(int(manager.getSubCountOfTopic("a")), 1);

    BridgeStdPubResultData first;
    QVERIFY(manager.publish("a", "one", first));
    QCOMPARE(int(first.mSuccessSubscribers.size()), 1);
    QCOMPARE(int(manager.getSubCountOfTopic("a")), 0);

    BridgeStdPubResultData second;
    QVERIFY(manager.publish("a", "two", second));
    QVERIFY(second.mSuccessSubscribers.empty());
    QVERIFY(second.mFailedSubscribers.empty());
    QCOMPARE(plugin->receivedCount(), 1);
    QCOMPARE(plugin->received().first().data, QByteArray("one"));

    // Served, it may subscribe again, to any topic.
    QVERIFY(manager.subscribe(request("b", subscriber), subscribed));
    // The record is passed on without clearing, and results add up over calls, so the delivery is
    // judged by the plug-in's count, which goes from 1 to 2.
    QVERIFY(manager.publish("b", "three", second));
    QCOMPARE(plugin->receivedCount(), 2);
}

// Two plug-ins with different sessions share one topic. Each must get the payload under its own
// session id, and the result must name both subscribed contexts.
void TestBridgePubSub::publishDelivers()
{
    long firstId = 0, secondId = 0;
    TestSourcePlugin *first = addPlugin(&firstId);
    TestSourcePlugin *second = addPlugin(&secondId);
    BridgePubSubManager manager;
    const BridgeSubscriber a = subscriberOf(firstId, "session-a");
    const BridgeSubscriber b = subscriberOf(secondId, "session-b");
    BridgeStdSubResultData subscribed;
    QVERIFY(manager.subscribe(request("topic", a), subscribed));
    QVERIFY(manager.subscribe(request("topic", b), subscribed));
    QCOMPARE(int(manager.getSubCountOfTopic("topic")), 2);

    BridgeStdPubData pub;
    pub.mTopic = "topic";
    pub.mData = "payload";
    BridgeStdPubResultData result;
    QVERIFY(manager.publish(pub, result));
    QCOMPARE(result.mTopic, std::string("topic"));
    QCOMPARE(int(result.mSuccessSubscribers.size()), 2);
    QVERIFY(result.mSuccessSubscribers.count(a) && result.mSuccessSubscribers.count(b));
    QVERIFY(result.mFailedSubscribers.empty());

    // Plug-ins of this thread have their slot run at once.
    QCOMPARE(first->receivedCount(), 1);
    QCOMPARE(first->received().first().sessionId, QStringLiteral("session-a"));
    QCOMPARE(first->received().first().data, QByteArray("payload"));
    // The payload arrives as bytes; the text of the delivery stays empty.
    QCOMPARE(first->received().first().text, QString());
    QCOMPARE(second->received().first().sessionId, QStringLiteral("session-b"));

    // Repeated subscribers stay.
    QVERIFY(manager.publish("topic", "again", result));
    QCOMPARE(first->receivedCount(), 2);
    QCOMPARE(int(manager.getSubCountOfTopic("topic")), 2);
}

void TestBridgePubSub::publishToPluginOfAnotherThread()
{
    QThread pluginThread;
    pluginThread.start();
    long id = 0;
    TestSourcePlugin *plugin = addPlugin(&id);
    // An object can be pushed to another thread only from the one it lives in, so the move is made
    // here, after registration.
    plugin->moveToThread(&pluginThread);
    BridgePubSubManager manager;
    BridgeStdSubResultData subscribed;
    QVERIFY(manager.subscribe(request("topic", subscriberOf(id, "s")), subscribed));

    // Success means posted: the slot runs later, on the plug-in's thread.
    BridgeStdPubResultData result;
    QVERIFY(manager.publish("topic", "payload", result));
    QCOMPARE(int(result.mSuccessSubscribers.size()), 1);
    QTRY_COMPARE_WITH_TIMEOUT(plugin->receivedCount(), 1, gWaitMs);

    // Called before quit() so that whatever the release posts to the plug-in's thread still finds
    // a running event loop there.
    cleanup();
    pluginThread.quit();
    // A QThread must have finished before it is destroyed, and this one is a local object.
    pluginThread.wait();
}

void TestBridgePubSub::publishFailures_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("returned");
    QTest::addColumn<int>("succeeded");
    QTest::addColumn<int>("failed");

    // With a false return the body stops before comparing counts, so -1 is only a filler.
    QTest::newRow("empty topic") << "empty topic" << false << -1 << -1;
    QTest::newRow("topic never subscribed") << "unknown topic" << false << -1 << -1;
    // The return value says whether the topic was known; how each subscriber fared is told by the
    // two sets. A failed delivery therefore still goes with true.
    QTest::newRow("plug-in not registered") << "unregistered" << true << 0 << 1;
    QTest::newRow("no bridge") << "no bridge" << true << 0 << 1;
    // A subscriber that wraps a null context is counted neither as served nor as failed.
    QTest::newRow("subscriber without context") << "no context" << true << 0 << 0;
}

void TestBridgePubSub::publishFailures()
{
    QFETCH(QString, situation);
    QFETCH(bool, returned);
    QFETCH(int, succeeded);
    QFETCH(int, failed);

    long id = 0;
    addPlugin(&id);
    BridgePubSubManager manager;
    BridgeSubscriber subscriber = subscriberOf(id, "s");
    // The test registers one plug-in, so id + 1000 leads to none.
    if (situation == QLatin1String("unregistered"))
        subscriber = subscriberOf(id + 1000, "s");
    else if (situation == QLatin1String("no context"))
        subscriber = BridgeSubscriber::create(1, nullptr);
    BridgeStdSubResultData subscribed;
    // Succeeds in each situation: the manager doesn't check that the plug-in exists, nor that the
    // subscriber wraps a context. Such faults appear only when publishing.
    QVERIFY(manager.subscribe(request("topic", subscriber), subscribed));
    // Emptied after subscribing, so that only publish() meets the missing bridge. mBridge keeps
    // its share, which cleanup() releases later.
    if (situation == QLatin1String("no bridge"))
        std::atomic_store(&gpTrovaBridge, std::shared_ptr<ITrovaBridge>());

    std::string topic = "topic";
    if (situation == QLatin1String("empty topic"))
        topic.clear();
    if (situation == QLatin1String("unknown topic"))
        topic = "other";
    BridgeStdPubResultData result;
    result.mTopic = "untouched";
    QCOMPARE(manager.publish(topic, "data", result), returned);
    // A false return must leave the caller's record as it was.
    if (!returned) {
        QCOMPARE(result.mTopic, std::string("untouched"));
        return;
    }
    QCOMPARE(result.mTopic, topic);
    QCOMPARE(int(result.mSuccessSubscribers.size()), succeeded);
    QCOMPARE(int(result.mFailedSubscribers.size()), failed);
    if (failed)
        QVERIFY(result.mFailedSubscribers.count(subscriber));
}

// One record goes through two publish() calls. The topic is overwritten and ends as b, while the
// sets keep earlier entries: the success on a stands beside the failure on b. A caller who wants
// the figures of a single call has to pass a fresh record.
void TestBridgePubSub::resultsAccumulate()
{
    long id = 0;
    addPlugin(&id);
    BridgePubSubManager manager;
    const BridgeSubscriber good = subscriberOf(id, "s");
    const BridgeSubscriber gone = subscriberOf(id + 1000, "s");
    BridgeStdSubResultData subscribed;
    QVERIFY(manager.subscribe(request("a", good), subscribed));
    QVERIFY(manager.subscribe(request("b", gone), subscribed));

    BridgeStdPubResultData result;
    QVERIFY(manager.publish("a", "x", result));
    QVERIFY(manager.publish("b", "y", result));
    QCOMPARE(result.mTopic, std::string("b"));
    QCOMPARE(int(result.mSuccessSubscribers.size()), 1);
    QCOMPARE(int(result.mFailedSubscribers.size()), 1);
}

// Uses one plain and one once-subscriber on the same topic, so a copy or move that lost either
// kind would show a count below 2.
void TestBridgePubSub::managerCopyAndMove()
{
    BridgePubSubManager manager;
    BridgeStdSubResultData subscribed;
    QVERIFY(manager.subscribe(request("a", subscriberOf(1, "s")), subscribed));
    QVERIFY(manager.subscribe(request<BridgeStdSubOnceData>("a", subscriberOf(2, "s")), subscribed));

    BridgePubSubManager copy(manager);
    QCOMPARE(int(copy.getSubCountOfTopic("a")), 2);
    BridgePubSubManager assigned;
    assigned = manager;
    QCOMPARE(int(assigned.getSubCountOfTopic("a")), 2);

    BridgePubSubManager moved(std::move(copy));
    QCOMPARE(int(moved.getSubCountOfTopic("a")), 2);
    // A moved-from manager has to be empty and still usable: its count is 0 and publish() refuses
    // the topic as unknown.
    QCOMPARE(int(copy.getSubCountOfTopic("a")), 0);
    BridgeStdPubResultData result;
    QVERIFY(!copy.publish("a", "x", result));

    BridgePubSubManager moveAssigned;
    moveAssigned = std::move(assigned);
    QCOMPARE(int(moveAssigned.getSubCountOfTopic("a")), 2);
    QCOMPARE(int(assigned.getSubCountOfTopic("a")), 0);

    // Copies are independent: publishing on one drops its once-subscriber only.
    QVERIFY(moved.publish("a", "x", result));
    // The test registers no plug-in, so the once-subscriber leaves because of the publication
    // itself and not because a delivery succeeded: 2 becomes 1 here, while the source manager
    // keeps 2.
    QCOMPARE(int(moved.getSubCountOfTopic("a")), 1);
    QCOMPARE(int(manager.getSubCountOfTopic("a")), 2);
}

// toString() is called while the rows are filled, so one record can be altered and reused between
// rows; texts() merely compares finished strings.
void TestBridgePubSub::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    BridgeStdPubData pub;
    pub.mTopic = "abc";
    pub.mData = "xyz";
    QTest::newRow("publication") << pub.toString() << "BridgeStdPubData { mTopic: abc, mData: xyz }";
    // The explicit length of 6 keeps the zero byte and what follows in the string, where a bare
    // literal would end at it. The text then shows "to" for the topic and, by the same rule, "da"
    // for the data.
    pub.mTopic = std::string("to\0pic", 6);
    pub.mData = QByteArray("da\0ta", 5);
    QTest::newRow("up to the first zero byte") << pub.toString() << "BridgeStdPubData { mTopic: to, mData: da }";
    // Escapes fix the bytes whatever the encoding of the source file; toString() has to read both
    // fields as UTF-8.
    pub.mTopic = "\xe8\xb7\xaf\xe5\x8f\xa3";
    pub.mData = "\xe4\xbf\xa1\xe5\x8f\xb7";
    QTest::newRow("UTF-8") << pub.toString()
                           << QString::fromUtf8("BridgeStdPubData { mTopic: \xe8\xb7\xaf\xe5\x8f\xa3, mData: "
                                                "\xe4\xbf\xa1\xe5\x8f\xb7 }");

    // The expected text takes in the context's own toString(), so the row checks how it is
    // embedded and not its format.
    const BridgeSubscriber context = subscriberOf(3, "s", 7);
    QTest::newRow("subscription") << request("abc", context).toString()
                                  << QStringLiteral("BridgeStdSubData { mTopic: abc, mpFlowContext: %1 }")
                                         .arg(context->toString());
    QTest::newRow("subscription without context") << request("abc", nullptr).toString()
                                                  << "BridgeStdSubData { mTopic: abc, mpFlowContext: null }";
    // The once-record puts the complete text of its base record inside its own braces.
    QTest::newRow("once-subscription")
        << request<BridgeStdSubOnceData>("abc", nullptr).toString()
        << "BridgeStdSubOnceData { BridgeStdSubData { mTopic: abc, mpFlowContext: null } }";
}

void TestBridgePubSub::texts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestBridgePubSub::metadata()
{
    QVERIFY(metaEquals(gBridgeStdDataManagement.getMetaData<BridgeStdPubData>(), "BridgeStdPubData", 2, 12, 0));
    QVERIFY(metaEquals(gBridgeStdDataManagement.getMetaData<BridgeStdSubData>(), "BridgeStdSubData", 1, 11, 1));
    QVERIFY(metaEquals(gBridgeStdDataManagement.getMetaData<BridgeStdSubOnceData>(), "BridgeStdSubOnceData", 1, 11,
                       0));

    // The metadata stored in the records themselves.
    const BridgeStdSubOnceData once;
    // A once-record carries two sets of metadata: mMeta from the plain record with frequence 1,
    // and mOnceMeta with 0. Both are named BridgeStdSubData, unlike the lookup by type above,
    // which answers BridgeStdSubOnceData.
    QVERIFY(metaEquals(once.mMeta, "BridgeStdSubData", 1, 11, 1));
    QVERIFY(metaEquals(once.mOnceMeta, "BridgeStdSubData", 1, 11, 0));

    BridgeStdDataManagement other;
    // Nothing is compared afterwards: copy and move assignment just have to compile and run.
    other = gBridgeStdDataManagement;
    other = BridgeStdDataManagement();
}

// Copying or moving a record carries over topic and context but not metadata. A newly constructed
// record gets the defaults of its type, and an assigned one keeps what it had.
void TestBridgePubSub::recordCopiesKeepTheirOwnMetadata()
{
    BridgeStdSubOnceData original = request<BridgeStdSubOnceData>("topic", subscriberOf(1, "s"));
    // Both sets are altered first, so a copy that took them over would fail the comparison below.
    original.mMeta.mFrequence = BridgeFrequenceOnce;
    original.mOnceMeta.mName = "changed";

    const BridgeStdSubOnceData copy(original);
    QCOMPARE(copy.mTopic, std::string("topic"));
    QCOMPARE(copy.mpFlowContext, original.mpFlowContext);
    QVERIFY(metaEquals(copy.mMeta, "BridgeStdSubData", 1, 11, 1));
    QVERIFY(metaEquals(copy.mOnceMeta, "BridgeStdSubData", 1, 11, 0));

    BridgeStdSubOnceData assigned;
    // Tells the two outcomes apart: metadata taken over from original would read
    // "BridgeStdSubData" here.
    assigned.mMeta.mName = "kept";
    assigned = original;
    QCOMPARE(assigned.mTopic, std::string("topic"));
    QCOMPARE(assigned.mMeta.mName, QStringLiteral("kept"));

    BridgeStdSubOnceData target;
    // The assignment yields target, from which returned is then copied, so the topic has to arrive
    // in both.
    const BridgeStdSubOnceData returned = (target = std::move(original));
    QCOMPARE(target.mTopic, std::string("topic"));
    QCOMPARE(returned.mTopic, std::string("topic"));
    QVERIFY(target.mpFlowContext);

    BridgeStdSubData plain = request("t", subscriberOf(1, "s"));
    // Differs from the default, so finding BridgeFrequenceRepeated in moved shows that move
    // construction resets the metadata too.
    plain.mMeta.mFrequence = BridgeFrequenceOnce;
    const BridgeStdSubData moved(std::move(plain));
    QCOMPARE(moved.mTopic, std::string("t"));
    QCOMPARE(moved.mMeta.mFrequence, BridgeFrequenceRepeated);
}

// Creates a QCoreApplication without a GUI; queued slots and deferred deletes depend on its event
// handling.
QTEST_GUILESS_MAIN(TestBridgePubSub)

#include "tst_bridgepubsub.moc"
