/*
 * Serves toll lanes, toll points, parking regions, stalls, decision points and routings from the
 * network's toll and parking records. The objects keep only an id and search for the record on
 * each call, so a missing record gives empty or zero answers. Simple setters write straight into
 * the record found. The distributions of a decision point are instead built as a whole from the
 * caller's list, checked, and only then stored. Whether a stall is taken is not in the records but
 * comes from the facility run.
 */
#include "NetTollParking.h"

#include "LinkPath.h"
#include "NetFacilityRun.h"
#include "NetRecord.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "NetObjectLookup.h"

namespace TROVA_NET {
namespace {

// The item of that id inside any of the owners' `inner` lists, with its
// owner's id; null for none.
template<typename Owners, typename Inner>
auto innerWithId(Owners &owners, Inner inner, qint64 id, qint64 *ownerId) -> decltype(&(owners[0].*inner)[0])
{
    // The owners are walked by reference, so the pointer returned leads into the stored list and a
    // write through it changes the record. `ownerId` is left untouched when nothing matches;
    // callers therefore start it at 0.
    for (auto &owner : owners) {
        if (auto *item = itemWithId(owner.*inner, id)) {
            if (ownerId)
                *ownerId = owner.id;
            return item;
        }
    }
    return nullptr;
}

// The outline of a stretch of a lane.
QPolygonF laneStretch(const RoadNet &net, qint64 laneId, qreal from, qreal length)
{
    const RoadLane *lane = net.lane(laneId);
    // The outline helper wants two positions, so the length is added to the start: from 20 with
    // length 5 covers 20 to 25 along the lane. A lane that is gone gives an empty outline.
    return lane ? stretchOutline(lane->centerLine(), from, from + length, lane->width()) : QPolygonF();
}

} // namespace

template<typename Interface>
RoadNet &NetFacilityRecord<Interface>::net() const
{
    return mObjects.interfaces().net();
}

template<typename Interface>
RoadTollParking &NetFacilityRecord<Interface>::records() const
{
    return net().tollParking();
}

// The template's members are defined in this source file, so other files can link to them only for
// the interfaces instantiated here. A new kind of facility object needs its own line.
template class NetFacilityRecord<ITollLane>;
template class NetFacilityRecord<ITollPoint>;
template class NetFacilityRecord<ITollDecisionPoint>;
template class NetFacilityRecord<ITollRouting>;
template class NetFacilityRecord<IParkingRegion>;
template class NetFacilityRecord<IParkingStall>;
template class NetFacilityRecord<IParkingDecisionPoint>;
template class NetFacilityRecord<IParkingRouting>;

// Toll lanes

RoadTollLane *NetTollLane::record() const
{
    // Searched for on each call, so an object that outlives its toll lane gets null here, and each
    // method has to test for it.
    return itemWithId(records().tollLanes, mId);
}

QString NetTollLane::name() const
{
    const RoadTollLane *lane = record();
    return lane ? lane->name : QString();
}

qreal NetTollLane::distance() const
{
    const RoadTollLane *lane = record();
    return lane ? lane->location : 0;
}

void NetTollLane::setName(const QString &name)
{
    if (RoadTollLane *lane = record())
        lane->name = name;
}

void NetTollLane::setWorkTime(long startTime, long endTime)
{
    RoadTollLane *lane = record();
    // Both times are taken or neither is. Equal times pass: 3600 and 3600 are stored, while 3600
    // and 1800 leave the old pair in place.
    if (lane && startTime >= 0 && endTime >= startTime) {
        lane->startTimeSec = startTime;
        lane->endTimeSec = endTime;
    }
}

Online::TollStation::DynaTollLane NetTollLane::dynaTollLane()
{
    // A snapshot by value: changing the result does not change the toll lane. A toll lane that is
    // gone gives the structure as constructed.
    Online::TollStation::DynaTollLane dyna;
    const RoadTollLane *lane = record();
    if (!lane)
        return dyna;
    const RoadLane *onLane = net().lane(lane->laneId);
    dyna.id = long(lane->id);
    dyna.name = lane->name;
    dyna.location = lane->location;
    dyna.length = lane->length;
    // The record names only its lane; the road is the link that lane belongs to. Both road and
    // lane number are 0 when the lane no longer exists, while the other fields are still filled.
    dyna.roadId = onLane ? long(onLane->link()->id()) : 0;
    dyna.laneNumber = onLane ? onLane->number() : 0;
    dyna.startTime = long(lane->startTimeSec);
    dyna.endTime = long(lane->endTimeSec);
    dyna.tollPointLen = lane->tollPointLength;
    dyna.speedId = long(lane->speedId);
    for (const RoadTollPoint &point : lane->points) {
        Online::TollStation::DynaTollPoint dynaPoint;
        dynaPoint.id = long(point.id);
        // Points are stored inside their toll lane and carry no reference to it, so the id is
        // taken from the lane being walked.
        dynaPoint.tollLaneId = long(lane->id);
        dynaPoint.timeDisId = long(point.timeDisId);
        dynaPoint.location = point.location;
        dynaPoint.tollType = point.tollType;
        dynaPoint.enable = point.enabled;
        dyna.tollPoint.append(dynaPoint);
    }
    return dyna;
}

QList<ITollPoint *> NetTollLane::tollPoints() const
{
    QList<ITollPoint *> points;
    if (const RoadTollLane *lane = record()) {
        for (const RoadTollPoint &point : lane->points)
            points.append(mObjects.tollPoint(point.id));
    }
    return points;
}

// Toll points

RoadTollPoint *NetTollPoint::record(qint64 *laneId) const
{
    // `laneId` receives the toll lane whose list holds the point; the search runs through the
    // points of the toll lanes in order until the id matches.
    return innerWithId(records().tollLanes, &RoadTollLane::points, mId, laneId);
}

qreal NetTollPoint::distance()
{
    const RoadTollPoint *point = record();
    return point ? point->location : 0;
}

long NetTollPoint::tollLaneId()
{
    // Stays 0 when the point is not found, which tollLane() reads as "no lane" and answers with
    // null.
    qint64 laneId = 0;
    record(&laneId);
    return long(laneId);
}

ITollLane *NetTollPoint::tollLane()
{
    const long laneId = tollLaneId();
    return laneId ? mObjects.tollLane(laneId) : nullptr;
}

bool NetTollPoint::isEnabled()
{
    const RoadTollPoint *point = record();
    return point && point->enabled;
}

bool NetTollPoint::setEnabled(bool enabled)
{
    RoadTollPoint *point = record();
    if (point)
        point->enabled = enabled;
    // Tells whether the point exists, not whether its state changed: enabling an enabled point
    // also returns true.
    return point != nullptr;
}

int NetTollPoint::tollType()
{
    const RoadTollPoint *point = record();
    return point ? point->tollType : 0;
}

bool NetTollPoint::setTollType(int tollType)
{
    RoadTollPoint *point = record();
    if (!point || tollType < 0)
        return false;
    point->tollType = tollType;
    return true;
}

int NetTollPoint::timeDisId()
{
    const RoadTollPoint *point = record();
    return point ? int(point->timeDisId) : 0;
}

bool NetTollPoint::setTimeDisId(int timeDisId)
{
    RoadTollPoint *point = record();
    // 0 is accepted without a lookup; any other id must be among the stored time distributions, or
    // the point keeps the one it has.
    if (!point || (timeDisId != 0 && !itemWithId(records().timeDistributions, timeDisId)))
        return false;
    point->timeDisId = timeDisId;
    return true;
}

// Decision points

template<typename Interface, typename Routing>
const RoadFacilityDecisionPoint *NetFacilityDecisionPoint<Interface, Routing>::record() const
{
    // The list to search comes from points(), which lets toll and parking decision points share
    // the methods below. Members inherited from the template base need `this->`, because the
    // compiler does not look them up there by bare name.
    return itemWithId(points(), this->mId);
}

template<typename Interface, typename Routing>
QString NetFacilityDecisionPoint<Interface, Routing>::name()
{
    const RoadFacilityDecisionPoint *point = record();
    return point ? point->name : QString();
}

template<typename Interface, typename Routing>
ILink *NetFacilityDecisionPoint<Interface, Routing>::link()
{
    const RoadFacilityDecisionPoint *point = record();
    return point ? this->mObjects.interfaces().link(point->linkId) : nullptr;
}

template<typename Interface, typename Routing>
qreal NetFacilityDecisionPoint<Interface, Routing>::distance()
{
    const RoadFacilityDecisionPoint *point = record();
    return point ? point->location : 0;
}

template<typename Interface, typename Routing>
QPolygonF NetFacilityDecisionPoint<Interface, Routing>::polygon()
{
    const RoadFacilityDecisionPoint *point = record();
    const RoadLink *link = point ? this->net().link(point->linkId) : nullptr;
    // A band 1 m long centred on the point and as wide as the link: a location of 40 gives a
    // stretch from 39.5 to 40.5.
    return link ? stretchOutline(link->centerLine(), point->location - 0.5, point->location + 0.5, link->width())
                : QPolygonF();
}

// Keeps three cases apart: 0 for no routing, the id for one of the network's, and -1 for a pointer
// that matches none of them. The update methods accept 0 and give up on a negative result.
template<typename Interface, typename Routing>
qint64 NetFacilityDecisionPoint<Interface, Routing>::routingIdOf(IRouting *routing) const
{
    if (!routing)
        return 0;
    // Compared by address: a routing made elsewhere is not asked for its id.
    for (const RoadRouting &known : this->net().routings()) {
        if (this->mObjects.interfaces().routing(known.id) == routing)
            return known.id;
    }
    return -1;
}

template<typename Interface, typename Routing>
IRouting *NetFacilityDecisionPoint<Interface, Routing>::routingOf(qint64 id) const
{
    // The way back from routingIdOf: an id of 0 becomes a null routing without a lookup.
    return id ? this->mObjects.interfaces().routing(id) : nullptr;
}

// As above, these make the shared decision point code available to other source files for the toll
// and the parking kind.
template class NetFacilityDecisionPoint<ITollDecisionPoint, ITollRouting>;
template class NetFacilityDecisionPoint<IParkingDecisionPoint, IParkingRouting>;

QList<ITollRouting *> NetTollDecisionPoint::routings()
{
    QList<ITollRouting *> routings;
    for (const RoadFacilityRouting &routing : records().tollRoutings) {
        // Testing record() as well gives an empty list once the decision point is gone, even if
        // routings that name it remain.
        if (routing.decisionPointId == mId && record())
            routings.append(mObjects.tollRouting(routing.id));
    }
    return routings;
}

// Unfolds the stored tree level by level: a distribution for each routing, its time windows, and
// in each window the ETC ratios and the shares by vehicle type. updateTollDisInfoList folds the
// same levels back, so a field added to one of them belongs in the other too.
QList<Online::TollStation::DynaTollDisInfo> NetTollDecisionPoint::tollDisInfoList()
{
    using namespace Online::TollStation;
    QList<DynaTollDisInfo> list;
    for (const RoadTollDistribution &distribution : records().tollDistributionsOf(mId)) {
        DynaTollDisInfo info;
        info.pIRouting = routingOf(distribution.routingId);
        for (const RoadTollWindow &window : distribution.windows) {
            DynaRoutingDisTollInfo dyna;
            dyna.startTime = long(window.startTimeSec);
            dyna.endTime = long(window.endTimeSec);
            for (const RoadTollEtcRatio &etc : window.etcRatios)
                dyna.ectTollInfoList.append({long(etc.tollRoutingId), long(etc.tollLaneId), etc.etcRatio});
            for (const RoadTollTypeShares &type : window.types) {
                DynaVehicleTollDisInfo shares;
                shares.vehicleType = int(type.vehicleType);
                // The braces fill the entry by position, so the values must stay in the order in
                // which the host structure declares its fields.
                for (const RoadTollShare &share : type.shares)
                    shares.list.append({long(share.tollRoutingId), long(share.tollLaneId), share.prop});
                dyna.vehicleDisInfoList.append(shares);
            }
            info.disTollInfoList.append(dyna);
        }
        list.append(info);
    }
    return list;
}

void NetTollDecisionPoint::updateTollDisInfoList(const QList<Online::TollStation::DynaTollDisInfo> &list)
{
    using namespace Online::TollStation;
    // Everything is collected in this local set first. Leaving the method early, at whatever
    // depth, therefore leaves the stored distributions as they were.
    RoadTollDistributions given{mId, {}};
    for (const DynaTollDisInfo &info : list) {
        RoadTollDistribution distribution;
        distribution.routingId = routingIdOf(info.pIRouting);
        // One routing that is not the network's drops the whole list, including entries already
        // converted. A null routing gives 0 and goes on to the check below.
        if (distribution.routingId < 0)
            return;
        for (const DynaRoutingDisTollInfo &dyna : info.disTollInfoList) {
            RoadTollWindow window{dyna.startTime, dyna.endTime, {}, {}};
            for (const DynaEtcTollInfo &etc : dyna.ectTollInfoList)
                window.etcRatios.append({etc.tollRoutingID, etc.tollLaneID, etc.etcRatio});
            for (const DynaVehicleTollDisInfo &shares : dyna.vehicleDisInfoList) {
                RoadTollTypeShares type{shares.vehicleType, {}};
                for (const DynaVehicleTollDisDetail &detail : shares.list)
                    type.shares.append({detail.tollRoutingID, detail.tollLaneID, detail.prop});
                window.types.append(type);
            }
            distribution.windows.append(window);
        }
        given.list.append(distribution);
    }
    // The decision point must still exist and the complete set must pass the check before anything
    // is stored. The method returns nothing, so a caller learns of a refusal only by reading the
    // list again.
    if (record() && records().checkTollDistributions(net(), given))
        records().setTollDistributions(given);
}

QList<IParkingRouting *> NetParkingDecisionPoint::routings()
{
    QList<IParkingRouting *> routings;
    for (const RoadFacilityRouting &routing : records().parkingRoutings) {
        // The same rule as for toll points: routings are listed only while their decision point
        // exists.
        if (routing.decisionPointId == mId && record())
            routings.append(mObjects.parkingRouting(routing.id));
    }
    return routings;
}

// One level flatter than the toll version: a window holds its shares directly, each naming its own
// vehicle type instead of being grouped under one.
QList<Online::ParkingLot::DynaParkDisInfo> NetParkingDecisionPoint::parkDisInfoList()
{
    using namespace Online::ParkingLot;
    QList<DynaParkDisInfo> list;
    for (const RoadParkingDistribution &distribution : records().parkingDistributionsOf(mId)) {
        DynaParkDisInfo info;
        info.pIRouting = routingOf(distribution.routingId);
        for (const RoadParkingWindow &window : distribution.windows) {
            DynaRoutingDisVehicleInfo dyna;
            dyna.startTime = long(window.startTimeSec);
            dyna.endTime = long(window.endTimeSec);
            // Filled by position. The order here (routing, region, vehicle type, share, parking
            // time distribution, selection) is the one updateParkDisInfo uses on the way back, and
            // the two have to change together.
            for (const RoadParkingShare &share : window.shares)
                dyna.vehicleDisDetailList.append({long(share.parkingRoutingId), long(share.parkingRegionId),
                                                  long(share.vehicleType), share.prop, long(share.parkingTimeDisId),
                                                  long(share.parkingSelection)});
            info.disVehiclsInfoList.append(dyna);
        }
        list.append(info);
    }
    return list;
}

// Builds, checks and stores like the toll version, but reports the outcome: false for an unknown
// routing, a decision point that is gone or a failed check, in each case with the stored
// distributions unchanged.
bool NetParkingDecisionPoint::updateParkDisInfo(const QList<Online::ParkingLot::DynaParkDisInfo> &tollDisInfoList)
{
    using namespace Online::ParkingLot;
    RoadParkingDistributions given{mId, {}};
    for (const DynaParkDisInfo &info : tollDisInfoList) {
        RoadParkingDistribution distribution;
        distribution.routingId = routingIdOf(info.pIRouting);
        if (distribution.routingId < 0)
            return false;
        for (const DynaRoutingDisVehicleInfo &dyna : info.disVehiclsInfoList) {
            RoadParkingWindow window{dyna.startTime, dyna.endTime, {}};
            for (const DynaParkRegionVehicleDisDetail &detail : dyna.vehicleDisDetailList)
                window.shares.append({detail.parkingRoutingID, detail.parkingRegionID, detail.vehicleType, detail.prop,
                                      detail.parkingTimeDisId, detail.parkingSelection});
            distribution.windows.append(window);
        }
        given.list.append(distribution);
    }
    if (!record() || !records().checkParkingDistributions(net(), given))
        return false;
    records().setParkingDistributions(given);
    return true;
}

// Routings

template<typename Interface>
const RoadFacilityRouting *NetFacilityRouting<Interface>::record() const
{
    // routings() supplies the toll or the parking list, so one lookup serves both kinds.
    return itemWithId(routings(), this->mId);
}

template<typename Interface>
LinkPath NetFacilityRouting<Interface>::path() const
{
    const RoadFacilityRouting *routing = record();
    // Built anew from the stored link ids on each call, so it follows changes to the routing; a
    // routing that is gone gives a path made from an empty list.
    return LinkPath(this->mObjects.interfaces(), routing ? routing->linkIds : QVector<qint64>());
}

template<typename Interface>
long NetFacilityRouting<Interface>::decisionPointId() const
{
    const RoadFacilityRouting *routing = record();
    return routing ? long(routing->decisionPointId) : 0;
}

template<typename Interface>
long NetFacilityRouting<Interface>::targetId() const
{
    const RoadFacilityRouting *routing = record();
    return routing ? long(routing->targetId) : 0;
}

template class NetFacilityRouting<ITollRouting>;
template class NetFacilityRouting<IParkingRouting>;

// Parking regions and stalls

RoadParkingRegion *NetParkingRegion::record() const
{
    return itemWithId(records().parkingRegions, mId);
}

QString NetParkingRegion::name() const
{
    const RoadParkingRegion *region = record();
    return region ? region->name : QString();
}

void NetParkingRegion::setName(const QString &name)
{
    if (RoadParkingRegion *region = record())
        region->name = name;
}

QList<IParkingStall *> NetParkingRegion::parkingStalls() const
{
    QList<IParkingStall *> stalls;
    if (const RoadParkingRegion *region = record()) {
        // Objects are handed out in the order the region stores its stalls, and each is found by
        // the stall's id.
        for (const RoadParkingStall &stall : region->stalls)
            stalls.append(mObjects.parkingStall(stall.id));
    }
    return stalls;
}

Online::ParkingLot::DynaParkingRegion NetParkingRegion::dynaParkingRegion()
{
    Online::ParkingLot::DynaParkingRegion dyna;
    const RoadParkingRegion *region = record();
    if (!region)
        return dyna;
    const RoadLane *lane = net().lane(region->laneId);
    dyna.id = long(region->id);
    dyna.name = region->name;
    dyna.location = region->location;
    dyna.length = region->length;
    // As with toll lanes, road and lane number are derived from the lane and are 0 without it.
    dyna.roadId = lane ? long(lane->link()->id()) : 0;
    dyna.laneNumber = lane ? lane->number() : 0;
    dyna.startTime = long(region->startTimeSec);
    dyna.endTime = long(region->endTimeSec);
    // A reference into the region's record, used only for reading while the snapshot is filled.
    const RoadParkingSearch &search = region->search;
    dyna.findParkingStallStrategy = search.findStallStrategy;
    dyna.parkingStallPos = search.stallPosition;
    dyna.arrangeType = search.arrangeType;
    dyna.firstParkingStallAttract = search.firstStallAttract;
    dyna.middleParkingStallAttract = search.middleStallAttract;
    dyna.lastParkingStallAttract = search.lastStallAttract;
    dyna.menaValue = search.mean;
    dyna.variance = search.variance;
    dyna.parkingSpeed = search.parkingSpeed;
    dyna.joinGap = search.joinGap;
    dyna.parkingType = search.parkingType;
    dyna.attract = search.attract;
    // Each entry carries the region's id first, then type, length, width and location by position;
    // the stall's own id is not part of it, so parkingStalls() is the way to reach a single stall.
    for (const RoadParkingStall &stall : region->stalls)
        dyna.parkingStalls.append({long(region->id), stall.stallType, stall.length, stall.width, stall.location});
    return dyna;
}

QPolygonF NetParkingRegion::polygon()
{
    const RoadParkingRegion *region = record();
    return region ? laneStretch(net(), region->laneId, region->location, region->length) : QPolygonF();
}

RoadParkingStall *NetParkingStall::record(qint64 *regionId) const
{
    // The same nested search as for toll points, with regions as owners; a write through the
    // pointer reaches the stored stall.
    return innerWithId(records().parkingRegions, &RoadParkingRegion::stalls, mId, regionId);
}

long NetParkingStall::parkingRegionId()
{
    // Remains 0 when no region holds the stall, and parkingRegion() turns that into null.
    qint64 regionId = 0;
    record(&regionId);
    return long(regionId);
}

IParkingRegion *NetParkingStall::parkingRegion()
{
    const long regionId = parkingRegionId();
    return regionId ? mObjects.parkingRegion(regionId) : nullptr;
}

qreal NetParkingStall::distance()
{
    const RoadParkingStall *stall = record();
    return stall ? stall->location : 0;
}

int NetParkingStall::stallType()
{
    const RoadParkingStall *stall = record();
    return stall ? stall->stallType : 0;
}

NetFacilityRun::StallState NetParkingStall::runState() const
{
    // Occupancy exists only during a run; without one the default state is returned. Each call
    // asks afresh, so isPreUsed() and isUsed() called in turn may describe different moments of a
    // moving simulation.
    return mObjects.withFacilityRun(
        [this](NetFacilityRun *run) { return run ? run->stallState(mId) : NetFacilityRun::StallState(); });
}

bool NetParkingStall::isPreUsed()
{
    return runState().preUsed;
}

bool NetParkingStall::isUsed()
{
    return runState().used;
}

} // namespace TROVA_NET
