/*
 * Defines the two id defaults; the remaining pure methods still keep the class from being
 * instantiated.
 */
#include "IParkingStall.h"

IParkingStall::IParkingStall() = default;

IParkingStall::~IParkingStall() = default;

long IParkingStall::id()
{
    return 0;
}

long IParkingStall::parkingRegionId()
{
    return 0;
}
