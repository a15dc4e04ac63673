"""Every value record of trovaauto with its fields, in declaration order, as
"name:type" or "name:type=default". The type is the word the record's setter
names in its wrong-type message, with the element types of containers
("QList<long>", "QMap<int,qreal>") and a pointer's mark ("IRouting*"); a
field without a default starts at the zero of its type (an empty container, a
default record, None for a pointer). Tests build samples, snapshots and copies
of any record from this table."""

import math

from PySide2.QtCore import QPointF
from PySide2.QtGui import QColor, QVector2D, QVector3D

import trovaauto

Online = trovaauto.Online
TrovaAutonomous = trovaauto.TrovaAutonomous

RECORDS = {
    '_Link': 'linkID:long linkName:QString netId:long roadId:long laneNumber:double laneWidth:double '
             'laneColor:QString linkType:QString length:double curvature:double '
             'nonLinearCoefficient:double=inf linkSaturationFlow:double=inf linkTrafficFlow:double=inf '
             'desiredSpeed:double limitSpeed:double minSpeed:double addValue:double=inf mbAutoZ:bool=True '
             'centerLinePointsJson:QJsonObject leftBreakPointsJson:QJsonObject rightBreakPointsJson:QJsonObject '
             'otherAttrsJson:QJsonObject',
    '_Lane': 'laneID:long linkID:long serialNumber:int width:double emergencyLane:bool '
             'expectTravelDirection:QString actionType:QString centerLinePointsJson:QJsonObject '
             'leftBreakPointsJson:QJsonObject rightBreakPointsJson:QJsonObject otherAttrsJson:QJsonObject',
    '_LaneLimitChange': 'id:long name:QString laneId:long location:qreal length:qreal distToLeft:qreal '
                        'distToRight:qreal allowForcedChange:bool fullLane:bool direction:int',
    '_Connector': 'connID:long roadId:long connAreaId:long connName:QString length:double curvature:double=inf '
                  'nonLinearCoefficient:double=inf color:QString desiredSpeed:double limitSpeed:double '
                  'leftBreakPointsJson:QJsonObject rightBreakPointsJson:QJsonObject otherAttrsJson:QJsonObject '
                  'ext1:qreal ext2:qreal extSize:int',
    '_LaneConnector': 'laneConnID:long mrLength:qreal weight:int centerLinePointsJson:QJsonObject '
                      'leftBreakPointsJson:QJsonObject rightBreakPointsJson:QJsonObject otherAttrsJson:QJsonObject',
    '_DecisionPoint': 'deciPointID:long deciPointName:QString X:qreal Y:qreal Z:qreal',
    '_RoutingFLowRatio': 'RoutingFLowRatioID:long routingID:long startDateTime:long endDateTime:long '
                         'ratio:qreal=1.0',
    '_VehicleType': "vehicleTypeCode:long vehicleTypeName:QString='新建车型' Length:qreal=4.5 lengthSD:qreal=0.5 "
                    'width:qreal=2.0 widthSD:qreal=0.2 avgSpeed:qreal=60.0 speedSD:qreal=10.0 maxSpeed:qreal=80.0 '
                    'avgAcce:qreal=4.0 acceSD:qreal=0.5 maxAcce:qreal=5.5 avgDece:qreal=6.0 deceSD:qreal=0.5 '
                    'maxDece:qreal=7.5 commercialVehicle:bool maxPassengerCapacity:int=1 '
                    'initialPassengerCount:int=1 vehicleTypeCodeBase:long',
    'IPedestrianType': 'pedestrianTypeCode:long templateCode:long=1 pedestrianTypeName:QString radius:qreal '
                       'radiusStandardDeviation:qreal desiredSpeed:qreal desiredSpeedStandardDeviation:qreal '
                       'weight:qreal weightStandardDeviation:qreal',
    'Online.SimuConfig': 'simuTimeInterval:int=-1 acceMultiples:int=-1 simuAccuracy:int=-1 threadCount:int=-1',
    'Online.RoutingFlowRatio': 'routingID:long ratio:qreal',
    'Online.DecipointFlowRatioByInterval': 'deciPointID:long startDateTime:long endDateTime:long '
                                           'mlRoutingFlowRatio:QList<RoutingFlowRatio>',
    'Online.VehicleStatus': 'vehiId:long mrLength:qreal mrWidth:qreal mColor:QColor vehiType:long startLinkId:long '
                            'startSimuTime:long mrDatetime:long mrSpeed:qreal mrAcce:qreal mrDrivDistance:qreal '
                            'mPoint:QVector3D mEuler:QVector3D mrAngle:qreal mrRoadId:long roadType:QString '
                            'mrLaneNumber:long mrBatchNumber:long mrParkingCount:long mrDistToLaneEnd:qreal',
    'Online.VehicleParking': 'vehiId:long mrStartParkTime:long mPoint:QVector3D mrDistToEnd:qreal '
                             'mrStartParkBatchNumber:long mrRoadId:long mrLaneId:long mrToLaneId:long '
                             'roadType:QString mrLaneNumber:long mrParkingCount:long',
    'Online.VehiclePosition': 'vehiId:long mrDatetime:long mPoint:QVector3D mEuler:QVector3D mrAngle:qreal '
                              'mrBatchNumber:long',
    'Online.VehiInfoCollected': 'collectorId:long vehiId:long simuInterval:long drivInterval:long vehiType:int '
                                'length:qreal desirSpeed:qreal avgSpeed:qreal acce:qreal distFront:qreal '
                                'intervalFront:qreal',
    'Online.VehiInfoAggregated': 'collectorId:long timeId:int fromTime:long toTime:long avgSpeed:qreal '
                                 'occupancy:qreal vehiCount:int',
    'Online.VehiQueueCounted': 'counterId:long timeId:int fromTime:long toTime:long simuTime:long vehiCount:int '
                               'queueLength:qreal',
    'Online.VehiQueueAggregated': 'counterId:long timeId:int fromTime:long toTime:long maxQueueLength:qreal '
                                  'minQueueLength:qreal avgQueueLength:qreal avgVehiCount:qreal',
    'Online.VehiTravelDetected': 'detectedId:long vehiId:long fromTime:qreal toTime:qreal travelTime:qreal '
                                 'travelDistance:qreal delay:qreal desireSpeed:qreal',
    'Online.VehiTravelAggregated': 'detectedId:long timeId:int fromTime:long toTime:long avgTravelTime:qreal '
                                   'avgTravelDistance:qreal avgDelay:qreal vehiCount:int',
    'Online.ColorInterval': 'color:QString interval:int',
    'Online.CallResult': 'success:bool message:QString one:QVariant list:QList<QVariant>',
    'Online.SignalPhaseColor': 'signalGroupId:long phaseId:long phaseNumber:long color:QString '
                               'mrIntervalSetted:long mrIntervalByNow:long',
    'Online.SignalContralParam': 'signalGroupId:long day:QString fromTime:long toTime:long period:int '
                                 'crdinatedPhaseNum:int crdinatedPhaseDiff:int yellowInterval:int redInterval:int '
                                 'mlPhaseGreen:QList<int>',
    'Online.FollowingModelParam': 'vtype:MotorOrNonmotor=Motor safeInterval:qreal=1.5 safeDistance:qreal=2.0 '
                                  'alfa:qreal=4.0 beit:qreal=2.0',
    'Online.DynaVehiParam': 'name:QString roadId:long vehiTypeCode:long laneNumber:int toLaneNumber:int dist:qreal '
                            'speed:qreal color:QString others:QJsonObject',
    'Online.VehiComposition': 'vehiTypeCode:long proportion:qreal',
    'Online.VehicleCompositionList': 'vehicleConsCode:long name:QString lVehiComposition:QList<VehiComposition>',
    'Online.DispatchInterval': 'departureIntervald:long dispatchId:long fromTime:long toTime:long vehiCount:int '
                               'vehiConsId:long bForceDeparture:bool mlVehicleConsDetail:QList<VehiComposition>',
    'Online.DispatchTime': 'departureTimeId:long dispatchId:long time:qreal vehiTypeCode:long laneNumber:long',
    'Online.DynaRoadWorkZoneParam': 'id:long roadId:long name:QString location:qreal length:qreal '
                                    'limitSpeed:qreal startTime:long duration:long upCautionLength:qreal '
                                    'upTransitionLength:qreal upBufferLength:qreal downTransitionLength:qreal '
                                    'downTerminationLength:qreal mlFromLaneNumber:QList<int> '
                                    'mlToLaneNumber:QList<int> lLogoIndex:QList<int> createCPUTime:qint64 '
                                    'bGenerateControlArea:bool',
    'Online.DynaAccidentZoneParam': 'id:long roadId:long name:QString location:qreal length:qreal '
                                    'mlFromLaneNumber:QList<int> mlToLaneNumber:QList<int> startTime:long '
                                    'duration:long needStayed:bool limitSpeed:qreal controlLength:qreal level:int '
                                    'needRescue:int rescueTime:long waitTimeBeforeRescue:long',
    'Online.DynaAccidentZoneIntervalParam': 'id:long accidentZoneId:long startTime:long endTime:long length:qreal '
                                            'location:qreal limitedSpeed:qreal controlLength:qreal '
                                            'mlFromLaneNumber:QList<int>',
    'Online.DynaLimitedZoneParam': 'id:long name:QString location:qreal length:qreal limitSpeed:qreal roadId:long '
                                   'roadType:QString mlFromLaneNumber:QList<int> mlToLaneNumber:QList<int> '
                                   'duration:long',
    'Online.DynaReconstructionParam': 'id:long roadWorkZoneId:long beBorrowedLinkId:long passagewayLength:qreal '
                                      'passagewayLimitedSpeed:qreal borrowedNum:int R:qreal V:qreal phih:qreal '
                                      'ih:qreal Da:qreal Dn:qreal Dc:qreal limitedZoneId:long',
    'Online.DynaReduceSpeedVehiTypeParam': 'id:long=-1 reduceSpeedAreaId:long=-1 reduceSpeedIntervalId:long=-1 '
                                           'vehicleTypeCode:long=-1 avgSpeed:qreal speedSD:qreal',
    'Online.DynaReduceSpeedIntervalParam': 'id:long reduceSpeedAreaId:long startTime:long endTime:long '
                                           'mlReduceSpeedVehicleTypeParam:QList<DynaReduceSpeedVehiTypeParam>',
    'Online.DynaReduceSpeedAreaParam': 'id:long name:QString location:qreal areaLength:qreal roadId:long '
                                       'laneNumber:int toLaneNumber:int '
                                       'mlReduceSpeedIntervalParam:QList<DynaReduceSpeedIntervalParam>',
    'Online.Location': 'pLaneObject:ILaneObject* point:QPointF leastDist:qreal distToStart:qreal segmIndex:int '
                       'angle:qreal',
    'Online.CrossPoint': 'mpMainLaneConnector:ILaneConnector* mpLaneConnector:ILaneConnector* mrDistance:qreal '
                         'mrSegmIndex:int mCrossPoint:QPointF',
    'Online.FollowingParamByVehiType': 'vtype:int=1 safeInterval:qreal=1.5 safeDistance:qreal=2.0 alfa:qreal=4.0 '
                                       'beit:qreal=2.0',
    'Online.PassengerArrivings': 'passengerArrivingID:long startTime:long endTime:long passengerCount:int',
    'Online.DynaWaypointParam': 'id:long singleRoutingId:long departurePointId:long name:QString number:int '
                                'type:QString roadId:long dist:qreal laneId:long toLaneId:long desiredSpeed:qreal '
                                'bRemoveVehi:bool desiredTime:qreal laneChangeMode:int parkingTime:qreal',
    'Online.DynaRoutingUnitParam': 'id:long singleRoutingId:long type:QString roadId:long dist:qreal laneId:long '
                                   'toLaneId:long',
    'Online.DynaSingleRoutingParam': 'id:long level:QString name:QString lWaypointId:QList<long> '
                                     'llRoutingUnitParam:QList<QList<DynaRoutingUnitParam>> desiredMode:int '
                                     'laneChangeMode:int',
    'Online.DynaTrajectoryAnchorGeometryParam': 'hasIncomingControl:bool incomingControlPoint:QPointF '
                                                'hasIncomingControlElevation:bool incomingControlElevationMeters:qreal '
                                                'hasOutgoingControl:bool outgoingControlPoint:QPointF '
                                                'hasOutgoingControlElevation:bool outgoingControlElevationMeters:qreal '
                                                'smooth:bool',
    'Online.DynaVehicleWaypointParam': 'id:long scenePoint:QPointF hasElevation:bool elevationMeters:qreal '
                                       'anchorType:QString anchorLaneId:long anchorToLaneId:long anchorSMeters:qreal '
                                       'waypoint:DynaWaypointParam trajectoryGeometry:DynaTrajectoryAnchorGeometryParam '
                                       'trajectoryTimeMs:qint64 hasTrajectoryHeading:bool trajectoryHeadingDeg:qreal',
    'Online.DynaVehiclePathParam': 'id:long name:QString participantRef:QString level:QString '
                                   'participantKind:AutoParticipantKind=AutoParticipantKind.Ego desiredMode:int '
                                   'laneChangeMode:int egoAssertiveToBackground:bool '
                                   'waypoints:QList<DynaVehicleWaypointParam> '
                                   'importedTrajectoryWaypoints:QList<DynaVehicleWaypointParam> '
                                   'trajectoryInteractionMode:TrajectoryInteractionMode=TrajectoryInteractionMode.SafeYield '
                                   'trajectoryExecutionMode:TrajectoryExecutionMode=TrajectoryExecutionMode.FollowPath '
                                   'importBatchId:QString importSourceFileName:QString importObjectId:QString '
                                   'importedLengthMeters:qreal importedWidthMeters:qreal importedHeightMeters:qreal '
                                   'dispatchMode:int dispatchTimes:QList<DispatchTime> '
                                   'dispatchIntervals:QList<DispatchInterval> obeyRoadSpeedLimits:bool',
    'Online.DynaScriptParam': 'id:long scriptType:ScriptType=ScriptType.Null executiveSingleRoutingId:long '
                              'backgroundSingleRoutingId:long name:QString '
                              'participantKind:AutoParticipantKind=AutoParticipantKind.Ego desiredParamValue:qreal '
                              'triggerType:TriggerType=TriggerType.Time '
                              'detailTriggerType:DetailTriggerType=DetailTriggerType.TimeScriptStart '
                              'triggerValue:qreal dynamicConflictWaypointId:long protectThirdParties:bool',
    'Online.DynaPedestrianPathParam': 'id:long participantRef:QString name:QString points:QList<QPointF> '
                                      'durationSec:int pedestrianCount:int compositionCode:long',
    'Online.DynaFragmentSceneParam': 'id:long name:QString executiveSingleRoutingIds:QList<long> '
                                     'executiveSingleRoutingId:long vehiclePaths:QList<DynaVehiclePathParam> '
                                     'scripts:QList<DynaScriptParam> pedestrianPathIds:QList<long> '
                                     'pedestrianPaths:QList<DynaPedestrianPathParam>',
    'Online.DynaMultiDDrivingStatus': 'drivingType:int x:qreal y:qreal z:qreal xAcce:qreal yAcce:qreal zAcce:qreal '
                                      'xAcceForVehi:qreal yAcceForVehi:qreal zAcceForVehi:qreal xSpeed:qreal '
                                      'ySpeed:qreal zSpeed:qreal roll:qreal pitch:qreal yaw:qreal bCalcYawSelf:bool',
    'Online.DynaObstacleParam': 'obstacleId:long obstacleName:QString participantRef:QString obstacleType:int '
                                'isStatic:bool targetObjectId:long startTime:long endTime:long lPoint:QList<QPointF> '
                                'elevationMeters:qreal heightMeters:qreal',
    'Online.Pedestrian.PedestrianStatus': 'id:long pos:QPointF elevation:qreal speed:QVector2D acce:QVector2D '
                                          'mDirection:QVector2D pedestrianTypeId:long euler:QVector3D radius:qreal',
    'Online.Pedestrian.GenPedestrianInfo': 'timeInterval:int pedestrianCount:int pedestrianCompositionCode:int',
    'Online.Pedestrian.PedestrianTrafficDistributionInfo': 'timeInterval:int trafficRatio:QMap<int,int>',
    'Online.Pedestrian.PedestrianPathStartPointConfigInfo': (
        'id:int genPedestrianConfigInfo:QList<GenPedestrianInfo> '
        'pedestrianTrafficDistributionConfigInfo:QList<PedestrianTrafficDistributionInfo>'),
    'Online.Pedestrian.PedestrianDecisionPointConfigInfo': (
        'id:int pedestrianTrafficDistributionConfigInfo:QMap<int,QList<PedestrianTrafficDistributionInfo>>'),
    'Online.Pedestrian.LayerInfo': "id:long name:QString='图层' height:qreal visible:bool=True locked:bool "
                                   'pedestrianRegions:QList<IPedestrianRegion*>',
    'Online.Pedestrian.PedestrianComposition': 'compositionCode:long compositionName:QString '
                                               'compositionRatio:QMap<int,qreal>',
    'Online.TollStation.DynaTollPoint': 'id:long tollLaneId:long timeDisId:long location:qreal tollType:int '
                                        'enable:bool',
    'Online.TollStation.DynaTollLane': 'id:long name:QString location:qreal length:qreal roadId:long laneNumber:int '
                                       'tollPointLen:qreal speedId:long startTime:long endTime:long '
                                       'tollPoint:QList<DynaTollPoint>',
    'Online.TollStation.DynaEtcSpeedDetail': 'limitSpeed:qreal=10.0 prop:qreal=1.0',
    'Online.TollStation.DynaMtcTimeDetail': 'time:qreal=3.0 prop:qreal=1.0',
    'Online.TollStation.DynaTollParkingTime': 'vehicleTypeId:int timeDisList:QList<DynaMtcTimeDetail> '
                                              'speedDisList:QList<DynaEtcSpeedDetail>',
    'Online.TollStation.DynaTollParkingTimeDis': 'id:long=-1 name:QString '
                                                 'parkingTimeList:QList<DynaTollParkingTime>',
    'Online.TollStation.DynaEtcTollInfo': 'tollRoutingID:long tollLaneID:long etcRatio:qreal',
    'Online.TollStation.DynaVehicleTollDisDetail': 'tollRoutingID:long tollLaneID:long prop:qreal=1.0',
    'Online.TollStation.DynaVehicleTollDisInfo': 'vehicleType:int list:QList<DynaVehicleTollDisDetail>',
    'Online.TollStation.DynaRoutingDisTollInfo': 'startTime:long endTime:long ectTollInfoList:QList<DynaEtcTollInfo> '
                                                 'vehicleDisInfoList:QList<DynaVehicleTollDisInfo>',
    'Online.TollStation.DynaTollDisInfo': 'pIRouting:IRouting* disTollInfoList:QList<DynaRoutingDisTollInfo>',
    'Online.ParkingLot.DynaParkingStall': 'parkingRegionID:long parkingStallType:int length:qreal width:qreal '
                                          'location:qreal',
    'Online.ParkingLot.DynaParkingRegion': 'id:long name:QString location:qreal length:qreal roadId:long '
                                           'laneNumber:int findParkingStallStrategy:int=-1 parkingStallPos:int=-1 '
                                           'arrangeType:int firstParkingStallAttract:int middleParkingStallAttract:int '
                                           'lastParkingStallAttract:int menaValue:qreal variance:qreal=1.0 '
                                           'parkingSpeed:qreal=5.0 joinGap:qreal=5.0 parkingType:int attract:int '
                                           'startTime:long endTime:long=999999 parkingStalls:QList<DynaParkingStall>',
    'Online.ParkingLot.DynaParkingParkTime': 'parkingTimeDisId:long time:int prop:qreal',
    'Online.ParkingLot.DynaParkingTimeDis': 'id:long=-1 name:QString parkingTimeList:QList<DynaParkingParkTime>',
    'Online.ParkingLot.DynaParkRegionVehicleDisDetail': 'parkingRoutingID:long parkingRegionID:long vehicleType:long '
                                                        'prop:qreal parkingTimeDisId:long parkingSelection:long',
    'Online.ParkingLot.DynaRoutingDisVehicleInfo': 'startTime:long endTime:long '
                                                   'vehicleDisDetailList:QList<DynaParkRegionVehicleDisDetail>',
    'Online.ParkingLot.DynaParkDisInfo': 'pIRouting:IRouting* disVehiclsInfoList:QList<DynaRoutingDisVehicleInfo>',
    'Online.Junction.TurnningBaseInfo': 'turningId:long turningNum:long strTurningName:QString fromLink:ILink* '
                                        'toLink:ILink* strDirection:QString strTurnType:QString '
                                        'connectors:QList<IConnector*>',
    'Online.Junction.FlowTimeInterval': 'timeId:long startTime:long endTime:long',
    'Online.Junction.FlowTurning': 'pJunction:IJunction* flowTimeInterval:FlowTimeInterval '
                                   'turningBaseInfo:TurnningBaseInfo inputFlowValue:long realFlow:long '
                                   'relativeError:double',
    'Online.Junction.JunctionFlow': 'timeId:long turningFlows:QList<FlowTurning>',
    'TrovaAutonomous.Vector3D': 'x:double y:double z:double',
    'TrovaAutonomous.VehiDynaStatus': 'x:double y:double z:double angle:double sectionId:qint64 laneNum:int '
                                      'toLaneNum:int dist:double speed:double acce:double routingId:long '
                                      'singleRoutingId:long euler:Vector3D traceType:int',
    'TrovaAutonomous.VehiStableStatus': 'autoType:AutoVehiType=AutoVehiType.Null id:qint64 typeCode:int '
                                        'length:double width:double height:double',
    'TrovaAutonomous.VehiStatus': 'vehiStableStatus:VehiStableStatus vehiDynaStatus:VehiDynaStatus',
    'TrovaAutonomous.VehiDrivingOneStep': 'vehiDynaStatus:VehiDynaStatus',
    'TrovaAutonomous.AutoCreateVehiReqMsg': 'type:AutoVehiType=AutoVehiType.Null vehiStatus:VehiStatus',
    'TrovaAutonomous.AutoCreateVehiRespMsg': 'err:QString type:AutoVehiType=AutoVehiType.Null vehiStatus:VehiStatus',
    'TrovaAutonomous.AutoUpdateVehiReqMsg': 'id:long vehiDynaStatus:VehiDynaStatus needResp:bool',
    'TrovaAutonomous.AutoUpdateVehiRespMsg': 'id:long err:QString batchNum:long timestamps:qint64',
    'TrovaAutonomous.SurroundingVehi': 'vehiDynaStatus:VehiDynaStatus mDistToMainVehi:double',
    'TrovaAutonomous.AutoSyncVehisReqMsg': 'id:long',
    'TrovaAutonomous.AutoSyncVehisRespMsg': 'id:long err:QString batchNum:long timestamps:qint64 '
                                            'vehiDynaStatus:VehiDynaStatus surroundingVehis:QVector<SurroundingVehi>',
}

# The records made only from values: the arguments of a record to start from.
WITHOUT_DEFAULT = {
    'Online.RoutingFlowRatio': (7, 0.25),
    'Online.VehiComposition': (3, 0.25),
}

NAMES = sorted(RECORDS)
VIEW_TYPES = {'QPointF': QPointF, 'QColor': QColor, 'QVector2D': QVector2D, 'QVector3D': QVector3D}
ENUMS = {enum: getattr(Online, enum) for enum in (
    'MotorOrNonmotor', 'AutoParticipantKind', 'TrajectoryInteractionMode', 'TrajectoryExecutionMode', 'ScriptType',
    'TriggerType', 'DetailTriggerType')}
ENUMS['AutoVehiType'] = TrovaAutonomous.AutoVehiType


class LaneObject(trovaauto.ILaneObject):
    """A lane object made in Python."""

    def id(self):
        return 11


class LaneConnector(trovaauto.ILaneConnector):
    """A lane connector made in Python."""

    def id(self):
        return 12


class Lane(trovaauto.ILane):
    """A lane made in Python."""

    def id(self):
        return 18


class Routing(trovaauto.IRouting):
    """A routing made in Python."""

    def id(self):
        return 13


class Link(trovaauto.ILink):
    """A link made in Python."""

    def id(self):
        return 14


class Connector(trovaauto.IConnector):
    """A connector made in Python."""

    def id(self):
        return 15


class Junction(trovaauto.IJunction):
    """A junction made in Python."""

    def getId(self):
        return 16


class Region(trovaauto.IPedestrianRegion):
    """A pedestrian region made in Python."""

    def getId(self):
        return 17


# The interface objects a pointer of each type may point at: the first of the
# field's own type, the second of a subtype where there is one.
POINTER_CLASSES = {
    'ILaneObject*': (LaneObject, LaneConnector),
    'ILaneConnector*': (LaneConnector, LaneConnector),
    'IRouting*': (Routing, Routing),
    'ILink*': (Link, Link),
    'IConnector*': (Connector, Connector),
    'IJunction*': (Junction, Junction),
    'IPedestrianRegion*': (Region, Region),
}
# Objects that samples share, so that snapshots of records filled alike
# compare equal; tests of lifetimes make objects of their own.
POINTED = {type_word: (first(), second()) for type_word, (first, second) in POINTER_CLASSES.items()}

# Two values per field type; what a callable makes is made anew for every use.
SAMPLES = {
    'long': (7, -70000),
    'int': (-5, 9),
    'qint64': (2**40, -2**41),
    'double': (2.5, -0.125),
    'qreal': (1.75, 1e10),
    'bool': (True, False),
    'QString': ('文本', 'other'),
    'QJsonObject': (lambda: {'k': 'v'}, lambda: {'n': 1}),
    'QVariant': ('v', lambda: [1, 2]),
    'QColor': (lambda: QColor('red'), lambda: QColor(1, 2, 3)),
    'QVector2D': (lambda: QVector2D(1, 2), lambda: QVector2D(-3, 0.25)),
    'QVector3D': (lambda: QVector3D(1, 2, 3), lambda: QVector3D(-4, 5, 0.5)),
    'QPointF': (lambda: QPointF(1, 2), lambda: QPointF(-3, 0.5)),
    'MotorOrNonmotor': (Online.Nonmotor, Online.Motor),
    'AutoParticipantKind': (Online.AutoParticipantKind.NonMotor, Online.AutoParticipantKind.Motor),
    'TrajectoryInteractionMode': (Online.TrajectoryInteractionMode.EgoAssertive,
                                  Online.TrajectoryInteractionMode.SafeYield),
    'TrajectoryExecutionMode': (Online.TrajectoryExecutionMode.TimestampExact,
                                Online.TrajectoryExecutionMode.FollowPath),
    'ScriptType': (Online.ScriptType.Formation, Online.ScriptType.StaticConfict),
    'TriggerType': (Online.TriggerType.Location, Online.TriggerType.Event),
    'DetailTriggerType': (Online.DetailTriggerType.DistDriven, Online.DetailTriggerType.EventStop),
    'AutoVehiType': (TrovaAutonomous.AutoVehiType.EV, TrovaAutonomous.AutoVehiType.MV),
}
SAMPLES.update(POINTED)


def record_type(name):
    result = trovaauto
    for part in name.split('.'):
        result = getattr(result, part)
    return result


def fields(name):
    """The (field, type, default) triples of a record, in declaration order."""
    result = []
    for spec in RECORDS[name].split(' '):
        field, _, rest = spec.partition(':')
        type_word, _, default = rest.partition('=')
        result.append((field, type_word, default))
    return result


def fields_of_kind(test):
    """The (record, field, type) triples of every record's fields whose type
    passes test."""
    return [(name, field, type_word) for name in NAMES for field, type_word, _ in fields(name) if test(type_word)]


def make(name):
    return record_type(name)(*WITHOUT_DEFAULT.get(name, ()))


def container(type_word):
    """The container word of a container field type ("QList", "QMap" …) and
    its element types, or (None, ())."""
    head, bracket, rest = type_word.partition('<')
    if not bracket:
        return None, ()
    depth, start, parts = 0, 0, []
    inner = rest[:-1]
    for index, char in enumerate(inner):
        depth += {'<': 1, '>': -1}.get(char, 0)
        if char == ',' and depth == 0:
            parts.append(inner[start:index])
            start = index + 1
    return head, tuple(parts + [inner[start:]])


def element_type(type_word):
    """The element type word of a list field, or None."""
    head, elements = container(type_word)
    return elements[0] if head in ('QList', 'QVector') else None


def map_types(type_word):
    """The key and value type words of a map field, or None."""
    head, elements = container(type_word)
    return elements if head == 'QMap' else None


def message_type(type_word):
    """What a setter's wrong-type message names for a field type."""
    return container(type_word)[0] or type_word.rstrip('*')


def record_name_of(element):
    return next((name for name in NAMES if name.split('.')[-1] == element), None)


def zero(type_word):
    if element_type(type_word):
        return []
    if map_types(type_word):
        return {}
    if type_word in VIEW_TYPES:
        return VIEW_TYPES[type_word]()
    if record_name_of(type_word):
        return make(record_name_of(type_word))
    return {'long': 0, 'int': 0, 'qint64': 0, 'double': 0.0, 'qreal': 0.0, 'bool': False, 'QString': '',
            'QJsonObject': {}, 'QVariant': None}.get(type_word)


def default(type_word, text):
    if not text:
        return zero(type_word)
    return eval(text, {'inf': math.inf, 'Motor': Online.Motor, **ENUMS})


def sample(type_word, variant=0):
    """Variant 0 of a field type's sample values differs from the field's
    default, variant 1 from variant 0."""
    element = element_type(type_word)
    if element in ('int', 'long'):
        return [[1, 2], [30]][variant]
    if element == 'QVariant':
        return [[1, 'a'], [2.5]][variant]
    if element:
        return [sample(element, variant)] * (variant + 1)
    if map_types(type_word):
        value_type = map_types(type_word)[1]
        return {key: sample(value_type, variant) for key in [[1], [2, 3]][variant]}
    if record_name_of(type_word):
        return fill(make(record_name_of(type_word)), variant)
    value = SAMPLES[type_word][variant]
    return value() if callable(value) else value


def fill(record, variant=0):
    """Gives every field of the record a sample value."""
    for field, type_word, _ in fields(name_of(record)):
        setattr(record, field, sample(type_word, variant))
    return record


def name_of(record):
    for name in NAMES:
        if isinstance(record, record_type(name)):
            return name
    raise KeyError(type(record))


def plain(value):
    """A value that compares by content: records as their snapshots, views
    as copies; interface objects stay themselves."""
    if isinstance(value, list):
        return [plain(item) for item in value]
    if isinstance(value, dict):
        return {key: plain(item) for key, item in value.items()}
    if type(value) in VIEW_TYPES.values():
        return type(value)(value)
    try:
        return snapshot(value)
    except KeyError:
        return value


def snapshot(record):
    return tuple((field, plain(getattr(record, field))) for field, _, _ in fields(name_of(record)))
