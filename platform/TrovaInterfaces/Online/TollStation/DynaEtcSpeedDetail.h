#pragma once

#include <QtGlobal>

namespace Online::TollStation {

// One entry of the speed distribution of a vehicle type.
struct DynaEtcSpeedDetail
{
    qreal limitSpeed = 10.0;
    qreal prop = 1.0;
};

} // namespace Online::TollStation
