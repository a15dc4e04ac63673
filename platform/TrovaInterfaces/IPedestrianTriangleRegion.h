#pragma once

#include "IObstacleRegion.h"
#include "IPassengerRegion.h"
#include "IPedestrianRegion.h"
#include "TrovaInterfacesGlobal.h"

#include <QGraphicsPolygonItem>

// A pedestrian region drawn as a triangle: the host's view draws it, and it is
// a region, an obstacle and a passenger area through virtual bases.
class TROVAINTERFACES_EXPORT IPedestrianTriangleRegion
    : public QGraphicsPolygonItem
    , public virtual IPedestrianRegion
    , public virtual IObstacleRegion
    , public virtual IPassengerRegion
{
public:
    IPedestrianTriangleRegion();
    ~IPedestrianTriangleRegion() override;
};
