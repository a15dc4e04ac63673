#pragma once

#include <QString>

namespace Online {

// One unit (road, distance and lanes) of the path of a single routing.
struct DynaRoutingUnitParam
{
    long id = 0;
    long singleRoutingId = 0;
    QString type;
    long roadId = 0;
    qreal dist = 0;
    long laneId = 0;
    long toLaneId = 0;
};

} // namespace Online
