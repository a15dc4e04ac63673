/*
 * Scores hand-made runs and checks the verdicts, without running a simulation. vehicle() and
 * frame() make the frames, cleanRun() puts them into a RunRecord, and evaluateRun() turns that and
 * input() into JSON items. The clean run gets full marks, so a test that alters one thing in it
 * can tie the lost points to that change. The route id 11 links the ego vehicle to the route in
 * input() and has to be the same in both.
 */
#include "EvaluationItems.h"
#include "RunEvaluation.h"
#include "RunRecord.h"

#include <QtTest>

#include <cmath>
#include <functional>

// A run's record and the evaluation scored from it.

using namespace TROVA_MODEL;

// Alters a run's frames before they are recorded.
using Change = std::function<void(QVector<SimulationFrame> &)>;
// Lets the rows of verdicts() hold these functions in a QVariant.
Q_DECLARE_METATYPE(Change)

namespace {

using namespace EvaluationItems;
using Role = SimulationFrame::Vehicle::Role;

// Only an ego vehicle gets the route and the external id that input() names; any other role
// carries 0 for both.
SimulationFrame::Vehicle vehicle(qint64 id, Role role, double x, double speed, double acceleration = 0)
{
    SimulationFrame::Vehicle v{};
    v.id = id;
    v.type = 0;
    v.role = role;
    v.routeId = role == Role::Ego ? 11 : 0;
    v.externalEgoId = role == Role::Ego ? -1 : 0;
    v.position = QPointF(x, 0);
    v.speed = speed;
    v.acceleration = acceleration;
    return v;
}

SimulationFrame frame(qint64 timeMs, const QVector<SimulationFrame::Vehicle> &vehicles)
{
    SimulationFrame f;
    f.timeMs = timeMs;
    f.vehicles = vehicles;
    // The one name that the type 0 set in vehicle() refers to.
    f.vehicleTypeNames = QStringList{QStringLiteral("Car")};
    return f;
}

// One ego route, 100 m long, with 10 m/s as its desired speed. cleanRun() covers it in exactly 10
// s.
RunEvaluationInput input()
{
    RunEvaluationInput in;
    in.egoRoutes = {{11, QStringLiteral("Ego route"), -1, QStringLiteral("Sim car"), 10.0,
                     {QPointF(0, 0), QPointF(100, 0)}, {}}};
    in.stopReason = QStringLiteral("duration");
    return in;
}

// An ego vehicle at the desired speed for 10 s to its route's end, where
// it leaves before the run's end at 12 s; `change` alters the frames first.
RunRecord cleanRun(const Change &change = {})
{
    QVector<SimulationFrame> frames;
    // Time in ms over 100 gives metres at 10 m/s: the vehicle is at 50 m after 5000 ms and at the
    // route's end after 10000 ms. Frame i is the one at i tenths of a second, which the rows rely
    // on when they pick frames by index.
    for (qint64 t = 0; t <= 10000; t += 100)
        frames << frame(t, {vehicle(7, Role::Ego, t / 100.0, 10.0)});
    frames << frame(12000, {});
    // Comes after the empty frame is added, so a change sees that one too: frames.last() is the
    // frame at 12 s.
    if (change)
        change(frames);
    RunRecord record;
    for (const SimulationFrame &f : frames)
        record.take(f);
    return record;
}

// Gives -1 for a metric that is not listed, so that a missing one is not taken for a score of 0.
double metricScore(const QJsonObject &vehicleItem, const QString &dimension, const QString &metric)
{
    for (const QJsonValue &m : dimensionOf(vehicleItem, dimension).value("metricItems").toArray()) {
        if (m.toObject().value("id").toString() == metric)
            return m.toObject().value("score").toDouble();
    }
    return -1;
}

} // namespace

class TestRunEvaluation : public QObject
{
    Q_OBJECT

private slots:
    void recordSamples();
    void cleanRunPasses();
    void verdicts_data();
    void verdicts();
    void weightsMakeTheTotal();
    void trafficWithoutVehiclesUnderTest();
    void figuresStayShort_data();
    void figuresStayShort();
};

// At most one sample per period, the last frame however soon; lamps only
// when their colour changes.
void TestRunEvaluation::recordSamples()
{
    // With a period of 200 ms, the frames at 0, 200 and 400 ms are due and those at 100, 300 and
    // 500 ms are not.
    RunRecord record(200);
    for (qint64 t = 0; t <= 500; t += 100) {
        SimulationFrame f = frame(t, {vehicle(1, Role::Network, t, 5)});
        f.lamps = {{3, t < 300 ? LampColour::Green : LampColour::Red}};
        if (record.due(t))
            record.take(f);
    }
    QCOMPARE(record.samples(), qint64(3));
    // A second frame for a time already recorded adds no sample.
    record.take(frame(400, {vehicle(1, Role::Network, 400, 5)}));
    QCOMPARE(record.samples(), qint64(3));
    // Only 150 ms after the last sample, yet taken: the period is applied by due(), while take()
    // accepts a run's last frame however soon it comes.
    record.take(frame(550, {vehicle(1, Role::Network, 550, 5)}));
    QCOMPARE(record.samples(), qint64(4));
    QCOMPARE(record.endTimeMs(), qint64(550));
    QCOMPARE(record.vehicles().size(), 4);
    QCOMPARE(record.lamps().size(), 2);
    // The lamp turned red at 300 ms, but that frame was not due, so the change is recorded at the
    // next sample.
    QCOMPARE(record.lamps().at(1).timeMs, qint64(400));
    QCOMPARE(record.lamps().at(1).colour, QStringLiteral("red"));
}

void TestRunEvaluation::cleanRunPasses()
{
    const RunEvaluation e = evaluateRun(cleanRun(), input());
    QCOMPARE(e.vehicleItems.size(), 1);
    const QJsonObject v = e.vehicleItems.first().toObject();
    QCOMPARE(v.value("vehicleId").toString(), QStringLiteral("7"));
    // The external id comes from the ego route, while vehicleId above is the simulation's own.
    // Both are written as strings.
    QCOMPARE(v.value("egoId").toString(), QStringLiteral("-1"));
    QCOMPARE(v.value("vehicleName").toString(), QStringLiteral("Sim car"));
    QCOMPARE(v.value("routingName").toString(), QStringLiteral("Ego route"));
    QCOMPARE(v.value("scope").toString(), QStringLiteral("scene"));
    QCOMPARE(v.value("score").toDouble(), 100.0);
    QCOMPARE(v.value("grade").toString(), QStringLiteral("A"));
    QVERIFY(v.value("passed").toBool());
    QCOMPARE(metricScore(v, "efficiency", "missionCompletion"), 100.0);
    QCOMPARE(e.summary.value("judgement").toString(), QStringLiteral("通过"));
    QVERIFY(!e.warning);
    QCOMPARE(e.quality.value("level").toString(), QStringLiteral("good"));
    // The scene lasts until the last frame, 2 s after the ego vehicle has left.
    QCOMPARE(e.sceneItems.first().toObject().value("durationSeconds").toDouble(), 12.0);
}

void TestRunEvaluation::verdicts_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("judgement");
    QTest::addColumn<QString>("dimension");
    QTest::addColumn<QString>("metric");
    QTest::addColumn<double>("metricScore");

    QTest::newRow("collision") << Change([](QVector<SimulationFrame> &frames) {
        SimulationEvent collision;
        collision.type = SimulationEvent::Type::Collision;
        collision.timeMs = 5000;
        // The ego vehicle is the secondary one here, and verdicts() still expects the event to be
        // listed as its own, with 8 as the other vehicle.
        collision.primaryVehicleId = 8;
        collision.secondaryVehicleId = 7;
        for (SimulationFrame &f : frames) {
            if (f.timeMs >= 5000)
                f.events << collision;
        }
    }) << "未通过 · 检测到碰撞" << "safety" << "collision" << 0.0;
    QTest::newRow("stopped halfway") << Change([](QVector<SimulationFrame> &frames) {
        for (SimulationFrame &f : frames) {
            // The empty frame at 12 s is replaced as well, so the vehicle stands at 50 m to the
            // end and never leaves the road.
            if (f.timeMs > 5000)
                f.vehicles = {vehicle(7, Role::Ego, 50, 0)};
        }
    }) << "未通过 · 未完成任务" << "efficiency" << "missionCompletion" << 0.0;
    QTest::newRow("closing in at a 1.5 s TTC") << Change([](QVector<SimulationFrame> &frames) {
        // At 1 s the ego vehicle is at 10 m doing 10 m/s. A leader 7.5 m ahead at 5 m/s is closed
        // in on at 5 m/s, and 7.5 / 5 gives the 1.5 s.
        SimulationFrame &f = frames[10];
        f.vehicles[0].leaderId = 9;
        f.vehicles[0].leaderGap = 7.5;
        f.vehicles << vehicle(9, Role::Background, 17.5, 5);
    }) << "通过" << "safety" << "minimumTtc" << 50.0;
    QTest::newRow("braking at 4.5 m/s²") << Change([](QVector<SimulationFrame> &frames) {
        // Braking hard in a single frame is enough to halve the metric, and the run still passes.
        frames[20].vehicles[0].acceleration = -4.5;
    }) << "通过" << "comfort" << "longitudinalAcceleration" << 50.0;
    QTest::newRow("red light twice") << Change([](QVector<SimulationFrame> &frames) {
        SimulationEvent red;
        red.type = SimulationEvent::Type::RedLightViolation;
        red.primaryVehicleId = 7;
        red.lampId = 4;
        // Two violations bring the metric to 0, where the single one in the traffic test leaves
        // 50.
        frames.last().events << red << red;
    }) << "未通过 · 闯红灯" << "safety" << "redLight" << 0.0;
    QTest::newRow("half the desired speed") << Change([](QVector<SimulationFrame> &frames) {
        for (SimulationFrame &f : frames) {
            for (SimulationFrame::Vehicle &v : f.vehicles)
                v.speed = 5;
        }
    }) << "通过" << "efficiency" << "averageSpeed" << 50.0;
}

void TestRunEvaluation::verdicts()
{
    QFETCH(Change, change);
    QFETCH(QString, judgement);
    QFETCH(QString, dimension);
    QFETCH(QString, metric);
    QFETCH(double, metricScore);
    const RunEvaluation e = evaluateRun(cleanRun(change), input());
    const QJsonObject v = e.vehicleItems.first().toObject();
    QCOMPARE(v.value("judgement").toString(), judgement);
    // The leading :: reaches the function, which the fetched variable of the same name hides.
    QCOMPARE(::metricScore(v, dimension, metric), metricScore);
    if (judgement == QStringLiteral("未通过 · 检测到碰撞")) {
        // One collision takes the whole safety dimension to 0 and not just its own metric.
        QCOMPARE(dimensionOf(v, "safety").value("score").toDouble(), 0.0);
        QVERIFY(e.summary.value("collision").toBool());
        QVERIFY(e.warning);
        const QJsonObject event = e.eventItems.first().toObject();
        QCOMPARE(event.value("type").toString(), QStringLiteral("collision"));
        QCOMPARE(event.value("severity").toString(), QStringLiteral("critical"));
        QCOMPARE(event.value("vehicleId").toString(), QStringLiteral("7"));
        QCOMPARE(event.value("otherVehicleId").toString(), QStringLiteral("8"));
    }
}

// Efficiency 70 (half the desired speed), safety and comfort 100: the
// weights decide. A collision makes the total 0 whatever they are.
void TestRunEvaluation::weightsMakeTheTotal()
{
    // The weights add up to 100. The slow run scores (20 * 100 + 50 * 70 + 30 * 100) / 100 = 85.
    RunEvaluationInput in = input();
    in.safetyWeight = 20;
    in.efficiencyWeight = 50;
    in.comfortWeight = 30;
    const RunRecord slow = cleanRun([](QVector<SimulationFrame> &frames) {
        for (SimulationFrame &f : frames) {
            for (SimulationFrame::Vehicle &v : f.vehicles)
                v.speed = 5;
        }
    });
    QJsonObject v = evaluateRun(slow, in).vehicleItems.first().toObject();
    QCOMPARE(dimensionOf(v, "efficiency").value("score").toDouble(), 70.0);
    QCOMPARE(dimensionOf(v, "efficiency").value("weight").toInt(), 50);
    QCOMPARE(v.value("score").toDouble(), 85.0);

    const RunRecord crash = cleanRun([](QVector<SimulationFrame> &frames) {
        // The type is left at its default, which the expected total of 0 shows to count as a
        // collision.
        SimulationEvent collision;
        collision.primaryVehicleId = 7;
        frames.last().events << collision;
    });
    v = evaluateRun(crash, in).vehicleItems.first().toObject();
    // Efficiency stays at 100, and its weight alone would bring 50 points, so the total of 0 comes
    // from the collision rule and not from the weights.
    QCOMPARE(dimensionOf(v, "efficiency").value("score").toDouble(), 100.0);
    QCOMPARE(v.value("score").toDouble(), 0.0);
    QVERIFY(!v.value("passed").toBool());
}

// A run of the network's traffic alone is scored as one subject, and its
// events are listed with it.
void TestRunEvaluation::trafficWithoutVehiclesUnderTest()
{
    RunRecord record;
    SimulationEvent red;
    red.type = SimulationEvent::Type::RedLightViolation;
    red.primaryVehicleId = 1;
    for (qint64 t = 0; t <= 1000; t += 100) {
        // Neither vehicle has the ego role, so there is nothing under test, and the traffic is
        // judged as a whole.
        SimulationFrame f = frame(t, {vehicle(1, Role::Network, t / 10.0, 10), vehicle(2, Role::Network, 0, 0)});
        f.counts.entered[SimulationCounts::Motor] = 2;
        if (t == 1000) {
            f.events << red;
            f.counts.redLightViolations = 1;
        }
        record.take(f);
    }
    const RunEvaluation e = evaluateRun(record, input());
    QCOMPARE(e.vehicleItems.size(), 1);
    const QJsonObject traffic = e.vehicleItems.first().toObject();
    QCOMPARE(traffic.value("vehicleName").toString(), QStringLiteral("路网交通"));
    QCOMPARE(metricScore(traffic, "safety", "redLight"), 50.0);
    // Without an ego route there is no mission to complete, so the metric is marked as
    // unavailable.
    QVERIFY(!metricOf(traffic, "missionCompletion").value("available").toBool());
    QCOMPARE(e.eventItems.size(), 1);
    // The event carries the same id as the traffic item, which is how the two are matched.
    QCOMPARE(e.eventItems.first().toObject().value("egoId"), traffic.value("egoId"));
    QCOMPARE(e.summary.value("backgroundMotorVehicleCount").toDouble(), 2.0);
    QVERIFY(e.warning);
}

// The result's texts write a figure with its decimals, and a huge one
// (what a broken controller may send) in powers of ten, never with
// hundreds of digits.
void TestRunEvaluation::figuresStayShort_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("ordinary") << 3.456 << QStringLiteral("3.46");
    QTest::newRow("negative") << -12.0 << QStringLiteral("-12.00");
    QTest::newRow("largest double") << 1.7976931348623157e308 << QStringLiteral("1.798e+308");
    // The largest kind of figure still written out in full, with its two decimals.
    QTest::newRow("below a billion") << 999999999.0 << QStringLiteral("999999999.00");
    QTest::newRow("not a number") << std::nan("") << QStringLiteral("无效值");
    // Infinity gets the same text as a value that is not a number, and its sign is dropped.
    QTest::newRow("infinity") << -HUGE_VAL << QStringLiteral("无效值");
}

void TestRunEvaluation::figuresStayShort()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(runFigure(value), text);
}

QTEST_GUILESS_MAIN(TestRunEvaluation)
#include "tst_runevaluation.moc"
