/*
 * Steps a simulated crossroads and looks at it through the interface objects that a host program
 * receives. A listener collects the addresses of retired objects in a shared set, which the
 * lifetime test compares with addresses it noted earlier. The other tests pause and resume a run
 * through its manager task, and compare the vehicles a dispatch point lists with those that name
 * it. The road net and its interface objects must outlive the simulation that uses them, so they
 * are declared before it.
 */
#include "RoadNet.h"
#include "RoadNetInterfaces.h"
#include "RoadNetSamples.h"
#include "Simulation.h"
#include "SimulationInterfaces.h"
#include "SimulationRunner.h"

#include <QtTest>

#include <IDispatchPoint.h>
#include <IVehicle.h>
#include <IVehicleDriving.h>
#include <IVehicleDrivingManagerTask.h>
#include <IVehicleMultiDEngine.h>
#include <InterfaceObjectRetirement.h>
#include <array>
#include <map>
#include <mutex>
#include <set>
#include <vector>

using namespace TROVA_MODEL;

namespace {

// Guards `retired`. The recorder and the lookup both take it, so a report from one thread cannot
// meet a search from another.
std::mutex retiredMutex;
// Addresses only: the objects may be freed once reported, so these pointers are compared and not
// followed.
std::set<void *> retired;

void recordRetired(void *const *objects, std::size_t count)
{
    const std::lock_guard<std::mutex> lock(retiredMutex);
    retired.insert(objects, objects + count);
}

bool wasRetired(void *object)
{
    const std::lock_guard<std::mutex> lock(retiredMutex);
    return retired.count(object) > 0;
}

// A crossroads with flows and signal plans, ready to step. Members are destroyed in reverse order,
// the simulation first, then the interface objects, then the net they were made from.
struct Crossroads
{
    Crossroads()
    {
        // Flows and signal plans go in before the objects and the network are made, since both are
        // built from the finished net.
        TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net);
        TROVA_NET::RoadNetSamples::addFlows(net, 1200);
        TROVA_NET::RoadNetSamples::addSignalPlans(net);
        objects = std::make_unique<TROVA_NET::RoadNetInterfaces>(net);
        SimulationNetwork network;
        SimulationNetwork::build(net, network, nullptr);
        simulation = std::make_unique<Simulation>(std::move(network), SimulationOptions());
    }

    TROVA_NET::RoadNet net;
    std::unique_ptr<TROVA_NET::RoadNetInterfaces> objects;
    std::unique_ptr<Simulation> simulation;
};

} // namespace

// The host API's objects over a run, seen from the host's side: a vehicle's
// objects are named to the retirement listener before they are freed, and
// a run's tasks hold it.
class TestSimulationInterfaces : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, so reports are recorded only
    // while a test runs.
    void init() { InterfaceObjectRetirement::setListener(recordRetired); }
    void cleanup() { InterfaceObjectRetirement::setListener(nullptr); }
    void leavingVehiclesAreRetired();
    void theTasksHoldTheRun();
    void dispatchedVehiclesNameTheirPoint();
};

void TestSimulationInterfaces::leavingVehiclesAreRetired()
{
    Crossroads run;
    SimulationInterfaces &interfaces = run.simulation->interfaces(run.objects.get());
    for (int i = 0; i < 300; ++i)
        run.simulation->step();
    // Each vehicle's objects, as the host handed them out.
    std::vector<std::array<void *, 3>> before;
    // Notes the addresses after 30 s of traffic, while the vehicles still exist; later a vehicle
    // that has left can be known only by its address.
    for (IVehicle *vehicle : interfaces.vehicles())
        before.push_back({vehicle, vehicle->vehicleDriving(), vehicle->vehicleDriving()->vehicleMultiDEngine()});
    QVERIFY(before.size() > 10);
    for (int i = 0; i < 600; ++i)
        run.simulation->step();
    const QList<IVehicle *> after = interfaces.vehicles();
    int left = 0;
    for (const auto &objects : before) {
        // A vehicle not yet reported must still be in the list of current vehicles. For one that
        // was, its driving object and engine must have been reported too.
        if (!wasRetired(objects[0])) {
            QVERIFY(after.contains(static_cast<IVehicle *>(objects[0])));
            continue;
        }
        QVERIFY(wasRetired(objects[1]) && wasRetired(objects[2]));
        ++left;
    }
    QVERIFY(left > 0);
    IVehicle *last = after.front();
    void *manager = interfaces.drivingManagerTask();
    // Destroying the simulation retires what is left, both a vehicle still on the road and the
    // manager task. `interfaces` must not be used after this.
    run.simulation.reset();
    QVERIFY(wasRetired(last) && wasRetired(manager));
}

void TestSimulationInterfaces::theTasksHoldTheRun()
{
    Crossroads run;
    // Fetched before the simulation moves into the runner. Moving the unique_ptr leaves the
    // Simulation where it is, so the manager pointer stays good, and `run` goes on holding the net
    // and objects until the runner is gone.
    IVehicleDrivingManagerTask *manager = run.simulation->interfaces(run.objects.get()).drivingManagerTask();
    SimulationRunner runner(std::move(run.simulation), 1000);
    QTRY_VERIFY(runner.latestFrame()->timeMs >= 10000);
    manager->setStopped(true);
    QTRY_VERIFY(manager->isStoppeed());
    // Lets a step already under way reach the latest frame before its time is noted; after that,
    // 200 ms must pass with no change.
    QTest::qWait(50);
    const qint64 held = runner.latestFrame()->timeMs;
    QTest::qWait(200);
    QCOMPARE(runner.latestFrame()->timeMs, held);
    // The time of the current batch must agree with the frame on which the run stands.
    QCOMPARE(manager->timeOnBatchNumber(manager->currBatchNumber()), held);
    manager->setStopped(false);
    QTRY_VERIFY(runner.latestFrame()->timeMs > held);
    runner.stop();
    QVERIFY(runner.failure().isEmpty());
}

// The crossroads whose traffic is its dispatch points (1 at the start of
// link 1 by intervals, 2 on the first lane connector by times, at 60, 120
// and 180 s) and its bus line: every 10 s each point lists the vehicles
// that name it.
void TestSimulationInterfaces::dispatchedVehiclesNameTheirPoint()
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net);
    TROVA_NET::RoadNetSamples::addFacilities(net);
    TROVA_NET::RoadNetInterfaces objects(net);
    SimulationNetwork network;
    QVERIFY(SimulationNetwork::build(net, network, nullptr));
    Simulation simulation(std::move(network), SimulationOptions());
    SimulationInterfaces &interfaces = simulation.interfaces(&objects);
    const QList<IDispatchPoint *> points = objects.dispatchPoints();
    QCOMPARE(points.size(), 2);
    // Ids of the vehicles seen for each point. A vehicle may be found in several samples, and the
    // set counts it once; ids are kept because the vehicle itself may leave between samples.
    std::map<long, std::set<long>> seen;
    while (simulation.timeMs() < 240000) {
        // 100 steps are 10 s, so the 240 s of the run give 24 samples.
        for (int i = 0; i < 100; ++i)
            simulation.step();
        for (IDispatchPoint *point : points) {
            std::set<IVehicle *> naming;
            for (IVehicle *vehicle : interfaces.vehicles()) {
                if (vehicle->dispatchPointId() == point->id())
                    naming.insert(vehicle);
            }
            const QList<IVehicle *> listed = point->lIVehiclesDispatched();
            // Compared as sets, because the order in which the point lists its vehicles does not
            // matter.
            QCOMPARE(std::set<IVehicle *>(listed.begin(), listed.end()), naming);
            for (IVehicle *vehicle : listed)
                seen[point->id()].insert(vehicle->id());
        }
    }
    QVERIFY(seen[points[0]->id()].size() >= 5);
    // The second point sends vehicles at 60, 120 and 180 s, and at least two of them must turn up
    // in the samples.
    QVERIFY(seen[points[1]->id()].size() >= 2);
}

QTEST_GUILESS_MAIN(TestSimulationInterfaces)
#include "tst_simulationinterfaces.moc"
