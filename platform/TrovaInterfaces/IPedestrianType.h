#pragma once

#include <QString>

// One pedestrian type with its size, speed and weight distributions, as
// NetInterface::pedestrianTypes returns it. A value, despite its name.
struct IPedestrianType
{
    long pedestrianTypeCode = 0;
    long templateCode = 1;
    QString pedestrianTypeName;
    qreal radius = 0;
    qreal radiusStandardDeviation = 0;
    qreal desiredSpeed = 0;
    qreal desiredSpeedStandardDeviation = 0;
    qreal weight = 0;
    qreal weightStandardDeviation = 0;
};
