#pragma once

#include <QPointF>
#include <QVector>

// What the scripts' network interface lets a script place: points and
// lengths (metres) within the network's reach, that of
// TROVA_NET::RoadGeometry::LargestCoordinate. A maker or setter given one
// beyond it is refused, and the log says why, naming the call.
namespace HostNetReach {

bool point(const char *call, QPointF metres);
bool points(const char *call, const QVector<QPointF> &metres);
bool length(const char *call, qreal metres);

} // namespace HostNetReach
