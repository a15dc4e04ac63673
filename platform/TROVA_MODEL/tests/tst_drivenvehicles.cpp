#include "DrivenVehicles.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "Simulation.h"
#include "SimulationRunner.h"

#include <QtTest>

#include <atomic>
#include <cmath>
#include <memory>

using namespace TROVA_MODEL;

Q_DECLARE_METATYPE(DrivenInput)

namespace {

constexpr double Step = 0.1;

DrivenInput keys(bool forward, bool back, bool left, bool right)
{
    DrivenInput input;
    input.kind = DrivenInput::Kind::Keys;
    input.forward = forward;
    input.back = back;
    input.left = left;
    input.right = right;
    return input;
}

// The straight sample's first lane (200 m along +x) without traffic, and a
// run of it whose driven vehicles the test adds.
struct Straight
{
    Straight()
    {
        TROVA_NET::RoadNetSamples::build(QStringLiteral("straight"), net);
        TROVA_NET::RoadNetSamples::addFlows(net, 0);
        line = net.links().first()->lanes().first()->centerLine();
        SimulationNetwork network;
        QString error;
        if (SimulationNetwork::build(net, network, &error))
            simulation = std::make_unique<Simulation>(std::move(network), SimulationOptions());
        simulation->setDrivenVehicles(driven);
    }

    QPointF at(double distance) const
    {
        const QPointF direction = (line.last() - line.first()) / QLineF(line.first(), line.last()).length();
        return line.first() + direction * distance;
    }

    const SimulationFrame::Vehicle *vehicle(const SimulationFrame &frame, qint64 id) const
    {
        for (const SimulationFrame::Vehicle &v : frame.vehicles) {
            if (v.id == id)
                return &v;
        }
        return nullptr;
    }

    TROVA_NET::RoadNet net;
    QVector<QPointF> line;
    std::shared_ptr<DrivenVehicles> driven = std::make_shared<DrivenVehicles>();
    std::unique_ptr<Simulation> simulation;
};

} // namespace

class TestDrivenVehicles : public QObject
{
    Q_OBJECT

private slots:
    void inputsMoveTheVehicle_data();
    void inputsMoveTheVehicle();
    void othersFollowADrivenVehicle();
    void runningIntoOneIsACollision();
    void drivenEgosAreCountedAsEntered();
    void heldVehicleStepsWithEachAnswer();
};

// 3 s of an input from 10 m/s heading along +x, within the small car's
// limits (33.3 m/s, 3 m/s² up, 6 m/s² down).
void TestDrivenVehicles::inputsMoveTheVehicle_data()
{
    QTest::addColumn<DrivenInput>("input");
    QTest::addColumn<double>("speed");
    QTest::addColumn<int>("turn");
    QTest::newRow("throttle") << keys(true, false, false, false) << 19.0 << 0;
    QTest::newRow("throttle, steering right") << keys(true, false, false, true) << 19.0 << 1;
    QTest::newRow("brake, steering left") << keys(false, true, true, false) << 0.0 << -1;
    QTest::newRow("no keys: rolls out") << keys(false, false, false, false) << 9.1 << 0;
    QTest::newRow("no control: brakes") << DrivenInput() << 0.0 << 0;
    DrivenInput velocity;
    velocity.kind = DrivenInput::Kind::WorldVelocity;
    velocity.velocity = QPointF(0, 100);
    QTest::newRow("world velocity beyond the top speed") << velocity << 100 / 3.6 * 1.2 << 1;
    DrivenInput body;
    body.kind = DrivenInput::Kind::BodyAcceleration;
    body.longitudinal = 20;
    body.lateral = -1;
    QTest::newRow("body acceleration, capped") << body << 19.0 << -1;
}

void TestDrivenVehicles::inputsMoveTheVehicle()
{
    QFETCH(DrivenInput, input);
    QFETCH(double, speed);
    QFETCH(int, turn);
    DrivenVehicleState v;
    v.spec.maxSpeed = 120 / 3.6;
    v.velocity = QPointF(10, 0);
    v.input = input;
    v.input.tag = 7;
    for (int i = 0; i < 30; ++i)
        moveDriven(v, Step);
    const double actual = std::hypot(v.velocity.x(), v.velocity.y());
    if (input.kind == DrivenInput::Kind::WorldVelocity)
        QVERIFY(qAbs(actual - v.spec.maxSpeed) < 1e-9 || actual < v.spec.maxSpeed);
    else
        QVERIFY2(qAbs(actual - speed) < 0.05, qPrintable(QString::number(actual)));
    QCOMPARE(v.spec.heading > 1e-6 ? 1 : v.spec.heading < -1e-6 ? -1 : 0, turn);
    QCOMPARE(v.appliedTag, quint64(7));
}

// A vehicle of the run stops behind a driven vehicle standing on its lane,
// without touching it.
void TestDrivenVehicles::othersFollowADrivenVehicle()
{
    Straight s;
    QVERIFY(s.simulation);
    DrivenVehicleSpec spec;
    spec.position = s.at(120);
    const qint64 ego = s.driven->add(spec);
    QString error;
    const qint64 follower = s.simulation->insertVehicle(s.net.links().first()->lanes().first()->id(), 20, 15, 1, &error);
    QVERIFY2(follower, qPrintable(error));
    for (int i = 0; i < 300; ++i)
        s.simulation->step();
    const SimulationFrame frame = s.simulation->frame();
    const SimulationFrame::Vehicle *stopped = s.vehicle(frame, follower);
    QVERIFY(stopped);
    QVERIFY(s.vehicle(frame, ego)->driven);
    QVERIFY(stopped->speed < 0.1);
    const double gap = QLineF(stopped->position, s.at(120)).length() - (stopped->length + spec.length) / 2;
    QVERIFY2(gap > 0.5 && gap < 10, qPrintable(QString::number(gap)));
    QCOMPARE(frame.counts.collisions, 0);
}

// A driven vehicle put where a vehicle of the run drives collides with it:
// reported once while they overlap, with both.
void TestDrivenVehicles::runningIntoOneIsACollision()
{
    Straight s;
    QVERIFY(s.simulation);
    const qint64 standing = s.simulation->insertVehicle(s.net.links().first()->lanes().first()->id(), 100, 10, 1);
    DrivenVehicleSpec spec;
    spec.position = s.at(98);
    const qint64 ego = s.driven->add(spec);
    for (int i = 0; i < 50; ++i)
        s.simulation->step();
    const QVector<SimulationEvent> events = s.simulation->events();
    int collisions = 0;
    for (const SimulationEvent &e : events) {
        if (e.type != SimulationEvent::Type::Collision)
            continue;
        ++collisions;
        QCOMPARE(e.primaryVehicleId, standing);
        QCOMPARE(e.secondaryVehicleId, ego);
    }
    QCOMPARE(collisions, 1);
    // Removed, it is off the road from the next step on.
    s.driven->remove(ego);
    s.simulation->step();
    QVERIFY(!s.vehicle(s.simulation->frame(), ego));
}

// A driven vehicle is a vehicle under test of the run: the frame counts it
// among the egos that entered, once, and still after it has left, as it
// counts it among those running while it drives.
void TestDrivenVehicles::drivenEgosAreCountedAsEntered()
{
    Straight s;
    QVERIFY(s.simulation);
    DrivenVehicleSpec spec;
    spec.position = s.at(50);
    const qint64 first = s.driven->add(spec);
    for (int i = 0; i < 3; ++i)
        s.simulation->step();
    QCOMPARE(s.simulation->frame().sceneEgoEntered, qint64(1));
    spec.position = s.at(150);
    s.driven->add(spec);
    s.simulation->step();
    QCOMPARE(s.simulation->frame().sceneEgoEntered, qint64(2));
    s.driven->remove(first);
    s.simulation->step();
    QCOMPARE(s.simulation->frame().sceneEgoEntered, qint64(2));
}

// A held vehicle placed before the run stands in its first frame, and the
// run takes no step before the vehicle's controller answered the last
// frame: each answer lets one step go and shows applied in it, a refused
// answer lets it go with the last input kept, and a vehicle let go no
// longer holds the run. The run books no wait of its own: the host books
// a controller's late answers, as it measures them.
void TestDrivenVehicles::heldVehicleStepsWithEachAnswer()
{
    Straight s;
    QVERIFY(s.simulation);
    DrivenVehicleSpec spec;
    spec.position = s.at(50);
    const qint64 id = s.driven->add(spec);
    s.driven->hold(id, true);
    std::atomic<int> published{0};
    std::atomic<qint64> firstPublished{-1};
    s.driven->setFrameListener([&](const std::shared_ptr<const SimulationFrame> &frame) {
        qint64 none = -1;
        firstPublished.compare_exchange_strong(none, frame->steps);
        if (s.vehicle(*frame, id))
            ++published;
    });
    // A thousand times real time: without the hold it would race ahead.
    SimulationRunner runner(std::move(s.simulation), 1000);
    const auto steps = [&runner] { return runner.latestFrame()->steps; };
    QTRY_VERIFY(published > 0);
    QTest::qWait(100);
    QCOMPARE(steps(), qint64(0));
    QCOMPARE(firstPublished.load(), qint64(0));
    DrivenInput input;
    input.kind = DrivenInput::Kind::WorldVelocity;
    // Speeds asked for 0.2 m/s apart (within 3 m/s² a step), the fourth
    // refused; the fifth is reached as far as 3 m/s² allow.
    const double reached[] = {0.2, 0.4, 0.6, 0.6, 0.9};
    for (int i = 0; i < 5; ++i) {
        const qint64 frame = i;
        input.velocity = QPointF(0.2 * (i + 1), 0);
        s.driven->answer(id, frame, i == 3 ? nullptr : &input);
        QTRY_COMPARE(steps(), frame + 1);
        const SimulationFrame::Vehicle *v = s.vehicle(*runner.latestFrame(), id);
        QVERIFY(v);
        QVERIFY2(qAbs(v->speed - reached[i]) < 1e-9, qPrintable(QString::number(v->speed)));
    }
    QTest::qWait(100);
    QCOMPARE(steps(), qint64(5));
    s.driven->hold(id, false);
    QTRY_VERIFY(steps() > 50);
    runner.stop();
    QVERIFY(s.driven->waits().empty());
    s.driven->noteWait(id, 250);
    s.driven->noteWait(id, 400);
    const std::vector<DrivenWaits> waits = s.driven->waits();
    QCOMPARE(int(waits.size()), 1);
    QCOMPARE(waits.front().vehicleId, id);
    QCOMPARE(waits.front().steps, 2);
    QCOMPARE(waits.front().totalMs, 650.0);
    QCOMPARE(waits.front().longestMs, 400.0);
}

QTEST_GUILESS_MAIN(TestDrivenVehicles)
#include "tst_drivenvehicles.moc"
