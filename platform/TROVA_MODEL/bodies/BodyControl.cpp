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
{
}

BodyControl::~BodyControl() = default;

void BodyControl::setScene(ScenePlan plan)
{
    mScene = plan.isEmpty() ? nullptr : std::make_unique<SceneTraffic>(std::move(plan));
}

// Takes the host's changes and inputs, moves each driven vehicle and notes
// the paths each one is on, so that the path's vehicles see it ahead.
void BodyControl::moveDrivenVehicles()
{
    if (!mDrivenSource)
        return;
    int added = 0;
    mDriven = mDrivenSource->take(mDriven, &added);
    mDrivenEntered += added;
    mDrivenOnPath.clear();
    for (size_t i = 0; i < mDriven.size(); ++i) {
        DrivenVehicleState &d = mDriven[i];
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
        notePathsUnder(b.position, b.length, b.width, velocity, -1, mSceneOnPath);
    });
}

void BodyControl::notePathsUnder(QPointF centre, double length, double width, QPointF velocity, int index,
                                BodiesOnPaths &onPaths)
{
    if (!mPathIndex)
        mPathIndex = std::make_unique<PathIndex>(mNetwork);
    const double half = length / 2;
    const QRectF body(centre.x() - half - width, centre.y() - half - width, length + 2 * width, length + 2 * width);
    mPathIndex->pathsMeeting(body, mPathsMet);
    for (int path : mPathsMet) {
        const SimulationNetwork::Path &p = mNetwork.paths[size_t(path)];
        double along = 0;
        double lateral = 0;
        mNetwork.project(path, centre, &along, &lateral);
        if (std::abs(lateral) > (p.width + width) / 2 + SideMargin || along < -half || along > p.length + half)
            continue;
        double heading = 0;
        mNetwork.pointAt(path, std::clamp(along, 0.0, p.length), 0, &heading);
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
        if (ahead.front > m.position && ahead.rear - m.position < *gap) {
            *gap = ahead.rear - m.position;
            nearest = &ahead;
        }
    }
    // The first on its path looks into the next one of its way.
    const int next = here.isLaneConnector ? here.toLane : mVehicles.routes[size_t(slot)].laneConnector;
    if (first && next >= 0) {
        for (const BodyOnPath &ahead : onPaths.on(next)) {
            const double g = here.length - m.position + ahead.rear;
            if (g < *gap) {
                *gap = g;
                nearest = &ahead;
            }
        }
    }
    return nearest;
}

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
    const double closing = mVehicles.motion[size_t(slot)].speed - nearest->speed;
    if (gap < 0)
        reportDriven(SimulationEvent::Type::Collision, slot, nearest->index);
    else if (closing > 0 && gap < closing * mOptions.nearMissSeconds)
        reportDriven(SimulationEvent::Type::NearMiss, slot, nearest->index);
    return followBody(slot, path, acceleration, gap, nearest->speed);
}

double BodyControl::followScene(int slot, int path, double acceleration, bool first) const
{
    double gap = 0;
    const BodyOnPath *nearest = nearestAhead(mSceneOnPath, slot, path, first, &gap);
    return nearest ? followBody(slot, path, acceleration, gap, nearest->speed) : acceleration;
}

// A driven vehicle that runs into another vehicle from any side: their
// bodies overlap.
void BodyControl::checkContacts()
{
    for (size_t i = 0; i < mDriven.size(); ++i) {
        const DrivenVehicleSpec &s = mDriven[i].spec;
        const QPointF axis(std::cos(s.heading), std::sin(s.heading));
        const auto overlaps = [&](QPointF centre, double length, double width) {
            const QPointF offset = centre - s.position;
            const double along = offset.x() * axis.x() + offset.y() * axis.y();
            const double across = -offset.x() * axis.y() + offset.y() * axis.x();
            const double reach = std::max(length, width) / 2;
            return std::abs(along) < s.length / 2 + reach && std::abs(across) < s.width / 2 + reach
                   && std::hypot(along, across) < (s.length + length) / 2;
        };
        for (size_t path = 0; path < mVehicles.occupants.size(); ++path) {
            for (int slot : mVehicles.occupants[path]) {
                const Driver &d = mVehicles.drivers[size_t(slot)];
                if (overlaps(mVehicles.positionOf(slot), d.length, d.width))
                    reportDriven(SimulationEvent::Type::Collision, slot, int(i));
            }
        }
    }
}

void BodyControl::reportDriven(SimulationEvent::Type type, int slot, int driven)
{
    mLog.record(type, mVehicles.drivers[size_t(slot)].id, mDriven[size_t(driven)].spec.id, 0, mVehicles.positionOf(slot));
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
    if (mScene->hasVehicles()) {
        for (size_t lamp = 0; lamp < mNetwork.lamps.size(); ++lamp) {
            const LampColour colour = mSignals.colour(int(lamp));
            if (colour != LampColour::Red && colour != LampColour::Amber)
                continue;
            using Kind = SceneTraffic::Other::Kind;
            others.push_back({-qint64(lamp) - 1, mNetwork.lamps[lamp].position, 0, 0, 0,
                              colour == LampColour::Red ? Kind::RedLamp : Kind::AmberLamp});
        }
        others.reserve(size_t(mVehicles.count()));
        for (size_t path = 0; path < mVehicles.occupants.size(); ++path) {
            for (int slot : mVehicles.occupants[path]) {
                const Driver &d = mVehicles.drivers[size_t(slot)];
                const Motion &m = mVehicles.motion[size_t(slot)];
                double heading = 0;
                const QPointF position =
                    mNetwork.pointAt(int(path), std::max(0.0, m.position - d.length / 2), m.lateral, &heading);
                others.push_back({d.id, position, heading, m.speed, d.length, SceneTraffic::Other::Kind::Vehicle});
            }
        }
    }
    mScene->step(mClock.time, mClock.stepSeconds, others);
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
        frame.vehicles.append(v);
    }
    // An obstacle on no lane may still stand in the way of participants.
    for (const auto &[obstacle, warning] : mNetwork.obstaclesOnNoLane) {
        if (!mScene || !mScene->inTheWay(obstacle))
            frame.warnings << warning;
    }
    if (mScene)
        mScene->addToFrame(frame);
    frame.sceneEgoEntered += mDrivenEntered;
}

} // namespace TROVA_MODEL
