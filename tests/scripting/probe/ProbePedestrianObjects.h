/*
 * Declares plain C++ implementations of the region, queue and pedestrian interfaces, so calls
 * through those interfaces can be observed without a simulation. A Pedestrian is built from an id
 * and pointers to a region and a queue, which may be the Region and Queue declared here. State set
 * on one object is held in that object's own fields, while the call log is shared by all of them.
 */
#pragma once

#include <QStringList>

#include <IObstacleRegion.h>
#include <IPassengerRegion.h>
#include <IPedestrian.h>
#include <IPedestrianQueue.h>
#include <IPedestrianRegion.h>

// The probe's own host objects of the pedestrian interfaces, which the
// module does not bind: each keeps what it was given and writes every call
// it receives, with its arguments, into one log ("getPosition(2)").
namespace ProbePedestrianObjects {

// Returned as a mutable reference, so a caller can empty the log as well as read it.
QStringList &callLog();

// One object stands behind three polymorphic bases, whose subobjects have different addresses.
// Convert between them with the compiler's own casts; a detour through void * must come back as
// the same type it left as.
class Region
    : public IPedestrianRegion
    , public IObstacleRegion
    , public IPassengerRegion
{
public:
    explicit Region(long id);

    long getId() override;
    QString getName() override;
    void setName(const QString &name) override;
    QColor getRegionColor() override;
    void setRegionColor(const QColor &color) override;
    // Default arguments follow the static type of the call: through an IPedestrianRegion pointer
    // the interface's default unit applies, not the one written here.
    QPointF getPosition(UnitOfMeasure unit = UnitOfMeasure::Default) override;
    void setPosition(const QPointF &scenePos, UnitOfMeasure unit = UnitOfMeasure::Default) override;
    int getGType() override;
    bool isEvaluationRegion() override;
    void setEvaluationRegion(bool b) override;
    qreal getExpectSpeedFactor() override;
    void setExpectSpeedFactor(qreal val) override;
    qreal getElevation() override;
    void setElevation(qreal elevation) override;
    QPolygonF getPolygon(bool sceneCoords = false) override;
    long getLayerId() override;
    void setLayerId(long id) override;
    bool isObstacle() override;
    void setObstacle(bool b) override;
    bool isBoardingArea() override;
    void setIsBoardingArea(bool b) override;
    bool isAlightingArea() override;
    void setIsAlightingArea(bool b) override;

private:
    // Has no initialiser, so the constructor must set it before getId() may read it.
    long mId;
    QString mName;
    QColor mColor;
    QPointF mPosition;
    bool mEvaluation = false;
    qreal mSpeedFactor = 1;
    qreal mElevation = 0;
    long mLayerId = 1;
    // Three separate flags rather than one kind, so the state can describe an area for boarding
    // and alighting at once.
    bool mObstacle = false;
    bool mBoarding = false;
    bool mAlighting = false;
};

class Queue : public IPedestrianQueue
{
public:
    void moveQueue(qreal stepSecondTime) override;
    void addPedestrian(IPedestrian *pedestrian) override;
    QPointF getEnqueuePos() override;
    QPointF getStartPos() override;
    QPointF getEndPos() override;
    QPointF getMiddlePos() override;
    void setQueuePath(const QPainterPath &path) override;

private:
    // Empty until a path is set, and the position getters can be called before that.
    QPainterPath mPath;
};

class Pedestrian : public IPedestrian
{
public:
    // Neither pointer is owned: the class keeps raw pointers and declares no destructor to delete
    // them. The region and the queue must outlive any use made of them through this object.
    Pedestrian(long id, IPedestrianRegion *region, IPedestrianQueue *queue);

    long getId() override;
    qreal getRadius() override;
    qreal getWeight() override;
    QString getColor() override;
    QPointF getPos() override;
    qreal getAngle() override;
    QVector2D getDirection() override;
    qreal getElevation() override;
    QVector2D getSpeed() override;
    qreal getDesiredSpeed() override;
    qreal getMaxSpeed() override;
    QVector2D getAcce() override;
    qreal getMaxAcce() override;
    QVector3D getEuler() override;
    QVector3D getSpeedEuler() override;
    QVector2D getWallFDirection() override;
    IPedestrianRegion *getRegion() override;
    long getPedestrianTypeId() override;
    void setPedestrianTrajectory(const QPainterPath &path) override;
    void moveTo(const QPointF &pos, const QPointF &goalPoint) override;
    void setTempTargetPos(const QPointF &pos) override;
    qreal getTargetDist() override;
    int getQueuePassStatus() override;
    void setQueuePassStatus(int status) override;
    IPedestrianQueue *getCurQueue() override;
    void setCurQueue(IPedestrianQueue *queue) override;
    void stop() override;

private:
    long mId;
    IPedestrianRegion *mRegion;
    IPedestrianQueue *mQueue;
    // Non-zero and with x different from y, so this start value can be told from a default QPointF
    // and from one with its coordinates swapped.
    QPointF mPos{1.5, 2.5};
    QPointF mTarget;
    int mQueuePassStatus = 0;
};

} // namespace ProbePedestrianObjects
