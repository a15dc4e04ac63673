/*
 * Supplies defaults for the pointer variants, which a host may override.
 */
#include "ITrovaAutoInterface.h"

namespace TrovaAutonomous {

ITrovaAutoInterface::ITrovaAutoInterface() = default;

ITrovaAutoInterface::~ITrovaAutoInterface() = default;

QSharedPointer<IExternalVehicle> ITrovaAutoInterface::createExternalVehicle2(VehiStatus *pvs)
{
    if (!pvs)
        return {};
    // Passes a copy, so this default leaves the caller's status unchanged.
    return createExternalVehicle(*pvs);
}

bool ITrovaAutoInterface::updateExternalVehicle2(long, VehiDynaStatus *)
{
    // Reports failure whatever the arguments.
    return false;
}

} // namespace TrovaAutonomous
