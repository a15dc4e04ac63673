#pragma once

#include "PlaneMath.h"

#include <QPointF>

#include <cmath>

namespace TROVA_MODEL {

// Inside the pedestrian model: vector arithmetic and the limits of walking.
namespace PedestrianSupport {

// No one walks faster than this share of their desired speed, nor speeds
// up or slows down faster than this.
constexpr double MaxSpeedShare = 1.5;
constexpr double MaxAcceleration = 2;

inline double length(QPointF v)
{
    return std::sqrt(v.x() * v.x() + v.y() * v.y());
}

} // namespace PedestrianSupport
} // namespace TROVA_MODEL
