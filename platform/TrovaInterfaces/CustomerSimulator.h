#pragma once

#include "TrovaInterfacesGlobal.h"

// A plug-in's simulation callbacks. It has none yet: the host only hands it
// on.
class TROVAINTERFACES_EXPORT CustomerSimulator
{
public:
    CustomerSimulator();
    virtual ~CustomerSimulator();
};
