/*
 * Turns one simulation frame into what the controller of one vehicle is told. That vehicle is
 * looked up first, since its position is the centre of the range in which objects and lamps are
 * reported, and poses pass through one conversion between the two axis systems.
 */
#include "EgoPerception.h"

#include "RunRecord.h"

#include <QLineF>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace EgoPerception {
namespace {

// What a controller sees of the traffic around its vehicle.
constexpr double PerceptionRange = 150;

} // namespace

EgoProtocol::Pose pose(QPointF position, double heading)
{
    // Y is mirrored and the angle moves by a quarter turn, brought into -pi to pi: a heading of 0
    // (along +X) gives a yaw of pi/2, a heading of -pi/2 a yaw of 0.
    EgoProtocol::Pose p;
    p.x = position.x();
    p.y = -position.y();
    p.yaw = std::remainder(heading + M_PI / 2, 2 * M_PI);
    return p;
}

double headingOf(double yaw)
{
    return std::remainder(yaw - M_PI / 2, 2 * M_PI);
}

bool of(const TROVA_MODEL::SimulationFrame &frame, qint64 vehicleId, Frame *perception)
{
    const auto self = std::find_if(frame.vehicles.begin(), frame.vehicles.end(),
                                   [&](const TROVA_MODEL::SimulationFrame::Vehicle &v) { return v.id == vehicleId; });
    // The output is left untouched in this case.
    if (self == frame.vehicles.end())
        return false;
    EgoProtocol::EgoState &ego = perception->ego;
    ego.pose = pose(self->position, self->heading);
    ego.vx = self->velocity.x();
    ego.vy = -self->velocity.y();
    ego.ax = self->accelerationVector.x();
    ego.ay = -self->accelerationVector.y();
    perception->objects.clear();
    for (const TROVA_MODEL::SimulationFrame::Vehicle &v : frame.vehicles) {
        if (v.id == vehicleId || QLineF(v.position, self->position).length() > PerceptionRange)
            continue;
        EgoProtocol::DynamicObject o;
        o.id = quint64(v.id);
        o.type = v.nonMotor ? 2 : 1;
        o.pose = pose(v.position, v.heading);
        // Speed is split along the heading; the sine is negated because Y is mirrored.
        o.vx = std::cos(v.heading) * v.speed;
        o.vy = -std::sin(v.heading) * v.speed;
        o.length = v.length;
        o.width = v.width;
        o.height = 1.6;
        perception->objects.append(o);
    }
    // The vehicle lamps in sight, where they stand; a lamp's yaw is 0.
    perception->lamps.clear();
    for (const TROVA_MODEL::SimulationFrame::Lamp &lamp : frame.lamps) {
        if (QLineF(lamp.position, self->position).length() > PerceptionRange)
            continue;
        EgoProtocol::TrafficSignal seen{quint64(lamp.id), TROVA_MODEL::RunRecord::colourName(lamp.colour),
                                        pose(lamp.position, 0)};
        // pose() has turned the heading of 0 into pi/2.
        seen.pose.yaw = 0;
        perception->lamps.append(seen);
    }
    return true;
}

} // namespace EgoPerception
