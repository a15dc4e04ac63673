/*
 * Checks the pedestrian part of a RoadNet: which changes it refuses and with what message, which
 * faults only check() finds, and how ids, flows and outlines come about. The two tables of faults
 * hold their changes as functions, and each row is run on a newly built plaza sample. A refused
 * change must fail and leave a network equal to another new plaza, while a fault for the check
 * must be accepted first and make check() fail afterwards. The expected messages and ids rest on
 * what the sample already holds.
 */
#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "RoadPedestrianNet.h"

#include <QtTest>

#include <functional>

using namespace TROVA_NET;

using PedestrianChange = std::function<bool(RoadPedestrianNet &, QString *)>;
// Qt Test keeps the values of a data table as meta types, so every type used as a column that Qt
// does not know itself has to be declared, outside any namespace.
Q_DECLARE_METATYPE(PedestrianChange)
Q_DECLARE_METATYPE(QVector<TROVA_NET::RoadPedestrianGeneration>)
Q_DECLARE_METATYPE(QVector<TROVA_NET::RoadPedestrianDistribution>)
Q_DECLARE_METATYPE(QVector<QVector<qreal>>)

namespace {

// The plaza: layer 1, regions 1 (the plaza), 2 (the fountain), 3 (the
// platform) and 4 (the crosswalk, lamps 1 and 2), path 1 of points 1 to 5,
// types 1 to 3, composition 1, flow 1; signal phases 1 and 2.
RoadNet plaza()
{
    // Built anew and returned by value, so a test can change its network and still compare it with
    // an untouched one.
    RoadNet net;
    RoadNetSamples::build(QStringLiteral("plaza"), net);
    return net;
}

// Leaves the id unset, so the network gives the next one, which is 5 in the plaza. The layer is
// the plaza's only one, and the width of 3 m counts for kinds drawn from a line, such as a
// crosswalk.
RoadPedestrianRegion region(RoadPedestrianRegionKind kind, const QVector<QPointF> &points)
{
    RoadPedestrianRegion r;
    r.kind = kind;
    r.layerId = 1;
    r.points = points;
    r.width = 3;
    return r;
}

// Carries no id and no settings. Callers read the id from what addNode() returns and hand in the
// settings later through updateNodeSettings().
RoadPedestrianNode point(RoadPedestrianNodeKind kind, QPointF position)
{
    RoadPedestrianNode node;
    node.kind = kind;
    node.position = position;
    return node;
}

// updateRegion() takes a whole region, so the edit is made on a copy and all the rest stays as it
// was. The id must exist, since the pointer is followed without a check.
RoadPedestrianRegion changed(const RoadPedestrianNet &net, qint64 id,
                             const std::function<void(RoadPedestrianRegion &)> &edit)
{
    RoadPedestrianRegion r = *net.region(id);
    edit(r);
    return r;
}

} // namespace

// What the pedestrian network refuses as it is changed, and what its check
// finds; refused changes leave it as it was.
class TestRoadPedestrians : public QObject
{
    Q_OBJECT

private slots:
    // Fills the table before refusedChanges() runs, which then happens once per row; the other two
    // pairs work alike.
    void refusedChanges_data();
    void refusedChanges();
    void checkFinds_data();
    void checkFinds();
    void startPointFlows_data();
    void startPointFlows();
    void idsOfLampsAndPoints();
    void outlines();
};

void TestRoadPedestrians::refusedChanges_data()
{
    using Kind = RoadPedestrianRegionKind;
    QTest::addColumn<PedestrianChange>("change");
    QTest::addColumn<QString>("error");
    // The parameter type turns every lambda into a PedestrianChange. Each lambda has a type of its
    // own, and a row's value must have the type its column was declared with.
    const auto row = [](const char *name, PedestrianChange change, const char *error) {
        QTest::newRow(name) << change << QString::fromUtf8(error);
    };
    // The message names region 5, the id the region would have been given, as the plaza has
    // regions 1 to 4.
    row("region on an unknown layer", [](RoadPedestrianNet &p, QString *e) {
        RoadPedestrianRegion r = region(Kind::Polygon, {{0, 0}, {1, 0}, {1, 1}});
        r.layerId = 7;
        return p.addRegion(r, e) != nullptr;
    }, "Pedestrian region 5 lies on the unknown layer 7.");
    // Some kinds need an exact number of points and others a least number, and the message says
    // which.
    row("triangle of four points", [](RoadPedestrianNet &p, QString *e) {
        return p.addRegion(region(Kind::Triangle, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}), e) != nullptr;
    }, "Pedestrian region 5 is of the kind triangle with 4 points; that kind has 3.");
    row("polygon of two points", [](RoadPedestrianNet &p, QString *e) {
        return p.addRegion(region(Kind::Polygon, {{0, 0}, {1, 0}}), e) != nullptr;
    }, "Pedestrian region 5 is of the kind polygon with 2 points; that kind has at least 3.");
    // region() sets no layer for the stair to lead to, so it is still 0, which names no layer.
    row("stair to an unknown layer", [](RoadPedestrianNet &p, QString *e) {
        return p.addRegion(region(Kind::Stair, {{0, 0}, {5, 0}}), e) != nullptr;
    }, "Pedestrian region 5 leads to the unknown layer 0.");
    row("lamps on a rectangle", [](RoadPedestrianNet &p, QString *e) {
        RoadPedestrianRegion r = region(Kind::Rectangle, {{0, 0}, {5, 5}});
        r.lamps = {{0, QString(), true, 1}};
        return p.addRegion(r, e) != nullptr;
    }, "Pedestrian region 5 has signal lamps, which only a crosswalk has.");
    // Both lamps have false for the direction; the differing last values do not keep them apart.
    row("two lamps one way", [](RoadPedestrianNet &p, QString *e) {
        RoadPedestrianRegion r = region(Kind::Crosswalk, {{0, 0}, {5, 0}});
        r.lamps = {{0, QString(), false, 1}, {0, QString(), false, 2}};
        return p.addRegion(r, e) != nullptr;
    }, "Pedestrian region 5 has two lamps for one direction.");
    // An id other than 0 is a request for that id, and 2 belongs to a lamp of the plaza's
    // crosswalk.
    row("a lamp id in use", [](RoadPedestrianNet &p, QString *e) {
        RoadPedestrianRegion r = region(Kind::Crosswalk, {{0, 0}, {5, 0}});
        r.lamps = {{2, QString(), true, 1}};
        return p.addRegion(r, e) != nullptr;
    }, "The crosswalk lamp id 2 is already in use.");
    row("an obstacle crosswalk", [](RoadPedestrianNet &p, QString *e) {
        RoadPedestrianRegion r = region(Kind::Crosswalk, {{0, 0}, {5, 0}});
        r.obstacle = true;
        return p.addRegion(r, e) != nullptr;
    }, "Pedestrian region 5 is of the kind crosswalk, which cannot be an obstacle.");
    // An update may change a region's other values but not its kind.
    row("a region of another kind", [](RoadPedestrianNet &p, QString *e) {
        return p.updateRegion(changed(p, 1, [](RoadPedestrianRegion &r) { r.kind = Kind::Ellipse; }), e) != nullptr;
    }, "Pedestrian region 1 is of the kind rectangle; it cannot change to ellipse.");
    // The region itself is sound, so only the id can be at fault: updating does not add what is
    // not there.
    row("an unknown region", [](RoadPedestrianNet &p, QString *e) {
        RoadPedestrianRegion r = region(Kind::Polygon, {{0, 0}, {1, 0}, {1, 1}});
        r.id = 9;
        return p.updateRegion(r, e) != nullptr;
    }, "There is no pedestrian region 9.");
    // Points are numbered across paths: 3 is a point of path 1. The second point has 0 and would
    // be given an id.
    row("a path point id in use", [](RoadPedestrianNet &p, QString *e) {
        return p.addPath({0, QString(), false, {{3, {0, 0}, 0.5}, {0, {5, 0}, 0.5}}}, e) != nullptr;
    }, "The pedestrian path point id 3 is already in use.");
    row("a path of one point", [](RoadPedestrianNet &p, QString *e) {
        return p.addPath({0, QString(), false, {{0, {0, 0}, 0.5}}}, e) != nullptr;
    }, "Pedestrian path 2 has 1 points; a path has at least two.");
    row("a type twice in a composition", [](RoadPedestrianNet &p, QString *e) {
        return p.addComposition({0, QString(), {{2, 1}, {2, 3}}}, e) != nullptr;
    }, "Pedestrian composition 2 names pedestrian type 2 twice.");
    row("an unknown type", [](RoadPedestrianNet &p, QString *e) {
        return p.addComposition({0, QString(), {{5, 1}}}, e) != nullptr;
    }, "Pedestrian composition 2 names the unknown pedestrian type 5.");
    // Path 1 exists, so the composition 4 named after it is the only fault.
    row("a flow of an unknown composition", [](RoadPedestrianNet &p, QString *e) {
        return p.addFlow({0, QString(), 1, 4, 100, 0, 60}, e) != nullptr;
    }, "Pedestrian flow 2 sends the unknown pedestrian composition 4.");
    // In this row and the next two, something still in use cannot be removed, and the message
    // names a user of it.
    row("removing a layer with regions", [](RoadPedestrianNet &p, QString *e) { return p.removeLayer(1, e); },
        "Pedestrian region 1 lies on pedestrian layer 1.");
    row("removing a path a flow walks", [](RoadPedestrianNet &p, QString *e) { return p.removePath(1, e); },
        "Pedestrian flow 1 walks pedestrian path 1.");
    row("removing a composition a flow sends", [](RoadPedestrianNet &p, QString *e) {
        return p.removeComposition(1, e);
    }, "Pedestrian flow 1 sends pedestrian composition 1.");
    row("a layer of no finite height", [](RoadPedestrianNet &p, QString *e) {
        return p.updateLayer({1, QString(), qInf(), true, false}, e) != nullptr;
    }, "Pedestrian layer 1 has a height that is not a finite number.");
    // Adding the point succeeds; only the path is refused, because its start is an end point. The
    // end 0 in the message is not the fault, since paths that join no points are accepted
    // elsewhere in these tests.
    row("a path from an end point", [](RoadPedestrianNet &p, QString *e) {
        const qint64 end = p.addNode(point(RoadPedestrianNodeKind::End, {0, 0}))->id;
        RoadPedestrianPath path{0, QString(), false, {{0, {0, 0}, 0.5}, {0, {5, 0}, 0.5}}};
        path.startNodeId = end;
        return p.addPath(path, e) != nullptr;
    }, "Pedestrian path 2 joins no start point 1 or no end point 0.");
    // The point is added first without settings. They are then made on a copy of it and handed in
    // as a whole, and that second step is the one refused.
    row("settings of an unknown composition", [](RoadPedestrianNet &p, QString *e) {
        RoadPedestrianNode node = *p.addNode(point(RoadPedestrianNodeKind::Start, {0, 0}));
        node.generations = {{60, 10, 9}};
        return p.updateNodeSettings(node, e) != nullptr;
    }, "Pedestrian point 1 sends the unknown pedestrian composition 9.");
    // Path 1 exists, so the refusal has to come from the second entry: each path of a decision is
    // looked up, not only the first.
    row("settings naming an unknown path", [](RoadPedestrianNet &p, QString *e) {
        RoadPedestrianNode node = *p.addNode(point(RoadPedestrianNodeKind::Decision, {0, 0}));
        node.decisions.insert(1, {{60, {{1, 1}, {8, 2}}}});
        return p.updateNodeSettings(node, e) != nullptr;
    }, "Pedestrian point 1 names the unknown pedestrian path 8.");
    // Even an empty list of decisions is refused on a point that is not a decision point.
    row("a start point that decides", [](RoadPedestrianNet &p, QString *e) {
        RoadPedestrianNode node = *p.addNode(point(RoadPedestrianNodeKind::Start, {0, 0}));
        node.decisions.insert(1, {});
        return p.updateNodeSettings(node, e) != nullptr;
    }, "Pedestrian point 1 is no decision point.");
}

void TestRoadPedestrians::refusedChanges()
{
    QFETCH(PedestrianChange, change);
    QFETCH(QString, error);
    RoadNet net = plaza();
    QString actual;
    // The function reports success as true, so a refusal is a false result together with a
    // message.
    QVERIFY(!change(net.pedestrians(), &actual));
    QCOMPARE(actual, error);
    // A point a refused change needed is all it leaves.
    for (const RoadPedestrianNode &node : net.pedestrians().nodes())
        QVERIFY(net.pedestrians().removeNode(node.id));
    // Anything a refused change had half made would leave a difference from a newly built plaza.
    QVERIFY(net == plaza());
}

// A start point's intervals become flows onto its paths: by the
// distribution intervals they overlap, the last one holding on, or equally
// onto the paths that start at it without any.
void TestRoadPedestrians::startPointFlows_data()
{
    using Generations = QVector<RoadPedestrianGeneration>;
    using Distributions = QVector<RoadPedestrianDistribution>;
    using Flows = QVector<QVector<qreal>>;
    // A generation gives seconds, pedestrians and composition; a distribution gives seconds and
    // then pairs of path and ratio. Paths 2 and 3 are the ones the test adds at the start point,
    // and path 1 is the plaza's.
    QTest::addColumn<Generations>("generations");
    QTest::addColumn<Distributions>("distributions");
    // Each flow: path, pedestrians an hour, start, end.
    QTest::addColumn<Flows>("flows");
    // 100 pedestrians in 600 s are 600 an hour, halved between the two paths that start at the
    // point.
    QTest::newRow("no distribution: the paths from the point") << Generations{{600, 100, 1}} << Distributions{}
                                                                << Flows{{2, 300, 0, 600}, {3, 300, 0, 600}};
    // 400 an hour shared 3 to 1 gives 300 and 100.
    QTest::newRow("shares within one interval") << Generations{{3600, 400, 1}} << Distributions{{3600, {{2, 3}, {3, 1}}}}
                                                << Flows{{2, 300, 0, 3600}, {3, 100, 0, 3600}};
    // The generations follow one another: 0 to 100 s, 100 to 300 s and 300 to 400 s. 10
    // pedestrians in 100 s are 360 an hour, on path 2 until 50 s and then on path 3. The second
    // distribution would end at 60 s but, being the last, stays in force. The middle generation
    // sends nobody and makes no flow, and the last sends 20 in 100 s, or 720 an hour.
    QTest::newRow("the last distribution holds on")
        << Generations{{100, 10, 1}, {200, 0, 1}, {100, 20, 1}} << Distributions{{50, {{2, 1}}}, {10, {{3, 1}}}}
        << Flows{{2, 360, 0, 50}, {3, 360, 50, 100}, {3, 720, 300, 400}};
    // 6 pedestrians in 60 s are 360 an hour, and all of them take path 1. A distribution may name
    // a path that does not start at the point.
    QTest::newRow("a path of ratio 0 gets none") << Generations{{60, 6, 1}} << Distributions{{60, {{2, 0}, {1, 5}}}}
                                                 << Flows{{1, 360, 0, 60}};
}

void TestRoadPedestrians::startPointFlows()
{
    QFETCH(QVector<RoadPedestrianGeneration>, generations);
    QFETCH(QVector<RoadPedestrianDistribution>, distributions);
    QFETCH(QVector<QVector<qreal>>, flows);
    RoadNet net = plaza();
    RoadPedestrianNet &p = net.pedestrians();
    // A copy, so that the settings can be filled in further down and handed back together.
    RoadPedestrianNode start = *p.addNode(point(RoadPedestrianNodeKind::Start, {0, 0}));
    const qint64 end = p.addNode(point(RoadPedestrianNodeKind::End, {9, 0}))->id;
    // The paths get the ids 2 and 3, as the rows expect. They join the same two points and differ
    // only in where they end.
    for (int i = 0; i < 2; ++i) {
        RoadPedestrianPath path{0, QString(), false, {{0, {0, 0}, 0.5}, {0, {9, qreal(i)}, 0.5}}};
        path.startNodeId = start.id;
        path.endNodeId = end;
        QVERIFY(p.addPath(path));
    }
    // The settings come after the paths, since updateNodeSettings() refuses a path id that does
    // not exist yet.
    start.generations = generations;
    start.distributions = distributions;
    QString error;
    QVERIFY2(p.updateNodeSettings(start, &error), qPrintable(error));
    QVERIFY2(net.check(&error), qPrintable(error));
    QVector<QVector<qreal>> made;
    for (const RoadPedestrianFlow &flow : p.configuredFlows()) {
        QCOMPARE(flow.compositionId, 1);
        // The plaza's own flow has id 1. The flows made from the settings must not take that id,
        // and flow 1 is not among them.
        QVERIFY(flow.id > 1);
        made.append({qreal(flow.pathId), flow.pedestriansPerHour, flow.startTime, flow.endTime});
    }
    QCOMPARE(made, flows);
}

void TestRoadPedestrians::checkFinds_data()
{
    QTest::addColumn<PedestrianChange>("change");
    QTest::addColumn<QString>("error");
    // Captures by value, because the function is kept in the table and called long after this one
    // has returned. The pointer from updateRegion() becomes the bool result: null means refused.
    const auto update = [](qint64 id, std::function<void(RoadPedestrianRegion &)> edit) {
        return PedestrianChange(
            [id, edit](RoadPedestrianNet &p, QString *) { return p.updateRegion(changed(p, id, edit)); });
    };
    // The plaza has the signal phases 1 and 2. The update accepts phase 8, and the network's check
    // is what finds it unknown.
    QTest::newRow("a lamp of an unknown phase")
        << update(4, [](RoadPedestrianRegion &r) { r.lamps[0].phaseId = 8; })
        << "Crosswalk lamp 1 follows the unknown signal phase 8.";
    QTest::newRow("a speed factor of 0") << update(1, [](RoadPedestrianRegion &r) { r.speedFactor = 0; })
                                         << "Pedestrian region 1 has a speed factor of 0; it must be finite and above 0.";
    // Zero is the limit and is itself excluded, for the width as for the speed factor.
    QTest::newRow("a crosswalk of no width") << update(4, [](RoadPedestrianRegion &r) { r.width = 0; })
                                             << "Pedestrian region 4 has a width of 0 m; it must be finite and above 0.";
    QTest::newRow("a point at infinity") << update(3, [](RoadPedestrianRegion &r) { r.points[0].setX(qInf()); })
                                         << "Pedestrian region 3 has a point that is not a finite number.";
    // The last two numbers are start and end: from 600 to 60. addFlow() accepts them, so the order
    // of times is left to the check.
    QTest::newRow("a flow that ends before it starts")
        << PedestrianChange([](RoadPedestrianNet &p, QString *e) {
               return p.addFlow({0, QString(), 1, 1, 100, 600, 60}, e);
           })
        << "Pedestrian flow 2 ends before it starts.";
    // Only the interval is changed; the window from 1 s to 3600 s in the message is what new
    // settings hold. The function returns true itself, as there is no refusal to pass on.
    QTest::newRow("a heat map recorded every 0 s") << PedestrianChange([](RoadPedestrianNet &p, QString *) {
        RoadPedestrianHeatmapSettings settings;
        settings.dataIntervalTime = 0;
        p.setHeatmapSettings(settings);
        return true;
    }) << "The pedestrian heat maps record from 1 s to 3600 s every 0 s; a window must not start below 0 or end "
          "before it starts, and the interval must be above 0.";
}

void TestRoadPedestrians::checkFinds()
{
    QFETCH(PedestrianChange, change);
    QFETCH(QString, error);
    RoadNet net = plaza();
    // The sample has to pass first; otherwise the fault found below might not come from the
    // change.
    QVERIFY(net.check());
    // The change must be accepted, or the row would belong in the other table. No message is
    // wanted, so null is passed for it.
    QVERIFY(change(net.pedestrians(), nullptr));
    QString actual;
    QVERIFY(!net.check(&actual));
    QCOMPARE(actual, error);
}

void TestRoadPedestrians::idsOfLampsAndPoints()
{
    RoadNet net = plaza();
    RoadPedestrianNet &p = net.pedestrians();
    RoadPedestrianRegion crosswalk = region(RoadPedestrianRegionKind::Crosswalk, {{0, 0}, {6, 0}});
    // Given with the reverse direction first. The network stores the positive one first and
    // numbers them in that order: "on" gets 3 and "back" 4, following the plaza's lamps 1 and 2.
    crosswalk.lamps = {{0, QStringLiteral("back"), false, 2}, {0, QStringLiteral("on"), true, 0}};
    const RoadPedestrianRegion *added = p.addRegion(crosswalk);
    QVERIFY(added);
    QCOMPARE(added->lamps.size(), 2);
    QVERIFY(added->lamps[0].positive && added->lamps[0].name == QLatin1String("on"));
    QCOMPARE(added->lamps[0].id, qint64(3));
    QCOMPARE(added->lamps[1].id, qint64(4));
    // Finds the same stored region that addRegion() returned, not a copy.
    QCOMPARE(p.crosswalkOfLamp(4), added);
    const RoadPedestrianPath *path = p.addPath({0, QString(), false, {{0, {0, 0}, 0.5}, {0, {9, 0}, 0.5}}});
    // The plaza's path has the points 1 to 5, so the new ones are 6 and 7, and either leads back
    // to this path.
    QCOMPARE(path->points[0].id, qint64(6));
    QCOMPARE(p.pathOfPoint(7), path);
}

void TestRoadPedestrians::outlines()
{
    using Kind = RoadPedestrianRegionKind;
    // Any two opposite corners will do: given from (4, 3) to (0, 0), the rectangle still has a
    // positive size.
    QCOMPARE(RoadPedestrianNet::outline(region(Kind::Rectangle, {{4, 3}, {0, 0}})).boundingRect(), QRectF(0, 0, 4, 3));
    // The two points are the middle line, and the 3 m of width lie half on each side, from y =
    // -1.5 to 1.5.
    QCOMPARE(RoadPedestrianNet::outline(region(Kind::Crosswalk, {{0, 0}, {10, 0}})).boundingRect(),
             QRectF(0, -1.5, 10, 3));
    const QRectF ellipse = RoadPedestrianNet::outline(region(Kind::Ellipse, {{0, 0}, {10, 4}})).boundingRect();
    // The outline is a polygon, so its corners need not meet the highest and lowest points of the
    // curve; the height is therefore allowed a larger difference than the width.
    QVERIFY(qAbs(ellipse.width() - 10) < 1e-9 && qAbs(ellipse.height() - 4) < 0.05);
    RoadPedestrianRegion fan = region(Kind::FanShape, {{0, 0}});
    // A ring section with radii 2 and 5 from 0 to 90 degrees, which lies on the side of negative
    // y. (3, -1) is 3.16 from the center and inside; (1, -1) is only 1.41 away, within the inner
    // radius; (3, 1) has the right distance but lies on the other side.
    fan.fan = {2, 5, 0, 90};
    const QPolygonF quarter = RoadPedestrianNet::outline(fan);
    QVERIFY(quarter.containsPoint({3, -1}, Qt::OddEvenFill));
    QVERIFY(!quarter.containsPoint({1, -1}, Qt::OddEvenFill) && !quarter.containsPoint({3, 1}, Qt::OddEvenFill));
}

// The polygons used here are plain values and need no GUI application, so a core application is
// enough.
QTEST_GUILESS_MAIN(TestRoadPedestrians)
#include "tst_roadpedestrians.moc"
