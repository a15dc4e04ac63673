/*
 * Implements a region that keeps no state, leaving derived classes to override what they support.
 */
#include "IParkingRegion.h"

IParkingRegion::IParkingRegion() = default;

IParkingRegion::~IParkingRegion() = default;

long IParkingRegion::id() const
{
    return 0;
}

QString IParkingRegion::name() const
{
    return {};
}

// Ignores the new name, so name() still returns an empty string after the call.
void IParkingRegion::setName(const QString &) {}

QList<IParkingStall *> IParkingRegion::parkingStalls() const
{
    return {};
}

Online::ParkingLot::DynaParkingRegion IParkingRegion::dynaParkingRegion()
{
    return {};
}

QPolygonF IParkingRegion::polygon()
{
    return {};
}
