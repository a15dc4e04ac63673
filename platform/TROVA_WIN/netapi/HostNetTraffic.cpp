// The scripts' network interface: removing roads; guide arrows, routings,
// decision and dispatch points, vehicle types and compositions, bus lines
// and stations.

#include "HostNetInterface.h"

#include "HostMainWindow.h"
#include "HostNetLookups.h"
#include "HostNetReach.h"
#include "HostRoutePlanner.h"

#include <InterfaceUnits.h>
#include <NetBusLine.h>
#include <NetBusStation.h>
#include <NetBusStationLine.h>
#include <NetConnector.h>
#include <NetDecisionPoint.h>
#include <NetDispatchPoint.h>
#include <NetGuideArrow.h>
#include <NetLane.h>
#include <NetLaneConnector.h>
#include <NetLink.h>
#include <NetRouting.h>
#include <RoadConnector.h>
#include <RoadGeometry.h>
#include <RoadLane.h>
#include <RoadLink.h>
#include <RoadNet.h>
#include <RoadNetInterfaces.h>

#include <IConnectorArea.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Units = TROVA_NET::InterfaceUnits;
using HostNetLookups::idsOf;
using HostNetLookups::isHeld;

// The tests run in order: only a link that the network's objects hold is asked for its id and
// removed, and changed() follows only when the network agreed. A refusal is silent, as there is no
// result to report it.
void HostNetInterface::removeLink(ILink *pLink)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (objects && isHeld(pLink, [&](long id) { return objects->link(id); })
        && network()->removeLink(pLink->id()))
        changed();
}

void HostNetInterface::removeConnector(IConnector *pConnector)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (objects && isHeld(pConnector, [&](long id) { return objects->connector(id); })
        && network()->removeConnector(pConnector->id()))
        changed();
}

// Works as removeLink does, but tells the script whether the connector went.
bool HostNetInterface::removeLaneConnector(ILaneConnector *pILC)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (!objects || !isHeld(pILC, [&](long id) { return objects->laneConnector(id); })
        || !network()->removeLaneConnector(pILC->id()))
        return false;
    changed();
    return true;
}

int HostNetInterface::guidArrowCount()
{
    return guidArrows().size();
}

QList<long> HostNetInterface::guidArrowIds()
{
    return idsOf(guidArrows());
}

QList<IGuidArrow *> HostNetInterface::guidArrows()
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.guideArrows(); });
}

IGuidArrow *HostNetInterface::findGuidArrow(long id)
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.guideArrow(id); });
}

IGuidArrow *HostNetInterface::createGuidArrow(ILane *pLane, qreal length, qreal distToTerminal,
                                              Online::GuideArrowType arrowType, UnitOfMeasure unit)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (!objects || !isHeld(pLane, [&](long id) { return objects->lane(id); }))
        return nullptr;
    TROVA_NET::RoadGuideArrow arrow;
    arrow.laneId = pLane->id();
    // Both lengths are stored in metres, whatever unit the script uses.
    arrow.length = Units::metres(length, unit);
    arrow.distToTerminal = Units::metres(distToTerminal, unit);
    arrow.arrowType = int(arrowType);
    // Checked after the conversion, so the same limits hold for each unit. Either length failing
    // refuses the arrow before the network is touched.
    if (!HostNetReach::length("createGuidArrow", arrow.length)
        || !HostNetReach::length("createGuidArrow", arrow.distToTerminal))
        return nullptr;
    const TROVA_NET::RoadGuideArrow *added = network()->addGuideArrow(arrow);
    if (!added)
        return nullptr;
    changed();
    return objects->guideArrow(added->id);
}

// Ends in removed(), as do the removals of dispatch points, decision points and routings below;
// links, connectors and lane connectors end in changed().
void HostNetInterface::removeGuidArrow(IGuidArrow *pArrow)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (objects && isHeld(pArrow, [&](long id) { return objects->guideArrow(id); })
        && network()->removeGuideArrow(pArrow->id()))
        removed();
}

// The id of the connector area that holds the connector; 0 for none.
long HostNetInterface::getAreaIdByConnectorId(long connectorId)
{
    TROVA_NET::RoadNet *net = network();
    // An unknown connector is turned down first, which spares the grouping of all connectors.
    if (!net || !net->connector(connectorId))
        return 0;
    // An area has no id of its own: it goes by the id of the first connector in its group. If
    // connectors 12, 15 and 18 form one group in that order, each of them gives 12. The groups are
    // worked out anew on each call, so an id kept by a script may no longer fit once connectors
    // were added or removed.
    for (const QVector<TROVA_NET::RoadConnector *> &group :
         TROVA_NET::RoadNetInterfaces::connectorAreaGroups(net->connectors()))
        for (const TROVA_NET::RoadConnector *connector : group)
            if (connector->id() == connectorId)
                return long(group.first()->id());
    return 0;
}

QList<Online::VehicleCompositionList> HostNetInterface::vehicleCompositions()
{
    QList<Online::VehicleCompositionList> result;
    if (const TROVA_NET::RoadNet *net = network()) {
        for (const TROVA_NET::RoadVehicleComposition &composition : net->vehicleCompositions()) {
            Online::VehicleCompositionList list;
            // This code is the composition's id, the one updateVehicleComposition and
            // removeVehicleComposition expect.
            list.vehicleConsCode = long(composition.id);
            list.name = composition.name;
            for (const auto &share : composition.shares)
                list.lVehiComposition.append(Online::VehiComposition(long(share.vehicleTypeId), share.share));
            result.append(list);
        }
    }
    return result;
}

QList<IDispatchPoint *> HostNetInterface::dispatchPoints()
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.dispatchPoints(); });
}

IDispatchPoint *HostNetInterface::findDispatchPoint(long id)
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.dispatchPoint(id); });
}

QList<IDecisionPoint *> HostNetInterface::decisionPoints()
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.decisionPoints(); });
}

IDecisionPoint *HostNetInterface::findDecisionPoint(long id)
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.decisionPoint(id); });
}

IRouting *HostNetInterface::findRouting(long id)
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.routing(id); });
}

// A dispatch point sends vehicles from the start of its road; the distance
// is not kept.
IDispatchPoint *HostNetInterface::createDispatchPoint(ILaneConnector *pILaneConnector, qreal, QString dpName, bool)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (!objects || !isHeld(pILaneConnector, [&](long id) { return objects->laneConnector(id); }))
        return nullptr;
    TROVA_NET::RoadDispatchPoint point;
    point.name = dpName;
    // Only the lane connector is set here, and only the link in the overload below; that is what
    // tells the two kinds of point apart. The unnamed distance and flag have no effect.
    point.laneConnectorId = pILaneConnector->id();
    const TROVA_NET::RoadDispatchPoint *added = network()->addDispatchPoint(point);
    if (!added)
        return nullptr;
    changed();
    return objects->dispatchPoint(added->id);
}

// The lane number is that of the vehicles a script times later
// (IDispatchPoint); the point itself covers the whole link.
IDispatchPoint *HostNetInterface::createDispatchPoint(ILink *pLink, qreal, int, QString dpName, bool)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (!objects || !isHeld(pLink, [&](long id) { return objects->link(id); }))
        return nullptr;
    // Of the arguments only the link and the name reach the record, so two calls that differ in
    // distance, lane number or flag ask for the same point.
    TROVA_NET::RoadDispatchPoint point;
    point.name = dpName;
    point.linkId = pLink->id();
    const TROVA_NET::RoadDispatchPoint *added = network()->addDispatchPoint(point);
    if (!added)
        return nullptr;
    changed();
    return objects->dispatchPoint(added->id);
}

bool HostNetInterface::removeDispatchPoint(IDispatchPoint *pDispPoint)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (!objects || !isHeld(pDispPoint, [&](long id) { return objects->dispatchPoint(id); })
        || !network()->removeDispatchPoint(pDispPoint->id()))
        return false;
    removed();
    return true;
}

// Gives each type as a record of the script interface, or an empty list without a network. The
// record has more fields than the model, so some values are given twice.
QList<_VehicleType> HostNetInterface::vehicleTypes()
{
    QList<_VehicleType> result;
    if (const TROVA_NET::RoadNet *net = network()) {
        for (const TROVA_NET::RoadVehicleType &type : net->vehicleTypes()) {
            _VehicleType record;
            record.vehicleTypeCode = long(type.id);
            record.vehicleTypeName = type.name;
            record.Length = type.length;
            record.width = type.width;
            // The model keeps one speed and one acceleration, which fill both the mean and the
            // largest value: a desired speed of 15 reads as 15 in both. createVehicleType takes
            // the mean ones back, so a record that is read and handed in again keeps its values.
            record.avgSpeed = type.desiredSpeed;
            record.maxSpeed = type.desiredSpeed;
            record.avgAcce = type.maxAcceleration;
            record.maxAcce = type.maxAcceleration;
            record.avgDece = type.comfortableDeceleration;
            record.maxDece = type.maxDeceleration;
            record.vehicleTypeCodeBase = long(type.id);
            result.append(record);
        }
    }
    return result;
}

// The type keeps what the model simulates: its size, desired speed (the
// mean), acceleration (the mean), comfortable (the mean) and largest
// deceleration. Code 0 takes the next free one.
bool HostNetInterface::createVehicleType(_VehicleType _vt)
{
    TROVA_NET::RoadNet *net = network();
    if (!net)
        return false;
    TROVA_NET::RoadVehicleType type;
    type.id = _vt.vehicleTypeCode;
    type.name = _vt.vehicleTypeName;
    type.length = _vt.Length;
    type.width = _vt.width;
    // maxSpeed and maxAcce are not read: a record with a mean speed of 10 and a largest of 14
    // makes a type with 10. Of the decelerations both are used.
    type.desiredSpeed = _vt.avgSpeed;
    type.maxAcceleration = _vt.avgAcce;
    type.comfortableDeceleration = _vt.avgDece;
    type.maxDeceleration = _vt.maxDece;
    // The test for finite numbers is needed beside the other one, because a NaN is not "<= 0" and
    // would slip through. One bad value refuses the whole type before anything is added.
    for (qreal value : {type.length, type.width, type.desiredSpeed, type.maxAcceleration,
                        type.comfortableDeceleration, type.maxDeceleration})
        if (!std::isfinite(value) || value <= 0)
            return false;
    // A code of 0 is let through on purpose, as it asks for a free one; only negative codes stop
    // here.
    if (type.id < 0 || !net->addVehicleType(type))
        return false;
    changed();
    return true;
}

namespace {

// A composition's shares from the script's list; false for a share that is
// no number or below 0.
bool sharesOf(const QList<Online::VehiComposition> &list, TROVA_NET::RoadVehicleComposition &composition)
{
    // Shares are appended to what the composition already has, so callers pass one without shares.
    // On false it may be partly filled and has to be thrown away, as both callers do. An empty
    // list gives true and no shares.
    for (const Online::VehiComposition &item : list) {
        if (!std::isfinite(item.proportion) || item.proportion < 0)
            return false;
        // The numbers are kept as given and not scaled to a sum: 2 and 6 stay 2 and 6. A type
        // listed twice keeps both entries.
        composition.shares.append({qint64(item.vehiTypeCode), item.proportion});
    }
    // The stored order depends on the type ids and not on the script: types 5, 1, 3 are kept as 1,
    // 3, 5.
    std::sort(composition.shares.begin(), composition.shares.end(),
              [](const auto &a, const auto &b) { return a.vehicleTypeId < b.vehicleTypeId; });
    return true;
}

} // namespace

// The id of the new composition; 0 when refused.
long HostNetInterface::createVehicleComposition(QString name, QList<Online::VehiComposition> lVehiComp)
{
    TROVA_NET::RoadNet *net = network();
    TROVA_NET::RoadVehicleComposition composition;
    composition.name = name;
    // The shares are checked on the local record, so a bad list never reaches the network. The 0
    // returned for a refusal is not the id of a composition.
    if (!net || !sharesOf(lVehiComp, composition))
        return 0;
    const TROVA_NET::RoadVehicleComposition *added = net->addVehicleComposition(composition);
    if (!added)
        return 0;
    changed();
    return long(added->id);
}

bool HostNetInterface::updateVehicleComposition(long vehiCompId, QList<Online::VehiComposition> lVehiComp)
{
    TROVA_NET::RoadNet *net = network();
    const TROVA_NET::RoadVehicleComposition *old = net ? net->vehicleComposition(vehiCompId) : nullptr;
    if (!old)
        return false;
    // Built afresh with the old id and name instead of copied from the old one: sharesOf appends,
    // so a copy would keep the old shares beside the new. The script's list thus replaces the
    // shares as a whole and cannot change single ones.
    TROVA_NET::RoadVehicleComposition composition;
    composition.id = old->id;
    composition.name = old->name;
    if (!sharesOf(lVehiComp, composition) || !net->updateVehicleComposition(composition))
        return false;
    changed();
    return true;
}

bool HostNetInterface::removeVehicleComposition(long vehiCompId)
{
    TROVA_NET::RoadNet *net = network();
    if (!net || !net->removeVehicleComposition(vehiCompId))
        return false;
    changed();
    return true;
}

IDecisionPoint *HostNetInterface::createDecisionPoint(ILink *pLink, qreal distance, QString name,
                                                      UnitOfMeasure unit)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (!objects || !isHeld(pLink, [&](long id) { return objects->link(id); }))
        return nullptr;
    TROVA_NET::RoadDecisionPoint point;
    point.name = name;
    point.linkId = pLink->id();
    // Converted first, because the link's length below is in metres too. On a link of 200 m the
    // distances 0 and 200 are both taken, and 201 is refused.
    point.distance = Units::metres(distance, unit);
    const TROVA_NET::RoadLink *link = network()->link(point.linkId);
    if (!std::isfinite(point.distance) || point.distance < 0 || point.distance > link->length())
        return nullptr;
    const TROVA_NET::RoadDecisionPoint *added = network()->addDecisionPoint(point);
    if (!added)
        return nullptr;
    changed();
    return objects->decisionPoint(added->id);
}

bool HostNetInterface::removeDecisionPoint(IDecisionPoint *pDeciPoint)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (!objects || !isHeld(pDeciPoint, [&](long id) { return objects->decisionPoint(id); })
        || !network()->removeDecisionPoint(pDeciPoint->id()))
        return false;
    removed();
    return true;
}

// Turns a script's links into ids, provided that each one leads to the next. For links 3, 8, 5
// there must be a connector from 3 to 8 and one from 8 to 5; a single gap or unknown link drops
// the whole path. A lone link needs no connector. An empty result means either a refusal or an
// empty list, and callers treat both as no path.
QVector<qint64> HostNetInterface::linkPath(const QList<ILink *> &links) const
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    QVector<qint64> ids;
    for (ILink *link : links) {
        if (!objects || !isHeld(link, [&](long id) { return objects->link(id); }))
            return {};
        if (!ids.isEmpty() && !network()->connectorBetween(ids.last(), link->id()))
            return {};
        ids.append(link->id());
    }
    return ids;
}

// The common end of the functions that make a routing. It expects that the caller has made sure of
// the network and checked the links; a decision point id of 0 makes a routing that belongs to
// none. It calls changed() itself, so callers must not.
IRouting *HostNetInterface::addRouting(qint64 decisionPointId, const QVector<qint64> &linkIds)
{
    // This is where a path refused by linkPath, or one the planner left empty, turns into a null
    // result.
    if (linkIds.isEmpty())
        return nullptr;
    TROVA_NET::RoadRouting routing;
    routing.decisionPointId = decisionPointId;
    routing.linkIds = linkIds;
    const TROVA_NET::RoadRouting *added = network()->addRouting(routing);
    if (!added)
        return nullptr;
    changed();
    return interfaces()->routing(added->id);
}

// The routing starts on the decision point's link and goes on link by link
// through connectors.
IRouting *HostNetInterface::createDeciRouting(IDecisionPoint *pDeciPoint, QList<ILink *> lILink)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (!objects || !isHeld(pDeciPoint, [&](long id) { return objects->decisionPoint(id); }))
        return nullptr;
    const QVector<qint64> path = linkPath(lILink);
    const TROVA_NET::RoadDecisionPoint *point = network()->decisionPoint(pDeciPoint->id());
    // The test for an empty path has to come first, as first() must not be called on an empty
    // vector. The path has to name the point's own link as well: for a point on link 3 the list
    // starts with 3, not with the link after it.
    if (path.isEmpty() || path.first() != point->linkId)
        return nullptr;
    return addRouting(point->id, path);
}

bool HostNetInterface::removeDeciRouting(IDecisionPoint *pDeciPoint, IRouting *pRouting)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    // The order matters: both objects are known to be held before the routing's record is read.
    // The routing must also belong to this very point, so one made by createRouting or
    // shortestRouting, which carries 0, cannot be removed this way.
    if (!objects || !isHeld(pDeciPoint, [&](long id) { return objects->decisionPoint(id); })
        || !isHeld(pRouting, [&](long id) { return objects->routing(id); })
        || network()->routing(pRouting->id())->decisionPointId != pDeciPoint->id()
        || !network()->removeRouting(pRouting->id()))
        return false;
    removed();
    return true;
}

// The point takes the record's name and moves to where its position lies
// nearest on its link; each ratio of one of its routings becomes that
// routing's ratio (the times are not kept: a ratio holds for the whole run).
IDecisionPoint *HostNetInterface::updateDecipointPoint(_DecisionPoint deciPoint,
                                                       QList<_RoutingFLowRatio> lFlowRatio)
{
    TROVA_NET::RoadNet *net = network();
    const TROVA_NET::RoadDecisionPoint *old = net ? net->decisionPoint(deciPoint.deciPointID) : nullptr;
    if (!old)
        return nullptr;
    // All ratios are checked before anything is written, so one that is negative, not finite or
    // meant for another point's routing leaves both the point and its routings as they were.
    for (const _RoutingFLowRatio &ratio : lFlowRatio) {
        const TROVA_NET::RoadRouting *routing = net->routing(ratio.routingID);
        if (!routing || routing->decisionPointId != old->id || !std::isfinite(ratio.ratio) || ratio.ratio < 0)
            return nullptr;
    }
    // A copy, so that the id, the link and whatever the record does not cover are kept.
    TROVA_NET::RoadDecisionPoint point = *old;
    point.name = deciPoint.deciPointName;
    const QPointF position(deciPoint.X, deciPoint.Y);
    // A position of (0, 0) counts as not given: the point then keeps its distance and only the
    // name changes. The same goes for coordinates that are not finite.
    if (TROVA_NET::RoadGeometry::isFinite(position) && position != QPointF())
        point.distance = TROVA_NET::RoadGeometry::distanceAlong(net->link(point.linkId)->centerLine(), position);
    if (!net->updateDecisionPoint(point))
        return nullptr;
    // Written only after the network took the point. Each routing is copied, given its ratio and
    // put back, so its links stay as they are; if the list names a routing twice, the later ratio
    // stands.
    for (const _RoutingFLowRatio &ratio : lFlowRatio) {
        TROVA_NET::RoadRouting routing = *net->routing(ratio.routingID);
        routing.ratio = ratio.ratio;
        net->updateRouting(routing);
    }
    changed();
    return interfaces()->decisionPoint(point.id);
}

bool HostNetInterface::updateRouting(IRouting *pIRouting, QList<ILink *> lILink)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (!objects || !isHeld(pIRouting, [&](long id) { return objects->routing(id); }))
        return false;
    // The copy keeps the routing's id, decision point and ratio; only its way through the network
    // is replaced.
    TROVA_NET::RoadRouting routing = *network()->routing(pIRouting->id());
    const QVector<qint64> path = linkPath(lILink);
    const TROVA_NET::RoadDecisionPoint *point = network()->decisionPoint(routing.decisionPointId);
    // The point is null for a routing that belongs to none, and such a routing may start on any
    // link. Otherwise the new path must still begin on the point's link.
    if (path.isEmpty() || (point && path.first() != point->linkId))
        return false;
    routing.linkIds = path;
    // The lane connectors were chosen for the old path, so they are fitted to the new links before
    // both are stored together; this line has to follow the one that sets the links.
    routing.laneConnectorIds = fittingLaneChoice(routing.linkIds, routing.laneConnectorIds);
    if (!network()->updateRouting(routing))
        return false;
    changed();
    return true;
}

// The reference network gives its records ids as they are made; there is
// no sequence to set up.
bool HostNetInterface::initSequence(QString)
{
    // The name is ignored; scripts that call this first get true as soon as there is a network.
    return network() != nullptr;
}

// The shortest way from the start of one link to the end of the other, as
// the route planner finds it.
QVector<qint64> HostNetInterface::shortestLinkPath(qint64 fromLinkId, qint64 toLinkId) const
{
    // Neither the network nor the links are tested here, so the caller must have checked all
    // three, as shortestRouting does with isHeld.
    const TROVA_NET::RoadNet &net = *network();
    // The planner is made anew for each call, so it starts from the network as it is now and
    // nothing has to be reset after an edit.
    return HostRoutePlanner(net).linkIds(*net.link(fromLinkId), *net.link(toLinkId));
}

// The shortest way as a routing of no decision point.
IRouting *HostNetInterface::shortestRouting(ILink *pFromLink, ILink *pToLink)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (!objects || !isHeld(pFromLink, [&](long id) { return objects->link(id); })
        || !isHeld(pToLink, [&](long id) { return objects->link(id); }))
        return nullptr;
    // This does more than look up a way: the routing is added to the network and stays there until
    // it is removed. Calling it twice for the same links asks for a second routing.
    return addRouting(0, shortestLinkPath(pFromLink->id(), pToLink->id()));
}

IRouting *HostNetInterface::createRouting(QList<ILink *> lILink)
{
    // The network is made sure of here because addRouting relies on it. An empty list, or links
    // that do not join up, give null through the empty path.
    return interfaces() ? addRouting(0, linkPath(lILink)) : nullptr;
}
