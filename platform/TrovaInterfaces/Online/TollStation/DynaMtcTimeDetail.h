#pragma once

#include <QtGlobal>

namespace Online::TollStation {

// One entry of the time distribution of a vehicle type.
struct DynaMtcTimeDetail
{
    qreal time = 3.0;
    qreal prop = 1.0;
};

} // namespace Online::TollStation
