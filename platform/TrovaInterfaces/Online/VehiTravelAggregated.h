#pragma once

#include <QtGlobal>

namespace Online {

// A travel-time detector's result for one aggregation interval.
struct VehiTravelAggregated
{
    long detectedId = 0;
    int timeId = 0;
    long fromTime = 0;
    long toTime = 0;
    qreal avgTravelTime = 0;
    qreal avgTravelDistance = 0;
    qreal avgDelay = 0;
    int vehiCount = 0;
};

} // namespace Online
