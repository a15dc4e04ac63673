/*
 * Pairs the fixed and the changing part of a vehicle's state in one value, which requests and
 * answers carry by copy.
 */
#pragma once

#include "TrovaInterfacesGlobal.h"
#include "VehiDynaStatus.h"
#include "VehiStableStatus.h"

#include <QString>

namespace TrovaAutonomous {

// The whole state of an externally driven vehicle.
struct TROVAINTERFACES_EXPORT VehiStatus
{
    // The members' own defaults apply: every number zero, the kind Null.
    VehiStatus() = default;
    VehiStatus(VehiStableStatus stableStatus, VehiDynaStatus dynaStatus);
    VehiStatus(const VehiStatus &other) = default;
    VehiStatus &operator=(const VehiStatus &other) = default;

    QString toString() const;

    VehiStableStatus vehiStableStatus;
    VehiDynaStatus vehiDynaStatus;
};

} // namespace TrovaAutonomous
