#pragma once

#include <QtGlobal>

// The share of a decision point's flow that one routing takes during one
// time interval.
struct _RoutingFLowRatio
{
    long RoutingFLowRatioID = 0;
    long routingID = 0;
    long startDateTime = 0;
    long endDateTime = 0;
    qreal ratio = 1.0;

    // Orders by end of interval, then by routing.
    bool operator<(const _RoutingFLowRatio &other) const
    {
        if (endDateTime != other.endDateTime)
            return endDateTime < other.endDateTime;
        return routingID < other.routingID;
    }
};
