/*
 * Forwards calls to toll, parking and junction objects, so that their virtuals are entered from
 * C++. The calls run on the calling thread except in idAfterNameFromThread, which goes through
 * onNativeThread and blocks until the new thread has finished. The objects are dereferenced
 * untested and must not be null.
 */
#include "ProbeTollParkingHost.h"

#include "ProbeThreads.h"

#include <sbkpython.h>

#include <IJunction.h>
#include <IParkingDecisionPoint.h>
#include <IParkingRegion.h>
#include <IParkingStall.h>
#include <ITollPoint.h>
#include <ITollRouting.h>

int ProbeTollParkingHost::tollType(ITollPoint *point)
{
    return point->tollType();
}

qreal ProbeTollParkingHost::calcuLength(ITollRouting *routing)
{
    return routing->calcuLength();
}

long ProbeTollParkingHost::stallId(IParkingStall *stall)
{
    return stall->id();
}

bool ProbeTollParkingHost::isUsed(IParkingStall *stall)
{
    return stall->isUsed();
}

Online::ParkingLot::DynaParkingRegion ProbeTollParkingHost::dynaParkingRegion(IParkingRegion *region)
{
    return region->dynaParkingRegion();
}

int ProbeTollParkingHost::parkingStallCount(IParkingRegion *region)
{
    return region->parkingStalls().size();
}

bool ProbeTollParkingHost::updateParkDisInfo(IParkingDecisionPoint *point, int count)
{
    // A count of zero or less leaves the list empty, and the point is still called with it.
    QList<Online::ParkingLot::DynaParkDisInfo> list;
    for (int i = 0; i < count; ++i)
        list.append(Online::ParkingLot::DynaParkDisInfo());
    return point->updateParkDisInfo(list);
}

long ProbeTollParkingHost::junctionId(IJunction *junction)
{
    return junction->getId();
}

Online::Junction::TurnningBaseInfo ProbeTollParkingHost::turningInfo(IJunction *junction, long turningId)
{
    return junction->getTurningInfo(turningId);
}

long ProbeTollParkingHost::idAfterNameFromThread(IJunction *junction)
{
    // The thread holds its interpreter state over both calls, as a host
    // thread running a script's callbacks in turn does, and prints what is
    // left pending before it lets go.
    return onNativeThread<long>([junction] {
        // The calling thread waits in join meanwhile, so it must not hold the interpreter lock, or
        // this would never return.
        const PyGILState_STATE state = PyGILState_Ensure();
        junction->name();
        const long id = junction->getId();
        if (PyErr_Occurred())
            PyErr_Print();
        PyGILState_Release(state);
        return id;
    });
}
