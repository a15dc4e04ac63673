#pragma once

#include <QtGlobal>

namespace Online {

// The speed that one vehicle type keeps within one interval of one
// reduce-speed area; -1 marks an id not yet given.
struct DynaReduceSpeedVehiTypeParam
{
    long id = -1;
    long reduceSpeedAreaId = -1;
    long reduceSpeedIntervalId = -1;
    long vehicleTypeCode = -1;
    qreal avgSpeed = 0.0;
    qreal speedSD = 0.0;
};

} // namespace Online
