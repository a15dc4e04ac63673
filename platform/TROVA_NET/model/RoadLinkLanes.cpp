#include "RoadLink.h"

#include "OwnedObjects.h"
#include "RoadConnector.h"
#include "RoadLaneConnector.h"
#include "RoadLane.h"

// The link with its lanes and the connectors at its ends, which see it in
// turn; RoadLink.cpp keeps what its center line alone gives.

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

qreal RoadLink::width() const
{
    qreal total = 0;
    for (const auto &lane : mLanes)
        total += lane->width();
    return total;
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
