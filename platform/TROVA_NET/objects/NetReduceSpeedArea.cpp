/*
 * Presents one reduce-speed area, looked up by id on each call, and manages its list of intervals.
 * Each change to the list copies the whole area record, edits the copy and hands it to the
 * network, which takes or refuses it as a whole. Intervals go out as interface objects fetched
 * from the lookup by interval id.
 */
#include "NetReduceSpeedArea.h"

#include "ReduceSpeedParams.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"

#include <algorithm>
#include <iterator>

namespace TROVA_NET {

long NetReduceSpeedArea::id()
{
    return long(mId);
}

QString NetReduceSpeedArea::name()
{
    return area().name;
}

qreal NetReduceSpeedArea::location(UnitOfMeasure unit)
{
    return InterfaceUnits::length(area().location, unit);
}

qreal NetReduceSpeedArea::areaLength(UnitOfMeasure unit)
{
    return InterfaceUnits::length(area().length, unit);
}

long NetReduceSpeedArea::sectionId()
{
    return long(area().linkId);
}

int NetReduceSpeedArea::laneNumber()
{
    return area().laneNumber;
}

int NetReduceSpeedArea::toLaneNumber()
{
    return area().toLaneNumber;
}

IReduceSpeedInterval *NetReduceSpeedArea::addReduceSpeedInterval(Online::DynaReduceSpeedIntervalParam param)
{
    // Kept from before the update, because area() shows the new list afterwards and the added
    // interval's id is found from the two lists together.
    const QVector<RoadReduceSpeedArea::Interval> before = area().intervals;
    RoadReduceSpeedArea changed = area();
    changed.intervals.append(ReduceSpeedParams::interval(param));
    const RoadReduceSpeedArea *kept = net().updateReduceSpeedArea(changed);
    return kept ? mInterfaces.reduceSpeedInterval(ReduceSpeedParams::addedId(before, kept->intervals)) : nullptr;
}

void NetReduceSpeedArea::removeReduceSpeedInterval(long id)
{
    RoadReduceSpeedArea changed = area();
    // An id that is not in this area ends here without an update.
    if (RoadReduceSpeedArea::Interval *interval = itemWithId(changed.intervals, id)) {
        changed.intervals.erase(interval);
        net().updateReduceSpeedArea(changed);
    }
}

bool NetReduceSpeedArea::updateReduceSpeedInterval(Online::DynaReduceSpeedIntervalParam param)
{
    RoadReduceSpeedArea changed = area();
    RoadReduceSpeedArea::Interval *interval = itemWithId(changed.intervals, param.id);
    if (!interval)
        return false;
    interval->startTime = param.startTime;
    interval->endTime = param.endTime;
    // False thus means either an unknown interval id or a refusal by the network.
    return net().updateReduceSpeedArea(changed) != nullptr;
}

QList<IReduceSpeedInterval *> NetReduceSpeedArea::reduceSpeedIntervals()
{
    QList<IReduceSpeedInterval *> intervals;
    for (const RoadReduceSpeedArea::Interval &interval : area().intervals)
        intervals.append(mInterfaces.reduceSpeedInterval(interval.id));
    return intervals;
}

IReduceSpeedInterval *NetReduceSpeedArea::findReduceSpeedIntervalById(long id)
{
    return itemWithId(area().intervals, id) ? mInterfaces.reduceSpeedInterval(id) : nullptr;
}

IReduceSpeedInterval *NetReduceSpeedArea::findReduceSpeedIntervalByStartTime(long startTime)
{
    const QVector<RoadReduceSpeedArea::Interval> &intervals = area().intervals;
    // Matches the exact start, not a time within the interval: one from 300 to 600 is found by 300
    // but not by 400.
    const auto found = std::find_if(intervals.begin(), intervals.end(),
                                    [startTime](const auto &interval) { return interval.startTime == startTime; });
    return found == intervals.end() ? nullptr : mInterfaces.reduceSpeedInterval(found->id);
}

QPolygonF NetReduceSpeedArea::polygon()
{
    const RoadReduceSpeedArea &a = area();
    const RoadLink *link = net().link(a.linkId);
    if (!link)
        return {};
    const QVector<RoadLane *> lanes = link->lanes();
    // The lane numbers index the link's lanes. With laneNumber 0, toLaneNumber 1, location 20 and
    // length 50, this takes the left edge of lane 1 and the right edge of lane 0, both from 20 to
    // 70 m.
    const QVector<QPointF> left =
        RoadGeometry::stretch(lanes[a.toLaneNumber]->leftEdge(), a.location, a.location + a.length);
    const QVector<QPointF> right =
        RoadGeometry::stretch(lanes[a.laneNumber]->rightEdge(), a.location, a.location + a.length);
    QPolygonF outline(left);
    // The right edge is added backwards so that the points run round the area; in forward order
    // the outline would cross itself.
    std::copy(right.rbegin(), right.rend(), std::back_inserter(outline));
    return outline;
}

// An area the network removed answers as one of no length on no link.
const RoadReduceSpeedArea &NetReduceSpeedArea::area() const
{
    // Static because area() returns a reference, which must outlive the call.
    static const RoadReduceSpeedArea gone = [] {
        RoadReduceSpeedArea area;
        area.length = 0;
        return area;
    }();
    const RoadReduceSpeedArea *held = net().reduceSpeedArea(mId);
    return held ? *held : gone;
}

} // namespace TROVA_NET
