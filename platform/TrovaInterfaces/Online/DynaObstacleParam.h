#pragma once

#include <QList>
#include <QPointF>
#include <QString>

namespace Online {

// One obstacle of a scenario, from which the host makes or updates an
// obstacle object.
struct DynaObstacleParam
{
    long obstacleId = 0;
    QString obstacleName;
    QString participantRef;
    int obstacleType = 0;
    bool isStatic = false;
    long targetObjectId = 0;
    long startTime = 0;
    long endTime = 0;
    QList<QPointF> lPoint;
    qreal elevationMeters = 0;
    qreal heightMeters = 0;
};

} // namespace Online
