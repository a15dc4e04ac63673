#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetInterfaces.h"
#include "RoadNetSamples.h"
#include "Simulation.h"
#include "SimulationInterfaces.h"

#include <QtTest>

#include <CustomerSimulator.h>
#include <IBusStationLine.h>
#include <IVehicle.h>
#include <map>
#include <set>
#include <vector>

// A bus line's buses in runs: they keep to their line, take none of the
// routings that decision points, toll stations and car parks hand out, and
// stand at each of the line's stations, also when they come to a station's
// link in the other lane, beside other traffic.

using namespace TROVA_MODEL;
using namespace TROVA_NET;

namespace {

const QString BusTypeName = QStringLiteral("公交车");

// What a run's plug-in saw of its buses: the stops each stood at, the
// vehicles that parked and the buses that drew a routing.
class BusWatch : public CustomerSimulator
{
public:
    void initVehicle(IVehicle *vehicle) override
    {
        if (vehicle->vehicleTypeName() == BusTypeName)
            buses.insert(vehicle->id());
    }
    void busOnArriving(IVehicle *vehicle, IBusStationLine *stop) override
    {
        stops[vehicle->id()].insert(stop->id());
    }
    void busOnLeaving(IVehicle *vehicle, IBusStationLine *, int, int, int, int, int passengerCount) override
    {
        leaving.push_back({passengerCount, vehicle->passengerCount()});
    }
    void beforeParking(IVehicle *vehicle) override { parked.insert(vehicle->id()); }
    void afterDistriRouting(IVehicle *vehicle, IDecisionPoint *, IRouting *) override
    {
        if (buses.count(vehicle->id()))
            routed.insert(vehicle->id());
    }

    std::set<long> buses;
    std::map<long, std::set<long>> stops;
    std::set<long> parked;
    std::set<long> routed;
    // As a bus leaves a station: the passengers on board the run reports,
    // and what the bus says.
    std::vector<std::pair<int, int>> leaving;
};

// A run of the network with the plug-in, over the network's objects.
struct WatchedRun
{
    explicit WatchedRun(RoadNet &net)
        : objects(net)
    {
        SimulationNetwork network;
        QString error;
        if (!SimulationNetwork::build(net, network, &error))
            qFatal("%s", qPrintable(error));
        simulation = std::make_unique<Simulation>(std::move(network), SimulationOptions());
        simulation->interfaces(&objects);
        simulation->setCustomerSimulator(&watch);
    }

    void runUntil(double seconds)
    {
        while (simulation->timeMs() < qint64(seconds * 1000))
            simulation->step();
    }

    BusWatch watch;
    RoadNetInterfaces objects;
    std::unique_ptr<Simulation> simulation;
};

// A road of two lanes, 400 m long at 40 km/h, whose bus line sends one bus
// within its first 10 s, to a station on the right lane 200 m to 220 m
// along; cars (of the network's first type) only as a test puts them on.
// The bus sets out with `onBoard` passengers, and `waiting` come to the
// station in the first 5 s.
RoadNet roadWithAStation(int onBoard = 0, int waiting = 0)
{
    RoadNet net;
    RoadLink *road = net.addLink({{0, 0}, {400, 0}});
    net.addLane(road->id(), 3.5);
    net.addLane(road->id(), 3.5);
    road->setSpeedLimit(40);
    RoadNetSamples::addVehicleTypes(net);
    RoadBusStation station;
    station.laneId = road->lanes()[0]->id();
    station.distance = 200;
    station.length = 20;
    RoadBusLine line;
    line.linkIds = {road->id()};
    line.dispatchFrequency = 360;
    line.dispatchEndTime = 10;
    line.desiredSpeed = 60;
    line.passengersAtStart = onBoard;
    line.stops.append(RoadBusLine::Stop());
    if (waiting)
        line.stops[0].passengerArrivals.append({0, 0, 5, waiting});
    line.stops[0].stationId = net.addBusStation(station)->id;
    line.stops[0].parkingTime = 10;
    net.addBusLine(line);
    return net;
}

// Where the bus is on the road: its front along it (the road runs along x
// from 0), its lane and speed; no lane while it has not entered.
struct BusPlace
{
    qint64 laneId = 0;
    double front = 0;
    double speed = 0;
};

BusPlace busOf(const Simulation &simulation)
{
    const SimulationFrame frame = simulation.frame();
    for (const SimulationFrame::Vehicle &v : frame.vehicles) {
        if (frame.vehicleTypeNames.value(v.type) == BusTypeName)
            return {v.laneId, v.position.x() + v.length / 2, v.speed};
    }
    return {};
}

// The last car on the lane: how far its rear is along it; the lane's length
// for none.
double lastRear(const Simulation &simulation, qint64 laneId)
{
    double rear = 400;
    for (const SimulationFrame::Vehicle &v : simulation.frame().vehicles) {
        if (v.laneId == laneId && !v.onLaneConnector)
            rear = std::min(rear, v.position.x() - v.length / 2);
    }
    return rear;
}

} // namespace

class TestBuses : public QObject
{
    Q_OBJECT

private slots:
    void theLinesBusesServeItAlone();
    void aBusInTheOtherLaneGetsToItsStation_data();
    void aBusInTheOtherLaneGetsToItsStation();
    void theSeatsHoldThePassengers();
};

// A grid of 2 x 2 junctions with traffic, a bus line straight across it (a
// station on each of its three links), a car park on its last link and a
// decision point on its first: a bus a minute for 900 s.
void TestBuses::theLinesBusesServeItAlone()
{
    RoadNet net;
    RoadNetSamples::buildGrid(net, 2, 200);
    RoadNetSamples::addFlows(net, 600);
    RoadNetSamples::addSignalPlans(net);
    RoadNetSamples::addFacilities(net);
    RoadNetSamples::addCarPark(net);
    RoadBusLine line = net.busLines().first();
    QCOMPARE(line.stops.size(), 3);
    line.dispatchFrequency = 60;
    QVERIFY(net.updateBusLine(line));
    WatchedRun run(net);
    run.runUntil(900);

    const BusWatch &seen = run.watch;
    QVERIFY(seen.buses.size() >= 10);
    QVERIFY(!seen.parked.empty());
    std::set<long> parkedBuses;
    std::set_intersection(seen.parked.begin(), seen.parked.end(), seen.buses.begin(), seen.buses.end(),
                          std::inserter(parkedBuses, parkedBuses.end()));
    QCOMPARE(parkedBuses, std::set<long>());
    QCOMPARE(seen.routed, std::set<long>());
    // Each bus that has left the network stood at every station of its line.
    std::set<long> everyStop;
    for (const RoadBusLine::Stop &stop : line.stops)
        everyStop.insert(long(stop.id));
    std::set<long> running;
    for (const SimulationFrame::Vehicle &v : run.simulation->frame().vehicles)
        running.insert(long(v.id));
    int done = 0;
    for (long bus : seen.buses) {
        if (running.count(bus))
            continue;
        ++done;
        const auto stood = seen.stops.find(bus);
        QVERIFY2(stood != seen.stops.end() && stood->second == everyStop,
                 qPrintable(QStringLiteral("bus %1 stood at %2 of the line's 3 stations")
                                .arg(bus)
                                .arg(stood == seen.stops.end() ? 0 : int(stood->second.size()))));
    }
    QVERIFY(done >= 5);
}

void TestBuses::aBusInTheOtherLaneGetsToItsStation_data()
{
    QTest::addColumn<bool>("column");
    QTest::newRow("a car level with it") << false;
    QTest::newRow("a column of cars") << true;
}

// The bus enters on the left lane (a car takes the right one's start) and
// has either one car level with it on the right lane all the way, at the
// same speed, or a column of cars 25 m apart that never leaves it a gap.
void TestBuses::aBusInTheOtherLaneGetsToItsStation()
{
    QFETCH(bool, column);
    RoadNet net = roadWithAStation();
    const qint64 right = net.links().first()->lanes()[0]->id();
    const qint64 left = net.links().first()->lanes()[1]->id();
    const qint64 car = net.vehicleTypes().first().id;
    const double speed = 40 / 3.6;
    WatchedRun run(net);
    Simulation &simulation = *run.simulation;
    QVERIFY(simulation.insertVehicle(right, 20, speed, car));
    BusPlace bus;
    while (!bus.laneId && simulation.timeMs() < 10000) {
        if (column && lastRear(simulation, right) >= 20)
            QVERIFY(simulation.insertVehicle(right, 0, speed, car));
        simulation.step();
        bus = busOf(simulation);
    }
    QCOMPARE(bus.laneId, left);
    if (!column)
        QVERIFY(simulation.insertVehicle(right, bus.front, bus.speed, car));
    while (simulation.timeMs() < 120000 && run.watch.stops.empty()) {
        if (column && lastRear(simulation, right) >= 20)
            QVERIFY(simulation.insertVehicle(right, 0, speed, car));
        simulation.step();
    }
    QCOMPARE(int(run.watch.stops.size()), 1);
    bus = busOf(simulation);
    QCOMPARE(bus.laneId, right);
    QVERIFY2(std::abs(bus.front - 220) < 3, qPrintable(QStringLiteral("it stands at %1 m").arg(bus.front)));
    QCOMPARE(simulation.counts().collisions, qint64(0));
}

// 30 on board, a fifth of them get out, 100 wait: 16 of those find a seat.
// The bus says what the run says.
void TestBuses::theSeatsHoldThePassengers()
{
    RoadNet net = roadWithAStation(30, 100);
    WatchedRun run(net);
    while (run.simulation->timeMs() < 120000 && run.watch.leaving.empty())
        run.simulation->step();
    QCOMPARE(run.watch.leaving, (std::vector<std::pair<int, int>>{{40, 40}}));
}

QTEST_GUILESS_MAIN(TestBuses)
#include "tst_buses.moc"
