#pragma once

#include "EgoProtocol.h"
#include "SimulationFrame.h"
#include "TROVA_WIN.h"

#include <QPointF>
#include <QVector>

// What a controller is told of the run around its vehicle, in the
// protocol's frame (Y upwards, a yaw of 0 along +Y, clockwise), from the
// network's (Y downwards, a heading from +X towards +Y).
namespace EgoPerception {

struct Frame
{
    EgoProtocol::EgoState ego;
    QVector<EgoProtocol::DynamicObject> objects;
    QVector<EgoProtocol::TrafficSignal> lamps;
};

TROVA_WIN_EXPORT EgoProtocol::Pose pose(QPointF position, double heading);
// The network's heading of a protocol yaw.
TROVA_WIN_EXPORT double headingOf(double yaw);
// The perception of that vehicle in the frame; false when it is not in it.
TROVA_WIN_EXPORT bool of(const TROVA_MODEL::SimulationFrame &frame, qint64 vehicleId, Frame *perception);

} // namespace EgoPerception
