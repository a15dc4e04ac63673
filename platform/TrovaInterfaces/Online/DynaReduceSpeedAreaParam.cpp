/*
 * Replaces the area's interval list as a whole, so callers pass every interval together.
 */
#include "DynaReduceSpeedAreaParam.h"

#include <utility>

namespace Online {

void DynaReduceSpeedAreaParam::setReduceSpeedIntervalParams(
    QList<Online::DynaReduceSpeedIntervalParam> lReduceSpeedIntervalParam)
{
    mlReduceSpeedIntervalParam = std::move(lReduceSpeedIntervalParam);
}

} // namespace Online
