/*
 * Adds sample facilities to the network that openNetwork() returns and lists its toll and parking
 * objects. The add calls work on that result's net, the list calls on the interfaces beside it.
 * runParkingRegions reads the objects of runObjects() instead.
 */
#include "ProbeTollParking.h"

#include "ProbeNetworks.h"
#include "ProbeRuns.h"

#include <NetTollParkingObjects.h>
#include <RoadNetInterfaces.h>
#include <RoadNetSamples.h>

namespace {

TROVA_NET::NetTollParkingObjects &facilities()
{
    return openNetwork().interfaces.tollParking();
}

} // namespace

int ProbeTollParking::addTollStation()
{
    return TROVA_NET::RoadNetSamples::addTollStation(openNetwork().net).tollLanes;
}

int ProbeTollParking::addCarPark()
{
    return TROVA_NET::RoadNetSamples::addCarPark(openNetwork().net).parkingRegions;
}

QList<ITollLane *> ProbeTollParking::tollLanes()
{
    return facilities().tollLanes();
}

QList<ITollDecisionPoint *> ProbeTollParking::tollDecisionPoints()
{
    return facilities().tollDecisionPoints();
}

QList<ITollRouting *> ProbeTollParking::tollRoutings()
{
    return facilities().tollRoutings();
}

QList<IParkingRegion *> ProbeTollParking::parkingRegions()
{
    return facilities().parkingRegions();
}

QList<IParkingDecisionPoint *> ProbeTollParking::parkingDecisionPoints()
{
    return facilities().parkingDecisionPoints();
}

QList<IParkingRouting *> ProbeTollParking::parkingRoutings()
{
    return facilities().parkingRoutings();
}

QList<IParkingRegion *> ProbeTollParking::runParkingRegions()
{
    // runObjects() can be null, which answers an empty list; an empty answer therefore does not
    // tell that case from a network without parking regions.
    TROVA_NET::RoadNetInterfaces *objects = runObjects();
    return objects ? objects->tollParking().parkingRegions() : QList<IParkingRegion *>();
}
