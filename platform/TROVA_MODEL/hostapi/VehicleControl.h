#pragma once

#include "SimulationNetwork.h"
#include "VehicleArrays.h"

namespace TROVA_MODEL {

class VehicleMoves;

// Changes to one vehicle of a running simulation, by its slot, for the host
// API's vehicle objects: the values its rules drive it by, its place, its
// lane and its routing. Run on the simulation thread between steps only.
// Values are SI units (m/s, m/s², metres, seconds) and are checked by the
// caller; a place or routing it cannot take changes nothing.
class VehicleControl
{
public:
    VehicleControl(const SimulationNetwork &network, VehicleArrays &vehicles, VehicleMoves &moves);

    void setDesiredSpeed(int slot, double speed);
    // The acceleration and the comfortable deceleration of its
    // car-following rule, and the most it ever brakes.
    void setAcceleration(int slot, double acceleration);
    void setComfortableDeceleration(int slot, double deceleration);
    void setMaxDeceleration(int slot, double deceleration);
    void setMinGap(int slot, double gap);
    void setTimeHeadway(int slot, double headway);
    void setSize(int slot, double length, double width);
    void setSpeed(int slot, double speed);
    // Passengers on (above 0) or off, as far as its seats and those on
    // board go; the passengers on board then.
    int addPassengers(int slot, int change);
    // False when another vehicle of the run has that id.
    bool setId(int slot, long long id);
    // Takes the type's size and car-following values; false for a type of
    // the other category (motor or not), which the run counts apart.
    bool setType(int slot, int type);

    // Puts it on a path (lane or lane connector), its front `position`
    // metres along, on the way to where its routing or the path leads.
    bool moveTo(int slot, int path, double position);
    // Takes it out of the network, as when it leaves at an exit.
    void remove(int slot);
    // Changes to the lane on that side when the gap allows it, or else
    // makes that lane its target, to change to once it can.
    void changeLane(int slot, bool left);
    // Follows that routing (-1: none) from the link it is on; false when
    // the routing does not go through it.
    bool setRouting(int slot, int routing);

private:
    void takeOff(int slot);

    const SimulationNetwork &mNetwork;
    VehicleArrays &mVehicles;
    VehicleMoves &mMoves;
};

} // namespace TROVA_MODEL
