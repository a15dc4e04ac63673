#pragma once

#include <QList>

#include <Online/VehicleStatus.h>
#include <TrovaEnums.h>

namespace TROVA_MODEL {
class SimulationInterfaces;
struct SimulationFrame;
} // namespace TROVA_MODEL
namespace TROVA_NET {
class RoadNet;
}

// The status records of a run's vehicles, as SimuInterface::getVehisStatus
// answers them: while the run goes, from its vehicles' objects; once it has
// ended, from its last frame. Of one step only: a batch number other than 0
// or that step's gives none.
namespace HostVehicleStatus {

// The vehicles of the last completed step, read together so that no step
// comes between.
QList<Online::VehicleStatus> ofRun(const TROVA_MODEL::SimulationInterfaces &objects, long batchNumber,
                                   UnitOfMeasure unit);

// The frame's vehicles. Their lanes in `net` (null: none) give the lane
// number, the road and the distance to the lane's end; what only a
// vehicle's object knew (where and when it started, how far it drove, its
// parkings, a colour a script gave it) went with the run.
QList<Online::VehicleStatus> ofFrame(const TROVA_MODEL::SimulationFrame &frame, const TROVA_NET::RoadNet *net,
                                     long batchNumber, UnitOfMeasure unit);

} // namespace HostVehicleStatus
