/*
 * Defines the interval's constructor and destructor; the other functions are pure virtual.
 */
#include "IAccidentZoneInterval.h"

IAccidentZoneInterval::IAccidentZoneInterval() = default;

IAccidentZoneInterval::~IAccidentZoneInterval() = default;
