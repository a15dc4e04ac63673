/*
 * Checks points and lengths against the network's reach before the interface acts on them. A
 * failed check logs a warning naming the call and the value and returns false, so callers only
 * have to give up.
 */
#include "HostNetReach.h"

#include <RoadGeometry.h>

#include <QtGlobal>

using TROVA_NET::RoadGeometry::LargestCoordinate;

namespace HostNetReach {
namespace {

bool refuse(const char *call, const QString &reason)
{
    qWarning("TROVA_WIN: %s refused: %s", call, qUtf8Printable(reason));
    return false;
}

} // namespace

bool point(const char *call, QPointF metres)
{
    if (TROVA_NET::RoadGeometry::isWithinReach(metres))
        return true;
    return refuse(call, QStringLiteral("the point (%1, %2) lies beyond %3 m of the network's origin")
                            .arg(metres.x())
                            .arg(metres.y())
                            .arg(LargestCoordinate, 0, 'f', 0));
}

// Stops at the first point out of reach, so a refused list logs one warning. An empty list passes.
bool points(const char *call, const QVector<QPointF> &metres)
{
    for (QPointF each : metres) {
        if (!point(call, each))
            return false;
    }
    return true;
}

bool length(const char *call, qreal metres)
{
    if (TROVA_NET::RoadGeometry::isWithinReach(metres))
        return true;
    return refuse(call, QStringLiteral("the length %1 m is not from 0 to %2 m")
                            .arg(metres)
                            .arg(LargestCoordinate, 0, 'f', 0));
}

} // namespace HostNetReach
