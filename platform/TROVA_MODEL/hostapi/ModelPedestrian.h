#pragma once

#include "PublishedValue.h"
#include "TrovaModelGlobal.h"

#include <IPedestrian.h>
#include <atomic>

namespace TROVA_MODEL {

class PedestrianObjects;

// One pedestrian as the last completed step left it: written by the
// simulation thread at the end of each step, read together under the run's
// sequence. Metres, m/s and m/s² in the scene's frame; indices are the
// pedestrian network's.
struct PedestrianStep
{
    PublishedValue<double> x, y, vx, vy, ax, ay;
    PublishedValue<double> heading;
    PublishedValue<double> radius;
    PublishedValue<double> desiredSpeed;
    PublishedValue<double> weight;
    // How far it has to its target (0 without one).
    PublishedValue<double> targetDistance;
    PublishedValue<int> region{-1};
    PublishedValue<int> queue{-1};
    PublishedValue<int> passStatus;
};

// A pedestrian of a run as the host API's IPedestrian: a light handle to
// its slot in the simulation's arrays, made when it sets off and retired
// when it leaves (PedestrianInterfaces). What it answers comes from the
// last completed step; what a script asks of it (moveTo, setTempTargetPos,
// setPedestrianTrajectory, stop, its queue) acts at once on the simulation
// thread and at the start of the next step from other threads. Positions
// in metres in the scene's frame; angles in degrees clockwise from north.
class TROVA_MODEL_EXPORT ModelPedestrian : public IPedestrian
{
public:
    ModelPedestrian(PedestrianObjects &owner, int slot, qint64 id, qint64 typeId, int typeIndex);

    int slot() const { return mSlot; }
    bool gone() const { return mGone; }
    void markGone() { mGone = true; }
    PedestrianStep &step() { return mStep; }
    PedestrianObjects &owner() const { return mOwner; }

    long getId() override;
    qreal getRadius() override;
    qreal getWeight() override;
    // The colour it is drawn in, by its type.
    QString getColor() override;
    QPointF getPos() override;
    qreal getAngle() override;
    QVector2D getDirection() override;
    // Its region's.
    qreal getElevation() override;
    QVector2D getSpeed() override;
    qreal getDesiredSpeed() override;
    qreal getMaxSpeed() override;
    QVector2D getAcce() override;
    qreal getMaxAcce() override;
    // Roll and pitch 0, yaw its angle; the yaw's rate in degrees a second.
    QVector3D getEuler() override;
    QVector3D getSpeedEuler() override;
    // Away from the nearest obstacle region within 2 m; null for none.
    QVector2D getWallFDirection() override;
    IPedestrianRegion *getRegion() override;
    long getPedestrianTypeId() override;
    // Walks the path's points (its first subpath's) instead of the rest of
    // its way, then leaves.
    void setPedestrianTrajectory(const QPainterPath &path) override;
    // Steps over to `pos` when there is room there, walks to `goalPoint`,
    // then leaves.
    void moveTo(const QPointF &pos, const QPointF &goalPoint) override;
    // Walks there first, then on its way.
    void setTempTargetPos(const QPointF &pos) override;
    qreal getTargetDist() override;
    // 0 in no queue, 1 waiting in one, 2 let through: it boards at once.
    int getQueuePassStatus() override;
    void setQueuePassStatus(int status) override;
    // The run's queue it stands in, or the queue a script gave it.
    IPedestrianQueue *getCurQueue() override;
    // Into a queue of the run (null: out of its queue, and on its way); a
    // queue of a script's is only kept and answered.
    void setCurQueue(IPedestrianQueue *queue) override;
    // Stands still until given somewhere to go.
    void stop() override;

private:
    // Asks the run for a change of this pedestrian, dropped if it has left
    // by then.
    template<typename Change>
    void change(Change change);
    double angleDegrees() const;

    PedestrianObjects &mOwner;
    int mSlot;
    qint64 mId;
    qint64 mTypeId;
    int mTypeIndex;
    std::atomic<bool> mGone{false};
    std::atomic<IPedestrianQueue *> mScriptQueue{nullptr};
    PedestrianStep mStep;
};

} // namespace TROVA_MODEL
