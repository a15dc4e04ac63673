/*
 * Implements a decision point without link, routings or shares: it stores nothing, so each getter
 * returns a constant until a derived class overrides it.
 */
#include "IParkingDecisionPoint.h"

IParkingDecisionPoint::IParkingDecisionPoint() = default;

IParkingDecisionPoint::~IParkingDecisionPoint() = default;

long IParkingDecisionPoint::id()
{
    return 0;
}

QString IParkingDecisionPoint::name()
{
    return {};
}

ILink *IParkingDecisionPoint::link()
{
    return nullptr;
}

qreal IParkingDecisionPoint::distance()
{
    return 0.0;
}

QList<IParkingRouting *> IParkingDecisionPoint::routings()
{
    return {};
}

// The list is dropped and false reports that; parkDisInfoList() stays empty afterwards.
bool IParkingDecisionPoint::updateParkDisInfo(const QList<Online::ParkingLot::DynaParkDisInfo> &)
{
    return false;
}

QList<Online::ParkingLot::DynaParkDisInfo> IParkingDecisionPoint::parkDisInfoList()
{
    return {};
}

QPolygonF IParkingDecisionPoint::polygon()
{
    return {};
}
