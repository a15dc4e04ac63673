/*
 * Works out a lane's place and shape from its link, which holds the center line, the heights and
 * the order of the lanes. The edges, the center line and its ends all come from one sideways
 * offset, and the polygon is a band about the center line. Of this geometry only the length is
 * kept, until the link drops it.
 */
#include "RoadLane.h"

#include "RoadGeometry.h"
#include "RoadLink.h"

#include <algorithm>

namespace TROVA_NET {

RoadLane::RoadLane(qint64 id, RoadLink *link)
    : mId(id)
    , mLink(link)
{
}

int RoadLane::number() const
{
    // Asked for each lane's every line: the link's list is not copied.
    const auto &lanes = mLink->mLanes;
    const auto found = std::find_if(lanes.begin(), lanes.end(), [this](const auto &lane) { return lane.get() == this; });
    return found == lanes.end() ? -1 : int(found - lanes.begin());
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
    // The lanes are centered on the link's line as a group, so a new width here moves the
    // neighbours too, and the lengths of all of them are dropped.
    mLink->forgetLaneLengths();
}

qreal RoadLane::length() const
{
    qreal length = mLength.load(std::memory_order_relaxed);
    // Relaxed order is enough, since no other data hangs on this number: threads that meet here
    // work out the same length and store it twice.
    if (length == UnknownLength) {
        length = RoadGeometry::length(centerLine());
        mLength.store(length, std::memory_order_relaxed);
    }
    return length;
}

QVector<QPointF> RoadLane::shiftedLine(qreal sideways) const
{
    const qreal offset = linkOffset(sideways);
    return RoadGeometry::offset(mLink->centerLine(), offset, offset);
}

RoadGeometry::LineEnds RoadLane::centerLineEnds() const
{
    const qreal offset = linkOffset(0);
    return RoadGeometry::offsetEnds(mLink->centerLine(), offset, offset);
}

qreal RoadLane::linkOffset(qreal sideways) const
{
    // With two lanes of 3.5 m, lane 0 has its center at 3.5 - 1.75 = 1.75 and its left edge at
    // 1.75 - 1.75 = 0, on the link's center line.
    return mLink->laneCenterOffset(number()) + sideways;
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
