#include "IVehicle.h"

IVehicle::IVehicle() = default;

IVehicle::~IVehicle() = default;
