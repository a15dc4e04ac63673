#pragma once

#include <QPointF>
#include <QVector2D>
#include <QVector3D>

namespace Online::Pedestrian {

// The state of one pedestrian during a run.
struct PedestrianStatus
{
    long id = 0;
    QPointF pos;
    qreal elevation = 0;
    QVector2D speed;
    QVector2D acce;
    QVector2D mDirection;
    long pedestrianTypeId = 0;
    QVector3D euler;
    qreal radius = 0;
};

} // namespace Online::Pedestrian
