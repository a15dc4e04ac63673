#pragma once

#include "FlowTurning.h"

#include <QList>

namespace Online::Junction {

// The turning flows of one interval.
struct JunctionFlow
{
    long timeId = 0;
    QList<Online::Junction::FlowTurning> turningFlows;
};

} // namespace Online::Junction
