#pragma once

#include "TrovaInterfacesGlobal.h"

// A customer's own bridge extension; a bridge holds one through a shared
// pointer.
class TROVAINTERFACES_EXPORT ICustomerBridge
{
public:
    virtual ~ICustomerBridge();
};
