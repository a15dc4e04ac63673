#pragma once

#include "SimulationNetwork.h"
#include "VehicleArrays.h"
#include "VehicleEntry.h"

#include <QCoreApplication>

#include <memory>

namespace TROVA_MODEL {

class BodyControl;
class DetectorControl;
class JunctionControl;
class PluginControl;
class RouteControl;
class RunLog;
class SimulationInterfaces;
class TollParkingControl;

// Vehicles coming and going: a new vehicle takes a slot and its type's
// values, enters where there is room behind the last vehicle on its way
// (and behind a driven or scene vehicle standing there), and is counted;
// one that leaves gives up its clearance, its facility and its slot.
class InsertionControl : public VehicleEntry
{
    // Its texts keep the context the host's translations know them by.
    Q_DECLARE_TR_FUNCTIONS(Simulation)

public:
    // The state and the controls a vehicle's entry and exit touch.
    struct Controls
    {
        const SimulationNetwork &network;
        VehicleArrays &vehicles;
        RunLog &log;
        const BodyControl &bodies;
        JunctionControl &junctions;
        DetectorControl &detectors;
        PluginControl &plugin;
        TollParkingControl &tollParking;
        RouteControl &routes;
        // The host API's objects, once made.
        const std::unique_ptr<SimulationInterfaces> &interfaces;
    };

    explicit InsertionControl(const Controls &controls);

    // Into the lane with the most room at its start among those that lead
    // on to the vehicle's next connector (as its routing lets it).
    int enter(int flow, const Arrival &arrival) override;
    int enterPath(int path, const Arrival &arrival) override;
    // Puts a vehicle of that type on a lane (Simulation::insertVehicle).
    qint64 insertVehicle(qint64 laneId, double position, double speed, qint64 vehicleTypeId, QString *error,
                         int *slot);
    // Out of the network, as at an exit; it is off its path's list already.
    void leave(int slot);

private:
    // What a vehicle entering a path at its start finds: the room behind
    // the nearest vehicle or body there and how fast that goes; without
    // any, the path's length and more.
    struct Ahead
    {
        double room;
        double speed;
        bool any;
    };
    Ahead aheadOfStart(int path, const SimulationNetwork::VehicleType &type) const;
    // No faster than closes the gap to the vehicle ahead within a few seconds.
    double entrySpeed(int path, const Ahead &ahead, const Arrival &arrival) const;
    int newVehicle(const Arrival &arrival, int path, double position, double speed);

    const SimulationNetwork &mNetwork;
    VehicleArrays &mVehicles;
    RunLog &mLog;
    const BodyControl &mBodies;
    JunctionControl &mJunctions;
    DetectorControl &mDetectors;
    PluginControl &mPlugin;
    TollParkingControl &mTollParking;
    RouteControl &mRoutes;
    const std::unique_ptr<SimulationInterfaces> &mInterfaces;
    qint64 mNextVehicleId = 1;
};

} // namespace TROVA_MODEL
