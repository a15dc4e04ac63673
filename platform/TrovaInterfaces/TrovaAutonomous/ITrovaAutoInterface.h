#pragma once

#include "IExternalVehicle.h"
#include "TrovaInterfacesGlobal.h"
#include "VehiDrivingOneStep.h"
#include "VehiDynaStatus.h"
#include "VehiStatus.h"

#include <QHash>
#include <QSet>
#include <QSharedPointer>

namespace TrovaAutonomous {

// The host's service for externally driven vehicles: creates them, updates
// their dynamic state and drives them one simulation step at a time.
class TROVAINTERFACES_EXPORT ITrovaAutoInterface
{
public:
    ITrovaAutoInterface();
    virtual ~ITrovaAutoInterface();

    // A new vehicle in the given state; null when the host cannot create it.
    virtual QSharedPointer<IExternalVehicle> createExternalVehicle(VehiStatus vs) = 0;
    virtual bool updateExternalVehicle(long id, VehiDynaStatus vs) = 0;
    virtual bool driveOneExternalVehicleByOneStep(long vehiId, VehiDrivingOneStep drivingOneStep) = 0;
    // Drives every vehicle of the hash one step; the identifiers of those
    // it drove.
    virtual QSet<long> driveExternalVehiclesByOneStep(QHash<long, VehiDrivingOneStep> hDrivingOneSteps) = 0;
    // As createExternalVehicle; the host may write what it made of the status
    // (the vehicle's identifier) into it. Null for a null status.
    virtual QSharedPointer<IExternalVehicle> createExternalVehicle2(VehiStatus *pvs);
    virtual bool updateExternalVehicle2(long id, VehiDynaStatus *pvs);

    // A status with every stable value zero and a default dynamic state.
    VehiStatus createDefaultVehiStatus() { return VehiStatus(); }
};

} // namespace TrovaAutonomous
