#pragma once

#include "TROVA_WIN.h"

#include <IVehicle.h>
#include <TrovaAutonomous/IExternalVehicle.h>
#include <TrovaAutonomous/VehiStatus.h>

#include <QMutex>

// A vehicle of the host driven from outside the simulation: the state it was
// created in, then updated and driven to, step by step. The host's
// autonomous-driving service makes them; the simulation threads and scripts
// may use one at the same time.
class TROVA_WIN_EXPORT HostExternalVehicle : public TrovaAutonomous::IExternalVehicle
{
public:
    explicit HostExternalVehicle(const TrovaAutonomous::VehiStatus &status);
    ~HostExternalVehicle() override;

    long id() override;
    IVehicle *getVehicle() override;
    bool drive(TrovaAutonomous::VehiDrivingOneStep drivingOneStep) override;
    TrovaAutonomous::AutoVehiType getAutoVehiType() override;

    TrovaAutonomous::VehiStatus status() const;
    void setDynaStatus(const TrovaAutonomous::VehiDynaStatus &dynaStatus);
    // How many steps the vehicle was driven.
    int drivenSteps() const;

private:
    // The vehicle as the simulation's other interfaces see it.
    class Vehicle : public IVehicle
    {
    public:
        explicit Vehicle(long id);
        long id() override;
        bool isExternal() override;

    private:
        const long mId;
    };

    const long mId;
    const TrovaAutonomous::AutoVehiType mAutoType;
    Vehicle mVehicle;
    mutable QMutex mMutex;
    TrovaAutonomous::VehiStatus mStatus;
    int mDrivenSteps = 0;
};
