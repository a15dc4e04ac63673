#pragma once

#include <QtGlobal>

namespace TROVA_MODEL {

// How a toll point or a stall (SimulationNetwork::facilityStops) is used: a
// vehicle bound for it (stalls only), or standing there.
enum class StopUse : quint8 { Free, Bound, Taken };

} // namespace TROVA_MODEL
