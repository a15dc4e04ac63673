#pragma once

#include <QtGlobal>

namespace Online::TollStation {

// The proportion of one toll routing and toll lane.
struct DynaVehicleTollDisDetail
{
    long tollRoutingID = 0;
    long tollLaneID = 0;
    qreal prop = 1.0;
};

} // namespace Online::TollStation
