/*
 * Implements a routing that holds no roads, giving neutral answers that an implementation
 * overrides.
 */
#include "IRouting.h"

IRouting::IRouting() = default;

IRouting::~IRouting() = default;

long IRouting::id()
{
    return 0;
}

long IRouting::deciPointId()
{
    return 0;
}

qreal IRouting::calcuLength(UnitOfMeasure)
{
    return 0;
}

bool IRouting::contain(ISection *)
{
    return false;
}

ISection *IRouting::nextRoad(ISection *)
{
    // A walk along the routing therefore stops at its first step, whichever road it starts from.
    return nullptr;
}

QList<ILink *> IRouting::getLinks()
{
    return {};
}

qreal IRouting::currRatio()
{
    return 0;
}
