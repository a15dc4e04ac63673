/*
 * Brings pedestrians into the run, takes them out, and answers where they stand, where they are
 * bound and who is near them. A pedestrian is a slot, one index into parallel arrays that grow
 * together and are reused through a free list. Each step rebuilds the hashed grid, moves the
 * walkers, removes those who left and only then calls spawn, so newcomers first walk in the next
 * step. The grid is a snapshot: whoever is placed after it was built is also listed in mRecent,
 * and a neighbour search has to read both. The script calls at the end change a slot's mode and
 * goal, which target turns into the point to walk to.
 */
#include "PedestrianModel.h"

#include "CompositionShares.h"
#include "PedestrianSupport.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace TROVA_MODEL {
namespace {

using namespace PedestrianSupport;

// Drawn sizes, paces and weights keep within this share of their mean.
constexpr double DrawnLow = 0.5;
// The constructor sizes the grid's cells from this same cap, so a body drawn larger than it could
// overlap someone outside the nine cells searched.
constexpr double DrawnHigh = 1.5;
// The grid keeps at least this many buckets.
constexpr size_t MinBuckets = 64;
// A cell's column or row beyond this is taken as this: far beyond any
// network, yet a whole number.
constexpr double FarthestCell = 1e15;
// After this many pedestrians placed between steps, the grid is built anew.
constexpr size_t MaxRecent = 32;

} // namespace

PedestrianModel::PedestrianModel(const PedestrianNetwork &network, const SignalController &controller, quint64 seed,
                                 double stepSeconds)
    : mNetwork(network)
    , mSignals(controller)
    // Pedestrians draw from a sequence of their own, so that they leave the
    // vehicles' draws as they are.
    , mRandom(seed ^ 0x5851f42d4c957f2dULL)
    , mStepSeconds(stepSeconds)
    , mStepsPerSecond(1 / stepSeconds)
    , mFlows(network.flows.size())
    , mWalkerStarted(network.walkers.size(), 0)
    , mQueues(network.queues.size())
    , mOccupancy(network.crosswalks.size(), 0)
{
    // Each flow's first arrival is drawn here, in flow order, so the order of the flows decides
    // which random numbers each one gets.
    for (size_t f = 0; f < mFlows.size(); ++f)
        mFlows[f].nextArrival = arrivalTime(network.flows[f], 0);
    for (size_t q = 0; q < mQueues.size(); ++q)
        mQueues[q].line = network.queues[q].line;
    double largest = 0;
    double fastest = 0;
    for (const PedestrianNetwork::Type &type : network.types) {
        largest = std::max(largest, type.radius * DrawnHigh);
        fastest = std::max(fastest, type.speed * DrawnHigh);
    }
    // A walker's own speed is used as given, never drawn, so it counts without the drawing margin.
    for (const PedestrianNetwork::Walker &walker : network.walkers)
        fastest = std::max(fastest, walker.speed);
    double hurry = 1;
    for (const PedestrianNetwork::Crosswalk &crosswalk : network.crosswalks)
        hurry = std::max(hurry, crosswalk.redLightSpeedFactor);
    double fastestRegion = 1;
    for (const PedestrianNetwork::Region &region : network.regions)
        fastestRegion = std::max(fastestRegion, region.speedFactor);
    // Two of the largest and how far two of the fastest may walk in a step.
    mCellsPerMetre = 1 / (2 * largest + 2 * fastest * MaxSpeedShare * hurry * fastestRegion * stepSeconds + 0.01);
    // Even with nobody in it the grid must exist, since roomAt indexes its arrays when someone is
    // inserted before the first step.
    buildGrid();
}

void PedestrianModel::setListeners(SlotListener entered, SlotListener left)
{
    mOnEntered = std::move(entered);
    mOnLeft = std::move(left);
}

// The i-th pedestrian of a flow of q an hour arrives at
// start + (i + u) * 3600 / q, as vehicles do.
double PedestrianModel::arrivalTime(const PedestrianNetwork::Flow &flow, qint64 index)
{
    // With 0.1 arrivals a second from time 0, index 2 and a draw of 0.5 give 25 s. A flow without
    // a rate never arrives.
    const double time = flow.perSecond > 0 ? flow.startTime + (double(index) + mRandom.uniform()) / flow.perSecond
                                           : std::numeric_limits<double>::infinity();
    // The end time itself is already too late. Infinity is never reached by the loop in spawn, so
    // it closes the flow for good.
    return time < flow.endTime ? time : std::numeric_limits<double>::infinity();
}

// Arrivals are first counted, then placed while there is room. Those left over stay in the count
// and try again at the next call, so a blocked start delays pedestrians but loses none.
void PedestrianModel::spawn(double time)
{
    mWaitingToEnter = 0;
    for (size_t f = 0; f < mFlows.size(); ++f) {
        const PedestrianNetwork::Flow &flow = mNetwork.flows[f];
        FlowState &state = mFlows[f];
        while (state.nextArrival <= time) {
            ++state.waiting;
            state.nextArrival = arrivalTime(flow, ++state.arrived);
        }
        while (state.waiting > 0) {
            // The first in line keeps its drawn body until it gets in. Drawing anew at each try
            // would favour small bodies, which find room sooner, and would use up random numbers.
            if (!state.drawn) {
                state.first = drawBody(drawType(flow.composition));
                state.drawn = true;
            }
            // All of a flow start at the same point, so once one finds no room the rest need not
            // try. One who has just entered blocks the next in the same way.
            if (newPedestrian(flow.path, state.first) < 0)
                break;
            --state.waiting;
            state.drawn = false;
        }
        mWaitingToEnter += state.waiting;
    }
    for (size_t w = 0; w < mWalkerStarted.size(); ++w) {
        const PedestrianNetwork::Walker &walker = mNetwork.walkers[w];
        if (mWalkerStarted[w] || walker.startTime > time)
            continue;
        // A walker is of type 0, and its body is drawn anew at every try until it gets in.
        Body body = drawBody(0);
        if (walker.speed > 0)
            body.speed = walker.speed;
        mWalkerStarted[w] = newPedestrian(walker.path, body) >= 0;
        mWaitingToEnter += mWalkerStarted[w] ? 0 : 1;
    }
}

int PedestrianModel::drawType(int composition)
{
    const PedestrianNetwork::Composition &mix = mNetwork.compositions[size_t(composition)];
    return pickShare(mix.types, mix.thresholds, mRandom.uniform());
}

// Box and Muller's transform of two uniform draws.
double PedestrianModel::normal(double mean, double deviation)
{
    // Turns a draw of 0 into 1, whose logarithm is 0, where the logarithm of 0 would be infinite.
    const double u = 1 - mRandom.uniform();
    const double v = mRandom.uniform();
    const double z = std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * v);
    // A mean of 1.4 keeps the result within 0.7 and 2.1. The mean must not be negative, or the
    // bounds would swap. Both draws are made even for a deviation of 0, so the sequence does not
    // depend on it.
    return std::clamp(mean + deviation * z, mean * DrawnLow, mean * DrawnHigh);
}

PedestrianModel::Body PedestrianModel::drawBody(int type)
{
    const PedestrianNetwork::Type &t = mNetwork.types[size_t(type)];
    const double radius = normal(t.radius, t.radiusDeviation);
    const double speed = normal(t.speed, t.speedDeviation);
    const double weight = normal(t.weight, t.weightDeviation);
    return {type, radius, speed, weight};
}

// A speed above 0 replaces the drawn one only after the whole body is drawn, so the random
// sequence moves on equally with or without it, and also when the start is taken.
int PedestrianModel::insert(int path, int type, double speed)
{
    Body body = drawBody(type);
    if (speed > 0)
        body.speed = speed;
    return newPedestrian(path, body);
}

// The path needs at least two points: the first is the place to stand, the second the first goal
// and the way it faces.
int PedestrianModel::newPedestrian(int path, const Body &body)
{
    const PedestrianNetwork::Path &p = mNetwork.paths[size_t(path)];
    const QPointF start = mNetwork.points[size_t(p.pointBegin)].position;
    if (!roomAt(start, body.radius))
        return -1;
    int slot = 0;
    // Without a free slot every per-slot array grows by one. An array added to the class has to be
    // extended here and reset below, or a reused slot would keep its former owner's value.
    if (mFree.empty()) {
        slot = int(mId.size());
        for (auto *values : {&mX, &mY, &mVx, &mVy, &mAx, &mAy, &mRadius, &mSpeed, &mWeight, &mFacingX, &mFacingY})
            values->push_back(0);
        for (auto *values : {&mType, &mPath, &mNext, &mCrosswalk, &mQueue, &mPassStatus, &mRegion})
            values->push_back(-1);
        for (auto *values : {&mWaiting, &mHasTemporary, &mInUse})
            values->push_back(0);
        mId.push_back(0);
        mMode.push_back(Mode::Walking);
        mTemporary.emplace_back();
        mTrajectory.emplace_back();
    } else {
        slot = mFree.back();
        mFree.pop_back();
    }
    const size_t s = size_t(slot);
    // Ids count up from 1 and are not reused, unlike slots; 0 marks a free slot.
    mId[s] = mNextId++;
    mX[s] = start.x();
    mY[s] = start.y();
    mVx[s] = mVy[s] = mAx[s] = mAy[s] = 0;
    const QPointF towards = mNetwork.points[size_t(p.pointBegin + 1)].position - start;
    mFacingX[s] = towards.x();
    mFacingY[s] = towards.y();
    mRadius[s] = body.radius;
    mSpeed[s] = body.speed;
    mWeight[s] = body.weight;
    mType[s] = body.type;
    mPath[s] = path;
    mNext[s] = p.pointBegin + 1;
    mMode[s] = Mode::Walking;
    mWaiting[s] = 0;
    mCrosswalk[s] = -1;
    mQueue[s] = -1;
    mPassStatus[s] = 0;
    mHasTemporary[s] = 0;
    mTrajectory[s].clear();
    mInUse[s] = 1;
    // Looked up at once, since move refreshes the region only every few steps and takes the
    // walking speed from it.
    mRegion[s] = regionAt(start);
    // Keeps the slots sorted, which the binary search in leave relies on.
    mActive.insert(std::lower_bound(mActive.begin(), mActive.end(), slot), slot);
    mRecent.push_back(slot);
    if (mRecent.size() > MaxRecent)
        buildGrid();
    ++mEntered;
    // Told last, when the slot is complete and can be read through the accessors.
    if (mOnEntered)
        mOnEntered(slot);
    return slot;
}

// The loops of a step run over mActive and the queues' members, which leave erases from; so within
// a step the slot is only noted, and leaves when the loops are done.
void PedestrianModel::depart(int slot)
{
    if (mStepping)
        mLeaving.push_back(slot);
    else
        leave(slot);
}

void PedestrianModel::leave(int slot)
{
    const size_t s = size_t(slot);
    if (mCrosswalk[s] >= 0)
        --mOccupancy[size_t(mCrosswalk[s])];
    // Must come before the slot is freed, or the queue would go on holding a slot that someone
    // else may get.
    if (mMode[s] == Mode::Queued)
        leaveQueue(slot);
    // The listener is called while the id and position still stand; the id is cleared just after.
    if (mOnLeft)
        mOnLeft(slot);
    mInUse[s] = 0;
    mId[s] = 0;
    mTrajectory[s].clear();
    mActive.erase(std::lower_bound(mActive.begin(), mActive.end(), slot));
    mRecent.erase(std::remove(mRecent.begin(), mRecent.end(), slot), mRecent.end());
    mFree.push_back(slot);
    ++mLeft;
}

namespace {

// A cell's column or row: clamped while still a double, so that the cast
// truncates a value that fits; NaN goes to cell 0.
qint64 cellIndex(double metres, double cellsPerMetre)
{
    const double cell = std::floor(metres * cellsPerMetre);
    return cell == cell ? qint64(std::clamp(cell, -FarthestCell, FarthestCell)) : 0;
}

// Far-apart cells may share a bucket. That only adds candidates, since those who search measure
// the real distance.
int bucketOfCell(qint64 column, qint64 row, quint64 mask)
{
    const quint64 hash = (quint64(column) * 0x9E3779B97F4A7C15ULL) ^ (quint64(row) * 0xC2B2AE3D27D4EB4FULL);
    return int((hash ^ (hash >> 29)) & mask);
}

} // namespace

// The bucket count is a power of two, so that a mask can pick the bucket: 40 walkers need 80,
// which gives 128 buckets and mask 127.
void PedestrianModel::buildGrid()
{
    size_t buckets = MinBuckets;
    while (buckets < 2 * mActive.size())
        buckets *= 2;
    mBucketMask = buckets - 1;
    mCellStart.assign(buckets + 1, 0);
    mCellSlots.resize(mActive.size());
    mGridCell.resize(mActive.size());
    for (size_t k = 0; k < mActive.size(); ++k) {
        const size_t s = size_t(mActive[k]);
        mGridCell[k] = bucketOf({mX[s], mY[s]});
        // Counted one place further on, so that the running sum turns counts into starts: buckets
        // of 2, 0 and 3 slots give 0, 2, 2, 5. The extra last entry is the end of the last bucket.
        ++mCellStart[size_t(mGridCell[k]) + 1];
    }
    for (size_t c = 1; c < mCellStart.size(); ++c)
        mCellStart[c] += mCellStart[c - 1];
    // A copy of the starts moves on as slots are filled in, while mCellStart stays as it is for
    // the searches.
    mGridFill.assign(mCellStart.begin(), mCellStart.end() - 1);
    for (size_t k = 0; k < mActive.size(); ++k)
        mCellSlots[size_t(mGridFill[size_t(mGridCell[k])]++)] = mActive[k];
    mRecent.clear();
}

int PedestrianModel::bucketOf(QPointF point) const
{
    return bucketOfCell(cellIndex(point.x(), mCellsPerMetre), cellIndex(point.y(), mCellsPerMetre), mBucketMask);
}

// In the order of the cells, row by row, as a walker meets them.
int PedestrianModel::bucketsAround(QPointF point, int buckets[9]) const
{
    const qint64 column = cellIndex(point.x(), mCellsPerMetre);
    const qint64 row = cellIndex(point.y(), mCellsPerMetre);
    int count = 0;
    for (qint64 r = row - 1; r <= row + 1; ++r) {
        for (qint64 c = column - 1; c <= column + 1; ++c) {
            const int bucket = bucketOfCell(c, r, mBucketMask);
            // Two of the nine cells may hash to the same bucket, which is then searched once.
            if (std::find(buckets, buckets + count, bucket) == buckets + count)
                buckets[count++] = bucket;
        }
    }
    return count;
}

// Nobody within their radius and the new one's: the grid's neighbours and
// those placed since it was built.
bool PedestrianModel::roomAt(QPointF point, double radius) const
{
    const auto clearOf = [&](int other) {
        const double dx = mX[size_t(other)] - point.x();
        const double dy = mY[size_t(other)] - point.y();
        const double reach = radius + mRadius[size_t(other)];
        return dx * dx + dy * dy >= reach * reach;
    };
    for (int other : mRecent) {
        if (!clearOf(other))
            return false;
    }
    int buckets[9];
    const int count = bucketsAround(point, buckets);
    for (int b = 0; b < count; ++b) {
        for (int k = mCellStart[size_t(buckets[b])]; k < mCellStart[size_t(buckets[b]) + 1]; ++k) {
            const int other = mCellSlots[size_t(k)];
            // The grid may still list a slot whose pedestrian has left since it was built.
            if (mInUse[size_t(other)] && !clearOf(other))
                return false;
        }
    }
    return true;
}

LampColour PedestrianModel::lampColour(int crosswalk, bool positive) const
{
    const PedestrianNetwork::Crosswalk &c = mNetwork.crosswalks[size_t(crosswalk)];
    const int phase = positive ? c.positivePhase : c.negativePhase;
    // A negative phase means no lamp for that direction, and mayEnter lets walkers pass at Off as
    // at green.
    return phase >= 0 ? mSignals.phaseColour(phase) : LampColour::Off;
}

bool PedestrianModel::target(int slot, QPointF *target) const
{
    const size_t s = size_t(slot);
    switch (mMode[s]) {
    case Mode::Stopped:
        return false;
    case Mode::Queued: {
        // The place follows from the position among the members, so when the head leaves, everyone
        // behind is sent one place forward.
        const std::vector<int> &members = mQueues[size_t(mQueue[s])].members;
        *target = queuePlace(mQueue[s], int(std::find(members.begin(), members.end(), slot) - members.begin()));
        return true;
    }
    case Mode::Walking:
        break;
    }
    // A temporary target goes before a script's trajectory, and that before the path, whose next
    // point is kept meanwhile.
    if (mHasTemporary[s])
        *target = mTemporary[s];
    else if (!mTrajectory[s].empty())
        *target = mTrajectory[s].front();
    else
        *target = mNetwork.points[size_t(mNext[s])].position;
    return true;
}

int PedestrianModel::regionAt(QPointF point) const
{
    for (const PedestrianNetwork::Crosswalk &crosswalk : mNetwork.crosswalks) {
        if (crosswalk.contains(point))
            return crosswalk.region;
    }
    int found = -1;
    double smallest = std::numeric_limits<double>::infinity();
    for (int r = 0; r < int(mNetwork.regions.size()); ++r) {
        const PedestrianNetwork::Region &region = mNetwork.regions[size_t(r)];
        // The area of the bounding box stands for the region's size; of equal ones the first wins.
        const double area = region.bounds.width() * region.bounds.height();
        if (region.crosswalk < 0 && area < smallest && region.bounds.contains(point)
            && region.outline.containsPoint(point, Qt::OddEvenFill)) {
            found = r;
            smallest = area;
        }
    }
    return found;
}

QPointF PedestrianModel::awayFromObstacles(QPointF point) const
{
    constexpr double Reach = 2;
    QPointF nearest;
    double best = Reach;
    for (int index : mNetwork.obstacles) {
        const QPolygonF &outline = mNetwork.regions[size_t(index)].outline;
        for (int i = 0; i < outline.size(); ++i) {
            const QLineF edge(outline[i], outline[(i + 1) % outline.size()]);
            const QPointF d = edge.p2() - edge.p1();
            const double length2 = dot(d, d);
            // The nearest point of the edge as a share of its length, held to its ends; an edge of
            // no length counts as its first point.
            const double t = length2 > 0 ? std::clamp(dot(point - edge.p1(), d) / length2, 0.0, 1.0) : 0;
            const QPointF on = edge.p1() + t * d;
            const double distance = QLineF(point, on).length();
            if (distance < best) {
                best = distance;
                nearest = on;
            }
        }
    }
    // On the outline itself there is no direction to give, and dividing by 0 must be avoided.
    if (best >= Reach || best <= 0)
        return {};
    return (point - nearest) / best;
}

QPointF PedestrianModel::queuePlace(int queue, int k) const
{
    return pointAlong(mQueues[size_t(queue)].line, k * QueueSpacing);
}

QPointF PedestrianModel::pointAlong(const std::vector<QPointF> &line, double distance)
{
    double left = distance;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const double length = QLineF(line[i], line[i + 1]).length();
        // Along (0,0), (2,0), (2,3) a distance of 2.25 uses up the first 2 m and gives (2,0.25).
        // The last segment takes any rest: 6 gives (2,4).
        if (left <= length || i + 2 == line.size())
            return length > 0 ? line[i] + (line[i + 1] - line[i]) * (left / length) : line[i];
        left -= length;
    }
    return line.empty() ? QPointF() : line.front();
}

// Nothing changes when there is no room. The crosswalk count moves with the walker, without asking
// lamp or vehicles. The goal becomes a one-point trajectory, so the walker leaves the network on
// reaching it.
void PedestrianModel::moveTo(int slot, QPointF position, QPointF goal)
{
    if (size_t(slot) >= mInUse.size() || !mInUse[size_t(slot)] || !roomAt(position, mRadius[size_t(slot)]))
        return;
    const size_t s = size_t(slot);
    mX[s] = position.x();
    mY[s] = position.y();
    mVx[s] = mVy[s] = 0;
    if (mCrosswalk[s] >= 0)
        --mOccupancy[size_t(mCrosswalk[s])];
    mCrosswalk[s] = -1;
    for (int c = 0; c < int(mNetwork.crosswalks.size()) && mCrosswalk[s] < 0; ++c) {
        if (mNetwork.crosswalks[size_t(c)].contains(position)) {
            mCrosswalk[s] = c;
            ++mOccupancy[size_t(c)];
        }
    }
    // The grid still has it in its old cell; this list lets others find it at the new place.
    mRecent.push_back(slot);
    setTrajectory(slot, {goal});
}

// Only a detour: the trajectory or path is kept and goes on once the target is reached.
void PedestrianModel::setTemporaryTarget(int slot, QPointF target)
{
    if (size_t(slot) >= mInUse.size() || !mInUse[size_t(slot)])
        return;
    if (mMode[size_t(slot)] == Mode::Queued)
        leaveQueue(slot);
    mMode[size_t(slot)] = Mode::Walking;
    mHasTemporary[size_t(slot)] = 1;
    mTemporary[size_t(slot)] = target;
}

// Replaces a temporary target as well. The walker does not return to its path: it leaves after the
// last point.
void PedestrianModel::setTrajectory(int slot, const std::vector<QPointF> &points)
{
    if (size_t(slot) >= mInUse.size() || !mInUse[size_t(slot)] || points.empty())
        return;
    if (mMode[size_t(slot)] == Mode::Queued)
        leaveQueue(slot);
    mMode[size_t(slot)] = Mode::Walking;
    mHasTemporary[size_t(slot)] = 0;
    mTrajectory[size_t(slot)] = points;
}

void PedestrianModel::stop(int slot)
{
    if (size_t(slot) >= mInUse.size() || !mInUse[size_t(slot)])
        return;
    if (mMode[size_t(slot)] == Mode::Queued)
        leaveQueue(slot);
    mMode[size_t(slot)] = Mode::Stopped;
    mVx[size_t(slot)] = mVy[size_t(slot)] = 0;
}

// Status 2 lets a queue's member board in the next step, wherever it stands in the line. Joining a
// queue sets it back to 1.
void PedestrianModel::setQueuePassStatus(int slot, int status)
{
    if (size_t(slot) < mInUse.size() && mInUse[size_t(slot)])
        mPassStatus[size_t(slot)] = status;
}

void PedestrianModel::joinQueue(int slot, int queue)
{
    if (size_t(slot) >= mInUse.size() || !mInUse[size_t(slot)] || queue >= int(mQueues.size()))
        return;
    // Leaving first keeps a slot in one queue at most; joining its own queue again puts it at the
    // end.
    const bool queued = mMode[size_t(slot)] == Mode::Queued;
    if (queued)
        leaveQueue(slot);
    // Out of its queue, it is at the end of its way: it leaves.
    if (queue < 0) {
        if (queued)
            depart(slot);
        return;
    }
    mQueues[size_t(queue)].members.push_back(slot);
    mQueue[size_t(slot)] = queue;
    mMode[size_t(slot)] = Mode::Queued;
    mPassStatus[size_t(slot)] = 1;
}

void PedestrianModel::leaveQueue(int slot)
{
    QueueState &queue = mQueues[size_t(mQueue[size_t(slot)])];
    const auto at = std::find(queue.members.begin(), queue.members.end(), slot);
    // The time stood belongs to the head, so the next one starts from 0; others leaving do not
    // disturb it.
    if (at == queue.members.begin())
        queue.headWait = 0;
    queue.members.erase(at);
    mMode[size_t(slot)] = Mode::Walking;
    mQueue[size_t(slot)] = -1;
}

void PedestrianModel::setQueueLine(int queue, const std::vector<QPointF> &line)
{
    if (queue >= 0 && queue < int(mQueues.size()) && line.size() >= 2)
        mQueues[size_t(queue)].line = line;
}

// Adds to the time the head has stood, which serveQueues compares with the boarding time.
void PedestrianModel::advanceQueue(int queue, double seconds)
{
    if (queue >= 0 && queue < int(mQueues.size()) && std::isfinite(seconds) && seconds > 0)
        mQueues[size_t(queue)].headWait += seconds;
}

} // namespace TROVA_MODEL
