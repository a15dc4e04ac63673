#pragma once

#include "AutoVehiType.h"
#include "TrovaInterfacesGlobal.h"
#include "VehiDrivingOneStep.h"

#include <QSharedPointer>

class BridgeFlowContext;
class IVehicle;

namespace TrovaAutonomous {

// A simulation vehicle driven from outside the simulation, one step at a
// time. The autonomous-driving service creates them and hands them out in
// shared pointers.
class TROVAINTERFACES_EXPORT IExternalVehicle
{
public:
    IExternalVehicle();
    virtual ~IExternalVehicle();

    virtual long id() = 0;
    virtual IVehicle *getVehicle() = 0;
    // Moves the vehicle to the step's state; false when it cannot.
    virtual bool drive(VehiDrivingOneStep drivingOneStep) = 0;
    // The bridge flow whose subscriber drives the vehicle, if any.
    virtual QSharedPointer<BridgeFlowContext> getBridgeFlowContext() const;
    virtual void setBridgeFlowContext(QSharedPointer<BridgeFlowContext> context);
    virtual AutoVehiType getAutoVehiType();

private:
    QSharedPointer<BridgeFlowContext> mBridgeFlowContext;
};

} // namespace TrovaAutonomous
