// The step: the order of its phases and the controls each phase hands to.
// README.md ("Layout") lists them; each control's header says what it owns.

#include "Simulation.h"

#include "RunRecord.h"
#include "SimulationInterfaces.h"
#include "VehicleControl.h"

#include <algorithm>

namespace TROVA_MODEL {

Simulation::Simulation(SimulationNetwork network, const SimulationOptions &options)
    : mNetwork(std::move(network))
    , mOptions(options)
    , mClock{0, 0, options.stepMs / 1000.0, options.stepMs}
    , mRandom(options.seed)
    , mSignals(mNetwork)
    , mVehicles(mNetwork)
    , mLog(mNetwork, mVehicles, mClock)
    , mJunctions(mNetwork, mOptions, mClock, mSignals, mVehicles, mLog)
    , mZones(mNetwork, mClock)
    , mDetectors(mNetwork, mClock, mVehicles)
    , mPedestrians(mNetwork, mOptions, mClock, mSignals, mVehicles, mLog)
    , mBodies(mNetwork, mOptions, mClock, mSignals, mVehicles, mLog)
    , mPlugin(mNetwork, mClock, mRandom, mSignals, mVehicles, mJunctions)
    , mRoutes(mNetwork, mClock, mRandom, mVehicles, mLog, mJunctions, mZones, mPlugin, mTollParking, mBuses)
    , mTollParking(mNetwork, mClock, mRandom, mVehicles, mJunctions, mPlugin, mRoutes)
    , mBuses(mNetwork, mClock, mVehicles, mPlugin, mRoutes)
    , mInsertion({mNetwork, mVehicles, mLog, mBodies, mJunctions, mDetectors, mPlugin, mTollParking, mRoutes, mInterfaces})
    , mDispatch(mNetwork, mClock, mRandom, mLog, mInsertion)
    , mMovement({mNetwork, mClock, mSignals, mVehicles, mLog, mJunctions, mZones, mDetectors, mPedestrians, mBodies,
                 mPlugin, mTollParking, mBuses, mRoutes, mInsertion})
    , mHostMoves(mTollParking, mJunctions, mRoutes, mInsertion)
{
    mSignals.update(0);
}

Simulation::~Simulation()
{
    // The host API's objects listen to the controls: they go while those
    // are still there.
    mInterfaces.reset();
}

void Simulation::placeDrivenVehicles()
{
    mBodies.moveDrivenVehicles(false);
}

void Simulation::step()
{
    // The host API's objects take the changes asked for from other threads
    // first; their driving tasks may hold the run.
    if (mInterfaces && !mInterfaces->beforeStep())
        return;
    if (!mCollisionForced && mOptions.forcedCollisionMs >= 0 && timeMs() >= mOptions.forcedCollisionMs)
        mCollisionForced = forceCollision() != 0;
    // The bodies no rule drives move first, and the vehicles see them
    // where they now are: who enters comes in behind them.
    mBodies.moveDrivenVehicles();
    mBodies.noteScene();
    mDispatch.spawn();
    mVehicles.refreshBusyPaths();
    // Who may go, how hard each vehicle accelerates, which lanes it changes
    // to, and the move.
    mJunctions.grantClearances();
    mMovement.computeAccelerations();
    if (mPlugin.on())
        mPlugin.duringStep();
    mRoutes.changeLanes();
    mMovement.move();
    // What the move brought about: buses at their stops, the pedestrians'
    // step, collisions, the scene's step; then the vehicles under test are
    // judged where all have moved.
    mBuses.serve();
    mPedestrians.step();
    mJunctions.checkJunctions();
    mBodies.stepScene();
    mBodies.judgeVehiclesUnderTest();
    // The time moves on: the lamps change, the detectors measure, and the
    // step is published.
    mClock.advance();
    if (mPlugin.on())
        mPlugin.lampColours();
    mSignals.update(mClock.time);
    mJunctions.commitAtRed();
    mDetectors.measure();
    mLog.endStep();
    if (mInterfaces)
        mInterfaces->afterStep();
    if (mPlugin.on()) {
        mPlugin.phasePeriods();
        mPlugin.afterStep();
    }
    if (mRecord && mRecord->due(timeMs()))
        mRecord->take(frame());
}

SimulationInterfaces &Simulation::interfaces(TROVA_NET::RoadNetInterfaces *network)
{
    if (!mInterfaces) {
        const PublishedRun::Parts run{mNetwork,
                                      mClock,
                                      mVehicles,
                                      mSignals,
                                      mTollParking.stopUses(),
                                      mTollParking.parkedSlots(),
                                      mPedestrians.model()};
        mInterfaces = std::make_unique<SimulationInterfaces>(
            run, std::make_unique<VehicleControl>(mNetwork, mVehicles, mHostMoves), network);
    }
    return *mInterfaces;
}

void Simulation::setCustomerSimulator(CustomerSimulator *callbacks)
{
    if (callbacks)
        interfaces();
    mPlugin.setCustomerSimulator(callbacks, mInterfaces.get());
}

QString Simulation::begin(Online::SimuConfig &config)
{
    if (!mPlugin.on())
        return {};
    const QString refused = mPlugin.begin(config, mOptions);
    if (!refused.isEmpty())
        return refused;
    if (mPlugin.busLines())
        mDispatch.restartFlows();
    if (mPlugin.dispatchIntervals())
        mDispatch.restartFlows();
    mPlugin.started();
    return {};
}

bool Simulation::sendBus(qint64 lineId, double time, int *slot)
{
    for (size_t line = 0; line < mNetwork.busLines.size(); ++line) {
        if (mNetwork.busLines[line].id == lineId) {
            *slot = mDispatch.sendBus(int(line), time);
            return true;
        }
    }
    return false;
}

bool Simulation::disobeySignals(qint64 vehicleId)
{
    for (size_t slot = 0; slot < mVehicles.profiles.size(); ++slot) {
        if (mVehicles.profiles[slot].id == vehicleId && vehicleId) {
            mVehicles.routes[slot].obeysSignals = false;
            return true;
        }
    }
    return false;
}

qint64 Simulation::forceCollision()
{
    constexpr double Overlap = 0.5;
    for (const PathVehicles &on : mVehicles.occupants) {
        if (on.size() < 2)
            continue;
        const size_t leader = size_t(on[0]);
        const size_t follower = size_t(on[1]);
        const double intoRear = mVehicles.motion[leader].position - mVehicles.drivers[leader].length + Overlap;
        if (intoRear < Overlap)
            continue; // the one ahead has not yet wholly entered the lane
        mVehicles.motion[follower].position = intoRear;
        return mVehicles.profiles[follower].id;
    }
    return 0;
}

SimulationFrame Simulation::frame() const
{
    SimulationFrame frame;
    frame.timeMs = timeMs();
    frame.steps = mClock.steps;
    frame.vehicles.resize(vehicleCount());
    int count = 0;
    const auto add = [&](size_t path, int slot) {
        const VehicleArrays::Driver &d = mVehicles.drivers[size_t(slot)];
        const VehicleArrays::Profile &p = mVehicles.profiles[size_t(slot)];
        const VehicleArrays::Motion &m = mVehicles.motion[size_t(slot)];
        SimulationFrame::Vehicle &v = frame.vehicles[count++];
        v.id = p.id;
        v.laneId = mNetwork.paths[path].id;
        v.onLaneConnector = mNetwork.paths[path].isLaneConnector;
        v.type = p.type;
        v.nonMotor = p.nonMotor;
        v.position = mNetwork.pointAt(int(path), std::max(0.0, m.position - d.length / 2), m.lateral, &v.heading);
        if (mPlugin.on())
            mPlugin.heading(slot, v.heading);
        v.speed = m.speed;
        v.acceleration = m.acceleration;
        v.length = d.length;
        v.width = p.width;
        const int leader = mVehicles.leader[size_t(slot)];
        v.leaderId = leader >= 0 ? mVehicles.profiles[size_t(leader)].id : 0;
        v.leaderGap = leader >= 0 ? mVehicles.leaderGap[size_t(slot)] : 0;
    };
    for (size_t path = 0; path < mVehicles.occupants.size(); ++path) {
        for (int slot : mVehicles.occupants[path])
            add(path, slot);
    }
    // Parked vehicles stand beside their lane.
    for (int slot : mTollParking.parkedSlots())
        add(size_t(mVehicles.routes[size_t(slot)].path), slot);
    frame.lamps.reserve(int(mNetwork.lamps.size()));
    for (size_t lamp = 0; lamp < mNetwork.lamps.size(); ++lamp)
        frame.lamps.append({mNetwork.lamps[lamp].id, mSignals.colour(int(lamp)), mNetwork.lamps[lamp].position});
    frame.events = mLog.events;
    frame.counts = mLog.counts;
    for (const SimulationNetwork::VehicleType &type : mNetwork.vehicleTypes) {
        frame.vehicleTypeNames.append(type.name);
        frame.vehicleTypeIds.append(type.id);
    }
    mBodies.addToFrame(frame);
    mPedestrians.addToFrame(frame);
    return frame;
}

} // namespace TROVA_MODEL
