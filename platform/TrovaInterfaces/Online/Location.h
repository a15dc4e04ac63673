#pragma once

#include "ILaneObject.h"

#include <QPointF>

namespace Online {

// Where a point lies on a lane object (a lane or a lane connector), which the
// record does not own.
struct Location
{
    Location() = default;
    Location(ILaneObject *pLaneObject, QPointF point, qreal leastDist, qreal distToStart, int segmIndex,
             qreal angle)
        : pLaneObject(pLaneObject), point(point), leastDist(leastDist), distToStart(distToStart),
          segmIndex(segmIndex), angle(angle)
    {
    }

    ILaneObject *pLaneObject = nullptr;
    QPointF point;
    qreal leastDist = 0;
    qreal distToStart = 0;
    int segmIndex = 0;
    qreal angle = 0;
};

} // namespace Online
