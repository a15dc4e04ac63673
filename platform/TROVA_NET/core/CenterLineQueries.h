#pragma once

#include "InterfaceUnits.h"
#include "RoadGeometry.h"

#include <QPointF>
#include <QVector>

namespace TROVA_NET {

// The position queries along a center line that links and lane objects
// answer alike, in the unit asked for.
namespace CenterLineQueries {

inline qreal distToStartPoint(const QVector<QPointF> &line, QPointF p, UnitOfMeasure unit)
{
    return InterfaceUnits::length(RoadGeometry::distanceAlong(line, InterfaceUnits::metres(p, unit)), unit);
}

// Leaves outPoint and outIndex alone when the distance lies off the line.
inline bool pointAndIndexByDist(const QVector<QPointF> &line, qreal dist, QPointF &outPoint, int &outIndex,
                                UnitOfMeasure unit)
{
    QPointF point;
    int segment = 0;
    if (!RoadGeometry::locate(line, InterfaceUnits::metres(dist, unit), &point, &segment))
        return false;
    outPoint = InterfaceUnits::point(point, unit);
    outIndex = segment;
    return true;
}

} // namespace CenterLineQueries
} // namespace TROVA_NET
