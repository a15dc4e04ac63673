/*
 * Answers questions of geometry and identity on the network's arrays, and appends flows for
 * dispatch intervals. One method turns a distance along a path and a sideways shift into a point,
 * another does the reverse, and both extend the path's ends in a straight line. The searches give
 * -1 when nothing matches. Path, lane and point indexes are used unchecked, so callers must pass
 * valid ones.
 */
#include "SimulationNetwork.h"

#include <cmath>
#include <limits>

#include <algorithm>
#include <cmath>

namespace TROVA_MODEL {

QPointF SimulationNetwork::pointAt(int path, double distance, double lateral, double *heading) const
{
    const Path &p = paths[size_t(path)];
    const auto begin = pointDistances.begin() + p.pointBegin;
    const auto end = pointDistances.begin() + p.pointEnd;
    // The segment that holds the distance; the ends extend the first and last.
    const auto after = std::upper_bound(begin + 1, end - 1, distance);
    // Leaving the first and last point out of the search keeps i on a real segment; the path needs
    // two points or more. With points at 0, 10 and 25 m, 12 m falls in the second segment, as does
    // 30 m, and -3 m in the first.
    const int i = int(after - pointDistances.begin()) - 1;
    const QPointF from = points[size_t(i)];
    const QPointF to = points[size_t(i + 1)];
    const double span = pointDistances[size_t(i + 1)] - pointDistances[size_t(i)];
    // Two points at the same distance give no direction, so the x axis stands in and a division by
    // zero is avoided.
    const QPointF direction = span > 0 ? (to - from) / span : QPointF(1, 0);
    if (heading)
        *heading = std::atan2(direction.y(), direction.x());
    // Right of the direction of travel turns clockwise on screen (y downwards).
    const QPointF right(-direction.y(), direction.x());
    return from + direction * (distance - pointDistances[size_t(i)]) + right * lateral;
}

void SimulationNetwork::project(int path, QPointF point, double *distance, double *lateral) const
{
    const Path &p = paths[size_t(path)];
    double best = std::numeric_limits<double>::infinity();
    for (int i = p.pointBegin; i + 1 < p.pointEnd; ++i) {
        const QPointF from = points[size_t(i)];
        const QPointF segment = points[size_t(i + 1)] - from;
        const double span = pointDistances[size_t(i + 1)] - pointDistances[size_t(i)];
        // A segment without length has no direction. If a path has no other segments, both outputs
        // stay as they were.
        if (span <= 0)
            continue;
        const QPointF direction = segment / span;
        const QPointF offset = point - from;
        const bool last = i + 2 == p.pointEnd;
        double t = offset.x() * direction.x() + offset.y() * direction.y();
        // The ends extend the first and the last segment.
        if (i > p.pointBegin)
            t = std::max(t, 0.0);
        if (!last)
            t = std::min(t, span);
        const double across = -offset.x() * direction.y() + offset.y() * direction.x();
        const QPointF foot = from + direction * t;
        // Measured to the clamped foot, while across is taken from the segment's line. Past the
        // end of an inner 10 m segment, an offset of 12 along and 2 to the right gives 2.83 here
        // but 2 across.
        const double d = std::hypot(point.x() - foot.x(), point.y() - foot.y());
        if (d < best) {
            best = d;
            *distance = pointDistances[size_t(i)] + t;
            *lateral = across;
        }
    }
}

int SimulationNetwork::laneConnectorFrom(int lane, int connector) const
{
    const Path &p = paths[size_t(lane)];
    for (int i = p.outBegin; i < p.outEnd; ++i) {
        if (paths[size_t(outgoing[size_t(i)])].section == connector)
            return outgoing[size_t(i)];
    }
    return -1;
}

// Looks at lanes alone, so a lane connector with the same id is not returned.
int SimulationNetwork::pathOfLane(qint64 laneId) const
{
    for (const Link &link : links) {
        for (int lane = link.firstLane; lane < link.firstLane + link.laneCount; ++lane) {
            if (paths[size_t(lane)].id == laneId)
                return lane;
        }
    }
    return -1;
}

int SimulationNetwork::vehicleTypeIndex(qint64 id) const
{
    const auto it =
        std::find_if(vehicleTypes.begin(), vehicleTypes.end(), [id](const VehicleType &type) { return type.id == id; });
    return it == vehicleTypes.end() ? -1 : int(it - vehicleTypes.begin());
}

int SimulationNetwork::compositionIndex(qint64 id) const
{
    // An id of 0 finds nothing, because compositions the run made itself carry it.
    const auto it = std::find_if(compositions.begin(), compositions.end(),
                                 [id](const Composition &composition) { return id && composition.id == id; });
    return it == compositions.end() ? -1 : int(it - compositions.begin());
}

int SimulationNetwork::dispatchPointIndex(qint64 id) const
{
    const auto it = std::find_if(dispatchPoints.begin(), dispatchPoints.end(),
                                 [id](const DispatchPoint &point) { return point.id == id; });
    return it == dispatchPoints.end() ? -1 : int(it - dispatchPoints.begin());
}

void SimulationNetwork::addDispatchInterval(int point, int composition, double from, double to, int count, bool force)
{
    // Also keeps the rate below from dividing by zero. A valid interval of 30 vehicles from 0 to
    // 60 s becomes 0.5 vehicles per second.
    if (count <= 0 || to <= from || compositions[size_t(composition)].types.empty())
        return;
    Flow flow{0, dispatchPoints[size_t(point)].link, composition, count / (to - from), from, to, -1};
    flow.dispatchPoint = point;
    flow.dropWhenFull = !force;
    flows.push_back(flow);
}

} // namespace TROVA_MODEL
