/*
 * Defines the constructor and destructor; both area flags are left to the implementing region.
 */
#include "IPassengerRegion.h"

IPassengerRegion::IPassengerRegion() = default;

IPassengerRegion::~IPassengerRegion() = default;
