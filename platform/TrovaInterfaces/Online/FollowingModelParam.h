#pragma once

#include "OnlineEnums.h"

#include <QtGlobal>

namespace Online {

// The car-following parameters for motor or for non-motor vehicles, as a
// plug-in hands them back to the host.
struct FollowingModelParam
{
    Online::MotorOrNonmotor vtype = Online::Motor;
    qreal safeInterval = 1.5;
    qreal safeDistance = 2.0;
    qreal alfa = 4.0;
    qreal beit = 2.0;
};

} // namespace Online
