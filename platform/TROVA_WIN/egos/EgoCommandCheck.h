#pragma once

#include "EgoProtocol.h"
#include "TROVA_WIN.h"

#include <QRectF>
#include <QString>

// What a control frame may ask of a vehicle under test: finite numbers, a
// position within reach of the network and of a step's drive from where the
// vehicle stands, a speed up to the vehicle's top speed, an acceleration no
// vehicle goes beyond. Anything else is a fault of the controller, refused
// as an invalid payload.
namespace EgoCommandCheck {

// Beyond this (m/s²) a value is no manoeuvre.
inline constexpr double MostAcceleration = 15;
// What a speed may exceed the top speed by (m/s): rounding.
inline constexpr double SpeedRounding = 0.05;

// Why the command cannot be applied, in the ControlAck's words; empty when
// it can. `reach` in the protocol's coordinates, `topSpeed` in m/s; `from`,
// where the vehicle stands (protocol coordinates), and `stepSeconds` bound
// how far a pose may be from it: a step's drive at the top speed, with
// rounding to spare.
TROVA_WIN_EXPORT QString problem(const EgoProtocol::Incoming &control, const QRectF &reach, double topSpeed,
                                 const QPointF *from = nullptr, double stepSeconds = 0);

} // namespace EgoCommandCheck
