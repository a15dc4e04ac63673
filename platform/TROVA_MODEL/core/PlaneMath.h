#pragma once

#include <QPointF>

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

} // namespace TROVA_MODEL
