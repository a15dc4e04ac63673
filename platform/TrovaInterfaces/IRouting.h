#pragma once

#include "TrovaInterfacesGlobal.h"

// A routing of a decision point: one way through the network that a share of
// the vehicles takes. The host's network owns its routings; a routing made
// elsewhere answers as an empty one.
class TROVAINTERFACES_EXPORT IRouting
{
public:
    IRouting();
    virtual ~IRouting();

    virtual long id();
};
