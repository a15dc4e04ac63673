#pragma once

#include <QtGlobal>

namespace Online::TollStation {

// One toll point of a toll lane.
struct DynaTollPoint
{
    long id = 0;
    long tollLaneId = 0;
    long timeDisId = 0;
    qreal location = 0;
    int tollType = 0;
    bool enable = false;
};

} // namespace Online::TollStation
