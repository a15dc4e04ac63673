/*
 * Supplies one run of compile-time integers, 65537 to 65603, for telling graphics items apart.
 * They are plain int constants and not an enum, so they compare directly with what type() returns
 * and can serve as case labels in a switch. The class holds no data and needs no instance; callers
 * name the constants through its scope.
 */
#pragma once

// The type codes of the road-network graphics items (what their type()
// returns), as the network callbacks receive them. Codes lie above
// QGraphicsItem::UserType (65536) so they never meet Qt's own item types.
class NetItemType
{
public:
    // The first code is UserType + 1, that is 65536 + 1 = 65537, and each later constant is one
    // higher than the one before. This keeps them distinct: two equal codes would stop a switch
    // that lists both from compiling.
    static constexpr int GVertexType = 65537;
    static constexpr int GLinkType = 65538;
    static constexpr int GLaneType = 65539;
    static constexpr int GConnectorType = 65540;
    static constexpr int GLaneConnectorType = 65541;
    static constexpr int GDecisionType = 65542;
    static constexpr int GDeparturePointType = 65543;
    static constexpr int GVehicleType = 65544;
    static constexpr int GSignalLampType = 65545;
    static constexpr int GVehicleDrivInfoCollecterType = 65546;
    static constexpr int GVehicleQueueCounterType = 65547;
    static constexpr int GVehicleTravelDetectorType = 65548;
    static constexpr int GReduceSpeedAreaType = 65549;
    static constexpr int GBusStationType = 65550;
    static constexpr int GBusLineType = 65551;
    static constexpr int GGuideArrowType = 65552;
    static constexpr int GConnectorAreaType = 65553;
    static constexpr int GLinkCenterType = 65554;
    static constexpr int GVehicleDetectorType = 65555;
    // The eight area codes from here to GStairRegionAreaType are consecutive, 65556 to 65563. A
    // range test over them holds only as long as these numbers stay together.
    static constexpr int GRectPedestrianAreaType = 65556;
    static constexpr int GEllipsePedestrianAreaType = 65557;
    static constexpr int GTrianglePedestrianAreaType = 65558;
    static constexpr int GFanShapePedestrianAreaType = 65559;
    static constexpr int GPolygonPedestrianAreaType = 65560;
    static constexpr int GSideWalkPedestrianAreaType = 65561;
    static constexpr int GCrossWalkPedestrianAreaType = 65562;
    static constexpr int GStairRegionAreaType = 65563;
    static constexpr int GPedestrianGateGroupType = 65564;
    static constexpr int GPedestrianGateType = 65565;
    static constexpr int GPedestrianPathPointType = 65566;
    static constexpr int GPedestrianPathStartPointType = 65567;
    static constexpr int GPedestrianPathEndPointType = 65568;
    static constexpr int GPedestrianPathVirtualPointType = 65569;
    static constexpr int GPedestrianPathType = 65570;
    static constexpr int GCrossWalkTrafficLightType = 65571;
    static constexpr int GPedestrianDecisionPointType = 65572;
    static constexpr int GPedestrianTravelDetectorType = 65573;
    // Not the same code as GLaneType, 65539. As both are int, using one name for the other
    // compiles and then simply fails to match.
    static constexpr int LaneType = 65574;
    static constexpr int LaneConnectorType = 65575;
    static constexpr int GRsuType = 65576;
    static constexpr int GRoadWorkZoneType = 65577;
    static constexpr int GAccidentZoneType = 65578;
    static constexpr int GReconstructionType = 65579;
    static constexpr int GLimitedZoneType = 65580;
    // Some names from here on lack the Type ending, but they draw on the same number sequence, so
    // their values are just as taken.
    static constexpr int GTollLane = 65581;
    static constexpr int GTollPoint = 65582;
    static constexpr int GTollDeciPoint = 65583;
    static constexpr int GTollAddRouting = 65584;
    static constexpr int GTollDelRouting = 65585;
    static constexpr int GEvaluateAreaType = 65586;
    static constexpr int GJunctionType = 65587;
    static constexpr int GParkingGarageOffroad = 65588;
    static constexpr int GParkingRegion = 65589;
    static constexpr int GParkingStall = 65590;
    static constexpr int GParkingDeciPoint = 65591;
    static constexpr int GAddParkingDeciRouter = 65592;
    static constexpr int GDelParkingDeciRouter = 65593;
    static constexpr int GLimitLane = 65594;
    static constexpr int GNetText = 65595;
    static constexpr int GNetImage = 65596;
    static constexpr int GFlowerfedType = 65597;
    static constexpr int G3DpointType = 65598;
    static constexpr int GBaseSurfaceType = 65599;
    static constexpr int GScriptPathAreaType = 65600;
    static constexpr int GWaypointType = 65601;
    static constexpr int GSingleRoutingType = 65602;
    // The highest code in the list, so a new one can start at 65604. Existing values should not be
    // renumbered, because constants are compiled into the code that uses them, and callers built
    // earlier would keep the old number.
    static constexpr int GObstacleType = 65603;
};
