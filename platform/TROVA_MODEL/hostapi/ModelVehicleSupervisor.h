#pragma once

#include <IVehicleSupervisor.h>
#include <vector>

namespace TROVA_MODEL {

class PublishedRun;

// The vehicle queries of a run, answered from the vehicles on each lane and
// lane connector of the last completed step: a lane's front first, a
// link's lane by lane from the right, a connector's lane connector by lane
// connector. Unknown ids find no vehicles.
class ModelVehicleSupervisor : public IVehicleSupervisor
{
public:
    explicit ModelVehicleSupervisor(PublishedRun &run);

    QList<IVehicle *> vehisInLink(long linkId) override;
    QList<IVehicle *> vehisInLane(long laneId) override;
    QList<IVehicle *> vehisInConnector(long connectorId) override;
    QList<IVehicle *> vehisInLaneConnector(long connectorId, long fromLaneId, long toLaneId) override;
    // Metres between their middles; 0 when either is missing.
    qreal distanceTwoVehicle(IVehicle *pV1, IVehicle *pV2) override;

private:
    // The vehicles on those paths, path by path, each front first.
    QList<IVehicle *> vehiclesOn(const std::vector<int> &paths) const;

    PublishedRun &mRun;
};

} // namespace TROVA_MODEL
