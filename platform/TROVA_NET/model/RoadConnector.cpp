/*
 * Derives the geometry of a connector from its two links and its lane connectors on each call,
 * storing none of it. The center line joins those of the two links, and both edges and the outline
 * are built from it with the links' widths. Length and height are averaged over the lane
 * connectors, which the connector owns; the links it merely points to, so both must be non-null
 * and outlive it.
 */
#include "RoadConnector.h"

#include "OwnedObjects.h"
#include "RoadGeometry.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"

#include <algorithm>
#include <numeric>

namespace TROVA_NET {

namespace {
constexpr qreal DefaultConnectorSpeedLimit = 40;
} // namespace

RoadConnector::RoadConnector(qint64 id, RoadLink *fromLink, RoadLink *toLink)
    : RoadSection(id, DefaultConnectorSpeedLimit)
    , mFromLink(fromLink)
    , mToLink(toLink)
{
}

// Defined here, where RoadLaneConnector is a complete type, as the unique_ptrs need to delete one.
RoadConnector::~RoadConnector() = default;

QVector<RoadLaneConnector *> RoadConnector::laneConnectors() const
{
    return rawPointers(mLaneConnectors);
}

qreal RoadConnector::length() const
{
    // Without lane connectors the mean below would divide by zero.
    if (mLaneConnectors.empty())
        return 0;
    qreal total = 0;
    for (const auto &laneConnector : mLaneConnectors)
        total += laneConnector->length();
    return total / qreal(mLaneConnectors.size());
}

QVector<QPointF> RoadConnector::centerLine() const
{
    return RoadGeometry::joiningLine(mFromLink->centerLine(), mToLink->centerLine());
}

qreal RoadConnector::meanHeight() const
{
    // Lane connectors given their own lines count with their heights.
    const bool shaped = std::any_of(mLaneConnectors.begin(), mLaneConnectors.end(),
                                    [](const auto &laneConnector) { return !laneConnector->shape().isEmpty(); });
    // One shaped lane connector is enough for all to be averaged. Each counts once, however many
    // points it has: heights 0, 2 and 4, 4, 4 give means 1 and 4, so 2.5.
    if (shaped) {
        qreal total = 0;
        for (const auto &laneConnector : mLaneConnectors) {
            const QVector<qreal> heights = laneConnector->heights();
            total += std::accumulate(heights.begin(), heights.end(), qreal(0)) / heights.size();
        }
        return total / qreal(mLaneConnectors.size());
    }
    // A link without heights counts as 0: an end at 6 and no heights after it give 3.
    const QVector<qreal> from = mFromLink->heights();
    const QVector<qreal> to = mToLink->heights();
    return ((from.isEmpty() ? 0 : from.last()) + (to.isEmpty() ? 0 : to.first())) / 2;
}

QVector<QPointF> RoadConnector::leftEdge() const
{
    // Negative offsets lie to the left. Half of each link's width is used, so widths of 7 and 10.5
    // give 3.5 at the start and 5.25 at the end.
    return RoadGeometry::offset(centerLine(), -mFromLink->width() / 2, -mToLink->width() / 2);
}

QVector<QPointF> RoadConnector::rightEdge() const
{
    return RoadGeometry::offset(centerLine(), mFromLink->width() / 2, mToLink->width() / 2);
}

QPolygonF RoadConnector::polygon() const
{
    return RoadGeometry::band(centerLine(), mFromLink->width(), mToLink->width());
}

RoadLaneConnector *RoadConnector::appendLaneConnector(qint64 id, RoadLane *fromLane, RoadLane *toLane)
{
    // Kept in id order, like every list of the model.
    const auto place = std::lower_bound(mLaneConnectors.begin(), mLaneConnectors.end(), id,
                                        [](const auto &existing, qint64 newId) { return existing->id() < newId; });
    // With ids 1 and 4, id 3 goes in before 4. The returned pointer survives later insertions,
    // since these move only the owning pointers.
    return mLaneConnectors.insert(place, std::make_unique<RoadLaneConnector>(id, this, fromLane, toLane))->get();
}

bool operator==(const RoadConnector &a, const RoadConnector &b)
{
    // Links are compared by id alone, so connectors of two separate networks can be equal.
    return a.sameSection(b) && a.fromLink()->id() == b.fromLink()->id() && a.toLink()->id() == b.toLink()->id()
        && samePointees(a.laneConnectors(), b.laneConnectors());
}

} // namespace TROVA_NET
