/*
 * Drives the bridge through its public interface and checks what reaches the flows. A test starts
 * a bridge, registers source plug-ins, lets them emit session and message signals, and then reads
 * from a FlowRecorder which message was handled, in what order and on which thread. Handling
 * happens on the bridge's handler threads, so results are awaited with a timeout, and a last
 * "barrier" message shows that everything before it was handled. The tests share the global
 * bridge, the global configuration and process-wide id counters; init and cleanup give each test a
 * new recorder and put the shared settings back. The first test must stay first, because it needs
 * a process in which no bridge has registered its message type yet.
 */
#include "BridgeConfig.h"
#include "BridgeTestSetup.h"
#include "FileHelper.h"
#include "FlowRecorder.h"
#include "TestSourcePlugin.h"
#include "TrovaBridge.h"

#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <mutex>
#include <thread>

namespace {

// Upper bound for each wait on another thread. The QTRY macros return as soon as their condition
// holds, so a passing test does not spend this time.
const int gWaitMs = 30000;

// The handler thread's number in its name "BridgeSrcPluginHandler<n>".
int handlerNumber(const QString &threadName)
{
    // The pattern takes a whole name with a number from 1 up and no leading zero:
    // "BridgeSrcPluginHandler12" gives 12, while "BridgeSrcPluginHandler0" or a name with a suffix
    // gives -1. Callers therefore test for a result above 0.
    static const QRegularExpression pattern(QStringLiteral("^BridgeSrcPluginHandler([1-9][0-9]*)$"));
    const QRegularExpressionMatch match = pattern.match(threadName);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Keeps Qt's warnings, from any thread, while it lives.
class WarningRecorder
{
public:
    // Qt hands back the handler that was installed before, which record still calls and the
    // destructor puts back. Only one recorder may live at a time: a second would store record
    // itself as the previous handler, and record would then call itself.
    WarningRecorder() { sPrevious = qInstallMessageHandler(record); }
    ~WarningRecorder() { qInstallMessageHandler(sPrevious); }

    // Returns a copy taken under the lock, since other threads may append while the caller reads.
    QStringList warnings() const
    {
        std::lock_guard<std::mutex> lock(sMutex);
        return sWarnings;
    }

private:
    // Static because Qt takes a plain function pointer with no room for an object; that is also
    // why the state below is static. Messages of other types are passed on without being kept.
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtWarningMsg) {
            // The lock covers the append alone. It is released before the previous handler runs,
            // so a slow handler, or one that logs again, does not meet a mutex this thread still
            // holds.
            std::lock_guard<std::mutex> lock(sMutex);
            sWarnings.append(message);
        }
        sPrevious(type, context, message);
    }

    static inline std::mutex sMutex;
    static inline QStringList sWarnings;
    static inline QtMessageHandler sPrevious = nullptr;
};

} // namespace

// The plug-in host and its plug-in libraries, driven as the bridge's user
// drives them: through gpTrovaBridge, init, registration and the plug-ins'
// signals.
class TestBridgeHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstQueuedMessageArrives();
    void handlerThreads_data();
    void handlerThreads();
    void registrationFailures_data();
    void registrationFailures();
    void pluginLimit_data();
    void pluginLimit();
    void idsAndThreadNumbersContinueAcrossBridges();
    void bridgeBasics();
    void sessionsAndFlows();
    void sessionRules_data();
    void sessionRules();
    void bindFlowBuilder();
    void messagesToPlugins_data();
    void messagesToPlugins();
    void pluginLibraries_data();
    void pluginLibraries();
    void unloadableLibrary();
    void createdPlugins();
    void pluginEmittingFromItsOwnThread();
    void destructionWaitsForRunningFlow();
    void destructionWithLiveThreadsAndQueuedMessages();
    void destroyedByItsOwnFlow();

private:
    // A plug-in registered with mRecorder's builder, or with `builder`; null
    // when the bridge refuses it, `id` then saying why.
    TestSourcePlugin *registerPlugin(const QString &name, long *id = nullptr);
    TestSourcePlugin *registerPlugin(const QString &name, const BridgeFlowBuilder &builder, long *id = nullptr);
    // Sends a last message through the plug-in's handler and waits for it, so
    // that everything the plug-in emitted before has been handled.
    void drain(TestSourcePlugin *plugin, FlowRecorder &recorder);

    // The test's own reference to the bridge, beside the global one. cleanup releases it, so a
    // test that stops early at a failed check needs no cleanup of its own.
    std::shared_ptr<TrovaBridge> mBridge;
    // Shared, because the builders and flows it hands out keep it alive on the handler threads.
    // Two tests watch its use count fall back to 1 to prove that the bridge has dropped all of
    // those.
    std::shared_ptr<FlowRecorder> mRecorder;
    BridgeConfig mDefaultConfig;
    // Grows through the whole run, so each barrier has a session name and number of its own. The
    // first one is 100001, which keeps barriers apart from test messages as long as those use
    // numbers up to 100000.
    int mBarrier = 100000;
};

void TestBridgeHost::initTestCase()
{
    // Copied before any test changes the global configuration; cleanup writes it back after each
    // one.
    mDefaultConfig = gBridgeConfig;
    FileHelper::setBaseDirPath(QStringLiteral(TROVA_BIN_DIR));
}

void TestBridgeHost::init()
{
    mRecorder = std::make_shared<FlowRecorder>();
}

// Runs after each test and each data row, also after a failed check. The bridge goes first; the
// plug-ins and handler threads it leaves to deferred deletion go in the next step, before the
// following test starts its own bridge.
void TestBridgeHost::cleanup()
{
    releaseTestBridge(mBridge);
    processDeferredDeletes();
    gBridgeConfig = mDefaultConfig;
    // Set by the "init failed" row of registrationFailures; left in place, it would make init fail
    // in the tests that follow.
    qunsetenv("TROVA_BRIDGE_INIT_RESULT");
    FileHelper::setBaseDirPath(QStringLiteral(TROVA_BIN_DIR));
}

TestSourcePlugin *TestBridgeHost::registerPlugin(const QString &name, long *id)
{
    return registerPlugin(name, mRecorder->builder(), id);
}

// Creates a plug-in without a parent and offers it to the bridge. On success the bridge owns it
// and the caller only borrows the pointer; on a negative result it is still ours and is deleted
// here.
TestSourcePlugin *TestBridgeHost::registerPlugin(const QString &name, const BridgeFlowBuilder &builder, long *id)
{
    auto *plugin = new TestSourcePlugin;
    plugin->setObjectName(name);
    const long result = mBridge->registerSrcPlugin(plugin, builder);
    // Written before the result is judged, so a caller also gets the error code of a refused
    // plug-in, as pluginLimit does.
    if (id)
        *id = result;
    if (result < 0) {
        delete plugin;
        return nullptr;
    }
    return plugin;
}

// Works because one plug-in's messages are handled in order by a single handler: once the barrier
// is the last delivery, the earlier ones are done. The recorder must get no later messages from
// another plug-in, or the barrier would not stay last. A timeout marks the test as failed but
// returns only from here, so the caller goes on.
void TestBridgeHost::drain(TestSourcePlugin *plugin, FlowRecorder &recorder)
{
    const int barrier = ++mBarrier;
    const QString session = QStringLiteral("barrier%1").arg(barrier);
    plugin->announce(session);
    plugin->send(session, barrier);
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.deliveries().isEmpty() && recorder.deliveries().last().message.sequence == barrier,
                             gWaitMs);
}

// The check below holds only while no bridge has run in this process, since a registered meta type
// stays known. Qt Test runs the slots in the order of their declaration, so this one must be
// declared ahead of the others.
void TestBridgeHost::firstQueuedMessageArrives()
{
    // Nothing has made the message type known yet: the bridge must, before
    // the first plug-in is connected.
    QCOMPARE(QMetaType::type("std::shared_ptr<void>"), int(QMetaType::UnknownType));
    mBridge = startTestBridge(1);
    QVERIFY(mBridge);
    TestSourcePlugin *plugin = registerPlugin(QStringLiteral("first"));
    QVERIFY(plugin);
    // Emits from a thread that is neither the test's nor the handler's, so the arguments must
    // travel through Qt's event queue. Qt drops a queued call whose argument type is unknown to
    // it, and the count below would stay 0.
    std::thread emitter([plugin] {
        plugin->announce(QStringLiteral("s"));
        plugin->send(QStringLiteral("s"), 0);
    });
    emitter.join();
    QTRY_COMPARE_WITH_TIMEOUT(mRecorder->count(), 1, gWaitMs);
}

void TestBridgeHost::handlerThreads_data()
{
    QTest::addColumn<int>("configured");
    QTest::addColumn<int>("threads");
    // Zero and negative settings still give one handler thread; a bridge without any could not
    // handle messages.
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("negative") << -3 << 1;
    QTest::newRow("4") << 4 << 4;
}

void TestBridgeHost::handlerThreads()
{
    QFETCH(int, configured);
    QFETCH(int, threads);

    mBridge = startTestBridge(configured);
    QVERIFY(mBridge);
    // Consecutive ids cover every handler; each plug-in goes to the handler
    // at its id modulo the number of handlers.
    QMap<QString, long> ids;
    // Two rounds of ids: with 4 threads, 8 plug-ins with ids 5 to 12 would give the remainders 1,
    // 2, 3, 0 and then the same again, so each handler serves two plug-ins.
    for (int i = 0; i < threads * 2; ++i) {
        long id = -1;
        TestSourcePlugin *plugin = registerPlugin(QStringLiteral("p%1").arg(i), &id);
        QVERIFY(plugin);
        ids.insert(plugin->objectName(), id);
        plugin->announce(QStringLiteral("s"));
        plugin->send(QStringLiteral("s"), i);
    }
    QTRY_COMPARE_WITH_TIMEOUT(mRecorder->count(), threads * 2, gWaitMs);

    QSet<int> numbers;
    QMap<QString, int> numberOf;
    for (const FlowRecorder::Delivery &delivery : mRecorder->deliveries()) {
        const int number = handlerNumber(delivery.threadName);
        QVERIFY2(number > 0, qPrintable(delivery.threadName));
        numbers.insert(number);
        numberOf.insert(delivery.message.producer, number);
    }
    // As many different numbers as threads, and a largest one that is threads - 1 above the
    // smallest, together mean a run without gaps.
    QCOMPARE(numbers.size(), threads);
    const int first = *std::min_element(numbers.cbegin(), numbers.cend());
    QCOMPARE(*std::max_element(numbers.cbegin(), numbers.cend()), first + threads - 1);
    // Thread numbers go on counting across bridges, so only the distance from the smallest is
    // compared. With 4 threads numbered 7 to 10, the plug-in with id 9 has remainder 1 and must
    // have run on thread 8.
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        QCOMPARE(numberOf.value(it.key()) - first, int(it.value() % threads));
}

void TestBridgeHost::registrationFailures_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<long>("expected");
    QTest::newRow("null plug-in") << "null" << -1L;
    QTest::newRow("empty flow builder") << "no builder" << -2L;
    QTest::newRow("before init") << "no init" << -4L;
    QTest::newRow("init failed") << "init failed" << -4L;
    QTest::newRow("registered twice") << "twice" << -5L;
}

void TestBridgeHost::registrationFailures()
{
    QFETCH(QString, situation);
    QFETCH(long, expected);

    if (situation == QLatin1String("no init")) {
        mBridge = std::make_shared<TrovaBridge>();
    } else if (situation == QLatin1String("init failed")) {
        // Makes init report failure. Registration must then answer just as it does on a bridge
        // whose init was never called.
        qputenv("TROVA_BRIDGE_INIT_RESULT", "false");
        mBridge = std::make_shared<TrovaBridge>();
        QVERIFY(!mBridge->init());
    } else {
        mBridge = startTestBridge(2);
    }
    // Registered, the plug-in is the bridge's; else it stays the test's.
    auto *plugin = new TestSourcePlugin;
    QScopedPointer<TestSourcePlugin> unregistered(plugin);
    if (situation == QLatin1String("twice")) {
        QVERIFY(mBridge->registerSrcPlugin(plugin, mRecorder->builder()) > 0);
        // The bridge owns the plug-in from here on. Without giving up the pointer, it would be
        // deleted a second time at the end of the test.
        unregistered.take();
    }
    // Taken after the possible first registration, so the checks below show that a refusal uses up
    // no id and leaves the plug-in's own id as it was, whether it had one or not.
    const long idBefore = TrovaBridge::mLatestPluginId;
    const long firstId = plugin->getPluginId();

    const long result = mBridge->registerSrcPlugin(situation == QLatin1String("null") ? nullptr : plugin,
                                                   situation == QLatin1String("no builder") ? BridgeFlowBuilder()
                                                                                            : mRecorder->builder());
    QCOMPARE(result, expected);
    QCOMPARE(TrovaBridge::mLatestPluginId.load(), idBefore);
    QCOMPARE(plugin->getPluginId(), firstId);
    QCOMPARE(mBridge->getSrcPluginId(plugin), firstId);

    if (situation == QLatin1String("twice")) {
        // The first registration still works, and each message makes one flow.
        plugin->announce(QStringLiteral("s"));
        plugin->send(QStringLiteral("s"), 1);
        QTRY_COMPARE_WITH_TIMEOUT(mRecorder->count(), 1, gWaitMs);
        QVERIFY(mBridge->getFlow(firstId, QStringLiteral("s"), 1));
        // One message must make flow 1 only. A repeated registration that connected the signals
        // again would handle the message twice and make a flow 2.
        QVERIFY(!mBridge->getFlow(firstId, QStringLiteral("s"), 2));
        QCOMPARE(mRecorder->flowsBuilt(), 1);
    }
}

void TestBridgeHost::pluginLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<bool>>("accepted");
    QTest::newRow("2") << 2 << QList<bool>{true, true, false};
    QTest::newRow("0 refuses all") << 0 << QList<bool>{false};
    QTest::newRow("negative refuses none") << -1 << QList<bool>{true, true, true, true};
}

void TestBridgeHost::pluginLimit()
{
    QFETCH(int, limit);
    QFETCH(QList<bool>, accepted);

    // Registration reads the limit, as createdPlugins shows by changing it on a running bridge. A
    // limit of 2 takes two plug-ins and refuses the third.
    gBridgeConfig.mMaxSrcPluginCount = limit;
    mBridge = startTestBridge(1);
    for (bool expectAccepted : accepted) {
        const long before = TrovaBridge::mLatestPluginId;
        long id = 0;
        registerPlugin(QStringLiteral("p"), &id);
        if (expectAccepted) {
            // Ids go up by one for each accepted plug-in. A refused one leaves the counter alone,
            // so the next accepted plug-in gets the number directly after the last.
            QCOMPARE(id, before + 1);
        } else {
            QCOMPARE(id, long(TrovaBridge::PluginLimitReached));
            QCOMPARE(TrovaBridge::mLatestPluginId.load(), before);
        }
    }
}

void TestBridgeHost::idsAndThreadNumbersContinueAcrossBridges()
{
    mBridge = startTestBridge(1);
    long first = 0, second = 0, third = 0;
    TestSourcePlugin *a = registerPlugin(QStringLiteral("a"), &first);
    registerPlugin(QStringLiteral("b"), &second);
    a->announce(QStringLiteral("s"));
    a->send(QStringLiteral("s"), 0);

    // The first bridge lives on, out of the global, beside the second.
    std::shared_ptr<TrovaBridge> firstBridge = mBridge;
    // Replaces this test's reference only; firstBridge keeps the earlier bridge and its handler
    // running, so the message from "a" can still arrive.
    mBridge = startTestBridge(1);
    TestSourcePlugin *c = registerPlugin(QStringLiteral("c"), &third);
    c->announce(QStringLiteral("s"));
    c->send(QStringLiteral("s"), 1);

    QCOMPARE(second, first + 1);
    QCOMPARE(third, first + 2);
    QTRY_COMPARE_WITH_TIMEOUT(mRecorder->count(), 2, gWaitMs);
    QMap<QString, int> numberOf;
    for (const FlowRecorder::Delivery &delivery : mRecorder->deliveries())
        numberOf.insert(delivery.message.producer, handlerNumber(delivery.threadName));
    // Checked before the comparison below, because QMap::value gives 0 for a name that is not in
    // the map, and handlerNumber gives -1 for a foreign thread name.
    QVERIFY(numberOf.value(QStringLiteral("a")) > 0);
    // Handler threads are numbered for the whole process: if the first bridge's only thread is
    // number 5, the second bridge's is number 6.
    QCOMPARE(numberOf.value(QStringLiteral("c")), numberOf.value(QStringLiteral("a")) + 1);
    firstBridge.reset();
}

void TestBridgeHost::bridgeBasics()
{
    // Holds only if TrovaBridge has its own Q_OBJECT and derives directly from QObject. Without
    // the macro it would share QObject's meta object, whose superclass is null.
    QCOMPARE(TrovaBridge::staticMetaObject.superClass(), &QObject::staticMetaObject);
    // Also depends on the earlier tests having let go of the global bridge in cleanup.
    QVERIFY(!TrovaBridge::GlobalInstance());
    mBridge = startTestBridge(1);
    QCOMPARE(TrovaBridge::GlobalInstance(), mBridge);
    QVERIFY(!mBridge->getCustomerBridge());
    QCOMPARE(mBridge->getSrcPluginId(nullptr), -1L);
    QVERIFY(!mBridge->getSrcPluginInfo(-1));

    // A second init adds handler threads; plug-ins still register.
    QVERIFY(mBridge->init());
    long id = 0;
    TestSourcePlugin *plugin = registerPlugin(QStringLiteral("p"), &id);
    QVERIFY(plugin);
    BridgeSourcePluginInfo *info = mBridge->getSrcPluginInfo(id);
    QVERIFY(info);
    QCOMPARE(info->mpPlugin, plugin);
    // The plug-in was registered with a plain builder, yet its named builder can be called; it
    // just yields no flow.
    QVERIFY(!info->mNamedFlowBuilder("any"));
}

void TestBridgeHost::sessionsAndFlows()
{
    // Two handlers, yet the messages must arrive in sending order, because a plug-in stays with
    // the one handler its id selects.
    mBridge = startTestBridge(2);
    long id = 0;
    TestSourcePlugin *plugin = registerPlugin(QStringLiteral("p"), &id);
    const QString session = QStringLiteral("session-1");
    plugin->announce(session);
    for (int i = 0; i < 3; ++i)
        plugin->send(session, i);
    QTRY_COMPARE_WITH_TIMEOUT(mRecorder->count(), 3, gWaitMs);

    const QList<FlowRecorder::Delivery> deliveries = mRecorder->deliveries();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(deliveries[i].message.sequence, i);
        // Every flow of the session is built from the same context.
        QCOMPARE(deliveries[i].context.data(), deliveries[0].context.data());
        // Flows are numbered from 1 within their session while the messages here count from 0, so
        // message 2 is found under flow 3.
        const QSharedPointer<IBridgeFlow> flow = mBridge->getFlow(id, session, i + 1);
        QVERIFY(flow);
        QCOMPARE(flow.dynamicCast<RecordingFlow>()->sequence(), i);
    }
    QCOMPARE(deliveries[0].context->getSessionId(), session);
    QCOMPARE(deliveries[0].context->getSourceId(), id);
    QVERIFY(mBridge->getFlow(id, session, 1) != mBridge->getFlow(id, session, 2));

    // Three messages made flows 1 to 3, so 4 is past the end. A lookup with an unknown session or
    // an unknown plug-in id gives null as well.
    QVERIFY(!mBridge->getFlow(id, session, 4));
    QVERIFY(!mBridge->getFlow(id, QStringLiteral("other"), 1));
    QVERIFY(!mBridge->getFlow(id + 1000, session, 1));
}

void TestBridgeHost::sessionRules_data()
{
    // A script of plug-in signals: "open s", "send s <n>", "openWith s <n>",
    // "close s"; then the messages that reached a flow, the flows found
    // ("session:flow=message") and the flows not found.
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QList<int>>("delivered");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QStringList>("missing");

    QTest::newRow("message for a session never announced")
        << QStringList{"send x 7"} << QList<int>{} << QStringList{} << QStringList{"x:1"};
    // The second announcement neither drops flow 1 nor restarts the count, so message 1 becomes
    // flow 2.
    QTest::newRow("session announced twice keeps its flows")
        << QStringList{"open s", "send s 0", "open s", "send s 1"} << QList<int>{0, 1} << QStringList{"s:1=0", "s:2=1"}
        << QStringList{};
    QTest::newRow("new session with message")
        << QStringList{"openWith s 5"} << QList<int>{5} << QStringList{"s:1=5"} << QStringList{"s:2"};
    // On a session already open, the message that comes with the announcement reaches no flow:
    // message 1 is absent from the deliveries and flow 2 does not exist.
    QTest::newRow("open session with message changes nothing")
        << QStringList{"open s", "send s 0", "openWith s 1"} << QList<int>{0} << QStringList{"s:1=0"}
        << QStringList{"s:2"};
    QTest::newRow("closed session drops its flows")
        << QStringList{"open s", "send s 0", "send s 1", "close s", "send s 2"} << QList<int>{0, 1} << QStringList{}
        << QStringList{"s:1", "s:2", "s:3"};
    // Messages 0 and 1 make flows 1 and 2, and closing drops both. After reopening, the count
    // starts again, so message 2 is flow 1 and nothing is left under 2.
    QTest::newRow("reopened session starts at flow 1")
        << QStringList{"open s", "send s 0", "send s 1", "close s", "open s", "send s 2"} << QList<int>{0, 1, 2}
        << QStringList{"s:1=2"} << QStringList{"s:2"};
    QTest::newRow("closing an unknown session")
        << QStringList{"close s", "open t", "send t 3"} << QList<int>{3} << QStringList{"t:1=3"} << QStringList{};
}

void TestBridgeHost::sessionRules()
{
    QFETCH(QStringList, script);
    QFETCH(QList<int>, delivered);
    QFETCH(QStringList, found);
    QFETCH(QStringList, missing);

    mBridge = startTestBridge(2);
    long id = 0;
    TestSourcePlugin *plugin = registerPlugin(QStringLiteral("p"), &id);
    for (const QString &step : script) {
        // The verb comes first, then the session, then the message number where there is one. The
        // last branch takes every other verb as "close", so a new verb needs its own branch.
        const QStringList words = step.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("open"))
            plugin->announce(words[1]);
        else if (words[0] == QLatin1String("send"))
            plugin->send(words[1], words[2].toInt());
        else if (words[0] == QLatin1String("openWith"))
            plugin->announceWithMessage(words[1], words[2].toInt());
        else
            plugin->close(words[1]);
    }
    // Uses the same plug-in, so the barrier waits behind the script on the same handler. The
    // checks for messages and flows that must not exist mean nothing until the whole script has
    // been handled.
    drain(plugin, *mRecorder);

    QList<int> sequences;
    for (const FlowRecorder::Delivery &delivery : mRecorder->deliveries()) {
        // Leaves out the barrier that drain sent. The bound must match the start value of
        // mBarrier.
        if (delivery.message.sequence <= 100000)
            sequences.append(delivery.message.sequence);
    }
    QCOMPARE(sequences, delivered);
    for (const QString &flow : found) {
        // "s:1=2" splits into session "s", flow 1 and message 2, so session names in the table
        // must not contain a colon or an equals sign.
        const QStringList parts = flow.split(QRegularExpression(QStringLiteral("[:=]")));
        const QSharedPointer<IBridgeFlow> stored = mBridge->getFlow(id, parts[0], parts[1].toLong());
        QVERIFY2(stored, qPrintable(flow));
        QCOMPARE(stored.dynamicCast<RecordingFlow>()->sequence(), parts[2].toInt());
    }
    for (const QString &flow : missing) {
        const QStringList parts = flow.split(QLatin1Char(':'));
        QVERIFY2(!mBridge->getFlow(id, parts[0], parts[1].toLong()), qPrintable(flow));
    }
}

void TestBridgeHost::bindFlowBuilder()
{
    // One handler: the marker plug-in's messages are handled after all that
    // the first plug-in sent before them.
    mBridge = startTestBridge(1);
    auto first = std::make_shared<FlowRecorder>();
    auto second = std::make_shared<FlowRecorder>();
    auto markers = std::make_shared<FlowRecorder>();
    long id = 0;
    TestSourcePlugin *plugin = registerPlugin(QStringLiteral("p"), first->builder(), &id);
    TestSourcePlugin *marker = registerPlugin(QStringLiteral("marker"), markers->builder());
    const QString session = QStringLiteral("s");
    plugin->announce(session);
    plugin->send(session, 0);
    // Makes sure that message 0 is handled before the builder is replaced. The marker has its own
    // recorder, so its barriers do not count in first or second.
    drain(marker, *markers);

    QVERIFY(mBridge->bindFlowBuilder(id, second->builder()));
    plugin->send(session, 1);
    drain(marker, *markers);
    QCOMPARE(first->count(), 1);
    QCOMPARE(second->count(), 1);
    // A new builder affects later messages only. Flow 1 from the first builder stays in the
    // session, and the numbering goes on with flow 2.
    QCOMPARE(mBridge->getFlow(id, session, 1).dynamicCast<RecordingFlow>()->sequence(), 0);
    QCOMPARE(mBridge->getFlow(id, session, 2).dynamicCast<RecordingFlow>()->sequence(), 1);

    // An empty builder is taken: a later message gets no flow.
    QVERIFY(mBridge->bindFlowBuilder(id, BridgeFlowBuilder()));
    plugin->send(session, 2);
    drain(marker, *markers);
    QCOMPARE(second->count(), 1);
    QVERIFY(!mBridge->getFlow(id, session, 3));

    QVERIFY(!mBridge->bindFlowBuilder(id + 1000, second->builder()));
}

void TestBridgeHost::messagesToPlugins_data()
{
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<bool>("movable");
    QTest::addColumn<bool>("expected");
    for (bool movable : {false, true}) {
        const char *overload = movable ? "rvalue data" : "const data";
        QTest::addRow("unregistered, %s", overload) << "none" << movable << false;
        QTest::addRow("plug-in of this thread, %s", overload) << "here" << movable << true;
        QTest::addRow("plug-in of another thread, %s", overload) << "thread" << movable << true;
        QTest::addRow("plug-in without the slot, %s", overload) << "deaf" << movable << false;
    }
}

void TestBridgeHost::messagesToPlugins()
{
    QFETCH(QString, plugin);
    QFETCH(bool, movable);
    QFETCH(bool, expected);

    mBridge = startTestBridge(1);
    QThread pluginThread;
    pluginThread.start();

    // Positive, but far above any id given out so far, so no plug-in answers to it.
    long id = TrovaBridge::mLatestPluginId + 1000;
    TestSourcePlugin *receiver = nullptr;
    if (plugin == QLatin1String("deaf")) {
        id = mBridge->registerSrcPlugin(new DeafSourcePlugin, mRecorder->builder());
    } else if (plugin != QLatin1String("none")) {
        receiver = registerPlugin(QStringLiteral("p"), &id);
        // Moved after registration, so the bridge must find the right thread when it sends. Qt
        // lets an object be moved only from the thread it lives in, which is still this one.
        if (plugin == QLatin1String("thread"))
            receiver->moveToThread(&pluginThread);
    }
    QVERIFY(id > 0);

    QByteArray data("payload");
    const QString session = QStringLiteral("s");
    // std::move by itself changes nothing; it only selects the rvalue overload. The comparison
    // after the call requires that data keeps its content with either overload.
    const bool sent = movable ? mBridge->sendMessageToSrcPlugin(id, session, std::move(data), QStringLiteral("t"))
                              : mBridge->sendMessageToSrcPlugin(id, session, data, QStringLiteral("t"));
    QCOMPARE(sent, expected);
    QCOMPARE(data, QByteArray("payload"));
    if (receiver) {
        // For a plug-in living in this thread the slot runs before the send returns, so the count
        // is checked without waiting. In the other thread it runs from that thread's event loop
        // and has to be awaited.
        if (plugin == QLatin1String("here"))
            QCOMPARE(receiver->receivedCount(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(receiver->receivedCount(), 1, gWaitMs);
        const TestSourcePlugin::Received received = receiver->received().first();
        QCOMPARE(received.sessionId, session);
        QCOMPARE(received.data, QByteArray("payload"));
        QCOMPARE(received.text, QStringLiteral("t"));
    }

    // The bridge goes while the plug-in's thread can still run events posted to it. The thread is
    // then stopped and awaited, because destroying a QThread that is still running aborts the
    // program.
    releaseTestBridge(mBridge);
    pluginThread.quit();
    pluginThread.wait();
}

void TestBridgeHost::pluginLibraries_data()
{
    // Libraries loaded in order with their results; then the plug-in made by
    // a name, known by the library that made it (empty: none made).
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QList<bool>>("loaded");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("maker");

    QTest::newRow("name as file") << QStringList{"basicsource"} << QList<bool>{true} << "basicsource"
                                  << "basicsource";
    QTest::newRow("loaded twice") << QStringList{"basicsource", "basicsource"} << QList<bool>{true, true}
                                  << "basicsource" << "basicsource";
    // The name the library reports is the key for creating a plug-in. The file name serves only
    // for loading, as the next row shows.
    QTest::newRow("found by reported name") << QStringList{"renamedsource"} << QList<bool>{true} << "renamed-source"
                                            << "renamedsource";
    QTest::newRow("not by file name") << QStringList{"renamedsource"} << QList<bool>{true} << "renamedsource" << "";
    // Loading the second library succeeds, but the name stays with the library that came first,
    // whichever that is; the row after this one swaps the order.
    QTest::newRow("duplicate name keeps the first")
        << QStringList{"basicsource", "duplicatesource"} << QList<bool>{true, true} << "basicsource" << "basicsource";
    QTest::newRow("duplicate loaded first")
        << QStringList{"duplicatesource", "basicsource"} << QList<bool>{true, true} << "basicsource"
        << "duplicatesource";
    QTest::newRow("no create") << QStringList{"nocreatesource"} << QList<bool>{false} << "nocreate-source" << "";
    // Here loading and creating part ways: the library loads, and only the later request for a
    // plug-in comes back null.
    QTest::newRow("create makes nothing") << QStringList{"nullcreatesource"} << QList<bool>{true}
                                          << "nullcreate-source" << "";
    QTest::newRow("no name") << QStringList{"nonamesource"} << QList<bool>{false} << "unused" << "";
    QTest::newRow("missing file") << QStringList{"nosuchsource"} << QList<bool>{false} << "nosuchsource" << "";
    QTest::newRow("empty name") << QStringList{""} << QList<bool>{false} << "" << "";
    // This row and the next ones hand over a path instead of a bare name. They must be refused,
    // and nothing may be registered under the plug-in's name as a side effect.
    QTest::newRow("slash") << QStringList{"../trovabridgesource/basicsource"} << QList<bool>{false} << "basicsource"
                           << "";
    QTest::newRow("backslash") << QStringList{"..\\basicsource"} << QList<bool>{false} << "basicsource" << "";
    QTest::newRow("dot dot") << QStringList{".."} << QList<bool>{false} << "" << "";
    QTest::newRow("absolute path") << QStringList{TROVA_BIN_DIR "/plugins/trovabridgesource/libbasicsource"}
                                   << QList<bool>{false} << "basicsource" << "";
}

void TestBridgeHost::pluginLibraries()
{
    QFETCH(QStringList, files);
    QFETCH(QList<bool>, loaded);
    QFETCH(QString, name);
    QFETCH(QString, maker);

    mBridge = startTestBridge(1);
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(mBridge->loadSrcPluginLib(files[i].toStdString()), loaded[i]);

    IBridgeSourcePlugin *plugin = mBridge->createSrcPluginBy(name.toStdString(), mRecorder->builder());
    // The object name tells which library made the plug-in, which is how the duplicate rows tell
    // the two makers apart.
    QCOMPARE(plugin ? plugin->objectName() : QString(), maker);
    if (plugin)
        QVERIFY(mBridge->getSrcPluginId(plugin) > 0);
}

void TestBridgeHost::unloadableLibrary()
{
    QTemporaryDir appDir;
    QVERIFY(QDir(appDir.path()).mkpath(QStringLiteral("plugins/trovabridgesource")));
    // Has the place and name the bridge looks for but no library inside, so the load fails on the
    // content rather than on the search.
    QFile broken(appDir.filePath(QStringLiteral("plugins/trovabridgesource/libbrokensource.so")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a library");
    broken.close();
    FileHelper::setBaseDirPath(appDir.path());

    mBridge = startTestBridge(1);
    QVERIFY(!mBridge->loadSrcPluginLib("brokensource"));
    // This library loads in other tests, but not from the temporary base directory, which shows
    // that the search follows the base path.
    QVERIFY(!mBridge->loadSrcPluginLib("basicsource"));
}

void TestBridgeHost::createdPlugins()
{
    mBridge = startTestBridge(1);
    QCOMPARE(mBridge->loadSrcPluginLibs(), 0);
    QVERIFY(!mBridge->createSrcPluginBy("basicsource", mRecorder->builder()));
    QVERIFY(mBridge->loadSrcPluginLib("basicsource"));

    // Without a flow builder the new plug-in is not registered: it is ours.
    IBridgeSourcePlugin *unregistered = mBridge->createSrcPluginBy("basicsource", BridgeFlowBuilder());
    QVERIFY(unregistered);
    QCOMPARE(mBridge->getSrcPluginId(unregistered), -1L);
    delete unregistered;

    // One that registration refuses is returned all the same.
    gBridgeConfig.mMaxSrcPluginCount = 0;
    // With the limit at 0 registration fails, yet the caller gets the object and owns it. An id of
    // -1 is the way to tell this from a plug-in that the bridge has taken over.
    IBridgeSourcePlugin *refused = mBridge->createSrcPluginBy("basicsource", mRecorder->builder());
    QVERIFY(refused);
    QCOMPARE(mBridge->getSrcPluginId(refused), -1L);
    delete refused;

    // A registered one is the bridge's, and released with it.
    gBridgeConfig.mMaxSrcPluginCount = 10;
    // The QPointer becomes null when the plug-in is destroyed, so the last check can see the
    // deletion without touching a dead object.
    QPointer<IBridgeSourcePlugin> registered =
        mBridge->createSrcPluginBy("basicsource", mRecorder->builder());
    QVERIFY(registered);
    QCOMPARE(mBridge->getSrcPluginId(registered), registered->getPluginId());
    releaseTestBridge(mBridge);
    processDeferredDeletes();
    QVERIFY(!registered);
}

void TestBridgeHost::pluginEmittingFromItsOwnThread()
{
    mBridge = startTestBridge(3);
    QVERIFY(mBridge->loadSrcPluginLib("threadedsource"));
    IBridgeSourcePlugin *plugin = mBridge->createSrcPluginBy("threaded-source", mRecorder->builder());
    QVERIFY(plugin);
    const long id = plugin->getPluginId();
    const int count = 500;
    // Called by name, because the test knows the plug-in only through its interface and the method
    // belongs to the loaded library. The receivedCount property below is read by name for the same
    // reason.
    QVERIFY(QMetaObject::invokeMethod(plugin, "emitFromOwnThread", Q_ARG(QString, QStringLiteral("t")),
                                      Q_ARG(int, count)));
    QTRY_COMPARE_WITH_TIMEOUT(mRecorder->count(), count, gWaitMs);

    const QList<FlowRecorder::Delivery> deliveries = mRecorder->deliveries();
    // Three handlers are running, but all 500 messages must come in order and on one thread. Flow
    // 500 then holds message 499.
    for (int i = 0; i < count; ++i) {
        QCOMPARE(deliveries[i].message.sequence, i);
        QCOMPARE(deliveries[i].message.producer, QStringLiteral("threadedsource"));
        QCOMPARE(deliveries[i].threadName, deliveries[0].threadName);
    }
    QVERIFY(handlerNumber(deliveries[0].threadName) > 0);
    QCOMPARE(mBridge->getFlow(id, QStringLiteral("t"), count).dynamicCast<RecordingFlow>()->sequence(), count - 1);

    // Data goes back to the plug-in's session.
    QVERIFY(mBridge->sendMessageToSrcPlugin(id, QStringLiteral("t"), QByteArray("back"), QString()));
    QCOMPARE(plugin->property("receivedCount").toInt(), 1);
}

void TestBridgeHost::destructionWaitsForRunningFlow()
{
    mBridge = startTestBridge(1);
    QSemaphore entered;
    QSemaphore release;
    std::atomic<bool> finished{false};
    struct BlockingFlow : IBridgeFlow
    {
        QSemaphore *entered;
        QSemaphore *release;
        std::atomic<bool> *finished;
        void recvMessage(std::shared_ptr<void>) override
        {
            // Tells the test that the handler is inside the flow, then blocks until the test lets
            // it go on. The pause before the flag is set keeps the flow busy while the bridge is
            // being destroyed.
            entered->release();
            release->acquire();
            QThread::msleep(50);
            *finished = true;
        }
    };
    // The flow points to locals of this test, so the bridge has to be gone, and the flow finished,
    // before the test returns.
    TestSourcePlugin *plugin = registerPlugin(QStringLiteral("p"), [&](QSharedPointer<BridgeContext>) {
        auto flow = QSharedPointer<BlockingFlow>::create();
        flow->entered = &entered;
        flow->release = &release;
        flow->finished = &finished;
        return flow;
    });
    plugin->announce(QStringLiteral("s"));
    plugin->send(QStringLiteral("s"), 0);
    QVERIFY(entered.tryAcquire(1, gWaitMs));

    // Must come before the bridge is released: its destruction waits for the flow, and the flow
    // waits for this semaphore, so the other order would block for good. If destruction did not
    // wait, finished would most likely still be false at the check.
    release.release();
    releaseTestBridge(mBridge);
    QVERIFY(finished);
}

void TestBridgeHost::destructionWithLiveThreadsAndQueuedMessages()
{
    mBridge = startTestBridge(2);
    QList<QPointer<TestSourcePlugin>> plugins;
    for (int i = 0; i < 4; ++i) {
        TestSourcePlugin *plugin = registerPlugin(QStringLiteral("p%1").arg(i));
        plugin->emitFromOwnThread(QStringLiteral("s"), 5000);
        plugins.append(plugin);
    }
    QTRY_VERIFY_WITH_TIMEOUT(mRecorder->count() > 0, gWaitMs);
    // A copy whose thread member becomes null once the handler thread object is deleted, which is
    // checked further down.
    const FlowRecorder::Delivery first = mRecorder->deliveries().first();
    QVERIFY(handlerNumber(first.threadName) > 0);

    // The only owners let go while the plug-ins' threads still emit and the
    // handlers have messages queued.
    releaseTestBridge(mBridge);
    // Once the bridge is released, no flow may run any more. The count can lie anywhere up to 4 *
    // 5000 = 20000, since queued messages may be dropped, but it must be the same after the
    // deferred deletes.
    const int handled = mRecorder->count();
    QVERIFY(handled <= 4 * 5000);

    // Plug-ins and handler threads go when this thread's events run; the
    // plug-ins' emitters end with them. Every flow and builder has let go of
    // the recorder.
    processDeferredDeletes();
    for (const QPointer<TestSourcePlugin> &plugin : plugins)
        QVERIFY(!plugin);
    QVERIFY(!first.thread);
    QCOMPARE(mRecorder->count(), handled);
    QTRY_COMPARE_WITH_TIMEOUT(mRecorder.use_count(), 1L, gWaitMs);
}

void TestBridgeHost::destroyedByItsOwnFlow()
{
    // The global holds the only reference; a flow lets go of it, so the
    // bridge is destroyed on its own handler thread, which it cannot wait for.
    const WarningRecorder warnings;
    mBridge = startTestBridge(1);
    std::atomic<bool> destroyed{false};
    // The direct connection runs the lambda on whichever thread destroys the bridge, at that
    // moment, instead of queuing it for the test's thread. The flag is atomic for that reason.
    connect(mBridge.get(), &QObject::destroyed, this, [&destroyed] { destroyed = true; }, Qt::DirectConnection);
    struct ReleasingFlow : IBridgeFlow
    {
        std::shared_ptr<FlowRecorder> recorder;
        QSharedPointer<BridgeContext> context;
        void recvMessage(std::shared_ptr<void> message) override
        {
            // Recorded before the global is cleared, so once the bridge is destroyed the delivery,
            // and with it the handler thread, can be read from the recorder.
            recorder->add(context, message);
            std::atomic_store(&gpTrovaBridge, std::shared_ptr<ITrovaBridge>());
        }
    };
    TestSourcePlugin *plugin =
        registerPlugin(QStringLiteral("p"), [recorder = mRecorder](QSharedPointer<BridgeContext> context) {
            auto flow = QSharedPointer<ReleasingFlow>::create();
            flow->recorder = recorder;
            flow->context = context;
            return flow;
        });
    QPointer<TestSourcePlugin> watched(plugin);
    plugin->announce(QStringLiteral("s"));
    plugin->send(QStringLiteral("s"), 0);
    mBridge.reset();

    QTRY_VERIFY_WITH_TIMEOUT(destroyed, gWaitMs);
    const QPointer<QThread> handlerThread = mRecorder->deliveries().first().thread;
    // Waiting processes this thread's events, which lets deferred deletions take place. If the
    // thread object is already gone, the pointer is null from the start and the condition holds at
    // once.
    QTRY_VERIFY_WITH_TIMEOUT(!handlerThread && !watched, gWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(mRecorder.use_count(), 1L, gWaitMs);
    QCOMPARE(warnings.warnings(), QStringList());
}

// Runs the tests with a QCoreApplication, which supplies the event handling that queued calls and
// deferred deletes need, and requires no display.
QTEST_GUILESS_MAIN(TestBridgeHost)

#include "tst_bridgehost.moc"
