#pragma once

#include "TrovaNetGlobal.h"

namespace TROVA_NET {

// What a running simulation of a network says to the network's toll and
// parking objects (NetFacilityLookup::setFacilityRun). Any thread may
// call it.
class TROVA_NET_EXPORT NetFacilityRun
{
public:
    // A stall is pre-used while a vehicle is bound for it, used while one
    // stands in it.
    struct StallState
    {
        bool preUsed = false;
        bool used = false;
    };

    virtual ~NetFacilityRun();

    // Free for a stall the run does not know.
    virtual StallState stallState(qint64 stallId) const = 0;
};

} // namespace TROVA_NET
