/*
 * Builds the road part of a network, finds its objects by id and compares whole networks. An add
 * function settles the id first, then resolves what the new object refers to, and only then stores
 * it and moves the next-id counter, so a refusal leaves no half-made object behind. This sets the
 * order of calls: links before their lanes and connectors, those before lane connectors, and a
 * lane or lane connector before the lamp on it. The hashes hold plain pointers to objects owned
 * elsewhere and must change together with them.
 */
#include "RoadNet.h"

#include "OwnedObjects.h"
#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNetIds.h"
#include "RoadSignalLamp.h"

#include <algorithm>
#include <limits>

namespace TROVA_NET {
namespace {

template<typename Index>
auto holds(const Index &index)
{
    return [&index](qint64 id) { return index.count(id) > 0; };
}

// For the objects whose ids only their add function gives: an id from the
// next one on was never given (but the largest, which moves it no further),
// so a file's objects, read in id order, are not looked up one by one.
template<typename Index>
auto holdsBelow(const Index &index, qint64 next)
{
    // With next at 8, id 12 is free without a lookup and id 5 is looked up. The largest id needs
    // the lookup as well, since the counter cannot pass it and id < next would miss it.
    return [&index, next](qint64 id) {
        return (id < next || id == std::numeric_limits<qint64>::max()) && index.count(id) > 0;
    };
}

template <typename T>
T *find(const std::map<qint64, std::unique_ptr<T>> &owned, qint64 id)
{
    const auto it = owned.find(id);
    return it == owned.end() ? nullptr : it->second.get();
}

} // namespace

// Defaulted here because the header only declares the owned road classes, and unique_ptr needs the
// full class to destroy its object. A move keeps the owned objects at their addresses, so the
// plain pointers in the hashes stay good.
RoadNet::RoadNet() = default;
RoadNet::~RoadNet() = default;
RoadNet::RoadNet(RoadNet &&other) noexcept = default;
RoadNet &RoadNet::operator=(RoadNet &&other) noexcept = default;

RoadLink *RoadNet::addLink(const QVector<QPointF> &centerLine, qint64 id, QString *error)
{
    // 0 asks for a free id on the way in and means refused on the way out, so it cannot be a
    // link's id.
    id = chooseId(id, mNextLinkId, holdsBelow(mLinks, mNextLinkId), QT_TR_NOOP("link"), error);
    if (!id)
        return nullptr;
    auto link = std::make_unique<RoadLink>(id);
    link->setCenterLine(centerLine);
    advance(mNextLinkId, id);
    // Ids mostly come in order: the end is the place to try first.
    return mLinks.emplace_hint(mLinks.end(), id, std::move(link))->second.get();
}

RoadLane *RoadNet::addLane(qint64 linkId, qreal width, qint64 id, QString *error)
{
    id = chooseId(id, mNextLaneId, holdsBelow(mLanes, mNextLaneId), QT_TR_NOOP("lane"), error);
    if (!id)
        return nullptr;
    RoadLink *owner = link(linkId);
    if (!owner)
        return refuse(error, tr("Lane %1 refers to the unknown link %2.").arg(id).arg(linkId));
    // The link owns the lane; mLanes only makes it findable by id.
    RoadLane *lane = owner->appendLane(id);
    lane->setWidth(width);
    mLanes.insert(id, lane);
    advance(mNextLaneId, id);
    return lane;
}

RoadConnector *RoadNet::addConnector(qint64 fromLinkId, qint64 toLinkId, qint64 id, QString *error)
{
    id = chooseId(id, mNextConnectorId, holdsBelow(mConnectors, mNextConnectorId), QT_TR_NOOP("connector"), error);
    if (!id)
        return nullptr;
    RoadLink *from = link(fromLinkId);
    RoadLink *to = link(toLinkId);
    // When both links are missing, the message names the from-link.
    if (!from || !to)
        return refuse(error,
                      tr("Connector %1 refers to the unknown link %2.").arg(id).arg(from ? toLinkId : fromLinkId));
    advance(mNextConnectorId, id);
    RoadConnector *connector =
        mConnectors.emplace_hint(mConnectors.end(), id, std::make_unique<RoadConnector>(id, from, to))->second.get();
    // Both links learn of the connector, which leaves the one and enters the other. Ids may be
    // given in any order, so plain appending would not keep these lists sorted.
    insertInIdOrder(from->mToConnectors, connector);
    insertInIdOrder(to->mFromConnectors, connector);
    return connector;
}

RoadLaneConnector *RoadNet::addLaneConnector(qint64 connectorId, qint64 fromLaneId, qint64 toLaneId, qint64 id,
                                             QString *error)
{
    id = chooseId(id, mNextLaneConnectorId, holdsBelow(mLaneConnectors, mNextLaneConnectorId), QT_TR_NOOP("lane connector"), error);
    if (!id)
        return nullptr;
    RoadConnector *owner = connector(connectorId);
    if (!owner)
        return refuse(error, tr("Lane connector %1 refers to the unknown connector %2.").arg(id).arg(connectorId));
    RoadLane *from = lane(fromLaneId);
    RoadLane *to = lane(toLaneId);
    if (!from || !to)
        return refuse(error,
                      tr("Lane connector %1 refers to the unknown lane %2.").arg(id).arg(from ? toLaneId : fromLaneId));
    // Comparing addresses is enough, as a link is one heap object that does not move. Without this
    // test and the next, a lane connector could join lanes its connector does not touch.
    if (from->link() != owner->fromLink())
        return refuse(error,
                      tr("Lane connector %1 starts on lane %2, which is not on link %3 where connector %4 starts.")
                          .arg(id)
                          .arg(fromLaneId)
                          .arg(owner->fromLink()->id())
                          .arg(connectorId));
    if (to->link() != owner->toLink())
        return refuse(error, tr("Lane connector %1 ends on lane %2, which is not on link %3 where connector %4 ends.")
                                 .arg(id)
                                 .arg(toLaneId)
                                 .arg(owner->toLink()->id())
                                 .arg(connectorId));
    // Only this connector's own pairs are searched; the same two lanes under another connector are
    // not looked at.
    const auto &existing = owner->mLaneConnectors;
    if (std::any_of(existing.begin(), existing.end(),
                    [&](const auto &c) { return c->fromLane() == from && c->toLane() == to; }))
        return refuse(
            error, tr("Connector %1 joins lane %2 to lane %3 twice.").arg(connectorId).arg(fromLaneId).arg(toLaneId));
    // All refusals lie above, so the connector, both lanes, the hash and the counter change
    // together.
    RoadLaneConnector *laneConnector = owner->appendLaneConnector(id, from, to);
    insertInIdOrder(from->mToLaneConnectors, laneConnector);
    insertInIdOrder(to->mFromLaneConnectors, laneConnector);
    mLaneConnectors.insert(id, laneConnector);
    advance(mNextLaneConnectorId, id);
    return laneConnector;
}

RoadSignalLamp *RoadNet::addSignalLampOnLane(qint64 laneId, qreal distance, qint64 id, QString *error)
{
    id = chooseId(id, mNextSignalLampId, holds(mSignalLamps), QT_TR_NOOP("signal lamp"), error);
    if (!id)
        return nullptr;
    RoadLane *place = lane(laneId);
    if (!place)
        return refuse(error, tr("Signal lamp %1 refers to the unknown lane %2.").arg(id).arg(laneId));
    return addSignalLamp(place, nullptr, distance, id);
}

RoadSignalLamp *RoadNet::addSignalLampOnLaneConnector(qint64 laneConnectorId, qreal distance, qint64 id, QString *error)
{
    id = chooseId(id, mNextSignalLampId, holds(mSignalLamps), QT_TR_NOOP("signal lamp"), error);
    if (!id)
        return nullptr;
    RoadLaneConnector *place = laneConnector(laneConnectorId);
    if (!place)
        return refuse(error,
                      tr("Signal lamp %1 refers to the unknown lane connector %2.").arg(id).arg(laneConnectorId));
    return addSignalLamp(nullptr, place, distance, id);
}

// Shared end of the two public functions, which pass either a lane or a lane connector and null
// for the other. The id must already have come through chooseId: storing under a taken one would
// destroy the lamp there and leave pointers to it dangling.
RoadSignalLamp *RoadNet::addSignalLamp(RoadLane *lane, RoadLaneConnector *laneConnector, qreal distance, qint64 id)
{
    advance(mNextSignalLampId, id);
    return (mSignalLamps[id] = std::make_unique<RoadSignalLamp>(id, lane, laneConnector, distance)).get();
}

// The record is taken by value so that the chosen id can be written into it. The lane stores it,
// and mLimitChangeLanes remembers which lane that is; the pointer returned leads to the lane's
// copy.
const RoadLaneLimitChange *RoadNet::addLaneLimitChange(qint64 laneId, RoadLaneLimitChange change, QString *error)
{
    change.id = chooseId(change.id, mNextLimitChangeId, holds(mLimitChangeLanes), tr("lane-change restriction"), error);
    if (!change.id)
        return nullptr;
    RoadLane *owner = lane(laneId);
    if (!owner)
        return refuse(error, tr("Lane-change restriction %1 refers to the unknown lane %2.").arg(change.id).arg(laneId));
    advance(mNextLimitChangeId, change.id);
    mLimitChangeLanes.insert(change.id, owner);
    return &(owner->mLimitChanges[change.id] = change);
}

// The lane is found from the id alone, so an update cannot move a restriction to another lane;
// that takes a remove and an add.
bool RoadNet::updateLaneLimitChange(const RoadLaneLimitChange &change)
{
    RoadLane *owner = mLimitChangeLanes.value(change.id);
    if (!owner)
        return false;
    owner->mLimitChanges[change.id] = change;
    return true;
}

bool RoadNet::removeLaneLimitChange(qint64 id)
{
    // take drops the index entry and gives null when there was none, in which case no erase is
    // tried.
    RoadLane *owner = mLimitChangeLanes.take(id);
    return owner && owner->mLimitChanges.erase(id) > 0;
}

QVector<RoadLink *> RoadNet::links() const
{
    return rawPointers(mLinks);
}

QVector<RoadConnector *> RoadNet::connectors() const
{
    return rawPointers(mConnectors);
}

QVector<RoadSignalLamp *> RoadNet::signalLamps() const
{
    return rawPointers(mSignalLamps);
}

RoadLink *RoadNet::link(qint64 id) const
{
    return find(mLinks, id);
}

RoadLane *RoadNet::lane(qint64 id) const
{
    return mLanes.value(id);
}

RoadConnector *RoadNet::connector(qint64 id) const
{
    return find(mConnectors, id);
}

RoadLaneConnector *RoadNet::laneConnector(qint64 id) const
{
    return mLaneConnectors.value(id);
}

RoadSignalLamp *RoadNet::signalLamp(qint64 id) const
{
    return find(mSignalLamps, id);
}

QRectF RoadNet::roadBounds() const
{
    // Uniting with a null rectangle gives the other one, so the empty start does not pull in the
    // origin. Bounds of 0 to 10 and 12 to 15 in x give 0 to 15.
    QRectF bounds;
    for (const auto &entry : mLinks)
        bounds |= entry.second->outlineBounds();
    for (const RoadLaneConnector *laneConnector : mLaneConnectors)
        bounds |= laneConnector->polygon().boundingRect();
    return bounds;
}

bool operator==(const RoadNet &a, const RoadNet &b)
{
    // Equal networks hold different pointers, so owned objects go through samePointees. The
    // next-id counters and removed roads are left out: networks that compare equal can still give
    // different ids to their next object. A new member that is part of the content has to be added
    // here, or differences in it go unnoticed.
    return a.name() == b.name() && a.sourceType() == b.sourceType() && a.centerPoint() == b.centerPoint()
           && a.backgroundUrl() == b.backgroundUrl() && a.otherAttrs() == b.otherAttrs()
           && samePointees(a.links(), b.links()) && samePointees(a.connectors(), b.connectors())
           && samePointees(a.signalLamps(), b.signalLamps()) && a.vehicleTypes() == b.vehicleTypes()
           && a.vehicleCompositions() == b.vehicleCompositions() && a.decisionPoints() == b.decisionPoints()
           && a.routings() == b.routings() && a.flows() == b.flows() && a.signalPlans() == b.signalPlans()
           && a.sceneLibrary() == b.sceneLibrary() && a.runSettings() == b.runSettings()
           && a.externalEgos() == b.externalEgos()
           && a.busStations() == b.busStations() && a.busLines() == b.busLines()
           && a.dispatchPoints() == b.dispatchPoints() && a.guideArrows() == b.guideArrows()
           && a.reduceSpeedAreas() == b.reduceSpeedAreas() && a.signalControllers() == b.signalControllers()
           && a.collectors() == b.collectors() && a.queueCounters() == b.queueCounters()
           && a.travelDetectors() == b.travelDetectors() && a.roadWorkZones() == b.roadWorkZones()
           && a.accidentZones() == b.accidentZones() && a.limitedZones() == b.limitedZones()
           && a.reconstructions() == b.reconstructions() && a.pedestrians() == b.pedestrians()
           && a.modelParameters() == b.modelParameters()
           && a.tollParking() == b.tollParking() && a.junctions() == b.junctions()
           && a.evaluationAreas() == b.evaluationAreas();
}

bool operator!=(const RoadNet &a, const RoadNet &b)
{
    return !(a == b);
}

} // namespace TROVA_NET
