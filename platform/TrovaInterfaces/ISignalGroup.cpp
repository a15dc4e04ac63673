/*
 * Implements a group whose setters drop their arguments, so a script's subclass must override
 * getters and setters together to hold a timing.
 */
#include "ISignalGroup.h"

ISignalGroup::ISignalGroup() = default;

ISignalGroup::~ISignalGroup() = default;

long ISignalGroup::id()
{
    return 0;
}

QString ISignalGroup::groupName()
{
    return {};
}

int ISignalGroup::periodTime()
{
    // Code that divides by the period must allow for this 0.
    return 0;
}

long ISignalGroup::fromTime()
{
    return 0;
}

long ISignalGroup::toTime()
{
    return 0;
}

QList<ISignalPhase *> ISignalGroup::phases()
{
    return {};
}

void ISignalGroup::setName(QString) {}

void ISignalGroup::setPeriodTime(int) {}

void ISignalGroup::setFromTime(long) {}

void ISignalGroup::setToTime(long) {}
