// The run monitors' rebuild from one snapshot of 10,000 vehicles and 500
// collisions (the vehicle rows with their history, every collision row
// rebuilt in full, the metric rows) against the floor: deep-copying that
// snapshot's two lists. The two alternate, seven times each, in one run;
// the medians and their ratio are printed. Then a soak: one simulated hour
// of heavy traffic on a 4 x 4 grid, the monitors rebuilt every 500 ms of
// run time, with the memory and the last rebuild's time at its end.

#include "BenchSupport.h"
#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "Simulation.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoRunMetricRows.h"
#include "TrovaAutoRuntimeEventList.h"
#include "TrovaAutoVehicleMonitor.h"
#include "TrovaAutoWorkspaceMessages.h"
#include "TrovaAutoWorkspaceSnapshot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <vector>

namespace Protocol = TrovaAutoHostProtocol;

namespace {

constexpr int Vehicles = 10000;
constexpr int Collisions = 500;
// Both sides get this many samples, and the same number divides the copied total to give the maps
// per round.
constexpr int Rounds = 7;
constexpr int SoakSeconds = 3600;

// A leader of 0 means no vehicle ahead: HasFrontVehicle becomes false and FrontVehicleId an empty
// string, while the gap is stored as passed.
QVariantMap vehicleMap(qint64 id, double x, double y, double speed, double acceleration, qint64 leader, double gap,
                       bool ego)
{
    namespace Vehicle = Protocol::VehicleItem;
    return {{Vehicle::Id, QString::number(id)},
            {Vehicle::RawId, id},
            {Vehicle::Name, QStringLiteral("小客车 #%1").arg(id)},
            {Vehicle::HasStatus, true},
            {Vehicle::Speed, speed},
            {Vehicle::Acceleration, acceleration},
            {Vehicle::HasFrontVehicle, leader != 0},
            {Vehicle::FrontVehicleGap, gap},
            {Vehicle::FrontVehicleId, leader ? QString::number(leader) : QString()},
            {Vehicle::Role, ego ? QStringLiteral("ego") : QStringLiteral("background")},
            {Vehicle::External, false},
            {Vehicle::X, x},
            {Vehicle::Y, y}};
}

// The position is derived from the id, so events with different ids lie at different points: id 2
// gives (3, -1).
QVariantMap eventMap(qint64 id, qint64 timeMs, qint64 first, qint64 second)
{
    namespace Event = Protocol::RuntimeEventItem;
    return {{Event::Id, QString::number(id)},          {Event::Type, Protocol::RuntimeEventWord::Collision},
            {Event::TimeMs, timeMs},                   {Event::PrimaryVehicleId, first},
            {Event::SecondaryVehicleId, second},       {Event::PositionX, id * 1.5},
            {Event::PositionY, -id * 0.5}};
}

// The monitors of a run, as the controller holds them.
struct Monitors
{
    // Must stay declared before the two monitors, since members are initialised in declaration
    // order and both are constructed from it.
    TrovaAutoWorkspaceMessages messages;
    TrovaAutoVehicleMonitor vehicles{messages};
    TrovaAutoRuntimeEventList events{messages};
    QVector<TrovaAutoWorkspaceListItem> metrics;
    // Kept beside the monitors so that each build of the metric rows is handed the same object,
    // not a fresh one.
    TrovaAutoRunMetricRows::TriggerCount triggerCount;

    // The caller chooses with fullEvents how the collision list is rebuilt: the comparison with
    // the floor passes true, the soak false.
    void rebuild(const TrovaAutoWorkspaceSnapshot &snapshot, bool fullEvents)
    {
        metrics = TrovaAutoRunMetricRows::build(snapshot, {}, triggerCount);
        vehicles.rebuild(snapshot.run.runGeneration, snapshot.run.simulationTimeMs, snapshot.monitor.vehicleItems);
        events.rebuild(snapshot.projectSessionToken, snapshot.run.runGeneration, snapshot.monitor.runtimeEventItems,
                       fullEvents);
    }
};

// What the floor copies: every map of both lists (the vehicles as the
// host's maps), detached.
std::size_t deepCopy(const QVariantList &vehicleMaps, const TrovaAutoWorkspaceSnapshot &snapshot)
{
    // The maps are collected in lists of their own, so all the copies are alive together until the
    // function returns.
    QVariantList vehicles;
    vehicles.reserve(vehicleMaps.size());
    for (const QVariant &item : vehicleMaps) {
        QVariantMap map = item.toMap();
        // Qt's maps are implicitly shared, so toMap() alone copies no entries; detaching forces
        // the new map. Strings inside the values stay shared, so the copy goes as deep as the
        // map's entries.
        map.detach();
        vehicles.append(map);
    }
    TrovaAutoRuntimeEventItems events;
    for (const QVector<QVariantMap> &page : snapshot.monitor.runtimeEventItems.pages) {
        // Taken by value on purpose: the loop variable shares its data with the page's map until
        // detach() separates them, and the snapshot stays untouched.
        for (QVariantMap map : page) {
            map.detach();
            events.append(map);
        }
    }
    // Returning the count gives the caller a figure to print, which shows that the copies covered
    // both lists.
    return std::size_t(vehicles.size() + events.count);
}

void rebuildAgainstFloor()
{
    TrovaAutoWorkspaceSnapshot snapshot;
    snapshot.projectSessionToken = 1;
    snapshot.run.runGeneration = 1;
    QVariantList vehicleMaps;
    // Vehicle i + 1 follows vehicle i, except where i is a multiple of 3: ids 1, 4 and 7 have no
    // leader, while id 5 follows 4. Speeds cycle from 8 to 14, accelerations from 0 to 0.4, and
    // the first four vehicles are egos.
    for (int i = 0; i < Vehicles; ++i)
        vehicleMaps.append(vehicleMap(i + 1, i * 0.7, i * 0.3, 8 + i % 7, 0.1 * (i % 5), i % 3 ? i : 0, 12.5, i < 4));
    // The monitors read the converted items, while vehicleMaps is kept because the floor copies
    // the maps themselves.
    snapshot.monitor.vehicleItems = TrovaAutoRuntimeVehicleItems::fromList(vehicleMaps);
    for (int i = 0; i < Collisions; ++i)
        snapshot.monitor.runtimeEventItems.append(eventMap(i + 1, 1000 * i, i + 1, i + 2));

    // One set of monitors serves all the rounds, so only the first rebuild starts from empty ones.
    Monitors monitors;
    std::vector<double> rebuild;
    std::vector<double> floor;
    std::vector<double> rebuildProcessor;
    std::vector<double> floorProcessor;
    std::size_t copied = 0;
    for (int round = 0; round < Rounds; ++round) {
        // Run time advances by 500 ms a round, from 500 to 3500, while the generation stays 1, so
        // the rounds stand for successive moments of one run.
        snapshot.run.simulationTimeMs = 500 * (round + 1);
        QElapsedTimer clock;
        clock.start();
        double processor = BenchSupport::threadProcessorMs();
        monitors.rebuild(snapshot, true);
        rebuild.push_back(clock.nsecsElapsed() / 1e6);
        // Processor time is taken as a difference of two readings of this thread, which leaves out
        // the time it spends waiting for a processor.
        rebuildProcessor.push_back(BenchSupport::threadProcessorMs() - processor);
        clock.restart();
        processor = BenchSupport::threadProcessorMs();
        copied += deepCopy(vehicleMaps, snapshot);
        floor.push_back(clock.nsecsElapsed() / 1e6);
        floorProcessor.push_back(BenchSupport::threadProcessorMs() - processor);
    }
    const double rebuildMs = BenchSupport::median(rebuild);
    const double floorMs = BenchSupport::median(floor);
    std::printf("rebuild, %d vehicles and %d collisions: %.2f ms (median of %d)\n", Vehicles, Collisions, rebuildMs,
                Rounds);
    // The total over the rounds is divided back to one round: 10,000 vehicle maps and 500 event
    // maps make 10,500.
    std::printf("floor, deep copy of both lists:        %.2f ms (median of %d; %zu maps)\n", floorMs, Rounds,
                copied / Rounds);
    std::printf("ratio rebuild / floor:                 %.2fx (aim: within 3x)\n", rebuildMs / floorMs);
    const double rebuildProcessorMs = BenchSupport::median(rebuildProcessor);
    const double floorProcessorMs = BenchSupport::median(floorProcessor);
    std::printf("in processor time: rebuild %.2f ms, floor %.2f ms, ratio %.2fx\n", rebuildProcessorMs,
                floorProcessorMs, rebuildProcessorMs / floorProcessorMs);
}

void soak()
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::buildGrid(net, 4, 200);
    TROVA_NET::RoadNetSamples::addFlows(net, 1800, SoakSeconds);
    TROVA_NET::RoadNetSamples::addSignalPlans(net);
    TROVA_MODEL::SimulationNetwork network;
    QString error;
    // A network that cannot be built ends only the soak; the comparison has already been printed
    // by then.
    if (!TROVA_MODEL::SimulationNetwork::build(net, network, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return;
    }
    // The network is moved into the simulation and must not be used afterwards.
    TROVA_MODEL::Simulation simulation(std::move(network), TROVA_MODEL::SimulationOptions());
    Monitors monitors;
    // Read once the simulation and the empty monitors exist. The growth printed at the end
    // therefore includes what the simulation itself gains as it fills, not the monitors' share
    // alone.
    const long startKiB = BenchSupport::residentKiB();
    double lastRebuildMs = 0;
    int mostRunning = 0;
    int eventsSeen = 0;
    while (simulation.timeMs() < qint64(SoakSeconds) * 1000) {
        simulation.step();
        // Works as long as steps land on multiples of 500 ms. With steps of 100 ms every fifth one
        // rebuilds, which makes 7,200 rebuilds in the hour, the last at its very end.
        if (simulation.timeMs() % 500 != 0)
            continue;
        const TROVA_MODEL::SimulationFrame frame = simulation.frame();
        // The snapshot is filled anew from each frame before the clock starts, so the time taken
        // covers the rebuild alone.
        TrovaAutoWorkspaceSnapshot snapshot;
        snapshot.projectSessionToken = 1;
        snapshot.run.runGeneration = 1;
        snapshot.run.simulationTimeMs = frame.timeMs;
        for (const auto &v : frame.vehicles)
            snapshot.monitor.vehicleItems.vehicles.append(TrovaAutoRuntimeVehicle::fromMap(vehicleMap(
                v.id, v.position.x(), v.position.y(), v.speed, v.acceleration, v.leaderId, v.leaderGap, false)));
        for (const TROVA_MODEL::SimulationEvent &e : frame.events)
            snapshot.monitor.runtimeEventItems.append(
                eventMap(e.id, e.timeMs, e.primaryVehicleId, e.secondaryVehicleId));
        // Sampled only when the monitors are rebuilt, so a higher number between two samples goes
        // unnoticed.
        mostRunning = std::max(mostRunning, int(frame.vehicles.size()));
        // Overwritten rather than summed: the figure printed is the length of the last frame's
        // event list.
        eventsSeen = frame.events.size();
        QElapsedTimer clock;
        clock.start();
        monitors.rebuild(snapshot, false);
        lastRebuildMs = clock.nsecsElapsed() / 1e6;
    }
    // Read while the simulation, the monitors and their rows are still alive, so it shows what a
    // run holds at its end.
    const long endKiB = BenchSupport::residentKiB();
    std::printf("soak, %d s of a 4 x 4 grid at 1800 vehicles/h per input: %lld vehicles entered, at most %d at "
                "once, %d events\n",
                SoakSeconds, simulation.counts().totalEntered(), mostRunning, eventsSeen);
    std::printf("  vehicle rows at the end: %d; resident memory %ld KiB -> %ld KiB (+%ld KiB); last rebuild "
                "%.2f ms\n",
                monitors.vehicles.model()->rowCount(), startKiB, endKiB, endKiB - startKiB, lastRebuildMs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Runs before the soak reads its starting memory, so whatever the process still holds from
    // here counts in that baseline and not as growth.
    rebuildAgainstFloor();
    soak();
    return 0;
}
