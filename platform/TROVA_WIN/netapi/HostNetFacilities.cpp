// The scripts' network interface: toll stations and car parks. Every change
// is made on a copy of the network's facilities and kept only when the
// network can hold the result (RoadTollParking::check), so a refused change
// leaves everything as it was. A new record takes the next free id whatever
// id it names; an update finds its record by the id it names.

#include "HostNetInterface.h"

#include "HostNetLookups.h"

#include <NetTollParkingObjects.h>
#include <RoadLane.h>
#include <RoadLink.h>
#include <RoadNet.h>
#include <RoadNetInterfaces.h>

#include <ILink.h>
#include <IParkingDecisionPoint.h>
#include <IParkingRegion.h>
#include <IParkingRouting.h>
#include <ITollDecisionPoint.h>
#include <ITollLane.h>
#include <ITollRouting.h>

#include <algorithm>
#include <cmath>

using HostNetLookups::isHeld;
using TROVA_NET::RoadTollParking;

namespace {

// The highest id plus one: 3, 7 and 5 give 8, and an empty list gives 1. New ids therefore start
// at 1, which leaves 0 free to mean "none" or "refused" in the methods below. Gaps are not filled,
// but the highest id is given out again once its record has been removed.
template<typename Record>
qint64 nextIdIn(const QVector<Record> &records)
{
    qint64 highest = 0;
    for (const Record &record : records)
        highest = std::max(highest, record.id);
    return highest + 1;
}

// The pointer leads into the vector itself, so writing through it edits the record in place. It
// holds only until the vector grows, shrinks or is replaced.
template<typename Record>
Record *recordIn(QVector<Record> &records, qint64 id)
{
    const auto found = std::find_if(records.begin(), records.end(), [id](const Record &r) { return r.id == id; });
    return found == records.end() ? nullptr : &*found;
}

template<typename Record, typename Which>
bool eraseFrom(QVector<Record> &records, Which which)
{
    const auto end = std::remove_if(records.begin(), records.end(), which);
    // Asked before the erase, which invalidates the iterator. The answer serves as the result of
    // an edit in changeFacilities: when nothing matched, the edit is refused and changed() is not
    // called.
    const bool erased = end != records.end();
    records.erase(end, records.end());
    return erased;
}

template<typename Record>
bool eraseId(QVector<Record> &records, qint64 id)
{
    return eraseFrom(records, [id](const Record &r) { return r.id == id; });
}

// The lane a record names by its link and number; 0 for none.
qint64 laneOf(const TROVA_NET::RoadNet &net, long linkId, int laneNumber)
{
    // Lane numbers count from 0: on a link of three lanes 0 to 2 name a lane, while 3 or -1 gives
    // 0, as an unknown link does. The 0 goes into the record as its lane id, and the callers leave
    // it to the check in changeFacilities.
    const TROVA_NET::RoadLink *link = net.link(linkId);
    return link && laneNumber >= 0 && laneNumber < link->laneCount() ? link->lanes().at(laneNumber)->id() : 0;
}

// The toll lane a record describes; its points keep the ids they name
// among `old`'s and take new ones from `nextPointId` otherwise.
TROVA_NET::RoadTollLane tollLaneOf(const TROVA_NET::RoadNet &net, const Online::TollStation::DynaTollLane &param,
                                  const TROVA_NET::RoadTollLane *old, qint64 &nextPointId)
{
    TROVA_NET::RoadTollLane lane;
    lane.name = param.name;
    lane.laneId = laneOf(net, param.roadId, param.laneNumber);
    lane.location = param.location;
    lane.length = param.length;
    lane.startTimeSec = param.startTime;
    lane.endTimeSec = param.endTime;
    lane.tollPointLength = param.tollPointLen;
    lane.speedId = param.speedId;
    for (const Online::TollStation::DynaTollPoint &given : param.tollPoint) {
        TROVA_NET::RoadTollPoint point;
        // Without an old lane no point counts as kept, so a new toll lane gets new ids for all its
        // points whatever ids the script wrote.
        const bool kept = old && std::any_of(old->points.begin(), old->points.end(),
                                             [&](const auto &p) { return p.id == given.id; });
        // The counter moves only when a new id is needed. If the old lane has points 1 and 2 and
        // the next id is 6, given points 2 and 9 become 2 and 6. An old point that is not named
        // again is gone from the new lane.
        point.id = kept ? given.id : nextPointId++;
        point.location = given.location;
        point.tollType = given.tollType;
        point.timeDisId = given.timeDisId;
        point.enabled = given.enable;
        lane.points.append(point);
    }
    return lane;
}

// The parking region a record describes; its stalls keep the ids of
// `old`'s in their order and take new ones from `nextStallId` after.
TROVA_NET::RoadParkingRegion parkingRegionOf(const TROVA_NET::RoadNet &net,
                                             const Online::ParkingLot::DynaParkingRegion &param,
                                             const TROVA_NET::RoadParkingRegion *old, qint64 &nextStallId)
{
    TROVA_NET::RoadParkingRegion region;
    // The script's record is not read for this time, so an update has to carry it over from the
    // old region or it would fall back to the default.
    if (old)
        region.parkingTimeSec = old->parkingTimeSec;
    region.name = param.name;
    region.laneId = laneOf(net, param.roadId, param.laneNumber);
    region.location = param.location;
    region.length = param.length;
    region.startTimeSec = param.startTime;
    region.endTimeSec = param.endTime;
    // Filled by position, so the order here must follow the order of the fields in the search
    // record. Swapping two numbers would still compile.
    region.search = {param.findParkingStallStrategy,
                     param.parkingStallPos,
                     param.arrangeType,
                     param.firstParkingStallAttract,
                     param.middleParkingStallAttract,
                     param.lastParkingStallAttract,
                     param.menaValue,
                     param.variance,
                     param.parkingSpeed,
                     param.joinGap,
                     param.parkingType,
                     param.attract};
    for (const Online::ParkingLot::DynaParkingStall &given : param.parkingStalls) {
        TROVA_NET::RoadParkingStall stall;
        const int index = region.stalls.size();
        // Stalls are matched by position, not by an id: with old stalls 4 and 5 and next id 9,
        // three given stalls become 4, 5 and 9. Leaving out the first of several therefore moves
        // the ids along to the stalls that follow, and the last old ids drop out.
        stall.id = old && index < old->stalls.size() ? old->stalls.at(index).id : nextStallId++;
        stall.location = given.location;
        stall.stallType = given.parkingStallType;
        stall.length = given.length;
        stall.width = given.width;
        region.stalls.append(stall);
    }
    return region;
}

// Removes the object by its id when it is the network's.
template<typename Interface, typename Remove>
void removeIfHeld(TROVA_NET::NetTollParkingObjects *objects, Interface *object,
                  Interface *(TROVA_NET::NetTollParkingObjects::*find)(qint64), Remove remove)
{
    // The member pointer picks the lookup for the kind of object, so one template serves lanes,
    // regions, decision points and routings. The id is read before the removal starts, and the
    // object is not touched afterwards. Nothing is reported back when the removal is refused.
    if (objects && isHeld(object, [&](long id) { return (objects->*find)(id); }))
        remove(object->id());
}

// Point ids are unique over all toll lanes, not within one lane: lanes with points 1, 2 and 3, 4
// give 5. Ask before the lanes are edited, so that the ids of a lane about to be replaced still
// count.
qint64 nextPointIdIn(const QVector<TROVA_NET::RoadTollLane> &lanes)
{
    QVector<TROVA_NET::RoadTollPoint> points;
    for (const TROVA_NET::RoadTollLane &lane : lanes)
        points += lane.points;
    return nextIdIn(points);
}

// Stall ids run over all parking regions in the same way as point ids over the toll lanes.
qint64 nextStallIdIn(const QVector<TROVA_NET::RoadParkingRegion> &regions)
{
    QVector<TROVA_NET::RoadParkingStall> stalls;
    for (const TROVA_NET::RoadParkingRegion &region : regions)
        stalls += region.stalls;
    return nextIdIn(stalls);
}

Online::TollStation::DynaTollParkingTimeDis tollTimeDisOf(const TROVA_NET::RoadTollTimeDis &dis)
{
    Online::TollStation::DynaTollParkingTimeDis record;
    record.id = long(dis.id);
    record.name = dis.name;
    QVector<TROVA_NET::RoadTollTimeEntry> entries = dis.tollEntries;
    // A distribution without entries is shown as one entry for vehicle type 0, with the service
    // time at share 1 and no speeds. A service time of 10 reads as the single pair 10 and 1. The
    // entry is added to a local copy, so asking does not change the network.
    if (entries.isEmpty())
        entries.append({0, {{dis.serviceTimeSec, 1}}, {}});
    for (const TROVA_NET::RoadTollTimeEntry &entry : entries) {
        Online::TollStation::DynaTollParkingTime time;
        time.vehicleTypeId = int(entry.vehicleTypeId);
        for (const TROVA_NET::RoadTimeShare &share : entry.stopTimes)
            time.timeDisList.append({share.value, share.prop});
        for (const TROVA_NET::RoadTimeShare &share : entry.speeds)
            time.speedDisList.append({share.value, share.prop});
        record.parkingTimeList.append(time);
    }
    return record;
}

Online::ParkingLot::DynaParkingTimeDis parkingTimeDisOf(const TROVA_NET::RoadTollTimeDis &dis)
{
    Online::ParkingLot::DynaParkingTimeDis record;
    record.id = long(dis.id);
    record.name = dis.name;
    // Each row repeats the id of its distribution. The time is cut to whole numbers on the way
    // out, so 90.7 would read as 90.
    for (const TROVA_NET::RoadTimeShare &share : dis.parkingTimes)
        record.parkingTimeList.append({long(dis.id), int(share.value), share.prop});
    return record;
}

// A vehicle stops for the mean of all its stop times.
void setTollTimes(TROVA_NET::RoadTollTimeDis &dis, const Online::TollStation::DynaTollParkingTimeDis &param)
{
    dis.name = param.name;
    dis.tollEntries.clear();
    // The stop times of all vehicle types are pooled in one list. Entries of (10, 1) for one type
    // and (20, 1) for another are two shares of the same mean; the types themselves have no weight
    // of their own.
    QVector<TROVA_NET::RoadTimeShare> all;
    for (const Online::TollStation::DynaTollParkingTime &time : param.parkingTimeList) {
        TROVA_NET::RoadTollTimeEntry entry;
        entry.vehicleTypeId = time.vehicleTypeId;
        for (const Online::TollStation::DynaMtcTimeDetail &detail : time.timeDisList)
            entry.stopTimes.append({detail.time, detail.prop});
        for (const Online::TollStation::DynaEtcSpeedDetail &detail : time.speedDisList)
            entry.speeds.append({detail.limitSpeed, detail.prop});
        all += entry.stopTimes;
        dis.tollEntries.append(entry);
    }
    // The mean is stored beside the entries, so it has to be worked out again whenever they
    // change. The service time held so far goes in as the second argument, which is why it must
    // not be cleared first.
    dis.serviceTimeSec = TROVA_NET::weightedMean(all, dis.serviceTimeSec);
}

void setParkingTimes(TROVA_NET::RoadTollTimeDis &dis, const Online::ParkingLot::DynaParkingTimeDis &param)
{
    dis.name = param.name;
    // This flag alone tells parking distributions from toll ones in the shared list. On an update
    // it is already set, because keepTimeDis turns away a distribution of the other kind.
    dis.parking = true;
    dis.parkingTimes.clear();
    for (const Online::ParkingLot::DynaParkingParkTime &time : param.parkingTimeList)
        dis.parkingTimes.append({qreal(time.time), time.prop});
    dis.serviceTimeSec = TROVA_NET::weightedMean(dis.parkingTimes, dis.serviceTimeSec);
}

} // namespace

TROVA_NET::NetTollParkingObjects *HostNetInterface::facilities() const
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    // The objects belong to the interfaces, so the pointer is not the caller's to delete. The
    // methods below ask for it again instead of storing it in a member.
    return objects ? &objects->tollParking() : nullptr;
}

// The one way by which the methods here alter the facilities. The edit gets a copy and answers
// whether to go on; the check then sees the complete result, so an edit may pass through states
// the network could not hold.
bool HostNetInterface::changeFacilities(const std::function<bool(RoadTollParking &)> &edit)
{
    TROVA_NET::RoadNet *net = network();
    if (!net)
        return false;
    RoadTollParking changedFacilities = net->tollParking();
    if (!edit(changedFacilities) || !changedFacilities.check(*net))
        return false;
    // The whole set is replaced at once, so pointers to records taken before this line must not be
    // used after it. Records are found again by id.
    net->tollParking() = changedFacilities;
    // After the assignment, so that whatever reacts to the change finds the new facilities. A
    // refused edit does not get here.
    changed();
    return true;
}

// Without a network the lists of facilities are empty and the lookups by id give null, so a script
// may ask before one is loaded.
QList<ITollLane *> HostNetInterface::tollLanes()
{
    return facilities() ? facilities()->tollLanes() : QList<ITollLane *>();
}

QList<ITollDecisionPoint *> HostNetInterface::tollDecisionPoints()
{
    return facilities() ? facilities()->tollDecisionPoints() : QList<ITollDecisionPoint *>();
}

QList<IParkingRegion *> HostNetInterface::parkingRegions()
{
    return facilities() ? facilities()->parkingRegions() : QList<IParkingRegion *>();
}

QList<IParkingDecisionPoint *> HostNetInterface::parkingDecisionPoints()
{
    return facilities() ? facilities()->parkingDecisionPoints() : QList<IParkingDecisionPoint *>();
}

ITollLane *HostNetInterface::findTollLane(long id)
{
    return facilities() ? facilities()->tollLane(id) : nullptr;
}

ITollDecisionPoint *HostNetInterface::findTollDecisionPoint(long id)
{
    return facilities() ? facilities()->tollDecisionPoint(id) : nullptr;
}

IParkingRegion *HostNetInterface::findParkingRegion(long id)
{
    return facilities() ? facilities()->parkingRegion(id) : nullptr;
}

IParkingDecisionPoint *HostNetInterface::findParkingDecisionPoint(long id)
{
    return facilities() ? facilities()->parkingDecisionPoint(id) : nullptr;
}

ITollRouting *HostNetInterface::findTollRouing(long id)
{
    return facilities() ? facilities()->tollRouting(id) : nullptr;
}

IParkingRouting *HostNetInterface::findParkingRouing(long id)
{
    return facilities() ? facilities()->parkingRouting(id) : nullptr;
}

// The removals by object turn into removals by id once the object is known to be the network's.
// Other pointers are passed over without a message.
void HostNetInterface::removeTollLane(ITollLane *pITollLane)
{
    removeIfHeld(facilities(), pITollLane, &TROVA_NET::NetTollParkingObjects::tollLane,
                 [this](long id) { removeTollLaneById(id); });
}

void HostNetInterface::removeTollDecisionPoint(ITollDecisionPoint *pITollDecisionPoint)
{
    removeIfHeld(facilities(), pITollDecisionPoint, &TROVA_NET::NetTollParkingObjects::tollDecisionPoint,
                 [this](long id) { removeTollDecisionPointById(id); });
}

void HostNetInterface::removeParkingRegion(IParkingRegion *pIParkingRegion)
{
    removeIfHeld(facilities(), pIParkingRegion, &TROVA_NET::NetTollParkingObjects::parkingRegion,
                 [this](long id) { removeParkingRegionById(id); });
}

void HostNetInterface::removeParkingDecisionPoint(IParkingDecisionPoint *pIParkingDecisionPoint)
{
    removeIfHeld(facilities(), pIParkingDecisionPoint, &TROVA_NET::NetTollParkingObjects::parkingDecisionPoint,
                 [this](long id) { removeParkingDecisionPointById(id); });
}

void HostNetInterface::removeTollRouting(ITollRouting *pITollRouting)
{
    removeIfHeld(facilities(), pITollRouting, &TROVA_NET::NetTollParkingObjects::tollRouting,
                 [this](long id) { removeTollRoutingById(id); });
}

void HostNetInterface::removeParkingRouting(IParkingRouting *pIParkingRouting)
{
    removeIfHeld(facilities(), pIParkingRouting, &TROVA_NET::NetTollParkingObjects::parkingRouting,
                 [this](long id) { removeParkingRoutingById(id); });
}

// Refused while a routing leads to it.
void HostNetInterface::removeTollLaneById(long id)
{
    // An unknown id erases nothing, which refuses the edit and leaves the network unmarked as
    // changed.
    changeFacilities([id](RoadTollParking &f) { return eraseId(f.tollLanes, id); });
}

// Its routings and distributions go with it.
void HostNetInterface::removeTollDecisionPointById(long id)
{
    // All three steps work on the same copy. If no decision point has the id, the last step
    // returns false, and the routings and distributions erased before it are kept after all.
    changeFacilities([id](RoadTollParking &f) {
        eraseFrom(f.tollRoutings, [id](auto &r) { return r.decisionPointId == id; });
        f.setTollDistributions({id, {}});
        return eraseId(f.tollDecisionPoints, id);
    });
}

void HostNetInterface::removeParkingRegionById(long id)
{
    changeFacilities([id](RoadTollParking &f) { return eraseId(f.parkingRegions, id); });
}

void HostNetInterface::removeParkingDecisionPointById(long id)
{
    changeFacilities([id](RoadTollParking &f) {
        eraseFrom(f.parkingRoutings, [id](auto &r) { return r.decisionPointId == id; });
        // An empty list for the decision point takes its shares away. It belongs in the same edit
        // as the routings, since a share left behind would name a routing that is gone.
        f.setParkingDistributions({id, {}});
        return eraseId(f.parkingDecisionPoints, id);
    });
}

// Refused while a distribution names it.
void HostNetInterface::removeTollRoutingById(long id)
{
    changeFacilities([id](RoadTollParking &f) { return eraseId(f.tollRoutings, id); });
}

void HostNetInterface::removeParkingRoutingById(long id)
{
    changeFacilities([id](RoadTollParking &f) { return eraseId(f.parkingRoutings, id); });
}

// The lane lies on lane number laneNumber of link roadId.
ITollLane *HostNetInterface::createTollLane(const Online::TollStation::DynaTollLane &param)
{
    // Declared outside the edit so that the new id can be used afterwards. It is set even when the
    // check then refuses the lane, so the result of changeFacilities has to be tested before it is
    // used.
    qint64 id = 0;
    const bool made = changeFacilities([&](RoadTollParking &f) {
        // Point ids and lane ids are separate sequences, each taken from the copy being edited.
        qint64 nextPointId = nextPointIdIn(f.tollLanes);
        TROVA_NET::RoadTollLane lane = tollLaneOf(*network(), param, nullptr, nextPointId);
        lane.id = id = nextIdIn(f.tollLanes);
        f.tollLanes.append(lane);
        // The edit accepts whatever the script described. A link or lane number that does not
        // exist has become lane id 0, and it is for the check to judge it.
        return true;
    });
    return made ? facilities()->tollLane(id) : nullptr;
}

IParkingRegion *HostNetInterface::createParkingRegion(const Online::ParkingLot::DynaParkingRegion &param)
{
    qint64 id = 0;
    const bool made = changeFacilities([&](RoadTollParking &f) {
        qint64 nextStallId = nextStallIdIn(f.parkingRegions);
        TROVA_NET::RoadParkingRegion region = parkingRegionOf(*network(), param, nullptr, nextStallId);
        // Set after the record is built, because parkingRegionOf leaves the region's own id to its
        // caller.
        region.id = id = nextIdIn(f.parkingRegions);
        f.parkingRegions.append(region);
        return true;
    });
    return made ? facilities()->parkingRegion(id) : nullptr;
}

ITollLane *HostNetInterface::updateTollLane(const Online::TollStation::DynaTollLane &param)
{
    const bool made = changeFacilities([&](RoadTollParking &f) {
        // The record is replaced in place, so the lane keeps its id and its position in the list,
        // and routings that name it still find it.
        TROVA_NET::RoadTollLane *old = recordIn(f.tollLanes, param.id);
        if (!old)
            return false;
        // Counted while the old lane is still in the list, so a new point cannot take an id that
        // one of its kept points holds.
        qint64 nextPointId = nextPointIdIn(f.tollLanes);
        TROVA_NET::RoadTollLane lane = tollLaneOf(*network(), param, old, nextPointId);
        lane.id = old->id;
        *old = lane;
        return true;
    });
    return made ? facilities()->tollLane(param.id) : nullptr;
}

IParkingRegion *HostNetInterface::updateParkingRegion(const Online::ParkingLot::DynaParkingRegion &param)
{
    const bool made = changeFacilities([&](RoadTollParking &f) {
        TROVA_NET::RoadParkingRegion *old = recordIn(f.parkingRegions, param.id);
        // An id that no region has refuses the update; it does not create one.
        if (!old)
            return false;
        // The old region's stalls are counted as well, for those that are given beyond its number
        // get ids from here.
        qint64 nextStallId = nextStallIdIn(f.parkingRegions);
        TROVA_NET::RoadParkingRegion region = parkingRegionOf(*network(), param, old, nextStallId);
        region.id = old->id;
        *old = region;
        return true;
    });
    return made ? facilities()->parkingRegion(param.id) : nullptr;
}

// Metres from the link's start; refused off the link.
qint64 HostNetInterface::addFacilityDecisionPoint(bool parking, ILink *pLink, qreal distance, const QString &name)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    // The test for a finite number is needed because NaN compares false with both limits and would
    // pass them. Both ends are allowed: on a link of 120 m, 0 and 120 are taken and 120.5 is
    // refused. The link is known to be the network's before its length is asked for.
    if (!objects || !isHeld(pLink, [&](long id) { return objects->link(id); }) || !std::isfinite(distance)
        || distance < 0 || distance > network()->link(pLink->id())->length())
        return 0;
    qint64 id = 0;
    const bool made = changeFacilities([&](RoadTollParking &f) {
        // Toll and parking points are numbered apart, so the same id can stand for one of each.
        // Whoever uses the id must know which kind it came from.
        QVector<TROVA_NET::RoadFacilityDecisionPoint> &points = parking ? f.parkingDecisionPoints : f.tollDecisionPoints;
        id = nextIdIn(points);
        points.append({id, name, pLink->id(), distance});
        return true;
    });
    // Ids start at 1, so the callers can test the result as a yes or no before looking the object
    // up.
    return made ? id : 0;
}

ITollDecisionPoint *HostNetInterface::createTollDecisionPoint(ILink *pLink, qreal distance, QString name)
{
    const qint64 id = addFacilityDecisionPoint(false, pLink, distance, name);
    return id ? facilities()->tollDecisionPoint(id) : nullptr;
}

IParkingDecisionPoint *HostNetInterface::createParkingDecisionPoint(ILink *pLink, qreal distance, QString name)
{
    const qint64 id = addFacilityDecisionPoint(true, pLink, distance, name);
    return id ? facilities()->parkingDecisionPoint(id) : nullptr;
}

// The shortest way from the decision point's link to the link of the lane
// the target lies on; refused when there is none.
qint64 HostNetInterface::addFacilityRouting(bool parking, qint64 decisionPointId, qint64 targetId)
{
    qint64 id = 0;
    const bool made = changeFacilities([&](RoadTollParking &f) {
        const auto &points = parking ? f.parkingDecisionPoints : f.tollDecisionPoints;
        const auto point = std::find_if(points.begin(), points.end(), [&](auto &p) { return p.id == decisionPointId; });
        // Stays 0 when no target has the id, and the lookup of the lane below then decides. The
        // target is searched in the regions or the toll lanes according to the kind, as their ids
        // overlap.
        qint64 laneId = 0;
        if (parking) {
            if (const TROVA_NET::RoadParkingRegion *region = recordIn(f.parkingRegions, targetId))
                laneId = region->laneId;
        } else if (const TROVA_NET::RoadTollLane *lane = recordIn(f.tollLanes, targetId)) {
            laneId = lane->laneId;
        }
        const TROVA_NET::RoadLane *lane = network()->lane(laneId);
        // Both are tested before the path is asked for, because that reads the decision point's
        // link and the lane's link.
        if (point == points.end() || !lane)
            return false;
        QVector<TROVA_NET::RoadFacilityRouting> &routings = parking ? f.parkingRoutings : f.tollRoutings;
        id = nextIdIn(routings);
        // The edit does not test the path itself, so only the check in changeFacilities can turn
        // the routing down because of it.
        routings.append({id, decisionPointId, targetId, shortestLinkPath(point->linkId, lane->link()->id())});
        return true;
    });
    return made ? id : 0;
}

ITollRouting *HostNetInterface::createTollRouting(ITollDecisionPoint *pDeciPoint, ITollLane *pITollLane)
{
    TROVA_NET::NetTollParkingObjects *objects = facilities();
    // Both objects have to be the network's own, since only their ids go on to addFacilityRouting
    // and an id alone no longer shows where it came from.
    if (!objects || !isHeld(pDeciPoint, [&](long id) { return objects->tollDecisionPoint(id); })
        || !isHeld(pITollLane, [&](long id) { return objects->tollLane(id); }))
        return nullptr;
    const qint64 id = addFacilityRouting(false, pDeciPoint->id(), pITollLane->id());
    return id ? objects->tollRouting(id) : nullptr;
}

IParkingRouting *HostNetInterface::createParkingRouting(IParkingDecisionPoint *pDeciPoint,
                                                        IParkingRegion *pIParkingRegion)
{
    TROVA_NET::NetTollParkingObjects *objects = facilities();
    if (!objects || !isHeld(pDeciPoint, [&](long id) { return objects->parkingDecisionPoint(id); })
        || !isHeld(pIParkingRegion, [&](long id) { return objects->parkingRegion(id); }))
        return nullptr;
    const qint64 id = addFacilityRouting(true, pDeciPoint->id(), pIParkingRegion->id());
    return id ? objects->parkingRouting(id) : nullptr;
}

QList<Online::TollStation::DynaTollParkingTimeDis> HostNetInterface::tollParkingTimeDis()
{
    QList<Online::TollStation::DynaTollParkingTimeDis> records;
    // Toll and parking distributions share one list and one sequence of ids; the flag sorts them.
    // With 1 a toll and 2 a parking distribution, the next of either kind is 3.
    if (const TROVA_NET::RoadNet *net = network())
        for (const TROVA_NET::RoadTollTimeDis &dis : net->tollParking().timeDistributions)
            if (!dis.parking)
                records.append(tollTimeDisOf(dis));
    return records;
}

QList<Online::ParkingLot::DynaParkingTimeDis> HostNetInterface::parkingTimeDis()
{
    QList<Online::ParkingLot::DynaParkingTimeDis> records;
    if (const TROVA_NET::RoadNet *net = network())
        for (const TROVA_NET::RoadTollTimeDis &dis : net->tollParking().timeDistributions)
            if (dis.parking)
                records.append(parkingTimeDisOf(dis));
    return records;
}

// The distribution as kept; a record of id -1 when refused.
const TROVA_NET::RoadTollTimeDis *HostNetInterface::keepTimeDis(bool parking, long id,
                                                                const std::function<void(TROVA_NET::RoadTollTimeDis &)> &set)
{
    qint64 kept = 0;
    const bool done = changeFacilities([&](RoadTollParking &f) {
        // Id 0 asks for a new distribution, which is free to mean that because real ids start at
        // 1. Any other id must exist and be of the asked kind: updating a parking distribution as
        // a toll one is refused.
        TROVA_NET::RoadTollTimeDis *dis = id ? recordIn(f.timeDistributions, id) : nullptr;
        if (id && (!dis || dis->parking != parking))
            return false;
        if (!dis) {
            // A new distribution starts with a service time of 60 for parking and 10 for toll. The
            // setter passes that value to weightedMean along with the script's times.
            f.timeDistributions.append({nextIdIn(f.timeDistributions), {}, parking ? 60.0 : 10.0, parking, {}, {}});
            // Taken after the append, as growing the list may move its records.
            dis = &f.timeDistributions.last();
        }
        set(*dis);
        kept = dis->id;
        return true;
    });
    // Only the id leaves the edit, because its pointer led into the copy. The record is looked up
    // again in the network, and the result holds until the next change; the callers turn it into a
    // script record at once.
    return done ? recordIn(network()->tollParking().timeDistributions, kept) : nullptr;
}

Online::TollStation::DynaTollParkingTimeDis HostNetInterface::createTollParkingTimeDis(
    const Online::TollStation::DynaTollParkingTimeDis &param)
{
    const TROVA_NET::RoadTollTimeDis *kept =
        keepTimeDis(false, 0, [&](TROVA_NET::RoadTollTimeDis &dis) { setTollTimes(dis, param); });
    // The answer is built from the kept record and not from what the script sent, so it carries
    // the id that was given out.
    return kept ? tollTimeDisOf(*kept) : Online::TollStation::DynaTollParkingTimeDis();
}

Online::TollStation::DynaTollParkingTimeDis HostNetInterface::updateTollParkingTimeDis(
    const Online::TollStation::DynaTollParkingTimeDis &param)
{
    // An id of 0 must not reach keepTimeDis from an update, or it would add a distribution instead
    // of refusing.
    const TROVA_NET::RoadTollTimeDis *kept =
        param.id > 0 ? keepTimeDis(false, param.id, [&](TROVA_NET::RoadTollTimeDis &dis) { setTollTimes(dis, param); })
                     : nullptr;
    return kept ? tollTimeDisOf(*kept) : Online::TollStation::DynaTollParkingTimeDis();
}

Online::ParkingLot::DynaParkingTimeDis HostNetInterface::createParkingTimeDis(
    const Online::ParkingLot::DynaParkingTimeDis &param)
{
    const TROVA_NET::RoadTollTimeDis *kept =
        keepTimeDis(true, 0, [&](TROVA_NET::RoadTollTimeDis &dis) { setParkingTimes(dis, param); });
    return kept ? parkingTimeDisOf(*kept) : Online::ParkingLot::DynaParkingTimeDis();
}

Online::ParkingLot::DynaParkingTimeDis HostNetInterface::updateParkingTimeDis(
    const Online::ParkingLot::DynaParkingTimeDis &param)
{
    // The same guard as for toll: only a positive id is an update.
    const TROVA_NET::RoadTollTimeDis *kept =
        param.id > 0 ? keepTimeDis(true, param.id, [&](TROVA_NET::RoadTollTimeDis &dis) { setParkingTimes(dis, param); })
                     : nullptr;
    return kept ? parkingTimeDisOf(*kept) : Online::ParkingLot::DynaParkingTimeDis();
}

// Refused while a toll point or a parking share uses it.
void HostNetInterface::removeTollParkingTimeDis(long id)
{
    changeFacilities([id](RoadTollParking &f) {
        // Both the id and the kind must match, so the id of a parking distribution removes nothing
        // here and the edit is refused.
        return eraseFrom(f.timeDistributions, [id](auto &d) { return d.id == id && !d.parking; });
    });
}

void HostNetInterface::removeParkingTimeDis(long id)
{
    changeFacilities([id](RoadTollParking &f) {
        return eraseFrom(f.timeDistributions, [id](auto &d) { return d.id == id && d.parking; });
    });
}
