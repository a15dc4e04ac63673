#pragma once

#include "TrovaInterfacesGlobal.h"

// A vehicle of the simulation. The host's simulation owns every vehicle;
// the interface is abstract.
class TROVAINTERFACES_EXPORT IVehicle
{
public:
    IVehicle();
    virtual ~IVehicle();

    virtual long id() = 0;
};
