#pragma once

#include "TrovaInterfacesGlobal.h"

// The host's road-network interface. It offers no operation yet.
class TROVAINTERFACES_EXPORT NetInterface
{
public:
    NetInterface();
    virtual ~NetInterface();
};
