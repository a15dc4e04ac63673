/*
 * Links the pedestrian model with the vehicles, in both directions. In each step the model asks,
 * through a callback, whether a crossing is clear, and the answer comes from the vehicles' current
 * positions and speeds. The other way round, vehicles learn how far ahead an occupied crosswalk
 * lies, and driving onto one is counted. The model exists only if the network has pedestrian
 * paths; its totals are copied into the run log after a step or an insertion.
 */
#include "PedestrianControl.h"

#include "RunLog.h"
#include "SimulationFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TROVA_MODEL {
namespace {

// Vehicles stop this far before a stop line, a crosswalk included.
constexpr double StopMargin = 1;
// A vehicle this close to a crossing's ends counts as on it; one that
// could only stop within this much beyond its stopping point counts as
// unable to stop.
constexpr double CrossingMargin = 0.5;

using Motion = VehicleArrays::Motion;

} // namespace

PedestrianControl::PedestrianControl(const SimulationNetwork &network, const SimulationOptions &options,
                                     const RunClock &clock, const SignalController &lamps,
                                     const VehicleArrays &vehicles, RunLog &log)
    : mNetwork(network)
    , mClock(clock)
    , mVehicles(vehicles)
    , mLog(log)
{
    // Without pedestrian paths the pointer stays null, which is how step, insert, crosswalkStop
    // and addToFrame recognise a run without pedestrians.
    if (!network.pedestrians.paths.empty())
        mPedestrians = std::make_unique<PedestrianModel>(network.pedestrians, lamps, options.seed, clock.stepSeconds);
}

// Deleting the model through its unique_ptr needs the complete PedestrianModel type, which must be
// visible here.
PedestrianControl::~PedestrianControl() = default;

// No vehicle on the crossing, on its path or on a path that leads into it,
// and none that could not stop short of it braking as hard as it can.
bool PedestrianControl::crossingClear(const PedestrianNetwork::Crossing &crossing) const
{
    // The offset moves positions on another path into the crossing path's own distances. A path
    // leading in ends where this one starts, so its offset is minus its length: at 95 on a 100 m
    // path, a front counts as -5.
    const auto clearOn = [&](int path, double offset) {
        for (int slot : mVehicles.occupants[size_t(path)]) {
            const Motion &m = mVehicles.motion[size_t(slot)];
            const double front = m.position + offset;
            const double rear = front - mVehicles.drivers[size_t(slot)].length;
            // The vehicle's extent overlaps the crossing widened by the margin at both ends. For a
            // crossing from 10 to 14 and a vehicle 5 m long, fronts between 9.5 and 19.5 block it.
            if (rear < crossing.to + CrossingMargin && front > crossing.from - CrossingMargin)
                return false;
            // Braking from speed v at deceleration a takes v² / 2a, compared here without the
            // division. With 20 m to the crossing the room is 18.5 m; at 6 m/s² the limit is 222,
            // so 15 m/s (225) blocks and 14 m/s (196) does not. Once the room is cut to 0, a
            // moving vehicle blocks and a standing one does not.
            const double room = std::max(0.0, crossing.from - front - StopMargin - CrossingMargin);
            if (front <= crossing.from && m.speed * m.speed > 2 * mVehicles.drivers[size_t(slot)].maxDeceleration * room)
                return false;
        }
        return true;
    };
    if (!clearOn(crossing.path, 0))
        return false;
    const SimulationNetwork::Path &p = mNetwork.paths[size_t(crossing.path)];
    // A lane connector is fed by one lane, while a lane can have several incoming paths, and a
    // vehicle on any of them is enough to block.
    if (p.isLaneConnector)
        return clearOn(p.fromLane, -mNetwork.paths[size_t(p.fromLane)].length);
    for (int k = p.inBegin; k < p.inEnd; ++k) {
        const int in = mNetwork.incoming[size_t(k)];
        if (!clearOn(in, -mNetwork.paths[size_t(in)].length))
            return false;
    }
    return true;
}

// How far ahead a vehicle at `position` on the path must stop for a
// crosswalk a pedestrian is on; infinite for none.
double PedestrianControl::crosswalkStop(int path, double position) const
{
    double stop = std::numeric_limits<double>::infinity();
    if (!mPedestrians)
        return stop;
    const auto [begin, end] = mNetwork.pedestrians.crossingsOf(path);
    for (int k = begin; k < end; ++k) {
        const PedestrianNetwork::Crossing &crossing = mNetwork.pedestrians.crossings[size_t(k)];
        // Crossings whose start is already behind the position are ignored, so a vehicle on a
        // crosswalk is not told to stop there. At position 30, with occupied crossings starting at
        // 25, 42 and 60, the result is 12. StopMargin is not taken off here.
        const double distance = crossing.from - position;
        if (distance >= 0 && mPedestrians->onCrosswalk(crossing.crosswalk) > 0)
            stop = std::min(stop, distance);
    }
    return stop;
}

void PedestrianControl::checkCrosswalks(int path, double from, double to)
{
    const auto [begin, end] = mNetwork.pedestrians.crossingsOf(path);
    for (int k = begin; k < end; ++k) {
        const PedestrianNetwork::Crossing &crossing = mNetwork.pedestrians.crossings[size_t(k)];
        // The move excludes its start and includes its end, so consecutive moves count a crossing
        // once. With a crossing at 10, moving from 9.8 to 10 counts it and the next move from 10
        // does not.
        if (from < crossing.from && crossing.from <= to && mPedestrians->onCrosswalk(crossing.crosswalk) > 0)
            ++mLog.counts.crosswalkIntrusions;
    }
}

void PedestrianControl::step()
{
    if (!mPedestrians)
        return;
    // The totals below are read after the model has moved, so the log shows the state at the end
    // of this step.
    mPedestrians->step(mClock.time, [this](const PedestrianNetwork::Crossing &crossing) { return crossingClear(crossing); });
    mLog.counts.pedestriansEntered = mPedestrians->entered();
    mLog.counts.pedestriansLeft = mPedestrians->left();
    mLog.counts.pedestriansRunning = mPedestrians->count();
    mLog.counts.pedestriansWaiting = mPedestrians->waitingToEnter();
}

qint64 PedestrianControl::insert(qint64 pathId, qint64 typeId, double speed, QString *error)
{
    const PedestrianNetwork &network = mNetwork.pedestrians;
    const int path = network.pathIndex(pathId);
    const int type = network.typeIndex(typeId);
    QString reason;
    // The first failed check gives the reason, and a missing model is reported like an unknown
    // path. The speed test is written as a negation so that NaN fails it too.
    if (!mPedestrians || path < 0)
        reason = tr("There is no pedestrian path %1.").arg(pathId);
    else if (type < 0)
        reason = tr("There is no pedestrian type %1.").arg(typeId);
    else if (!(speed >= 0 && std::isfinite(speed)))
        reason = tr("A speed of %1 m/s is not one a pedestrian can walk.").arg(speed);
    // The model is touched only when no reason was found, which also guarantees that it exists. A
    // negative slot means the start of the path is taken.
    const int slot = reason.isEmpty() ? mPedestrians->insert(path, type, speed) : -1;
    if (reason.isEmpty() && slot < 0)
        reason = tr("Someone stands at the start of pedestrian path %1.").arg(pathId);
    // On failure the result is 0 and the reason goes to error if the caller passed one; on success
    // error is left untouched.
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return 0;
    }
    // Refreshed here as well, so the log includes the newcomer before the next step.
    mLog.counts.pedestriansEntered = mPedestrians->entered();
    mLog.counts.pedestriansRunning = mPedestrians->count();
    return mPedestrians->id(slot);
}

void PedestrianControl::addToFrame(SimulationFrame &frame) const
{
    const PedestrianNetwork &network = mNetwork.pedestrians;
    // Type names go in before the check for a model, so a frame lists them even in a run without
    // pedestrians.
    for (const PedestrianNetwork::Type &type : network.types)
        frame.pedestrianTypeNames.append(type.name);
    if (!mPedestrians)
        return;
    frame.pedestrians.reserve(mPedestrians->count());
    for (int slot : mPedestrians->active()) {
        const QPointF v = mPedestrians->velocity(slot);
        // A negative index means the pedestrian is on no crosswalk, and the frame then gets region
        // id 0.
        const int crosswalk = mPedestrians->crosswalk(slot);
        frame.pedestrians.append(
            {mPedestrians->id(slot), mPedestrians->position(slot), mPedestrians->heading(slot),
             std::hypot(v.x(), v.y()), mPedestrians->radius(slot), mPedestrians->type(slot),
             crosswalk >= 0 ? network.regions[size_t(network.crosswalks[size_t(crosswalk)].region)].id : 0,
             mPedestrians->waiting(slot), mPedestrians->mode(slot) == PedestrianModel::Mode::Queued});
    }
    for (int c = 0; c < int(network.crosswalks.size()); ++c) {
        const PedestrianNetwork::Crosswalk &crosswalk = network.crosswalks[size_t(c)];
        // A crosswalk can have one lamp for each walking direction. An id of 0 means there is
        // none, so it adds zero, one or two entries.
        for (const bool positive : {true, false}) {
            const qint64 id = positive ? crosswalk.positiveLampId : crosswalk.negativeLampId;
            if (id)
                frame.crosswalkLamps.append({id, mPedestrians->lampColour(c, positive)});
        }
    }
}

} // namespace TROVA_MODEL
