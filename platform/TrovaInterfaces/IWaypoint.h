#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QString>

class ISection;

// A point of a single routing: the road and lane it lies on, how the
// vehicle drives from there and how long it stands there. The destructor is
// virtual so that freeing one made in Python runs its wrapper's destructor.
class TROVAINTERFACES_EXPORT IWaypoint
{
public:
    IWaypoint();
    virtual ~IWaypoint();

    virtual long id() = 0;
    virtual long singleRoutingId() = 0;
    virtual QString name() = 0;
    virtual int number() = 0;
    virtual int gType() = 0;
    virtual long roadId() = 0;
    virtual qreal distToStart() = 0;
    virtual long laneId() = 0;
    virtual long toLaneId() = 0;
    virtual qreal desiredSpeed() = 0;
    virtual qreal desiredTime() = 0;
    virtual int laneChangeMode() = 0;
    virtual bool removeVehi() = 0;
    virtual long departurePointId() = 0;
    virtual int laneNumber() = 0;
    virtual ISection *section() = 0;
    virtual void setSingleRoutingId(long id) = 0;
    virtual void setDeparturePointId(long id) = 0;
    virtual void setRemoveVehi(bool bRemoveVehi) = 0;
    virtual void setDesiredSpeed(qreal desiredSpeed) = 0;
    virtual void setDesiredTime(qreal desiredTime) = 0;
    virtual void setLaneChangeMode(int laneChangeMode) = 0;
    virtual qreal parkingTime() = 0;
    virtual void setParkingTime(qreal parkingTime) = 0;
};
