#include "SceneTraffic.h"

#include "CarFollowing.h"
#include "DrivenVehicles.h"
#include "PlaneMath.h"

#include <QLineF>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace TROVA_MODEL {
namespace {

// Something counts as ahead on the way when it lies within this many metres
// of the line of travel, this far ahead at most, heading no more than 60°
// away.
constexpr double LaneHalfWidth = 1.8;
constexpr double LookAhead = 120;
const double AlignedCosine = std::cos(qDegreesToRadians(60.0));
// A new vehicle waits while its start is taken this close.
constexpr double StartClearance = 8;
// How long a continuous scene takes to pass from one fragment to the next.
constexpr double TransitionSeconds = 3;
// Braking below this speed (m/s), a vehicle stands.
constexpr double StandstillSpeed = 0.01;
// Times summed step by step are this close to a recorded time stamp.
constexpr double TimeSlack = 1e-6;

// Where along a line its point nearest `point` lies.
double distanceAlong(const QVector<QPointF> &points, const QVector<double> &distances, QPointF point)
{
    double best = std::numeric_limits<double>::infinity();
    double along = 0;
    for (int i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1];
        const QPointF ab = points[i] - a;
        const double length = distances[i] - distances[i - 1];
        const double t =
            length > 0 ? std::clamp(QPointF::dotProduct(point - a, ab) / (length * length), 0.0, 1.0) : 0.0;
        const QPointF d = point - (a + t * ab);
        const double off = std::hypot(d.x(), d.y());
        if (off < best) {
            best = off;
            along = distances[i - 1] + t * length;
        }
    }
    return along;
}

} // namespace

SceneTraffic::SceneTraffic(ScenePlan plan)
    : mPlan(std::move(plan))
{
    beginSegment(0);
}

const SceneParticipant &SceneTraffic::participantOf(const Vehicle &vehicle) const
{
    return mPlan.segments[mProgress.segment].participants[vehicle.participant];
}

void SceneTraffic::beginSegment(double time)
{
    mSegmentStart = time;
    mTransitionEnd = -1;
    mLines.clear();
    mDispatched.clear();
    mFinishedEgos = 0;
    mEgos = 0;
    if (mPlan.segments.isEmpty())
        return;
    for (const SceneParticipant &participant : mPlan.segments[mProgress.segment].participants) {
        Line line;
        double along = 0;
        for (int i = 0; i < participant.path.size(); ++i) {
            if (i > 0)
                along += QLineF(participant.path[i - 1], participant.path[i]).length();
            line.points.append(participant.path[i]);
            line.distances.append(along);
        }
        for (const SceneParticipant::Waypoint &waypoint : participant.waypoints)
            line.waypointAt.append(distanceAlong(line.points, line.distances, waypoint.position));
        mLines.push_back(line);
        mDispatched.push_back(0);
        if (participant.role == SceneParticipant::Role::Ego)
            ++mEgos;
    }
    const QVector<QPointF> &drivenEnds = mPlan.segments[mProgress.segment].drivenEgoEnds;
    mDrivenArrived.assign(size_t(drivenEnds.size()), false);
    mEarlierDriven.clear();
    mEgos += drivenEnds.size();
    setUpElements();
}

void SceneTraffic::step(double time, double stepSeconds, const std::vector<Other> &others)
{
    if (mPlan.segments.isEmpty())
        return;
    mTime = time;
    mStepSeconds = stepSeconds;
    if (mProgress.state == SceneProgress::State::Transitioning && time >= mTransitionEnd) {
        mVehicles.clear();
        mProgress.segment = mProgress.nextSegment;
        mProgress.nextSegment = -1;
        mProgress.state = SceneProgress::State::Running;
        beginSegment(time);
        for (const Other &o : others) {
            if (o.kind == Other::Kind::Vehicle && o.id >= DrivenVehicles::FirstId)
                mEarlierDriven.push_back(o.id);
        }
    }
    if (mProgress.state == SceneProgress::State::Running)
        dispatch(time, others);
    updateTriggers(stepSeconds);
    drive(stepSeconds, others);
    noteDrivenArrivals(others);
    if (mProgress.state == SceneProgress::State::Running && segmentDone())
        advanceSegment(time);
}

void SceneTraffic::dispatch(double time, const std::vector<Other> &others)
{
    const QVector<SceneParticipant> &participants = mPlan.segments[mProgress.segment].participants;
    for (int p = 0; p < participants.size(); ++p) {
        const SceneParticipant &participant = participants[p];
        int &sent = mDispatched[size_t(p)];
        if (sent >= participant.dispatchTimes.size() || mLines[size_t(p)].points.size() < 2)
            continue;
        // A replayed participant is on the road in the first frame at or
        // after its first time: the frame this step makes.
        const double due = participant.timeline.isEmpty() ? time - mSegmentStart
                                                          : time + mStepSeconds - mSegmentStart + TimeSlack;
        if (due < participant.dispatchTimes[sent])
            continue;
        // A replayed vehicle is where its record puts it; the others wait
        // while a vehicle stands at their start.
        const QPointF start = mLines[size_t(p)].points.first();
        const auto near = [&](QPointF position) { return QLineF(position, start).length() < StartClearance; };
        const bool taken =
            participant.timeline.isEmpty()
            && (std::any_of(mVehicles.cbegin(), mVehicles.cend(), [&](const Vehicle &v) { return near(v.position); })
                || std::any_of(others.cbegin(), others.cend(), [&](const Other &o) {
                       return o.kind == Other::Kind::Vehicle && near(o.position);
                   }));
        if (taken)
            continue;
        Vehicle vehicle{mNextId++, p, 0, 0, 0, start, 0, 0, 0};
        for (Trigger &trigger : mTriggers) {
            if (trigger.participant == p && !trigger.heldVehicle)
                trigger.heldVehicle = vehicle.id;
            if (trigger.ego == p && !trigger.egoVehicle)
                trigger.egoVehicle = vehicle.id;
        }
        if (participant.role == SceneParticipant::Role::Background && !held(vehicle))
            vehicle.speed = participant.desiredSpeed * 0.6;
        if (participant.timeline.isEmpty())
            place(vehicle);
        else
            replay(vehicle);
        mVehicles.push_back(vehicle);
        ++sent;
        if (participant.role == SceneParticipant::Role::Ego)
            ++mEgoEntered;
        else
            ++mBackgroundEntered[participant.nonMotor ? 1 : 0];
    }
}

// Accelerations first, all from the same moment; then every vehicle moves.
// Whatever stands in the way bodily (a vehicle or an obstacle, not a lamp or
// a waypoint) is never driven into: the move ends at it.
void SceneTraffic::drive(double stepSeconds, const std::vector<Other> &others)
{
    const auto leaderOf = [&](Vehicle &self, double *gap, double *leaderSpeed) {
        const QPointF forward(std::cos(self.heading), std::sin(self.heading));
        const double selfLength = participantOf(self).length;
        qint64 leader = 0;
        *gap = std::numeric_limits<double>::infinity();
        self.room = std::numeric_limits<double>::infinity();
        self.roomSpeed = 0;
        const auto consider = [&](qint64 id, QPointF position, double heading, double speed, double length,
                                  Other::Kind kind) {
            const QPointF d = position - self.position;
            const double along = d.x() * forward.x() + d.y() * forward.y();
            const double across = std::abs(d.x() * forward.y() - d.y() * forward.x());
            if (along <= 0 || along > LookAhead || across > LaneHalfWidth)
                return;
            if (kind == Other::Kind::Vehicle && std::cos(heading - self.heading) < AlignedCosine)
                return;
            const double between = along - (selfLength + length) / 2;
            // Amber is passed by whoever could not stop comfortably before
            // it, red by whoever could not stop before it at all.
            const SceneParticipant &own = participantOf(self);
            const double deceleration =
                kind == Other::Kind::AmberLamp ? own.comfortableDeceleration : own.maxDeceleration;
            if (kind != Other::Kind::Vehicle && between < self.speed * self.speed / (2 * deceleration))
                return;
            if (kind == Other::Kind::Vehicle && between < self.room) {
                self.room = between;
                self.roomSpeed = speed;
            }
            if (between < *gap) {
                *gap = between;
                *leaderSpeed = speed;
                leader = id;
            }
        };
        // An assertive ego vehicle leaves it to the background to give way.
        const bool assertive = participantOf(self).assertive;
        for (const Vehicle &v : mVehicles) {
            if (v.id != self.id && !(assertive && participantOf(v).role == SceneParticipant::Role::Background))
                consider(v.id, v.position, v.heading, v.speed, participantOf(v).length, Other::Kind::Vehicle);
        }
        for (const Other &o : others) {
            if (!(assertive && o.kind == Other::Kind::Vehicle))
                consider(o.id, o.position, o.heading, o.speed, o.length, o.kind);
        }
        // An obstacle stands like a vehicle where it starts, and so does a
        // waypoint to stop at, a gap beyond it.
        const double closure = closureAhead(self);
        if (closure < self.room) {
            self.room = closure;
            self.roomSpeed = 0;
        }
        const double obstacle = std::min(closure, waypointStopAhead(self));
        if (obstacle < *gap) {
            *gap = obstacle;
            *leaderSpeed = 0;
            leader = -1;
        }
        return leader;
    };

    for (Vehicle &v : mVehicles)
        passWaypoints(v);
    for (Vehicle &v : mVehicles) {
        const SceneParticipant &p = participantOf(v);
        if (!p.timeline.isEmpty())
            continue;
        if (held(v) || v.standsUntil > mTime) {
            v.acceleration = 0;
            v.room = std::numeric_limits<double>::infinity();
            continue;
        }
        const CarFollowing::Driver driver{desiredSpeedOf(v), p.maxAcceleration, p.comfortableDeceleration, p.minGap,
                                          p.timeHeadway,
                                          CarFollowing::brakingTerm(p.maxAcceleration, p.comfortableDeceleration)};
        double gap = 0;
        double leaderSpeed = 0;
        // A lamp ahead is a leader with an id below 0, no vehicle's.
        const qint64 leader = leaderOf(v, &gap, &leaderSpeed);
        v.leaderId = std::max<qint64>(0, leader);
        v.leaderGap = v.leaderId ? std::max(0.0, gap) : 0;
        const double wanted = leader != 0 ? CarFollowing::acceleration(driver, v.speed, gap, v.speed - leaderSpeed)
                                          : CarFollowing::freeRoad(driver, v.speed);
        v.acceleration = CarFollowing::easedStart(std::max(wanted, -p.maxDeceleration), v.speed, v.acceleration,
                                                  stepSeconds, v.starting);
    }
    std::vector<qint64> replayedOut;
    for (Vehicle &v : mVehicles) {
        if (!participantOf(v).timeline.isEmpty()) {
            if (!replay(v))
                replayedOut.push_back(v.id);
            continue;
        }
        const double before = v.distance;
        move(v, stepSeconds);
        place(v);
        noteArrivals(v, before, stepSeconds);
    }
    const auto finished = [&](const Vehicle &v) {
        if (!participantOf(v).timeline.isEmpty())
            return std::find(replayedOut.cbegin(), replayedOut.cend(), v.id) != replayedOut.cend();
        return v.distance >= mLines[size_t(v.participant)].length();
    };
    for (const Vehicle &v : mVehicles) {
        if (finished(v) && participantOf(v).role == SceneParticipant::Role::Ego)
            ++mFinishedEgos;
    }
    mVehicles.erase(std::remove_if(mVehicles.begin(), mVehicles.end(), finished), mVehicles.end());
}

// One step under the acceleration worked out, short of what is bodily in
// the way. The acceleration it reports is the change of speed it made: 0
// at a stand, and never harder than it can brake.
void SceneTraffic::move(Vehicle &v, double stepSeconds) const
{
    const double before = v.speed;
    double speed = before + v.acceleration * stepSeconds;
    // It comes to a stand within the step (braking, all but stopped).
    const bool stops = v.acceleration < 0 && speed < StandstillSpeed;
    double travel = stops ? before * before / (-2 * v.acceleration) : (before + speed) / 2 * stepSeconds;
    speed = stops ? 0.0 : speed;
    if (travel > v.room) {
        travel = std::max(0.0, v.room);
        speed = std::max(std::min(speed, v.roomSpeed),
                         std::max(0.0, before - participantOf(v).maxDeceleration * stepSeconds));
    }
    v.distance += travel;
    v.speed = speed;
    v.acceleration = stepSeconds > 0 ? (speed - before) / stepSeconds : 0;
}

// A driven vehicle that comes to the end of a driven ego route of the
// segment, on its way from where it was a step before to where it is, has
// driven it.
void SceneTraffic::noteDrivenArrivals(const std::vector<Other> &others)
{
    // Close enough to the end to count as there.
    constexpr double Arrived = 5;
    QHash<qint64, QPointF> places;
    for (const Other &o : others) {
        if (o.kind == Other::Kind::Vehicle && o.id >= DrivenVehicles::FirstId)
            places.insert(o.id, o.position);
    }
    const QVector<QPointF> &ends = mPlan.segments[mProgress.segment].drivenEgoEnds;
    for (int i = 0; i < ends.size(); ++i) {
        if (mDrivenArrived[size_t(i)])
            continue;
        for (auto place = places.cbegin(); place != places.cend(); ++place) {
            if (std::find(mEarlierDriven.cbegin(), mEarlierDriven.cend(), place.key()) == mEarlierDriven.cend()
                && distanceToSegment(ends[i], mDrivenPlaces.value(place.key(), *place), *place) < Arrived) {
                mDrivenArrived[size_t(i)] = true;
                ++mFinishedEgos;
                break;
            }
        }
    }
    mDrivenPlaces.swap(places);
}

// Where the vehicle is at the end of this step, the time of the frame it
// makes. Between two recorded points the position, heading and speed go
// linearly from one to the other (the heading the short way round).
bool SceneTraffic::replay(Vehicle &vehicle) const
{
    const QVector<SceneParticipant::TimedPoint> &timeline = participantOf(vehicle).timeline;
    const double t = mTime + mStepSeconds - mSegmentStart;
    if (t > timeline.last().time + TimeSlack)
        return false;
    const auto next = std::upper_bound(timeline.cbegin(), timeline.cend(), t,
                                       [](double time, const SceneParticipant::TimedPoint &p) { return time < p.time; });
    const int i = std::clamp(int(next - timeline.cbegin()), 1, int(timeline.size()) - 1);
    const SceneParticipant::TimedPoint &a = timeline[i - 1];
    const SceneParticipant::TimedPoint &b = timeline[i];
    const double f = std::clamp((t - a.time) / (b.time - a.time), 0.0, 1.0);
    const double turn = std::remainder(b.heading - a.heading, 2 * M_PI);
    const double speed = a.speed + (b.speed - a.speed) * f;
    vehicle.acceleration = mStepSeconds > 0 ? (speed - vehicle.speed) / mStepSeconds : 0;
    vehicle.speed = speed;
    vehicle.position = a.position + (b.position - a.position) * f;
    vehicle.heading = a.heading + turn * f;
    vehicle.leaderId = 0;
    vehicle.leaderGap = 0;
    return true;
}

// Passes the waypoints the vehicle reached; at one to stop at it stands
// for its time.
void SceneTraffic::passWaypoints(Vehicle &vehicle) const
{
    const SceneParticipant &participant = participantOf(vehicle);
    const QVector<double> &at = mLines[size_t(vehicle.participant)].waypointAt;
    // Close enough to count as there.
    constexpr double Reached = 1.5;
    while (vehicle.waypointsPassed < participant.waypoints.size()) {
        const int w = vehicle.waypointsPassed;
        if (w > 0 && participant.waypoints[w].stopSec > 0) {
            if (at[w] - vehicle.distance > Reached || vehicle.speed > 0.1)
                return;
            vehicle.standsUntil = mTime + participant.waypoints[w].stopSec;
            vehicle.speed = 0;
        } else if (vehicle.distance < at[w]) {
            return;
        }
        ++vehicle.waypointsPassed;
    }
}

// The speed of the last waypoint passed that sets one, else its own;
// within the limits of the road it is on, for one bound by them.
double SceneTraffic::desiredSpeedOf(const Vehicle &vehicle) const
{
    const SceneParticipant &participant = participantOf(vehicle);
    double speed = participant.desiredSpeed;
    for (int w = vehicle.waypointsPassed - 1; w >= 0; --w) {
        if (participant.waypoints[w].desiredSpeed > 0) {
            speed = participant.waypoints[w].desiredSpeed;
            break;
        }
    }
    const QVector<SceneParticipant::SpeedLimit> &limits = participant.speedLimits;
    const auto after = std::upper_bound(limits.cbegin(), limits.cend(), vehicle.distance,
                                        [](double at, const SceneParticipant::SpeedLimit &l) { return at < l.from; });
    if (after == limits.cbegin())
        return speed;
    const SceneParticipant::SpeedLimit &limit = *(after - 1);
    if (limit.lowest > 0)
        speed = std::max(speed, limit.lowest);
    if (limit.highest > 0)
        speed = std::min(speed, limit.highest);
    return speed;
}

// The gap to the next waypoint to stop at, as to a vehicle standing a gap
// beyond it, so that it stops right there; infinite for none.
double SceneTraffic::waypointStopAhead(const Vehicle &vehicle) const
{
    const SceneParticipant &participant = participantOf(vehicle);
    const QVector<double> &at = mLines[size_t(vehicle.participant)].waypointAt;
    for (int w = std::max(1, vehicle.waypointsPassed); w < participant.waypoints.size(); ++w) {
        if (participant.waypoints[w].stopSec > 0)
            return std::max(0.0, at[w] - vehicle.distance) + participant.minGap;
    }
    return std::numeric_limits<double>::infinity();
}

void SceneTraffic::place(Vehicle &vehicle) const
{
    const Line &line = mLines[size_t(vehicle.participant)];
    // The middle of the vehicle, half its length behind its front.
    const double at = std::max(0.0, vehicle.distance - participantOf(vehicle).length / 2);
    const auto next = std::upper_bound(line.distances.cbegin(), line.distances.cend(), at);
    const int i = std::clamp(int(next - line.distances.cbegin()), 1, int(line.points.size()) - 1);
    const QPointF from = line.points[i - 1];
    const QPointF to = line.points[i];
    const double span = line.distances[i] - line.distances[i - 1];
    const double t = span > 0 ? std::clamp((at - line.distances[i - 1]) / span, 0.0, 1.0) : 0.0;
    vehicle.position = from + (to - from) * t;
    vehicle.heading = std::atan2(to.y() - from.y(), to.x() - from.x());
}

// The ego vehicles have driven their routes; a fragment without egos is
// done when all it sent has left.
bool SceneTraffic::segmentDone() const
{
    if (mEgos > 0)
        return mFinishedEgos >= mEgos;
    const QVector<SceneParticipant> &participants = mPlan.segments[mProgress.segment].participants;
    for (int p = 0; p < participants.size(); ++p) {
        if (mDispatched[size_t(p)] < participants[p].dispatchTimes.size() && mLines[size_t(p)].points.size() >= 2)
            return false;
    }
    return mVehicles.empty();
}

void SceneTraffic::advanceSegment(double time)
{
    int next = mProgress.segment + 1;
    int loop = mProgress.loop;
    if (next >= mPlan.segments.size()) {
        next = 0;
        ++loop;
    }
    if (!mPlan.continuous || (!mPlan.infiniteLoop && loop > mPlan.loopCount)) {
        mProgress.state = SceneProgress::State::Completed;
        return;
    }
    mProgress.state = SceneProgress::State::Transitioning;
    mProgress.nextSegment = next;
    mTransitionEnd = time + TransitionSeconds;
    mProgress.loop = loop;
}

void SceneTraffic::addToFrame(SimulationFrame &frame) const
{
    frame.hasScene = true;
    for (const Trigger &trigger : mTriggers)
        frame.triggers.append(trigger.state);
    frame.triggers += mFailedTriggers;
    frame.warnings += mWarnings;
    frame.sceneProgress = mProgress;
    const double since = mTime - mSegmentStart;
    for (const SimulationObstacle &obstacle : mPlan.segments[mProgress.segment].obstacles) {
        if (since >= obstacle.startSec && since < obstacle.endSec)
            frame.obstacles.append(obstacle.polygon);
    }
    frame.sceneEgoEntered = mEgoEntered;
    frame.sceneBackgroundEntered[0] = mBackgroundEntered[0];
    frame.sceneBackgroundEntered[1] = mBackgroundEntered[1];
    for (const Vehicle &v : mVehicles) {
        const SceneParticipant &p = participantOf(v);
        SimulationFrame::Vehicle item;
        item.id = v.id;
        item.laneId = 0;
        item.onLaneConnector = false;
        int type = frame.vehicleTypeNames.indexOf(p.typeName);
        if (type < 0) {
            type = frame.vehicleTypeNames.size();
            frame.vehicleTypeNames.append(p.typeName);
        }
        item.type = type;
        item.nonMotor = p.nonMotor;
        item.position = v.position;
        item.heading = v.heading;
        item.speed = v.speed;
        item.acceleration = v.acceleration;
        item.length = p.length;
        item.width = p.width;
        item.leaderId = v.leaderId;
        item.leaderGap = v.leaderGap;
        item.role = p.role == SceneParticipant::Role::Ego ? SimulationFrame::Vehicle::Role::Ego
                                                          : SimulationFrame::Vehicle::Role::Background;
        item.routeId = p.routeId;
        item.externalEgoId = p.externalEgoId;
        frame.vehicles.append(item);
    }
}

} // namespace TROVA_MODEL
