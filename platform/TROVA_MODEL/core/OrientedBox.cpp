/*
 * Keeps a rectangle as a centre, two unit axes and two half extents, and works out its corners,
 * overlap and distance from these on demand. The distance query relies on the overlap test first,
 * and measures between outlines for boxes that are apart.
 */
#include "OrientedBox.h"

#include "PlaneMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TROVA_MODEL {

// A negative length or width counts as 0, so the box shrinks to a line or a point.
OrientedBox::OrientedBox(QPointF centre, double heading, double length, double width)
    : mCentre(centre)
    , mAlong(std::cos(heading), std::sin(heading))
    , mAcross(-std::sin(heading), std::cos(heading))
    , mHalfLength(std::max(0.0, length) / 2)
    , mHalfWidth(std::max(0.0, width) / 2)
{
}

double OrientedBox::reach() const
{
    return std::hypot(mHalfLength, mHalfWidth);
}

std::array<QPointF, 4> OrientedBox::corners() const
{
    const QPointF along = mAlong * mHalfLength;
    const QPointF across = mAcross * mHalfWidth;
    return {mCentre - along - across, mCentre + along - across, mCentre + along + across, mCentre - along + across};
}

bool OrientedBox::overlaps(const OrientedBox &other) const
{
    const QPointF between = other.mCentre - mCentre;
    // Each box's two axes; the boxes are apart when their shadows on one
    // of them are.
    for (const QPointF &axis : {mAlong, mAcross, other.mAlong, other.mAcross}) {
        // Half of the box's shadow on the axis: a 4 by 2 box seen at 45 degrees gives 2 * 0.707 +
        // 1 * 0.707, about 2.12.
        const double mine = mHalfLength * std::abs(dot(mAlong, axis)) + mHalfWidth * std::abs(dot(mAcross, axis));
        const double theirs = other.mHalfLength * std::abs(dot(other.mAlong, axis))
                              + other.mHalfWidth * std::abs(dot(other.mAcross, axis));
        if (std::abs(dot(between, axis)) > mine + theirs)
            return false;
    }
    return true;
}

double OrientedBox::distanceTo(const OrientedBox &other) const
{
    // Must come first: crossed boxes can have all corners away from the other's outline, which
    // would give a distance above 0.
    if (overlaps(other))
        return 0;
    // Apart, the nearest points are a corner of one and an edge of the other.
    const std::array<QPointF, 4> mine = corners();
    const std::array<QPointF, 4> theirs = other.corners();
    double least = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Relies on the corners going round the box; the modulo closes the outline from the
            // last corner to the first.
            least = std::min({least, distanceToSegment(mine[size_t(i)], theirs[size_t(j)], theirs[size_t((j + 1) % 4)]),
                              distanceToSegment(theirs[size_t(i)], mine[size_t(j)], mine[size_t((j + 1) % 4)])});
        }
    }
    return least;
}

} // namespace TROVA_MODEL
