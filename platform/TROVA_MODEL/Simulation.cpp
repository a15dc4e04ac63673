#include "Simulation.h"

#include "CompositionShares.h"
#include "PathIndex.h"
#include "SimulationDetectorState.h"
#include "PedestrianModel.h"
#include "RunRecord.h"
#include "SceneTraffic.h"
#include "SimulationInterfaces.h"
#include "SimulationPlugin.h"

#include <CustomerSimulator.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace TROVA_MODEL {
namespace {

// Each vehicle's desired speed is its type's times a factor drawn from this
// range, so that vehicles of one type differ a little.
constexpr double SpeedFactorLow = 0.9;
constexpr double SpeedFactorHigh = 1.1;
// A vehicle enters no faster than closes the gap to the one ahead in this
// many seconds.
constexpr double EntryClosingSeconds = 4;

} // namespace

Simulation::Simulation(SimulationNetwork network, const SimulationOptions &options)
    : mNetwork(std::move(network))
    , mOptions(options)
    , mStepSeconds(options.stepMs / 1000.0)
    , mRandom(options.seed)
    , mSignals(mNetwork)
    , mOccupants(mNetwork.paths.size())
    , mClearances(mNetwork.paths.size(), 0)
    , mClaimed(mNetwork.paths.size(), -1)
    , mOverrunClaimed(mNetwork.paths.size(), -1)
    , mFlows(mNetwork.flows.size())
    , mStopUses(mNetwork.facilityStops.size(), StopUse::Free)
    , mFacilityServed(mNetwork.facilities.size(), 0)
    , mListed(mNetwork.paths.size(), false)
    , mGivesWay(mNetwork.paths.size(), false)
{
    for (int lane : mNetwork.giveWayLanes)
        mGivesWay[size_t(lane)] = true;
    restartFlows();
    for (const SimulationNetwork::BusLine &line : mNetwork.busLines)
        mBusBoarded.emplace_back(line.stops.size(), 0);
    mLampPaths.resize(mNetwork.lamps.size());
    for (size_t path = 0; path < mNetwork.paths.size(); ++path) {
        const SimulationNetwork::Path &p = mNetwork.paths[path];
        for (int s = p.stopLineBegin; s < p.stopLineEnd; ++s)
            mLampPaths[size_t(mNetwork.stopLines[size_t(s)].lamp)].push_back(int(path));
        mHops.push_back({p.length, p.speedLimit, p.isLaneConnector ? p.toLane : -1, p.controllingLamp});
    }
    mSignals.update(0);
    startMeasuring();
    if (!mNetwork.pedestrians.paths.empty())
        mPedestrians = std::make_unique<PedestrianModel>(mNetwork.pedestrians, mSignals, options.seed, mStepSeconds);
}

Simulation::~Simulation() = default;

void Simulation::setScene(ScenePlan plan)
{
    mScene = plan.isEmpty() ? nullptr : std::make_unique<SceneTraffic>(std::move(plan));
}

// The scene's vehicles see the network's and the driven ones, which also
// end the driven egos' routes; the network's vehicles follow the scene's
// (noteSceneVehicles).
void Simulation::stepScene()
{
    std::vector<SceneTraffic::Other> others;
    for (const DrivenVehicleState &d : mDriven) {
        others.push_back({d.spec.id, d.spec.position, d.spec.heading, std::hypot(d.velocity.x(), d.velocity.y()),
                          d.spec.length, SceneTraffic::Other::Kind::Vehicle});
    }
    if (mScene->hasVehicles()) {
        for (size_t lamp = 0; lamp < mNetwork.lamps.size(); ++lamp) {
            const LampColour colour = mSignals.colour(int(lamp));
            if (colour != LampColour::Red && colour != LampColour::Amber)
                continue;
            using Kind = SceneTraffic::Other::Kind;
            others.push_back({-qint64(lamp) - 1, mNetwork.lamps[lamp].position, 0, 0, 0,
                              colour == LampColour::Red ? Kind::RedLamp : Kind::AmberLamp});
        }
        others.reserve(size_t(vehicleCount()));
        for (size_t path = 0; path < mOccupants.size(); ++path) {
            for (int slot : mOccupants[path]) {
                const Driver &d = mDrivers[size_t(slot)];
                const Motion &m = mMotion[size_t(slot)];
                double heading = 0;
                const QPointF position =
                    mNetwork.pointAt(int(path), std::max(0.0, m.position - d.length / 2), m.lateral, &heading);
                others.push_back({d.id, position, heading, m.speed, d.length, SceneTraffic::Other::Kind::Vehicle});
            }
        }
    }
    mScene->step(mTime, mStepSeconds, others);
}

SimulationInterfaces &Simulation::interfaces(TROVA_NET::RoadNetInterfaces *network)
{
    if (!mInterfaces)
        mInterfaces = std::make_unique<SimulationInterfaces>(*this, network);
    return *mInterfaces;
}

void Simulation::step()
{
    // The host API's objects take the changes asked for from other threads
    // first; their driving tasks may hold the run.
    if (mInterfaces && !mInterfaces->beforeStep())
        return;
    if (!mCollisionForced && mOptions.forcedCollisionMs >= 0 && timeMs() >= mOptions.forcedCollisionMs)
        mCollisionForced = forceCollision() != 0;
    spawn();
    moveDrivenVehicles();
    refreshBusyPaths();
    noteSceneVehicles();
    grantClearances();
    computeAccelerations();
    if (mPlugin && mPlugin->has(Callback::duringOneStep))
        mPlugin->callbacks->duringOneStep();
    changeLanes();
    move();
    serveBusStops();
    stepPedestrians();
    checkJunctions();
    checkDrivenContacts();
    if (mScene)
        stepScene();
    mTime = double(++mSteps) * mStepSeconds;
    if (mPlugin)
        pluginLampColours();
    mSignals.update(mTime);
    commitAtRed();
    measureDetectors();
    // A pair not seen in this step may be reported again later.
    mActivePairs.swap(mStepPairs);
    mStepPairs.clear();
    if (mInterfaces)
        mInterfaces->afterStep();
    if (mPlugin) {
        pluginPhasePeriods();
        pluginAfterStep();
    }
    if (mRecord && mRecord->due(timeMs()))
        mRecord->take(frame());
}

// Vehicles arrive spread evenly over a flow's time window, each at a random
// moment within its share of it, and wait at the start of the link until a
// lane has room.
void Simulation::spawn()
{
    mCounts.waiting = 0;
    for (size_t f = 0; f < mFlows.size(); ++f) {
        const SimulationNetwork::Flow &flow = mNetwork.flows[f];
        FlowState &state = mFlows[f];
        while (state.nextArrival <= mTime) {
            ++state.waiting;
            state.nextArrival = arrivalTime(flow, ++state.arrived);
        }
        while (state.waiting > 0) {
            if (!state.firstDrawn) {
                state.first = drawArrival(flow);
                state.firstDrawn = true;
            }
            if (!enter(int(f), state.first)) {
                // A dispatch interval that does not force its departures
                // drops the vehicles that find no room.
                if (flow.dropWhenFull) {
                    state.waiting = 0;
                    state.firstDrawn = false;
                }
                break;
            }
            --state.waiting;
            state.firstDrawn = false;
        }
        mCounts.waiting += state.waiting;
    }
    if (!mNetwork.dispatchTimes.empty())
        spawnDispatchTimes();
}

void Simulation::restartFlows()
{
    mFlows.assign(mNetwork.flows.size(), FlowState());
    for (size_t f = 0; f < mFlows.size(); ++f)
        mFlows[f].nextArrival = arrivalTime(mNetwork.flows[f], 0);
}

// Each dispatch time's vehicle waits at its place until there is room.
void Simulation::spawnDispatchTimes()
{
    const std::vector<SimulationNetwork::DispatchTime> &times = mNetwork.dispatchTimes;
    for (; mNextDispatchTime < times.size() && times[mNextDispatchTime].time <= mTime; ++mNextDispatchTime) {
        const SimulationNetwork::DispatchTime &due = times[mNextDispatchTime];
        const double speedFactor = SpeedFactorLow + (SpeedFactorHigh - SpeedFactorLow) * mRandom.uniform();
        mDispatchWaiting.push_back({int(mNextDispatchTime), {due.type, speedFactor, -1}});
    }
    const auto entered = [this](const std::pair<int, Arrival> &waiting) {
        return enterPath(mNetwork.dispatchTimes[size_t(waiting.first)].path, waiting.second);
    };
    mDispatchWaiting.erase(std::remove_if(mDispatchWaiting.begin(), mDispatchWaiting.end(), entered),
                           mDispatchWaiting.end());
    mCounts.waiting += qint64(mDispatchWaiting.size());
}

// Its type by the composition's shares, its speed factor and the connector
// it heads for.
Simulation::Arrival Simulation::drawArrival(const SimulationNetwork::Flow &flow)
{
    const SimulationNetwork::Composition &mix = mNetwork.compositions[size_t(flow.composition)];
    Arrival arrival;
    arrival.type = pickShare(mix.types, mix.thresholds, mRandom.uniform());
    arrival.speedFactor = SpeedFactorLow + (SpeedFactorHigh - SpeedFactorLow) * mRandom.uniform();
    const SimulationNetwork::Routing *routing = flow.routing >= 0 ? &mNetwork.routings[size_t(flow.routing)] : nullptr;
    // A dispatch point on a lane connector: its vehicles plan their way on
    // the link it leads to.
    arrival.nextConnector = routing && !routing->connectors.empty() ? routing->connectors.front()
                            : flow.link >= 0                      ? pickConnector(flow.link)
                                                                  : -1;
    return arrival;
}

double Simulation::arrivalTime(const SimulationNetwork::Flow &flow, qint64 index)
{
    const double time = flow.vehiclesPerSecond > 0
                            ? flow.startTime + (double(index) + mRandom.uniform()) / flow.vehiclesPerSecond
                            : std::numeric_limits<double>::infinity();
    return time < flow.endTime ? time : std::numeric_limits<double>::infinity();
}

// Into the lane with the most room at its start among those that lead on
// to the vehicle's next connector (as its routing lets it).
bool Simulation::enter(int flow, const Arrival &arrival)
{
    const SimulationNetwork::Flow &f = mNetwork.flows[size_t(flow)];
    if (f.dispatchPoint >= 0 && mNetwork.dispatchPoints[size_t(f.dispatchPoint)].path >= 0)
        return enterPath(mNetwork.dispatchPoints[size_t(f.dispatchPoint)].path, arrival);
    const SimulationNetwork::Link &link = mNetwork.links[size_t(f.link)];
    const SimulationNetwork::VehicleType &type = mNetwork.vehicleTypes[size_t(arrival.type)];
    Route entering{};
    entering.routing = f.routing;
    entering.nextConnector = arrival.nextConnector;
    bool anyLeadsOn = false;
    for (int lane = link.firstLane; lane < link.firstLane + link.laneCount; ++lane)
        anyLeadsOn = anyLeadsOn || wayOn(entering, lane) >= 0;
    int best = -1;
    double bestRoom = 0;
    for (int lane = link.firstLane; lane < link.firstLane + link.laneCount; ++lane) {
        if (anyLeadsOn && wayOn(entering, lane) < 0)
            continue;
        const double room = roomAtStart(lane, type);
        if (room > bestRoom) {
            best = lane;
            bestRoom = room;
        }
    }
    if (best < 0 || bestRoom < type.minGap + 1)
        return false;
    const int slot = newVehicle(arrival.type, arrival.speedFactor, best, 0, entrySpeed(best, bestRoom, arrival));
    Route &route = mRoutes[size_t(slot)];
    route.routing = f.routing;
    route.busLine = f.busLine;
    if (route.busLine >= 0)
        route.busPassengers = mNetwork.busLines[size_t(route.busLine)].passengersAtStart;
    route.nextConnector = arrival.nextConnector;
    if (route.routing >= 0 && mNetwork.routings[size_t(route.routing)].links.size() < 2)
        route.routing = -1;
    chooseLane(slot);
    if (mPlugin)
        pluginChoseLaneConnector(slot);
    passDecisionPoints(slot, -1, 0);
    return true;
}

bool Simulation::enterPath(int path, const Arrival &arrival)
{
    const SimulationNetwork::VehicleType &type = mNetwork.vehicleTypes[size_t(arrival.type)];
    const double room = roomAtStart(path, type);
    if (room < type.minGap + 1)
        return false;
    const int slot = newVehicle(arrival.type, arrival.speedFactor, path, 0, entrySpeed(path, room, arrival));
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(path)];
    if (!here.isLaneConnector) {
        enterLink(slot, -1);
        return true;
    }
    // On a lane connector it gives way to foes inside the junction, as one
    // that could not stop does.
    mRoutes[size_t(slot)].yielding = here.conflictEnd > here.conflictBegin;
    return true;
}

double Simulation::roomAtStart(int path, const SimulationNetwork::VehicleType &type) const
{
    const std::vector<int> &on = mOccupants[size_t(path)];
    return on.empty() ? mNetwork.paths[size_t(path)].length + type.minGap + 1
                      : mMotion[size_t(on.back())].position - mDrivers[size_t(on.back())].length;
}

double Simulation::entrySpeed(int path, double room, const Arrival &arrival) const
{
    const SimulationNetwork::VehicleType &type = mNetwork.vehicleTypes[size_t(arrival.type)];
    const std::vector<int> &ahead = mOccupants[size_t(path)];
    const double desired = std::min(type.desiredSpeed * arrival.speedFactor, mNetwork.paths[size_t(path)].speedLimit);
    const double safe =
        ahead.empty() ? desired : mMotion[size_t(ahead.back())].speed + (room - type.minGap) / EntryClosingSeconds;
    return std::min(desired, safe);
}

int Simulation::newVehicle(int type, double speedFactor, int path, double position, double speed)
{
    int slot = 0;
    if (mFreeSlots.empty()) {
        slot = int(mDrivers.size());
        mMotion.emplace_back();
        mDrivers.emplace_back();
        mRoutes.emplace_back();
        mLeader.push_back(-1);
        mLeaderGap.push_back(0);
    } else {
        slot = mFreeSlots.back();
        mFreeSlots.pop_back();
    }
    const SimulationNetwork::VehicleType &t = mNetwork.vehicleTypes[size_t(type)];
    const CarFollowing::Driver following{t.desiredSpeed * speedFactor,
                                         t.maxAcceleration,
                                         t.comfortableDeceleration,
                                         t.minGap,
                                         t.timeHeadway,
                                         CarFollowing::brakingTerm(t.maxAcceleration, t.comfortableDeceleration)};
    mDrivers[size_t(slot)] = {following, t.maxDeceleration, t.length, t.width, mNextVehicleId++,
                              type,      t.nonMotor,        true};
    mMotion[size_t(slot)] = {position, speed, 0, 0};
    mRoutes[size_t(slot)] = {path, -1, 0, -1, -1, -1, false, -1, -1, false};
    mLeader[size_t(slot)] = -1;
    mLeaderGap[size_t(slot)] = 0;
    insertSorted(path, slot);
    vehicleMeasured(slot, true);
    const int category = t.nonMotor ? SimulationCounts::NonMotor : SimulationCounts::Motor;
    ++mCounts.entered[category];
    ++mCounts.running[category];
    if (mInterfaces)
        mInterfaces->vehicleEntered(slot);
    if (mPlugin)
        pluginEntered(slot);
    return slot;
}

void Simulation::leave(int slot)
{
    releaseClearance(slot);
    endFacility(slot);
    vehicleMeasured(slot, false);
    const int category = mDrivers[size_t(slot)].nonMotor ? SimulationCounts::NonMotor : SimulationCounts::Motor;
    ++mCounts.left[category];
    --mCounts.running[category];
    if (mInterfaces)
        mInterfaces->vehicleLeft(slot);
    mDrivers[size_t(slot)].id = 0;
    mFreeSlots.push_back(slot);
}

// A connector leaving the link, each as likely as the others; -1 at an exit.
int Simulation::pickConnector(int link)
{
    const SimulationNetwork::Link &l = mNetwork.links[size_t(link)];
    const int count = l.connectorEnd - l.connectorBegin;
    return count > 0 ? mNetwork.linkConnectors[size_t(l.connectorBegin + mRandom.below(count))] : -1;
}

qint64 Simulation::insertVehicle(qint64 laneId, double position, double speed, qint64 vehicleTypeId, QString *error,
                                 int *slot)
{
    const int lane = mNetwork.pathOfLane(laneId);
    const int type = mNetwork.vehicleTypeIndex(vehicleTypeId);
    QString reason;
    if (lane < 0)
        reason = tr("There is no lane %1.").arg(laneId);
    else if (type < 0)
        reason = tr("There is no vehicle type %1.").arg(vehicleTypeId);
    else if (!(position >= 0 && position <= mNetwork.paths[size_t(lane)].length))
        reason = tr("Lane %1 is %2 m long; %3 m is not on it.")
                     .arg(laneId)
                     .arg(mNetwork.paths[size_t(lane)].length)
                     .arg(position);
    else if (!(speed >= 0 && std::isfinite(speed)))
        reason = tr("A speed of %1 m/s is not one a vehicle can drive.").arg(speed);
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return 0;
    }
    const int made = newVehicle(type, 1, lane, position, speed);
    enterLink(made, -1);
    if (slot)
        *slot = made;
    return mDrivers[size_t(made)].id;
}

bool Simulation::disobeySignals(qint64 vehicleId)
{
    for (Driver &driver : mDrivers) {
        if (driver.id == vehicleId && vehicleId) {
            driver.obeysSignals = false;
            return true;
        }
    }
    return false;
}

qint64 Simulation::forceCollision()
{
    constexpr double Overlap = 0.5;
    for (const std::vector<int> &on : mOccupants) {
        if (on.size() < 2)
            continue;
        const size_t leader = size_t(on[0]);
        const size_t follower = size_t(on[1]);
        const double intoRear = mMotion[leader].position - mDrivers[leader].length + Overlap;
        if (intoRear < Overlap)
            continue; // the one ahead has not yet wholly entered the lane
        mMotion[follower].position = intoRear;
        return mDrivers[follower].id;
    }
    return 0;
}

SimulationFrame Simulation::frame() const
{
    SimulationFrame frame;
    frame.timeMs = timeMs();
    frame.steps = mSteps;
    frame.vehicles.resize(vehicleCount());
    int count = 0;
    const auto add = [&](size_t path, int slot) {
        const Driver &d = mDrivers[size_t(slot)];
        const Motion &m = mMotion[size_t(slot)];
        SimulationFrame::Vehicle &v = frame.vehicles[count++];
        v.id = d.id;
        v.laneId = mNetwork.paths[path].id;
        v.onLaneConnector = mNetwork.paths[path].isLaneConnector;
        v.type = d.type;
        v.nonMotor = d.nonMotor;
        v.position = mNetwork.pointAt(int(path), std::max(0.0, m.position - d.length / 2), m.lateral, &v.heading);
        if (mPlugin)
            pluginHeading(slot, v.heading);
        v.speed = m.speed;
        v.acceleration = m.acceleration;
        v.length = d.length;
        v.width = d.width;
        const int leader = mLeader[size_t(slot)];
        v.leaderId = leader >= 0 ? mDrivers[size_t(leader)].id : 0;
        v.leaderGap = leader >= 0 ? mLeaderGap[size_t(slot)] : 0;
    };
    for (size_t path = 0; path < mOccupants.size(); ++path) {
        for (int slot : mOccupants[path])
            add(path, slot);
    }
    // Parked vehicles stand beside their lane.
    for (int slot : mParked)
        add(size_t(mRoutes[size_t(slot)].path), slot);
    for (const DrivenVehicleState &d : mDriven) {
        SimulationFrame::Vehicle v{};
        v.id = d.spec.id;
        v.type = -1;
        v.position = d.spec.position;
        v.heading = d.spec.heading;
        v.speed = std::hypot(d.velocity.x(), d.velocity.y());
        v.acceleration = d.acceleration;
        v.length = d.spec.length;
        v.width = d.spec.width;
        v.driven = true;
        v.role = SimulationFrame::Vehicle::Role::Ego;
        v.routeId = d.spec.routeId;
        v.externalEgoId = d.spec.externalEgoId;
        v.velocity = d.velocity;
        v.accelerationVector = d.accelerationVector;
        v.drivenTag = d.appliedTag;
        frame.vehicles.append(v);
    }
    frame.lamps.reserve(int(mNetwork.lamps.size()));
    for (size_t lamp = 0; lamp < mNetwork.lamps.size(); ++lamp)
        frame.lamps.append({mNetwork.lamps[lamp].id, mSignals.colour(int(lamp))});
    frame.events = mEvents;
    frame.counts = mCounts;
    for (const SimulationNetwork::VehicleType &type : mNetwork.vehicleTypes) {
        frame.vehicleTypeNames.append(type.name);
        frame.vehicleTypeIds.append(type.id);
    }
    // An obstacle on no lane may still stand in the way of participants.
    for (const auto &[obstacle, warning] : mNetwork.obstaclesOnNoLane) {
        if (!mScene || !mScene->inTheWay(obstacle))
            frame.warnings << warning;
    }
    if (mScene)
        mScene->addToFrame(frame);
    frame.sceneEgoEntered += mDrivenEntered;
    addPedestrians(frame);
    return frame;
}

} // namespace TROVA_MODEL
