#pragma once

#include "Online/OnlineEnums.h"
#include "TrovaInterfacesGlobal.h"

// The engine that moves a vehicle in multi-dimensional driving mode. Each
// engine says how it moves its vehicle; there is no default.
class TROVAINTERFACES_EXPORT IVehicleMultiDEngine
{
public:
    IVehicleMultiDEngine();
    virtual ~IVehicleMultiDEngine();

    virtual Online::MultiDBehaviorType behaviorType() = 0;
};
