#pragma once

#include "TrovaNetGlobal.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

namespace TROVA_NET {

// Polyline helpers shared by the model and by whoever draws it. Points are
// in metres in the scene's frame: x to the right, y downwards, so "right of
// the direction of travel" turns clockwise on screen.
namespace RoadGeometry {

TROVA_NET_EXPORT qreal length(const QVector<QPointF> &line);
// One value per point of the line, from `start` at its first point to
// `end` at its last, in proportion to the distance travelled.
TROVA_NET_EXPORT QVector<qreal> rampAlong(const QVector<QPointF> &line, qreal start, qreal end);

// The line moved sideways, to the right of its direction for a positive
// offset. The offset runs linearly from startOffset to endOffset along the
// line; corners keep the lanes parallel (mitred, with a limit at sharp turns).
TROVA_NET_EXPORT QVector<QPointF> offset(const QVector<QPointF> &line, qreal startOffset, qreal endOffset);

// The point at that distance from the line's start, clamped to its ends.
TROVA_NET_EXPORT QPointF pointAt(const QVector<QPointF> &line, qreal distance);

// The distance from the line's start to the point of the line nearest to p.
TROVA_NET_EXPORT qreal distanceAlong(const QVector<QPointF> &line, QPointF p);

// As distanceAlong, looking at one segment only (from point `segment` to the
// next; an index off the line takes the nearest segment). With onLine, p lies
// on that segment already and is taken as it is.
TROVA_NET_EXPORT qreal distanceAlongSegment(const QVector<QPointF> &line, QPointF p, int segment, bool onLine);

// The point at that distance from the line's start and the index of the
// segment it lies on; false, leaving both alone, when the distance lies off
// the line (or is no number).
TROVA_NET_EXPORT bool locate(const QVector<QPointF> &line, qreal distance, QPointF *point, int *segment);

// The part of the line between two distances from its start, in the line's
// direction whatever their order; clamped to the line.
TROVA_NET_EXPORT QVector<QPointF> stretch(const QVector<QPointF> &line, qreal from, qreal to);

// A band of the given widths around a center line: its left edge, then its
// right edge backwards.
TROVA_NET_EXPORT QPolygonF band(const QVector<QPointF> &centerLine, qreal startWidth, qreal endWidth);
// The bounding rectangle of that band, the same as its polygon's, worked
// out without making the polygon: a large network bounds every road.
TROVA_NET_EXPORT QRectF bandBounds(const QVector<QPointF> &centerLine, qreal startWidth, qreal endWidth);
// How far a band's edge may lie from its center line, in halves of its
// width: a corner's mitre reaches out at most so far.
TROVA_NET_EXPORT qreal bandReach();

// How a joining curve bends and how finely it is sampled, in metres.
struct CurveShape
{
    // How far its first control point lies ahead of its start, and its
    // last one behind its end.
    qreal startReach = 0;
    qreal endReach = 0;
    // The longest stretch of the straight line from start to end that one
    // sampled segment spans.
    qreal step = 1;
    // A sampled point nearer than this to the point before it is left out;
    // the ends always stay.
    qreal minDist = 0;
};

// The shape of joiningCurve's curve between the two points: each control
// point a third of the way, sixteen segments.
TROVA_NET_EXPORT CurveShape defaultCurveShape(QPointF from, QPointF to);

// A curve that leaves `from` along `fromDirection` and arrives at `to` along
// `toDirection` (a cubic Bezier curve, sampled).
TROVA_NET_EXPORT QVector<QPointF> joiningCurve(QPointF from, QPointF fromDirection, QPointF to, QPointF toDirection);
// The points of the default curve's polygon of control: its curve keeps
// within their hull.
TROVA_NET_EXPORT QPolygonF joiningCurveControls(QPointF from, QPointF fromDirection, QPointF to, QPointF toDirection);
// The same in the given shape; at most 1000 segments.
TROVA_NET_EXPORT QVector<QPointF> joiningCurve(QPointF from, QPointF fromDirection, QPointF to, QPointF toDirection,
                                               const CurveShape &shape);

// The joining curve from the end of one line to the start of another, in
// the directions of both; empty when either line is.
TROVA_NET_EXPORT QVector<QPointF> joiningLine(const QVector<QPointF> &from, const QVector<QPointF> &to);

// Unit directions of a line's first and last non-degenerate segments.
TROVA_NET_EXPORT QPointF startDirection(const QVector<QPointF> &line);
TROVA_NET_EXPORT QPointF endDirection(const QVector<QPointF> &line);

// A line's first and last points (`points` of them in all) and the
// directions it starts and ends in.
struct LineEnds
{
    int points = 0;
    QPointF first;
    QPointF last;
    QPointF startDirection;
    QPointF endDirection;
};
// Those of the line offset() gives, without making it: each lane connector
// of a large network is bounded by the ends of its lanes.
TROVA_NET_EXPORT LineEnds offsetEnds(const QVector<QPointF> &line, qreal startOffset, qreal endOffset);

TROVA_NET_EXPORT bool isFinite(QPointF point);

// How far from the origin (m) a point made or imported may lie, and how long
// a length given may be: 10,000 km. Beyond it the view could not scroll
// to it and distances between points would lose their centimetres.
constexpr qreal LargestCoordinate = 1e7;
// Finite and within LargestCoordinate on both axes.
TROVA_NET_EXPORT bool isWithinReach(QPointF point);
// Finite, not below 0 and at most LargestCoordinate.
TROVA_NET_EXPORT bool isWithinReach(qreal length);

} // namespace RoadGeometry
} // namespace TROVA_NET
