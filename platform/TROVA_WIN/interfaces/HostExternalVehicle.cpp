/*
 * Holds one vehicle's status and step count under a mutex; the identifier and type are fixed at
 * construction and read without it. Both drive() and setDynaStatus() replace the dynamic part of
 * the status, but only drive() counts a step.
 */
#include "HostExternalVehicle.h"

#include <QMutexLocker>

// mId has to stay declared before mVehicle, which is initialised from it.
HostExternalVehicle::HostExternalVehicle(const TrovaAutonomous::VehiStatus &status)
    : mId(long(status.vehiStableStatus.id)), mAutoType(status.vehiStableStatus.autoType), mVehicle(mId),
      mStatus(status)
{
}

HostExternalVehicle::~HostExternalVehicle() = default;

long HostExternalVehicle::id()
{
    return mId;
}

IVehicle *HostExternalVehicle::getVehicle()
{
    // Points into this object, so it is valid only while the vehicle is held.
    return &mVehicle;
}

bool HostExternalVehicle::drive(TrovaAutonomous::VehiDrivingOneStep drivingOneStep)
{
    QMutexLocker locker(&mMutex);
    mStatus.vehiDynaStatus = drivingOneStep.vehiDynaStatus;
    ++mDrivenSteps;
    return true;
}

TrovaAutonomous::AutoVehiType HostExternalVehicle::getAutoVehiType()
{
    return mAutoType;
}

TrovaAutonomous::VehiStatus HostExternalVehicle::status() const
{
    QMutexLocker locker(&mMutex);
    return mStatus;
}

void HostExternalVehicle::setDynaStatus(const TrovaAutonomous::VehiDynaStatus &dynaStatus)
{
    QMutexLocker locker(&mMutex);
    mStatus.vehiDynaStatus = dynaStatus;
}

int HostExternalVehicle::drivenSteps() const
{
    QMutexLocker locker(&mMutex);
    return mDrivenSteps;
}

HostExternalVehicle::Vehicle::Vehicle(long id) : mId(id) {}

long HostExternalVehicle::Vehicle::id()
{
    return mId;
}

bool HostExternalVehicle::Vehicle::isExternal()
{
    return true;
}
