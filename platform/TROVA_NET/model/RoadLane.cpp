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
    return mLink->lanes().indexOf(const_cast<RoadLane *>(this));
}

QVector<QPointF> RoadLane::centerLine() const
{
    return shiftedLine(0);
}

QVector<qreal> RoadLane::heights() const
{
    return mLink->heights();
}

QVector<QPointF> RoadLane::leftEdge() const
{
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

void RoadLane::setWidth(qreal metres)
{
    if (metres == mWidth)
        return;
    mWidth = metres;
    mLink->forgetLaneLengths();
}

qreal RoadLane::length() const
{
    qreal length = mLength.load(std::memory_order_relaxed);
    if (length == UnknownLength) {
        length = RoadGeometry::length(centerLine());
        mLength.store(length, std::memory_order_relaxed);
    }
    return length;
}

QVector<QPointF> RoadLane::shiftedLine(qreal sideways) const
{
    const qreal offset = mLink->laneCenterOffset(number()) + sideways;
    return RoadGeometry::offset(mLink->centerLine(), offset, offset);
}

QVector<RoadLaneLimitChange> RoadLane::limitChanges() const
{
    QVector<RoadLaneLimitChange> changes;
    changes.reserve(int(mLimitChanges.size()));
    for (const auto &entry : mLimitChanges)
        changes.append(entry.second);
    return changes;
}

const RoadLaneLimitChange *RoadLane::limitChange(qint64 id) const
{
    const auto found = mLimitChanges.find(id);
    return found == mLimitChanges.end() ? nullptr : &found->second;
}

bool operator==(const RoadLane &a, const RoadLane &b)
{
    return a.id() == b.id() && a.width() == b.width() && a.actionType() == b.actionType()
        && a.isEmergencyLane() == b.isEmergencyLane() && a.lineColor() == b.lineColor()
        && a.otherAttrs() == b.otherAttrs() && a.limitChanges() == b.limitChanges();
}

} // namespace TROVA_NET
