#pragma once

#include "IObstacleRegion.h"
#include "IPassengerRegion.h"
#include "IPedestrianRegion.h"
#include "TrovaInterfacesGlobal.h"

#include <QGraphicsEllipseItem>

// A pedestrian region drawn as an ellipse: the host's view draws it, and it is
// a region, an obstacle and a passenger area through virtual bases.
class TROVAINTERFACES_EXPORT IPedestrianEllipseRegion
    : public QGraphicsEllipseItem
    , public virtual IPedestrianRegion
    , public virtual IObstacleRegion
    , public virtual IPassengerRegion
{
public:
    IPedestrianEllipseRegion();
    ~IPedestrianEllipseRegion() override;
};
