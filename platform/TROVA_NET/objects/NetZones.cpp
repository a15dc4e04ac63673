/*
 * Answers the host API's calls on road work zones, accident zones and their intervals, limited
 * zones and reconstructions. The objects hold an id and look their record up in RoadNet on each
 * call; getters read a copy of it, or an empty value when it is gone. Changes are made to a copy
 * of the record and take effect only through RoadNet's update methods, which can refuse them.
 * Getters that take a unit convert the stored value through InterfaceUnits, while the parameter
 * structs are copied without conversion. The free function at the end works out a passageway's
 * length from the link geometry.
 */
#include "NetZones.h"

#include "NetLists.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"

#include <ILane.h>
#include <ILink.h>

#include <cmath>

namespace TROVA_NET {
namespace {

const QString LinkType = QStringLiteral("link");

QString linkName(const RoadNet &net, qint64 linkId)
{
    const RoadLink *link = net.link(linkId);
    // Callers pass the link id of a zone that may be gone, so an unknown link gives an empty name.
    return link ? link->name() : QString();
}

// What a zone the network no longer holds answers: no lanes, nothing long.
template<typename Zone>
Zone emptyZone()
{
    Zone zone;
    zone.stretch = {0, 0, -1, 0, 0};
    zone.speedLimit = 0;
    return zone;
}

RoadAccidentZone::Interval intervalOf(const Online::DynaAccidentZoneIntervalParam &param)
{
    RoadAccidentZone::Interval interval;
    // A negative id is stored as 0: -1 becomes 0, while 7 stays 7. The literal is a long because
    // std::max needs both arguments to have the same type.
    interval.id = std::max(0L, param.id);
    interval.startTime = param.startTime;
    interval.endTime = param.endTime;
    interval.location = param.location;
    interval.length = param.length;
    interval.speedLimit = param.limitedSpeed;
    interval.controlLength = param.controlLength;
    interval.laneNumbers = QVector<int>(param.mlFromLaneNumber.begin(), param.mlFromLaneNumber.end());
    return interval;
}

} // namespace

// `Find` is the RoadNet lookup for this kind of zone, fixed at compile time. The result is a copy,
// so it stays valid when the network later changes or drops the record.
template<typename Interface, typename Zone, const Zone *(RoadNet::*Find)(qint64) const>
Zone NetZone<Interface, Zone, Find>::zone() const
{
    const Zone *zone = (this->net().*Find)(this->mId);
    return zone ? *zone : emptyZone<Zone>();
}

template<typename Interface, typename Zone, const Zone *(RoadNet::*Find)(qint64) const>
QList<ILaneObject *> NetZone<Interface, Zone, Find>::laneObjects()
{
    QList<ILaneObject *> objects;
    for (RoadLane *lane : lanesOf(this->net(), zone().stretch))
        objects.append(this->mInterfaces.of(lane));
    return objects;
}

template<typename Interface, typename Zone, const Zone *(RoadNet::*Find)(qint64) const>
QString NetZone<Interface, Zone, Find>::linkType() const
{
    // Tests the lookup's pointer itself, because zone() returns a value even when the record is
    // gone.
    return (this->net().*Find)(this->mId) ? LinkType : QString();
}

// The member templates are defined in this file, so other files can link to them only through
// these instantiations. A further kind of zone needs its own line here.
template class NetZone<IRoadWorkZone, RoadWorkZone, &RoadNet::roadWorkZone>;
template class NetZone<IAccidentZone, RoadAccidentZone, &RoadNet::accidentZone>;
template class NetZone<ILimitedZone, RoadLimitedZone, &RoadNet::limitedZone>;







long NetRoadWorkZone::sectionId()
{
    return long(zone().stretch.linkId);
}

QString NetRoadWorkZone::sectionName()
{
    return linkName(net(), zone().stretch.linkId);
}



QList<long> NetRoadWorkZone::laneObjectIds()
{
    QList<long> ids;
    // Walks the same stretch as laneObjects(), so the ids come in the same order as the objects
    // there.
    for (const RoadLane *lane : lanesOf(net(), zone().stretch))
        ids.append(long(lane->id()));
    return ids;
}

qreal NetRoadWorkZone::upCautionLength(UnitOfMeasure unit)
{
    return InterfaceUnits::length(zone().upCautionLength, unit);
}

qreal NetRoadWorkZone::upTransitionLength(UnitOfMeasure unit)
{
    return InterfaceUnits::length(zone().upTransitionLength, unit);
}

qreal NetRoadWorkZone::upBufferLength(UnitOfMeasure unit)
{
    return InterfaceUnits::length(zone().upBufferLength, unit);
}

qreal NetRoadWorkZone::downTransitionLength(UnitOfMeasure unit)
{
    return InterfaceUnits::length(zone().downTransitionLength, unit);
}

qreal NetRoadWorkZone::downTerminationLength(UnitOfMeasure unit)
{
    return InterfaceUnits::length(zone().downTerminationLength, unit);
}

QList<int> NetRoadWorkZone::logoIndexs()
{
    // Kept in a variable because begin() and end() must come from the same container; two calls of
    // zone() would give two separate copies.
    const QVector<int> logos = zone().logoIndexes;
    return QList<int>(logos.begin(), logos.end());
}

qint64 NetRoadWorkZone::createCPUTime()
{
    return zone().createTime;
}

long NetRoadWorkZone::duration()
{
    return long(zone().duration);
}

bool NetRoadWorkZone::isBorrowed()
{
    return zone().borrowed;
}

// Sets the flag through updateRoadWorkZone, so the network can check the changed zone. The
// interface returns nothing, so a refusal does not reach the caller.
void NetRoadWorkZone::setBorrowed(bool b)
{
    changeRecord(
        net().roadWorkZone(mId), [b](RoadWorkZone &zone) { zone.borrowed = b; },
        [this](const RoadWorkZone &zone) { return net().updateRoadWorkZone(zone); });
}






ISection *NetAccidentZone::section()
{
    return mInterfaces.link(zone().stretch.linkId);
}

long NetAccidentZone::roadId()
{
    return long(zone().stretch.linkId);
}




qreal NetAccidentZone::controlLength(UnitOfMeasure unit)
{
    return InterfaceUnits::length(zone().controlLength, unit);
}

// Adds the interval to a copy of the zone and submits the whole zone, then finds the new interval
// by comparing ids before and after. Null means that the zone is gone, that the network refused
// the change, or that no new id turned up.
IAccidentZoneInterval *NetAccidentZone::addAccidentZoneInterval(Online::DynaAccidentZoneIntervalParam param)
{
    const RoadAccidentZone *zone = net().accidentZone(mId);
    if (!zone)
        return nullptr;
    RoadAccidentZone changed = *zone;
    QVector<qint64> before;
    // The old ids are collected before the update, because afterwards `zone` need not show the old
    // list any more.
    for (const RoadAccidentZone::Interval &interval : zone->intervals)
        before.append(interval.id);
    changed.intervals.append(intervalOf(param));
    const RoadAccidentZone *kept = net().updateAccidentZone(changed);
    if (!kept)
        return nullptr;
    // The kept record is searched, not `changed`, since its ids are the ones that later lookups
    // use. With ids 3 and 5 before and 3, 5 and 6 after, the object for 6 is returned.
    for (const RoadAccidentZone::Interval &interval : kept->intervals) {
        if (!before.contains(interval.id))
            return intervalObject(interval.id);
    }
    return nullptr;
}

void NetAccidentZone::removeAccidentZoneInterval(long accidentZoneIntervalId)
{
    changeRecord(
        net().accidentZone(mId),
        [accidentZoneIntervalId](RoadAccidentZone &zone) {
            // itemWithId returns a pointer into the list, which erase takes as its position. An id
            // that is not in this zone removes nothing.
            if (RoadAccidentZone::Interval *interval = itemWithId(zone.intervals, accidentZoneIntervalId))
                zone.intervals.erase(interval);
        },
        [this](const RoadAccidentZone &zone) { return net().updateAccidentZone(zone); });
}

// Replaces the whole interval with the values of `param`, lane numbers included; nothing of the
// old one is merged in. False when the zone or the interval is missing or the network refuses the
// change.
bool NetAccidentZone::updateAccidentZoneInterval(Online::DynaAccidentZoneIntervalParam param)
{
    const RoadAccidentZone *zone = net().accidentZone(mId);
    if (!zone || !itemWithId(zone->intervals, param.id))
        return false;
    // The lambda dereferences the search result without a test and relies on the check above;
    // without that check an unknown id would dereference null.
    return changeRecord(
        zone, [&param](RoadAccidentZone &z) { *itemWithId(z.intervals, param.id) = intervalOf(param); },
        [this](const RoadAccidentZone &z) { return net().updateAccidentZone(z); });
}

QList<IAccidentZoneInterval *> NetAccidentZone::accidentZoneIntervals()
{
    QList<IAccidentZoneInterval *> intervals;
    // The loop binds to a data member of the temporary zone, which keeps the whole copy alive
    // until the loop ends. An accessor returning a reference would not do that.
    for (const RoadAccidentZone::Interval &interval : zone().intervals)
        intervals.append(intervalObject(interval.id));
    return intervals;
}

IAccidentZoneInterval *NetAccidentZone::findAccidentZoneIntervalById(long accidentZoneIntervalId)
{
    const RoadAccidentZone own = zone();
    // Only this zone's list is searched, so the id of another zone's interval gives null.
    return itemWithId(own.intervals, accidentZoneIntervalId) ? intervalObject(accidentZoneIntervalId) : nullptr;
}

IAccidentZoneInterval *NetAccidentZone::findAccidentZoneIntervalByStartTime(long startTime)
{
    for (const RoadAccidentZone::Interval &interval : zone().intervals) {
        // The start must match exactly, and the first match in list order wins. With starts 0, 600
        // and 600, asking for 600 gives the second interval and 599 gives null.
        if (interval.startTime == startTime)
            return intervalObject(interval.id);
    }
    return nullptr;
}

// The object knows only its own id, so the zone that holds the interval is found first and the
// interval is then taken from its list. If either is missing, the answer is all zeros with no lane
// numbers.
RoadAccidentZone::Interval NetAccidentZoneInterval::interval() const
{
    const RoadAccidentZone *zone = net().accidentZoneOfInterval(mId);
    const RoadAccidentZone::Interval *found = zone ? itemWithId(zone->intervals, mId) : nullptr;
    return found ? *found : RoadAccidentZone::Interval{0, 0, 0, 0, 0, 0, 0, {}};
}

long NetAccidentZoneInterval::intervalId()
{
    // Still answers the id after the interval is gone, whereas accidentZoneId() then gives 0.
    return long(mId);
}

long NetAccidentZoneInterval::accidentZoneId()
{
    const RoadAccidentZone *zone = net().accidentZoneOfInterval(mId);
    return zone ? long(zone->id) : 0;
}

long NetAccidentZoneInterval::startTime()
{
    return long(interval().startTime);
}

long NetAccidentZoneInterval::endTime()
{
    return long(interval().endTime);
}

qreal NetAccidentZoneInterval::length(UnitOfMeasure unit)
{
    return InterfaceUnits::length(interval().length, unit);
}

qreal NetAccidentZoneInterval::location(UnitOfMeasure unit)
{
    return InterfaceUnits::length(interval().location, unit);
}

qreal NetAccidentZoneInterval::limitedSpeed(UnitOfMeasure unit)
{
    return InterfaceUnits::speed(interval().speedLimit, unit);
}

qreal NetAccidentZoneInterval::controlLength(UnitOfMeasure unit)
{
    return InterfaceUnits::length(interval().controlLength, unit);
}

QList<int> NetAccidentZoneInterval::laneNumbers()
{
    // One copy supplies both iterators, as in logoIndexs().
    const QVector<int> numbers = interval().laneNumbers;
    return QList<int>(numbers.begin(), numbers.end());
}







long NetLimitedZone::sectionId()
{
    return long(zone().stretch.linkId);
}

QString NetLimitedZone::sectionName()
{
    return linkName(net(), zone().stretch.linkId);
}



long NetLimitedZone::duration()
{
    return long(zone().duration);
}

RoadReconstruction NetReconstruction::reconstruction() const
{
    const RoadReconstruction *found = net().reconstruction(mId);
    // A missing record is answered with a default one, so the getters below need no check of their
    // own.
    return found ? *found : RoadReconstruction{};
}

long NetReconstruction::id()
{
    return long(mId);
}

long NetReconstruction::roadWorkZoneId()
{
    return long(reconstruction().roadWorkZoneId);
}

long NetReconstruction::limitedZoneId()
{
    return long(reconstruction().limitedZoneId);
}

qreal NetReconstruction::passagewayLength(UnitOfMeasure unit)
{
    // Converts the length stored in the record; the free function of the same name calculates one
    // from geometry instead.
    return InterfaceUnits::length(reconstruction().passagewayLength, unit);
}

long NetReconstruction::duration()
{
    return long(reconstruction().duration);
}

int NetReconstruction::borrowedNum()
{
    return reconstruction().borrowedNum;
}

qreal NetReconstruction::passagewayLimitedSpeed(UnitOfMeasure unit)
{
    return InterfaceUnits::speed(reconstruction().passagewaySpeedLimit, unit);
}

qint64 NetReconstruction::createCPUTime()
{
    return reconstruction().createTime;
}

Online::DynaReconstructionParam NetReconstruction::dynaReconstructionParam()
{
    // All fields come from this one copy, so they belong to the same state of the record. The id
    // is the record's too, unlike in id(), which answers mId even when the record is gone.
    const RoadReconstruction r = reconstruction();
    Online::DynaReconstructionParam param;
    param.id = long(r.id);
    param.roadWorkZoneId = long(r.roadWorkZoneId);
    param.beBorrowedLinkId = long(r.borrowedLinkId);
    param.passagewayLength = r.passagewayLength;
    param.passagewayLimitedSpeed = r.passagewaySpeedLimit;
    param.borrowedNum = r.borrowedNum;
    param.R = r.r;
    param.V = r.v;
    param.phih = r.phih;
    param.ih = r.ih;
    param.Da = r.da;
    param.Dn = r.dn;
    param.Dc = r.dc;
    param.limitedZoneId = long(r.limitedZoneId);
    return param;
}

// Adds the three straight parts to the curve that leads from the works' link across to the
// borrowed link. It needs only the parameters, not a stored reconstruction. The inputs are read in
// `unit`, but the result is in metres whatever the unit.
qreal passagewayLength(const RoadNet &net, const Online::DynaReconstructionParam &param, UnitOfMeasure unit)
{
    const RoadWorkZone *works = net.roadWorkZone(param.roadWorkZoneId);
    const RoadLink *worksLink = works ? net.link(works->stretch.linkId) : nullptr;
    const RoadLink *borrowed = net.link(param.beBorrowedLinkId);
    const qreal radius = InterfaceUnits::metres(param.R, unit);
    const qreal straights = InterfaceUnits::metres(param.Da, unit) + InterfaceUnits::metres(param.Dn, unit)
                            + InterfaceUnits::metres(param.Dc, unit);
    // `worksLink` is null whenever `works` is, so this one test covers the use of `works` below.
    // Writing !(radius > 0) also turns away NaN, and a NaN or infinite value in any of the three
    // straights makes their sum fail isfinite.
    if (!worksLink || !borrowed || !(radius > 0) || !std::isfinite(straights))
        return 0;
    const QPointF start = RoadGeometry::pointAt(worksLink->centerLine(), works->stretch.location);
    const QVector<QPointF> line = borrowed->centerLine();
    // The vector from the start of the works to the point at the matching distance on the borrowed
    // link's centre line; its length is the sideways shift.
    const QPointF across = RoadGeometry::pointAt(line, RoadGeometry::distanceAlong(line, start)) - start;
    const qreal shift = std::hypot(across.x(), across.y());
    // Two opposite arcs of equal radius, each turning by an angle a, shift the path by 2 * radius
    // * (1 - cos a), which is solved here for a. Radius 50 and shift 10 give acos(0.9), about
    // 0.451, and so about 45.1 m. Beyond a shift of 100 both arcs are full quarter circles with a
    // straight piece between them: shift 120 gives 157.1 + 20 = 177.1 m. At exactly 100 both
    // formulas give 157.1 m, so the length does not jump.
    const qreal arcs = shift <= 2 * radius ? 2 * radius * std::acos(1 - shift / (2 * radius))
                                           : M_PI * radius + (shift - 2 * radius);
    return straights + arcs;
}

} // namespace TROVA_NET
