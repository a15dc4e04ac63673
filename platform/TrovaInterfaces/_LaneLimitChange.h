#pragma once

#include <QLatin1String>
#include <QString>

// A lane-change restriction placed on one lane.
struct _LaneLimitChange
{
    long id = 0;
    QString name = QLatin1String("");
    long laneId = 0;
    qreal location = 0;
    qreal length = 0;
    qreal distToLeft = 0;
    qreal distToRight = 0;
    bool allowForcedChange = false;
    bool fullLane = false;
    int direction = 0;
};
