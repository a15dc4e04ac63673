#pragma once

#include "FlowTimeInterval.h"
#include "IJunction.h"
#include "TurnningBaseInfo.h"

namespace Online::Junction {

// The flow of one turning of a junction in one interval, with the input
// and the flow the simulation measured.
struct FlowTurning
{
    IJunction *pJunction = nullptr;
    FlowTimeInterval flowTimeInterval;
    TurnningBaseInfo turningBaseInfo;
    long inputFlowValue = 0;
    long realFlow = 0;
    double relativeError = 0;
};

} // namespace Online::Junction
