#pragma once

#include <QtGlobal>

namespace Online {

// A data collector's result for one aggregation interval.
struct VehiInfoAggregated
{
    long collectorId = 0;
    int timeId = 0;
    long fromTime = 0;
    long toTime = 0;
    qreal avgSpeed = 0;
    qreal occupancy = 0;
    int vehiCount = 0;
};

} // namespace Online
