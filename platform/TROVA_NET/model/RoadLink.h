#pragma once

#include "RoadSection.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

#include <memory>
#include <vector>

namespace TROVA_NET {

class RoadConnector;
class RoadLane;

// A road section: a center line in metres, travelled from its first point to
// its last, with lanes side by side across it (see RoadLane for their
// order). The center line runs down the middle of all lanes together.
class TROVA_NET_EXPORT RoadLink : public RoadSection
{
public:
    explicit RoadLink(qint64 id);
    ~RoadLink();
    RoadLink(const RoadLink &) = delete;
    RoadLink &operator=(const RoadLink &) = delete;

    QString linkType() const { return mLinkType; }
    void setLinkType(const QString &type) { mLinkType = type; }

    QVector<QPointF> centerLine() const { return mCenterLine; }
    // A center line of another number of points leaves the link flat.
    void setCenterLine(const QVector<QPointF> &points);
    // The height in metres of each center line point (all 0 for a flat
    // link); its lanes share them, point by point.
    QVector<qreal> heights() const;
    // False, changing nothing, unless there is one finite height for each
    // center line point.
    bool setHeights(const QVector<qreal> &metres);
    bool isFlat() const { return mHeights.isEmpty(); }
    // The mean height of its center line points.
    qreal meanHeight() const;

    QVector<RoadLane *> lanes() const;
    int laneCount() const { return int(mLanes.size()); }
    // The connectors that lead into the link and out of it, in id order.
    QVector<RoadConnector *> fromConnectors() const { return mFromConnectors; }
    QVector<RoadConnector *> toConnectors() const { return mToConnectors; }

    qreal width() const;
    qreal length() const;
    QVector<QPointF> leftEdge() const;
    QVector<QPointF> rightEdge() const;
    QPolygonF polygon() const;
    // The polygon's bounding rectangle, without making the polygon.
    QRectF outlineBounds() const;
    // How far the center of lane `number` lies to the right of the center line.
    qreal laneCenterOffset(int number) const;

private:
    friend class RoadNet;
    friend class RoadLane;
    friend bool operator==(const RoadLink &a, const RoadLink &b);
    RoadLane *appendLane(qint64 laneId);
    // Its lanes lie elsewhere now.
    void forgetLaneLengths();

    QString mLinkType;
    QVector<QPointF> mCenterLine;
    QVector<qreal> mHeights;
    std::vector<std::unique_ptr<RoadLane>> mLanes;
    QVector<RoadConnector *> mFromConnectors;
    QVector<RoadConnector *> mToConnectors;
};

// Same id, attributes, geometry and lanes.
TROVA_NET_EXPORT bool operator==(const RoadLink &a, const RoadLink &b);

} // namespace TROVA_NET
