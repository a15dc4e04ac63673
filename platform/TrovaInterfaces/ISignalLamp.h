#pragma once

#include "TrovaInterfacesGlobal.h"

// A signal lamp of the network. Its operations come with the signal
// control objects.
class TROVAINTERFACES_EXPORT ISignalLamp
{
public:
    ISignalLamp();
    virtual ~ISignalLamp();
};
