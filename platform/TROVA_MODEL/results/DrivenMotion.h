#pragma once

#include "DriveReach.h"

#include <QPointF>

#include <cmath>

namespace TROVA_MODEL {

// A driven vehicle's motion from one sample to the next as the record has
// it, whatever its controller said: its speed the way it went over the
// time (negative against the way it faces), its acceleration the change of
// that speed. Put farther than it could drive, it went no way: it has the
// speed it was given there and no acceleration. Where the way bears out
// what the run reported within a rounding, the reported figure stands.
struct DrivenStep
{
    double speed = 0;
    double acceleration = 0;
    bool placed = false;

    // The first sample: what the run reported.
    static DrivenStep first(double reportedSpeed, double reportedAcceleration)
    {
        return {std::isfinite(reportedSpeed) ? reportedSpeed : 0.0,
                std::isfinite(reportedAcceleration) ? reportedAcceleration : 0.0, false};
    }

    // From where it was with its speed then, `seconds` before.
    static DrivenStep after(QPointF from, double fromSpeed, QPointF to, double heading, double reportedSpeed,
                            double reportedAcceleration, double topSpeed, double seconds)
    {
        constexpr double SameFigure = 1e-6;
        const QPointF way = to - from;
        const double length = std::hypot(way.x(), way.y());
        if (!drove(length, topSpeed, seconds))
            return {std::isfinite(reportedSpeed) ? reportedSpeed : 0.0, 0.0, true};
        const bool backwards = way.x() * std::cos(heading) + way.y() * std::sin(heading) < 0;
        DrivenStep step;
        step.speed = (backwards ? -length : length) / seconds;
        if (std::abs(step.speed - reportedSpeed) <= SameFigure)
            step.speed = reportedSpeed;
        step.acceleration = (step.speed - fromSpeed) / seconds;
        if (std::abs(step.acceleration - reportedAcceleration) <= SameFigure)
            step.acceleration = reportedAcceleration;
        return step;
    }
};

} // namespace TROVA_MODEL
