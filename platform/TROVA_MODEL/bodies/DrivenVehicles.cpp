/*
 * Carries control from a host to a simulation's driven vehicles and works out their motion. Calls
 * from the host only leave changes in maps and lists under one mutex; take() applies them together
 * at a step boundary, and moveDriven() then advances each returned state under the input copied
 * into it. For held vehicles, awaiting() compares the last answered frame with the step count, and
 * wake() tells the waiting side that this may have changed. The two hooks have their own mutex, so
 * they run while the vehicle data is unlocked.
 */
#include "DrivenVehicles.h"

#include "DriveReach.h"

#include <algorithm>
#include <cmath>

namespace TROVA_MODEL {

namespace {

// The keyboard's vehicle: the tightest turn it takes, the most it leans
// into one, and how it rolls out without throttle.
constexpr double MinimumTurnRadius = 6;
constexpr double MaximumLateralAcceleration = 4;
constexpr double RollingDeceleration = 0.3;

double magnitude(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

QPointF along(double heading, double amount)
{
    return {std::cos(heading) * amount, std::sin(heading) * amount};
}

// Speed changes by at most the limits within a step, and stays in 0..max.
double towards(const DrivenVehicleSpec &s, double speed, double wanted, double dt)
{
    // Clamping the target first means callers can pass 0 or maxSpeed freely. At 10 m/s with a
    // limit of 3 m/s² and dt 0.1 s, a target of 30 gives 10.3.
    wanted = std::clamp(wanted, 0.0, s.maxSpeed);
    if (wanted > speed)
        return std::min(wanted, speed + s.maxAcceleration * dt);
    return std::max(wanted, speed - s.maxDeceleration * dt);
}

} // namespace

qint64 DrivenVehicles::add(DrivenVehicleSpec spec)
{
    std::lock_guard<std::mutex> lock(mMutex);
    spec.id = mNextId++;
    mAdded.push_back(spec);
    // Kept after the vehicle is removed, so noteWait() can still name the ego of one that has
    // gone.
    mSpecs[spec.id] = spec.externalEgoId;
    return spec.id;
}

void DrivenVehicles::remove(qint64 id)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Only queued: the vehicle stays in the simulation's list until the next take(). Its hold
        // ends at once, though, so a run waiting for its answer need not wait for that step.
        mRemoved.push_back(id);
        mInputs.erase(id);
        mHeld.erase(id);
        mAnswered.erase(id);
    }
    // Called after mMutex is released, so the hook may call awaiting() or another method that
    // locks it without deadlocking.
    wake();
}

void DrivenVehicles::setInput(qint64 id, const DrivenInput &input)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mInputs[id] = input;
}

void DrivenVehicles::hold(qint64 id, bool held)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (held)
            mHeld.insert(id);
        else
            mHeld.erase(id);
    }
    wake();
}

void DrivenVehicles::answer(qint64 id, qint64 frameSteps, const DrivenInput *input)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        qint64 &answered = mAnswered[id];
        // An answer to an older frame arriving late must not lower the mark, or the vehicle would
        // count as unanswered again. Its input is still taken below.
        answered = std::max(answered, frameSteps);
        if (input)
            mInputs[id] = *input;
    }
    wake();
}

void DrivenVehicles::setWaker(std::function<void()> wake)
{
    // Waits for a running hook to return, so what the old hook uses may be destroyed after this
    // call. A hook must therefore not set hooks or call anything that wakes: the mutex is not
    // recursive.
    std::lock_guard<std::mutex> lock(mHookMutex);
    mWake = std::move(wake);
}

void DrivenVehicles::setFrameListener(FrameListener listener)
{
    std::lock_guard<std::mutex> lock(mHookMutex);
    mFrameListener = std::move(listener);
}

void DrivenVehicles::wake()
{
    std::lock_guard<std::mutex> lock(mHookMutex);
    if (mWake)
        mWake();
}

std::vector<qint64> DrivenVehicles::awaiting(qint64 steps)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<qint64> ids;
    for (qint64 id : mHeld) {
        // One not yet on the road has no frame to answer.
        if (!mOnRoad.count(id))
            continue;
        const auto answered = mAnswered.find(id);
        // A newly held vehicle has no entry and so is awaited, even at step 0.
        if (answered == mAnswered.end() || answered->second < steps)
            ids.push_back(id);
    }
    return ids;
}

bool DrivenVehicles::holdsAny()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return !mHeld.empty();
}

void DrivenVehicles::framePublished(const std::shared_ptr<const SimulationFrame> &frame)
{
    std::lock_guard<std::mutex> lock(mHookMutex);
    if (mFrameListener)
        mFrameListener(frame);
}

void DrivenVehicles::noteWait(qint64 id, double ms)
{
    std::lock_guard<std::mutex> lock(mMutex);
    DrivenWaits &w = mWaits[id];
    w.vehicleId = id;
    w.externalEgoId = mSpecs[id];
    ++w.steps;
    w.totalMs += ms;
    w.longestMs = std::max(w.longestMs, ms);
}

void DrivenVehicles::holdStart()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mStartHeld = true;
}

void DrivenVehicles::releaseStart()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStartHeld = false;
    }
    wake();
}

bool DrivenVehicles::startHeld()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mStartHeld;
}

std::vector<DrivenWaits> DrivenVehicles::waits()
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<DrivenWaits> waits;
    for (const auto &w : mWaits)
        waits.push_back(w.second);
    return waits;
}

std::vector<DrivenVehicleState> DrivenVehicles::take(const std::vector<DrivenVehicleState> &current, int *added)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<DrivenVehicleState> next;
    next.reserve(current.size() + mAdded.size());
    for (const DrivenVehicleState &v : current) {
        if (std::find(mRemoved.begin(), mRemoved.end(), v.spec.id) == mRemoved.end())
            next.push_back(v);
    }
    const int kept = int(next.size());
    for (const DrivenVehicleSpec &spec : mAdded) {
        // A vehicle added and removed between two steps never reaches the road and is not counted
        // in `added`.
        if (std::find(mRemoved.begin(), mRemoved.end(), spec.id) != mRemoved.end())
            continue;
        DrivenVehicleState state;
        state.spec = spec;
        state.velocity = along(spec.heading, spec.speed);
        next.push_back(state);
    }
    *added = int(next.size()) - kept;
    mAdded.clear();
    mRemoved.clear();
    // Rebuilt from the new list, so a held vehicle is awaited only once a step has taken it.
    mOnRoad.clear();
    for (DrivenVehicleState &v : next) {
        mOnRoad.insert(v.spec.id);
        // Inputs stay in the map after being taken, so the last one keeps driving the vehicle each
        // step until it is replaced.
        const auto input = mInputs.find(v.spec.id);
        if (input != mInputs.end())
            v.input = input->second;
    }
    return next;
}

void moveDriven(DrivenVehicleState &v, double dt)
{
    const DrivenVehicleSpec &s = v.spec;
    const DrivenInput &in = v.input;
    const QPointF velocityBefore = v.velocity;
    double speed = magnitude(v.velocity);
    double heading = v.spec.heading;
    switch (in.kind) {
    case DrivenInput::Kind::Brake:
        speed = towards(s, speed, 0, dt);
        break;
    case DrivenInput::Kind::Keys: {
        // Back wins when both keys are down; left and right together cancel out below.
        if (in.forward && !in.back)
            speed = towards(s, speed, s.maxSpeed, dt);
        else if (in.back)
            speed = towards(s, speed, 0, dt);
        else
            speed = std::max(0.0, speed - RollingDeceleration * dt);
        const int steer = (in.right ? 1 : 0) - (in.left ? 1 : 0);
        // Turning is bound by the radius at low speed and by lateral acceleration above about 4.9
        // m/s. At 3 m/s the rates are 0.5 and 1.33 rad/s, so 0.5 holds; at 10 m/s they are 1.67
        // and 0.4, so 0.4 holds. The floor of 1 avoids dividing by zero at a stand.
        const double yawRate =
            std::min(speed / MinimumTurnRadius, MaximumLateralAcceleration / std::max(speed, 1.0));
        heading += steer * yawRate * dt;
        break;
    }
    case DrivenInput::Kind::Position: {
        // Its motion is the way it was put, whatever speed and acceleration
        // the controller says; put farther than it could drive in the step,
        // it stands there with the speed it was given and no acceleration.
        const QPointF moved = in.position - v.spec.position;
        v.spec.position = in.position;
        v.spec.heading = in.heading;
        if (drove(magnitude(moved), s.maxSpeed, dt)) {
            v.velocity = moved / dt;
            v.accelerationVector = (v.velocity - velocityBefore) / dt;
            v.acceleration = (magnitude(v.velocity) - magnitude(velocityBefore)) / dt;
        } else {
            v.velocity = along(in.heading, std::clamp(in.speed, 0.0, s.maxSpeed));
            v.accelerationVector = QPointF();
            v.acceleration = 0;
        }
        v.appliedTag = in.tag;
        // Returns early because the shared ending would move the vehicle a second time.
        return;
    }
    case DrivenInput::Kind::WorldVelocity: {
        QPointF wanted = in.velocity;
        const double size = magnitude(wanted);
        if (size > s.maxSpeed)
            wanted *= s.maxSpeed / size;
        // Towards a higher speed the change of velocity stays within the
        // acceleration limit; else within the deceleration limit, where the
        // speed cannot grow.
        const QPointF change = wanted - v.velocity;
        // The limit applies to the whole change vector, so turning at constant speed uses it up
        // too. From 10 m/s towards 20 straight ahead with a limit of 3 m/s² and dt 0.1 s, the
        // change of 10 is scaled to 0.3.
        const double most = (magnitude(wanted) > speed ? s.maxAcceleration : s.maxDeceleration) * dt;
        const double changeSize = magnitude(change);
        v.velocity += changeSize > most ? change * (most / changeSize) : change;
        speed = magnitude(v.velocity);
        // Near a stand the direction of the velocity means little, so the old heading is kept.
        if (speed > 0.1)
            heading = std::atan2(v.velocity.y(), v.velocity.x());
        v.spec.heading = heading;
        v.accelerationVector = (v.velocity - velocityBefore) / dt;
        v.acceleration = (speed - magnitude(velocityBefore)) / dt;
        v.spec.position += v.velocity * dt;
        v.appliedTag = in.tag;
        return;
    }
    case DrivenInput::Kind::BodyAcceleration: {
        const double longitudinal = std::clamp(in.longitudinal, -s.maxDeceleration, s.maxAcceleration);
        const double lateral = std::clamp(in.lateral, -MaximumLateralAcceleration, MaximumLateralAcceleration);
        speed = std::clamp(speed + longitudinal * dt, 0.0, s.maxSpeed);
        // Yaw rate is lateral acceleration over speed: 2 m/s² at 10 m/s turns 0.2 rad/s. The floor
        // of 0.5 keeps the quotient finite near a stand.
        heading += lateral / std::max(speed, 0.5) * dt;
        break;
    }
    }
    v.spec.heading = heading;
    v.velocity = along(heading, speed);
    v.accelerationVector = (v.velocity - velocityBefore) / dt;
    // Taken from the speed actually reached, so it reads 0 once the speed is held at a limit,
    // whatever the input asks.
    v.acceleration = (speed - magnitude(velocityBefore)) / dt;
    v.spec.position += v.velocity * dt;
    v.appliedTag = in.tag;
}

} // namespace TROVA_MODEL
