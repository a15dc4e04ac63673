#pragma once

#include "NetLists.h"
#include "NetRecord.h"
#include "RoadDetectors.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"

#include <algorithm>
#include <cmath>

namespace TROVA_NET {

// Inside the interface objects: where detectors, lamps and zones stand.

// The center line of the lane, link or lane connector a place names; empty
// when it names none of the network's.
inline QVector<QPointF> centerLineOf(const RoadNet &net, const RoadDetectorPlace &place)
{
    if (const RoadLane *lane = place.laneId ? net.lane(place.laneId) : nullptr)
        return lane->centerLine();
    if (const RoadLink *link = place.linkId ? net.link(place.linkId) : nullptr)
        return link->centerLine();
    if (const RoadLaneConnector *connector = place.laneConnectorId ? net.laneConnector(place.laneConnectorId) : nullptr)
        return connector->centerLine();
    return {};
}

// The width across a place: the lane's, the link's or the lane
// connector's (where it starts).
inline qreal widthOf(const RoadNet &net, const RoadDetectorPlace &place)
{
    if (const RoadLane *lane = place.laneId ? net.lane(place.laneId) : nullptr)
        return lane->width();
    if (const RoadLink *link = place.linkId ? net.link(place.linkId) : nullptr)
        return link->width();
    if (const RoadLaneConnector *connector = place.laneConnectorId ? net.laneConnector(place.laneConnectorId) : nullptr)
        return connector->fromLane()->width();
    return 0;
}

// The direction of travel along a segment of a line (at a distance along
// it), in degrees clockwise from north (up the scene), as vehicles give
// theirs.
inline qreal angleOfSegment(const QVector<QPointF> &line, int segment)
{
    const QPointF direction = line[std::min(segment + 1, int(line.size()) - 1)] - line[segment];
    const qreal degrees = std::fmod(std::atan2(direction.y(), direction.x()) * 180 / M_PI + 90, 360);
    return degrees < 0 ? degrees + 360 : degrees;
}

inline qreal angleAt(const QVector<QPointF> &line, qreal distance)
{
    QPointF point;
    int segment = 0;
    if (line.size() < 2 || !RoadGeometry::locate(line, distance, &point, &segment))
        return 0;
    return angleOfSegment(line, segment);
}

// A line across a road (1 m along it, within the road) at a distance from
// its start, as wide as the road; in metres.
inline QPolygonF crossingAt(const QVector<QPointF> &line, qreal distance, qreal width)
{
    if (line.size() < 2)
        return {};
    const qreal from = std::clamp(distance - 0.5, 0.0, std::max(0.0, RoadGeometry::length(line) - 1));
    return stretchOutline(line, from, from + 1, width);
}

} // namespace TROVA_NET
