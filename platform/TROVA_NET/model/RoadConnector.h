#pragma once

#include "RoadSection.h"

#include <QPointF>
#include <QPolygonF>
#include <QVector>

#include <memory>
#include <vector>

namespace TROVA_NET {

class RoadLane;
class RoadLaneConnector;
class RoadLink;

// Joins the end of one link to the start of another through lane
// connectors, each from a lane of the first link to a lane of the second.
class TROVA_NET_EXPORT RoadConnector : public RoadSection
{
public:
    RoadConnector(qint64 id, RoadLink *fromLink, RoadLink *toLink);
    ~RoadConnector();
    RoadConnector(const RoadConnector &) = delete;
    RoadConnector &operator=(const RoadConnector &) = delete;

    RoadLink *fromLink() const { return mFromLink; }
    RoadLink *toLink() const { return mToLink; }

    // In id order.
    QVector<RoadLaneConnector *> laneConnectors() const;
    // The mean length of its lane connectors, 0 without any.
    qreal length() const;
    // A curve from the end of the from-link's center line to the start of
    // the to-link's, and the edges and outline of a road as wide as the
    // from-link where it starts and as the to-link where it ends.
    QVector<QPointF> centerLine() const;
    // Halfway between where the from-link ends and the to-link starts.
    qreal meanHeight() const;
    QVector<QPointF> leftEdge() const;
    QVector<QPointF> rightEdge() const;
    QPolygonF polygon() const;

private:
    friend class RoadNet;
    friend bool operator==(const RoadConnector &a, const RoadConnector &b);
    RoadLaneConnector *appendLaneConnector(qint64 id, RoadLane *fromLane, RoadLane *toLane);

    RoadLink *mFromLink;
    RoadLink *mToLink;
    std::vector<std::unique_ptr<RoadLaneConnector>> mLaneConnectors;
};

// Same id, attributes, links (by id) and lane connectors.
TROVA_NET_EXPORT bool operator==(const RoadConnector &a, const RoadConnector &b);

} // namespace TROVA_NET
