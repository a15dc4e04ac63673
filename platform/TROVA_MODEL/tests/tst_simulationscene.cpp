#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "Simulation.h"

#include <QtTest>

#include <cmath>
#include <memory>

// What a scene adds to a run: obstacles that close lanes and TTC triggers
// that hold a background participant back.

using namespace TROVA_MODEL;
using namespace TROVA_NET;

namespace {

constexpr int StepsPerMinute = 600;

// Two one-lane roads crossing at (210, 0): west to east, and south to north
// (y downwards), with a lane connector each through the crossing.
RoadNet crossing()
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
    return net;
}

std::unique_ptr<Simulation> simulate(const RoadNet &net)
{
    SimulationNetwork network;
    QString error;
    if (!SimulationNetwork::build(net, network, &error)) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    return std::make_unique<Simulation>(std::move(network), SimulationOptions());
}

qint64 carType(const RoadNet &net)
{
    return net.vehicleTypes().first().id;
}

const SimulationFrame::Vehicle *vehicle(const SimulationFrame &frame, qint64 id)
{
    for (const SimulationFrame::Vehicle &v : frame.vehicles) {
        if (v.id == id)
            return &v;
    }
    return nullptr;
}

} // namespace

class TestSimulationScene : public QObject
{
    Q_OBJECT

private slots:
    void triggerMeetsItsTarget_data();
    void triggerMeetsItsTarget();
    void triggerRefusals();
    void obstacleStopsTheLane();
    void obstacleIsPassedOnTheLaneBeside();
};

// The ego vehicle comes from the west at 15 m/s; the participant stands on
// the south road 50 m before the crossing until the trigger lets it go.
void TestSimulationScene::triggerMeetsItsTarget_data()
{
    QTest::addColumn<double>("target");
    QTest::addColumn<QString>("status");
    QTest::newRow("participant 5 s first") << 5.0 << QStringLiteral("controlling");
    QTest::newRow("participant 5.5 s first") << 5.5 << QStringLiteral("controlling");
    QTest::newRow("ego 5 s first") << -5.0 << QStringLiteral("controlling");
    QTest::newRow("ego 7 s first") << -7.0 << QStringLiteral("controlling");
    QTest::newRow("beyond reach") << 12.0 << QStringLiteral("unreachable");
}

void TestSimulationScene::triggerMeetsItsTarget()
{
    QFETCH(double, target);
    QFETCH(QString, status);
    const RoadNet net = crossing();
    auto simulation = simulate(net);
    QVERIFY(simulation);
    const QVector<RoadLink *> links = net.links();
    const qint64 ego = simulation->insertVehicle(links[0]->lanes()[0]->id(), 5, 15, carType(net));
    const qint64 held = simulation->insertVehicle(links[2]->lanes()[0]->id(), 140, 0, carType(net));
    QVERIFY(ego && held);
    SimulationTriggerSetup setup;
    setup.name = QStringLiteral("触发器1");
    setup.heldVehicleId = held;
    setup.egoVehicleId = ego;
    setup.heldPath = {{210, 200}, {210, -200}};
    setup.egoPath = {{0, 0}, {400, 0}};
    setup.targetTtcSec = target;
    QString error;
    QVERIFY2(simulation->addTrigger(setup, &error), qPrintable(error));

    // Held while the ego vehicle comes.
    simulation->step();
    const QPointF start = vehicle(simulation->frame(), held)->position;
    SimulationTriggerState state;
    for (int step = 0; step < 2 * StepsPerMinute && !state.actualTtcAvailable; ++step) {
        simulation->step();
        state = simulation->frame().triggers.first();
        if (state.status == QLatin1String("searching"))
            QCOMPARE(vehicle(simulation->frame(), held)->position, start);
    }
    QCOMPARE(state.name, QStringLiteral("触发器1"));
    QCOMPARE(state.interactionPoint, QPointF(210, 0));
    QCOMPARE(state.status, status);
    QVERIFY(state.actualTtcAvailable);
    if (status == QLatin1String("unreachable")) {
        QVERIFY(state.actualTtcSec < target - 1);
        QCOMPARE(simulation->frame().warnings.size(), 1);
        QVERIFY(simulation->frame().warnings.first().contains(QStringLiteral("无法达到目标 TTC")));
        return;
    }
    QVERIFY2(std::abs(state.actualTtcSec - target) <= 0.5,
             qPrintable(QStringLiteral("actual %1 s for %2 s").arg(state.actualTtcSec).arg(target)));
    QVERIFY(simulation->frame().warnings.isEmpty());
    QCOMPARE(simulation->counts().collisions, 0);
}

void TestSimulationScene::triggerRefusals()
{
    const RoadNet net = crossing();
    auto simulation = simulate(net);
    const qint64 ego = simulation->insertVehicle(net.links()[0]->lanes()[0]->id(), 5, 15, carType(net));
    SimulationTriggerSetup setup;
    setup.heldVehicleId = 999;
    setup.egoVehicleId = ego;
    setup.heldPath = {{210, 200}, {210, -200}};
    setup.egoPath = {{0, 0}, {400, 0}};
    QString error;
    QVERIFY(!simulation->addTrigger(setup, &error));
    QVERIFY(error.contains(QStringLiteral("not in the run")));
    setup.heldVehicleId = simulation->insertVehicle(net.links()[2]->lanes()[0]->id(), 140, 0, carType(net));
    setup.heldPath = {{300, 200}, {300, 100}};
    QVERIFY(!simulation->addTrigger(setup, &error));
    QVERIFY(error.contains(QStringLiteral("do not meet")));
}

// A one-lane road closed from 100 m to 110 m for its first minute: the
// vehicle stops short of it and goes on once it is gone.
void TestSimulationScene::obstacleStopsTheLane()
{
    const RoadNet net = crossing();
    auto simulation = simulate(net);
    SimulationObstacle obstacle;
    obstacle.polygon = QPolygonF({QPointF(100, -3), QPointF(110, -3), QPointF(110, 3), QPointF(100, 3)});
    obstacle.endSec = 60;
    QString error;
    QVERIFY2(simulation->addObstacle(obstacle, &error), qPrintable(error));
    const qint64 id = simulation->insertVehicle(net.links()[0]->lanes()[0]->id(), 5, 15, carType(net));
    for (int step = 0; step < StepsPerMinute - 10; ++step) {
        simulation->step();
        const SimulationFrame::Vehicle *v = vehicle(simulation->frame(), id);
        QVERIFY(v->position.x() + v->length / 2 < 100);
    }
    const SimulationFrame::Vehicle *waiting = vehicle(simulation->frame(), id);
    QVERIFY(waiting->speed < 0.1);
    QVERIFY(waiting->position.x() > 85);
    for (int step = 0; step < StepsPerMinute && simulation->counts().totalLeft() == 0; ++step)
        simulation->step();
    QCOMPARE(simulation->counts().totalLeft(), 1);

    SimulationObstacle nowhere;
    nowhere.polygon = QPolygonF({QPointF(500, 500), QPointF(510, 500), QPointF(510, 510)});
    QVERIFY(!simulation->addObstacle(nowhere, &error));
    QCOMPARE(error, QStringLiteral("The obstacle lies on no lane."));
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
    auto simulation = simulate(net);
    const qint64 rightLane = a->lanes()[0]->id();
    // Across the right lane only, whichever side of the centre line it is.
    const qint64 id = simulation->insertVehicle(rightLane, 5, 12, carType(net));
    simulation->step();
    const double rightY = vehicle(simulation->frame(), id)->position.y();
    SimulationObstacle obstacle;
    obstacle.polygon = QPolygonF(
        {QPointF(120, rightY - 1), QPointF(130, rightY - 1), QPointF(130, rightY + 1), QPointF(120, rightY + 1)});
    QString error;
    QVERIFY2(simulation->addObstacle(obstacle, &error), qPrintable(error));
    bool passedBeside = false;
    for (int step = 0; step < 2 * StepsPerMinute && simulation->counts().totalLeft() == 0; ++step) {
        simulation->step();
        const SimulationFrame::Vehicle *v = vehicle(simulation->frame(), id);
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

QTEST_GUILESS_MAIN(TestSimulationScene)
#include "tst_simulationscene.moc"
