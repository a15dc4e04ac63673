#pragma once

#include "TrovaInterfacesGlobal.h"

// A junction of the road network and its turning movements. The host's
// network owns every junction; the interface is abstract.
class TROVAINTERFACES_EXPORT IJunction
{
public:
    IJunction();
    virtual ~IJunction();

    virtual long getId() = 0;
};
