/*
 * Supplies stateless fallback bodies for a bus line: the getters return constants and the setters
 * drop their arguments, so setDispatchFreq(12) still leaves dispatchFreq() at 0. A derived line
 * needs its own storage and overrides.
 */
#include "IBusLine.h"

IBusLine::IBusLine() = default;

IBusLine::~IBusLine() = default;

long IBusLine::id()
{
    return 0;
}

QString IBusLine::name()
{
    return {};
}

// The unit is ignored because a zero length is zero in every unit.
double IBusLine::length(UnitOfMeasure)
{
    return 0;
}

int IBusLine::dispatchFreq()
{
    return 0;
}

int IBusLine::dispatchStartTime()
{
    return 0;
}

int IBusLine::dispatchEndTime()
{
    return 0;
}

qreal IBusLine::desirSpeed(UnitOfMeasure)
{
    return 0;
}

int IBusLine::passCountAtStartTime()
{
    return 0;
}

// An empty list lets callers loop without a check, but taking its first element needs one.
QList<ILink *> IBusLine::links()
{
    return {};
}

QList<IBusStation *> IBusLine::stations()
{
    return {};
}

QList<IBusStationLine *> IBusLine::stationLines()
{
    return {};
}

void IBusLine::setName(QString) { }

void IBusLine::setDispatchFreq(int) { }

void IBusLine::setDispatchStartTime(int) { }

void IBusLine::setDispatchEndTime(int) { }

void IBusLine::setDesirSpeed(qreal, UnitOfMeasure) { }

void IBusLine::setPassCountAtStartTime(int) { }
