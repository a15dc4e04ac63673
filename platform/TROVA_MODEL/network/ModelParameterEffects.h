#pragma once

#include "RoadModelParameters.h"
#include "SimulationNetwork.h"

namespace TROVA_MODEL {

// What the project's saved behaviour-model parameters change in a run: a
// vehicle type's car-following values. Motor vehicles take the standstill
// distance and headway time of the chosen car-following model (IDM:
// motor.spaceBetween, motor.safeTimeInterval; OVM: ovm.hc; Wiedemann74:
// w74.AXAdd; Wiedemann99: w99.CC0, w99.CC1), non-motor vehicles
// nonmotor.spaceBetween, nonmotor.safeTimeInterval, nonmotor.maxAcce and
// nonmotor.desireDece. A value never saved leaves the type's own.
TROVA_MODEL_EXPORT void applyModelParameters(const TROVA_NET::RoadModelParameters &parameters, SimulationNetwork::VehicleType *type);

} // namespace TROVA_MODEL
