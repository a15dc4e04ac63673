// The canvas's overlays rebuilt from a snapshot, measured against the floor
// of reading the snapshot at all: deep-copying its lists, in the same run.
//  - runtime overlays: a snapshot of 10,000 vehicles (none, a tenth or all of
//    them in a parking countdown, one selected), 1,000 signal lamps, 50
//    dispatch points and 50 interaction regions, handed to the canvas as the
//    canvas controller does on every snapshot of a run;
//  - the signal-lamp binding markers of the 1,000 lamps, outside a run;
//  - the runtime refresh of 10,000 vehicles: the model's frame made the
//    runtime snapshot's vehicles (as the reference host does), read into the
//    workbench's snapshot and handed to the canvas with the frame shown in
//    the host's view, against deep-copying the model's frame; and the same
//    through the vehicles as maps, the full snapshot's form.
// The canvas holds the reference host's view with a network in its scene.
// A summary with the ratios follows Google Benchmark's table.

#include "BenchRuns.h"
#include "HostSimulation.h"
#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "RoadNetworkScene.h"
#include "RoadNetworkView.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoWorkspaceSnapshot.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int VehicleCount = 10000;
constexpr int LampCount = 1000;
constexpr int DispatchCount = 50;
constexpr int InteractionCount = 50;

struct Snapshot
{
    QVariantList vehicles;
    QVariantList lamps;
    QVariantList dispatch;
    QVariantList interactions;
};

// Vehicles spread over a square kilometre; every `parkedEvery`-th one (0:
// none) counts down its parking.
Snapshot makeSnapshot(int parkedEvery)
{
    Snapshot snapshot;
    for (int i = 0; i < VehicleCount; ++i) {
        const bool parked = parkedEvery > 0 && i % parkedEvery == 0;
        snapshot.vehicles << QVariantMap{{"rawId", qlonglong(i + 1)},
                                         {"id", QStringLiteral("veh-%1").arg(i + 1)},
                                         {"x", (i % 100) * 10.0},
                                         {"y", (i / 100) * 10.0},
                                         {"speed", 12.5},
                                         {"acce", 0.4},
                                         {"trovaAutoVehicleRole", i % 7 == 0 ? "ego" : "background-motor"},
                                         {"external", false},
                                         {"parkingCountdownActive", parked},
                                         {"parkingRemainingSeconds", parked ? 12.0 : 0.0},
                                         {"parkingTotalSeconds", parked ? 30.0 : 0.0}};
    }
    for (int i = 0; i < LampCount; ++i)
        snapshot.lamps << QVariantMap{{"id", qlonglong(i + 1)},
                                      {"controllerId", qlonglong(i / 8 + 1)},
                                      {"phaseId", qlonglong(i % 4)},
                                      {"sceneX", (i % 40) * 25.0},
                                      {"sceneY", (i / 40) * 25.0}};
    for (int i = 0; i < DispatchCount; ++i)
        snapshot.dispatch << QVariantMap{{"departedVehicleCount", i},
                                         {"plannedVehicleCount", 100},
                                         {"x", i * 20.0},
                                         {"y", -50.0},
                                         {"nextDepartureRemainingSeconds", 4.5},
                                         {"nextDepartureCountdownTotalSeconds", 10.0},
                                         {"participantKind", "motor"}};
    for (int i = 0; i < InteractionCount; ++i) {
        QVariantList region;
        for (int corner = 0; corner < 4; ++corner)
            region << QVariantMap{{"xMeters", i * 20.0 + corner % 2 * 5}, {"yMeters", 30.0 + corner / 2 * 5}};
        snapshot.interactions << QVariantMap{{"actualTtcAvailable", false},
                                             {"interactionRegion", region},
                                             {"interactionRegionLocked", i % 2 == 0},
                                             {"currentTtcSeconds", 2.5},
                                             {"name", QStringLiteral("关系 %1").arg(i)}};
    }
    return snapshot;
}

QVariant deepCopy(const QVariant &value);

QVariantList deepCopy(const QVariantList &list)
{
    QVariantList copy;
    copy.reserve(list.size());
    for (const QVariant &value : list)
        copy << deepCopy(value);
    return copy;
}

// A copy that shares no data with the original, down to every map.
QVariant deepCopy(const QVariant &value)
{
    if (value.type() == QVariant::List)
        return deepCopy(value.toList());
    if (value.type() != QVariant::Map)
        return value;
    const QVariantMap map = value.toMap();
    QVariantMap copy;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        copy.insert(it.key(), deepCopy(it.value()));
    return copy;
}

// The reference host's view, with a ring network, in a canvas on a window.
class Canvas
{
public:
    Canvas()
        : mScene(new RoadNetworkScene)
        , mView(new RoadNetworkView(mScene.get()))
    {
        TROVA_NET::RoadNet net;
        TROVA_NET::RoadNetSamples::build(QStringLiteral("ring"), net);
        mScene->showNetwork(net);
        mWindow.resize(1200, 800);
        mHost = new TrovaAutoNativeCanvasHost(&mWindow);
        mHost->setGeometry(0, 0, 1200, 800);
        // Never shown: the benchmark measures no painting.
        mHost->attachGraphicsView(mView, nullptr);
    }
    ~Canvas() { mHost->detachGraphicsView(); }

    TrovaAutoNativeCanvasHost *host() const { return mHost; }
    RoadNetworkScene *scene() const { return mScene.get(); }
    // What the event loop does after a rebuild, short of painting: the scene
    // polishes the new items, and indexes them when it is next asked what
    // lies where. That work belongs to the rebuild.
    void settle() const
    {
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(mScene->items(QRectF(0, 0, 1, 1)));
    }

private:
    std::unique_ptr<RoadNetworkScene> mScene;
    RoadNetworkView *mView;
    QWidget mWindow;
    TrovaAutoNativeCanvasHost *mHost = nullptr;
};

Canvas *gCanvas = nullptr;

const Snapshot &snapshot(int parkedEvery)
{
    static std::map<int, Snapshot> snapshots;
    auto found = snapshots.find(parkedEvery);
    if (found == snapshots.end())
        found = snapshots.emplace(parkedEvery, makeSnapshot(parkedEvery)).first;
    return found->second;
}

void BM_DeepCopyRuntimeLists(benchmark::State &state)
{
    const Snapshot &lists = snapshot(int(state.range(0)));
    for (auto _ : state) {
        QVariantList vehicles = deepCopy(lists.vehicles);
        QVariantList lamps = deepCopy(lists.lamps);
        QVariantList dispatch = deepCopy(lists.dispatch);
        QVariantList interactions = deepCopy(lists.interactions);
        benchmark::DoNotOptimize(vehicles);
        benchmark::DoNotOptimize(lamps);
        benchmark::DoNotOptimize(dispatch);
        benchmark::DoNotOptimize(interactions);
    }
}

void BM_RebuildRuntimeOverlays(benchmark::State &state)
{
    const Snapshot &lists = snapshot(int(state.range(0)));
    TrovaAutoNativeCanvasHost *canvas = gCanvas->host();
    canvas->setSignalLampBindingModeActive(true);
    canvas->setRuntimeOverlayMode(true);
    canvas->setRuntimeVehicleItems(lists.vehicles);
    canvas->locateRuntimeVehicle(QStringLiteral("veh-5000"));
    gCanvas->settle();
    for (auto _ : state) {
        // The canvas controller hands each list of every snapshot over.
        canvas->setRuntimeVehicleItems(lists.vehicles);
        canvas->setDispatchProgressItems(lists.dispatch);
        canvas->setInteractionRegionItems(lists.interactions);
        canvas->setSignalLampBindingItems(lists.lamps);
        gCanvas->settle();
    }
    canvas->clearOverlays();
    canvas->setRuntimeOverlayMode(false);
}

void BM_DeepCopyLampList(benchmark::State &state)
{
    const Snapshot &lists = snapshot(0);
    for (auto _ : state) {
        QVariantList lamps = deepCopy(lists.lamps);
        benchmark::DoNotOptimize(lamps);
    }
}

void BM_RebuildSignalLampOverlay(benchmark::State &state)
{
    const Snapshot &lists = snapshot(0);
    TrovaAutoNativeCanvasHost *canvas = gCanvas->host();
    canvas->setSignalLampBindingModeActive(true);
    gCanvas->settle();
    for (auto _ : state) {
        canvas->setSignalLampBindingItems(lists.lamps);
        gCanvas->settle();
    }
    canvas->clearOverlays();
}

// A frame of a 10 x 10 grid with 10,000 vehicles on its lanes, a few steps
// into its run.
const std::shared_ptr<const TROVA_MODEL::SimulationFrame> &modelFrame()
{
    static const std::shared_ptr<const TROVA_MODEL::SimulationFrame> frame = [] {
        TROVA_NET::RoadNet net;
        TROVA_NET::RoadNetSamples::buildGrid(net, 10, 200);
        TROVA_NET::RoadNetSamples::addFlows(net, 600);
        auto simulation = BenchRuns::populated(net, VehicleCount);
        for (int step = 0; simulation && step < 5; ++step)
            simulation->step();
        return std::make_shared<const TROVA_MODEL::SimulationFrame>(simulation ? simulation->frame()
                                                                               : TROVA_MODEL::SimulationFrame());
    }();
    return frame;
}

void BM_DeepCopyModelFrame(benchmark::State &state)
{
    const TROVA_MODEL::SimulationFrame &frame = *modelFrame();
    for (auto _ : state) {
        TROVA_MODEL::SimulationFrame copy = frame;
        copy.vehicles.detach();
        copy.lamps.detach();
        copy.pedestrians.detach();
        copy.events.detach();
        benchmark::DoNotOptimize(copy);
    }
}

// The snapshot's vehicles as the host puts them in its runtime snapshot
// (typed) or its full one (maps), read by the workbench and shown.
void refreshRuntime(benchmark::State &state, bool typed)
{
    const std::shared_ptr<const TROVA_MODEL::SimulationFrame> &frame = modelFrame();
    TrovaAutoNativeCanvasHost *canvas = gCanvas->host();
    canvas->setRuntimeOverlayMode(true);
    const QString key = QLatin1String(TrovaAutoHostProtocol::Snapshot::VehicleItems);
    for (auto _ : state) {
        const TrovaAutoRuntimeVehicleItems vehicles = HostSimulation::vehicleItemsOf(*frame);
        const QVariantMap map{{key, typed ? vehicles.toVariant() : QVariant(vehicles.toList())}};
        TrovaAutoWorkspaceSnapshot snapshot;
        snapshot.readHostMap(map, typed);
        gCanvas->scene()->showTraffic(frame);
        canvas->setRuntimeVehicles(snapshot.monitor.vehicleItems);
        gCanvas->settle();
        if (snapshot.monitor.vehicleItems.size() != frame->vehicles.size())
            state.SkipWithError("vehicles lost on the way");
    }
    gCanvas->scene()->clearTraffic();
    canvas->clearOverlays();
    canvas->setRuntimeOverlayMode(false);
}

void BM_RefreshRuntimeTyped(benchmark::State &state)
{
    refreshRuntime(state, true);
}

void BM_RefreshRuntimeThroughMaps(benchmark::State &state)
{
    refreshRuntime(state, false);
}

BENCHMARK(BM_DeepCopyRuntimeLists)->Arg(0)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildRuntimeOverlays)->Arg(0)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepCopyLampList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildSignalLampOverlay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepCopyModelFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshRuntimeTyped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshRuntimeThroughMaps)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration)
                milliseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }

    std::map<std::string, double> milliseconds;
};

void printSummary(const SummaryReporter &reporter)
{
    const auto time = [&reporter](const std::string &name) {
        const auto found = reporter.milliseconds.find(name);
        return found == reporter.milliseconds.end() ? 0.0 : found->second;
    };
    std::printf("\nRuntime overlays rebuilt from a snapshot of %d vehicles and %d signal lamps, against "
                "deep-copying its lists:\n",
                VehicleCount, LampCount);
    const std::pair<const char *, const char *> shares[] = {
        {"0", "no vehicle parked"}, {"10", "a tenth of the vehicles parked"}, {"1", "every vehicle parked"}};
    for (const auto &[arg, words] : shares) {
        const double copy = time(std::string("BM_DeepCopyRuntimeLists/") + arg);
        const double rebuild = time(std::string("BM_RebuildRuntimeOverlays/") + arg);
        std::printf("  %s: copy %.2f ms, rebuild %.2f ms, ratio %.2f\n", words, copy, rebuild,
                    copy > 0 ? rebuild / copy : 0.0);
    }
    const double lampCopy = time("BM_DeepCopyLampList");
    const double lampRebuild = time("BM_RebuildSignalLampOverlay");
    std::printf("Signal-lamp binding markers of %d lamps: copy %.2f ms, rebuild %.2f ms, ratio %.2f\n", LampCount,
                lampCopy, lampRebuild, lampCopy > 0 ? lampRebuild / lampCopy : 0.0);
    const double frameCopy = time("BM_DeepCopyModelFrame");
    std::printf("Runtime refresh of %d vehicles (model frame -> snapshot -> canvas), against deep-copying the "
                "model's frame (%.2f ms):\n",
                int(modelFrame()->vehicles.size()), frameCopy);
    const std::pair<const char *, const char *> refreshes[] = {
        {"BM_RefreshRuntimeTyped", "typed (the runtime snapshot)"},
        {"BM_RefreshRuntimeThroughMaps", "through maps (the full snapshot's form)"}};
    for (const auto &[name, words] : refreshes) {
        const double refresh = time(name);
        std::printf("  %s: %.2f ms, ratio %.2f\n", words, refresh, frameCopy > 0 ? refresh / frameCopy : 0.0);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    Canvas canvas;
    gCanvas = &canvas;
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printSummary(reporter);
    return 0;
}
