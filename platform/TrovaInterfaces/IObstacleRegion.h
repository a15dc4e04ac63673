#pragma once

#include "TrovaInterfacesGlobal.h"

// A pedestrian region that can be an obstacle, which pedestrians walk
// around. The interface is abstract.
class TROVAINTERFACES_EXPORT IObstacleRegion
{
public:
    IObstacleRegion();
    virtual ~IObstacleRegion();

    virtual bool isObstacle() = 0;
    virtual void setObstacle(bool b) = 0;
};
