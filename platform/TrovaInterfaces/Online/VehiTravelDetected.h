#pragma once

#include <QtGlobal>

namespace Online {

// One vehicle's travel as a travel-time detector measured it.
struct VehiTravelDetected
{
    long detectedId = 0;
    long vehiId = 0;
    qreal fromTime = 0;
    qreal toTime = 0;
    qreal travelTime = 0;
    qreal travelDistance = 0;
    qreal delay = 0;
    qreal desireSpeed = 0;
};

} // namespace Online
