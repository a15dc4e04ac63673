/*
 * Holds one pair of pointers per platform, which the publish functions store and the global
 * accessors load.
 */
#include "HostRegistry.h"

#include "HostAccessors.h"

#include <atomic>

namespace {

// Published on the GUI thread, read by scripts on any thread.
struct Published
{
    // Each pointer is atomic by itself, not the pair: a reader between two stores sees the new
    // root with the earlier plug-in.
    std::atomic<const TrovaInterface *> root{nullptr};
    std::atomic<const TrovaPlugin *> plugin{nullptr};
};

Published &corvex()
{
    // Built on first use, so an accessor called before publishing gets null.
    static Published published;
    return published;
}

Published &vexo()
{
    static Published published;
    return published;
}

} // namespace

void HostRegistry::publishCorvex(const TrovaInterface *root, const TrovaPlugin *plugin)
{
    corvex().root = root;
    corvex().plugin = plugin;
}

void HostRegistry::publishVexo(const TrovaInterface *root, const TrovaPlugin *plugin)
{
    vexo().root = root;
    vexo().plugin = plugin;
}

const TrovaInterface *corvexIFace()
{
    return corvex().root;
}

const TrovaPlugin *corvexPlugin()
{
    return corvex().plugin;
}

const TrovaInterface *vexoIFace()
{
    return vexo().root;
}

const TrovaPlugin *vexoPlugin()
{
    return vexo().plugin;
}
