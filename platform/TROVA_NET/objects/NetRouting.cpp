/*
 * Reads the routing's record by id on each call and leaves questions about roads and length to a
 * LinkPath built anew from the record's link ids. Only the ratio needs the network's other
 * routings as well.
 */
#include "NetRouting.h"

#include "InterfaceUnits.h"
#include "LinkPath.h"
#include "NetLists.h"
#include "NetRecord.h"
#include "RoadNet.h"

namespace TROVA_NET {

NetRouting::NetRouting(qint64 id, NetObjectLookup &interfaces)
    : mId(id)
    , mInterfaces(interfaces)
{
}

long NetRouting::id()
{
    return long(mId);
}

long NetRouting::deciPointId()
{
    return long(routing().decisionPointId);
}

qreal NetRouting::calcuLength(UnitOfMeasure unit)
{
    return InterfaceUnits::length(path().length(), unit);
}

bool NetRouting::contain(ISection *pRoad)
{
    return path().contains(pRoad);
}

ISection *NetRouting::nextRoad(ISection *pRoad)
{
    return path().next(pRoad);
}

QList<ILink *> NetRouting::getLinks()
{
    return path().links();
}

qreal NetRouting::currRatio()
{
    const RoadRouting &way = routing();
    if (way.decisionPointId == 0)
        return 1;
    qreal total = 0;
    for (const RoadRouting &other : mInterfaces.net().routings()) {
        if (other.decisionPointId == way.decisionPointId)
            total += other.ratio;
    }
    // Ratios 3 and 1 at one decision point give 3 / 4 = 0.75 and 1 / 4 = 0.25. A total of 0 gives
    // 0, which avoids dividing by zero.
    return total > 0 ? way.ratio / total : 0;
}

const RoadRouting &NetRouting::routing() const
{
    return recordOrEmpty(mInterfaces.net().routing(mId));
}

LinkPath NetRouting::path() const
{
    return LinkPath(mInterfaces, routing().linkIds);
}

} // namespace TROVA_NET
