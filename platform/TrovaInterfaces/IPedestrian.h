#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QVector2D>
#include <QVector3D>

class IPedestrianQueue;
class IPedestrianRegion;

// One pedestrian of a run: its id and type, its body (radius, weight,
// colour), where it is and how it moves, the region it is in, where it
// walks to and its place in a queue. The host's simulation owns every
// pedestrian; the interface is abstract.
class TROVAINTERFACES_EXPORT IPedestrian
{
public:
    IPedestrian();
    virtual ~IPedestrian();

    virtual long getId() = 0;
    virtual qreal getRadius() = 0;
    virtual qreal getWeight() = 0;
    virtual QString getColor() = 0;
    virtual QPointF getPos() = 0;
    virtual qreal getAngle() = 0;
    virtual QVector2D getDirection() = 0;
    virtual qreal getElevation() = 0;
    virtual QVector2D getSpeed() = 0;
    virtual qreal getDesiredSpeed() = 0;
    virtual qreal getMaxSpeed() = 0;
    virtual QVector2D getAcce() = 0;
    virtual qreal getMaxAcce() = 0;
    virtual QVector3D getEuler() = 0;
    virtual QVector3D getSpeedEuler() = 0;
    virtual QVector2D getWallFDirection() = 0;
    virtual IPedestrianRegion *getRegion() = 0;
    virtual long getPedestrianTypeId() = 0;
    virtual void setPedestrianTrajectory(const QPainterPath &path) = 0;
    virtual void moveTo(const QPointF &pos, const QPointF &goalPoint) = 0;
    virtual void setTempTargetPos(const QPointF &pos) = 0;
    virtual qreal getTargetDist() = 0;
    virtual int getQueuePassStatus() = 0;
    virtual void setQueuePassStatus(int status) = 0;
    virtual IPedestrianQueue *getCurQueue() = 0;
    virtual void setCurQueue(IPedestrianQueue *queue) = 0;
    virtual void stop() = 0;
};
