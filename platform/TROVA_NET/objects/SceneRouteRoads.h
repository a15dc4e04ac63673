#pragma once

#include "TrovaNetGlobal.h"

#include <QPointF>
#include <QPolygonF>
#include <QVector>
#include <QtGlobal>

#include <vector>

namespace TROVA_NET {

class RoadConnector;
class RoadLane;
class RoadLaneConnector;
class RoadLink;
class RoadNet;

// The place of a point on the network: the link and lane under it, or the
// connector and lane connector; all null off the roads. dist is the
// distance along the road's center line to the point.
struct RoadSpot
{
    RoadLink *link = nullptr;
    RoadLane *lane = nullptr;
    RoadConnector *connector = nullptr;
    RoadLaneConnector *laneConnector = nullptr;
    qreal dist = 0;

    bool isOnRoad() const { return link || connector; }
    qint64 roadId() const;
    bool sameRoad(const RoadSpot &other) const { return link == other.link && connector == other.connector; }
};

// One road a scene route passes between two of its waypoints, where the
// route enters it.
struct RouteRoad
{
    RoadSpot entry;
    // The stretch (from 0) whose start waypoint the road comes after.
    int stretch = 0;
};

// Finds the roads under the points of a network: a point lies on a lane
// or lane connector when it is no farther from its center line than half
// its width. It keeps the center lines, so it must not outlive a change of
// the network's geometry.
class TROVA_NET_EXPORT RoadLocator
{
public:
    explicit RoadLocator(const RoadNet &net);

    // Links before connectors, so the joint of the two counts to the link.
    RoadSpot spotAt(QPointF point) const;
    // The roads along `path` up to `until` (below 0: its end), one entry
    // each time the path enters another road or another stretch: the
    // `waypoints` (points on the path, in its order) split it into
    // stretches. The path is looked at every metre for the links it
    // passes; between two links it takes the connector that joins them,
    // on the lane connector nearest to the path there.
    std::vector<RouteRoad> roadsAlong(const QVector<QPointF> &path, const QVector<QPointF> &waypoints,
                                      qreal until = -1) const;

private:
    struct LaneShape
    {
        RoadLane *lane = nullptr;
        RoadLaneConnector *laneConnector = nullptr;
        QVector<QPointF> centerLine;
        qreal halfWidth = 0;
    };
    // The shape nearest to the point among those it lies on; null for none.
    static const LaneShape *nearest(const std::vector<LaneShape> &shapes, QPointF point);
    RoadSpot spotOn(const LaneShape &shape, QPointF point) const;

    const RoadNet &mNet;
    std::vector<LaneShape> mLinkLanes;
    std::vector<LaneShape> mConnectorLanes;
};

// Where a path first crosses another: the index of its segment, the
// distance along it and the point; false when they do not meet.
struct PathCrossing
{
    int segment = 0;
    qreal distance = 0;
    QPointF point;
};
bool firstCrossing(const QVector<QPointF> &path, const QVector<QPointF> &other, PathCrossing *crossing);

} // namespace TROVA_NET
