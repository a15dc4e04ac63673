#pragma once

#include "ILaneConnector.h"

#include <QPointF>

namespace Online {

// Where two lane connectors cross; the record owns neither.
struct CrossPoint
{
    ILaneConnector *mpMainLaneConnector = nullptr;
    ILaneConnector *mpLaneConnector = nullptr;
    qreal mrDistance = 0;
    int mrSegmIndex = 0;
    QPointF mCrossPoint;
};

} // namespace Online
