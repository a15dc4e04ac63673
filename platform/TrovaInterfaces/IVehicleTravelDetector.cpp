/*
 * Supplies the fallback answers of a start and end detector pair; no value is stored, so what a
 * setter is given does not come back from its getter.
 */
#include "IVehicleTravelDetector.h"

IVehicleTravelDetector::IVehicleTravelDetector() = default;

IVehicleTravelDetector::~IVehicleTravelDetector() = default;

long IVehicleTravelDetector::id()
{
    return 0;
}

QString IVehicleTravelDetector::detectorName()
{
    return {};
}

bool IVehicleTravelDetector::isStartDetector()
{
    return false;
}

// False here goes with a null laneConnector_startDetector(), so a caller that picks the lane
// connector on false must still check the pointer. The end section behaves the same way.
bool IVehicleTravelDetector::isOnLink_startDetector()
{
    return false;
}

bool IVehicleTravelDetector::isOnLink_endDetector()
{
    return false;
}

ILink *IVehicleTravelDetector::link_startDetector()
{
    return nullptr;
}

ILaneConnector *IVehicleTravelDetector::laneConnector_startDetector()
{
    return nullptr;
}

ILink *IVehicleTravelDetector::link_endDetector()
{
    return nullptr;
}

ILaneConnector *IVehicleTravelDetector::laneConnector_endDetector()
{
    return nullptr;
}

qreal IVehicleTravelDetector::distance_startDetector(UnitOfMeasure)
{
    return 0;
}

qreal IVehicleTravelDetector::distance_endDetector(UnitOfMeasure)
{
    return 0;
}

QPointF IVehicleTravelDetector::point_startDetector(UnitOfMeasure)
{
    return {};
}

QPointF IVehicleTravelDetector::point_endDetector(UnitOfMeasure)
{
    return {};
}

long IVehicleTravelDetector::fromTime()
{
    return 0;
}

long IVehicleTravelDetector::toTime()
{
    return 0;
}

// A caller that divides a time span by this interval must exclude 0 first, since integer division
// by zero is undefined.
long IVehicleTravelDetector::aggregateInterval()
{
    return 0;
}

void IVehicleTravelDetector::setName(QString) {}

void IVehicleTravelDetector::setDistance_startDetector(qreal, UnitOfMeasure) {}

void IVehicleTravelDetector::setDistance_endDetector(qreal, UnitOfMeasure) {}

void IVehicleTravelDetector::setFromTime(long) {}

void IVehicleTravelDetector::setToTime(long) {}

// Takes an int although aggregateInterval() returns a long; an override must keep int, or it
// declares a new function instead of replacing this one.
void IVehicleTravelDetector::setAggregateInterval(int) {}

// An empty polygon has no points, so test isEmpty() before taking its first one.
QPolygonF IVehicleTravelDetector::polygon_startDetector()
{
    return {};
}

QPolygonF IVehicleTravelDetector::polygon_endDetector()
{
    return {};
}

qreal IVehicleTravelDetector::angle()
{
    return 0;
}
