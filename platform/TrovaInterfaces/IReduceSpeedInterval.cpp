/*
 * Defines construction and destruction; vehicle-type settings are left to the implementing class.
 */
#include "IReduceSpeedInterval.h"

IReduceSpeedInterval::IReduceSpeedInterval() = default;

IReduceSpeedInterval::~IReduceSpeedInterval() = default;
