/*
 * Turns the points of a scene route into the polyline it follows on the network. Lane- and
 * link-level points are first projected onto the nearest centre line as anchors; each pair of
 * neighbouring anchors then gets a shortest sequence of links, and the pieces along it are joined
 * into one line. Trajectories skip the network and become curves through their points. The
 * outgoing connectors are gathered once, in the constructor, so a change to the network's
 * connectors needs a new planner.
 */
#include "HostRoutePlanner.h"

#include "RoadConnector.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"

#include <QLineF>
#include <queue>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

using namespace TROVA_NET;

namespace {

constexpr int CurveSegments = 16;

struct Projection
{
    QPointF point;
    // Along the line from its start, and off it.
    qreal along = 0;
    // Infinity, so any finite distance beats it and a line with fewer than two points never wins.
    qreal off = std::numeric_limits<qreal>::infinity();
};

Projection project(const QVector<QPointF> &line, QPointF point)
{
    Projection best;
    qreal walked = 0;
    for (int i = 1; i < line.size(); ++i) {
        const QLineF segment(line[i - 1], line[i]);
        const qreal length = segment.length();
        qreal t = 0;
        if (length > 0) {
            const QPointF d = line[i] - line[i - 1];
            const QPointF p = point - line[i - 1];
            // The share of the segment at the nearest point, held to its ends: from (0,0) to
            // (10,0), the point (4,3) gives 40/100 = 0.4, so (4,0), 3 off. A segment of no length
            // keeps t = 0 and avoids a division by zero.
            t = qBound<qreal>(0, (p.x() * d.x() + p.y() * d.y()) / (length * length), 1);
        }
        const QPointF nearest = segment.pointAt(t);
        const qreal off = QLineF(nearest, point).length();
        if (off < best.off)
            best = {nearest, walked + t * length, off};
        walked += length;
    }
    return best;
}

// The part of the line between the two distances from its start.
QVector<QPointF> subLine(const QVector<QPointF> &line, qreal from, qreal to)
{
    QVector<QPointF> part{RoadGeometry::pointAt(line, from)};
    qreal walked = 0;
    for (int i = 1; i < line.size(); ++i) {
        walked += QLineF(line[i - 1], line[i]).length();
        // Strictly between, since both ends are added on their own: with corners at 0, 10, 20 and
        // 30, the part from 5 to 20 gets the points at 5, 10 and 20.
        if (walked > from && walked < to)
            part.append(line[i]);
    }
    part.append(RoadGeometry::pointAt(line, to));
    return part;
}

// Appends the points, leaving out one that repeats the point before it.
void append(QVector<QPointF> *line, const QVector<QPointF> &points)
{
    for (const QPointF &point : points) {
        if (line->isEmpty() || QLineF(line->last(), point).length() > 1e-6)
            line->append(point);
    }
}

QVector<QPointF> cubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    if (p1 == p0 && p2 == p3)
        return {p0, p3};
    QVector<QPointF> curve;
    for (int i = 0; i <= CurveSegments; ++i) {
        const qreal t = qreal(i) / CurveSegments;
        const qreal u = 1 - t;
        curve.append(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
    }
    return curve;
}

// Along lane `from` from distance `start`, over to lane `to` (of the same
// link) and along it to distance `end`; the change lies in the middle of
// the way.
QVector<QPointF> alongLanes(const RoadLane *from, qreal start, const RoadLane *to, qreal end)
{
    if (from == to)
        return subLine(from->centerLine(), start, end);
    const qreal way = std::max<qreal>(end - start, 0);
    // A way shorter than the change length is used in full. From 0 to 100 the change takes 30,
    // from 35 to 65; from 0 to 20 it takes all 20.
    const qreal change = std::min(HostRoutePlanner::LaneChangeLength, way);
    const qreal changeStart = start + (way - change) / 2;
    QVector<QPointF> line = subLine(from->centerLine(), start, changeStart);
    // The straight step from the last point on one lane to the first on the other is the lane
    // change itself, so no points are added between them.
    append(&line, subLine(to->centerLine(), changeStart + change, std::max(end, changeStart + change)));
    return line;
}

} // namespace

// Connectors without lane connectors are left out, so the search cannot pass them and
// appendLaneLevel finds a lane connector for each step. The net is kept by reference and has to
// outlive the planner.
HostRoutePlanner::HostRoutePlanner(const RoadNet &net)
    : mNet(net)
{
    for (const RoadConnector *connector : net.connectors()) {
        if (!connector->laneConnectors().isEmpty())
            mExits[connector->fromLink()->id()].append(connector);
    }
}

QString HostRoutePlanner::resolve(QPointF point, RoadRouteLevel level, Anchor *anchor) const
{
    if (!RoadGeometry::isFinite(point))
        return QStringLiteral("路径点的坐标不是有限数值。");
    Projection best;
    Anchor found;
    for (const RoadLink *link : mNet.links()) {
        if (level == RoadRouteLevel::Link) {
            const Projection projection = project(link->centerLine(), point);
            if (projection.off < best.off) {
                best = projection;
                found = {projection.point, link, nullptr, projection.along};
            }
            continue;
        }
        for (const RoadLane *lane : link->lanes()) {
            const Projection projection = project(lane->centerLine(), point);
            if (projection.off < best.off) {
                best = projection;
                found = {projection.point, link, lane, projection.along};
            }
        }
    }
    // Also true when no line was found at all, as the distance is then still infinite. The
    // caller's anchor stays untouched in that case.
    if (best.off > SnapDistance)
        return (level == RoadRouteLevel::Link ? QStringLiteral("路径点附近 %1 米内没有路段，请在道路上放置路径点。")
                                              : QStringLiteral("路径点附近 %1 米内没有车道，请在车道上放置路径点。"))
            .arg(SnapDistance);
    *anchor = found;
    return {};
}

// Each step starts where the one before ended. On failure the line keeps the pieces planned so
// far, so only an empty reason makes it usable.
QString HostRoutePlanner::path(const QVector<Anchor> &anchors, QVector<QPointF> *line, bool throughEveryLane) const
{
    line->clear();
    if (!anchors.isEmpty())
        line->append(anchors.first().position);
    Anchor from = anchors.value(0);
    for (int i = 1; i < anchors.size(); ++i) {
        const Anchor &to = anchors.at(i);
        QVector<const RoadLink *> links;
        if (!linkSequence(from, to, &links))
            return QStringLiteral("第 %1 个路径点与第 %2 个路径点之间没有连通的道路。").arg(i).arg(i + 1);
        if (to.lane) {
            // The last anchor is reached on its own lane in any case. A middle one may come back
            // moved to the lane the line kept, and the next step has to start from there.
            from = appendLaneLevel(from, to, links, !throughEveryLane && i + 1 < anchors.size(), line);
        } else {
            appendLinkLevel(from, to, links, line);
            from = to;
        }
    }
    return {};
}

QString HostRoutePlanner::replan(RoadSceneRoute *route) const
{
    if (route->level == RoadRouteLevel::Trajectory)
        return {};
    QVector<Anchor> anchors;
    for (int i = 0; i < route->waypoints.size(); ++i) {
        Anchor anchor;
        const QString reason = resolve(route->waypoints.at(i).position, route->level, &anchor);
        if (!reason.isEmpty())
            return QStringLiteral("第 %1 个路径点：%2").arg(i + 1).arg(reason);
        anchors.append(anchor);
    }
    // Planned into a line of its own, so a failure leaves the route's path as it was. The
    // waypoints keep their positions even where the anchors lie elsewhere.
    QVector<QPointF> line;
    const QString reason = path(anchors, &line, route->forcePass);
    if (reason.isEmpty())
        route->path = line;
    return reason;
}

// The shortest way by length from the anchor on its link to the next one:
// Dijkstra's search over the starts of links, reached through connectors.
bool HostRoutePlanner::linkSequence(const Anchor &from, const Anchor &to, QVector<const RoadLink *> *links) const
{
    // A target behind the start on the same link cannot be reached directly: the search has to
    // leave the link and come back, which puts it at both ends of the sequence.
    if (from.link == to.link && to.distance >= from.distance) {
        *links = {from.link};
        return true;
    }
    using Entry = std::pair<qreal, const RoadLink *>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    QHash<const RoadLink *, qreal> cost;
    // The link each link's start was reached from; null: from the anchor.
    QHash<const RoadLink *, const RoadLink *> previous;
    const auto reach = [&](const RoadLink *link, qreal value, const RoadLink *before) {
        if (cost.contains(link) && cost.value(link) <= value)
            return;
        cost.insert(link, value);
        previous.insert(link, before);
        queue.push({value, link});
    };
    // Only the rest of the start link counts, plus the connector: from 30 on a 100 m link over a
    // 20 m connector, the next link's start costs 90.
    for (const RoadConnector *exit : mExits.value(from.link->id()))
        reach(exit->toLink(), from.link->length() - from.distance + exit->length(), nullptr);
    while (!queue.empty()) {
        const auto [value, link] = queue.top();
        queue.pop();
        // The queue cannot lower an entry's cost, so a better way is pushed as a further entry and
        // the outdated one is skipped when it comes up.
        if (value > cost.value(link))
            continue;
        // Costs run to the start of the target link; the part driven on it is the same for each
        // way and can be left out.
        if (link == to.link) {
            QVector<const RoadLink *> sequence{link};
            for (const RoadLink *step = previous.value(link); step; step = previous.value(step))
                sequence.prepend(step);
            sequence.prepend(from.link);
            *links = sequence;
            return true;
        }
        for (const RoadConnector *exit : mExits.value(link->id()))
            reach(exit->toLink(), value + link->length() + exit->length(), link);
    }
    return false;
}

QVector<qint64> HostRoutePlanner::linkIds(const RoadLink &from, const RoadLink &to) const
{
    QVector<const RoadLink *> links;
    // From the start of the first to the end of the second, so the same link given twice yields
    // its single id.
    if (!linkSequence({from.centerLine().value(0), &from, nullptr, 0}, {{}, &to, nullptr, to.length()}, &links))
        return {};
    QVector<qint64> ids;
    for (const RoadLink *link : links)
        ids.append(link->id());
    return ids;
}

void HostRoutePlanner::appendLinkLevel(const Anchor &from, const Anchor &to, const QVector<const RoadLink *> &links,
                                       QVector<QPointF> *line) const
{
    if (links.size() == 1) {
        append(line, subLine(from.link->centerLine(), from.distance, to.distance));
        return;
    }
    append(line, subLine(from.link->centerLine(), from.distance, from.link->length()));
    for (int i = 1; i < links.size(); ++i) {
        const QVector<QPointF> before = links.at(i - 1)->centerLine();
        const QVector<QPointF> after = links.at(i)->centerLine();
        append(line, RoadGeometry::joiningCurve(before.last(), RoadGeometry::endDirection(before), after.first(),
                                                RoadGeometry::startDirection(after)));
        const bool last = i + 1 == links.size();
        append(line, subLine(after, 0, last ? to.distance : links.at(i)->length()));
    }
}

// Each connector is passed on its lane connector nearest to the lane the
// route is on; the route changes lanes on a link where the lane connector or
// the last point needs it.
HostRoutePlanner::Anchor HostRoutePlanner::appendLaneLevel(const Anchor &from, const Anchor &to,
                                                           const QVector<const RoadLink *> &links, bool keepLane,
                                                           QVector<QPointF> *line) const
{
    const RoadLane *lane = from.lane;
    qreal start = from.distance;
    for (int i = 0; i + 1 < links.size(); ++i) {
        const RoadLaneConnector *chosen = nullptr;
        int chosenGap = std::numeric_limits<int>::max();
        // At the last connector the target's lane is wanted, unless the lane is to be kept; before
        // that, the present lane.
        const int wanted = i + 2 == links.size() && !keepLane ? to.lane->number() : lane->number();
        for (const RoadConnector *exit : mExits.value(links.at(i)->id())) {
            if (exit->toLink() != links.at(i + 1))
                continue;
            for (const RoadLaneConnector *candidate : exit->laneConnectors()) {
                // Leaving from the present lane outweighs arriving on the wanted one. On lane 2
                // wanting 3, the lane connector from 2 to 2 scores 1 and the one from 3 to 3
                // scores 100, so the route crosses on 2 and changes lanes afterwards.
                const int gap = std::abs(candidate->fromLane()->number() - lane->number()) * 100
                                + std::abs(candidate->toLane()->number() - wanted);
                if (gap < chosenGap) {
                    chosen = candidate;
                    chosenGap = gap;
                }
            }
        }
        // `chosen` is set by now: linkSequence steps only over connectors in mExits, and these
        // have lane connectors.
        append(line, alongLanes(lane, start, chosen->fromLane(), chosen->fromLane()->length()));
        append(line, chosen->centerLine());
        lane = chosen->toLane();
        start = 0;
    }
    Anchor reached = to;
    // The middle anchor is passed on the lane already taken, at that lane's nearest point to it.
    if (keepLane && lane != to.lane) {
        const Projection beside = project(lane->centerLine(), to.position);
        reached = {beside.point, to.link, lane, beside.along};
    }
    append(line, alongLanes(lane, start, reached.lane, reached.distance));
    return reached;
}

QVector<QPointF> HostRoutePlanner::trajectoryPath(const QVector<RoadSceneWaypoint> &waypoints)
{
    QVector<QPointF> line;
    if (!waypoints.isEmpty())
        line.append(waypoints.first().position);
    for (int i = 1; i < waypoints.size(); ++i) {
        const RoadSceneWaypoint &from = waypoints.at(i - 1);
        const RoadSceneWaypoint &to = waypoints.at(i);
        // A missing control point falls on its waypoint, and with both missing the piece is
        // straight. Each curve starts where the one before ended; append drops that repeat.
        append(&line, cubic(from.position, from.hasOutgoingControl ? from.outgoingControl : from.position,
                            to.hasIncomingControl ? to.incomingControl : to.position, to.position));
    }
    return line;
}

QString HostRoutePlanner::place(RoadRouteLevel level, QVector<RoadSceneWaypoint> *waypoints, QVector<QPointF> *line,
                               QVector<Anchor> *anchors) const
{
    if (level == RoadRouteLevel::Trajectory) {
        *line = trajectoryPath(*waypoints);
        return {};
    }
    for (int i = 0; i < waypoints->size(); ++i) {
        Anchor anchor;
        const QString reason = resolve(waypoints->at(i).position, level, &anchor);
        if (!reason.isEmpty())
            return QStringLiteral("第 %1 个路径点：%2").arg(i + 1).arg(reason);
        (*waypoints)[i].position = anchor.position;
        anchors->append(anchor);
    }
    // Lane-level routes go through each anchor's own lane here, as throughEveryLane keeps its
    // default. `anchors` is only added to, so it has to come in empty.
    return path(*anchors, line);
}
