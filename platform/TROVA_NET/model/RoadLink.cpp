#include "RoadLink.h"

#include "OwnedObjects.h"
#include "RoadConnector.h"
#include "RoadLaneConnector.h"
#include "RoadGeometry.h"
#include "RoadLane.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace TROVA_NET {

namespace {
constexpr qreal DefaultLinkSpeedLimit = 60;
} // namespace

RoadLink::RoadLink(qint64 id)
    : RoadSection(id, DefaultLinkSpeedLimit)
{
}

RoadLink::~RoadLink() = default;

QVector<RoadLane *> RoadLink::lanes() const
{
    return rawPointers(mLanes);
}

// The lane connectors it joins lose the lines their user gave them, which
// no longer meet its lanes: they run between the lanes' ends again.
void RoadLink::setCenterLine(const QVector<QPointF> &points)
{
    if (points == mCenterLine)
        return;
    if (points.size() != mCenterLine.size())
        mHeights.clear();
    mCenterLine = points;
    forgetLaneLengths();
    for (const QVector<RoadConnector *> &connectors : {mFromConnectors, mToConnectors})
        for (RoadConnector *connector : connectors)
            for (RoadLaneConnector *laneConnector : connector->laneConnectors())
                laneConnector->setShape({});
}

QVector<qreal> RoadLink::heights() const
{
    return isFlat() ? QVector<qreal>(mCenterLine.size(), 0) : mHeights;
}

bool RoadLink::setHeights(const QVector<qreal> &metres)
{
    if (metres.size() != mCenterLine.size())
        return false;
    for (qreal height : metres)
        if (!std::isfinite(height))
            return false;
    const bool flat = std::all_of(metres.begin(), metres.end(), [](qreal height) { return height == 0; });
    mHeights = flat ? QVector<qreal>() : metres;
    return true;
}

qreal RoadLink::meanHeight() const
{
    if (isFlat())
        return 0;
    return std::accumulate(mHeights.begin(), mHeights.end(), qreal(0)) / mHeights.size();
}

qreal RoadLink::width() const
{
    qreal total = 0;
    for (const auto &lane : mLanes)
        total += lane->width();
    return total;
}

qreal RoadLink::length() const
{
    return RoadGeometry::length(mCenterLine);
}

QVector<QPointF> RoadLink::leftEdge() const
{
    const qreal half = width() / 2;
    return RoadGeometry::offset(mCenterLine, -half, -half);
}

QVector<QPointF> RoadLink::rightEdge() const
{
    const qreal half = width() / 2;
    return RoadGeometry::offset(mCenterLine, half, half);
}

QPolygonF RoadLink::polygon() const
{
    const qreal w = width();
    return RoadGeometry::band(mCenterLine, w, w);
}

qreal RoadLink::laneCenterOffset(int number) const
{
    qreal offset = width() / 2;
    for (int i = 0; i < number && i < laneCount(); ++i)
        offset -= mLanes[size_t(i)]->width();
    if (number >= 0 && number < laneCount())
        offset -= mLanes[size_t(number)]->width() / 2;
    return offset;
}

RoadLane *RoadLink::appendLane(qint64 laneId)
{
    mLanes.push_back(std::make_unique<RoadLane>(laneId, this));
    forgetLaneLengths();
    return mLanes.back().get();
}

void RoadLink::forgetLaneLengths()
{
    for (const auto &lane : mLanes)
        lane->forgetLength();
}

bool operator==(const RoadLink &a, const RoadLink &b)
{
    return a.sameSection(b) && a.linkType() == b.linkType() && a.centerLine() == b.centerLine()
        && a.heights() == b.heights()
        && samePointees(a.lanes(), b.lanes());
}

} // namespace TROVA_NET
