#pragma once

#include "DynaReduceSpeedVehiTypeParam.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>

namespace Online {

// One time interval of a reduce-speed area with its vehicle-type entries.
struct TROVAINTERFACES_EXPORT DynaReduceSpeedIntervalParam
{
    void setReduceSpeedVehicleTypeParams(QList<Online::DynaReduceSpeedVehiTypeParam> lReduceSpeedVehicleTypeParam);

    long id = 0;
    long reduceSpeedAreaId = 0;
    long startTime = 0;
    long endTime = 0;
    QList<Online::DynaReduceSpeedVehiTypeParam> mlReduceSpeedVehicleTypeParam;
};

} // namespace Online
