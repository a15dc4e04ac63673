#pragma once

#include "TrovaNetGlobal.h"

#include <QJsonObject>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>
#include <QVector3D>

namespace TROVA_NET {

class RoadConnector;
class RoadLane;

// The lines a user gave a lane connector, in metres with their heights. A
// line left empty follows from the others: without a center line, the
// middle between the left and right edges; without an edge, the center
// line offset by the lanes' widths.
struct TROVA_NET_EXPORT RoadLaneConnectorShape
{
    QVector<QVector3D> center;
    QVector<QVector3D> left;
    QVector<QVector3D> right;

    bool isEmpty() const { return center.isEmpty() && left.isEmpty() && right.isEmpty(); }
    // Each line given has two points at least, all finite, each apart in
    // the plane from the one before; without a center line, both edges
    // are given with as many points.
    bool check(QString *error) const;
};

inline bool operator==(const RoadLaneConnectorShape &a, const RoadLaneConnectorShape &b)
{
    return a.center == b.center && a.left == b.left && a.right == b.right;
}

// The way from the end of one lane to the start of another inside a
// connector. Its center line is a smooth curve between the two lanes, or
// the one its user gave it; its width changes from the one lane's to the
// other's.
class TROVA_NET_EXPORT RoadLaneConnector
{
public:
    RoadLaneConnector(qint64 id, RoadConnector *connector, RoadLane *fromLane, RoadLane *toLane);
    RoadLaneConnector(const RoadLaneConnector &) = delete;
    RoadLaneConnector &operator=(const RoadLaneConnector &) = delete;

    qint64 id() const { return mId; }
    RoadConnector *connector() const { return mConnector; }
    RoadLane *fromLane() const { return mFromLane; }
    RoadLane *toLane() const { return mToLane; }
    // As for lanes.
    QString lineColor() const { return mLineColor; }
    void setLineColor(const QString &color) { mLineColor = color; }
    QJsonObject otherAttrs() const { return mOtherAttrs; }
    void setOtherAttrs(const QJsonObject &attrs) { mOtherAttrs = attrs; }

    // The lines its user gave it; the shape is dropped (an empty one) when
    // one of the links it joins changes its center line.
    RoadLaneConnectorShape shape() const { return mShape; }
    // False, changing nothing, for a shape that does not check.
    bool setShape(const RoadLaneConnectorShape &shape, QString *error = nullptr);

    QVector<QPointF> centerLine() const;
    // Point by point along each of its lines: those given, else from the
    // height where its from-lane ends to where its to-lane starts, evenly
    // along the way.
    QVector<qreal> heights() const;
    QVector<QPointF> leftEdge() const;
    QVector<qreal> leftHeights() const;
    QVector<QPointF> rightEdge() const;
    QVector<qreal> rightHeights() const;
    QPolygonF polygon() const;
    // A rectangle its polygon lies in, found without working the polygon
    // out for the common connector without lines of its own: a network's
    // connectors are measured by the hundred thousand.
    QRectF outlineBounds() const;
    qreal length() const;
    // Its width where it starts (its from-lane's) and where it ends.
    qreal startWidth() const;
    qreal endWidth() const;

private:
    qint64 mId;
    RoadConnector *mConnector;
    RoadLane *mFromLane;
    RoadLane *mToLane;
    QString mLineColor;
    QJsonObject mOtherAttrs;
    RoadLaneConnectorShape mShape;
};

// Same id, attributes, shape and lanes (by id).
TROVA_NET_EXPORT bool operator==(const RoadLaneConnector &a, const RoadLaneConnector &b);

} // namespace TROVA_NET
