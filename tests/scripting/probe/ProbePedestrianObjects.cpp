/*
 * Implements the pedestrian interfaces with simple objects whose answers are predictable: some
 * values are stored by setters, others are constants. Selected methods also append a line of text
 * to one shared log, written before the state changes, so a test can check which calls arrived, in
 * what order and with which arguments. Region, Queue and Pedestrian refer to each other by
 * interface pointers alone, so a partner may be implemented elsewhere, for instance in Python.
 */
#include "ProbePedestrianObjects.h"

#include <NetItemType.h>

namespace ProbePedestrianObjects {
namespace {

// Gives a point the form used in the log, so (1.5, 2) reads "(1.5, 2)".
QString text(const QPointF &point)
{
    return QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y());
}

QString text(bool flag)
{
    return QLatin1String(flag ? "true" : "false");
}

// Appends on whichever thread made the call. The log has no lock, so logged calls must not
// overlap.
void called(const QString &call)
{
    callLog().append(call);
}

} // namespace

// Created on first use and shared by all objects. It has entries only from methods that use
// called(): getId() of a region is logged, while getName() and setElevation() leave no trace.
QStringList &callLog()
{
    static QStringList log;
    return log;
}

// The name is derived from the id, so id 7 starts as "region 7" until setName() replaces it.
Region::Region(long id)
    : mId(id)
    , mName(QStringLiteral("region %1").arg(id))
    , mColor(Qt::green)
{
}

long Region::getId()
{
    called(QStringLiteral("getId()"));
    return mId;
}

QString Region::getName()
{
    return mName;
}

void Region::setName(const QString &name)
{
    called(QStringLiteral("setName(%1)").arg(name));
    mName = name;
}

QColor Region::getRegionColor()
{
    return mColor;
}

void Region::setRegionColor(const QColor &color)
{
    mColor = color;
}

// The position is stored in the non-pixel unit, with 10 pixels to one of it. A stored (5, 3) is
// returned as (50, 30) for Pixel and as (5, 3) for any other unit.
QPointF Region::getPosition(UnitOfMeasure unit)
{
    called(QStringLiteral("getPosition(%1)").arg(int(unit)));
    return unit == Pixel ? mPosition * 10 : mPosition;
}

void Region::setPosition(const QPointF &scenePos, UnitOfMeasure unit)
{
    called(QStringLiteral("setPosition(%1, %2)").arg(text(scenePos)).arg(int(unit)));
    // The inverse of getPosition(): (50, 30) in Pixel is stored as (5, 3). Both factors have to
    // change together or a round trip would no longer match.
    mPosition = unit == Pixel ? scenePos / 10 : scenePos;
}

int Region::getGType()
{
    return NetItemType::GPolygonPedestrianAreaType;
}

bool Region::isEvaluationRegion()
{
    return mEvaluation;
}

void Region::setEvaluationRegion(bool b)
{
    called(QStringLiteral("setEvaluationRegion(%1)").arg(text(b)));
    mEvaluation = b;
}

qreal Region::getExpectSpeedFactor()
{
    return mSpeedFactor;
}

void Region::setExpectSpeedFactor(qreal val)
{
    mSpeedFactor = val;
}

qreal Region::getElevation()
{
    return mElevation;
}

void Region::setElevation(qreal elevation)
{
    mElevation = elevation;
}

// A fixed triangle with sides of 4 and 3 along the axes. In scene coordinates it is shifted by the
// stored position, not the pixel one: at (5, 3) the corners are (5, 3), (9, 3) and (9, 6).
QPolygonF Region::getPolygon(bool sceneCoords)
{
    called(QStringLiteral("getPolygon(%1)").arg(text(sceneCoords)));
    const QPolygonF local({QPointF(0, 0), QPointF(4, 0), QPointF(4, 3)});
    return sceneCoords ? local.translated(mPosition) : local;
}

long Region::getLayerId()
{
    return mLayerId;
}

void Region::setLayerId(long id)
{
    mLayerId = id;
}

bool Region::isObstacle()
{
    return mObstacle;
}

void Region::setObstacle(bool b)
{
    mObstacle = b;
}

bool Region::isBoardingArea()
{
    return mBoarding;
}

void Region::setIsBoardingArea(bool b)
{
    mBoarding = b;
}

bool Region::isAlightingArea()
{
    return mAlighting;
}

void Region::setIsAlightingArea(bool b)
{
    mAlighting = b;
}

// Records the step and nothing else; the path and its positions stay as they were.
void Queue::moveQueue(qreal stepSecondTime)
{
    called(QStringLiteral("moveQueue(%1)").arg(stepSecondTime));
}

void Queue::addPedestrian(IPedestrian *pedestrian)
{
    // The pedestrian is not kept. getId() is a virtual call that runs before the line is appended;
    // the probe's own Pedestrian doesn't log it, so one entry results.
    called(pedestrian ? QStringLiteral("addPedestrian(%1)").arg(pedestrian->getId())
                      : QStringLiteral("addPedestrian(null)"));
}

// The end of the last path element, or (0, 0) while no path is set.
QPointF Queue::getEnqueuePos()
{
    return mPath.currentPosition();
}

QPointF Queue::getStartPos()
{
    return mPath.pointAtPercent(0);
}

QPointF Queue::getEndPos()
{
    return mPath.pointAtPercent(1);
}

// Halfway by length, not by point count: for (0, 0), (4, 0), (4, 3) the length is 7, so the middle
// is at 3.5, which is (3.5, 0).
QPointF Queue::getMiddlePos()
{
    return mPath.pointAtPercent(0.5);
}

void Queue::setQueuePath(const QPainterPath &path)
{
    // The count includes the opening moveTo, so a path through three distinct points logs "3
    // elements".
    called(QStringLiteral("setQueuePath(%1 elements)").arg(path.elementCount()));
    mPath = path;
}

// Neither pointer is owned, and null is accepted for both. Construction doesn't announce the
// pedestrian to the queue.
Pedestrian::Pedestrian(long id, IPedestrianRegion *region, IPedestrianQueue *queue)
    : mId(id)
    , mRegion(region)
    , mQueue(queue)
{
}

long Pedestrian::getId()
{
    return mId;
}

// This getter and several below return constants, so no setter or moveTo() affects them.
qreal Pedestrian::getRadius()
{
    return 0.25;
}

qreal Pedestrian::getWeight()
{
    return 70;
}

QString Pedestrian::getColor()
{
    return QStringLiteral("#336699");
}

QPointF Pedestrian::getPos()
{
    return mPos;
}

qreal Pedestrian::getAngle()
{
    return 90;
}

QVector2D Pedestrian::getDirection()
{
    return {1, 0};
}

qreal Pedestrian::getElevation()
{
    return 0;
}

QVector2D Pedestrian::getSpeed()
{
    return {1.25, 0};
}

qreal Pedestrian::getDesiredSpeed()
{
    return 1.3;
}

qreal Pedestrian::getMaxSpeed()
{
    return 2.5;
}

QVector2D Pedestrian::getAcce()
{
    return {0.5, 0};
}

qreal Pedestrian::getMaxAcce()
{
    return 1.5;
}

QVector3D Pedestrian::getEuler()
{
    return {0, 0, 90};
}

QVector3D Pedestrian::getSpeedEuler()
{
    return {};
}

QVector2D Pedestrian::getWallFDirection()
{
    return {};
}

IPedestrianRegion *Pedestrian::getRegion()
{
    return mRegion;
}

long Pedestrian::getPedestrianTypeId()
{
    return 1;
}

// Logged by size only; the path is dropped and has no influence on getPos() or getTargetDist().
void Pedestrian::setPedestrianTrajectory(const QPainterPath &path)
{
    called(QStringLiteral("setPedestrianTrajectory(%1 elements)").arg(path.elementCount()));
}

// Jumps to the position at once and sets the goal, with no movement in between.
void Pedestrian::moveTo(const QPointF &pos, const QPointF &goalPoint)
{
    called(QStringLiteral("moveTo(%1, %2)").arg(text(pos), text(goalPoint)));
    mPos = pos;
    mTarget = goalPoint;
}

void Pedestrian::setTempTargetPos(const QPointF &pos)
{
    called(QStringLiteral("setTempTargetPos(%1)").arg(text(pos)));
    mTarget = pos;
}

// Straight-line distance: after moveTo((0, 0), (3, 4)) it is 5, and a following
// setTempTargetPos((0, 1)) makes it 1.
qreal Pedestrian::getTargetDist()
{
    return QLineF(mPos, mTarget).length();
}

int Pedestrian::getQueuePassStatus()
{
    return mQueuePassStatus;
}

void Pedestrian::setQueuePassStatus(int status)
{
    mQueuePassStatus = status;
}

IPedestrianQueue *Pedestrian::getCurQueue()
{
    return mQueue;
}

void Pedestrian::setCurQueue(IPedestrianQueue *queue)
{
    // The entry tells null from non-null but not which queue it was; getCurQueue() shows that.
    called(queue ? QStringLiteral("setCurQueue(queue)") : QStringLiteral("setCurQueue(null)"));
    mQueue = queue;
}

// Leaves just a log entry: getSpeed() still answers (1.25, 0) afterwards.
void Pedestrian::stop()
{
    called(QStringLiteral("stop()"));
}

} // namespace ProbePedestrianObjects
