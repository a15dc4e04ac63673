/*
 * Keeps a vehicle's share in its bridge flow and supplies the kind reported by default.
 */
#include "IExternalVehicle.h"

#include "bridge/BridgeFlowContext.h"

#include <utility>

namespace TrovaAutonomous {

IExternalVehicle::IExternalVehicle() = default;

IExternalVehicle::~IExternalVehicle() = default;

QSharedPointer<BridgeFlowContext> IExternalVehicle::getBridgeFlowContext() const
{
    // The caller gets its own share, which outlives a later change here.
    return mBridgeFlowContext;
}

void IExternalVehicle::setBridgeFlowContext(QSharedPointer<BridgeFlowContext> context)
{
    mBridgeFlowContext = std::move(context);
}

AutoVehiType IExternalVehicle::getAutoVehiType()
{
    // A subclass with a definite kind must override this.
    return AutoVehiType::Null;
}

} // namespace TrovaAutonomous
