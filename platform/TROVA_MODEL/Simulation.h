#pragma once

#include "CarFollowing.h"
#include "DrivenVehicles.h"
#include "EventPairs.h"
#include "Random.h"
#include "ScenePlan.h"
#include "SignalController.h"
#include "SimulationCounts.h"
#include "SimulationDetections.h"
#include "SimulationEvent.h"
#include "SimulationFrame.h"
#include "SimulationNetwork.h"
#include "SimulationOptions.h"

#include <QCoreApplication>
#include <QVector>

#include <algorithm>
#include <memory>
#include <vector>

class CustomerSimulator;
class IVehicle;

namespace Online {
struct SimuConfig;
}

namespace TROVA_NET {
class RoadNetInterfaces;
}

namespace TROVA_MODEL {

class PathIndex;
class PedestrianModel;
class RunRecord;
class SceneTraffic;
class SimulationInterfaces;
struct SimulationDetectorState;
struct SimulationPlugin;

// The simulation: a fixed-step, deterministic microscopic traffic model on
// one network (README.md describes its rules). Vehicles live in flat
// arrays indexed by a slot, reused when a vehicle leaves; each path keeps
// the slots of the vehicles on it, front first. Not thread-safe: one thread
// steps it (SimulationRunner runs it on a thread of its own).
class TROVA_MODEL_EXPORT Simulation
{
    Q_DECLARE_TR_FUNCTIONS(Simulation)

public:
    Simulation(SimulationNetwork network, const SimulationOptions &options);
    ~Simulation();
    Simulation(const Simulation &) = delete;
    Simulation &operator=(const Simulation &) = delete;

    // Advances the run by one step.
    void step();

    qint64 timeMs() const { return mSteps * mOptions.stepMs; }
    qint64 steps() const { return mSteps; }
    int vehicleCount() const { return int(mDrivers.size() - mFreeSlots.size()); }
    const SimulationCounts &counts() const { return mCounts; }
    const QVector<SimulationEvent> &events() const { return mEvents; }
    const SimulationNetwork &network() const { return mNetwork; }
    const SimulationOptions &options() const { return mOptions; }

    // A copy of the run as it stands, for readers.
    SimulationFrame frame() const;

    // How each toll point and stall (SimulationNetwork::facilityStops) is
    // used: a vehicle bound for it (stalls only), or standing there.
    enum class StopUse : quint8 { Free, Bound, Taken };
    const std::vector<StopUse> &stopUses() const { return mStopUses; }
    // Per facility (SimulationNetwork::facilities): the vehicles that have
    // been served at its toll points, or have parked there and left.
    const std::vector<qint64> &facilityServed() const { return mFacilityServed; }
    // What the network's detectors measured so far; read it between steps,
    // or on the thread that steps the run.
    const SimulationDetections &detections() const { return mDetections; }

    // Puts a vehicle of that type on a lane, its front `position` metres
    // from the lane's start, driving at `speed` (m/s); it then goes on like
    // any other. Its id (and its slot, for its host API object), or 0 with
    // the reason.
    qint64 insertVehicle(qint64 laneId, double position, double speed, qint64 vehicleTypeId, QString *error = nullptr,
                         int *slot = nullptr);

    // The vehicles the host drives in this run: added, removed and steered
    // from other threads, taken at each step boundary.
    void setDrivenVehicles(std::shared_ptr<DrivenVehicles> driven) { mDrivenSource = std::move(driven); }

    // The record the run's result is made of: fed after each step when a
    // sample is due, and once more at the run's end (end()).
    void setRecord(std::shared_ptr<RunRecord> record) { mRecord = std::move(record); }

    // A test scene's participants join the network's traffic from now on
    // (SceneTraffic.h); before the first step, with the scene's times
    // counted from the run's start.
    void setScene(ScenePlan plan);

    // For tests: the vehicle ignores signal lamps and give-way rules from
    // now on. False when there is no such vehicle.
    bool disobeySignals(qint64 vehicleId);
    // For tests: the first vehicle found following another on its lane is
    // moved half a metre into the rear of the one ahead, so that the next
    // step reports their collision. The rear vehicle's id, or 0 when no
    // vehicle follows another on its lane.
    qint64 forceCollision();

    // The pedestrians (null for a network without pedestrian paths).
    PedestrianModel *pedestrians() { return mPedestrians.get(); }
    const PedestrianModel *pedestrians() const { return mPedestrians.get(); }
    // Puts a pedestrian of that type at the start of that path now (an id
    // of 0: at the path's own speed of its type); its id, or 0 with the
    // reason.
    qint64 insertPedestrian(qint64 pathId, qint64 typeId, double speed = 0, QString *error = nullptr);

    // The host API's objects over this run (its vehicles, the vehicle
    // queries, the stepping tasks), over the interface objects of the
    // network it was built from (none: the vehicles hand out no road
    // objects). Made on the first call, which gives the network; every step
    // keeps them current from then on.
    SimulationInterfaces &interfaces(TROVA_NET::RoadNetInterfaces *network = nullptr);
    // Those objects, or null before interfaces() made them.
    SimulationInterfaces *existingInterfaces() const { return mInterfaces.get(); }

    // A plug-in's simulation callbacks (null: none), which the run calls on
    // the thread that steps it, at the points they name, and whose answers
    // it uses (SimulationPlugin.cpp; platform/TROVA_MODEL/README.md). They
    // take the host API's objects: interfaces() comes first. Set before the
    // first step.
    void setCustomerSimulator(CustomerSimulator *callbacks);
    CustomerSimulator *customerSimulator() const;
    // Before the first step, on the thread that steps the run: the plug-in
    // may refuse the run (the reason, else empty), and may set `config`
    // (-1 leaves a setting to the host); the steps per second it sets are
    // this run's.
    QString begin(Online::SimuConfig &config);
    // The run paused.
    void paused();
    // After the last step: the plug-in may choose where the results go in
    // place of `resultDir` (none when both leave it empty); the run writes
    // its figures there (simulation_result.json) and hands the folder to the
    // plug-in's result and trace callbacks. The folder the results went to.
    QString end(const QString &resultDir);

private:
    // Slower than this, a vehicle counts as standing.
    static constexpr double StandingSpeed = 0.1;
    // A vehicle this far past a place it was to stop at (a bus stop, a toll
    // point, a stall) has passed it by.
    static constexpr double StopPassedDistance = 3;

    friend class SimulationInterfaces;
    friend class VehicleControl;

    struct Motion
    {
        double position; // of the front, along the path
        double speed;
        double acceleration;
        double lateral; // to the right of the path, while changing lanes
    };

    struct Driver
    {
        CarFollowing::Driver following;
        double maxDeceleration;
        double length;
        double width;
        qint64 id;
        int type;
        bool nonMotor;
        bool obeysSignals;
    };

    struct Route
    {
        int path;
        int routing;        // -1: none
        int routingStep;    // the routing's link this vehicle is on
        int nextConnector;  // -1: it leaves at the end of its link
        int laneConnector;  // from its lane into nextConnector; -1: none
        int targetLane;     // the lane to change to, -1: none
        bool cleared;       // may enter a conflicting lane connector
        double requestTime; // when it began to wait for that; -1: not waiting
        int overrunLamp;    // turned red too close ahead to stop for; -1: none
        bool yielding;      // on a lane connector it entered without clearance
        // Toll and parking: the facility routing it follows (-1: none) and
        // its link on it; the stop it makes next there (-1: none left), and
        // for how long; when it moves on from the stop it stands at (-1:
        // it does not).
        int facilityRouting = -1;
        int facilityStep = 0;
        int facilityStop = -1;
        double dwell = 0;
        double dwellUntil = -1;
        int busLine = -1;          // the line it serves as a bus; -1: none
        int busStop = 0;           // the index of the line's stop it heads for
        double busDwellUntil = -1; // when it may leave its bus stop; -1: not standing
        int busPassengers = 0;     // on board of a bus
        int busAlighting = 0;      // got off and on at the stop it stands at
        int busBoarding = 0;
    };

    struct Arrival
    {
        int type;
        double speedFactor;
        int nextConnector;
    };

    // Arrivals that found no room wait at the input as a count: only the
    // first of them is drawn, so a demand beyond what the link takes costs
    // no memory.
    struct FlowState
    {
        qint64 arrived = 0;
        double nextArrival = 0;
        qint64 waiting = 0;
        bool firstDrawn = false;
        Arrival first;
    };

    // Setting off (Simulation.cpp).
    void spawn();
    void stepScene();
    Arrival drawArrival(const SimulationNetwork::Flow &flow);
    double arrivalTime(const SimulationNetwork::Flow &flow, qint64 index);
    // Flows start afresh (a plug-in changed them before the first step).
    void restartFlows();
    void spawnDispatchTimes();
    bool enter(int flow, const Arrival &arrival);
    // At the start of one path (a dispatch point's lane or lane connector).
    bool enterPath(int path, const Arrival &arrival);
    // The room at the start of a path, behind its last vehicle.
    double roomAtStart(int path, const SimulationNetwork::VehicleType &type) const;
    // No faster than closes the gap to the vehicle ahead within a few seconds.
    double entrySpeed(int path, double room, const Arrival &arrival) const;
    int newVehicle(int type, double speedFactor, int path, double position, double speed);
    void leave(int slot);
    int pickConnector(int link);

    // Routes and lanes (SimulationRoutes.cpp).
    void enterLink(int slot, double from);
    void planNext(int slot);
    void chooseLane(int slot);
    // The lane connector from `lane` into the route's next connector that
    // its routing lets it take there; -1 for none.
    int wayOn(const Route &route, int lane) const;
    void passDecisionPoints(int slot, double from, double to);
    void releaseClearance(int slot);
    void changeLanes();
    void takeWayOfLane(int slot);
    bool tryLaneChange(int slot, int lane);

    // Toll lanes and parking regions (SimulationTollParking.cpp).
    void passFacilityPoints(int slot, double from, double to);
    // -1: none; `dwell` the share's parking time (-1: the stall's own).
    int chooseFacilityRouting(int slot, const SimulationNetwork::FacilityPoint &point, double *dwell);
    bool facilityUsable(int routing) const;
    bool followsFacilityRouting(int slot, int routing) const;
    void takeFacilityRouting(int slot, int routing, double dwell);
    void facilityEnteredLink(int slot);
    int facilityNextConnector(int slot) const;
    // The lane of the stop it makes next, on the link it is on; -1: none.
    int facilityLane(int slot) const;
    int facilityLaneConnector(int slot) const;
    double facilityStopAhead(int slot, int path) const;
    // In move(): whether it stands at its stop this step; after it moved,
    // whether it has come to its stop or passed it.
    bool holdAtStop(int slot);
    void reachStop(int slot, int path);
    // A vehicle come to its stall pulls in beside its lane, out of the
    // lane's list (after move(), which walks those lists); it pulls out
    // again once its time is up and the lane has room at its stall.
    void pullIn();
    void pullOut();
    // For the host API: takes a parked vehicle off its stall; false when it
    // is not parked.
    bool unpark(int slot);
    bool parked(int slot) const { return std::find(mParked.begin(), mParked.end(), slot) != mParked.end(); }
    void stopDone(int slot, bool served);
    void endFacility(int slot);

    // Buses at their stops (SimulationBuses.cpp).
    const SimulationNetwork::BusStop *nextBusStop(int slot) const;
    // The lane of the bus's next stop when it lies on the bus's link; -1
    // otherwise.
    int busStopLane(int slot) const;
    // How far ahead on `path` the bus must stop; infinite for nowhere.
    double busStopAhead(int slot, int path) const;
    void serveBusStops();
    // How long the bus stands at its stop: its passengers get off and those
    // waiting there get on.
    double busDwell(int slot, const SimulationNetwork::BusStop &stop);

    // Driving (SimulationMotion.cpp).
    void computeAccelerations();
    double accelerationOf(int slot, int path, int leader, double gap, bool first);
    bool mustStop(int slot, int lamp, double distance, double clearingSpeed) const;
    // How far from the end of its lane a vehicle starts to care whether it
    // may go on: well before the rule would make it brake for a standing
    // obstacle.
    double requestDistance(int slot) const
    {
        const double v = mMotion[size_t(slot)].speed;
        const CarFollowing::Driver &f = mDrivers[size_t(slot)].following;
        return 1.5 * (f.minGap + v * f.timeHeadway + v * v * f.brakingTerm) + 10;
    }
    void move();
    void advance(int slot, int path);
    // Pedestrians and crosswalks (SimulationPedestrians.cpp): whether no
    // vehicle is on a crossing or could not stop short of it; where a
    // vehicle must stop for an occupied crosswalk on its path; a vehicle
    // that passes into one all the same.
    bool crossingClear(const PedestrianNetwork::Crossing &crossing) const;
    double crosswalkStop(int path, double position) const;
    void checkCrosswalks(int path, double from, double to);
    void stepPedestrians();
    void addPedestrians(SimulationFrame &frame) const;
    void insertSorted(int path, int slot);
    // A vehicle was put on the path: it is among the busy paths from the
    // next refresh on.
    void occupied(int path)
    {
        if (!mListed[size_t(path)]) {
            mListed[size_t(path)] = true;
            mNewlyBusy.push_back(int(path));
        }
    }
    // The paths with vehicles, in order (mBusyPaths): those that emptied
    // go, those put on since come in. It costs what the traffic does, not
    // what the network does.
    void refreshBusyPaths();
    void checkStopLines(int slot, int path, double from, double to);

    // Driven vehicles (SimulationDriven.cpp): moved first in a step; the
    // others follow them as leaders, and overlaps with them are collisions.
    // A test scene's vehicles are followed the same way.
    struct BodyOnPath
    {
        double front;
        double rear;
        double speed;
        int index;
    };
    // Per path, the bodies on it this step. Clearing empties only the
    // paths filled since, so a step costs what the bodies do.
    class BodiesOnPaths
    {
    public:
        void add(int path, const BodyOnPath &body)
        {
            if (size_t(path) >= mOnPath.size())
                mOnPath.resize(size_t(path) + 1);
            std::vector<BodyOnPath> &on = mOnPath[size_t(path)];
            if (on.empty())
                mFilled.push_back(path);
            on.push_back(body);
        }
        void clear()
        {
            for (int path : mFilled)
                mOnPath[size_t(path)].clear();
            mFilled.clear();
        }
        bool empty() const { return mFilled.empty(); }
        const std::vector<BodyOnPath> &on(int path) const
        {
            static const std::vector<BodyOnPath> None;
            return size_t(path) < mOnPath.size() ? mOnPath[size_t(path)] : None;
        }

    private:
        std::vector<std::vector<BodyOnPath>> mOnPath;
        std::vector<int> mFilled;
    };
    void moveDrivenVehicles();
    void noteSceneVehicles();
    // Adds a body (centre, heading, size, velocity) to each path it stands on.
    void notePathsUnder(QPointF centre, double length, double width, QPointF velocity, int index,
                        BodiesOnPaths &onPaths);
    // The nearest body ahead of the vehicle on its path (and, for the first
    // on it, the next of its way), with the gap to it; null for none.
    const BodyOnPath *nearestAhead(const BodiesOnPaths &onPaths, int slot, int path, bool first, double *gap) const;
    // The car-following limit a body ahead puts on the vehicle.
    double followBody(int slot, int path, double acceleration, double gap, double speed) const;
    // The car-following limit a driven vehicle ahead puts on the vehicle;
    // unchanged when none is ahead.
    double followDriven(int slot, int path, double acceleration, bool first);
    double followScene(int slot, int path, double acceleration, bool first) const;
    void checkDrivenContacts();
    void reportDriven(SimulationEvent::Type type, int slot, int driven);

    // Detectors (SimulationDetectors.cpp): the lines a vehicle passed on a
    // path, the counts and intervals after a step, and the vehicles that
    // come and go.
    void passDetectorLines(int slot, int path, double from, double to);
    void collect(int slot, int detector, double time);
    double drivenTo(int slot, double position, double distance) const;
    void endTiming(int slot, int detector, double time, double driven);
    void countQueue(int counter, double time);
    void measureDetectors();
    void startMeasuring();
    void vehicleMeasured(int slot, bool entering);

    // Zones (SimulationZones.cpp).
    double zoneSpeedLimit(int path, const Driver &driver, double position, double speed, double deceleration) const;
    double closureAhead(int path, double position) const;
    bool closedBeyond(int lane, double rear) const;
    void avoidClosures(int slot);

    // Junctions and events (SimulationJunctions.cpp).
    void grantClearances();
    bool mayEnter(int slot, int laneConnector) const;
    bool roomAfter(int slot, int laneConnector) const;
    bool blocks(const SimulationNetwork::Conflict &conflict) const;
    // Where a vehicle that had to enter its lane connector without
    // clearance stops for the foes that have right of way; infinite when
    // none is in its way.
    double yieldPoint(int slot, int laneConnector) const;
    bool hasRightOfWay(int slot, const SimulationNetwork::Conflict &conflict) const;
    double rearOn(int laneConnector) const;
    void checkFollowing(int slot, int leader, double gap);
    void checkJunctions();
    // Vehicles too close to stop when a lamp turns red go on through it.
    void commitAtRed();
    void commitToOverrun(int slot, int lamp, double distance);
    // `secondary` is -1 when a red lamp (`lamp`) was passed.
    void report(SimulationEvent::Type type, int primary, int secondary, int lamp = -1);
    void record(SimulationEvent::Type type, qint64 first, qint64 second, qint64 lampId, QPointF position);
    QPointF positionOf(int slot) const;

    // The plug-in's callbacks at their points (SimulationPlugin.cpp).
    IVehicle *pluginVehicle(int slot) const;
    void pluginEntered(int slot);
    double pluginAcceleration(int slot, int path, int &leader, double &gap, bool first);
    void pluginLaneChoice(int slot);
    bool pluginMayChangeLane(int slot, int lane);
    void pluginChangedLane(int slot);
    bool pluginMovesOn(int slot);
    void pluginSpeed(int slot);
    bool pluginSlides(int slot, double &lateral);
    bool pluginEntersNextRoad(int slot, int from, int to);
    void pluginChoseLaneConnector(int slot);
    void pluginRouted(int slot, int decisionPoint);
    int pluginRouting(int decisionPoint);
    void pluginAfterStep();
    void pluginHeading(int slot, double &heading) const;
    void pluginDispatchIntervals();
    void pluginBusLines();
    // A bus comes to stand at its stop (busOnArriving), stands there with
    // who got off and on (busArriving), and leaves (busOnLeaving).
    enum class BusMoment { Arriving, Standing, Leaving };
    void pluginBusAtStop(int slot, const SimulationNetwork::BusStop &stop, BusMoment moment);
    void pluginParks(int slot);
    // Signal control (SimulationPluginSignals.cpp).
    void pluginSignalTimings();
    void pluginLampColours();
    void pluginPhasePeriods();

    SimulationNetwork mNetwork;
    SimulationOptions mOptions;
    double mStepSeconds;
    Random mRandom;
    SignalController mSignals;
    double mTime = 0;
    qint64 mSteps = 0;
    qint64 mNextVehicleId = 1;
    bool mCollisionForced = false;

    std::vector<Motion> mMotion;
    std::vector<Driver> mDrivers;
    std::vector<Route> mRoutes;
    std::vector<int> mLeader;
    std::vector<double> mLeaderGap;
    std::vector<int> mFreeSlots;
    // Per path: the vehicles on it, front first.
    std::vector<std::vector<int>> mOccupants;
    // Per lane connector: how many vehicles are cleared to enter it.
    std::vector<int> mClearances;
    // Per lane connector: the step in which a waiting vehicle claimed it, and
    // in which one that could not stop for red did.
    std::vector<qint64> mClaimed;
    std::vector<qint64> mOverrunClaimed;
    std::vector<FlowState> mFlows;
    // Dispatch times: the next one due (into the network's), and those due
    // that wait for room, with their draws.
    size_t mNextDispatchTime = 0;
    std::vector<std::pair<int, Arrival>> mDispatchWaiting;
    std::vector<StopUse> mStopUses;
    std::vector<int> mPullingIn;
    std::vector<int> mParked;
    std::vector<qint64> mFacilityServed;
    // Per bus line and stop: the passengers that got on so far.
    std::vector<std::vector<int>> mBusBoarded;
    // Per lamp: the paths with its stop lines.
    std::vector<std::vector<int>> mLampPaths;
    // Per path, packed, what a vehicle looks up on the paths ahead of it
    // each step; the paths themselves are large, and on a large network
    // reading them misses the cache.
    struct Hop
    {
        double length;
        double speedLimit;
        int continuesTo; // a lane connector's lane; -1 for a lane
        int controllingLamp;
    };
    std::vector<Hop> mHops;
    std::vector<int> mBusyPaths;
    // Per path: whether it is in mBusyPaths or mNewlyBusy (every path with
    // vehicles is).
    std::vector<char> mListed;
    std::vector<int> mNewlyBusy;
    // Per path: whether it is a lane from which a lane connector with
    // conflicts leads (SimulationNetwork::giveWayLanes).
    std::vector<char> mGivesWay;
    std::vector<int> mChangers;
    std::vector<int> mRequests;

    QVector<SimulationEvent> mEvents;
    SimulationCounts mCounts;
    // Vehicle pairs in a collision or near miss, by event type: reported
    // once while the situation lasts.
    EventPairs mActivePairs;
    EventPairs mStepPairs;

    std::unique_ptr<PedestrianModel> mPedestrians;
    std::unique_ptr<SimulationInterfaces> mInterfaces;
    SimulationDetections mDetections;
    std::unique_ptr<SimulationDetectorState> mDetectorState;
    std::unique_ptr<SceneTraffic> mScene;

    std::shared_ptr<DrivenVehicles> mDrivenSource;
    std::shared_ptr<RunRecord> mRecord;
    std::vector<DrivenVehicleState> mDriven;
    // How many driven vehicles the run has had: each one an ego that entered.
    qint64 mDrivenEntered = 0;
    // Per path: the driven vehicles and the scene's vehicles on it this step.
    BodiesOnPaths mDrivenOnPath;
    BodiesOnPaths mSceneOnPath;
    // Where the paths lie, made when first needed; and the paths a body
    // meets.
    std::unique_ptr<PathIndex> mPathIndex;
    std::vector<int> mPathsMet;
    std::unique_ptr<SimulationPlugin> mPlugin;
};

} // namespace TROVA_MODEL
