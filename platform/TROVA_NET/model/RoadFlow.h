#pragma once

#include <QString>

namespace TROVA_NET {

// A vehicle input: vehicles of a composition enter at the start of a link,
// spread evenly over a time window of the run. Times in seconds from the
// start of the run.
struct RoadFlow
{
    // The most a flow may ask for: a lane carries about 2,000 vehicles an
    // hour, so no real input comes near it, and a run never has to hold
    // more arrivals than it can count.
    static constexpr qreal MaximumVehiclesPerHour = 100000;

    qint64 id = 0;
    QString name;
    qint64 linkId = 0;
    qint64 compositionId = 0;
    qreal vehiclesPerHour = 0;
    qreal startTime = 0;
    qreal endTime = 3600;
    // The routing every vehicle of the flow follows from its link; 0 lets
    // the vehicles choose their way.
    qint64 routingId = 0;
};

inline bool operator==(const RoadFlow &a, const RoadFlow &b)
{
    return a.id == b.id && a.name == b.name && a.linkId == b.linkId && a.compositionId == b.compositionId
           && a.vehiclesPerHour == b.vehiclesPerHour && a.startTime == b.startTime && a.endTime == b.endTime
           && a.routingId == b.routingId;
}

} // namespace TROVA_NET
