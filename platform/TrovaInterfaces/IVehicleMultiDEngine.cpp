/*
 * Holds just the construction and destruction of an abstract engine base.
 */
#include "IVehicleMultiDEngine.h"

IVehicleMultiDEngine::IVehicleMultiDEngine() = default;

IVehicleMultiDEngine::~IVehicleMultiDEngine() = default;
