/*
 * Forwards each free accessor to HostRegistry at every call, so callers get what the registry
 * answers then, uncached.
 */
#include "HostAccessors.h"

#include "HostRegistry.h"

const TrovaInterface *corvexIFace()
{
    return HostRegistry::corvexRoot();
}

const TrovaPlugin *corvexPlugin()
{
    return HostRegistry::corvexPlugin();
}

const TrovaInterface *vexoIFace()
{
    return HostRegistry::vexoRoot();
}

const TrovaPlugin *vexoPlugin()
{
    return HostRegistry::vexoPlugin();
}
