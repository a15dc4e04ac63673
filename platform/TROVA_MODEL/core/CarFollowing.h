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

// A start from a stand, as a driver makes it: slower than StartSpeed a
// vehicle that the rule lets go sets off, and its acceleration rises by at
// most StartJerk (m/s³) from the last step's until it reaches the rule's.
// Braking is never held back, and only starts are eased, so the rule's
// time headway acts as it did once the vehicle is under way.
constexpr double StartSpeed = 0.1;
constexpr double StartJerk = 2;

// The acceleration of a vehicle that asks `wanted` at `speed`, having
// accelerated at `last` in the step before; `starting` says whether it is
// still setting off.
inline double easedStart(double wanted, double speed, double last, double step, bool &starting)
{
    starting = starting || speed < StartSpeed;
    if (!starting)
        return wanted;
    const double most = std::max(last, 0.0) + StartJerk * step;
    if (wanted <= most) {
        starting = false;
        return wanted;
    }
    return most;
}

} // namespace CarFollowing
} // namespace TROVA_MODEL
