/*
 * Implements a route without roads, whose answers agree with each other: no links, zero length, no
 * section contained.
 */
#include "IParkingRouting.h"

IParkingRouting::IParkingRouting() = default;

IParkingRouting::~IParkingRouting() = default;

long IParkingRouting::id()
{
    return 0;
}

long IParkingRouting::parkingDeciPointId()
{
    return 0;
}

long IParkingRouting::parkingRegionId()
{
    return 0;
}

qreal IParkingRouting::calcuLength()
{
    return 0.0;
}

bool IParkingRouting::contain(ISection *)
{
    return false;
}

// Null for every section, so a walk along the route ends at its first step.
ISection *IParkingRouting::nextRoad(ISection *)
{
    return nullptr;
}

QList<ILink *> IParkingRouting::getLinks()
{
    return {};
}
