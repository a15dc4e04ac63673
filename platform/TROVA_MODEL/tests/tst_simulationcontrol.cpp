/*
 * Runs the simulation on a straight two-lane road and checks what controls and measures its
 * traffic: signal timings, detectors, road works and accidents. The signal tests compile a net and
 * drive a SignalController directly by setting its time, with no vehicles moving. The others build
 * a Simulation, step it a tenth of a second at a time, and then read its detections, or its frame
 * after each step. In both cases lamps, detectors and zones must be added to the RoadNet before it
 * is built into a SimulationNetwork, because the run works from that result.
 */
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "SignalController.h"
#include "Simulation.h"

#include <QtTest>

#include <memory>

using namespace TROVA_MODEL;
using namespace TROVA_NET;

namespace {

// Turns seconds into step counts for the loops below: 600 * StepsPerSecond is 6000 steps, which
// brings the run to 600 s.
constexpr int StepsPerSecond = 10;
using Interval = RoadSignalPlan::Interval;

// The straight road (one link of two lanes along x from 0 to 200 m, lanes 1
// and 2) with flows of `vehiclesPerHour` for `seconds`.
RoadNet straight(qreal vehiclesPerHour, qreal seconds)
{
    RoadNet net;
    RoadNetSamples::build(QStringLiteral("straight"), net);
    RoadNetSamples::addFlows(net, vehiclesPerHour, seconds);
    return net;
}

// A lamp on each lane at 150 m, in one phase with these colours.
void lampsAt150(RoadNet &net, const QVector<Interval> &colours, qreal cycle)
{
    // The phase names its lamps by the ids 1 and 2, so the net must hold no lamps before this
    // call; the controller then numbers the same two 0 and 1. Time in the cycle that no colour
    // covers is red: green 20 and amber 3 in a cycle of 60 leave red from 23 s to 60 s.
    net.addSignalLampOnLane(1, 150);
    net.addSignalLampOnLane(2, 150);
    net.addSignalPlan({0, QStringLiteral("lamps"), 0, {{0, {}, colours, {1, 2}}}, 0, cycle});
}

// A net that does not build stops the whole program through qFatal, since a helper that returns a
// value cannot use the QVERIFY macros. The network is moved into the simulation, which is its only
// holder from then on.
std::unique_ptr<Simulation> simulate(const RoadNet &net)
{
    SimulationNetwork network;
    QString error;
    if (!SimulationNetwork::build(net, network, &error))
        qFatal("%s", qPrintable(error));
    return std::make_unique<Simulation>(std::move(network), SimulationOptions());
}

// Gives the network itself for tests that need only a SignalController. They keep it in a local
// declared before the controller, so it outlives the controller made from it.
SimulationNetwork compiled(const RoadNet &net)
{
    SimulationNetwork network;
    QString error;
    if (!SimulationNetwork::build(net, network, &error))
        qFatal("%s", qPrintable(error));
    return network;
}

// One expectation: after an update to `time` seconds, the lamp with this controller index, counted
// from 0, shows `colour`.
struct Seen
{
    double time;
    int lamp;
    LampColour colour;
};

// Updates the lamps to each time in turn and compares the lamp's colour.
void expectColours(SignalController &lamps, std::initializer_list<Seen> seen)
{
    // The controller carries state from one update to the next, so the order of the entries
    // matters; callers list times that never go back. Two entries may share a time to look at both
    // lamps.
    for (const Seen &s : seen) {
        lamps.update(s.time);
        QCOMPARE(lamps.colour(s.lamp), s.colour);
    }
}

// The front of a vehicle of a frame on the straight road, metres along it.
double frontOf(const SimulationFrame::Vehicle &vehicle)
{
    // The position is the middle of the vehicle and the road runs along x, so half the length
    // reaches the front: a 4 m vehicle centred at 78 m has its front at 80 m. Front minus length
    // gives the rear.
    return vehicle.position.x() + vehicle.length / 2;
}

} // namespace

class TestSimulationControl : public QObject
{
    Q_OBJECT

private slots:
    void timingChangesFromTheNextCycle();
    void aLampKeepsItsColourUntilThePlanChangesIt();
    void aControllerRunsThePlanOfTheTime();
    void aTimingThatMovesThePlansTimeActsAtItsNextCycle();
    void collectorsCountEveryVehicle_data();
    void collectorsCountEveryVehicle();
    void queueCountersMeasureTheRedQueue();
    void travelDetectorsTimeTheVehicles();
    void closedLanesAreLeftBeforeTheWorks();
    void accidentsCloseDuringTheirIntervals();
};

// A new timing given at 15 s must leave the running cycle alone. The old plan still shows amber at
// 21 s and red at 59 s, and the new one rules from 60 s.
void TestSimulationControl::timingChangesFromTheNextCycle()
{
    RoadNet net = straight(60, 60);
    lampsAt150(net, {{RoadLampColour::Green, 20}, {RoadLampColour::Amber, 3}}, 60);
    const SimulationNetwork network = compiled(net);
    SignalController lamps(network);
    lamps.update(15);
    QCOMPARE(lamps.colour(0), LampColour::Green);
    SignalController::Timing timing{
        0, 60, 0, RoadSignalPlan::AllDay, {{{LampColour::Red, 30}, {LampColour::Green, 60}}}};
    lamps.changeTiming(0, timing);
    lamps.update(21);
    QCOMPARE(lamps.colour(0), LampColour::Amber);
    // Amber runs from 20 s to 23 s, so at 21 s it has been shown for 1 s and has 2 s left.
    QCOMPARE(lamps.remaining(0), 2.0);
    const SignalController::PhaseState amber = lamps.phaseStates()[0];
    QCOMPARE((std::tuple{amber.colour, amber.intervalLength, amber.shown}), (std::tuple{LampColour::Amber, 3.0, 1.0}));
    // 75 s is 15 s into the second cycle, inside the new red that lasts to 30 s; 95 s is 35 s into
    // it, in the new green. The old plan would show green at 75 s.
    expectColours(lamps, {{59, 1, LampColour::Red}, {75, 0, LampColour::Red}, {95, 1, LampColour::Green}});
}

void TestSimulationControl::aLampKeepsItsColourUntilThePlanChangesIt()
{
    RoadNet net = straight(60, 60);
    lampsAt150(net, {{RoadLampColour::Green, 20}, {RoadLampColour::Amber, 3}}, 60);
    const SimulationNetwork network = compiled(net);
    SignalController lamps(network);
    lamps.update(5);
    // The colour set by hand holds for lamp 0 only and lasts until the phase next changes colour.
    // Lamp 0 is still red at 19 s, and the plan's change to amber at 20 s takes it back; lamp 1
    // stays green throughout.
    lamps.setLampColour(0, LampColour::Red);
    expectColours(
        lamps,
        {{6, 0, LampColour::Red}, {6, 1, LampColour::Green}, {19, 0, LampColour::Red}, {20.5, 0, LampColour::Amber}});
}

// Plans of one controller take turns by their times; outside them its lamps
// are dark.
void TestSimulationControl::aControllerRunsThePlanOfTheTime()
{
    RoadNet net = straight(60, 60);
    net.addSignalLampOnLane(1, 150);
    const qint64 controller = net.addSignalController({0, QStringLiteral("gate")})->id;
    // Both plans belong to one controller and drive the same lamp, the first from 0 to 100 s and
    // the second from 100 to 200 s. The second lists no colours, which leaves its lamp red at 150
    // s; at 250 s no plan applies and the lamp is off, which differs from red.
    net.addSignalPlan({0, {}, 0, {{0, {}, {{RoadLampColour::Green, 10}}, {1}}}, controller, 10, 0, 100});
    net.addSignalPlan({0, {}, 0, {{0, {}, {}, {1}}}, controller, 10, 100, 200});
    const SimulationNetwork network = compiled(net);
    SignalController lamps(network);
    for (const auto &[time, colour] :
         {std::pair{50.0, LampColour::Green}, std::pair{150.0, LampColour::Red}, std::pair{250.0, LampColour::Off}}) {
        lamps.update(time);
        QCOMPARE(lamps.colour(0), colour);
    }
}

// The lamps change at the plan's next cycle, go dark once the new times
// leave the plan out and light again when they take it back in, whenever
// the updates come.
void TestSimulationControl::aTimingThatMovesThePlansTimeActsAtItsNextCycle()
{
    RoadNet net = straight(60, 60);
    lampsAt150(net, {{RoadLampColour::Green, 20}, {RoadLampColour::Amber, 3}}, 60);
    const SimulationNetwork network = compiled(net);
    SignalController lamps(network);
    lamps.update(15);
    lamps.changeTiming(0, {0, 60, 1000, RoadSignalPlan::AllDay, {{{LampColour::Amber, 60}}}});
    // At 30 s the old plan still gives red. The update at 61 s is the first past the cycle's end
    // at 60 s and brings in the new amber; the next one finds the time before the new start of
    // 1000 s and turns the lamps off.
    expectColours(lamps, {{30, 0, LampColour::Red}, {61, 0, LampColour::Amber}, {61.1, 0, LampColour::Off}});
    QCOMPARE(lamps.changedLamps(), (std::vector<int>{0, 1}));
    expectColours(lamps, {{999.9, 1, LampColour::Off}, {1000, 1, LampColour::Amber}});
    // Cycles are counted from time 0, not from the plan's start: 1000 s is 16 cycles of 60 s plus
    // 40 s, which leaves 20 s of amber.
    QCOMPARE(lamps.remaining(1), 20.0);
}

// Qt Test pairs this with the test of the same name by the _data suffix and runs that test once
// for each row.
void TestSimulationControl::collectorsCountEveryVehicle_data()
{
    QTest::addColumn<qreal>("vehiclesPerHour");
    QTest::newRow("300 an hour") << 300.0;
    QTest::newRow("1200 an hour") << 1200.0;
    QTest::newRow("3000 an hour") << 3000.0;
}

// Once every vehicle has left the road, collectors across it have counted
// each once, and their intervals add up to that.
void TestSimulationControl::collectorsCountEveryVehicle()
{
    QFETCH(qreal, vehiclesPerHour);
    RoadNet net = straight(vehiclesPerHour, 300);
    for (qint64 lane : {1, 2})
        QVERIFY(net.addCollector({0, {}, {lane, 0, 0, 100}, {0, 600, 60}}));
    auto simulation = simulate(net);
    // Vehicles enter for 300 s, and the run lasts 600 s so that the last of them can leave. The
    // counts below match only when the road is empty, which is checked first.
    for (int i = 0; i < 600 * StepsPerSecond; ++i)
        simulation->step();
    const SimulationDetections &detections = simulation->detections();
    QCOMPARE(simulation->vehicleCount(), 0);
    QCOMPARE(qint64(detections.collected.size()), simulation->counts().totalEntered());
    // Equal totals alone would not show a vehicle counted twice while another is missed; the set
    // of ids would then be smaller than the list.
    QSet<long> vehicles;
    for (const Online::VehiInfoCollected &record : detections.collected)
        vehicles.insert(record.vehiId);
    QCOMPARE(vehicles.size(), detections.collected.size());
    int aggregated = 0;
    for (const Online::VehiInfoAggregated &interval : detections.collectedAggregates)
        aggregated += interval.vehiCount;
    QCOMPARE(aggregated, detections.collected.size());
    // 600 s in intervals of 60 s makes 10 for each collector, so 20 for the two lanes; the last
    // has number 10 and ends at 600 s.
    QCOMPARE(detections.collectedAggregates.size(), 20);
    QCOMPARE((std::pair{detections.collectedAggregates.last().timeId, detections.collectedAggregates.last().toTime}),
             (std::pair{10, 600L}));
}

void TestSimulationControl::queueCountersMeasureTheRedQueue()
{
    RoadNet net = straight(1800, 600);
    // Only 10 s of green in each 120 s makes a queue grow at the counter, which stands at the
    // lamp's place on lane 1.
    lampsAt150(net, {{RoadLampColour::Green, 10}}, 120);
    QVERIFY(net.addQueueCounter({0, {}, {1, 0, 0, 150}, {0, 600, 120}}));
    auto simulation = simulate(net);
    for (int i = 0; i < 240 * StepsPerSecond; ++i)
        simulation->step();
    const SimulationDetections &detections = simulation->detections();
    QCOMPARE(detections.queueAggregates.size(), 2);
    for (const Online::VehiQueueAggregated &interval : detections.queueAggregates) {
        QVERIFY2(interval.maxQueueLength > 30, qPrintable(QString::number(interval.maxQueueLength)));
        QCOMPARE(interval.minQueueLength, 0.0);
        QVERIFY(interval.avgVehiCount > 0);
    }
    // The aggregates keep both finished intervals, while queueCounted holds a single record, that
    // of the latest time.
    QCOMPARE(detections.queueCounted.size(), 1);
    QCOMPARE(detections.queueCounted[0].simuTime, 240);
}

void TestSimulationControl::travelDetectorsTimeTheVehicles()
{
    RoadNet net = straight(900, 300);
    QVERIFY(net.addTravelDetector({0, {}, {0, 1, 0, 20}, {0, 1, 0, 180}, {0, 600, 300}}));
    auto simulation = simulate(net);
    for (int i = 0; i < 600 * StepsPerSecond; ++i)
        simulation->step();
    const SimulationDetections &detections = simulation->detections();
    QCOMPARE(qint64(detections.travelled.size()), simulation->counts().totalEntered());
    for (const Online::VehiTravelDetected &record : detections.travelled) {
        QVERIFY2(std::abs(record.travelDistance - 160) < 1.5, qPrintable(QString::number(record.travelDistance)));
        // desireSpeed is in km/h and dividing by 3.6 gives m/s. At 60 km/h the 160 m between 20 m
        // and 180 m take at least 9.6 s, so with the 0.2 s allowance a time of 9.4 s still passes.
        QVERIFY(record.travelTime >= record.travelDistance / (record.desireSpeed / 3.6) - 0.2);
        QVERIFY(record.delay >= 0);
    }
    QCOMPARE(detections.travelAggregates.size(), 2);
    QCOMPARE(detections.travelAggregates[0].vehiCount + detections.travelAggregates[1].vehiCount,
             detections.travelled.size());
}

// No vehicle drives on the closed stretch of the left lane: they change
// lanes before it, keep the works' limit around it, and all get through.
void TestSimulationControl::closedLanesAreLeftBeforeTheWorks()
{
    RoadNet net = straight(1200, 300);
    RoadWorkZone works;
    // The stretch begins at 80 m and is 40 m long, so it ends at 120 m. Its lane number 1 counts
    // from 0 and means the lane with id 2.
    works.stretch = {1, 1, 1, 80, 40};
    works.speedLimit = 20;
    works.upBufferLength = 10;
    QVERIFY(net.addRoadWorkZone(works));
    auto simulation = simulate(net);
    int passedBeside = 0;
    for (int i = 0; i < 600 * StepsPerSecond; ++i) {
        simulation->step();
        for (const SimulationFrame::Vehicle &vehicle : simulation->frame().vehicles) {
            const double front = frontOf(vehicle);
            // A vehicle on the closed lane must be wholly before the works or wholly past them, so
            // the front is held against 80 m and the rear against 120 m.
            if (vehicle.laneId == 2)
                QVERIFY2(front < 80 || front - vehicle.length > 120, qPrintable(QString::number(front)));
            if (front > 75 && front < 120) {
                // The limit of 20 km/h is 5.56 m/s, so speeds up to about 6.06 m/s pass.
                QVERIFY2(vehicle.speed < 20 / 3.6 + 0.5, qPrintable(QString::number(vehicle.speed)));
                passedBeside += vehicle.laneId == 1;
            }
        }
    }
    // Counts vehicles once per step, not once each; it only shows that the speed check above had
    // traffic on the open lane to look at.
    QVERIFY(passedBeside > 0);
    QCOMPARE(simulation->vehicleCount(), 0);
    QCOMPARE(simulation->counts().collisions, 0);
}

void TestSimulationControl::accidentsCloseDuringTheirIntervals()
{
    RoadNet net = straight(1200, 600);
    RoadAccidentZone accident;
    accident.stretch = {1, 0, 1, 80, 40};
    // Closes lane number 0, which has id 1, from 100 s to 200 s, on the same 80 m to 120 m as the
    // stretch.
    accident.intervals = {{0, 100, 200, 80, 40, 30, 20, {0}}};
    QVERIFY(net.addAccidentZone(accident));
    auto simulation = simulate(net);
    int onTheLaneBefore = 0;
    for (int i = 0; i < 300 * StepsPerSecond; ++i) {
        simulation->step();
        const double time = simulation->timeMs() / 1000.0;
        for (const SimulationFrame::Vehicle &vehicle : simulation->frame().vehicles) {
            const bool inside =
                vehicle.laneId == 1 && frontOf(vehicle) >= 80 && frontOf(vehicle) - vehicle.length < 120;
            // The check starts 10 s after the closing, which leaves vehicles already on the
            // stretch time to drive out of it. Any overlap counts as inside, even a rear still
            // short of 120 m.
            if (time >= 110 && time < 200)
                QVERIFY(!inside);
            onTheLaneBefore += inside && time < 100;
        }
    }
    // Without traffic on the stretch before 100 s, an empty lane during the accident would prove
    // nothing.
    QVERIFY(onTheLaneBefore > 0);
    QCOMPARE(simulation->counts().collisions, 0);
}

// The test class with Q_OBJECT is defined in this source, so moc's output has to be included after
// it. The guiless main needs no display.
QTEST_GUILESS_MAIN(TestSimulationControl)
#include "tst_simulationcontrol.moc"
