/*
 * Defines the constructor and virtual destructor; the speed values come from the implementing
 * class.
 */
#include "IReduceSpeedVehiType.h"

IReduceSpeedVehiType::IReduceSpeedVehiType() = default;

IReduceSpeedVehiType::~IReduceSpeedVehiType() = default;
