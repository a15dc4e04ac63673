/*
 * Answers for one pedestrian out of the values its last step published in mStep, and turns what a
 * script asks into changes of the PedestrianModel. Getters that need two values of the same step
 * read them through readStep, and getters of a single value read it directly. Setters go through
 * change(), which hands the owner a small function to run against the model, so a getter shows the
 * effect only once a later step has been published. The exception is a queue of a script's own,
 * which is kept here in mScriptQueue and never reaches the model.
 */
#include "ModelPedestrian.h"

#include "PedestrianObjects.h"
#include "PedestrianModel.h"
#include "PedestrianSupport.h"
#include "PublishedRun.h"

#include <QtMath>

#include <cmath>

namespace TROVA_MODEL {
namespace {

using namespace PedestrianSupport;

// The colours pedestrians are drawn in, by their type.
const char *const TypeColours[] = {"#ff8a3d", "#3dc1ff", "#b86bff", "#5bd16b", "#ff5c8a", "#f4d03f"};

// The points of a path's first subpath, curves flattened.
std::vector<QPointF> pointsOf(const QPainterPath &path)
{
    // Further subpaths are dropped, and a path without any gives an empty list rather than an
    // error.
    const QList<QPolygonF> subpaths = path.toSubpathPolygons();
    return subpaths.isEmpty() ? std::vector<QPointF>()
                              : std::vector<QPointF>(subpaths.first().cbegin(), subpaths.first().cend());
}

} // namespace

ModelPedestrian::ModelPedestrian(PedestrianObjects &owner, int slot, qint64 id, qint64 typeId, int typeIndex)
    : mOwner(owner)
    , mSlot(slot)
    , mId(id)
    , mTypeId(typeId)
    , mTypeIndex(typeIndex)
{
}

// The function handed over holds copies of the slot and id instead of this handle, because it may
// run later. The id is compared again at that moment: if the slot no longer holds this pedestrian,
// the change is dropped instead of reaching whoever has the slot now.
template<typename Change>
void ModelPedestrian::change(Change change)
{
    PedestrianModel *model = &mOwner.model();
    const int slot = mSlot;
    const qint64 id = mId;
    mOwner.change([model, slot, id, change] {
        if (model->id(slot) == id)
            change(*model, slot);
    });
}

long ModelPedestrian::getId()
{
    return long(mId);
}

qreal ModelPedestrian::getRadius()
{
    return mStep.radius.get();
}

qreal ModelPedestrian::getWeight()
{
    return mStep.weight.get();
}

QString ModelPedestrian::getColor()
{
    // The remainder keeps the index inside the table, so with six colours type index 7 shares the
    // colour of index 1.
    return QLatin1String(TypeColours[size_t(mTypeIndex) % std::size(TypeColours)]);
}

QPointF ModelPedestrian::getPos()
{
    return mOwner.run().readStep([this] { return QPointF(mStep.x.get(), mStep.y.get()); });
}

double ModelPedestrian::angleDegrees() const
{
    // The heading is counted from the x axis and the angle from north, hence the 90: heading 0
    // gives 90, and heading pi gives 270. One turn at most is added or taken off, so a heading of
    // -pi gives -90 and then 270.
    const double degrees = 90 + qRadiansToDegrees(mStep.heading.get());
    return degrees >= 360 ? degrees - 360 : degrees < 0 ? degrees + 360 : degrees;
}

qreal ModelPedestrian::getAngle()
{
    return angleDegrees();
}

QVector2D ModelPedestrian::getDirection()
{
    const double heading = mStep.heading.get();
    return QVector2D(float(std::cos(heading)), float(std::sin(heading)));
}

qreal ModelPedestrian::getElevation()
{
    // Read once, so the index tested is the one used. A pedestrian in no region (-1) is at
    // elevation 0.
    const int region = mStep.region.get();
    return region >= 0 ? mOwner.model().network().regions[size_t(region)].elevation : 0;
}

QVector2D ModelPedestrian::getSpeed()
{
    return mOwner.run().readStep([this] { return QVector2D(float(mStep.vx.get()), float(mStep.vy.get())); });
}

qreal ModelPedestrian::getDesiredSpeed()
{
    return mStep.desiredSpeed.get();
}

qreal ModelPedestrian::getMaxSpeed()
{
    return mStep.desiredSpeed.get() * MaxSpeedShare;
}

QVector2D ModelPedestrian::getAcce()
{
    return mOwner.run().readStep([this] { return QVector2D(float(mStep.ax.get()), float(mStep.ay.get())); });
}

qreal ModelPedestrian::getMaxAcce()
{
    return MaxAcceleration;
}

QVector3D ModelPedestrian::getEuler()
{
    return QVector3D(0, 0, float(angleDegrees()));
}

// Its heading turns at (v x a) / |v|² radians a second; clockwise on
// screen, as the angle counts.
QVector3D ModelPedestrian::getSpeedEuler()
{
    return mOwner.run().readStep([this] {
        const double vx = mStep.vx.get();
        const double vy = mStep.vy.get();
        const double speed2 = vx * vx + vy * vy;
        // With v = (1, 0) and a = (0, 0.5) this is 0.5 rad/s, about 28.6 degrees a second. Below 1
        // mm/s the division would blow up, so the rate is 0.
        const double turn = speed2 > 1e-6 ? (vx * mStep.ay.get() - vy * mStep.ax.get()) / speed2 : 0;
        return QVector3D(0, 0, float(qRadiansToDegrees(turn)));
    });
}

QVector2D ModelPedestrian::getWallFDirection()
{
    return QVector2D(mOwner.model().awayFromObstacles(getPos()));
}

IPedestrianRegion *ModelPedestrian::getRegion()
{
    return mOwner.region(mStep.region.get());
}

long ModelPedestrian::getPedestrianTypeId()
{
    return long(mTypeId);
}

void ModelPedestrian::setPedestrianTrajectory(const QPainterPath &path)
{
    // The path is flattened here, on the caller's thread, and the change carries its own copy of
    // the points.
    change([points = pointsOf(path)](PedestrianModel &model, int slot) { model.setTrajectory(slot, points); });
}

void ModelPedestrian::moveTo(const QPointF &pos, const QPointF &goalPoint)
{
    change([pos, goalPoint](PedestrianModel &model, int slot) { model.moveTo(slot, pos, goalPoint); });
}

void ModelPedestrian::setTempTargetPos(const QPointF &pos)
{
    change([pos](PedestrianModel &model, int slot) { model.setTemporaryTarget(slot, pos); });
}

qreal ModelPedestrian::getTargetDist()
{
    return mStep.targetDistance.get();
}

int ModelPedestrian::getQueuePassStatus()
{
    return mStep.passStatus.get();
}

void ModelPedestrian::setQueuePassStatus(int status)
{
    change([status](PedestrianModel &model, int slot) { model.setQueuePassStatus(slot, status); });
}

IPedestrianQueue *ModelPedestrian::getCurQueue()
{
    // A queue a script gave hides the run's own until setCurQueue clears it.
    if (IPedestrianQueue *given = mScriptQueue.load())
        return given;
    return mOwner.queueObject(mStep.queue.get());
}

void ModelPedestrian::setCurQueue(IPedestrianQueue *queue)
{
    // Three cases: null becomes -1 and takes the pedestrian out of its queue, a queue of the run
    // becomes its index, and a queue the owner does not know is only remembered, with the model
    // left as it is.
    const int index = queue ? mOwner.queueIndex(queue) : -1;
    if (queue && index < 0) {
        mScriptQueue = queue;
        return;
    }
    // Cleared before the change is asked for, so getCurQueue goes back to the queue of the last
    // step.
    mScriptQueue = nullptr;
    change([index](PedestrianModel &model, int slot) { model.joinQueue(slot, index); });
}

void ModelPedestrian::stop()
{
    change([](PedestrianModel &model, int slot) { model.stop(slot); });
}

} // namespace TROVA_MODEL
