#pragma once

#include "TrovaInterfacesGlobal.h"

// The interface library as an object: it offers nothing of its own.
class TROVAINTERFACES_EXPORT TrovaInterfaces
{
public:
    TrovaInterfaces();
    virtual ~TrovaInterfaces();
};
