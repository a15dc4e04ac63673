#pragma once

#include <QString>
#include <QVector>

namespace TROVA_NET {

// A place at the start of a link or of a lane connector where vehicles are
// sent into the network: by intervals, one after the other from the start
// of a run, each sending a number of vehicles of a composition, or by
// single vehicles at given times (seconds from the start of a run). Its mode
// says which of the two it uses.
struct RoadDispatchPoint
{
    enum Mode { ByIntervals = 0, ByTimes = 1 };

    struct Interval
    {
        qint64 id = 0;
        qint64 compositionId = 0;
        // Seconds; the interval starts where the one before it ends.
        int duration = 600;
        int vehicleCount = 0;
        // Whether vehicles are sent even when there is no room for them.
        bool forceDeparture = true;
    };

    struct Time
    {
        qint64 id = 0;
        qint64 vehicleTypeId = 0;
        qreal time = 0;
        // The lane of the link (0 the rightmost); 0 on a lane connector.
        int laneNumber = 0;
    };

    qint64 id = 0;
    QString name;
    // Whatever its user marks it with.
    QString tag;
    // Exactly one of them.
    qint64 linkId = 0;
    qint64 laneConnectorId = 0;
    int mode = ByIntervals;
    QVector<Interval> intervals;
    QVector<Time> times;
};

inline bool operator==(const RoadDispatchPoint::Interval &a, const RoadDispatchPoint::Interval &b)
{
    return a.id == b.id && a.compositionId == b.compositionId && a.duration == b.duration
           && a.vehicleCount == b.vehicleCount && a.forceDeparture == b.forceDeparture;
}

inline bool operator==(const RoadDispatchPoint::Time &a, const RoadDispatchPoint::Time &b)
{
    return a.id == b.id && a.vehicleTypeId == b.vehicleTypeId && a.time == b.time && a.laneNumber == b.laneNumber;
}

inline bool operator==(const RoadDispatchPoint &a, const RoadDispatchPoint &b)
{
    return a.id == b.id && a.name == b.name && a.tag == b.tag && a.linkId == b.linkId
           && a.laneConnectorId == b.laneConnectorId && a.mode == b.mode && a.intervals == b.intervals
           && a.times == b.times;
}

} // namespace TROVA_NET
