#pragma once

#include "IObstacleRegion.h"
#include "IPassengerRegion.h"
#include "IPedestrianRegion.h"
#include "TrovaInterfacesGlobal.h"

#include <QGraphicsRectItem>

// A pedestrian region drawn as a rectangle: the host's view draws it, and it is
// a region, an obstacle and a passenger area through virtual bases.
class TROVAINTERFACES_EXPORT IPedestrianRectRegion
    : public QGraphicsRectItem
    , public virtual IPedestrianRegion
    , public virtual IObstacleRegion
    , public virtual IPassengerRegion
{
public:
    IPedestrianRectRegion();
    ~IPedestrianRectRegion() override;
};
