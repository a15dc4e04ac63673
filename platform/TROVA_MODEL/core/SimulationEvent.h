#pragma once

#include <QPointF>
#include <QString>

namespace TROVA_MODEL {

// Something that happened in a run and is worth a report.
struct SimulationEvent
{
    enum class Type {
        // Two vehicles overlap.
        Collision,
        // A vehicle closes in on the one ahead with a time to collision
        // below the threshold (SimulationOptions::nearMissSeconds).
        NearMiss,
        // A vehicle passes the stop line of a red lamp.
        RedLightViolation,
    };

    // "collision", "nearMiss", "redLightViolation".
    static QString typeName(Type type)
    {
        switch (type) {
        case Type::Collision:
            return QStringLiteral("collision");
        case Type::NearMiss:
            return QStringLiteral("nearMiss");
        case Type::RedLightViolation:
            break;
        }
        return QStringLiteral("redLightViolation");
    }

    // 1, 2, … in the order of the run.
    qint64 id = 0;
    Type type = Type::Collision;
    qint64 timeMs = 0;
    // The vehicle behind (or the one that passed the red lamp) and the one
    // ahead (0 for a red lamp).
    qint64 primaryVehicleId = 0;
    qint64 secondaryVehicleId = 0;
    // Where it happened: the red lamp, or where the vehicles met.
    QPointF position;
    // Where the middle of each vehicle was.
    QPointF primaryPosition;
    QPointF secondaryPosition;
    // The red lamp's id; 0 for the other types.
    qint64 lampId = 0;
};

} // namespace TROVA_MODEL
