/*
 * Drives the script-facing objects for bus lines, bus stations, decision and dispatch points,
 * guide arrows and reduce-speed areas, and checks what they do to the network beneath them. A test
 * changes something through an interface and reads it back through the interface or straight from
 * the network, so a value kept in one place but not the other shows up. Refused input is tried
 * next to accepted input, and the old value must survive it. The network is rebuilt before each
 * test, so expected ids start from the same sample; within a test they depend on the calls made
 * before.
 */
#include "RoadConnector.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetInterfaces.h"
#include "RoadNetSamples.h"

#include <QtTest>

#include <IBusLine.h>
#include <IBusStation.h>
#include <IBusStationLine.h>
#include <IConnector.h>
#include <IDecisionPoint.h>
#include <IDispatchPoint.h>
#include <IGuidArrow.h>
#include <ILane.h>
#include <ILaneConnector.h>
#include <ILink.h>
#include <IReduceSpeedArea.h>
#include <IReduceSpeedInterval.h>
#include <IReduceSpeedVehiType.h>
#include <IRouting.h>
#include <LengthConversion.h>

#include <limits>

using namespace TROVA_NET;

namespace {

// NaN compares false with every number, so a setter that tested only for "below 0" would let it
// through. The tests hand it in beside negative values for that reason.
constexpr qreal NaN = std::numeric_limits<qreal>::quiet_NaN();

// Sets the id and the two times, in seconds, and leaves the vehicle types as a new parameter has
// them. An id of -1 or 0 asks the area to choose one; an id above 0, such as 40 in
// reduceSpeedIntervals(), is kept as given or refused when it is in use.
Online::DynaReduceSpeedIntervalParam intervalParam(long id, long start, long end)
{
    Online::DynaReduceSpeedIntervalParam param;
    param.id = id;
    param.startTime = start;
    param.endTime = end;
    return param;
}

// Speed and deviation are in km/h: reduceSpeedVehicleTypes() divides the bus's deviation of 5 by
// 3.6 to get metres per second before turning it into pixels. The id is -1 when a setting is added
// and that of a held setting when one is updated.
Online::DynaReduceSpeedVehiTypeParam vehicleTypeParam(long id, long code, qreal speed, qreal deviation)
{
    Online::DynaReduceSpeedVehiTypeParam param;
    param.id = id;
    param.vehicleTypeCode = code;
    param.avgSpeed = speed;
    param.speedSD = deviation;
    return param;
}

} // namespace

// The crossroads sample with its facilities: bus line 1 over links 1 (West
// approach) and 6 (East exit) with stations 1 and 2 on their rightmost
// lanes; decision point 1 on link 1 with routings 1 to 3 (ratios 3, 2, 1)
// and guide arrows 1 and 2 on its lanes; dispatch point 1 at the start of
// link 1 (intervals 1 and 2, time 1) and 2 on lane connector 1 (times 2 to
// 4); reduce-speed area 1 across link 1 with interval 1 (0 s to 1800 s,
// vehicle types 1 to 3: car, bus, bicycle).
class TestRoadNetFacilities : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, so a test may change the network freely
    // without regard to the others.
    void init();
    void innerIdsAreUniqueAcrossRecords();
    void refusedChangesLeaveTheRecord();
    void busLines();
    void busStations();
    void busStationLines();
    void decisionPoints();
    void dispatchIntervals();
    void dispatchTimes();
    void dispatchPlaces();
    void guideArrows();
    void reduceSpeedIntervals();
    void reduceSpeedVehicleTypes();
    void removedObjectsStayEmpty();

private:
    // Declared before mInterfaces, which is built on it: members are destroyed in reverse order,
    // so the interfaces go first and do not outlive the network they refer to.
    RoadNet mNet;
    std::unique_ptr<RoadNetInterfaces> mInterfaces;
};

void TestRoadNetFacilities::init()
{
    // The interfaces refer to mNet, so the old ones are dropped before the network is replaced.
    // The new ones are made last, when the sample and its facilities are complete.
    mInterfaces.reset();
    mNet = RoadNet();
    RoadNetSamples::build(QStringLiteral("crossroads"), mNet);
    RoadNetSamples::addFacilities(mNet);
    mInterfaces = std::make_unique<RoadNetInterfaces>(mNet);
}

void TestRoadNetFacilities::innerIdsAreUniqueAcrossRecords()
{
    RoadDispatchPoint point;
    point.linkId = 3;
    // The fields are id, vehicle type, time and lane number. Id 4 belongs to a time of dispatch
    // point 2, and this is a new point: ids of dispatch times are shared by the points, not
    // counted per point.
    point.times = {{4, 1, 0, 0}};
    QString error;
    QVERIFY(!mNet.addDispatchPoint(point, &error));
    QCOMPARE(error, QStringLiteral("The dispatch time id 4 is already in use."));
    // An id of 0 asks for a new one. Ids 1 to 4 are in use, so the two zeros become 5 and 6, while
    // the 7 given outright is kept.
    point.times = {{0, 1, 0, 0}, {0, 1, 5, 1}, {7, 2, 9, 0}};
    const RoadDispatchPoint *added = mNet.addDispatchPoint(point, &error);
    QVERIFY2(added, qPrintable(error));
    QCOMPARE(added->id, 3);
    QCOMPARE(added->times[0].id, 5);
    QCOMPARE(added->times[1].id, 6);
    QCOMPARE(added->times[2].id, 7);
    // An update may keep its own ids and free those it drops.
    point = *added;
    // Drops the time with id 5. The record then holds 6 and 7, which is why 5 can be appended
    // again below; the second 5 after that clashes with the first inside the same record.
    point.times.removeFirst();
    QVERIFY(mNet.updateDispatchPoint(point));
    point.times.append({5, 3, 1, 1});
    QVERIFY(mNet.updateDispatchPoint(point, &error));
    point.times.append({5, 3, 1, 1});
    QVERIFY(!mNet.updateDispatchPoint(point, &error));
    QCOMPARE(error, QStringLiteral("The dispatch time id 5 is already in use."));
    // The list still holds id 5 twice, yet the error speaks of the unknown point: whether the
    // point exists is settled before its times are looked at.
    point.id = 99;
    QVERIFY(!mNet.updateDispatchPoint(point, &error));
    QCOMPARE(error, QStringLiteral("There is no dispatch point 99."));
}

void TestRoadNetFacilities::refusedChangesLeaveTheRecord()
{
    // A copy, not a pointer into the network, since it has to show the line as it was before the
    // refused updates.
    const RoadBusLine before = *mNet.busLine(1);
    QString error;
    RoadBusLine line = before;
    // Id 0 asks for a new stop id, so the fault is the station alone: the line already stops at
    // station 1.
    line.stops.append({0, 1, 30, 20, 2, 1.5, {}});
    QVERIFY(!mNet.updateBusLine(line, &error));
    QCOMPARE(error, QStringLiteral("Bus line 1 stops at bus station 1 twice."));
    // A station that a line stops at cannot leave the line's links.
    RoadBusStation station = *mNet.busStation(2);
    station.laneId = 5;
    QVERIFY(!mNet.updateBusStation(station, &error));
    QCOMPARE(error, QStringLiteral("Bus line 1 stops at bus station 2, which lies on none of its links."));
    QVERIFY(*mNet.busLine(1) == before);
    QCOMPARE(mNet.busStation(2)->laneId, 11);
    // A stop's id is free again once its line drops the stop.
    line = before;
    line.stops.removeLast();
    QVERIFY(mNet.updateBusLine(line));
    RoadBusLine other{0, QStringLiteral("other"), {6}, 1, 0, 60, 30, 0, {{2, 2, 30, 20, 2, 1.5, {}}}};
    QVERIFY2(mNet.addBusLine(other, &error), qPrintable(error));
}

void TestRoadNetFacilities::busLines()
{
    IBusLine *line = mInterfaces->busLine(1);
    // The comparison is of pointers: asking twice for one id gives the same interface object,
    // which scripts may rely on when they compare objects.
    QCOMPARE(mInterfaces->busLines(), QList<IBusLine *>{line});
    QCOMPARE(line->id(), 1);
    QCOMPARE(line->links(), (QList<ILink *>{mInterfaces->link(1), mInterfaces->link(6)}));
    // A bus also drives over the connector between the links, so the length is the sum of three
    // parts and not of the two links alone.
    const qreal length = mNet.link(1)->length() + mNet.connectorBetween(1, 6)->length() + mNet.link(6)->length();
    QCOMPARE(line->length(UnitOfMeasure::Metric), length);
    QCOMPARE(line->length(UnitOfMeasure::Pixel), m2p(length));
    QCOMPARE(line->stations(), (QList<IBusStation *>{mInterfaces->busStation(1), mInterfaces->busStation(2)}));
    QCOMPARE(line->stationLines().size(), 2);
    QCOMPARE(line->stationLines().last(), mInterfaces->busStationLine(2));

    line->setName(QStringLiteral("Night line"));
    line->setDispatchFreq(2);
    line->setDispatchStartTime(600);
    line->setDispatchEndTime(900);
    // A speed in pixels is per second, one in metric units is in km/h: 10 m/s, given as m2p(10),
    // reads back as 10 x 3.6 = 36.
    line->setDesirSpeed(m2p(10), UnitOfMeasure::Pixel);
    line->setPassCountAtStartTime(3);
    QCOMPARE(line->name(), QStringLiteral("Night line"));
    QCOMPARE(line->dispatchFreq(), 2);
    QCOMPARE(line->dispatchStartTime(), 600);
    QCOMPARE(line->dispatchEndTime(), 900);
    QCOMPARE(line->desirSpeed(UnitOfMeasure::Metric), 36.0);
    QCOMPARE(line->passCountAtStartTime(), 3);

    // Values the line refuses, by being ignored: a negative frequency, an end one second before
    // the start at 600, a speed of 0 or NaN and a negative passenger count. The setters return
    // nothing, so the getters below are the way to see the refusal.
    line->setDispatchFreq(-1);
    line->setDispatchEndTime(599);
    line->setDesirSpeed(0);
    line->setDesirSpeed(NaN);
    line->setPassCountAtStartTime(-3);
    QCOMPARE(line->dispatchFreq(), 2);
    QCOMPARE(line->dispatchEndTime(), 900);
    QCOMPARE(line->desirSpeed(), 36.0);
    QCOMPARE(line->passCountAtStartTime(), 3);
}

void TestRoadNetFacilities::busStations()
{
    IBusStation *station = mInterfaces->busStation(2);
    const RoadLane *lane = mNet.lane(11);
    QCOMPARE(station->lane(), mInterfaces->lane(11));
    QCOMPARE(station->link(), mInterfaces->link(6));
    QCOMPARE(station->laneNumber(), 0);
    QCOMPARE(station->name(), QStringLiteral("East exit stop"));
    QCOMPARE(station->distance(), 65.0);
    QCOMPARE(station->length(UnitOfMeasure::Pixel), m2p(20));
    // Its place is its middle; its direction that of its lane.
    const QPointF middle = RoadGeometry::pointAt(lane->centerLine(), 75);
    QCOMPARE(QPointF(station->x(), station->y()), middle);
    QCOMPARE(station->x(UnitOfMeasure::Pixel), m2p(middle.x()));
    const QLineF direction = station->directionLine();
    QCOMPARE(direction.p1(), RoadGeometry::pointAt(lane->centerLine(), 65));
    QCOMPARE(direction.p2(), RoadGeometry::pointAt(lane->centerLine(), 85));
    // The lane runs along the x axis here, so the height of the bounding box is the extent across
    // the lane.
    QCOMPARE(station->polygon().boundingRect().height(), lane->width());

    station->setDistToStart(10);
    station->setLength(m2p(5), UnitOfMeasure::Pixel);
    station->setType(2);
    station->setName(QStringLiteral("Harbour"));
    QCOMPARE(station->name(), QStringLiteral("Harbour"));
    QCOMPARE(station->stationType(), 2);
    QCOMPARE(station->distance(UnitOfMeasure::Pixel), m2p(10));
    QCOMPARE(mNet.busStation(2)->length, 5.0);
    station->setDistToStart(-1);
    station->setLength(0);
    station->setLength(NaN);
    QCOMPARE(station->distance(), 10.0);
    QCOMPARE(station->length(), 5.0);
}

void TestRoadNetFacilities::busStationLines()
{
    IBusStationLine *stop = mInterfaces->busStationLine(1);
    QCOMPARE(stop->id(), 1);
    QCOMPARE(stop->lineId(), 1);
    QCOMPARE(stop->stationId(), 1);
    QCOMPARE(stop->busParkingTime(), 30);
    stop->setBusParkingTime(45);
    // 100 percent and a time of 0 are the ends of their ranges and are accepted; 100.5 and -0.5
    // further down lie just outside and leave the values alone.
    stop->setGetOutPercent(100);
    stop->setGetOnTimePerPerson(3.5);
    stop->setGetOutTimePerPerson(0);
    QCOMPARE(stop->busParkingTime(), 45);
    QCOMPARE(stop->getOutPercent(), 100.0);
    QCOMPARE(stop->getOnTimePerPerson(), 3.5);
    QCOMPARE(stop->getOutTimePerPerson(), 0.0);
    stop->setGetOutPercent(100.5);
    stop->setGetOutPercent(NaN);
    stop->setBusParkingTime(-1);
    stop->setGetOnTimePerPerson(-0.5);
    QCOMPARE(stop->getOutPercent(), 100.0);
    QCOMPARE(stop->busParkingTime(), 45);
    QCOMPARE(stop->getOnTimePerPerson(), 3.5);
    // The stop is part of its bus line's record, so a change through the stop's interface has to
    // arrive there.
    QCOMPARE(mNet.busLine(1)->stops.first().parkingTime, 45);
    QVERIFY(!mInterfaces->busStationLine(3));
}

void TestRoadNetFacilities::decisionPoints()
{
    IDecisionPoint *point = mInterfaces->decisionPoint(1);
    QCOMPARE(mInterfaces->decisionPoints(), QList<IDecisionPoint *>{point});
    QCOMPARE(point->link(), mInterfaces->link(1));
    QCOMPARE(point->name(), QStringLiteral("West approach decision"));
    QCOMPARE(point->distance(UnitOfMeasure::Pixel), m2p(50));
    QCOMPARE(point->routings(),
             (QList<IRouting *>{mInterfaces->routing(1), mInterfaces->routing(2), mInterfaces->routing(3)}));
    const QList<_RoutingFLowRatio> ratios = point->routingFLowRatios();
    QCOMPARE(ratios.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(ratios[i].RoutingFLowRatioID, i + 1);
        QCOMPARE(ratios[i].routingID, i + 1);
        QCOMPARE(ratios[i].startDateTime, 0);
        QCOMPARE(ratios[i].endDateTime, 3600);
        // The ratios 3, 2, 1 follow from the index: 3.0 - 0, 3.0 - 1, 3.0 - 2. They are weights
        // between the routings and do not add up to 1.
        QCOMPARE(ratios[i].ratio, 3.0 - i);
    }
    QCOMPARE(point->randomRatio(), 1.0);
    QCOMPARE(point->polygon().boundingRect().size(), QSizeF(1, mNet.link(1)->width()));

    // A point without routings, 5 m along link 2. It gets id 2, the next after the sample's point,
    // and has to answer with empty lists and a random ratio of 0.
    mNet.addDecisionPoint({0, QStringLiteral("idle"), 2, 5});
    IDecisionPoint *idle = mInterfaces->decisionPoint(2);
    QVERIFY(idle->routings().isEmpty() && idle->routingFLowRatios().isEmpty());
    QCOMPARE(idle->randomRatio(), 0.0);
}

void TestRoadNetFacilities::dispatchIntervals()
{
    IDispatchPoint *point = mInterfaces->dispatchPoint(1);
    QList<Online::DispatchInterval> intervals = point->dispatchIntervals();
    QCOMPARE(intervals.size(), 2);
    QCOMPARE(intervals[1].departureIntervald, 2);
    QCOMPARE(intervals[1].dispatchId, 1);
    QCOMPARE(intervals[1].fromTime, 600);
    QCOMPARE(intervals[1].toTime, 1200);
    QCOMPARE(intervals[1].vehiCount, 40);
    QVERIFY(!intervals[1].bForceDeparture);
    QCOMPARE(intervals[1].vehiConsId, 1);
    QCOMPARE(intervals[1].mlVehicleConsDetail.size(), 3);
    QCOMPARE(intervals[1].mlVehicleConsDetail[0].vehiTypeCode, 1);
    QCOMPARE(intervals[1].mlVehicleConsDetail[0].proportion, 0.9);

    // The arguments are composition, duration in seconds and vehicle count. A new interval starts
    // where the last one ends: from 1200 s this one runs to 1500 s, which is the start of the
    // next. The return value is the new id, or 0 when the composition is unknown, the duration is
    // 0 or the count is negative.
    QCOMPARE(point->addDispatchInterval(1, 300, 5), 3);
    QCOMPARE(point->addDispatchInterval(1, 60, 0, false), 4);
    QCOMPARE(point->addDispatchInterval(9, 300, 5), 0);
    QCOMPARE(point->addDispatchInterval(1, 0, 5), 0);
    QCOMPARE(point->addDispatchInterval(1, 300, -1), 0);
    intervals = point->dispatchIntervals();
    QCOMPARE(intervals.size(), 4);
    QCOMPARE(intervals[3].fromTime, 1500);
    QVERIFY(intervals[2].bForceDeparture && !intervals[3].bForceDeparture);

    RoadVehicleComposition cars{0, QStringLiteral("cars"), {{1, 1}}};
    const qint64 carsId = mNet.addVehicleComposition(cars)->id;
    // Without a composition the update changes the count and keeps composition 1; the next call
    // names one and switches to it.
    QVERIFY(point->updateDispatchInterval(3, 8));
    QCOMPARE(point->dispatchIntervals()[2].vehiConsId, 1);
    QVERIFY(point->updateDispatchInterval(3, 9, long(carsId)));
    QVERIFY(!point->updateDispatchInterval(3, 9, 99));
    QVERIFY(!point->updateDispatchInterval(3, -9));
    QVERIFY(!point->updateDispatchInterval(99, 1));
    QCOMPARE(point->dispatchIntervals()[2].vehiCount, 9);
    QCOMPARE(point->dispatchIntervals()[2].vehiConsId, carsId);
    // The ids belong to this point: another one does not find them.
    QVERIFY(!mInterfaces->dispatchPoint(2)->updateDispatchInterval(3, 1));

    point->removeDispatchIntervals();
    QVERIFY(point->dispatchIntervals().isEmpty());
    QVERIFY(mNet.dispatchPoint(1)->intervals.isEmpty());
}

void TestRoadNetFacilities::dispatchTimes()
{
    IDispatchPoint *point = mInterfaces->dispatchPoint(1);
    // Ids 1 to 4 are taken by the two sample points together, so the new time gets 5 although this
    // point holds one time.
    const long id = point->addDispatchTime(2, 12.5, 1);
    QCOMPARE(id, 5);
    // Refused in turn: an unknown vehicle type, a negative time, NaN, and lane 2 on a link whose
    // lanes are 0 and 1. Each gives 0 and adds nothing, as the size of 2 below confirms.
    QCOMPARE(point->addDispatchTime(9, 1), 0);
    QCOMPARE(point->addDispatchTime(1, -1), 0);
    QCOMPARE(point->addDispatchTime(1, NaN), 0);
    QCOMPARE(point->addDispatchTime(1, 1, 2), 0);
    QList<Online::DispatchTime> times = point->dispatchTimes();
    QCOMPARE(times.size(), 2);
    QCOMPARE(times[1].departureTimeId, 5);
    QCOMPARE(times[1].dispatchId, 1);
    QCOMPARE(times[1].time, 12.5);
    QCOMPARE(times[1].vehiTypeCode, 2);
    QCOMPARE(times[1].laneNumber, 1);

    QVERIFY(point->updateDispatchTime(id, 20, 3, 0));
    QVERIFY(!point->updateDispatchTime(id, 20, 3, 5));
    // Time 2 exists, but it belongs to dispatch point 2, so point 1 must not change it.
    QVERIFY(!point->updateDispatchTime(2, 20, 3, 0));
    QCOMPARE(point->dispatchTimes()[1].vehiTypeCode, 3);
    QVERIFY(point->removeDispatchTime(id));
    QVERIFY(!point->removeDispatchTime(id));
    QCOMPARE(point->dispatchTimes().size(), 1);
    point->removeDispatchTimes();
    QVERIFY(point->dispatchTimes().isEmpty());

    point->setDispatchMode(RoadDispatchPoint::ByTimes);
    point->setDispatchMode(2);
    point->setDispatchMode(-1);
    QCOMPARE(point->dispatchMode(), 1);
    point->setTag(QStringLiteral("morning"));
    QCOMPARE(mNet.dispatchPoint(1)->tag, QStringLiteral("morning"));
    QVERIFY(point->lIVehiclesDispatched().isEmpty());
}

void TestRoadNetFacilities::dispatchPlaces()
{
    IDispatchPoint *onLink = mInterfaces->dispatchPoint(1);
    // The cast gives both sides the same pointer type, which QCOMPARE needs; link and connector
    // are both reached through ISection.
    QCOMPARE(onLink->road(), static_cast<ISection *>(mInterfaces->link(1)));
    QCOMPARE(onLink->link(), mInterfaces->link(1));
    QVERIFY(!onLink->connector() && !onLink->laneConnector());
    QCOMPARE(onLink->polygon().boundingRect().width(), 2.0);

    IDispatchPoint *onLaneConnector = mInterfaces->dispatchPoint(2);
    QCOMPARE(onLaneConnector->road(), static_cast<ISection *>(mInterfaces->connector(1)));
    QCOMPARE(onLaneConnector->connector(), mInterfaces->connector(1));
    QCOMPARE(onLaneConnector->laneConnector(), mInterfaces->laneConnector(1));
    QVERIFY(!onLaneConnector->link());
    QCOMPARE(onLaneConnector->dispatchMode(), 1);
    // A lane connector is one lane wide.
    QCOMPARE(onLaneConnector->addDispatchTime(1, 5, 1), 0);
    QVERIFY(onLaneConnector->addDispatchTime(1, 5, 0) > 0);
}

void TestRoadNetFacilities::guideArrows()
{
    QCOMPARE(mInterfaces->guideArrows().size(), 2);
    IGuidArrow *right = mInterfaces->guideArrow(1);
    IGuidArrow *left = mInterfaces->guideArrow(2);
    QCOMPARE(right->lane(), mInterfaces->lane(1));
    QCOMPARE(right->arrowType(), Online::StraightRight);
    QCOMPARE(left->arrowType(), Online::StraightLeft);
    QCOMPARE(right->length(), 6.0);
    QCOMPARE(right->distToTerminal(UnitOfMeasure::Pixel), m2p(10));
    // On the lane, from 16 m to 10 m before its end.
    const RoadLane *lane = mNet.lane(1);
    const QRectF outline = right->polygon().boundingRect();
    QCOMPARE(outline.width(), 6.0);
    // The lane runs towards growing x, so the right edge of the outline is the arrow's front, 10 m
    // before the lane's end.
    QCOMPARE(outline.right(), RoadGeometry::pointAt(lane->centerLine(), lane->length() - 10).x());
}

void TestRoadNetFacilities::reduceSpeedIntervals()
{
    IReduceSpeedArea *area = mInterfaces->reduceSpeedArea(1);
    QCOMPARE(area->sectionId(), 1);
    QCOMPARE(area->laneNumber(), 0);
    QCOMPARE(area->toLaneNumber(), 1);
    QCOMPARE(area->location(), 90.0);
    QCOMPARE(area->areaLength(UnitOfMeasure::Pixel), m2p(30));
    // The link starts at x = -165, so 90 m along it is x = -75. The area is 30 m long and 7 m
    // wide, the width of the link's two lanes.
    QCOMPARE(area->polygon().boundingRect(), QRectF(-75, 0, 30, 7));

    IReduceSpeedInterval *first = area->findReduceSpeedIntervalById(1);
    QCOMPARE(area->reduceSpeedIntervals(), QList<IReduceSpeedInterval *>{first});
    IReduceSpeedInterval *later = area->addReduceSpeedInterval(intervalParam(-1, 3600, 7200));
    QVERIFY(later);
    QCOMPARE(later->id(), 2);
    QCOMPARE(later->reduceSpeedAreaId(), 1);
    IReduceSpeedInterval *earlier = area->addReduceSpeedInterval(intervalParam(40, 1800, 2400));
    QCOMPARE(earlier->id(), 40);
    // The list is in order of start time, 0, 1800, 3600, though the interval starting at 1800 was
    // added last.
    QCOMPARE(area->reduceSpeedIntervals(), (QList<IReduceSpeedInterval *>{first, earlier, later}));
    // Refused in turn: a time inside the interval from 1800 to 2400, an interval of no duration,
    // and an id already in use. Intervals may touch, as the one starting at 1800 does where the
    // first ends.
    QVERIFY(!area->addReduceSpeedInterval(intervalParam(0, 2000, 2100)));
    QVERIFY(!area->addReduceSpeedInterval(intervalParam(0, 9000, 9000)));
    QVERIFY(!area->addReduceSpeedInterval(intervalParam(40, 9000, 9100)));
    QCOMPARE(area->findReduceSpeedIntervalByStartTime(1800), earlier);
    QVERIFY(!area->findReduceSpeedIntervalByStartTime(1801));
    QVERIFY(!area->findReduceSpeedIntervalById(99));

    QVERIFY(area->updateReduceSpeedInterval(intervalParam(40, 2400, 3000)));
    // 3000 to 4000 would run into the interval from 3600 to 7200, so the update is refused and the
    // times of the update before remain.
    QVERIFY(!area->updateReduceSpeedInterval(intervalParam(40, 3000, 4000)));
    QVERIFY(!area->updateReduceSpeedInterval(intervalParam(41, 0, 1)));
    QCOMPARE(earlier->intervalStartTime(), 2400);
    QCOMPARE(earlier->intervalEndTime(), 3000);
    QCOMPARE(first->reduceSpeedVehiTypes().size(), 3);
    area->removeReduceSpeedInterval(2);
    QCOMPARE(area->reduceSpeedIntervals(), (QList<IReduceSpeedInterval *>{first, earlier}));

    // An interval with its vehicle types, in vehicle-type order.
    Online::DynaReduceSpeedIntervalParam night = intervalParam(0, 7200, 9000);
    night.setReduceSpeedVehicleTypeParams({vehicleTypeParam(-1, 3, 10, 1), vehicleTypeParam(-1, 1, 20, 2)});
    IReduceSpeedInterval *withTypes = area->addReduceSpeedInterval(night);
    QCOMPARE(withTypes->reduceSpeedVehiTypes().size(), 2);
    QCOMPARE(withTypes->reduceSpeedVehiTypes().first()->vehiTypeCode(), 1);
    night.setReduceSpeedVehicleTypeParams({vehicleTypeParam(-1, 99, 10, 1)});
    // Moves the interval to a free time after the one just added, so that the unknown vehicle type
    // 99 is what refuses it. One bad vehicle type refuses the whole interval.
    night.startTime = 9000;
    night.endTime = 9500;
    QVERIFY(!area->addReduceSpeedInterval(night));
}

void TestRoadNetFacilities::reduceSpeedVehicleTypes()
{
    IReduceSpeedInterval *interval = mInterfaces->reduceSpeedInterval(1);
    IReduceSpeedVehiType *bus = interval->findReduceSpeedVehiTypeByCode(2);
    QCOMPARE(bus, interval->findReduceSpeedVehiTypeById(2));
    QCOMPARE(bus->intervalId(), 1);
    QCOMPARE(bus->reduceSpeedAreaId(), 1);
    QCOMPARE(bus->averageSpeed(), 30.0);
    QCOMPARE(bus->speedStandardDeviation(UnitOfMeasure::Pixel), m2p(5 / 3.6));

    interval->removeReduceSpeedVehiType(2);
    QVERIFY(!interval->findReduceSpeedVehiTypeByCode(2));
    IReduceSpeedVehiType *again = interval->addReduceSpeedVehiType(vehicleTypeParam(-1, 2, 25, 0));
    // Id 3 is still held, so the next id is 4; the 2 just given up is not handed out again.
    QCOMPARE(again->id(), 4);
    QVERIFY(!interval->addReduceSpeedVehiType(vehicleTypeParam(-1, 2, 25, 0)));
    QVERIFY(!interval->addReduceSpeedVehiType(vehicleTypeParam(-1, 9, 25, 0)));
    QVERIFY(!interval->addReduceSpeedVehiType(vehicleTypeParam(-1, 2, 0, 0)));
    QVERIFY(!interval->addReduceSpeedVehiType(vehicleTypeParam(-1, 2, 10, -1)));

    QVERIFY(interval->updateReduceSpeedVehiType(vehicleTypeParam(4, 2, 15, 1.5)));
    // Setting 4 is for vehicle type 2. Giving it type 1 would leave the interval with two settings
    // for that type.
    QVERIFY(!interval->updateReduceSpeedVehiType(vehicleTypeParam(4, 1, 15, 1.5)));
    QVERIFY(!interval->updateReduceSpeedVehiType(vehicleTypeParam(99, 2, 15, 1.5)));
    QCOMPARE(again->averageSpeed(), 15.0);
    QCOMPARE(again->speedStandardDeviation(), 1.5);
    QCOMPARE(interval->findReduceSpeedVehiTypeByCode(2), again);
    // A setting of another interval is not found through this one.
    QVERIFY(!mInterfaces->reduceSpeedArea(1)
                 ->addReduceSpeedInterval(intervalParam(0, 1800, 3600))
                 ->findReduceSpeedVehiTypeById(4));
}

void TestRoadNetFacilities::removedObjectsStayEmpty()
{
    IReduceSpeedArea *area = mInterfaces->reduceSpeedArea(1);
    IReduceSpeedInterval *interval = area->findReduceSpeedIntervalById(1);
    IReduceSpeedVehiType *car = interval->findReduceSpeedVehiTypeById(1);
    // The three pointers were fetched before the removal and are used after it: the objects stay
    // alive and answer with 0 or empty lists, so a script that holds on to one does not crash.
    area->removeReduceSpeedInterval(1);
    QVERIFY(area->reduceSpeedIntervals().isEmpty());
    QVERIFY(!mInterfaces->reduceSpeedInterval(1) && !mInterfaces->reduceSpeedVehiType(1));
    QCOMPARE(interval->reduceSpeedAreaId(), 0);
    QCOMPARE(interval->intervalEndTime(), 0);
    QVERIFY(interval->reduceSpeedVehiTypes().isEmpty());
    QVERIFY(!interval->addReduceSpeedVehiType(vehicleTypeParam(-1, 1, 10, 0)));
    QCOMPARE(car->intervalId(), 0);
    QCOMPARE(car->averageSpeed(), 0.0);
}

// The main function runs without a GUI application. The .moc file is included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRoadNetFacilities)
#include "tst_roadnetfacilities.moc"
