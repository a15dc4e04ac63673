/*
 * Checks the interface objects that RoadNetInterfaces hands out over a RoadNet: that they answer
 * from the model, write to it and lead to one another. Before each test, init() builds a new
 * two-link network and new interfaces over it, so a test may change the shared network without
 * touching the next one. Most checks change one side and look at the other: a setter on an
 * interface is checked on the model, and a change to the model is checked through an interface.
 * The tests of connector areas and drawn junctions build sample networks of their own, and the
 * last test takes changes through a saved file.
 */
#include "RoadConnector.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetInterfaces.h"
#include "RoadNetSamples.h"

#include <IConnector.h>
#include <IConnectorArea.h>
#include <IJunction.h>
#include <ILane.h>
#include <ILaneConnector.h>
#include <ILink.h>
#include <IRoadNet.h>
#include <IRouting.h>
#include <LengthConversion.h>
#include <NetItemType.h>

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace TROVA_NET;

namespace {

// Every comparison with NaN is false, so a check written as "below 0 or beyond the length" would
// let it pass. The tests hand it in as a speed and as a distance for that reason.
constexpr qreal NaN = std::numeric_limits<qreal>::quiet_NaN();

// Link 1 from (0, 0) to (100, 0) and link 2 from (110, 0) to (200, 0), two
// lanes of 3.5 m each (lanes 1, 2 and 3, 4), connector 1 between them with
// lane connectors 1 (lane 1 to 3) and 2 (lane 2 to 4); a routing over both
// links from a decision point on link 1.
void buildTwoLinks(RoadNet &net)
{
    // Ids are given from 1 in the order of adding. The first pass makes link 1 with lanes 1 and 2,
    // the second link 2 with lanes 3 and 4; the fixed ids below and in the tests rely on this
    // order.
    for (const QVector<QPointF> &line : {QVector<QPointF>{{0, 0}, {100, 0}}, QVector<QPointF>{{110, 0}, {200, 0}}}) {
        const qint64 link = net.addLink(line)->id();
        net.addLane(link, 3.5);
        net.addLane(link, 3.5);
    }
    // The connector gets id 1, which the lane connectors then name first, followed by the lane
    // they leave and the lane they enter.
    net.addConnector(1, 2);
    net.addLaneConnector(1, 1, 3);
    net.addLaneConnector(1, 2, 4);
    // The leading 0 leaves the id to the network. The decision point becomes 1, and the routing
    // added next names it by that id, so it has to come second.
    net.addDecisionPoint({0, QStringLiteral("split"), 1, 0});
    net.addRouting({0, QStringLiteral("through"), 1, 1, {1, 2}, {}});
}

// Comparing ids instead of pointers checks the order as well, and a failed comparison can be read
// as numbers.
QList<long> idsOf(const QList<IConnector *> &connectors)
{
    QList<long> ids;
    for (IConnector *connector : connectors)
        ids.append(connector->id());
    return ids;
}

} // namespace

// Each private slot is a test, apart from init() and the slot that fills a data table. The tests
// share the two members but no state, because init() replaces both.
class TestRoadNetInterfaces : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot of this name before every test function, and again before every data
    // row.
    void init();
    void oneObjectPerModelObject();
    void linksAnswerFromTheModel();
    void settersChangeTheModel();
    void sectionsLeadToEachOther();
    void lanesAndLaneConnectors();
    void positionsAlongCenterLines();
    void laneLimitChanges();
    void virtualCenterLines();
    void routings();
    // Qt Test pairs this with the test of the same name without the suffix and runs that test once
    // per row.
    void connectorAreas_data();
    void connectorAreas();
    void drawnJunctionsTakeTheirConnectors();
    void networkAttributes();
    void changesAreSaved();

private:
    // Declared before the interfaces, so that it is destroyed after them: they refer to this
    // network and must not outlive it.
    RoadNet mNet;
    std::unique_ptr<RoadNetInterfaces> mInterfaces;
};

void TestRoadNetInterfaces::init()
{
    // The order matters: the old interfaces go before the network under them is replaced, and the
    // new ones are made once the network is filled.
    mInterfaces.reset();
    mNet = RoadNet();
    buildTwoLinks(mNet);
    mInterfaces = std::make_unique<RoadNetInterfaces>(mNet);
}

// Compares pointers throughout: a link, lane or routing is one and the same object whichever way
// it is reached, so callers can use the pointer as its identity.
void TestRoadNetInterfaces::oneObjectPerModelObject()
{
    ILink *link = mInterfaces->link(1);
    QCOMPARE(mInterfaces->link(1), link);
    QCOMPARE(mInterfaces->links().first(), link);
    QCOMPARE(mInterfaces->connector(1)->fromLink(), link);
    QCOMPARE(mInterfaces->lane(1)->link(), link);
    QCOMPARE(mInterfaces->laneConnector(1)->fromLane(), mInterfaces->lane(1));
    QCOMPARE(mInterfaces->routing(1), mInterfaces->routings().first());
    // The network has two links, four lanes and one routing, so these ids name nothing and the
    // answer is null.
    QVERIFY(!mInterfaces->link(3) && !mInterfaces->lane(9) && !mInterfaces->routing(2));
    // Seen through its base class, the object is still found to be a link, while a cast to the
    // other kind of section gives null.
    QCOMPARE(dynamic_cast<ILink *>(static_cast<ISection *>(link)), link);
    QVERIFY(!dynamic_cast<IConnector *>(static_cast<ISection *>(link)));
}

void TestRoadNetInterfaces::linksAnswerFromTheModel()
{
    ILink *link = mInterfaces->link(1);
    QCOMPARE(link->gtype(), NetItemType::GLinkType);
    QVERIFY(link->isLink());
    QCOMPARE(link->castToLink(), link);
    QVERIFY(!link->castToConnector());
    // Without a unit, lengths are in metres, the same as with Metric; Pixel gives the metres
    // converted by m2p().
    QCOMPARE(link->length(), 100.0);
    QCOMPARE(link->length(UnitOfMeasure::Metric), 100.0);
    QCOMPARE(link->length(UnitOfMeasure::Pixel), m2p(100));
    QCOMPARE(link->width(), 7.0);
    QCOMPARE(link->laneCount(), 2);
    // buildTwoLinks() sets no speed, so 60 here and 40 for the connector further down are what new
    // objects start with, in km/h.
    QCOMPARE(link->limitSpeed(), 60.0);
    // In pixels a speed counts per second, not per hour: 60 km/h / 3.6 = 16.67 m/s, which m2p()
    // then converts.
    QCOMPARE(link->limitSpeed(UnitOfMeasure::Pixel), m2p(60 / 3.6));
    QCOMPARE(link->z(), 0.0);
    QCOMPARE(link->centerBreakPoints(UnitOfMeasure::Pixel), (QList<QPointF>{{0, 0}, {m2p(100), 0}}));
    // Two lanes of 3.5 m put the edges 3.5 m from the center line. The link runs towards greater x
    // and its left edge has the negative y, so y grows to the right of travel.
    QCOMPARE(link->leftBreakPoint3Ds(), (QList<QVector3D>{{0, -3.5, 0}, {100, -3.5, 0}}));
    QCOMPARE(link->polygon(), mNet.link(1)->polygon());
    QCOMPARE(link->lanes().size(), 2);
    QCOMPARE(link->laneObjects().first(), mInterfaces->lane(1));

    IConnector *connector = mInterfaces->connector(1);
    QCOMPARE(connector->gtype(), NetItemType::GConnectorType);
    QVERIFY(!connector->isLink() && !connector->castToLink());
    QCOMPARE(connector->castToConnector(), connector);
    QCOMPARE(connector->length(), mNet.connector(1)->length());
    QCOMPARE(connector->limitSpeed(), 40.0);
    // The connector fills the gap between the links, from the end of link 1 to the start of link
    // 2.
    QCOMPARE(connector->centerBreakPoints().first(), QPointF(100, 0));
    QCOMPARE(connector->centerBreakPoints().last(), QPointF(110, 0));
    QCOMPARE(connector->laneObjects().size(), 2);
    QCOMPARE(connector->laneConnectors().last(), mInterfaces->laneConnector(2));
}

// Writes through the interfaces and reads mostly from mNet, so a value merely kept in the
// interface object would not pass.
void TestRoadNetInterfaces::settersChangeTheModel()
{
    ILink *link = mInterfaces->link(1);
    link->setName(QStringLiteral("Main"));
    link->setOtherAttr({{"zone", "A"}});
    link->setType(QStringLiteral("urban"));
    // A metric speed is in km/h and is stored as given.
    link->setLimitSpeed(36, UnitOfMeasure::Metric);
    // 5 m/s in pixels per second: converted back it is 5 * 3.6 = 18 km/h, the value the model is
    // compared with below.
    link->setMinSpeed(m2p(5), UnitOfMeasure::Pixel);
    // The list goes by lane order and may be shorter than the lanes: lane 1 becomes a bus lane,
    // lane 2 keeps its empty type.
    link->setLaneTypes({QStringLiteral("bus")});
    // Longer than the two lanes: lane 1 gets an empty set, lane 2 gets k, and the third entry has
    // no lane and is dropped.
    link->setLaneOtherAtrrs({{}, {{"k", 1}}, {{"ignored", true}}});
    link->setWorkerKey(3);
    QCOMPARE(mNet.link(1)->name(), QStringLiteral("Main"));
    QCOMPARE(link->otherAttr(), (QJsonObject{{"zone", "A"}}));
    QCOMPARE(mNet.link(1)->linkType(), QStringLiteral("urban"));
    QCOMPARE(mNet.link(1)->speedLimit(), 36.0);
    QCOMPARE(mNet.link(1)->minSpeed(), 18.0);
    QCOMPARE(mNet.lane(1)->actionType(), QStringLiteral("bus"));
    QCOMPARE(mNet.lane(2)->actionType(), QString());
    QCOMPARE(mNet.lane(2)->otherAttrs(), (QJsonObject{{"k", 1}}));
    QCOMPARE(link->workerKey(), 3);

    // What the network cannot hold is not taken.
    link->setLimitSpeed(-1);
    link->setMinSpeed(NaN);
    // The setters return nothing, so a refusal shows only in the earlier values still standing.
    QCOMPARE(mNet.link(1)->speedLimit(), 36.0);
    QCOMPARE(mNet.link(1)->minSpeed(), 18.0);
    QVERIFY(mNet.check());

    // One entry for two lane connectors: it goes to the first of them, lane connector 1.
    mInterfaces->connector(1)->setLaneConnectorOtherAtrrs({{{"c", 2}}});
    QCOMPARE(mNet.laneConnector(1)->otherAttrs(), (QJsonObject{{"c", 2}}));
    ILane *lane = mInterfaces->lane(3);
    // The type set here is read back as actionType(), while the emergency flag has a setter of its
    // own.
    lane->setLaneType(QStringLiteral("emergency"));
    lane->setEmergencyLane(true);
    lane->setLineColor(QStringLiteral("#ff0000"));
    lane->setOtherAttr({{"l", true}});
    QVERIFY(mNet.lane(3)->isEmergencyLane() && lane->emergencyLane());
    QCOMPARE(lane->actionType(), QStringLiteral("emergency"));
    QCOMPARE(mNet.lane(3)->lineColor(), QStringLiteral("#ff0000"));
    QCOMPARE(mNet.lane(3)->otherAttrs(), (QJsonObject{{"l", true}}));
    mInterfaces->laneConnector(2)->setLineColor(QStringLiteral("white"));
    QCOMPARE(mNet.laneConnector(2)->lineColor(), QStringLiteral("white"));
}

void TestRoadNetInterfaces::sectionsLeadToEachOther()
{
    // Added with the id 7 after the interfaces were made, so they have to follow a network that
    // changes beneath them.
    mNet.addConnector(1, 2, 7);
    ILink *first = mInterfaces->link(1);
    ILink *second = mInterfaces->link(2);
    QCOMPARE(idsOf(first->toConnectors()), (QList<long>{1, 7}));
    QCOMPARE(idsOf(second->fromConnectors()), (QList<long>{1, 7}));
    QVERIFY(first->fromConnectors().isEmpty());
    // Without an id, the first connector is given; with one, only the neighbour of that id, or
    // null if there is none, as for 5.
    QCOMPARE(first->toSection(), mInterfaces->connector(1));
    QCOMPARE(first->toSection(7), mInterfaces->connector(7));
    QVERIFY(!first->toSection(5) && !first->fromSection());
    QCOMPARE(second->fromSection(7), mInterfaces->connector(7));

    IConnector *connector = mInterfaces->connector(7);
    QCOMPARE(connector->fromSection(), first);
    QCOMPARE(connector->fromSection(1), first);
    // Link 2 is joined to this connector, but at its other end, so it does not count as where the
    // connector comes from.
    QVERIFY(!connector->fromSection(2));
    QCOMPARE(connector->toSection(2), second);
    QCOMPARE(connector->toLink(), second);
}

void TestRoadNetInterfaces::lanesAndLaneConnectors()
{
    // Lanes count from the right starting at 0, so lane 1 is the rightmost and has a neighbour
    // only on its left.
    ILane *right = mInterfaces->lane(1);
    ILane *left = mInterfaces->lane(2);
    QCOMPARE(right->gtype(), NetItemType::GLaneType);
    QVERIFY(right->isLane() && right->castToLane() == right && !right->castToLaneConnector());
    QCOMPARE(right->number(), 0);
    QCOMPARE(left->number(), 1);
    QCOMPARE(right->section(), mInterfaces->link(1));
    QCOMPARE(right->leftLaneObject(), left);
    QCOMPARE(left->rightLaneObject(), right);
    QVERIFY(!right->rightLaneObject() && !left->leftLaneObject());
    QCOMPARE(right->width(UnitOfMeasure::Pixel), m2p(3.5));
    QCOMPARE(right->toLaneObject(), mInterfaces->laneConnector(1));
    QCOMPARE(right->toLaneConnectors().size(), 1);
    QVERIFY(!right->fromLaneObject() && right->fromLaneConnectors().isEmpty());
    // Asked of a lane, the id is that of a lane connector: 1 ends at lane 3, while 2 ends at lane
    // 4 and gives null here.
    QCOMPARE(mInterfaces->lane(3)->fromLaneObject(1), mInterfaces->laneConnector(1));
    QVERIFY(!mInterfaces->lane(3)->fromLaneObject(2));

    ILaneConnector *laneConnector = mInterfaces->laneConnector(1);
    QCOMPARE(laneConnector->gtype(), NetItemType::GLaneConnectorType);
    QVERIFY(!laneConnector->isLane() && !laneConnector->castToLane());
    QCOMPARE(laneConnector->castToLaneConnector(), laneConnector);
    QCOMPARE(laneConnector->section(), mInterfaces->connector(1));
    QCOMPARE(laneConnector->connector(), mInterfaces->connector(1));
    QCOMPARE(laneConnector->fromLaneObject(), right);
    // Asked of a lane connector, the id is that of a lane: this one leads to lane 3, so 4 gives
    // null.
    QCOMPARE(laneConnector->toLaneObject(3), mInterfaces->lane(3));
    QVERIFY(!laneConnector->toLaneObject(4));
    // Lane connectors of one connector are neighbours in the same way as their lanes: the one from
    // lane 2 lies to the left of the one from lane 1.
    QCOMPARE(laneConnector->leftLaneObject(), mInterfaces->laneConnector(2));
    QCOMPARE(mInterfaces->laneConnector(2)->rightLaneObject(), laneConnector);
    QVERIFY(!laneConnector->rightLaneObject());
    QCOMPARE(laneConnector->length(), mNet.laneConnector(1)->length());
    QCOMPARE(laneConnector->polygon(), mNet.laneConnector(1)->polygon());
}

// Lane 1 runs along y = 1.75 from x = 0 to 100.
void TestRoadNetInterfaces::positionsAlongCenterLines()
{
    ILane *lane = mInterfaces->lane(1);
    QPointF point(-1, -1);
    int index = -1;
    QVERIFY(lane->getPointAndIndexByDist(40, point, index));
    QCOMPARE(point, QPointF(40, 1.75));
    // The index is that of the segment the point lies on; a line of two points has only segment 0.
    QCOMPARE(index, 0);
    // The unit holds for both directions: the distance is taken in pixels and the point comes back
    // in pixels.
    QVERIFY(lane->getPointByDist(m2p(10), point, UnitOfMeasure::Pixel));
    QCOMPARE(point, QPointF(m2p(10), m2p(1.75)));
    // Before the start, beyond the 100 m and not a number: each is refused, and the point passed
    // in keeps its value. (7, 7) is not on the lane, so a point written by mistake would show.
    for (qreal off : {-1.0, 100.5, NaN}) {
        point = QPointF(7, 7);
        QVERIFY(!lane->getPointByDist(off, point));
        QCOMPARE(point, QPointF(7, 7));
    }
    // A point beside the lane counts by its nearest place on the center line: (25, 30) falls on
    // (25, 1.75), 25 m from the start.
    QCOMPARE(lane->distToStartPoint({25, 30}), 25.0);
    QCOMPARE(lane->distToStartPoint({m2p(25), 0}, UnitOfMeasure::Pixel), m2p(25));
    QCOMPARE(lane->distToStartPointWithSegmIndex({33, 1.75}), 33.0);
    // The two points may come in either order and need not lie on the lane; the part is given in
    // the direction of travel, from x = 20 to 80. The lane's left edge is at y = 0 and its right
    // edge at 3.5.
    QCOMPARE(lane->leftBreak3DsPartly({80, 0}, {20, 9}), (QList<QVector3D>{{20, 0, 0}, {80, 0, 0}}));
    QCOMPARE(lane->rightBreak3DsPartly({20, 9}, {80, 0}), (QList<QVector3D>{{20, 3.5, 0}, {80, 3.5, 0}}));

    ILink *link = mInterfaces->link(2);
    // Link 2 is 200 - 110 = 90 m long, so the full length still counts as on the link and gives
    // its last point.
    QVERIFY(link->getPointAndIndexByDist(90, point, index));
    QCOMPARE(point, QPointF(200, 0));
    QCOMPARE(link->distToStartPoint({150, -8}), 40.0);
}

void TestRoadNetInterfaces::laneLimitChanges()
{
    ILane *lane = mInterfaces->lane(1);
    _LaneLimitChange wanted;
    // Neither number is kept: the network gives the id, here 1, and the lane the call is made on
    // gives the lane id.
    wanted.id = 99;
    wanted.laneId = 77;
    wanted.name = QStringLiteral("no overtaking");
    wanted.location = 20;
    wanted.length = 30;
    wanted.direction = 2;
    const _LaneLimitChange added = lane->addLimitChange(wanted);
    QCOMPARE(added.id, 1L);
    QCOMPARE(added.laneId, 1L);
    QCOMPARE(added.name, wanted.name);
    QCOMPARE(mNet.lane(1)->limitChange(1)->direction, 2);
    _LaneLimitChange whole;
    // Location and length are left unset, since a restriction of the full lane covers it from end
    // to end, as the break points below show.
    whole.fullLane = true;
    QCOMPARE(lane->addLimitChange(whole).id, 2L);
    QCOMPARE(lane->limitChanges().size(), 2);
    // The first restriction starts at 20 m and is 30 m long, so it ends at 50; the second runs
    // from 0 to 100.
    QCOMPARE(lane->getLimitChangeBreakPointVec(),
             (QVector<QList<QPointF>>{{{20, 1.75}, {50, 1.75}}, {{0, 1.75}, {100, 1.75}}}));

    _LaneLimitChange refused = wanted;
    // A negative length is refused by both calls: adding reports it by an id of 0, updating by
    // returning false.
    refused.length = -5;
    QCOMPARE(lane->addLimitChange(refused).id, 0L);
    refused.id = 1;
    QVERIFY(!lane->updateLimitChange(refused));
    _LaneLimitChange changed = added;
    changed.length = 10;
    QVERIFY(lane->updateLimitChange(changed));
    QCOMPARE(mNet.lane(1)->limitChange(1)->length, 10.0);
    // A restriction of another lane is not this lane's to change.
    QVERIFY(!mInterfaces->lane(2)->updateLimitChange(changed));
    QVERIFY(!mInterfaces->lane(2)->delLimitChange(1));
    QVERIFY(lane->delLimitChange(1));
    // The id is gone after the first removal, so a second one fails, and the full-lane restriction
    // remains.
    QVERIFY(!lane->delLimitChange(1));
    QCOMPARE(lane->limitChanges().size(), 1);
    QVERIFY(mNet.check());
}

// 3.5 m wide: three virtual lanes of about a metre, their middles 1.1667 m
// apart around the center line.
void TestRoadNetInterfaces::virtualCenterLines()
{
    // Both start outside the three virtual lanes, so the zeros compared below must have been
    // written by the call.
    long randIndex = 5;
    qreal length = 0;
    int toVirtualNumber = 9;
    const QList<QPointF> line = mInterfaces->lane(1)->virtualCenterBreakPoints(0, randIndex, length, toVirtualNumber);
    QCOMPARE(randIndex, 0L);
    QCOMPARE(toVirtualNumber, 0);
    QCOMPARE(length, 100.0);
    QCOMPARE(line.size(), 2);
    // Virtual lane 0 is the rightmost: 1.75 + 1.1667 = 2.9167.
    QVERIFY(qAbs(line.first().y() - (1.75 + 3.5 / 3)) < 1e-9);

    randIndex = 0;
    toVirtualNumber = 7;
    // The start number -3 is below the range and the line starts on virtual lane 0, at y = 2.9167.
    // It ends on virtual lane 2, at 1.75 - 1.1667 = 0.5833, and that lane is reported back.
    const QList<QPointF> across =
        mInterfaces->laneConnector(1)->virtualCenterBreakPoints(-3, randIndex, length, toVirtualNumber);
    QCOMPARE(toVirtualNumber, 2);
    QVERIFY(qAbs(across.first().y() - (1.75 + 3.5 / 3)) < 1e-9);
    QVERIFY(qAbs(across.last().y() - (1.75 - 3.5 / 3)) < 1e-9);
    // The gap is 10 m along x, and a line that also moves 2.33 m sideways must be longer.
    QVERIFY(length > 10);
}

void TestRoadNetInterfaces::routings()
{
    IRouting *routing = mInterfaces->routing(1);
    QCOMPARE(routing->id(), 1L);
    QCOMPARE(routing->deciPointId(), 1L);
    // The routing names only links 1 and 2, yet the connector between them counts towards the
    // length, belongs to the routing and is its next road after link 1.
    const qreal metres = 100 + mNet.connector(1)->length() + 90;
    QCOMPARE(routing->calcuLength(), metres);
    QCOMPARE(routing->calcuLength(UnitOfMeasure::Pixel), m2p(metres));
    QCOMPARE(routing->getLinks(), (QList<ILink *>{mInterfaces->link(1), mInterfaces->link(2)}));
    QCOMPARE(routing->currRatio(), 1.0);
    QVERIFY(routing->contain(mInterfaces->link(2)) && routing->contain(mInterfaces->connector(1)));
    QVERIFY(!routing->contain(nullptr));
    QCOMPARE(routing->nextRoad(mInterfaces->link(1)), mInterfaces->connector(1));
    QCOMPARE(routing->nextRoad(mInterfaces->connector(1)), mInterfaces->link(2));
    QVERIFY(!routing->nextRoad(mInterfaces->link(2)) && !routing->nextRoad(nullptr));

    // Another network's link is not on it, even with the same id.
    RoadNet other;
    buildTwoLinks(other);
    RoadNetInterfaces otherInterfaces(other);
    QVERIFY(!routing->contain(otherInterfaces.link(1)));
    QVERIFY(!routing->nextRoad(otherInterfaces.link(1)));

    // The ratios are shares among the routings of one decision point: 1 and 3 make 1 / 4 = 0.25
    // and 3 / 4 = 0.75. The routing held since the start of the test sees the new share.
    mNet.addRouting({0, QStringLiteral("stays"), 1, 3, {1}, {}});
    QCOMPARE(routing->currRatio(), 0.25);
    QCOMPARE(mInterfaces->routing(2)->currRatio(), 0.75);
    // With 0 for the decision point it shares with no other routing, so it takes everything
    // whatever its ratio of 0.5.
    mNet.addRouting({0, QStringLiteral("named by a flow"), 0, 0.5, {2}, {}});
    QCOMPARE(mInterfaces->routing(3)->currRatio(), 1.0);
}

void TestRoadNetInterfaces::connectorAreas_data()
{
    QTest::addColumn<QString>("kind");
    // One number per expected area: how many connectors it holds, in the order the areas are
    // listed.
    QTest::addColumn<QList<int>>("sizes");
    QTest::newRow("straight") << "straight" << QList<int>();
    QTest::newRow("crossroads") << "crossroads" << QList<int>{12};
    QTest::newRow("ring") << "ring" << QList<int>{1, 1, 1, 1};
    // Nine areas of twelve connectors each. The parentheses matter, since braces would make a list
    // of the two numbers 9 and 12.
    QTest::newRow("grid") << "grid" << QVector<int>(9, 12).toList();
}

void TestRoadNetInterfaces::connectorAreas()
{
    QFETCH(QString, kind);
    QFETCH(QList<int>, sizes);
    RoadNet net;
    QVERIFY(RoadNetSamples::build(kind, net));
    RoadNetInterfaces interfaces(net);
    const QList<IConnectorArea *> areas = interfaces.connectorAreas();
    QList<int> actual;
    for (IConnectorArea *area : areas) {
        actual.append(area->allConnector().size());
        // An area has no id of its own in the network; it goes by the id of its first connector.
        QCOMPARE(area->id(), area->allConnector().first()->id());
    }
    QCOMPARE(actual, sizes);
    // A second call gives the same objects, which is why the worker key set below is still there
    // when the areas are asked for again.
    QCOMPARE(interfaces.connectorAreas(), areas);
    if (kind == QLatin1String("crossroads")) {
        areas.first()->setWorkerKey(4);
        QCOMPARE(interfaces.connectorAreas().first()->workerKey(), 4);
        QCOMPARE(areas.first()->centerPoint(UnitOfMeasure::Pixel), QPointF(0, 0));
    }
}

// A drawn junction takes the connectors whose middle lies in its area
// before any later one does; the others make the junctions of their
// connector areas. One junction found by id is the one in the list.
void TestRoadNetInterfaces::drawnJunctionsTakeTheirConnectors()
{
    RoadNet net;
    QVERIFY(RoadNetSamples::build(QStringLiteral("crossroads"), net));
    // Given by corner and size: x from -1000 to 0 and y from -1000 to 1000.
    const QRectF westHalf(-1000, -1000, 1000, 2000);
    QList<long> west;
    QList<long> east;
    for (const RoadConnector *connector : net.connectors()) {
        const QVector<QPointF> line = connector->centerLine();
        // The point halfway along the line, which on a curve differs from the midpoint between its
        // ends.
        const QPointF middle = RoadGeometry::pointAt(line, RoadGeometry::length(line) / 2);
        (westHalf.contains(middle) ? west : east).append(connector->id());
    }
    // With either side empty, the comparisons below would hold without proving anything.
    QVERIFY(!west.isEmpty() && !east.isEmpty());
    QVERIFY(net.addJunction({100, QStringLiteral("west"), westHalf}));
    // The same area drawn twice: junction 100 comes first and takes the connectors, which leaves
    // 101 with none.
    QVERIFY(net.addJunction({101, QStringLiteral("west again"), westHalf}));
    RoadNetInterfaces interfaces(net);
    const auto connectorIds = [](IJunction *junction) {
        QList<long> ids;
        for (IConnector *connector : junction->getJunctionConnectors())
            ids.append(connector->id());
        return ids;
    };
    QList<long> drawn;
    QList<long> rest;
    for (IJunction *junction : interfaces.junctions()) {
        const QList<long> ids = connectorIds(junction);
        QCOMPARE(interfaces.junction(junction->getId()), junction);
        if (junction->getId() == 100)
            QCOMPARE(ids, west);
        else if (junction->getId() == 101)
            QCOMPARE(ids, QList<long>());
        else
            QCOMPARE(junction->getId(), ids.first());
        // Drawn junctions have the ids 100 and 101. The others take a connector's id, which has to
        // stay below 100 in this sample for the split to work.
        if (junction->getId() < 100)
            rest += ids;
        else
            drawn.append(junction->getId());
    }
    // The ids were gathered junction by junction, so they are sorted before being compared with
    // the order of the network's connectors.
    std::sort(rest.begin(), rest.end());
    QCOMPARE(rest, east);
    QCOMPARE(drawn, (QList<long>{100, 101}));
    QCOMPARE(interfaces.junction(999), nullptr);
}

void TestRoadNetInterfaces::networkAttributes()
{
    mNet.setName(QStringLiteral("Town"));
    mNet.setBackgroundUrl(QStringLiteral("map.png"));
    mNet.setCenterPoint({3, -4});
    mNet.setOtherAttrs({{"k", "v"}});
    IRoadNet *attributes = mInterfaces->attributes();
    QCOMPARE(mInterfaces->attributes(), attributes);
    QCOMPARE(attributes->id(), 1L);
    QCOMPARE(attributes->netName(), QStringLiteral("Town"));
    QCOMPARE(attributes->type(), QStringLiteral("Corvex"));
    QCOMPARE(attributes->bkgUrl(), QStringLiteral("map.png"));
    // The network was built in memory and not read from a file, so it has no place of its own;
    // changesAreSaved() shows the path after loading.
    QCOMPARE(attributes->url(), QString());
    QCOMPARE(attributes->explain(), QString());
    QCOMPARE(attributes->otherAttrs(), (QJsonObject{{"k", "v"}}));
    QCOMPARE(attributes->centerPoint(UnitOfMeasure::Pixel), QPointF(m2p(3), m2p(-4)));
}

void TestRoadNetInterfaces::changesAreSaved()
{
    mInterfaces->lane(2)->setLineColor(QStringLiteral("yellow"));
    mInterfaces->lane(2)->setOtherAttr({{"painted", true}});
    mInterfaces->laneConnector(1)->setOtherAttr({{"curve", 1}});
    _LaneLimitChange change;
    change.location = 5;
    change.length = 12.5;
    change.allowForcedChange = true;
    mInterfaces->lane(2)->addLimitChange(change);

    // Removes the directory and the file in it at the end of the test.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("changed.trova"));
    QString error;
    QVERIFY2(RoadNetFile::save(mNet, file, &error), qPrintable(error));
    RoadNet loaded;
    QVERIFY2(RoadNetFile::load(file, loaded, &error), qPrintable(error));
    // Compares whole networks, so a change lost in the file is found even if no line below asks
    // for it.
    QVERIFY(loaded == mNet);
    RoadNetInterfaces reopened(loaded);
    QCOMPARE(reopened.lane(2)->limitChanges().first().length, 12.5);
    // A loaded network gives the path it was read from.
    QCOMPARE(reopened.attributes()->url(), file);
}

// Runs the tests with a core application only, so they need no display. The moc file is included
// because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestRoadNetInterfaces)
#include "tst_roadnetinterfaces.moc"
