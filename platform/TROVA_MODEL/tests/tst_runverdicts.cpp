#include "DrivenVehicles.h"
#include "EvaluationItems.h"
#include "OrientedBox.h"
#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "RoadSignalLamp.h"
#include "RoadSignalPlan.h"
#include "RunEvaluation.h"
#include "RunRecord.h"
#include "Simulation.h"

#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

// Scenes run through the simulation and judged from their record, as a
// run's result is: an ego beside an oncoming bus and one that drives into a
// standing car, vehicles the model does not drive passing a red lamp (or
// put past it), the simulation's ego setting off at green, a user vehicle's
// acceleration limit, cars standing where traffic comes in, and vehicles
// whose controller sets their pose: braking hard, backing up, put far on.

using namespace TROVA_MODEL;
using namespace TROVA_NET;

namespace {

using namespace EvaluationItems;

constexpr double Step = 0.1;
// The vehicle under test the host's driven vehicles stand for.
constexpr qint64 UserEgo = 501;
constexpr qint64 EgoRoute = 1;
constexpr double Infinity = std::numeric_limits<double>::infinity();

enum class Scene {
    OncomingBus,
    IntoStandingCar,
    ExternalAtRed,
    KeyboardAtRed,
    PutPastTheLine,
    SetOffAtGreen,
    AccelerationLimit,
    StandingAtEntry,
    SetOffAtEntry,
    StandingAtSceneStart,
    PositionStop,
    PositionReverse,
    ReverseBehindRouteStart,
    FarJump,
    ReverseIntoFollower,
    BrakeBeforeFollower,
    AmberDash,
    PutAtRouteEnd,
};

// A two-way road along x, one lane each way: east on y = 0 to a lamp at
// x = 200 and across a junction on to x = 400, west 3.9 m to the north
// (y = -3.9, y downwards). The lamp shows red for the first 35 s of its
// 70 s cycle, then green for 30 s.
struct Road
{
    explicit Road(double vehiclesPerHour)
    {
        RoadLink *in = net.addLink({{0, 0}, {200, 0}});
        RoadLink *out = net.addLink({{210, 0}, {400, 0}});
        RoadLink *west = net.addLink({{400, -3.9}, {0, -3.9}});
        for (RoadLink *link : {in, out, west})
            net.addLane(link->id(), 3.5);
        const RoadConnector *junction = net.addConnector(in->id(), out->id());
        net.addLaneConnector(junction->id(), in->lanes()[0]->id(), out->lanes()[0]->id());
        RoadNetSamples::addFlows(net, vehiclesPerHour);
        const qint64 lamp = net.addSignalLampOnLane(in->lanes()[0]->id(), in->lanes()[0]->length())->id();
        RoadSignalPlan plan;
        plan.name = QStringLiteral("plan");
        plan.phases = {RoadSignalPlan::Phase{0, QStringLiteral("cross traffic"), {}, {}},
                       RoadSignalPlan::Phase{0, QStringLiteral("east"), {}, {lamp}}};
        plan.runInTurn({{30, 3, 2}, {30, 3, 2}});
        net.addSignalPlan(plan);
        eastLane = in->lanes()[0]->id();
        westLane = west->lanes()[0]->id();
    }

    qint64 typeId(const QString &name) const
    {
        for (const RoadVehicleType &type : net.vehicleTypes()) {
            if (type.name == name)
                return type.id;
        }
        return 0;
    }

    RoadNet net;
    qint64 eastLane = 0;
    qint64 westLane = 0;
};

// A run of the road with its record, and the vehicles under test the
// evaluation knows: the host's driven ones and the scene's ego route.
struct Run
{
    explicit Run(const Road &road, int stepMs = 100)
    {
        SimulationNetwork network;
        QString error;
        if (!SimulationNetwork::build(road.net, network, &error))
            qWarning("%s", qPrintable(error));
        SimulationOptions options;
        options.stepMs = stepMs;
        simulation = std::make_unique<Simulation>(std::move(network), options);
        simulation->setDrivenVehicles(driven);
        simulation->setRecord(record);
        input.routelessNames.insert(UserEgo, QStringLiteral("被测车"));
        input.stopReason = QStringLiteral("duration");
    }

    // A vehicle under test of the user's, 4.6 m by 1.9 m, facing east; on
    // the route `routeId` (judged by it, see addUserRoute) or none.
    qint64 addUserVehicle(QPointF middle, double speed, const DrivenInput &input, double maxAcceleration = 2.5,
                          qint64 routeId = 0)
    {
        DrivenVehicleSpec spec;
        spec.position = middle;
        spec.speed = speed;
        spec.length = 4.6;
        spec.width = 1.9;
        spec.maxSpeed = 50 / 3.6;
        spec.maxAcceleration = maxAcceleration;
        spec.maxDeceleration = 6;
        spec.externalEgoId = UserEgo;
        spec.routeId = routeId;
        const qint64 id = driven->add(spec);
        driven->setInput(id, input);
        return id;
    }

    void setScene(const QVector<SceneParticipant> &participants)
    {
        SceneSegment segment;
        segment.participants = participants;
        ScenePlan plan;
        plan.segments.append(segment);
        simulation->setScene(plan);
    }

    // The route east from `from` across the junction to its end at 400.
    static RunEvaluationInput::EgoRoute eastRoute(double from)
    {
        RunEvaluationInput::EgoRoute route;
        route.routeId = EgoRoute;
        route.desiredSpeed = 50 / 3.6;
        route.line = {{from, 0}, {400, 0}};
        route.lanes = {{{{0, 0}, {200, 0}}, 3.5}, {{{200, 0}, {210, 0}}, 3.5}, {{{210, 0}, {400, 0}}, 3.5}};
        return route;
    }

    // The route the user's vehicle is judged by.
    void addUserRoute(double from)
    {
        RunEvaluationInput::EgoRoute route = eastRoute(from);
        route.routeName = QStringLiteral("东行");
        route.externalEgoId = UserEgo;
        route.vehicleName = QStringLiteral("被测车");
        input.egoRoutes = {route};
    }

    // The simulation's own ego vehicle (the built-in car) driving east
    // from `from` across the junction, and the route it is judged by.
    void addSceneEgo(double from)
    {
        SceneParticipant ego;
        ego.routeId = EgoRoute;
        ego.name = QStringLiteral("东行");
        ego.role = SceneParticipant::Role::Ego;
        ego.externalEgoId = -1;
        ego.typeName = QStringLiteral("小客车");
        ego.length = 4.6;
        ego.width = 1.9;
        ego.desiredSpeed = 50 / 3.6;
        ego.maxAcceleration = 2.5;
        ego.comfortableDeceleration = 3;
        ego.maxDeceleration = 6;
        ego.path = {{from, 0}, {400, 0}};
        setScene({ego});
        RunEvaluationInput::EgoRoute route = eastRoute(from);
        route.routeName = ego.name;
        route.externalEgoId = -1;
        route.vehicleName = QStringLiteral("虚拟小客车");
        input.egoRoutes = {route};
    }

    void runFor(double seconds)
    {
        for (int i = 0; i < qRound(seconds / Step); ++i)
            simulation->step();
    }

    // A controller that puts its vehicle at a pose each step: the one
    // `input` gives for the step's end.
    void driveFor(qint64 id, double seconds, const std::function<DrivenInput(double)> &input)
    {
        for (int i = 0; i < qRound(seconds / Step); ++i) {
            driven->setInput(id, input((i + 1) * Step));
            simulation->step();
        }
    }

    std::shared_ptr<DrivenVehicles> driven = std::make_shared<DrivenVehicles>();
    std::shared_ptr<RunRecord> record = std::make_shared<RunRecord>();
    std::unique_ptr<Simulation> simulation;
    RunEvaluationInput input;
};

DrivenInput worldVelocity(QPointF velocity)
{
    DrivenInput input;
    input.kind = DrivenInput::Kind::WorldVelocity;
    input.velocity = velocity;
    return input;
}

DrivenInput keys(bool forward)
{
    DrivenInput input;
    input.kind = DrivenInput::Kind::Keys;
    input.forward = forward;
    return input;
}

DrivenInput pose(QPointF position, double speed)
{
    DrivenInput input;
    input.kind = DrivenInput::Kind::Position;
    input.position = position;
    input.speed = speed;
    return input;
}

// Along x at `speed` until `brakeAt` seconds, then braking at `deceleration`
// to a stand: where it is and how fast it goes at `t`.
std::pair<double, double> braking(double t, double speed, double brakeAt, double deceleration)
{
    if (t <= brakeAt)
        return {speed * t, speed};
    const double braked = std::min(t - brakeAt, speed / deceleration);
    return {speed * brakeAt + speed * braked - deceleration * braked * braked / 2, speed - deceleration * braked};
}

// The record's rows of the vehicles under test, in time order.
QVector<RunRecord::Vehicle> egoRows(const RunRecord &record)
{
    QVector<RunRecord::Vehicle> rows;
    for (const RunRecord::Vehicle &v : record.vehicles()) {
        if (v.role == RunRecord::Role::Ego)
            rows << v;
    }
    return rows;
}

QJsonObject eventOf(const RunEvaluation &e, const QString &type)
{
    for (const QJsonValue &item : e.eventItems) {
        if (item.toObject().value("type").toString() == type)
            return item.toObject();
    }
    return {};
}

QPointF positionOf(const QJsonObject &event, const char *prefix)
{
    return {event.value(QLatin1String(prefix) + QLatin1String("PositionX")).toDouble(),
            event.value(QLatin1String(prefix) + QLatin1String("PositionY")).toDouble()};
}

// The row of that vehicle at that time; null for none.
const RunRecord::Vehicle *rowAt(const RunRecord &record, qint64 id, qint64 timeMs)
{
    for (const RunRecord::Vehicle &v : record.vehicles()) {
        if (v.id == id && v.timeMs == timeMs)
            return &v;
    }
    return nullptr;
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

OrientedBox bodyOf(const RunRecord::Vehicle &v)
{
    return OrientedBox({v.x, v.y}, v.heading, v.length, v.width);
}

// The samples in which a vehicle under test overlaps another vehicle, as
// the record has them, whatever the run reported.
int overlappingSamples(const RunRecord &record)
{
    QHash<qint64, QVector<const RunRecord::Vehicle *>> byTime;
    for (const RunRecord::Vehicle &v : record.vehicles())
        byTime[v.timeMs].append(&v);
    int overlapping = 0;
    for (const QVector<const RunRecord::Vehicle *> &sample : qAsConst(byTime)) {
        bool overlaps = false;
        for (const RunRecord::Vehicle *ego : sample) {
            for (const RunRecord::Vehicle *other : sample) {
                overlaps = overlaps
                           || (ego->role == RunRecord::Role::Ego && other != ego
                               && bodyOf(*ego).overlaps(bodyOf(*other)));
            }
        }
        overlapping += overlaps ? 1 : 0;
    }
    return overlapping;
}

} // namespace

Q_DECLARE_METATYPE(Scene)

class TestRunVerdicts : public QObject
{
    Q_OBJECT

private slots:
    void scenes_data();
    void scenes();
    void trajectoryBearsOutTheFigures();
};

void TestRunVerdicts::scenes_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<int>("collisions");
    QTest::addColumn<int>("redLights");
    QTest::addColumn<QString>("judgement");
    QTest::addColumn<QStringList>("motionEvents");
    QTest::addColumn<int>("placements");

    const QStringList none;
    // Centres 3.9 m apart, each in its lane: they pass, nothing touches.
    QTest::newRow("oncoming bus") << Scene::OncomingBus << 0 << 0 << "通过" << none << 0;
    QTest::newRow("into a standing car") << Scene::IntoStandingCar << 1 << 0 << "未通过 · 检测到碰撞" << none << 0;
    // A red lamp passed fails the vehicle, whatever its score.
    QTest::newRow("external vehicle across red") << Scene::ExternalAtRed << 0 << 1 << "未通过 · 闯红灯" << none << 0;
    QTest::newRow("keyboard car across red") << Scene::KeyboardAtRed << 0 << 1 << "未通过 · 闯红灯" << none << 0;
    // 30 m short of the line at amber, at 4 m/s: it could have stopped, and
    // sped up to 12 m/s into red instead.
    QTest::newRow("amber to red at 12 m/s") << Scene::AmberDash << 0 << 1 << "未通过 · 闯红灯" << none << 0;
    // A controller that puts its car beyond the line at red crossed it on
    // the way; put at its route's end, it did not drive there.
    QTest::newRow("put past the line at red") << Scene::PutPastTheLine << 0 << 1 << "未通过 · 闯红灯" << none << 1;
    QTest::newRow("put at the route's end") << Scene::PutAtRouteEnd << 0 << 1 << "未通过 · 未完成任务" << none << 1;
    QTest::newRow("simulation's ego waits, sets off at green") << Scene::SetOffAtGreen << 0 << 0 << "通过" << none << 0;
    // Its 3 m/s² (a rounding off) is at the rules' 3.0 m/s², not beyond;
    // its own limit holds.
    QTest::newRow("user vehicle of 3 m/s²") << Scene::AccelerationLimit << 0 << 0 << "通过" << none << 0;
    QTest::newRow("keyboard car standing at the entry") << Scene::StandingAtEntry << 0 << 0 << "通过" << none << 0;
    QTest::newRow("simulation's ego setting off at the entry") << Scene::SetOffAtEntry << 0 << 0 << "通过" << none << 0;
    QTest::newRow("keyboard car on a scene vehicle's start")
        << Scene::StandingAtSceneStart << 0 << 0 << "通过" << none << 0;
    // Controllers that set the pose and say they do not accelerate: the
    // motion tells. A stop at 8 m/s² is beyond the vehicle's 6 m/s².
    QTest::newRow("position-controlled stop at 8 m/s²")
        << Scene::PositionStop << 0 << 0 << "通过" << QStringList{"longitudinalAcceleration", "vehicleLimit"} << 0;
    QTest::newRow("position-controlled reverse")
        << Scene::PositionReverse << 0 << 0 << "通过" << QStringList{"reverse"} << 0;
    // The same from the start of its route, backing up in the route's lane
    // behind it: no lane left.
    QTest::newRow("reverse behind its route's start")
        << Scene::ReverseBehindRouteStart << 0 << 0 << "未通过 · 未完成任务" << QStringList{"reverse"} << 0;
    // Backing up to 0.1 m of the car standing behind: its own doing.
    QTest::newRow("reverse into the follower")
        << Scene::ReverseIntoFollower << 0 << 0 << "通过" << QStringList{"reverse"} << 0;
    // Braking at 8 m/s² (beyond its 6 m/s²) in front of the car behind.
    QTest::newRow("braking hard before the follower") << Scene::BrakeBeforeFollower << 0 << 0 << "通过"
                                                      << QStringList{"longitudinalAcceleration", "vehicleLimit"} << 0;
    // 10 km on within a step: put there, not driven at 10^5 m/s.
    QTest::newRow("position 10 km on") << Scene::FarJump << 0 << 0 << "通过" << none << 1;
}

void TestRunVerdicts::scenes()
{
    QFETCH(Scene, scene);
    QFETCH(int, collisions);
    QFETCH(int, redLights);
    QFETCH(QString, judgement);
    QFETCH(QStringList, motionEvents);
    QFETCH(int, placements);

    const bool traffic = scene == Scene::StandingAtEntry || scene == Scene::SetOffAtEntry;
    const Road road(traffic ? 1800 : 0);
    Run run(road);
    QVERIFY(run.simulation);
    qint64 other = 0;
    double seconds = 20;
    double accelerationLimit = Infinity;
    switch (scene) {
    case Scene::OncomingBus:
        run.addUserVehicle({40, 0}, 10, worldVelocity({10, 0}));
        other = run.simulation->insertVehicle(road.westLane, 150, 10, road.typeId(QStringLiteral("Bus")));
        seconds = 12;
        break;
    case Scene::IntoStandingCar:
        // The car waits at the red lamp; the user's runs into it at 12 m/s,
        // short of the lamp's line.
        other = run.simulation->insertVehicle(road.eastLane, 195, 0, road.typeId(QStringLiteral("Car")));
        run.addUserVehicle({110, 0}, 12, worldVelocity({12, 0}));
        seconds = 7;
        break;
    case Scene::ExternalAtRed:
        run.addUserVehicle({120, 0}, 10, worldVelocity({10, 0}));
        break;
    case Scene::KeyboardAtRed:
        run.addUserVehicle({150, 0}, 5, keys(true));
        break;
    case Scene::PutPastTheLine: {
        const qint64 id = run.addUserVehicle({150, 0}, 0, pose({150, 0}, 0));
        run.runFor(5);
        run.driven->setInput(id, pose({260, 0}, 0));
        seconds = 5;
        break;
    }
    case Scene::SetOffAtGreen:
        run.addSceneEgo(40);
        seconds = 60;
        accelerationLimit = 2.5;
        break;
    case Scene::AccelerationLimit:
        run.addUserVehicle({20, 0}, 0, worldVelocity({20, 0}), 3);
        seconds = 8;
        accelerationLimit = 3;
        break;
    case Scene::StandingAtEntry:
        run.addUserVehicle({2.3, 0}, 0, keys(false));
        seconds = 60;
        break;
    case Scene::SetOffAtEntry:
        run.addSceneEgo(0);
        seconds = 60;
        break;
    case Scene::PositionStop: {
        // 12 m/s for 3 s, then braking at 8 m/s² to a stand.
        const qint64 id = run.addUserVehicle({20, 0}, 12, pose({20, 0}, 12));
        run.driveFor(id, 8, [](double t) {
            const auto [x, speed] = braking(t, 12, 3, 8);
            return pose({20 + x, 0}, speed);
        });
        seconds = 0;
        break;
    }
    case Scene::PositionReverse:
    case Scene::ReverseBehindRouteStart: {
        // Standing 1 s, then backing up at 1 m/s² to 2 m/s for 4 s, and
        // braking at 1 m/s² to a stand; the speed it gives is 0.
        const bool routed = scene == Scene::ReverseBehindRouteStart;
        if (routed)
            run.addUserRoute(100);
        const qint64 id = run.addUserVehicle({100, 0}, 0, pose({100, 0}, 0), 2.5, routed ? EgoRoute : 0);
        run.driveFor(id, 10, [](double t) {
            const double backing = std::max(0.0, t - 1);
            const auto [way, speed] = braking(std::max(0.0, backing - 2), 2, 4, 1);
            const double ramp = std::min(backing, 2.0);
            return pose({100 - ramp * ramp / 2 - way, 0}, 0);
        });
        seconds = 0;
        break;
    }
    case Scene::FarJump: {
        // 10 m/s along the road, 10 km on across the land at 2 s, on at
        // 10 m/s from there.
        const qint64 id = run.addUserVehicle({20, 0}, 10, pose({20, 0}, 10));
        run.driveFor(id, 6, [](double t) {
            const QPointF jump = t > 2 ? QPointF(6000, 8000) : QPointF();
            return pose(QPointF(20 + 10 * t, 0) + jump, 10);
        });
        seconds = 0;
        break;
    }
    case Scene::ReverseIntoFollower: {
        // A car comes to a stand behind the user's standing vehicle, which
        // then backs up at 0.5 m/s to 0.1 m of it.
        const qint64 id = run.addUserVehicle({100, 0}, 0, pose({100, 0}, 0));
        other = run.simulation->insertVehicle(road.eastLane, 80, 5, road.typeId(QStringLiteral("Car")));
        run.runFor(10);
        const SimulationFrame frame = run.simulation->frame();
        double gap = 0;
        for (const SimulationFrame::Vehicle &v : frame.vehicles) {
            if (v.id == other)
                gap = 100 - 4.6 / 2 - v.position.x() - v.length / 2;
        }
        QVERIFY2(gap > 0.6, qPrintable(QString::number(gap)));
        // At 0.5 m/s², within comfort: a second to 0.5 m/s, a second to a
        // stand.
        const double back = gap - 0.1;
        const double cruise = (back - 0.5) / 0.5;
        run.driveFor(id, cruise + 3, [back, cruise](double t) {
            const double braking = std::clamp(t - 1 - cruise, 0.0, 1.0);
            const double way = 0.25 * std::pow(std::min(t, 1.0), 2) + 0.5 * std::clamp(t - 1, 0.0, cruise)
                               + 0.5 * braking - 0.25 * braking * braking;
            return pose({100 - std::min(back, way), 0}, 0);
        });
        seconds = 0;
        break;
    }
    case Scene::BrakeBeforeFollower: {
        // 12 m/s, braking at 2 s at 8 m/s² to a stand; a recorded car
        // follows 6.8 m behind at 12 m/s and brakes at 6 m/s² from 2.3 s,
        // coming to a stand 0.2 m behind it.
        SceneParticipant follower;
        follower.routeId = 2;
        follower.name = QStringLiteral("后车");
        follower.typeName = QStringLiteral("Car");
        follower.length = 4.6;
        follower.width = 1.9;
        follower.path = {{0, 0}, {400, 0}};
        follower.dispatchTimes = {0};
        for (int i = 0; i <= 60; ++i) {
            const auto [x, speed] = braking(i * Step, 12, 2.3, 6);
            follower.timeline.append({i * Step, QPointF(48.6 + x, 0), 0, speed});
        }
        run.setScene({follower});
        const qint64 id = run.addUserVehicle({60, 0}, 12, pose({60, 0}, 12));
        run.driveFor(id, 6, [](double t) {
            const auto [x, speed] = braking(t, 12, 2, 8);
            return pose({60 + x, 0}, speed);
        });
        seconds = 0;
        break;
    }
    case Scene::AmberDash: {
        // Standing until 50 s, then 1 m/s² to 4 m/s, its front 30 m short
        // of the line when amber comes on at 65 s; from there 2.5 m/s² to
        // 12 m/s, crossing about 0.6 s into red.
        constexpr double start = 200 - 30 - 52 - 4.6 / 2;
        const qint64 id = run.addUserVehicle({start, 0}, 0, pose({start, 0}, 0), 4);
        run.driveFor(id, 72, [start](double t) {
            double x = start;
            double speed = 0;
            const double ramp = std::clamp(t - 50, 0.0, 4.0);
            x += ramp * ramp / 2;
            speed = ramp;
            const double cruise = std::clamp(t - 54, 0.0, 11.0);
            x += 4 * cruise;
            const double dash = std::clamp(t - 65, 0.0, 3.2);
            x += 4 * dash + 2.5 * dash * dash / 2;
            speed += 2.5 * dash;
            x += 12 * std::max(0.0, t - 68.2);
            return pose({x, 0}, speed);
        });
        seconds = 0;
        break;
    }
    case Scene::PutAtRouteEnd: {
        run.addUserRoute(20);
        const qint64 id = run.addUserVehicle({150, 0}, 0, pose({150, 0}, 0), 2.5, EgoRoute);
        run.runFor(5);
        run.driven->setInput(id, pose({400 - 4.6 / 2, 0}, 0));
        seconds = 5;
        break;
    }
    case Scene::StandingAtSceneStart: {
        SceneParticipant car;
        car.routeId = 2;
        car.name = QStringLiteral("背景车");
        car.typeName = QStringLiteral("Car");
        car.path = {{20, 0}, {400, 0}};
        run.setScene({car});
        run.addUserVehicle({20, 0}, 0, keys(false));
        seconds = 30;
        break;
    }
    }
    run.runFor(seconds);
    run.record->take(run.simulation->frame());
    const RunEvaluation e = evaluateRun(*run.record, run.input);
    const QJsonObject summary = e.summary;

    // The vehicle under test judged.
    QJsonObject judged;
    for (const QJsonValue &item : e.vehicleItems) {
        const QJsonObject v = item.toObject();
        if (judged.isEmpty() || v.value("vehicleName").toString() == QLatin1String("被测车"))
            judged = v;
    }
    QVERIFY(!judged.isEmpty());
    QCOMPARE(metricOf(judged, "collision").value("value").toInt(), collisions);
    QCOMPARE(metricOf(judged, "redLight").value("value").toInt(), redLights);
    QCOMPARE(judged.value("judgement").toString(), judgement);
    QCOMPARE(judged.value("passed").toBool(), judgement == QStringLiteral("通过"));
    QCOMPARE(run.record->counts().collisions, qint64(collisions));
    QCOMPARE(overlappingSamples(*run.record) > 0, collisions > 0);

    const QVector<RunRecord::Vehicle> rows = egoRows(*run.record);
    QVERIFY(!rows.isEmpty());
    double mostAcceleration = 0;
    for (const RunRecord::Vehicle &row : rows)
        mostAcceleration = std::max(mostAcceleration, row.acceleration);
    QVERIFY2(mostAcceleration <= accelerationLimit + 1e-9, qPrintable(QString::number(mostAcceleration)));

    switch (scene) {
    case Scene::IntoStandingCar: {
        // Each vehicle where it stood: the car at the line, the user's
        // vehicle right behind it. An event has the time its step began
        // and the places the step's move brought them to: the next row's.
        const QJsonObject collision = eventOf(e, "collision");
        // Closing in, its time to collision went below the limit before
        // the touch, with the car as the vehicle ahead.
        const QJsonObject ttc = eventOf(e, "ttc");
        QVERIFY2(!ttc.isEmpty(), "no ttc event");
        QVERIFY(ttc.value("simulationTimeMs").toDouble() < collision.value("simulationTimeMs").toDouble());
        QCOMPARE(ttc.value("otherVehicleId").toString(), QString::number(other));
        QVERIFY(metricOf(judged, "minimumTtc").value("value").toDouble() < RunEvaluationLimits::TtcSec / 2);
        for (const RunRecord::Vehicle &row : rows) {
            if (row.timeMs > 1000 && row.timeMs < collision.value("simulationTimeMs").toDouble())
                QCOMPARE(row.leaderId, other);
        }
        const qint64 at = qint64(collision.value("simulationTimeMs").toDouble()) + qint64(Step * 1000);
        const RunRecord::Vehicle *car = rowAt(*run.record, other, at);
        QVERIFY(car);
        QVERIFY(distance(positionOf(collision, "other"), {car->x, car->y}) < 0.01);
        const QPointF ego = positionOf(collision, "ego");
        QVERIFY2(std::abs(car->x - ego.x() - (car->length + 4.6) / 2) < 12 * Step + 0.01,
                 qPrintable(QString::number(ego.x())));
        QVERIFY(std::abs(ego.y()) < 0.01);
        break;
    }
    case Scene::ExternalAtRed:
    case Scene::KeyboardAtRed:
        // Where the vehicle was as it crossed the line.
        QVERIFY(std::abs(positionOf(eventOf(e, "redLight"), "ego").x() - 200) < 4);
        break;
    case Scene::SetOffAtGreen: {
        // It stood at the line until green, then its acceleration rose
        // at most 2 m/s³ from where it stood.
        double setOff = -1;
        for (const RunRecord::Vehicle &row : rows) {
            if (row.timeMs < 35000)
                continue;
            if (setOff < 0 && row.speed > 0)
                setOff = (row.timeMs - 100) / 1000.0;
            if (setOff >= 0 && row.timeMs / 1000.0 < setOff + 1.5)
                QVERIFY2(row.acceleration <= 2 * (row.timeMs / 1000.0 - setOff) + 1e-6,
                         qPrintable(QStringLiteral("%1 m/s² at %2 ms").arg(row.acceleration).arg(row.timeMs)));
        }
        QVERIFY(setOff >= 35);
        QVERIFY(rows.last().x > 300);
        const double jerk = metricOf(judged, "longitudinalJerk").value("value").toDouble();
        QVERIFY2(jerk <= RunEvaluationLimits::Jerk, qPrintable(QString::number(jerk)));
        QCOMPARE(dimensionOf(judged, "comfort").value("score").toDouble(), 100.0);
        break;
    }
    case Scene::ReverseIntoFollower: {
        // The least clearance is to the car it backed up to.
        QVERIFY(std::abs(metricOf(judged, "minimumClearance").value("value").toDouble() - 0.1) < 0.05);
        QCOMPARE(metricOf(judged, "minimumClearance").value("score").toDouble(), 0.0);
        QCOMPARE(eventOf(e, "clearance").value("otherVehicleId").toString(), QString::number(other));
        break;
    }
    case Scene::BrakeBeforeFollower: {
        const double least = metricOf(judged, "minimumClearance").value("value").toDouble();
        QVERIFY2(std::abs(least - 0.2) < 0.05, qPrintable(QString::number(least)));
        QCOMPARE(metricOf(judged, "minimumClearance").value("score").toDouble(), 0.0);
        QVERIFY(!eventOf(e, "clearance").value("otherVehicleId").toString().isEmpty());
        break;
    }
    case Scene::PutAtRouteEnd:
        QCOMPARE(metricOf(judged, "missionCompletion").value("score").toDouble(), 0.0);
        break;
    case Scene::StandingAtEntry:
        // The traffic waits behind it.
        for (const SimulationFrame::Vehicle &v : run.simulation->frame().vehicles)
            QVERIFY(v.driven || v.laneId != road.eastLane);
        break;
    case Scene::SetOffAtEntry:
        QVERIFY(run.record->counts().totalEntered() > 5);
        break;
    case Scene::StandingAtSceneStart:
        QCOMPARE(run.simulation->frame().sceneBackgroundEntered[0], qint64(0));
        break;
    default:
        break;
    }
    QCOMPARE(summary.value("judgement").toString(), judgement);
    QCOMPARE(summary.value("passed").toBool(), judgement == QStringLiteral("通过"));

    // Measured from the motion; where it was put, said in the data quality.
    QCOMPARE(eventTypesOf(e.eventItems, {"longitudinalAcceleration", "vehicleLimit", "reverse"}), motionEvents);
    QCOMPARE(e.quality.value("placementItems").toArray().size(), placements);
    QCOMPARE(e.quality.value("level").toString(), placements ? QStringLiteral("warning") : QStringLiteral("good"));
    for (const QJsonValue &item : e.eventItems) {
        const QString description = item.toObject().value("description").toString();
        QVERIFY2(!description.contains(QRegularExpression("\\d{7}\\.")), qPrintable(description));
    }
    const double largest = metricOf(judged, "longitudinalAcceleration").value("value").toDouble();
    switch (scene) {
    case Scene::PositionStop: {
        QVERIFY2(std::abs(largest - 8) < 0.01, qPrintable(QString::number(largest)));
        const QJsonObject beyond = eventOf(e, "vehicleLimit");
        QCOMPARE(beyond.value("thresholdValue").toDouble(), -6.0);
        QVERIFY(std::abs(beyond.value("value").toDouble() + 8) < 0.01);
        QVERIFY2(beyond.value("description").toString().contains(QStringLiteral("超出本车最大减速度 6.00 m/s²")),
                 qPrintable(beyond.value("description").toString()));
        break;
    }
    case Scene::PositionReverse:
    case Scene::ReverseBehindRouteStart:
        QVERIFY2(std::abs(largest - 1) < 0.01, qPrintable(QString::number(largest)));
        QVERIFY(metricOf(judged, "reverse").value("value").toDouble() > 50);
        QCOMPARE(metricOf(judged, "laneDeparture").value("value").toInt(), 0);
        break;
    case Scene::FarJump: {
        QVERIFY2(largest < 0.01, qPrintable(QString::number(largest)));
        const QJsonObject placed = e.quality.value("placementItems").toArray().first().toObject();
        QVERIFY(std::abs(placed.value("distanceMeters").toDouble() - 10000) < 2);
        QCOMPARE(placed.value("simulationTimeMs").toDouble(), 2100.0);
        break;
    }
    default:
        break;
    }
}

// At 20 steps a second, sampled every 100 ms: a controller that puts its
// car at 6 m/s but holds it one step in every seven and makes up the way
// in the next. The speeds and accelerations the record keeps of it (the
// trajectory file's) are those the evaluation measured: its largest
// acceleration follows from them.
void TestRunVerdicts::trajectoryBearsOutTheFigures()
{
    const Road road(0);
    Run run(road, 50);
    QVERIFY(run.simulation);
    const qint64 id = run.addUserVehicle({20, 0}, 6, pose({20, 0}, 6), 40);
    constexpr double StepSec = 0.05;
    double x = 20;
    for (int i = 1; i <= 120; ++i) {
        if (i % 7 != 0)
            x = 20 + 6 * StepSec * i;
        run.driven->setInput(id, pose({x, 0}, 6));
        run.simulation->step();
    }
    run.record->take(run.simulation->frame());
    const RunEvaluation e = evaluateRun(*run.record, run.input);
    const QJsonObject judged = e.vehicleItems.first().toObject();

    const QVector<RunRecord::Vehicle> rows = egoRows(*run.record);
    QVERIFY(rows.size() > 50);
    double largest = 0;
    for (const RunRecord::Vehicle &row : rows)
        largest = std::max(largest, std::abs(row.acceleration));
    QVERIFY2(largest > 10, qPrintable(QString::number(largest)));
    QCOMPARE(metricOf(judged, "longitudinalAcceleration").value("value").toDouble(), largest);
}

QTEST_GUILESS_MAIN(TestRunVerdicts)
#include "tst_runverdicts.moc"
