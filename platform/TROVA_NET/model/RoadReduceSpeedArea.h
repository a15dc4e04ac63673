#pragma once

#include <QString>
#include <QVector>

namespace TROVA_NET {

// A stretch of a link, across a range of its lanes, where vehicles slow
// down during its time intervals: each interval gives the speed (km/h) that
// vehicles of each listed type keep there, a mean and its standard
// deviation.
struct RoadReduceSpeedArea
{
    struct VehicleType
    {
        qint64 id = 0;
        qint64 vehicleTypeId = 0;
        qreal averageSpeed = 30;
        qreal speedDeviation = 0;
    };

    struct Interval
    {
        qint64 id = 0;
        // Seconds from the start of a run; the intervals of an area do not
        // overlap.
        qint64 startTime = 0;
        qint64 endTime = 3600;
        // In vehicle-type id order, each type once.
        QVector<VehicleType> vehicleTypes;
    };

    qint64 id = 0;
    QString name;
    qint64 linkId = 0;
    // The lanes it covers, from laneNumber up to toLaneNumber.
    int laneNumber = 0;
    int toLaneNumber = 0;
    // Metres from the start of the link, and along it.
    qreal location = 0;
    qreal length = 50;
    // In start-time order.
    QVector<Interval> intervals;
};

inline bool operator==(const RoadReduceSpeedArea::VehicleType &a, const RoadReduceSpeedArea::VehicleType &b)
{
    return a.id == b.id && a.vehicleTypeId == b.vehicleTypeId && a.averageSpeed == b.averageSpeed
           && a.speedDeviation == b.speedDeviation;
}

inline bool operator==(const RoadReduceSpeedArea::Interval &a, const RoadReduceSpeedArea::Interval &b)
{
    return a.id == b.id && a.startTime == b.startTime && a.endTime == b.endTime && a.vehicleTypes == b.vehicleTypes;
}

inline bool operator==(const RoadReduceSpeedArea &a, const RoadReduceSpeedArea &b)
{
    return a.id == b.id && a.name == b.name && a.linkId == b.linkId && a.laneNumber == b.laneNumber
           && a.toLaneNumber == b.toLaneNumber && a.location == b.location && a.length == b.length
           && a.intervals == b.intervals;
}

} // namespace TROVA_NET
