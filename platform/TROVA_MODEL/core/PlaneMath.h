#pragma once

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace TROVA_MODEL {

// Inside the model: the units and plane arithmetic its parts share.

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double KmhToMs = 1 / 3.6;
constexpr double KmhPerMs = 3.6;

inline double dot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// How far a point lies from the segment between two others.
inline double distanceToSegment(QPointF point, QPointF from, QPointF to)
{
    const QPointF span = to - from;
    const double squared = dot(span, span);
    const double t = squared > 0 ? std::clamp(dot(point - from, span) / squared, 0.0, 1.0) : 0.0;
    const QPointF foot = from + span * t;
    return std::hypot(point.x() - foot.x(), point.y() - foot.y());
}

} // namespace TROVA_MODEL
