/*
 * Validates and stores the roadside and traffic-supply records of a road net: bus stations, bus
 * lines, dispatch points, guide arrows and reduce-speed areas. The free functions at the top
 * either list the ids nested inside a record or test a record against the net, writing a
 * translated message to the error string at the first rule it breaks. The add and update methods
 * wrap the matching test in a lambda and pass it to store() with the container, the next-id
 * counter and a flag that is true for add and false for update. Reduce-speed areas are sorted
 * before that call, because their test compares neighbours only. Records depend on one another: a
 * bus line names stations and links, so a station's lane must exist before a line can be tested
 * against it.
 */
#include "RoadNet.h"

#include "RecordStore.h"
#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadValueChecks.h"

#include <QSet>

#include <algorithm>

namespace TROVA_NET {
namespace {

// Passed as a function to store() by addBusLine and updateBusLine, paired with mBusStopIds. The
// line comes by non-const reference because the result holds writable pointers to ids, not copies
// of them.
QVector<qint64 *> stopIds(RoadBusLine &line)
{
    return NestedIds::of(line.stops);
}

QVector<qint64 *> intervalIds(RoadDispatchPoint &point)
{
    return NestedIds::of(point.intervals);
}

QVector<qint64 *> timeIds(RoadDispatchPoint &point)
{
    return NestedIds::of(point.times);
}

QVector<qint64 *> reduceSpeedIntervalIds(RoadReduceSpeedArea &area)
{
    return NestedIds::of(area.intervals);
}

QVector<qint64 *> reduceSpeedVehicleTypeIds(RoadReduceSpeedArea &area)
{
    // Vehicle types sit two levels down, so the lists of the separate intervals are joined into
    // one. That lets store() treat the vehicle types of the whole area as a single group, next to
    // the group of interval ids.
    QVector<qint64 *> ids;
    for (RoadReduceSpeedArea::Interval &interval : area.intervals)
        ids += NestedIds::of(interval.vehicleTypes);
    return ids;
}

// The lane lookup comes first and matters beyond this record: checkBusStops follows a stored
// station to its lane and link without testing the lane for null.
bool checkBusStation(const RoadNet &net, const RoadBusStation &station, QString *error)
{
    if (!net.lane(station.laneId))
        return fail(error,
                    RoadNet::tr("Bus station %1 refers to the unknown lane %2.").arg(station.id).arg(station.laneId));
    const QString subject = RoadNet::tr("Bus station %1").arg(station.id);
    return checkAmount(subject, RoadNet::tr("a distance of %1 m"), station.distance, false, error)
           && checkAmount(subject, RoadNet::tr("a length of %1 m"), station.length, true, error);
}

bool checkPassengerArrivals(const RoadBusLine::Stop &stop, QString *error)
{
    for (const RoadBusLine::PassengerArrival &arrival : stop.passengerArrivals) {
        // The window may start at 0 but must have a positive length: 0 to 900 passes, 900 to 900
        // fails. Windows are tested one at a time, not against each other.
        if (arrival.startTime < 0 || arrival.endTime <= arrival.startTime)
            return fail(error, RoadNet::tr("Bus stop %1: passengers arriving from %2 s to %3 s; the window must start"
                                           " at 0 s or later and end after it starts.")
                                   .arg(stop.id)
                                   .arg(arrival.startTime)
                                   .arg(arrival.endTime));
        if (arrival.passengerCount < 0)
            return fail(error, RoadNet::tr("Bus stop %1: %2 passengers arriving from %3 s to %4 s; the count must not"
                                           " be below 0.")
                                   .arg(stop.id)
                                   .arg(arrival.passengerCount)
                                   .arg(arrival.startTime)
                                   .arg(arrival.endTime));
    }
    return true;
}

bool checkBusStops(const RoadNet &net, const RoadBusLine &line, QString *error)
{
    // Station ids met so far on this line. A set finds a repeat wherever it occurs, not only
    // between neighbouring stops, and leaves the stops in their given order.
    QSet<qint64> stations;
    for (const RoadBusLine::Stop &stop : line.stops) {
        const RoadBusStation *station = net.busStation(stop.stationId);
        // Must precede the link test below, which dereferences the station.
        if (!station)
            return fail(
                error,
                RoadNet::tr("Bus line %1 stops at the unknown bus station %2.").arg(line.id).arg(stop.stationId));
        // A stop names only a station, so the link is found through the station's lane. With
        // linkIds 4 and 7, a station on a lane of link 9 is refused.
        if (!line.linkIds.contains(net.lane(station->laneId)->link()->id()))
            return fail(error, RoadNet::tr("Bus line %1 stops at bus station %2, which lies on none of its links.")
                                   .arg(line.id)
                                   .arg(stop.stationId));
        if (stations.contains(stop.stationId))
            return fail(error,
                        RoadNet::tr("Bus line %1 stops at bus station %2 twice.").arg(line.id).arg(stop.stationId));
        stations.insert(stop.stationId);
        const QString subject = RoadNet::tr("Bus stop %1").arg(stop.id);
        if (!checkAmount(subject, RoadNet::tr("a parking time of %1 s"), stop.parkingTime, false, error)
            || !checkAmount(subject, RoadNet::tr("a boarding time of %1 s a person"), stop.getOnTimePerPerson, false,
                            error)
            || !checkAmount(subject, RoadNet::tr("an alighting time of %1 s a person"), stop.getOutTimePerPerson, false,
                            error))
            return false;
        // Both 0 and 100 are accepted. The range is written as a negated "inside" test, so a value
        // for which both comparisons are false, such as a floating-point NaN, would be refused as
        // well.
        if (!(stop.getOutPercent >= 0 && stop.getOutPercent <= 100))
            return fail(error, RoadNet::tr("Bus stop %1 lets %2 % of the passengers get out; it must be 0 to 100.")
                                   .arg(stop.id)
                                   .arg(stop.getOutPercent));
        if (!checkPassengerArrivals(stop, error))
            return false;
    }
    return true;
}

// Tests run from the route to the plain amounts to the stops. The stops come last because
// checkBusStops measures them against linkIds, which by then are known to name existing links.
bool checkBusLine(const RoadNet &net, const RoadBusLine &line, QString *error)
{
    if (line.linkIds.isEmpty())
        return fail(error, RoadNet::tr("Bus line %1 runs on no link.").arg(line.id));
    for (int i = 0; i < line.linkIds.size(); ++i) {
        if (!net.link(line.linkIds[i]))
            return fail(error,
                        RoadNet::tr("Bus line %1 refers to the unknown link %2.").arg(line.id).arg(line.linkIds[i]));
        // Neighbouring links must be joined in driving direction. For links 4, 7, 9 there must be
        // connectors from 4 to 7 and from 7 to 9; one from 7 to 4 does not count. The first link
        // has no predecessor, so a route of a single link needs no connector.
        if (i > 0 && !net.connectorBetween(line.linkIds[i - 1], line.linkIds[i]))
            return fail(error, RoadNet::tr("Bus line %1 leads nowhere: no connector goes from link %2 to link %3.")
                                   .arg(line.id)
                                   .arg(line.linkIds[i - 1])
                                   .arg(line.linkIds[i]));
    }
    const QString subject = RoadNet::tr("Bus line %1").arg(line.id);
    if (!checkAmount(subject, RoadNet::tr("a dispatch frequency of %1 buses an hour"), line.dispatchFrequency, false,
                     error)
        || !checkAmount(subject, RoadNet::tr("a dispatch start time of %1 s"), line.dispatchStartTime, false, error)
        || !checkAmount(subject, RoadNet::tr("a desired speed of %1 km/h"), line.desiredSpeed, true, error)
        || !checkAmount(subject, RoadNet::tr("%1 passengers on board at the start"), line.passengersAtStart, false,
                        error))
        return false;
    // An end equal to the start is allowed: with a start of 600 s, an end of 600 passes and 599
    // fails.
    if (line.dispatchEndTime < line.dispatchStartTime)
        return fail(error, RoadNet::tr("Bus line %1 stops sending buses at %2 s, before it starts at %3 s.")
                               .arg(line.id)
                               .arg(line.dispatchEndTime)
                               .arg(line.dispatchStartTime));
    return checkBusStops(net, line, error);
}

bool checkDispatchPlace(const RoadNet &net, const RoadDispatchPoint &point, QString *error)
{
    // An id of 0 means "not set". The two sides are equal when both ids are set or neither is, and
    // both cases are refused. Link 5 with connector 0 gives true and false, which differ, so the
    // point goes on to the lookups.
    if ((point.linkId != 0) == (point.laneConnectorId != 0))
        return fail(
            error,
            RoadNet::tr("Dispatch point %1 must lie on a link or on a lane connector, and on one only.").arg(point.id));
    // Exactly one of the two ids is non-zero here, so just one of these two lookups takes effect.
    if (point.linkId && !net.link(point.linkId))
        return fail(error,
                    RoadNet::tr("Dispatch point %1 refers to the unknown link %2.").arg(point.id).arg(point.linkId));
    if (point.laneConnectorId && !net.laneConnector(point.laneConnectorId))
        return fail(error, RoadNet::tr("Dispatch point %1 refers to the unknown lane connector %2.")
                               .arg(point.id)
                               .arg(point.laneConnectorId));
    return true;
}

// The place is tested first because the lane count further down dereferences the link. Intervals
// and times are both tested whatever the mode, so a faulty entry in the list that the mode does
// not name still causes a refusal.
bool checkDispatchPoint(const RoadNet &net, const RoadDispatchPoint &point, QString *error)
{
    if (!checkDispatchPlace(net, point, error))
        return false;
    if (point.mode != RoadDispatchPoint::ByIntervals && point.mode != RoadDispatchPoint::ByTimes)
        return fail(error, RoadNet::tr("Dispatch point %1 has the mode %2; the modes are 0 (by intervals) and 1 (by "
                                       "times).")
                               .arg(point.id)
                               .arg(point.mode));
    // Intervals carry a duration and no start time, so there is no order or overlap to test here.
    for (const RoadDispatchPoint::Interval &interval : point.intervals) {
        if (!net.vehicleComposition(interval.compositionId))
            return fail(error, RoadNet::tr("Dispatch interval %1 refers to the unknown vehicle composition %2.")
                                   .arg(interval.id)
                                   .arg(interval.compositionId));
        const QString subject = RoadNet::tr("Dispatch interval %1").arg(interval.id);
        if (!checkAmount(subject, RoadNet::tr("a duration of %1 s"), interval.duration, true, error)
            || !checkAmount(subject, RoadNet::tr("%1 vehicles"), interval.vehicleCount, false, error))
            return false;
    }
    // A lane connector counts as one lane, so lane 0 is the only valid number there. On a link the
    // lane count sets the limit: three lanes allow 0 to 2. The link cannot be null, as
    // checkDispatchPlace has already looked it up.
    const int lanes = point.linkId ? net.link(point.linkId)->laneCount() : 1;
    for (const RoadDispatchPoint::Time &time : point.times) {
        if (!net.vehicleType(time.vehicleTypeId))
            return fail(error, RoadNet::tr("Dispatch time %1 refers to the unknown vehicle type %2.")
                                   .arg(time.id)
                                   .arg(time.vehicleTypeId));
        if (!checkAmount(RoadNet::tr("Dispatch time %1").arg(time.id), RoadNet::tr("a time of %1 s"), time.time, false,
                         error))
            return false;
        if (time.laneNumber < 0 || time.laneNumber >= lanes)
            return fail(error, RoadNet::tr("Dispatch time %1 sends its vehicle on lane %2; dispatch point %3 has lanes "
                                           "0 to %4.")
                                   .arg(time.id)
                                   .arg(time.laneNumber)
                                   .arg(point.id)
                                   .arg(lanes - 1));
    }
    return true;
}

bool checkGuideArrow(const RoadNet &net, const RoadGuideArrow &arrow, QString *error)
{
    if (!net.lane(arrow.laneId))
        return fail(error,
                    RoadNet::tr("Guide arrow %1 refers to the unknown lane %2.").arg(arrow.id).arg(arrow.laneId));
    // ArrowTypeCount is an exclusive upper bound, which is why the message reports one less as the
    // highest type.
    if (arrow.arrowType < 0 || arrow.arrowType >= RoadGuideArrow::ArrowTypeCount)
        return fail(error, RoadNet::tr("Guide arrow %1 has the arrow type %2; the types are 0 to %3.")
                               .arg(arrow.id)
                               .arg(arrow.arrowType)
                               .arg(RoadGuideArrow::ArrowTypeCount - 1));
    const QString subject = RoadNet::tr("Guide arrow %1").arg(arrow.id);
    return checkAmount(subject, RoadNet::tr("a length of %1 m"), arrow.length, true, error)
           && checkAmount(subject, RoadNet::tr("a distance of %1 m to the lane's end"), arrow.distToTerminal, false,
                          error);
}

// Expects the interval's vehicle types to be sorted by type id, as sortReduceSpeedArea leaves
// them. The test for repeated types depends on it.
bool checkReduceSpeedInterval(const RoadNet &net, const RoadReduceSpeedArea::Interval &interval, QString *error)
{
    if (interval.startTime < 0 || interval.endTime <= interval.startTime)
        return fail(error, RoadNet::tr("Reduce-speed interval %1 runs from %2 s to %3 s; it must start at 0 s or "
                                       "later and end after it starts.")
                               .arg(interval.id)
                               .arg(interval.startTime)
                               .arg(interval.endTime));
    for (int i = 0; i < interval.vehicleTypes.size(); ++i) {
        const RoadReduceSpeedArea::VehicleType &type = interval.vehicleTypes[i];
        if (!net.vehicleType(type.vehicleTypeId))
            return fail(error, RoadNet::tr("Reduce-speed interval %1 refers to the unknown vehicle type %2.")
                                   .arg(interval.id)
                                   .arg(type.vehicleTypeId));
        // Sorting puts equal type ids side by side, so looking one entry back is enough. Types
        // given as 3, 1, 3 arrive as 1, 3, 3 and the repeat is found at i = 2. Unsorted, it would
        // slip through.
        if (i > 0 && interval.vehicleTypes[i - 1].vehicleTypeId == type.vehicleTypeId)
            return fail(error, RoadNet::tr("Reduce-speed interval %1 names vehicle type %2 twice.")
                                   .arg(interval.id)
                                   .arg(type.vehicleTypeId));
        const QString subject = RoadNet::tr("Reduce-speed vehicle type %1").arg(type.id);
        if (!checkAmount(subject, RoadNet::tr("an average speed of %1 km/h"), type.averageSpeed, true, error)
            || !checkAmount(subject, RoadNet::tr("a speed deviation of %1 km/h"), type.speedDeviation, false, error))
            return false;
    }
    return true;
}

// Expects the intervals in order of start time, as sortReduceSpeedArea leaves them. The link
// pointer is kept because the lane range is tested against that link's lane count.
bool checkReduceSpeedArea(const RoadNet &net, const RoadReduceSpeedArea &area, QString *error)
{
    const RoadLink *link = net.link(area.linkId);
    if (!link)
        return fail(error,
                    RoadNet::tr("Reduce-speed area %1 refers to the unknown link %2.").arg(area.id).arg(area.linkId));
    // Both lane numbers are inclusive and count from 0. On a link with three lanes, 0 to 2 covers
    // the full width and 1 to 1 a single lane, while 2 to 1 and 2 to 3 are refused. Together the
    // three conditions keep both ends within the link.
    if (area.laneNumber < 0 || area.toLaneNumber < area.laneNumber || area.toLaneNumber >= link->laneCount())
        return fail(error, RoadNet::tr("Reduce-speed area %1 covers lanes %2 to %3; link %4 has lanes 0 to %5.")
                               .arg(area.id)
                               .arg(area.laneNumber)
                               .arg(area.toLaneNumber)
                               .arg(area.linkId)
                               .arg(link->laneCount() - 1));
    const QString subject = RoadNet::tr("Reduce-speed area %1").arg(area.id);
    if (!checkAmount(subject, RoadNet::tr("a location of %1 m"), area.location, false, error)
        || !checkAmount(subject, RoadNet::tr("a length of %1 m"), area.length, true, error))
        return false;
    for (int i = 0; i < area.intervals.size(); ++i) {
        if (!checkReduceSpeedInterval(net, area.intervals[i], error))
            return false;
        // Intervals may touch but not overlap: 0 to 600 followed by 600 to 900 passes, 0 to 600
        // followed by 500 to 900 fails. Comparing neighbours is enough because the list is sorted
        // by start and checkReduceSpeedInterval has already made sure that this interval ends
        // after it starts.
        if (i > 0 && area.intervals[i - 1].endTime > area.intervals[i].startTime)
            return fail(error, RoadNet::tr("Reduce-speed intervals %1 and %2 of area %3 overlap.")
                                   .arg(area.intervals[i - 1].id)
                                   .arg(area.intervals[i].id)
                                   .arg(area.id));
    }
    return true;
}

// Intervals by start time, the vehicle types of each by type.
void sortReduceSpeedArea(RoadReduceSpeedArea &area)
{
    // Stable, so intervals with the same start keep the caller's order. Such a pair is still
    // refused later, since the first one ends after the shared start, and the message then names
    // the two in that order.
    std::stable_sort(area.intervals.begin(), area.intervals.end(),
                     [](const auto &a, const auto &b) { return a.startTime < b.startTime; });
    for (RoadReduceSpeedArea::Interval &interval : area.intervals)
        std::stable_sort(interval.vehicleTypes.begin(), interval.vehicleTypes.end(),
                         [](const auto &a, const auto &b) { return a.vehicleTypeId < b.vehicleTypeId; });
}

} // namespace

// Searches the connectors leaving the first link, so direction matters and swapping the arguments
// can change the answer. Returns null when the first link is unknown or no connector leads to the
// second; an unknown second link simply matches nothing. If several connectors join the pair, the
// first in the list is returned.
RoadConnector *RoadNet::connectorBetween(qint64 fromLinkId, qint64 toLinkId) const
{
    const RoadLink *from = link(fromLinkId);
    if (!from)
        return nullptr;
    for (RoadConnector *connector : from->toConnectors()) {
        if (connector->toLink()->id() == toLinkId)
            return connector;
    }
    return nullptr;
}

// The empty braces stand where other records list their nested ids; a station has none.
const RoadBusStation *RoadNet::addBusStation(const RoadBusStation &station, QString *error)
{
    const auto check = [this](const RoadBusStation &s, QString *e) { return checkBusStation(*this, s, e); };
    return store(mBusStations, mNextBusStationId, station, true, tr("bus station"), {}, check, error);
}

const RoadBusStation *RoadNet::updateBusStation(const RoadBusStation &station, QString *error)
{
    // The lines that stop there must still pass it.
    const auto check = [this](const RoadBusStation &s, QString *e) {
        // Must pass first: the next step dereferences the lane, and this test has just shown that
        // it exists.
        if (!checkBusStation(*this, s, e))
            return false;
        const qint64 linkId = lane(s.laneId)->link()->id();
        // Moving a station to another lane can break lines that were valid when stored, so they
        // are searched for stops at this station. If station 5 moves from link 4 to link 9, a line
        // over links 4 and 7 that stops there blocks the update. Lines without a stop at this
        // station are ignored.
        for (const auto &entry : mBusLines) {
            const RoadBusLine &line = entry.second;
            const bool stops = std::any_of(line.stops.begin(), line.stops.end(),
                                           [&](const RoadBusLine::Stop &stop) { return stop.stationId == s.id; });
            if (stops && !line.linkIds.contains(linkId))
                return fail(
                    e,
                    tr("Bus line %1 stops at bus station %2, which lies on none of its links.").arg(line.id).arg(s.id));
        }
        return true;
    };
    return store(mBusStations, mNextBusStationId, station, false, tr("bus station"), {}, check, error);
}

// The line is taken by value so that it can be moved into the store. The braced entry ties
// together the set of stop ids, the noun for a stop and the function that lists the stop ids of a
// line.
const RoadBusLine *RoadNet::addBusLine(RoadBusLine line, QString *error)
{
    const auto check = [this](const RoadBusLine &l, QString *e) { return checkBusLine(*this, l, e); };
    return store(mBusLines, mNextBusLineId, std::move(line), true, tr("bus line"),
                 {{&mBusStopIds, tr("bus stop"), stopIds}}, check, error);
}

const RoadBusLine *RoadNet::updateBusLine(RoadBusLine line, QString *error)
{
    // An update goes through the same full test as an add, so a changed route is measured against
    // the stops again. The lambda receives the line as an argument and captures only this, so
    // moving the parameter below does not affect it.
    const auto check = [this](const RoadBusLine &l, QString *e) { return checkBusLine(*this, l, e); };
    return store(mBusLines, mNextBusLineId, std::move(line), false, tr("bus line"),
                 {{&mBusStopIds, tr("bus stop"), stopIds}}, check, error);
}

// Intervals and times are separate groups, each with its own id set and noun, so an interval id is
// not looked up among the time ids.
const RoadDispatchPoint *RoadNet::addDispatchPoint(RoadDispatchPoint point, QString *error)
{
    const auto check = [this](const RoadDispatchPoint &p, QString *e) { return checkDispatchPoint(*this, p, e); };
    return store(mDispatchPoints, mNextDispatchPointId, std::move(point), true, tr("dispatch point"),
                 {{&mDispatchIntervalIds, tr("dispatch interval"), intervalIds},
                  {&mDispatchTimeIds, tr("dispatch time"), timeIds}},
                 check, error);
}

const RoadDispatchPoint *RoadNet::updateDispatchPoint(RoadDispatchPoint point, QString *error)
{
    const auto check = [this](const RoadDispatchPoint &p, QString *e) { return checkDispatchPoint(*this, p, e); };
    return store(mDispatchPoints, mNextDispatchPointId, std::move(point), false, tr("dispatch point"),
                 {{&mDispatchIntervalIds, tr("dispatch interval"), intervalIds},
                  {&mDispatchTimeIds, tr("dispatch time"), timeIds}},
                 check, error);
}

// A guide arrow refers to a lane and holds no nested records, hence the empty braces.
const RoadGuideArrow *RoadNet::addGuideArrow(const RoadGuideArrow &arrow, QString *error)
{
    const auto check = [this](const RoadGuideArrow &a, QString *e) { return checkGuideArrow(*this, a, e); };
    return store(mGuideArrows, mNextGuideArrowId, arrow, true, tr("guide arrow"), {}, check, error);
}

const RoadReduceSpeedArea *RoadNet::addReduceSpeedArea(RoadReduceSpeedArea area, QString *error)
{
    // Must run before store(), whose check sees only neighbouring entries. The parameter is a
    // copy, so the caller's own area keeps its order, and the stored one may list its intervals
    // differently.
    sortReduceSpeedArea(area);
    const auto check = [this](const RoadReduceSpeedArea &a, QString *e) { return checkReduceSpeedArea(*this, a, e); };
    return store(mReduceSpeedAreas, mNextReduceSpeedAreaId, std::move(area), true, tr("reduce-speed area"),
                 {{&mReduceSpeedIntervalIds, tr("reduce-speed interval"), reduceSpeedIntervalIds},
                  {&mReduceSpeedVehicleTypeIds, tr("reduce-speed vehicle type"), reduceSpeedVehicleTypeIds}},
                 check, error);
}

const RoadReduceSpeedArea *RoadNet::updateReduceSpeedArea(RoadReduceSpeedArea area, QString *error)
{
    // Sorted again because an edited area may come back with intervals or vehicle types in a new
    // order; the overlap and repeat tests would otherwise miss entries that are not adjacent.
    sortReduceSpeedArea(area);
    const auto check = [this](const RoadReduceSpeedArea &a, QString *e) { return checkReduceSpeedArea(*this, a, e); };
    return store(mReduceSpeedAreas, mNextReduceSpeedAreaId, std::move(area), false, tr("reduce-speed area"),
                 {{&mReduceSpeedIntervalIds, tr("reduce-speed interval"), reduceSpeedIntervalIds},
                  {&mReduceSpeedVehicleTypeIds, tr("reduce-speed vehicle type"), reduceSpeedVehicleTypeIds}},
                 check, error);
}

// Returned by value, so editing the result leaves the net as it is; a change takes effect through
// updateBusStation. The list getters below work the same way.
QVector<RoadBusStation> RoadNet::busStations() const
{
    return values(mBusStations);
}

QVector<RoadBusLine> RoadNet::busLines() const
{
    return values(mBusLines);
}

QVector<RoadDispatchPoint> RoadNet::dispatchPoints() const
{
    return values(mDispatchPoints);
}

QVector<RoadGuideArrow> RoadNet::guideArrows() const
{
    return values(mGuideArrows);
}

QVector<RoadReduceSpeedArea> RoadNet::reduceSpeedAreas() const
{
    return values(mReduceSpeedAreas);
}

// An id can be unknown, so the result has to be tested for null before use, as checkBusStops does.
// The record is const: changes go through the update method, where the checks run.
const RoadBusStation *RoadNet::busStation(qint64 id) const
{
    return find(mBusStations, id);
}

const RoadBusLine *RoadNet::busLine(qint64 id) const
{
    return find(mBusLines, id);
}

const RoadDispatchPoint *RoadNet::dispatchPoint(qint64 id) const
{
    return find(mDispatchPoints, id);
}

const RoadGuideArrow *RoadNet::guideArrow(qint64 id) const
{
    return find(mGuideArrows, id);
}

// Reading an area this way gives the sorted form that the add and update methods pass to the
// store, so a position in its interval list may differ from the one the caller supplied. Match
// intervals by id rather than by index.
const RoadReduceSpeedArea *RoadNet::reduceSpeedArea(qint64 id) const
{
    return find(mReduceSpeedAreas, id);
}

} // namespace TROVA_NET
