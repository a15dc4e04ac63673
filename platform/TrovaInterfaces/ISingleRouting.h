#pragma once

#include "Online/CrossPoint.h"
#include "Online/DynaRoutingUnitParam.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QString>

class ISection;
class IWaypoint;

// The route of one participant of an autonomous-driving scene: its
// waypoints, the roads it passes and, per stretch between two waypoints,
// its routing units. Its destructor is virtual, so that freeing a routing
// made in Python through this class runs its wrapper's destructor too.
class TROVAINTERFACES_EXPORT ISingleRouting
{
public:
    ISingleRouting();
    virtual ~ISingleRouting();

    virtual long id() = 0;
    virtual QString name() = 0;
    virtual void setName(QString name) = 0;
    virtual QString level() = 0;
    virtual int desiredMode() = 0;
    virtual int laneChangeMode() = 0;
    virtual void setDesiredMode(int desiredMode) = 0;
    virtual void setLaneChangeMode(int laneChangeMode) = 0;
    virtual QList<IWaypoint *> waypoints() = 0;
    virtual QList<QList<Online::DynaRoutingUnitParam>> routingUnits() = 0;
    virtual QList<ISection *> roads() = 0;
    virtual IWaypoint *nextWaypoint(IWaypoint *pIWaypoint) = 0;
    // Whether the road lies on the routing; if so, the number of the
    // waypoint its stretch starts at and the road's place among roads().
    virtual bool roadIsOnSingleRouting(long roadId, bool bIsLink, int &waypointNumber, int &roadNumber) = 0;
    virtual bool roadIsOnSingleRouting(long roadId, bool bIsLink) = 0;
    // Where this routing first meets the other; the two lists get the roads
    // each passes up to there.
    virtual Online::CrossPoint crossPointToOtherSingleRouting(ISingleRouting *pISingleRouting,
                                                              QList<ISection *> &lRoadToCrossPoint,
                                                              QList<ISection *> &lOtherRoadToCrossPoint) = 0;
};
