#pragma once

#include <QString>

namespace TROVA_NET {

// A kind of vehicle: its size and the parameters of the car-following rule
// the simulation gives it. Lengths in metres, speeds in km/h, accelerations
// in m/s², times in seconds.
struct RoadVehicleType
{
    // Counted apart in the run figures.
    enum class Category { Motor, NonMotor };

    qint64 id = 0;
    QString name;
    Category category = Category::Motor;
    qreal length = 4.5;
    qreal width = 1.8;
    qreal desiredSpeed = 60;
    qreal maxAcceleration = 2;
    qreal comfortableDeceleration = 3;
    qreal maxDeceleration = 8;
    // The gap kept to a standing vehicle ahead.
    qreal minGap = 2;
    // The time gap kept to a moving vehicle ahead.
    qreal timeHeadway = 1.2;
};

inline bool operator==(const RoadVehicleType &a, const RoadVehicleType &b)
{
    return a.id == b.id && a.name == b.name && a.category == b.category && a.length == b.length && a.width == b.width
           && a.desiredSpeed == b.desiredSpeed && a.maxAcceleration == b.maxAcceleration
           && a.comfortableDeceleration == b.comfortableDeceleration && a.maxDeceleration == b.maxDeceleration
           && a.minGap == b.minGap && a.timeHeadway == b.timeHeadway;
}

} // namespace TROVA_NET
