/*
 * Supplies vehicle queries that ignore their ids and find nothing, so callers can loop over the
 * lists without a null check.
 */
#include "IVehicleSupervisor.h"

IVehicleSupervisor::IVehicleSupervisor() = default;

IVehicleSupervisor::~IVehicleSupervisor() = default;

QList<IVehicle *> IVehicleSupervisor::vehisInLink(long)
{
    return {};
}

QList<IVehicle *> IVehicleSupervisor::vehisInLane(long)
{
    return {};
}

QList<IVehicle *> IVehicleSupervisor::vehisInConnector(long)
{
    return {};
}

QList<IVehicle *> IVehicleSupervisor::vehisInLaneConnector(long, long, long)
{
    return {};
}

// Answers 0 without reading either pointer, so 0 does not prove that two vehicles touch.
qreal IVehicleSupervisor::distanceTwoVehicle(IVehicle *, IVehicle *)
{
    return 0;
}
