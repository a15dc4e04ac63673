#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QPainterPath>
#include <QPointF>

class IPedestrian;

// A queue of pedestrians laid along a path: where the next one joins, its
// start (the head), end and middle; it takes pedestrians in and advances by
// a time step. The host owns its queues; the interface is abstract.
class TROVAINTERFACES_EXPORT IPedestrianQueue
{
public:
    IPedestrianQueue();
    virtual ~IPedestrianQueue();

    virtual void moveQueue(qreal stepSecondTime) = 0;
    virtual void addPedestrian(IPedestrian *pedestrian) = 0;
    virtual QPointF getEnqueuePos() = 0;
    virtual QPointF getStartPos() = 0;
    virtual QPointF getEndPos() = 0;
    virtual QPointF getMiddlePos() = 0;
    virtual void setQueuePath(const QPainterPath &path) = 0;
};
