#pragma once

#include "HostExternalVehicle.h"
#include "TROVA_WIN.h"

#include <TrovaAutonomous/ITrovaAutoInterface.h>

#include <QList>
#include <QSharedPointer>

// The host's autonomous-driving service: it creates external vehicles, hands
// them out in shared pointers and keeps them while any shared pointer does;
// updates and drives them by identifier. A vehicle takes the identifier of
// the status it is created from when that is positive and free, else the
// next free one; a status with a negative or taken identifier makes no
// vehicle (a null pointer).
class TROVA_WIN_EXPORT HostAutoInterface : public TrovaAutonomous::ITrovaAutoInterface
{
public:
    HostAutoInterface();
    ~HostAutoInterface() override;

    QSharedPointer<TrovaAutonomous::IExternalVehicle> createExternalVehicle(TrovaAutonomous::VehiStatus vs) override;
    bool updateExternalVehicle(long id, TrovaAutonomous::VehiDynaStatus vs) override;
    bool driveOneExternalVehicleByOneStep(long vehiId, TrovaAutonomous::VehiDrivingOneStep drivingOneStep) override;
    QSet<long> driveExternalVehiclesByOneStep(
        QHash<long, TrovaAutonomous::VehiDrivingOneStep> hDrivingOneSteps) override;
    // Writes the identifier the vehicle got into the status.
    QSharedPointer<TrovaAutonomous::IExternalVehicle> createExternalVehicle2(TrovaAutonomous::VehiStatus *pvs) override;
    bool updateExternalVehicle2(long id, TrovaAutonomous::VehiDynaStatus *pvs) override;

    // The vehicle of the identifier while some shared pointer holds it.
    QSharedPointer<HostExternalVehicle> externalVehicle(long id) const;
    // The identifiers of those vehicles, in ascending order.
    QList<long> externalVehicleIds() const;

private:
    struct Registry;

    QSharedPointer<Registry> mRegistry;
};
