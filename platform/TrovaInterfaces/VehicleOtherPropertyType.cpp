/*
 * Defines the special members of the key class, which has no data to copy.
 */
#include "VehicleOtherPropertyType.h"

VehicleOtherPropertyType::VehicleOtherPropertyType() = default;
VehicleOtherPropertyType::VehicleOtherPropertyType(const VehicleOtherPropertyType &) = default;
VehicleOtherPropertyType::~VehicleOtherPropertyType() = default;
