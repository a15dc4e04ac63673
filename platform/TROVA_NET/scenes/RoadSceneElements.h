#pragma once

#include <QPointF>
#include <QString>
#include <QVector>

namespace TROVA_NET {

// An obstacle a fragment scene places on the network: a polygon that closes
// the lanes under it from startTimeSec to endTimeSec after the scene's
// start. Its id shares the id space of the library's routes. Its type
// code, whether it is static, and its elevation and height (m) are kept as
// given.
struct RoadSceneObstacle
{
    qint64 id = 0;
    QString name;
    QVector<QPointF> polygon;
    qreal startTimeSec = 0;
    qreal endTimeSec = 999999;
    int obstacleType = 0;
    bool isStatic = true;
    qreal elevationMeters = 0;
    qreal heightMeters = 0;
};

inline bool operator==(const RoadSceneObstacle &a, const RoadSceneObstacle &b)
{
    return a.id == b.id && a.name == b.name && a.polygon == b.polygon && a.startTimeSec == b.startTimeSec
           && a.endTimeSec == b.endTimeSec && a.obstacleType == b.obstacleType && a.isStatic == b.isStatic
           && a.elevationMeters == b.elevationMeters && a.heightMeters == b.heightMeters;
}

// A signal lamp a fragment scene adds: a stop line on a lane (laneId) or a
// lane connector (laneConnectorId; the other is 0) at `position`, showing
// the colours of the phase phaseId of a signal plan. Its id shares the id
// space of the library's routes.
struct RoadSceneLamp
{
    qint64 id = 0;
    QString name;
    qint64 phaseId = 0;
    QPointF position;
    qint64 laneId = 0;
    qint64 laneConnectorId = 0;
};

inline bool operator==(const RoadSceneLamp &a, const RoadSceneLamp &b)
{
    return a.id == b.id && a.name == b.name && a.phaseId == b.phaseId && a.position == b.position
           && a.laneId == b.laneId && a.laneConnectorId == b.laneConnectorId;
}

// Background pedestrians of a fragment scene who walk the network's
// pedestrian areas: pedestrianCount of the composition set off from the
// first waypoint spread over the scene's first durationSec seconds and walk
// the path, the way through the areas from waypoint to waypoint. Its id
// shares the id space of the library's routes.
struct RoadScenePedestrianRoute
{
    qint64 id = 0;
    QString name;
    qint64 compositionId = 0;
    int durationSec = 3600;
    int pedestrianCount = 1000;
    QVector<QPointF> waypoints;
    QVector<QPointF> path;
};

inline bool operator==(const RoadScenePedestrianRoute &a, const RoadScenePedestrianRoute &b)
{
    return a.id == b.id && a.name == b.name && a.compositionId == b.compositionId && a.durationSec == b.durationSec
           && a.pedestrianCount == b.pedestrianCount && a.waypoints == b.waypoints && a.path == b.path;
}

} // namespace TROVA_NET
