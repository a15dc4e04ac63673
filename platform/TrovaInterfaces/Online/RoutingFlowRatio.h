#pragma once

#include <QtGlobal>

namespace Online {

// The flow ratio of one routing; always made from both values.
struct RoutingFlowRatio
{
    RoutingFlowRatio(long id, qreal r) : routingID(id), ratio(r) {}

    long routingID;
    qreal ratio;
};

} // namespace Online
