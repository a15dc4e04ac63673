#pragma once

#include "IObstacleRegion.h"
#include "IPassengerRegion.h"
#include "IPedestrianRegion.h"
#include "TrovaInterfacesGlobal.h"

#include <QGraphicsPathItem>

// A pedestrian region shaped as a ring sector around its position: radii in
// metres, angles in degrees counter-clockwise from the x axis.
class TROVAINTERFACES_EXPORT IPedestrianFanShapeRegion
    : public QGraphicsPathItem
    , public virtual IPedestrianRegion
    , public virtual IObstacleRegion
    , public virtual IPassengerRegion
{
public:
    IPedestrianFanShapeRegion();
    ~IPedestrianFanShapeRegion() override;

    virtual qreal getInnerRadius() = 0;
    virtual qreal getOuterRadius() = 0;
    virtual qreal getStartAngle() = 0;
    virtual qreal getSweepAngle() = 0;
};
