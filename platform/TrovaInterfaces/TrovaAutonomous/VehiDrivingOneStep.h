#pragma once

#include "VehiDynaStatus.h"

namespace TrovaAutonomous {

// One simulation step of an externally driven vehicle: the state it is to
// reach.
struct VehiDrivingOneStep
{
    VehiDynaStatus vehiDynaStatus;
};

} // namespace TrovaAutonomous
