#pragma once

#include <QString>

namespace Online {

// The colour state of one signal phase.
struct SignalPhaseColor
{
    long signalGroupId = 0;
    long phaseId = 0;
    long phaseNumber = 0;
    QString color;
    long mrIntervalSetted = 0;
    long mrIntervalByNow = 0;
};

} // namespace Online
