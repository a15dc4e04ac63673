#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "Simulation.h"

#include <QtTest>

#include <cmath>
#include <memory>
#include <optional>

// What a fragment scene adds to a run: TTC triggers that hold a background
// participant back, obstacles that close lanes, and lamps of its own.

using namespace TROVA_MODEL;
using namespace TROVA_NET;

namespace {

constexpr int StepsPerMinute = 600;
using Role = SceneParticipant::Role;

// Two one-lane roads crossing at (210, 0): west to east, and south to north
// (y downwards), with a lane connector each through the crossing, and (when
// `signalled`) a plan of two phases.
RoadNet crossing(bool signalled = true)
{
    RoadNet net;
    RoadLink *west = net.addLink({{0, 0}, {200, 0}});
    RoadLink *east = net.addLink({{220, 0}, {400, 0}});
    RoadLink *south = net.addLink({{210, 200}, {210, 10}});
    RoadLink *north = net.addLink({{210, -10}, {210, -200}});
    for (RoadLink *link : {west, east, south, north})
        net.addLane(link->id(), 3.5);
    for (const auto &[from, to] : {std::pair{west, east}, std::pair{south, north}}) {
        RoadConnector *c = net.addConnector(from->id(), to->id());
        net.addLaneConnector(c->id(), from->lanes()[0]->id(), to->lanes()[0]->id());
    }
    RoadNetSamples::addFlows(net, 0);
    if (!signalled)
        return net;
    RoadSignalPlan plan;
    plan.name = QStringLiteral("plan");
    plan.phases = {RoadSignalPlan::Phase{0, QStringLiteral("east-west"), {}, {}},
                   RoadSignalPlan::Phase{0, QStringLiteral("north-south"), {}, {}}};
    plan.runInTurn({{30, 3, 2}, {30, 3, 2}});
    net.addSignalPlan(plan);
    return net;
}

std::unique_ptr<Simulation> simulate(const RoadNet &net, const ScenePlan &plan = ScenePlan(),
                                     const SimulationNetwork::SceneElements &elements = {})
{
    SimulationNetwork network;
    QString error;
    if (!SimulationNetwork::build(net, elements, network, &error, 0, false)) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    auto simulation = std::make_unique<Simulation>(std::move(network), SimulationOptions());
    simulation->setScene(plan);
    return simulation;
}

SceneParticipant participant(qint64 routeId, Role role, const QVector<QPointF> &path, double dispatchTime = 0)
{
    SceneParticipant p;
    p.routeId = routeId;
    p.name = QStringLiteral("route %1").arg(routeId);
    p.role = role;
    p.typeName = QStringLiteral("car");
    p.desiredSpeed = 15;
    p.path = path;
    p.dispatchTimes = {dispatchTime};
    return p;
}

// An ego vehicle from far west, at its desired 15 m/s well before the
// crossing, and a participant 50 m south of it with a trigger on it.
ScenePlan triggerScene(double target, double heldDispatch = 0, qint64 egoRoute = 1)
{
    SceneSegment segment;
    segment.participants.append(participant(1, Role::Ego, {{-400, 0}, {400, 0}}));
    SceneParticipant held = participant(2, Role::Background, {{210, 50}, {210, -200}}, heldDispatch);
    held.triggered = true;
    held.trigger = {QStringLiteral("触发器1"), egoRoute, target};
    segment.participants.append(held);
    ScenePlan plan;
    plan.segments.append(segment);
    return plan;
}

// A copy: a frame is handed out by value and gone after the statement.
std::optional<SimulationFrame::Vehicle> vehicle(const SimulationFrame &frame, qint64 id)
{
    for (const SimulationFrame::Vehicle &v : frame.vehicles) {
        if (v.id == id)
            return v;
    }
    return std::nullopt;
}

std::optional<SimulationFrame::Vehicle> ofRoute(const SimulationFrame &frame, qint64 routeId)
{
    for (const SimulationFrame::Vehicle &v : frame.vehicles) {
        if (v.routeId == routeId)
            return v;
    }
    return std::nullopt;
}

qint64 carType(const RoadNet &net)
{
    return net.vehicleTypes().first().id;
}

} // namespace

Q_DECLARE_METATYPE(TROVA_MODEL::ScenePlan)

class TestSimulationScene : public QObject
{
    Q_OBJECT

private slots:
    void triggerMeetsItsTarget_data();
    void triggerMeetsItsTarget();
    void triggerWithoutItsEgo_data();
    void triggerWithoutItsEgo();
    void obstacleStopsTheLane();
    void obstacleIsPassedOnTheLaneBeside();
    void obstacleStopsParticipants();
    void waypointsSetSpeedsAndStops();
    void sceneLampFollowsItsPhase();
    void standingVehiclesNeitherBrakeNorOverlap_data();
    void standingVehiclesNeitherBrakeNorOverlap();
};

// The released participant meets the interaction point within 0.3 s of
// its target TTC; one that comes on the road too late goes at once.
void TestSimulationScene::triggerMeetsItsTarget_data()
{
    QTest::addColumn<double>("target");
    QTest::addColumn<double>("heldDispatch");
    QTest::addColumn<QString>("status");
    QTest::newRow("participant 5 s first") << 5.0 << 0.0 << QStringLiteral("controlling");
    QTest::newRow("participant 2 s first") << 2.0 << 0.0 << QStringLiteral("controlling");
    QTest::newRow("together") << 0.0 << 0.0 << QStringLiteral("controlling");
    QTest::newRow("ego 3 s first") << -3.0 << 0.0 << QStringLiteral("controlling");
    QTest::newRow("ego 7 s first") << -7.0 << 0.0 << QStringLiteral("controlling");
    QTest::newRow("on the road too late") << 5.0 << 38.0 << QStringLiteral("unreachable");
}

void TestSimulationScene::triggerMeetsItsTarget()
{
    QFETCH(double, target);
    QFETCH(double, heldDispatch);
    QFETCH(QString, status);
    // No lamps: the trigger's own timing alone.
    const RoadNet net = crossing(false);
    auto simulation = simulate(net, triggerScene(target, heldDispatch));
    QVERIFY(simulation);

    QPointF start;
    SimulationTriggerState state;
    for (int step = 0; step < 3 * StepsPerMinute && !state.actualTtcAvailable; ++step) {
        simulation->step();
        const SimulationFrame frame = simulation->frame();
        QCOMPARE(frame.triggers.size(), 1);
        state = frame.triggers.first();
        const std::optional<SimulationFrame::Vehicle> held = ofRoute(frame, 2);
        if (held && start.isNull())
            start = held->position;
        if (state.status == QLatin1String("searching"))
            QCOMPARE(held->position, start);
    }
    QCOMPARE(state.name, QStringLiteral("触发器1"));
    QCOMPARE(state.interactionPoint, QPointF(210, 0));
    QCOMPARE(state.status, status);
    QVERIFY(state.actualTtcAvailable);
    const QStringList warnings = simulation->frame().warnings;
    if (status == QLatin1String("unreachable")) {
        QVERIFY(state.actualTtcSec < target - 1);
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains(QStringLiteral("无法达到目标 TTC")));
        return;
    }
    QVERIFY2(std::abs(state.actualTtcSec - target) <= 0.3,
             qPrintable(QStringLiteral("actual %1 s for %2 s").arg(state.actualTtcSec).arg(target)));
    QVERIFY(warnings.isEmpty());
}

// A trigger whose ego route is not in the run, or does not cross its line,
// holds nobody and says so: in the run's warnings, and as a trigger of the
// frame that failed, with why and no interaction point.
void TestSimulationScene::triggerWithoutItsEgo_data()
{
    QTest::addColumn<ScenePlan>("plan");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("why");
    QTest::newRow("no such ego") << triggerScene(2, 0, 7)
                                 << QStringLiteral("触发器“触发器1”的主车路径不在本次仿真中，未生效。")
                                 << QStringLiteral("ego_route_missing");
    ScenePlan apart = triggerScene(2);
    apart.segments[0].participants[1].path = {{300, 200}, {300, 100}};
    QTest::newRow("lines apart") << apart << QStringLiteral("触发器“触发器1”未生效：它的路径与主车路径不相交。")
                                 << QStringLiteral("paths_do_not_cross");
}

void TestSimulationScene::triggerWithoutItsEgo()
{
    QFETCH(ScenePlan, plan);
    QFETCH(QString, warning);
    QFETCH(QString, why);
    auto simulation = simulate(crossing(), plan);
    for (int step = 0; step < 20; ++step)
        simulation->step();
    const SimulationFrame frame = simulation->frame();
    QCOMPARE(frame.triggers.size(), 1);
    const SimulationTriggerState &failed = frame.triggers.first();
    QCOMPARE(failed.name, QStringLiteral("触发器1"));
    QCOMPARE(failed.status, QStringLiteral("error"));
    QCOMPARE(failed.statusMessage, why);
    QVERIFY(!failed.currentTtcAvailable && !failed.actualTtcAvailable);
    QCOMPARE(frame.warnings, QStringList{warning});
    QVERIFY(ofRoute(frame, 2)->speed > 1);
}

// A one-lane road closed from 100 m to 110 m for its first minute: the
// vehicle stops short of it and goes on once it is gone. An obstacle on no
// lane is a warning of the run.
void TestSimulationScene::obstacleStopsTheLane()
{
    const RoadNet net = crossing();
    SimulationNetwork::SceneElements elements;
    elements.obstacles.push_back({QStringLiteral("cones"),
                                  QPolygonF({QPointF(100, -3), QPointF(110, -3), QPointF(110, 3), QPointF(100, 3)}),
                                  0, 60});
    elements.obstacles.push_back(
        {QStringLiteral("nowhere"), QPolygonF({QPointF(500, 500), QPointF(510, 500), QPointF(510, 510)}), 0, 60});
    auto simulation = simulate(net, ScenePlan(), elements);
    QVERIFY(simulation);
    QCOMPARE(simulation->frame().warnings, QStringList{QStringLiteral("障碍物“nowhere”未生效：它不在任何车道上。")});
    const qint64 id = simulation->insertVehicle(net.links()[0]->lanes()[0]->id(), 5, 15, carType(net));
    for (int step = 0; step < StepsPerMinute - 10; ++step) {
        simulation->step();
        const std::optional<SimulationFrame::Vehicle> v = vehicle(simulation->frame(), id);
        QVERIFY(v->position.x() + v->length / 2 < 100);
    }
    const std::optional<SimulationFrame::Vehicle> waiting = vehicle(simulation->frame(), id);
    QVERIFY(waiting->speed < 0.1);
    QVERIFY(waiting->position.x() > 85);
    bool passed = false;
    for (int step = 0; step < StepsPerMinute && !passed; ++step) {
        simulation->step();
        const std::optional<SimulationFrame::Vehicle> v = vehicle(simulation->frame(), id);
        passed = !v || v->position.x() > 110;
    }
    QVERIFY(passed);
}

// On a road of two lanes whose right lane alone leads on, an obstacle on
// the right lane is passed on the left one.
void TestSimulationScene::obstacleIsPassedOnTheLaneBeside()
{
    RoadNet net;
    RoadLink *a = net.addLink({{0, 0}, {300, 0}});
    net.addLane(a->id(), 3.5);
    net.addLane(a->id(), 3.5);
    RoadLink *b = net.addLink({{310, 0}, {500, 0}});
    net.addLane(b->id(), 3.5);
    RoadConnector *c = net.addConnector(a->id(), b->id());
    net.addLaneConnector(c->id(), a->lanes()[0]->id(), b->lanes()[0]->id());
    RoadNetSamples::addFlows(net, 0);
    const qint64 rightLane = a->lanes()[0]->id();
    const double rightY = a->lanes()[0]->centerLine().first().y();
    SimulationNetwork::SceneElements elements;
    elements.obstacles.push_back(
        {QStringLiteral("box"),
         QPolygonF({QPointF(120, rightY - 1), QPointF(130, rightY - 1), QPointF(130, rightY + 1),
                    QPointF(120, rightY + 1)}),
         0, 1e9});
    auto simulation = simulate(net, ScenePlan(), elements);
    QVERIFY(simulation);
    const qint64 id = simulation->insertVehicle(rightLane, 5, 12, carType(net));
    bool passedBeside = false;
    for (int step = 0; step < 2 * StepsPerMinute && simulation->counts().totalLeft() == 0; ++step) {
        simulation->step();
        const std::optional<SimulationFrame::Vehicle> v = vehicle(simulation->frame(), id);
        if (!v)
            continue;
        if (v->laneId == rightLane)
            QVERIFY(v->position.x() + v->length / 2 < 120 || v->position.x() - v->length / 2 > 130);
        else if (v->position.x() > 125 && v->position.x() < 135)
            passedBeside = true;
    }
    QVERIFY(passedBeside);
    QCOMPARE(simulation->counts().totalLeft(), 1);
}

// A participant's line runs into an obstacle of its segment: it stands
// before it for the obstacle's time, then drives on.
void TestSimulationScene::obstacleStopsParticipants()
{
    ScenePlan plan;
    SceneSegment segment;
    segment.participants.append(participant(5, Role::Background, {{0, 0}, {400, 0}}));
    segment.obstacles.append({QStringLiteral("box"), QPolygonF({QPointF(150, -1), QPointF(160, -1), QPointF(160, 1),
                                                                QPointF(150, 1)}),
                              0, 40});
    plan.segments.append(segment);
    const RoadNet net = crossing(false);
    auto simulation = simulate(net, plan);
    QVERIFY(simulation);
    for (int step = 0; step < 35 * 10; ++step) {
        simulation->step();
        const std::optional<SimulationFrame::Vehicle> v = ofRoute(simulation->frame(), 5);
        QVERIFY(v->position.x() + v->length / 2 < 150);
    }
    QVERIFY(ofRoute(simulation->frame(), 5)->speed < 0.1);
    for (int step = 0; step < 15 * 10; ++step)
        simulation->step();
    QVERIFY(ofRoute(simulation->frame(), 5)->position.x() > 160);
}

// A route's waypoints: 10 m/s from the start, a stop of 3 s at 100 m, then
// 5 m/s.
void TestSimulationScene::waypointsSetSpeedsAndStops()
{
    SceneParticipant p = participant(5, Role::Background, {{0, 0}, {400, 0}});
    p.waypoints = {{QPointF(0, 0), 10, 0}, {QPointF(100, 0), 5, 3}, {QPointF(400, 0), 0, 0}};
    ScenePlan plan;
    plan.segments.append(SceneSegment{0, QString(), {p}, {}, {}});
    auto simulation = simulate(crossing(false), plan);
    QVERIFY(simulation);
    double fastest = 0;
    double fastestAfter = 0;
    double stoodFrom = -1;
    double stoodUntil = -1;
    for (int step = 0; step < 60 * 10; ++step) {
        simulation->step();
        const std::optional<SimulationFrame::Vehicle> v = ofRoute(simulation->frame(), 5);
        if (!v)
            break;
        const double front = v->position.x() + v->length / 2;
        if (front < 99)
            fastest = std::max(fastest, v->speed);
        else if (front > 102)
            fastestAfter = std::max(fastestAfter, v->speed);
        if (v->speed < 0.01 && std::abs(front - 100) < 1.5) {
            stoodUntil = step / 10.0;
            if (stoodFrom < 0)
                stoodFrom = stoodUntil;
        }
    }
    QVERIFY2(fastest > 9 && fastest < 10.1, qPrintable(QString::number(fastest)));
    QVERIFY2(fastestAfter > 4.5 && fastestAfter < 5.1, qPrintable(QString::number(fastestAfter)));
    QVERIFY2(std::abs(stoodUntil - stoodFrom - 3) < 0.3, qPrintable(QString::number(stoodUntil - stoodFrom)));
}

// A scene lamp joins its phase: it shows that phase's colours, and stops
// the traffic at red like the network's own lamps.
void TestSimulationScene::sceneLampFollowsItsPhase()
{
    const RoadNet net = crossing();
    const RoadSignalPlan plan = net.signalPlans().first();
    SimulationNetwork::SceneElements elements;
    const qint64 southLane = net.links()[2]->lanes()[0]->id();
    elements.lamps.push_back({900, southLane, 0, 150, QPointF(210, 50), plan.phases[0].id});
    auto simulation = simulate(net, ScenePlan(), elements);
    QVERIFY(simulation);
    // The east-west phase is green for its first 30 s, then red.
    const auto colour = [&]() {
        for (const SimulationFrame::Lamp &lamp : simulation->frame().lamps) {
            if (lamp.id == 900)
                return lamp.colour;
        }
        return LampColour::Off;
    };
    simulation->step();
    QCOMPARE(colour(), LampColour::Green);
    for (int step = 0; step < 35 * 10; ++step)
        simulation->step();
    QCOMPARE(colour(), LampColour::Red);
    const qint64 id = simulation->insertVehicle(southLane, 5, 12, carType(net));
    for (int step = 0; step < 25 * 10; ++step)
        simulation->step();
    const std::optional<SimulationFrame::Vehicle> v = vehicle(simulation->frame(), id);
    QVERIFY(v && v->speed < 0.1 && v->position.y() > 50);

    SimulationNetwork network;
    QString error;
    elements.lamps.front().phaseId = 12345;
    QVERIFY(!SimulationNetwork::build(net, elements, network, &error, 0, false));
    QCOMPARE(error, QStringLiteral("A scene's signal lamp follows the phase 12345, which no signal plan has."));
}

void TestSimulationScene::standingVehiclesNeitherBrakeNorOverlap_data()
{
    QTest::addColumn<bool>("carAhead");
    QTest::addColumn<bool>("obstacle");

    QTest::newRow("waiting at red") << false << false;
    QTest::newRow("queued behind a car") << true << false;
    QTest::newRow("stopped before an obstacle") << false << true;
}

// An ego vehicle from the west end comes to a stand (at the lamp of the
// west road, red for the first 35 s; behind a scene car waiting there; or
// before an obstacle), and a car of the network's own comes up behind it
// from where the ego vehicle set off.
// Nothing that stands reports braking, nothing brakes harder than it can,
// and no vehicle runs into the one ahead.
void TestSimulationScene::standingVehiclesNeitherBrakeNorOverlap()
{
    QFETCH(bool, carAhead);
    QFETCH(bool, obstacle);

    const RoadNet net = crossing();
    const qint64 westLane = net.links()[0]->lanes()[0]->id();
    SimulationNetwork::SceneElements elements;
    elements.lamps.push_back({900, westLane, 0, 190, QPointF(190, 0), net.signalPlans().first().phases[1].id});
    SceneSegment segment;
    SceneParticipant ego = participant(1, Role::Ego, {{0, 0}, {400, 0}});
    ego.maxDeceleration = 4.5;
    segment.participants.append(ego);
    if (carAhead)
        segment.participants.append(participant(2, Role::Background, {{40, 0}, {400, 0}}));
    if (obstacle)
        segment.obstacles.append({QStringLiteral("box"),
                                  QPolygonF({QPointF(120, -2), QPointF(130, -2), QPointF(130, 2), QPointF(120, 2)})});
    ScenePlan plan;
    plan.segments.append(segment);
    auto simulation = simulate(net, plan, elements);
    QVERIFY(simulation);
    double hardest = 0;
    for (const RoadVehicleType &type : net.vehicleTypes())
        hardest = std::max(hardest, type.maxDeceleration);

    qint64 follower = 0;
    QHash<qint64, double> speeds;
    for (int step = 0; step < 34 * 10; ++step) {
        // Once the ego vehicle has set off and is 25 m on.
        const std::optional<SimulationFrame::Vehicle> setOff = ofRoute(simulation->frame(), 1);
        if (!follower && setOff && setOff->position.x() >= 25)
            follower = simulation->insertVehicle(westLane, 5, 14, carType(net));
        simulation->step();
        const SimulationFrame frame = simulation->frame();
        QVector<SimulationFrame::Vehicle> onWestRoad;
        for (const SimulationFrame::Vehicle &v : frame.vehicles) {
            const QString what = QStringLiteral("vehicle %1 at %2 s").arg(v.id).arg(frame.timeMs / 1000.0);
            QVERIFY2(v.leaderGap >= 0, qPrintable(what + QStringLiteral(": gap %1").arg(v.leaderGap)));
            const double limit = v.routeId == 1 ? ego.maxDeceleration : std::max(hardest, 6.0);
            QVERIFY2(v.acceleration >= -limit - 1e-9,
                     qPrintable(what + QStringLiteral(": acceleration %1").arg(v.acceleration)));
            if (speeds.value(v.id, -1) == 0 && v.speed == 0)
                QVERIFY2(v.acceleration == 0, qPrintable(what + QStringLiteral(" stands and reports %1").arg(v.acceleration)));
            speeds.insert(v.id, v.speed);
            if (std::abs(v.position.y()) < 2 && v.position.x() < 200)
                onWestRoad.append(v);
        }
        std::sort(onWestRoad.begin(), onWestRoad.end(),
                  [](const auto &a, const auto &b) { return a.position.x() < b.position.x(); });
        for (int i = 1; i < onWestRoad.size(); ++i) {
            const SimulationFrame::Vehicle &back = onWestRoad[i - 1];
            const SimulationFrame::Vehicle &front = onWestRoad[i];
            const double between = front.position.x() - back.position.x() - (front.length + back.length) / 2;
            QVERIFY2(between > -1e-6, qPrintable(QStringLiteral("vehicle %1 runs into %2 at %3 s: %4 m")
                                                     .arg(back.id).arg(front.id).arg(frame.timeMs / 1000.0)
                                                     .arg(between)));
        }
    }
    const SimulationFrame frame = simulation->frame();
    const std::optional<SimulationFrame::Vehicle> egoVehicle = ofRoute(frame, 1);
    const std::optional<SimulationFrame::Vehicle> behind = vehicle(frame, follower);
    QVERIFY(egoVehicle && behind);
    QCOMPARE(egoVehicle->speed, 0.0);
    QVERIFY(egoVehicle->position.x() < (obstacle ? 120 : 190));
    QVERIFY2(behind->speed < 0.1, qPrintable(QString::number(behind->speed)));
    QVERIFY(behind->position.x() < egoVehicle->position.x());
}

QTEST_GUILESS_MAIN(TestSimulationScene)
#include "tst_simulationscene.moc"
