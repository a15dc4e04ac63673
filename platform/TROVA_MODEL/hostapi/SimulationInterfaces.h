#pragma once

#include "PublishedRun.h"

#include <QHash>
#include <QList>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class IPedestrian;
class IPedestrianQueue;
class IVehicle;
class IVehicleDrivingManagerTask;
class IVehicleDrivingTask;
class IVehicleSupervisor;

namespace TROVA_MODEL {

class ModelDispatchPoints;
class ModelDrivingManagerTask;
class ModelDrivingTask;
class ModelFacilities;
class ModelSignals;
class ModelVehicleSupervisor;
class PedestrianInterfaces;

// The host API's objects over one run: a vehicle object (ModelVehicle, with
// its driving object and engine) for every vehicle in the network, the
// vehicle queries (IVehicleSupervisor), the stepping tasks and the
// pedestrians' objects (PedestrianInterfaces), alike. Made by
// Simulation::interfaces() and kept current by the simulation's steps;
// the objects see the run through PublishedRun.
//
// Threads. The thread that steps the simulation is its simulation thread
// (none before the first step). Every step ends by publishing what the
// objects read: each vehicle's place and motion and the vehicles on each
// lane and lane connector, front first; any thread reads them without
// waiting for a step. A change asked for on the simulation thread acts at
// once; from any other thread it waits for the start of the next step.
//
// Lifetimes. A vehicle's objects are made when it enters and retired at the
// end of the step in which it left (never within a step): their addresses
// go to InterfaceObjectRetirement first, so that the Python objects of
// scripts that hold them refuse further use, then they are freed. The
// objects of vehicles still running, the supervisor and the tasks are
// retired with this. Nothing here holds a lock while it waits for what
// retirement waits for (the Python interpreter lock), so a thread that
// holds that lock must not wait for the simulation thread.
class TROVA_MODEL_EXPORT SimulationInterfaces : public PublishedRun
{
public:
    SimulationInterfaces(const Parts &run, std::unique_ptr<VehicleControl> control,
                         TROVA_NET::RoadNetInterfaces *network);
    ~SimulationInterfaces() override;

    // The vehicles of the last completed step, lane by lane, front first,
    // then those parked in a stall, in the order they pulled in.
    QList<IVehicle *> vehicles() const;
    // The vehicle of that id in the last completed step, or null.
    IVehicle *vehicle(qint64 id) const;
    // How often the vehicle has pulled into a stall in this run, the stall
    // it stands in now included, as of the last completed step.
    int parkingCount(const IVehicle *vehicle) const;
    // The vehicle in that slot of the simulation, or null (simulation thread).
    ModelVehicle *vehicleInSlot(int slot) const
    {
        return size_t(slot) < mBySlot.size() ? mBySlot[size_t(slot)] : nullptr;
    }
    IVehicleSupervisor *supervisor() const;
    QList<IVehicleDrivingTask *> drivingTasks() const;
    IVehicleDrivingManagerTask *drivingManagerTask() const;
    // The pedestrians of the last completed step and the boarding queues
    // (none for a network without pedestrian paths).
    QList<IPedestrian *> pedestrians() const;
    IPedestrian *pedestrian(qint64 id) const;
    QList<IPedestrianQueue *> pedestrianQueues() const;

    // Before another thread steps the simulation from now on: until its first
    // step, no thread is the simulation thread.
    void handOver() { mSimulationThread = std::thread::id(); }

    // Called by the simulation: before each step (false: its tasks hold the
    // run, the step does nothing), after it, and as vehicles enter and leave.
    bool beforeStep();
    void afterStep();
    // The signals as they stand, before the first step.
    void publishSignals();
    void vehicleEntered(int slot);
    void vehicleLeft(int slot);
    // Its passengers changed within the step (a bus at its stop): the
    // vehicle's object reads them at once, on the simulation thread.
    void passengersChanged(int slot);

    void change(ModelVehicle *vehicle, std::function<void()> change) override;
    void releaseLeftVehicles() override;
    // Holds off the freeing of vehicle objects while another thread uses
    // them (the host's view draws with a plug-in); false, holding nothing,
    // when freeing is under way, so that the caller never waits for it.
    bool tryHoldVehicles() { return mHoldMutex.try_lock(); }
    void releaseVehicles() { mHoldMutex.unlock(); }

private:
    void publish();
    void countParkings();
    void retire(std::vector<ModelVehicle *> vehicles);

    // Simulation thread only.
    std::vector<ModelVehicle *> mBySlot;
    std::vector<ModelVehicle *> mLeft;
    std::vector<std::vector<ModelVehicle *>> mBack;
    std::vector<int> mBackBusy;
    std::vector<ModelVehicle *> mBackParked;
    // Published, under the lists' lock: the vehicles parked in a stall.
    std::vector<ModelVehicle *> mPublishedParked;
    std::chrono::steady_clock::time_point mLastStepEnd;
    std::chrono::steady_clock::time_point mStepStart;
    // Each vehicle's parkings so far (under the lists' lock); those in a
    // stall at the last step (sorted), to tell a parking that begins.
    QHash<const IVehicle *, int> mParkings;
    std::vector<const IVehicle *> mParkedBefore;

    std::mutex mHoldMutex;
    std::mutex mChangesMutex;
    std::vector<std::pair<ModelVehicle *, std::function<void()>>> mChanges;

    std::unique_ptr<ModelVehicleSupervisor> mSupervisor;
    std::unique_ptr<ModelDrivingTask> mDrivingTask;
    std::unique_ptr<ModelDrivingManagerTask> mManagerTask;
    // The run's signals for the network's signal objects.
    std::unique_ptr<ModelSignals> mSignals;
    // The run's stalls for the network's parking objects.
    std::unique_ptr<ModelFacilities> mFacilities;
    // The vehicles each dispatch point sent, for the network's objects.
    std::unique_ptr<ModelDispatchPoints> mDispatched;
    std::unique_ptr<PedestrianInterfaces> mPedestrians;
};

} // namespace TROVA_MODEL
