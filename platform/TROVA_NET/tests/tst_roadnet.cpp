/*
 * Tests a road network with its links, lanes, connectors, traffic records and scene library, and
 * the line geometry beneath it. Small builders make the networks, and since ids follow the order
 * of the add calls, rows and error texts can name records by plain numbers. Many cases are tables:
 * a slot ending in _data fills the rows, and the slot of the same name applies one row to a newly
 * built network. Refusals run through NetRefusals, which also compares the network with an
 * unchanged one. Adding refuses bad ids and references; values out of range are taken and reported
 * by check().
 */
#include "NetRefusals.h"
#include "RoadConnector.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "RoadSignalLamp.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace TROVA_NET;

using NetChange = std::function<void(RoadNet &)>;
// Lets QTest store the function in a column and QFETCH take it out again. NetAddition has another
// signature, so it is a separate type with a declaration of its own.
Q_DECLARE_METATYPE(NetChange)

namespace {

// Ordered comparisons with NaN are false, so a range check written only as "below 0" would let it
// through. That is why rows use NaN beside infinity and negative values.
constexpr qreal NaN = std::numeric_limits<qreal>::quiet_NaN();
constexpr qreal Inf = std::numeric_limits<qreal>::infinity();

// Returns the network by value, so each call gives a network of its own that a row may change
// freely. An empty kind gives an empty network.
RoadNet sample(const QString &kind)
{
    RoadNet net;
    if (!kind.isEmpty())
        RoadNetSamples::build(kind, net);
    return net;
}

// The order of the widths is the order of the lanes: the first becomes lane number 0, the
// rightmost. The link is used without a null check, so the line must be one that RoadNet::addLink
// accepts.
RoadLink *addLink(RoadNet &net, const QVector<QPointF> &centerLine, const QVector<qreal> &laneWidths)
{
    RoadLink *link = net.addLink(centerLine);
    for (qreal width : laneWidths)
        net.addLane(link->id(), width);
    return link;
}

// Two links in a row with a gap of 10 m, joined lane by lane.
RoadNet twoLinksInARow()
{
    // Ids that many rows rely on: links 1 and 2, lanes 1 and 2 on link 1, lanes 3 and 4 on link 2,
    // connector 1, and lane connectors 1 (lane 1 to 3) and 2 (lane 2 to 4). The next free ones are
    // link 3, lane 5, connector 2 and lane connector 3, which is what refused additions name.
    RoadNet net;
    addLink(net, {{0, 0}, {100, 0}}, {3.5, 3.5});
    addLink(net, {{110, 0}, {200, 0}}, {3.5, 3.5});
    net.addConnector(1, 2);
    net.addLaneConnector(1, 1, 3);
    net.addLaneConnector(1, 2, 4);
    return net;
}

// Two links in a row with one record of every kind of traffic: vehicle
// type 1, composition 1, decision point 1 on link 1, routing 1 from it over
// both links, flow 1 on link 1, lamp 1 and plan 1 with phase 1.
RoadNet trafficInARow()
{
    RoadNet net = twoLinksInARow();
    // The order matters, because a record may refer only to what is already there: the composition
    // to type 1, the routing to decision point 1, the flow to composition 1, and the phase to lamp
    // 1. With every kind at id 1, a further record of that kind would get id 2.
    net.addVehicleType({});
    net.addVehicleComposition({0, QStringLiteral("mix"), {{1, 1}}});
    net.addDecisionPoint({0, QStringLiteral("split"), 1, 10});
    net.addRouting({0, QStringLiteral("on"), 1, 1, {1, 2}, {}});
    RoadFlow flow;
    flow.linkId = 1;
    flow.compositionId = 1;
    flow.vehiclesPerHour = 300;
    net.addFlow(flow);
    net.addSignalLampOnLane(1, 100);
    RoadSignalPlan plan;
    plan.phases = {RoadSignalPlan::Phase{0, QStringLiteral("only"), {}, {1}}};
    plan.runInTurn({RoadSignalPlan::Turn{30, 3, 2}});
    net.addSignalPlan(plan);
    return net;
}

// An absolute tolerance, since many expected coordinates are 0, where a relative comparison
// accepts next to nothing. A NaN on either side gives false.
bool closeTo(qreal a, qreal b)
{
    return std::abs(a - b) < 1e-6;
}

// The sizes are compared first because std::equal, given only the start of b, would read past its
// end if b were shorter.
bool closeTo(const QVector<QPointF> &a, const QVector<QPointF> &b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(),
                      [](QPointF p, QPointF q) { return closeTo(p.x(), q.x()) && closeTo(p.y(), q.y()); });
}

} // namespace

// Needed for the "shape" column of curveShapes_data. The macro specialises a Qt template, so it
// stands at global scope with the full name, outside the anonymous namespace.
Q_DECLARE_METATYPE(TROVA_NET::RoadGeometry::CurveShape)

class TestRoadNet : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls the private slots in the order of declaration. A slot ending in _data is not run
    // as a test itself but supplies the rows for the slot of the same name, so the two names must
    // be changed together.
    void derivedValues_data();
    void derivedValues();
    void laneCenterLines_data();
    void laneCenterLines();
    void laneLengthsFollowTheirLink_data();
    void laneLengthsFollowTheirLink();
    void laneConnectorJoinsItsLanes();
    void laneConnectorOutlineBounds();
    void signalLampPositions();
    void idsAreGivenInOrder();
    void refusedAdditions_data();
    void refusedAdditions();
    void largestIdsAreTakenOnce();
    void trafficRecordsAreKeptInOrder();
    void refusedTrafficAdditions_data();
    void refusedTrafficAdditions();
    void laneLimitChanges();
    void connectionsAreIndexed();
    void refusedRoadRemovals_data();
    void refusedRoadRemovals();
    void removedRoadsStayDetached();
    void trafficRecordRemovals();
    void centerLineGeometry();
    void linesWorkedOutAloneAreTheMadeOnes_data();
    void linesWorkedOutAloneAreTheMadeOnes();
    void curveShapes_data();
    void curveShapes();
    void check_data();
    void check();
    void equality_data();
    void equality();
    void sceneLibraryRefusals_data();
    void sceneLibraryRefusals();
    void sceneLibraryEdits();
    void sceneRouteIds();
};

void TestRoadNet::derivedValues_data()
{
    // Names and types of the columns must match the QFETCH lines of derivedValues exactly. For
    // that reason the lengths are written as 0.0 or 70.0: a plain integer would not fit a qreal
    // column.
    QTest::addColumn<NetChange>("build");
    QTest::addColumn<QVector<int>>("counts"); // links, lanes, connectors, lane connectors, signal lamps
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<qreal>("firstLinkLength");

    // The name is captured by value because the function is stored in the row and called long
    // after this lambda has returned. It replaces the whole network that the test passes in.
    const auto kind = [](const QString &name) { return NetChange([name](RoadNet &net) { net = sample(name); }); };
    // The length of 0.0 is only there to fill the column: derivedValues skips that comparison when
    // there are no links.
    QTest::newRow("empty") << NetChange([](RoadNet &) {}) << QVector<int>{0, 0, 0, 0, 0} << QRectF() << 0.0;
    QTest::newRow("bend, one lane of 4 m")
        << NetChange([](RoadNet &net) { addLink(net, {{0, 0}, {30, 0}, {30, 40}}, {4}); })
        << QVector<int>{1, 1, 0, 0, 0} << QRectF(0, -2, 32, 42) << 70.0;
    // The link length is 100 m and the bounds run from x = 0 to x = 200 across the gap. Two lanes
    // of 3.5 m make 7 m, centred on y = 0, so the top is -3.5.
    QTest::newRow("two links in a row") << NetChange([](RoadNet &net) { net = twoLinksInARow(); })
                                        << QVector<int>{2, 4, 1, 2, 0} << QRectF(0, -3.5, 200, 7) << 100.0;
    QTest::newRow("straight") << kind("straight") << QVector<int>{1, 2, 0, 0, 0} << QRectF(0, -3.5, 200, 7) << 200.0;
    QTest::newRow("crossroads") << kind("crossroads") << QVector<int>{8, 16, 12, 16, 8}
                                << QRectF(-165, -165, 330, 330) << 150.0;
    // Four arcs of 80 degrees in chords of 5 degrees on a radius of 50 m; the
    // joints between them bulge a little beyond the outer edge at 53.5 m.
    const qreal arcLength = 16 * 2 * 50 * std::sin(qDegreesToRadians(2.5));
    // The length is that of the chords, not of the arc: one chord is 2 * 50 * sin(2.5 degrees) =
    // 4.362 m, and 16 of them give 69.79 m, while the true arc would be 69.81 m. With the
    // tolerance of 1e-6 the two must not be mixed up.
    QTest::newRow("ring") << kind("ring") << QVector<int>{4, 8, 4, 8, 0} << QRectF(-53.6, -53.6, 107.2, 107.2)
                          << arcLength;
}

void TestRoadNet::derivedValues()
{
    QFETCH(NetChange, build);
    QFETCH(QVector<int>, counts);
    QFETCH(QRectF, bounds);
    QFETCH(qreal, firstLinkLength);

    RoadNet net;
    build(net);
    // Every row must build a valid network, and the empty network counts as valid too.
    QVERIFY(net.check());
    const QVector<int> actual{net.linkCount(), net.laneCount(), net.connectorCount(), net.laneConnectorCount(),
                              net.signalLampCount()};
    QCOMPARE(actual, counts);

    const QRectF actualBounds = net.roadBounds();
    // The tolerance below would also accept a tiny rectangle in place of none, so being null is
    // compared separately.
    QCOMPARE(actualBounds.isNull(), bounds.isNull());
    const qreal tolerance = 0.05;
    QVERIFY2(std::abs(actualBounds.left() - bounds.left()) < tolerance
                 && std::abs(actualBounds.top() - bounds.top()) < tolerance
                 && std::abs(actualBounds.right() - bounds.right()) < tolerance
                 && std::abs(actualBounds.bottom() - bounds.bottom()) < tolerance,
             qPrintable(QStringLiteral("bounds %1,%2 %3x%4")
                            .arg(actualBounds.x())
                            .arg(actualBounds.y())
                            .arg(actualBounds.width())
                            .arg(actualBounds.height())));
    // An empty network has no first link to read.
    if (net.linkCount() > 0)
        QVERIFY(closeTo(net.links().first()->length(), firstLinkLength));
}

void TestRoadNet::laneCenterLines_data()
{
    QTest::addColumn<QVector<QPointF>>("centerLine");
    QTest::addColumn<QVector<qreal>>("laneWidths");
    QTest::addColumn<int>("laneNumber");
    QTest::addColumn<QVector<QPointF>>("expected");

    // y grows downwards, so the right of a road heading east is +y.
    const QVector<QPointF> east{{0, 0}, {100, 0}};
    QTest::newRow("east, rightmost") << east << QVector<qreal>{3.5, 3.5} << 0
                                     << QVector<QPointF>{{0, 1.75}, {100, 1.75}};
    QTest::newRow("east, leftmost") << east << QVector<qreal>{3.5, 3.5} << 1
                                    << QVector<QPointF>{{0, -1.75}, {100, -1.75}};
    // Worked from the right edge: the widths add up to 12 m, so that edge lies at y = +6. Lane 0
    // takes 3 m, down to +3, and lane 1 takes the next 4 m, down to -1, which puts its center at
    // +1.
    QTest::newRow("east, uneven widths") << east << QVector<qreal>{3, 4, 5} << 1 << QVector<QPointF>{{0, 1}, {100, 1}};
    // Heading west, the right-hand side is -y, so the same lane number lies on the other side than
    // in the eastward rows.
    QTest::newRow("west, rightmost") << QVector<QPointF>{{100, 0}, {0, 0}} << QVector<qreal>{3.5, 3.5} << 0
                                     << QVector<QPointF>{{100, -1.75}, {0, -1.75}};
    // Turning right at (30, 0): the right lane keeps 2 m from both legs.
    QTest::newRow("bend, inner lane") << QVector<QPointF>{{0, 0}, {30, 0}, {30, 40}} << QVector<qreal>{4, 4} << 0
                                      << QVector<QPointF>{{0, 2}, {28, 2}, {28, 40}};
    // The outer lane runs 2 m outside both legs, and its two legs meet in the single corner (32,
    // -2), not in a rounded or cut one.
    QTest::newRow("bend, outer lane") << QVector<QPointF>{{0, 0}, {30, 0}, {30, 40}} << QVector<qreal>{4, 4} << 1
                                      << QVector<QPointF>{{0, -2}, {32, -2}, {32, 40}};
}

void TestRoadNet::laneCenterLines()
{
    QFETCH(QVector<QPointF>, centerLine);
    QFETCH(QVector<qreal>, laneWidths);
    QFETCH(int, laneNumber);
    QFETCH(QVector<QPointF>, expected);

    RoadNet net;
    const RoadLink *link = addLink(net, centerLine, laneWidths);
    // The index in lanes() is the lane's number, counted from the right, as the next comparison
    // confirms.
    const RoadLane *lane = link->lanes()[laneNumber];
    QCOMPARE(lane->number(), laneNumber);
    QCOMPARE(lane->link(), link);
    QVERIFY2(closeTo(lane->centerLine(), expected), qPrintable(QString::number(lane->centerLine().first().y())));
}

// A lane keeps its length between reads: each change that moves it is
// measured again, also when its length was read before.
void TestRoadNet::laneLengthsFollowTheirLink_data()
{
    QTest::addColumn<NetChange>("change");

    // On a bend with two lanes of 4 m: link 1.
    QTest::newRow("another center line") << NetChange([](RoadNet &net) {
        // The line is replaced by a longer one with another shape, so both lanes get new lengths.
        net.link(1)->setCenterLine({{0, 0}, {60, 0}, {60, 10}, {0, 10}});
    });
    // Only the width of lane 0 is set, yet lane 1 is the one that moves. With widths 4 and 4 its
    // center is 2 m to the left; with 9 and 4 the road is 13 m wide and it lies 4.5 m to the left.
    // Lane 0 stays 2 m to the right, so forgetting only the changed lane's own length would not be
    // enough.
    QTest::newRow("the lane to the right wider")
        << NetChange([](RoadNet &net) { net.link(1)->lanes()[0]->setWidth(9); });
    // The road grows from 8 to 14 m and stays centred on its line, so both older lanes shift
    // right: lane 0 from 2 to 5 m on the right, lane 1 from 2 m on the left to 1 m on the right.
    // On a bend that alters their lengths, though their widths are the same.
    QTest::newRow("a lane added on the left") << NetChange([](RoadNet &net) { net.addLane(1, 6); });
}

void TestRoadNet::laneLengthsFollowTheirLink()
{
    QFETCH(NetChange, change);

    RoadNet net;
    addLink(net, {{0, 0}, {30, 0}, {30, 40}}, {4, 4});
    // The kept length is compared with one measured anew from the center line. A failing QVERIFY2
    // returns only from this lambda; the failure is recorded, but the test function runs on.
    const auto compare = [&net] {
        for (const RoadLane *lane : net.link(1)->lanes())
            QVERIFY2(closeTo(lane->length(), RoadGeometry::length(lane->centerLine())),
                     qPrintable(QStringLiteral("lane %1: %2").arg(lane->number()).arg(lane->length())));
    };
    // This first call is needed: it reads every length before the change, so that a length kept
    // from then would show up in the second call.
    compare();
    change(net);
    compare();
}

void TestRoadNet::laneConnectorJoinsItsLanes()
{
    RoadNet net = twoLinksInARow();
    const RoadConnector *connector = net.connector(1);
    QCOMPARE(connector->fromLink(), net.link(1));
    QCOMPARE(connector->toLink(), net.link(2));
    // Both pairs of lanes are level with each other, so every joining line is straight and as long
    // as the gap from x = 100 to x = 110.
    for (const RoadLaneConnector *laneConnector : connector->laneConnectors()) {
        QCOMPARE(laneConnector->connector(), connector);
        const QVector<QPointF> line = laneConnector->centerLine();
        QVERIFY(closeTo(QVector<QPointF>{line.first(), line.last()}, {laneConnector->fromLane()->centerLine().last(),
                                                                      laneConnector->toLane()->centerLine().first()}));
        QVERIFY(closeTo(laneConnector->length(), 10.0));
    }
    QVERIFY(closeTo(connector->length(), 10.0));

    // A turn: from the end of a road heading east into one heading south.
    RoadNet turn;
    // With a single lane, the lane's center is the link's center line. The curve therefore runs
    // from (100, 0) to (120, 20), and since y grows downwards, arriving south means arriving with
    // growing y.
    addLink(turn, {{0, 0}, {100, 0}}, {3.5});
    addLink(turn, {{120, 20}, {120, 100}}, {3.5});
    turn.addConnector(1, 2);
    const RoadLaneConnector *curve = turn.addLaneConnector(1, 1, 2);
    const QVector<QPointF> line = curve->centerLine();
    QVERIFY(line[1].x() > line.first().x()); // leaves heading east
    QVERIFY(line[line.size() - 2].y() < line.last().y()); // arrives heading south
    // The straight distance is about 28.3 m; a line that keeps to both headings has to be longer.
    QVERIFY(curve->length() > QLineF(line.first(), line.last()).length());
}

// The quick bounds hold the whole outline: of every lane connector of the
// samples (curves, turns, a roundabout), of sharp turns whose corners
// reach out, and of one with lines of its own.
void TestRoadNet::laneConnectorOutlineBounds()
{
    std::vector<RoadNet> nets;
    for (const QString &kind : {QStringLiteral("crossroads"), QStringLiteral("roundabout"), QStringLiteral("highway"),
                                QStringLiteral("cross-intersection"), QStringLiteral("ring")}) {
        nets.emplace_back();
        QVERIFY(RoadNetSamples::build(kind, nets.back()));
    }
    RoadNet sharp;
    addLink(sharp, {{0, 0}, {100, 0}}, {3.5, 3.5});
    // This link starts 5 m before the end of the first and leads back west, so its lane connectors
    // turn almost right round within a few metres.
    addLink(sharp, {{95, 2}, {0, 6}}, {3.5, 3.5});
    sharp.addConnector(1, 2);
    sharp.addLaneConnector(1, 1, 3);
    sharp.addLaneConnector(1, 2, 4);
    // Lane 1 to lane 4 is a pair not joined yet, so it is not refused as a repeat. Its own line
    // starts at the end of lane 1, (100, 1.75), and swings out to (130, 40), well away from both
    // links.
    RoadLaneConnector *own = sharp.addLaneConnector(1, 1, 4);
    QVERIFY(own->setShape({{{100, 1.75, 0}, {130, 40, 0}, {95, 4, 0}}, {}, {}}));
    nets.push_back(std::move(sharp));
    int checked = 0;
    for (const RoadNet &net : nets) {
        for (const RoadConnector *connector : net.connectors()) {
            for (const RoadLaneConnector *laneConnector : connector->laneConnectors()) {
                const QRectF outline = laneConnector->polygon().boundingRect();
                // Containment, not equality: the quick bounds may be larger than the outline but
                // must never cut off a part of it.
                QVERIFY2(laneConnector->outlineBounds().contains(outline),
                         qPrintable(QStringLiteral("lane connector %1").arg(laneConnector->id())));
                ++checked;
            }
        }
    }
    // Without this count the loops would pass without comparing anything if the networks held no
    // lane connectors.
    QVERIFY(checked > 50);
}

void TestRoadNet::signalLampPositions()
{
    RoadNet net = twoLinksInARow();
    const RoadSignalLamp *onLane = net.addSignalLampOnLane(1, 50);
    // The lane is only 100 m long. A lamp given a distance beyond the end is accepted and shown at
    // the end of the lane, (100, 1.75).
    const RoadSignalLamp *pastTheEnd = net.addSignalLampOnLane(1, 500);
    // The distance counts from the start of the lane connector, which is the end of lane 1 at x =
    // 100, so 5 m along it is x = 105. A lamp on a lane connector has no lane, and one on a lane
    // has no lane connector.
    const RoadSignalLamp *onLaneConnector = net.addSignalLampOnLaneConnector(1, 5);
    QCOMPARE(onLane->lane(), net.lane(1));
    QCOMPARE(onLane->laneConnector(), nullptr);
    QCOMPARE(onLane->position(), QPointF(50, 1.75));
    QCOMPARE(pastTheEnd->position(), QPointF(100, 1.75));
    QCOMPARE(onLaneConnector->lane(), nullptr);
    QCOMPARE(onLaneConnector->position(), QPointF(105, 1.75));
}

void TestRoadNet::idsAreGivenInOrder()
{
    RoadNet net;
    QCOMPARE(net.addLink({{0, 0}, {1, 0}})->id(), 1);
    QCOMPARE(net.addLink({{0, 0}, {1, 0}}, 10)->id(), 10);
    // An id of one's own choice may lie below those already given. The next one handed out still
    // follows the largest, so after 10 and 5 it is 11, not 6.
    QCOMPARE(net.addLink({{0, 0}, {1, 0}}, 5)->id(), 5);
    QCOMPARE(net.addLink({{0, 0}, {1, 0}})->id(), 11);
    QVector<qint64> ids;
    for (const RoadLink *link : net.links())
        ids.append(link->id());
    // The list is ordered by id, although link 10 was added before link 5.
    QCOMPARE(ids, (QVector<qint64>{1, 5, 10, 11}));

    // Lanes have ids of their own, unique across the network.
    QCOMPARE(net.addLane(10, 3)->id(), 1);
    // The lane on link 10 came first and has id 1, this one gets 2: the numbers run on across the
    // network, whichever link a lane belongs to.
    QCOMPARE(net.addLane(5, 3)->id(), 2);
    QCOMPARE(net.lane(2)->link(), net.link(5));
    // Looking up an unknown id gives null and is not an error.
    QCOMPARE(net.link(7), nullptr);
    QCOMPARE(net.lane(3), nullptr);
}

void TestRoadNet::refusedAdditions_data()
{
    NetRefusals::addColumns();

    // The functions return the pointer that the add call gives, turned into a bool: null means
    // refused. Each must pass its error pointer on, since check() compares the text word for word.
    QTest::newRow("link id in use") << NetAddition([](RoadNet &n, QString *e) {
        return n.addLink({{0, 0}, {1, 0}}, 2, e);
    }) << "The link id 2 is already in use.";
    // An id of 0 asks for the next free one; a negative id is refused, not treated as 0.
    QTest::newRow("negative lane id") << NetAddition([](RoadNet &n, QString *e) {
        return n.addLane(1, 3, -4, e);
    }) << "The lane id -4 is not above 0.";
    // No id is asked for, so the message names the one the lane would have had: lanes 1 to 4
    // exist, hence lane 5.
    QTest::newRow("lane on unknown link") << NetAddition([](RoadNet &n, QString *e) {
        return n.addLane(9, 3, 0, e);
    }) << "Lane 5 refers to the unknown link 9.";
    QTest::newRow("connector to unknown link") << NetAddition([](RoadNet &n, QString *e) {
        return n.addConnector(1, 9, 0, e);
    }) << "Connector 2 refers to the unknown link 9.";
    QTest::newRow("lane connector in unknown connector") << NetAddition([](RoadNet &n, QString *e) {
        return n.addLaneConnector(9, 1, 3, 0, e);
    }) << "Lane connector 3 refers to the unknown connector 9.";
    QTest::newRow("lane connector from unknown lane") << NetAddition([](RoadNet &n, QString *e) {
        return n.addLaneConnector(1, 9, 3, 0, e);
    }) << "Lane connector 3 refers to the unknown lane 9.";
    // Connector 1 leads from link 1 to link 2. Lane 3 exists, but on link 2, so a known lane is
    // refused here for its place.
    QTest::newRow("lane connector from a lane of the wrong link") << NetAddition([](RoadNet &n, QString *e) {
        return n.addLaneConnector(1, 3, 4, 0, e);
    }) << "Lane connector 3 starts on lane 3, which is not on link 1 where connector 1 starts.";
    QTest::newRow("lane connector to a lane of the wrong link") << NetAddition([](RoadNet &n, QString *e) {
        return n.addLaneConnector(1, 1, 2, 0, e);
    }) << "Lane connector 3 ends on lane 2, which is not on link 2 where connector 1 ends.";
    // The builder has already joined lane 1 to lane 3 in this connector. The id would be free, so
    // it is the pair of lanes that counts.
    QTest::newRow("lane connector twice") << NetAddition([](RoadNet &n, QString *e) {
        return n.addLaneConnector(1, 1, 3, 0, e);
    }) << "Connector 1 joins lane 1 to lane 3 twice.";
    QTest::newRow("signal lamp on unknown lane") << NetAddition([](RoadNet &n, QString *e) {
        return n.addSignalLampOnLane(9, 1, 0, e);
    }) << "Signal lamp 1 refers to the unknown lane 9.";
    QTest::newRow("signal lamp on unknown lane connector") << NetAddition([](RoadNet &n, QString *e) {
        return n.addSignalLampOnLaneConnector(9, 1, 0, e);
    }) << "Signal lamp 1 refers to the unknown lane connector 9.";
    QTest::newRow("negative restriction id") << NetAddition([](RoadNet &n, QString *e) {
        return n.addLaneLimitChange(1, {-2, {}, 0, 0, 0, 0, false, false, 0}, e);
    }) << "The lane-change restriction id -2 is not above 0.";
    // An empty restriction is acceptable in itself, so the unknown lane is the one reason for
    // refusal. Restriction 1 is the id it would have been given.
    QTest::newRow("restriction on unknown lane") << NetAddition([](RoadNet &n, QString *e) {
        return n.addLaneLimitChange(44, {}, e);
    }) << "Lane-change restriction 1 refers to the unknown lane 44.";
}

void TestRoadNet::refusedAdditions()
{
    // Passes the builder itself, not a network: check() calls it once for the network to change
    // and again for the one to compare with, so it must give equal networks every time.
    NetRefusals::check(twoLinksInARow);
}

// The largest id moves the next one given no further, and is still known
// as taken.
void TestRoadNet::largestIdsAreTakenOnce()
{
    // Counting one past this value would overflow, which is undefined for a signed integer. So the
    // next id must not be worked out blindly as the largest plus one.
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    RoadNet net;
    QVERIFY(net.addLink({{0, 0}, {100, 0}}, largest));
    // Added after the largest id, this link still gets id 1, and the calls below use it under that
    // number. The same holds for the lane added to it.
    QVERIFY(net.addLink({{105, 0}, {200, 0}}));
    QVERIFY(net.addLane(largest, 3.5, largest));
    QVERIFY(net.addLane(1, 3.5));
    QVERIFY(net.addConnector(largest, 1, largest));
    QVERIFY(net.addLaneConnector(largest, largest, 1, largest));
    // Used as a pattern: arg() returns a new string and leaves this one unchanged, so each kind of
    // object can fill it in afresh.
    const QString taken = QStringLiteral("The %1 id 9223372036854775807 is already in use.");
    QString error;
    QCOMPARE(net.addLink({{0, 50}, {100, 50}}, largest, &error), nullptr);
    QCOMPARE(error, taken.arg(QStringLiteral("link")));
    QCOMPARE(net.addLane(1, 3.5, largest, &error), nullptr);
    QCOMPARE(error, taken.arg(QStringLiteral("lane")));
    QCOMPARE(net.addConnector(1, largest, largest, &error), nullptr);
    QCOMPARE(error, taken.arg(QStringLiteral("connector")));
    QCOMPARE(net.addLaneConnector(largest, largest, 1, largest, &error), nullptr);
    QCOMPARE(error, taken.arg(QStringLiteral("lane connector")));
    // The refused objects must neither be added nor replace the first ones: the link still starts
    // at (0, 0), not at (0, 50).
    QCOMPARE(net.linkCount(), 2);
    QCOMPARE(net.link(largest)->centerLine().first(), QPointF(0, 0));
    QCOMPARE(net.link(largest)->lanes().size(), 1);
    QCOMPARE(net.connectors().size(), 1);
    QCOMPARE(net.connector(largest)->laneConnectors().size(), 1);
}

void TestRoadNet::trafficRecordsAreKeptInOrder()
{
    RoadNet net = twoLinksInARow();
    net.addVehicleType({5, QStringLiteral("five")});
    net.addVehicleType({2, QStringLiteral("two")});
    // Ids 5 and 2 were given by hand, in that order; the next one follows the larger and is 6.
    QCOMPARE(net.addVehicleType({})->id, 6);
    // The shares are given in the order 6, 2, 5 and come back sorted by vehicle type: 2, 5, 6,
    // each with its own weight.
    const RoadVehicleComposition *mix = net.addVehicleComposition({0, {}, {{6, 1}, {2, 3}, {5, 0.5}}});
    QCOMPARE(mix->id, 1);
    QCOMPARE(mix->shares, (QVector<RoadVehicleComposition::Share>{{2, 3}, {5, 0.5}, {6, 1}}));
    QCOMPARE(net.vehicleCompositions().size(), 1);
    QCOMPARE(net.vehicleTypes().last().id, 6);
    QCOMPARE(net.vehicleType(2)->name, QStringLiteral("two"));
    QCOMPARE(net.vehicleType(3), nullptr);

    // Phases get ids across plans; lamps are kept in id order.
    net.addSignalLampOnLane(1, 100);
    net.addSignalLampOnLane(2, 100);
    RoadSignalPlan plan;
    // The first phase leaves its id to the network and gets 1, the second brings its own, 7. The
    // lamps 2, 1 are stored as 1, 2.
    plan.phases = {RoadSignalPlan::Phase{0, {}, {}, {2, 1}}, RoadSignalPlan::Phase{7, {}, {}, {}}};
    const RoadSignalPlan *added = net.addSignalPlan(plan);
    QCOMPARE(added->phases[0].id, 1);
    QCOMPARE(added->phases[0].lampIds, (QVector<qint64>{1, 2}));
    QCOMPARE(added->phases[1].id, 7);
    // A refused plan takes no phase id.
    RoadSignalPlan clash;
    // The first phase would take id 8 before the second is found to clash with the existing 7.
    // Once the clash is removed, the plan gets 8 after all, so the refusal gave the number back.
    clash.phases = {RoadSignalPlan::Phase{}, RoadSignalPlan::Phase{7, {}, {}, {}}};
    QString error;
    QVERIFY(!net.addSignalPlan(clash, &error));
    QCOMPARE(error, QStringLiteral("The signal phase id 7 is already in use."));
    clash.phases.removeLast();
    QCOMPARE(net.addSignalPlan(clash)->phases[0].id, 8);
    // The plan accepted second has id 2, so the refused one used up no plan id either.
    QCOMPARE(net.signalPlan(2)->phases.size(), 1);
}

void TestRoadNet::refusedTrafficAdditions_data()
{
    NetRefusals::addColumns();
    // Shortens the rows that follow. They run on trafficInARow, where each kind has a record with
    // id 1, so messages about a new record name id 2.
    const auto add = [](const char *name, NetAddition addition, const char *error) {
        NetRefusals::addRow(name, std::move(addition), QString::fromUtf8(error));
    };
    add(
        "vehicle type id in use",
        [](RoadNet &n, QString *e) {
            return n.addVehicleType({1, {}}, e) != nullptr;
        },
        "The vehicle type id 1 is already in use.");
    add(
        "composition of an unknown type",
        [](RoadNet &n, QString *e) {
            // Type 1 is known, so the refusal must come from the second share, and the message
            // must name type 4.
            return n.addVehicleComposition({0, {}, {{1, 1}, {4, 1}}}, e) != nullptr;
        },
        "Vehicle composition 2 refers to the unknown vehicle type 4.");
    add(
        "type twice in a composition",
        [](RoadNet &n, QString *e) {
            return n.addVehicleComposition({0, {}, {{1, 1}, {1, 2}}}, e) != nullptr;
        },
        "Vehicle composition 2 names vehicle type 1 twice.");
    add(
        "decision point on unknown link",
        [](RoadNet &n, QString *e) {
            return n.addDecisionPoint({0, {}, 9, 0}, e) != nullptr;
        },
        "Decision point 2 refers to the unknown link 9.");
    add(
        "routing of unknown decision point",
        [](RoadNet &n, QString *e) {
            return n.addRouting({0, {}, 8, 1, {1}, {}}, e) != nullptr;
        },
        "Routing 2 refers to the unknown decision point 8.");
    add(
        "routing over unknown link",
        [](RoadNet &n, QString *e) {
            // A decision point of 0 means none: it is accepted, and the refusal goes on to the
            // first unknown link of the list, 3.
            return n.addRouting({0, {}, 0, 1, {1, 2, 3}, {}}, e) != nullptr;
        },
        "Routing 2 refers to the unknown link 3.");
    add(
        "flow on unknown link",
        [](RoadNet &n, QString *e) {
            // A copy of the existing flow is valid throughout. Its id is cleared, or it would be
            // refused as already in use, and then one reference is spoilt, so the row can only
            // meet that one refusal.
            RoadFlow flow = *n.flow(1);
            flow.id = 0;
            flow.linkId = 7;
            return n.addFlow(flow, e) != nullptr;
        },
        "Flow 2 refers to the unknown link 7.");
    add(
        "flow of unknown composition",
        [](RoadNet &n, QString *e) {
            RoadFlow flow = *n.flow(1);
            flow.id = 0;
            flow.compositionId = 7;
            return n.addFlow(flow, e) != nullptr;
        },
        "Flow 2 refers to the unknown vehicle composition 7.");
    add(
        "flow on unknown routing",
        [](RoadNet &n, QString *e) {
            RoadFlow flow = *n.flow(1);
            flow.id = 0;
            flow.routingId = 7;
            return n.addFlow(flow, e) != nullptr;
        },
        "Flow 2 refers to the unknown routing 7.");
    add(
        "phase of unknown lamp",
        [](RoadNet &n, QString *e) {
            RoadSignalPlan plan;
            // Lamp 1 exists, so lamp 5 is the one named. The phase would get id 2 because phase 1
            // belongs to the first plan.
            plan.phases = {RoadSignalPlan::Phase{0, {}, {}, {1, 5}}};
            return n.addSignalPlan(plan, e) != nullptr;
        },
        "Signal phase 2 refers to the unknown signal lamp 5.");
    add(
        "lamp twice in a phase",
        [](RoadNet &n, QString *e) {
            RoadSignalPlan plan;
            plan.phases = {RoadSignalPlan::Phase{0, {}, {}, {1, 1}}};
            return n.addSignalPlan(plan, e) != nullptr;
        },
        "Signal phase 2 names signal lamp 1 twice.");
    add(
        "phase id of another plan",
        [](RoadNet &n, QString *e) {
            RoadSignalPlan plan;
            // Phase ids are shared by all plans: this id is free within the new plan but already
            // held by plan 1.
            plan.phases = {RoadSignalPlan::Phase{1, {}, {}, {}}};
            return n.addSignalPlan(plan, e) != nullptr;
        },
        "The signal phase id 1 is already in use.");
}

void TestRoadNet::refusedTrafficAdditions()
{
    NetRefusals::check(trafficInARow);
}

// Restrictions have ids of their own across all lanes; a lane lists its own
// in id order, and update and remove reach them by id alone.
void TestRoadNet::laneLimitChanges()
{
    RoadNet net = twoLinksInARow();
    const RoadLaneLimitChange *first = net.addLaneLimitChange(2, {0, "first", 10, 5, 0, 0, false, false, 1});
    QVERIFY(first);
    QCOMPARE(first->id, 1);
    // A chosen id of 7 on another lane moves the count for every lane, so the next restriction on
    // lane 2 gets 8.
    QCOMPARE(net.addLaneLimitChange(3, {7, "other lane", 0, 1, 0, 0, true, false, 0})->id, 7);
    QCOMPARE(net.addLaneLimitChange(2, {0, "third", 1, 1, 0, 0, false, true, 2})->id, 8);
    QCOMPARE(net.lane(2)->limitChanges().size(), 2);
    QCOMPARE(net.lane(2)->limitChanges().first().name, QStringLiteral("first"));
    QCOMPARE(net.lane(2)->limitChange(8)->fullLane, true);
    // Lane 2 answers only for its own restrictions; number 7 exists, but on lane 3.
    QVERIFY(!net.lane(2)->limitChange(7));

    // No lane is passed: the id alone finds the record, which is replaced whole and stays on lane
    // 2.
    QVERIFY(net.updateLaneLimitChange({8, "renamed", 2, 3, 0, 0, false, false, 0}));
    QCOMPARE(net.lane(2)->limitChange(8)->name, QStringLiteral("renamed"));
    QVERIFY(!net.updateLaneLimitChange({99, "nowhere", 0, 0, 0, 0, false, false, 0}));
    QString error;
    // The id is taken across the network, so adding it again is refused, also on the lane that
    // already has it.
    QVERIFY(!net.addLaneLimitChange(3, {7, {}, 0, 0, 0, 0, false, false, 0}, &error));
    QCOMPARE(error, QStringLiteral("The lane-change restriction id 7 is already in use."));
    QVERIFY(net.removeLaneLimitChange(1));
    QVERIFY(!net.removeLaneLimitChange(1));
    QCOMPARE(net.lane(2)->limitChanges().size(), 1);
    // Removing restriction 1 does not free its number; the count goes on from 8 to 9.
    QCOMPARE(net.addLaneLimitChange(1, {})->id, 9);
}

// Links know the connectors at their ends, lanes the lane connectors, in id
// order whatever order they were added in.
void TestRoadNet::connectionsAreIndexed()
{
    RoadNet net = twoLinksInARow();
    // The larger ids are added first on purpose, 9 before 5 and 20 before 11, so that the order of
    // adding and the order of ids differ.
    net.addConnector(2, 1, 9);
    net.addConnector(1, 2, 5);
    net.addLaneConnector(9, 4, 2, 20);
    net.addLaneConnector(5, 2, 3, 11);
    // Generic, so that it takes lists of connectors and of lane connectors alike.
    const auto ids = [](const auto &objects) {
        QList<qint64> result;
        for (const auto *object : objects)
            result.append(object->id());
        return result;
    };
    // "To" lists hold what leads away and "from" lists what arrives: connectors 1 and 5 run from
    // link 1 to link 2, and connector 9 comes back to link 1. Lanes follow the same rule.
    QCOMPARE(ids(net.link(1)->toConnectors()), (QList<qint64>{1, 5}));
    QCOMPARE(ids(net.link(1)->fromConnectors()), QList<qint64>{9});
    QCOMPARE(ids(net.link(2)->fromConnectors()), (QList<qint64>{1, 5}));
    QCOMPARE(ids(net.lane(2)->toLaneConnectors()), (QList<qint64>{2, 11}));
    QCOMPARE(ids(net.lane(2)->fromLaneConnectors()), QList<qint64>{20});
    QCOMPARE(ids(net.lane(3)->fromLaneConnectors()), (QList<qint64>{1, 11}));
    QVERIFY(net.lane(1)->fromLaneConnectors().isEmpty());
}

void TestRoadNet::refusedRoadRemovals_data()
{
    QTest::addColumn<NetChange>("use");
    QTest::addColumn<QString>("user");
    // Whether the use holds connector 1 (and its lane connectors) too.
    QTest::addColumn<bool>("holdsConnector");
    // It stands on link 2 itself, so it blocks the link but does not need the connector.
    QTest::newRow("decision point") << NetChange([](RoadNet &net) { net.addDecisionPoint({0, {}, 2, 5}); })
                                    << "decision point 1" << false;
    // Getting from link 1 to link 2 needs connector 1, so this use must block the connector as
    // well as the link.
    QTest::newRow("routing") << NetChange([](RoadNet &net) {
        net.addRouting({0, {}, 0, 1, {1, 2}, {}});
    }) << "routing 1" << true;
    QTest::newRow("lamp on a lane") << NetChange([](RoadNet &net) { net.addSignalLampOnLane(4, 10); })
                                    << "signal lamp 1" << false;
    // The lamp stands on lane connector 2, which would go with connector 1, and connector 1 would
    // go with link 2.
    QTest::newRow("lamp on a lane connector")
        << NetChange([](RoadNet &net) { net.addSignalLampOnLaneConnector(2, 1); }) << "signal lamp 1" << true;
    QTest::newRow("guide arrow") << NetChange([](RoadNet &net) { net.addGuideArrow({0, 3, 6, 10, 0}); })
                                 << "guide arrow 1" << false;
    QTest::newRow("bus station") << NetChange([](RoadNet &net) { net.addBusStation({0, {}, 4, 10, 20, 0}); })
                                 << "bus station 1" << false;
}

// Removing link 2 is refused while something stands on it or passes it,
// and leaves the network as it was; its connector likewise when the use
// holds that.
void TestRoadNet::refusedRoadRemovals()
{
    QFETCH(NetChange, use);
    QFETCH(QString, user);
    QFETCH(bool, holdsConnector);
    RoadNet net = twoLinksInARow();
    use(net);
    QString error;
    QVERIFY(!net.removeLink(2, &error));
    // Only the name of the user is looked for, so the rest of the message may be worded freely.
    QVERIFY2(error.contains(user), qPrintable(error));
    QVERIFY(net.link(2) && net.lane(3) && net.lane(4) && net.connector(1));
    // With the same use in place, the connector can be removed exactly when the use does not hold
    // it. Both links must remain either way.
    QCOMPARE(net.removeConnector(1), !holdsConnector);
    QCOMPARE(net.linkCount(), 2);
}

void TestRoadNet::removedRoadsStayDetached()
{
    RoadNet net = twoLinksInARow();
    // These pointers are taken before the removal and read after it, so removed objects must stay
    // alive and keep their inner ties.
    RoadLink *second = net.link(2);
    RoadLaneConnector *laneConnector = net.laneConnector(2);
    QVERIFY(net.removeLaneConnector(1));
    QVERIFY(!net.removeLaneConnector(1));
    QCOMPARE(net.connector(1)->laneConnectors(), QVector<RoadLaneConnector *>{laneConnector});
    QVERIFY(net.lane(1)->toLaneConnectors().isEmpty());
    // Takes everything that depends on link 2 along: its lanes 3 and 4, connector 1 and lane
    // connector 2. The lists of link 1 and lane 2 must be cleared of them as well.
    QVERIFY(net.removeLink(2));
    QVERIFY(!net.link(2) && !net.lane(3) && !net.connector(1) && !net.laneConnector(2));
    QVERIFY(net.link(1)->toConnectors().isEmpty() && net.lane(2)->toLaneConnectors().isEmpty());
    // The removed link still has its id and its two lanes, and the removed lane connector still
    // leads to lane 4.
    QCOMPARE(second->id(), 2);
    QCOMPARE(second->laneCount(), 2);
    QCOMPARE(laneConnector->toLane()->id(), 4);
    QVERIFY(net.check());
    // The id 2 of the removed link is not given out again.
    QCOMPARE(net.addLink({{0, 50}, {100, 50}})->id(), 3);
}

void TestRoadNet::trafficRecordRemovals()
{
    RoadNet net = trafficInARow();
    QString error;
    // The decision point takes its routing with it, because flow 1 was made without a routing and
    // nothing else holds it.
    QVERIFY(net.removeDecisionPoint(1, &error));
    QVERIFY(!net.routing(1));
    net = trafficInARow();
    RoadFlow flow = *net.flow(1);
    flow.id = 0;
    // A second flow that uses routing 1. It blocks the routing, and through it the decision point:
    // a removal that would take along something still in use is refused as a whole.
    flow.routingId = 1;
    QVERIFY(net.addFlow(flow));
    QVERIFY(!net.removeRouting(1, &error));
    QVERIFY2(error.contains(QStringLiteral("flow 2")), qPrintable(error));
    QVERIFY(!net.removeDecisionPoint(1) && net.routing(1));
    RoadRouting routing = *net.routing(1);
    routing.linkIds = {1, 7};
    // An update is checked like an addition: link 7 is unknown, and the stored routing keeps its
    // links 1 and 2.
    QVERIFY(!net.updateRouting(routing));
    QCOMPARE(net.routing(1)->linkIds, (QVector<qint64>{1, 2}));
    RoadDecisionPoint point = *net.decisionPoint(1);
    point.name = QStringLiteral("moved");
    point.distance = 50;
    QCOMPARE(net.updateDecisionPoint(point)->name, QStringLiteral("moved"));
    QVERIFY(!net.removeRouting(9));
}

void TestRoadNet::linesWorkedOutAloneAreTheMadeOnes_data()
{
    QTest::addColumn<QVector<QPointF>>("line");
    QTest::addColumn<qreal>("start");
    QTest::addColumn<qreal>("end");
    // Lines with no point or a single one have no direction, so these rows cover what the
    // shortcuts must give without any segment to work from.
    QTest::newRow("none") << QVector<QPointF>{} << 3.5 << 3.5;
    QTest::newRow("a point") << QVector<QPointF>{{4, -2}} << 3.5 << 3.5;
    QTest::newRow("straight") << QVector<QPointF>{{0, 0}, {50, 0.5}, {100, 0}} << 7.0 << 7.0;
    QTest::newRow("corner") << QVector<QPointF>{{0, 0}, {10, 0}, {10, 10}} << 3.0 << 3.0;
    // The line turns back almost on itself, where an uncut mitre would reach far out. The quick
    // bounds must follow the same cut as the band.
    QTest::newRow("sharp turn, mitre cut") << QVector<QPointF>{{0, 0}, {100, 0}, {0, 1}} << 4.0 << 4.0;
    QTest::newRow("narrowing") << QVector<QPointF>{{-3.3, 7.1}, {12.9, 4.4}, {20.2, -9.7}, {31, -8}} << 6.5 << 1.25;
    // Negative distances lie on the left of the line. They cannot serve as lane widths, so this
    // row ends before the part that builds a link.
    QTest::newRow("to the left") << QVector<QPointF>{{0, 0}, {8, 6}, {20, 6}} << -5.25 << -1.75;
    // Repeated points at either end give segments without length, from which no direction can be
    // taken directly.
    QTest::newRow("repeated ends") << QVector<QPointF>{{1, 1}, {1, 1}, {5, 8}, {9, 2}, {9, 2}} << 3.5 << 3.5;
    QTest::newRow("all one point") << QVector<QPointF>{{2, 2}, {2, 2}} << 3.5 << 3.5;
    QTest::newRow("no width") << QVector<QPointF>{{0, 0}, {-7, 3}} << 0.0 << 0.0;
}

// The bounds of a band and the ends of a line moved sideways, worked out
// without making them, are exactly those of the band and line made: to the
// last bit, not within QCOMPARE's tolerance.
void TestRoadNet::linesWorkedOutAloneAreTheMadeOnes()
{
    QFETCH(QVector<QPointF>, line);
    QFETCH(qreal, start);
    QFETCH(qreal, end);
    // Compares with plain == on each number because the == operators of QRectF and QPointF allow
    // small differences, which would hide a result that is off in the last bits.
    const auto same = [](const QRectF &a, const QRectF &b) {
        return a.left() == b.left() && a.top() == b.top() && a.width() == b.width() && a.height() == b.height();
    };
    const auto samePoint = [](QPointF a, QPointF b) { return a.x() == b.x() && a.y() == b.y(); };
    const QRectF polygon = RoadGeometry::band(line, start, end).boundingRect();
    QVERIFY(same(RoadGeometry::bandBounds(line, start, end), polygon));

    const QVector<QPointF> moved = RoadGeometry::offset(line, start, end);
    const RoadGeometry::LineEnds ends = RoadGeometry::offsetEnds(line, start, end);
    QCOMPARE(ends.points, moved.size());
    // An empty line has no first or last point to read, yet its two directions are still compared
    // below.
    if (!moved.isEmpty()) {
        QVERIFY(samePoint(ends.first, moved.first()));
        QVERIFY(samePoint(ends.last, moved.last()));
    }
    QVERIFY(samePoint(ends.startDirection, RoadGeometry::startDirection(moved)));
    QVERIFY(samePoint(ends.endDirection, RoadGeometry::endDirection(moved)));

    // A link needs at least two points, and a lane no negative width. In the other rows start and
    // end serve as the widths of two lanes, such as 6.5 and 1.25 for the narrowing one.
    if (line.size() < 2 || start < 0)
        return;
    RoadNet net;
    RoadLink *link = net.addLink(line);
    net.addLane(link->id(), start);
    net.addLane(link->id(), end);
    QVERIFY(same(link->outlineBounds(), link->polygon().boundingRect()));
    for (const RoadLane *lane : link->lanes()) {
        const QVector<QPointF> center = lane->centerLine();
        const RoadGeometry::LineEnds laneEnds = lane->centerLineEnds();
        QVERIFY(samePoint(laneEnds.first, center.first()) && samePoint(laneEnds.last, center.last()));
        QVERIFY(samePoint(laneEnds.startDirection, RoadGeometry::startDirection(center)));
        QVERIFY(samePoint(laneEnds.endDirection, RoadGeometry::endDirection(center)));
    }
}

void TestRoadNet::centerLineGeometry()
{
    const QVector<QPointF> line{{0, 0}, {10, 0}, {10, 10}};
    // The nearest point is (4, 0) on the first leg, 3 m away; the second leg is 6 m away. The next
    // point, (12, 6), falls on the second leg at (10, 6), which makes 10 + 6 = 16. One before the
    // start counts as 0.
    QCOMPARE(RoadGeometry::distanceAlong(line, {4, 3}), 4.0);
    QCOMPARE(RoadGeometry::distanceAlong(line, {12, 6}), 16.0);
    QCOMPARE(RoadGeometry::distanceAlong(line, {-5, 1}), 0.0);
    // The same point as above, but held to segment 1: it lands on (10, 3), so the answer is 13,
    // though segment 0 is nearer.
    QCOMPARE(RoadGeometry::distanceAlongSegment(line, {4, 3}, 1, false), 13.0);
    QCOMPARE(RoadGeometry::distanceAlongSegment(line, {10, 4}, 1, true), 14.0);
    // Segment 7 does not exist; the last one answers in its place, 10 + 4 = 14.
    QCOMPARE(RoadGeometry::distanceAlongSegment(line, {10, 4}, 7, false), 14.0);

    QPointF point(-1, -1);
    int segment = -1;
    // 12.5 m is the first leg of 10 m and 2.5 m of the second, hence segment 1, counted from 0.
    QVERIFY(RoadGeometry::locate(line, 12.5, &point, &segment));
    QCOMPARE(point, QPointF(10, 2.5));
    QCOMPARE(segment, 1);
    QVERIFY(RoadGeometry::locate(line, 0, &point, &segment));
    QCOMPARE(segment, 0);
    // The line is 20 m long, so these lie before it, beyond it and nowhere. All are refused
    // instead of being moved to an end, and the point then reads (0, 0).
    for (qreal off : {-0.5, 20.5, NaN}) {
        QVERIFY(!RoadGeometry::locate(line, off, &point, &segment));
        QCOMPARE(point, QPointF(0, 0));
    }

    // The corner at 10 m lies between the two distances and is kept. Swapped distances give the
    // same stretch in the line's own direction, and a start of -3 is cut to 0.
    QCOMPARE(RoadGeometry::stretch(line, 5, 15), (QVector<QPointF>{{5, 0}, {10, 0}, {10, 5}}));
    QCOMPARE(RoadGeometry::stretch(line, 15, 5), (QVector<QPointF>{{5, 0}, {10, 0}, {10, 5}}));
    QCOMPARE(RoadGeometry::stretch(line, -3, 2), (QVector<QPointF>{{0, 0}, {2, 0}}));

    const QVector<QPointF> joint = RoadGeometry::joiningLine(line, {{20, 20}, {30, 20}});
    QCOMPARE(joint.first(), QPointF(10, 10));
    QCOMPARE(joint.last(), QPointF(20, 20));
    // Without a line to start from there is nothing to join, and the result is empty.
    QVERIFY(RoadGeometry::joiningLine({}, line).isEmpty());
}

void TestRoadNet::curveShapes_data()
{
    QTest::addColumn<RoadGeometry::CurveShape>("shape");
    QTest::addColumn<int>("points");
    QTest::addColumn<QPointF>("second");

    // Leaving (0, 0) along x, arriving at (30, 40) along y: a chord of 50 m.
    QTest::newRow("the default: sixteen segments") << RoadGeometry::defaultCurveShape({0, 0}, {30, 40}) << 17
                                                    << QPointF(3.0835, 0.2661);
    // The step equals the chord of 50 m, which gives one segment: just the start and the end.
    QTest::newRow("a step of the whole chord") << RoadGeometry::CurveShape{0, 0, 50, 0} << 2 << QPointF(30, 40);
    // 50 m in steps of 1 cm would be 5000 segments. The cap of 1000 leaves 1001 points, so the
    // second lies at 1/1000 of the curve, about 3 cm from the start.
    QTest::newRow("a step of 1 cm, at most 1000 segments")
        << RoadGeometry::CurveShape{10, 10, 0.01, 0} << 1001 << QPointF(0.0300, 0.0001);
    // Steps of 50/16 m give sixteen segments. The sixth point after the start is 18.7 m away from
    // it and is dropped; the seventh, at 22.0 m, is kept and becomes the second of three. Later
    // points are too near to the end, which takes precedence.
    QTest::newRow("points nearer than 20 m left out, the end kept")
        << RoadGeometry::CurveShape{50.0 / 3, 50.0 / 3, 50.0 / 16, 20} << 3 << QPointF(19.1235, 10.8862);
}

void TestRoadNet::curveShapes()
{
    QFETCH(RoadGeometry::CurveShape, shape);
    QFETCH(int, points);
    QFETCH(QPointF, second);
    const QVector<QPointF> curve = RoadGeometry::joiningCurve({0, 0}, {1, 0}, {30, 40}, {0, 1}, shape);
    QCOMPARE(curve.size(), points);
    QCOMPARE(curve.first(), QPointF(0, 0));
    QCOMPARE(curve.last(), QPointF(30, 40));
    // The expected points are rounded to four decimals, so 1 mm is allowed instead of an exact
    // match.
    QVERIFY(QLineF(curve.at(1), second).length() < 0.001);
    // The shape of the curve's own default is the curve without a shape.
    QCOMPARE(RoadGeometry::joiningCurve({0, 0}, {1, 0}, {30, 40}, {0, 1}),
             RoadGeometry::joiningCurve({0, 0}, {1, 0}, {30, 40}, {0, 1},
                                        RoadGeometry::defaultCurveShape({0, 0}, {30, 40})));
}

void TestRoadNet::check_data()
{
    QTest::addColumn<NetChange>("change");
    QTest::addColumn<QString>("error");

    // The setters and add calls in these rows accept such values; check() is what finds them. Each
    // row leaves a single kind of fault in an otherwise valid network, so the text to expect is
    // certain.
    QTest::newRow("one point") << NetChange([](RoadNet &n) { n.link(1)->setCenterLine({{0, 0}}); })
                               << "Link 1 has fewer than two center-line points.";
    QTest::newRow("no points") << NetChange([](RoadNet &n) { n.link(2)->setCenterLine({}); })
                               << "Link 2 has fewer than two center-line points.";
    QTest::newRow("infinite point") << NetChange([](RoadNet &n) { n.link(1)->setCenterLine({{0, 0}, {Inf, 0}}); })
                                    << "Link 1 has a center-line point that is not a finite number.";
    QTest::newRow("NaN point") << NetChange([](RoadNet &n) { n.link(1)->setCenterLine({{NaN, 0}, {1, 0}}); })
                               << "Link 1 has a center-line point that is not a finite number.";
    // Points at the same place matter only when they follow each other, since they make a segment
    // of no length.
    QTest::newRow("repeated point")
        << NetChange([](RoadNet &n) { n.link(1)->setCenterLine({{0, 0}, {5, 0}, {5, 0}, {9, 0}}); })
        << "Link 1 has two consecutive center-line points at the same place.";
    // A link is added without lanes, so that lanes can follow it. Until one does, the network does
    // not pass check().
    QTest::newRow("no lanes") << NetChange([](RoadNet &n) { n.addLink({{0, 0}, {1, 0}}); }) << "Link 3 has no lanes.";
    QTest::newRow("zero width") << NetChange([](RoadNet &n) { n.lane(2)->setWidth(0); })
                                << "Lane 2 has a width of 0 m; widths must be finite and above 0.";
    QTest::newRow("NaN width") << NetChange([](RoadNet &n) { n.lane(3)->setWidth(NaN); })
                               << "Lane 3 has a width of nan m; widths must be finite and above 0.";
    QTest::newRow("negative speed limit")
        << NetChange([](RoadNet &n) { n.link(2)->setSpeedLimit(-5); })
        << "Link 2 has a speed limit of -5 km/h; speeds must be finite and not below 0.";
    QTest::newRow("infinite minimum speed")
        << NetChange([](RoadNet &n) { n.connector(1)->setMinSpeed(Inf); })
        << "Connector 1 has a minimum speed of inf km/h; speeds must be finite and not below 0.";
    QTest::newRow("negative lamp distance")
        << NetChange([](RoadNet &n) { n.addSignalLampOnLane(1, 5)->setDistance(-1); })
        << "Signal lamp 1 stands at a distance of -1 m; distances must be finite and not below 0.";
    QTest::newRow("restriction at an infinite place") << NetChange([](RoadNet &n) {
        // The infinite value is the location, in third place after id and name; the other numbers
        // are valid.
        n.addLaneLimitChange(2, {0, {}, Inf, 5, 0, 0, false, false, 0});
    }) << "Lane-change restriction 1 has a location, length or side distance that is not finite or below 0.";
    QTest::newRow("NaN center point") << NetChange([](RoadNet &n) { n.setCenterPoint({NaN, 0}); })
                                      << "The network's center point is not a finite number.";
    QTest::newRow("continuous scene that never runs") << NetChange([](RoadNet &n) {
        // The 0 before the list is the loop count. The scene brings its own id, 4, which the
        // message repeats.
        n.sceneLibrary().addContinuousScene({4, "Loop", 0, 0, false, 0, {}});
    }) << "Continuous scene 4 runs 0 times; it must run at least once.";

    // Each row spoils one value of a default vehicle type. This relies on the defaults being
    // valid, or another message would come first.
    const auto type = [](auto change) {
        return NetChange([change](RoadNet &n) {
            RoadVehicleType t;
            change(t);
            n.addVehicleType(t);
        });
    };
    QTest::newRow("vehicle of no length") << type([](RoadVehicleType &t) { t.length = 0; })
                                          << "Vehicle type 1 has a length of 0 m; it must be finite and above 0.";
    QTest::newRow("NaN desired speed") << type([](RoadVehicleType &t) {
        t.desiredSpeed = NaN;
    }) << "Vehicle type 1 has a desired speed of nan km/h; it must be finite and above 0.";
    QTest::newRow("negative time headway")
        << type([](RoadVehicleType &t) { t.timeHeadway = -1; })
        << "Vehicle type 1 has a time headway of -1 s; it must be finite and not below 0.";
    QTest::newRow("zero share") << NetChange([](RoadNet &n) {
        // The type has to exist, or the composition would be refused on adding and check() would
        // find nothing wrong.
        n.addVehicleType({});
        n.addVehicleComposition({0, {}, {{1, 0}}});
    }) << "Vehicle composition 1 has a share of 0 for vehicle type 1; it must be finite and above 0.";
    // The type and composition come first for the same reason: a flow with unknown references is
    // never added, and the row would then fail for want of an error.
    const auto flow = [](auto change) {
        return NetChange([change](RoadNet &n) {
            n.addVehicleType({});
            n.addVehicleComposition({0, {}, {{1, 1}}});
            RoadFlow f;
            f.linkId = 1;
            f.compositionId = 1;
            change(f);
            n.addFlow(f);
        });
    };
    QTest::newRow("infinite flow") << flow([](RoadFlow &f) { f.vehiclesPerHour = Inf; })
                                   << "Flow 1 has inf vehicles per hour; it must be finite and not below 0.";
    // Equal times leave no moment for the flow to run, so the end must lie strictly after the
    // start.
    QTest::newRow("flow ends at its start") << flow([](RoadFlow &f) { f.startTime = f.endTime = 60; })
                                            << "Flow 1 ends at 60 s, not after its start at 60 s.";
    QTest::newRow("negative ratio") << NetChange([](RoadNet &n) {
        n.addRouting({0, {}, 0, -0.5, {1}, {}});
    }) << "Routing 1 has a ratio of -0.5; it must be finite and not below 0.";
    QTest::newRow("NaN decision point distance") << NetChange([](RoadNet &n) {
        n.addDecisionPoint({0, {}, 1, NaN});
    }) << "Decision point 1 has a distance of nan m; it must be finite and not below 0.";
    QTest::newRow("negative amber") << NetChange([](RoadNet &n) {
        RoadSignalPlan plan;
        // The green interval is valid, so the search must go on to the second interval to find the
        // -3 s.
        plan.phases = {RoadSignalPlan::Phase{0, {}, {{RoadLampColour::Green, 10}, {RoadLampColour::Amber, -3}}, {}}};
        n.addSignalPlan(plan);
    }) << "Signal phase 1 has a colour interval of -3 s; it must be finite and not below 0.";
}

void TestRoadNet::check()
{
    QFETCH(NetChange, change);
    QFETCH(QString, error);

    RoadNet net = twoLinksInARow();
    // Shows that the network is valid before the change, so that the error can only come from the
    // row.
    QVERIFY(net.check());
    change(net);
    QString actual;
    QVERIFY(!net.check(&actual));
    QCOMPARE(actual, error);
}

void TestRoadNet::equality_data()
{
    QTest::addColumn<NetChange>("change");
    QTest::addColumn<bool>("equal");

    // The one row that stays equal: where a network is saved is not part of its content.
    QTest::newRow("file path only") << NetChange([](RoadNet &n) { n.setFilePath("/elsewhere.trova"); }) << true;
    QTest::newRow("network name") << NetChange([](RoadNet &n) { n.setName("other"); }) << false;
    QTest::newRow("other attributes") << NetChange([](RoadNet &n) { n.setOtherAttrs({{"a", 1}}); }) << false;
    QTest::newRow("link point") << NetChange([](RoadNet &n) { n.link(1)->setCenterLine({{0, 0}, {99, 0}}); }) << false;
    QTest::newRow("lane width") << NetChange([](RoadNet &n) { n.lane(4)->setWidth(3); }) << false;
    QTest::newRow("emergency lane") << NetChange([](RoadNet &n) { n.lane(1)->setEmergencyLane(true); }) << false;
    QTest::newRow("lane line colour") << NetChange([](RoadNet &n) { n.lane(2)->setLineColor("red"); }) << false;
    QTest::newRow("lane attributes") << NetChange([](RoadNet &n) { n.lane(3)->setOtherAttrs({{"a", 1}}); }) << false;
    QTest::newRow("restriction") << NetChange([](RoadNet &n) { n.addLaneLimitChange(1, {}); }) << false;
    QTest::newRow("lane connector attributes")
        << NetChange([](RoadNet &n) { n.laneConnector(2)->setOtherAttrs({{"b", 2}}); }) << false;
    QTest::newRow("connector name") << NetChange([](RoadNet &n) { n.connector(1)->setName("c"); }) << false;
    // Lane 1 to lane 4 is a pair the builder has not joined. A repeated pair would be refused, the
    // network would stay the same and the row would fail.
    QTest::newRow("extra lane connector") << NetChange([](RoadNet &n) { n.addLaneConnector(1, 1, 4); }) << false;
    QTest::newRow("extra signal lamp") << NetChange([](RoadNet &n) { n.addSignalLampOnLane(1, 5); }) << false;
    QTest::newRow("extra vehicle type") << NetChange([](RoadNet &n) { n.addVehicleType({}); }) << false;
    QTest::newRow("extra routing") << NetChange([](RoadNet &n) { n.addRouting({0, {}, 0, 1, {1}, {}}); }) << false;
    // An empty plan is accepted, and its mere presence makes the networks differ.
    QTest::newRow("extra signal plan") << NetChange([](RoadNet &n) { n.addSignalPlan({}); }) << false;
    QTest::newRow("scene folder") << NetChange([](RoadNet &n) {
        n.sceneLibrary().addFolder({0, RoadSceneType::Fragment, "f", 0, 0});
    }) << false;
    QTest::newRow("fragment scene") << NetChange([](RoadNet &n) {
        n.sceneLibrary().addFragmentScene(RoadFragmentScene::draft("s", 0, 0));
    }) << false;
}

void TestRoadNet::equality()
{
    QFETCH(NetChange, change);
    QFETCH(bool, equal);

    RoadNet net = twoLinksInARow();
    // Two networks built separately share no objects, so this holds only if links, lanes and the
    // rest are compared by content and not by address.
    QVERIFY(net == twoLinksInARow());
    change(net);
    QCOMPARE(net == twoLinksInARow(), equal);
}

// The library holds only what it can point at: folders of a scene's type,
// known fragments, no folder inside itself (a parent must exist first).
void TestRoadNet::sceneLibraryRefusals_data()
{
    using Addition = std::function<bool(RoadSceneLibrary &, QString *)>;
    NetRefusals::addColumns();

    // Wraps a change of the library as a change of the network, so that NetRefusals can run it and
    // compare whole networks. The function is captured by value because the row outlives this
    // call.
    const auto row = [](const char *name, const Addition &add, const QString &error) {
        NetRefusals::addRow(
            name, [add](RoadNet &n, QString *e) { return add(n.sceneLibrary(), e); }, error);
    };
    row(
        "folder id in use",
        [](auto &l, auto *e) {
            return l.addFolder({2, RoadSceneType::Fragment, "f", 0, 0}, e);
        },
        "The scene folder id 2 is already in use.");
    row(
        "negative scene id",
        [](auto &l, auto *e) {
            RoadFragmentScene scene = RoadFragmentScene::draft("s", 0, 0);
            scene.id = -1;
            return l.addFragmentScene(scene, e);
        },
        "The fragment scene id -1 is not above 0.");
    row(
        "folder under unknown folder",
        [](auto &l, auto *e) {
            // The fixture has folders 1 to 3, so the refused folder would have been number 4.
            return l.addFolder({0, RoadSceneType::Fragment, "f", 9, 0}, e);
        },
        "Scene folder 4 refers to the unknown scene folder 9.");
    row(
        "folder under a folder of the other type",
        [](auto &l, auto *e) {
            return l.addFolder({0, RoadSceneType::Continuous, "f", 1, 0}, e);
        },
        "Scene folder 4 lies in the scene folder 1, which holds fragment scenes.");
    row(
        "fragment scene in a continuous folder",
        [](auto &l, auto *e) { return l.addFragmentScene(RoadFragmentScene::draft("s", 3, 0), e); },
        "Fragment scene 2 lies in the scene folder 3, which holds continuous scenes.");
    row(
        "continuous scene in unknown folder",
        [](auto &l, auto *e) {
            return l.addContinuousScene({0, "c", 8, 0, false, 1, {}}, e);
        },
        "Continuous scene 2 refers to the unknown scene folder 8.");
    row(
        "continuous scene of unknown fragments",
        [](auto &l, auto *e) {
            // Fragment 1 exists, so the whole list must be searched to find the unknown 7.
            return l.addContinuousScene({0, "c", 3, 0, false, 1, {1, 7}}, e);
        },
        "Continuous scene 2 refers to the unknown fragment scene 7.");

    // Updates and removals keep the same rules.
    row(
        "update of an unknown folder",
        [](auto &l, auto *e) {
            return l.updateFolder({9, RoadSceneType::Fragment, "f", 0, 0}, e);
        },
        "There is no scene folder 9.");
    row(
        "folder moved inside itself",
        [](auto &l, auto *e) {
            return l.updateFolder({1, RoadSceneType::Fragment, "Junctions", 1, 0}, e);
        },
        "Scene folder 1 cannot lie inside itself.");
    row(
        "folder moved inside its child",
        [](auto &l, auto *e) {
            // Folder 2 lies inside folder 1, so this would close a ring of the two. Comparing the
            // new parent with the folder itself is not enough; the parents above it count too.
            return l.updateFolder({1, RoadSceneType::Fragment, "Junctions", 2, 0}, e);
        },
        "Scene folder 1 cannot lie inside itself.");
    row(
        "folder changes its type",
        [](auto &l, auto *e) {
            // The parent is 0 here, so no folder above can be the reason: the change of type alone
            // is refused.
            return l.updateFolder({2, RoadSceneType::Continuous, "Left turns", 0, 0}, e);
        },
        "Scene folder 2 cannot change its scene type.");
    row(
        "fragment scene moved into a continuous folder",
        [](auto &l, auto *e) {
            RoadFragmentScene scene = RoadFragmentScene::draft("Cut-in", 3, 0);
            scene.id = 1;
            return l.updateFragmentScene(scene, e);
        },
        "Fragment scene 1 lies in the scene folder 3, which holds continuous scenes.");
    row(
        "continuous scene updated with an unknown fragment",
        [](auto &l, auto *e) {
            return l.updateContinuousScene({1, "Commute", 3, 0, false, 1, {5}}, e);
        },
        "Continuous scene 1 refers to the unknown fragment scene 5.");
    row(
        "folder that is not empty", [](auto &l, auto *e) { return l.removeFolder(2, e); },
        "Scene folder 2 is not empty.");
    // Folder 1 holds no scene, only folder 2, which is enough to keep it.
    row(
        "folder with a folder inside", [](auto &l, auto *e) { return l.removeFolder(1, e); },
        "Scene folder 1 is not empty.");
    row(
        "fragment that a continuous scene runs", [](auto &l, auto *e) { return l.removeFragmentScene(1, e); },
        "Fragment scene 1 is run by the continuous scene 1.");
    row(
        "unknown continuous scene", [](auto &l, auto *e) { return l.removeContinuousScene(4, e); },
        "There is no continuous scene 4.");
}

void TestRoadNet::sceneLibraryRefusals()
{
    NetRefusals::check([] {
        // The rows rely on these ids: fragment folder 1 with folder 2 inside it, continuous folder
        // 3, fragment scene 1 in folder 2, and continuous scene 1 in folder 3, which runs fragment
        // 1. Each record is added after those it refers to.
        RoadNet net;
        RoadSceneLibrary &l = net.sceneLibrary();
        l.addFolder({0, RoadSceneType::Fragment, "Junctions", 0, 0});
        l.addFolder({0, RoadSceneType::Fragment, "Left turns", 1, 0});
        l.addFolder({0, RoadSceneType::Continuous, "Commutes", 0, 0});
        l.addFragmentScene(RoadFragmentScene::draft("Cut-in", 2, 1));
        l.addContinuousScene({0, "Commute", 3, 0, false, 1, {1}});
        return net;
    });
}

// Updates replace the record under its id; removals take out what nothing
// refers to.
void TestRoadNet::sceneLibraryEdits()
{
    RoadSceneLibrary l;
    const qint64 junctions = l.addFolder({0, RoadSceneType::Fragment, "Junctions", 0, 0})->id;
    const qint64 leftTurns = l.addFolder({0, RoadSceneType::Fragment, "Left turns", junctions, 0})->id;
    const qint64 cutIn = l.addFragmentScene(RoadFragmentScene::draft("Cut-in", leftTurns, 0))->id;
    const qint64 loop = l.addContinuousScene({0, "Loop", 0, 0, true, 1, {cutIn}})->id;

    QVERIFY(l.updateFolder({junctions, RoadSceneType::Fragment, "Crossings", 0, 3}));
    // The folder has to leave "Junctions" first. Only then can "Junctions" go inside it on the
    // next line; otherwise that would be a folder inside its own child.
    QVERIFY(l.updateFolder({leftTurns, RoadSceneType::Fragment, "Left turns", 0, 1}));
    QVERIFY(l.updateFolder({junctions, RoadSceneType::Fragment, "Crossings", leftTurns, 0}));
    QCOMPARE(l.folder(junctions)->parentId, leftTurns);
    RoadFragmentScene renamed = RoadFragmentScene::draft("Cut in", 0, 2);
    // A draft carries no id of the scene it is to replace, so the id is set by hand. The draft
    // also moves the scene out of its folder to the top.
    renamed.id = cutIn;
    QVERIFY(l.updateFragmentScene(renamed));
    QCOMPARE(l.fragmentScene(cutIn)->name, QStringLiteral("Cut in"));
    // A continuous scene may run the same fragment more than once.
    QVERIFY(l.updateContinuousScene({loop, "Loop", 0, 0, false, 3, {cutIn, cutIn}}));
    QCOMPARE(l.continuousScene(loop)->loopCount, 3);

    // The order follows the references: the inner folder before the one around it, and the
    // continuous scene before the fragment it runs.
    QVERIFY(l.removeFolder(junctions));
    QVERIFY(l.removeFolder(leftTurns));
    QVERIFY(l.removeContinuousScene(loop));
    QVERIFY(l.removeFragmentScene(cutIn));
    QVERIFY(l.isEmpty());
}

// Route ids are unique among all scenes' routes: 0 takes the next free one,
// a taken one is refused, a scene keeps its own ids when updated.
void TestRoadNet::sceneRouteIds()
{
    RoadSceneLibrary l;
    RoadSceneRoute route;
    route.name = QStringLiteral("r");
    // Both copies have id 0 and are numbered in the order of the list, 1 and 2.
    const RoadFragmentScene *first = l.addFragmentScene(RoadFragmentScene::draft("a", 0, 0, {route, route}));
    QVERIFY(first);
    QCOMPARE(first->routes.at(0).id, 1);
    QCOMPARE(first->routes.at(1).id, 2);
    QCOMPARE(l.nextRouteId(), 3);

    route.id = 2;
    QString error;
    QVERIFY(!l.addFragmentScene(RoadFragmentScene::draft("b", 0, 1, {route}), &error));
    QCOMPARE(error, QStringLiteral("The route id 2 is already in use."));
    RoadSceneRoute twice;
    twice.id = 8;
    // Id 8 is free in the library, but the scene itself uses it twice, so routes must be compared
    // with each other as well as with those already stored.
    QVERIFY(!l.addFragmentScene(RoadFragmentScene::draft("b", 0, 1, {twice, twice}), &error));
    QCOMPARE(error, QStringLiteral("The route id 8 is already in use."));
    route.id = -4;
    QVERIFY(!l.addFragmentScene(RoadFragmentScene::draft("b", 0, 1, {route}), &error));
    QCOMPARE(error, QStringLiteral("The route id -4 is not above 0."));
    // Of several faults, the first in the scene's order is named.
    RoadSceneRoute nine;
    nine.id = 9;
    // The negative id stands second and the repeated 9 only third, so the negative one is named.
    // In the next call the repeat comes second and is named instead.
    QVERIFY(!l.addFragmentScene(RoadFragmentScene::draft("b", 0, 1, {nine, route, nine}), &error));
    QCOMPARE(error, QStringLiteral("The route id -4 is not above 0."));
    QVERIFY(!l.addFragmentScene(RoadFragmentScene::draft("b", 0, 1, {nine, nine, route}), &error));
    QCOMPARE(error, QStringLiteral("The route id 9 is already in use."));

    // The copy still has routes 1 and 2, which count as its own and not as taken. The new route
    // gets 3, so none of the refused scenes with ids 8 and 9 moved the count.
    RoadFragmentScene updated = *first;
    updated.routes.append(RoadSceneRoute());
    QVERIFY(l.updateFragmentScene(updated));
    QCOMPARE(l.fragmentScene(1)->routes.last().id, 3);
    QCOMPARE(l.fragmentScenes().size(), 1);
}

// Makes a main() with a QCoreApplication and no window system, so the tests run without a display.
// The include after it brings in the meta-object code that Q_OBJECT needs for a class defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TestRoadNet)
#include "tst_roadnet.moc"
