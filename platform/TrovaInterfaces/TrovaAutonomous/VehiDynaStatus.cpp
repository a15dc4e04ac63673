/*
 * Builds, copies and prints a vehicle's dynamic state. The state is a plain value: its numbers and
 * angles are copied with it, so a copy never follows later changes to the source.
 */
#include "VehiDynaStatus.h"

#include <utility>

namespace TrovaAutonomous {

VehiDynaStatus::VehiDynaStatus() = default;

VehiDynaStatus::VehiDynaStatus(const VehiDynaStatus &other) = default;

// Arguments are matched by position alone, and neighbours such as laneNum_ and toLaneNum_ share a
// type, so a swapped pair compiles unnoticed.
VehiDynaStatus::VehiDynaStatus(double x_, double y_, double z_, double angle_, qint64 sectionId_, int laneNum_,
                               int toLaneNum_, double dist_, double speed_, double acce_, long routingId_,
                               long singleRoutingId_, Vector3D euler_, int traceType_)
    : x(x_), y(y_), z(z_), angle(angle_), sectionId(sectionId_), laneNum(laneNum_), toLaneNum(toLaneNum_),
      dist(dist_), speed(speed_), acce(acce_), routingId(routingId_), singleRoutingId(singleRoutingId_),
      euler(std::move(euler_)), traceType(traceType_)
{
}

VehiDynaStatus &VehiDynaStatus::operator=(const VehiDynaStatus &other) = default;

QString VehiDynaStatus::toString() const
{
    // Each arg call fills the lowest marker left, so the calls must keep the order of the numbers.
    // Doubles get six significant digits: an x of 123456.789 prints as 123457.
    return QStringLiteral("VehiDynaStatus(x=%1, y=%2, z=%3, angle=%4, sectionId=%5, laneNum=%6, toLaneNum=%7, "
                          "dist=%8, speed=%9, acce=%10, routingId=%11, singleRoutingId=%12, euler=%13, "
                          "traceType=%14)")
        .arg(x)
        .arg(y)
        .arg(z)
        .arg(angle)
        .arg(sectionId)
        .arg(laneNum)
        .arg(toLaneNum)
        .arg(dist)
        .arg(speed)
        .arg(acce)
        .arg(routingId)
        .arg(singleRoutingId)
        .arg(euler.toString())
        .arg(traceType);
}

} // namespace TrovaAutonomous
