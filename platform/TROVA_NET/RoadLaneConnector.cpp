/*
 * Derives the shape of a lane connector from its two lanes on every call, storing no geometry of
 * its own. The edges, polygon and length start from centerLine(), so they follow a change to
 * either lane. Both lanes must outlive this object, which holds plain pointers to them.
 */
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
    return RoadGeometry::joiningLine(mFromLane->centerLine(), mToLane->centerLine());
}

QVector<qreal> RoadLaneConnector::heights() const
{
    const QVector<QPointF> line = centerLine();
    const QVector<qreal> from = mFromLane->heights();
    const QVector<qreal> to = mToLane->heights();
    // The ramp joins the last height of the from-lane to the first of the to-lane; a lane without
    // heights counts as lying at 0.
    return RoadGeometry::rampAlong(line, from.isEmpty() ? 0 : from.last(), to.isEmpty() ? 0 : to.first());
}

QVector<QPointF> RoadLaneConnector::leftEdge() const
{
    // Between lanes 3.5 m and 3 m wide, the left edge goes from -1.75 to -1.5.
    return RoadGeometry::offset(centerLine(), -startWidth() / 2, -endWidth() / 2);
}

QVector<QPointF> RoadLaneConnector::rightEdge() const
{
    return RoadGeometry::offset(centerLine(), startWidth() / 2, endWidth() / 2);
}

QPolygonF RoadLaneConnector::polygon() const
{
    return RoadGeometry::band(centerLine(), startWidth(), endWidth());
}

qreal RoadLaneConnector::startWidth() const
{
    return mFromLane->width();
}

qreal RoadLaneConnector::endWidth() const
{
    return mToLane->width();
}

qreal RoadLaneConnector::length() const
{
    return RoadGeometry::length(centerLine());
}

bool operator==(const RoadLaneConnector &a, const RoadLaneConnector &b)
{
    return a.id() == b.id() && a.fromLane()->id() == b.fromLane()->id() && a.toLane()->id() == b.toLane()->id()
        && a.lineColor() == b.lineColor() && a.otherAttrs() == b.otherAttrs();
}

} // namespace TROVA_NET
