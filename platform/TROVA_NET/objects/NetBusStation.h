#pragma once

#include "NetRecord.h"

#include <IBusStation.h>

namespace TROVA_NET {

class RoadLane;
struct RoadBusStation;

// A bus station of the network as the host API's IBusStation. A distance or
// length that is no number, below 0 (or 0 for the length) leaves the
// station as it was.
class NetBusStation : public NetRecord<IBusStation>
{
public:
    using NetRecord::NetRecord;

    long id() override;
    QString name() override;
    int laneNumber() override;
    qreal distance(UnitOfMeasure unit) override;
    qreal x(UnitOfMeasure unit) override;
    qreal y(UnitOfMeasure unit) override;
    qreal length(UnitOfMeasure unit) override;
    int stationType() override;
    ILink *link() override;
    ILane *lane() override;
    void setName(QString name) override;
    void setDistToStart(qreal dist, UnitOfMeasure unit) override;
    void setLength(qreal length, UnitOfMeasure unit) override;
    void setType(int type) override;
    QPolygonF polygon() override;
    QLineF directionLine() override;

private:
    const RoadBusStation &station() const;
    RoadLane *stationLane() const;
    QVector<QPointF> laneLine() const;
    QPointF middle() const;
    template<typename Edit>
    void change(const Edit &edit);
};

} // namespace TROVA_NET
