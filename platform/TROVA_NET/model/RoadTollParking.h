#pragma once

#include "RoadFacilityDistribution.h"
#include "TrovaNetGlobal.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

namespace TROVA_NET {

class RoadNet;

// How long a vehicle stands at a toll point or in a car park that uses it
// (s). One made for parking keeps its parking times, one made for tolls its
// stop times and ETC speeds per vehicle type, each with its proportion; a
// run takes the mean stop or parking time.
struct RoadTollTimeDis
{
    qint64 id = 0;
    QString name;
    qreal serviceTimeSec = 10;
    bool parking = false;
    QVector<RoadTollTimeEntry> tollEntries;
    QVector<RoadTimeShare> parkingTimes;
};

// A point of a toll lane where vehicles stop to pay: metres from the toll
// lane's start along its lane; a time distribution of the network (0:
// none, no stop). A disabled point is passed by.
struct RoadTollPoint
{
    qint64 id = 0;
    qreal location = 0;
    int tollType = 0;
    qint64 timeDisId = 0;
    bool enabled = true;
};

// A stretch of a lane that is a toll lane, from `location` (metres from
// the lane's start) over `length`, open from startTimeSec to endTimeSec.
// The length of its toll points and its speed id are kept as given.
struct RoadTollLane
{
    qint64 id = 0;
    QString name;
    qint64 laneId = 0;
    qreal location = 0;
    qreal length = 30;
    qint64 startTimeSec = 0;
    qint64 endTimeSec = 999999;
    QVector<RoadTollPoint> points;
    qreal tollPointLength = 0;
    qint64 speedId = 0;
};

// Where vehicles on a link (metres from its start) choose among the toll
// routings that start there; a parking decision point alike.
struct RoadFacilityDecisionPoint
{
    qint64 id = 0;
    QString name;
    qint64 linkId = 0;
    qreal location = 0;
};

// A way from a decision point to a toll lane or parking region (targetId),
// over links joined by connectors: the first the decision point's, the last
// the target's.
struct RoadFacilityRouting
{
    qint64 id = 0;
    qint64 decisionPointId = 0;
    qint64 targetId = 0;
    QVector<qint64> linkIds;
};

// A stall of a parking region, `location` metres from the region's start.
struct RoadParkingStall
{
    qint64 id = 0;
    qreal location = 0;
    int stallType = 0;
    qreal length = 6;
    qreal width = 2.5;
};

// How vehicles look for a stall of a parking region and take it, kept as
// given: the search strategy and stall position (-1: none chosen), the
// arrangement, the attraction of the first, middle and last stalls and of
// the region, the mean and variance, the parking speed and join gap, and
// the kind of parking.
struct RoadParkingSearch
{
    int findStallStrategy = -1;
    int stallPosition = -1;
    int arrangeType = 0;
    int firstStallAttract = 0;
    int middleStallAttract = 0;
    int lastStallAttract = 0;
    qreal mean = 0;
    qreal variance = 1;
    qreal parkingSpeed = 5;
    qreal joinGap = 5;
    int parkingType = 0;
    int attract = 0;
};

// A stretch of a lane beside which vehicles park, from `location` (metres
// from the lane's start) over `length`, open from startTimeSec to
// endTimeSec; each vehicle stays parkingTimeSec.
struct RoadParkingRegion
{
    qint64 id = 0;
    QString name;
    qint64 laneId = 0;
    qreal location = 0;
    qreal length = 30;
    qreal parkingTimeSec = 60;
    qint64 startTimeSec = 0;
    qint64 endTimeSec = 999999;
    QVector<RoadParkingStall> stalls;
    RoadParkingSearch search;
};

TROVA_NET_EXPORT bool operator==(const RoadTollTimeDis &a, const RoadTollTimeDis &b);
TROVA_NET_EXPORT bool operator==(const RoadTollPoint &a, const RoadTollPoint &b);
TROVA_NET_EXPORT bool operator==(const RoadTollLane &a, const RoadTollLane &b);
TROVA_NET_EXPORT bool operator==(const RoadFacilityDecisionPoint &a, const RoadFacilityDecisionPoint &b);
TROVA_NET_EXPORT bool operator==(const RoadFacilityRouting &a, const RoadFacilityRouting &b);
TROVA_NET_EXPORT bool operator==(const RoadParkingStall &a, const RoadParkingStall &b);
TROVA_NET_EXPORT bool operator==(const RoadParkingSearch &a, const RoadParkingSearch &b);
TROVA_NET_EXPORT bool operator==(const RoadParkingRegion &a, const RoadParkingRegion &b);

// The network's toll stations and car parks: each kind of record with ids
// of its own (toll points and stalls share one space per kind), in id
// order. Values and references are checked by check(), which the file
// functions call.
struct TROVA_NET_EXPORT RoadTollParking
{
    Q_DECLARE_TR_FUNCTIONS(RoadTollParking)

public:
    QVector<RoadTollTimeDis> timeDistributions;
    QVector<RoadTollLane> tollLanes;
    QVector<RoadFacilityDecisionPoint> tollDecisionPoints;
    QVector<RoadFacilityRouting> tollRoutings;
    QVector<RoadParkingRegion> parkingRegions;
    QVector<RoadFacilityDecisionPoint> parkingDecisionPoints;
    QVector<RoadFacilityRouting> parkingRoutings;
    // Given to decision points (at most one entry each), in the order given.
    QVector<RoadTollDistributions> tollDistributions;
    QVector<RoadParkingDistributions> parkingDistributions;

    // Ids above 0 and unique per kind; lanes and links the network holds;
    // stretches that lie on their lane; finite places and times, no end
    // before its start; points and stalls inside their stretch; routings
    // from a decision point of theirs to a target of theirs over joined
    // links; distributions of decision points of theirs, over routings of
    // the network, with windows that do not end before they start, shares
    // and ratios of 0 or more for routings of that decision point (and its
    // target, or 0), vehicle types and time distributions of the network
    // (or 0). The first fault goes to `error`.
    bool check(const RoadNet &net, QString *error = nullptr) const;
    bool checkTollDistributions(const RoadNet &net, const RoadTollDistributions &given,
                                QString *error = nullptr) const;
    bool checkParkingDistributions(const RoadNet &net, const RoadParkingDistributions &given,
                                   QString *error = nullptr) const;

    // The decision point's distributions (empty for none), and setting them
    // (an empty list drops the entry).
    QVector<RoadTollDistribution> tollDistributionsOf(qint64 decisionPointId) const;
    QVector<RoadParkingDistribution> parkingDistributionsOf(qint64 decisionPointId) const;
    void setTollDistributions(const RoadTollDistributions &given);
    void setParkingDistributions(const RoadParkingDistributions &given);

    bool operator==(const RoadTollParking &other) const;
};

} // namespace TROVA_NET
