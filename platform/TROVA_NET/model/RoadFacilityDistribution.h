#pragma once

#include "TrovaNetGlobal.h"

#include <QJsonArray>
#include <QString>
#include <QVector>

namespace TROVA_NET {

// How the vehicles that pass a toll or parking decision point are spread
// over its routings: per routing of the network they follow (0: any), in
// time windows (seconds from the run's start), per vehicle type (0: any).
// Shares are parts of the vehicles passing: below 1 in sum, the rest take
// none of the routings; above, they are scaled to 1.

struct RoadTollShare
{
    qint64 tollRoutingId = 0;
    qint64 tollLaneId = 0;
    qreal prop = 1;
};

// Kept as given; the run does not act on ETC ratios.
struct RoadTollEtcRatio
{
    qint64 tollRoutingId = 0;
    qint64 tollLaneId = 0;
    qreal etcRatio = 0;
};

struct RoadTollTypeShares
{
    qint64 vehicleType = 0;
    QVector<RoadTollShare> shares;
};

struct RoadTollWindow
{
    qint64 startTimeSec = 0;
    qint64 endTimeSec = 0;
    QVector<RoadTollEtcRatio> etcRatios;
    QVector<RoadTollTypeShares> types;
};

struct RoadTollDistribution
{
    qint64 routingId = 0;
    QVector<RoadTollWindow> windows;
};

// A parking time distribution (one of the toll station's time
// distributions) stands in for the region's parking time; the selection
// is kept as given.
struct RoadParkingShare
{
    qint64 parkingRoutingId = 0;
    qint64 parkingRegionId = 0;
    qint64 vehicleType = 0;
    qreal prop = 0;
    qint64 parkingTimeDisId = 0;
    qint64 parkingSelection = 0;
};

struct RoadParkingWindow
{
    qint64 startTimeSec = 0;
    qint64 endTimeSec = 0;
    QVector<RoadParkingShare> shares;
};

struct RoadParkingDistribution
{
    qint64 routingId = 0;
    QVector<RoadParkingWindow> windows;
};

// One value of a time distribution (the seconds a vehicle stops, or the
// km/h at which it passes an ETC point) and its proportion.
struct RoadTimeShare
{
    qreal value = 0;
    qreal prop = 1;
};

// What a toll time distribution gives one vehicle type (0: any): its stop
// times and its ETC speeds.
struct RoadTollTimeEntry
{
    qint64 vehicleTypeId = 0;
    QVector<RoadTimeShare> stopTimes;
    QVector<RoadTimeShare> speeds;
};

inline bool operator==(const RoadTimeShare &a, const RoadTimeShare &b)
{
    return a.value == b.value && a.prop == b.prop;
}

inline bool operator==(const RoadTollTimeEntry &a, const RoadTollTimeEntry &b)
{
    return a.vehicleTypeId == b.vehicleTypeId && a.stopTimes == b.stopTimes && a.speeds == b.speeds;
}

// The mean of the values by their proportions; `otherwise` when they add
// up to nothing.
TROVA_NET_EXPORT qreal weightedMean(const QVector<RoadTimeShare> &shares, qreal otherwise);

// A decision point's distributions, in the order given.
struct RoadTollDistributions
{
    qint64 decisionPointId = 0;
    QVector<RoadTollDistribution> list;
};

struct RoadParkingDistributions
{
    qint64 decisionPointId = 0;
    QVector<RoadParkingDistribution> list;
};

inline bool operator==(const RoadTollShare &a, const RoadTollShare &b)
{
    return a.tollRoutingId == b.tollRoutingId && a.tollLaneId == b.tollLaneId && a.prop == b.prop;
}

inline bool operator==(const RoadTollEtcRatio &a, const RoadTollEtcRatio &b)
{
    return a.tollRoutingId == b.tollRoutingId && a.tollLaneId == b.tollLaneId && a.etcRatio == b.etcRatio;
}

inline bool operator==(const RoadTollTypeShares &a, const RoadTollTypeShares &b)
{
    return a.vehicleType == b.vehicleType && a.shares == b.shares;
}

inline bool operator==(const RoadTollWindow &a, const RoadTollWindow &b)
{
    return a.startTimeSec == b.startTimeSec && a.endTimeSec == b.endTimeSec && a.etcRatios == b.etcRatios
           && a.types == b.types;
}

inline bool operator==(const RoadTollDistribution &a, const RoadTollDistribution &b)
{
    return a.routingId == b.routingId && a.windows == b.windows;
}

inline bool operator==(const RoadParkingShare &a, const RoadParkingShare &b)
{
    return a.parkingRoutingId == b.parkingRoutingId && a.parkingRegionId == b.parkingRegionId
           && a.vehicleType == b.vehicleType && a.prop == b.prop && a.parkingTimeDisId == b.parkingTimeDisId
           && a.parkingSelection == b.parkingSelection;
}

inline bool operator==(const RoadParkingWindow &a, const RoadParkingWindow &b)
{
    return a.startTimeSec == b.startTimeSec && a.endTimeSec == b.endTimeSec && a.shares == b.shares;
}

inline bool operator==(const RoadParkingDistribution &a, const RoadParkingDistribution &b)
{
    return a.routingId == b.routingId && a.windows == b.windows;
}

inline bool operator==(const RoadTollDistributions &a, const RoadTollDistributions &b)
{
    return a.decisionPointId == b.decisionPointId && a.list == b.list;
}

inline bool operator==(const RoadParkingDistributions &a, const RoadParkingDistributions &b)
{
    return a.decisionPointId == b.decisionPointId && a.list == b.list;
}

// The form the .trova file keeps them in (a JSON array); false for text
// that is not such an array of well-formed records.
namespace RoadFacilityDistributionJson {
TROVA_NET_EXPORT QJsonArray toJson(const QVector<RoadTollDistribution> &list);
TROVA_NET_EXPORT QJsonArray toJson(const QVector<RoadParkingDistribution> &list);
TROVA_NET_EXPORT bool fromJson(const QString &text, QVector<RoadTollDistribution> *list);
TROVA_NET_EXPORT bool fromJson(const QString &text, QVector<RoadParkingDistribution> *list);
TROVA_NET_EXPORT QJsonArray toJson(const QVector<RoadTollTimeEntry> &entries);
TROVA_NET_EXPORT QJsonArray toJson(const QVector<RoadTimeShare> &shares);
TROVA_NET_EXPORT bool fromJson(const QString &text, QVector<RoadTollTimeEntry> *entries);
TROVA_NET_EXPORT bool fromJson(const QString &text, QVector<RoadTimeShare> *shares);
} // namespace RoadFacilityDistributionJson

} // namespace TROVA_NET
