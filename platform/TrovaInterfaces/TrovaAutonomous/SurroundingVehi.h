#pragma once

#include "VehiDynaStatus.h"

namespace TrovaAutonomous {

// A vehicle around the one a synchronisation is for, and how far it is.
struct SurroundingVehi
{
    SurroundingVehi() = default;
    SurroundingVehi(VehiDynaStatus dynaStatus, double distToMainVehi)
        : vehiDynaStatus(dynaStatus), mDistToMainVehi(distToMainVehi)
    {
    }
    SurroundingVehi(const SurroundingVehi &other) = default;
    SurroundingVehi &operator=(const SurroundingVehi &other) = default;

    VehiDynaStatus vehiDynaStatus;
    double mDistToMainVehi = 0;
};

} // namespace TrovaAutonomous
