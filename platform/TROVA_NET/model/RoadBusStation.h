#pragma once

#include <QString>

namespace TROVA_NET {

// A bus station: a stretch of one lane where the buses of the lines that
// stop there halt.
struct RoadBusStation
{
    qint64 id = 0;
    QString name;
    qint64 laneId = 0;
    // Metres from the start of the lane to the station's start, and along it.
    qreal distance = 0;
    qreal length = 20;
    // The kind of station, as its user gave it.
    int type = 0;
};

inline bool operator==(const RoadBusStation &a, const RoadBusStation &b)
{
    return a.id == b.id && a.name == b.name && a.laneId == b.laneId && a.distance == b.distance && a.length == b.length
           && a.type == b.type;
}

} // namespace TROVA_NET
