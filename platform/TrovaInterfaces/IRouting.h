#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>

class ILink;
class ISection;

// A routing: one way through the network, as the links it passes in order,
// and the connectors between them. The network owns its routings; a routing
// made elsewhere is empty: it holds no link and answers 0, false or null.
class TROVAINTERFACES_EXPORT IRouting
{
public:
    IRouting();
    virtual ~IRouting();

    virtual long id();
    // The decision point that chooses the routing; 0 for none.
    virtual long deciPointId();
    virtual qreal calcuLength(UnitOfMeasure unit = UnitOfMeasure::Default);
    // Whether the road (a link or a connector) lies on the routing.
    virtual bool contain(ISection *pRoad);
    // The road that follows pRoad on the routing; null after the last.
    virtual ISection *nextRoad(ISection *pRoad);
    virtual QList<ILink *> getLinks();
    // The share of the vehicles at its decision point that take it.
    virtual qreal currRatio();
};
