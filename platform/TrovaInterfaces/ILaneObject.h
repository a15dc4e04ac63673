#pragma once

#include "TrovaInterfacesGlobal.h"

// A one-lane stretch of the road network that vehicles drive on: a lane of a
// link or a lane connector inside a connector. The host's network owns every
// lane object; the interface is abstract.
class TROVAINTERFACES_EXPORT ILaneObject
{
public:
    ILaneObject();
    virtual ~ILaneObject();

    // The network item type code of the object.
    virtual int gtype() = 0;
    // Whether the object is a lane (and not a lane connector).
    virtual bool isLane() = 0;
    virtual long id() = 0;
};
