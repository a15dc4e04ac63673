#pragma once

#include "TrovaInterfacesGlobal.h"

// A pedestrian region where passengers may board and alight. The interface
// is abstract.
class TROVAINTERFACES_EXPORT IPassengerRegion
{
public:
    IPassengerRegion();
    virtual ~IPassengerRegion();

    virtual bool isBoardingArea() = 0;
    virtual void setIsBoardingArea(bool b) = 0;
    virtual bool isAlightingArea() = 0;
    virtual void setIsAlightingArea(bool b) = 0;
};
