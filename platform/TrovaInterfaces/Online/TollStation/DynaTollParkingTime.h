#pragma once

#include "DynaEtcSpeedDetail.h"
#include "DynaMtcTimeDetail.h"

#include <QList>

namespace Online::TollStation {

// The time and speed distributions of one vehicle type.
struct DynaTollParkingTime
{
    int vehicleTypeId = 0;
    QList<Online::TollStation::DynaMtcTimeDetail> timeDisList;
    QList<Online::TollStation::DynaEtcSpeedDetail> speedDisList;
};

} // namespace Online::TollStation
