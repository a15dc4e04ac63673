#pragma once

#include "DynaParkRegionVehicleDisDetail.h"

#include <QList>

namespace Online::ParkingLot {

// One time window of a parking distribution and its detail rows.
struct DynaRoutingDisVehicleInfo
{
    long startTime = 0;
    long endTime = 0;
    QList<Online::ParkingLot::DynaParkRegionVehicleDisDetail> vehicleDisDetailList;
};

} // namespace Online::ParkingLot
