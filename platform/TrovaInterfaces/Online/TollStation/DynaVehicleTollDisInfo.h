#pragma once

#include "DynaVehicleTollDisDetail.h"

#include <QList>

namespace Online::TollStation {

// The proportions of one vehicle type over the toll routings and lanes.
struct DynaVehicleTollDisInfo
{
    int vehicleType = 0;
    QList<Online::TollStation::DynaVehicleTollDisDetail> list;
};

} // namespace Online::TollStation
