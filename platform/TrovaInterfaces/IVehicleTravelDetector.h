#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QPointF>
#include <QPolygonF>
#include <QString>

class ILaneConnector;
class ILink;

// A travel-time detector: a start section and an end section, each across a
// link or a lane connector at a distance from its start; it times the vehicles
// that pass the one and then the other between its start and end time,
// aggregated over an interval (seconds). One made elsewhere than in a network
// is empty: it answers 0, false, empty or null and changes nothing.
class TROVAINTERFACES_EXPORT IVehicleTravelDetector
{
public:
    IVehicleTravelDetector();
    virtual ~IVehicleTravelDetector();

    virtual long id();
    virtual QString detectorName();
    virtual bool isStartDetector();
    virtual bool isOnLink_startDetector();
    virtual bool isOnLink_endDetector();
    virtual ILink *link_startDetector();
    virtual ILaneConnector *laneConnector_startDetector();
    virtual ILink *link_endDetector();
    virtual ILaneConnector *laneConnector_endDetector();
    virtual qreal distance_startDetector(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal distance_endDetector(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual QPointF point_startDetector(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual QPointF point_endDetector(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual long fromTime();
    virtual long toTime();
    virtual long aggregateInterval();
    virtual void setName(QString name);
    virtual void setDistance_startDetector(qreal dist, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void setDistance_endDetector(qreal dist, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void setFromTime(long time);
    virtual void setToTime(long time);
    virtual void setAggregateInterval(int interval);
    virtual QPolygonF polygon_startDetector();
    virtual QPolygonF polygon_endDetector();
    virtual qreal angle();
};
