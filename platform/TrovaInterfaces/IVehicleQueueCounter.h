#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QPointF>
#include <QPolygonF>
#include <QString>

class IConnector;
class ILane;
class ILaneConnector;
class ILink;

// A queue counter on a lane (of a link) or a lane connector (of a connector), at a
// distance from its start: it measures the queue that stands up to it between
// its start and end time, aggregated over an interval (seconds). One made
// elsewhere than in a network is empty: it answers 0, false, empty or null
// and changes nothing.
class TROVAINTERFACES_EXPORT IVehicleQueueCounter
{
public:
    IVehicleQueueCounter();
    virtual ~IVehicleQueueCounter();

    virtual long id();
    virtual QString counterName();
    virtual bool onLink();
    virtual ILink *link();
    virtual IConnector *connector();
    virtual ILane *lane();
    virtual ILaneConnector *laneConnector();
    virtual qreal distToStart(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual QPointF point(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual long fromTime();
    virtual long toTime();
    virtual long aggregateInterval();
    virtual void setName(QString name);
    virtual void setDistToStart(qreal dist, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void setFromTime(long time);
    virtual void setToTime(long time);
    virtual void setAggregateInterval(int interval);
    virtual QPolygonF polygon();
    virtual qreal angle();
};
