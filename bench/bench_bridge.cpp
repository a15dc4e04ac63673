// Bridge throughput, measured against a bare queue in the same run:
//  - dispatcher tasks per second against moodycamel::BlockingConcurrentQueue
//    with the same producers, consumers and tasks;
//  - publish-to-subscriber messages per second with 1, 4 and 8 plug-ins, each
//    on a thread of its own, through BridgePubSubManager and TrovaBridge.
// A summary with the ratios to the bare queue follows Google Benchmark's table.

#include "AsyncExecutionDispatcher.h"
#include "BridgeConfig.h"
#include "BridgePubSubManager.h"
#include "BridgeStdDataManagement.h"
#include "IBridgeSourcePlugin.h"
#include "TrovaBridge.h"

#include <QCoreApplication>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Times three Google Benchmark cases by hand and prints how the bridge's rates compare with a
// plain queue's. The two queue cases share runTasks, so they differ only in how a task is put in
// and taken out; the publishing case counts arrivals in plug-ins that live on their own threads.
// Each case reports its seconds through SetIterationTime and its work through SetItemsProcessed,
// from which the library derives items per second. SummaryReporter keeps those rates by benchmark
// name while the table is printed, and printSummary looks them up by the same names once all runs
// are over.
const int gTasksPerRun = 400000;
const int gPublicationsPerRun = 20000;

// Runs `producers` threads that each put their share of gTasksPerRun tasks
// through `put`, and `consumers` threads that run what `take` hands them,
// until every task has run; answers the seconds that took.
template<typename Put, typename Take>
double runTasks(int producers, int consumers, Put put, Take take)
{
    // The threads hold this and the other locals by reference, which works because they are all
    // joined before the function returns.
    std::atomic<int> done{0};
    // Holds the threads back until all of them exist, so that creating them is not part of the
    // measured time.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    const int share = gTasksPerRun / producers;
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&] {
            while (!go)
                std::this_thread::yield();
            // One task object per producer, handed to put again and again; put must leave it
            // intact.
            const std::function<void()> task = [&done] { done.fetch_add(1, std::memory_order_relaxed); };
            for (int i = 0; i < share; ++i)
                put(task);
        });
    }
    // The division drops a remainder, so consumers wait for what is really put: 3 producers would
    // give 3 x 133333 = 399999 tasks, and waiting for 400000 would never end.
    const int total = share * producers;
    for (int c = 0; c < consumers; ++c) {
        threads.emplace_back([&] {
            while (!go)
                std::this_thread::yield();
            // A consumer looks at the count only between calls, so take has to return within a
            // bounded time on an empty queue; otherwise a consumer could stay blocked after
            // another ran the last task.
            while (done.load(std::memory_order_relaxed) < total)
                take();
        });
    }
    const Clock::time_point start = Clock::now();
    go = true;
    for (std::thread &thread : threads)
        thread.join();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_BareQueue(benchmark::State &state)
{
    const int producers = int(state.range(0));
    const int consumers = int(state.range(1));
    for (auto _ : state) {
        // A new queue for each iteration, made outside the time runTasks measures.
        moodycamel::BlockingConcurrentQueue<std::function<void()>> queue;
        const double seconds = runTasks(
            producers, consumers, [&](const std::function<void()> &task) { queue.enqueue(task); },
            [&] {
                std::function<void()> task;
                // The timeout lets an idle consumer return and see that all tasks have run. It can
                // add about a millisecond to the end of a run, here and in the dispatcher case
                // alike.
                if (queue.wait_dequeue_timed(task, std::chrono::milliseconds(1)))
                    task();
            });
        state.SetIterationTime(seconds);
    }
    // The same rounded product as the total in runTasks, so the rate counts only tasks that ran.
    state.SetItemsProcessed(state.iterations() * (gTasksPerRun / producers) * producers);
}

void BM_Dispatcher(benchmark::State &state)
{
    const int producers = int(state.range(0));
    const int consumers = int(state.range(1));
    const BridgeStdDataMeta meta = gBridgeStdDataManagement.getMetaData<BridgeStdPubData>();
    for (auto _ : state) {
        AsyncExecutionDispatcher dispatcher;
        // The consumers drain the queue found through the same metadata that dispatch gets. Were
        // the two to differ, no task would be run and the iteration would not end.
        const auto queue = dispatcher.getTaskQueue(meta.mWhere);
        const double seconds = runTasks(
            producers, consumers, [&](const std::function<void()> &task) { dispatcher.dispatch(task, meta); },
            [&] {
                AsyncExecutionDispatcher::TaskInfo info;
                if (queue->wait_dequeue_timed(info, std::chrono::milliseconds(1)))
                    info.mTask();
            });
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * (gTasksPerRun / producers) * producers);
}

} // namespace

// A subscriber's plug-in on a thread of its own that counts what arrives.
class CountingPlugin : public IBridgeSourcePlugin
{
    Q_OBJECT

public:
    std::atomic<long> mReceived{0};

    Q_INVOKABLE void slotRecvMessageFromBridge(QString, QByteArray, QString)
    {
        mReceived.fetch_add(1, std::memory_order_relaxed);
    }
};

namespace {

void BM_PublishToSubscribers(benchmark::State &state)
{
    const int pluginCount = int(state.range(0));
    gBridgeConfig.mSrcPluginHandlerCount = 4;
    auto bridge = std::make_shared<TrovaBridge>();
    std::atomic_store(&gpTrovaBridge, std::shared_ptr<ITrovaBridge>(bridge));
    bridge->init();

    BridgePubSubManager manager;
    std::vector<QThread *> threads;
    std::vector<CountingPlugin *> plugins;
    for (int p = 0; p < pluginCount; ++p) {
        auto *plugin = new CountingPlugin;
        const long id = bridge->registerSrcPlugin(plugin, [](QSharedPointer<BridgeContext>) {
            return QSharedPointer<IBridgeFlow>();
        });
        auto *thread = new QThread;
        thread->start();
        // The plug-in has no parent, as moveToThread requires; calls queued to it then run in that
        // thread's event loop.
        plugin->moveToThread(thread);
        threads.push_back(thread);
        plugins.push_back(plugin);
        BridgeStdSubData sub;
        sub.mTopic = "bench";
        // The id from registration ties this subscription to its plug-in, while the topic is the
        // same for all, so one publication is meant for each of them.
        sub.mpFlowContext = BridgeSubscriber::create(1, QSharedPointer<BridgeContext>::create("session", id));
        BridgeStdSubResultData subscribed;
        manager.subscribe(sub, subscribed);
    }

    const QByteArray data(64, 'x');
    long expected = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < gPublicationsPerRun; ++i) {
            BridgeStdPubResultData result;
            manager.publish("bench", data, result);
        }
        // The plug-ins' counters are never reset, so the target grows with each iteration: 20000
        // after the first, 40000 after the second.
        expected += long(gPublicationsPerRun);
        for (CountingPlugin *plugin : plugins) {
            // The clock stops only when the slowest plug-in has everything, so the time covers
            // delivery and not just the publish calls.
            while (plugin->mReceived.load(std::memory_order_relaxed) < expected)
                std::this_thread::yield();
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    // Counts deliveries, not publications: with 8 plug-ins an iteration is 20000 x 8 = 160000
    // items.
    state.SetItemsProcessed(state.iterations() * gPublicationsPerRun * pluginCount);

    // The global reference goes first, then the local one, while the plug-ins' threads are still
    // running.
    std::atomic_store(&gpTrovaBridge, std::shared_ptr<ITrovaBridge>());
    bridge.reset();
    for (QThread *thread : threads) {
        thread->quit();
        // A QThread must have finished before it is deleted.
        thread->wait();
        delete thread;
    }
}

// The arguments and the manual timing become part of the run's name, such as
// BM_BareQueue/4/4/manual_time. printSummary spells these names out, so a change here needs the
// same change there.
BENCHMARK(BM_BareQueue)->Args({1, 1})->Args({4, 4})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dispatcher)->Args({1, 1})->Args({4, 4})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PublishToSubscribers)->Arg(1)->Arg(4)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond);

// Keeps each benchmark's items per second for the summary.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const auto rate = run.counters.find("items_per_second");
            // Aggregates such as means are skipped; a later run of the same name replaces the
            // earlier rate.
            if (rate != run.counters.end() && run.run_type == Run::RT_Iteration)
                mRates[run.benchmark_name()] = rate->second;
        }
    }

    double rate(const std::string &name) const
    {
        const auto it = mRates.find(name);
        // 0 stands for a benchmark that did not run, for example one filtered out on the command
        // line; printSummary checks for it before dividing.
        return it == mRates.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> mRates;
};

void printSummary(const SummaryReporter &reporter)
{
    std::printf("\nDispatcher against the bare queue (tasks per second):\n");
    for (const char *args : {"1/1", "4/4"}) {
        const std::string suffix = std::string("/") + args + "/manual_time";
        const double bare = reporter.rate("BM_BareQueue" + suffix);
        const double dispatcher = reporter.rate("BM_Dispatcher" + suffix);
        // With 10 M/s bare and 4 M/s dispatched this prints 0.40 and 2.50x.
        std::printf("  %s producers/consumers: bare queue %.2f M/s, dispatcher %.2f M/s, "
                    "dispatcher/bare %.2f (bare is %.2fx faster)\n",
                    args, bare / 1e6, dispatcher / 1e6, bare > 0 ? dispatcher / bare : 0,
                    dispatcher > 0 ? bare / dispatcher : 0);
    }
    // Every plug-in count is compared with this one single-producer, single-consumer rate.
    const double bare = reporter.rate("BM_BareQueue/1/1/manual_time");
    std::printf("Publish to subscribers (messages delivered per second):\n");
    for (int plugins : {1, 4, 8}) {
        const double rate = reporter.rate("BM_PublishToSubscribers/" + std::to_string(plugins) + "/manual_time");
        std::printf("  %d plug-in%s: %.3f M/s, %.3f of the bare queue (1/1)\n", plugins, plugins > 1 ? "s" : "",
                    rate / 1e6, bare > 0 ? rate / bare : 0);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Takes the library's own flags out of the arguments, so whatever is left is unknown and ends
    // the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printSummary(reporter);
    return 0;
}

#include "bench_bridge.moc"
