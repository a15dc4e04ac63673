/*
 * Forwards each call through the interface pointer it is given, so the implementation that answers
 * is the one the object supplies. The methods keep no state and do not check the pointer, which
 * must not be null.
 */
#include "ProbeFacilityHost.h"

#include <IBusLine.h>
#include <IBusStation.h>
#include <IDecisionPoint.h>
#include <IDispatchPoint.h>
#include <IGuidArrow.h>
#include <IReduceSpeedArea.h>

long ProbeFacilityHost::arrowId(IGuidArrow *arrow)
{
    return arrow->id();
}

qreal ProbeFacilityHost::arrowLength(IGuidArrow *arrow, UnitOfMeasure unit)
{
    return arrow->length(unit);
}

QList<ILink *> ProbeFacilityHost::lineLinks(IBusLine *line)
{
    return line->links();
}

ILane *ProbeFacilityHost::stationLane(IBusStation *station)
{
    return station->lane();
}

qreal ProbeFacilityHost::randomRatio(IDecisionPoint *point)
{
    return point->randomRatio();
}

qreal ProbeFacilityHost::decisionDistance(IDecisionPoint *point, UnitOfMeasure unit)
{
    return point->distance(unit);
}

QList<IRouting *> ProbeFacilityHost::decisionRoutings(IDecisionPoint *point)
{
    return point->routings();
}

long ProbeFacilityHost::addDispatchInterval(IDispatchPoint *point, long vehiCompId, int interval, int vehiCount)
{
    // bForce is left out here; C++ takes a default argument from the pointer's static type, so
    // IDispatchPoint's own default applies whatever an override declares.
    return point->addDispatchInterval(vehiCompId, interval, vehiCount);
}

long ProbeFacilityHost::areaId(IReduceSpeedArea *area)
{
    return area->id();
}
