#pragma once

#include "TrovaModelGlobal.h"

#include <QPointF>
#include <QVector>

namespace TROVA_MODEL {

// A lane of a road an ego route passes: its centre line (metres, the
// network's frame) and its width.
struct RouteLane
{
    QVector<QPointF> centreLine;
    double width = 3.5;
};

// An ego route as its vehicle's run is judged against it: the line it asks
// the vehicle to follow and the lanes of the links and connectors it
// passes. The line stands for the route's lane; where it runs on no lane
// given, the lane is taken as DefaultLaneWidth wide.
class TROVA_MODEL_EXPORT RouteGeometry
{
public:
    static constexpr double DefaultLaneWidth = 3.5;

    RouteGeometry() = default;
    RouteGeometry(const QVector<QPointF> &line, const QVector<RouteLane> &lanes);

    // A line needs two points.
    bool isEmpty() const { return mLine.size() < 2; }
    QPointF end() const { return mLine.isEmpty() ? QPointF() : mLine.last(); }

    // Where a point is beside the line: the metres along the line to its
    // nearest point, how far from it, the line's direction there (radians)
    // and the width of the lane there.
    struct Place
    {
        double along = 0;
        double offset = 0;
        double direction = 0;
        double laneWidth = DefaultLaneWidth;
    };
    Place placeOf(QPointF point) const;
    // On a lane of the route's roads, or within half a lane of its line.
    bool onRoads(QPointF point) const;

private:
    QVector<QPointF> mLine;
    QVector<RouteLane> mLanes;
};

} // namespace TROVA_MODEL
