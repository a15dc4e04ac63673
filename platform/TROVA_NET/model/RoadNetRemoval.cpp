// Removing roads from the network: refused while anything else stands on
// them or passes them (a connector, or its last lane connector, also while a
// routing or bus line needs it to go from one link to the next); what goes
// is kept, detached, until the network goes.

#include "RoadNet.h"

#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadSignalLamp.h"
#include "RoadValueChecks.h"

#include <algorithm>

namespace TROVA_NET {
namespace {

// The lists hold non-const pointers while callers may have a const one. The cast only serves the
// comparison; the item itself is neither changed nor deleted.
template<typename T>
void drop(QVector<T *> &list, const T *item)
{
    list.removeAll(const_cast<T *>(item));
}

// A place counts as soon as one of its three ids is among those going, so callers leave the sets
// that don't matter empty.
bool onPlace(const RoadDetectorPlace &place, const QSet<qint64> &links, const QSet<qint64> &lanes,
             const QSet<qint64> &laneConnectors)
{
    return links.contains(place.linkId) || lanes.contains(place.laneId)
        || laneConnectors.contains(place.laneConnectorId);
}

bool passes(const QVector<qint64> &linkIds, const QSet<qint64> &links)
{
    return std::any_of(linkIds.begin(), linkIds.end(), [&](qint64 id) { return links.contains(id); });
}

// A routing or bus line that goes from the connector's from-link on to its
// to-link, when no other connector with lanes joins them (a run could not
// follow it); empty for none.
QString passageUser(const RoadNet &net, const RoadConnector *connector)
{
    // Only the pair of links matters, not which connector a line uses. With connector 7 from link
    // 2 to link 5, a routing over links 1, 2, 5 needs it unless a second connector from 2 to 5
    // still has lane connectors; one without any does not count as a replacement.
    const qint64 from = connector->fromLink()->id();
    const qint64 to = connector->toLink()->id();
    for (const RoadConnector *other : connector->fromLink()->toConnectors())
        if (other != connector && other->toLink() == connector->toLink() && !other->laneConnectors().isEmpty())
            return {};
    for (const RoadRouting &routing : net.routings())
        if (stepsFromTo(routing.linkIds, from, to))
            return RoadNet::tr("routing %1").arg(routing.id);
    for (const RoadBusLine &line : net.busLines())
        if (stepsFromTo(line.linkIds, from, to))
            return RoadNet::tr("bus line %1").arg(line.id);
    return {};
}

} // namespace

// Names the first record found that stands on or passes one of the given ids, or returns an empty
// string when there is none. The remove methods rely on that empty string before they change
// anything. A new kind of record that refers to links, lanes or lane connectors by id needs its
// own test here, or removal would leave it pointing at something gone.
QString RoadNet::roadUser(const QSet<qint64> &links, const QSet<qint64> &lanes,
                          const QSet<qint64> &laneConnectors) const
{
    // A lamp's lane and lane connector are pointers that may be null, so each is tested before its
    // id is read.
    for (const auto &[id, lamp] : mSignalLamps)
        if ((lamp->lane() && lanes.contains(lamp->lane()->id()))
            || (lamp->laneConnector() && laneConnectors.contains(lamp->laneConnector()->id())))
            return tr("signal lamp %1").arg(id);
    for (const auto &[id, point] : mDecisionPoints)
        if (links.contains(point.linkId))
            return tr("decision point %1").arg(id);
    // A routing is held by the links it passes and also by the lane connectors it keeps to. The
    // second test is what protects a single lane connector, because removeLaneConnector passes no
    // links.
    for (const auto &[id, routing] : mRoutings)
        if (passes(routing.linkIds, links) || passes(routing.laneConnectorIds, laneConnectors))
            return tr("routing %1").arg(id);
    for (const auto &[id, flow] : mFlows)
        if (links.contains(flow.linkId))
            return tr("flow %1").arg(id);
    for (const auto &[id, station] : mBusStations)
        if (lanes.contains(station.laneId))
            return tr("bus station %1").arg(id);
    for (const auto &[id, line] : mBusLines)
        if (passes(line.linkIds, links))
            return tr("bus line %1").arg(id);
    for (const auto &[id, point] : mDispatchPoints)
        if (links.contains(point.linkId) || laneConnectors.contains(point.laneConnectorId))
            return tr("dispatch point %1").arg(id);
    for (const auto &[id, arrow] : mGuideArrows)
        if (lanes.contains(arrow.laneId))
            return tr("guide arrow %1").arg(id);
    for (const auto &[id, area] : mReduceSpeedAreas)
        if (links.contains(area.linkId))
            return tr("reduce-speed area %1").arg(id);
    // Collectors and queue counters are kept in two maps of the same type, so one loop covers both
    // and the message calls either one a detector.
    for (const auto *detectors : {&mCollectors, &mQueueCounters})
        for (const auto &[id, detector] : *detectors)
            if (onPlace(detector.place, links, lanes, laneConnectors))
                return tr("detector %1").arg(id);
    // A travel detector has two places, and losing either its start or its end blocks the removal.
    for (const auto &[id, detector] : mTravelDetectors)
        if (onPlace(detector.start, links, lanes, laneConnectors) || onPlace(detector.end, links, lanes, laneConnectors))
            return tr("travel detector %1").arg(id);
    for (const auto &[id, zone] : mRoadWorkZones)
        if (links.contains(zone.stretch.linkId))
            return tr("road-work zone %1").arg(id);
    for (const auto &[id, zone] : mAccidentZones)
        if (links.contains(zone.stretch.linkId))
            return tr("accident zone %1").arg(id);
    for (const auto &[id, zone] : mLimitedZones)
        if (links.contains(zone.stretch.linkId))
            return tr("limited zone %1").arg(id);
    for (const auto &[id, reconstruction] : mReconstructions)
        if (links.contains(reconstruction.borrowedLinkId))
            return tr("reconstruction %1").arg(id);
    return {};
}

// Callers must have settled that nothing uses the connector, and it must still be in mConnectors,
// since the lookup below is not tested. Its lane connectors leave the lists of the lanes and the
// lookup by id, but stay inside the connector, which is kept as a whole.
void RoadNet::detachConnector(RoadConnector *connector)
{
    for (RoadLaneConnector *laneConnector : connector->laneConnectors()) {
        drop(laneConnector->fromLane()->mToLaneConnectors, laneConnector);
        drop(laneConnector->toLane()->mFromLaneConnectors, laneConnector);
        mLaneConnectors.remove(laneConnector->id());
    }
    drop(connector->fromLink()->mToConnectors, connector);
    drop(connector->toLink()->mFromConnectors, connector);
    // Ownership moves to mRemovedConnectors before the map entry is erased. Erasing first would
    // destroy the connector, and pointers to it held elsewhere would dangle.
    const auto owned = mConnectors.find(connector->id());
    mRemovedConnectors.push_back(std::move(owned->second));
    mConnectors.erase(owned);
}

// Works in two stages: it first gathers everything that would go with the link and asks roadUser
// about all of it, then detaches. A refusal therefore leaves the network unchanged. No passageUser
// check is needed, because a routing or bus line that steps over one of these connectors also
// lists this link and is found by roadUser.
bool RoadNet::removeLink(qint64 id, QString *error)
{
    RoadLink *target = link(id);
    if (!target)
        return fail(error, tr("There is no link %1.").arg(id));
    // Adding the two lists makes a copy, which is needed because detachConnector takes entries out
    // of the link's own lists while the loop below runs.
    QVector<RoadConnector *> joined = target->fromConnectors() + target->toConnectors();
    // A connector that leads from the link back to itself is in both lists. Sorting by pointer
    // puts the two entries side by side so that unique can drop one; detaching it twice would look
    // up a map entry that is already gone.
    std::sort(joined.begin(), joined.end());
    joined.erase(std::unique(joined.begin(), joined.end()), joined.end());
    QSet<qint64> lanes;
    QSet<qint64> laneConnectors;
    for (const RoadLane *lane : target->lanes())
        lanes.insert(lane->id());
    for (const RoadConnector *connector : joined)
        for (const RoadLaneConnector *laneConnector : connector->laneConnectors())
            laneConnectors.insert(laneConnector->id());
    const QString user = roadUser({id}, lanes, laneConnectors);
    if (!user.isEmpty())
        return fail(error, tr("Link %1 is not removed: %2 uses it.").arg(id).arg(user));
    for (RoadConnector *connector : joined)
        detachConnector(connector);
    for (qint64 lane : lanes)
        mLanes.remove(lane);
    // The link goes last, after its connectors, because detachConnector still reads the lists of
    // both links and their lanes. Moving it to mRemovedLinks keeps the object alive.
    const auto owned = mLinks.find(id);
    mRemovedLinks.push_back(std::move(owned->second));
    mLinks.erase(owned);
    return true;
}

// Two things can block this: a record on one of the lane connectors, found by roadUser, or a
// routing or bus line that would lose its only way between the two links, found by passageUser.
bool RoadNet::removeConnector(qint64 id, QString *error)
{
    RoadConnector *target = connector(id);
    if (!target)
        return fail(error, tr("There is no connector %1.").arg(id));
    QSet<qint64> laneConnectors;
    for (const RoadLaneConnector *laneConnector : target->laneConnectors())
        laneConnectors.insert(laneConnector->id());
    QString user = roadUser({}, {}, laneConnectors);
    if (user.isEmpty())
        user = passageUser(*this, target);
    if (!user.isEmpty())
        return fail(error, tr("Connector %1 is not removed: %2 uses it.").arg(id).arg(user));
    detachConnector(target);
    return true;
}

// The connector stays in the network even when it loses its last lane connector. From then on it
// joins its links for nobody, so the passage check is made in that case only; with two or more
// lane connectors the others still carry the passage.
bool RoadNet::removeLaneConnector(qint64 id, QString *error)
{
    RoadLaneConnector *target = laneConnector(id);
    if (!target)
        return fail(error, tr("There is no lane connector %1.").arg(id));
    RoadConnector *owner = target->connector();
    QString user = roadUser({}, {}, {id});
    if (user.isEmpty() && owner->laneConnectors().size() == 1)
        user = passageUser(*this, owner);
    if (!user.isEmpty())
        return fail(error, tr("Lane connector %1 is not removed: %2 uses it.").arg(id).arg(user));
    drop(target->fromLane()->mToLaneConnectors, target);
    drop(target->toLane()->mFromLaneConnectors, target);
    mLaneConnectors.remove(id);
    auto &owned = owner->mLaneConnectors;
    // The owner's list holds owning pointers, so the entry is found by comparing raw pointers. It
    // is moved to mRemovedLaneConnectors before the emptied slot is erased, which keeps the target
    // alive.
    const auto place = std::find_if(owned.begin(), owned.end(), [&](const auto &item) { return item.get() == target; });
    mRemovedLaneConnectors.push_back(std::move(*place));
    owned.erase(place);
    return true;
}

} // namespace TROVA_NET

namespace TROVA_NET {
namespace {

// Replaces the record of its id through `add`, which applies the add rules;
// the record stays as it was when they refuse.
template<typename Record, typename Add>
const Record *replaced(std::map<qint64, Record> &records, const Record &record, QString *error, Add add)
{
    // The old record has to leave the map first, or the add method would find its own id taken. If
    // routing 5 is changed to pass an unknown link 9, it is erased, addRouting refuses, and the
    // copy is put back under 5. Even then it is a new map entry, so pointers to the record taken
    // before the call are no longer valid.
    const auto old = records.find(record.id);
    if (old == records.end()) {
        fail(error, QCoreApplication::translate("RoadNet", "There is no record %1 to change.").arg(record.id));
        return nullptr;
    }
    const Record kept = old->second;
    records.erase(old);
    if (const Record *added = add(record))
        return added;
    records.emplace(kept.id, kept);
    return nullptr;
}

} // namespace

// Routings name their decision point by id, so they still belong to it after the exchange.
// addDecisionPoint does not look at them, which is why the short absence of the record does no
// harm.
const RoadDecisionPoint *RoadNet::updateDecisionPoint(const RoadDecisionPoint &point, QString *error)
{
    return replaced(mDecisionPoints, point, error,
                    [&](const RoadDecisionPoint &record) { return addDecisionPoint(record, error); });
}

// The new record passes through addRouting, so its lane connectors are sorted and freed of
// duplicates as on a first add. Flows refer to the routing by id and go on following it.
const RoadRouting *RoadNet::updateRouting(const RoadRouting &routing, QString *error)
{
    return replaced(mRoutings, routing, error, [&](const RoadRouting &record) { return addRouting(record, error); });
}

// Takes the point's routings along with it, unless a flow follows one of them. If point 4 has
// routings 10 and 11 and a flow follows 11, nothing goes, not even 10.
bool RoadNet::removeDecisionPoint(qint64 id, QString *error)
{
    if (!mDecisionPoints.count(id))
        return fail(error, tr("There is no decision point %1.").arg(id));
    for (const auto &[routingId, routing] : mRoutings)
        for (const auto &[flowId, flow] : mFlows)
            if (routing.decisionPointId == id && flow.routingId == routingId)
                return fail(error, tr("Decision point %1 is not removed: flow %2 follows its routing %3.")
                                       .arg(id)
                                       .arg(flowId)
                                       .arg(routingId));
    // Erasing from the map invalidates the current iterator, so the loop goes on from the one that
    // erase returns.
    for (auto routing = mRoutings.begin(); routing != mRoutings.end();)
        routing = routing->second.decisionPointId == id ? mRoutings.erase(routing) : std::next(routing);
    mDecisionPoints.erase(id);
    return true;
}

bool RoadNet::removeRouting(qint64 id, QString *error)
{
    if (!mRoutings.count(id))
        return fail(error, tr("There is no routing %1.").arg(id));
    for (const auto &[flowId, flow] : mFlows)
        if (flow.routingId == id)
            return fail(error, tr("Routing %1 is not removed: flow %2 follows it.").arg(id).arg(flowId));
    mRoutings.erase(id);
    return true;
}

// The ids of the intervals and times are handed over while the point is still in the map, because
// NestedIds::of reads them from the record that is erased afterwards.
bool RoadNet::removeDispatchPoint(qint64 id)
{
    const auto point = mDispatchPoints.find(id);
    if (point == mDispatchPoints.end())
        return false;
    mDispatchIntervalIds.keep(NestedIds::of(point->second.intervals), {}, 0);
    mDispatchTimeIds.keep(NestedIds::of(point->second.times), {}, 0);
    mDispatchPoints.erase(point);
    return true;
}

bool RoadNet::removeGuideArrow(qint64 id)
{
    return mGuideArrows.erase(id) > 0;
}

bool RoadNet::removeReduceSpeedArea(qint64 id)
{
    const auto area = mReduceSpeedAreas.find(id);
    if (area == mReduceSpeedAreas.end())
        return false;
    // The vehicle types are nested one level deeper than the intervals, so their ids are gathered
    // over all intervals and handed over in one call. These are pointers into the area, which
    // therefore has to be erased last.
    QVector<qint64 *> vehicleTypeIds;
    for (RoadReduceSpeedArea::Interval &interval : area->second.intervals)
        vehicleTypeIds += NestedIds::of(interval.vehicleTypes);
    mReduceSpeedVehicleTypeIds.keep(vehicleTypeIds, {}, 0);
    mReduceSpeedIntervalIds.keep(NestedIds::of(area->second.intervals), {}, 0);
    mReduceSpeedAreas.erase(area);
    return true;
}

bool RoadNet::removeBusLine(qint64 id)
{
    const auto line = mBusLines.find(id);
    if (line == mBusLines.end())
        return false;
    mBusStopIds.keep(NestedIds::of(line->second.stops), {}, 0);
    mBusLines.erase(line);
    return true;
}

// A bus line's stops name the station by id, so one stop is enough to keep it. The lines that stop
// there have to be removed or changed first.
bool RoadNet::removeBusStation(qint64 id, QString *error)
{
    if (!mBusStations.count(id))
        return fail(error, tr("There is no bus station %1.").arg(id));
    for (const auto &[lineId, line] : mBusLines)
        for (const RoadBusLine::Stop &stop : line.stops)
            if (stop.stationId == id)
                return fail(error, tr("Bus station %1 is not removed: bus line %2 stops there.").arg(id).arg(lineId));
    mBusStations.erase(id);
    return true;
}

// The phases that held the lamp lose it; a scene whose own signal control
// drives it keeps it in the network.
bool RoadNet::removeSignalLamp(qint64 id, QString *error)
{
    const auto lamp = mSignalLamps.find(id);
    if (lamp == mSignalLamps.end())
        return fail(error, tr("There is no signal lamp %1.").arg(id));
    // The scenes are searched before any phase is touched, so a refused removal leaves the signal
    // plans as they were.
    for (const RoadFragmentScene &scene : mSceneLibrary.fragmentScenes())
        for (const RoadSceneSignalPlan &plan : scene.signalControl.plans)
            for (const RoadSceneSignalPhase &phase : plan.phases)
                if (phase.lampIds.contains(id))
                    return fail(error, tr("Signal lamp %1 is not removed: scene %2 drives it.").arg(id).arg(scene.id));
    // A phase may end up with no lamps; the phase and its plan stay.
    for (auto &entry : mSignalPlans)
        for (RoadSignalPlan::Phase &phase : entry.second.phases)
            phase.lampIds.removeAll(id);
    mRemovedSignalLamps.push_back(std::move(lamp->second));
    mSignalLamps.erase(lamp);
    return true;
}

} // namespace TROVA_NET
