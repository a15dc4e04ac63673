/*
 * Neutral default bodies for a toll routing without roads. The answers agree with each other:
 * contain() is false, nextRoad() null, both road lists empty and the length 0.
 */
#include "ITollRouting.h"

ITollRouting::ITollRouting() = default;

ITollRouting::~ITollRouting() = default;

long ITollRouting::id()
{
    return 0;
}

long ITollRouting::tollDeciPointId()
{
    return 0;
}

long ITollRouting::tollLaneId()
{
    return 0;
}

qreal ITollRouting::calcuLength()
{
    return 0.0;
}

bool ITollRouting::contain(ISection *)
{
    return false;
}

ISection *ITollRouting::nextRoad(ISection *)
{
    return nullptr;
}

QList<ILink *> ITollRouting::getLinks()
{
    return {};
}

QList<IConnector *> ITollRouting::getConns()
{
    return {};
}
