/*
 * Implements a plan with no phases and a zero cycle, on top of the QObject that carries its change
 * signal.
 */
#include "ISignalPlan.h"

ISignalPlan::ISignalPlan() = default;

ISignalPlan::~ISignalPlan() = default;

long ISignalPlan::id()
{
    return 0;
}

QString ISignalPlan::name()
{
    return {};
}

QString ISignalPlan::trafficName()
{
    return {};
}

int ISignalPlan::cycleTime()
{
    return 0;
}

long ISignalPlan::fromTime()
{
    return 0;
}

long ISignalPlan::toTime()
{
    return 0;
}

int ISignalPlan::phaseDifference()
{
    return 0;
}

QList<ISignalPhase *> ISignalPlan::phases()
{
    return {};
}

bool ISignalPlan::movePhase(long, int)
{
    // Every move is refused, even to index 0, because there are no phases to reorder.
    return false;
}

// This setter and those below emit no planChanged(); an override that stores a value has to emit
// it.
void ISignalPlan::setName(QString) {}

void ISignalPlan::setCycleTime(int) {}

void ISignalPlan::setFromTime(long) {}

void ISignalPlan::setToTime(long) {}

void ISignalPlan::setPhaseDifference(long) {}
