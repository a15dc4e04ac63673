#pragma once

#include "PublishedValue.h"
#include "RunClock.h"
#include "SignalController.h"
#include "SimulationNetwork.h"
#include "StopUse.h"
#include "TrovaModelGlobal.h"
#include "VehicleArrays.h"

#include <QHash>

#include <atomic>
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

namespace TROVA_NET {
class RoadNetInterfaces;
}

namespace TROVA_MODEL {

class ModelVehicle;
class PedestrianModel;
class VehicleControl;

// A run as the host API's objects see it (SimulationInterfaces makes and
// keeps them): what the last completed step published, the network's
// objects by the run's indexes and back, the stepping's batches, and the
// changes asked of the run. The threads and lifetimes are
// SimulationInterfaces'.
class TROVA_MODEL_EXPORT PublishedRun
{
public:
    // The parts of the run the objects read and change.
    struct Parts
    {
        const SimulationNetwork &network;
        const RunClock &clock;
        const VehicleArrays &vehicles;
        SignalController &lamps;
        const std::vector<StopUse> &stopUses;
        // The slots of the vehicles standing in a stall.
        const std::vector<int> &parked;
        // Null for a network without pedestrian paths.
        PedestrianModel *pedestrians;
    };

    PublishedRun(const Parts &run, std::unique_ptr<VehicleControl> control, TROVA_NET::RoadNetInterfaces *network);
    virtual ~PublishedRun();
    PublishedRun(const PublishedRun &) = delete;
    PublishedRun &operator=(const PublishedRun &) = delete;

    // Runs `work` on the simulation thread between two steps: at once there,
    // else at the start of the next step (or never, when there is none).
    void runOnSimulationThread(std::function<void()> work) { change(nullptr, std::move(work)); }
    bool onSimulationThread() const { return mSimulationThread.load() == std::this_thread::get_id(); }
    // Changes a vehicle (null: the run) as runOnSimulationThread says, unless
    // it has left by then.
    virtual void change(ModelVehicle *vehicle, std::function<void()> change) = 0;
    // Frees the objects of the vehicles that left (on the simulation thread
    // between steps; elsewhere it happens at the end of the next step).
    virtual void releaseLeftVehicles() = 0;

    const SimulationNetwork &network() const { return mRun.network; }
    VehicleControl &control() { return *mControl; }
    qint64 timeMs() const { return mPublishedTimeMs.get(); }
    double stepSeconds() const { return mRun.clock.stepSeconds; }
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

protected:
    const Parts mRun;
    TROVA_NET::RoadNetInterfaces *const mNetwork;
    std::atomic<std::thread::id> mSimulationThread{};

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

private:
    void indexNetwork();

    std::unique_ptr<VehicleControl> mControl;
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
};

} // namespace TROVA_MODEL
