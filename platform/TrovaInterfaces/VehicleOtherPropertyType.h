/*
 * Gives names to the integer keys of a vehicle's additional properties. The keys are compile-time
 * constants reached through the class name, so no object is needed to use them.
 */
#pragma once

#include "TrovaInterfacesGlobal.h"

// The keys of a vehicle's additional properties (IVehicle::otherProperty).
class TROVAINTERFACES_EXPORT VehicleOtherPropertyType
{
public:
    VehicleOtherPropertyType();
    VehicleOtherPropertyType(const VehicleOtherPropertyType &other);
    VehicleOtherPropertyType &operator=(const VehicleOtherPropertyType &other) = default;
    virtual ~VehicleOtherPropertyType();

    // Every key needs a number of its own, as two names with the same number would mean the same
    // property. The numbers 1 to 10 are taken.
    static constexpr int VehicleOriginalColor = 1;
    static constexpr int IntersectionAcceDeciderChangeAcce = 2;
    static constexpr int autoScript = 3;
    static constexpr int autoTtcDesiredSpeedOverride = 4;
    static constexpr int autoTtcDesiredSpeedLimited = 5;
    static constexpr int autoInteractionTtcActive = 6;
    static constexpr int autoInteractionTtcEgoVehicleId = 7;
    static constexpr int autoTtcDesiredSpeedLimitReason = 8;
    static constexpr int autoInteractionTtcProtectThirdParties = 9;
    static constexpr int autoInteractionTtcCollisionMode = 10;
};
