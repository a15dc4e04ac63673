/*
 * Supplies stateless fallback bodies for a dispatch point: adding returns 0, updating or removing
 * a single entry reports false, and the lists stay empty whatever was added before.
 */
#include "IDispatchPoint.h"

IDispatchPoint::IDispatchPoint() = default;

IDispatchPoint::~IDispatchPoint() = default;

long IDispatchPoint::id()
{
    return 0;
}

QString IDispatchPoint::name()
{
    return {};
}

ISection *IDispatchPoint::road()
{
    return nullptr;
}

ILink *IDispatchPoint::link()
{
    return nullptr;
}

IConnector *IDispatchPoint::connector()
{
    return nullptr;
}

ILaneConnector *IDispatchPoint::laneConnector()
{
    return nullptr;
}

void IDispatchPoint::setDynaModified(bool) { }

// Nothing is stored, so dispatchIntervals() is still empty after the call.
long IDispatchPoint::addDispatchInterval(long, int, int, bool)
{
    return 0;
}

// There is no interval to change, so every id gives false.
bool IDispatchPoint::updateDispatchInterval(long, int, long)
{
    return false;
}

void IDispatchPoint::removeDispatchIntervals() { }

QList<Online::DispatchInterval> IDispatchPoint::dispatchIntervals()
{
    return {};
}

long IDispatchPoint::addDispatchTime(long, qreal, int)
{
    return 0;
}

bool IDispatchPoint::updateDispatchTime(long, qreal, long, int)
{
    return false;
}

bool IDispatchPoint::removeDispatchTime(long)
{
    return false;
}

void IDispatchPoint::removeDispatchTimes() { }

QList<Online::DispatchTime> IDispatchPoint::dispatchTimes()
{
    return {};
}

// Stays 0 even after setDispatchMode(1).
int IDispatchPoint::dispatchMode()
{
    return 0;
}

void IDispatchPoint::setDispatchMode(int) { }

QList<IVehicle *> IDispatchPoint::lIVehiclesDispatched()
{
    return {};
}

QString IDispatchPoint::tag()
{
    return {};
}

void IDispatchPoint::setTag(QString) { }

// An empty polygon has no points, so its bounding rectangle is empty too.
QPolygonF IDispatchPoint::polygon()
{
    return {};
}
