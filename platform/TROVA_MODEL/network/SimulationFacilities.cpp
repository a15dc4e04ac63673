/*
 * Turns toll and parking records into the flat arrays the simulation reads, replacing record ids
 * by positions in those arrays. The order of the steps matters, because later ones look up what
 * earlier ones stored: service times, toll lanes and parking regions, the routings to them, and
 * last the decision points with their windows and shares. Links, lanes, connectors and vehicle
 * types must already be in the network. The two connector lookups at the end walk index ranges of
 * the same network.
 */
#include "SimulationNetwork.h"

#include <RoadNet.h>

#include <QHash>

#include <algorithm>

using namespace TROVA_NET;

namespace TROVA_MODEL {
namespace {

// Builds the facilities of one network; each step returns false with the
// reason.
class FacilityBuilder
{
public:
    FacilityBuilder(const RoadNet &net, SimulationNetwork &n)
        : mRecords(net.tollParking())
        , n(n)
    {
        for (int link = 0; link < int(n.links.size()); ++link)
            mLinkIndex.insert(n.links[size_t(link)].id, link);
    }

    bool run(QString *error)
    {
        for (const RoadTollTimeDis &dis : mRecords.timeDistributions)
            mServiceTime.insert(dis.id, dis.serviceTimeSec);
        for (const RoadTollLane &lane : mRecords.tollLanes)
            addTollLane(lane);
        for (const RoadParkingRegion &region : mRecords.parkingRegions)
            addRegion(region);
        // A failed toll routing skips the parking ones, so the error names the first that fails.
        // What was added to the network before stays in it.
        if (!addRoutings(mRecords.tollRoutings, mTollIndex, mTollRoutingIndex, error)
            || !addRoutings(mRecords.parkingRoutings, mRegionIndex, mParkingRoutingIndex, error))
            return false;
        // Gathered here first, since a link refers to its points by one index range and the
        // records need not come grouped by link.
        std::vector<SimulationNetwork::FacilityPoint> points;
        std::vector<int> linkOfPoint;
        for (const RoadFacilityDecisionPoint &point : mRecords.tollDecisionPoints) {
            points.push_back(decisionPoint(point, false, mRecords.tollRoutings, mTollRoutingIndex));
            for (const RoadTollDistribution &d : mRecords.tollDistributionsOf(point.id))
                addTollWindows(d, points.back());
            linkOfPoint.push_back(mLinkIndex.value(point.linkId));
        }
        for (const RoadFacilityDecisionPoint &point : mRecords.parkingDecisionPoints) {
            points.push_back(decisionPoint(point, true, mRecords.parkingRoutings, mParkingRoutingIndex));
            for (const RoadParkingDistribution &d : mRecords.parkingDistributionsOf(point.id))
                addParkingWindows(d, points.back());
            linkOfPoint.push_back(mLinkIndex.value(point.linkId));
        }
        // Each link's points, nearest to its start first.
        std::vector<int> order(points.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        // Stable, so points at the same distance on a link keep their order, toll before parking.
        // Points at link 1, 50 m, link 0, 80 m and link 1, 20 m give the order 1, 2, 0.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return linkOfPoint[size_t(a)] != linkOfPoint[size_t(b)]
                       ? linkOfPoint[size_t(a)] < linkOfPoint[size_t(b)]
                       : points[size_t(a)].distance < points[size_t(b)].distance;
        });
        for (SimulationNetwork::Link &link : n.links)
            link.facilityPointBegin = link.facilityPointEnd = 0;
        for (int i : order) {
            SimulationNetwork::Link &link = n.links[size_t(linkOfPoint[size_t(i)])];
            // An end of 0 marks a link without points so far, as the end is at least 1 after a
            // push; hence the reset above. With two points stored, a link that brings two more
            // gets the range 2 to 4, end excluded.
            if (link.facilityPointEnd == 0)
                link.facilityPointBegin = int(n.facilityPoints.size());
            n.facilityPoints.push_back(std::move(points[size_t(i)]));
            link.facilityPointEnd = int(n.facilityPoints.size());
        }
        return true;
    }

private:
    // Points that are disabled or have no service time are passed by.
    void addTollLane(const RoadTollLane &lane)
    {
        const int path = n.pathOfLane(lane.laneId);
        // The stop range opens at the current end of facilityStops and is closed once the stops
        // are in; a lane without usable points keeps an empty range.
        SimulationNetwork::Facility f{lane.id, false, path, double(lane.startTimeSec), double(lane.endTimeSec),
                                      int(n.facilityStops.size()), 0};
        std::vector<SimulationNetwork::FacilityStop> stops;
        for (const RoadTollPoint &point : lane.points) {
            // The two locations add up: a toll lane at 100 m with a point at 12 m gives a stop 112
            // m along the lane.
            if (point.enabled && mServiceTime.contains(point.timeDisId))
                stops.push_back({point.id, lane.location + point.location, mServiceTime.value(point.timeDisId)});
        }
        std::sort(stops.begin(), stops.end(), [](const auto &a, const auto &b) { return a.distance < b.distance; });
        n.facilityStops.insert(n.facilityStops.end(), stops.begin(), stops.end());
        f.stopEnd = int(n.facilityStops.size());
        mTollIndex.insert(lane.id, int(n.facilities.size()));
        n.facilities.push_back(f);
    }

    // A vehicle's front stands at the far end of its stall.
    void addRegion(const RoadParkingRegion &region)
    {
        const int path = n.pathOfLane(region.laneId);
        SimulationNetwork::Facility f{region.id, true, path, double(region.startTimeSec), double(region.endTimeSec),
                                      int(n.facilityStops.size()), 0};
        std::vector<SimulationNetwork::FacilityStop> stops;
        const double laneLength = n.paths[size_t(path)].length;
        for (const RoadParkingStall &stall : region.stalls) {
            // Capped so that no stop lies beyond the lane. A region at 50 m with a 5 m stall at 6
            // m puts the front at 61 m, or at 60 m if the lane ends there.
            const double front = std::min(region.location + stall.location + stall.length, laneLength);
            stops.push_back({stall.id, front, region.parkingTimeSec});
        }
        std::sort(stops.begin(), stops.end(), [](const auto &a, const auto &b) { return a.distance > b.distance; });
        n.facilityStops.insert(n.facilityStops.end(), stops.begin(), stops.end());
        f.stopEnd = int(n.facilityStops.size());
        mRegionIndex.insert(region.id, int(n.facilities.size()));
        n.facilities.push_back(f);
    }

    // Serves tolls and parking alike: targets gives the position of the facility a routing ends
    // at, and index receives the routing's own position for decision points and shares to look up.
    bool addRoutings(const QVector<RoadFacilityRouting> &routings, const QHash<qint64, int> &targets,
                     QHash<qint64, int> &index, QString *error)
    {
        for (const RoadFacilityRouting &routing : routings) {
            SimulationNetwork::FacilityRouting r{routing.id, targets.value(routing.targetId), {}, {}};
            for (qint64 linkId : routing.linkIds) {
                const int link = mLinkIndex.value(linkId);
                if (!r.links.empty()) {
                    // The first link has no predecessor, so connectors ends up one shorter than
                    // links: three links need two connectors.
                    const int connector = n.connectorBetween(r.links.back(), link);
                    if (connector < 0) {
                        *error = SimulationNetwork::tr("Toll or parking routing %1 leads nowhere: no lane leads from"
                                                       " link %2 to link %3.")
                                     .arg(routing.id)
                                     .arg(n.links[size_t(r.links.back())].id)
                                     .arg(linkId);
                        return false;
                    }
                    r.connectors.push_back(connector);
                }
                r.links.push_back(link);
            }
            index.insert(routing.id, int(n.facilityRoutings.size()));
            n.facilityRoutings.push_back(std::move(r));
        }
        return true;
    }

    // Scans the routings for those that belong to this point, so addRoutings must have filled
    // index before. The windows stay empty here; the caller adds them.
    SimulationNetwork::FacilityPoint decisionPoint(const RoadFacilityDecisionPoint &point, bool parking,
                                            const QVector<RoadFacilityRouting> &routings,
                                            const QHash<qint64, int> &index) const
    {
        SimulationNetwork::FacilityPoint p{point.id, parking, point.location, {}, {}};
        for (const RoadFacilityRouting &routing : routings) {
            if (routing.decisionPointId == point.id)
                p.routings.push_back(index.value(routing.id));
        }
        return p;
    }

    // Makes one window per vehicle type of a time window. A window's shares must be pushed
    // together, as it refers to them by range: with 10 stored, types with 3 and 2 shares get 10 to
    // 13 and 13 to 15, ends excluded.
    void addTollWindows(const RoadTollDistribution &distribution, SimulationNetwork::FacilityPoint &point)
    {
        for (const RoadTollWindow &window : distribution.windows) {
            for (const RoadTollTypeShares &type : window.types) {
                SimulationNetwork::FacilityWindow w{distribution.routingId,
                                                    type.vehicleType ? n.vehicleTypeIndex(type.vehicleType) : -1,
                                                    double(window.startTimeSec),
                                                    double(window.endTimeSec),
                                                    int(n.facilityShares.size()),
                                                    0};
                for (const RoadTollShare &share : type.shares)
                    n.facilityShares.push_back({mTollRoutingIndex.value(share.tollRoutingId), share.prop, -1});
                w.shareEnd = int(n.facilityShares.size());
                point.windows.push_back(w);
            }
        }
    }

    // A window's shares go by vehicle type.
    void addParkingWindows(const RoadParkingDistribution &distribution, SimulationNetwork::FacilityPoint &point)
    {
        for (const RoadParkingWindow &window : distribution.windows) {
            // Shares of one type need not be neighbours, so the distinct types are collected
            // first. Shares for types 5, 0, 5 give a window of two shares for type 5 and one of a
            // single share for type 0.
            QVector<qint64> types;
            for (const RoadParkingShare &share : window.shares) {
                if (!types.contains(share.vehicleType))
                    types.append(share.vehicleType);
            }
            for (qint64 type : qAsConst(types)) {
                SimulationNetwork::FacilityWindow w{distribution.routingId,
                                                    type ? n.vehicleTypeIndex(type) : -1,
                                                    double(window.startTimeSec),
                                                    double(window.endTimeSec),
                                                    int(n.facilityShares.size()),
                                                    0};
                for (const RoadParkingShare &share : window.shares) {
                    // Parking times come from the same table as toll service times; an id not
                    // found there gives -1, which leaves the dwell to the stop.
                    if (share.vehicleType == type)
                        n.facilityShares.push_back({mParkingRoutingIndex.value(share.parkingRoutingId), share.prop,
                                                    mServiceTime.value(share.parkingTimeDisId, -1)});
                }
                w.shareEnd = int(n.facilityShares.size());
                point.windows.push_back(w);
            }
        }
    }

    const RoadTollParking &mRecords;
    SimulationNetwork &n;
    QHash<qint64, int> mLinkIndex;
    QHash<qint64, double> mServiceTime;
    // Tolls and parking have separate maps, so equal ids in the two do not collide.
    QHash<qint64, int> mTollIndex;
    QHash<qint64, int> mRegionIndex;
    QHash<qint64, int> mTollRoutingIndex;
    QHash<qint64, int> mParkingRoutingIndex;
};

} // namespace

// The error must point to a string, as it is written when a routing fails.
bool SimulationNetwork::addFacilities(const RoadNet &net, QString *error)
{
    return FacilityBuilder(net, *this).run(error);
}

// Takes the first match in stored order, so a second connector between the same links is not
// found.
int SimulationNetwork::connectorBetween(int from, int to) const
{
    const Link &link = links[size_t(from)];
    for (int i = link.connectorBegin; i < link.connectorEnd; ++i) {
        const int connector = linkConnectors[size_t(i)];
        if (connectors[size_t(connector)].toLink == to)
            return connector;
    }
    return -1;
}

// Checks the target lane too, since a lane may reach several lanes through one connector;
// laneConnectorFrom takes the first of those. The result is a position in paths.
int SimulationNetwork::laneConnectorBetween(int lane, int connector, int toLane) const
{
    const Path &p = paths[size_t(lane)];
    for (int i = p.outBegin; i < p.outEnd; ++i) {
        const Path &out = paths[size_t(outgoing[size_t(i)])];
        if (out.section == connector && out.toLane == toLane)
            return outgoing[size_t(i)];
    }
    return -1;
}

} // namespace TROVA_MODEL
