#pragma once

#include "TrovaInterfacesGlobal.h"

class IParkingRegion;

// One stall of a parking region. A vehicle that chose it marks it pre-used
// until it has parked, then used until it leaves. The host's network owns
// every stall; only the id and the region id have an implementation here
// (0: a stall that no network placed).
class TROVAINTERFACES_EXPORT IParkingStall
{
public:
    IParkingStall();
    virtual ~IParkingStall();

    virtual long id();
    virtual long parkingRegionId();
    virtual IParkingRegion *parkingRegion() = 0;
    virtual qreal distance() = 0;
    virtual int stallType() = 0;
    virtual bool isPreUsed() = 0;
    virtual bool isUsed() = 0;
};
