#pragma once

#include <QString>
#include <QVector>

namespace TROVA_NET {

// A bus line: the links its buses run on, in order (each leading to the next
// through a connector), how often they are sent out, and the stations they
// stop at. Times in seconds from the start of a run.
struct RoadBusLine
{
    // Passengers that come to a stop evenly over a time window (seconds
    // from the start of a run, the end after the start) to take the line.
    struct PassengerArrival
    {
        // The user's own label of the window.
        qint64 id = 0;
        qint64 startTime = 0;
        qint64 endTime = 0;
        int passengerCount = 0;
    };

    // How the line's buses stop at one station on its links.
    struct Stop
    {
        qint64 id = 0;
        qint64 stationId = 0;
        // Seconds a bus waits at least.
        int parkingTime = 30;
        // The share of the passengers on board that get out, in percent.
        qreal getOutPercent = 20;
        // Seconds each passenger takes to get on, and off.
        qreal getOnTimePerPerson = 2;
        qreal getOutTimePerPerson = 1.5;
        QVector<PassengerArrival> passengerArrivals;
    };

    qint64 id = 0;
    QString name;
    QVector<qint64> linkIds;
    // Buses an hour, sent out from the start time until the end time.
    int dispatchFrequency = 6;
    int dispatchStartTime = 0;
    int dispatchEndTime = 3600;
    // km/h.
    qreal desiredSpeed = 40;
    // Passengers on board of a bus as it is sent out.
    int passengersAtStart = 0;
    // In the order the buses reach them; each station once.
    QVector<Stop> stops;
};

inline bool operator==(const RoadBusLine::PassengerArrival &a, const RoadBusLine::PassengerArrival &b)
{
    return a.id == b.id && a.startTime == b.startTime && a.endTime == b.endTime
           && a.passengerCount == b.passengerCount;
}

inline bool operator==(const RoadBusLine::Stop &a, const RoadBusLine::Stop &b)
{
    return a.id == b.id && a.stationId == b.stationId && a.parkingTime == b.parkingTime
           && a.getOutPercent == b.getOutPercent && a.getOnTimePerPerson == b.getOnTimePerPerson
           && a.getOutTimePerPerson == b.getOutTimePerPerson && a.passengerArrivals == b.passengerArrivals;
}

inline bool operator==(const RoadBusLine &a, const RoadBusLine &b)
{
    return a.id == b.id && a.name == b.name && a.linkIds == b.linkIds && a.dispatchFrequency == b.dispatchFrequency
           && a.dispatchStartTime == b.dispatchStartTime && a.dispatchEndTime == b.dispatchEndTime
           && a.desiredSpeed == b.desiredSpeed && a.passengersAtStart == b.passengersAtStart && a.stops == b.stops;
}

} // namespace TROVA_NET
