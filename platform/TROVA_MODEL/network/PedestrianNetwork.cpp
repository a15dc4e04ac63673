/*
 * Finds a type's or path's index by id with a linear scan, or -1.
 */
#include "PedestrianNetwork.h"

namespace TROVA_MODEL {

int PedestrianNetwork::typeIndex(qint64 id) const
{
    for (size_t i = 0; i < types.size(); ++i) {
        if (types[i].id == id)
            return int(i);
    }
    return -1;
}

int PedestrianNetwork::pathIndex(qint64 id) const
{
    for (size_t i = 0; i < paths.size(); ++i) {
        // Paths stored with id 0 are never found.
        if (paths[i].id == id && id)
            return int(i);
    }
    return -1;
}

} // namespace TROVA_MODEL
