/*
 * Gives a bus station's data from its record and works out its place from the lane it stands on.
 * The record holds where the station starts along the lane and how long it is, in metres;
 * polygon(), directionLine() and middle() lay that stretch on the lane's center line on each call,
 * so the shape follows the lane. Setters pass an edit through change() to
 * RoadNet::updateBusStation().
 */
#include "NetBusStation.h"

#include "NetLane.h"
#include "NetLink.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"

namespace TROVA_NET {

long NetBusStation::id()
{
    return long(mId);
}

QString NetBusStation::name()
{
    return station().name;
}

int NetBusStation::laneNumber()
{
    const RoadLane *lane = stationLane();
    // 0 stands for a station whose lane is not found.
    return lane ? lane->number() : 0;
}

qreal NetBusStation::distance(UnitOfMeasure unit)
{
    return InterfaceUnits::length(station().distance, unit);
}

qreal NetBusStation::x(UnitOfMeasure unit)
{
    // The position is the middle of the station, while distance() gives its start.
    return InterfaceUnits::point(middle(), unit).x();
}

qreal NetBusStation::y(UnitOfMeasure unit)
{
    return InterfaceUnits::point(middle(), unit).y();
}

qreal NetBusStation::length(UnitOfMeasure unit)
{
    return InterfaceUnits::length(station().length, unit);
}

int NetBusStation::stationType()
{
    return station().type;
}

ILink *NetBusStation::link()
{
    const RoadLane *lane = stationLane();
    // The link is reached through the lane, so without a lane there is no link either.
    return lane ? mInterfaces.of(lane->link()) : nullptr;
}

ILane *NetBusStation::lane()
{
    return mInterfaces.of(stationLane());
}

void NetBusStation::setName(QString name)
{
    change([&](RoadBusStation &s) { s.name = name; });
}

// A distance or length beyond the network's reach changes nothing.
void NetBusStation::setDistToStart(qreal dist, UnitOfMeasure unit)
{
    const qreal metres = InterfaceUnits::metres(dist, unit);
    // The check is made on the metres, after the conversion, so the limit does not depend on the
    // caller's unit.
    if (RoadGeometry::isWithinReach(metres))
        change([metres](RoadBusStation &s) { s.distance = metres; });
}

void NetBusStation::setLength(qreal length, UnitOfMeasure unit)
{
    const qreal metres = InterfaceUnits::metres(length, unit);
    if (RoadGeometry::isWithinReach(metres))
        change([metres](RoadBusStation &s) { s.length = metres; });
}

void NetBusStation::setType(int type)
{
    change([&](RoadBusStation &s) { s.type = type; });
}

QPolygonF NetBusStation::polygon()
{
    const RoadBusStation &s = station();
    const RoadLane *lane = stationLane();
    if (!lane)
        return {};
    // The outline covers the lane's width over the station's stretch: a start of 30 and a length
    // of 20 cover 30 m to 50 m.
    return stretchOutline(lane->centerLine(), s.distance, s.distance + s.length, lane->width());
}

QLineF NetBusStation::directionLine()
{
    const RoadBusStation &s = station();
    const QVector<QPointF> center = laneLine();
    // A straight line from the start of the stretch to its end, even where the lane bends between
    // them.
    return QLineF(RoadGeometry::pointAt(center, s.distance), RoadGeometry::pointAt(center, s.distance + s.length));
}

const RoadBusStation &NetBusStation::station() const
{
    return recordOrEmpty(net().busStation(mId));
}

RoadLane *NetBusStation::stationLane() const
{
    // Null when the record's lane is not in the network, which link(), polygon() and laneLine()
    // check for.
    return net().lane(station().laneId);
}

// None once the station is removed.
QVector<QPointF> NetBusStation::laneLine() const
{
    const RoadLane *lane = stationLane();
    return lane ? lane->centerLine() : QVector<QPointF>();
}

QPointF NetBusStation::middle() const
{
    const RoadBusStation &s = station();
    // A start of 30 and a length of 20 give the point 40 m along the lane.
    return RoadGeometry::pointAt(laneLine(), s.distance + s.length / 2);
}

template<typename Edit>
void NetBusStation::change(const Edit &edit)
{
    changeRecord(net().busStation(mId), edit, [this](const RoadBusStation &s) { return net().updateBusStation(s); });
}

} // namespace TROVA_NET
