#pragma once

#include <QString>

namespace TROVA_NET {

// Where a detector section stands: on a lane or a lane connector (a point
// detector), or across a link or on a lane connector (a travel-time
// detector's section), at a distance in metres from its start. Exactly one
// of the places is set.
struct RoadDetectorPlace
{
    qint64 laneId = 0;
    qint64 linkId = 0;
    qint64 laneConnectorId = 0;
    qreal distance = 0;
};

inline bool operator==(const RoadDetectorPlace &a, const RoadDetectorPlace &b)
{
    return a.laneId == b.laneId && a.linkId == b.linkId && a.laneConnectorId == b.laneConnectorId
           && a.distance == b.distance;
}

// When a detector measures: from its start to its end time (seconds from
// the start of a run), its results aggregated over intervals of that many
// seconds from its start.
struct RoadDetectorTimes
{
    qint64 fromTime = 0;
    qint64 toTime = 3600;
    qint64 aggregateInterval = 300;
};

inline bool operator==(const RoadDetectorTimes &a, const RoadDetectorTimes &b)
{
    return a.fromTime == b.fromTime && a.toTime == b.toTime && a.aggregateInterval == b.aggregateInterval;
}

// A point detector on a lane or a lane connector: a driving-information
// collector counts the vehicles that pass it and their speeds, a queue
// counter measures the queue that stands up to it.
struct RoadPointDetector
{
    qint64 id = 0;
    QString name;
    RoadDetectorPlace place;
    RoadDetectorTimes times;
};

inline bool operator==(const RoadPointDetector &a, const RoadPointDetector &b)
{
    return a.id == b.id && a.name == b.name && a.place == b.place && a.times == b.times;
}

// A travel-time detector: it times the vehicles that pass its start section
// and then its end section (each across a link or on a lane connector).
struct RoadTravelDetector
{
    qint64 id = 0;
    QString name;
    RoadDetectorPlace start;
    RoadDetectorPlace end;
    RoadDetectorTimes times;
};

inline bool operator==(const RoadTravelDetector &a, const RoadTravelDetector &b)
{
    return a.id == b.id && a.name == b.name && a.start == b.start && a.end == b.end && a.times == b.times;
}

} // namespace TROVA_NET
