#pragma once

#include "TrovaNetGlobal.h"

#include <QPointF>
#include <QString>

namespace TROVA_NET {

class RoadLane;
class RoadLaneConnector;

// A signal lamp standing on one lane or one lane connector, at a distance
// in metres from its start.
class TROVA_NET_EXPORT RoadSignalLamp
{
public:
    RoadSignalLamp(qint64 id, RoadLane *lane, RoadLaneConnector *laneConnector, qreal distance);
    RoadSignalLamp(const RoadSignalLamp &) = delete;
    RoadSignalLamp &operator=(const RoadSignalLamp &) = delete;

    qint64 id() const { return mId; }
    // Exactly one of the two is set.
    RoadLane *lane() const { return mLane; }
    RoadLaneConnector *laneConnector() const { return mLaneConnector; }

    QString name() const { return mName; }
    void setName(const QString &name) { mName = name; }
    qreal distance() const { return mDistance; }
    void setDistance(qreal metres) { mDistance = metres; }

    // Where it stands; a distance past the end gives the end.
    QPointF position() const;

private:
    qint64 mId;
    RoadLane *mLane;
    RoadLaneConnector *mLaneConnector;
    QString mName;
    qreal mDistance;
};

// Same id, name, distance and place (by id).
TROVA_NET_EXPORT bool operator==(const RoadSignalLamp &a, const RoadSignalLamp &b);

} // namespace TROVA_NET
