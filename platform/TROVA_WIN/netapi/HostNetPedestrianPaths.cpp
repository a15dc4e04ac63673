// The scripts' network interface: pedestrian types and compositions, start,
// end and decision points with their settings, paths and crosswalk lamps.

#include "HostNetInterface.h"

#include "HostMainWindow.h"
#include "HostNetLookups.h"
#include "HostNetReach.h"
#include "HostPedestrianBands.h"
#include "HostPedestrianItems.h"
#include "PedestrianNetworkItem.h"
#include "RoadNetworkScene.h"

#include <NetControlObjects.h>
#include <RoadGeometry.h>
#include <RoadNet.h>
#include <RoadNetInterfaces.h>
#include <RoadPedestrianNet.h>

#include <ISignalController.h>

#include <algorithm>
#include <cmath>

using NodeKind = TROVA_NET::RoadPedestrianNodeKind;
using HostNetLookups::isHeld;

namespace {

// The ratios as shares of pedestrian types; false for a share that is no
// number above 0.
bool sharesOf(const QMap<int, qreal> &ratios, QVector<TROVA_NET::RoadPedestrianComposition::Share> *shares)
{
    // QMap holds a key once and iterates in ascending order, so the shares come out sorted by type
    // id with no type twice. An empty map passes and leaves the shares empty.
    for (auto it = ratios.cbegin(); it != ratios.cend(); ++it) {
        // The negated comparison also catches NaN, for which `> 0` is false; isfinite then stops
        // infinity. Shares appended before the bad entry stay in the vector, so a caller must drop
        // its composition on false.
        if (!(it.value() > 0) || !std::isfinite(it.value()))
            return false;
        // Values go in as given, without scaling to a sum of 1: {1: 2, 2: 6} becomes the shares 2
        // and 6, not 0.25 and 0.75.
        shares->append({it.key(), it.value()});
    }
    return true;
}

// Copies interval and ratios one to one and in order, without judging them; a refusal can come
// only later, from updateNodeSettings.
QVector<TROVA_NET::RoadPedestrianDistribution> distributionsOf(
    const QList<Online::Pedestrian::PedestrianTrafficDistributionInfo> &infos)
{
    QVector<TROVA_NET::RoadPedestrianDistribution> distributions;
    for (const Online::Pedestrian::PedestrianTrafficDistributionInfo &info : infos)
        distributions.append({info.timeInterval, info.trafficRatio});
    return distributions;
}

// The reverse of distributionsOf, in the same order, so a script can read the settings, change one
// entry and hand the whole list back.
QList<Online::Pedestrian::PedestrianTrafficDistributionInfo> infosOf(
    const QVector<TROVA_NET::RoadPedestrianDistribution> &distributions)
{
    QList<Online::Pedestrian::PedestrianTrafficDistributionInfo> infos;
    for (const TROVA_NET::RoadPedestrianDistribution &d : distributions)
        infos.append({d.duration, d.pathRatios});
    return infos;
}

// The settings of the point of that id, changed by `edit`, when it is of
// that kind.
bool changeSettings(TROVA_NET::RoadPedestrianNet &pedestrians, qint64 id, NodeKind kind,
                    const std::function<void(TROVA_NET::RoadPedestrianNode &)> &edit)
{
    const TROVA_NET::RoadPedestrianNode *old = pedestrians.node(id);
    // Node ids are looked up across the kinds, so an id alone could bring a decision point where a
    // start point is meant; the kind test keeps one kind's settings out of the other.
    if (!old || old->kind != kind)
        return false;
    // The edit works on a copy. The held record is const and changes only through
    // updateNodeSettings, whose null answer is passed on as false.
    TROVA_NET::RoadPedestrianNode node = *old;
    edit(node);
    return pedestrians.updateNodeSettings(node) != nullptr;
}

} // namespace

QList<IPedestrianType> HostNetInterface::pedestrianTypes()
{
    QList<IPedestrianType> types;
    const TROVA_NET::RoadNet *net = network();
    if (!net)
        return types;
    // The braces fill IPedestrianType by position, so this order has to follow the order of its
    // fields: ids, name, then value and deviation in pairs.
    for (const TROVA_NET::RoadPedestrianType &t : net->pedestrians().types())
        types.append({long(t.id), long(t.templateCode), t.name, t.radius, t.radiusDeviation, t.desiredSpeed,
                      t.desiredSpeedDeviation, t.weight, t.weightDeviation});
    return types;
}

QList<Online::Pedestrian::PedestrianComposition> HostNetInterface::pedestrianCompositions()
{
    QList<Online::Pedestrian::PedestrianComposition> compositions;
    const TROVA_NET::RoadNet *net = network();
    if (!net)
        return compositions;
    for (const TROVA_NET::RoadPedestrianComposition &c : net->pedestrians().compositions()) {
        // Starts with an empty ratio map, which the loop below fills with type id as key and share
        // as value, the same form createPedestrianComposition takes.
        Online::Pedestrian::PedestrianComposition composition{long(c.id), c.name, {}};
        for (const TROVA_NET::RoadPedestrianComposition::Share &share : c.shares)
            composition.compositionRatio.insert(int(share.typeId), share.share);
        compositions.append(composition);
    }
    return compositions;
}

// The keys are pedestrian type ids; 0 when refused.
long HostNetInterface::createPedestrianComposition(QString name, QMap<int, qreal> mpCompositionRatio)
{
    // Stays 0 when there is no network, since changePedestrians then returns without running the
    // lambda, and when a share or the composition is refused.
    long id = 0;
    changePedestrians([&](TROVA_NET::RoadPedestrianNet &pedestrians) {
        TROVA_NET::RoadPedestrianComposition composition{0, name, {}};
        // sharesOf runs first, so a bad ratio keeps the composition from reaching the network. The
        // lambda then returns false, and changePedestrians neither marks the run stale nor touches
        // the scene.
        const TROVA_NET::RoadPedestrianComposition *added =
            sharesOf(mpCompositionRatio, &composition.shares) ? pedestrians.addComposition(composition) : nullptr;
        id = added ? long(added->id) : 0;
        return added != nullptr;
    });
    return id;
}

bool HostNetInterface::updatePedestrianComposition(long compositionId, QMap<int, qreal> mpCompositionRatio)
{
    return changePedestrians([&](TROVA_NET::RoadPedestrianNet &pedestrians) {
        const TROVA_NET::RoadPedestrianComposition *old = pedestrians.composition(compositionId);
        // The script passes ratios alone, so the name is carried over from the held composition.
        // The empty name is there just to let the record be built for an unknown id, which the
        // next statement refuses.
        TROVA_NET::RoadPedestrianComposition composition{compositionId, old ? old->name : QString(), {}};
        // The order matters: the held record is tested first, then sharesOf fills
        // composition.shares, and only then does updateComposition read them. The new ratios
        // replace the old ones; a type missing from the map loses its share.
        return old && sharesOf(mpCompositionRatio, &composition.shares)
               && pedestrians.updateComposition(composition) != nullptr;
    });
}

bool HostNetInterface::removePedestrianComposition(long compositionId)
{
    return changePedestrians(
        [&](TROVA_NET::RoadPedestrianNet &pedestrians) { return pedestrians.removeComposition(compositionId); });
}

// The network's records decide which points match and in what order, while the scene items supply
// the objects scripts hold. A non-null pedestrianItems() implies a network, which is why network()
// is used below without a test.
QList<IPedestrianPathPoint *> HostNetInterface::nodesOf(NodeKind kind)
{
    QList<IPedestrianPathPoint *> points;
    PedestrianNetworkItem *items = pedestrianItems();
    if (!items)
        return points;
    for (const TROVA_NET::RoadPedestrianNode &node : network()->pedestrians().nodes()) {
        if (node.kind == kind)
            points.append(items->node(node.id));
    }
    return points;
}

IPedestrianPathPoint *HostNetInterface::findNode(long id, NodeKind kind)
{
    PedestrianNetworkItem *items = pedestrianItems();
    const TROVA_NET::RoadPedestrianNode *node = items ? network()->pedestrians().node(id) : nullptr;
    // An id that belongs to a point of another kind gives null, so looking up an end point's id as
    // a start point finds nothing.
    return node && node->kind == kind ? items->node(id) : nullptr;
}

// Turns a point handed in by a script into the network's record of it, or null. Removal and path
// creation go through here, so both accept the same points.
const TROVA_NET::RoadPedestrianNode *HostNetInterface::nodeOf(IPedestrianPathPoint *point, NodeKind kind)
{
    PedestrianNetworkItem *items = pedestrianItems();
    // Compares the object itself and not just its id: another object that happens to carry the
    // same id is refused.
    if (!point || !items || items->node(point->getId()) != point)
        return nullptr;
    // No null test follows, as this relies on the scene items and the network's records holding
    // the same ids; the point was just found among the items.
    const TROVA_NET::RoadPedestrianNode *node = network()->pedestrians().node(point->getId());
    return node->kind == kind ? node : nullptr;
}

IPedestrianPathPoint *HostNetInterface::addNode(QPointF position, NodeKind kind)
{
    // Tested ahead of changePedestrians, so a position out of reach leaves the network and the
    // run's state as they were.
    if (!HostNetReach::point("pedestrian point", position))
        return nullptr;
    const TROVA_NET::RoadPedestrianNode *added = nullptr;
    changePedestrians([&](TROVA_NET::RoadPedestrianNet &pedestrians) {
        TROVA_NET::RoadPedestrianNode node;
        node.kind = kind;
        node.position = position;
        added = pedestrians.addNode(node);
        return added != nullptr;
    });
    // The item is asked for after changePedestrians has returned, because that is where the scene
    // learns of the new record. Asking inside the lambda would come before the item is made.
    return added ? pedestrianItems()->node(added->id) : nullptr;
}

// Refused while a path starts or ends at the point.
void HostNetInterface::removeNode(IPedestrianPathPoint *point, NodeKind kind)
{
    if (const TROVA_NET::RoadPedestrianNode *node = nodeOf(point, kind)) {
        // The id is copied out so that the lambda does not lean on a record that is about to be
        // removed.
        const qint64 id = node->id;
        // The verdict is dropped, as the method returns nothing: a script notices a refusal by
        // still finding the point in the network.
        changePedestrians([id](TROVA_NET::RoadPedestrianNet &pedestrians) { return pedestrians.removeNode(id); });
    }
}

QList<IPedestrianPathPoint *> HostNetInterface::pedestrianPathStartPoints()
{
    return nodesOf(NodeKind::Start);
}

QList<IPedestrianPathPoint *> HostNetInterface::pedestrianPathEndPoints()
{
    return nodesOf(NodeKind::End);
}

QList<IPedestrianPathPoint *> HostNetInterface::pedestrianPathDecisionPoints()
{
    return nodesOf(NodeKind::Decision);
}

IPedestrianPathPoint *HostNetInterface::findPedestrianPathStartPoint(long id)
{
    return findNode(id, NodeKind::Start);
}

IPedestrianPathPoint *HostNetInterface::findPedestrianPathEndPoint(long id)
{
    return findNode(id, NodeKind::End);
}

IPedestrianPathPoint *HostNetInterface::findPedestrianDecisionPoint(long id)
{
    return findNode(id, NodeKind::Decision);
}

// Middle points live in the point lists of paths and have no node record or NodeKind, so they are
// looked up among the scene items and not through findNode.
IPedestrianPathPoint *HostNetInterface::findPedestrianPathMiddlePoint(long id)
{
    PedestrianNetworkItem *items = pedestrianItems();
    return items ? items->middlePoint(id) : nullptr;
}

IPedestrianPathPoint *HostNetInterface::createPedestrianPathStartPoint(QPointF scenePos)
{
    return addNode(scenePos, NodeKind::Start);
}

// The kind goes along with the pointer, so an end or decision point handed in here is left alone
// even though it is part of the network.
void HostNetInterface::removePedestrianPathStartPoint(IPedestrianPathPoint *pIPedestrianPathStartPoint)
{
    removeNode(pIPedestrianPathStartPoint, NodeKind::Start);
}

IPedestrianPathPoint *HostNetInterface::createPedestrianPathEndPoint(QPointF scenePos)
{
    return addNode(scenePos, NodeKind::End);
}

void HostNetInterface::removePedestrianPathEndPoint(IPedestrianPathPoint *pIPedestrianPathEndPoint)
{
    removeNode(pIPedestrianPathEndPoint, NodeKind::End);
}

IPedestrianPathPoint *HostNetInterface::createPedestrianDecisionPoint(QPointF scenePos)
{
    return addNode(scenePos, NodeKind::Decision);
}

void HostNetInterface::removePedestrianDecisionPoint(IPedestrianPathPoint *pIPedestrianDecisionPoint)
{
    removeNode(pIPedestrianDecisionPoint, NodeKind::Decision);
}

// A start point that is no start point of the network gives id 0.
Online::Pedestrian::PedestrianPathStartPointConfigInfo HostNetInterface::findPedestrianStartPointConfigInfo(long id)
{
    Online::Pedestrian::PedestrianPathStartPointConfigInfo info;
    // Reads the network's record directly, without going through the scene items, as nothing of
    // the drawn point is needed.
    const TROVA_NET::RoadPedestrianNode *node = network() ? network()->pedestrians().node(id) : nullptr;
    if (!node || node->kind != NodeKind::Start)
        return info;
    info.id = int(node->id);
    // Duration, count and composition id go in by position; updatePedestrianStartPointConfigInfo
    // reads them back in the same order.
    for (const TROVA_NET::RoadPedestrianGeneration &g : node->generations)
        info.genPedestrianConfigInfo.append({g.duration, g.count, int(g.compositionId)});
    info.pedestrianTrafficDistributionConfigInfo = infosOf(node->distributions);
    return info;
}

Online::Pedestrian::PedestrianDecisionPointConfigInfo HostNetInterface::findPedestrianDecisionPointConfigInfo(long id)
{
    Online::Pedestrian::PedestrianDecisionPointConfigInfo info;
    const TROVA_NET::RoadPedestrianNode *node = network() ? network()->pedestrians().node(id) : nullptr;
    if (!node || node->kind != NodeKind::Decision)
        return info;
    info.id = int(node->id);
    // Each key of the decisions keeps its own list of distributions. The keys are passed through
    // unchanged, so the update can put the lists back under them.
    for (auto it = node->decisions.cbegin(); it != node->decisions.cend(); ++it)
        info.pedestrianTrafficDistributionConfigInfo.insert(it.key(), infosOf(it.value()));
    return info;
}

// Replaces both the generations and the distributions of the point. A script that wants to change
// one entry should start from findPedestrianStartPointConfigInfo, since a list left empty here
// clears the held one.
bool HostNetInterface::updatePedestrianStartPointConfigInfo(Online::Pedestrian::PedestrianPathStartPointConfigInfo info)
{
    return changePedestrians([&](TROVA_NET::RoadPedestrianNet &pedestrians) {
        return changeSettings(pedestrians, info.id, NodeKind::Start, [&](TROVA_NET::RoadPedestrianNode &node) {
            // The node is a copy of the held one and still carries its old generations; without
            // clearing, the new entries would be added behind them.
            node.generations.clear();
            // qAsConst keeps the loop from detaching the implicitly shared list, which would copy
            // it.
            for (const Online::Pedestrian::GenPedestrianInfo &g : qAsConst(info.genPedestrianConfigInfo))
                node.generations.append({g.timeInterval, g.pedestrianCount, g.pedestrianCompositionCode});
            // Assigned whole, so no clearing is needed here. Position, radius and the other fields
            // keep the values of the copied record.
            node.distributions = distributionsOf(info.pedestrianTrafficDistributionConfigInfo);
        });
    });
}

bool HostNetInterface::updatePedestrianDecisionPointConfigInfo(
    Online::Pedestrian::PedestrianDecisionPointConfigInfo info)
{
    return changePedestrians([&](TROVA_NET::RoadPedestrianNet &pedestrians) {
        return changeSettings(pedestrians, info.id, NodeKind::Decision, [&](TROVA_NET::RoadPedestrianNode &node) {
            // As with the generations, the old entries must go first: insert replaces equal keys
            // but would leave behind those the script no longer gives.
            node.decisions.clear();
            const auto &given = info.pedestrianTrafficDistributionConfigInfo;
            for (auto it = given.cbegin(); it != given.cend(); ++it)
                node.decisions.insert(it.key(), distributionsOf(it.value()));
        });
    });
}

QList<IPedestrianPath *> HostNetInterface::pedestrianPaths()
{
    QList<IPedestrianPath *> paths;
    if (PedestrianNetworkItem *items = pedestrianItems()) {
        // Copied one by one because a list of HostPedestrianPath pointers does not convert to a
        // list of IPedestrianPath pointers, though each pointer does.
        for (HostPedestrianPath *path : items->paths())
            paths.append(path);
    }
    return paths;
}

IPedestrianPath *HostNetInterface::findPedestrianPath(long id)
{
    PedestrianNetworkItem *items = pedestrianItems();
    return items ? items->path(id) : nullptr;
}

// From a start point of the network to an end point of it, through the
// middle positions in order.
IPedestrianPath *HostNetInterface::createPedestrianPath(IPedestrianPathPoint *pStartPoint,
                                                        IPedestrianPathPoint *pEndPoint, QList<QPointF> middlePoints)
{
    // nodeOf checks the kind too, so a call with start and end point swapped is refused, not
    // turned round.
    const TROVA_NET::RoadPedestrianNode *start = nodeOf(pStartPoint, NodeKind::Start);
    const TROVA_NET::RoadPedestrianNode *end = nodeOf(pEndPoint, NodeKind::End);
    // The middle positions are the ones new to the network here; the two ends are taken from
    // records it already holds.
    if (!start || !end || !HostNetReach::points("createPedestrianPath", middlePoints.toVector()))
        return nullptr;
    TROVA_NET::RoadPedestrianPath path;
    path.startNodeId = start->id;
    path.endNodeId = end->id;
    // The path carries its ends as points of its own, copied with position and radius. Two middle
    // points thus give four points in all, and an empty middle list gives the straight path of
    // two.
    path.points.append({0, start->position, start->radius});
    // Middle points have no record to take a radius from, so they get the one a default-made Point
    // has.
    for (const QPointF &point : qAsConst(middlePoints))
        path.points.append({0, point, TROVA_NET::RoadPedestrianPath::Point().radius});
    path.points.append({0, end->position, end->radius});
    const TROVA_NET::RoadPedestrianPath *added = nullptr;
    changePedestrians([&](TROVA_NET::RoadPedestrianNet &pedestrians) {
        // Covers the copied ends as well as the middle positions. Testing inside the lambda lets a
        // bad number leave by the same false return as a path the network refuses.
        const bool finite = std::all_of(path.points.cbegin(), path.points.cend(), [](const auto &p) {
            return TROVA_NET::RoadGeometry::isFinite(p.position);
        });
        added = finite ? pedestrians.addPath(path) : nullptr;
        return added != nullptr;
    });
    return added ? pedestrianItems()->path(added->id) : nullptr;
}

// Refused while a flow or a point's settings name the path.
void HostNetInterface::removePedestrianPath(IPedestrianPath *pIPedestrianPath)
{
    PedestrianNetworkItem *items = pedestrianItems();
    // The same identity test nodeOf makes for points: the path must be the very object the scene
    // holds under its id.
    if (!pIPedestrianPath || !items || items->path(pIPedestrianPath->getId()) != pIPedestrianPath)
        return;
    const qint64 id = pIPedestrianPath->getId();
    changePedestrians([id](TROVA_NET::RoadPedestrianNet &pedestrians) { return pedestrians.removePath(id); });
}

QList<ICrosswalkSignalLamp *> HostNetInterface::crosswalkSignalLamps()
{
    QList<ICrosswalkSignalLamp *> lamps;
    if (PedestrianNetworkItem *items = pedestrianItems()) {
        for (HostCrosswalkLamp *lamp : items->lamps())
            lamps.append(lamp);
        // Sorted by lamp id, so scripts get a steady order that does not depend on how the scene
        // items hold their lamps.
        std::sort(lamps.begin(), lamps.end(), [](ICrosswalkSignalLamp *a, ICrosswalkSignalLamp *b) {
            // The static casts hold because the list was filled just above from HostCrosswalkLamp
            // pointers.
            return static_cast<HostCrosswalkLamp *>(a)->lampId() < static_cast<HostCrosswalkLamp *>(b)->lampId();
        });
    }
    return lamps;
}

ICrosswalkSignalLamp *HostNetInterface::findCrosswalkSignalLamp(long id)
{
    PedestrianNetworkItem *items = pedestrianItems();
    return items ? items->lamp(id) : nullptr;
}

// The crosswalk whose record contains the lamp, or null for a lamp the scene does not hold. Lamps
// are stored inside their region, so changing one means changing that region.
const TROVA_NET::RoadPedestrianRegion *HostNetInterface::crosswalkOf(ICrosswalkSignalLamp *lamp)
{
    PedestrianNetworkItem *items = pedestrianItems();
    // A script may pass another implementation of the interface, or null; both come out null here.
    // Callers that get a crosswalk back can therefore use static_cast on the same lamp.
    auto *held = dynamic_cast<HostCrosswalkLamp *>(lamp);
    if (!held || !items || items->lamp(held->lampId()) != held)
        return nullptr;
    return network()->pedestrians().crosswalkOfLamp(held->lampId());
}

// The lamp stands at the end of the crosswalk its direction starts from,
// as the view lays lamps out; one lamp each way. The controller, when
// given, must be the network's: the lamp then follows only its phases.
ICrosswalkSignalLamp *HostNetInterface::createCrossWalkSignalLamp(ISignalController *pTrafficLight, QString name,
                                                                  long crosswalkId, QPointF scenePos, bool isPositive)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    // The objects are tested first because the controller lookup uses them. A null controller
    // skips that lookup and is allowed. The scene position is checked for reach but not stored.
    if (!objects || !HostNetReach::point("createCrossWalkSignalLamp", scenePos)
        || (pTrafficLight
            && !isHeld(pTrafficLight, [&](long id) { return objects->control().signalController(id); })))
        return nullptr;
    qint64 lampId = 0;
    changePedestrians([&](TROVA_NET::RoadPedestrianNet &pedestrians) {
        const TROVA_NET::RoadPedestrianRegion *crosswalk = pedestrians.region(crosswalkId);
        // Other kinds of region are turned down here, before a lamp is put into their record.
        if (!crosswalk || crosswalk->kind != TROVA_NET::RoadPedestrianRegionKind::Crosswalk)
            return false;
        // The lamp is added to a copy of the region, and updateRegion then takes the whole record
        // or refuses it.
        TROVA_NET::RoadPedestrianRegion region = *crosswalk;
        TROVA_NET::RoadCrosswalkLamp lamp;
        lamp.name = name;
        lamp.positive = isPositive;
        // 0 stands for no controller; addCrossWalkSignalPhaseToLamp tests for it before comparing
        // controllers.
        lamp.controllerId = pTrafficLight ? pTrafficLight->id() : 0;
        region.lamps.append(lamp);
        const TROVA_NET::RoadPedestrianRegion *updated = pedestrians.updateRegion(region);
        if (!updated)
            return false;
        // The lamp's id is read from the updated record, not from the local copy. It is found by
        // its direction, which relies on a crosswalk having one lamp each way.
        for (const TROVA_NET::RoadCrosswalkLamp &kept : updated->lamps) {
            if (kept.positive == isPositive)
                lampId = kept.id;
        }
        return true;
    });
    return lampId ? pedestrianItems()->lamp(lampId) : nullptr;
}

void HostNetInterface::removeCrossWalkSignalLamp(ICrosswalkSignalLamp *pICrosswalkSignalLamp)
{
    // Null covers a null lamp, a foreign one and one already gone from the scene. Past this test
    // the static cast below is valid.
    const TROVA_NET::RoadPedestrianRegion *crosswalk = crosswalkOf(pICrosswalkSignalLamp);
    if (!crosswalk)
        return;
    TROVA_NET::RoadPedestrianRegion region = *crosswalk;
    const qint64 lampId = static_cast<HostCrosswalkLamp *>(pICrosswalkSignalLamp)->lampId();
    // remove_if only moves the kept lamps to the front; erase then cuts off the rest. The other
    // direction's lamp stays in the record.
    region.lamps.erase(std::remove_if(region.lamps.begin(), region.lamps.end(),
                                      [lampId](const auto &lamp) { return lamp.id == lampId; }),
                       region.lamps.end());
    changePedestrians(
        [&](TROVA_NET::RoadPedestrianNet &pedestrians) { return pedestrians.updateRegion(region) != nullptr; });
}

// The lamp shows the phase's colours from the next run; a phase of another
// controller than the lamp's is refused.
void HostNetInterface::addCrossWalkSignalPhaseToLamp(int SignalPhaseId, ICrosswalkSignalLamp *signalLamp)
{
    const TROVA_NET::RoadPedestrianRegion *crosswalk = crosswalkOf(signalLamp);
    // The phase is looked up through its signal plan, since the plan names the controller that the
    // lamp's own is compared with.
    const TROVA_NET::RoadSignalPlan *plan = network() ? network()->signalPlanOfPhase(SignalPhaseId) : nullptr;
    if (!crosswalk || !plan)
        return;
    TROVA_NET::RoadPedestrianRegion region = *crosswalk;
    const qint64 lampId = static_cast<HostCrosswalkLamp *>(signalLamp)->lampId();
    for (TROVA_NET::RoadCrosswalkLamp &lamp : region.lamps) {
        if (lamp.id != lampId)
            continue;
        // A lamp bound to controller 7 refuses a phase whose plan belongs to 9, and the method
        // ends before anything is changed. A lamp with controller 0 takes a phase of any plan and
        // stays at 0.
        if (lamp.controllerId && plan->controllerId != lamp.controllerId)
            return;
        lamp.phaseId = SignalPhaseId;
    }
    // Until here just the copy holds the new phase; this stores the region as a whole, with its
    // other lamps unchanged.
    changePedestrians(
        [&](TROVA_NET::RoadPedestrianNet &pedestrians) { return pedestrians.updateRegion(region) != nullptr; });
}
