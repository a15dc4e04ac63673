#pragma once

#include <Online/Junction/TurnningBaseInfo.h>
#include <Online/ParkingLot/DynaParkingRegion.h>

class IJunction;
class IParkingDecisionPoint;
class IParkingRegion;
class IParkingStall;
class ITollPoint;
class ITollRouting;

// What the host does with toll, parking and junction objects, which may be
// Python's: it calls their virtuals, on the calling thread or on a native
// thread of its own.
class ProbeTollParkingHost
{
public:
    static int tollType(ITollPoint *point);
    static qreal calcuLength(ITollRouting *routing);

    static long stallId(IParkingStall *stall);
    static bool isUsed(IParkingStall *stall);
    static Online::ParkingLot::DynaParkingRegion dynaParkingRegion(IParkingRegion *region);
    static int parkingStallCount(IParkingRegion *region);
    // Hands the point a list of that many default distribution records.
    static bool updateParkDisInfo(IParkingDecisionPoint *point, int count);

    static long junctionId(IJunction *junction);
    static Online::Junction::TurnningBaseInfo turningInfo(IJunction *junction, long turningId);
    // Asks the junction's name, then its id, on one native thread that
    // holds the interpreter over both: what the id call answered.
    static long idAfterNameFromThread(IJunction *junction);
};
