// The scripts' network interface: junctions drawn by the user, evaluation
// areas and the priority at lane connector crossings.

#include "HostNetInterface.h"

#include "HostNetReach.h"

#include <InterfaceUnits.h>
#include <RoadLaneConnector.h>
#include <RoadNet.h>
#include <RoadNetInterfaces.h>
#include <RoadSignalLamp.h>

#include <IJunction.h>
#include <ILaneConnector.h>

#include <QStringList>

namespace Units = TROVA_NET::InterfaceUnits;

namespace {

// The rectangle with the two points as opposite corners, in metres.
QRectF areaBetween(QPointF startPoint, QPointF endPoint)
{
    return QRectF(Units::metres(startPoint, UnitOfMeasure::Default), Units::metres(endPoint, UnitOfMeasure::Default))
        .normalized();
}

// Whether a signal lamp stands on the lane connector or on the lane it
// comes from, as the simulation lets a lamp control it.
bool signalControlled(const TROVA_NET::RoadNet &net, qint64 laneConnectorId)
{
    const TROVA_NET::RoadLaneConnector *laneConnector = net.laneConnector(laneConnectorId);
    for (const TROVA_NET::RoadSignalLamp *lamp : net.signalLamps())
        if (laneConnector
            && (lamp->laneConnector() == laneConnector || lamp->lane() == laneConnector->fromLane()))
            return true;
    return false;
}

} // namespace

// The junction holds the connectors whose middle lies in the rectangle of
// the two corners; null for a rectangle without area.
IJunction *HostNetInterface::createJunction(QPointF startPoint, QPointF endPoint, QString name)
{
    TROVA_NET::RoadNet *net = network();
    if (!HostNetReach::points("createJunction", {startPoint, endPoint}))
        return nullptr;
    const TROVA_NET::RoadJunction *added = net ? net->addJunction({0, name, areaBetween(startPoint, endPoint)}) : nullptr;
    if (!added)
        return nullptr;
    changed();
    return interfaces()->junction(added->id);
}

// Only a junction the user drew goes; its connectors form junctions of
// their connector areas again. A connector area's junction is how its
// connectors meet: false.
bool HostNetInterface::removeJunction(long junctionId)
{
    TROVA_NET::RoadNet *net = network();
    const TROVA_NET::RoadJunction *drawn = net ? net->junction(junctionId) : nullptr;
    if (!drawn || drawn->area.isNull())
        return false;
    net->removeJunction(junctionId);
    changed();
    return true;
}

bool HostNetInterface::updateJunctionName(long junctionId, QString name)
{
    IJunction *junction = findJunction(junctionId);
    if (!junction)
        return false;
    junction->setName(name);
    changed();
    return true;
}

// For plug-ins written in C++ (scripts have no evaluation area type).
IEvaluateArea *HostNetInterface::createEvaluateArea(QPointF startPoint, QPointF endPoint, QString name)
{
    TROVA_NET::RoadNet *net = network();
    if (!HostNetReach::points("createEvaluateArea", {startPoint, endPoint}))
        return nullptr;
    const TROVA_NET::RoadEvaluationArea *added =
        net ? net->addEvaluationArea({0, name, areaBetween(startPoint, endPoint)}) : nullptr;
    if (!added)
        return nullptr;
    changed();
    return interfaces()->evaluationArea(added->id);
}

IEvaluateArea *HostNetInterface::findEvaluateArea(long areaId)
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.evaluationArea(areaId); });
}

QList<IEvaluateArea *> HostNetInterface::getAllEvaluateAreas()
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.evaluationAreas(); });
}

bool HostNetInterface::removeEvaluateArea(long areaId)
{
    TROVA_NET::RoadNet *net = network();
    if (!net || !net->removeEvaluationArea(areaId))
        return false;
    changed();
    return true;
}

bool HostNetInterface::updateEvaluateAreaName(long areaId, QString name)
{
    TROVA_NET::RoadNet *net = network();
    if (!net || !net->renameEvaluationArea(areaId, name))
        return false;
    changed();
    return true;
}

// A crossing is named by the ids of its two lane connectors, "main_other"
// (as crossPoints gives them). The simulation lets vehicles through a
// crossing in the order they came, unless a signal lamp controls one of the
// two: 1 for first come, first through; 2 for signal control; 0 for no
// crossing of the network.
int HostNetInterface::getInitialPriorityType(QString crosspointId)
{
    const QStringList ids = crosspointId.split(QLatin1Char('_'));
    bool mainIsNumber = false;
    bool otherIsNumber = false;
    const long mainId = ids.size() == 2 ? ids.first().toLong(&mainIsNumber) : 0;
    const long otherId = ids.size() == 2 ? ids.last().toLong(&otherIsNumber) : 0;
    ILaneConnector *main = mainIsNumber && otherIsNumber ? findLaneConnector(mainId) : nullptr;
    if (!main)
        return 0;
    for (const Online::CrossPoint &crossing : crossPoints(main))
        if (crossing.mpLaneConnector->id() == otherId)
            return signalControlled(*network(), mainId) || signalControlled(*network(), otherId) ? 2 : 1;
    return 0;
}
