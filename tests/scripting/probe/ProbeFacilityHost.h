#pragma once

#include <TrovaEnums.h>

#include <QList>

class IBusLine;
class IBusStation;
class IDecisionPoint;
class IDispatchPoint;
class IGuidArrow;
class ILane;
class ILink;
class IReduceSpeedArea;
class IRouting;

// What the host does with bus lines, decision and dispatch points, guide
// arrows and reduce-speed areas, which may be Python's: it calls their
// virtuals.
class ProbeFacilityHost
{
public:
    static long arrowId(IGuidArrow *arrow);
    static qreal arrowLength(IGuidArrow *arrow, UnitOfMeasure unit);
    static QList<ILink *> lineLinks(IBusLine *line);
    static ILane *stationLane(IBusStation *station);
    static qreal randomRatio(IDecisionPoint *point);
    static qreal decisionDistance(IDecisionPoint *point, UnitOfMeasure unit);
    static QList<IRouting *> decisionRoutings(IDecisionPoint *point);
    // With the default of bForce.
    static long addDispatchInterval(IDispatchPoint *point, long vehiCompId, int interval, int vehiCount);
    static long areaId(IReduceSpeedArea *area);
};
