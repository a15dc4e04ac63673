/*
 * Replaces the interval's vehicle-type entries; the ids inside them stay as the caller filled
 * them.
 */
#include "DynaReduceSpeedIntervalParam.h"

#include <utility>

namespace Online {

void DynaReduceSpeedIntervalParam::setReduceSpeedVehicleTypeParams(
    QList<Online::DynaReduceSpeedVehiTypeParam> lReduceSpeedVehicleTypeParam)
{
    mlReduceSpeedVehicleTypeParam = std::move(lReduceSpeedVehicleTypeParam);
}

} // namespace Online
