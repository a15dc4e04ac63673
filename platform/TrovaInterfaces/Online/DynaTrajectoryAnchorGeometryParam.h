#pragma once

#include <QPointF>

namespace Online {

// The shape of a trajectory at one anchor: a control point on each side,
// each present or not and with an optional elevation in metres.
struct DynaTrajectoryAnchorGeometryParam
{
    bool hasIncomingControl = false;
    QPointF incomingControlPoint;
    bool hasIncomingControlElevation = false;
    qreal incomingControlElevationMeters = 0;
    bool hasOutgoingControl = false;
    QPointF outgoingControlPoint;
    bool hasOutgoingControlElevation = false;
    qreal outgoingControlElevationMeters = 0;
    bool smooth = false;
};

} // namespace Online
