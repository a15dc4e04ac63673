#include "EvaluationItems.h"
#include "RunEvaluation.h"
#include "RunRecord.h"

#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <limits>

// Scenes whose right verdict is known, recorded as a run records them and
// evaluated: where a vehicle under test stopped, left the road, backed up,
// turned against its route, drifted out of its lane, passed close by or
// crossed close behind another vehicle, how a start from standstill reads
// at several step rates, and a driven vehicle put where no drive reaches.

using namespace TROVA_MODEL;

namespace {

using namespace EvaluationItems;
using Role = SimulationFrame::Vehicle::Role;
constexpr double Pi = 3.14159265358979323846;
constexpr qint64 EgoId = 7;
constexpr qint64 RouteId = 11;

// A stretch driven at a constant speed, facing its way (or the other way
// when backing up), then a stand.
struct Leg
{
    QPointF to;
    double speed = 10;
    bool backwards = false;
    double standSec = 0;
};

struct Pose
{
    QPointF position;
    double heading = 0;
    double speed = 0;
};

// A vehicle standing at its start until `startSec`, then driving its legs.
struct Drive
{
    QPointF start;
    QVector<Leg> legs;
    double startSec = 0;

    Pose at(double t) const
    {
        QPointF from = start;
        double clock = startSec;
        std::optional<double> heading;
        for (const Leg &leg : legs) {
            const QPointF span = leg.to - from;
            const double length = std::hypot(span.x(), span.y());
            const double way = std::atan2(span.y(), span.x()) + (leg.backwards ? Pi : 0);
            if (!heading)
                heading = way;
            if (t < clock)
                return {from, *heading, 0};
            const double duration = length / leg.speed;
            if (t <= clock + duration)
                return {from + span * ((t - clock) / duration), way, leg.speed};
            from = leg.to;
            clock += duration + leg.standSec;
            heading = way;
            if (t < clock)
                return {from, way, 0};
        }
        return {from, heading.value_or(0), 0};
    }
};

struct Participant
{
    qint64 id = EgoId;
    Role role = Role::Ego;
    qint64 routeId = RouteId;
    qint64 externalEgoId = -1;
    double length = 4.6;
    double width = 1.9;
    Drive drive;
};

SimulationFrame::Vehicle vehicleAt(const Participant &p, double t)
{
    const Pose pose = p.drive.at(t);
    SimulationFrame::Vehicle v{};
    v.id = p.id;
    v.type = p.role == Role::Ego ? -1 : 0;
    v.role = p.role;
    v.routeId = p.routeId;
    v.externalEgoId = p.externalEgoId;
    v.position = pose.position;
    v.heading = pose.heading;
    v.speed = pose.speed;
    v.length = p.length;
    v.width = p.width;
    return v;
}

// The participants' run of `seconds`, stepped every `stepMs` and recorded.
RunRecord record(const QVector<Participant> &participants, double seconds, qint64 stepMs = 100)
{
    RunRecord record;
    for (qint64 t = 0; t <= qint64(seconds * 1000); t += stepMs) {
        SimulationFrame f;
        f.timeMs = t;
        f.vehicleTypeNames = QStringList{QStringLiteral("Car")};
        for (const Participant &p : participants)
            f.vehicles << vehicleAt(p, t / 1000.0);
        if (record.due(t))
            record.take(f);
    }
    return record;
}

// A two-lane road along x, the route on its first lane to x = 200.
RunEvaluationInput roadInput()
{
    RunEvaluationInput in;
    RunEvaluationInput::EgoRoute route;
    route.routeId = RouteId;
    route.routeName = QStringLiteral("East");
    route.externalEgoId = -1;
    route.vehicleName = QStringLiteral("Sim car");
    route.desiredSpeed = 10;
    route.line = {QPointF(0, 0), QPointF(200, 0)};
    route.lanes = {{{QPointF(0, 0), QPointF(200, 0)}, 3.5}, {{QPointF(0, 3.5), QPointF(200, 3.5)}, 3.5}};
    in.egoRoutes = {route};
    in.routelessNames.insert(-3, QStringLiteral("手动驾驶 A"));
    in.stopReason = QStringLiteral("manual");
    return in;
}

Participant ego(const QVector<Leg> &legs)
{
    Participant p;
    p.drive.legs = legs;
    return p;
}

// The types of the key events a route, another vehicle or backing up make.
QStringList reportedTypes(const RunEvaluation &e)
{
    return eventTypesOf(e.eventItems, {"laneDeparture", "wrongWay", "clearance", "reverse", "pet", "ttc"});
}

QJsonObject eventOf(const RunEvaluation &e, const QString &type)
{
    for (const QJsonValue &item : e.eventItems) {
        if (item.toObject().value("type").toString() == type)
            return item.toObject();
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Participant)

class TestEvaluationScenes : public QObject
{
    Q_OBJECT

private slots:
    void scenes_data();
    void scenes();
    void startFromStandstill_data();
    void startFromStandstill();
    void posesNoDriveReaches_data();
    void posesNoDriveReaches();
};

void TestEvaluationScenes::scenes_data()
{
    QTest::addColumn<QVector<Participant>>("participants");
    QTest::addColumn<QString>("mission");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("judgement");

    QTest::newRow("route end 1.95 m short") << QVector<Participant>{ego({{QPointF(198.05, 0)}})} << "complete"
                                           << QStringList() << "通过";
    QTest::newRow("route end 6 m short") << QVector<Participant>{ego({{QPointF(194, 0)}})} << "not"
                                        << QStringList() << "未通过 · 未完成任务";
    // Over open ground to the route's end.
    QTest::newRow("leaving the road")
        << QVector<Participant>{ego({{QPointF(60, 0)}, {QPointF(80, 30)}, {QPointF(180, 30)}, {QPointF(200, 0)}})}
        << "not" << QStringList{"laneDeparture"} << "未通过 · 未完成任务";
    QTest::newRow("reversing") << QVector<Participant>{ego(
        {{QPointF(100, 0), 10, false, 1}, {QPointF(95, 0), 1, true, 1}, {QPointF(200, 0)}})}
                               << "complete" << QStringList{"reverse"} << "通过";
    QTest::newRow("wrong way") << QVector<Participant>{ego({{QPointF(100, 0)}, {QPointF(40, 0), 5}})} << "not"
                               << QStringList{"wrongWay"} << "未通过 · 未完成任务";
    // Into the next lane for two seconds and back.
    QTest::newRow("lane departure")
        << QVector<Participant>{ego({{QPointF(50, 0)}, {QPointF(60, 1.5)}, {QPointF(80, 1.5)}, {QPointF(90, 0)},
                                     {QPointF(200, 0)}})}
        << "complete" << QStringList{"laneDeparture"} << "通过";
    Participant parked;
    parked.id = 8;
    parked.role = Role::Network;
    parked.routeId = 0;
    parked.externalEgoId = 0;
    parked.length = 4.5;
    parked.width = 1.8;
    parked.drive.start = QPointF(100, 2.5);
    QTest::newRow("tight pass") << QVector<Participant>{ego({{QPointF(200, 0)}}), parked} << "complete"
                                << QStringList{"clearance"} << "通过";
    // A car 0.7 m behind it all the way: the follower's doing.
    Participant follower = parked;
    follower.length = 4.6;
    follower.drive.start = QPointF(-5.3, 0);
    follower.drive.legs = {{QPointF(194.7, 0)}};
    QTest::newRow("tailgated") << QVector<Participant>{ego({{QPointF(200, 0)}}), follower} << "complete"
                               << QStringList{} << "通过";
    // Across the route, its middle there 1 s before the ego's.
    Participant crossing = parked;
    crossing.drive.start = QPointF(100, -90);
    crossing.drive.legs = {{QPointF(100, 90)}};
    QTest::newRow("crossing close behind") << QVector<Participant>{ego({{QPointF(200, 0)}}), crossing} << "complete"
                                           << QStringList{"pet"} << "通过";
    // Put on the road by hand: no route, so no mission.
    Participant placed = ego({{QPointF(200, 0)}});
    placed.routeId = 0;
    placed.externalEgoId = -3;
    QTest::newRow("placed by hand") << QVector<Participant>{placed} << "none" << QStringList() << "通过";
}

void TestEvaluationScenes::scenes()
{
    QFETCH(QVector<Participant>, participants);
    QFETCH(QString, mission);
    QFETCH(QStringList, events);
    QFETCH(QString, judgement);

    const RunEvaluation e = evaluateRun(record(participants, 30), roadInput());
    QCOMPARE(e.vehicleItems.size(), 1);
    const QJsonObject v = e.vehicleItems.first().toObject();
    const QJsonObject completion = metricOf(v, "missionCompletion");
    QCOMPARE(completion.value("available").toBool(), mission != QLatin1String("none"));
    if (mission != QLatin1String("none"))
        QCOMPARE(completion.value("value").toBool(), mission == QLatin1String("complete"));
    QCOMPARE(reportedTypes(e), events);
    QCOMPARE(v.value("judgement").toString(), judgement);
    QCOMPARE(e.summary.value("judgement").toString(), judgement);

    // Each key event with its worst value, the rule's limit and where.
    for (const QString &type : events) {
        const QJsonObject event = eventOf(e, type);
        QCOMPARE(event.value("vehicleId").toString(), QString::number(EgoId));
        QVERIFY(event.value("value").isDouble());
        QVERIFY(event.value("thresholdValue").isDouble());
        QVERIFY(!event.value("unit").toString().isEmpty());
        QVERIFY(event.value("egoPositionX").isDouble());
    }
    if (events.contains(QStringLiteral("clearance"))) {
        const QJsonObject event = eventOf(e, "clearance");
        QCOMPARE(event.value("otherVehicleId").toString(), QStringLiteral("8"));
        QCOMPARE(event.value("value").toDouble(), 0.65);
        QCOMPARE(event.value("otherPositionY").toDouble(), -2.5);
        QCOMPARE(metricOf(v, "minimumClearance").value("value").toDouble(), 0.65);
    }
    if (events.contains(QStringLiteral("pet"))) {
        // 1 s apart, less the 0.23 s and 0.225 s their halves take.
        QCOMPARE(eventOf(e, "pet").value("value").toDouble(), 0.545);
        QCOMPARE(eventOf(e, "pet").value("otherVehicleId").toString(), QStringLiteral("8"));
    }
    // Without a route, nothing to measure against it; a car put there by
    // hand is named by its slot.
    const bool routed = mission != QLatin1String("none");
    QCOMPARE(metricOf(v, "laneDeparture").value("available").toBool(), routed);
    QCOMPARE(metricOf(v, "wrongWay").value("available").toBool(), routed);
    QCOMPARE(v.value("vehicleName").toString(), routed ? QStringLiteral("Sim car") : QStringLiteral("手动驾驶 A"));
    QCOMPARE(dimensionOf(v, "safety").value("coverageWarning").toBool(), !routed);
}

void TestEvaluationScenes::startFromStandstill_data()
{
    QTest::addColumn<qint64>("stepMs");
    QTest::newRow("8 steps a second") << qint64(125);
    QTest::newRow("10 steps a second") << qint64(100);
    QTest::newRow("20 steps a second") << qint64(50);
}

// Standing 3 s, then from 0 to 2.5 m/s² in one step and easing off as the
// car-following rule does towards 10 m/s: 5 m/s³ over the rules' window,
// whatever the step.
void TestEvaluationScenes::startFromStandstill()
{
    QFETCH(qint64, stepMs);
    const double dt = stepMs / 1000.0;
    RunRecord record;
    double x = 0;
    double speed = 0;
    for (qint64 t = 0; t <= 20000; t += stepMs) {
        const double a = t > 3000 ? 2.5 * (1 - std::pow(speed / 10, 4)) : 0.0;
        x += speed * dt + a * dt * dt / 2;
        speed += a * dt;
        SimulationFrame f;
        f.timeMs = t;
        SimulationFrame::Vehicle v{};
        v.id = EgoId;
        v.type = -1;
        v.role = Role::Ego;
        v.routeId = RouteId;
        v.externalEgoId = -1;
        v.position = QPointF(x, 0);
        v.speed = speed;
        v.acceleration = a;
        v.length = 4.6;
        v.width = 1.9;
        f.vehicles << v;
        if (record.due(t))
            record.take(f);
    }
    const RunEvaluation e = evaluateRun(record, roadInput());
    const QJsonObject v = e.vehicleItems.first().toObject();
    const double jerk = metricOf(v, "longitudinalJerk").value("value").toDouble();
    QVERIFY2(std::abs(jerk - 5.0) < 0.01, qPrintable(QString::number(jerk)));
    QCOMPARE(dimensionOf(v, "comfort").value("score").toDouble(), 100.0);
    QVERIFY(eventOf(e, "longitudinalJerk").isEmpty());
}

void TestEvaluationScenes::posesNoDriveReaches_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<QPointF>("away");
    QTest::newRow("10 km off") << QPointF(6000, 8000);
    QTest::newRow("far beyond any network") << QPointF(1e300, -1e300);
    QTest::newRow("no number") << QPointF(nan, nan);
    QTest::newRow("infinite") << QPointF(inf, -inf);
}

// A driven vehicle under test, 10 m/s along the road, whose controller puts
// it at a pose no drive reaches for one sample at 5 s, while another
// vehicle crosses its way: the evaluation ends as for any run, and reads
// two placements, not accelerations.
void TestEvaluationScenes::posesNoDriveReaches()
{
    QFETCH(QPointF, away);
    Participant crossing;
    crossing.id = 8;
    crossing.role = Role::Network;
    crossing.routeId = 0;
    crossing.externalEgoId = 0;
    crossing.drive.start = QPointF(150, -90);
    crossing.drive.legs = {{QPointF(150, 90)}};
    RunRecord record;
    for (qint64 t = 0; t <= 20000; t += 100) {
        SimulationFrame f;
        f.timeMs = t;
        f.vehicleTypeNames = QStringList{QStringLiteral("Car")};
        SimulationFrame::Vehicle v{};
        v.id = EgoId;
        v.type = -1;
        v.role = Role::Ego;
        v.routeId = RouteId;
        v.externalEgoId = 1;
        v.driven = true;
        v.topSpeed = 50 / 3.6;
        v.maxAcceleration = 3;
        v.maxDeceleration = 6;
        v.position = t == 5000 ? away : QPointF(t / 100.0, 0);
        v.speed = 10;
        v.length = 4.6;
        v.width = 1.9;
        f.vehicles << v << vehicleAt(crossing, t / 1000.0);
        record.take(f);
    }
    const RunEvaluation e = evaluateRun(record, roadInput());
    const QJsonObject v = e.vehicleItems.first().toObject();
    QCOMPARE(metricOf(v, "longitudinalAcceleration").value("value").toDouble(), 0.0);
    for (const QJsonValue &item : e.eventItems) {
        const QJsonObject event = item.toObject();
        QVERIFY2(event.value("type").toString() != QLatin1String("vehicleLimit"),
                 qPrintable(event.value("description").toString()));
        QVERIFY2(!event.value("description").toString().contains(QRegularExpression("\\d{7}\\.")),
                 qPrintable(event.value("description").toString()));
    }
    const QJsonArray placements = e.quality.value("placementItems").toArray();
    QCOMPARE(placements.size(), 2);
    QCOMPARE(placements.first().toObject().value("simulationTimeMs").toDouble(), 5000.0);
    QCOMPARE(placements.last().toObject().value("simulationTimeMs").toDouble(), 5100.0);
    const QString warning = e.quality.value("warnings").toArray().first().toString();
    QVERIFY2(warning.contains(QStringLiteral("车辆 %1 有 2 次").arg(EgoId)), qPrintable(warning));
    QVERIFY2(!warning.contains(QRegularExpression("\\d{7}\\.")), qPrintable(warning));
    QCOMPARE(e.quality.value("level").toString(), QStringLiteral("warning"));
}

QTEST_GUILESS_MAIN(TestEvaluationScenes)
#include "tst_evaluationscenes.moc"
