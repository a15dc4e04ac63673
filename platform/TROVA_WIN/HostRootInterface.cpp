/*
 * Hands callers a pointer to a member, valid while this object lives.
 */
#include "HostRootInterface.h"

HostRootInterface::HostRootInterface() = default;

HostRootInterface::~HostRootInterface() = default;

TrovaAutonomous::ITrovaAutoInterface *HostRootInterface::autoInterface()
{
    return &mAutoInterface;
}
