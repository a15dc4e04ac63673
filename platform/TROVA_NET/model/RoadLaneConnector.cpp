/*
 * Gives a lane connector its lines, heights, outline and length, either from the shape its user
 * set or from the two lanes it joins. A shape is checked as a whole before it is stored, and the
 * getters rely on that when they pair the points of both edges. Nothing derived is kept: each call
 * reads the lanes again, so a changed lane shows at once.
 */
#include "RoadLaneConnector.h"

#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadValueChecks.h"

#include <algorithm>
#include <cmath>

namespace TROVA_NET {

// The lanes are held as plain pointers and read without a null check, so both must be there and
// outlive the connector.
RoadLaneConnector::RoadLaneConnector(qint64 id, RoadConnector *connector, RoadLane *fromLane, RoadLane *toLane)
    : mId(id)
    , mConnector(connector)
    , mFromLane(fromLane)
    , mToLane(toLane)
{
}

namespace {

QVector<QPointF> plane(const QVector<QVector3D> &points)
{
    QVector<QPointF> result;
    result.reserve(points.size());
    for (const QVector3D &point : points)
        result.append(point.toPointF());
    return result;
}

QVector<qreal> heightsOf(const QVector<QVector3D> &points)
{
    QVector<qreal> result;
    result.reserve(points.size());
    for (const QVector3D &point : points)
        result.append(qreal(point.z()));
    return result;
}

// The middle of the two edges, point by point.
QVector<QVector3D> middle(const QVector<QVector3D> &left, const QVector<QVector3D> &right)
{
    QVector<QVector3D> result;
    result.reserve(left.size());
    for (int i = 0; i < left.size(); ++i)
        result.append((left.at(i) + right.at(i)) / 2);
    return result;
}

bool checkLine(const QVector<QVector3D> &line, const QString &name, QString *error)
{
    // An empty line stands for one not given, which is allowed here; whether the others can make
    // up for it is for the caller to check.
    if (line.isEmpty())
        return true;
    if (line.size() < 2)
        return fail(error, RoadNetText::tr("The %1 line of a lane connector needs two points at least.").arg(name));
    for (int i = 0; i < line.size(); ++i) {
        const QVector3D &point = line.at(i);
        if (!std::isfinite(point.x()) || !std::isfinite(point.y()) || !std::isfinite(point.z()))
            return fail(error, RoadNetText::tr("Point %1 of the %2 line of a lane connector is no finite point.")
                                   .arg(i + 1)
                                   .arg(name));
        // Compared in the plane only, so two points one above the other count as a repeat even
        // when their heights differ.
        if (i > 0 && point.toPointF() == line.at(i - 1).toPointF())
            return fail(error, RoadNetText::tr("Point %1 of the %2 line of a lane connector repeats the one before.")
                                   .arg(i + 1)
                                   .arg(name));
    }
    return true;
}

} // namespace

bool RoadLaneConnectorShape::check(QString *error) const
{
    if (!checkLine(center, QStringLiteral("center"), error) || !checkLine(left, QStringLiteral("left"), error)
        || !checkLine(right, QStringLiteral("right"), error))
        return false;
    // The middle is taken point by point, so a left edge of 3 points with a right edge of 2 is
    // refused. A shape with no lines at all passes.
    if (center.isEmpty() && !isEmpty() && (left.isEmpty() || left.size() != right.size()))
        return fail(error, RoadNetText::tr("A lane connector given no center line needs left and right lines of as "
                                       "many points."));
    // Two good edges can still have a bad middle: left (0,0) to (2,0) with right (2,3) to (0,3)
    // gives (1,1.5) twice. This has to follow the test of the sizes, because the middle reads the
    // right edge by the left one's indexes.
    return checkLine(center.isEmpty() ? middle(left, right) : center, QStringLiteral("center"), error);
}

bool RoadLaneConnector::setShape(const RoadLaneConnectorShape &shape, QString *error)
{
    if (!shape.check(error))
        return false;
    // Stored only after the check, so a refused shape leaves the old one in place. An empty shape
    // passes and so clears the lines, which RoadLink::setCenterLine uses.
    mShape = shape;
    return true;
}

QVector<QPointF> RoadLaneConnector::centerLine() const
{
    if (!mShape.center.isEmpty())
        return plane(mShape.center);
    if (!mShape.left.isEmpty() && mShape.center.isEmpty())
        return plane(middle(mShape.left, mShape.right));
    return RoadGeometry::joiningLine(mFromLane->centerLine(), mToLane->centerLine());
}

QVector<qreal> RoadLaneConnector::heights() const
{
    // Chosen in the same order as in centerLine(), so that the heights belong to the points of the
    // line returned there.
    if (!mShape.center.isEmpty())
        return heightsOf(mShape.center);
    if (!mShape.left.isEmpty())
        return heightsOf(middle(mShape.left, mShape.right));
    const QVector<QPointF> line = centerLine();
    const QVector<qreal> from = mFromLane->heights();
    const QVector<qreal> to = mToLane->heights();
    // The ramp starts at the last height of the from-lane and ends at the first of the to-lane. A
    // lane without points counts as height 0, as an empty list has no first or last entry.
    return RoadGeometry::rampAlong(line, from.isEmpty() ? 0 : from.last(), to.isEmpty() ? 0 : to.first());
}

QVector<QPointF> RoadLaneConnector::leftEdge() const
{
    if (!mShape.left.isEmpty())
        return plane(mShape.left);
    // Negative offsets lie to the left. From a lane of 3.5 m to one of 3 m, the edge starts 1.75 m
    // from the center line and ends 1.5 m from it.
    return RoadGeometry::offset(centerLine(), -startWidth() / 2, -endWidth() / 2);
}

QVector<qreal> RoadLaneConnector::leftHeights() const
{
    // An edge that was given has heights of its own; one offset from the center line shares that
    // line's heights.
    return mShape.left.isEmpty() ? heights() : heightsOf(mShape.left);
}

QVector<QPointF> RoadLaneConnector::rightEdge() const
{
    if (!mShape.right.isEmpty())
        return plane(mShape.right);
    return RoadGeometry::offset(centerLine(), startWidth() / 2, endWidth() / 2);
}

QVector<qreal> RoadLaneConnector::rightHeights() const
{
    return mShape.right.isEmpty() ? heights() : heightsOf(mShape.right);
}

// With an edge given, the outline runs along the left edge and back along
// the right one.
QPolygonF RoadLaneConnector::polygon() const
{
    if (mShape.left.isEmpty() && mShape.right.isEmpty())
        return RoadGeometry::band(centerLine(), startWidth(), endWidth());
    QVector<QPointF> right = rightEdge();
    // Turned round so that the outline goes on from the end of the left edge instead of crossing
    // over to the start of the right one.
    std::reverse(right.begin(), right.end());
    return QPolygonF(leftEdge() + right);
}

QRectF RoadLaneConnector::outlineBounds() const
{
    if (!mShape.isEmpty())
        return polygon().boundingRect();
    const RoadGeometry::LineEnds from = mFromLane->centerLineEnds();
    const RoadGeometry::LineEnds to = mToLane->centerLineEnds();
    // A lane without a center line has no end or direction to build the curve's control points
    // from.
    if (from.points == 0 || to.points == 0)
        return polygon().boundingRect();
    // The curve keeps within the hull of its control points, the band's
    // edges within the widest reach of the curve.
    const QRectF hull =
        RoadGeometry::joiningCurveControls(from.last, from.endDirection, to.first, to.startDirection).boundingRect();
    // Half the wider end covers the band along its whole way: for 3.5 m and 3 m that is 1.75 times
    // the band's reach. The rectangle may thus be larger than the polygon's own bounds.
    const qreal reach = std::max(startWidth(), endWidth()) / 2 * RoadGeometry::bandReach();
    return hull.adjusted(-reach, -reach, reach, reach);
}

qreal RoadLaneConnector::startWidth() const
{
    return mFromLane->width();
}

qreal RoadLaneConnector::endWidth() const
{
    return mToLane->width();
}

qreal RoadLaneConnector::length() const
{
    return RoadGeometry::length(centerLine());
}

bool operator==(const RoadLaneConnector &a, const RoadLaneConnector &b)
{
    // Lanes are compared by id, not by address, so connectors held by two different networks can
    // be equal.
    return a.id() == b.id() && a.fromLane()->id() == b.fromLane()->id() && a.toLane()->id() == b.toLane()->id()
        && a.lineColor() == b.lineColor() && a.otherAttrs() == b.otherAttrs() && a.shape() == b.shape();
}

} // namespace TROVA_NET
