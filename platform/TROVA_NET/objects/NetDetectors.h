#pragma once

#include "NetRecord.h"
#include "RoadDetectors.h"

#include <IVehicleDrivInfoCollector.h>
#include <IVehicleQueueCounter.h>
#include <IVehicleTravelDetector.h>

namespace TROVA_NET {

// The network's vehicle detectors as the host API's interface objects
// (NetControlObjects). Times are whole seconds; distances and points come
// in the unit asked for (Metric and Default: metres), outlines (a line
// across the road, 1 m long) in metres, angles in degrees clockwise from
// north. A change the network cannot hold (a distance off the road, a time
// below 0, an end before the start, an interval of 0 s or less) is refused
// and changes nothing.

// What a collector and a queue counter share: a detector on a lane (on a
// link) or a lane connector (on a connector).
template<typename Interface>
class NetPointDetector : public NetRecord<Interface>
{
public:
    using NetRecord<Interface>::NetRecord;

    long id() override;
    bool onLink() override;
    ILink *link() override;
    IConnector *connector() override;
    ILane *lane() override;
    ILaneConnector *laneConnector() override;
    qreal distToStart(UnitOfMeasure unit) override;
    QPointF point(UnitOfMeasure unit) override;
    long fromTime() override;
    long toTime() override;
    long aggregateInterval() override;
    void setName(QString name) override;
    void setDistToStart(qreal dist, UnitOfMeasure unit) override;
    void setFromTime(long time) override;
    void setToTime(long time) override;
    void setAggregateInterval(int interval) override;
    QPolygonF polygon() override;
    qreal angle() override;

protected:
    // The record, or an empty one once the network holds it no more.
    RoadPointDetector detector() const;

private:
    template<typename Edit>
    void change(const Edit &edit);
};

class NetCollector : public NetPointDetector<IVehicleDrivInfoCollector>
{
public:
    using NetPointDetector::NetPointDetector;

    QString collName() override;
};

class NetQueueCounter : public NetPointDetector<IVehicleQueueCounter>
{
public:
    using NetPointDetector::NetPointDetector;

    QString counterName() override;
};

// A travel-time detector times vehicles from its start section to its end
// section: one object stands for both, as the start detector.
class NetTravelDetector : public NetRecord<IVehicleTravelDetector>
{
public:
    using NetRecord::NetRecord;

    long id() override;
    QString detectorName() override;
    bool isStartDetector() override;
    bool isOnLink_startDetector() override;
    bool isOnLink_endDetector() override;
    ILink *link_startDetector() override;
    ILaneConnector *laneConnector_startDetector() override;
    ILink *link_endDetector() override;
    ILaneConnector *laneConnector_endDetector() override;
    qreal distance_startDetector(UnitOfMeasure unit) override;
    qreal distance_endDetector(UnitOfMeasure unit) override;
    QPointF point_startDetector(UnitOfMeasure unit) override;
    QPointF point_endDetector(UnitOfMeasure unit) override;
    long fromTime() override;
    long toTime() override;
    long aggregateInterval() override;
    void setName(QString name) override;
    void setDistance_startDetector(qreal dist, UnitOfMeasure unit) override;
    void setDistance_endDetector(qreal dist, UnitOfMeasure unit) override;
    void setFromTime(long time) override;
    void setToTime(long time) override;
    void setAggregateInterval(int interval) override;
    QPolygonF polygon_startDetector() override;
    QPolygonF polygon_endDetector() override;
    // At its start section.
    qreal angle() override;

private:
    RoadTravelDetector detector() const;
    template<typename Edit>
    void change(const Edit &edit);
};

} // namespace TROVA_NET
