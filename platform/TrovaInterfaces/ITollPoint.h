#pragma once

#include "TrovaInterfacesGlobal.h"

class ITollLane;

// One toll point of a toll lane: whether it is open, its toll type and the
// time distribution of its service. The host's network owns every point;
// the interface is abstract.
class TROVAINTERFACES_EXPORT ITollPoint
{
public:
    ITollPoint();
    virtual ~ITollPoint();

    virtual long id() = 0;
    virtual qreal distance() = 0;
    virtual long tollLaneId() = 0;
    virtual ITollLane *tollLane() = 0;
    virtual bool isEnabled() = 0;
    virtual bool setEnabled(bool enabled) = 0;
    virtual int tollType() = 0;
    virtual bool setTollType(int tollType) = 0;
    virtual int timeDisId() = 0;
    virtual bool setTimeDisId(int timeDisId) = 0;
};
