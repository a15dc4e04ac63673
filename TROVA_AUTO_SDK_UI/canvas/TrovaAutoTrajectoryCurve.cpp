/*
 * Gives the anchors of a route draft Bezier handles and flattens the resulting curve into a
 * polyline. The two steps share only the point maps: smoothHandles() writes handle keys that
 * sample() reads, and sample() also accepts points without them, drawing straight pieces. To
 * recompute handles after anchors moved, removeHandles() has to run first, because smoothHandles()
 * keeps what it finds.
 */
#include "TrovaAutoTrajectoryCurve.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace RoutePoint = TrovaAutoHostProtocol::RoutePoint;
using TrovaAutoProtocolKeys::key;

namespace {

constexpr double Epsilon = 1e-6;
constexpr int MinimumSegments = 12;
constexpr int MaximumSegments = 96;
constexpr double SegmentLength = 12.0;

const QString X = key(RoutePoint::X);
const QString Y = key(RoutePoint::Y);
const QString HasIncoming = key(RoutePoint::HasIncomingControl);
const QString HasOutgoing = key(RoutePoint::HasOutgoingControl);
const QString Smooth = key(RoutePoint::SmoothControl);
const QString IncomingX = key(RoutePoint::IncomingControlX);
const QString IncomingY = key(RoutePoint::IncomingControlY);
const QString OutgoingX = key(RoutePoint::OutgoingControlX);
const QString OutgoingY = key(RoutePoint::OutgoingControlY);

QPointF anchorOf(const QVariantMap &point)
{
    return {point.value(X).toDouble(), point.value(Y).toDouble()};
}

QPointF handleOf(const QVariantMap &point, const QString &keyX, const QString &keyY)
{
    const QPointF anchor = anchorOf(point);
    // Each coordinate falls back on its own, so a map with just one of the two keys takes the
    // other from the anchor.
    return {point.contains(keyX) ? point.value(keyX).toDouble() : anchor.x(),
            point.contains(keyY) ? point.value(keyY).toDouble() : anchor.y()};
}

double distance(const QPointF &a, const QPointF &b)
{
    return QLineF(a, b).length();
}

} // namespace

void TrovaAutoTrajectoryCurve::smoothHandles(QVariantList &points)
{
    const int count = points.size();
    QVector<QPointF> anchors;
    anchors.reserve(count);
    for (const QVariant &point : qAsConst(points))
        anchors << anchorOf(point.toMap());
    for (int i = 0; i < count; ++i) {
        const QPointF p = anchors.at(i);
        const bool hasPrevious = i > 0;
        const bool hasNext = i < count - 1;
        const QPointF previous = hasPrevious ? anchors.at(i - 1) : p;
        const QPointF next = hasNext ? anchors.at(i + 1) : p;
        QLineF tangent(previous, next);
        // When the previous and next anchors coincide, as in a route that goes out and straight
        // back, they give no direction; the line to the next point is used instead. If that has no
        // length either, the unit vector stays zero and new handles land on the anchor.
        if (tangent.length() <= Epsilon)
            tangent = hasNext ? QLineF(p, next) : QLineF(previous, p);
        const double tangentLength = tangent.length();
        const QPointF unit = tangentLength > Epsilon ? (tangent.p2() - tangent.p1()) / tangentLength : QPointF();
        const double previousDistance = hasPrevious ? distance(p, previous) : 0.0;
        const double nextDistance = hasNext ? distance(next, p) : 0.0;
        // An end has one neighbour, so its missing distance of 0 must not win the minimum. For
        // anchors (0,0), (30,0), (30,60) the middle point gets min(30, 60) / 3 = 10 along (0.447,
        // 0.894): incoming (25.53, -8.94), outgoing (34.47, 8.94).
        double third =
            (i == 0 ? nextDistance : (hasNext ? std::min(previousDistance, nextDistance) : previousDistance)) / 3.0;
        if (!(third > 0))
            third = 0;

        QVariantMap point = points.at(i).toMap();
        point.insert(HasIncoming, hasPrevious);
        point.insert(HasOutgoing, hasNext);
        point.insert(Smooth, true);
        // The x key alone decides whether a handle exists; both coordinates are then written
        // together.
        if (hasPrevious && !point.contains(IncomingX)) {
            point.insert(IncomingX, p.x() - third * unit.x());
            point.insert(IncomingY, p.y() - third * unit.y());
        }
        if (hasNext && !point.contains(OutgoingX)) {
            point.insert(OutgoingX, p.x() + third * unit.x());
            point.insert(OutgoingY, p.y() + third * unit.y());
        }
        points[i] = point;
    }
}

void TrovaAutoTrajectoryCurve::removeHandles(QVariantList &points)
{
    // The three flags stay in the map; smoothHandles() sets them afresh.
    for (QVariant &value : points) {
        QVariantMap point = value.toMap();
        for (const QString &key : {IncomingX, IncomingY, OutgoingX, OutgoingY})
            point.remove(key);
        value = point;
    }
}

QVariantList TrovaAutoTrajectoryCurve::sample(const QVariantList &points)
{
    QVariantList polyline;
    for (int i = 0; i + 1 < points.size(); ++i) {
        const QVariantMap from = points.at(i).toMap();
        const QVariantMap to = points.at(i + 1).toMap();
        const QPointF p0 = anchorOf(from);
        const QPointF p3 = anchorOf(to);
        const QPointF c1 = handleOf(from, OutgoingX, OutgoingY);
        const QPointF c2 = handleOf(to, IncomingX, IncomingY);
        const double polygonLength = distance(p0, c1) + distance(c1, c2) + distance(c2, p3);
        // A control polygon of 300 units gives 25 segments; one of 100 would give 9 and is raised
        // to 12, one of 2000 would give 167 and is cut to 96.
        const int segments =
            int(std::clamp(std::ceil(polygonLength / SegmentLength), double(MinimumSegments), double(MaximumSegments)));
        QPainterPath curve(p0);
        curve.cubicTo(c1, c2, p3);
        // Later pairs start at 1, since their point 0 is the last point of the pair before.
        for (int j = i == 0 ? 0 : 1; j <= segments; ++j) {
            const QPointF point = curve.pointAtPercent(double(j) / segments);
            polyline << QVariantMap{{X, point.x()}, {Y, point.y()}};
        }
    }
    return polyline;
}
