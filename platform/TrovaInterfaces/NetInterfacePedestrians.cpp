/*
 * Gives the pedestrian side of NetInterface neutral answers: list queries come back empty, lookups
 * and creators of single objects return a null pointer, and updates report false. No body reads
 * its arguments, keeps state or calls another method, so the calls may come in any order and
 * nothing done by one is seen by the next. A caller that creates an object here and then looks it
 * up gets null both times. Results have to be tested before use, since no error is raised or
 * logged.
 */
#include "NetInterface.h"

// What a network interface that holds no network answers: the pedestrian
// network.

void NetInterface::addCrossWalkSignalPhaseToLamp(int, ICrosswalkSignalLamp *) { }

// The braces build an empty QList, which a caller can loop over or ask for its size with no check
// first; the other list queries here use the same form.
QList<IPedestrianType> NetInterface::pedestrianTypes()
{
    return {};
}

QList<Online::Pedestrian::PedestrianComposition> NetInterface::pedestrianCompositions()
{
    return {};
}

QList<Online::Pedestrian::LayerInfo> NetInterface::layerInfos()
{
    return {};
}

QList<IPedestrianRegion *> NetInterface::pedestrianRegions()
{
    return {};
}

QList<IPedestrianRectRegion *> NetInterface::pedestrianRectRegions()
{
    return {};
}

QList<IPedestrianEllipseRegion *> NetInterface::pedestrianEllipseRegions()
{
    return {};
}

QList<IPedestrianTriangleRegion *> NetInterface::pedestrianTriangleRegions()
{
    return {};
}

QList<IPedestrianFanShapeRegion *> NetInterface::pedestrianFanShapeRegions()
{
    return {};
}

QList<IPedestrianPolygonRegion *> NetInterface::pedestrianPolygonRegions()
{
    return {};
}

QList<IPedestrianSideWalkRegion *> NetInterface::pedestrianSideWalkRegions()
{
    return {};
}

QList<IPedestrianCrossWalkRegion *> NetInterface::pedestrianCrossWalkRegions()
{
    return {};
}

QList<IPedestrianStairRegion *> NetInterface::pedestrianStairRegions()
{
    return {};
}

QList<IPedestrianPathPoint *> NetInterface::pedestrianPathStartPoints()
{
    return {};
}

QList<IPedestrianPathPoint *> NetInterface::pedestrianPathEndPoints()
{
    return {};
}

QList<IPedestrianPathPoint *> NetInterface::pedestrianPathDecisionPoints()
{
    return {};
}

QList<IPedestrianPath *> NetInterface::pedestrianPaths()
{
    return {};
}

QList<ICrosswalkSignalLamp *> NetInterface::crosswalkSignalLamps()
{
    return {};
}

// The id is ignored, which is why the parameter has no name: findPedestrianRegion(0) and
// findPedestrianRegion(7) both give nullptr. Callers have to test the pointer before they
// dereference it.
IPedestrianRegion *NetInterface::findPedestrianRegion(long)
{
    return nullptr;
}

IPedestrianRectRegion *NetInterface::findPedestrianRectRegion(long)
{
    return nullptr;
}

IPedestrianEllipseRegion *NetInterface::findPedestrianEllipseRegion(long)
{
    return nullptr;
}

IPedestrianTriangleRegion *NetInterface::findPedestrianTriangleRegion(long)
{
    return nullptr;
}

IPedestrianFanShapeRegion *NetInterface::findPedestrianFanShapeRegion(long)
{
    return nullptr;
}

IPedestrianPolygonRegion *NetInterface::findPedestrianPolygonRegion(long)
{
    return nullptr;
}

IPedestrianSideWalkRegion *NetInterface::findPedestrianSideWalkRegion(long)
{
    return nullptr;
}

IPedestrianCrossWalkRegion *NetInterface::findPedestrianCrossWalkRegion(long)
{
    return nullptr;
}

IPedestrianStairRegion *NetInterface::findPedestrianStairRegion(long)
{
    return nullptr;
}

IPedestrianPathPoint *NetInterface::findPedestrianPathStartPoint(long)
{
    return nullptr;
}

IPedestrianPathPoint *NetInterface::findPedestrianPathEndPoint(long)
{
    return nullptr;
}

IPedestrianPathPoint *NetInterface::findPedestrianDecisionPoint(long)
{
    return nullptr;
}

IPedestrianPathPoint *NetInterface::findPedestrianPathMiddlePoint(long)
{
    return nullptr;
}

IPedestrianPath *NetInterface::findPedestrianPath(long)
{
    return nullptr;
}

ICrosswalkSignalLamp *NetInterface::findCrosswalkSignalLamp(long)
{
    return nullptr;
}

// The record is returned by value, so there is no null to signal a miss as the pointer lookups do;
// the caller gets a value-initialised record for any id.
Online::Pedestrian::PedestrianPathStartPointConfigInfo NetInterface::findPedestrianStartPointConfigInfo(long)
{
    return {};
}

Online::Pedestrian::PedestrianDecisionPointConfigInfo NetInterface::findPedestrianDecisionPointConfigInfo(long)
{
    return {};
}

// Returns 0 whatever the name and map hold. If that 0 is passed on to
// updatePedestrianComposition() or removePedestrianComposition(), both answer false, so the
// failure shows again there.
long NetInterface::createPedestrianComposition(QString, QMap<int, qreal>)
{
    return 0;
}

bool NetInterface::updatePedestrianComposition(long, QMap<int, qreal>)
{
    return false;
}

bool NetInterface::removePedestrianComposition(long)
{
    return false;
}

// A record comes back although no layer is added, so the return value is no proof of success:
// layerInfos() is still empty afterwards and updateLayerInfo() gives false for any id.
Online::Pedestrian::LayerInfo NetInterface::addLayerInfo(QString, qreal, bool, bool)
{
    return {};
}

// Has no return value, so unlike updateLayerInfo() it cannot tell the caller that nothing changed.
void NetInterface::removeLayerInfo(long) { }

bool NetInterface::updateLayerInfo(long, QString, qreal, bool, bool)
{
    return false;
}

// The false is the one sign that the record was dropped, as findPedestrianStartPointConfigInfo()
// answers the same before and after.
bool NetInterface::updatePedestrianStartPointConfigInfo(Online::Pedestrian::PedestrianPathStartPointConfigInfo)
{
    return false;
}

bool NetInterface::updatePedestrianDecisionPointConfigInfo(Online::Pedestrian::PedestrianDecisionPointConfigInfo)
{
    return false;
}

// Null comes back for any two points, even when they coincide. It may go straight to
// removePedestrianRectRegion(), which does nothing with its argument.
IPedestrianRectRegion *NetInterface::createPedestrianRectRegion(QPointF, QPointF)
{
    return nullptr;
}

// Neither deletes the region nor takes ownership of it, so whoever owned the object before the
// call still does.
void NetInterface::removePedestrianRectRegion(IPedestrianRectRegion *) { }

IPedestrianEllipseRegion *NetInterface::createPedestrianEllipseRegion(QPointF, QPointF)
{
    return nullptr;
}

void NetInterface::removePedestrianEllipseRegion(IPedestrianEllipseRegion *) { }

IPedestrianTriangleRegion *NetInterface::createPedestrianTriangleRegion(QPointF, QPointF)
{
    return nullptr;
}

void NetInterface::removePedestrianTriangleRegion(IPedestrianTriangleRegion *) { }

IPedestrianFanShapeRegion *NetInterface::createPedestrianFanShapeRegion(QPointF, QPointF)
{
    return nullptr;
}

void NetInterface::removePedestrianFanShapeRegion(IPedestrianFanShapeRegion *) { }

// An empty polygon and a well-formed one get the same null, so the result says nothing about
// whether the shape was acceptable.
IPedestrianPolygonRegion *NetInterface::createPedestrianPolygonRegion(QPolygonF)
{
    return nullptr;
}

void NetInterface::removePedestrianPolygonRegion(IPedestrianPolygonRegion *) { }

IPedestrianSideWalkRegion *NetInterface::createPedestrianSideWalkRegion(QList<QPointF>)
{
    return nullptr;
}

void NetInterface::removePedestrianSideWalkRegion(IPedestrianSideWalkRegion *) { }

IPedestrianCrossWalkRegion *NetInterface::createPedestrianCrossWalkRegion(QPointF, QPointF)
{
    return nullptr;
}

void NetInterface::removePedestrianCrossWalkRegion(IPedestrianCrossWalkRegion *) { }

IPedestrianStairRegion *NetInterface::createPedestrianStairRegion(QPointF, QPointF)
{
    return nullptr;
}

void NetInterface::removePedestrianStairRegion(IPedestrianStairRegion *) { }

IPedestrianPathPoint *NetInterface::createPedestrianPathStartPoint(QPointF)
{
    return nullptr;
}

void NetInterface::removePedestrianPathStartPoint(IPedestrianPathPoint *) { }

IPedestrianPathPoint *NetInterface::createPedestrianPathEndPoint(QPointF)
{
    return nullptr;
}

void NetInterface::removePedestrianPathEndPoint(IPedestrianPathPoint *) { }

IPedestrianPathPoint *NetInterface::createPedestrianDecisionPoint(QPointF)
{
    return nullptr;
}

void NetInterface::removePedestrianDecisionPoint(IPedestrianPathPoint *) { }

// The path points are not dereferenced, so the nulls from createPedestrianPathStartPoint() and
// createPedestrianPathEndPoint() can be passed on as they are; the chain start, end, path yields
// three nulls.
IPedestrianPath *NetInterface::createPedestrianPath(IPedestrianPathPoint *, IPedestrianPathPoint *, QList<QPointF>)
{
    return nullptr;
}

void NetInterface::removePedestrianPath(IPedestrianPath *) { }

// The controller pointer is not stored, so the call puts no condition on how long the controller
// lives.
ICrosswalkSignalLamp *NetInterface::createCrossWalkSignalLamp(ISignalController *, QString, long, QPointF, bool)
{
    return nullptr;
}

void NetInterface::removeCrossWalkSignalLamp(ICrosswalkSignalLamp *) { }
