/*
 * Answers for a dispatch point from its record in the network, looked up by id at the time of the
 * call, and turns its intervals and times into the host API's records. Edits follow one path:
 * changeItem finds an interval or time by id, and change applies the edit to a copy of the record
 * and offers that to the network, which returns the point as kept or null. Adding, clearing and
 * plain settings go to change directly. The vehicles sent come from the current run instead.
 */
#include "NetDispatchPoint.h"

#include "NetConnector.h"
#include "NetDispatchRun.h"
#include "NetLaneConnector.h"
#include "NetLink.h"
#include "RoadConnector.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"

namespace TROVA_NET {
namespace {

constexpr qreal OutlineLength = 2;

// The composition's vehicle types with their shares of its vehicles.
QList<Online::VehiComposition> sharesOf(const RoadVehicleComposition &composition)
{
    // Shares are weights of any size: 2 and 6 come out as 0.25 and 0.75. A total of 0 gives 0 for
    // each type instead of dividing by it.
    qreal total = 0;
    for (const RoadVehicleComposition::Share &share : composition.shares)
        total += share.share;
    QList<Online::VehiComposition> shares;
    for (const RoadVehicleComposition::Share &share : composition.shares)
        shares.append(Online::VehiComposition(long(share.vehicleTypeId), total > 0 ? share.share / total : 0));
    return shares;
}

} // namespace

long NetDispatchPoint::id()
{
    return long(mId);
}

QString NetDispatchPoint::name()
{
    return point().name;
}

ISection *NetDispatchPoint::road()
{
    if (ILink *onLink = link())
        return onLink;
    return connector();
}

ILink *NetDispatchPoint::link()
{
    return mInterfaces.link(point().linkId);
}

IConnector *NetDispatchPoint::connector()
{
    const RoadLaneConnector *laneConnector = net().laneConnector(point().laneConnectorId);
    return laneConnector ? mInterfaces.of(laneConnector->connector()) : nullptr;
}

ILaneConnector *NetDispatchPoint::laneConnector()
{
    return mInterfaces.laneConnector(point().laneConnectorId);
}

long NetDispatchPoint::addDispatchInterval(long vehiCompId, int interval, int vehiCount, bool bForce)
{
    // The interval goes in with id 0, and the caller gets the id read from the last interval of
    // the kept point, so the result depends on the network keeping a new interval at the end.
    const RoadDispatchPoint *kept = change([&](RoadDispatchPoint &p) {
        p.intervals.append({0, vehiCompId, interval, vehiCount, bForce});
    });
    return kept ? long(kept->intervals.last().id) : 0;
}

bool NetDispatchPoint::updateDispatchInterval(long departureIntervald, int vehiCount, long vehiCompId)
{
    return changeItem(&RoadDispatchPoint::intervals, departureIntervald, [&](auto &, auto interval) {
        interval->vehicleCount = vehiCount;
        // A composition id of 0 leaves the composition as it is; the duration and the force flag
        // are not touched either.
        if (vehiCompId != 0)
            interval->compositionId = vehiCompId;
    });
}

void NetDispatchPoint::removeDispatchIntervals()
{
    change([](RoadDispatchPoint &p) { p.intervals.clear(); });
}

QList<Online::DispatchInterval> NetDispatchPoint::dispatchIntervals()
{
    QList<Online::DispatchInterval> records;
    long from = 0;
    for (const RoadDispatchPoint::Interval &interval : point().intervals) {
        Online::DispatchInterval record;
        record.departureIntervald = long(interval.id);
        record.dispatchId = long(mId);
        record.fromTime = from;
        // Advances the running start after fromTime has taken it: durations of 300 and 600 give 0
        // to 300 and 300 to 900.
        record.toTime = from += interval.duration;
        record.vehiCount = interval.vehicleCount;
        record.vehiConsId = long(interval.compositionId);
        record.bForceDeparture = interval.forceDeparture;
        record.setVehicleConsDetails(sharesOf(*net().vehicleComposition(interval.compositionId)));
        records.append(record);
    }
    return records;
}

long NetDispatchPoint::addDispatchTime(long vehiTypeCode, qreal time, int laneNumber)
{
    const RoadDispatchPoint *kept = change([&](RoadDispatchPoint &p) {
        p.times.append({0, vehiTypeCode, time, laneNumber});
    });
    return kept ? long(kept->times.last().id) : 0;
}

bool NetDispatchPoint::updateDispatchTime(long departureTimeId, qreal time, long vehiTypeCode, int laneNumber)
{
    // Replaces the whole entry but its id, so a 0 for the type code or lane number is written as
    // given, unlike the composition id in updateDispatchInterval.
    return changeItem(&RoadDispatchPoint::times, departureTimeId, [&](auto &, auto found) {
        *found = {found->id, vehiTypeCode, time, laneNumber};
    });
}

bool NetDispatchPoint::removeDispatchTime(long departureTimeId)
{
    return changeItem(&RoadDispatchPoint::times, departureTimeId, [](auto &times, auto found) { times.erase(found); });
}

void NetDispatchPoint::removeDispatchTimes()
{
    change([](RoadDispatchPoint &p) { p.times.clear(); });
}

QList<Online::DispatchTime> NetDispatchPoint::dispatchTimes()
{
    QList<Online::DispatchTime> records;
    for (const RoadDispatchPoint::Time &time : point().times)
        records.append({long(time.id), long(mId), time.time, long(time.vehicleTypeId), time.laneNumber});
    return records;
}

int NetDispatchPoint::dispatchMode()
{
    return point().mode;
}

void NetDispatchPoint::setDispatchMode(int mode)
{
    change([&](RoadDispatchPoint &p) { p.mode = mode; });
}

QList<IVehicle *> NetDispatchPoint::lIVehiclesDispatched()
{
    return mInterfaces.withDispatchRun(
        [this](NetDispatchRun *run) { return run ? run->vehiclesDispatched(mId) : QList<IVehicle *>(); });
}

QString NetDispatchPoint::tag()
{
    return point().tag;
}

void NetDispatchPoint::setTag(QString tag)
{
    change([&](RoadDispatchPoint &p) { p.tag = tag; });
}

QPolygonF NetDispatchPoint::polygon()
{
    const RoadDispatchPoint &p = point();
    // On a link the outline takes the link's width, on a lane connector the width at that
    // connector's start.
    if (const RoadLink *onLink = net().link(p.linkId))
        return stretchOutline(onLink->centerLine(), 0, OutlineLength, onLink->width());
    const RoadLaneConnector *laneConnector = net().laneConnector(p.laneConnectorId);
    if (!laneConnector)
        return {};
    return stretchOutline(laneConnector->centerLine(), 0, OutlineLength, laneConnector->startWidth());
}

const RoadDispatchPoint &NetDispatchPoint::point() const
{
    return recordOrEmpty(net().dispatchPoint(mId));
}

template<typename Edit>
const RoadDispatchPoint *NetDispatchPoint::change(const Edit &edit)
{
    // Editing a copy leaves the stored record as it was when the network refuses.
    RoadDispatchPoint changed = point();
    edit(changed);
    return net().updateDispatchPoint(changed);
}

template<typename Item, typename Edit>
bool NetDispatchPoint::changeItem(QVector<Item> RoadDispatchPoint::*items, long id, const Edit &edit)
{
    // Set inside the edit, since the list to search belongs to the copy that change makes. An
    // unknown id skips the edit and yields false, even if the network accepts the unchanged point.
    bool found = false;
    const RoadDispatchPoint *kept = change([&](RoadDispatchPoint &p) {
        QVector<Item> &list = p.*items;
        Item *item = itemWithId(list, id);
        found = item != nullptr;
        if (found)
            edit(list, item);
    });
    return found && kept;
}

} // namespace TROVA_NET
