/*
 * Neutral default bodies for a toll lane that keeps no state: after setName() or setWorkTime(),
 * name() and dynaTollLane() answer as before.
 */
#include "ITollLane.h"

ITollLane::ITollLane() = default;

ITollLane::~ITollLane() = default;

long ITollLane::id() const
{
    return 0;
}

QString ITollLane::name() const
{
    return {};
}

qreal ITollLane::distance() const
{
    return 0.0;
}

void ITollLane::setName(const QString &) {}

void ITollLane::setWorkTime(long, long) {}

Online::TollStation::DynaTollLane ITollLane::dynaTollLane()
{
    return {};
}

QList<ITollPoint *> ITollLane::tollPoints() const
{
    return {};
}
