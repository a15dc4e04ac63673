/*
 * Derives a lane's shape from its link on every call, so nothing here goes stale when the link's
 * line or a lane width changes. Each line is the link's center line moved sideways by the lane's
 * own offset.
 */
#include "RoadLane.h"

#include "RoadGeometry.h"
#include "RoadLink.h"

namespace TROVA_NET {

RoadLane::RoadLane(qint64 id, RoadLink *link)
    : mId(id)
    , mLink(link)
{
}

int RoadLane::number() const
{
    // The cast only lets the pointer be compared; a lane its link doesn't list gives -1.
    return mLink->lanes().indexOf(const_cast<RoadLane *>(this));
}

QVector<QPointF> RoadLane::centerLine() const
{
    return shiftedLine(0);
}

QVector<QPointF> RoadLane::leftEdge() const
{
    // Negative is left: a 3.5 m lane has its edges at -1.75 and 1.75.
    return shiftedLine(-mWidth / 2);
}

QVector<QPointF> RoadLane::rightEdge() const
{
    return shiftedLine(mWidth / 2);
}

QPolygonF RoadLane::polygon() const
{
    return RoadGeometry::band(centerLine(), mWidth, mWidth);
}

qreal RoadLane::length() const
{
    return RoadGeometry::length(centerLine());
}

QVector<QPointF> RoadLane::shiftedLine(qreal sideways) const
{
    const qreal offset = mLink->laneCenterOffset(number()) + sideways;
    return RoadGeometry::offset(mLink->centerLine(), offset, offset);
}

bool operator==(const RoadLane &a, const RoadLane &b)
{
    return a.id() == b.id() && a.width() == b.width() && a.actionType() == b.actionType()
        && a.isEmergencyLane() == b.isEmergencyLane();
}

} // namespace TROVA_NET
