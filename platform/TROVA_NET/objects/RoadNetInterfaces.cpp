/*
 * Hands out one interface object for each object of the network, making it on first request and
 * keeping it so that later calls return the same address. Links, connectors, lanes and lane
 * connectors are kept by the address of their model object, the other kinds by record id, and list
 * calls go through the same stores as single lookups. Connector areas and junctions have their
 * connectors worked out from the network's current ones on every call, then given to the kept
 * object. After a removal, retireRemoved moves objects without a record out of their stores but
 * keeps them alive, and the destructor reports the objects made, retired ones included, before
 * their memory goes.
 */
#include "RoadNetInterfaces.h"

#include "NetAttributes.h"
#include "NetBusLine.h"
#include "NetBusStation.h"
#include "NetBusStationLine.h"
#include "NetConnector.h"
#include "NetConnectorArea.h"
#include "NetEvaluateArea.h"
#include "NetJunction.h"
#include "NetControlObjects.h"
#include "NetDecisionPoint.h"
#include "NetDispatchPoint.h"
#include "NetDispatchRun.h"
#include "NetGuideArrow.h"
#include "NetLane.h"
#include "NetLaneConnector.h"
#include "NetLink.h"
#include "NetLists.h"
#include "NetPedestrianRegion.h"
#include "NetReduceSpeedArea.h"
#include "NetReduceSpeedInterval.h"
#include "NetReduceSpeedVehiType.h"
#include "NetRouting.h"
#include "NetSceneObjects.h"
#include "NetTollParkingObjects.h"
#include "RoadGeometry.h"
#include "RoadNet.h"

#include <QHash>

#include <InterfaceObjectRetirement.h>
#include <numeric>

namespace TROVA_NET {

// The three helpers take this object as their lookup while it is still being built. The stores for
// links, lanes and records are declared before them in the class, so these already exist at this
// point; the list of retired objects does not yet.
RoadNetInterfaces::RoadNetInterfaces(RoadNet &net)
    : NetObjectLookup(net)
    , mControl(std::make_unique<NetControlObjects>(*this))
    , mScenes(std::make_unique<NetSceneObjects>(*this))
    , mTollParking(std::make_unique<NetTollParkingObjects>(*this))
{
}

NetDispatchRun::~NetDispatchRun() = default;

// The addresses are gathered and retired in the body because the members, and with them the
// interface objects, are destroyed only after it ends. Retiring must therefore stay here and not
// move into a member's destructor.
RoadNetInterfaces::~RoadNetInterfaces()
{
    std::vector<void *> objects = mControl->objects();
    for (const std::vector<void *> &more : {mScenes->objects(), mTollParking->objects()})
        objects.insert(objects.end(), more.begin(), more.end());
    // Attributes exist only if someone asked for them. The cast to the interface comes before the
    // address turns into a void pointer, since a base class may sit at another address than the
    // whole object, and scripts were given the interface's.
    if (mAttributes)
        objects.push_back(static_cast<IRoadNet *>(mAttributes.get()));
    addAddresses<ILink>(objects, mLinks);
    addAddresses<IConnector>(objects, mConnectors);
    addAddresses<ILane>(objects, mLanes);
    addAddresses<ILaneConnector>(objects, mLaneConnectors);
    addAddresses<IRouting>(objects, mRoutings);
    addAddresses<IBusLine>(objects, mBusLines);
    addAddresses<IBusStation>(objects, mBusStations);
    addAddresses<IBusStationLine>(objects, mBusStationLines);
    addAddresses<IDecisionPoint>(objects, mDecisionPoints);
    addAddresses<IDispatchPoint>(objects, mDispatchPoints);
    addAddresses<IGuidArrow>(objects, mGuideArrows);
    addAddresses<IReduceSpeedArea>(objects, mReduceSpeedAreas);
    addAddresses<IReduceSpeedInterval>(objects, mReduceSpeedIntervals);
    addAddresses<IReduceSpeedVehiType>(objects, mReduceSpeedVehiTypes);
    addAddresses<IConnectorArea>(objects, mConnectorAreas);
    addAddresses<IJunction>(objects, mJunctions);
    addAddresses<IPedestrianRegion>(objects, mPedestrianRegions);
    addAddresses<IEvaluateArea>(objects, mEvaluationAreas);
    // A run may still hand a retired object to a plug-in, whose Python
    // object of it is then made anew: it is retired once more.
    for (const std::shared_ptr<void> &retired : mRetired)
        objects.push_back(retired.get());
    // The last step while every address in the list still points at a live object.
    InterfaceObjectRetirement::retire(objects.data(), objects.size());
}

namespace {

// Moves the objects whose record `held` no longer finds out of `made`, into
// `kept` (each pointing at its interface, which it owns with), their
// addresses as their interface's into `addresses`.
template<typename Interface, typename Net, typename Held>
void takeRemoved(std::map<qint64, std::unique_ptr<Net>> &made, const Held &held, std::vector<void *> &addresses,
                 std::vector<std::shared_ptr<void>> &kept)
{
    // The iterator moves on in one of two ways: by increment for a record still held, or by what
    // erase returns. Incrementing after an erase would skip an entry or use an invalid iterator.
    for (auto entry = made.begin(); entry != made.end();) {
        if (held(entry->first)) {
            ++entry;
            continue;
        }
        // Taken before the move below, which leaves the entry's pointer null. The assignment also
        // converts to the interface's address, which is the one callers hold.
        Interface *address = entry->second.get();
        addresses.push_back(address);
        // The shared pointer owns the whole object, and so destroys it as its real type, but
        // points at the interface. That lets the destructor read the address to retire straight
        // from the list, although the list's element type is void.
        kept.emplace_back(std::shared_ptr<Net>(std::move(entry->second)), address);
        entry = made.erase(entry);
    }
}

} // namespace

// Whether an object goes is decided by asking the network for its id, so the record must already
// be gone when this runs. An id that comes into use again afterwards gets a new object, as its old
// entry has left the store.
void RoadNetInterfaces::retireRemoved()
{
    // The addresses of all kinds are collected first, so that one retire call covers the whole
    // removal, and none is made when nothing went.
    std::vector<void *> addresses;
    takeRemoved<IRouting>(mRoutings, [this](qint64 id) { return net().routing(id); }, addresses, mRetired);
    takeRemoved<IDecisionPoint>(mDecisionPoints, [this](qint64 id) { return net().decisionPoint(id); }, addresses,
                                mRetired);
    takeRemoved<IBusLine>(mBusLines, [this](qint64 id) { return net().busLine(id); }, addresses, mRetired);
    takeRemoved<IBusStation>(mBusStations, [this](qint64 id) { return net().busStation(id); }, addresses, mRetired);
    // These ids are those of stops, so an object stays for as long as some bus line still has the
    // stop.
    takeRemoved<IBusStationLine>(mBusStationLines, [this](qint64 id) { return net().busLineOfStop(id); }, addresses,
                                 mRetired);
    takeRemoved<IDispatchPoint>(mDispatchPoints, [this](qint64 id) { return net().dispatchPoint(id); }, addresses,
                                mRetired);
    takeRemoved<IGuidArrow>(mGuideArrows, [this](qint64 id) { return net().guideArrow(id); }, addresses, mRetired);
    if (!addresses.empty())
        InterfaceObjectRetirement::retire(addresses.data(), addresses.size());
}

// Made on first request; later calls return the same pointer.
IRoadNet *RoadNetInterfaces::attributes()
{
    if (!mAttributes)
        mAttributes = std::make_unique<NetAttributes>(net());
    return mAttributes.get();
}

QList<ILink *> RoadNetInterfaces::links()
{
    return ofEach<ILink>(net().links());
}

QList<IConnector *> RoadNetInterfaces::connectors()
{
    return ofEach<IConnector>(net().connectors());
}

// Each id goes through routing(), so a list and a single lookup give the same object. The other
// lists by id below work likewise.
QList<IRouting *> RoadNetInterfaces::routings()
{
    return objectsOf<IRouting>(net().routings(), [this](qint64 id) { return routing(id); });
}

// Groups by union-find over list positions. Example: connectors 10 (link A to B), 11 (A to C), 12
// (D to C) and 13 (E to F). 11 joins 10 because both leave A, 12 joins 11 because both enter C,
// and 13 shares nothing, so the result is {10, 11, 12} and {13}. The ids and orders promised for
// areas hold only if the list comes in id order.
QVector<QVector<RoadConnector *>> RoadNetInterfaces::connectorAreaGroups(const QVector<RoadConnector *> &connectors)
{
    // Connectors that share a link end are joined: the first one seen to
    // leave (or enter) a link stands for all that do.
    QVector<int> parent(connectors.size());
    // Every connector starts as its own root, a group of one.
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&parent](int i) {
        // Follows parents up to the root and points each visited entry at its grandparent on the
        // way, which keeps later walks short. It ends because a parent's index is never above its
        // child's.
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    // Leaving and entering are kept apart because they concern opposite ends of a link: a
    // connector that enters a link and one that leaves the same link are not joined by that.
    QHash<qint64, int> leaving;
    QHash<qint64, int> entering;
    leaving.reserve(connectors.size());
    entering.reserve(connectors.size());
    for (int i = 0; i < connectors.size(); ++i) {
        // Pointers to the two tables, not copies, so that the insertion below reaches the tables
        // themselves.
        for (auto [ends, linkId] : {std::pair{&leaving, connectors[i]->fromLink()->id()},
                                    std::pair{&entering, connectors[i]->toLink()->id()}}) {
            auto seen = ends->find(linkId);
            // The first connector at a link end is entered as its own representative; both roots
            // are then equal and the join changes nothing.
            if (seen == ends->end())
                seen = ends->insert(linkId, i);
            const int a = root(*seen);
            const int b = root(i);
            // The smaller index becomes the root, so a group's root is its earliest connector in
            // the list. With roots 0 and 2, entry 2 is set to 0.
            parent[std::max(a, b)] = std::min(a, b);
        }
    }
    // A root is an index into the list: its area's place is kept there.
    QVector<QVector<RoadConnector *>> areas;
    QVector<int> areaOfRoot(connectors.size(), -1);
    // A second pass in list order, once all joins are done, since a root can still change before
    // that. Areas are opened when their first connector turns up, which orders both the areas and
    // the connectors within them as in the input.
    for (int i = 0; i < connectors.size(); ++i) {
        int &area = areaOfRoot[root(i)];
        if (area < 0) {
            area = areas.size();
            areas.append(QVector<RoadConnector *>());
        }
        areas[area].append(connectors[i]);
    }
    return areas;
}

QList<IConnectorArea *> RoadNetInterfaces::connectorAreas()
{
    return ofConnectorAreas<IConnectorArea>(mConnectorAreas);
}

template<typename Interface, typename Net>
QList<Interface *> RoadNetInterfaces::ofConnectorAreas(std::map<qint64, std::unique_ptr<Net>> &made)
{
    // An area that new connectors joined to another keeps its object: scripts
    // may still hold it.
    QList<Interface *> result;
    for (const QVector<RoadConnector *> &connectors : connectorAreaGroups(net().connectors())) {
        // The first connector has the smallest id because the network's connectors come in id
        // order. If connector 3 joins the area of 5 and 8, the area's id becomes 3 and it gets
        // another object; that of 5 stays in the store but is no longer listed.
        const qint64 id = connectors.first()->id();
        std::unique_ptr<Net> &object = made[id];
        if (!object)
            object = std::make_unique<Net>(id, *this);
        // Done for kept objects too, as an area can gain or lose connectors while its id stays the
        // same.
        object->setConnectors(connectors);
        result.append(object.get());
    }
    return result;
}

// A connector belongs to the first drawn junction whose area holds the
// middle of its line.
std::map<qint64, QVector<RoadConnector *>> RoadNetInterfaces::junctionParts() const
{
    QVector<RoadConnector *> rest = net().connectors();
    // Runs parallel to the connectors still to be placed: entry i is the middle of connector i.
    // Both lists must be filtered together.
    QVector<QPointF> middles;
    middles.reserve(rest.size());
    for (const RoadConnector *connector : rest) {
        const QVector<QPointF> line = connector->centerLine();
        // The middle is the point at half the line's length, not the middle vertex, so uneven
        // spacing of points does not shift it.
        middles.append(RoadGeometry::pointAt(line, RoadGeometry::length(line) / 2));
    }
    std::map<qint64, QVector<RoadConnector *>> parts;
    for (const RoadJunction &drawn : net().junctions()) {
        // A junction without an area gets no entry, so it is neither listed nor found by id. One
        // whose area holds no connector does get an entry, with an empty list.
        if (drawn.area.isNull())
            continue;
        QVector<RoadConnector *> &inside = parts[drawn.id];
        QVector<RoadConnector *> outside;
        QVector<QPointF> outsideMiddles;
        for (int i = 0; i < rest.size(); ++i) {
            if (drawn.area.contains(middles[i])) {
                inside.append(rest[i]);
            } else {
                outside.append(rest[i]);
                outsideMiddles.append(middles[i]);
            }
        }
        // Only connectors outside go on to the next drawn junction, so where two areas overlap the
        // earlier junction keeps the connector.
        rest = outside;
        middles = outsideMiddles;
    }
    // Grouped only after the drawn junctions took theirs, so a taken connector no longer links
    // others: if 1 and 3 are joined only through 2, and 2 lies in a drawn junction, 1 and 3 become
    // areas of their own.
    for (const QVector<RoadConnector *> &area : connectorAreaGroups(rest))
        parts[area.first()->id()] = area;
    return parts;
}

// A junction that changed keeps its object while its id stays.
IJunction *RoadNetInterfaces::junctionOf(qint64 id, const QVector<RoadConnector *> &connectors)
{
    std::unique_ptr<NetJunction> &object = mJunctions[id];
    if (!object)
        object = std::make_unique<NetJunction>(id, *this);
    // Handed over on every call, so an object a script already holds follows the latest division.
    object->setConnectors(connectors);
    return object.get();
}

QList<IJunction *> RoadNetInterfaces::junctions()
{
    QList<IJunction *> result;
    // The map iterates by key, which mixes drawn junctions and connector areas in one id order.
    for (const auto &[id, connectors] : junctionParts())
        result.append(junctionOf(id, connectors));
    return result;
}

QList<IEvaluateArea *> RoadNetInterfaces::evaluationAreas()
{
    return objectsOf<IEvaluateArea>(net().evaluationAreas(), [this](qint64 id) { return evaluationArea(id); });
}

// The network's answer serves only as a yes or no here: null means no such record. The other
// lookups by id below do the same.
IEvaluateArea *RoadNetInterfaces::evaluationArea(qint64 id)
{
    return madeById(mEvaluationAreas, id, net().evaluationArea(id));
}

// One junction's connectors depend on which ones the others took, so the whole division is worked
// out for a single id. To go through many junctions, call junctions() once.
IJunction *RoadNetInterfaces::junction(qint64 id)
{
    const std::map<qint64, QVector<RoadConnector *>> parts = junctionParts();
    const auto part = parts.find(id);
    return part == parts.end() ? nullptr : junctionOf(id, part->second);
}

QList<IBusLine *> RoadNetInterfaces::busLines()
{
    return objectsOf<IBusLine>(net().busLines(), [this](qint64 id) { return busLine(id); });
}

QList<IBusStation *> RoadNetInterfaces::busStations()
{
    return objectsOf<IBusStation>(net().busStations(), [this](qint64 id) { return busStation(id); });
}

QList<IDecisionPoint *> RoadNetInterfaces::decisionPoints()
{
    return objectsOf<IDecisionPoint>(net().decisionPoints(), [this](qint64 id) { return decisionPoint(id); });
}

QList<IDispatchPoint *> RoadNetInterfaces::dispatchPoints()
{
    return objectsOf<IDispatchPoint>(net().dispatchPoints(), [this](qint64 id) { return dispatchPoint(id); });
}

QList<IGuidArrow *> RoadNetInterfaces::guideArrows()
{
    return objectsOf<IGuidArrow>(net().guideArrows(), [this](qint64 id) { return guideArrow(id); });
}

QList<IReduceSpeedArea *> RoadNetInterfaces::reduceSpeedAreas()
{
    return objectsOf<IReduceSpeedArea>(net().reduceSpeedAreas(), [this](qint64 id) { return reduceSpeedArea(id); });
}

ILink *RoadNetInterfaces::link(qint64 id)
{
    return of(net().link(id));
}

IConnector *RoadNetInterfaces::connector(qint64 id)
{
    return of(net().connector(id));
}

ILane *RoadNetInterfaces::lane(qint64 id)
{
    return of(net().lane(id));
}

ILaneConnector *RoadNetInterfaces::laneConnector(qint64 id)
{
    return of(net().laneConnector(id));
}

IRouting *RoadNetInterfaces::routing(qint64 id)
{
    return madeById(mRoutings, id, net().routing(id));
}

IBusLine *RoadNetInterfaces::busLine(qint64 id)
{
    return madeById(mBusLines, id, net().busLine(id));
}

IBusStation *RoadNetInterfaces::busStation(qint64 id)
{
    return madeById(mBusStations, id, net().busStation(id));
}

IBusStationLine *RoadNetInterfaces::busStationLine(qint64 id)
{
    return madeById(mBusStationLines, id, net().busLineOfStop(id));
}

IDecisionPoint *RoadNetInterfaces::decisionPoint(qint64 id)
{
    return madeById(mDecisionPoints, id, net().decisionPoint(id));
}

IDispatchPoint *RoadNetInterfaces::dispatchPoint(qint64 id)
{
    return madeById(mDispatchPoints, id, net().dispatchPoint(id));
}

QList<IPedestrianRegion *> RoadNetInterfaces::pedestrianRegions()
{
    return objectsOf<IPedestrianRegion>(net().pedestrians().regions(), [this](qint64 id) { return pedestrianRegion(id); });
}

IPedestrianRegion *RoadNetInterfaces::pedestrianRegion(qint64 id)
{
    return madeById(mPedestrianRegions, id, net().pedestrians().region(id));
}

IGuidArrow *RoadNetInterfaces::guideArrow(qint64 id)
{
    return madeById(mGuideArrows, id, net().guideArrow(id));
}

IReduceSpeedArea *RoadNetInterfaces::reduceSpeedArea(qint64 id)
{
    return madeById(mReduceSpeedAreas, id, net().reduceSpeedArea(id));
}

// The network is asked for the area that has the interval, which tells whether the interval
// exists; the object is kept under the interval's own id. Vehicle types below are looked up the
// same way.
IReduceSpeedInterval *RoadNetInterfaces::reduceSpeedInterval(qint64 id)
{
    return madeById(mReduceSpeedIntervals, id, net().reduceSpeedAreaOfInterval(id));
}

IReduceSpeedVehiType *RoadNetInterfaces::reduceSpeedVehiType(qint64 id)
{
    return madeById(mReduceSpeedVehiTypes, id, net().reduceSpeedAreaOfVehicleType(id));
}

ILink *RoadNetInterfaces::of(RoadLink *link)
{
    return made(mLinks, link);
}

IConnector *RoadNetInterfaces::of(RoadConnector *connector)
{
    return made(mConnectors, connector);
}

ILane *RoadNetInterfaces::of(RoadLane *lane)
{
    return made(mLanes, lane);
}

ILaneConnector *RoadNetInterfaces::of(RoadLaneConnector *laneConnector)
{
    return made(mLaneConnectors, laneConnector);
}

template <typename Net, typename Model>
Net *RoadNetInterfaces::made(std::unordered_map<const Model *, std::unique_ptr<Net>> &made, Model *model)
{
    // An unknown id arrives here as a null model from the lookups above and passes through as
    // null, without leaving an entry in the store.
    if (!model)
        return nullptr;
    // The reference stays valid even if making the object adds further entries, because an
    // unordered_map does not move its elements when it grows.
    std::unique_ptr<Net> &object = made[model];
    if (!object)
        object = std::make_unique<Net>(*model, *this);
    return object.get();
}

// Passes this object along as well, as the lookup a newly made object is built with.
template<typename Net>
Net *RoadNetInterfaces::madeById(std::map<qint64, std::unique_ptr<Net>> &made, qint64 id, bool held)
{
    return madeForId(made, id, held, *this);
}

} // namespace TROVA_NET
