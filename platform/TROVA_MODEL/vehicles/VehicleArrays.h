#pragma once

#include "CarFollowing.h"
#include "SimulationNetwork.h"

#include <QPointF>
#include <QVarLengthArray>

#include <vector>

namespace TROVA_MODEL {

// The slots of the vehicles on one path, front first. Most paths hold a
// few: those stay in place, and only a longer queue moves to the heap.
// Every pass of a step reads each busy path's list; aligned, two lists
// share a cache line and none spans two.
struct alignas(32) PathVehicles : QVarLengthArray<int, 4>
{
};
static_assert(sizeof(PathVehicles) == 32, "a path's list spans more than half a cache line");

// The vehicles of a run in flat arrays indexed by a slot, reused when a
// vehicle leaves, and per path the slots of the vehicles on it, front first.
// Every control of the step reads and moves the vehicles through these; the
// arrays and their layout are what keeps a step's cost to the traffic.
class VehicleArrays
{
public:
    // Slower than this, a vehicle counts as standing.
    static constexpr double StandingSpeed = 0.1;
    // A vehicle this far past a place it was to stop at (a bus stop, a toll
    // point, a stall) has passed it by.
    static constexpr double StopPassedDistance = 3;

    // Every pass of a step reads it: two vehicles to a cache line, and the
    // whole array small enough to stay in the cache from pass to pass.
    struct alignas(32) Motion
    {
        double position; // of the front, along the path
        double speed;
        double acceleration;
        double lateral; // to the right of the path, while changing lanes
    };

    // What the car-following rule reads of a vehicle, in one cache line;
    // its length, too, since a follower reads it for this vehicle's rear.
    struct alignas(64) Driver
    {
        CarFollowing::Driver following;
        double maxDeceleration;
        double length;
    };

    static_assert(sizeof(Motion) == 32 && sizeof(Driver) == 64, "a record spans more cache lines than it needs");

    // What a step seldom reads of a vehicle.
    struct Profile
    {
        qint64 id; // 0 for a free slot
        double width;
        int type;
        bool nonMotor;
    };

    // What every vehicle's step reads of it comes first, in one cache line.
    struct alignas(64) Route
    {
        int path;
        int routing;        // -1: none
        int routingStep;    // the routing's link this vehicle is on
        int nextConnector;  // -1: it leaves at the end of its link
        int laneConnector;  // from its lane into nextConnector; -1: none
        int targetLane;     // the lane to change to, -1: none
        bool cleared;       // may enter a conflicting lane connector
        bool obeysSignals;  // stops for lamps and gives way at junctions
        double requestTime; // when it began to wait for that; -1: not waiting
        int overrunLamp;    // turned red too close ahead to stop for; -1: none
        bool yielding;      // on a lane connector it entered without clearance
        int busLine = -1;   // the line it serves as a bus; -1: none
        // Since when it stands at the end of a lane it must leave, having
        // found no gap; -1: it does not.
        double stuckSince = -1;
        // Toll and parking: the facility routing it follows (-1: none) and
        // its link on it; the stop it makes next there (-1: none left), and
        // for how long; when it moves on from the stop it stands at (-1:
        // it does not).
        int facilityRouting = -1;
        int facilityStep = 0;
        int facilityStop = -1;
        double dwell = 0;
        double dwellUntil = -1;
        int busStop = 0;           // the index of the line's stop it heads for
        double busDwellUntil = -1; // when it may leave its bus stop; -1: not standing
        int busAlighting = 0;      // got off and on at the stop it stands at
        int busBoarding = 0;
        int passengers = 0;        // on board, no more than its seats
        int dispatchPoint = -1;    // the dispatch point that sent it; -1: none
    };

    // Per path, packed, what the step's passes read of each busy path and
    // a vehicle looks up on the paths ahead of it; the paths themselves are
    // large, and on a large network reading them misses the cache.
    struct Hop
    {
        double length;
        double speedLimit;
        int continuesTo; // a lane connector's lane; -1 for a lane
        int controllingLamp;
        int stopLineBegin, stopLineEnd;
        bool zoned;       // zone stretches lie on it
        bool conflicting; // it crosses or merges with other lane connectors
        bool detectorLines;
        bool points; // its link has decision or facility points
    };

    explicit VehicleArrays(const SimulationNetwork &network);

    // The passengers a vehicle has seats for: a motor vehicle longer than
    // 7 m (a bus, a coach) 40, a shorter one 4, a non-motor vehicle none.
    static int seats(double length, bool nonMotor)
    {
        constexpr double CommercialLength = 7;
        return nonMotor ? 0 : length > CommercialLength ? 40 : 4;
    }
    int seats(int slot) const { return seats(drivers[size_t(slot)].length, profiles[size_t(slot)].nonMotor); }

    int count() const { return int(drivers.size() - freeSlots.size()); }
    // A slot for a new vehicle, its values to be set; and back to the free
    // ones once it has left.
    int newSlot();
    void freeSlot(int slot);

    // Puts the vehicle into the path's list by its position.
    void insertSorted(int path, int slot);
    // A vehicle was put on the path: it is among the busy paths from the
    // next refresh on.
    void occupied(int path)
    {
        if (!listed[size_t(path)]) {
            listed[size_t(path)] = true;
            newlyBusy.push_back(int(path));
        }
    }
    // The paths with vehicles, in order (busyPaths): those that emptied go,
    // those put on since come in. It costs what the traffic does, not what
    // the network does.
    void refreshBusyPaths();

    // How far from the end of its lane a vehicle starts to care whether it
    // may go on: well before the rule would make it brake for a standing
    // obstacle.
    double requestDistance(int slot) const
    {
        const double v = motion[size_t(slot)].speed;
        const CarFollowing::Driver &f = drivers[size_t(slot)].following;
        return 1.5 * (f.minGap + v * f.timeHeadway + v * v * f.brakingTerm) + 10;
    }
    // Where the vehicle's middle is, in the network's frame.
    QPointF positionOf(int slot) const;

    std::vector<Motion> motion;
    std::vector<Driver> drivers;
    std::vector<Route> routes;
    std::vector<Profile> profiles;
    std::vector<int> leader;
    std::vector<double> leaderGap;
    std::vector<int> freeSlots;
    // Per path: the vehicles on it, front first.
    std::vector<PathVehicles> occupants;
    std::vector<Hop> hops;
    std::vector<int> busyPaths;
    // Per path: whether it is in busyPaths or newlyBusy (every path with
    // vehicles is).
    std::vector<char> listed;
    std::vector<int> newlyBusy;

private:
    const SimulationNetwork &mNetwork;
};

} // namespace TROVA_MODEL
