#pragma once

#include <QtGlobal>

namespace Online {

// One vehicle as a data collector recorded it.
struct VehiInfoCollected
{
    long collectorId = 0;
    long vehiId = 0;
    long simuInterval = 0;
    long drivInterval = 0;
    int vehiType = 0;
    qreal length = 0;
    qreal desirSpeed = 0;
    qreal avgSpeed = 0;
    qreal acce = 0;
    qreal distFront = 0;
    qreal intervalFront = 0;
};

} // namespace Online
