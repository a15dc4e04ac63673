#pragma once

#include "VehicleMoves.h"

namespace TROVA_MODEL {

class InsertionControl;
class JunctionControl;
class RouteControl;
class TollParkingControl;

// The host API's vehicle changes carried out by the controls that own what
// they change.
class HostVehicleMoves : public VehicleMoves
{
public:
    HostVehicleMoves(TollParkingControl &tollParking, JunctionControl &junctions, RouteControl &routes,
                     InsertionControl &insertion);

    bool unpark(int slot) override;
    bool parked(int slot) const override;
    void releaseClearance(int slot) override;
    void planNext(int slot) override;
    bool tryLaneChange(int slot, int lane) override;
    void leave(int slot) override;

private:
    TollParkingControl &mTollParking;
    JunctionControl &mJunctions;
    RouteControl &mRoutes;
    InsertionControl &mInsertion;
};

} // namespace TROVA_MODEL
