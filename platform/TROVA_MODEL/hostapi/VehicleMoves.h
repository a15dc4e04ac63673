#pragma once

namespace TROVA_MODEL {

// What the host API's vehicle changes ask of the run's controls when a
// vehicle is taken off its place or sent elsewhere: its stall, its
// clearance, its plan, a lane change, its leaving.
class VehicleMoves
{
public:
    // Takes a parked vehicle off its stall; false when it is not parked.
    virtual bool unpark(int slot) = 0;
    virtual bool parked(int slot) const = 0;
    virtual void releaseClearance(int slot) = 0;
    virtual void planNext(int slot) = 0;
    // Changes into the lane when the gap allows it; false when not.
    virtual bool tryLaneChange(int slot, int lane) = 0;
    // Out of the network, as at an exit; it is off its path's list already.
    virtual void leave(int slot) = 0;

protected:
    ~VehicleMoves() = default;
};

} // namespace TROVA_MODEL
