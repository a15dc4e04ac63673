/*
 * Answers and changes how one simulated vehicle drives. Getters read the values published by the
 * last completed step, looking up paths, links and stop lines in the run's network by index, where
 * a negative index means none. Setters that move or steer the vehicle hand a small function to the
 * vehicle's handle, which runs it at once on the simulation thread or at the next step boundary
 * from other threads, so a getter called right after a setter may still see the old step. Values
 * the simulation has no rule for go into one mutex-guarded record, written through keep and read
 * through withKept.
 */
#include "ModelVehicleDriving.h"

#include "PlaneMath.h"
#include "PublishedRun.h"
#include "SimulationNetwork.h"
#include "VehicleControl.h"
#include "VehicleHandle.h"

#include <QLineF>

#include <ILane.h>
#include <ILaneConnector.h>
#include <ILink.h>
#include <IRouting.h>
#include <IVehicle.h>
#include <InterfaceUnits.h>
#include <cmath>
#include <limits>

using namespace TROVA_NET;

namespace TROVA_MODEL {
namespace {

// A number of its own for each vehicle, the same in every run of the seed:
// splitmix64 of its id, which draws nothing from the run's generator.
long randomNumberOf(qint64 id)
{
    quint64 z = quint64(id) + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    // The final shift by 33 leaves 31 bits, so the result lies between 0 and 2147483647 and is not
    // negative even where long has 32 bits.
    return long((z ^ (z >> 31)) >> 33);
}

} // namespace

// Only binds the reference: the engine is built as a member of the driving object while that
// object is still under construction, so nothing may be called on it here.
ModelMultiDEngine::ModelMultiDEngine(ModelVehicleDriving &driving)
    : mDriving(driving)
{
}

Online::MultiDBehaviorType ModelMultiDEngine::behaviorType()
{
    // Asked anew on each call, so the answer changes as soon as the change queued by
    // enterMultiDDriveMode has been applied.
    return mDriving.inMultiDMode() ? Online::MultiDBehaviorType::External : Online::MultiDBehaviorType::None_;
}

// Only stores the references. The driving object is the first data member ModelVehicle declares,
// so the vehicle's id and other members do not exist yet when this runs.
ModelVehicleDriving::ModelVehicleDriving(VehicleHandle &vehicle, IVehicle &object)
    : mVehicle(vehicle)
    , mObject(object)
{
}

ModelVehicleDriving::~ModelVehicleDriving() = default;

void ModelVehicleDriving::keep(std::function<void(Kept &)> change)
{
    // The function may run after the caller has returned, so whatever it captures must be held by
    // value. The mutex is taken when the change runs, not when it is queued, and it is not
    // recursive: a change passed in here must not call withKept or a getter built on it.
    mVehicle.change([this, change = std::move(change)](VehicleControl &, VehicleHandle::Settings &) {
        const std::lock_guard<std::mutex> lock(mKeptMutex);
        change(mKept);
    });
}

bool ModelVehicleDriving::inMultiDMode() const
{
    return withKept([](const Kept &k) { return k.multiD; });
}

bool ModelVehicleDriving::angleSet(qreal *angle) const
{
    // Flag and angle are read under one lock so that they belong together. The angle is written
    // even when none was set; the caller must look at the returned flag before using it.
    return withKept([angle](const Kept &k) {
        *angle = k.angle;
        return k.angleSet;
    });
}

qreal ModelVehicleDriving::height() const
{
    return withKept([](const Kept &k) { return k.height; });
}

IVehicle *ModelVehicleDriving::vehicle()
{
    return &mObject;
}

long ModelVehicleDriving::getRandomNumber()
{
    // Derived from the id the vehicle answers now, so repeated calls give the same number for as
    // long as the id stays the same.
    return randomNumberOf(mObject.id());
}

// Whether it moved on in the last step.
bool ModelVehicleDriving::nextPoint()
{
    return mVehicle.step().stepDistance.get() > 0;
}

long ModelVehicleDriving::zeroSpeedInterval()
{
    return long(mVehicle.step().standingSteps.get());
}

bool ModelVehicleDriving::isOnRouting()
{
    // Routings are numbered from 0, so 0 is a valid routing and only a negative index means none.
    return mVehicle.step().routing.get() >= 0;
}

bool ModelVehicleDriving::isHavingDeciPointOnLink()
{
    const int path = mVehicle.step().path.get();
    if (path < 0)
        return false;
    const SimulationNetwork &n = mVehicle.run().network();
    const SimulationNetwork::Path &p = n.paths[size_t(path)];
    if (p.isLaneConnector)
        return false;
    const SimulationNetwork::Link &link = n.links[size_t(p.section)];
    // The link's decision points are a half-open index range; equal ends mean it has none. Lane
    // connectors were answered above because their section is an index into the connectors, not
    // into the links.
    return link.decisionPointEnd > link.decisionPointBegin;
}

// Takes the vehicle out of the network, as if it had reached an exit.
void ModelVehicleDriving::stopVehicle()
{
    const int slot = mVehicle.slot();
    mVehicle.change([slot](VehicleControl &control, VehicleHandle::Settings &) { control.remove(slot); });
}

int ModelVehicleDriving::followingType()
{
    return withKept([](const Kept &k) { return k.followingType; });
}

void ModelVehicleDriving::setFollowingType(int followingType, int interval)
{
    keep([followingType, interval](Kept &k) {
        k.followingType = followingType;
        k.followingInterval = interval;
    });
}

void ModelVehicleDriving::initTrace()
{
    // Points and length are cleared in one change, so no reader finds an empty trace with a
    // leftover length.
    keep([](Kept &k) {
        k.trace.clear();
        k.traceLength = 0;
    });
}

// The points are kept in metres.
void ModelVehicleDriving::setTrace(QList<QPointF> &lPoint, UnitOfMeasure unit)
{
    // Converted into a list of its own before queueing, because the caller's list may have changed
    // or gone by the time the change runs. The kept length is not touched here: call
    // calcTraceLength afterwards to bring it up to date.
    QList<QPointF> trace;
    for (const QPointF &point : lPoint)
        trace.append(InterfaceUnits::metres(point, unit));
    keep([trace](Kept &k) { k.trace = trace; });
}

void ModelVehicleDriving::calcTraceLength()
{
    // Measures the trace as it stands when this change runs. The points (0,0), (3,4) and (3,10)
    // give 5 + 6 = 11 metres; a trace with fewer than two points gives 0.
    keep([](Kept &k) {
        k.traceLength = 0;
        for (int i = 1; i < k.trace.size(); ++i)
            k.traceLength += QLineF(k.trace[i - 1], k.trace[i]).length();
    });
}

int ModelVehicleDriving::tracingType()
{
    return withKept([](const Kept &k) { return k.tracingType; });
}

void ModelVehicleDriving::setTracingType(int type)
{
    keep([type](Kept &k) { k.tracingType = type; });
}

void ModelVehicleDriving::setChangingTracingType(bool b)
{
    keep([b](Kept &k) { k.changingTracingType = b; });
}

QList<QPointF> ModelVehicleDriving::changingTrace(UnitOfMeasure unit)
{
    // The list is copied under the lock and converted after it is released, which keeps the lock
    // short.
    const QList<QPointF> trace = withKept([](const Kept &k) { return k.trace; });
    return InterfaceUnits::points(trace.toVector(), unit);
}

qreal ModelVehicleDriving::changingTraceLength(UnitOfMeasure unit)
{
    return InterfaceUnits::length(withKept([](const Kept &k) { return k.traceLength; }), unit);
}

qreal ModelVehicleDriving::angle()
{
    return mObject.angle();
}

// The vehicle answers this angle from then on; the simulation keeps
// driving it along its lane.
void ModelVehicleDriving::setAngle(qreal angle)
{
    // A NaN or infinite angle is dropped, and the angle answered so far stays.
    if (!std::isfinite(angle))
        return;
    keep([angle](Kept &k) {
        k.angleSet = true;
        k.angle = angle;
    });
}

// Roll, pitch and yaw in degrees; the yaw is the angle, from -180 to 180,
// or from 0 to 360 when positive.
QVector3D ModelVehicleDriving::euler(bool bPositive)
{
    double yaw = mObject.angle();
    // For example 270 becomes -90, while exactly 180 stays 180.
    if (!bPositive && yaw > 180)
        yaw -= 360;
    return QVector3D(0, 0, float(yaw));
}

qreal ModelVehicleDriving::desirSpeed(UnitOfMeasure unit)
{
    // The vehicle answers its desired speed in km/h whatever the unit, so it is converted here;
    // the two speed limits below take the unit themselves.
    return InterfaceUnits::speed(mObject.desirSpeed(), unit);
}

qreal ModelVehicleDriving::limitMaxSpeed(UnitOfMeasure unit)
{
    return mObject.limitMaxSpeed(unit);
}

qreal ModelVehicleDriving::limitMinSpeed(UnitOfMeasure unit)
{
    return mObject.limitMinSpeed(unit);
}

ISection *ModelVehicleDriving::getCurrRoad()
{
    return mObject.section();
}

// From a lane the connector it takes next, from a lane connector the link
// it leads to.
ISection *ModelVehicleDriving::getNextRoad()
{
    const PublishedRun &run = mVehicle.run();
    // Both values are taken in one readStep call so that the connector fits the path of the same
    // step.
    const auto [path, nextConnector] =
        run.readStep([this] { return std::pair(mVehicle.step().path.get(), mVehicle.step().nextConnector.get()); });
    if (path < 0)
        return nullptr;
    const SimulationNetwork &n = run.network();
    const SimulationNetwork::Path &p = n.paths[size_t(path)];
    // On a lane connector, toLane is itself a path index; the section of that path is the link it
    // belongs to.
    if (p.isLaneConnector)
        return run.linkObject(n.paths[size_t(p.toLane)].section);
    return run.connectorObject(nextConnector);
}

// The lamp of the next stop line ahead on its path, or else on the lane
// connector it takes next; null for none.
ISignalLamp *ModelVehicleDriving::getCurrSignalLamp()
{
    const auto [path, position, next] = mVehicle.run().readStep([this] {
        return std::tuple(mVehicle.step().path.get(), mVehicle.step().position.get(),
                          mVehicle.step().laneConnector.get());
    });
    const SimulationNetwork &n = mVehicle.run().network();
    // The second candidate is -1 when the vehicle has no path or is already on a lane connector,
    // so the search looks at most one path ahead.
    for (const int candidate : {path, path >= 0 && !n.paths[size_t(path)].isLaneConnector ? next : -1}) {
        if (candidate < 0)
            continue;
        const SimulationNetwork::Path &p = n.paths[size_t(candidate)];
        for (int s = p.stopLineBegin; s < p.stopLineEnd; ++s) {
            const SimulationNetwork::StopLine &line = n.stopLines[size_t(s)];
            // On its own path a line counts only at or ahead of the front: with lines at 40 and 90
            // metres and the front at 50, the second one is chosen. On the next connector the
            // first line counts whatever its distance, because position is measured along the
            // current path. The first match wins, so a path's stop lines must be stored in order
            // of distance.
            if (candidate != path || line.distance >= position)
                return mVehicle.run().lampObject(line.lamp);
        }
    }
    return nullptr;
}

// Positive to the left.
int ModelVehicleDriving::differToTargetLaneNumber()
{
    const auto [path, target] = mVehicle.run().readStep(
        [this] { return std::pair(mVehicle.step().path.get(), mVehicle.step().targetLane.get()); });
    // No path or no target lane gives 0, the same answer as being on the target lane already.
    if (path < 0 || target < 0)
        return 0;
    const SimulationNetwork &n = mVehicle.run().network();
    // Lane numbers grow from right to left, so lane 0 with target lane 2 gives 2, and the way back
    // gives -2.
    return n.paths[size_t(target)].number - n.paths[size_t(path)].number;
}

void ModelVehicleDriving::toLeftLane()
{
    const int slot = mVehicle.slot();
    mVehicle.change([slot](VehicleControl &control, VehicleHandle::Settings &) { control.changeLane(slot, true); });
}

void ModelVehicleDriving::toRightLane()
{
    const int slot = mVehicle.slot();
    mVehicle.change([slot](VehicleControl &control, VehicleHandle::Settings &) { control.changeLane(slot, false); });
}

// From 0 on the right; on a lane connector, the lane it came from.
int ModelVehicleDriving::laneNumber()
{
    const int path = mVehicle.step().path.get();
    if (path < 0)
        return 0;
    const SimulationNetwork &n = mVehicle.run().network();
    const SimulationNetwork::Path &p = n.paths[size_t(path)];
    return n.paths[size_t(p.isLaneConnector ? p.fromLane : path)].number;
}

void ModelVehicleDriving::setLaneNumber(int number)
{
    mObject.initLane(number, -1, -1, UnitOfMeasure::Metric);
}

void ModelVehicleDriving::setCurrDistanceInRoad(qreal dist, UnitOfMeasure unit)
{
    moveTo(mVehicle.step().path.get(), InterfaceUnits::metres(dist, unit));
}

qreal ModelVehicleDriving::currDistanceInRoad(UnitOfMeasure unit)
{
    return InterfaceUnits::length(mVehicle.step().position.get(), unit);
}

// Segments are those of its path's center line.
void ModelVehicleDriving::setCurrDistanceInSegment(qreal dist, UnitOfMeasure unit)
{
    const int path = mVehicle.step().path.get();
    if (path < 0)
        return;
    const SimulationNetwork &n = mVehicle.run().network();
    // Segment i of a path starts at its point i, and pointDistances runs parallel to the points.
    // If that point lies 30 metres along the path, a distance of 5 in the segment moves the
    // vehicle to 35.
    const int start = n.paths[size_t(path)].pointBegin + mObject.segmIndex();
    moveTo(path, n.pointDistances[size_t(start)] + InterfaceUnits::metres(dist, unit));
}

qreal ModelVehicleDriving::currDistanceInSegment(UnitOfMeasure unit)
{
    const auto [path, position] = mVehicle.run().readStep(
        [this] { return std::pair(mVehicle.step().path.get(), mVehicle.step().position.get()); });
    if (path < 0)
        return 0;
    const SimulationNetwork &n = mVehicle.run().network();
    const int start = n.paths[size_t(path)].pointBegin + mObject.segmIndex();
    // Held at 0 when the position lies before the start of the segment that segmIndex names.
    return InterfaceUnits::length(std::max(0.0, position - n.pointDistances[size_t(start)]), unit);
}

// To the start of that segment.
void ModelVehicleDriving::setSegmentIndex(int index)
{
    const int path = mVehicle.step().path.get();
    if (path < 0)
        return;
    const SimulationNetwork::Path &p = mVehicle.run().network().paths[size_t(path)];
    // A path of n points has n - 1 segments: with 4 points the valid indices are 0 to 2. Other
    // indices change nothing.
    if (index < 0 || index >= p.pointEnd - p.pointBegin - 1)
        return;
    moveTo(path, mVehicle.run().network().pointDistances[size_t(p.pointBegin + index)]);
}

void ModelVehicleDriving::setVehiDrivDistance(qreal dist, UnitOfMeasure unit)
{
    const double metres = InterfaceUnits::metres(dist, unit);
    // Written as a negated test so that NaN, for which each comparison is false, is refused
    // together with negative values.
    if (!(metres >= 0 && std::isfinite(metres)))
        return;
    // Sets the published distance that getVehiDrivDistance reads; it places the vehicle nowhere.
    mVehicle.change([this, metres](VehicleControl &, VehicleHandle::Settings &) { mVehicle.step().driven.set(metres); });
}

qreal ModelVehicleDriving::getVehiDrivDistance(UnitOfMeasure unit)
{
    return InterfaceUnits::length(mVehicle.step().driven.get(), unit);
}

// How far it drove in the last step.
qreal ModelVehicleDriving::currDistance(UnitOfMeasure unit)
{
    return InterfaceUnits::length(mVehicle.step().stepDistance.get(), unit);
}

void ModelVehicleDriving::setX(qreal posX, UnitOfMeasure unit)
{
    // The other coordinate is taken from the current position, and the point is then projected
    // onto the path. The vehicle stays on its path, so the x it ends up with can differ from the
    // one asked for.
    moveNearest(QPointF(InterfaceUnits::metres(posX, unit), mObject.pos(UnitOfMeasure::Metric).y()));
}

void ModelVehicleDriving::setY(qreal posY, UnitOfMeasure unit)
{
    moveNearest(QPointF(mObject.pos(UnitOfMeasure::Metric).x(), InterfaceUnits::metres(posY, unit)));
}

// The network lies in a plane: the height is kept and answered.
void ModelVehicleDriving::setV3z(qreal v3z, UnitOfMeasure unit)
{
    const double metres = InterfaceUnits::metres(v3z, unit);
    if (!std::isfinite(metres))
        return;
    keep([metres](Kept &k) { k.height = metres; });
}

// Its middle to the place of its path's center line nearest to the point.
void ModelVehicleDriving::moveNearest(QPointF point)
{
    const int path = mVehicle.step().path.get();
    if (path < 0 || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return;
    const SimulationNetwork &n = mVehicle.run().network();
    const SimulationNetwork::Path &p = n.paths[size_t(path)];
    double best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    // Projects the point onto each segment in turn and keeps the closest place; on a tie the
    // earlier segment wins.
    for (int i = p.pointBegin; i + 1 < p.pointEnd; ++i) {
        const QLineF segment(n.points[size_t(i)], n.points[size_t(i + 1)]);
        const double length = segment.length();
        const QPointF d = segment.p2() - segment.p1();
        // The share of the segment at which the projection falls, held within its ends. For a
        // segment from (0,0) to (10,0) and the point (4,3) it is 40 / 100 = 0.4, at a distance of
        // 3. A segment of no length uses its start, which avoids dividing by zero.
        const double t =
            length > 0 ? std::clamp(QPointF::dotProduct(point - segment.p1(), d) / (length * length), 0.0, 1.0) : 0.0;
        const double distance = QLineF(point, segment.pointAt(t)).length();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = n.pointDistances[size_t(i)] + t * length;
        }
    }
    // Positions are those of the front, so half the vehicle's length is added to bring its middle
    // to the place found: 4 metres along with a 5 metre vehicle gives 6.5. The cap keeps the front
    // from passing the path's end.
    moveTo(path, std::min(best + mVehicle.step().length.get() / 2, p.length));
}

qreal ModelVehicleDriving::alongPath(bool fromVehiHead) const
{
    return mVehicle.run().readStep([this, fromVehiHead] {
        const double front = mVehicle.step().position.get();
        // Negative while the middle is still before the path's start: front at 1 metre and length
        // 5 give -1.5. The callers raise such results to 0.
        return fromVehiHead ? front : front - mVehicle.step().length.get() / 2;
    });
}

// Along the center line of its lane or lane connector; measured to its
// front, or else to its middle.
qreal ModelVehicleDriving::distToStartPoint(bool fromVehiHead, bool, UnitOfMeasure unit)
{
    return InterfaceUnits::length(std::max(0.0, alongPath(fromVehiHead)), unit);
}

qreal ModelVehicleDriving::distToEndpoint(bool fromVehiHead, bool, UnitOfMeasure unit)
{
    const int path = mVehicle.step().path.get();
    if (path < 0)
        return 0;
    const double length = mVehicle.run().network().paths[size_t(path)].length;
    // Measured to the middle, the rest is longer by half the vehicle's length: on a 100 metre path
    // with the front at 90 and a length of 4, it is 10 from the front and 12 from the middle.
    return InterfaceUnits::length(std::max(0.0, length - alongPath(fromVehiHead)), unit);
}

qreal ModelVehicleDriving::distToRoadStart(bool fromVehiHead)
{
    return distToStartPoint(fromVehiHead, true, UnitOfMeasure::Metric);
}

qreal ModelVehicleDriving::distToRoadEnd(bool fromVehiHead)
{
    return distToEndpoint(fromVehiHead, true, UnitOfMeasure::Metric);
}

// A routing of the run's network that goes through the link it is on (a
// null routing: none, it chooses at each link's end); false otherwise.
bool ModelVehicleDriving::setRouting(IRouting *pRouting)
{
    // A null routing becomes -1, which skips the link check below and is passed on as no routing;
    // a negative index for a given routing means it is not one of this run's.
    const int routing = pRouting ? mVehicle.run().routingOf(pRouting) : -1;
    if (pRouting && routing < 0)
        return false;
    const int path = mVehicle.step().path.get();
    if (routing >= 0 && path >= 0) {
        const SimulationNetwork &n = mVehicle.run().network();
        const SimulationNetwork::Path &p = n.paths[size_t(path)];
        // On a lane connector the link the vehicle came from is the one looked for.
        const int link = p.isLaneConnector ? n.connectors[size_t(p.section)].fromLink : p.section;
        const std::vector<int> &links = n.routings[size_t(routing)].links;
        // The last link is left out of the search, since the routing leads nowhere from there.
        // With links 3, 7, 9 a vehicle on 7 is accepted and one on 9 is refused.
        if (std::find(links.begin(), links.end() - 1, link) == links.end() - 1)
            return false;
    }
    const int slot = mVehicle.slot();
    mVehicle.change(
        [slot, routing](VehicleControl &control, VehicleHandle::Settings &) { control.setRouting(slot, routing); });
    return true;
}

IRouting *ModelVehicleDriving::routing()
{
    return mObject.routing();
}

// The way to placeOn for the setters of distance, segment and coordinates as well as for the three
// move methods. The former drop the result; the move methods return it to the script.
bool ModelVehicleDriving::moveTo(int path, double dist)
{
    return mVehicle.placeOn(path, dist, -1);
}

// Places of the run's network only; a distance along it from its start.
bool ModelVehicleDriving::moveToLane(ILane *pLane, qreal dist, UnitOfMeasure unit)
{
    return pLane && moveTo(mVehicle.run().pathOf(pLane), InterfaceUnits::metres(dist, unit));
}

bool ModelVehicleDriving::moveToLaneConnector(ILaneConnector *pLaneConnector, qreal dist, UnitOfMeasure unit)
{
    return pLaneConnector && moveTo(mVehicle.run().pathOf(pLaneConnector), InterfaceUnits::metres(dist, unit));
}

bool ModelVehicleDriving::move(ILaneObject *pILaneObject, qreal dist, UnitOfMeasure unit)
{
    return pILaneObject && moveTo(mVehicle.run().pathOf(pILaneObject), InterfaceUnits::metres(dist, unit));
}

// The time headway and the least gap of its car-following rule.
qreal ModelVehicleDriving::safeTimeInterval()
{
    return mVehicle.withSettings([](const VehicleHandle::Settings &s) { return s.timeHeadway; });
}

qreal ModelVehicleDriving::stoppingDistance()
{
    return mVehicle.withSettings([](const VehicleHandle::Settings &s) { return s.minGap; });
}

void ModelVehicleDriving::setSafeTimeInterval(qreal time)
{
    if (!(time >= 0 && std::isfinite(time)))
        return;
    const int slot = mVehicle.slot();
    // One change updates both the settings, which safeTimeInterval reads back, and the
    // simulation's own value, so the two stay in step. Zero is accepted.
    mVehicle.change([slot, time](VehicleControl &control, VehicleHandle::Settings &s) {
        s.timeHeadway = time;
        control.setTimeHeadway(slot, time);
    });
}

void ModelVehicleDriving::setStoppingDistance(qreal dist)
{
    if (!(dist >= 0 && std::isfinite(dist)))
        return;
    const int slot = mVehicle.slot();
    mVehicle.change([slot, dist](VehicleControl &control, VehicleHandle::Settings &s) {
        s.minGap = dist;
        control.setMinGap(slot, dist);
    });
}

// Whether no vehicle is ahead of it on its lane or lane connector.
bool ModelVehicleDriving::isFirstVehi(bool)
{
    // Held to the end of the method, since the list is looked up twice and must not change between
    // the empty check and front(). The list's first entry is the vehicle furthest ahead.
    const auto lock = mVehicle.run().lockLists();
    const int path = mVehicle.step().path.get();
    return path >= 0 && !mVehicle.run().vehiclesOn(path).empty() && mVehicle.run().vehiclesOn(path).front() == mVehicle.object();
}

// Single routings come with the scenario objects; this simulation has none.
ISingleRouting *ModelVehicleDriving::singleRouting()
{
    return nullptr;
}

bool ModelVehicleDriving::setSingleRouting(ISingleRouting *, bool)
{
    return false;
}

IVehicleMultiDEngine *ModelVehicleDriving::vehicleMultiDEngine()
{
    // The same engine on each call. It is a member of this object, so the pointer is valid only as
    // long as the vehicle's driving is.
    return &mEngine;
}

// The status is kept and answered through the engine; the simulation keeps
// driving the vehicle by its own rules.
bool ModelVehicleDriving::enterMultiDDriveMode(Online::DynaMultiDDrivingStatus param)
{
    // Mode and status are set in one change, so no reader sees the mode switched on with an older
    // status.
    keep([param](Kept &k) {
        k.multiD = true;
        k.multiDStatus = param;
    });
    return true;
}

// Only in multi-dimensional driving mode.
bool ModelVehicleDriving::setMultiDDrivingStatus(Online::DynaMultiDDrivingStatus param)
{
    // Tested at the time of the call: from another thread, a mode entered just before may not have
    // been applied yet, and this then answers false and keeps nothing.
    if (!inMultiDMode())
        return false;
    keep([param](Kept &k) { k.multiDStatus = param; });
    return true;
}

} // namespace TROVA_MODEL
