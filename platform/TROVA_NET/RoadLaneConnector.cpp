#include "RoadLaneConnector.h"

#include "RoadGeometry.h"
#include "RoadLane.h"

namespace TROVA_NET {

RoadLaneConnector::RoadLaneConnector(qint64 id, RoadConnector *connector, RoadLane *fromLane, RoadLane *toLane)
    : mId(id)
    , mConnector(connector)
    , mFromLane(fromLane)
    , mToLane(toLane)
{
}

QVector<QPointF> RoadLaneConnector::centerLine() const
{
    const QVector<QPointF> from = mFromLane->centerLine();
    const QVector<QPointF> to = mToLane->centerLine();
    if (from.isEmpty() || to.isEmpty())
        return {};
    return RoadGeometry::joiningCurve(from.last(), RoadGeometry::endDirection(from), to.first(),
                                      RoadGeometry::startDirection(to));
}

QPolygonF RoadLaneConnector::polygon() const
{
    return RoadGeometry::band(centerLine(), mFromLane->width(), mToLane->width());
}

qreal RoadLaneConnector::length() const
{
    return RoadGeometry::length(centerLine());
}

bool operator==(const RoadLaneConnector &a, const RoadLaneConnector &b)
{
    return a.id() == b.id() && a.fromLane()->id() == b.fromLane()->id() && a.toLane()->id() == b.toLane()->id();
}

} // namespace TROVA_NET
