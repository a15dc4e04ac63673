#pragma once

#include "RunClock.h"
#include "SimulationNetwork.h"
#include "VehicleArrays.h"

namespace TROVA_MODEL {

// Zones on the lanes (road works, accidents, limited zones): the speed
// limits they set while in force, and the stretches they close.
class ZoneControl
{
public:
    ZoneControl(const SimulationNetwork &network, const RunClock &clock);

    // The lowest limit of the zones a vehicle at `position` on the path is
    // in, and of those ahead it must slow down for now; infinite for none.
    double speedLimit(int path, const VehicleArrays::Profile &vehicle, double position, double speed,
                      double deceleration) const;
    // How far ahead the next closed stretch of the lane starts; infinite for
    // none.
    double closureAhead(int path, double position) const;
    // Whether a closed stretch of the lane lies ahead of a vehicle whose rear
    // is at `rear`, or beside it.
    bool closedBeyond(int lane, double rear) const;

private:
    const SimulationNetwork &mNetwork;
    const RunClock &mClock;
};

} // namespace TROVA_MODEL
