/*
 * Neutral default bodies for a collector that is placed on no road and keeps no settings. Setters
 * drop their values, so fromTime(), toTime() and aggregateInterval() answer 0 whatever was set
 * before.
 */
#include "IVehicleDrivInfoCollector.h"

IVehicleDrivInfoCollector::IVehicleDrivInfoCollector() = default;

IVehicleDrivInfoCollector::~IVehicleDrivInfoCollector() = default;

long IVehicleDrivInfoCollector::id()
{
    return 0;
}

QString IVehicleDrivInfoCollector::collName()
{
    return {};
}

// False would point a caller to connector(), but that is null here as well as link(); test the
// pointer, not just this flag.
bool IVehicleDrivInfoCollector::onLink()
{
    return false;
}

ILink *IVehicleDrivInfoCollector::link()
{
    return nullptr;
}

IConnector *IVehicleDrivInfoCollector::connector()
{
    return nullptr;
}

ILane *IVehicleDrivInfoCollector::lane()
{
    return nullptr;
}

ILaneConnector *IVehicleDrivInfoCollector::laneConnector()
{
    return nullptr;
}

qreal IVehicleDrivInfoCollector::distToStart(UnitOfMeasure)
{
    return 0;
}

// The default point is (0, 0), not a marker for a missing position.
QPointF IVehicleDrivInfoCollector::point(UnitOfMeasure)
{
    return {};
}

long IVehicleDrivInfoCollector::fromTime()
{
    return 0;
}

long IVehicleDrivInfoCollector::toTime()
{
    return 0;
}

long IVehicleDrivInfoCollector::aggregateInterval()
{
    return 0;
}

void IVehicleDrivInfoCollector::setName(QString) {}

void IVehicleDrivInfoCollector::setDistToStart(qreal, UnitOfMeasure) {}

void IVehicleDrivInfoCollector::setFromTime(long) {}

void IVehicleDrivInfoCollector::setToTime(long) {}

void IVehicleDrivInfoCollector::setAggregateInterval(int) {}

QPolygonF IVehicleDrivInfoCollector::polygon()
{
    return {};
}

qreal IVehicleDrivInfoCollector::angle()
{
    return 0;
}
