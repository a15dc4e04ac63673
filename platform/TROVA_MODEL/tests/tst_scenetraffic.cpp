#include "DrivenVehicles.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "SceneTraffic.h"
#include "Simulation.h"

#include <QLineF>
#include <QtTest>

#include <functional>
#include <memory>

// A test scene's participants in a run, on the straight sample road
// without traffic of its own: dispatch times, following, drivers from
// outside, and a continuous scene's passage from fragment to fragment.

using namespace TROVA_MODEL;
using namespace TROVA_NET;

namespace {

constexpr int StepsPerSecond = 10;

// The right lane's center line of the straight road, from `from` metres on
// for `length` metres.
QVector<QPointF> laneLine(qreal from, qreal length)
{
    RoadNet net;
    RoadNetSamples::build(QStringLiteral("straight"), net);
    const QVector<QPointF> line = net.links().first()->lanes().first()->centerLine();
    const QLineF axis(line.first(), line.last());
    return {axis.pointAt(from / axis.length()), axis.pointAt((from + length) / axis.length())};
}

SceneParticipant participant(qint64 routeId, SceneParticipant::Role role, const QVector<QPointF> &path,
                             double dispatchTime = 0)
{
    SceneParticipant p;
    p.routeId = routeId;
    p.role = role;
    p.typeName = role == SceneParticipant::Role::Ego ? QStringLiteral("ego") : QStringLiteral("car");
    p.path = path;
    p.dispatchTimes = {dispatchTime};
    return p;
}

// A continuous scene of two fragments (ids 1 and 2), run once; `fill`
// completes each.
ScenePlan twoFragments(const std::function<void(SceneSegment &)> &fill)
{
    ScenePlan plan;
    plan.continuous = true;
    plan.loopCount = 1;
    for (qint64 id : {1, 2}) {
        SceneSegment segment;
        segment.fragmentSceneId = id;
        fill(segment);
        plan.segments << segment;
    }
    return plan;
}

std::unique_ptr<Simulation> simulate(const ScenePlan &plan)
{
    RoadNet net;
    RoadNetSamples::build(QStringLiteral("straight"), net);
    SimulationNetwork network;
    QString error;
    if (!SimulationNetwork::build(net, network, &error, 0, false)) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    auto simulation = std::make_unique<Simulation>(std::move(network), SimulationOptions());
    simulation->setScene(plan);
    return simulation;
}

const SimulationFrame::Vehicle *vehicleOf(const SimulationFrame &frame, SimulationFrame::Vehicle::Role role)
{
    for (const SimulationFrame::Vehicle &v : frame.vehicles) {
        if (v.role == role)
            return &v;
    }
    return nullptr;
}

} // namespace

class TestSceneTraffic : public QObject
{
    Q_OBJECT

private slots:
    void backgroundSetsOffAtItsTimeAndIsFollowed();
    void continuousScenePassesToItsNextFragment();
    void drivenVehicleSeenOnItsWayThroughTheEnd_data();
    void drivenVehicleSeenOnItsWayThroughTheEnd();
    void endlessLoopStartsAgain();
    void timelineIsReplayed();
    void roadLimitsBindTheDesiredSpeed_data();
    void roadLimitsBindTheDesiredSpeed();
    void assertiveEgoDoesNotYield();
};

Q_DECLARE_METATYPE(QVector<TROVA_MODEL::SceneParticipant::SpeedLimit>)

// A lone ego vehicle on a 400 m route settles at its desired speed, kept
// within the limits of the stretch it is on.
void TestSceneTraffic::roadLimitsBindTheDesiredSpeed_data()
{
    using Limits = QVector<SceneParticipant::SpeedLimit>;
    QTest::addColumn<double>("desired");
    QTest::addColumn<Limits>("limits");
    QTest::addColumn<double>("settled");

    QTest::newRow("no limits") << 14.0 << Limits() << 14.0;
    QTest::newRow("highest below its own") << 14.0 << Limits{{0, 0, 8}} << 8.0;
    QTest::newRow("lowest above its own") << 6.0 << Limits{{0, 9, 0}} << 9.0;
    QTest::newRow("within both") << 10.0 << Limits{{0, 5, 15}} << 10.0;
    QTest::newRow("limit from 100 m on") << 14.0 << Limits{{0, 0, 0}, {100, 0, 7}} << 7.0;
}

void TestSceneTraffic::roadLimitsBindTheDesiredSpeed()
{
    QFETCH(double, desired);
    QFETCH(QVector<SceneParticipant::SpeedLimit>, limits);
    QFETCH(double, settled);

    ScenePlan plan;
    SceneSegment segment;
    SceneParticipant ego = participant(1, SceneParticipant::Role::Ego, laneLine(0, 400));
    ego.desiredSpeed = desired;
    ego.speedLimits = limits;
    segment.participants << ego;
    plan.segments << segment;
    const auto simulation = simulate(plan);
    QVERIFY(simulation);
    double fastest = 0;
    for (int i = 0; i < 25 * StepsPerSecond; ++i) {
        simulation->step();
        const SimulationFrame frame = simulation->frame();
        if (const auto *v = vehicleOf(frame, SimulationFrame::Vehicle::Role::Ego))
            fastest = std::max(fastest, v->speed);
    }
    const SimulationFrame frame = simulation->frame();
    const auto *v = vehicleOf(frame, SimulationFrame::Vehicle::Role::Ego);
    QVERIFY(v);
    QVERIFY2(std::abs(v->speed - settled) < 0.3, qPrintable(QString::number(v->speed)));
    // A limit further on is not felt before it.
    if (limits.size() > 1)
        QVERIFY2(fastest > desired - 0.5, qPrintable(QString::number(fastest)));
}

// A slow car 30 m ahead: the ego vehicle closes up and slows down behind
// it, unless it is assertive, when it keeps its speed and takes no
// background vehicle as its leader.
void TestSceneTraffic::assertiveEgoDoesNotYield()
{
    using Role = SceneParticipant::Role;
    for (const bool assertive : {false, true}) {
        ScenePlan plan;
        SceneSegment segment;
        SceneParticipant ego = participant(1, Role::Ego, laneLine(0, 300));
        ego.desiredSpeed = 12;
        ego.assertive = assertive;
        SceneParticipant ahead = participant(2, Role::Background, laneLine(30, 270));
        ahead.desiredSpeed = 3;
        segment.participants << ego << ahead;
        plan.segments << segment;
        const auto simulation = simulate(plan);
        QVERIFY(simulation);
        bool followed = false;
        double speed = 0;
        for (int i = 0; i < 12 * StepsPerSecond; ++i) {
            simulation->step();
            const SimulationFrame frame = simulation->frame();
            const auto *v = vehicleOf(frame, SimulationFrame::Vehicle::Role::Ego);
            QVERIFY(v);
            followed = followed || v->leaderId != 0;
            speed = v->speed;
        }
        QCOMPARE(followed, !assertive);
        QVERIFY2(assertive ? speed > 11 : speed < 6, qPrintable(QString::number(speed)));
    }
}

// A car 40 m ahead sets off after 3 s, slower than the ego vehicle, which
// closes up and follows without running into it.
void TestSceneTraffic::backgroundSetsOffAtItsTimeAndIsFollowed()
{
    using Role = SceneParticipant::Role;
    ScenePlan plan;
    SceneSegment segment;
    segment.participants << participant(1, Role::Ego, laneLine(0, 190));
    SceneParticipant ahead = participant(2, Role::Background, laneLine(40, 150), 3);
    ahead.desiredSpeed = 5;
    segment.participants << ahead;
    plan.segments << segment;
    const auto simulation = simulate(plan);
    QVERIFY(simulation);

    for (int i = 0; i < 3 * StepsPerSecond - 1; ++i)
        simulation->step();
    QCOMPARE(simulation->frame().vehicles.size(), 1);
    simulation->step();
    simulation->step();
    SimulationFrame frame = simulation->frame();
    QCOMPARE(frame.vehicles.size(), 2);
    QCOMPARE(frame.sceneEgoEntered, qint64(1));
    QCOMPARE(frame.sceneBackgroundEntered[0], qint64(1));

    bool followed = false;
    for (int i = 0; i < 25 * StepsPerSecond; ++i) {
        simulation->step();
        frame = simulation->frame();
        const auto *ego = vehicleOf(frame, SimulationFrame::Vehicle::Role::Ego);
        const auto *car = vehicleOf(frame, SimulationFrame::Vehicle::Role::Background);
        if (!ego || !car)
            break;
        const double gap = QLineF(ego->position, car->position).length() - (ego->length + car->length) / 2;
        QVERIFY2(gap > 0.5, qPrintable(QString::number(gap)));
        followed = followed || ego->leaderId == car->id;
    }
    QVERIFY(followed);
    QCOMPARE(frame.sceneProgress.state, SceneProgress::State::Running);
}

// Once the ego vehicle has driven the first fragment's route, the run
// passes to the second within 3 s, and after the last loop it is done.
void TestSceneTraffic::continuousScenePassesToItsNextFragment()
{
    using Role = SceneParticipant::Role;
    const ScenePlan plan = twoFragments([](SceneSegment &segment) {
        segment.participants << participant(segment.fragmentSceneId, Role::Ego, laneLine(0, 30));
    });
    const auto simulation = simulate(plan);
    QVERIFY(simulation);
    QList<SceneProgress::State> states;
    QList<int> segments;
    for (int i = 0; i < 60 * StepsPerSecond; ++i) {
        simulation->step();
        const SceneProgress progress = simulation->frame().sceneProgress;
        if (states.isEmpty() || states.last() != progress.state || segments.last() != progress.segment) {
            states << progress.state;
            segments << progress.segment;
        }
    }
    using State = SceneProgress::State;
    QCOMPARE(states, (QList<State>{State::Running, State::Transitioning, State::Running, State::Completed}));
    QCOMPARE(segments, (QList<int>{0, 0, 1, 1}));
    QCOMPARE(simulation->frame().sceneEgoEntered, qint64(2));
}

// A driven vehicle passes its route's end within one step (a pose 6 m
// short of it, then one 6 m beyond): the way between them goes through the
// end, and the run passes to the next fragment. One that stops short of
// the end has not driven the route.
void TestSceneTraffic::drivenVehicleSeenOnItsWayThroughTheEnd_data()
{
    QTest::addColumn<double>("beyond");
    QTest::addColumn<bool>("passesOn");
    QTest::newRow("through the end within a step") << 6.0 << true;
    QTest::newRow("short of the end") << -6.0 << false;
}

void TestSceneTraffic::drivenVehicleSeenOnItsWayThroughTheEnd()
{
    QFETCH(double, beyond);
    QFETCH(bool, passesOn);
    const QVector<QPointF> lane = laneLine(0, 100);
    const QLineF axis(lane.first(), lane.last());
    const ScenePlan plan = twoFragments([&lane](SceneSegment &segment) { segment.drivenEgoEnds = {lane.last()}; });
    const auto simulation = simulate(plan);
    QVERIFY(simulation);
    const auto driven = std::make_shared<DrivenVehicles>();
    simulation->setDrivenVehicles(driven);
    DrivenVehicleSpec spec;
    spec.position = axis.pointAt(0.5);
    spec.heading = qDegreesToRadians(-axis.angle());
    spec.maxSpeed = 200;
    const qint64 id = driven->add(spec);
    const auto poseAt = [&](double along) {
        DrivenInput input;
        input.kind = DrivenInput::Kind::Position;
        input.position = axis.pointAt(along / axis.length());
        input.heading = spec.heading;
        input.speed = 120;
        return input;
    };
    driven->setInput(id, poseAt(axis.length() - 6));
    simulation->step();
    driven->setInput(id, poseAt(axis.length() + beyond));
    for (int i = 0; i < 2; ++i)
        simulation->step();
    QCOMPARE(simulation->frame().sceneProgress.state == SceneProgress::State::Transitioning, passesOn);
}

// Without end, the last fragment passes on to the first, loop after loop.
void TestSceneTraffic::endlessLoopStartsAgain()
{
    ScenePlan plan;
    plan.continuous = true;
    plan.infiniteLoop = true;
    for (qint64 id : {1, 2}) {
        SceneSegment segment;
        segment.fragmentSceneId = id;
        segment.participants << participant(id, SceneParticipant::Role::Ego, laneLine(0, 30));
        plan.segments << segment;
    }
    const auto simulation = simulate(plan);
    QVERIFY(simulation);
    QList<QPair<int, int>> visited;
    for (int i = 0; i < 90 * StepsPerSecond; ++i) {
        simulation->step();
        const SceneProgress progress = simulation->frame().sceneProgress;
        QVERIFY(progress.state != SceneProgress::State::Completed);
        if (progress.state == SceneProgress::State::Running
            && (visited.isEmpty() || visited.last() != qMakePair(progress.loop, progress.segment)))
            visited << qMakePair(progress.loop, progress.segment);
    }
    QVERIFY2(visited.size() >= 4, qPrintable(QString::number(visited.size())));
    QCOMPARE(visited.mid(0, 4), (QList<QPair<int, int>>{{1, 0}, {1, 1}, {2, 0}, {2, 1}}));
}

// A recorded trajectory is where it was recorded at each time stamp, with
// its heading and speed, whatever stands in its way; it enters at its first
// time and leaves after its last.
void TestSceneTraffic::timelineIsReplayed()
{
    const QVector<QPointF> lane = laneLine(0, 100);
    const QLineF axis(lane.first(), lane.last());
    SceneParticipant recorded = participant(2, SceneParticipant::Role::Background, lane);
    // 2 s to 6 s: 10 m/s, then standing a second, then 5 m/s.
    const QVector<QPair<double, double>> stamps{{2, 0}, {3, 10}, {4, 20}, {5, 20}, {6, 25}};
    const double heading = std::atan2(axis.dy(), axis.dx());
    for (const auto &stamp : stamps)
        recorded.timeline.append({stamp.first, axis.pointAt(stamp.second / axis.length()), heading,
                                  stamp.first < 4 ? 10.0 : stamp.first < 5 ? 0.0 : 5.0});
    recorded.dispatchTimes = {2};
    // A car standing right in its way does not hold it up.
    SceneParticipant blocker = participant(3, SceneParticipant::Role::Background, laneLine(15, 1));
    blocker.desiredSpeed = 0;
    ScenePlan plan;
    SceneSegment segment;
    segment.participants << recorded << blocker;
    plan.segments << segment;
    const auto simulation = simulate(plan);
    QVERIFY(simulation);

    QMap<int, QPointF> seen;
    QMap<int, double> speeds;
    for (int i = 1; i <= 8 * StepsPerSecond; ++i) {
        simulation->step();
        const qint64 timeMs = simulation->frame().timeMs;
        for (const SimulationFrame::Vehicle &v : simulation->frame().vehicles) {
            if (v.routeId != 2)
                continue;
            QVERIFY2(timeMs >= 2000 && timeMs <= 6000, qPrintable(QString::number(timeMs)));
            QCOMPARE(v.heading, heading);
            if (timeMs % 1000 == 0) {
                seen.insert(int(timeMs / 1000), v.position);
                speeds.insert(int(timeMs / 1000), v.speed);
            }
        }
    }
    QCOMPARE(seen.keys(), (QList<int>{2, 3, 4, 5, 6}));
    for (const auto &stamp : stamps) {
        const QPointF expected = axis.pointAt(stamp.second / axis.length());
        QVERIFY2(QLineF(seen.value(int(stamp.first)), expected).length() < 1e-6, qPrintable(QString::number(stamp.first)));
    }
    QCOMPARE(speeds.value(3), 10.0);
    QCOMPARE(speeds.value(4), 0.0);
}

QTEST_GUILESS_MAIN(TestSceneTraffic)
#include "tst_scenetraffic.moc"
