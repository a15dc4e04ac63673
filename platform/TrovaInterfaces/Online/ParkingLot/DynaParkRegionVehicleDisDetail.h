#pragma once

#include <QtGlobal>

namespace Online::ParkingLot {

// The share of one vehicle type of a parking routing that goes to one
// parking region.
struct DynaParkRegionVehicleDisDetail
{
    long parkingRoutingID = 0;
    long parkingRegionID = 0;
    long vehicleType = 0;
    qreal prop = 0;
    long parkingTimeDisId = 0;
    long parkingSelection = 0;
};

} // namespace Online::ParkingLot
