/*
 * Implements a phase without colours or lamps, whose setters leave it unchanged.
 */
#include "ISignalPhase.h"

ISignalPhase::ISignalPhase() = default;

ISignalPhase::~ISignalPhase() = default;

long ISignalPhase::id()
{
    return 0;
}

QString ISignalPhase::phaseName()
{
    return {};
}

QList<Online::ColorInterval> ISignalPhase::listColor()
{
    return {};
}

// The list is discarded: passing three intervals still leaves listColor() empty and cycleTime() at
// 0.
void ISignalPhase::setColorList(QList<Online::ColorInterval>) {}

int ISignalPhase::cycleTime()
{
    return 0;
}

Online::SignalPhaseColor ISignalPhase::phaseColor()
{
    // Returns a SignalPhaseColor initialised from empty braces, not a colour taken from any
    // sequence.
    return {};
}

ISignalPlan *ISignalPhase::signalPlan()
{
    return nullptr;
}

QList<ISignalLamp *> ISignalPhase::signalLamps()
{
    return {};
}

QString ISignalPhase::signalLampIds()
{
    return {};
}

void ISignalPhase::setPhaseName(QString) {}
