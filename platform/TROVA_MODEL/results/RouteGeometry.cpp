#include "RouteGeometry.h"

#include "PlaneMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TROVA_MODEL {

namespace {

// The point of a polyline nearest to `point`: its distance, the length
// along the line to it, the index of its segment and the foot.
struct Nearest
{
    double distance = std::numeric_limits<double>::infinity();
    double along = 0;
    int segment = -1;
    QPointF foot;
};

Nearest nearestOn(const QVector<QPointF> &line, QPointF point)
{
    Nearest best;
    double walked = 0;
    for (int i = 0; i + 1 < line.size(); ++i) {
        const QPointF span = line[i + 1] - line[i];
        const double length = std::sqrt(dot(span, span));
        const double t = length > 0 ? std::clamp(dot(point - line[i], span) / (length * length), 0.0, 1.0) : 0.0;
        const QPointF foot = line[i] + span * t;
        const double distance = std::hypot(point.x() - foot.x(), point.y() - foot.y());
        if (distance < best.distance)
            best = {distance, walked + t * length, i, foot};
        walked += length;
    }
    return best;
}

} // namespace

RouteGeometry::RouteGeometry(const QVector<QPointF> &line, const QVector<RouteLane> &lanes)
    : mLine(line)
    , mLanes(lanes)
{
}

RouteGeometry::Place RouteGeometry::placeOf(QPointF point) const
{
    Place place;
    const Nearest nearest = nearestOn(mLine, point);
    if (nearest.segment < 0)
        return place;
    const QPointF span = mLine[nearest.segment + 1] - mLine[nearest.segment];
    place.along = nearest.along;
    place.offset = nearest.distance;
    // Before the line's start or past its end, the way across the line
    // carried on: backing up behind the start keeps a vehicle in its lane.
    const bool beforeStart = nearest.segment == 0 && dot(point - mLine.first(), span) < 0;
    const bool pastEnd = nearest.segment == mLine.size() - 2 && dot(point - mLine.last(), span) > 0;
    if (beforeStart || pastEnd) {
        const QPointF from = point - nearest.foot;
        place.offset = std::abs(from.x() * span.y() - from.y() * span.x()) / std::sqrt(dot(span, span));
    }
    place.direction = std::atan2(span.y(), span.x());
    // The lane the line runs on there: the nearest whose middle the line's
    // point lies within.
    double best = std::numeric_limits<double>::infinity();
    for (const RouteLane &lane : mLanes) {
        const double distance = nearestOn(lane.centreLine, nearest.foot).distance;
        if (distance <= lane.width / 2 && distance < best) {
            best = distance;
            place.laneWidth = lane.width;
        }
    }
    return place;
}

bool RouteGeometry::onRoads(QPointF point) const
{
    if (nearestOn(mLine, point).distance <= DefaultLaneWidth / 2)
        return true;
    return std::any_of(mLanes.cbegin(), mLanes.cend(), [point](const RouteLane &lane) {
        return nearestOn(lane.centreLine, point).distance <= lane.width / 2;
    });
}

} // namespace TROVA_MODEL
