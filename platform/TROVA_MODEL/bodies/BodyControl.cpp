/*
 * Lets the network's traffic, the driven vehicles and a test scene's bodies react to one another,
 * and judges their contacts. Taking over the driven vehicles and noting the scene project each
 * body onto the paths beneath it, which gives two lists per path. The following methods and
 * roomAtStart read only those lists, so both must be filled for the step before the network's
 * vehicles choose their accelerations. stepScene works the other way and hands the scene its
 * surroundings as points in the plane. Judging and the frame take the positions as they stand when
 * called.
 */
#include "BodyControl.h"

#include "PathIndex.h"
#include "RunLog.h"
#include "SceneTraffic.h"
#include "SimulationFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TROVA_MODEL {

namespace {

// How far a driven vehicle may stand off a path's center line, beyond half
// the two widths, and still be in the way of the path's vehicles.
constexpr double SideMargin = -0.3;

using Motion = VehicleArrays::Motion;
using Driver = VehicleArrays::Driver;

} // namespace

BodyControl::BodyControl(const SimulationNetwork &network, const SimulationOptions &options, const RunClock &clock,
                         const SignalController &lamps, const VehicleArrays &vehicles, RunLog &log)
    : mNetwork(network)
    , mOptions(options)
    , mClock(clock)
    , mSignals(lamps)
    , mVehicles(vehicles)
    , mLog(log)
    , mStopLines(network, clock, lamps, log)
{
}

// Defaulted here because destroying the owned scene and path index needs their complete types,
// which the includes above provide.
BodyControl::~BodyControl() = default;

void BodyControl::setScene(ScenePlan plan)
{
    // An empty plan removes the scene, and the null pointer makes the scene's part of each step
    // drop out. Bodies noted from a former scene stay in mSceneOnPath until noteScene runs again.
    mScene = plan.isEmpty() ? nullptr : std::make_unique<SceneTraffic>(std::move(plan));
}

// Takes the host's changes and inputs, moves each driven vehicle and notes
// the paths each one is on, so that the path's vehicles see it ahead.
void BodyControl::moveDrivenVehicles(bool move)
{
    if (!mDrivenSource)
        return;
    int added = 0;
    // The source gets the present list and returns the one to go on with, so indices into the old
    // list end here. That is why mDrivenOnPath, whose entries hold such indices, is rebuilt right
    // after.
    mDriven = mDrivenSource->take(mDriven, &added);
    mDrivenEntered += added;
    mDrivenOnPath.clear();
    for (size_t i = 0; i < mDriven.size(); ++i) {
        DrivenVehicleState &d = mDriven[i];
        // Without `move` the host's changes are still taken and the paths noted anew, but no
        // vehicle advances.
        if (move)
            moveDriven(d, mClock.stepSeconds);
        notePathsUnder(d.spec.position, d.spec.length, d.spec.width, d.velocity, int(i), mDrivenOnPath);
    }
}

// The network's vehicles do not drive into a test scene's: they follow
// them like any vehicle ahead.
void BodyControl::noteScene()
{
    mSceneOnPath.clear();
    if (!mScene)
        return;
    mScene->forEachBody([this](const SceneTraffic::Body &b) {
        const QPointF velocity(std::cos(b.heading) * b.speed, std::sin(b.heading) * b.speed);
        // Index -1 marks a body with no entry in mDriven; followScene, which reads this list,
        // never looks one up.
        notePathsUnder(b.position, b.length, b.width, velocity, -1, mSceneOnPath);
    });
}

const PathIndex &BodyControl::pathIndex()
{
    // Built at the first request and kept, so a run that never asks for paths near a body does not
    // pay for it. It is not rebuilt afterwards.
    if (!mPathIndex)
        mPathIndex = std::make_unique<PathIndex>(mNetwork);
    return *mPathIndex;
}

// Adds the body to the list of each path it stands on, as a stretch from rear to front in metres
// along that path. One body may be noted on several paths, for instance where connectors cross.
void BodyControl::notePathsUnder(QPointF centre, double length, double width, QPointF velocity, int index,
                                BodiesOnPaths &onPaths)
{
    const double half = length / 2;
    // A square that holds the body at whatever heading, since none is passed in: 5 m by 2 m gives
    // 9 m a side, reaching 4.5 m from the centre where the body's corners reach about 2.7 m.
    const QRectF body(centre.x() - half - width, centre.y() - half - width, length + 2 * width, length + 2 * width);
    pathIndex().pathsMeeting(body, mPathsMet);
    for (int path : mPathsMet) {
        const SimulationNetwork::Path &p = mNetwork.paths[size_t(path)];
        double along = 0;
        double lateral = 0;
        mNetwork.project(path, centre, &along, &lateral);
        // With a 3.5 m path and a 1.8 m body the limit is 2.65 - 0.3 = 2.35 m off the center line,
        // so a slight graze of the edge does not count. Along the path, a centre up to half a
        // length beyond either end still does.
        if (std::abs(lateral) > (p.width + width) / 2 + SideMargin || along < -half || along > p.length + half)
            continue;
        double heading = 0;
        mNetwork.pointAt(path, std::clamp(along, 0.0, p.length), 0, &heading);
        // Only the part of the velocity along the path counts: a body crossing at a right angle
        // has speed 0 here, an oncoming one a negative speed.
        const double speed = velocity.x() * std::cos(heading) + velocity.y() * std::sin(heading);
        onPaths.add(path, {along + half, along - half, speed, index});
    }
}

const BodyControl::BodyOnPath *BodyControl::nearestAhead(const BodiesOnPaths &onPaths, int slot, int path, bool first,
                                                       double *gap) const
{
    const Motion &m = mVehicles.motion[size_t(slot)];
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(path)];
    *gap = std::numeric_limits<double>::infinity();
    const BodyOnPath *nearest = nullptr;
    for (const BodyOnPath &ahead : onPaths.on(path)) {
        // Comparing the body's front, not its rear, keeps a body the vehicle already overlaps: at
        // position 40, a body from 39 to 44 gives a gap of -1.
        if (ahead.front > m.position && ahead.rear - m.position < *gap) {
            *gap = ahead.rear - m.position;
            nearest = &ahead;
        }
    }
    // The first on its path looks into the next one of its way.
    const int next = here.isLaneConnector ? here.toLane : mVehicles.routes[size_t(slot)].laneConnector;
    // On a lane the next path is the connector the vehicle's route has chosen, and a negative
    // number means there is none.
    if (first && next >= 0) {
        for (const BodyOnPath &ahead : onPaths.on(next)) {
            // The rest of this path plus the body's rear on the next: 100 m long, at 90 m, rear at
            // 5 m gives 15 m. A rear reaching back over the start is negative and shortens the
            // gap.
            const double g = here.length - m.position + ahead.rear;
            if (g < *gap) {
                *gap = g;
                nearest = &ahead;
            }
        }
    }
    return nearest;
}

// Can only lower the acceleration passed in, apart from the final clamp, so the results for driven
// and scene bodies can be chained in either order. The path's speed limit caps the desired speed
// before the car-following model is asked.
double BodyControl::followBody(int slot, int path, double acceleration, double gap, double speed) const
{
    const Motion &m = mVehicles.motion[size_t(slot)];
    const Driver &d = mVehicles.drivers[size_t(slot)];
    CarFollowing::Driver f = d.following;
    f.desiredSpeed = std::min(f.desiredSpeed, mNetwork.paths[size_t(path)].speedLimit);
    const double following = CarFollowing::acceleration(f, m.speed, gap, m.speed - speed);
    return std::clamp(std::min(acceleration, following), -d.maxDeceleration, f.maxAcceleration);
}

double BodyControl::followDriven(int slot, int path, double acceleration, bool first)
{
    double gap = 0;
    const BodyOnPath *nearest = nearestAhead(mDrivenOnPath, slot, path, first, &gap);
    if (!nearest)
        return acceleration;
    // Running into it is an overlap of the bodies (judgeVehiclesUnderTest).
    const double closing = mVehicles.motion[size_t(slot)].speed - nearest->speed;
    // A near miss is a gap that would close within nearMissSeconds at the present speeds: closing
    // at 4 m/s with 1.5 s set, anything under 6 m. A negative gap is left to the overlap check.
    if (gap >= 0 && closing > 0 && gap < closing * mOptions.nearMissSeconds) {
        const DrivenVehicleState &d = mDriven[size_t(nearest->index)];
        mLog.record(SimulationEvent::Type::NearMiss, {mVehicles.profiles[size_t(slot)].id, mVehicles.positionOf(slot)},
                    {d.spec.id, d.spec.position}, 0, mVehicles.positionOf(slot));
    }
    return followBody(slot, path, acceleration, gap, nearest->speed);
}

double BodyControl::followScene(int slot, int path, double acceleration, bool first) const
{
    double gap = 0;
    const BodyOnPath *nearest = nearestAhead(mSceneOnPath, slot, path, first, &gap);
    return nearest ? followBody(slot, path, acceleration, gap, nearest->speed) : acceleration;
}

// Gives the free metres from the path's start to the nearest rear, driven or scene. It is negative
// when a body reaches back over the start. On an empty path it is infinite and `speed` is left
// unwritten, so the caller must check the room first.
double BodyControl::roomAtStart(int path, double *speed) const
{
    double room = std::numeric_limits<double>::infinity();
    for (const BodiesOnPaths *bodies : {&mDrivenOnPath, &mSceneOnPath}) {
        for (const BodyOnPath &body : bodies->on(path)) {
            if (body.rear < room) {
                room = body.rear;
                *speed = body.speed;
            }
        }
    }
    return room;
}

// The scene's vehicles see the network's and the driven ones, which also
// end the driven egos' routes; the network's vehicles follow the scene's
// (noteScene).
void BodyControl::stepScene()
{
    if (!mScene)
        return;
    std::vector<SceneTraffic::Other> others;
    for (const DrivenVehicleState &d : mDriven) {
        others.push_back({d.spec.id, d.spec.position, d.spec.heading, std::hypot(d.velocity.x(), d.velocity.y()),
                          d.spec.length, SceneTraffic::Other::Kind::Vehicle});
    }
    // A participant sets off only where nobody stands; while any is on the
    // road, it sees what is ahead of it.
    if (mScene->hasVehicles() || mScene->progress().state != SceneProgress::State::Completed) {
        for (size_t lamp = 0; lamp < mNetwork.lamps.size(); ++lamp) {
            const LampColour colour = mSignals.colour(int(lamp));
            if (colour != LampColour::Red && colour != LampColour::Amber)
                continue;
            using Kind = SceneTraffic::Other::Kind;
            // Lamps share the id field with vehicles, so they count down from -1: lamp 0 becomes
            // -1, lamp 3 becomes -4. The extra one keeps lamp 0 off id 0.
            others.push_back({-qint64(lamp) - 1, mNetwork.lamps[lamp].position, 0, 0, 0,
                              colour == LampColour::Red ? Kind::RedLamp : Kind::AmberLamp});
        }
        others.reserve(size_t(mVehicles.count()));
        for (size_t path = 0; path < mVehicles.occupants.size(); ++path) {
            for (int slot : mVehicles.occupants[path]) {
                const Driver &d = mVehicles.drivers[size_t(slot)];
                const Motion &m = mVehicles.motion[size_t(slot)];
                double heading = 0;
                // Positions along a path are those of the front, so the middle lies half a length
                // behind. A 5 m vehicle whose front is at 2 m would have it at -0.5 m; it is put
                // at the path's start instead.
                const QPointF position =
                    mNetwork.pointAt(int(path), std::max(0.0, m.position - d.length / 2), m.lateral, &heading);
                others.push_back({mVehicles.profiles[size_t(slot)].id, position, heading, m.speed, d.length, SceneTraffic::Other::Kind::Vehicle});
            }
        }
    }
    mScene->step(mClock.time, mClock.stepSeconds, others);
}

// Every pair with a vehicle under test whose bodies overlap collides, once
// while they do; each is recorded where its middle is.
void BodyControl::judgeVehiclesUnderTest()
{
    if (!mDrivenSource && !mScene)
        return;
    collectBodies();
    // How far from its middle any network vehicle reaches.
    double reach = 0;
    if (!mBodies.empty()) {
        // This only sizes the search in checkNetworkContacts, so too large a value costs time but
        // misses nothing.
        for (size_t slot = 0; slot < mVehicles.drivers.size(); ++slot)
            reach = std::max(reach, std::hypot(mVehicles.drivers[slot].length, mVehicles.profiles[slot].width) / 2);
    }
    for (size_t i = 0; i < mBodies.size(); ++i) {
        const Body &body = mBodies[i];
        if (!body.underTest)
            continue;
        checkNetworkContacts(body, reach);
        for (size_t j = 0; j < mBodies.size(); ++j) {
            const Body &other = mBodies[j];
            // A pair of two bodies under test comes up twice and is judged at its first turn. With
            // 0 and 2 under test and 1 not, body 0 is held against 1 and 2, body 2 only against 1.
            if (j == i || (other.underTest && j < i) || !body.box.overlaps(other.box))
                continue;
            mLog.record(SimulationEvent::Type::Collision, {body.id, body.middle}, {other.id, other.middle}, 0,
                        (body.middle + other.middle) / 2);
        }
    }
    watchStopLines();
}

void BodyControl::collectBodies()
{
    mBodies.clear();
    for (const DrivenVehicleState &d : mDriven) {
        const DrivenVehicleSpec &s = d.spec;
        // Driven vehicles are all under test; of the scene's bodies only the egos are, so contacts
        // among its other participants are not judged.
        mBodies.push_back({s.id, s.position, OrientedBox(s.position, s.heading, s.length, s.width), true});
    }
    if (mScene) {
        mScene->forEachBody([this](const SceneTraffic::Body &b) {
            mBodies.push_back({b.id, b.position, OrientedBox(b.position, b.heading, b.length, b.width),
                               b.participant->role == SceneParticipant::Role::Ego});
        });
    }
}

// The network's vehicles whose middles lie on the paths near the body.
void BodyControl::checkNetworkContacts(const Body &body, double vehicleReach)
{
    if (mVehicles.count() == 0)
        return;
    // The furthest apart two middles can be while the bodies still touch; the square searched
    // reaches that far each way.
    const double reach = body.box.reach() + vehicleReach;
    pathIndex().pathsMeeting(QRectF(body.middle - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)), mPathsMet);
    for (int path : mPathsMet) {
        for (int slot : mVehicles.occupants[size_t(path)]) {
            const Driver &d = mVehicles.drivers[size_t(slot)];
            const VehicleArrays::Profile &p = mVehicles.profiles[size_t(slot)];
            const Motion &m = mVehicles.motion[size_t(slot)];
            double heading = 0;
            const QPointF middle = mNetwork.pointAt(path, std::max(0.0, m.position - d.length / 2), m.lateral, &heading);
            const QPointF apart = middle - body.middle;
            // The distance between the middles is compared first, as it rules out most vehicles
            // without building a box.
            if (std::hypot(apart.x(), apart.y()) > body.box.reach() + std::hypot(d.length, p.width) / 2
                || !OrientedBox(middle, heading, d.length, p.width).overlaps(body.box))
                continue;
            mLog.record(SimulationEvent::Type::Collision, {p.id, middle}, {body.id, body.middle}, 0,
                        (middle + body.middle) / 2);
        }
    }
}

// The fronts of the driven vehicles and of the scene's egos.
void BodyControl::watchStopLines()
{
    mWatched.clear();
    const auto frontOf = [](QPointF middle, double heading, double length) {
        return middle + QPointF(std::cos(heading), std::sin(heading)) * (length / 2);
    };
    for (const DrivenVehicleState &d : mDriven) {
        const DrivenVehicleSpec &s = d.spec;
        mWatched.push_back({s.id, s.position, frontOf(s.position, s.heading, s.length),
                            std::hypot(d.velocity.x(), d.velocity.y()), s.maxDeceleration});
    }
    if (mScene) {
        mScene->forEachBody([&](const SceneTraffic::Body &b) {
            const SceneParticipant &p = *b.participant;
            if (p.role == SceneParticipant::Role::Ego)
                mWatched.push_back(
                    {b.id, b.position, frontOf(b.position, b.heading, b.length), b.speed, p.maxDeceleration});
        });
    }
    // Called even with an empty list, so the stop lines also learn that nobody is left to watch.
    mStopLines.watch(mWatched, pathIndex());
}

// The driven vehicles after the network's, the obstacles on no lane that
// stand in no participant's way, and the scene's own.
void BodyControl::addToFrame(SimulationFrame &frame) const
{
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
        v.topSpeed = d.spec.maxSpeed;
        v.maxAcceleration = d.spec.maxAcceleration;
        v.maxDeceleration = d.spec.maxDeceleration;
        frame.vehicles.append(v);
    }
    // An obstacle on no lane may still stand in the way of participants.
    for (const auto &[obstacle, warning] : mNetwork.obstaclesOnNoLane) {
        if (!mScene || !mScene->inTheWay(obstacle))
            frame.warnings << warning;
    }
    if (mScene)
        mScene->addToFrame(frame);
    // Added after the scene has written its share, so that the frame counts both. mDrivenEntered
    // is a running total, not the entries of this step.
    frame.sceneEgoEntered += mDrivenEntered;
}

} // namespace TROVA_MODEL
