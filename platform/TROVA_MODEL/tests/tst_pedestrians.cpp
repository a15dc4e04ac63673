/*
 * Runs whole simulations of a sample plaza and checks how its pedestrians walk, keep apart, obey
 * lamps, queue and mix with vehicles. A test takes a RoadNet from plaza(), edits its flows, paths,
 * regions or scenes, and then has simulate() build a SimulationNetwork from it and move that into
 * a Simulation. It steps the simulation and reads the running counts, the frame after a step, or
 * the pedestrian model itself. Several tests also check that enough walkers or vehicles went, so
 * that an empty run cannot pass.
 */
#include "PedestrianModel.h"
#include "PlazaFlow.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "Simulation.h"

#include <QElapsedTimer>
#include <QLineF>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace TROVA_MODEL;
using namespace TROVA_NET;

using NetChange = std::function<void(RoadNet &)>;
// Test rows carry these functions inside a QVariant, which needs the type declared to Qt's
// meta-type system. The macro has to stand at global scope, ahead of the first
// addColumn<NetChange>.
Q_DECLARE_METATYPE(NetChange)

namespace {

// Turns simulated seconds into calls of step(): 600 s become 6000 steps. It has to agree with the
// step length the simulation runs at, because simulate() sets only the seed.
constexpr int StepsPerSecond = 10;
// The plaza sample's crosswalk (region 4), its lamps and its path.
constexpr qint64 CrosswalkId = 4;
constexpr qint64 SouthboundLamp = 1;
constexpr qint64 NorthboundLamp = 2;

// Gives null, with the build's error as a warning, when no network can be built. Callers that
// dereference the result check it first or rely on a network known to build. Two scene tests
// expect the null: with the plaza's flow at 0 and no scene chosen there is nobody to simulate.
std::unique_ptr<Simulation> simulate(const RoadNet &net, quint64 seed = 1, qint64 sceneId = 0)
{
    SimulationNetwork network;
    QString error;
    if (!SimulationNetwork::build(net, network, &error, sceneId)) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    SimulationOptions options;
    options.seed = seed;
    // The built network moves into the simulation, so a caller may pass a temporary RoadNet, as
    // sameSeedSameWalk() does.
    return std::make_unique<Simulation>(std::move(network), options);
}

// The sample brings a pedestrian flow of its own, which tests silence with setPlazaFlow(net, 0)
// when only their own walkers may count. Vehicle flows are added just for a rate above 0.
RoadNet plaza(qreal vehiclesPerHour = 0)
{
    RoadNet net;
    RoadNetSamples::build(QStringLiteral("plaza"), net);
    if (vehiclesPerHour > 0)
        RoadNetSamples::addFlows(net, vehiclesPerHour);
    return net;
}

// Changes a region of the network through its update.
void changeRegion(RoadNet &net, qint64 id, const std::function<void(RoadPedestrianRegion &)> &change)
{
    // Works on a copy and hands it back, so the network changes only through updateRegion(). The
    // id must be one the network has, since the result of region() is dereferenced at once.
    RoadPedestrianRegion region = *net.pedestrians().region(id);
    change(region);
    // QVERIFY returns from this helper alone: a refused update marks the test as failed, but the
    // calling test runs on.
    QVERIFY(net.pedestrians().updateRegion(region));
}

// The crosswalk without lamps: pedestrians cross whenever no vehicle is
// too close, and vehicles give way to them.
void darkCrosswalk(RoadNet &net)
{
    changeRegion(net, CrosswalkId, [](RoadPedestrianRegion &r) { r.lamps.clear(); });
}

// How far a point lies outside a polygon (negative inside).
double clearance(const QPolygonF &polygon, QPointF p)
{
    // Takes the distance to the nearest edge and gives it a sign at the end. For a square from (0,
    // 0) to (2, 2), the point (3, 1) is nearest to (2, 1) on the right edge and gives 1, while the
    // centre (1, 1) gives -1.
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < polygon.size(); ++i) {
        // The modulo joins the last point to the first, so the closing edge is measured too.
        const QLineF edge(polygon[i], polygon[(i + 1) % polygon.size()]);
        const QPointF d = edge.p2() - edge.p1();
        // t is how far along the edge the point's foot falls. Clamping it to 0..1 keeps the foot
        // on the edge, so a point past a corner is measured to that corner and not to the edge's
        // endless line.
        const double t = std::clamp(QPointF::dotProduct(p - edge.p1(), d) / QPointF::dotProduct(d, d), 0.0, 1.0);
        best = std::min(best, QLineF(p, edge.p1() + t * d).length());
    }
    return polygon.containsPoint(p, Qt::OddEvenFill) ? -best : best;
}

// A path of its own over the plaza, from `from` through `via` to `to`.
qint64 addPath(RoadNet &net, const QVector<QPointF> &points)
{
    // The network gives the path its id, which callers need for flows, inserts and decision
    // ratios.
    RoadPedestrianPath path;
    for (const QPointF &point : points)
        path.points.append({0, point, 0.5});
    return net.pedestrians().addPath(path)->id;
}

// A type of the given radius and speed, whose walkers' time can be foretold as path length over
// speed.
qint64 addType(RoadNet &net, qreal radius, qreal speed)
{
    return net.pedestrians().addType({0, 1, QStringLiteral("Steady"), radius, 0, speed, 0, 70, 0})->id;
}

// Steps until the pedestrian of that id has left; the seconds it walked,
// or -1 when it is still there after `limit` seconds.
double secondsUntilGone(Simulation &simulation, qint64 id, double limit)
{
    // Time counts from this call, not from when the pedestrian entered. An id that is in no frame
    // counts as gone after the first step, so callers pass one they know has been taken in.
    const qint64 start = simulation.timeMs();
    while (simulation.timeMs() - start < limit * 1000) {
        simulation.step();
        const SimulationFrame frame = simulation.frame();
        const bool there = std::any_of(frame.pedestrians.cbegin(), frame.pedestrians.cend(),
                                       [id](const SimulationFrame::Pedestrian &p) { return p.id == id; });
        if (!there)
            return (simulation.timeMs() - start) / 1000.0;
    }
    // Lies below the lower bound that both callers check, so a walker that never arrives fails the
    // test there.
    return -1;
}

// Sums the straight pieces between neighbouring points; fewer than two points give 0.
double length(const QVector<QPointF> &points)
{
    double total = 0;
    for (int i = 1; i < points.size(); ++i)
        total += QLineF(points[i - 1], points[i]).length();
    return total;
}

// A lamp the frame does not list reads as Off. A check for green then fails on a missing lamp
// instead of passing unnoticed.
LampColour lampOf(const SimulationFrame &frame, qint64 id)
{
    for (const SimulationFrame::Lamp &lamp : frame.crosswalkLamps) {
        if (lamp.id == id)
            return lamp.colour;
    }
    return LampColour::Off;
}

} // namespace

// The slots share no state: each builds its own network and simulation, so one can be run alone.
// Qt Test calls a slot that has a _data twin once for every row the twin adds.
class TestPedestrians : public QObject
{
    Q_OBJECT

private slots:
    void thePlazaRuns();
    void walkersReachTheEndInTime_data();
    void walkersReachTheEndInTime();
    void walkersKeepTheirRadii_data();
    void walkersKeepTheirRadii();
    void noneStepsOntoTheCrosswalkAtRed_data();
    void noneStepsOntoTheCrosswalkAtRed();
    void noVehiclePassesAnOccupiedCrosswalk_data();
    void noVehiclePassesAnOccupiedCrosswalk();
    void aVehicleThatDoesNotStopIsCounted();
    void walkersQueueAtTheBoardingPlatform();
    void aScenesPedestriansWalkTheirRoutes();
    void anAreaRouteSendsItsCountOverItsDuration_data();
    void anAreaRouteSendsItsCountOverItsDuration();
    void anAreaRouteOfAMissingCompositionIsRefused();
    void anAreaRouteFarOffTheRegionsSendsNobody();
    void sameSeedSameWalk();
    void aRunCostsWhatItsWalkersDo_data();
    void aRunCostsWhatItsWalkersDo();
    void startAndDecisionPointsSendAndTurnWalkers_data();
    void startAndDecisionPointsSendAndTurnWalkers();
    void badInsertsAreRefused();
};

// Ten simulated minutes of the sample with vehicles added, checked through the totals and the last
// frame.
void TestPedestrians::thePlazaRuns()
{
    const auto simulation = simulate(plaza(400));
    QVERIFY(simulation);
    for (int i = 0; i < 600 * StepsPerSecond; ++i)
        simulation->step();
    const SimulationCounts &counts = simulation->counts();
    // The bounds lie 10 either side of 100 walkers, which is what 600 an hour make in 600 s.
    QVERIFY2(counts.pedestriansEntered >= 90 && counts.pedestriansEntered <= 110,
             qPrintable(QString::number(counts.pedestriansEntered)));
    // Up to 30 may still be on their way when the run stops.
    QVERIFY2(counts.pedestriansLeft >= counts.pedestriansEntered - 30,
             qPrintable(QString::number(counts.pedestriansLeft)));
    // Nobody is lost or counted twice: whoever entered has either left or is still walking.
    QCOMPARE(counts.pedestriansRunning, counts.pedestriansEntered - counts.pedestriansLeft);
    QCOMPARE(counts.crosswalkIntrusions, qint64(0));
    // Neither count can be negative, so a sum of 0 means that both are 0.
    QCOMPARE(counts.collisions + counts.redLightViolations, qint64(0));
    const SimulationFrame frame = simulation->frame();
    QCOMPARE(frame.pedestrians.size(), int(counts.pedestriansRunning));
    QCOMPARE(frame.pedestrianTypeNames, (QStringList{"Adult", "Child", "Elderly"}));
    QCOMPARE(frame.crosswalkLamps.size(), 2);
}

void TestPedestrians::startAndDecisionPointsSendAndTurnWalkers_data()
{
    // The ratios of the decision point for walking on and turning aside.
    QTest::addColumn<int>("onwards");
    QTest::addColumn<int>("aside");
    QTest::newRow("all turn") << 0 << 1;
    QTest::newRow("none turn") << 1 << 0;
    QTest::newRow("half turn") << 1 << 1;
}

// A start point's walkers set off onto the path from it; at the decision
// point on that path they walk on or turn aside by its ratios.
void TestPedestrians::startAndDecisionPointsSendAndTurnWalkers()
{
    QFETCH(int, onwards);
    QFETCH(int, aside);
    RoadNet net = plaza();
    // With the plaza's own flow silenced, every walker in the frames comes from the start point
    // below.
    setPlazaFlow(net, 0);
    RoadPedestrianNet &p = net.pedestrians();
    // Returns the node as the network stored it, with the id it was given, because paths and later
    // updates refer to nodes by id.
    const auto point = [&p](RoadPedestrianNodeKind kind, QPointF position) {
        RoadPedestrianNode node;
        node.kind = kind;
        node.position = position;
        return *p.addNode(node);
    };
    RoadPedestrianNode start = point(RoadPedestrianNodeKind::Start, {70, -55});
    RoadPedestrianNode decision = point(RoadPedestrianNodeKind::Decision, {100, -55});
    RoadPedestrianPath straight;
    // The middle point lies on the decision point at (100, -55), and the turning path starts from
    // the same spot, so walkers pass the place where they choose.
    straight.points = {{0, {70, -55}, 0.5}, {0, {100, -55}, 0.5}, {0, {170, -55}, 0.5}};
    straight.startNodeId = start.id;
    straight.endNodeId = point(RoadPedestrianNodeKind::End, {170, -55}).id;
    const int along = int(p.addPath(straight)->id);
    const int turning = int(addPath(net, {{100, -55}, {100, -20}}));
    start.generations = {{120, 24, 1}};
    QVERIFY(p.updateNodeSettings(start));
    // Ratios are kept by the path a walker arrives on. Walking on is listed as a branch back onto
    // that same path. The ratios name both paths by id, so the node can get them only once both
    // have been added.
    decision.decisions.insert(along, {{3600, {{along, onwards}, {turning, aside}}}});
    QVERIFY(p.updateNodeSettings(decision));
    const auto simulation = simulate(net);
    QVERIFY(simulation);
    QSet<qint64> turned;
    QSet<qint64> walkedOn;
    for (int i = 0; i < 240 * StepsPerSecond; ++i) {
        simulation->step();
        for (const SimulationFrame::Pedestrian &walker : simulation->frame().pedestrians) {
            // The straight path runs at y = -55 and the side path at x = 100. Someone beyond y =
            // -45 must have turned, and someone beyond x = 130 must have walked on. Sets of ids
            // count each walker once, however many frames show it.
            if (walker.position.y() > -45)
                turned.insert(walker.id);
            if (walker.position.x() > 130)
                walkedOn.insert(walker.id);
        }
    }
    QVERIFY2(turned.size() + walkedOn.size() >= 20, qPrintable(QString::number(turned.size() + walkedOn.size())));
    // A set is empty exactly when its ratio is 0, so the half-and-half row needs walkers in both.
    // The last check makes sure that nobody took both ways.
    QCOMPARE(turned.isEmpty(), aside == 0);
    QCOMPARE(walkedOn.isEmpty(), onwards == 0);
    QVERIFY(!turned.intersects(walkedOn));
}

void TestPedestrians::walkersReachTheEndInTime_data()
{
    // A walker's expected time is worked out from its row as length over speed: the straight row's
    // 100 m at 1.25 m/s make 80 s.
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<qreal>("speed");
    // Seconds it may wait beyond walking the path at its speed.
    QTest::addColumn<qreal>("waiting");
    // Along the plaza, clear of the crosswalk.
    QTest::newRow("straight") << QVector<QPointF>{{70, -55}, {170, -55}} << 1.25 << 0.0;
    // Its pieces are 30, 35 and 50 m long, so at 1 m/s it takes 115 s, less a little for the
    // corners.
    QTest::newRow("bends") << QVector<QPointF>{{70, -55}, {100, -55}, {100, -20}, {150, -20}} << 1.0 << 0.0;
    QTest::newRow("slow") << QVector<QPointF>{{160, -20}, {70, -20}} << 0.6 << 0.0;
    // Over the crosswalk onto the platform: at worst it waits a red time.
    QTest::newRow("over the crosswalk") << QVector<QPointF>{{130, -30}, {120, -11}, {120, 11}, {135, 30}} << 1.3
                                        << 45.0;
}

void TestPedestrians::walkersReachTheEndInTime()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(qreal, speed);
    QFETCH(qreal, waiting);
    RoadNet net = plaza();
    const qint64 path = addPath(net, points);
    const qint64 type = addType(net, 0.25, speed);
    // Boarding is switched off so that no queue at the path's end adds to the time measured.
    changeRegion(net, 3, [](RoadPedestrianRegion &r) { r.boarding = false; });
    const auto simulation = simulate(net);
    const qint64 id = simulation->insertPedestrian(path, type);
    QVERIFY(id);
    const double walking = length(points) / speed;
    // The limit lies 28 s beyond the latest time accepted, so a walker that is merely slow is
    // reported with its real time and not with -1. The straight row accepts 78 to 82 s and gives
    // up at 110 s.
    const double seconds = secondsUntilGone(*simulation, id, walking + waiting + 30);
    // Setting off takes about the relaxation time; corners are cut.
    QVERIFY2(seconds >= walking - 2 && seconds <= walking + waiting + 2,
             qPrintable(QStringLiteral("%1 s for %2 s of walking").arg(seconds).arg(walking)));
}

void TestPedestrians::walkersKeepTheirRadii_data()
{
    QTest::addColumn<NetChange>("change");
    QTest::addColumn<quint64>("seed");
    // An empty function stands for the network as it is.
    QTest::newRow("plaza") << NetChange() << quint64(1);
    QTest::newRow("crowded plaza") << NetChange([](RoadNet &net) { setPlazaFlow(net, 3000); }) << quint64(2);
    // Two crowds that meet head on, one of them past the fountain.
    QTest::newRow("counterflow") << NetChange([](RoadNet &net) {
        // The plaza's flow and the one added on the path back are both given 1500, so neither
        // crowd outweighs the other.
        setPlazaFlow(net, 1500);
        const qint64 back = addPath(net, {{135, -12}, {148.1, -25}, {148.1, -45}, {75, -52}});
        net.pedestrians().addFlow({0, QStringLiteral("Back"), back, 1, 1500, 0, 3600});
    }) << quint64(3);
}

void TestPedestrians::walkersKeepTheirRadii()
{
    QFETCH(NetChange, change);
    QFETCH(quint64, seed);
    RoadNet net = plaza(600);
    // Calling an empty std::function would throw, hence the test before the call.
    if (change)
        change(net);
    const auto simulation = simulate(net, seed);
    QVERIFY(simulation);
    // Refers to the live model, so each step's positions are read from it without building a
    // frame.
    const PedestrianModel &walkers = *simulation->pedestrians();
    // This is an index into the built network's regions, not a region id. The check for an
    // obstacle catches a change in their order.
    const PedestrianNetwork::Region &fountain = simulation->network().pedestrians.regions[1];
    QVERIFY(fountain.obstacle);
    double closest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 300 * StepsPerSecond; ++i) {
        simulation->step();
        const std::vector<int> &active = walkers.active();
        for (size_t a = 0; a < active.size(); ++a) {
            const QPointF p = walkers.position(active[a]);
            // The fountain must stay outside the walker's whole body and not just its centre: with
            // a radius of 0.25 m the centre has to keep 0.25 m from the outline. The 1e-9 allows
            // for rounding.
            QVERIFY(clearance(fountain.outline, p) > walkers.radius(active[a]) - 1e-9);
            // Starting after a visits each pair once and never sets a walker against itself.
            for (size_t b = a + 1; b < active.size(); ++b) {
                // The free space between two bodies: centres 0.6 m apart with radii of 0.25 m
                // leave 0.1 m, and a negative gap is an overlap.
                const double gap = QLineF(p, walkers.position(active[b])).length() - walkers.radius(active[a])
                                   - walkers.radius(active[b]);
                // std::min keeps closest when gap is not a number. The check below is written as a
                // negated greater-than so that such a gap fails as well.
                closest = std::min(closest, gap);
                // QVERIFY2 would format its message for each of the millions
                // of pairs, passed or not.
                if (!(gap > -1e-9))
                    QFAIL(qPrintable(QStringLiteral("%1 m too close at %2 s").arg(-gap).arg(i / 10.0)));
            }
        }
    }
    // They did come close: the crowd is dense enough to test.
    QVERIFY(closest < 0.1);
}

void TestPedestrians::noneStepsOntoTheCrosswalkAtRed_data()
{
    QTest::addColumn<bool>("northbound");
    QTest::addColumn<quint64>("seed");
    QTest::newRow("southbound") << false << quint64(1);
    QTest::newRow("northbound") << true << quint64(4);
}

void TestPedestrians::noneStepsOntoTheCrosswalkAtRed()
{
    QFETCH(bool, northbound);
    QFETCH(quint64, seed);
    RoadNet net = plaza(600);
    setPlazaFlow(net, 1200);
    if (northbound) {
        // Leads from y = 30 to y = -40, so northbound here means a falling y. The sample's own
        // flow crosses the other way and keeps running in this row.
        const qint64 back = addPath(net, {{130, 30}, {120, 11}, {120, -11}, {90, -40}});
        net.pedestrians().addFlow({0, QStringLiteral("Back"), back, 1, 1200, 0, 3600});
    }
    const auto simulation = simulate(net, seed);
    // Holds the crosswalk each pedestrian was on after the last step, 0 for none. Stepping onto it
    // shows as a change from 0 to an id, and a pedestrian not seen before reads as 0.
    QHash<qint64, qint64> crosswalkOf;
    SimulationFrame before = simulation->frame();
    int entries = 0;
    int waited = 0;
    for (int i = 0; i < 300 * StepsPerSecond; ++i) {
        simulation->step();
        const SimulationFrame after = simulation->frame();
        for (const SimulationFrame::Pedestrian &p : after.pedestrians) {
            waited += p.waiting;
            if (p.crosswalkId && !crosswalkOf.value(p.id)) {
                // The sign of the heading's sine tells the two ways apart: walking from (120, 11)
                // to (120, -11) gives a sine of -1 and so the northbound lamp.
                ++entries;
                // The lamp of its way as it decided, at the start of the step.
                const LampColour lamp = lampOf(before, std::sin(p.heading) < 0 ? NorthboundLamp : SouthboundLamp);
                QVERIFY2(lamp == LampColour::Green,
                         qPrintable(QStringLiteral("pedestrian %1 at %2 s").arg(p.id).arg(after.timeMs / 1000.0)));
            }
            // Stored when it is 0 too, so that someone who leaves the crosswalk and steps onto it
            // again is checked a second time.
            crosswalkOf.insert(p.id, p.crosswalkId);
        }
        // Has to follow the checks, which would otherwise see the lamps as they are after the
        // step.
        before = after;
    }
    // Guards against an empty success: people did cross, and some did have to wait at a lamp.
    QVERIFY(entries > 20);
    QVERIFY(waited > 0);
}

void TestPedestrians::noVehiclePassesAnOccupiedCrosswalk_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<qreal>("vehiclesPerHour");
    QTest::addColumn<qreal>("pedestriansPerHour");
    // The three rows test lamps, giving way alone, and giving way under many vehicles with few
    // walkers.
    QTest::newRow("signalled") << false << 900.0 << 900.0;
    QTest::newRow("without lamps") << true << 600.0 << 600.0;
    QTest::newRow("without lamps, heavy traffic") << true << 1500.0 << 200.0;
}

void TestPedestrians::noVehiclePassesAnOccupiedCrosswalk()
{
    QFETCH(bool, dark);
    QFETCH(qreal, vehiclesPerHour);
    QFETCH(qreal, pedestriansPerHour);
    RoadNet net = plaza(vehiclesPerHour);
    setPlazaFlow(net, pedestriansPerHour);
    if (dark)
        darkCrosswalk(net);
    const auto simulation = simulate(net);
    int occupied = 0;
    for (int i = 0; i < 600 * StepsPerSecond; ++i) {
        simulation->step();
        // Counts steps, not walkers: one step with five people on the crosswalk adds 1. The 0 is
        // the crosswalk's index in the model, whereas CrosswalkId is a region's id.
        occupied += simulation->pedestrians()->onCrosswalk(0) > 0;
    }
    const SimulationCounts &counts = simulation->counts();
    QCOMPARE(counts.crosswalkIntrusions, qint64(0));
    QCOMPARE(counts.collisions, qint64(0));
    // Both kinds of traffic went.
    const QString figures = QStringLiteral("occupied %1 steps, pedestrians %2 of %3, vehicles %4 of %5")
                                .arg(occupied)
                                .arg(counts.pedestriansLeft)
                                .arg(counts.pedestriansEntered)
                                .arg(counts.totalLeft())
                                .arg(counts.totalEntered());
    // The run lasts a sixth of an hour, so a twelfth of the hourly rate is half of what was due.
    // At 900 an hour 150 are due and more than 75 must have left.
    QVERIFY2(occupied > 100 && counts.pedestriansLeft > pedestriansPerHour / 12
                 && counts.totalLeft() > vehiclesPerHour / 12,
             qPrintable(figures));
}

// The count of intrusions is real: a vehicle that ignores the rules drives
// into pedestrians on the crosswalk.
void TestPedestrians::aVehicleThatDoesNotStopIsCounted()
{
    RoadNet net = plaza();
    darkCrosswalk(net);
    // plaza() adds no vehicle flows here, so the types an inserted vehicle needs have to be added
    // by hand.
    RoadNetSamples::addVehicleTypes(net);
    const qint64 lane = net.links().first()->lanes().first()->id();
    const auto simulation = simulate(net);
    const qint64 path = net.pedestrians().paths().first().id;
    // Pedestrians on the crosswalk, then a vehicle that does not stop.
    for (int i = 0; i < 8; ++i) {
        // Inserts come 15 steps, or 1.5 s, apart because a pedestrian is refused while someone
        // still stands at the path's start.
        simulation->insertPedestrian(path, 1);
        for (int k = 0; k < 15; ++k)
            simulation->step();
    }
    // The vehicle is held back until someone is on the crosswalk, so that it meets people there.
    while (simulation->pedestrians()->onCrosswalk(0) == 0)
        simulation->step();
    const qint64 vehicle = simulation->insertVehicle(lane, 90, 12, 1);
    // A refused vehicle has the id 0, which ends the check before disobeySignals() is asked about
    // it.
    QVERIFY(vehicle && simulation->disobeySignals(vehicle));
    for (int i = 0; i < 3 * StepsPerSecond; ++i)
        simulation->step();
    QVERIFY(simulation->counts().crosswalkIntrusions >= 1);
}

void TestPedestrians::walkersQueueAtTheBoardingPlatform()
{
    RoadNet net = plaza();
    setPlazaFlow(net, 1200);
    const auto simulation = simulate(net);
    int mostQueued = 0;
    for (int i = 0; i < 600 * StepsPerSecond; ++i) {
        simulation->step();
        const SimulationFrame frame = simulation->frame();
        // Keeps the longest queue of the whole run. The type is spelled out for std::max because
        // count_if returns a wider integer than int.
        mostQueued =
            std::max<int>(mostQueued, std::count_if(frame.pedestrians.cbegin(), frame.pedestrians.cend(),
                                                    [](const SimulationFrame::Pedestrian &p) { return p.queued; }));
    }
    // A crossing's crowd arrives together, and boards one after another.
    QVERIFY2(mostQueued >= 4, qPrintable(QString::number(mostQueued)));
    // At 1200 an hour about 200 set off in the 600 s, so more than 120 must have boarded: the
    // queue has to drain as well as form.
    QVERIFY2(simulation->counts().pedestriansLeft > 120,
             qPrintable(QString::number(simulation->counts().pedestriansLeft)));
}

void TestPedestrians::aScenesPedestriansWalkTheirRoutes()
{
    RoadNet net = plaza();
    RoadFragmentScene scene;
    scene.name = QStringLiteral("Late walker");
    RoadSceneRoute route;
    route.kind = RoadParticipantKind::Pedestrian;
    route.level = RoadRouteLevel::Trajectory;
    route.dispatchTimeSec = 5;
    RoadSceneWaypoint start;
    start.position = {70, -55};
    // 3.6 km/h is 1 m/s, so the 20 m take 20 s. The bounds of 19 and 22 s below leave room for
    // setting off.
    start.desiredSpeedKmh = 3.6;
    RoadSceneWaypoint end;
    end.position = {90, -55};
    route.waypoints = {start, end};
    route.path = {{70, -55}, {90, -55}};
    scene.routes = {route};
    const qint64 sceneId = net.sceneLibrary().addFragmentScene(scene)->id;
    setPlazaFlow(net, 0);
    const auto simulation = simulate(net, 1, sceneId);
    QVERIFY(simulation);
    // Fifty steps bring the clock to 5 s with nobody sent yet. The next step starts at the
    // dispatch time and sends the walker, which pins the dispatch to a single step.
    for (int i = 0; i < 5 * StepsPerSecond; ++i)
        simulation->step();
    QCOMPARE(simulation->counts().pedestriansEntered, qint64(0));
    simulation->step();
    QCOMPARE(simulation->counts().pedestriansEntered, qint64(1));
    const qint64 id = simulation->frame().pedestrians.first().id;
    const double seconds = secondsUntilGone(*simulation, id, 60);
    QVERIFY2(seconds > 19 && seconds < 22, qPrintable(QString::number(seconds)));
    // Without the scene nobody walks.
    QVERIFY(!simulate(net));
}

namespace {

// A scene's area route of that many walkers over that many seconds, across
// the plaza from its west to its east.
RoadScenePedestrianRoute acrossThePlaza(const RoadNet &net, int durationSec, int count)
{
    RoadScenePedestrianRoute route;
    route.name = QStringLiteral("Across the plaza");
    route.compositionId = net.pedestrians().compositions().first().id;
    route.durationSec = durationSec;
    route.pedestrianCount = count;
    // The waypoints are just the two ends, while the path also holds the bend at (120, -15) that
    // the walkers go round.
    route.waypoints = {{70, -55}, {170, -15}};
    route.path = {{70, -55}, {120, -15}, {170, -15}};
    return route;
}

} // namespace

void TestPedestrians::anAreaRouteSendsItsCountOverItsDuration_data()
{
    QTest::addColumn<int>("durationSec");
    QTest::addColumn<int>("count");
    QTest::newRow("one") << 10 << 1;
    QTest::newRow("a few") << 60 << 7;
    // More than one walker a second is due here, so some may have to wait for room at the start.
    QTest::newRow("a crowd") << 120 << 150;
}

// The walkers of a scene's area route set off over its duration, no more
// and no fewer than its count, along its way, and leave at its end.
void TestPedestrians::anAreaRouteSendsItsCountOverItsDuration()
{
    QFETCH(int, durationSec);
    QFETCH(int, count);
    RoadNet net = plaza();
    setPlazaFlow(net, 0);
    RoadFragmentScene scene;
    scene.name = QStringLiteral("Crowd");
    scene.pedestrianRoutes = {acrossThePlaza(net, durationSec, count)};
    const qint64 sceneId = net.sceneLibrary().addFragmentScene(scene)->id;
    const auto simulation = simulate(net, 3, sceneId);
    QVERIFY(simulation);
    // Step i sets off those due by i steps' time: the last of them by the
    // duration's end.
    qint64 atHalf = 0;
    for (int i = 0; i <= durationSec * StepsPerSecond; ++i) {
        simulation->step();
        // Walkers still waiting for room are counted too, since they were sent on time. With 150
        // walkers the check below accepts 74 to 76 at half time.
        if (i == durationSec * StepsPerSecond / 2)
            atHalf = simulation->counts().pedestriansEntered + simulation->counts().pedestriansWaiting;
        // On the plaza, never beyond it.
        for (const SimulationFrame::Pedestrian &p : simulation->frame().pedestrians)
            QVERIFY2(p.position.x() >= 60 && p.position.x() <= 180 && p.position.y() >= -60 && p.position.y() <= -9,
                     qPrintable(QStringLiteral("%1, %2").arg(p.position.x()).arg(p.position.y())));
    }
    const SimulationCounts &counts = simulation->counts();
    QCOMPARE(counts.pedestriansEntered + counts.pedestriansWaiting, qint64(count));
    // Spread evenly: about half by half time.
    QVERIFY2(std::abs(atHalf - count / 2.0) <= 1, qPrintable(QString::number(atHalf)));
    // Time for the last ones to walk the route of about 114 m. After it the waiting are counted no
    // more: all must have entered and left.
    for (int i = 0; i < 200 * StepsPerSecond; ++i)
        simulation->step();
    QCOMPARE(simulation->counts().pedestriansEntered, qint64(count));
    QCOMPARE(simulation->counts().pedestriansLeft, qint64(count));
    // Without the scene nobody walks.
    QVERIFY(!simulate(net));
}

// A route whose points lie 100 km off the regions, which the scene check
// flags, sends nobody; the route beside it walks as alone.
void TestPedestrians::anAreaRouteFarOffTheRegionsSendsNobody()
{
    RoadNet net = plaza();
    setPlazaFlow(net, 0);
    RoadFragmentScene scene;
    scene.name = QStringLiteral("Stray");
    RoadScenePedestrianRoute route = acrossThePlaza(net, 10, 5);
    RoadScenePedestrianRoute stray = route;
    // Distinct ids keep the two routes of the scene apart.
    stray.id = 2;
    stray.name = QStringLiteral("Far off");
    stray.waypoints = {{100070, -55}, {100170, -100015}};
    stray.path = stray.waypoints;
    route.id = 1;
    scene.pedestrianRoutes = {route, stray};
    const qint64 sceneId = net.sceneLibrary().addFragmentScene(scene)->id;
    const auto simulation = simulate(net, 3, sceneId);
    QVERIFY(simulation);
    // Runs for twice the route's 10 s, so a late walker from the stray route would still show. Any
    // such walker would be far beyond the bounds checked here.
    for (int i = 0; i <= 20 * StepsPerSecond; ++i) {
        simulation->step();
        for (const SimulationFrame::Pedestrian &p : simulation->frame().pedestrians)
            QVERIFY(p.position.x() <= 180 && p.position.y() >= -60);
    }
    // Only the five of the good route were sent; ten would mean that the stray one counted as
    // well.
    QCOMPARE(simulation->counts().pedestriansEntered + simulation->counts().pedestriansWaiting, qint64(5));
}

void TestPedestrians::anAreaRouteOfAMissingCompositionIsRefused()
{
    RoadNet net = plaza();
    RoadFragmentScene scene;
    scene.name = QStringLiteral("Lost crowd");
    RoadScenePedestrianRoute route;
    route.name = QStringLiteral("Nowhere");
    route.compositionId = 99;
    route.waypoints = {{70, -55}, {90, -55}};
    route.path = route.waypoints;
    scene.pedestrianRoutes = {route};
    const qint64 sceneId = net.sceneLibrary().addFragmentScene(scene)->id;
    // Builds the network directly, since simulate() only logs the error and the text is compared
    // here.
    SimulationNetwork network;
    QString error;
    QVERIFY(!SimulationNetwork::build(net, network, &error, sceneId));
    QCOMPARE(error, QStringLiteral("Pedestrian area route 1 (\"Nowhere\") sends pedestrian composition 99, which the "
                                   "network does not have or which has no pedestrian types."));
}

void TestPedestrians::aRunCostsWhatItsWalkersDo_data()
{
    QTest::addColumn<NetChange>("change");
    using Kind = RoadPedestrianRegionKind;
    const auto withRegion = [](Kind kind, const QVector<QPointF> &points, qreal width) {
        // Captures by value, because the function runs later in the test itself, when the
        // arguments given here are gone.
        return NetChange([=](RoadNet &net) {
            RoadPedestrianRegion region;
            region.name = QStringLiteral("Far");
            region.kind = kind;
            region.layerId = net.pedestrians().layers().first().id;
            region.points = points;
            region.width = width;
            QVERIFY(net.pedestrians().addRegion(region));
        });
    };
    QTest::newRow("plaza") << NetChange();
    QTest::newRow("9,000 km rectangle") << withRegion(Kind::Rectangle, {{-4.5e6, -4.5e6}, {4.5e6, 4.5e6}}, 0);
    QTest::newRow("region point at 2e7 m") << withRegion(Kind::Polygon, {{200, -60}, {2e7, -60}, {200, -100}}, 0);
    QTest::newRow("9,900 km crosswalk") << withRegion(Kind::Crosswalk, {{-5000, -4.95e6}, {-5000, 4.95e6}}, 4);
}

// What a step costs beyond its walkers, the grid that finds their
// neighbours, follows the walkers, not how far the regions reach.
void TestPedestrians::aRunCostsWhatItsWalkersDo()
{
    QFETCH(NetChange, change);
    RoadNet net = plaza();
    if (change)
        change(net);
    const auto simulation = simulate(net);
    QVERIFY(simulation);
    const PedestrianModel &walkers = *simulation->pedestrians();
    // The time is only logged, as it depends on the machine. What the test holds to is the number
    // of grid buckets.
    QElapsedTimer clock;
    clock.start();
    int most = 0;
    for (int i = 0; i < 60 * StepsPerSecond; ++i) {
        simulation->step();
        most = std::max(most, walkers.count());
        // Up to 16 walkers may have 64 buckets, and 100 walkers 400. A grid laid over the regions
        // would go far past that in the rows with regions thousands of kilometres long.
        QVERIFY2(walkers.gridBuckets() <= std::max(64, 4 * walkers.count()),
                 qPrintable(QStringLiteral("%1 buckets for %2 walkers").arg(walkers.gridBuckets()).arg(walkers.count())));
    }
    qInfo("60 simulated seconds with up to %d walkers: %lld ms", most, clock.elapsed());
    QVERIFY(most > 0);
}

void TestPedestrians::sameSeedSameWalk()
{
    // Each run gets a network built anew, and the two are stepped in turn, so state shared between
    // simulations would show as a difference too.
    const auto first = simulate(plaza(400), 7);
    const auto second = simulate(plaza(400), 7);
    for (int i = 0; i < 200 * StepsPerSecond; ++i) {
        first->step();
        second->step();
    }
    const SimulationFrame a = first->frame();
    const SimulationFrame b = second->frame();
    QCOMPARE(a.pedestrians.size(), b.pedestrians.size());
    for (int i = 0; i < a.pedestrians.size(); ++i) {
        QCOMPARE(a.pedestrians[i].id, b.pedestrians[i].id);
        QCOMPARE(a.pedestrians[i].position, b.pedestrians[i].position);
    }
}

void TestPedestrians::badInsertsAreRefused()
{
    const auto simulation = simulate(plaza());
    QString error;
    // A refused insert returns 0 and puts the reason into error.
    QCOMPARE(simulation->insertPedestrian(9, 1, 0, &error), qint64(0));
    QCOMPARE(error, QStringLiteral("There is no pedestrian path 9."));
    QCOMPARE(simulation->insertPedestrian(1, 9, 0, &error), qint64(0));
    QCOMPARE(error, QStringLiteral("There is no pedestrian type 9."));
    QCOMPARE(simulation->insertPedestrian(1, 1, qQNaN(), &error), qint64(0));
    QCOMPARE(error, QStringLiteral("A speed of nan m/s is not one a pedestrian can walk."));
    // This one must succeed, which also shows that the refused inserts left nobody at the start.
    // No step follows, so the pedestrian still stands there when the next is refused.
    QVERIFY(simulation->insertPedestrian(1, 1));
    QCOMPARE(simulation->insertPedestrian(1, 1, 0, &error), qint64(0));
    QCOMPARE(error, QStringLiteral("Someone stands at the start of pedestrian path 1."));
}

// Runs the tests without a GUI application. The moc output is included below because a class with
// Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestPedestrians)
#include "tst_pedestrians.moc"
