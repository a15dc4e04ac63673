#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QList>

class IConnector;
class ILink;
class ISection;

// The way from a toll decision point to one toll lane. The base class
// holds no roads: it answers 0, false, null or empty.
class TROVAINTERFACES_EXPORT ITollRouting
{
public:
    ITollRouting();
    virtual ~ITollRouting();

    virtual long id();
    virtual long tollDeciPointId();
    virtual long tollLaneId();
    virtual qreal calcuLength();
    virtual bool contain(ISection *pRoad);
    virtual ISection *nextRoad(ISection *pRoad);
    virtual QList<ILink *> getLinks();
    virtual QList<IConnector *> getConns();
};
