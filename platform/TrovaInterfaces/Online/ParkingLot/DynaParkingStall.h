#pragma once

#include <QtGlobal>

namespace Online::ParkingLot {

// One parking stall of a parking region.
struct DynaParkingStall
{
    long parkingRegionID = 0;
    int parkingStallType = 0;
    qreal length = 0;
    qreal width = 0;
    qreal location = 0;
};

} // namespace Online::ParkingLot
