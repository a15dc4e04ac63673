#pragma once

// Everything the module binds: the host API headers of the stand-in libraries
// and the module's own declarations. The generator reads this file; each area
// of the module adds the headers it binds.

// core
#include <HostAccessors.h>
#include <LengthConversion.h>
#include <NetItemType.h>
#include <TrovaEnums.h>
#include <TrovaInterface.h>
#include <TrovaPlugin.h>
#include <ValueHolders.h>
#include <VehicleOtherPropertyType.h>
#include "core/ContainerInstances.h"

// network
#include <ILaneConnector.h>
#include <ILaneObject.h>

// values
#include <IPedestrianType.h>
#include <_Connector.h>
#include <_DecisionPoint.h>
#include <_Lane.h>
#include <_LaneConnector.h>
#include <_LaneLimitChange.h>
#include <_Link.h>
#include <_RoutingFLowRatio.h>
#include <_VehicleType.h>
#include <Online/CallResult.h>
#include <Online/ColorInterval.h>
#include <Online/CrossPoint.h>
#include <Online/DecipointFlowRatioByInterval.h>
#include <Online/DispatchInterval.h>
#include <Online/DispatchTime.h>
#include <Online/DynaAccidentZoneIntervalParam.h>
#include <Online/DynaAccidentZoneParam.h>
#include <Online/DynaLimitedZoneParam.h>
#include <Online/DynaReconstructionParam.h>
#include <Online/DynaReduceSpeedAreaParam.h>
#include <Online/DynaReduceSpeedIntervalParam.h>
#include <Online/DynaReduceSpeedVehiTypeParam.h>
#include <Online/DynaRoadWorkZoneParam.h>
#include <Online/DynaVehiParam.h>
#include <Online/FollowingModelParam.h>
#include <Online/FollowingParamByVehiType.h>
#include <Online/Location.h>
#include <Online/OnlineEnums.h>
#include <Online/PassengerArrivings.h>
#include <Online/RoutingFlowRatio.h>
#include <Online/SignalContralParam.h>
#include <Online/SignalPhaseColor.h>
#include <Online/SimuConfig.h>
#include <Online/VehiComposition.h>
#include <Online/VehiInfoAggregated.h>
#include <Online/VehiInfoCollected.h>
#include <Online/VehiQueueAggregated.h>
#include <Online/VehiQueueCounted.h>
#include <Online/VehiTravelAggregated.h>
#include <Online/VehiTravelDetected.h>
#include <Online/VehicleCompositionList.h>
#include <Online/VehicleParking.h>
#include <Online/VehiclePosition.h>
#include <Online/VehicleStatus.h>
#include "values/ValueContainerInstances.h"
