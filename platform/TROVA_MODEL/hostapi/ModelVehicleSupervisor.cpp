/*
 * Answers vehicle queries by resolving a host id to path indices and listing the vehicles the run
 * has published on those paths. The four queries differ only in how they find the paths; a shared
 * helper then takes the lists' lock once and gathers the vehicles. An id that resolves to a
 * negative index ends the query with an empty list.
 */
#include "ModelVehicleSupervisor.h"

#include "ModelVehicle.h"
#include "PublishedRun.h"
#include "SimulationNetwork.h"

#include <QLineF>

#include <numeric>

namespace TROVA_MODEL {

ModelVehicleSupervisor::ModelVehicleSupervisor(PublishedRun &run)
    : mRun(run)
{
}

QList<IVehicle *> ModelVehicleSupervisor::vehiclesOn(const std::vector<int> &paths) const
{
    QList<IVehicle *> vehicles;
    // Held across both loops, so the reserved count and the appended vehicles come from the same
    // lists.
    const auto lock = mRun.lockLists();
    int count = 0;
    for (int path : paths)
        count += int(mRun.vehiclesOn(path).size());
    vehicles.reserve(count);
    for (int path : paths) {
        for (ModelVehicle *vehicle : mRun.vehiclesOn(path))
            vehicles.append(vehicle);
    }
    return vehicles;
}

QList<IVehicle *> ModelVehicleSupervisor::vehisInLink(long linkId)
{
    const int link = mRun.linkIndex(linkId);
    if (link < 0)
        return {};
    const SimulationNetwork::Link &l = mRun.network().links[size_t(link)];
    // A link's lanes have consecutive path indices: firstLane 12 with laneCount 3 gives 12, 13,
    // 14.
    std::vector<int> lanes(size_t(l.laneCount));
    std::iota(lanes.begin(), lanes.end(), l.firstLane);
    return vehiclesOn(lanes);
}

QList<IVehicle *> ModelVehicleSupervisor::vehisInLane(long laneId)
{
    const int lane = mRun.laneIndex(laneId);
    return lane < 0 ? QList<IVehicle *>() : vehiclesOn({lane});
}

QList<IVehicle *> ModelVehicleSupervisor::vehisInConnector(long connectorId)
{
    const int connector = mRun.connectorIndex(connectorId);
    return connector < 0 ? QList<IVehicle *>() : vehiclesOn(mRun.laneConnectorsOf(connector));
}

QList<IVehicle *> ModelVehicleSupervisor::vehisInLaneConnector(long connectorId, long fromLaneId, long toLaneId)
{
    const int connector = mRun.connectorIndex(connectorId);
    if (connector < 0)
        return {};
    const SimulationNetwork &n = mRun.network();
    std::vector<int> matching;
    // Both end lanes must match by id; with no match the list stays empty, and so does the result.
    for (int laneConnector : mRun.laneConnectorsOf(connector)) {
        const SimulationNetwork::Path &p = n.paths[size_t(laneConnector)];
        if (n.paths[size_t(p.fromLane)].id == fromLaneId && n.paths[size_t(p.toLane)].id == toLaneId)
            matching.push_back(laneConnector);
    }
    return vehiclesOn(matching);
}

// Any two vehicles, the run's or others, through their positions.
qreal ModelVehicleSupervisor::distanceTwoVehicle(IVehicle *pV1, IVehicle *pV2)
{
    if (!pV1 || !pV2)
        return 0;
    // Straight-line distance, not distance along the road.
    return QLineF(pV1->pos(UnitOfMeasure::Metric), pV2->pos(UnitOfMeasure::Metric)).length();
}

} // namespace TROVA_MODEL
