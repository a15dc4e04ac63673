#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QList>

class ILink;
class ISection;

// The way from a parking decision point to one parking region. The base
// class holds no roads: it answers 0, false, null or empty.
class TROVAINTERFACES_EXPORT IParkingRouting
{
public:
    IParkingRouting();
    virtual ~IParkingRouting();

    virtual long id();
    virtual long parkingDeciPointId();
    virtual long parkingRegionId();
    virtual qreal calcuLength();
    virtual bool contain(ISection *pRoad);
    virtual ISection *nextRoad(ISection *pRoad);
    virtual QList<ILink *> getLinks();
};
