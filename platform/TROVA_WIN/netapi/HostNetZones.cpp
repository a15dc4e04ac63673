// The scripts' network interface: reduce-speed areas, road-work, accident
// and limited zones and reconstructions.

#include "HostNetInterface.h"

#include "HostNetLookups.h"
#include "HostNetReach.h"

#include <IAccidentZone.h>
#include <ILimitedZone.h>
#include <IReconstruction.h>
#include <IReduceSpeedArea.h>
#include <IRoadWorkZone.h>
#include <InterfaceUnits.h>
#include <NetControlObjects.h>
#include <NetZones.h>
#include <ReduceSpeedParams.h>
#include <RoadLane.h>
#include <RoadLink.h>
#include <RoadNet.h>
#include <RoadNetInterfaces.h>

#include <QDateTime>

#include <algorithm>
#include <limits>

namespace Units = TROVA_NET::InterfaceUnits;
using HostNetLookups::isHeld;

namespace {

// An accident whose record gives no duration lasts the whole run.
constexpr qint64 kWholeRun = std::numeric_limits<qint32>::max();

// The id a new record asks for: its own when above 0, else the next free one.
qint64 askedId(long id)
{
    // The network reads 0 as no id asked for, so -3 and 0 both ask for the next free id while 7
    // asks for 7. An update must therefore rule out ids of 0 and below before it builds a record
    // with this.
    return std::max<qint64>(id, 0);
}

// Where a zone's record lies: over the lanes from the lowest to the highest
// number its two lists name, or every lane of the link when they name none.
TROVA_NET::RoadZoneStretch stretchOf(const TROVA_NET::RoadNet &net, long roadId, const QList<int> &from,
                                     const QList<int> &to, qreal location, qreal length, UnitOfMeasure unit)
{
    // Road-work, accident and limited zones all get their place from here, so a change to the lane
    // or length rules reaches all three.
    TROVA_NET::RoadZoneStretch stretch;
    stretch.linkId = roadId;
    // Converted first, because the reach check below works on the stored metres and not on the
    // script's own unit.
    stretch.location = Units::metres(location, unit);
    stretch.length = Units::metres(length, unit);
    // A stretch beyond the network's reach is no number, which the network
    // refuses.
    if (!HostNetReach::length("zone", stretch.location) || !HostNetReach::length("zone", stretch.length))
        stretch.length = qQNaN();
    // Both lists are pooled and only their extremes count. From {0} and to {2} give lanes 0 to 2,
    // so lane 1 is covered although neither list names it.
    const QList<int> numbers = from + to;
    if (numbers.isEmpty()) {
        // A link with 3 lanes gives lanes 0 to 2. An unknown link gives 0 to 0 and is not reported
        // here; the record still carries its linkId for the network to judge.
        const TROVA_NET::RoadLink *link = net.link(roadId);
        stretch.laneNumber = 0;
        stretch.toLaneNumber = link ? link->laneCount() - 1 : 0;
    } else {
        // Dereferencing the result needs at least one number, which the isEmpty() branch above
        // ensures.
        stretch.laneNumber = *std::min_element(numbers.begin(), numbers.end());
        stretch.toLaneNumber = *std::max_element(numbers.begin(), numbers.end());
    }
    return stretch;
}

// Wall-clock milliseconds since the epoch, not simulation time. It stamps when road works and
// reconstructions were made.
qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Takes no unit: location and length are copied as the script gives them. Both create and update
// build their record here, so whatever an update must keep from the old area has to be put back by
// the caller.
TROVA_NET::RoadReduceSpeedArea reduceSpeedAreaOf(const Online::DynaReduceSpeedAreaParam &param)
{
    TROVA_NET::RoadReduceSpeedArea area;
    area.id = askedId(param.id);
    area.name = param.name;
    area.linkId = param.roadId;
    area.laneNumber = param.laneNumber;
    area.toLaneNumber = param.toLaneNumber;
    area.location = param.location;
    // A length out of reach becomes NaN instead of failing here, the same marker stretchOf uses,
    // so the decision to refuse stays with the network.
    area.length = HostNetReach::length("reduce-speed area", param.areaLength) ? param.areaLength : qQNaN();
    for (const Online::DynaReduceSpeedIntervalParam &interval : param.mlReduceSpeedIntervalParam)
        area.intervals.append(TROVA_NET::ReduceSpeedParams::interval(interval));
    return area;
}

// Lengths go in as metres and speeds as km/h, whatever unit the script speaks; the start time and
// duration are copied as they stand. An update overwrites createTime afterwards with the one
// already kept.
TROVA_NET::RoadWorkZone roadWorkZoneOf(const TROVA_NET::RoadNet &net, const Online::DynaRoadWorkZoneParam &param,
                                       UnitOfMeasure unit)
{
    TROVA_NET::RoadWorkZone zone;
    zone.id = askedId(param.id);
    zone.name = param.name;
    zone.stretch = stretchOf(net, param.roadId, param.mlFromLaneNumber, param.mlToLaneNumber, param.location,
                             param.length, unit);
    zone.speedLimit = Units::kmh(param.limitSpeed, unit);
    zone.startTime = param.startTime;
    zone.duration = param.duration;
    zone.upCautionLength = Units::metres(param.upCautionLength, unit);
    zone.upTransitionLength = Units::metres(param.upTransitionLength, unit);
    zone.upBufferLength = Units::metres(param.upBufferLength, unit);
    zone.downTransitionLength = Units::metres(param.downTransitionLength, unit);
    zone.downTerminationLength = Units::metres(param.downTerminationLength, unit);
    // Copied element by element through iterators, which works whatever container type the
    // parameter uses.
    zone.logoIndexes = QVector<int>(param.lLogoIndex.begin(), param.lLogoIndex.end());
    // A creation time of 0 or below counts as not given and is replaced by the present moment.
    zone.createTime = param.createCPUTime > 0 ? param.createCPUTime : nowMs();
    return zone;
}

// The record's own time window is the zone's first interval: it closes
// the lanes of the record over its stretch.
TROVA_NET::RoadAccidentZone accidentZoneOf(const TROVA_NET::RoadNet &net, const Online::DynaAccidentZoneParam &param)
{
    // There is no unit parameter for accidents, so the stretch is read as metric and the speed
    // limit and control length are copied unconverted.
    TROVA_NET::RoadAccidentZone zone;
    zone.id = askedId(param.id);
    zone.name = param.name;
    zone.stretch = stretchOf(net, param.roadId, param.mlFromLaneNumber, param.mlToLaneNumber, param.location,
                             param.length, Metric);
    zone.speedLimit = param.limitSpeed;
    zone.controlLength = param.controlLength;
    zone.level = param.level;
    zone.needStayed = param.needStayed;
    zone.needRescue = param.needRescue;
    zone.rescueTime = param.rescueTime;
    zone.waitTimeBeforeRescue = param.waitTimeBeforeRescue;
    // The same place, speed limit and control length are held twice, on the zone and on this
    // interval. A field changed on one side here needs the same change on the other.
    TROVA_NET::RoadAccidentZone::Interval interval;
    interval.startTime = param.startTime;
    // A start of 300 with a duration of 600 ends at 900. With a duration of 0 or below the end is
    // kWholeRun itself, whatever the start is.
    interval.endTime = param.duration > 0 ? param.startTime + param.duration : kWholeRun;
    // Taken from the finished stretch rather than from the parameter, so that the interval has the
    // converted values and also the NaN of a length out of reach.
    interval.location = zone.stretch.location;
    interval.length = zone.stretch.length;
    interval.speedLimit = zone.speedLimit;
    interval.controlLength = zone.controlLength;
    // The interval lists lanes one by one, whereas the stretch holds only a lowest and a highest
    // number; lanesOf turns the one into the other against the network.
    for (const TROVA_NET::RoadLane *lane : TROVA_NET::lanesOf(net, zone.stretch))
        interval.laneNumbers.append(lane->number());
    // The record leaves here with exactly one interval. updateAccidentZone relies on that when it
    // calls first() on the list.
    zone.intervals.append(interval);
    return zone;
}

// Limited zones lie on links only: a road type other than "link" is refused.
bool limitedZoneOf(const TROVA_NET::RoadNet &net, const Online::DynaLimitedZoneParam &param, UnitOfMeasure unit,
                   TROVA_NET::RoadLimitedZone *zone)
{
    // An empty road type passes as a link, and case is ignored, so "Link" passes too. On a refusal
    // the output zone has not been touched.
    if (!param.roadType.isEmpty() && param.roadType.compare(QLatin1String("link"), Qt::CaseInsensitive) != 0)
        return false;
    // From here on nothing fails. A bad stretch is still passed on, marked by its NaN length, and
    // true says only that the road type was acceptable.
    zone->id = askedId(param.id);
    zone->name = param.name;
    zone->stretch = stretchOf(net, param.roadId, param.mlFromLaneNumber, param.mlToLaneNumber, param.location,
                              param.length, unit);
    zone->speedLimit = Units::kmh(param.limitSpeed, unit);
    zone->duration = param.duration;
    return true;
}

// Fills the whole record in either case, and returns false only when the borrowed link is not in
// the network. The creation time is left to the callers, because create stamps a new one and
// update keeps the old one.
bool reconstructionOf(const TROVA_NET::RoadNet &net, const Online::DynaReconstructionParam &param,
                      UnitOfMeasure unit, TROVA_NET::RoadReconstruction *reconstruction)
{
    // May be null when no road works have this id. That does not make the function fail; it only
    // leaves the duration at 0.
    const TROVA_NET::RoadWorkZone *works = net.roadWorkZone(param.roadWorkZoneId);
    reconstruction->id = askedId(param.id);
    reconstruction->roadWorkZoneId = param.roadWorkZoneId;
    reconstruction->limitedZoneId = param.limitedZoneId;
    reconstruction->borrowedLinkId = param.beBorrowedLinkId;
    // A given length is in the script's unit and needs converting, but the worked-out one is
    // already in metres and must not be converted a second time.
    reconstruction->passagewayLength = param.passagewayLength > 0 ? Units::metres(param.passagewayLength, unit)
                                                                  : TROVA_NET::passagewayLength(net, param, unit);
    reconstruction->passagewaySpeedLimit = Units::kmh(param.passagewayLimitedSpeed, unit);
    reconstruction->borrowedNum = param.borrowedNum;
    // Copied, not linked: the reconstruction gets the duration the road works have at this moment,
    // and later changes to them show only when this runs again.
    reconstruction->duration = works ? works->duration : 0;
    reconstruction->r = Units::metres(param.R, unit);
    reconstruction->v = Units::kmh(param.V, unit);
    reconstruction->phih = param.phih;
    reconstruction->ih = param.ih;
    reconstruction->da = Units::metres(param.Da, unit);
    reconstruction->dn = Units::metres(param.Dn, unit);
    reconstruction->dc = Units::metres(param.Dc, unit);
    return net.link(param.beBorrowedLinkId) != nullptr;
}

} // namespace

// Reduce-speed areas

IReduceSpeedArea *HostNetInterface::createReduceSpeedArea(Online::DynaReduceSpeedAreaParam param)
{
    // The other create methods follow the same steps: build the record, let the network add it,
    // and return null without calling changed() if there is no network or it refuses.
    TROVA_NET::RoadNet *net = network();
    const TROVA_NET::RoadReduceSpeedArea *added = net ? net->addReduceSpeedArea(reduceSpeedAreaOf(param)) : nullptr;
    if (!added)
        return nullptr;
    changed();
    // Looked up by the id of the added record, since the parameter's id may have been 0 and the
    // network then chose one.
    return interfaces()->reduceSpeedArea(added->id);
}

void HostNetInterface::removeReduceSpeedArea(IReduceSpeedArea *pIReduceSpeedArea)
{
    // The order of the tests matters: isHeld has to accept the pointer before id() is called on it
    // here, and changed() follows only a removal that the network carried out. The other remove
    // methods work the same way.
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (objects && isHeld(pIReduceSpeedArea, [&](long id) { return objects->reduceSpeedArea(id); })
        && network()->removeReduceSpeedArea(pIReduceSpeedArea->id()))
        changed();
}

// An update that lists no intervals keeps the area's.
bool HostNetInterface::updateReduceSpeedArea(Online::DynaReduceSpeedAreaParam param)
{
    TROVA_NET::RoadNet *net = network();
    // The id must be above 0 and already known. Without that test askedId would turn -1 into 0,
    // which asks for a new record instead of naming an old one.
    const TROVA_NET::RoadReduceSpeedArea *kept = net && param.id > 0 ? net->reduceSpeedArea(param.id) : nullptr;
    if (!kept)
        return false;
    // The new record replaces the old one as a whole, so every field the parameter leaves at its
    // default is written too, apart from the intervals restored below.
    TROVA_NET::RoadReduceSpeedArea area = reduceSpeedAreaOf(param);
    if (area.intervals.isEmpty())
        area.intervals = kept->intervals;
    // A refused update returns before changed(), so a false result comes without a change notice
    // from here.
    if (!net->updateReduceSpeedArea(area))
        return false;
    changed();
    return true;
}

// Reduce-speed areas are reached through interfaces() directly, while road-work, accident and
// limited zones and reconstructions go through control().
QList<IReduceSpeedArea *> HostNetInterface::reduceSpeedAreas()
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.reduceSpeedAreas(); });
}

IReduceSpeedArea *HostNetInterface::findReduceSpeedArea(long id)
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.reduceSpeedArea(id); });
}

// Road-work zones

IRoadWorkZone *HostNetInterface::createRoadWorkZone(Online::DynaRoadWorkZoneParam param, UnitOfMeasure unit)
{
    TROVA_NET::RoadNet *net = network();
    // The network is tested before it is dereferenced, because roadWorkZoneOf needs it to count a
    // link's lanes.
    const TROVA_NET::RoadWorkZone *added = net ? net->addRoadWorkZone(roadWorkZoneOf(*net, param, unit)) : nullptr;
    if (!added)
        return nullptr;
    changed();
    return interfaces()->control().roadWorkZone(added->id);
}

// The zone keeps when it was made and whether a reconstruction borrows
// lanes for it.
bool HostNetInterface::updateRoadWorkZone(Online::DynaRoadWorkZoneParam param, UnitOfMeasure unit)
{
    TROVA_NET::RoadNet *net = network();
    const TROVA_NET::RoadWorkZone *kept = net && param.id > 0 ? net->roadWorkZone(param.id) : nullptr;
    if (!kept)
        return false;
    TROVA_NET::RoadWorkZone zone = roadWorkZoneOf(*net, param, unit);
    // roadWorkZoneOf has just filled this with the parameter's time or the present one, so it must
    // be overwritten after that call.
    zone.createTime = kept->createTime;
    // The parameter-to-record step does not set this flag, so without this line an update would
    // reset it to the record's default.
    zone.borrowed = kept->borrowed;
    if (!net->updateRoadWorkZone(zone))
        return false;
    changed();
    return true;
}

// Refused while a reconstruction names it.
void HostNetInterface::removeRoadWorkZone(IRoadWorkZone *pIRoadWorkZone)
{
    // The method returns nothing, so a removal that the network turns down shows only in that
    // changed() is not called.
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (objects && isHeld(pIRoadWorkZone, [&](long id) { return objects->control().roadWorkZone(id); })
        && network()->removeRoadWorkZone(pIRoadWorkZone->id()))
        changed();
}

QList<IRoadWorkZone *> HostNetInterface::roadWorkZones()
{
    return fromObjects(control(), [&](auto &objects) { return objects.roadWorkZones(); });
}

IRoadWorkZone *HostNetInterface::findRoadWorkZone(long roadWorkZoneId)
{
    return fromObjects(control(), [&](auto &objects) { return objects.roadWorkZone(roadWorkZoneId); });
}

// Accident zones

IAccidentZone *HostNetInterface::createAccidentZone(Online::DynaAccidentZoneParam param)
{
    TROVA_NET::RoadNet *net = network();
    // The new zone starts with the single interval that accidentZoneOf makes from the record's own
    // time window.
    const TROVA_NET::RoadAccidentZone *added = net ? net->addAccidentZone(accidentZoneOf(*net, param)) : nullptr;
    if (!added)
        return nullptr;
    changed();
    return interfaces()->control().accidentZone(added->id);
}

void HostNetInterface::removeAccidentZone(IAccidentZone *pIAccidentZone)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (objects && isHeld(pIAccidentZone, [&](long id) { return objects->control().accidentZone(id); })
        && network()->removeAccidentZone(pIAccidentZone->id()))
        changed();
}

// The record's time window replaces the zone's first interval; the
// intervals added to the zone since stay.
bool HostNetInterface::updateAccidentZone(Online::DynaAccidentZoneParam param)
{
    TROVA_NET::RoadNet *net = network();
    const TROVA_NET::RoadAccidentZone *kept = net && param.id > 0 ? net->accidentZone(param.id) : nullptr;
    if (!kept)
        return false;
    TROVA_NET::RoadAccidentZone zone = accidentZoneOf(*net, param);
    // With kept intervals A, B and C and a new one N, the result is N under A's id, then B and C.
    // Keeping the id lets the first interval remain the same one to whoever knows it by id. A zone
    // that has no intervals left simply takes N as it was built.
    if (!kept->intervals.isEmpty()) {
        zone.intervals.first().id = kept->intervals.first().id;
        zone.intervals += kept->intervals.mid(1);
    }
    if (!net->updateAccidentZone(zone))
        return false;
    changed();
    return true;
}

QList<IAccidentZone *> HostNetInterface::accidentZones()
{
    return fromObjects(control(), [&](auto &objects) { return objects.accidentZones(); });
}

IAccidentZone *HostNetInterface::findAccidentZone(long accidentZoneId)
{
    return fromObjects(control(), [&](auto &objects) { return objects.accidentZone(accidentZoneId); });
}

// Limited zones

ILimitedZone *HostNetInterface::createLimitedZone(Online::DynaLimitedZoneParam param, UnitOfMeasure unit)
{
    TROVA_NET::RoadNet *net = network();
    TROVA_NET::RoadLimitedZone zone;
    // The conversion runs as part of the condition: zone is filled only if there is a network, and
    // it is added only if its road type was accepted.
    const TROVA_NET::RoadLimitedZone *added =
        net && limitedZoneOf(*net, param, unit, &zone) ? net->addLimitedZone(zone) : nullptr;
    if (!added)
        return nullptr;
    changed();
    return interfaces()->control().limitedZone(added->id);
}

bool HostNetInterface::updateLimitedZone(Online::DynaLimitedZoneParam param, UnitOfMeasure unit)
{
    TROVA_NET::RoadNet *net = network();
    TROVA_NET::RoadLimitedZone zone;
    // The tests run left to right and the last one does the work: limitedZoneOf fills zone just
    // before updateLimitedZone uses it. Getting past this condition means the update has been
    // made.
    if (!net || param.id <= 0 || !net->limitedZone(param.id) || !limitedZoneOf(*net, param, unit, &zone)
        || !net->updateLimitedZone(zone))
        return false;
    changed();
    return true;
}

// Refused while a reconstruction names it.
void HostNetInterface::removeLimitedZone(ILimitedZone *pILimitedZone)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (objects && isHeld(pILimitedZone, [&](long id) { return objects->control().limitedZone(id); })
        && network()->removeLimitedZone(pILimitedZone->id()))
        changed();
}

QList<ILimitedZone *> HostNetInterface::limitedZones()
{
    return fromObjects(control(), [&](auto &objects) { return objects.limitedZones(); });
}

ILimitedZone *HostNetInterface::findLimitedZone(long limitedZoneId)
{
    return fromObjects(control(), [&](auto &objects) { return objects.limitedZone(limitedZoneId); });
}

// Reconstructions

// A passageway length of 0 or below is worked out as
// reCalcPassagewayLength does; the duration is the road works'.
IReconstruction *HostNetInterface::createReconstruction(Online::DynaReconstructionParam param, UnitOfMeasure unit)
{
    TROVA_NET::RoadNet *net = network();
    TROVA_NET::RoadReconstruction reconstruction;
    if (!net || !reconstructionOf(*net, param, unit, &reconstruction))
        return nullptr;
    // Set here because reconstructionOf leaves it out; it has to be in the record before the
    // network takes it.
    reconstruction.createTime = nowMs();
    const TROVA_NET::RoadReconstruction *added = net->addReconstruction(reconstruction);
    if (!added)
        return nullptr;
    changed();
    return interfaces()->control().reconstruction(added->id);
}

bool HostNetInterface::updateReconStruction(Online::DynaReconstructionParam param, UnitOfMeasure unit)
{
    TROVA_NET::RoadNet *net = network();
    // Null when there is no network, so the test of kept below also guards the dereference of net.
    const TROVA_NET::RoadReconstruction *kept = net && param.id > 0 ? net->reconstruction(param.id) : nullptr;
    TROVA_NET::RoadReconstruction reconstruction;
    // This also reads the duration from the road works afresh, so an update picks up a duration
    // that changed after the reconstruction was made.
    if (!kept || !reconstructionOf(*net, param, unit, &reconstruction))
        return false;
    // Carries over the original stamp, which the newly built record does not have.
    reconstruction.createTime = kept->createTime;
    if (!net->updateReconstruction(reconstruction))
        return false;
    changed();
    return true;
}

void HostNetInterface::removeReconstruction(IReconstruction *pIReconstruction)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (objects && isHeld(pIReconstruction, [&](long id) { return objects->control().reconstruction(id); })
        && network()->removeReconstruction(pIReconstruction->id()))
        changed();
}

QList<IReconstruction *> HostNetInterface::reconstructions()
{
    return fromObjects(control(), [&](auto &objects) { return objects.reconstructions(); });
}

IReconstruction *HostNetInterface::findReconstruction(long reconstructionId)
{
    return fromObjects(control(), [&](auto &objects) { return objects.reconstruction(reconstructionId); });
}

// Computes only: nothing of the network or the record changes.
qreal HostNetInterface::reCalcPassagewayLength(Online::DynaReconstructionParam param, UnitOfMeasure unit)
{
    const TROVA_NET::RoadNet *net = network();
    // The result is worked out in metres and then turned back into the caller's unit, the reverse
    // of what storing a record does. Without a network it is 0.
    return net ? Units::length(TROVA_NET::passagewayLength(*net, param, unit), unit) : 0;
}
