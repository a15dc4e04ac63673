#pragma once

#include "DynaTrajectoryAnchorGeometryParam.h"
#include "DynaWaypointParam.h"

#include <QPointF>
#include <QString>

namespace Online {

// One waypoint of a vehicle path in the scene: the point, its anchor on a
// lane, the routing waypoint it stands for and the trajectory at the point.
struct DynaVehicleWaypointParam
{
    long id = 0;
    QPointF scenePoint;
    bool hasElevation = false;
    qreal elevationMeters = 0;
    QString anchorType;
    long anchorLaneId = 0;
    long anchorToLaneId = 0;
    qreal anchorSMeters = 0;
    Online::DynaWaypointParam waypoint;
    Online::DynaTrajectoryAnchorGeometryParam trajectoryGeometry;
    qint64 trajectoryTimeMs = 0;
    bool hasTrajectoryHeading = false;
    qreal trajectoryHeadingDeg = 0;
};

} // namespace Online
