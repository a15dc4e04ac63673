#pragma once

#include "TrovaModelGlobal.h"

#include <QPointF>

#include <array>

namespace TROVA_MODEL {

// A body seen from above: a rectangle about its middle, turned by its
// heading (radians, from +x towards +y), length along the heading. Two
// bodies touch when they overlap; how near they come is the least distance
// between their outlines.
class TROVA_MODEL_EXPORT OrientedBox
{
public:
    OrientedBox(QPointF centre, double heading, double length, double width);

    // Half the diagonal: no point of the box is farther from its middle.
    double reach() const;
    // In order round the box, from a rear corner.
    std::array<QPointF, 4> corners() const;

    // By separating axes: boxes that touch overlap.
    bool overlaps(const OrientedBox &other) const;
    // 0 when they overlap.
    double distanceTo(const OrientedBox &other) const;

private:
    QPointF mCentre;
    // The unit vectors along and across the heading.
    QPointF mAlong;
    QPointF mAcross;
    double mHalfLength;
    double mHalfWidth;
};

} // namespace TROVA_MODEL
