#pragma once

#include "TROVA_WIN.h"

class TrovaInterface;
class TrovaPlugin;

// Where the host publishes the objects the accessors of HostAccessors.h hand
// out. The host keeps ownership; it publishes null again before it deletes
// what it published.
class TROVA_WIN_EXPORT HostRegistry
{
public:
    static void publishCorvex(const TrovaInterface *root, const TrovaPlugin *plugin);
    static void publishVexo(const TrovaInterface *root, const TrovaPlugin *plugin);
};
