#pragma once

#include "TrovaInterfacesGlobal.h"

// A routing that a script gives one vehicle. Its operations come with the
// scenario objects.
class TROVAINTERFACES_EXPORT ISingleRouting
{
public:
    ISingleRouting();
    virtual ~ISingleRouting();
};
