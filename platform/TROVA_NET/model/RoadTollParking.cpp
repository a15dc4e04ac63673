/*
 * Compares toll and parking records member by member, and reads or replaces the distributions
 * given to a decision point. Tolls and parking share two templates, which rely only on an entry
 * having a decisionPointId and a list. The setters keep entries without distributions out of the
 * vectors, so a point with none has no entry.
 */
#include "RoadTollParking.h"

namespace TROVA_NET {

bool operator==(const RoadTollTimeDis &a, const RoadTollTimeDis &b)
{
    // The vectors compare element by element, so the same entries in another order make the
    // records unequal.
    return a.id == b.id && a.name == b.name && a.serviceTimeSec == b.serviceTimeSec && a.parking == b.parking
           && a.tollEntries == b.tollEntries && a.parkingTimes == b.parkingTimes;
}

bool operator==(const RoadTollPoint &a, const RoadTollPoint &b)
{
    return a.id == b.id && a.location == b.location && a.tollType == b.tollType && a.timeDisId == b.timeDisId
           && a.enabled == b.enabled;
}

bool operator==(const RoadTollLane &a, const RoadTollLane &b)
{
    // Points are compared with the RoadTollPoint operator above, so a change to a single point
    // makes the lanes differ.
    return a.id == b.id && a.name == b.name && a.laneId == b.laneId && a.location == b.location
           && a.length == b.length && a.startTimeSec == b.startTimeSec && a.endTimeSec == b.endTimeSec
           && a.points == b.points && a.tollPointLength == b.tollPointLength && a.speedId == b.speedId;
}

bool operator==(const RoadFacilityDecisionPoint &a, const RoadFacilityDecisionPoint &b)
{
    return a.id == b.id && a.name == b.name && a.linkId == b.linkId && a.location == b.location;
}

bool operator==(const RoadFacilityRouting &a, const RoadFacilityRouting &b)
{
    return a.id == b.id && a.decisionPointId == b.decisionPointId && a.targetId == b.targetId
           && a.linkIds == b.linkIds;
}

bool operator==(const RoadParkingStall &a, const RoadParkingStall &b)
{
    return a.id == b.id && a.location == b.location && a.stallType == b.stallType && a.length == b.length
           && a.width == b.width;
}

bool operator==(const RoadParkingSearch &a, const RoadParkingSearch &b)
{
    // Real values are compared exactly, with no tolerance.
    return a.findStallStrategy == b.findStallStrategy && a.stallPosition == b.stallPosition
           && a.arrangeType == b.arrangeType && a.firstStallAttract == b.firstStallAttract
           && a.middleStallAttract == b.middleStallAttract && a.lastStallAttract == b.lastStallAttract
           && a.mean == b.mean && a.variance == b.variance && a.parkingSpeed == b.parkingSpeed
           && a.joinGap == b.joinGap && a.parkingType == b.parkingType && a.attract == b.attract;
}

bool operator==(const RoadParkingRegion &a, const RoadParkingRegion &b)
{
    return a.id == b.id && a.name == b.name && a.laneId == b.laneId && a.location == b.location
           && a.length == b.length && a.parkingTimeSec == b.parkingTimeSec && a.startTimeSec == b.startTimeSec
           && a.endTimeSec == b.endTimeSec && a.stalls == b.stalls && a.search == b.search;
}

bool RoadTollParking::operator==(const RoadTollParking &other) const
{
    // Order counts in each of these vectors, including the order in which distributions were first
    // given to their points.
    return timeDistributions == other.timeDistributions && tollLanes == other.tollLanes
           && tollDecisionPoints == other.tollDecisionPoints && tollRoutings == other.tollRoutings
           && parkingRegions == other.parkingRegions && parkingDecisionPoints == other.parkingDecisionPoints
           && parkingRoutings == other.parkingRoutings && tollDistributions == other.tollDistributions
           && parkingDistributions == other.parkingDistributions;
}

namespace {

// The element type is taken from the entry's own list, so one template serves both kinds of
// distributions.
template<typename Given>
QVector<typename decltype(Given::list)::value_type> listOf(const QVector<Given> &all, qint64 pointId)
{
    for (const Given &given : all) {
        if (given.decisionPointId == pointId)
            return given.list;
    }
    // A point without an entry gives an empty list, not an error.
    return {};
}

// Replaces the point's whole list instead of merging into it. With entries for points 3 and 5, a
// new list for 5 takes the second place, an empty one leaves only 3, and a list for 7 is added at
// the end.
template<typename Given>
void setListOf(QVector<Given> &all, const Given &given)
{
    for (int i = 0; i < all.size(); ++i) {
        if (all[i].decisionPointId == given.decisionPointId) {
            // An entry left with an empty list would make two otherwise equal networks compare
            // unequal.
            if (given.list.isEmpty())
                all.removeAt(i);
            else
                all[i] = given;
            // Stopping here relies on there being at most one entry per point; it also avoids
            // going on with an index that a removal has shifted.
            return;
        }
    }
    // Clearing a point that has no entry changes nothing.
    if (!given.list.isEmpty())
        all.append(given);
}

} // namespace

// Returns a copy, so edits to it take effect only once passed to setTollDistributions.
QVector<RoadTollDistribution> RoadTollParking::tollDistributionsOf(qint64 decisionPointId) const
{
    return listOf(tollDistributions, decisionPointId);
}

QVector<RoadParkingDistribution> RoadTollParking::parkingDistributionsOf(qint64 decisionPointId) const
{
    return listOf(parkingDistributions, decisionPointId);
}

// Stores the list without validating it; checkTollDistributions is a separate call.
void RoadTollParking::setTollDistributions(const RoadTollDistributions &given)
{
    setListOf(tollDistributions, given);
}

// Parking entries live in their own vector, so a toll decision point with the same id is not
// affected.
void RoadTollParking::setParkingDistributions(const RoadParkingDistributions &given)
{
    setListOf(parkingDistributions, given);
}

} // namespace TROVA_NET
