#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QList>

class IVehicle;

// Vehicle queries by road element: the vehicles on a link, a lane, a
// connector or one lane connection of a connector, front first, and the
// distance between two vehicles. One made elsewhere than by the host finds
// no vehicles.
class TROVAINTERFACES_EXPORT IVehicleSupervisor
{
public:
    IVehicleSupervisor();
    virtual ~IVehicleSupervisor();

    virtual QList<IVehicle *> vehisInLink(long linkId);
    virtual QList<IVehicle *> vehisInLane(long laneId);
    virtual QList<IVehicle *> vehisInConnector(long connectorId);
    virtual QList<IVehicle *> vehisInLaneConnector(long connectorId, long fromLaneId, long toLaneId);
    virtual qreal distanceTwoVehicle(IVehicle *pV1, IVehicle *pV2);
};
