#pragma once

#include "PedestrianNetwork.h"
#include "Random.h"
#include "SignalController.h"
#include "TrovaModelGlobal.h"

#include <QPointF>

#include <cmath>
#include <functional>
#include <vector>

namespace TROVA_MODEL {

// The pedestrians of a run (README.md gives their rules): flat arrays
// indexed by a slot, reused when a pedestrian leaves. Each step they set
// off from the starts of their paths, walk towards their next point at
// their desired speed, keep their radius from each other and from obstacle
// regions, wait at a crosswalk whose lamp does not show green or while a
// vehicle could not stop short of it, and queue at the boarding platform
// their path ends in. Not thread-safe: the simulation's thread steps it.
class TROVA_MODEL_EXPORT PedestrianModel
{
public:
    enum class Mode : quint8 {
        Walking,
        // Stands where it is until given somewhere to go.
        Stopped,
        // In a queue, at its place or on its way there.
        Queued,
    };

    // What the simulation tells of its vehicles: whether a crossing is clear
    // (no vehicle on it, none that could not stop short of it).
    using CrossingCheck = std::function<bool(const PedestrianNetwork::Crossing &crossing)>;
    // Told of every pedestrian as it enters (its slot) and as it leaves.
    using SlotListener = std::function<void(int slot)>;

    PedestrianModel(const PedestrianNetwork &network, const SignalController &controller, quint64 seed,
                    double stepSeconds);

    void setListeners(SlotListener entered, SlotListener left);

    // One step: arrivals, every pedestrian's move, the queues' boarding.
    // `time` is the simulation time at the start of the step.
    void step(double time, const CrossingCheck &clear);

    // Puts a pedestrian of that type (an index) at the start of that path
    // now; its slot, or -1 when someone stands there.
    int insert(int path, int type, double speed = 0);

    // How many pedestrians a crosswalk holds.
    int onCrosswalk(int crosswalk) const { return mOccupancy[size_t(crosswalk)]; }
    // The colour of a crosswalk's lamp for one direction; Off without a lamp.
    LampColour lampColour(int crosswalk, bool positive) const;

    // The slots in use, in slot order.
    const std::vector<int> &active() const { return mActive; }
    qint64 id(int slot) const { return mId[size_t(slot)]; }
    QPointF position(int slot) const { return {mX[size_t(slot)], mY[size_t(slot)]}; }
    QPointF velocity(int slot) const { return {mVx[size_t(slot)], mVy[size_t(slot)]}; }
    QPointF acceleration(int slot) const { return {mAx[size_t(slot)], mAy[size_t(slot)]}; }
    double radius(int slot) const { return mRadius[size_t(slot)]; }
    double desiredSpeed(int slot) const { return mSpeed[size_t(slot)]; }
    double weight(int slot) const { return mWeight[size_t(slot)]; }
    int type(int slot) const { return mType[size_t(slot)]; }
    Mode mode(int slot) const { return mMode[size_t(slot)]; }
    bool waiting(int slot) const { return mWaiting[size_t(slot)] != 0; }
    // The direction it faces, radians in the scene's frame.
    double heading(int slot) const { return std::atan2(mFacingY[size_t(slot)], mFacingX[size_t(slot)]); }
    int crosswalk(int slot) const { return mCrosswalk[size_t(slot)]; }
    int queue(int slot) const { return mMode[size_t(slot)] == Mode::Queued ? mQueue[size_t(slot)] : -1; }
    int queuePassStatus(int slot) const { return mPassStatus[size_t(slot)]; }
    // Where it walks to now, and whether it has anywhere to go.
    bool target(int slot, QPointF *target) const;
    // The region it was last seen in (an index), -1 for none.
    int region(int slot) const { return mRegion[size_t(slot)]; }
    // The region that holds a point: a crosswalk first, then the smallest.
    int regionAt(QPointF point) const;
    // The unit vector away from the nearest obstacle within 2 m; null for none.
    QPointF awayFromObstacles(QPointF point) const;

    // Changes a script asks for, on the simulation thread between steps.
    // Each is ignored for a slot that is not in use.
    void moveTo(int slot, QPointF position, QPointF goal);
    void setTemporaryTarget(int slot, QPointF target);
    void setTrajectory(int slot, const std::vector<QPointF> &points);
    void stop(int slot);
    void setQueuePassStatus(int slot, int status);
    // Into a queue (an index; -1: out of the one it is in).
    void joinQueue(int slot, int queue);
    // The line of a queue, head first; fewer than two points leave it.
    void setQueueLine(int queue, const std::vector<QPointF> &line);
    // Lets the head of a queue board sooner by that many seconds.
    void advanceQueue(int queue, double seconds);
    const std::vector<QPointF> &queueLine(int queue) const { return mQueues[size_t(queue)].line; }
    int queueLength(int queue) const { return int(mQueues[size_t(queue)].members.size()); }
    // Where the k-th of a queue stands.
    QPointF queuePlace(int queue, int k) const;
    static constexpr double QueueSpacing = 0.75;
    // The point that far along a line, on from its last segment beyond it.
    static QPointF pointAlong(const std::vector<QPointF> &line, double distance);

    qint64 entered() const { return mEntered; }
    qint64 left() const { return mLeft; }
    qint64 waitingToEnter() const { return mWaitingToEnter; }
    // How many buckets the neighbours' grid keeps: what a step costs beyond
    // its walkers.
    int gridBuckets() const { return int(mCellStart.size()) - 1; }
    int count() const { return int(mActive.size()); }
    const PedestrianNetwork &network() const { return mNetwork; }

private:
    // A pedestrian's body and pace, drawn as it arrives.
    struct Body
    {
        int type;
        double radius;
        double speed;
        double weight;
    };

    // Arrivals that found no room wait as a count; only the first is drawn.
    struct FlowState
    {
        qint64 arrived = 0;
        double nextArrival = 0;
        qint64 waiting = 0;
        bool drawn = false;
        Body first{};
    };

    struct QueueState
    {
        std::vector<QPointF> line;
        // Slots, head first.
        std::vector<int> members;
        // How long the head has stood at its place.
        double headWait = 0;
    };

    // Arrivals (PedestrianModel.cpp).
    void spawn(double time);
    double arrivalTime(const PedestrianNetwork::Flow &flow, qint64 index);
    Body drawBody(int type);
    int drawType(int composition);
    double normal(double mean, double deviation);
    // At the start of the path when there is room; its slot, or -1.
    int newPedestrian(int path, const Body &body);
    // Out of the network: at the end of the step within one, else at once.
    void depart(int slot);
    void leave(int slot);
    bool roomAt(QPointF point, double radius) const;
    void buildGrid();
    // The grid's buckets of the cells around a point's cell, each once; how
    // many of `buckets` that fills.
    int bucketsAround(QPointF point, int buckets[9]) const;
    int bucketOf(QPointF point) const;

    // Walking (PedestrianMotion.cpp).
    void move(int slot, const CrossingCheck &clear);
    // The step that keeps clear of others and of obstacles: the wanted one,
    // one that slides along what is in the way, half of that, or none.
    QPointF allowedStep(int slot, QPointF step) const;
    // Whether a walker may be at `to`: never closer than their radii to
    // another or than its radius to an obstacle, unless no closer than it is
    // already; else `blocker` points from it towards what is in the way.
    bool fits(int slot, QPointF to, QPointF *blocker) const;
    int crosswalkEntered(int slot, QPointF step) const;
    bool mayEnter(int slot, int crosswalk, QPointF step, const CrossingCheck &clear) const;
    static QPointF keptOn(const PedestrianNetwork::Crosswalk &crosswalk, QPointF here, QPointF step, double radius);
    void arrive(int slot);
    // Whether a decision point turned the walker onto another path.
    bool turn(int slot);
    bool passed(int slot, const PedestrianNetwork::Path &path) const;
    void endOfWay(int slot);
    void serveQueues();
    void leaveQueue(int slot);

    const PedestrianNetwork &mNetwork;
    const SignalController &mSignals;
    Random mRandom;
    // The time of the step under way (s from the run's start).
    double mTime = 0;
    double mStepSeconds;
    double mStepsPerSecond;
    SlotListener mOnEntered;
    SlotListener mOnLeft;
    qint64 mNextId = 1;
    qint64 mSteps = 0;
    bool mStepping = false;

    // By slot.
    std::vector<qint64> mId;
    std::vector<double> mX, mY, mVx, mVy, mAx, mAy;
    std::vector<double> mRadius, mSpeed, mWeight;
    std::vector<int> mType;
    std::vector<int> mPath;
    // The absolute index (into the network's points) of the next point.
    std::vector<int> mNext;
    // The way it last moved (any length): where it faces.
    std::vector<double> mFacingX, mFacingY;
    std::vector<Mode> mMode;
    std::vector<quint8> mWaiting;
    std::vector<int> mCrosswalk;
    std::vector<int> mQueue;
    std::vector<int> mPassStatus;
    std::vector<int> mRegion;
    std::vector<quint8> mHasTemporary;
    std::vector<QPointF> mTemporary;
    // A script's way, walked before (and instead of) the rest of its path.
    std::vector<std::vector<QPointF>> mTrajectory;
    std::vector<int> mFree;
    std::vector<int> mActive;
    std::vector<quint8> mInUse;
    // Slots placed since the grid was built, which it does not know yet.
    std::vector<int> mRecent;

    std::vector<FlowState> mFlows;
    std::vector<quint8> mWalkerStarted;
    std::vector<QueueState> mQueues;
    std::vector<int> mOccupancy;
    std::vector<int> mLeaving;

    // The grid that finds neighbours: square cells over the whole plane,
    // hashed into buckets as many as twice the walkers, the slots of each
    // bucket by a counting sort at the start of a step; so a step costs what
    // its walkers do, however large the regions. A cell is wider than two
    // radii and two steps, so that the cells around a point hold everyone
    // near it, however they moved since.
    double mCellsPerMetre = 1;
    quint64 mBucketMask = 0;
    std::vector<int> mCellStart;
    std::vector<int> mCellSlots;
    std::vector<int> mGridFill;
    // The bucket of each slot in use, as the grid was built.
    std::vector<int> mGridCell;

    qint64 mEntered = 0;
    qint64 mLeft = 0;
    qint64 mWaitingToEnter = 0;
};

} // namespace TROVA_MODEL
