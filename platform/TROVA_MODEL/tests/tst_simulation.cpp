/*
 * Runs simulated traffic on small road networks and checks what comes out: how many vehicles enter
 * and leave, whether they collide or pass red lamps, which way they go, and which networks and
 * vehicles are refused. A test typically takes a RoadNet from a helper, alters it, and has
 * simulate() turn it into a SimulationNetwork that is moved into a Simulation. It then steps the
 * simulation and reads its frames, events and counts. No state passes from test to test. Within
 * one, lamps, plans and flows go into the net before simulate(), and vehicles are inserted after
 * it.
 */
#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "RoadSignalLamp.h"
#include "RoadSignalPlan.h"
#include "Simulation.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace TROVA_MODEL;
using namespace TROVA_NET;

using NetChange = std::function<void(RoadNet &)>;
// Lets a test data column hold a NetChange, so that each row of badTraffic_data can carry its own
// edit of the network. The macro has to stand at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(NetChange)

namespace {

// A step is 0.1 s of simulated time: 600 steps make a minute, and 10 make a second wherever a test
// counts in seconds.
constexpr int StepsPerMinute = 600;

// A sample with flows of `vehiclesPerHour` on every input for `seconds`,
// and fixed-time plans when `signalled`.
RoadNet sample(const QString &kind, qreal vehiclesPerHour, bool signalled, qreal seconds = 3600)
{
    // A rate of 0 still adds the flows. Tests that insert their vehicles by hand rely on this: the
    // network counts as having inputs and is accepted, yet no vehicle enters by itself.
    RoadNet net;
    RoadNetSamples::build(kind, net);
    RoadNetSamples::addFlows(net, vehiclesPerHour, seconds);
    if (signalled)
        RoadNetSamples::addSignalPlans(net);
    return net;
}

// Gives null, with the reason logged, when the network is refused. Several callers pass a
// temporary net that is gone once this returns, so the simulation has to live on what the moved
// SimulationNetwork holds.
std::unique_ptr<Simulation> simulate(const RoadNet &net, const SimulationOptions &options)
{
    SimulationNetwork network;
    QString error;
    if (!SimulationNetwork::build(net, network, &error)) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    return std::make_unique<Simulation>(std::move(network), options);
}

// Shorthand for runs that differ in nothing but their seed. Without a seed it takes 1, so a plain
// simulate(net) is the same run each time.
std::unique_ptr<Simulation> simulate(const RoadNet &net, quint64 seed = 1)
{
    SimulationOptions options;
    options.seed = seed;
    return simulate(net, options);
}

void run(Simulation &simulation, int steps)
{
    for (int i = 0; i < steps; ++i)
        simulation.step();
}

// A sample with flows and a fixed-time plan per junction whose phases all
// have these times.
RoadNet withPlan(const QString &kind, qreal vehiclesPerHour, qreal green, qreal amber, qreal clearance)
{
    // The plans are made on a second network of the same kind, then copied over with new times.
    // That works because both networks are built alike, so the lamp ids in the phases mean the
    // same lamps in either.
    RoadNet net = sample(kind, vehiclesPerHour, false);
    RoadNet plans;
    RoadNetSamples::build(kind, plans);
    RoadNetSamples::addSignalPlans(plans);
    for (RoadSignalPlan plan : plans.signalPlans()) {
        // Id 0 asks the network to give out an id of its own. The plan, its controller and its
        // phases are all reset, so none keeps an id from the network it was copied from.
        plan.id = 0;
        plan.controllerId = 0;
        for (RoadSignalPlan::Phase &phase : plan.phases)
            phase.id = 0;
        // One Turn per phase, all equal. With green 20, amber 3 and clearance 2, each phase is
        // given the same 20, 3 and 2 seconds, one phase after another.
        plan.runInTurn(
            QVector<RoadSignalPlan::Turn>(plan.phases.size(), RoadSignalPlan::Turn{green, amber, clearance}));
        net.addSignalPlan(plan);
    }
    return net;
}

// A link of two lanes whose right lane alone leads on to a second link.
RoadNet turnFromTheRightLane()
{
    RoadNet net;
    RoadLink *a = net.addLink({{0, 0}, {150, 0}});
    // The first lane added is the right one and the second the left one, so lanes()[0] is the lane
    // that leads on and lanes()[1] the one that does not.
    net.addLane(a->id(), 3.5);
    net.addLane(a->id(), 3.5);
    RoadLink *b = net.addLink({{160, 0}, {300, 0}});
    net.addLane(b->id(), 3.5);
    RoadConnector *c = net.addConnector(a->id(), b->id());
    // The one lane connector, from the right lane. Joining the left lane as well would remove the
    // need to change lanes, which is what this network is for.
    net.addLaneConnector(c->id(), a->lanes()[0]->id(), b->lanes()[0]->id());
    // Flows of no vehicles: a network without any flow is refused, and the test puts its vehicles
    // in by hand.
    RoadNetSamples::addFlows(net, 0);
    return net;
}

// The cast gives QCOMPARE an int to set against the plain int literals in the tests; std::count_if
// returns a wider signed type.
int eventsOf(const Simulation &simulation, SimulationEvent::Type type)
{
    const QVector<SimulationEvent> &events = simulation.events();
    return int(
        std::count_if(events.begin(), events.end(), [type](const SimulationEvent &e) { return e.type == type; }));
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table first,
// and the slot of the same name without the ending then runs once per row, fetching its values by
// column name.
class TestSimulation : public QObject
{
    Q_OBJECT

private slots:
    void vehiclesEnterAtTheFlow_data();
    void vehiclesEnterAtTheFlow();
    void trafficRules_data();
    void trafficRules();
    void everyoneLeavesWhenInputsStop_data();
    void everyoneLeavesWhenInputsStop();
    void seedRepeatsARun();
    void signalsStopVehicles();
    void plansFromNoAmberUp_data();
    void plansFromNoAmberUp();
    void forcedRedLightViolationIsReported();
    void forcedCollisionIsReportedOnce();
    void decisionPointSplitsByRatio();
    void fixedRoutingIsFollowed();
    void changesLanesWhereTheRouteNeeds();
    void badTraffic_data();
    void badTraffic();
    void insertVehicleRefusals();
};

// Vehicles arrive spread evenly over the flow's window, so over ten
// minutes each input lets in the flow's share to within one vehicle (and
// those still waiting at the input for room).
void TestSimulation::vehiclesEnterAtTheFlow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qreal>("vehiclesPerHour");
    QTest::addColumn<bool>("signalled");
    // Values have to match the type of their column, hence 720.0 and not 720 for a qreal. A string
    // literal is stored as a QString.
    QTest::newRow("straight, 720 per hour") << "straight" << 720.0 << false;
    QTest::newRow("straight, 1500 per hour") << "straight" << 1500.0 << false;
    QTest::newRow("crossroads with signals, 300 per hour") << "crossroads" << 300.0 << true;
    QTest::newRow("grid with signals, 120 per hour") << "grid" << 120.0 << true;
}

void TestSimulation::vehiclesEnterAtTheFlow()
{
    QFETCH(QString, kind);
    QFETCH(qreal, vehiclesPerHour);
    QFETCH(bool, signalled);

    const RoadNet net = sample(kind, vehiclesPerHour, signalled);
    auto simulation = simulate(net);
    QVERIFY(simulation);
    run(*simulation, 10 * StepsPerMinute);
    // Ten minutes are a sixth of an hour. The crossroads has four flows, so at 300 per hour each
    // lets in 50, 200 are expected in all, and the check allows a difference of 4, one per flow.
    const double expected = net.flows().size() * vehiclesPerHour / 6;
    const qint64 entered = simulation->counts().totalEntered();
    QVERIFY2(std::abs(entered - expected) <= net.flows().size(),
             qPrintable(QStringLiteral("%1 entered, %2 expected").arg(entered).arg(expected)));
    // The books must balance: whoever entered has either left or is still on the road. A vehicle
    // dropped without being counted as having left would show up here.
    QCOMPARE(simulation->counts().totalEntered(),
             simulation->counts().totalLeft() + simulation->counts().totalRunning());
}

// On every sample, over ten minutes: no two vehicles overlap (in a lane or
// at a junction), nobody passes a red lamp's stop line.
void TestSimulation::trafficRules_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qreal>("vehiclesPerHour");
    QTest::addColumn<bool>("signalled");
    QTest::addColumn<quint64>("seed");
    // The same networks under three seeds, as a conflict may show up in one sequence of arrivals
    // and not in another.
    for (quint64 seed : {1, 2, 3}) {
        // The return type is written out because a lambda would otherwise return by value, and
        // QTestData cannot be copied. The reference lets the values be streamed into the new row.
        const auto row = [seed](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1, seed %2").arg(QLatin1String(name)).arg(seed)));
        };
        row("straight") << "straight" << 1800.0 << false << seed;
        row("crossroads with signals") << "crossroads" << 600.0 << true << seed;
        row("crossroads giving way") << "crossroads" << 300.0 << false << seed;
        row("grid with signals") << "grid" << 300.0 << true << seed;
        row("grid giving way") << "grid" << 120.0 << false << seed;
    }
    // The demo networks at the flows they ship with.
    const auto demo = [](const char *kind) -> QTestData & { return QTest::newRow(kind) << QString::fromLatin1(kind); };
    // The seed is cast because a plain 1 is an int, which does not match the quint64 column.
    demo("shanghai-test-field") << 300.0 << true << quint64(1);
    demo("cross-intersection") << 600.0 << true << quint64(1);
    demo("uncontrolled-intersection") << 250.0 << false << quint64(1);
    demo("roundabout") << 250.0 << false << quint64(1);
    demo("highway") << 600.0 << false << quint64(1);
}

void TestSimulation::trafficRules()
{
    QFETCH(QString, kind);
    QFETCH(qreal, vehiclesPerHour);
    QFETCH(bool, signalled);
    QFETCH(quint64, seed);

    auto simulation = simulate(sample(kind, vehiclesPerHour, signalled), seed);
    QVERIFY(simulation);
    // Gaps are looked at in every tenth step, once per simulated second, which keeps the test
    // quick. Collisions and red light violations are read from the events after the run, so those
    // checks do not depend on this sampling.
    for (int step = 0; step < 10 * StepsPerMinute; ++step) {
        simulation->step();
        if (step % 10)
            continue;
        // A leaderId of 0 means nobody is ahead, and leaderGap is then ignored. Otherwise a gap
        // below 0 means that the vehicle reaches into the one it follows.
        for (const SimulationFrame::Vehicle &v : simulation->frame().vehicles)
            QVERIFY2(!v.leaderId || v.leaderGap >= 0,
                     qPrintable(QStringLiteral("vehicle %1 overlaps vehicle %2").arg(v.id).arg(v.leaderId)));
    }
    // Without this check an empty road would pass the two below.
    QVERIFY(simulation->counts().totalEntered() > 0);
    QCOMPARE(eventsOf(*simulation, SimulationEvent::Type::Collision), 0);
    QCOMPARE(eventsOf(*simulation, SimulationEvent::Type::RedLightViolation), 0);
}

void TestSimulation::everyoneLeavesWhenInputsStop_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("signalled");
    QTest::newRow("straight") << "straight" << false;
    QTest::newRow("crossroads with signals") << "crossroads" << true;
    QTest::newRow("crossroads giving way") << "crossroads" << false;
    QTest::newRow("grid with signals") << "grid" << true;
    QTest::newRow("grid giving way") << "grid" << false;
    for (const char *kind :
         {"shanghai-test-field", "cross-intersection", "uncontrolled-intersection", "roundabout", "highway"})
        QTest::newRow(kind) << QString::fromLatin1(kind) << true;
}

void TestSimulation::everyoneLeavesWhenInputsStop()
{
    QFETCH(QString, kind);
    QFETCH(bool, signalled);

    // Five minutes of traffic, then half an hour for it to drain.
    auto simulation = simulate(sample(kind, 300, signalled, 300));
    // The flows end after 300 s and the run lasts 35 minutes. A vehicle still there at the end is
    // stuck, for instance in a junction where everyone gives way to everyone else.
    QVERIFY(simulation);
    run(*simulation, 35 * StepsPerMinute);
    const SimulationCounts &counts = simulation->counts();
    QVERIFY(counts.totalEntered() > 0);
    QCOMPARE(simulation->vehicleCount(), 0);
    QCOMPARE(counts.totalLeft(), counts.totalEntered());
}

void TestSimulation::seedRepeatsARun()
{
    const RoadNet net = sample(QStringLiteral("grid"), 300, true);
    // Runs a fresh simulation on the same network and writes each vehicle's id, position and speed
    // as text, so two runs can be compared as lists. Numbers are written to six significant
    // digits, so smaller differences go unnoticed.
    const auto endOf = [&](quint64 seed) {
        auto simulation = simulate(net, seed);
        run(*simulation, 5 * StepsPerMinute);
        QStringList state;
        for (const SimulationFrame::Vehicle &v : simulation->frame().vehicles)
            state << QStringLiteral("%1@%2,%3:%4").arg(v.id).arg(v.position.x()).arg(v.position.y()).arg(v.speed);
        return state;
    };
    const QStringList first = endOf(7);
    // Makes sure there is something to compare, as two empty lists would be equal whatever the
    // seed.
    QVERIFY(first.size() > 10);
    QCOMPARE(endOf(7), first);
    // A different seed must lead to a different end, otherwise the equality above could come from
    // a simulation that ignores its seed.
    QVERIFY(endOf(8) != first);
}

// Some vehicle stands at a red lamp's stop line at some moment.
void TestSimulation::signalsStopVehicles()
{
    auto simulation = simulate(sample(QStringLiteral("crossroads"), 600, true));
    QVERIFY(simulation);
    // Lamp positions come from the network and colours from each frame; the lamp's id ties the two
    // together.
    QHash<qint64, QPointF> lamps;
    for (const SimulationNetwork::Lamp &lamp : simulation->network().lamps)
        lamps.insert(lamp.id, lamp.position);
    int waitsAtRed = 0;
    for (int step = 0; step < 5 * StepsPerMinute; ++step) {
        simulation->step();
        const SimulationFrame frame = simulation->frame();
        for (const SimulationFrame::Lamp &lamp : frame.lamps) {
            if (lamp.colour != LampColour::Red)
                continue;
            for (const SimulationFrame::Vehicle &v : frame.vehicles) {
                // A vehicle's position is its middle, so half its length along its heading gives
                // the front bumper, the part that stops at the line.
                const QPointF front = v.position + QPointF(std::cos(v.heading), std::sin(v.heading)) * v.length / 2;
                // Counts each step a vehicle stands within 2 m of a red lamp, not each vehicle.
                // One car waiting for 10 s adds 100, so the check after the loop needs a little
                // more than that from all vehicles together.
                if (v.speed < 0.1 && QLineF(front, lamps.value(lamp.id)).length() < 2)
                    ++waitsAtRed;
            }
        }
    }
    QVERIFY(waitsAtRed > 100);
    QCOMPARE(simulation->counts().redLightViolations, 0);
}

void TestSimulation::plansFromNoAmberUp_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qreal>("green");
    QTest::addColumn<qreal>("amber");
    QTest::addColumn<qreal>("clearance");
    const auto plan = [](const char *kind, qreal green, qreal amber, qreal clearance) {
        QTest::newRow(qPrintable(QStringLiteral("%1, green %2 s, amber %3 s, clearance %4 s")
                                     .arg(QLatin1String(kind))
                                     .arg(green)
                                     .arg(amber)
                                     .arg(clearance)))
            << QString::fromLatin1(kind) << green << amber << clearance;
    };
    // The rows go from a usual plan to one that changes phase every second with neither amber nor
    // clearance. The short ones switch to red while vehicles are too close to stop, which is where
    // obeying the lamp and avoiding a collision pull against each other.
    plan("crossroads", 20, 3, 2);
    plan("crossroads", 20, 0, 2);
    plan("crossroads", 20, 0, 0);
    plan("crossroads", 20, 3, 0);
    plan("crossroads", 20, 1, 0);
    plan("crossroads", 1, 0, 0);
    plan("crossroads", 1, 1, 1);
    plan("crossroads", 5, 0, 0);
    plan("grid", 20, 0, 0);
    plan("grid", 3, 0, 0);
}

// Over ten seeds: whatever the plan, vehicles that obey the rules never
// collide and never run a red lamp they could have stopped for. Those that
// could not (the lamp turned red too close ahead) are counted apart, and
// only where the amber is shorter than stopping takes.
void TestSimulation::plansFromNoAmberUp()
{
    QFETCH(QString, kind);
    QFETCH(qreal, green);
    QFETCH(qreal, amber);
    QFETCH(qreal, clearance);

    const RoadNet net = withPlan(kind, 600, green, amber, clearance);
    qint64 overruns = 0;
    qint64 entered = 0;
    // Each seed gets its own simulation on the same network. Collisions and violations must be 0
    // in every run, while overruns and entries are added up over all ten.
    for (quint64 seed = 1; seed <= 10; ++seed) {
        auto simulation = simulate(net, seed);
        QVERIFY(simulation);
        run(*simulation, 10 * StepsPerMinute);
        const SimulationCounts &counts = simulation->counts();
        // Kept in a variable because the messages below take a bare pointer into it, which has to
        // stay valid while they are used.
        const QByteArray where = QByteArray("seed ") + QByteArray::number(seed);
        QVERIFY2(counts.collisions == 0, where.constData());
        QVERIFY2(counts.redLightViolations == 0, where.constData());
        overruns += counts.redLightOverruns;
        entered += counts.totalEntered();
    }
    qInfo("%lld vehicles entered, %lld passed red unable to stop", entered, overruns);
    QVERIFY(entered > 0);
    // Holds for the rows with an amber of 3 s. With a shorter amber, overruns are allowed and are
    // just logged above.
    if (amber >= 3)
        QCOMPARE(overruns, 0);
}

// A vehicle made to ignore signalled runs a red lamp: one event that names
// it and the lamp. The vehicle beside it stops.
void TestSimulation::forcedRedLightViolationIsReported()
{
    // A lamp halfway along each lane of the straight road: green for 2 s,
    // amber for 3 s, then red for a minute.
    RoadNet net = sample(QStringLiteral("straight"), 0, false);
    const RoadLink *road = net.links().first();
    const RoadLane *lane = road->lanes()[0];
    const RoadLane *beside = road->lanes()[1];
    const RoadSignalLamp *red = net.addSignalLampOnLane(lane->id(), 150);
    net.addSignalLampOnLane(beside->id(), 150);
    // The phase names its lamps by id, so this relies on the two lamps added above being 1 and 2,
    // the first of the network. Both lamps show the same colour, so the two vehicles differ in
    // nothing but their obedience.
    RoadSignalPlan plan{0, {}, 0, {RoadSignalPlan::Phase{0, {}, {}, {1, 2}}}};
    plan.runInTurn({RoadSignalPlan::Turn{2, 3, 60}});
    net.addSignalPlan(plan);
    auto simulation = simulate(net);
    QVERIFY(simulation);
    QString error;
    // From 40 m to the lamp at 150 m is 110 m, about 9 s at 12 m/s. The lamp turns red at 2 + 3 =
    // 5 s and stays so for a minute, so the vehicle meets it well into the red.
    const qint64 runner = simulation->insertVehicle(lane->id(), 40, 12, 1, &error);
    QVERIFY2(runner, qPrintable(error));
    const qint64 obeying = simulation->insertVehicle(beside->id(), 40, 12, 1, &error);
    QVERIFY(simulation->disobeySignals(runner));
    // An id that no vehicle has is refused with false.
    QVERIFY(!simulation->disobeySignals(999));
    run(*simulation, 15 * 10);

    // Exactly one event: passing the lamp is reported once, and the vehicle that stops gives rise
    // to none.
    QCOMPARE(simulation->events().size(), 1);
    const SimulationEvent event = simulation->events().first();
    QCOMPARE(event.type, SimulationEvent::Type::RedLightViolation);
    QCOMPARE(SimulationEvent::typeName(event.type), QStringLiteral("redLightViolation"));
    QCOMPARE(event.primaryVehicleId, runner);
    QCOMPARE(event.secondaryVehicleId, 0);
    QCOMPARE(event.lampId, red->id());
    QCOMPARE(event.position, red->position());
    // Red begins at 5000 ms and the run ends at 15 s, so a violation outside this range would
    // carry a wrong time.
    QVERIFY(event.timeMs >= 5000 && event.timeMs < 15000);
    // Copied once so that both iterators given to find_if come from the same vector; asking for
    // the frame twice could give two.
    const QVector<SimulationFrame::Vehicle> vehicles = simulation->frame().vehicles;
    const auto stopped = std::find_if(vehicles.begin(), vehicles.end(),
                                      [&](const SimulationFrame::Vehicle &v) { return v.id == obeying; });
    QVERIFY(stopped != vehicles.end());
    QVERIFY(stopped->speed < 0.1);
    // The road runs along x, so the middle plus half the length is the front, which must be within
    // 2 m of the lamp at x = 150.
    QVERIFY(std::abs(stopped->position.x() + stopped->length / 2 - 150) < 2);
}

// Two vehicles on one lane made to collide: one collision event naming the
// rear one first, reported once while they overlap; a lane without a pair
// gives nothing to force.
void TestSimulation::forcedCollisionIsReportedOnce()
{
    RoadNet net = sample(QStringLiteral("straight"), 0, false);
    const RoadLane *lane = net.links().first()->lanes()[0];
    auto simulation = simulate(net);
    QVERIFY(simulation);
    // With no vehicles there is no pair, and the result is 0 instead of a vehicle id.
    QCOMPARE(simulation->forceCollision(), qint64(0));
    QString error;
    const qint64 front = simulation->insertVehicle(lane->id(), 100, 10, 1, &error);
    QVERIFY2(front, qPrintable(error));
    // The rear vehicle is inserted second and so does not come first by order of entry. That makes
    // the check on the event's primary vehicle show that the rear one is named first because of
    // its place on the lane.
    const qint64 rear = simulation->insertVehicle(lane->id(), 40, 10, 1, &error);
    QVERIFY2(rear, qPrintable(error));
    QCOMPARE(simulation->forceCollision(), rear);
    // In three steps a vehicle at 10 m/s drives 3 m, far less than the 60 m between the two
    // positions. The collision reported here can therefore come from the forcing alone, not from
    // ordinary driving.
    run(*simulation, 3);

    QCOMPARE(simulation->events().size(), 1);
    const SimulationEvent event = simulation->events().first();
    QCOMPARE(event.type, SimulationEvent::Type::Collision);
    QCOMPARE(event.primaryVehicleId, rear);
    QCOMPARE(event.secondaryVehicleId, front);
    QCOMPARE(simulation->counts().collisions, qint64(1));

    // The same through the option, at a chosen time of the run.
    SimulationOptions options;
    // The time is in milliseconds of the run. After 5 steps (500 ms) nothing may have happened;
    // after 10 more (1500 ms) there is one collision, stamped 1000 ms, and the steps since then
    // have not reported it again.
    options.forcedCollisionMs = 1000;
    auto timed = simulate(net, options);
    QVERIFY(timed);
    timed->insertVehicle(lane->id(), 100, 10, 1);
    timed->insertVehicle(lane->id(), 40, 10, 1);
    run(*timed, 5);
    QCOMPARE(timed->events().size(), 0);
    run(*timed, 10);
    QCOMPARE(timed->counts().collisions, qint64(1));
    QCOMPARE(timed->events().first().timeMs, qint64(1000));
}

// A decision point on the west approach: one in four vehicles turns north,
// three go straight on.
void TestSimulation::decisionPointSplitsByRatio()
{
    RoadNet net = sample(QStringLiteral("crossroads"), 0, false);
    // Links are picked by their place in the sample, and the name checks below make the test fail
    // at once if that order changes, instead of measuring the wrong exits.
    const RoadLink *west = net.links()[0];
    const RoadLink *northExit = net.links()[3];
    const RoadLink *eastExit = net.links()[5];
    QCOMPARE(west->name(), QStringLiteral("West approach"));
    QCOMPARE(northExit->name(), QStringLiteral("North exit"));
    QCOMPARE(eastExit->name(), QStringLiteral("East exit"));
    const qint64 point = net.addDecisionPoint({0, {}, west->id(), 20})->id;
    // The fourth value is the routing's share, a weight set against the other routings of the same
    // point: 1 against 3 gives 1/4 and 3/4. Shares need not add up to 1.
    net.addRouting({0, {}, point, 1, {west->id(), northExit->id()}, {}});
    net.addRouting({0, {}, point, 3, {west->id(), eastExit->id()}, {}});
    RoadFlow flow;
    flow.linkId = west->id();
    flow.compositionId = 1;
    // 900 per hour for 1200 s makes 300 vehicles. The run takes 25 minutes, which leaves the last
    // ones 5 minutes to reach an exit.
    flow.vehiclesPerHour = 900;
    flow.endTime = 1200;
    net.addFlow(flow);

    auto simulation = simulate(net);
    QVERIFY(simulation);
    QSet<qint64> north;
    QSet<qint64> east;
    QSet<qint64> northLanes;
    QSet<qint64> eastLanes;
    for (const RoadLane *lane : northExit->lanes())
        northLanes.insert(lane->id());
    for (const RoadLane *lane : eastExit->lanes())
        eastLanes.insert(lane->id());
    // Every step is looked at, so no vehicle can slip through an exit between two looks. The sets
    // keep each id once, however many steps it spends there.
    for (int step = 0; step < 25 * StepsPerMinute; ++step) {
        simulation->step();
        for (const SimulationFrame::Vehicle &v : simulation->frame().vehicles) {
            // A vehicle on a lane connector is within the junction, not on a lane, so its laneId
            // is left out of account until it has reached the exit.
            if (!v.onLaneConnector && northLanes.contains(v.laneId))
                north.insert(v.id);
            if (!v.onLaneConnector && eastLanes.contains(v.laneId))
                east.insert(v.id);
        }
    }
    // All but the rare vehicle that finds no gap to change lanes in time and
    // takes the way its lane offers.
    const qint64 entered = simulation->counts().totalEntered();
    // In whole numbers 300 * 99 / 100 is 297, so up to three vehicles may take another way.
    QVERIFY2(north.size() + east.size() >= entered * 99 / 100,
             qPrintable(QStringLiteral("%1 of %2").arg(north.size() + east.size()).arg(entered)));
    // The expected share is 3/4. The bounds leave 0.07 on either side, about 21 of 300 vehicles,
    // as the choice need not come out exact.
    const double share = double(east.size()) / (north.size() + east.size());
    QVERIFY2(share > 0.68 && share < 0.82, qPrintable(QString::number(share)));
}

void TestSimulation::fixedRoutingIsFollowed()
{
    RoadNet net = sample(QStringLiteral("crossroads"), 0, true);
    const RoadLink *south = net.links()[6];
    const RoadLink *westExit = net.links()[1];
    QCOMPARE(south->name(), QStringLiteral("South approach"));
    QCOMPARE(westExit->name(), QStringLiteral("West exit"));
    RoadFlow flow;
    flow.linkId = south->id();
    flow.compositionId = 1;
    flow.vehiclesPerHour = 600;
    flow.endTime = 300;
    // No decision point (0) is given: the routing is tied to the flow itself, so each of its
    // vehicles follows it from the start. It has to begin on the flow's own link, otherwise the
    // network is refused.
    flow.routingId = net.addRouting({0, {}, 0, 1, {south->id(), westExit->id()}, {}})->id;
    net.addFlow(flow);

    auto simulation = simulate(net);
    QSet<qint64> lanesOfTheWay;
    for (const RoadLink *link : {south, westExit}) {
        for (const RoadLane *lane : link->lanes())
            lanesOfTheWay.insert(lane->id());
    }
    for (int step = 0; step < 15 * StepsPerMinute; ++step) {
        simulation->step();
        // Lanes of any other link would mean that the routing was left. Vehicles on lane
        // connectors are passed over, as they are between the two links.
        for (const SimulationFrame::Vehicle &v : simulation->frame().vehicles)
            QVERIFY(v.onLaneConnector || lanesOfTheWay.contains(v.laneId));
    }
    // 600 per hour for 300 s makes 50 vehicles, and the sample's own flows add none. The ten
    // minutes after the flow ends are for the queue at the signals to clear.
    QCOMPARE(simulation->counts().totalEntered(), 50);
    QCOMPARE(simulation->counts().totalLeft(), 50);
}

// Vehicles put on the left lane, whose lane alone does not lead on, move
// over to the right lane and on to the next link.
void TestSimulation::changesLanesWhereTheRouteNeeds()
{
    const RoadNet net = turnFromTheRightLane();
    auto simulation = simulate(net);
    QVERIFY(simulation);
    const RoadLink *first = net.links().first();
    const qint64 leftLane = first->lanes()[1]->id();
    const qint64 nextLane = net.links().last()->lanes()[0]->id();
    QVector<qint64> ids;
    // Four vehicles 25 m apart, the last with 70 m left of the 150 m link. The one at 60 m on the
    // right lane is in their way, so they have to fit in around it.
    for (qreal position : {5.0, 30.0, 55.0, 80.0})
        ids << simulation->insertVehicle(leftLane, position, 10, 1);
    ids << simulation->insertVehicle(first->lanes()[0]->id(), 60, 10, 1);
    QSet<qint64> reachedNext;
    for (int step = 0; step < 2 * StepsPerMinute; ++step) {
        simulation->step();
        for (const SimulationFrame::Vehicle &v : simulation->frame().vehicles) {
            if (v.laneId == nextLane && !v.onLaneConnector)
                reachedNext.insert(v.id);
        }
    }
    // A refused insertion puts 0 into ids, an id no vehicle on the road has, so it makes this
    // comparison fail instead of passing unnoticed.
    QCOMPARE(reachedNext.size(), ids.size());
    QCOMPARE(simulation->vehicleCount(), 0);
    QCOMPARE(eventsOf(*simulation, SimulationEvent::Type::Collision), 0);
}

void TestSimulation::badTraffic_data()
{
    // Each row is an edit made to a valid crossroads and the full message it must lead to. The
    // lambdas are wrapped in NetChange because a bare lambda has a type of its own that does not
    // match the column.
    QTest::addColumn<NetChange>("change");
    QTest::addColumn<QString>("error");

    // Building the sample anew replaces what the net held, so the flows it came with are gone.
    QTest::newRow("no inputs") << NetChange([](RoadNet &net) { RoadNetSamples::build("crossroads", net); })
                               << "The network has no flows, so no vehicle would ever enter it.";
    // The links are tried pair by pair in order, and the message names the pair at fault, here 1
    // to 3.
    QTest::newRow("routing to nowhere") << NetChange([](RoadNet &net) {
        net.addRouting({0, QStringLiteral("wrong way"), 0, 1, {1, 3, 2}, {}});
    }) << "Routing 1 (\"wrong way\") leads nowhere: no connector goes from link 1 to link 3.";
    QTest::newRow("routing without links") << NetChange([](RoadNet &net) {
        net.addRouting({0, "empty", 0, 1, {}, {}});
    }) << "Routing 1 (\"empty\") has no links.";
    QTest::newRow("routing away from its decision point") << NetChange([](RoadNet &net) {
        net.addDecisionPoint({0, {}, 3, 5});
        net.addRouting({0, QStringLiteral("r"), 1, 1, {1, 4}, {}});
    }) << "Routing 1 (\"r\") starts on link 1, not on link 3 where its decision point 1 stands.";
    // The sample's flows are 1 to 4, so a copy with its id set to 0 becomes flow 5, the number in
    // the message.
    QTest::newRow("flow on a routing elsewhere") << NetChange([](RoadNet &net) {
        const qint64 routing = net.addRouting({0, {}, 0, 1, {3, 2}, {}})->id;
        RoadFlow flow = net.flows().first();
        flow.id = 0;
        flow.routingId = routing;
        net.addFlow(flow);
    }) << "Flow 5 follows routing 1, which starts on link 3, not on the flow's link 1.";
    QTest::newRow("plan with no phases") << NetChange([](RoadNet &net) {
        net.addSignalPlan({0, "empty", 0, {}});
    }) << "Signal plan 1 (\"empty\") has no phases.";
    QTest::newRow("plan of no time") << NetChange([](RoadNet &net) {
        net.addSignalPlan({0, "instant", 0, {RoadSignalPlan::Phase{0, {}, {}, {1}}}});
    }) << "Signal plan 1 (\"instant\") has a cycle of 0 s; a plan needs a cycle above 0 s.";
    // A controller id of 0 gives each plan a controller of its own, so lamp 2 would take orders
    // from both. Lamp 1 is in one plan and is not complained of.
    QTest::newRow("lamp in plans of two controllers") << NetChange([](RoadNet &net) {
        net.addSignalPlan({0, "a", 0, {RoadSignalPlan::Phase{0, {}, {}, {1, 2}}}, 0, 15});
        net.addSignalPlan({0, "b", 0, {RoadSignalPlan::Phase{0, {}, {}, {2}}}, 0, 15});
    }) << "Signal lamp 2 is in signal plans 1 and 2 of different controllers; a lamp follows one controller.";
    QTest::newRow("composition without types") << NetChange([](RoadNet &net) {
        const qint64 empty = net.addVehicleComposition({0, "none", {}})->id;
        RoadFlow flow = net.flows().first();
        flow.id = 0;
        flow.compositionId = empty;
        net.addFlow(flow);
    }) << "Flow 5 uses vehicle composition 2, which has no vehicle types.";
    QTest::newRow("standing still") << NetChange([](RoadNet &net) { net.link(2)->setSpeedLimit(0); })
                                    << "Link 2 has a speed limit of 0 km/h, so nothing could move on it.";
    QTest::newRow("value out of range") << NetChange([](RoadNet &net) { net.lane(1)->setWidth(-1); })
                                        << "Lane 1 has a width of -1 m; widths must be finite and above 0.";
}

void TestSimulation::badTraffic()
{
    QFETCH(NetChange, change);
    QFETCH(QString, error);

    RoadNet net = sample(QStringLiteral("crossroads"), 300, false);
    change(net);
    SimulationNetwork network;
    QString actual;
    // The whole message is compared, ids and numbers included, so a change of wording in the build
    // has to be made in the table as well.
    QVERIFY(!SimulationNetwork::build(net, network, &actual));
    QCOMPARE(actual, error);
    // A refused build must leave no half-made paths behind in the network it was given.
    QVERIFY(network.paths.empty());
}

void TestSimulation::insertVehicleRefusals()
{
    auto simulation = simulate(sample(QStringLiteral("straight"), 0, false));
    QString error;
    // Each call has one thing wrong with it, so the message shows which check refused it. The
    // result 0 stands for no vehicle.
    QCOMPARE(simulation->insertVehicle(99, 0, 0, 1, &error), 0);
    QCOMPARE(error, QStringLiteral("There is no lane 99."));
    QCOMPARE(simulation->insertVehicle(1, 0, 0, 9, &error), 0);
    QCOMPARE(error, QStringLiteral("There is no vehicle type 9."));
    QCOMPARE(simulation->insertVehicle(1, 250, 0, 1, &error), 0);
    QCOMPARE(error, QStringLiteral("Lane 1 is 200 m long; 250 m is not on it."));
    QCOMPARE(simulation->insertVehicle(1, 10, -3, 1, &error), 0);
    QCOMPARE(error, QStringLiteral("A speed of -3 m/s is not one a vehicle can drive."));
    QCOMPARE(simulation->vehicleCount(), 0);
    // The first accepted vehicle gets id 1, which shows that the four refusals before it used up
    // no ids.
    QCOMPARE(simulation->insertVehicle(1, 10, 3, 1, &error), 1);
}

// Supplies main() without a GUI application, so the tests run without a display. The .moc file is
// included because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSimulation)
#include "tst_simulation.moc"
