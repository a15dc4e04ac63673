#pragma once

#include <QtGlobal>

namespace Online {

// The car-following parameters of one vehicle type, as a plug-in returns
// them to the host.
struct FollowingParamByVehiType
{
    int vtype = 1;
    qreal safeInterval = 1.5;
    qreal safeDistance = 2.0;
    qreal alfa = 4.0;
    qreal beit = 2.0;
};

} // namespace Online
