/*
 * Turns points and polylines into places on a road network. The constructor stores the center line
 * and half width of lanes and lane connectors in two lists, and lookups measure a point against
 * them, links first. Walking a path uses the same lookup metre by metre and asks the network for
 * the connector wherever the link changes. The locator also holds a reference to the network, so
 * the network has to outlive it. The crossing test at the end needs no locator and works on two
 * bare polylines.
 */
#include "SceneRouteRoads.h"

#include "RoadConnector.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace TROVA_NET {

qint64 RoadSpot::roadId() const
{
    if (link)
        return link->id();
    return connector ? connector->id() : 0;
}

namespace {

qreal distanceToLine(const QVector<QPointF> &line, QPointF point)
{
    return QLineF(point, RoadGeometry::pointAt(line, RoadGeometry::distanceAlong(line, point))).length();
}

} // namespace

RoadLocator::RoadLocator(const RoadNet &net)
    : mNet(net)
{
    for (RoadLink *link : net.links()) {
        for (RoadLane *lane : link->lanes())
            mLinkLanes.push_back({lane, nullptr, lane->centerLine(), lane->width() / 2});
    }
    for (RoadConnector *connector : net.connectors()) {
        // The wider end sets the half width for the whole length: ends of 3.5 and 3 give 1.75
        // throughout.
        for (RoadLaneConnector *laneConnector : connector->laneConnectors())
            mConnectorLanes.push_back({nullptr, laneConnector, laneConnector->centerLine(),
                                       std::max(laneConnector->startWidth(), laneConnector->endWidth()) / 2});
    }
}

const RoadLocator::LaneShape *RoadLocator::nearest(const std::vector<LaneShape> &shapes, QPointF point)
{
    const LaneShape *found = nullptr;
    qreal best = 0;
    for (const LaneShape &shape : shapes) {
        const qreal distance = distanceToLine(shape.centerLine, point);
        // The tolerance keeps a point exactly on a lane's edge from being lost to rounding. The
        // strict comparison lets the earlier shape win when two are equally near, as on the line
        // between two lanes.
        if (distance <= shape.halfWidth + 1e-6 && (!found || distance < best)) {
            found = &shape;
            best = distance;
        }
    }
    return found;
}

RoadSpot RoadLocator::spotOn(const LaneShape &shape, QPointF point) const
{
    RoadSpot spot;
    if (shape.lane) {
        spot.lane = shape.lane;
        spot.link = shape.lane->link();
        // Measured along the link's center line, not the lane's, so spots in different lanes of
        // one link can be compared.
        spot.dist = RoadGeometry::distanceAlong(spot.link->centerLine(), point);
    } else {
        spot.laneConnector = shape.laneConnector;
        spot.connector = shape.laneConnector->connector();
        spot.dist = RoadGeometry::distanceAlong(spot.connector->centerLine(), point);
    }
    return spot;
}

RoadSpot RoadLocator::spotAt(QPointF point) const
{
    const LaneShape *shape = nearest(mLinkLanes, point);
    if (!shape)
        shape = nearest(mConnectorLanes, point);
    return shape ? spotOn(*shape, point) : RoadSpot();
}

std::vector<RouteRoad> RoadLocator::roadsAlong(const QVector<QPointF> &path, const QVector<QPointF> &waypoints,
                                               qreal until) const
{
    QVector<qreal> stops;
    for (const QPointF &waypoint : waypoints)
        stops.append(RoadGeometry::distanceAlong(path, waypoint));
    const qreal end = until < 0 ? RoadGeometry::length(path) : std::min(until, RoadGeometry::length(path));
    std::vector<RouteRoad> roads;
    int stretch = 0;
    // Where the path last was on a link.
    qreal lastOnLink = -1;
    // The last step is cut to land on `end`: for 2.5 the samples lie at 0, 1, 2 and 2.5. A path of
    // no length still gets its one sample at 0.
    for (qreal at = 0;; at = std::min(at + 1.0, end)) {
        // The last waypoint closes the final stretch and opens none: with stops at 0, 40 and 100,
        // stretch 1 begins at 40 and still holds at 100. A loop is needed because one step can
        // pass several close waypoints.
        while (stretch + 2 < stops.size() && at >= stops[stretch + 1])
            ++stretch;
        const QPointF point = RoadGeometry::pointAt(path, at);
        const LaneShape *shape = nearest(mLinkLanes, point);
        if (shape) {
            const RoadSpot spot = spotOn(*shape, point);
            // The last entry is a link here, since a connector is pushed only just before the link
            // that follows it. Null therefore means that no link has been met yet, and otherwise
            // `lastOnLink` is set.
            RoadLink *before = roads.empty() ? nullptr : roads.back().entry.link;
            if (before && before != spot.link) {
                if (RoadConnector *joint = mNet.connectorBetween(before->id(), spot.link->id())) {
                    // The lane connector nearest to the path halfway through.
                    const QPointF middle = RoadGeometry::pointAt(path, (lastOnLink + at) / 2);
                    const LaneShape *best = nullptr;
                    qreal bestDistance = 0;
                    for (const LaneShape &lane : mConnectorLanes) {
                        const qreal distance = distanceToLine(lane.centerLine, middle);
                        if (lane.laneConnector->connector() == joint && (!best || distance < bestDistance)) {
                            best = &lane;
                            bestDistance = distance;
                        }
                    }
                    if (best)
                        roads.push_back({spotOn(*best, RoadGeometry::pointAt(path, lastOnLink)), stretch});
                }
            }
            // A new stretch repeats the road the path is already on, so a link with a waypoint in
            // its middle gives two entries.
            if (roads.empty() || !roads.back().entry.sameRoad(spot) || roads.back().stretch != stretch)
                roads.push_back({spot, stretch});
            lastOnLink = at;
        }
        if (at >= end)
            break;
    }
    return roads;
}

bool firstCrossing(const QVector<QPointF> &path, const QVector<QPointF> &other, PathCrossing *crossing)
{
    qreal before = 0;
    for (int i = 0; i + 1 < path.size(); ++i) {
        const QLineF segment(path[i], path[i + 1]);
        qreal nearest = -1;
        QPointF nearestPoint;
        for (int j = 0; j + 1 < other.size(); ++j) {
            QPointF point;
            // Parallel segments, overlapping ones included, have no bounded intersection and are
            // passed over.
            if (segment.intersects(QLineF(other[j], other[j + 1]), &point) != QLineF::BoundedIntersection)
                continue;
            const qreal along = QLineF(path[i], point).length();
            if (nearest < 0 || along < nearest) {
                nearest = along;
                nearestPoint = point;
            }
        }
        // The first segment with a hit ends the search, as later ones lie farther along. With
        // segments of 10 m, a crossing 4 m into the second gives segment 1 and distance 14.
        // `crossing` stays untouched when nothing is found.
        if (nearest >= 0) {
            *crossing = {i, before + nearest, nearestPoint};
            return true;
        }
        before += segment.length();
    }
    return false;
}

} // namespace TROVA_NET
