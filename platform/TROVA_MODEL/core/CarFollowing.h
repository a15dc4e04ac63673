#pragma once

#include <algorithm>
#include <cmath>

namespace TROVA_MODEL {

// The car-following rule: the Intelligent Driver Model (Treiber, Hennecke
// and Helbing, 2000). SI units throughout: metres, m/s, m/s², seconds.
namespace CarFollowing {

// What one driver brings: desired speed v0 (already capped by the speed
// limit), maximum acceleration a, comfortable deceleration b, minimum gap
// s0 and time headway T. `brakingTerm` is 1 / (2 sqrt(a b)), kept so that
// a step needs no square root.
struct Driver
{
    double desiredSpeed;
    double maxAcceleration;
    double comfortableDeceleration;
    double minGap;
    double timeHeadway;
    double brakingTerm;
};

inline double brakingTerm(double maxAcceleration, double comfortableDeceleration)
{
    return 1 / (2 * std::sqrt(maxAcceleration * comfortableDeceleration));
}

// On a free road: a (1 - (v / v0)^4). Above the desired speed (a lower
// limit ahead) it brakes no harder than b.
inline double freeRoad(const Driver &d, double speed)
{
    const double r = speed / d.desiredSpeed;
    const double r2 = r * r;
    return std::max(d.maxAcceleration * (1 - r2 * r2), -d.comfortableDeceleration);
}

// The braking term for something ahead at `gap` (bumper to bumper) that
// moves at `speed - closingSpeed`: a (s* / s)^2 with the desired gap
// s* = s0 + max(0, v T + v dv / (2 sqrt(a b))).
inline double interaction(const Driver &d, double speed, double gap, double closingSpeed)
{
    const double desiredGap = d.minGap + std::max(0.0, speed * d.timeHeadway + speed * closingSpeed * d.brakingTerm);
    const double q = desiredGap / std::max(gap, 0.01);
    return d.maxAcceleration * q * q;
}

// The whole rule with one leader.
inline double acceleration(const Driver &d, double speed, double gap, double closingSpeed)
{
    return freeRoad(d, speed) - interaction(d, speed, gap, closingSpeed);
}

} // namespace CarFollowing
} // namespace TROVA_MODEL
