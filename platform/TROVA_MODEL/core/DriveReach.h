#pragma once

#include <cmath>

namespace TROVA_MODEL {

// How far a vehicle can have driven in `seconds` at its top speed, with a
// metre to spare. A longer move (or one to or from no place at all) is no
// drive: the vehicle was put elsewhere, and crossed nothing on the way.
inline double driveReach(double topSpeed, double seconds)
{
    return topSpeed * seconds + 1.0;
}

inline bool drove(double moved, double topSpeed, double seconds)
{
    return std::isfinite(moved) && moved <= driveReach(topSpeed, seconds);
}

} // namespace TROVA_MODEL
