#pragma once

#include <QtGlobal>

namespace Online::TollStation {

// The ETC ratio of one toll routing and toll lane.
struct DynaEtcTollInfo
{
    long tollRoutingID = 0;
    long tollLaneID = 0;
    qreal etcRatio = 0;
};

} // namespace Online::TollStation
