/*
 * Creates external vehicles and finds them again by identifier, through a registry of weak
 * pointers under one mutex. The callers own the vehicles: when the last shared pointer goes, the
 * deleter takes the entry out and deletes the vehicle. Updates and drives first turn the
 * identifier into a shared pointer, which keeps the vehicle alive for the call, and then work on
 * it without the registry's lock.
 */
#include "HostAutoInterface.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QWeakPointer>

#include <algorithm>

// Shared with the deleters of the vehicles, which may outlive the service.
struct HostAutoInterface::Registry
{
    QMutex mutex;
    QHash<long, QWeakPointer<HostExternalVehicle>> vehicles;
    long lastId = 0;

    // An entry whose vehicle has gone counts as free. The caller holds the mutex.
    bool isTaken(long id) const { return !vehicles.value(id).isNull(); }
};

HostAutoInterface::HostAutoInterface() : mRegistry(QSharedPointer<Registry>::create()) {}

HostAutoInterface::~HostAutoInterface() = default;

QSharedPointer<TrovaAutonomous::IExternalVehicle> HostAutoInterface::createExternalVehicle(
    TrovaAutonomous::VehiStatus vs)
{
    // The identifier is written into this local copy only; the caller learns it from the vehicle.
    return createExternalVehicle2(&vs);
}

QSharedPointer<TrovaAutonomous::IExternalVehicle> HostAutoInterface::createExternalVehicle2(
    TrovaAutonomous::VehiStatus *pvs)
{
    if (!pvs || pvs->vehiStableStatus.id < 0)
        return {};
    QMutexLocker locker(&mRegistry->mutex);
    long id = long(pvs->vehiStableStatus.id);
    if (id == 0) {
        // Skips identifiers that were asked for explicitly: with lastId 0 and vehicles 1 and 2
        // alive, the loop ends at 3.
        do {
            id = ++mRegistry->lastId;
        } while (mRegistry->isTaken(id));
    } else if (mRegistry->isTaken(id)) {
        return {};
    }
    pvs->vehiStableStatus.id = id;
    // The deleter keeps its own reference, so the mutex and the table exist for as long as a
    // vehicle does.
    const QSharedPointer<Registry> registry = mRegistry;
    QSharedPointer<HostExternalVehicle> vehicle(new HostExternalVehicle(*pvs), [registry](HostExternalVehicle *gone) {
        {
            QMutexLocker goneLocker(&registry->mutex);
            const auto entry = registry->vehicles.find(gone->id());
            // Between the last release and this lock another thread may have created a vehicle
            // with the same identifier. Its entry is not null and has to stay.
            if (entry != registry->vehicles.end() && entry->isNull())
                registry->vehicles.erase(entry);
        }
        delete gone;
    });
    mRegistry->vehicles.insert(id, vehicle);
    return vehicle;
}

bool HostAutoInterface::updateExternalVehicle(long id, TrovaAutonomous::VehiDynaStatus vs)
{
    return updateExternalVehicle2(id, &vs);
}

bool HostAutoInterface::updateExternalVehicle2(long id, TrovaAutonomous::VehiDynaStatus *pvs)
{
    const QSharedPointer<HostExternalVehicle> vehicle = externalVehicle(id);
    if (!vehicle || !pvs)
        return false;
    vehicle->setDynaStatus(*pvs);
    return true;
}

bool HostAutoInterface::driveOneExternalVehicleByOneStep(long vehiId,
                                                         TrovaAutonomous::VehiDrivingOneStep drivingOneStep)
{
    const QSharedPointer<HostExternalVehicle> vehicle = externalVehicle(vehiId);
    return vehicle && vehicle->drive(drivingOneStep);
}

QSet<long> HostAutoInterface::driveExternalVehiclesByOneStep(
    QHash<long, TrovaAutonomous::VehiDrivingOneStep> hDrivingOneSteps)
{
    QSet<long> driven;
    for (auto step = hDrivingOneSteps.cbegin(); step != hDrivingOneSteps.cend(); ++step) {
        if (driveOneExternalVehicleByOneStep(step.key(), step.value()))
            driven.insert(step.key());
    }
    return driven;
}

QSharedPointer<HostExternalVehicle> HostAutoInterface::externalVehicle(long id) const
{
    QMutexLocker locker(&mRegistry->mutex);
    return mRegistry->vehicles.value(id).toStrongRef();
}

QList<long> HostAutoInterface::externalVehicleIds() const
{
    QMutexLocker locker(&mRegistry->mutex);
    QList<long> ids;
    for (auto vehicle = mRegistry->vehicles.cbegin(); vehicle != mRegistry->vehicles.cend(); ++vehicle) {
        if (!vehicle->isNull())
            ids.append(vehicle.key());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}
