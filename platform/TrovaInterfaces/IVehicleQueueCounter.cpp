/*
 * Supplies the queue counter's fallback answers; the setters drop their values, so toTime() is 0
 * even after setToTime(600).
 */
#include "IVehicleQueueCounter.h"

IVehicleQueueCounter::IVehicleQueueCounter() = default;

IVehicleQueueCounter::~IVehicleQueueCounter() = default;

long IVehicleQueueCounter::id()
{
    return 0;
}

QString IVehicleQueueCounter::counterName()
{
    return {};
}

// False alone does not mean that the counter lies on a connector: here link() and connector() are
// both null, so check the pointer before using it.
bool IVehicleQueueCounter::onLink()
{
    return false;
}

ILink *IVehicleQueueCounter::link()
{
    return nullptr;
}

IConnector *IVehicleQueueCounter::connector()
{
    return nullptr;
}

ILane *IVehicleQueueCounter::lane()
{
    return nullptr;
}

ILaneConnector *IVehicleQueueCounter::laneConnector()
{
    return nullptr;
}

qreal IVehicleQueueCounter::distToStart(UnitOfMeasure)
{
    return 0;
}

// A default QPointF is (0, 0), which cannot be told from a real position at the origin.
QPointF IVehicleQueueCounter::point(UnitOfMeasure)
{
    return {};
}

long IVehicleQueueCounter::fromTime()
{
    return 0;
}

long IVehicleQueueCounter::toTime()
{
    return 0;
}

long IVehicleQueueCounter::aggregateInterval()
{
    return 0;
}

void IVehicleQueueCounter::setName(QString) {}

void IVehicleQueueCounter::setDistToStart(qreal, UnitOfMeasure) {}

void IVehicleQueueCounter::setFromTime(long) {}

void IVehicleQueueCounter::setToTime(long) {}

void IVehicleQueueCounter::setAggregateInterval(int) {}

QPolygonF IVehicleQueueCounter::polygon()
{
    return {};
}

qreal IVehicleQueueCounter::angle()
{
    return 0;
}
