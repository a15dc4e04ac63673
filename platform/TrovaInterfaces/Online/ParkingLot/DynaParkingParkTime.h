#pragma once

#include <QtGlobal>

namespace Online::ParkingLot {

// One entry of a parking-time distribution: a time and its proportion.
struct DynaParkingParkTime
{
    long parkingTimeDisId = 0;
    int time = 0;
    qreal prop = 0;
};

} // namespace Online::ParkingLot
