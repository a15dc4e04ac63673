/*
 * Forwards each call to one of four controls, passing its arguments unchanged and returning that
 * control's answer as it is. It holds no vehicle state and makes no checks of its own.
 */
#include "HostVehicleMoves.h"

#include "InsertionControl.h"
#include "JunctionControl.h"
#include "RouteControl.h"
#include "TollParkingControl.h"

namespace TROVA_MODEL {

// Only references are kept, so the four controls must outlive this object.
HostVehicleMoves::HostVehicleMoves(TollParkingControl &tollParking, JunctionControl &junctions, RouteControl &routes,
                                   InsertionControl &insertion)
    : mTollParking(tollParking)
    , mJunctions(junctions)
    , mRoutes(routes)
    , mInsertion(insertion)
{
}

bool HostVehicleMoves::unpark(int slot)
{
    return mTollParking.unpark(slot);
}

bool HostVehicleMoves::parked(int slot) const
{
    return mTollParking.parked(slot);
}

void HostVehicleMoves::releaseClearance(int slot)
{
    mJunctions.releaseClearance(slot);
}

void HostVehicleMoves::planNext(int slot)
{
    mRoutes.planNext(slot);
}

bool HostVehicleMoves::tryLaneChange(int slot, int lane)
{
    return mRoutes.tryLaneChange(slot, lane);
}

void HostVehicleMoves::leave(int slot)
{
    // InsertionControl::leave expects the vehicle to be off its path's list already.
    mInsertion.leave(slot);
}

} // namespace TROVA_MODEL
