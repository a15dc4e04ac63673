/*
 * Implements a lamp tied to no lane, phase or plan: queries return neutral values and setters
 * ignore their arguments.
 */
#include "ISignalLamp.h"

ISignalLamp::ISignalLamp() = default;

ISignalLamp::~ISignalLamp() = default;

long ISignalLamp::id()
{
    return 0;
}

// After this call signalPhase() still returns null, since the pointer is not kept.
void ISignalLamp::setSignalPhase(ISignalPhase *) {}

void ISignalLamp::setPhaseNumber(int) {}

void ISignalLamp::setLampColor(QString) {}

QString ISignalLamp::color()
{
    return {};
}

QString ISignalLamp::name()
{
    return {};
}

void ISignalLamp::setName(QString) {}

void ISignalLamp::setDistToStart(qreal, UnitOfMeasure) {}

ISignalPlan *ISignalLamp::signalPlan()
{
    // Callers have to check for null before following the lamp to its plan, phase or lane.
    return nullptr;
}

ISignalPhase *ISignalLamp::signalPhase()
{
    return nullptr;
}

QList<ISignalPhase *> ISignalLamp::lsignalPhases()
{
    return {};
}

ILaneObject *ISignalLamp::laneObject()
{
    return nullptr;
}

QPolygonF ISignalLamp::polygon()
{
    return {};
}

qreal ISignalLamp::angle()
{
    return 0;
}

QPointF ISignalLamp::centerPoint()
{
    return {};
}
