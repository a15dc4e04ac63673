/*
 * Keeps a host object for each vehicle of the run and publishes the run's state to other threads
 * after each step. The simulation calls beforeStep, which runs the changes queued meanwhile, then
 * reports vehicles entering and leaving, then calls afterStep. That copies the arrays into the
 * vehicles' step values and into back lists, which publish swaps with the published ones. Queries
 * read the published lists under the lists' lock, while readStep relies on the sequence count.
 * Vehicles that left wait in mLeft until they are out of the published lists, and are then retired
 * and deleted.
 */
#include "SimulationInterfaces.h"

#include "ModelDispatchPoints.h"
#include "ModelDrivingTasks.h"
#include "ModelFacilities.h"
#include "ModelSignals.h"
#include "ModelVehicle.h"
#include "ModelVehicleSupervisor.h"
#include "PedestrianInterfaces.h"
#include "VehicleControl.h"

#include <InterfaceObjectRetirement.h>
#include <algorithm>

namespace TROVA_MODEL {

// mBack needs as many lists as mPublished, because publish swaps the two whole.
SimulationInterfaces::SimulationInterfaces(const Parts &run, std::unique_ptr<VehicleControl> control,
                                           TROVA_NET::RoadNetInterfaces *network)
    : PublishedRun(run, std::move(control), network)
    , mBack(run.network.paths.size())
    , mSupervisor(std::make_unique<ModelVehicleSupervisor>(*this))
    , mDrivingTask(std::make_unique<ModelDrivingTask>(*this))
    , mManagerTask(std::make_unique<ModelDrivingManagerTask>(*this))
    , mSignals(std::make_unique<ModelSignals>(run.network, run.lamps, network))
    , mFacilities(std::make_unique<ModelFacilities>(run.network, run.stopUses, network))
    , mDispatched(std::make_unique<ModelDispatchPoints>(run.network, network))
{
    if (run.pedestrians)
        mPedestrians = std::make_unique<PedestrianInterfaces>(*this, *run.pedestrians, network);
    // Vehicles put on the network before: their objects as well.
    for (const PathVehicles &on : run.vehicles.occupants) {
        // Needs mDispatched, which the initializer list has already made, since vehicleEntered
        // reports each vehicle to it.
        for (int slot : on)
            vehicleEntered(slot);
    }
    // Lets the queries find these vehicles before the first step has run.
    publish();
    mDispatched->publish();
}

// Collects the vehicles that left and those still running, takes them out of the published lists,
// and retires them together. The supervisor and the tasks are retired here too, but freed later,
// when their members are destroyed after this body.
SimulationInterfaces::~SimulationInterfaces()
{
    mPedestrians.reset();
    mDispatched.reset();
    std::vector<ModelVehicle *> all = std::move(mLeft);
    for (ModelVehicle *vehicle : mBySlot) {
        if (vehicle)
            all.push_back(vehicle);
    }
    mBySlot.clear();
    {
        const std::lock_guard<std::mutex> lock(mListsMutex);
        mPublished.clear();
        mPublishedParked.clear();
    }
    // Cast to the interface before the pointer becomes void*: with several base classes the
    // interface's address can differ from the object's own.
    void *const others[] = {static_cast<IVehicleSupervisor *>(mSupervisor.get()),
                            static_cast<IVehicleDrivingTask *>(mDrivingTask.get()),
                            static_cast<IVehicleDrivingManagerTask *>(mManagerTask.get())};
    InterfaceObjectRetirement::retire(others, 3);
    retire(std::move(all));
}

// The lock covers the copying, not the later use of the pointers: a vehicle that leaves is deleted
// after a following step. Another thread that goes on using them can hold off the freeing with
// tryHoldVehicles.
QList<IVehicle *> SimulationInterfaces::vehicles() const
{
    QList<IVehicle *> all;
    const std::lock_guard<std::mutex> lock(mListsMutex);
    for (int path : mPublishedBusy) {
        for (ModelVehicle *vehicle : mPublished[size_t(path)])
            all.append(vehicle);
    }
    for (ModelVehicle *vehicle : mPublishedParked)
        all.append(vehicle);
    return all;
}

// A vehicle without an entry gives 0, and asking adds none.
int SimulationInterfaces::parkingCount(const IVehicle *vehicle) const
{
    const std::lock_guard<std::mutex> lock(mListsMutex);
    return mParkings.value(vehicle);
}

// Searches the published lists one by one, so a vehicle that entered during the current step is
// not found until that step is published.
IVehicle *SimulationInterfaces::vehicle(qint64 id) const
{
    const std::lock_guard<std::mutex> lock(mListsMutex);
    for (int path : mPublishedBusy) {
        for (ModelVehicle *vehicle : mPublished[size_t(path)]) {
            if (vehicle->id() == id)
                return vehicle;
        }
    }
    for (ModelVehicle *vehicle : mPublishedParked) {
        if (vehicle->id() == id)
            return vehicle;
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

void SimulationInterfaces::change(ModelVehicle *vehicle, std::function<void()> change)
{
    // Within a step (a plug-in's callback) it waits for the next step, as
    // from any other thread: the step is walking the arrays it changes.
    if (onSimulationThread() && !mStepping) {
        if (!vehicle || !vehicle->gone())
            change();
        return;
    }
    // The pointer may wait here beyond the vehicle's departure: beforeStep skips vehicles that are
    // gone, and retire removes their entries before deleting them.
    const std::lock_guard<std::mutex> lock(mChangesMutex);
    mChanges.emplace_back(vehicle, std::move(change));
}

// Runs the queued changes first and then decides about the step, so that changes still take effect
// while the tasks hold the run. When it returns false, mStepping stays false.
bool SimulationInterfaces::beforeStep()
{
    mSimulationThread = std::this_thread::get_id();
    std::vector<std::pair<ModelVehicle *, std::function<void()>>> changes;
    {
        const std::lock_guard<std::mutex> lock(mChangesMutex);
        // Swapped out so that the changes run without the lock: one of them may call change()
        // itself, and other threads can go on queueing for the next step.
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

// The order matters: publish drops the departed vehicles from the lists before they are freed, and
// mStepping must be false by then or releaseLeftVehicles returns at once.
void SimulationInterfaces::afterStep()
{
    const auto now = std::chrono::steady_clock::now();
    const std::chrono::duration<double, std::milli> took = now - mStepStart;
    // Late means that computing took longer than the time simulated, such as 130 ms for a step of
    // 100 ms. The interval below runs from one step's end to the next and so includes any pause
    // between them.
    mLateStep = took.count() > mRun.clock.stepMs;
    // The first step has no earlier end to measure from, so it sets no interval.
    if (mLastStepEnd != std::chrono::steady_clock::time_point())
        mBatchIntervalMs.set(std::chrono::duration<double, std::milli>(now - mLastStepEnd).count());
    mLastStepEnd = now;
    publish();
    mSignals->publish();
    mFacilities->publish();
    mDispatched->publish();
    mStepping = false;
    releaseLeftVehicles();
    if (mPedestrians)
        mPedestrians->releaseLeft();
}

// Its settings start from what the simulation gave it; a motor vehicle's
// maximum speed from 180 km/h, a non-motor one's from 40 km/h.
void SimulationInterfaces::vehicleEntered(int slot)
{
    const VehicleArrays &s = mRun.vehicles;
    const VehicleArrays::Driver &d = s.drivers[size_t(slot)];
    const VehicleArrays::Profile &p = s.profiles[size_t(slot)];
    const SimulationNetwork::Path &path = mRun.network.paths[size_t(s.routes[size_t(slot)].path)];
    ModelVehicle::Settings settings;
    // From m/s to km/h: 20 becomes 72.
    settings.desiredSpeed = d.following.desiredSpeed * 3.6;
    settings.maxSpeed = p.nonMotor ? 40 : 180;
    settings.desiredAcceleration = d.following.maxAcceleration;
    settings.maxAcceleration = d.following.maxAcceleration;
    settings.comfortableDeceleration = d.following.comfortableDeceleration;
    settings.maxDeceleration = d.maxDeceleration;
    settings.timeHeadway = d.following.timeHeadway;
    settings.minGap = d.following.minGap;
    settings.length = d.length;
    settings.width = p.width;
    settings.type = p.type;
    // A vehicle that starts on a lane connector is given the link that its connector comes from.
    const int link = path.isLaneConnector ? mRun.network.connectors[size_t(path.section)].fromLink : path.section;
    // Slots index this vector directly, so it grows to the highest slot seen, with null for the
    // gaps.
    if (size_t(slot) >= mBySlot.size())
        mBySlot.resize(size_t(slot) + 1, nullptr);
    const int point = s.routes[size_t(slot)].dispatchPoint;
    const qint64 pointId = point >= 0 ? mRun.network.dispatchPoints[size_t(point)].id : 0;
    auto *vehicle = new ModelVehicle(*this, slot, p.id, mRun.clock.timeMs(), link, pointId, settings);
    mBySlot[size_t(slot)] = vehicle;
    mDispatched->entered(vehicle, point);
    // Where it entered and how fast, from the start: a plug-in's callbacks
    // read it within the step that made it, before that step is published.
    // No other thread reaches it before then.
    const VehicleArrays::Motion &m = s.motion[size_t(slot)];
    VehicleStep &step = vehicle->step();
    step.path.set(s.routes[size_t(slot)].path);
    step.position.set(m.position);
    step.lateral.set(m.lateral);
    step.speed.set(m.speed);
    step.previousSpeed.set(m.speed);
    step.length.set(d.length);
    step.width.set(p.width);
    step.passengers.set(s.routes[size_t(slot)].passengers);
}

// The slot must hold a vehicle. It is emptied at once for a later one, while the object lives on
// in mLeft, marked gone so that queued changes skip it.
void SimulationInterfaces::vehicleLeft(int slot)
{
    ModelVehicle *vehicle = mBySlot[size_t(slot)];
    mBySlot[size_t(slot)] = nullptr;
    vehicle->markGone();
    mLeft.push_back(vehicle);
    mDispatched->left(vehicle);
    // Read without the lock, which guards the writes against parkingCount on other threads. An
    // empty hash also means an empty mParkedBefore, as each vehicle in there has been counted.
    if (mParkings.isEmpty())
        return;
    const std::lock_guard<std::mutex> lock(mListsMutex);
    // Both entries go by address: a new vehicle allocated at the same address would otherwise
    // inherit the old count.
    mParkings.remove(vehicle);
    mParkedBefore.erase(std::remove(mParkedBefore.begin(), mParkedBefore.end(), vehicle), mParkedBefore.end());
}

void SimulationInterfaces::passengersChanged(int slot)
{
    if (ModelVehicle *vehicle = vehicleInSlot(slot))
        vehicle->step().passengers.set(mRun.vehicles.routes[size_t(slot)].passengers);
}

// Under the lists' lock: a vehicle in a stall that was in none at the last
// step has parked once more.
void SimulationInterfaces::countParkings()
{
    const std::vector<int> &inStalls = mRun.parked;
    // With the stalls empty but mParkedBefore not, it has to go on, or a vehicle that pulls in
    // again later would not be counted.
    if (inStalls.empty() && mParkedBefore.empty())
        return;
    std::vector<const IVehicle *> parked;
    parked.reserve(inStalls.size());
    for (int slot : inStalls) {
        if (size_t(slot) < mBySlot.size() && mBySlot[size_t(slot)])
            parked.push_back(mBySlot[size_t(slot)]);
    }
    // Sorted for the binary search at the next step. If A stood in a stall before and now A and B
    // do, B's count rises by one and A's stays.
    std::sort(parked.begin(), parked.end());
    for (const IVehicle *vehicle : parked) {
        if (!std::binary_search(mParkedBefore.begin(), mParkedBefore.end(), vehicle))
            ++mParkings[vehicle];
    }
    mParkedBefore.swap(parked);
}

// Every vehicle's step, then the lists, under the sequence and the lists'
// lock: a reader of one vehicle takes its values again when a step was
// published meanwhile, a reader of the lists finds them and the vehicles'
// places alike.
void SimulationInterfaces::publish()
{
    const VehicleArrays &s = mRun.vehicles;
    // After the last swap, mBack holds the lists published before that, and mBackBusy names the
    // paths filled in them. Clearing just those spares a walk over the whole network. No reader
    // sees the back lists, so this needs no lock.
    for (int path : mBackBusy)
        mBack[size_t(path)].clear();
    mBackBusy.clear();
    const std::lock_guard<std::mutex> lock(mListsMutex);
    // An odd count tells readStep that values are being written, as when 6 becomes 7 here and 8 at
    // the end. The fence keeps the writes below from becoming visible ahead of it.
    mSequence.fetch_add(1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    const auto publishStep = [&](int slot, int path) {
        ModelVehicle *vehicle = mBySlot[size_t(slot)];
        const VehicleArrays::Motion &m = s.motion[size_t(slot)];
        const VehicleArrays::Route &r = s.routes[size_t(slot)];
        const VehicleArrays::Driver &d = s.drivers[size_t(slot)];
        VehicleStep &step = vehicle->step();
        const bool first = step.path.get() < 0;
        // Has to be read before step.speed is overwritten below, as it still holds the speed of
        // the last publish.
        const double before = first ? m.speed : step.speed.get();
        // Mean of the old and new speed times the step's length: from 10 to 12 m/s in 0.1 s makes
        // 1.1 m.
        const double distance = first ? 0 : (before + m.speed) / 2 * mRun.clock.stepSeconds;
        step.path.set(path);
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
        step.width.set(s.profiles[size_t(slot)].width);
        step.stepDistance.set(distance);
        step.driven.set(step.driven.get() + distance);
        // Counts publishes in a row below 0.1; a single faster one sets it back to 0.
        step.standingSteps.set(m.speed < 0.1 ? step.standingSteps.get() + 1 : 0);
        step.passengers.set(r.passengers);
        return vehicle;
    };
    for (size_t path = 0; path < s.occupants.size(); ++path) {
        if (s.occupants[path].empty())
            continue;
        mBackBusy.push_back(int(path));
        // Each slot listed here or in mRun.parked must have its object in mBySlot, as publishStep
        // uses it without a check.
        for (int slot : s.occupants[path])
            mBack[path].push_back(publishStep(slot, int(path)));
    }
    // A parked vehicle stands in its stall beside its lane, out of the
    // lane's list: it is in the network all the same.
    mBackParked.clear();
    for (int slot : mRun.parked)
        mBackParked.push_back(publishStep(slot, s.routes[size_t(slot)].path));
    countParkings();
    if (mPedestrians)
        mPedestrians->publish();
    // The lists and their busy paths must change places together, since vehicles() and vehicle()
    // use the one to index the other.
    mPublished.swap(mBack);
    mPublishedBusy.swap(mBackBusy);
    mPublishedParked.swap(mBackParked);
    mPublishedSteps.set(mRun.clock.steps);
    mPublishedTimeMs.set(mRun.clock.timeMs());
    std::atomic_thread_fence(std::memory_order_release);
    // Even again. Released so that a reader who sees this count also sees the values written
    // before it.
    mSequence.fetch_add(1, std::memory_order_release);
}

// Does nothing within a step or on another thread; the vehicles then stay in mLeft until afterStep
// calls this again.
void SimulationInterfaces::releaseLeftVehicles()
{
    if (!onSimulationThread() || mStepping || mLeft.empty())
        return;
    retire(std::move(mLeft));
    // A moved-from vector is emptied explicitly before more departures are added to it.
    mLeft.clear();
}

// Python first (its objects refuse further use), then the changes still
// asked for, then the objects.
void SimulationInterfaces::retire(std::vector<ModelVehicle *> vehicles)
{
    if (vehicles.empty())
        return;
    // Held until the last delete. It waits for a thread that holds the vehicles to call
    // releaseVehicles, and makes tryHoldVehicles return false meanwhile, so a thread holding them
    // must not get here.
    const std::lock_guard<std::mutex> hold(mHoldMutex);
    std::vector<void *> addresses;
    // Three interface addresses per vehicle, so two vehicles hand over six.
    addresses.reserve(vehicles.size() * 3);
    for (ModelVehicle *vehicle : vehicles) {
        addresses.push_back(static_cast<IVehicle *>(vehicle));
        addresses.push_back(static_cast<IVehicleDriving *>(&vehicle->drivingObject()));
        addresses.push_back(static_cast<IVehicleMultiDEngine *>(&vehicle->engine()));
    }
    InterfaceObjectRetirement::retire(addresses.data(), addresses.size());
    {
        const std::lock_guard<std::mutex> lock(mChangesMutex);
        // Without this, the next beforeStep would call gone() on a deleted vehicle. Changes to the
        // run itself carry a null vehicle and stay queued.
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

// Makes the same call as afterStep, without touching the sequence or the vehicles' lists.
void SimulationInterfaces::publishSignals()
{
    mSignals->publish();
}

} // namespace TROVA_MODEL
