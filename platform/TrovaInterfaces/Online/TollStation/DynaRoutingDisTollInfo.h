#pragma once

#include "DynaEtcTollInfo.h"
#include "DynaVehicleTollDisInfo.h"

#include <QList>

namespace Online::TollStation {

// One time window of a toll distribution: its ETC ratios and its
// proportions per vehicle type.
struct DynaRoutingDisTollInfo
{
    long startTime = 0;
    long endTime = 0;
    QList<Online::TollStation::DynaEtcTollInfo> ectTollInfoList;
    QList<Online::TollStation::DynaVehicleTollDisInfo> vehicleDisInfoList;
};

} // namespace Online::TollStation
