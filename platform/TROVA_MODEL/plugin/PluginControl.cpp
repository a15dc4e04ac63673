// Where a run calls a plug-in's simulation callbacks and what it does with
// their answers (platform/TROVA_MODEL/README.md, "Plug-ins"). Every call
// runs on the thread that steps the run. A callback that answers false
// leaves the matter to the run; values handed by reference count only when
// it answers true, so what a failed callback changed in part is dropped.
// Speeds reach the plug-in in km/h, accelerations in m/s², lengths and
// distances in metres, angles in degrees.

#include "PluginControl.h"

#include "CompositionShares.h"
#include "JunctionControl.h"
#include "ModelVehicle.h"
#include "PlaneMath.h"
#include "SimulationInterfaces.h"
#include "VehicleControl.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <CustomerSimulator.h>
#include <ILaneConnector.h>
#include <ILink.h>
#include <Online/DispatchInterval.h>
#include <Online/SimuConfig.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace TROVA_MODEL {
namespace {

// Counted in steps, not seconds, so the time between two looks at a vehicle's lane grows with the
// step length: at 100 ms a step it is half a second.
constexpr int LaneChangeEverySteps = 5;
constexpr char ResultFileName[] = "simulation_result.json";

// Zero passes, while negative values, infinities and NaN do not. A value that must also differ
// from zero, such as a time headway or a vehicle share, needs its own test for that beside or
// instead of this one.
bool usable(double value)
{
    return std::isfinite(value) && value >= 0;
}

using Motion = VehicleArrays::Motion;
using Driver = VehicleArrays::Driver;
using Route = VehicleArrays::Route;

} // namespace

// No plug-in is set yet at this point. The run's own network, clock, lamps, vehicles and junctions
// are worked on in place, so they have to outlive this object.
PluginControl::PluginControl(SimulationNetwork &network, RunClock &clock, Random &random, SignalController &lamps,
                             VehicleArrays &vehicles, JunctionControl &junctions)
    : mNetwork(network)
    , mClock(clock)
    , mRandom(random)
    , mSignals(lamps)
    , mVehicles(vehicles)
    , mJunctions(junctions)
{
}

PluginControl::~PluginControl() = default;

// A new plug-in starts with a fresh record, so ratios and angles that an earlier one gave are
// dropped with it. Null callbacks take the plug-in away, after which begin() and end() do nothing
// and customerSimulator() gives null.
void PluginControl::setCustomerSimulator(CustomerSimulator *callbacks, SimulationInterfaces *interfaces)
{
    mInterfaces = interfaces;
    if (!callbacks) {
        mPlugin.reset();
        return;
    }
    mPlugin = std::make_unique<SimulationPlugin>(callbacks);
    // One list of ratio intervals per decision point, found by the point's index. The network's
    // decision points must therefore be in place before this call and keep their number and order,
    // since begin() and routing() index this vector without checking.
    mPlugin->ratios.resize(mNetwork.decisionPoints.size());
}

CustomerSimulator *PluginControl::customerSimulator() const
{
    return mPlugin ? mPlugin->callbacks : nullptr;
}

// Text in the answer is the reason why the run must not start. Otherwise the plug-in's settings
// are taken over in a fixed order: configuration, car following, routing ratios, then signals.
// Vehicle types are changed in the network itself, so only vehicles made afterwards take up the
// new values.
QString PluginControl::begin(Online::SimuConfig &config, SimulationOptions &options)
{
    if (!mPlugin)
        return {};
    CustomerSimulator &plugin = *mPlugin->callbacks;
    const SimulationPlugin &overrides = *mPlugin;
    // Starts as true, so a plug-in that leaves the flag alone lets the run start.
    bool keepOn = true;
    if (overrides.has(Callback::beforeStart))
        plugin.beforeStart(keepOn);
    if (!keepOn)
        return tr("The plug-in does not let the run start (beforeStart).");
    Online::SimuConfig asked = config;
    if (overrides.has(Callback::calcSimuConfig) && plugin.calcSimuConfig(asked)) {
        config = asked;
        if (config.simuAccuracy > 0) {
            // The accuracy is a number of steps per second: 10 gives steps of 100 ms, and 3 gives
            // 333 ms after rounding. Capping it at 1000 and the result at no less than 1 ms keeps
            // the step from becoming zero, which would stop the clock. Options and clock must hold
            // the same step.
            options.stepMs = std::max(1, int(std::lround(1000.0 / std::min(config.simuAccuracy, 1000))));
            mClock.setStepMs(options.stepMs);
        }
        // Seconds become milliseconds in 64 bits, because an int would overflow from about 2.1
        // million seconds on. Zero or less keeps the end the options already have.
        if (config.simuTimeInterval > 0)
            options.endMs = qint64(config.simuTimeInterval) * 1000;
    }
    // Car following by category and by vehicle type, for the vehicles to
    // come.
    const QList<Online::FollowingModelParam> byCategory = overrides.has(Callback::reSetFollowingParams)
                                                              ? plugin.reSetFollowingParams()
                                                              : QList<Online::FollowingModelParam>();
    // Categories come first and single types after them, so a value for one type wins over the
    // value of its category. Within either list a later entry overwrites an earlier one.
    for (const Online::FollowingModelParam &p : byCategory) {
        for (SimulationNetwork::VehicleType &type : mNetwork.vehicleTypes) {
            // Only two groups are told apart: the Nonmotor category reaches the non-motor types,
            // and any other category reaches the remaining types alike.
            if (type.nonMotor != (p.vtype == Online::Nonmotor))
                continue;
            // The two values are checked apart, so a bad headway does not discard a good distance.
            // A headway of zero is refused here, whereas a minimum gap of zero is accepted.
            if (p.safeInterval > 0 && std::isfinite(p.safeInterval))
                type.timeHeadway = p.safeInterval;
            if (usable(p.safeDistance))
                type.minGap = p.safeDistance;
        }
    }
    const QList<Online::FollowingParamByVehiType> byType = overrides.has(Callback::reSetFollowingParamsByVehiType)
                                                               ? plugin.reSetFollowingParamsByVehiType()
                                                               : QList<Online::FollowingParamByVehiType>();
    for (const Online::FollowingParamByVehiType &p : byType) {
        // The index is negative when the network has no type of that code; it has to be tested
        // before the cast to size_t, which would turn it into a huge index.
        const int type = mNetwork.vehicleTypeIndex(p.vtype);
        if (type < 0)
            continue;
        if (p.safeInterval > 0 && std::isfinite(p.safeInterval))
            mNetwork.vehicleTypes[size_t(type)].timeHeadway = p.safeInterval;
        if (usable(p.safeDistance))
            mNetwork.vehicleTypes[size_t(type)].minGap = p.safeDistance;
    }
    // Routing ratios of decision points by interval: a routing counts when
    // it is one of the point's own.
    const QList<Online::DecipointFlowRatioByInterval> intervals = overrides.has(Callback::calcDynaFlowRatioParameters)
                                                                      ? plugin.calcDynaFlowRatioParameters()
                                                                      : QList<Online::DecipointFlowRatioByInterval>();
    for (const Online::DecipointFlowRatioByInterval &interval : intervals) {
        for (size_t p = 0; p < mNetwork.decisionPoints.size(); ++p) {
            const SimulationNetwork::DecisionPoint &point = mNetwork.decisionPoints[p];
            // An interval that ends at or before its start could never contain the current time,
            // so it is not stored.
            if (point.id != interval.deciPointID || interval.endDateTime <= interval.startDateTime)
                continue;
            // The ratios are stored with the index of the routing in the network instead of its
            // id, which is what routing() hands back. They need not add up to 1 or 100, as
            // routing() divides the draw by their own sum.
            SimulationPlugin::RatioInterval ratios{double(interval.startDateTime), double(interval.endDateTime), {}};
            for (const Online::RoutingFlowRatio &r : interval.mlRoutingFlowRatio) {
                for (int routing : point.routings) {
                    if (mNetwork.routings[size_t(routing)].id == r.routingID && usable(r.ratio))
                        ratios.ratios.emplace_back(routing, r.ratio);
                }
            }
            mPlugin->ratios[p].push_back(std::move(ratios));
        }
    }
    signalTimings();
    // The order matters: the timings are set first, the lamps then start again from the clock's
    // time, and only after that are their states published, so that the plug-in and the host do
    // not see lamps from before the change.
    mSignals.restart(mClock.time);
    mInterfaces->publishSignals();
    return {};
}

// Needs a plug-in to be set, as do the callbacks during the run; only begin(), paused(), end() and
// customerSimulator() check for one themselves.
void PluginControl::started()
{
    if (mPlugin->has(Callback::afterStart))
        mPlugin->callbacks->afterStart();
    phasePeriods();
}

void PluginControl::duringStep()
{
    if (mPlugin->has(Callback::duringOneStep))
        mPlugin->callbacks->duringOneStep();
}

void PluginControl::paused()
{
    if (mPlugin && mPlugin->has(Callback::afterPause))
        mPlugin->callbacks->afterPause();
}

// Gives the folder the results went to, or nothing when there is no plug-in, no folder or the
// figures could not be written. The plug-in hears of the stop first, then may move the folder, and
// is asked to write its own results only once the run's file is in place.
QString PluginControl::end(const QString &resultDir, const SimulationCounts &counts)
{
    if (!mPlugin)
        return {};
    CustomerSimulator &plugin = *mPlugin->callbacks;
    if (mPlugin->has(Callback::afterStop))
        plugin.afterStop();
    QString folder = resultDir;
    // A plug-in that changes the name but answers false must not redirect the results, so the
    // folder is set back to the run's own.
    if (!mPlugin->has(Callback::reSetSimuResultDir) || !plugin.reSetSimuResultDir(folder))
        folder = resultDir;
    if (folder.isEmpty())
        return {};
    // Only a folder named in full: a relative name would land wherever the
    // program happens to run.
    folder = QDir::cleanPath(folder);
    // mkpath also succeeds when the folder exists already, so a second run may write to the same
    // place and replace the earlier file.
    if (!QDir::isAbsolutePath(folder) || !QDir().mkpath(folder)) {
        qWarning("TROVA_MODEL: the run's results cannot go to \"%s\": not a folder that can be made",
                 qUtf8Printable(folder));
        return {};
    }
    QJsonObject figures{{QStringLiteral("simulatedSeconds"), mClock.time},
                        {QStringLiteral("steps"), mClock.steps},
                        {QStringLiteral("vehiclesEntered"), counts.totalEntered()},
                        {QStringLiteral("vehiclesLeft"), counts.totalLeft()},
                        {QStringLiteral("vehiclesRunning"), counts.totalRunning()},
                        {QStringLiteral("meanSpeedKmh"), counts.meanSpeed() * KmhPerMs},
                        {QStringLiteral("collisions"), counts.collisions},
                        {QStringLiteral("nearMisses"), counts.nearMisses},
                        {QStringLiteral("redLightViolations"), counts.redLightViolations}};
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves an earlier result whole. The chain stops at the first failure, and errorString() then
    // tells of that one.
    QSaveFile file(QDir(folder).filePath(QLatin1String(ResultFileName)));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(figures).toJson()) < 0 || !file.commit()) {
        qWarning("TROVA_MODEL: the run's results cannot be written to \"%s\": %s", qUtf8Printable(folder),
                 qUtf8Printable(file.errorString()));
        return {};
    }
    if (mPlugin->has(Callback::writeSimuResult))
        plugin.writeSimuResult(folder);
    if (mPlugin->has(Callback::exportVehiTrace))
        plugin.exportVehiTrace(folder);
    return folder;
}

// The plug-in's intervals take the place of those of the dispatch points
// they name; a composition is the record's shares of vehicle types, else
// the network's of its id.
bool PluginControl::dispatchIntervals()
{
    if (!mPlugin->has(Callback::calcDynaDispatchParameters))
        return false;
    // Remembers which points have lost their own flows. The erasure happens at the first interval
    // that names a point; doing it again at the second would remove the flow just added for the
    // first.
    std::vector<bool> replaced(mNetwork.dispatchPoints.size(), false);
    for (const Online::DispatchInterval &interval : mPlugin->callbacks->calcDynaDispatchParameters()) {
        const int point = mNetwork.dispatchPointIndex(interval.dispatchId);
        if (point < 0)
            continue;
        if (!replaced[size_t(point)]) {
            replaced[size_t(point)] = true;
            std::vector<SimulationNetwork::Flow> &flows = mNetwork.flows;
            flows.erase(std::remove_if(flows.begin(), flows.end(),
                                       [point](const SimulationNetwork::Flow &f) { return f.dispatchPoint == point; }),
                        flows.end());
        }
        int composition = mNetwork.compositionIndex(interval.vehiConsId);
        if (!interval.mlVehicleConsDetail.isEmpty()) {
            SimulationNetwork::Composition shares{{}, {}, 0};
            QList<Online::VehiComposition> known;
            // Shares of unknown types and shares that are zero, negative or not finite are left
            // out before the thresholds are built, so the remaining ones are spread over their own
            // sum.
            for (const Online::VehiComposition &share : interval.mlVehicleConsDetail) {
                if (mNetwork.vehicleTypeIndex(share.vehiTypeCode) >= 0 && usable(share.proportion)
                    && share.proportion > 0)
                    known.append(share);
            }
            addShares(
                known, [this](const Online::VehiComposition &s) { return mNetwork.vehicleTypeIndex(s.vehiTypeCode); },
                [](const Online::VehiComposition &s) { return double(s.proportion); }, shares.types, shares.thresholds);
            // Sums of fractions can end slightly below 1, as three thirds may. Setting the last
            // threshold to exactly 1 leaves no gap at the top into which a draw could fall without
            // finding a type.
            if (!shares.thresholds.empty())
                shares.thresholds.back() = 1;
            // The index is read before the push, so it is that of the new composition. Appending
            // leaves the indices which other flows already hold valid.
            composition = int(mNetwork.compositions.size());
            mNetwork.compositions.push_back(shares);
        }
        if (composition >= 0)
            mNetwork.addDispatchInterval(point, composition, double(interval.fromTime), double(interval.toTime),
                                         interval.vehiCount, interval.bForceDeparture);
    }
    return std::find(replaced.begin(), replaced.end(), true) != replaced.end();
}

// Before a line's buses are made: a line the plug-in holds back
// (`keepOn` false, which only ref_beforeCreateGVehiclesForBusLine can set)
// sends none of its own; its flow stays for the buses the host asks for.
bool PluginControl::busLines()
{
    if (!mPlugin->has(Callback::beforeCreateGVehiclesForBusLine))
        return false;
    std::vector<int> held;
    // The lines are asked first and the flows changed afterwards. The held list has indices from 0
    // up, so a flow with a negative bus line is not touched. The result tells whether a line was
    // held back.
    for (size_t line = 0; line < mNetwork.busLines.size(); ++line) {
        bool keepOn = true;
        mPlugin->callbacks->beforeCreateGVehiclesForBusLine(mInterfaces->busLineObject(mNetwork.busLines[line].id),
                                                           keepOn);
        if (!keepOn)
            held.push_back(int(line));
    }
    for (SimulationNetwork::Flow &flow : mNetwork.flows) {
        if (std::find(held.begin(), held.end(), flow.busLine) != held.end())
            flow.vehiclesPerSecond = 0;
    }
    return !held.empty();
}

// The three moments share one entry: arriving passes only the bus and its stop, standing adds the
// passengers and their times, and the remaining moment, leaving, also adds those on board. The
// passenger numbers must be in the vehicle's route before the last two.
void PluginControl::busAtStop(int slot, const SimulationNetwork::BusStop &stop, BusMoment moment)
{
    IVehicle *vehicle = vehicleIn(slot);
    if (!vehicle)
        return;
    CustomerSimulator &plugin = *mPlugin->callbacks;
    IBusStationLine *station = mInterfaces->busStopObject(stop.id);
    if (moment == BusMoment::Arriving) {
        if (mPlugin->has(Callback::busOnArriving))
            plugin.busOnArriving(vehicle, station);
        return;
    }
    // Its object reads the passengers the stop left on board at once.
    mInterfaces->passengersChanged(slot);
    const Route &route = mVehicles.routes[size_t(slot)];
    // Passengers times seconds for each, rounded to whole seconds with halves away from zero: 3
    // passengers at 1.5 s take 4.5 s, and the plug-in is told 5.
    const int alightingTime = int(std::lround(route.busAlighting * stop.alightingSeconds));
    const int boardingTime = int(std::lround(route.busBoarding * stop.boardingSeconds));
    if (moment == BusMoment::Standing) {
        if (mPlugin->has(Callback::busArriving))
            plugin.busArriving(vehicle, station, route.busAlighting, alightingTime, route.busBoarding, boardingTime);
    } else if (mPlugin->has(Callback::busOnLeaving)) {
        plugin.busOnLeaving(vehicle, station, route.busAlighting, alightingTime, route.busBoarding, boardingTime,
                            route.passengers);
    }
}

void PluginControl::parks(int slot)
{
    if (!mPlugin->has(Callback::beforeParking))
        return;
    if (IVehicle *vehicle = vehicleIn(slot))
        mPlugin->callbacks->beforeParking(vehicle);
}

IVehicle *PluginControl::vehicleIn(int slot) const
{
    return mInterfaces->vehicleInSlot(slot);
}

// Slots are used again, so the angle the plug-in gave to the slot's last vehicle is wiped before
// the new one is shown. NaN stands for no angle. A slot beyond the end of the vector has none
// either, as afterStep() lengthens it only when needed.
void PluginControl::entered(int slot)
{
    if (size_t(slot) < mPlugin->angles.size())
        mPlugin->angles[size_t(slot)] = std::numeric_limits<double>::quiet_NaN();
    if (!mPlugin->has(Callback::initVehicle))
        return;
    if (IVehicle *vehicle = vehicleIn(slot))
        mPlugin->callbacks->initVehicle(vehicle);
}

namespace {

// Whether the plug-in has the callback, and the vehicle's callback of that
// calculation runs in this step (IVehicle::setSteps_…).
bool due(const SimulationPlugin &plugin, Callback callback, IVehicle *vehicle, VehicleCalculation calculation,
         qint64 step)
{
    if (!plugin.has(callback))
        return false;
    const int every = static_cast<ModelVehicle *>(vehicle)->callbackSteps(calculation);
    // With a value of 5 the callback runs in steps 0, 5, 10 and so on, at the same steps for
    // vehicles with the same value. The first test also keeps a value of zero away from the
    // division.
    return every <= 1 || step % every == 0;
}

} // namespace

// Before the run's car-following rule: the plug-in's desired speed, limits,
// following values and vehicle ahead. The values it sets count for this
// step only: the next step asks again from the vehicle's own.
bool PluginControl::beforeFollowing(int slot, int path, int &leader, double &gap, Following &following)
{
    IVehicle *vehicle = mPlugin->drives ? vehicleIn(slot) : nullptr;
    if (!vehicle)
        return false;
    CustomerSimulator &plugin = *mPlugin->callbacks;
    Driver &d = mVehicles.drivers[size_t(slot)];
    // The copy has to be taken before the first change below; otherwise this step's values would
    // stay with the vehicle and add up from step to step.
    following = {vehicle, d.following};
    CarFollowing::Driver &f = d.following;
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(path)];

    qreal speed = f.desiredSpeed * KmhPerMs;
    // The answer may raise or lower the desired speed, while the two limits after it can only
    // lower it. An answer of 0 km/h is accepted but becomes 0.01 m/s, so that the car-following
    // rule gets a desired speed above zero.
    if (due(*mPlugin, Callback::reCalcdesirSpeed, vehicle, VehicleCalculation::ReCalcDesirSpeed, mClock.steps)
        && plugin.reCalcdesirSpeed(vehicle, speed) && usable(speed))
        f.desiredSpeed = std::max(speed / KmhPerMs, 0.01);
    qreal limit = here.speedLimit * KmhPerMs;
    if (due(*mPlugin, Callback::calcMaxLimitedSpeed, vehicle, VehicleCalculation::CalcMaxLimitedSpeed, mClock.steps)
        && plugin.calcMaxLimitedSpeed(vehicle, limit) && usable(limit))
        f.desiredSpeed = std::min(f.desiredSpeed, std::max(limit / KmhPerMs, 0.01));
    // Only lanes of a link are asked about, since the callback takes a link and a lane number and
    // a lane connector has neither to offer. The lower of the two limits and the desired speed
    // holds in the end.
    if (!here.isLaneConnector
        && due(*mPlugin, Callback::calcSpeedLimitByLane, vehicle, VehicleCalculation::CalcSpeedLimitByLane, mClock.steps)) {
        qreal laneLimit = here.speedLimit * KmhPerMs;
        if (plugin.calcSpeedLimitByLane(mInterfaces->linkObject(here.section), here.number, laneLimit)
            && usable(laneLimit))
            f.desiredSpeed = std::min(f.desiredSpeed, std::max(laneLimit / KmhPerMs, 0.01));
    }
    // Type 0 drives as on a free road.
    int followingType = 1;
    if (due(*mPlugin, Callback::reSetFollowingType, vehicle, VehicleCalculation::ReSetFollowingType, mClock.steps)
        && plugin.reSetFollowingType(vehicle, followingType) && followingType == 0)
        leader = -1;
    qreal interval = f.timeHeadway, least = f.minGap;
    // Headway and gap are taken together or not at all: one bad value discards both, unlike in
    // begin(), where they are checked apart.
    if (mPlugin->has(Callback::reSetFollowingParam) && plugin.reSetFollowingParam(vehicle, interval, least)
        && interval > 0 && std::isfinite(interval) && usable(least)) {
        f.timeHeadway = interval;
        f.minGap = least;
    }
    // Another vehicle ahead counts when it drives on the same path.
    IVehicle *front = leader >= 0 ? vehicleIn(leader) : nullptr;
    // The plug-in is shown the current leader, or null on a free road. Answering true with null
    // clears the road. A vehicle that is gone, on another path, level or behind, or the asking
    // vehicle itself, changes nothing, and the run's leader and gap remain.
    if (mPlugin->has(Callback::reSetVehicleFront) && plugin.reSetVehicleFront(vehicle, front)) {
        auto *model = dynamic_cast<ModelVehicle *>(front);
        const int other = model && !model->gone() ? model->slot() : -1;
        if (!front) {
            leader = -1;
        } else if (other >= 0 && other != slot && mVehicles.routes[size_t(other)].path == path
                   && mVehicles.motion[size_t(other)].position > mVehicles.motion[size_t(slot)].position) {
            leader = other;
            // Positions are those of the fronts, so the length of the vehicle ahead comes off:
            // with it at 50 m and 5 m long, and this one at 30 m, the gap is 15 m.
            gap = mVehicles.motion[size_t(other)].position - mVehicles.drivers[size_t(other)].length - mVehicles.motion[size_t(slot)].position;
        }
    }
    qreal distance = gap, s0 = f.minGap;
    // Asked last, so that the distance shown belongs to the leader finally chosen. The distance
    // may be negative, as for vehicles that overlap, and need only be finite; the minimum gap may
    // not.
    if (leader >= 0 && mPlugin->has(Callback::reSetDistanceFront) && plugin.reSetDistanceFront(vehicle, distance, s0)
        && std::isfinite(distance) && usable(s0)) {
        gap = distance;
        f.minGap = s0;
    }
    return true;
}

// After the run's rule, which drove by those values: the plug-in's own
// obstacles and accelerations, and the vehicle's values back.
double PluginControl::afterFollowing(int slot, double acceleration, const Following &following)
{
    IVehicle *vehicle = following.vehicle;
    CustomerSimulator &plugin = *mPlugin->callbacks;
    Driver &d = mVehicles.drivers[size_t(slot)];
    const CarFollowing::Driver &own = following.own;
    CarFollowing::Driver &f = d.following;
    // Something the plug-in knows of ahead, to stop short of.
    qreal eventDistance = -1;
    // This runs while the step's own desired speed, headway and gap are still in force, so the
    // obstacle is judged by the same values as the vehicle ahead was.
    if (due(*mPlugin, Callback::calcDistToEventObj, vehicle, VehicleCalculation::CalcDistToEventObj, mClock.steps)
        && plugin.calcDistToEventObj(vehicle, eventDistance) && usable(eventDistance))
        acceleration = std::min(acceleration, CarFollowing::acceleration(f, mVehicles.motion[size_t(slot)].speed, eventDistance,
                                                                         mVehicles.motion[size_t(slot)].speed));
    qreal asked = 0;
    if (due(*mPlugin, Callback::calcAcce, vehicle, VehicleCalculation::CalcAcce, mClock.steps)
        && plugin.calcAcce(vehicle, asked) && std::isfinite(asked))
        acceleration = asked;
    qreal reset = acceleration;
    if (due(*mPlugin, Callback::reSetAcce, vehicle, VehicleCalculation::ReSetAcce, mClock.steps)
        && plugin.reSetAcce(vehicle, reset) && std::isfinite(reset))
        acceleration = reset;
    if (due(*mPlugin, Callback::isStopDriving, vehicle, VehicleCalculation::IsStopDriving, mClock.steps)
        && plugin.isStopDriving(vehicle))
        acceleration = -d.maxDeceleration;
    // The vehicle's own values return before the result is limited, and the upper limit is read
    // from them. With limits of -6 and 2, an answer of 5 comes out as 2 and one of -9 as -6.
    f = own;
    return std::clamp(acceleration, -d.maxDeceleration, own.maxAcceleration);
}

// Lane changes the plug-in asks for, looked at as often as the run's own.
void PluginControl::laneChoice(int slot)
{
    if (!mPlugin->choosesLanes)
        return;
    Route &route = mVehicles.routes[size_t(slot)];
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(route.path)];
    // Adding the slot spreads the vehicles over the steps instead of asking them in the same one:
    // slot 7 has its turn in steps 3, 8 and 13. Vehicles on a lane connector have no lane to
    // change to.
    if (here.isLaneConnector || (mClock.steps + slot) % LaneChangeEverySteps)
        return;
    IVehicle *vehicle = vehicleIn(slot);
    if (!vehicle)
        return;
    CustomerSimulator &plugin = *mPlugin->callbacks;
    // A needed change goes before a free one, and left before right. A free change to the left
    // that beforeToLeftFreely refuses ends the search; the right side is not tried in its place in
    // this turn.
    int lane = -1;
    if (here.left >= 0
        && due(*mPlugin, Callback::reCalcToLeftLane, vehicle, VehicleCalculation::ReCalcToLeftLane, mClock.steps)
        && plugin.reCalcToLeftLane(vehicle))
        lane = here.left;
    else if (here.right >= 0
             && due(*mPlugin, Callback::reCalcToRightLane, vehicle, VehicleCalculation::ReCalcToRightLane, mClock.steps)
             && plugin.reCalcToRightLane(vehicle))
        lane = here.right;
    bool keepOn = true;
    if (lane < 0 && here.left >= 0
        && due(*mPlugin, Callback::reCalcToLeftFreely, vehicle, VehicleCalculation::ReCalcToLeftFreely, mClock.steps)
        && plugin.reCalcToLeftFreely(vehicle)) {
        if (mPlugin->has(Callback::beforeToLeftFreely))
            plugin.beforeToLeftFreely(vehicle, keepOn);
        lane = keepOn ? here.left : -1;
    } else if (lane < 0 && here.right >= 0
               && due(*mPlugin, Callback::reCalcToRightFreely, vehicle, VehicleCalculation::ReCalcToRightFreely, mClock.steps)
               && plugin.reCalcToRightFreely(vehicle)) {
        if (mPlugin->has(Callback::beforeToRightFreely))
            plugin.beforeToRightFreely(vehicle, keepOn);
        lane = keepOn ? here.right : -1;
    }
    // Only the target is set here, and without an answer the present one stays. Whether the
    // vehicle may move over is asked separately, in mayChangeLane().
    if (lane >= 0)
        route.targetLane = lane;
}

bool PluginControl::mayChangeLane(int slot, int lane)
{
    // Cleared on each call, before the first return, so that a distance given for one vehicle is
    // not applied to the next. A negative value means the plug-in asked for no distance of its
    // own.
    mPlugin->laneChangeGap = -1;
    if (lane < 0
        || !mPlugin->hasAny({Callback::reCalcDismissChangeLane, Callback::calcLimitedLaneNumber,
                             Callback::calcChangeLaneSafeDist, Callback::beforeMergingToLane}))
        return true;
    IVehicle *vehicle = vehicleIn(slot);
    if (!vehicle)
        return true;
    CustomerSimulator &plugin = *mPlugin->callbacks;
    if (mPlugin->has(Callback::reCalcDismissChangeLane) && plugin.reCalcDismissChangeLane(vehicle))
        return false;
    if (due(*mPlugin, Callback::calcLimitedLaneNumber, vehicle, VehicleCalculation::CalcLimitedLaneNumber, mClock.steps)) {
        // The list names lanes closed to the vehicle by their number on the link, so the target
        // path's number is compared and not its index.
        if (plugin.calcLimitedLaneNumber(vehicle).contains(mNetwork.paths[size_t(lane)].number))
            return false;
    }
    qreal safe = mVehicles.drivers[size_t(slot)].following.minGap;
    if (due(*mPlugin, Callback::calcChangeLaneSafeDist, vehicle, VehicleCalculation::CalcChangeLaneSafeDist, mClock.steps)
        && plugin.calcChangeLaneSafeDist(vehicle, safe) && usable(safe))
        mPlugin->laneChangeGap = safe;
    bool keepOn = true;
    if (due(*mPlugin, Callback::beforeMergingToLane, vehicle, VehicleCalculation::BeforeMergingToLane, mClock.steps))
        plugin.beforeMergingToLane(vehicle, keepOn);
    return keepOn;
}

void PluginControl::changedLane(int slot)
{
    if (!mPlugin->has(Callback::afterCalcTracingType))
        return;
    IVehicle *vehicle = vehicleIn(slot);
    if (vehicle
        && due(*mPlugin, Callback::afterCalcTracingType, vehicle, VehicleCalculation::AfterCalcTracingType, mClock.steps))
        mPlugin->callbacks->afterCalcTracingType(vehicle);
}

// False: the vehicle stays where it is in this step.
bool PluginControl::movesOn(int slot)
{
    if (!mPlugin->hasAny({Callback::beforeNextPoint, Callback::nextPoint}))
        return true;
    IVehicle *vehicle = vehicleIn(slot);
    if (!vehicle)
        return true;
    CustomerSimulator &plugin = *mPlugin->callbacks;
    bool keepOn = true;
    if (due(*mPlugin, Callback::beforeNextPoint, vehicle, VehicleCalculation::BeforeNextPoint, mClock.steps))
        plugin.beforeNextPoint(vehicle, keepOn);
    bool movesOn = true;
    // The second question is put only if the first let the vehicle go on. Without a true answer
    // from nextPoint the flag it may have changed is set back, and the vehicle moves.
    if (keepOn && due(*mPlugin, Callback::nextPoint, vehicle, VehicleCalculation::NextPoint, mClock.steps)
        && !plugin.nextPoint(vehicle, movesOn))
        movesOn = true;
    return keepOn && movesOn;
}

void PluginControl::resetSpeed(int slot)
{
    if (!mPlugin->has(Callback::reSetSpeed))
        return;
    IVehicle *vehicle = vehicleIn(slot);
    if (!vehicle || !due(*mPlugin, Callback::reSetSpeed, vehicle, VehicleCalculation::ReSetSpeed, mClock.steps))
        return;
    Motion &m = mVehicles.motion[size_t(slot)];
    qreal speed = m.speed * KmhPerMs;
    if (mPlugin->callbacks->reSetSpeed(vehicle, speed) && usable(speed))
        m.speed = speed / KmhPerMs;
}

// Sliding over into a new lane: the plug-in may hold the slide, or say how
// far it goes in this step. False: the run slides it as it would.
bool PluginControl::slides(int slot, double &lateral)
{
    if (!mPlugin->hasAny({Callback::travelOnChangingTrace, Callback::leaveOffChangingTrace}))
        return false;
    IVehicle *vehicle = vehicleIn(slot);
    if (!vehicle)
        return false;
    CustomerSimulator &plugin = *mPlugin->callbacks;
    // True with `lateral` left as it is makes the caller accept the present offset as this step's,
    // which is how the slide is held.
    if (due(*mPlugin, Callback::travelOnChangingTrace, vehicle, VehicleCalculation::TravelOnChangingTrace, mClock.steps)
        && plugin.travelOnChangingTrace(vehicle))
        return true;
    qreal slide = 0;
    if (!due(*mPlugin, Callback::leaveOffChangingTrace, vehicle, VehicleCalculation::LeaveOffChangingTrace, mClock.steps)
        || !plugin.leaveOffChangingTrace(vehicle, std::abs(lateral), slide) || !usable(slide))
        return false;
    // The plug-in gives a distance without a side, and the offset shrinks towards zero from
    // whichever side it is on: -1.0 with a slide of 0.3 becomes -0.7. A slide as long as the
    // offset or longer ends at 0 instead of crossing to the other side.
    lateral = std::abs(lateral) <= slide ? 0 : lateral - std::copysign(slide, lateral);
    return true;
}

// From one path onto the next: false holds the vehicle at the end of its
// path for this step.
bool PluginControl::entersNextRoad(int slot, int from, int to)
{
    if (!mPlugin->hasAny({Callback::beforeNextRoad, Callback::leaveForNextLaneObj}))
        return true;
    IVehicle *vehicle = vehicleIn(slot);
    if (!vehicle)
        return true;
    CustomerSimulator &plugin = *mPlugin->callbacks;
    // The road's drawn item belongs to the host's view, on another thread:
    // the run hands none.
    QGraphicsItem *road = nullptr;
    bool keepOn = true;
    if (due(*mPlugin, Callback::beforeNextRoad, vehicle, VehicleCalculation::BeforeNextRoad, mClock.steps))
        plugin.beforeNextRoad(vehicle, road, keepOn);
    // A vehicle that is held does not leave its lane, so the plug-in is told of the passage from
    // one lane object to the next only after this test.
    if (!keepOn)
        return false;
    if (mPlugin->has(Callback::leaveForNextLaneObj))
        plugin.leaveForNextLaneObj(vehicle, mInterfaces->laneObjectOf(from), mInterfaces->laneObjectOf(to));
    return true;
}

// The lane connector into its next connector: the plug-in may choose among
// those the connector offers from the vehicle's link, in its order; one
// from another lane makes that lane the vehicle's target.
void PluginControl::choseLaneConnector(int slot)
{
    Route &route = mVehicles.routes[size_t(slot)];
    if (route.nextConnector < 0
        || !mPlugin->hasAny({Callback::candidateLaneConnectors, Callback::candidateLaneConnector}))
        return;
    IVehicle *vehicle = vehicleIn(slot);
    if (!vehicle)
        return;
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(route.path)];
    QList<ILaneConnector *> offered;
    for (int path : mInterfaces->laneConnectorsOf(route.nextConnector)) {
        ILaneConnector *object = mInterfaces->laneConnectorOf(path);
        // A connector may be fed by several links; only the lane connectors that start on a lane
        // of the vehicle's present link can still be reached.
        if (object && mNetwork.paths[size_t(mNetwork.paths[size_t(path)].fromLane)].section == here.section)
            offered.append(object);
    }
    CustomerSimulator &plugin = *mPlugin->callbacks;
    const QList<ILaneConnector *> candidates = mPlugin->has(Callback::candidateLaneConnectors)
                                                   ? plugin.candidateLaneConnectors(vehicle, offered)
                                                   : QList<ILaneConnector *>();
    ILaneConnector *chosen = nullptr;
    // The plug-in's order counts: the first of its candidates that was really offered is taken.
    // Comparing with the offered list also keeps null and foreign objects out.
    for (ILaneConnector *candidate : candidates) {
        if (offered.contains(candidate)) {
            chosen = candidate;
            break;
        }
    }
    ILaneConnector *current = route.laneConnector >= 0 ? mInterfaces->laneConnectorOf(route.laneConnector) : nullptr;
    // The single choice comes second and is shown the result so far, or the present lane connector
    // if the list gave none. It wins when it was offered; otherwise the earlier choice stands.
    ILaneConnector *single = mPlugin->has(Callback::candidateLaneConnector)
                                 ? plugin.candidateLaneConnector(vehicle, chosen ? chosen : current)
                                 : nullptr;
    if (single && offered.contains(single))
        chosen = single;
    const int path = chosen ? mInterfaces->pathOf(chosen) : -1;
    if (path < 0 || path == route.laneConnector)
        return;
    // The clearance was obtained for the lane connector the vehicle now gives up, so it is
    // returned before the route is changed. Choosing the same connector again returns earlier and
    // keeps it.
    mJunctions.releaseClearance(slot);
    const int from = mNetwork.paths[size_t(path)].fromLane;
    // From the vehicle's own lane the connector is taken at once and no lane change is wanted.
    // From another lane it is left open, because the vehicle must first reach that lane, which
    // becomes its target.
    route.laneConnector = from == route.path ? path : -1;
    route.targetLane = from == route.path ? -1 : from;
}

// The routing a decision point hands out now, by the plug-in's ratios for
// the time; -1: by its own.
int PluginControl::routing(int decisionPoint)
{
    for (const SimulationPlugin::RatioInterval &interval : mPlugin->ratios[size_t(decisionPoint)]) {
        // The start belongs to the interval and the end does not, so at 600 s the interval from
        // 600 to 1200 holds and not the one that ends at 600. Where intervals overlap, the one the
        // plug-in listed first decides.
        if (mClock.time < interval.from || mClock.time >= interval.to)
            continue;
        double total = 0;
        for (const auto &ratio : interval.ratios)
            total += ratio.second;
        // Covers an interval without known routings as well as one whose ratios are zero, and so
        // keeps back() below from being called on an empty list.
        if (total <= 0)
            return -1;
        // A draw weighted by the ratios: with 30 and 10 the total is 40, and a random 0.8 gives
        // 32. Taking off 30 leaves 2, taking off 10 leaves -8, so the second routing is chosen. If
        // rounding leaves the rest at zero or above, the last one is taken.
        double pick = mRandom.uniform() * total;
        for (const auto &ratio : interval.ratios) {
            pick -= ratio.second;
            if (pick < 0)
                return ratio.first;
        }
        return interval.ratios.back().first;
    }
    return -1;
}

void PluginControl::routed(int slot, int decisionPoint)
{
    if (!mPlugin->has(Callback::afterDistriRouting))
        return;
    IVehicle *vehicle = vehicleIn(slot);
    // Read from the vehicle's route, so the new routing must have been entered there before this
    // call.
    const int routing = mVehicles.routes[size_t(slot)].routing;
    if (vehicle)
        mPlugin->callbacks->afterDistriRouting(
            vehicle, mInterfaces->decisionPointObject(mNetwork.decisionPoints[size_t(decisionPoint)].id),
            mInterfaces->routingObject(routing));
}

// After the step has been published, so that the vehicle objects show it:
// each vehicle's step, its angle, the error checks (a vehicle in error is
// taken out), then the step.
void PluginControl::afterStep()
{
    CustomerSimulator &plugin = *mPlugin->callbacks;
    if (!mPlugin->looksAfterSteps) {
        if (mPlugin->has(Callback::afterOneStep))
            plugin.afterOneStep();
        return;
    }
    // A callback's changes act at once here: the vehicles as they were.
    std::vector<int> taken;
    for (const PathVehicles &on : mVehicles.occupants)
        taken.insert(taken.end(), on.begin(), on.end());
    std::vector<int> erred;
    for (int slot : taken) {
        ModelVehicle *vehicle = mInterfaces->vehicleInSlot(slot);
        // Asked anew for each slot, since a callback for an earlier vehicle may have taken this
        // one out after the list was made.
        if (!vehicle || vehicle->gone())
            continue;
        if (due(*mPlugin, Callback::afterStep, vehicle, VehicleCalculation::AfterStep, mClock.steps))
            plugin.afterStep(vehicle);
        if (due(*mPlugin, Callback::reCalcAngle, vehicle, VehicleCalculation::ReCalcAngle, mClock.steps)) {
            qreal angle = 0;
            // The vector grows to the highest slot asked about, and the places in between are
            // filled with NaN so that they do not read as an angle of 0.
            if (mPlugin->angles.size() <= size_t(slot))
                mPlugin->angles.resize(size_t(slot) + 1, std::numeric_limits<double>::quiet_NaN());
            // A refused or unusable answer wipes the earlier angle. In steps where the callback is
            // not due, the last one given stays in force.
            mPlugin->angles[size_t(slot)] = plugin.reCalcAngle(vehicle, angle) && std::isfinite(angle)
                                                ? angle
                                                : std::numeric_limits<double>::quiet_NaN();
        }
        bool inError = false;
        if (mPlugin->has(Callback::reCheckIfError) && plugin.reCheckIfError(vehicle, inError) && inError)
            erred.push_back(slot);
        // The plug-in may name this vehicle or another one. The cast gives null for no vehicle and
        // for an object that is not the run's own.
        auto *other = mPlugin->has(Callback::checkIfErrorForSelfOrOthers)
                          ? dynamic_cast<ModelVehicle *>(plugin.checkIfErrorForSelfOrOthers(vehicle))
                          : nullptr;
        if (other && !other->gone())
            erred.push_back(other->slot());
    }
    // A vehicle can be reported by its own check and by several others. Sorting brings equal slots
    // together so that unique() can drop the repeats, and the vehicles are taken out in slot order
    // after the checks are through.
    std::sort(erred.begin(), erred.end());
    erred.erase(std::unique(erred.begin(), erred.end()), erred.end());
    for (int slot : erred) {
        ModelVehicle *vehicle = mInterfaces->vehicleInSlot(slot);
        if (!vehicle || vehicle->gone())
            continue;
        if (mPlugin->has(Callback::beforeStopVehicle))
            plugin.beforeStopVehicle(vehicle);
        // The object is handed to the plug-in once more after the removal, so remove() must leave
        // it in existence until then.
        mInterfaces->control().remove(slot);
        if (mPlugin->has(Callback::afterStopVehicle))
            plugin.afterStopVehicle(vehicle);
    }
    if (mPlugin->has(Callback::afterOneStep))
        plugin.afterOneStep();
}

void PluginControl::heading(int slot, double &heading) const
{
    // Turns the plug-in's degrees into radians, 90 becoming about 1.571. Without an angle for the
    // slot, the heading the run worked out is left as it is.
    if (size_t(slot) < mPlugin->angles.size() && !std::isnan(mPlugin->angles[size_t(slot)]))
        heading = mPlugin->angles[size_t(slot)] * M_PI / 180;
}

} // namespace TROVA_MODEL
