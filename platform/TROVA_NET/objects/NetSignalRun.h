#pragma once

#include "RoadSignalPlan.h"
#include "TrovaNetGlobal.h"

namespace TROVA_NET {

// What a running simulation of a network says to the network's signal
// objects, and takes from them (RoadNetInterfaces::setSignalRun). Any
// thread may call it.
class TROVA_NET_EXPORT NetSignalRun
{
public:
    // Where a phase stands: its colour, the length of its interval and how
    // long that has shown (seconds).
    struct PhaseState
    {
        RoadLampColour colour = RoadLampColour::Off;
        qreal intervalLength = 0;
        qreal shown = 0;
    };

    virtual ~NetSignalRun();

    // Off for a lamp the run does not know.
    virtual RoadLampColour lampColour(qint64 lampId) const = 0;
    // Until its plan next changes the lamp's colour.
    virtual void setLampColour(qint64 lampId, RoadLampColour colour) = 0;
    // False for a phase the run does not know.
    virtual bool phaseState(qint64 phaseId, PhaseState *state) const = 0;
    // The network's plan changed: its timing acts from its next cycle.
    virtual void planChanged(const RoadSignalPlan &plan) = 0;
};

} // namespace TROVA_NET
