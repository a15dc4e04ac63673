/*
 * Hands out the network's toll and parking records as interface objects, kept in one map per kind
 * under the record's id. The list methods go through the records in network order and pass each id
 * to the matching single-object method, so a list and a lookup give the same object. Each lookup
 * first tests whether the network holds the record at that moment and hands the answer to
 * madeById. Toll points and stalls are searched for inside their toll lanes and parking regions.
 */
#include "NetTollParkingObjects.h"

#include "NetFacilityRun.h"
#include "NetLists.h"
#include "NetRecord.h"
#include "NetTollParking.h"
#include "RoadNet.h"

namespace TROVA_NET {
namespace {

// Whether an item of that id lies inside one of the owners' lists.
template<typename Owners, typename Inner>
bool holdsInner(const Owners &owners, Inner inner, qint64 id)
{
    // The pointer to member picks the list to search, such as &RoadTollLane::points, so one loop
    // serves toll lanes and parking regions alike. No owners, or owners with empty lists, give
    // false.
    for (const auto &owner : owners) {
        if (itemWithId(owner.*inner, id))
            return true;
    }
    return false;
}

} // namespace

NetTollParkingObjects::NetTollParkingObjects(NetObjectLookup &interfaces)
    : NetFacilityLookup(interfaces)
{
}

// Defined here because the maps own objects whose classes the header only declares: unique_ptr
// needs the full class to delete them.
NetTollParkingObjects::~NetTollParkingObjects() = default;

NetFacilityRun::~NetFacilityRun() = default;

template<typename Net>
Net *NetTollParkingObjects::madeById(Made<Net> &made, qint64 id, bool held)
{
    // Callers pass itemWithId's pointer or holdsInner's answer as `held`, so only the record's
    // existence counts here. The record's address goes no further, since the objects find their
    // record again by id.
    return madeForId(made, id, held, *this);
}

QList<ITollLane *> NetTollParkingObjects::tollLanes()
{
    return objectsOf<ITollLane>(interfaces().net().tollParking().tollLanes,
                                [this](qint64 id) { return tollLane(id); });
}

QList<ITollDecisionPoint *> NetTollParkingObjects::tollDecisionPoints()
{
    return objectsOf<ITollDecisionPoint>(interfaces().net().tollParking().tollDecisionPoints,
                                         [this](qint64 id) { return tollDecisionPoint(id); });
}

QList<ITollRouting *> NetTollParkingObjects::tollRoutings()
{
    return objectsOf<ITollRouting>(interfaces().net().tollParking().tollRoutings,
                                   [this](qint64 id) { return tollRouting(id); });
}

QList<IParkingRegion *> NetTollParkingObjects::parkingRegions()
{
    return objectsOf<IParkingRegion>(interfaces().net().tollParking().parkingRegions,
                                     [this](qint64 id) { return parkingRegion(id); });
}

QList<IParkingDecisionPoint *> NetTollParkingObjects::parkingDecisionPoints()
{
    return objectsOf<IParkingDecisionPoint>(interfaces().net().tollParking().parkingDecisionPoints,
                                            [this](qint64 id) { return parkingDecisionPoint(id); });
}

QList<IParkingRouting *> NetTollParkingObjects::parkingRoutings()
{
    return objectsOf<IParkingRouting>(interfaces().net().tollParking().parkingRoutings,
                                      [this](qint64 id) { return parkingRouting(id); });
}

ITollLane *NetTollParkingObjects::tollLane(qint64 id)
{
    return madeById(mTollLanes, id, itemWithId(interfaces().net().tollParking().tollLanes, id));
}

ITollPoint *NetTollParkingObjects::tollPoint(qint64 id)
{
    // The search runs over all toll lanes and the map has one object per id, so a point's id must
    // be unique across the network, not just within its lane.
    return madeById(mTollPoints, id, holdsInner(interfaces().net().tollParking().tollLanes, &RoadTollLane::points, id));
}

ITollDecisionPoint *NetTollParkingObjects::tollDecisionPoint(qint64 id)
{
    return madeById(mTollDecisionPoints, id, itemWithId(interfaces().net().tollParking().tollDecisionPoints, id));
}

ITollRouting *NetTollParkingObjects::tollRouting(qint64 id)
{
    return madeById(mTollRoutings, id, itemWithId(interfaces().net().tollParking().tollRoutings, id));
}

IParkingRegion *NetTollParkingObjects::parkingRegion(qint64 id)
{
    return madeById(mParkingRegions, id, itemWithId(interfaces().net().tollParking().parkingRegions, id));
}

IParkingStall *NetTollParkingObjects::parkingStall(qint64 id)
{
    // As with toll points, stalls of two regions that had the same id would share one object.
    return madeById(mParkingStalls, id,
                    holdsInner(interfaces().net().tollParking().parkingRegions, &RoadParkingRegion::stalls, id));
}

IParkingDecisionPoint *NetTollParkingObjects::parkingDecisionPoint(qint64 id)
{
    return madeById(mParkingDecisionPoints, id, itemWithId(interfaces().net().tollParking().parkingDecisionPoints, id));
}

IParkingRouting *NetTollParkingObjects::parkingRouting(qint64 id)
{
    return madeById(mParkingRoutings, id, itemWithId(interfaces().net().tollParking().parkingRoutings, id));
}

std::vector<void *> NetTollParkingObjects::objects() const
{
    std::vector<void *> addresses;
    // The interface is named for each map because a void pointer keeps no type: the address has to
    // be that of the interface part, which can differ from that of the whole object. A new map
    // needs its own line here to appear in the result.
    addAddresses<ITollLane>(addresses, mTollLanes);
    addAddresses<ITollPoint>(addresses, mTollPoints);
    addAddresses<ITollDecisionPoint>(addresses, mTollDecisionPoints);
    addAddresses<ITollRouting>(addresses, mTollRoutings);
    addAddresses<IParkingRegion>(addresses, mParkingRegions);
    addAddresses<IParkingStall>(addresses, mParkingStalls);
    addAddresses<IParkingDecisionPoint>(addresses, mParkingDecisionPoints);
    addAddresses<IParkingRouting>(addresses, mParkingRoutings);
    return addresses;
}

} // namespace TROVA_NET
