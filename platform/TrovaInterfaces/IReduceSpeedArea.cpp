/*
 * Defines construction and destruction; intervals are handled entirely by the implementing class.
 */
#include "IReduceSpeedArea.h"

IReduceSpeedArea::IReduceSpeedArea() = default;

IReduceSpeedArea::~IReduceSpeedArea() = default;
