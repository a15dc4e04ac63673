#pragma once

#include <QtGlobal>

namespace Online {

// The full spatial state of a vehicle in multi-dimensional driving.
struct DynaMultiDDrivingStatus
{
    int drivingType = 0;
    qreal x = 0;
    qreal y = 0;
    qreal z = 0;
    qreal xAcce = 0;
    qreal yAcce = 0;
    qreal zAcce = 0;
    qreal xAcceForVehi = 0;
    qreal yAcceForVehi = 0;
    qreal zAcceForVehi = 0;
    qreal xSpeed = 0;
    qreal ySpeed = 0;
    qreal zSpeed = 0;
    qreal roll = 0;
    qreal pitch = 0;
    qreal yaw = 0;
    bool bCalcYawSelf = false;
};

} // namespace Online
