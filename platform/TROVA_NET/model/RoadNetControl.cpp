/*
 * Keeps the network's control records: signal controllers and plans, detectors, road-work,
 * accident and limited zones, and reconstructions. Adding and updating go through store(), which
 * is given the record map, its id counter and a check function that judges the record against the
 * network. The checks build on each other: places and stretches must lie on existing roads, and
 * reconstructions must name existing zones. So roads come before zones and zones before
 * reconstructions, and removal runs the other way. Signal plans go their own way, because their
 * phases are also indexed in mSignalPhasePlans.
 */
#include "RoadNet.h"

#include "RecordStore.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadValueChecks.h"

#include <algorithm>
#include <cmath>

namespace TROVA_NET {
namespace {

// Gives pointers to the id fields inside the zone, not copies, so they are good only while
// zone.intervals is neither resized nor destroyed. Adding, updating and removing accident zones
// all pass this function along with mAccidentIntervalIds.
QVector<qint64 *> accidentIntervalIds(RoadAccidentZone &zone)
{
    return NestedIds::of(zone.intervals);
}

// Shared by point and travel-time detectors. A window from 0 to 300 s passes, one from 300 to 300
// s does not, and the aggregation interval must be above 0.
bool checkTimes(const QString &subject, const RoadDetectorTimes &times, QString *error)
{
    if (times.fromTime < 0 || times.toTime <= times.fromTime)
        return fail(error, RoadNet::tr("%1 measures from %2 s to %3 s; it must start at 0 s or later and end after "
                                       "it starts.")
                               .arg(subject)
                               .arg(times.fromTime)
                               .arg(times.toTime));
    if (times.aggregateInterval <= 0)
        return fail(error, RoadNet::tr("%1 aggregates over %2 s; it must aggregate over more than 0 s.")
                               .arg(subject)
                               .arg(times.aggregateInterval));
    return true;
}

// The length of the lane, link or lane connector a place names, or -1 when
// it names none of the kinds allowed or not exactly one.
qreal placeLength(const RoadNet &net, const RoadDetectorPlace &place, bool onLanes)
{
    // Each comparison counts as 0 or 1, so the sum is the number of ids that are set. A place that
    // names both a lane and a link gives 2 and is refused, as is an empty place with 0.
    const int named = (place.laneId != 0) + (place.linkId != 0) + (place.laneConnectorId != 0);
    // With onLanes a link is the forbidden kind, without it a lane is; a lane connector is allowed
    // either way.
    if (named != 1 || (onLanes ? place.linkId != 0 : place.laneId != 0))
        return -1;
    // Just one id is set at this point, so at most one of the three lookups takes place. An id the
    // network does not know yields null and falls through to the -1 at the end.
    if (const RoadLane *lane = place.laneId ? net.lane(place.laneId) : nullptr)
        return lane->length();
    if (const RoadLink *link = place.linkId ? net.link(place.linkId) : nullptr)
        return link->length();
    if (const RoadLaneConnector *connector = place.laneConnectorId ? net.laneConnector(place.laneConnectorId) : nullptr)
        return connector->length();
    return -1;
}

bool checkPlace(const RoadNet &net, const QString &subject, const RoadDetectorPlace &place, bool onLanes,
                QString *error)
{
    const qreal length = placeLength(net, place, onLanes);
    // One message covers every reason for -1: nothing named, several things named, the wrong kind
    // or an unknown id. A real length is not negative, so the two cannot be mixed up.
    if (length < 0)
        return fail(
            error,
            onLanes
                ? RoadNet::tr("%1 must stand on one lane or lane connector of the network.").arg(subject)
                : RoadNet::tr("%1 must stand across one link or on one lane connector of the network.").arg(subject));
    // Both ends of the road count as on it: on a lane of 80 m, 0 and 80 pass and 80.5 fails.
    if (!(isUsableAmount(place.distance) && place.distance <= length))
        return fail(error, RoadNet::tr("%1 stands %2 m along a road of %3 m; it must stand on it.")
                               .arg(subject)
                               .arg(place.distance)
                               .arg(length, 0, 'f', 1));
    return true;
}

// Serves collectors and queue counters, which share one record type; `kind` is the translated word
// that starts the message, as in "Collector 4". Both must stand on a lane or a lane connector.
bool checkPointDetector(const RoadNet &net, const QString &kind, const RoadPointDetector &detector, QString *error)
{
    const QString subject = QStringLiteral("%1 %2").arg(kind).arg(detector.id);
    return checkPlace(net, subject, detector.place, true, error) && checkTimes(subject, detector.times, error);
}

// Both ends pass onLanes as false, so each stands across a link or on a lane connector. The two
// places are checked separately and not against each other, and the time window comes last.
bool checkTravelDetector(const RoadNet &net, const RoadTravelDetector &detector, QString *error)
{
    const QString subject = RoadNet::tr("Travel-time detector %1").arg(detector.id);
    return checkPlace(net, RoadNet::tr("The start of %1").arg(subject), detector.start, false, error)
           && checkPlace(net, RoadNet::tr("The end of %1").arg(subject), detector.end, false, error)
           && checkTimes(subject, detector.times, error);
}

// Lane numbers count from 0: a link with 3 lanes has the numbers 0, 1 and 2, and 3 is refused.
bool checkLaneNumber(const QString &subject, const RoadLink &link, int number, QString *error)
{
    if (number >= 0 && number < link.laneCount())
        return true;
    return fail(
        error,
        RoadNet::tr("%1 covers lane number %2, which link %3 does not have.").arg(subject).arg(number).arg(link.id()));
}

// The link is looked up first because the lane numbers and the location are measured against it.
// Callers may rely on the link existing once this returns true, as checkAccidentZone() does.
bool checkStretch(const RoadNet &net, const QString &subject, const RoadZoneStretch &stretch, QString *error)
{
    const RoadLink *link = net.link(stretch.linkId);
    if (!link)
        return fail(error, RoadNet::tr("%1 refers to the unknown link %2.").arg(subject).arg(stretch.linkId));
    if (!checkLaneNumber(subject, *link, stretch.laneNumber, error)
        || !checkLaneNumber(subject, *link, stretch.toLaneNumber, error))
        return false;
    // Equal numbers mean a single lane. With both ends on the link and in order, each number
    // between them is on the link as well, so the ones in between need no test.
    if (stretch.toLaneNumber < stretch.laneNumber)
        return fail(error, RoadNet::tr("%1 covers the lanes from number %2 to number %3; the second must not be "
                                       "below the first.")
                               .arg(subject)
                               .arg(stretch.laneNumber)
                               .arg(stretch.toLaneNumber));
    if (!checkAmount(subject, RoadNet::tr("a location of %1 m"), stretch.location, false, error)
        || !checkAmount(subject, RoadNet::tr("a length of %1 m"), stretch.length, true, error))
        return false;
    // Only the start is held against the link's length: on a link of 100 m, a location of 100
    // passes and 100.5 is refused, whatever the length of the stretch.
    if (stretch.location > link->length())
        return fail(error, RoadNet::tr("%1 lies %2 m along link %3, which is only %4 m long.")
                               .arg(subject)
                               .arg(stretch.location)
                               .arg(link->id())
                               .arg(link->length(), 0, 'f', 1));
    return true;
}

// A duration of 0 is allowed. Records without a start time of their own pass 0 as `start`, so that
// only their duration can fail.
bool checkWhen(const QString &subject, qint64 start, qint64 duration, QString *error)
{
    if (start >= 0 && duration >= 0)
        return true;
    return fail(
        error,
        RoadNet::tr("%1 starts at %2 s and lasts %3 s; neither may be below 0.").arg(subject).arg(start).arg(duration));
}

bool checkRoadWorkZone(const RoadNet &net, const RoadWorkZone &zone, QString *error)
{
    const QString subject = RoadNet::tr("Road-work zone %1").arg(zone.id);
    if (!checkStretch(net, subject, zone.stretch, error)
        || !checkAmount(subject, RoadNet::tr("a speed limit of %1 km/h"), zone.speedLimit, true, error)
        || !checkWhen(subject, zone.startTime, zone.duration, error))
        return false;
    // The five lengths share one wording, so the message gives the bad value but not which area it
    // belongs to. Each may be 0, which stands for an area that is left out.
    for (qreal length : {zone.upCautionLength, zone.upTransitionLength, zone.upBufferLength, zone.downTransitionLength,
                         zone.downTerminationLength}) {
        if (!checkAmount(subject, RoadNet::tr("an area of %1 m"), length, false, error))
            return false;
    }
    return true;
}

// The link is that of the whole zone, as an interval has none of its own. The lane numbers must
// already be sorted; sortAccidentZone() sees to that before the zone is stored.
bool checkAccidentInterval(const RoadLink &link, const RoadAccidentZone::Interval &interval, QString *error)
{
    const QString subject = RoadNet::tr("Accident-zone interval %1").arg(interval.id);
    if (interval.startTime < 0 || interval.endTime <= interval.startTime)
        return fail(error, RoadNet::tr("%1 runs from %2 s to %3 s; it must start at 0 s or later and end after it "
                                       "starts.")
                               .arg(subject)
                               .arg(interval.startTime)
                               .arg(interval.endTime));
    // Only the location and the length are read from this stretch; the two zeros for the lane
    // numbers play no part, as the interval lists its lanes itself.
    RoadZoneStretch stretch{link.id(), 0, 0, interval.location, interval.length};
    for (int number : interval.laneNumbers) {
        if (!checkLaneNumber(subject, link, number, error))
            return false;
    }
    // adjacent_find sees only neighbours, so it finds every repeat only in a sorted list: 2, 0, 2
    // shows none, but sorted to 0, 2, 2 it does. An empty list passes.
    if (std::adjacent_find(interval.laneNumbers.begin(), interval.laneNumbers.end()) != interval.laneNumbers.end())
        return fail(error, RoadNet::tr("%1 names a lane number twice.").arg(subject));
    return checkAmount(subject, RoadNet::tr("a location of %1 m"), stretch.location, false, error)
           && checkAmount(subject, RoadNet::tr("a length of %1 m"), stretch.length, true, error)
           && checkAmount(subject, RoadNet::tr("a speed limit of %1 km/h"), interval.speedLimit, true, error)
           && checkAmount(subject, RoadNet::tr("a control length of %1 m"), interval.controlLength, false, error);
}

// Expects the intervals in order of start time and their lane numbers sorted, so
// sortAccidentZone() has to run first.
bool checkAccidentZone(const RoadNet &net, const RoadAccidentZone &zone, QString *error)
{
    const QString subject = RoadNet::tr("Accident zone %1").arg(zone.id);
    if (!checkStretch(net, subject, zone.stretch, error)
        || !checkAmount(subject, RoadNet::tr("a speed limit of %1 km/h"), zone.speedLimit, true, error)
        || !checkAmount(subject, RoadNet::tr("a control length of %1 m"), zone.controlLength, false, error))
        return false;
    // The pointer is not null here, because checkStretch() has just refused an unknown link.
    // Moving this line above that check would break it.
    const RoadLink &link = *net.link(zone.stretch.linkId);
    for (int i = 0; i < zone.intervals.size(); ++i) {
        if (!checkAccidentInterval(link, zone.intervals[i], error))
            return false;
        // Comparing neighbours is enough: the intervals are sorted by start and each one ends
        // after it starts. 0 to 60 followed by 60 to 120 passes, while 0 to 60 followed by 50 to
        // 90 is refused.
        if (i > 0 && zone.intervals[i].startTime < zone.intervals[i - 1].endTime)
            return fail(error, RoadNet::tr("Accident-zone intervals %1 and %2 overlap.")
                                   .arg(zone.intervals[i - 1].id)
                                   .arg(zone.intervals[i].id));
    }
    return true;
}

// Brings a zone into the order that checkAccidentZone() and checkAccidentInterval() depend on, and
// in which it is stored. Intervals with the same start keep the caller's order, so the message
// about their overlap names them in that order.
void sortAccidentZone(RoadAccidentZone &zone)
{
    std::stable_sort(zone.intervals.begin(), zone.intervals.end(),
                     [](const auto &a, const auto &b) { return a.startTime < b.startTime; });
    for (RoadAccidentZone::Interval &interval : zone.intervals)
        std::sort(interval.laneNumbers.begin(), interval.laneNumbers.end());
}

// A limited zone has a duration but no start time, hence the 0 for checkWhen(). Its speed limit is
// checked after the stretch, so an unknown link is reported first.
bool checkLimitedZone(const RoadNet &net, const RoadLimitedZone &zone, QString *error)
{
    const QString subject = RoadNet::tr("Limited zone %1").arg(zone.id);
    return checkStretch(net, subject, zone.stretch, error)
           && checkAmount(subject, RoadNet::tr("a speed limit of %1 km/h"), zone.speedLimit, true, error)
           && checkWhen(subject, 0, zone.duration, error);
}

// Both zones must be in the network already, so they have to be added before the reconstruction
// that names them.
bool checkReconstruction(const RoadNet &net, const RoadReconstruction &reconstruction, QString *error)
{
    const QString subject = RoadNet::tr("Reconstruction %1").arg(reconstruction.id);
    if (!net.roadWorkZone(reconstruction.roadWorkZoneId))
        return fail(
            error,
            RoadNet::tr("%1 refers to the unknown road-work zone %2.").arg(subject).arg(reconstruction.roadWorkZoneId));
    if (!net.limitedZone(reconstruction.limitedZoneId))
        return fail(
            error,
            RoadNet::tr("%1 refers to the unknown limited zone %2.").arg(subject).arg(reconstruction.limitedZoneId));
    // A borrowed link is optional: 0 means none and skips the lookup, while any other id must be
    // known.
    if (reconstruction.borrowedLinkId && !net.link(reconstruction.borrowedLinkId))
        return fail(error,
                    RoadNet::tr("%1 refers to the unknown link %2.").arg(subject).arg(reconstruction.borrowedLinkId));
    if (reconstruction.borrowedNum < 0)
        return fail(error, RoadNet::tr("%1 borrows %2 lanes; it cannot borrow fewer than none.")
                               .arg(subject)
                               .arg(reconstruction.borrowedNum));
    // These values need only be finite; unlike the lengths and speeds below they may be 0 or
    // negative.
    for (qreal value : {reconstruction.r, reconstruction.v, reconstruction.phih, reconstruction.ih, reconstruction.da,
                        reconstruction.dn, reconstruction.dc}) {
        if (!std::isfinite(value))
            return fail(error, RoadNet::tr("%1 has a geometry value that is not a finite number.").arg(subject));
    }
    return checkAmount(subject, RoadNet::tr("a passageway of %1 m"), reconstruction.passagewayLength, false, error)
           && checkAmount(subject, RoadNet::tr("a passageway speed limit of %1 km/h"),
                          reconstruction.passagewaySpeedLimit, true, error)
           && checkWhen(subject, 0, reconstruction.duration, error);
}

// Whether a reconstruction names the zone; `of` gives a reconstruction's
// zone of that kind.
template<typename Of>
bool named(const std::map<qint64, RoadReconstruction> &reconstructions, qint64 zoneId, Of of)
{
    // Goes through the reconstructions until one matches, so the cost grows with their number. It
    // guards the removal of road-work and limited zones, each with its own `of`.
    return std::any_of(reconstructions.begin(), reconstructions.end(),
                       [&](const auto &entry) { return of(entry.second) == zoneId; });
}

} // namespace

// The add methods pass true to store() and the update methods false; otherwise the two calls are
// alike. Controllers have no values to judge, so their check accepts everything, and the empty
// list says that they hold no nested ids.
const RoadSignalController *RoadNet::addSignalController(const RoadSignalController &controller, QString *error)
{
    return store(
        mSignalControllers, mNextSignalControllerId, controller, true, tr("signal controller"), {},
        [](const RoadSignalController &, QString *) { return true; }, error);
}

// Plans refer to a controller by its id, so changing the controller's other values leaves them
// attached.
const RoadSignalController *RoadNet::updateSignalController(const RoadSignalController &controller, QString *error)
{
    return store(
        mSignalControllers, mNextSignalControllerId, controller, false, tr("signal controller"), {},
        [](const RoadSignalController &, QString *) { return true; }, error);
}

// Removing a controller does not remove its plans. They stay in the network with controller id 0,
// in contrast to zones, whose removal is refused while a reconstruction names them.
bool RoadNet::removeSignalController(qint64 id)
{
    // When nothing was removed the plans are left alone, so a call with an unknown id, 0 included,
    // has no effect.
    if (!removeRecord(mSignalControllers, id))
        return false;
    for (auto &entry : mSignalPlans) {
        if (entry.second.controllerId == id)
            entry.second.controllerId = 0;
    }
    return true;
}

// Returns the records by value, so changing the list does not change the network; the update
// methods do that. The other list getters in this part work the same way.
QVector<RoadSignalController> RoadNet::signalControllers() const
{
    return values(mSignalControllers);
}

// Callers must test the result for null, as checkReconstruction() does with the zone getters to
// detect an unknown id. The pointer is to const, so changes go through the update method.
const RoadSignalController *RoadNet::signalController(qint64 id) const
{
    return find(mSignalControllers, id);
}

// The plan goes and comes back by the add rules; when they or the values
// refuse it, the old one comes back as it was.
const RoadSignalPlan *RoadNet::updateSignalPlan(RoadSignalPlan plan, QString *error)
{
    const RoadSignalPlan *old = signalPlan(plan.id);
    if (!old)
        return refuse(error, tr("There is no signal plan %1.").arg(plan.id));
    // A copy is needed because `old` points at the stored plan, which the removal below destroys.
    const RoadSignalPlan kept = *old;
    // Adding a plan can move this counter on, so its value is kept to be put back after a refusal.
    const qint64 nextPhaseId = mNextSignalPhaseId;
    // This also takes the old phase ids out of mSignalPhasePlans, so a phase that keeps its id in
    // the new plan does not collide with itself. From here on, pointers to the stored plan taken
    // earlier no longer hold, even when the update is refused.
    removeSignalPlan(plan.id);
    const RoadSignalPlan *added = addSignalPlan(plan, error);
    // The values are checked only after the plan has gone in, so a plan can be added and still be
    // refused.
    if (added && checkSignalPlan(*added, error))
        return added;
    // Here the plan went in but its values failed; it has to leave first, since the old plan
    // returns under the same id.
    if (added)
        removeSignalPlan(plan.id);
    mNextSignalPhaseId = nextPhaseId;
    // Called without `error`, so the message that explains the refusal stays as it is.
    addSignalPlan(kept);
    return nullptr;
}

// Unknown ids return false and change nothing. updateSignalPlan() also uses this, both to take the
// old plan out and to undo a new one.
bool RoadNet::removeSignalPlan(qint64 id)
{
    const RoadSignalPlan *plan = signalPlan(id);
    if (!plan)
        return false;
    // The index must be cleared before the erase, because `plan` points into the map and its
    // phases are gone afterwards. Entries left behind would make RoadNet::check() take a removed
    // phase for an existing one.
    for (const RoadSignalPlan::Phase &phase : plan->phases)
        mSignalPhasePlans.remove(phase.id);
    mSignalPlans.erase(id);
    return true;
}

// The lambda brings the network into the check, as a collector can only be judged against the
// lanes and lane connectors it may stand on. store() receives it together with the caller's
// `error`.
const RoadPointDetector *RoadNet::addCollector(const RoadPointDetector &collector, QString *error)
{
    const auto check = [this](const RoadPointDetector &d, QString *e) {
        return checkPointDetector(*this, tr("Collector"), d, e);
    };
    return store(mCollectors, mNextCollectorId, collector, true, tr("collector"), {}, check, error);
}

// Uses the same check as adding, so an update cannot move a collector off its lane or give it an
// empty time window.
const RoadPointDetector *RoadNet::updateCollector(const RoadPointDetector &collector, QString *error)
{
    const auto check = [this](const RoadPointDetector &d, QString *e) {
        return checkPointDetector(*this, tr("Collector"), d, e);
    };
    return store(mCollectors, mNextCollectorId, collector, false, tr("collector"), {}, check, error);
}

// Queue counters follow the same rules as collectors but have their own map and id counter, so a
// collector and a queue counter may carry the same id.
const RoadPointDetector *RoadNet::addQueueCounter(const RoadPointDetector &counter, QString *error)
{
    const auto check = [this](const RoadPointDetector &d, QString *e) {
        return checkPointDetector(*this, tr("Queue counter"), d, e);
    };
    return store(mQueueCounters, mNextQueueCounterId, counter, true, tr("queue counter"), {}, check, error);
}

const RoadPointDetector *RoadNet::updateQueueCounter(const RoadPointDetector &counter, QString *error)
{
    const auto check = [this](const RoadPointDetector &d, QString *e) {
        return checkPointDetector(*this, tr("Queue counter"), d, e);
    };
    return store(mQueueCounters, mNextQueueCounterId, counter, false, tr("queue counter"), {}, check, error);
}

// The check covers both ends and the time window, so the links or lane connectors of both ends
// have to be in the network before the detector.
const RoadTravelDetector *RoadNet::addTravelDetector(const RoadTravelDetector &detector, QString *error)
{
    const auto check = [this](const RoadTravelDetector &d, QString *e) { return checkTravelDetector(*this, d, e); };
    return store(mTravelDetectors, mNextTravelDetectorId, detector, true, tr("travel-time detector"), {}, check, error);
}

const RoadTravelDetector *RoadNet::updateTravelDetector(const RoadTravelDetector &detector, QString *error)
{
    const auto check = [this](const RoadTravelDetector &d, QString *e) { return checkTravelDetector(*this, d, e); };
    return store(mTravelDetectors, mNextTravelDetectorId, detector, false, tr("travel-time detector"), {}, check,
                 error);
}

// The stretch's link must be in the network already, since checkRoadWorkZone() measures the zone
// against it.
const RoadWorkZone *RoadNet::addRoadWorkZone(const RoadWorkZone &zone, QString *error)
{
    const auto check = [this](const RoadWorkZone &z, QString *e) { return checkRoadWorkZone(*this, z, e); };
    return store(mRoadWorkZones, mNextRoadWorkZoneId, zone, true, tr("road-work zone"), {}, check, error);
}

// A reconstruction names the zone by id, so it goes on referring to the zone with its changed
// values.
const RoadWorkZone *RoadNet::updateRoadWorkZone(const RoadWorkZone &zone, QString *error)
{
    const auto check = [this](const RoadWorkZone &z, QString *e) { return checkRoadWorkZone(*this, z, e); };
    return store(mRoadWorkZones, mNextRoadWorkZoneId, zone, false, tr("road-work zone"), {}, check, error);
}

// Takes the zone by value so that it can be sorted here. The sorting must come before store(),
// whose check compares only neighbouring intervals and lane numbers.
const RoadAccidentZone *RoadNet::addAccidentZone(RoadAccidentZone zone, QString *error)
{
    sortAccidentZone(zone);
    const auto check = [this](const RoadAccidentZone &z, QString *e) { return checkAccidentZone(*this, z, e); };
    // The entry in braces ties the intervals' ids to mAccidentIntervalIds, one set for the whole
    // network and not one per zone.
    return store(mAccidentZones, mNextAccidentZoneId, std::move(zone), true, tr("accident zone"),
                 {{&mAccidentIntervalIds, tr("accident-zone interval"), accidentIntervalIds}}, check, error);
}

// Sorts again, because an edited zone may bring its intervals and lane numbers in any order. For
// example, intervals starting at 60 and 0 are stored as 0 and 60.
const RoadAccidentZone *RoadNet::updateAccidentZone(RoadAccidentZone zone, QString *error)
{
    sortAccidentZone(zone);
    const auto check = [this](const RoadAccidentZone &z, QString *e) { return checkAccidentZone(*this, z, e); };
    return store(mAccidentZones, mNextAccidentZoneId, std::move(zone), false, tr("accident zone"),
                 {{&mAccidentIntervalIds, tr("accident-zone interval"), accidentIntervalIds}}, check, error);
}

// Checked through checkLimitedZone(), so the stretch must lie on a known link. A reconstruction
// can name the zone only once it is stored.
const RoadLimitedZone *RoadNet::addLimitedZone(const RoadLimitedZone &zone, QString *error)
{
    const auto check = [this](const RoadLimitedZone &z, QString *e) { return checkLimitedZone(*this, z, e); };
    return store(mLimitedZones, mNextLimitedZoneId, zone, true, tr("limited zone"), {}, check, error);
}

const RoadLimitedZone *RoadNet::updateLimitedZone(const RoadLimitedZone &zone, QString *error)
{
    const auto check = [this](const RoadLimitedZone &z, QString *e) { return checkLimitedZone(*this, z, e); };
    return store(mLimitedZones, mNextLimitedZoneId, zone, false, tr("limited zone"), {}, check, error);
}

// Refused unless both the road-work zone and the limited zone exist; once stored, it keeps both of
// them from being removed.
const RoadReconstruction *RoadNet::addReconstruction(const RoadReconstruction &reconstruction, QString *error)
{
    const auto check = [this](const RoadReconstruction &r, QString *e) { return checkReconstruction(*this, r, e); };
    return store(mReconstructions, mNextReconstructionId, reconstruction, true, tr("reconstruction"), {}, check, error);
}

// Can point the reconstruction at other zones, as the check looks them up anew. The zones named
// before are then free to be removed, unless another reconstruction names them.
const RoadReconstruction *RoadNet::updateReconstruction(const RoadReconstruction &reconstruction, QString *error)
{
    const auto check = [this](const RoadReconstruction &r, QString *e) { return checkReconstruction(*this, r, e); };
    return store(mReconstructions, mNextReconstructionId, reconstruction, false, tr("reconstruction"), {}, check,
                 error);
}

bool RoadNet::removeCollector(qint64 id)
{
    return removeRecord(mCollectors, id);
}

bool RoadNet::removeQueueCounter(qint64 id)
{
    return removeRecord(mQueueCounters, id);
}

bool RoadNet::removeTravelDetector(qint64 id)
{
    return removeRecord(mTravelDetectors, id);
}

// A zone that a reconstruction names stays.
bool RoadNet::removeRoadWorkZone(qint64 id)
{
    // The reference test comes first, so a zone in use is not touched. False can mean either that
    // the zone is in use or that it does not exist; there is no message to tell the two apart.
    return !named(mReconstructions, id, [](const RoadReconstruction &r) { return r.roadWorkZoneId; })
           && removeRecord(mRoadWorkZones, id);
}

// Reconstructions do not name accident zones, so no reference test is needed. The interval ids are
// passed along as for adding, because the zone's intervals go with it.
bool RoadNet::removeAccidentZone(qint64 id)
{
    return removeRecord(mAccidentZones, id,
                        {{&mAccidentIntervalIds, tr("accident-zone interval"), accidentIntervalIds}});
}

// Same guard as for road-work zones, but it compares the limited zone's id; the two kinds have
// separate ids, so the right member must be picked.
bool RoadNet::removeLimitedZone(qint64 id)
{
    return !named(mReconstructions, id, [](const RoadReconstruction &r) { return r.limitedZoneId; })
           && removeRecord(mLimitedZones, id);
}

// Lifts the hold on both zones it named, so to delete a whole reconstruction with its zones, start
// here.
bool RoadNet::removeReconstruction(qint64 id)
{
    return removeRecord(mReconstructions, id);
}

QVector<RoadPointDetector> RoadNet::collectors() const
{
    return values(mCollectors);
}

QVector<RoadPointDetector> RoadNet::queueCounters() const
{
    return values(mQueueCounters);
}

QVector<RoadTravelDetector> RoadNet::travelDetectors() const
{
    return values(mTravelDetectors);
}

QVector<RoadWorkZone> RoadNet::roadWorkZones() const
{
    return values(mRoadWorkZones);
}

QVector<RoadAccidentZone> RoadNet::accidentZones() const
{
    return values(mAccidentZones);
}

QVector<RoadLimitedZone> RoadNet::limitedZones() const
{
    return values(mLimitedZones);
}

QVector<RoadReconstruction> RoadNet::reconstructions() const
{
    return values(mReconstructions);
}

const RoadPointDetector *RoadNet::collector(qint64 id) const
{
    return find(mCollectors, id);
}

const RoadPointDetector *RoadNet::queueCounter(qint64 id) const
{
    return find(mQueueCounters, id);
}

const RoadTravelDetector *RoadNet::travelDetector(qint64 id) const
{
    return find(mTravelDetectors, id);
}

const RoadWorkZone *RoadNet::roadWorkZone(qint64 id) const
{
    return find(mRoadWorkZones, id);
}

const RoadAccidentZone *RoadNet::accidentZone(qint64 id) const
{
    return find(mAccidentZones, id);
}

const RoadLimitedZone *RoadNet::limitedZone(qint64 id) const
{
    return find(mLimitedZones, id);
}

const RoadReconstruction *RoadNet::reconstruction(qint64 id) const
{
    return find(mReconstructions, id);
}

// Turns a stretch's lane numbers into the link's own lane objects, lowest number first. It does
// not rely on checkStretch() having passed, and an unknown link gives an empty list.
QVector<RoadLane *> lanesOf(const RoadNet &net, const RoadZoneStretch &stretch)
{
    const RoadLink *link = net.link(stretch.linkId);
    QVector<RoadLane *> lanes;
    if (!link)
        return lanes;
    const QVector<RoadLane *> all = link->lanes();
    // Clamps the range to the lanes there are: on a link with 3 lanes, 1 to 5 gives lanes 1 and 2,
    // and -2 to 0 gives lane 0. When the second number is below the first, the loop does not run.
    for (int number = std::max(stretch.laneNumber, 0); number <= stretch.toLaneNumber && number < all.size(); ++number)
        lanes.append(all[number]);
    return lanes;
}

} // namespace TROVA_NET
