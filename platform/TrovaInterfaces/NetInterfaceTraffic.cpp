/*
 * Answers the traffic side of NetInterface with fixed results: empty containers, null for single
 * objects, false for refused changes and 0 for numbers. The bodies share no state and ignore their
 * arguments, so no order of calls matters and repeating a call changes nothing. Work in several
 * steps gets nowhere from its first step on, yet each step still returns normally, so the caller
 * has to check as it goes.
 */
#include "NetInterface.h"

// What a network interface that holds no network answers: routings,
// vehicle types, junctions, flows, emissions and bus lines.

QList<Online::VehicleCompositionList> NetInterface::vehicleCompositions()
{
    return {};
}

QList<IDispatchPoint *> NetInterface::dispatchPoints()
{
    return {};
}

IDispatchPoint *NetInterface::findDispatchPoint(long)
{
    return nullptr;
}

QList<IDecisionPoint *> NetInterface::decisionPoints()
{
    return {};
}

IDecisionPoint *NetInterface::findDecisionPoint(long)
{
    return nullptr;
}

IRouting *NetInterface::findRouting(long)
{
    return nullptr;
}

QList<IBusLine *> NetInterface::buslines()
{
    return {};
}

IBusLine *NetInterface::findBusline(long)
{
    return nullptr;
}

IBusLine *NetInterface::findBuslineByFirstLinkId(long)
{
    return nullptr;
}

QList<IBusStation *> NetInterface::busStations()
{
    return {};
}

IBusStation *NetInterface::findBusStation(long)
{
    return nullptr;
}

// Answers with a list and not a pointer, so a station without lines and an unknown station look
// the same: both are empty.
QList<IBusStationLine *> NetInterface::findBusStationLineByStationId(long)
{
    return {};
}

IDispatchPoint *NetInterface::createDispatchPoint(ILaneConnector *, qreal, QString, bool)
{
    return nullptr;
}

IDispatchPoint *NetInterface::createDispatchPoint(ILink *, qreal, int, QString, bool)
{
    return nullptr;
}

bool NetInterface::removeDispatchPoint(IDispatchPoint *)
{
    return false;
}

QList<_VehicleType> NetInterface::vehicleTypes()
{
    return {};
}

// Success is reported as a bool and not as an id; after this false, vehicleTypes() is still empty.
bool NetInterface::createVehicleType(_VehicleType)
{
    return false;
}

// The 0 is no usable id here: updateVehicleComposition() and removeVehicleComposition() answer
// false for it as for any other number.
long NetInterface::createVehicleComposition(QString, QList<Online::VehiComposition>)
{
    return 0;
}

bool NetInterface::updateVehicleComposition(long, QList<Online::VehiComposition>)
{
    return false;
}

bool NetInterface::removeVehicleComposition(long)
{
    return false;
}

IDecisionPoint *NetInterface::createDecisionPoint(ILink *, qreal, QString, UnitOfMeasure)
{
    return nullptr;
}

bool NetInterface::removeDecisionPoint(IDecisionPoint *)
{
    return false;
}

// Neither the decision point nor the links are read, so a null from createDecisionPoint() does no
// harm here. The chain point, routing, updateRouting() ends in null, null, false.
IRouting *NetInterface::createDeciRouting(IDecisionPoint *, QList<ILink *>)
{
    return nullptr;
}

bool NetInterface::removeDeciRouting(IDecisionPoint *, IRouting *)
{
    return false;
}

// Failure is a null pointer here, while updateRouting() reports it as false, so the two need
// different checks.
IDecisionPoint *NetInterface::updateDecipointPoint(_DecisionPoint, QList<_RoutingFLowRatio>)
{
    return nullptr;
}

bool NetInterface::updateRouting(IRouting *, QList<ILink *>)
{
    return false;
}

bool NetInterface::updateRoutingLaneConnector(IRouting *, IConnector *, QList<long>, QList<long>)
{
    return false;
}

bool NetInterface::updateVehiCollector(_VehicleDrivInfoCollector)
{
    return false;
}

bool NetInterface::updateVehiQueueCounter(_VehicleQueueCounter)
{
    return false;
}

IBusLine *NetInterface::createBusLine(QList<ILink *>)
{
    return nullptr;
}

bool NetInterface::removeBusLine(IBusLine *)
{
    return false;
}

IBusStation *NetInterface::createBusStation(ILane *, qreal, qreal, QString, UnitOfMeasure)
{
    return nullptr;
}

bool NetInterface::removeBusStation(IBusStation *)
{
    return false;
}

// Both objects stay untouched, so a line's own list of stations is not altered by the refused
// call.
bool NetInterface::addBusStationToLine(IBusLine *, IBusStation *)
{
    return false;
}

bool NetInterface::removeBusStationFromLine(IBusLine *, IBusStation *)
{
    return false;
}

bool NetInterface::editBusStationBasicInformation(IBusLine *, IBusStation *, int, double, double, double)
{
    return false;
}

bool NetInterface::editBusStation(IBusLine *, IBusStation *, QList<Online::PassengerArrivings>)
{
    return false;
}

bool NetInterface::initSequence(QString)
{
    return false;
}

IRouting *NetInterface::shortestRouting(ILink *, ILink *)
{
    return nullptr;
}

IRouting *NetInterface::createRouting(QList<ILink *>)
{
    return nullptr;
}

// 0 is also a plausible angle, so the caller cannot tell from the value that none was worked out:
// an input of 90 gives 0, and so does an input of 0.
qreal NetInterface::angleToItem(qreal)
{
    return 0;
}

// The item is not taken over. Ownership stays where it was before the call, so a caller that
// allocated the item still has to delete it.
bool NetInterface::addCustomerItem(CustomerGraphicsObject *)
{
    return false;
}

bool NetInterface::removeCustomerItem(CustomerGraphicsObject *)
{
    return false;
}

void NetInterface::setDispatchVisable(IDispatchPoint *, bool) { }

QList<Online::IntersectionRelationshipParam> NetInterface::getIntersectionRelationshipParam(long)
{
    return {};
}

bool NetInterface::setIntersectionRelationshipParam(long, QList<Online::IntersectionRelationshipParam>)
{
    return false;
}

IJunction *NetInterface::createJunction(QPointF, QPointF, QString)
{
    return nullptr;
}

IJunction *NetInterface::findJunction(long)
{
    return nullptr;
}

QList<IJunction *> NetInterface::getAllJunctions()
{
    return {};
}

bool NetInterface::removeJunction(long)
{
    return false;
}

bool NetInterface::updateJunctionName(long, QString)
{
    return false;
}

IEvaluateArea *NetInterface::createEvaluateArea(QPointF, QPointF, QString)
{
    return nullptr;
}

IEvaluateArea *NetInterface::findEvaluateArea(long)
{
    return nullptr;
}

QList<IEvaluateArea *> NetInterface::getAllEvaluateAreas()
{
    return {};
}

bool NetInterface::removeEvaluateArea(long)
{
    return false;
}

bool NetInterface::updateEvaluateAreaName(long, QString)
{
    return false;
}

QJsonObject NetInterface::getEmissionsConfig()
{
    return {};
}

bool NetInterface::updateEmissionsConfig(QJsonObject)
{
    return false;
}

// Because the outer hash is empty, nested reads with value() end in an empty vector without any
// key having to exist.
QHash<QString, QHash<long, QVector<QPointF>>> NetInterface::getEmissions(QString)
{
    return {};
}

QJsonObject NetInterface::getEmissionsHeatMapData(long)
{
    return {};
}

QList<Online::Junction::FlowTimeInterval> NetInterface::getFlowTimeIntervals()
{
    return {};
}

// Returns a record although no interval is added; getFlowTimeIntervals() stays empty, and
// deleteFlowTimeInterval() then answers false.
Online::Junction::FlowTimeInterval NetInterface::addFlowTimeInterval()
{
    return {};
}

bool NetInterface::deleteFlowTimeInterval(long)
{
    return false;
}

Online::Junction::FlowTimeInterval NetInterface::updateFlowTimeInterval(long, long, long)
{
    return {};
}

QList<Online::Junction::FlowTurning> NetInterface::getJunctionFlows(long)
{
    return {};
}

bool NetInterface::updateFlow(long, long, long, long)
{
    return false;
}

bool NetInterface::updateFlowAlgorithmParams(double, double, double, long)
{
    return false;
}

// Nothing is built or applied: a loop over the returned map runs zero times, and no routing is
// changed.
QMap<QPair<long, long>, QVector<QList<ILink *>>> NetInterface::buildAndApplyPaths(long)
{
    return {};
}

// With no return value, the caller gets no sign that nothing was reset.
void NetInterface::reSetDeciPoint() { }

void NetInterface::reSetLaneConnector(IRouting *) { }

QHash<long, QList<Online::Junction::FlowTurning>> NetInterface::calculateFlows()
{
    return {};
}
