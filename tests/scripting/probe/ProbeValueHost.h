#pragma once

#include <Online/CrossPoint.h>
#include <Online/Location.h>
#include <Online/SimuConfig.h>

#include <QString>

// The host's side of the value records: records it hands out, by value and
// by pointer, and what it registered for them.
class ProbeValueHost
{
public:
    // A location on a lane connector of the host's network (its first).
    static Online::Location hostLocation();
    // The host's own configuration record, handed out by pointer.
    static Online::SimuConfig *hostSimuConfig();
    static int hostThreadCount();
    // The lane-object id that the host reads through a record's pointers.
    static long laneObjectId(const Online::Location &location);
    static long mainLaneConnectorId(const Online::CrossPoint &crossPoint);
    // Deletes a lane object it was handed, as the host does with the objects
    // of a network it closes.
    static void deleteLaneObject(ILaneObject *laneObject);

    // Whether Qt knows a meta-type, and the binding a converter, by the name.
    static bool isMetaType(const QString &name);
    static bool hasConverter(const QString &name);
};
