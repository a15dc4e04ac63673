#include "SimulationInterfaces.h"

#include "ModelDrivingTasks.h"
#include "ModelFacilities.h"
#include "ModelSignals.h"
#include "ModelVehicle.h"
#include "ModelVehicleSupervisor.h"
#include "PedestrianInterfaces.h"
#include "Simulation.h"
#include "VehicleControl.h"

#include <IConnector.h>
#include <ILane.h>
#include <ILaneConnector.h>
#include <ILink.h>
#include <InterfaceObjectRetirement.h>
#include <NetControlObjects.h>
#include <RoadNetInterfaces.h>
#include <algorithm>

namespace TROVA_MODEL {

SimulationInterfaces::SimulationInterfaces(Simulation &simulation, TROVA_NET::RoadNetInterfaces *network)
    : mSimulation(simulation)
    , mNetwork(network)
    , mControl(std::make_unique<VehicleControl>(simulation))
    , mBack(simulation.mNetwork.paths.size())
    , mPublished(simulation.mNetwork.paths.size())
    , mSupervisor(std::make_unique<ModelVehicleSupervisor>(*this))
    , mDrivingTask(std::make_unique<ModelDrivingTask>(*this))
    , mManagerTask(std::make_unique<ModelDrivingManagerTask>(*this))
    , mSignals(std::make_unique<ModelSignals>(simulation.mNetwork, simulation.mSignals, network))
    , mFacilities(std::make_unique<ModelFacilities>(simulation, network))
{
    indexNetwork();
    if (simulation.mPedestrians)
        mPedestrians = std::make_unique<PedestrianInterfaces>(*this, *simulation.mPedestrians, network);
    // Vehicles put on the network before: their objects as well.
    for (const std::vector<int> &on : simulation.mOccupants) {
        for (int slot : on)
            vehicleEntered(slot);
    }
    publish();
}

SimulationInterfaces::~SimulationInterfaces()
{
    mPedestrians.reset();
    std::vector<ModelVehicle *> all = std::move(mLeft);
    for (ModelVehicle *vehicle : mBySlot) {
        if (vehicle)
            all.push_back(vehicle);
    }
    mBySlot.clear();
    {
        const std::lock_guard<std::mutex> lock(mListsMutex);
        mPublished.clear();
    }
    void *const others[] = {static_cast<IVehicleSupervisor *>(mSupervisor.get()),
                            static_cast<IVehicleDrivingTask *>(mDrivingTask.get()),
                            static_cast<IVehicleDrivingManagerTask *>(mManagerTask.get())};
    InterfaceObjectRetirement::retire(others, 3);
    retire(std::move(all));
}

// The network's interface objects of the simulation network's entries.
void SimulationInterfaces::indexNetwork()
{
    const SimulationNetwork &n = mSimulation.mNetwork;
    mSections.assign(n.paths.size(), nullptr);
    mLaneObjects.assign(n.paths.size(), nullptr);
    mLanes.assign(n.paths.size(), nullptr);
    mLaneConnectors.assign(n.paths.size(), nullptr);
    mLinks.assign(n.links.size(), nullptr);
    mConnectors.assign(n.connectors.size(), nullptr);
    mRoutings.assign(n.routings.size(), nullptr);
    mConnectorLaneConnectors.assign(n.connectors.size(), {});
    for (size_t link = 0; link < n.links.size(); ++link) {
        mLinkOfId.insert(n.links[link].id, int(link));
        if (mNetwork)
            mLinks[link] = mNetwork->link(n.links[link].id);
    }
    for (size_t connector = 0; connector < n.connectors.size(); ++connector) {
        mConnectorOfId.insert(n.connectors[connector].id, int(connector));
        if (mNetwork)
            mConnectors[connector] = mNetwork->connector(n.connectors[connector].id);
    }
    for (size_t path = 0; path < n.paths.size(); ++path) {
        const SimulationNetwork::Path &p = n.paths[path];
        if (p.isLaneConnector) {
            mConnectorLaneConnectors[size_t(p.section)].push_back(int(path));
            mSections[path] = mConnectors[size_t(p.section)];
            mLaneConnectors[path] = mNetwork ? mNetwork->laneConnector(p.id) : nullptr;
            mLaneObjects[path] = mLaneConnectors[path];
        } else {
            mLaneOfId.insert(p.id, int(path));
            mSections[path] = mLinks[size_t(p.section)];
            mLanes[path] = mNetwork ? mNetwork->lane(p.id) : nullptr;
            mLaneObjects[path] = mLanes[path];
        }
        if (mLaneObjects[path])
            mPathOfObject.insert(mLaneObjects[path], int(path));
    }
    for (size_t routing = 0; routing < n.routings.size(); ++routing) {
        mRoutings[routing] = mNetwork ? mNetwork->routing(n.routings[routing].id) : nullptr;
        if (mRoutings[routing])
            mRoutingOfObject.insert(mRoutings[routing], int(routing));
    }
}

QList<IVehicle *> SimulationInterfaces::vehicles() const
{
    QList<IVehicle *> all;
    const std::lock_guard<std::mutex> lock(mListsMutex);
    for (int path : mPublishedBusy) {
        for (ModelVehicle *vehicle : mPublished[size_t(path)])
            all.append(vehicle);
    }
    return all;
}

IVehicle *SimulationInterfaces::vehicle(qint64 id) const
{
    const std::lock_guard<std::mutex> lock(mListsMutex);
    for (int path : mPublishedBusy) {
        for (ModelVehicle *vehicle : mPublished[size_t(path)]) {
            if (vehicle->id() == id)
                return vehicle;
        }
    }
    return nullptr;
}

QList<IPedestrian *> SimulationInterfaces::pedestrians() const
{
    return mPedestrians ? mPedestrians->pedestrians() : QList<IPedestrian *>();
}

IPedestrian *SimulationInterfaces::pedestrian(qint64 id) const
{
    return mPedestrians ? mPedestrians->pedestrian(id) : nullptr;
}

QList<IPedestrianQueue *> SimulationInterfaces::pedestrianQueues() const
{
    return mPedestrians ? mPedestrians->queues() : QList<IPedestrianQueue *>();
}

IVehicleSupervisor *SimulationInterfaces::supervisor() const
{
    return mSupervisor.get();
}

QList<IVehicleDrivingTask *> SimulationInterfaces::drivingTasks() const
{
    return {mDrivingTask.get()};
}

IVehicleDrivingManagerTask *SimulationInterfaces::drivingManagerTask() const
{
    return mManagerTask.get();
}

bool SimulationInterfaces::onSimulationThread() const
{
    return mSimulationThread.load() == std::this_thread::get_id();
}

void SimulationInterfaces::runOnSimulationThread(std::function<void()> work)
{
    change(nullptr, std::move(work));
}

void SimulationInterfaces::change(ModelVehicle *vehicle, std::function<void()> change)
{
    // Within a step (a plug-in's callback) it waits for the next step, as
    // from any other thread: the step is walking the arrays it changes.
    if (onSimulationThread() && !mStepping) {
        if (!vehicle || !vehicle->gone())
            change();
        return;
    }
    const std::lock_guard<std::mutex> lock(mChangesMutex);
    mChanges.emplace_back(vehicle, std::move(change));
}

const SimulationNetwork &SimulationInterfaces::network() const
{
    return mSimulation.mNetwork;
}

double SimulationInterfaces::stepSeconds() const
{
    return mSimulation.mStepSeconds;
}

bool SimulationInterfaces::beforeStep()
{
    mSimulationThread = std::this_thread::get_id();
    std::vector<std::pair<ModelVehicle *, std::function<void()>>> changes;
    {
        const std::lock_guard<std::mutex> lock(mChangesMutex);
        changes.swap(mChanges);
    }
    for (auto &[vehicle, change] : changes) {
        if (!vehicle || !vehicle->gone())
            change();
    }
    if (mManagerStopped || mTaskStopped)
        return false;
    mStepStart = std::chrono::steady_clock::now();
    mStepping = true;
    return true;
}

void SimulationInterfaces::afterStep()
{
    const auto now = std::chrono::steady_clock::now();
    const std::chrono::duration<double, std::milli> took = now - mStepStart;
    mLateStep = took.count() > mSimulation.mOptions.stepMs;
    if (mLastStepEnd != std::chrono::steady_clock::time_point())
        mBatchIntervalMs.set(std::chrono::duration<double, std::milli>(now - mLastStepEnd).count());
    mLastStepEnd = now;
    publish();
    mSignals->publish();
    mFacilities->publish();
    mStepping = false;
    releaseLeftVehicles();
    if (mPedestrians)
        mPedestrians->releaseLeft();
}

// Its settings start from what the simulation gave it; a motor vehicle's
// maximum speed from 180 km/h, a non-motor one's from 40 km/h.
void SimulationInterfaces::vehicleEntered(int slot)
{
    const Simulation &s = mSimulation;
    const Simulation::Driver &d = s.mDrivers[size_t(slot)];
    const SimulationNetwork::Path &path = s.mNetwork.paths[size_t(s.mRoutes[size_t(slot)].path)];
    ModelVehicle::Settings settings;
    settings.desiredSpeed = d.following.desiredSpeed * 3.6;
    settings.maxSpeed = d.nonMotor ? 40 : 180;
    settings.desiredAcceleration = d.following.maxAcceleration;
    settings.maxAcceleration = d.following.maxAcceleration;
    settings.comfortableDeceleration = d.following.comfortableDeceleration;
    settings.maxDeceleration = d.maxDeceleration;
    settings.timeHeadway = d.following.timeHeadway;
    settings.minGap = d.following.minGap;
    settings.length = d.length;
    settings.width = d.width;
    settings.type = d.type;
    const int link = path.isLaneConnector ? s.mNetwork.connectors[size_t(path.section)].fromLink : path.section;
    if (size_t(slot) >= mBySlot.size())
        mBySlot.resize(size_t(slot) + 1, nullptr);
    auto *vehicle = new ModelVehicle(*this, slot, d.id, s.timeMs(), link, settings);
    mBySlot[size_t(slot)] = vehicle;
    // Where it entered and how fast, from the start: a plug-in's callbacks
    // read it within the step that made it, before that step is published.
    // No other thread reaches it before then.
    const Simulation::Motion &m = s.mMotion[size_t(slot)];
    VehicleStep &step = vehicle->step();
    step.path.set(s.mRoutes[size_t(slot)].path);
    step.position.set(m.position);
    step.lateral.set(m.lateral);
    step.speed.set(m.speed);
    step.previousSpeed.set(m.speed);
    step.length.set(d.length);
    step.width.set(d.width);
}

void SimulationInterfaces::vehicleLeft(int slot)
{
    ModelVehicle *vehicle = mBySlot[size_t(slot)];
    mBySlot[size_t(slot)] = nullptr;
    vehicle->markGone();
    mLeft.push_back(vehicle);
}

// Every vehicle's step, then the lists, under the sequence and the lists'
// lock: a reader of one vehicle takes its values again when a step was
// published meanwhile, a reader of the lists finds them and the vehicles'
// places alike.
void SimulationInterfaces::publish()
{
    const Simulation &s = mSimulation;
    for (int path : mBackBusy)
        mBack[size_t(path)].clear();
    mBackBusy.clear();
    const std::lock_guard<std::mutex> lock(mListsMutex);
    mSequence.fetch_add(1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    for (size_t path = 0; path < s.mOccupants.size(); ++path) {
        if (s.mOccupants[path].empty())
            continue;
        mBackBusy.push_back(int(path));
        for (int slot : s.mOccupants[path]) {
            ModelVehicle *vehicle = mBySlot[size_t(slot)];
            mBack[path].push_back(vehicle);
            const Simulation::Motion &m = s.mMotion[size_t(slot)];
            const Simulation::Route &r = s.mRoutes[size_t(slot)];
            const Simulation::Driver &d = s.mDrivers[size_t(slot)];
            VehicleStep &step = vehicle->step();
            const bool first = step.path.get() < 0;
            const double before = first ? m.speed : step.speed.get();
            const double distance = first ? 0 : (before + m.speed) / 2 * s.mStepSeconds;
            step.path.set(int(path));
            step.laneConnector.set(r.laneConnector);
            step.nextConnector.set(r.nextConnector);
            step.routing.set(r.routing);
            step.targetLane.set(r.targetLane);
            step.position.set(m.position);
            step.lateral.set(m.lateral);
            step.previousSpeed.set(before);
            step.speed.set(m.speed);
            step.acceleration.set(m.acceleration);
            step.length.set(d.length);
            step.width.set(d.width);
            step.stepDistance.set(distance);
            step.driven.set(step.driven.get() + distance);
            step.standingSteps.set(m.speed < 0.1 ? step.standingSteps.get() + 1 : 0);
        }
    }
    if (mPedestrians)
        mPedestrians->publish();
    mPublished.swap(mBack);
    mPublishedBusy.swap(mBackBusy);
    mPublishedSteps.set(s.mSteps);
    mPublishedTimeMs.set(s.timeMs());
    std::atomic_thread_fence(std::memory_order_release);
    mSequence.fetch_add(1, std::memory_order_release);
}

void SimulationInterfaces::releaseLeftVehicles()
{
    if (!onSimulationThread() || mStepping || mLeft.empty())
        return;
    retire(std::move(mLeft));
    mLeft.clear();
}

// Python first (its objects refuse further use), then the changes still
// asked for, then the objects.
void SimulationInterfaces::retire(std::vector<ModelVehicle *> vehicles)
{
    if (vehicles.empty())
        return;
    const std::lock_guard<std::mutex> hold(mHoldMutex);
    std::vector<void *> addresses;
    addresses.reserve(vehicles.size() * 3);
    for (ModelVehicle *vehicle : vehicles) {
        addresses.push_back(static_cast<IVehicle *>(vehicle));
        addresses.push_back(static_cast<IVehicleDriving *>(&vehicle->drivingObject()));
        addresses.push_back(static_cast<IVehicleMultiDEngine *>(&vehicle->engine()));
    }
    InterfaceObjectRetirement::retire(addresses.data(), addresses.size());
    {
        const std::lock_guard<std::mutex> lock(mChangesMutex);
        mChanges.erase(std::remove_if(mChanges.begin(), mChanges.end(),
                                      [&](const auto &change) {
                                          return std::find(vehicles.begin(), vehicles.end(), change.first)
                                                 != vehicles.end();
                                      }),
                       mChanges.end());
    }
    for (ModelVehicle *vehicle : vehicles)
        delete vehicle;
}

void SimulationInterfaces::setBatchNumber(qint64 number)
{
    mBatchOffset.set(number - mPublishedSteps.get());
}

qint64 SimulationInterfaces::batchTimeMs(qint64 batch) const
{
    return std::max<qint64>(0, batch - mBatchOffset.get()) * mSimulation.mOptions.stepMs;
}

double SimulationInterfaces::accelerationMultiple() const
{
    const double interval = mBatchIntervalMs.get();
    return interval > 0 ? mSimulation.mOptions.stepMs / interval : 0;
}

ISignalLamp *SimulationInterfaces::lampObject(int lamp) const
{
    return mNetwork ? mNetwork->control().signalLamp(mSimulation.mNetwork.lamps[size_t(lamp)].id) : nullptr;
}

void SimulationInterfaces::publishSignals()
{
    mSignals->publish();
}

ISignalPhase *SimulationInterfaces::phaseObject(int phase) const
{
    return mNetwork ? mNetwork->control().signalPhase(mSimulation.mNetwork.phases[size_t(phase)].id) : nullptr;
}

ILink *SimulationInterfaces::linkObject(int link) const
{
    return link >= 0 ? mLinks[size_t(link)] : nullptr;
}

ISection *SimulationInterfaces::connectorObject(int connector) const
{
    return connector >= 0 ? mConnectors[size_t(connector)] : nullptr;
}

ISection *SimulationInterfaces::sectionObject(int path) const
{
    return path >= 0 ? mSections[size_t(path)] : nullptr;
}

ILaneObject *SimulationInterfaces::laneObjectOf(int path) const
{
    return path >= 0 ? mLaneObjects[size_t(path)] : nullptr;
}

ILane *SimulationInterfaces::laneOf(int path) const
{
    return path >= 0 ? mLanes[size_t(path)] : nullptr;
}

ILaneConnector *SimulationInterfaces::laneConnectorOf(int path) const
{
    return path >= 0 ? mLaneConnectors[size_t(path)] : nullptr;
}

IRouting *SimulationInterfaces::routingObject(int routing) const
{
    return routing >= 0 ? mRoutings[size_t(routing)] : nullptr;
}

IDecisionPoint *SimulationInterfaces::decisionPointObject(qint64 id) const
{
    return mNetwork ? mNetwork->decisionPoint(id) : nullptr;
}

IBusLine *SimulationInterfaces::busLineObject(qint64 id) const
{
    return mNetwork ? mNetwork->busLine(id) : nullptr;
}

IBusStationLine *SimulationInterfaces::busStopObject(qint64 stopId) const
{
    return mNetwork ? mNetwork->busStationLine(stopId) : nullptr;
}

int SimulationInterfaces::pathOf(const ILaneObject *laneObject) const
{
    return mPathOfObject.value(laneObject, -1);
}

int SimulationInterfaces::routingOf(const IRouting *routing) const
{
    return mRoutingOfObject.value(routing, -1);
}

int SimulationInterfaces::linkIndex(qint64 id) const
{
    return mLinkOfId.value(id, -1);
}

int SimulationInterfaces::connectorIndex(qint64 id) const
{
    return mConnectorOfId.value(id, -1);
}

int SimulationInterfaces::laneIndex(qint64 id) const
{
    return mLaneOfId.value(id, -1);
}

const std::vector<int> &SimulationInterfaces::laneConnectorsOf(int connector) const
{
    return mConnectorLaneConnectors[size_t(connector)];
}

} // namespace TROVA_MODEL
