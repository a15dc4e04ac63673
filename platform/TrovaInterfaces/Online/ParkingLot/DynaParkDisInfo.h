#pragma once

#include "DynaRoutingDisVehicleInfo.h"
#include "IRouting.h"

#include <QList>

namespace Online::ParkingLot {

// The parking distribution of one routing, which the record does not own.
struct DynaParkDisInfo
{
    IRouting *pIRouting = nullptr;
    QList<Online::ParkingLot::DynaRoutingDisVehicleInfo> disVehiclsInfoList;
};

} // namespace Online::ParkingLot
