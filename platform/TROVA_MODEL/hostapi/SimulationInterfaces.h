#pragma once

#include "PublishedValue.h"
#include "TrovaModelGlobal.h"

#include <QHash>
#include <QList>
#include <QPointF>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class IBusLine;
class IBusStationLine;
class IDecisionPoint;
class ILane;
class ILaneConnector;
class ILaneObject;
class ILink;
class IRouting;
class ISection;
class ISignalLamp;
class ISignalPhase;
class IVehicle;
class IVehicleDrivingManagerTask;
class IVehicleDrivingTask;
class IVehicleSupervisor;
class IPedestrian;
class IPedestrianQueue;

namespace TROVA_NET {
class RoadNetInterfaces;
}

namespace TROVA_MODEL {

class ModelDrivingManagerTask;
class ModelDrivingTask;
class ModelFacilities;
class ModelSignals;
class ModelVehicle;
class ModelVehicleSupervisor;
class PedestrianInterfaces;
class Simulation;
class SimulationNetwork;
class VehicleControl;

// The host API's objects over one run: a vehicle object (ModelVehicle, with
// its driving object and engine) for every vehicle in the network, the
// vehicle queries (IVehicleSupervisor), the stepping tasks and the
// pedestrians' objects (PedestrianInterfaces), alike. Made by
// Simulation::interfaces() and kept current by the simulation's steps.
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
class TROVA_MODEL_EXPORT SimulationInterfaces
{
public:
    SimulationInterfaces(Simulation &simulation, TROVA_NET::RoadNetInterfaces *network);
    ~SimulationInterfaces();
    SimulationInterfaces(const SimulationInterfaces &) = delete;
    SimulationInterfaces &operator=(const SimulationInterfaces &) = delete;

    // The vehicles of the last completed step, lane by lane, front first.
    QList<IVehicle *> vehicles() const;
    // The vehicle of that id in the last completed step, or null.
    IVehicle *vehicle(qint64 id) const;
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

    // Runs `work` on the simulation thread between two steps: at once there,
    // else at the start of the next step (or never, when there is none).
    void runOnSimulationThread(std::function<void()> work);
    bool onSimulationThread() const;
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

    // For the objects of the run.
    const SimulationNetwork &network() const;
    VehicleControl &control() { return *mControl; }
    qint64 timeMs() const { return mPublishedTimeMs.get(); }
    double stepSeconds() const;
    // Changes a vehicle (null: the run) as runOnSimulationThread says, unless
    // it has left by then.
    void change(ModelVehicle *vehicle, std::function<void()> change);
    // Reads values of the last completed step together: `read` runs again
    // when a step was published meanwhile.
    template<class Read>
    auto readStep(Read read) const
    {
        for (;;) {
            const quint32 before = mSequence.load(std::memory_order_acquire);
            if (!(before & 1)) {
                auto value = read();
                std::atomic_thread_fence(std::memory_order_acquire);
                if (mSequence.load(std::memory_order_relaxed) == before)
                    return value;
            }
            std::this_thread::yield();
        }
    }
    // The published lists, under this lock: the vehicles on a path.
    std::unique_lock<std::mutex> lockLists() const { return std::unique_lock<std::mutex>(mListsMutex); }
    const std::vector<ModelVehicle *> &vehiclesOn(int path) const { return mPublished[size_t(path)]; }

    // The network's objects by index of the simulation network, and back.
    ILink *linkObject(int link) const;
    // The network's object of a lamp of the run; null without network objects.
    ISignalLamp *lampObject(int lamp) const;
    ISignalPhase *phaseObject(int phase) const;
    ISection *connectorObject(int connector) const;
    ISection *sectionObject(int path) const;
    ILaneObject *laneObjectOf(int path) const;
    ILane *laneOf(int path) const;
    ILaneConnector *laneConnectorOf(int path) const;
    IRouting *routingObject(int routing) const;
    IDecisionPoint *decisionPointObject(qint64 id) const;
    // A bus line, and a stop of one (by the stop's id), of the network.
    IBusLine *busLineObject(qint64 id) const;
    IBusStationLine *busStopObject(qint64 stopId) const;
    int pathOf(const ILaneObject *laneObject) const;
    int routingOf(const IRouting *routing) const;
    int linkIndex(qint64 id) const;
    int connectorIndex(qint64 id) const;
    int laneIndex(qint64 id) const;
    // The lane connectors of a connector.
    const std::vector<int> &laneConnectorsOf(int connector) const;

    // Batches: the number of the last completed step (renumbered by the
    // managing task), the simulation time at the end of one, the stepping's
    // pace, and the tasks' stop.
    qint64 batchNumber() const { return mPublishedSteps.get() + mBatchOffset.get(); }
    void setBatchNumber(qint64 number);
    qint64 batchTimeMs(qint64 batch) const;
    bool stepping() const { return mStepping.load(); }
    bool lateStep() const { return mLateStep.load(); }
    double batchIntervalMs() const { return mBatchIntervalMs.get(); }
    double accelerationMultiple() const;
    void setManagerStopped(bool stopped) { mManagerStopped = stopped; }
    bool managerStopped() const { return mManagerStopped.load(); }
    void setTaskStopped(bool stopped) { mTaskStopped = stopped; }
    bool taskStopped() const { return mTaskStopped.load(); }
    // Frees the objects of the vehicles that left (on the simulation thread
    // between steps; elsewhere it happens at the end of the next step).
    void releaseLeftVehicles();
    // Holds off the freeing of vehicle objects while another thread uses
    // them (the host's view draws with a plug-in); false, holding nothing,
    // when freeing is under way, so that the caller never waits for it.
    bool tryHoldVehicles() { return mHoldMutex.try_lock(); }
    void releaseVehicles() { mHoldMutex.unlock(); }

private:
    void indexNetwork();
    void publish();
    void retire(std::vector<ModelVehicle *> vehicles);

    Simulation &mSimulation;
    TROVA_NET::RoadNetInterfaces *mNetwork;
    std::unique_ptr<VehicleControl> mControl;
    std::atomic<std::thread::id> mSimulationThread{};

    // Simulation thread only.
    std::vector<ModelVehicle *> mBySlot;
    std::vector<ModelVehicle *> mLeft;
    std::vector<std::vector<ModelVehicle *>> mBack;
    std::vector<int> mBackBusy;
    std::chrono::steady_clock::time_point mLastStepEnd;
    std::chrono::steady_clock::time_point mStepStart;

    // Published.
    std::atomic<quint32> mSequence{0};
    mutable std::mutex mListsMutex;
    std::vector<std::vector<ModelVehicle *>> mPublished;
    std::vector<int> mPublishedBusy;
    PublishedValue<qint64> mPublishedSteps;
    PublishedValue<qint64> mPublishedTimeMs;
    PublishedValue<qint64> mBatchOffset;
    PublishedValue<double> mBatchIntervalMs;
    std::atomic<bool> mStepping{false};
    std::atomic<bool> mLateStep{false};
    std::atomic<bool> mManagerStopped{false};
    std::atomic<bool> mTaskStopped{false};

    std::mutex mHoldMutex;
    std::mutex mChangesMutex;
    std::vector<std::pair<ModelVehicle *, std::function<void()>>> mChanges;

    // The network's objects, looked up once.
    std::vector<ISection *> mSections;       // by path: its link or connector
    std::vector<ILaneObject *> mLaneObjects; // by path
    std::vector<ILane *> mLanes;             // by path (null for lane connectors)
    std::vector<ILaneConnector *> mLaneConnectors;
    std::vector<ILink *> mLinks;         // by link
    std::vector<ISection *> mConnectors; // by connector
    std::vector<IRouting *> mRoutings;   // by routing
    QHash<const ILaneObject *, int> mPathOfObject;
    QHash<const IRouting *, int> mRoutingOfObject;
    QHash<qint64, int> mLinkOfId;
    QHash<qint64, int> mConnectorOfId;
    QHash<qint64, int> mLaneOfId;
    std::vector<std::vector<int>> mConnectorLaneConnectors;

    std::unique_ptr<ModelVehicleSupervisor> mSupervisor;
    std::unique_ptr<ModelDrivingTask> mDrivingTask;
    std::unique_ptr<ModelDrivingManagerTask> mManagerTask;
    // The run's signals for the network's signal objects.
    std::unique_ptr<ModelSignals> mSignals;
    // The run's stalls for the network's parking objects.
    std::unique_ptr<ModelFacilities> mFacilities;
    std::unique_ptr<PedestrianInterfaces> mPedestrians;
};

} // namespace TROVA_MODEL
