/*
 * Hands received arguments back to the caller, who can then see which values, given or defaulted,
 * reached native code.
 */
#include "ProbeArguments.h"

#include <utility>

ProbeArguments::ProbeArguments(QString name, int count) : mName(std::move(name)), mCount(count) {}

QString ProbeArguments::name() const
{
    return mName;
}

int ProbeArguments::count() const
{
    return mCount;
}

UnitOfMeasure ProbeArguments::measure(UnitOfMeasure unit) const
{
    return unit;
}

// Nothing is stored: 2.5 with unit value 1 returns "2.5 in unit 1".
QString ProbeArguments::setSpeed(qreal speed, UnitOfMeasure unit)
{
    return QStringLiteral("%1 in unit %2").arg(speed).arg(int(unit));
}

QString ProbeArguments::place(QString where, int count) const
{
    return QStringLiteral("%1 x%2").arg(where).arg(count);
}
