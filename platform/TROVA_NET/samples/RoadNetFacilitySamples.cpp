/*
 * Places a fixed set of facilities on a network that already has links: bus stops and a line, a
 * decision point, dispatch points, a slow zone, a toll station or a car park. The three public
 * functions start alike: firstEntry picks a link to begin at, and straightWay follows the
 * straightest connections from there to give a list of link ids. nextLinks orders the ways on,
 * which both the straight way and the routings rely on. Each count is raised beside the addition
 * it counts, so the result tells what was placed, not what was asked for. A network without links
 * is left untouched.
 */
#include "RoadNetSamples.h"

#include "RoadConnector.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"

#include <QHash>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace TROVA_NET {
namespace RoadNetSamples {
namespace {

// The most links straightWay takes, and so the most stops of the bus line. The car park goes on
// the last link of that way, so a change here can move it too.
constexpr int BusLineLinks = 5;

// How far a way turns from one direction to the next, in radians: 0
// straight on, above 0 to the right (clockwise on screen, where y grows
// downwards), below 0 to the left, ±π back.
qreal turn(QPointF from, QPointF to)
{
    // The cross product gives the sine and the dot product the cosine, both scaled by the same
    // lengths, so the directions need not be unit vectors. From (1, 0) to (0, 1) the cross product
    // is 1 and the dot product 0, which makes π/2, a right turn.
    return std::atan2(from.x() * to.y() - from.y() * to.x(), from.x() * to.x() + from.y() * to.y());
}

// Compares the direction at the end of one link with that at the start of the other, so bends
// within either link do not count.
qreal turnBetween(const RoadLink *from, const RoadLink *to)
{
    return turn(RoadGeometry::endDirection(from->centerLine()), RoadGeometry::startDirection(to->centerLine()));
}

// The links that the link leads to, the straightest first.
QVector<RoadLink *> nextLinks(const RoadLink *link)
{
    QVector<RoadLink *> next;
    for (const RoadConnector *connector : link->toConnectors()) {
        // Several connectors may lead to the same link. Counted twice, it would look like two ways
        // on to addDecisionPoint and get two routings.
        if (!next.contains(connector->toLink()))
            next.append(connector->toLink());
    }
    // The size of the turn decides, not its side. A left and a right turn of the same angle tie,
    // and the stable sort then keeps the connectors' order, so the same network gives the same way
    // each time.
    std::stable_sort(next.begin(), next.end(), [link](const RoadLink *a, const RoadLink *b) {
        return std::abs(turnBetween(link, a)) < std::abs(turnBetween(link, b));
    });
    return next;
}

// Needs a network with at least one link; the public functions check that before they call it.
RoadLink *firstEntry(const RoadNet &net)
{
    const QVector<RoadLink *> links = net.links();
    const auto entry =
        std::find_if(links.begin(), links.end(), [](const RoadLink *link) { return link->fromConnectors().isEmpty(); });
    // In a closed ring each link is led to by another, so none qualifies and the first link serves
    // instead.
    return entry == links.end() ? links.first() : *entry;
}

// From the link straight on, each link once.
QVector<qint64> straightWay(const RoadLink *start)
{
    QVector<qint64> way{start->id()};
    // Ends at the limit, at a dead end, or when the straightest way on is already in the list; the
    // second straightest is not tried then. A ring of four sections gives its four ids and stops
    // at the return to the first.
    for (const RoadLink *link = start; way.size() < BusLineLinks;) {
        const QVector<RoadLink *> next = nextLinks(link);
        if (next.isEmpty() || way.contains(next.first()->id()))
            break;
        link = next.first();
        way.append(link->id());
    }
    return way;
}

// The arrow type (see RoadGuideArrow) that shows where the lane's lane
// connectors lead; -1 for a lane that leads nowhere.
int arrowTypeOf(const RoadLane *lane)
{
    // One bit for each kind of turn, so a lane with several lane connectors collects a set.
    // Straight on and right give 1 | 4 = 5, which the table below maps to arrow type 4.
    enum { Straight = 1, Left = 2, Right = 4, Back = 8 };
    int turns = 0;
    for (const RoadLaneConnector *laneConnector : lane->toLaneConnectors()) {
        const qreal angle = turn(RoadGeometry::endDirection(lane->centerLine()),
                                 RoadGeometry::startDirection(laneConnector->toLane()->centerLine()));
        // Up to 45° to either side counts as straight on, beyond 135° as back, and the rest as
        // left or right by the sign.
        if (std::abs(angle) < M_PI / 4)
            turns |= Straight;
        else if (std::abs(angle) > 3 * M_PI / 4)
            turns |= Back;
        else
            turns |= angle > 0 ? Right : Left;
    }
    const QHash<int, int> types{{Straight, 0},
                                {Left, 1},
                                {Right, 2},
                                {Straight | Left, 3},
                                {Straight | Right, 4},
                                {Straight | Left | Right, 5},
                                {Left | Right, 6},
                                {Back, 7},
                                {Straight | Back, 8},
                                {Left | Back, 9}};
    // A U-turn that no arrow type shows with the other ways is left out.
    return types.value(turns, types.value(turns & ~Back, -1));
}

// Puts one stop on the first lane of each link of the way, in driving order, and needs a lane on
// each of these links.
void addBusLine(RoadNet &net, const QVector<qint64> &way, FacilityCounts &counts)
{
    RoadBusLine line;
    line.name = QStringLiteral("Bus line 1");
    line.linkIds = way;
    line.passengersAtStart = 10;
    for (qint64 linkId : way) {
        const RoadLane *lane = net.link(linkId)->lanes().first();
        // The stop is 20 m long, or half the lane if that is less, and sits in the middle. A 200 m
        // lane gets it from 90 m to 110 m, a 30 m lane 15 m of it from 7.5 m on.
        const qreal length = std::min<qreal>(20, lane->length() / 2);
        RoadBusStation station;
        station.name = QStringLiteral("%1 stop").arg(net.link(linkId)->name());
        station.laneId = lane->id();
        station.distance = (lane->length() - length) / 2;
        station.length = length;
        RoadBusLine::Stop stop;
        // The station is added before the line, because the stop refers to it by the id read back
        // from the network.
        stop.stationId = net.addBusStation(station)->id;
        line.stops.append(stop);
        ++counts.busStations;
    }
    net.addBusLine(line);
    ++counts.busLines;
}

// On the first link of the way, else of the network, that leads on to two
// links or more.
void addDecisionPoint(RoadNet &net, const QVector<qint64> &way, FacilityCounts &counts)
{
    // The way's links stand first, so a fork on the bus line's route is preferred to one
    // elsewhere. They come up again among the network's links, which does no harm as the first
    // match is taken.
    QVector<RoadLink *> candidates;
    for (qint64 linkId : way)
        candidates.append(net.link(linkId));
    candidates += net.links();
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [](const RoadLink *link) { return nextLinks(link).size() >= 2; });
    // A single road or a ring has no fork, and then gets no decision point, routings or guide
    // arrows.
    if (found == candidates.end())
        return;
    const RoadLink *link = *found;
    RoadDecisionPoint point;
    point.name = QStringLiteral("%1 decision").arg(link->name());
    point.linkId = link->id();
    point.distance = link->length() / 3;
    const qint64 pointId = net.addDecisionPoint(point)->id;
    ++counts.decisionPoints;
    const QVector<RoadLink *> next = nextLinks(link);
    for (int i = 0; i < next.size(); ++i) {
        RoadRouting routing;
        routing.name = QStringLiteral("%1 to %2").arg(link->name(), next[i]->name());
        routing.decisionPointId = pointId;
        // The straighter the way, the larger its share: three ways on get 3, 2 and 1, which makes
        // a half, a third and a sixth.
        routing.ratio = next.size() - i;
        routing.linkIds = {link->id(), next[i]->id()};
        net.addRouting(routing);
        ++counts.routings;
    }
    for (const RoadLane *lane : link->lanes()) {
        const int type = arrowTypeOf(lane);
        // A lane without lane connectors, or with a set of turns no arrow shows, goes without an
        // arrow.
        if (type < 0)
            continue;
        RoadGuideArrow arrow;
        arrow.laneId = lane->id();
        // On a short lane both the arrow and its distance to the lane's end shrink to a quarter of
        // the lane, so together they take at most half of it. A 100 m lane gets 6 m and 10 m, a 20
        // m lane 5 m and 5 m.
        arrow.length = std::min<qreal>(6, lane->length() / 4);
        arrow.distToTerminal = std::min<qreal>(10, lane->length() / 4);
        arrow.arrowType = type;
        net.addGuideArrow(arrow);
        ++counts.guideArrows;
    }
}

// Places one point on the given link and, where there is a connector, a second on a lane
// connector. It takes the first vehicle type, so types must exist by now; addFacilities sees to
// that.
void addDispatchPoints(RoadNet &net, qint64 linkId, qint64 compositionId, FacilityCounts &counts)
{
    const QVector<RoadVehicleType> types = net.vehicleTypes();
    RoadDispatchPoint byIntervals;
    byIntervals.name = QStringLiteral("%1 dispatch").arg(net.link(linkId)->name());
    byIntervals.linkId = linkId;
    byIntervals.intervals = {{0, compositionId, 600, 20, true}, {0, compositionId, 600, 40, false}};
    byIntervals.times = {{0, types.first().id, 30, 0}};
    net.addDispatchPoint(byIntervals);
    ++counts.dispatchPoints;

    const QVector<RoadConnector *> connectors = net.connectors();
    // Just the first connector is looked at. Without one, as on a single road, the point on the
    // link remains the only one.
    if (connectors.isEmpty() || connectors.first()->laneConnectors().isEmpty())
        return;
    RoadDispatchPoint byTimes;
    byTimes.name = QStringLiteral("%1 dispatch").arg(connectors.first()->name());
    byTimes.laneConnectorId = connectors.first()->laneConnectors().first()->id();
    byTimes.mode = RoadDispatchPoint::ByTimes;
    // One departure for each vehicle type, a minute apart: with three types the values are 60, 120
    // and 180.
    for (int i = 0; i < types.size(); ++i)
        byTimes.times.append({0, types[i].id, 60.0 * (i + 1), 0});
    net.addDispatchPoint(byTimes);
    ++counts.dispatchPoints;
}

// Across every lane of the link, along a fifth of it (30 m at most) from
// 60 % of the way on: motor vehicles at 30 km/h, others at 12.
void addReduceSpeedArea(RoadNet &net, const RoadLink *link, FacilityCounts &counts)
{
    RoadReduceSpeedArea area;
    area.name = QStringLiteral("%1 slow zone").arg(link->name());
    area.linkId = link->id();
    // Lane numbers count from 0, so the last lane of a three-lane link is 2.
    area.toLaneNumber = link->laneCount() - 1;
    area.location = link->length() * 0.6;
    // The area starts at 60 % and takes at most 20 %, so it ends at 80 % of the link at the
    // latest. A 200 m link gets 120 m to 150 m, a 100 m link 60 m to 80 m.
    area.length = std::min<qreal>(30, link->length() / 5);
    RoadReduceSpeedArea::Interval interval{0, 0, 1800, {}};
    for (const RoadVehicleType &type : net.vehicleTypes()) {
        const bool motor = type.category == RoadVehicleType::Category::Motor;
        interval.vehicleTypes.append({0, type.id, motor ? 30.0 : 12.0, motor ? 5.0 : 2.0});
    }
    area.intervals = {interval};
    net.addReduceSpeedArea(area);
    ++counts.reduceSpeedAreas;
}

} // namespace

FacilityCounts addFacilities(RoadNet &net)
{
    FacilityCounts counts;
    if (net.links().isEmpty())
        return counts;
    const QVector<RoadVehicleComposition> compositions = net.vehicleCompositions();
    // The dispatch points need a composition as well as a type, so the default ones are added when
    // either is lacking. After addFlows both are there, and no second set is added.
    const qint64 compositionId =
        compositions.isEmpty() || net.vehicleTypes().isEmpty() ? addVehicleTypes(net) : compositions.first().id;
    const RoadLink *entry = firstEntry(net);
    const QVector<qint64> way = straightWay(entry);
    addBusLine(net, way, counts);
    addDecisionPoint(net, way, counts);
    addDispatchPoints(net, entry->id(), compositionId, counts);
    addReduceSpeedArea(net, entry, counts);
    return counts;
}

// The choice of toll lane is made on the first link of the way and the toll lanes stand on the
// second. If the way has one link, both are on it.
TollParkingCounts addTollStation(RoadNet &net)
{
    TollParkingCounts counts;
    if (net.links().isEmpty())
        return counts;
    const QVector<qint64> way = straightWay(firstEntry(net)).mid(0, 2);
    const RoadLink *tollLink = net.link(way.last());
    // The 20 and 30 that each toll lane gets below add up to this least length, so the three
    // numbers belong together. The test comes before the first change, so a link that is too short
    // leaves the records as they were.
    if (tollLink->length() < 50)
        return counts;
    RoadTollParking &facilities = net.tollParking();
    // The records are appended straight to the lists, so their ids are chosen here: one past the
    // last record's, or 1 in an empty list. This relies on ids that rise along the list.
    const auto nextId = [](const auto &records) { return records.isEmpty() ? 1 : records.last().id + 1; };
    const qint64 cash = nextId(facilities.timeDistributions);
    facilities.timeDistributions.append({cash, QStringLiteral("Cash"), 10, false, {}, {}});
    facilities.timeDistributions.append({cash + 1, QStringLiteral("ETC"), 2, false, {}, {}});
    const qint64 pointId = nextId(facilities.tollDecisionPoints);
    facilities.tollDecisionPoints.append({pointId, QStringLiteral("Toll choice"), way.first(), 10});
    qint64 nextPoint = 1;
    // Toll points are numbered across the toll lanes, not within each, so the next number is one
    // past the highest found in any of them. With points 1 and 2 on one lane and 3 on another, it
    // is 4.
    for (const RoadTollLane &lane : facilities.tollLanes) {
        for (const RoadTollPoint &point : lane.points)
            nextPoint = std::max(nextPoint, point.id + 1);
    }
    for (const RoadLane *lane : tollLink->lanes()) {
        // This is the toll lane's own id; the road lane it stands on is lane->id().
        const qint64 laneId = nextId(facilities.tollLanes);
        // Lane 0 takes cash and the other lanes ETC.
        const qint64 dis = lane->number() == 0 ? cash : cash + 1;
        facilities.tollLanes.append({laneId, QStringLiteral("Toll lane %1").arg(lane->number() + 1), lane->id(), 20,
                                     30, 0, 999999, {{nextPoint++, 15, lane->number() == 0 ? 0 : 1, dis, true}}});
        // The routings share one decision point and one way and differ in the toll lane, so the
        // choice there is between lanes.
        facilities.tollRoutings.append({nextId(facilities.tollRoutings), pointId, laneId, way});
        ++counts.tollLanes;
        ++counts.tollPoints;
    }
    return counts;
}

// Puts one parking region near the end of the last link of the straight way, on that link's first
// lane.
TollParkingCounts addCarPark(RoadNet &net)
{
    TollParkingCounts counts;
    if (net.links().isEmpty())
        return counts;
    const QVector<qint64> way = straightWay(firstEntry(net));
    const RoadLink *parkLink = net.link(way.last());
    if (parkLink->length() < 45)
        return counts;
    RoadTollParking &facilities = net.tollParking();
    const auto nextId = [](const auto &records) { return records.isEmpty() ? 1 : records.last().id + 1; };
    qint64 nextStall = 1;
    for (const RoadParkingRegion &region : facilities.parkingRegions) {
        for (const RoadParkingStall &stall : region.stalls)
            nextStall = std::max(nextStall, stall.id + 1);
    }
    RoadParkingRegion region;
    region.id = nextId(facilities.parkingRegions);
    region.name = QStringLiteral("Car park");
    region.laneId = parkLink->lanes().first()->id();
    // The region starts 40 m before the lane's end and is 36 m long, so 4 m stay free behind it:
    // on a 200 m lane it runs from 160 m to 196 m. The lower limit of 0 matters if the lane itself
    // is shorter than 40 m.
    region.location = std::max<qreal>(0, net.lane(region.laneId)->length() - 40);
    region.length = 36;
    // Six stalls of 6 m, at 0, 6 and so on to 30, fill the region's 36 m exactly. Change the
    // count, the stall length and the region's length together.
    for (int stall = 0; stall < 6; ++stall)
        region.stalls.append({nextStall++, stall * 6.0, 0, 6, 2.5});
    facilities.parkingRegions.append(region);
    const qint64 pointId = nextId(facilities.parkingDecisionPoints);
    facilities.parkingDecisionPoints.append({pointId, QStringLiteral("Parking choice"), way.first(), 5});
    facilities.parkingRoutings.append({nextId(facilities.parkingRoutings), pointId, region.id, way});
    counts.parkingRegions = 1;
    counts.parkingStalls = region.stalls.size();
    return counts;
}

} // namespace RoadNetSamples
} // namespace TROVA_NET
