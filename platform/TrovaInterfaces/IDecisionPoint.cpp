/*
 * Supplies stateless fallback bodies for a decision point, with no routings to choose from.
 */
#include "IDecisionPoint.h"

IDecisionPoint::IDecisionPoint() = default;

IDecisionPoint::~IDecisionPoint() = default;

long IDecisionPoint::id()
{
    return 0;
}

QString IDecisionPoint::name()
{
    return {};
}

ILink *IDecisionPoint::link()
{
    return nullptr;
}

qreal IDecisionPoint::distance(UnitOfMeasure)
{
    return 0;
}

QList<IRouting *> IDecisionPoint::routings()
{
    return {};
}

// Empty like routings(), so the two agree; code that sums the ratios gets 0 and must not divide by
// it.
QList<_RoutingFLowRatio> IDecisionPoint::routingFLowRatios()
{
    return {};
}

qreal IDecisionPoint::randomRatio()
{
    return 0;
}

void IDecisionPoint::setDynaModified(bool) { }

QPolygonF IDecisionPoint::polygon()
{
    return {};
}
