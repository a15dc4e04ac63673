/*
 * Defines just the constructor and virtual destructor; the zone's data comes entirely from the
 * implementing class.
 */
#include "ILimitedZone.h"

ILimitedZone::ILimitedZone() = default;

ILimitedZone::~ILimitedZone() = default;
