/*
 * Gives the same static list, just the end mark -1, for every object.
 */
#include "VirtualBaseIdentity.h"

namespace TrovaBinding {

int *noAliasAddresses(const void *)
{
    static int none[] = {-1};
    return none;
}

} // namespace TrovaBinding
