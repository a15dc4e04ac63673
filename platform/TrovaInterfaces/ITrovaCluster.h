#pragma once

#include "TrovaInterfacesGlobal.h"

// The distributed-run object. The launcher starts it once after creating it
// and never deletes it.
class TROVAINTERFACES_EXPORT ITrovaCluster
{
public:
    virtual ~ITrovaCluster();
    virtual bool start() = 0;
};
