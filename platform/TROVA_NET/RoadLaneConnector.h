#pragma once

#include "TrovaNetGlobal.h"

#include <QPointF>
#include <QPolygonF>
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

    QVector<QPointF> centerLine() const;
    QPolygonF polygon() const;
    qreal length() const;

private:
    qint64 mId;
    RoadConnector *mConnector;
    RoadLane *mFromLane;
    RoadLane *mToLane;
};

// Same id and the same lanes (by id).
TROVA_NET_EXPORT bool operator==(const RoadLaneConnector &a, const RoadLaneConnector &b);

} // namespace TROVA_NET
