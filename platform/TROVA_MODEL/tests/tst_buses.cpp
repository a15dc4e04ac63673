#include "MergeWaits.h"
#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetInterfaces.h"
#include "RoadNetSamples.h"
#include "RoadSignalLamp.h"
#include "RoadSignalPlan.h"
#include "Simulation.h"
#include "SimulationInterfaces.h"

#include <QtTest>

#include <CustomerSimulator.h>
#include <IBusStationLine.h>
#include <ILink.h>
#include <IRouting.h>
#include <IVehicle.h>
#include <map>
#include <set>
#include <vector>

// A bus line's buses in runs: they keep to their line, take none of the
// routings that decision points, toll stations and car parks hand out, and
// stand at each of the line's stations, also when they come to a station's
// link in the other lane, beside other traffic, and when the lane of a
// station leads off their line; routed cars keep to their routings there.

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
    void afterDistriRouting(IVehicle *vehicle, IDecisionPoint *, IRouting *routing) override
    {
        if (buses.count(vehicle->id()))
            routed.insert(vehicle->id());
        routedTo[vehicle->id()] = routing->getLinks().last()->id();
    }

    std::set<long> buses;
    std::map<long, std::set<long>> stops;
    std::set<long> parked;
    std::set<long> routed;
    // The last link of the routing each vehicle drew.
    std::map<long, long> routedTo;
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

// The vehicles in the network at the end of the run.
std::set<long> runningIds(const Simulation &simulation)
{
    std::set<long> running;
    for (const SimulationFrame::Vehicle &v : simulation.frame().vehicles)
        running.insert(long(v.id));
    return running;
}

// The first bus that left the network without standing at every stop of
// its line ("" for none), and how many left.
QString stopsMissed(const BusWatch &seen, const std::set<long> &everyStop, const std::set<long> &running, int *done)
{
    for (long bus : seen.buses) {
        if (running.count(bus))
            continue;
        ++*done;
        const auto stood = seen.stops.find(bus);
        if (stood == seen.stops.end() || stood->second != everyStop)
            return QStringLiteral("bus %1 stood at %2 of the line's %3 stations")
                .arg(bus)
                .arg(stood == seen.stops.end() ? 0 : int(stood->second.size()))
                .arg(everyStop.size());
    }
    return {};
}

// A two-lane link A, 300 m, into a junction whose lamps (on both lanes, a
// 35 s green and 35 s red) let its traffic on: from its inner lane only to
// link B, from its kerb lane only to the exit E. A decision point sends
// A's traffic (`vehiclesPerHour`) half to B, half to E; a bus line (a
// bus every two minutes) stops at station S1 on A's kerb lane, 40 m short
// of its end, and at two stations on B.
struct KerbsideStation
{
    explicit KerbsideStation(double vehiclesPerHour = 450)
    {
        const qint64 composition = RoadNetSamples::addVehicleTypes(net);
        const auto road = [this](const QVector<QPointF> &line, int lanes) {
            RoadLink *link = net.addLink(line);
            for (int i = 0; i < lanes; ++i)
                net.addLane(link->id(), 3.5);
            link->setSpeedLimit(50);
            return link;
        };
        a = road({{0, 0}, {300, 0}}, 2);
        b = road({{330, 0}, {730, 0}}, 2);
        e = road({{320, 20}, {420, 120}}, 1);
        const RoadConnector *toB = net.addConnector(a->id(), b->id());
        net.addLaneConnector(toB->id(), a->lanes()[1]->id(), b->lanes()[0]->id());
        net.addLaneConnector(toB->id(), a->lanes()[1]->id(), b->lanes()[1]->id());
        const RoadConnector *toE = net.addConnector(a->id(), e->id());
        net.addLaneConnector(toE->id(), a->lanes()[0]->id(), e->lanes()[0]->id());
        QVector<qint64> lamps;
        for (const RoadLane *lane : a->lanes())
            lamps.append(net.addSignalLampOnLane(lane->id(), 299)->id());
        RoadSignalPlan plan{0, {}, 0, {RoadSignalPlan::Phase{0, {}, {}, lamps}, RoadSignalPlan::Phase{}}};
        plan.runInTurn({RoadSignalPlan::Turn{30, 3, 2}, RoadSignalPlan::Turn{30, 3, 2}});
        net.addSignalPlan(plan);
        const qint64 point = net.addDecisionPoint({0, {}, a->id(), 20})->id;
        for (const RoadLink *to : {b, e})
            net.addRouting({0, {}, point, 1, {a->id(), to->id()}, {}});
        net.addFlow({0, {}, a->id(), composition, vehiclesPerHour, 0, 3600, 0});
        RoadBusLine line;
        line.linkIds = {a->id(), b->id()};
        line.dispatchFrequency = 30;
        line.dispatchEndTime = 3600;
        line.desiredSpeed = 40;
        const std::vector<std::pair<const RoadLane *, double>> stations{
            {a->lanes()[0], 240.0}, {b->lanes()[0], 100.0}, {b->lanes()[0], 250.0}};
        for (const auto &[lane, distance] : stations) {
            RoadBusStation station;
            station.laneId = lane->id();
            station.distance = distance;
            RoadBusLine::Stop stop;
            stop.stationId = net.addBusStation(station)->id;
            stop.parkingTime = 10;
            line.stops.append(stop);
        }
        net.addBusLine(line);
    }

    RoadNet net;
    RoadLink *a = nullptr;
    RoadLink *b = nullptr;
    RoadLink *e = nullptr;
};

} // namespace

class TestBuses : public QObject
{
    Q_OBJECT

private slots:
    void theLinesBusesServeItAlone();
    void aBusInTheOtherLaneGetsToItsStation_data();
    void aBusInTheOtherLaneGetsToItsStation();
    void theSeatsHoldThePassengers();
    void linesAndRoutesHoldWhereAStationsLaneLeadsOff_data();
    void linesAndRoutesHoldWhereAStationsLaneLeadsOff();
    void trafficLetsInOnlyThoseBesideItsLane();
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
    int done = 0;
    const QString missed = stopsMissed(seen, everyStop, runningIds(*run.simulation), &done);
    QVERIFY2(missed.isEmpty(), qPrintable(missed));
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

void TestBuses::linesAndRoutesHoldWhereAStationsLaneLeadsOff_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("vehiclesPerHour");
    for (double flow : {450.0, 600.0, 750.0, 900.0}) {
        for (quint32 seed = 1; seed <= 11; ++seed)
            QTest::addRow("seed %u, 1800 s, %g an hour", seed, flow) << seed << 1800.0 << flow;
    }
    QTest::newRow("seed 7, 900 s") << 7u << 900.0 << 450.0;
}

// Vehicles that stand at the end of the kerb lane (at red, or at the head of
// its queue) bound for B wait for a gap and are let in, and those at the end
// of the inner lane bound for E likewise; where the heads of both queues
// stand side by side, each bound for the other's lane, they get in too:
// every bus stands at all three stations, every routed car leaves by its
// routing's last link, none gives its route up, nothing stands longer than
// two of the junction's cycles, and none standing at the end of a lane of A
// sees the junction turn green twice: it gets in while the lane beside
// moves. At the higher flows the follower of a car at a queue's head would
// stand too close behind it for a truck or bus to take its place.
void TestBuses::linesAndRoutesHoldWhereAStationsLaneLeadsOff()
{
    QFETCH(quint32, seed);
    QFETCH(double, seconds);
    QFETCH(double, vehiclesPerHour);
    KerbsideStation site(vehiclesPerHour);
    SimulationNetwork network;
    QString error;
    QVERIFY2(SimulationNetwork::build(site.net, network, &error), qPrintable(error));
    SimulationOptions options;
    options.seed = seed;
    BusWatch watch;
    RoadNetInterfaces objects(site.net);
    Simulation simulation(std::move(network), options);
    simulation.interfaces(&objects);
    simulation.setCustomerSimulator(&watch);
    // The link each vehicle was last seen on, off the junction.
    std::map<long, qint64> lastLink;
    // Since when each vehicle stands, and the longest stand.
    std::map<long, qint64> standingSince;
    qint64 longestStandMs = 0;
    std::map<qint64, qint64> linkOfLane;
    for (const RoadLink *link : {site.a, site.b, site.e})
        for (const RoadLane *lane : link->lanes())
            linkOfLane[lane->id()] = link->id();
    // How often the junction turned green while each vehicle stood at the
    // end of a lane of A, and the most.
    std::map<long, int> greensAtEnd;
    int mostGreensAtEnd = 0;
    bool wasGreen = false;
    while (simulation.timeMs() < qint64(seconds * 1000)) {
        simulation.step();
        const SimulationFrame frame = simulation.frame();
        const bool green = frame.lamps.first().colour == LampColour::Green;
        const bool turnedGreen = green && !wasGreen;
        wasGreen = green;
        for (const SimulationFrame::Vehicle &v : frame.vehicles) {
            if (!v.onLaneConnector)
                lastLink[long(v.id)] = linkOfLane[v.laneId];
            if (v.onLaneConnector || linkOfLane[v.laneId] != site.a->id() || v.speed >= 0.1
                || v.position.x() + v.length / 2 < 297) {
                greensAtEnd.erase(long(v.id));
            } else {
                int &greens = greensAtEnd[long(v.id)];
                greens += turnedGreen;
                mostGreensAtEnd = std::max(mostGreensAtEnd, greens);
            }
            if (v.speed >= 0.1)
                standingSince.erase(long(v.id));
            else
                longestStandMs = std::max(longestStandMs,
                                          simulation.timeMs()
                                              - standingSince.emplace(long(v.id), simulation.timeMs()).first->second);
        }
    }
    const std::set<long> running = runningIds(simulation);
    std::set<long> everyStop;
    const QVector<RoadBusLine> lines = site.net.busLines();
    for (const RoadBusLine::Stop &stop : lines.first().stops)
        everyStop.insert(long(stop.id));
    int busesDone = 0;
    const QString missed = stopsMissed(watch, everyStop, running, &busesDone);
    QVERIFY2(missed.isEmpty(), qPrintable(missed));
    QVERIFY(busesDone >= seconds / 120 - 4);
    int carsDone = 0;
    int elsewhere = 0;
    for (const auto &[vehicle, last] : watch.routedTo) {
        if (running.count(vehicle))
            continue;
        ++carsDone;
        elsewhere += lastLink[vehicle] != last;
    }
    QVERIFY(carsDone >= seconds / 15);
    QVERIFY2(elsewhere == 0 && simulation.counts().routesGivenUp == 0,
             qPrintable(QStringLiteral("%1 of %2 routed vehicles left elsewhere, %3 gave up their route")
                            .arg(elsewhere)
                            .arg(carsDone)
                            .arg(simulation.counts().routesGivenUp)));
    QCOMPARE(simulation.counts().collisions, qint64(0));
    QVERIFY2(longestStandMs <= 2 * 70000,
             qPrintable(QStringLiteral("a vehicle stood %1 s").arg(longestStandMs / 1000.0)));
    QVERIFY2(mostGreensAtEnd <= 1,
             qPrintable(QStringLiteral("a vehicle stood at a lane's end through %1 greens").arg(mostGreensAtEnd)));
}

// The waits are kept by lane, in any order they come: a vehicle stops for
// the nearest one beside its own lane that it can brake for, also for one
// added after the first was asked, and for none beside another lane.
void TestBuses::trafficLetsInOnlyThoseBesideItsLane()
{
    const SimulationNetwork network;
    VehicleArrays vehicles(network);
    VehicleArrays::Driver car{};
    car.following.minGap = 2;
    car.following.comfortableDeceleration = 3;
    car.length = 4.5;
    vehicles.drivers = {car, car};
    vehicles.motion = {{10, 0, 0, 0}, {10, 10, 0, 0}};
    MergeWaits waits;
    QCOMPARE(waits.any(), false);
    for (const auto &[lane, rear] : {std::pair{5, 40.0}, {2, 30.0}, {5, 25.0}, {9, 11.0}, {2, 50.0}, {5, 11.0}})
        waits.add(lane, rear);
    QVERIFY(waits.any());
    QCOMPARE(waits.stopAhead(vehicles, 0, 2), 18.0);
    // 11 m is within its least gap; 25 m is the nearest it stops for.
    QCOMPARE(waits.stopAhead(vehicles, 0, 5), 13.0);
    QCOMPARE(waits.stopAhead(vehicles, 0, 7), std::numeric_limits<double>::infinity());
    // At 10 m/s it cannot brake comfortably within 13 m: the one at 40 m.
    QCOMPARE(waits.stopAhead(vehicles, 1, 5), 28.0);
    waits.add(2, 21.0);
    waits.add(1, 60.0);
    QCOMPARE(waits.stopAhead(vehicles, 0, 2), 9.0);
    QCOMPARE(waits.stopAhead(vehicles, 0, 1), 48.0);
    waits.clear();
    QCOMPARE(waits.stopAhead(vehicles, 0, 2), std::numeric_limits<double>::infinity());
}

QTEST_GUILESS_MAIN(TestBuses)
#include "tst_buses.moc"
