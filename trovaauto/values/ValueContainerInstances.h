#pragma once

#include <ILaneConnector.h>
#include <ILaneObject.h>
#include <IPedestrianType.h>
#include <_Lane.h>
#include <_LaneLimitChange.h>
#include <_RoutingFLowRatio.h>
#include <_VehicleType.h>
#include <Online/ColorInterval.h>
#include <Online/CrossPoint.h>
#include <Online/DecipointFlowRatioByInterval.h>
#include <Online/DispatchInterval.h>
#include <Online/DispatchTime.h>
#include <Online/DynaReduceSpeedAreaParam.h>
#include <Online/FollowingModelParam.h>
#include <Online/FollowingParamByVehiType.h>
#include <Online/Location.h>
#include <Online/PassengerArrivings.h>
#include <Online/SignalContralParam.h>
#include <Online/SignalPhaseColor.h>
#include <Online/VehiInfoAggregated.h>
#include <Online/VehiInfoCollected.h>
#include <Online/VehiQueueAggregated.h>
#include <Online/VehiQueueCounted.h>
#include <Online/VehiTravelAggregated.h>
#include <Online/VehiTravelDetected.h>
#include <Online/VehicleCompositionList.h>
#include <Online/VehiclePosition.h>
#include <Online/VehicleStatus.h>

#include <QList>

// The lists of value records and of lane objects that the host API carries,
// spelled as their converters are registered. Like trovaautoContainerInstances
// it exists for the generator only: the typesystem removes it and it is never
// defined.
void trovaautoValueContainerInstances(
    QList<Online::DispatchInterval>,
    QList<Online::DecipointFlowRatioByInterval>,
    QList<Online::SignalContralParam>,
    QList<ILaneConnector*>,
    QList<Online::FollowingModelParam>,
    QList<Online::FollowingParamByVehiType>,
    QList<Online::RoutingFlowRatio>,
    QList<Online::VehiComposition>,
    QList<Online::DynaReduceSpeedIntervalParam>,
    QList<Online::DynaReduceSpeedVehiTypeParam>,
    QList<Online::DispatchTime>,
    QList<ILaneObject*>,
    QList<_RoutingFLowRatio>,
    QList<_LaneLimitChange>,
    QList<Online::ColorInterval>,
    QList<Online::CrossPoint>,
    QList<Online::PassengerArrivings>,
    QList<Online::Location>,
    QList<IPedestrianType>,
    QList<_Lane>,
    QList<Online::VehicleCompositionList>,
    QList<_VehicleType>,
    QList<Online::SignalPhaseColor>,
    QList<Online::VehiclePosition>,
    QList<Online::VehiInfoAggregated>,
    QList<Online::VehiInfoCollected>,
    QList<Online::VehiQueueAggregated>,
    QList<Online::VehiQueueCounted>,
    QList<Online::VehicleStatus>,
    QList<Online::VehiTravelAggregated>,
    QList<Online::VehiTravelDetected>);
