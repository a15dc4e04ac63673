#pragma once

#include "TrovaNetGlobal.h"

#include <QJsonObject>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

namespace TROVA_NET {

class RoadConnector;
class RoadLane;

// The way from the end of one lane to the start of another inside a
// connector. Its center line is a smooth curve between the two lanes; its
// width changes from the one lane's to the other's.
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

    QVector<QPointF> centerLine() const;
    // Point by point along each of its lines: from the height where its
    // from-lane ends to where its to-lane starts, evenly along the way.
    QVector<qreal> heights() const;
    QVector<QPointF> leftEdge() const;
    QVector<QPointF> rightEdge() const;
    QPolygonF polygon() const;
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
};

// Same id, attributes and lanes (by id).
TROVA_NET_EXPORT bool operator==(const RoadLaneConnector &a, const RoadLaneConnector &b);

} // namespace TROVA_NET
