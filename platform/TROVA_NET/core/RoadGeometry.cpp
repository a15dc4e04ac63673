/*
 * Computes on polylines and curves with free functions that keep no state: positions along a line,
 * lines moved sideways, bands around them and sampled Bezier joins. Sideways work takes one path:
 * forEachRamp turns the distance travelled into an offset for each point, vertexShift gives the
 * direction to move it in, and forEachOffsetPoint hands the moved point to a callback. offset,
 * bandBounds and offsetEnds differ in what their callback keeps, so they work from identical
 * points. Repeated points make segments of zero length, so divisions by a length are guarded and
 * such a segment has a null direction.
 */
#include "RoadGeometry.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace TROVA_NET {
namespace RoadGeometry {
namespace {

constexpr int CurveSegments = 16;
constexpr int MaxCurveSegments = 1000;
// Beyond this the mitre of a sharp turn would shoot far off the road.
constexpr qreal MaxMitreScale = 4.0;

// Coinciding points have no direction and give a null point, which callers recognise with isZero.
QPointF unitDirection(QPointF from, QPointF to)
{
    const QPointF d = to - from;
    const qreal n = std::hypot(d.x(), d.y());
    return n > 0 ? d / n : QPointF();
}

QPointF rightNormal(QPointF direction)
{
    // With y downwards, travel along (1, 0) gives (0, 1), which is down the screen and so to the
    // right.
    return {-direction.y(), direction.x()};
}

qreal dot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

bool isZero(QPointF p)
{
    // An exact comparison is enough, because unitDirection returns exact zeros when there is no
    // direction.
    return p.x() == 0 && p.y() == 0;
}

// The unit direction in which a vertex moves sideways, scaled so that the
// segments on both sides keep their distance from the original line.
QPointF vertexShift(const QVector<QPointF> &line, int i)
{
    const QPointF before = i > 0 ? rightNormal(unitDirection(line[i - 1], line[i])) : QPointF();
    const QPointF after = i + 1 < line.size() ? rightNormal(unitDirection(line[i], line[i + 1])) : QPointF();
    // At an end of the line or beside a repeated point one side has no normal, so the other is
    // used alone. With neither, the shift is null and the point stays put.
    if (isZero(before))
        return after;
    if (isZero(after))
        return before;
    const QPointF sum = before + after;
    const qreal n = std::hypot(sum.x(), sum.y());
    // At a full turn back the two normals cancel out and their sum has no direction to normalise.
    if (n < 1e-9)
        return after;
    const QPointF mitre = sum / n;
    // A right-angle turn from (1, 0) to (0, 1) has normals (0, 1) and (-1, 0). The mitre lies
    // between them, its dot product with either is 0.707, and the scale 1.414 gives the shift (-1,
    // 1), one unit from both segments. The limit of 4 takes over at turns sharper than about 151
    // degrees.
    return mitre * std::min(1.0 / dot(mitre, after), MaxMitreScale);
}

// The value at each point of the line, going evenly with the distance
// travelled from `start` to `end`, to `take(index, value)` in order.
template<typename Take>
void forEachRamp(const QVector<QPointF> &line, qreal start, qreal end, const Take &take)
{
    // The whole length is needed before the first value can be given, so the line is walked twice.
    // Points at 0, 30 and 100 m with a ramp from 2 to 4 get 2, 2.6 and 4.
    const qreal total = length(line);
    qreal travelled = 0;
    for (int i = 0; i < line.size(); ++i) {
        if (i > 0)
            travelled += QLineF(line[i - 1], line[i]).length();
        // A line without length gives `start` at each of its points instead of dividing by zero.
        take(i, start + (end - start) * (total > 0 ? travelled / total : 0));
    }
}

// Each point of the line moved sideways as offset() moves it, in order, to
// `take`, without a list of the distances: every lane's line is worked out
// from its link's.
template<typename Take>
void forEachOffsetPoint(const QVector<QPointF> &line, qreal startOffset, qreal endOffset, const Take &take)
{
    // The shift is worked out from the original line, never from points already moved, so an
    // offset does not build up from corner to corner.
    forEachRamp(line, startOffset, endOffset,
                [&](int i, qreal distance) { take(line[i] + vertexShift(line, i) * distance); });
}

} // namespace

qreal length(const QVector<QPointF> &line)
{
    qreal total = 0;
    for (int i = 1; i < line.size(); ++i)
        total += QLineF(line[i - 1], line[i]).length();
    return total;
}

QVector<qreal> rampAlong(const QVector<QPointF> &line, qreal start, qreal end)
{
    QVector<qreal> result;
    result.reserve(line.size());
    forEachRamp(line, start, end, [&result](int, qreal value) { result.append(value); });
    return result;
}

QVector<QPointF> offset(const QVector<QPointF> &line, qreal startOffset, qreal endOffset)
{
    QVector<QPointF> result;
    result.reserve(line.size());
    forEachOffsetPoint(line, startOffset, endOffset, [&result](QPointF point) { result.append(point); });
    return result;
}

QPointF pointAt(const QVector<QPointF> &line, qreal distance)
{
    if (line.isEmpty())
        return {};
    // Counts down what is left of the distance: with segments of 10 and 20 m, a distance of 15
    // leaves 5 for the second, a quarter of the way along it.
    qreal left = std::max<qreal>(distance, 0);
    for (int i = 1; i < line.size(); ++i) {
        const QLineF segment(line[i - 1], line[i]);
        const qreal segmentLength = segment.length();
        // Segments without length are passed over, as they would divide by zero. A distance beyond
        // the end runs out of the loop to the last point.
        if (left <= segmentLength && segmentLength > 0)
            return segment.pointAt(left / segmentLength);
        left -= segmentLength;
    }
    return line.last();
}

namespace {

// How far along the segment from a to b the point nearest to p lies.
qreal projection(QPointF a, QPointF b, QPointF p)
{
    const QPointF d = b - a;
    const qreal lengthSquared = dot(d, d);
    if (lengthSquared <= 0)
        return 0;
    // The clamp works on the fraction, and the root turns it into a distance. From (0, 0) to (10,
    // 0) with p at (4, 3) it is 40 / 100 = 0.4, so 4.
    return std::clamp(dot(p - a, d) / lengthSquared, 0.0, 1.0) * std::sqrt(lengthSquared);
}

qreal lengthUpTo(const QVector<QPointF> &line, int point)
{
    qreal total = 0;
    for (int i = 1; i <= point && i < line.size(); ++i)
        total += QLineF(line[i - 1], line[i]).length();
    return total;
}

} // namespace

qreal distanceAlong(const QVector<QPointF> &line, QPointF p)
{
    // Stays 0 for a line of fewer than two points, which has no segment to measure.
    qreal best = 0;
    qreal bestDistance = std::numeric_limits<qreal>::infinity();
    qreal travelled = 0;
    for (int i = 1; i < line.size(); ++i) {
        const QLineF segment(line[i - 1], line[i]);
        const qreal along = projection(line[i - 1], line[i], p);
        const qreal length = segment.length();
        const QPointF nearest = length > 0 ? segment.pointAt(along / length) : line[i - 1];
        const qreal distance = QLineF(nearest, p).length();
        // The strict comparison keeps the earliest of equally near places, as where a line crosses
        // itself.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = travelled + along;
        }
        travelled += length;
    }
    return best;
}

qreal distanceAlongSegment(const QVector<QPointF> &line, QPointF p, int segment, bool onLine)
{
    if (line.size() < 2)
        return 0;
    // The size check above must come first, since std::clamp needs its lower bound not above the
    // upper. With three points, -1 becomes 0 and 7 becomes 1.
    segment = std::clamp(segment, 0, int(line.size()) - 2);
    const QPointF start = line[segment];
    // With onLine the plain distance from the segment's start is taken, without limiting it to the
    // segment's length.
    const qreal along = onLine ? QLineF(start, p).length() : projection(start, line[segment + 1], p);
    return lengthUpTo(line, segment) + along;
}

bool locate(const QVector<QPointF> &line, qreal distance, QPointF *point, int *segment)
{
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (line.size() < 2 || !(distance >= 0))
        return false;
    qreal left = distance;
    for (int i = 1; i < line.size(); ++i) {
        const QLineF part(line[i - 1], line[i]);
        const qreal partLength = part.length();
        // A distance that falls exactly on an inner point belongs to the segment ending there, not
        // to the one starting there.
        if (left <= partLength) {
            *point = partLength > 0 ? part.pointAt(left / partLength) : line[i - 1];
            *segment = i - 1;
            return true;
        }
        left -= partLength;
    }
    return false;
}

QVector<QPointF> stretch(const QVector<QPointF> &line, qreal from, qreal to)
{
    if (line.isEmpty())
        return {};
    const qreal total = length(line);
    // Sorted first, then clamped: from 50 to 20 on a line of 40 m becomes the part from 20 to 40.
    const qreal start = std::clamp(std::min(from, to), 0.0, total);
    const qreal end = std::clamp(std::max(from, to), 0.0, total);
    QVector<QPointF> part{pointAt(line, start)};
    qreal travelled = 0;
    for (int i = 1; i < line.size(); ++i) {
        travelled += QLineF(line[i - 1], line[i]).length();
        // Both comparisons are strict because pointAt supplies the two ends; a point lying exactly
        // on one of them would otherwise appear twice. Equal distances give two equal points.
        if (travelled > start && travelled < end)
            part.append(line[i]);
    }
    part.append(pointAt(line, end));
    return part;
}

QPolygonF band(const QVector<QPointF> &centerLine, qreal startWidth, qreal endWidth)
{
    QPolygonF polygon(offset(centerLine, -startWidth / 2, -endWidth / 2));
    const QVector<QPointF> right = offset(centerLine, startWidth / 2, endWidth / 2);
    // Going back along the right edge closes the outline as a ring; in forward order the sides
    // would cross.
    std::copy(right.rbegin(), right.rend(), std::back_inserter(polygon));
    return polygon;
}

QRectF bandBounds(const QVector<QPointF> &centerLine, qreal startWidth, qreal endWidth)
{
    // Without any point the limits below would stay infinite.
    if (centerLine.isEmpty())
        return QRectF(0, 0, 0, 0);
    // Both edges' points, as the band's polygon holds them.
    qreal minX = std::numeric_limits<qreal>::infinity();
    qreal minY = minX;
    qreal maxX = -minX;
    qreal maxY = -minX;
    const auto take = [&](QPointF p) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    };
    forEachOffsetPoint(centerLine, -startWidth / 2, -endWidth / 2, take);
    forEachOffsetPoint(centerLine, startWidth / 2, endWidth / 2, take);
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

qreal bandReach()
{
    // vertexShift is at most this long and is multiplied by half the width, so the edge of a band
    // 3.5 m wide lies up to 1.75 * 4 = 7 m out.
    return MaxMitreScale;
}

CurveShape defaultCurveShape(QPointF from, QPointF to)
{
    const qreal chord = QLineF(from, to).length();
    // A chord of 48 m gives reaches of 16 m and a step of 3 m. Coinciding points give a step of 0,
    // which joiningCurve takes as a single segment.
    return {chord / 3, chord / 3, chord / CurveSegments, 0};
}

QVector<QPointF> joiningCurve(QPointF from, QPointF fromDirection, QPointF to, QPointF toDirection)
{
    return joiningCurve(from, fromDirection, to, toDirection, defaultCurveShape(from, to));
}

QPolygonF joiningCurveControls(QPointF from, QPointF fromDirection, QPointF to, QPointF toDirection)
{
    // Must use the same shape as joiningCurve without a shape, or these points would no longer
    // enclose that curve.
    const CurveShape shape = defaultCurveShape(from, to);
    return QPolygonF(QVector<QPointF>{from, from + fromDirection * shape.startReach, to - toDirection * shape.endReach, to});
}

QVector<QPointF> joiningCurve(QPointF from, QPointF fromDirection, QPointF to, QPointF toDirection,
                              const CurveShape &shape)
{
    const QPointF c1 = from + fromDirection * shape.startReach;
    const QPointF c2 = to - toDirection * shape.endReach;
    const qreal chord = QLineF(from, to).length();
    // Rounded off first, so that the default step gives exactly its count.
    const qreal wanted = shape.step > 0 ? std::ceil(chord / shape.step - 1e-9) : 1;
    // Clamped while still a floating-point number, since converting a value too large for int is
    // undefined. A chord of 50 m in steps of 3 wants 16.7, so 17 segments.
    const int segments = int(std::clamp<qreal>(wanted, 1, MaxCurveSegments));
    QVector<QPointF> curve;
    curve.reserve(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        const qreal t = qreal(i) / segments;
        const qreal u = 1 - t;
        // The weights are those of a cubic Bezier curve: at t = 0 only `from` counts and at t = 1
        // only `to`, so the curve meets both ends.
        const QPointF point = from * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + to * (t * t * t);
        // Measured from the last point kept, not the last one sampled: with samples 1 m apart on a
        // straight run and a minDist of 2.5, every third stays.
        const bool tooNear = !curve.isEmpty() && QLineF(curve.last(), point).length() < shape.minDist;
        if (!tooNear)
            curve.append(point);
        else if (i == segments && curve.size() > 1)
            // The end takes the place of the point before it.
            curve.last() = point;
        else if (i == segments)
            curve.append(point);
    }
    return curve;
}

QVector<QPointF> joiningLine(const QVector<QPointF> &from, const QVector<QPointF> &to)
{
    if (from.isEmpty() || to.isEmpty())
        return {};
    // A line with no direction, such as a single point, puts its control point onto its own end.
    return joiningCurve(from.last(), endDirection(from), to.first(), startDirection(to));
}

QPointF startDirection(const QVector<QPointF> &line)
{
    for (int i = 1; i < line.size(); ++i) {
        const QPointF d = unitDirection(line[i - 1], line[i]);
        if (!isZero(d))
            return d;
    }
    return {};
}

QPointF endDirection(const QVector<QPointF> &line)
{
    for (int i = line.size() - 1; i > 0; --i) {
        const QPointF d = unitDirection(line[i - 1], line[i]);
        if (!isZero(d))
            return d;
    }
    return {};
}

LineEnds offsetEnds(const QVector<QPointF> &line, qreal startOffset, qreal endOffset)
{
    LineEnds ends;
    // The directions are those of the moved line, which differ from the original's where the
    // offset changes along it.
    forEachOffsetPoint(line, startOffset, endOffset, [&ends](QPointF point) {
        if (ends.points++ == 0) {
            ends.first = point;
        } else if (const QPointF d = unitDirection(ends.last, point); !isZero(d)) {
            // Set once, by the first pair of distinct points, while endDirection is overwritten by
            // each later pair.
            if (isZero(ends.startDirection))
                ends.startDirection = d;
            ends.endDirection = d;
        }
        // Updated last, because the direction above needs the previous point.
        ends.last = point;
    });
    return ends;
}

bool isFinite(QPointF point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

bool isWithinReach(QPointF point)
{
    // NaN and infinity fail these comparisons, so no separate check for finite values is needed.
    return std::abs(point.x()) <= LargestCoordinate && std::abs(point.y()) <= LargestCoordinate;
}

bool isWithinReach(qreal length)
{
    return length >= 0 && length <= LargestCoordinate;
}

} // namespace RoadGeometry
} // namespace TROVA_NET
