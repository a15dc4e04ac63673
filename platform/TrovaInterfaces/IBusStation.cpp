/*
 * Supplies stateless fallback bodies for a bus station, in which no setter affects any getter.
 */
#include "IBusStation.h"

IBusStation::IBusStation() = default;

IBusStation::~IBusStation() = default;

long IBusStation::id()
{
    return 0;
}

QString IBusStation::name()
{
    return {};
}

int IBusStation::laneNumber()
{
    return 0;
}

qreal IBusStation::distance(UnitOfMeasure)
{
    return 0;
}

qreal IBusStation::x(UnitOfMeasure)
{
    return 0;
}

qreal IBusStation::y(UnitOfMeasure)
{
    return 0;
}

qreal IBusStation::length(UnitOfMeasure)
{
    return 0;
}

int IBusStation::stationType()
{
    return 0;
}

// Test for null before following it, as with lane().
ILink *IBusStation::link()
{
    return nullptr;
}

ILane *IBusStation::lane()
{
    return nullptr;
}

void IBusStation::setName(QString) { }

void IBusStation::setDistToStart(qreal, UnitOfMeasure) { }

void IBusStation::setLength(qreal, UnitOfMeasure) { }

void IBusStation::setType(int) { }

QPolygonF IBusStation::polygon()
{
    return {};
}

// A default QLineF runs from (0, 0) to (0, 0), so its length is 0 and it gives no usable
// direction.
QLineF IBusStation::directionLine()
{
    return {};
}
