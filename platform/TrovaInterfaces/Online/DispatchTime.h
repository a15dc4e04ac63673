#pragma once

#include <QtGlobal>

namespace Online {

// One timed departure of a single vehicle at a dispatch point.
struct DispatchTime
{
    long departureTimeId = 0;
    long dispatchId = 0;
    qreal time = 0.0;
    long vehiTypeCode = 0;
    long laneNumber = 0;
};

} // namespace Online
