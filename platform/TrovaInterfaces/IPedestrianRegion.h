#pragma once

#include "TrovaInterfacesGlobal.h"

// A region of the pedestrian network that pedestrians walk in. The host's
// network owns every region; the interface is abstract.
class TROVAINTERFACES_EXPORT IPedestrianRegion
{
public:
    IPedestrianRegion();
    virtual ~IPedestrianRegion();

    virtual long getId() = 0;
};
