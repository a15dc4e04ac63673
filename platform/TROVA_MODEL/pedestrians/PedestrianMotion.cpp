#include "PedestrianModel.h"
#include "CompositionShares.h"
#include "PedestrianSupport.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace TROVA_MODEL {
namespace {

using namespace PedestrianSupport;

// A walker who steps over the end of a crosswalk this far beside it means
// to cross: it waits at the kerb like the others, and lines up.
constexpr double KerbReach = 2;
// A walker's velocity follows the one it wants within about this long.
constexpr double RelaxationSeconds = 0.5;
// A temporary target, a script's way point and a place in a queue count as
// reached this close.
constexpr double Reached = 0.3;
// A walker this near its next point and beyond it has passed it.
constexpr double PassedReach = 2;
// The head of a queue boards after standing at its place this long.
constexpr double BoardingSeconds = 2;
// Every this many steps a walker looks which region it is in.
constexpr int RegionSteps = 10;

// The distance from p to a polygon's boundary, negative inside it, and the
// boundary's nearest point.
double clearance(const QPolygonF &polygon, QPointF p, QPointF *nearest)
{
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i];
        const QPointF d = polygon[(i + 1) % polygon.size()] - a;
        const double length2 = dot(d, d);
        const double t = length2 > 0 ? std::clamp(dot(p - a, d) / length2, 0.0, 1.0) : 0;
        const QPointF on = a + t * d;
        const double distance = length(p - on);
        if (distance < best) {
            best = distance;
            *nearest = on;
        }
    }
    return polygon.containsPoint(p, Qt::OddEvenFill) ? -best : best;
}

} // namespace

void PedestrianModel::step(double time, const CrossingCheck &clear)
{
    mTime = time;
    buildGrid();
    mLeaving.clear();
    mStepping = true;
    for (int slot : mActive)
        move(slot, clear);
    serveQueues();
    mStepping = false;
    for (int slot : mLeaving)
        leave(slot);
    spawn(time);
    ++mSteps;
}

void PedestrianModel::move(int slot, const CrossingCheck &clear)
{
    const size_t s = size_t(slot);
    const QPointF here(mX[s], mY[s]);
    const QPointF velocity(mVx[s], mVy[s]);
    if ((mSteps + quint64(slot)) % RegionSteps == 0)
        mRegion[s] = regionAt(here);
    QPointF goal;
    QPointF wanted;
    if (target(slot, &goal)) {
        const QPointF towards = goal - here;
        const double distance = length(towards);
        double speed = mSpeed[s] * (mRegion[s] >= 0 ? mNetwork.regions[size_t(mRegion[s])].speedFactor : 1);
        const int on = mCrosswalk[s];
        if (on >= 0 && lampColour(on, dot(velocity, mNetwork.crosswalks[size_t(on)].axis) >= 0) == LampColour::Red)
            speed *= mNetwork.crosswalks[size_t(on)].redLightSpeedFactor;
        // Never past the target within a step.
        speed = std::min({speed, mSpeed[s] * MaxSpeedShare, distance * mStepsPerSecond});
        if (distance > 0)
            wanted = towards * (speed / distance);
    }
    QPointF change = (wanted - velocity) * std::min(1.0, mStepSeconds / RelaxationSeconds);
    const double most = MaxAcceleration * mStepSeconds;
    const double changeLength = length(change);
    if (changeLength > most)
        change *= most / changeLength;
    QPointF step = allowedStep(slot, (velocity + change) * mStepSeconds);
    mWaiting[s] = 0;
    const int entering = mCrosswalk[s] < 0 && !mNetwork.crosswalks.empty() ? crosswalkEntered(slot, step) : -1;
    if (entering >= 0 && !mayEnter(slot, entering, step, clear)) {
        // It waits at the kerb, free to line up beside it.
        const QPointF axis = mNetwork.crosswalks[size_t(entering)].axis;
        step = allowedStep(slot, step - dot(step, axis) * axis);
        mWaiting[s] = 1;
    } else if (mCrosswalk[s] >= 0) {
        const PedestrianNetwork::Crosswalk &on = mNetwork.crosswalks[size_t(mCrosswalk[s])];
        step = keptOn(on, here, allowedStep(slot, keptOn(on, here, step, mRadius[s])), mRadius[s]);
        if (!fits(slot, here + step, nullptr))
            step = QPointF();
    }
    const QPointF to = here + step;
    mAx[s] = (step.x() * mStepsPerSecond - mVx[s]) * mStepsPerSecond;
    mAy[s] = (step.y() * mStepsPerSecond - mVy[s]) * mStepsPerSecond;
    mVx[s] = step.x() * mStepsPerSecond;
    mVy[s] = step.y() * mStepsPerSecond;
    mX[s] = to.x();
    mY[s] = to.y();
    if (step != QPointF()) {
        mFacingX[s] = step.x();
        mFacingY[s] = step.y();
    }
    if (entering >= 0 && !mWaiting[s]) {
        mCrosswalk[s] = entering;
        ++mOccupancy[size_t(entering)];
    } else if (mCrosswalk[s] >= 0) {
        const PedestrianNetwork::Crosswalk &c = mNetwork.crosswalks[size_t(mCrosswalk[s])];
        const double along = dot(to - c.start, c.axis);
        if (along < 0 || along > c.length) {
            --mOccupancy[size_t(mCrosswalk[s])];
            mCrosswalk[s] = -1;
        }
    }
    arrive(slot);
}

// The crosswalk whose end a step crosses (from near enough to its side to
// mean it), or whose band it steps into; -1 for none.
int PedestrianModel::crosswalkEntered(int slot, QPointF step) const
{
    const QPointF here = position(slot);
    const QPointF to = here + step;
    for (int c = 0; c < int(mNetwork.crosswalks.size()); ++c) {
        const PedestrianNetwork::Crosswalk &crosswalk = mNetwork.crosswalks[size_t(c)];
        const double before = dot(here - crosswalk.start, crosswalk.axis);
        const double after = dot(to - crosswalk.start, crosswalk.axis);
        const double side = std::abs(dot(to - crosswalk.start, crosswalk.across));
        const bool overEnd = (before < 0 && after >= 0) || (before > crosswalk.length && after <= crosswalk.length);
        if ((overEnd && side <= crosswalk.halfWidth + KerbReach) || crosswalk.contains(to))
            return c;
    }
    return -1;
}

// On a crosswalk a walker keeps within its band: a step that would take it
// beyond the band's side goes along it.
QPointF PedestrianModel::keptOn(const PedestrianNetwork::Crosswalk &crosswalk, QPointF here, QPointF step,
                                double radius)
{
    const double limit = std::max(0.0, crosswalk.halfWidth - radius);
    const double side = dot(here + step - crosswalk.start, crosswalk.across);
    if (std::abs(side) <= limit)
        return step;
    return step - (side - std::copysign(limit, side)) * crosswalk.across;
}

// Slides along whatever is in the way; a walker that already stands too
// close to something may still move, just not closer.
QPointF PedestrianModel::allowedStep(int slot, QPointF step) const
{
    const QPointF here = position(slot);
    QPointF blocker;
    if (step == QPointF() || fits(slot, here + step, &blocker))
        return step;
    const QPointF normal = blocker / std::max(length(blocker), 1e-9);
    const QPointF slid = step - std::max(0.0, dot(step, normal)) * normal;
    if (fits(slot, here + slid, nullptr))
        return slid;
    if (fits(slot, here + slid / 2, nullptr))
        return slid / 2;
    return {};
}

bool PedestrianModel::fits(int slot, QPointF to, QPointF *blocker) const
{
    const size_t s = size_t(slot);
    const QPointF here(mX[s], mY[s]);
    const double radius = mRadius[s];
    const auto blocks = [&](int other) {
        if (other == slot || !mInUse[size_t(other)])
            return false;
        const double ox = mX[size_t(other)];
        const double oy = mY[size_t(other)];
        const double reach = radius + mRadius[size_t(other)];
        const double dx = to.x() - ox;
        const double dy = to.y() - oy;
        const double after = dx * dx + dy * dy;
        if (after >= reach * reach)
            return false;
        const double bx = here.x() - ox;
        const double by = here.y() - oy;
        if (after >= bx * bx + by * by)
            return false;
        if (blocker)
            *blocker = QPointF(-bx, -by);
        return true;
    };
    for (int other : mRecent) {
        if (blocks(other))
            return false;
    }
    int buckets[9];
    const int count = bucketsAround(to, buckets);
    for (int b = 0; b < count; ++b) {
        for (int k = mCellStart[size_t(buckets[b])]; k < mCellStart[size_t(buckets[b]) + 1]; ++k) {
            if (blocks(mCellSlots[size_t(k)]))
                return false;
        }
    }
    for (int index : mNetwork.obstacles) {
        const PedestrianNetwork::Region &obstacle = mNetwork.regions[size_t(index)];
        if (!obstacle.bounds.adjusted(-radius, -radius, radius, radius).contains(to))
            continue;
        QPointF nearest;
        const double after = clearance(obstacle.outline, to, &nearest);
        if (after >= radius)
            continue;
        QPointF before;
        if (after >= clearance(obstacle.outline, here, &before))
            continue;
        if (blocker)
            *blocker = nearest - to;
        return false;
    }
    return true;
}

// Only at green (or where no lamp stands), with every vehicle able to stop
// short of the crosswalk, and within its band.
bool PedestrianModel::mayEnter(int slot, int crosswalk, QPointF step, const CrossingCheck &clear) const
{
    const PedestrianNetwork::Crosswalk &c = mNetwork.crosswalks[size_t(crosswalk)];
    const LampColour lamp = lampColour(crosswalk, dot(step, c.axis) >= 0);
    if (lamp != LampColour::Green && lamp != LampColour::Off)
        return false;
    const double side = std::abs(dot(position(slot) + step - c.start, c.across));
    if (side > std::max(0.0, c.halfWidth - mRadius[size_t(slot)]))
        return false;
    for (int k = c.crossingBegin; k < c.crossingEnd; ++k) {
        if (!clear(mNetwork.crossings[size_t(mNetwork.crosswalkCrossings[size_t(k)])]))
            return false;
    }
    return true;
}

void PedestrianModel::arrive(int slot)
{
    const size_t s = size_t(slot);
    QPointF goal;
    if (mMode[s] != Mode::Walking || !target(slot, &goal))
        return;
    const double distance = length(goal - position(slot));
    if (mHasTemporary[s]) {
        if (distance <= Reached)
            mHasTemporary[s] = 0;
        return;
    }
    if (!mTrajectory[s].empty()) {
        if (distance > Reached)
            return;
        mTrajectory[s].erase(mTrajectory[s].begin());
        if (mTrajectory[s].empty())
            depart(slot);
        return;
    }
    const PedestrianNetwork::Path &path = mNetwork.paths[size_t(mPath[s])];
    if (distance > mNetwork.points[size_t(mNext[s])].radius && !passed(slot, path))
        return;
    if (turn(slot))
        return;
    // Towards a queue it joins the line from the point before the end on.
    if (++mNext[s] == path.pointEnd || (path.queue >= 0 && mNext[s] == path.pointEnd - 1))
        endOfWay(slot);
}

// On the new path the walker heads for the point after the one nearest to
// it.
bool PedestrianModel::turn(int slot)
{
    const size_t s = size_t(slot);
    if (size_t(mPath[s]) >= mNetwork.pathDecisions.size())
        return false;
    const QPointF at = mNetwork.points[size_t(mNext[s])].position;
    for (const PedestrianNetwork::Decision &decision : mNetwork.pathDecisions[size_t(mPath[s])]) {
        if (length(at - decision.position) > decision.radius)
            continue;
        const auto window = std::find_if(decision.choices.begin(), decision.choices.end(),
                                         [this](const PedestrianNetwork::Choice &c) { return mTime < c.endTime; });
        const PedestrianNetwork::Choice &choice = window == decision.choices.end() ? decision.choices.back() : *window;
        if (choice.paths.empty())
            return false;
        const int chosen = pickShare(choice.paths, choice.thresholds, mRandom.uniform());
        if (chosen == mPath[s])
            return false;
        const PedestrianNetwork::Path &path = mNetwork.paths[size_t(chosen)];
        int nearest = path.pointBegin;
        for (int k = path.pointBegin; k < path.pointEnd; ++k) {
            if (length(mNetwork.points[size_t(k)].position - position(slot))
                < length(mNetwork.points[size_t(nearest)].position - position(slot)))
                nearest = k;
        }
        mPath[s] = chosen;
        mNext[s] = std::min(nearest + 1, path.pointEnd - 1);
        return true;
    }
    return false;
}

// Whether a walker is past its next point, which others may keep it from
// reaching: near it, beyond the line across the way on from there (for
// the last point, across the way there).
bool PedestrianModel::passed(int slot, const PedestrianNetwork::Path &path) const
{
    const int next = mNext[size_t(slot)];
    const QPointF at = mNetwork.points[size_t(next)].position;
    const QPointF way = next + 1 < path.pointEnd ? mNetwork.points[size_t(next + 1)].position - at
                                                 : at - mNetwork.points[size_t(next - 1)].position;
    const QPointF offset = position(slot) - at;
    return dot(offset, way) > 0 && dot(offset, offset) <= PassedReach * PassedReach;
}

// Into the queue of the platform its path ends on, or out of the network.
void PedestrianModel::endOfWay(int slot)
{
    const PedestrianNetwork::Path &path = mNetwork.paths[size_t(mPath[size_t(slot)])];
    // Its next point stays one of the path's.
    mNext[size_t(slot)] = path.pointEnd - 1;
    if (path.queue >= 0)
        joinQueue(slot, path.queue);
    else
        depart(slot);
}

// The head of each queue boards once it has stood at its place long
// enough, and whoever a script lets pass boards at once.
void PedestrianModel::serveQueues()
{
    for (QueueState &queue : mQueues) {
        if (queue.members.empty())
            continue;
        const int head = queue.members.front();
        if (length(position(head) - queuePlace(int(&queue - mQueues.data()), 0)) <= Reached)
            queue.headWait += mStepSeconds;
        if (queue.headWait >= BoardingSeconds)
            mPassStatus[size_t(head)] = 2;
        for (int member : queue.members) {
            if (mPassStatus[size_t(member)] == 2
                && std::find(mLeaving.begin(), mLeaving.end(), member) == mLeaving.end())
                mLeaving.push_back(member);
        }
    }
}

} // namespace TROVA_MODEL
