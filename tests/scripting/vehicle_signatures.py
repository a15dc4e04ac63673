"""The signature strings that the vehicle types register, as their classes
spell them: the constructor's, then one per method; which type is abstract;
and the keyword-capable methods with their parameters."""

UNIT = 'unit:trovaauto.UnitOfMeasure=UnitOfMeasure.Default'

# IVehicle: the 20 unit-only getters of a float, the 26 step-count setters.
VEHICLE_UNIT_GETTERS = [
    'acce', 'currSpeed', 'length', 'limitMaxSpeed', 'limitMinSpeed', 'zValue', 'vehiDistFront', 'vehiDistRear',
    'vehiDistLLaneFront', 'vehiDistLLaneRear', 'vehiDistRLaneFront', 'vehiDistRLaneRear', 'vehiSpeedFront',
    'vehiSpeedRear', 'vehiSpeedLLaneFront', 'vehiSpeedLLaneRear', 'vehiSpeedRLaneFront', 'vehiSpeedRLaneRear',
    'vehiHeadwayFront', 'vehiHeadwaytoRear',
]
STEP_COUNTS = [
    'afterCalcTracingType', 'afterStep', 'beforeMergingToLane', 'beforeNextPoint', 'beforeNextRoad', 'calcAcce',
    'calcChangeLaneSafeDist', 'calcDistToEventObj', 'calcLimitedLaneNumber', 'calcMaxLimitedSpeed',
    'calcSpeedLimitByLane', 'isStopDriving', 'judgeIfOnTargetLane', 'leaveOffChangingTrace', 'nextPoint',
    'reCalcAngle', 'reCalcToLeftFreely', 'reCalcToLeftLane', 'reCalcToRightFreely', 'reCalcToRightLane',
    'reCalcdesirSpeed', 'reSetAcce', 'reSetFollowingType', 'reSetSpeed', 'recentTimeOfSpeedAndPos',
    'travelOnChangingTrace',
]
# Methods without arguments, by the annotation of their result.
VEHICLE_NO_ARGUMENTS = {
    'qreal': 'angle desirAcce desirSpeed desireDece maxAcce maxDece maxSpeed preSpeed simuTimeOnCreate v3z width',
    'long': 'currBatchNumber dispatchPointId id laneId roadId simuTimeOnStop startSimuTime tag toLaneId '
            'vehicleTypeCode',
    'int': 'availableSeatCount maxPassengerCapacity passengerCount roadType segmIndex',
    'bool': 'isCommercialVehicle isExternal isHookedUp isStarted roadIsLink',
    'QString': 'color name roadName textTag vehicleTypeName',
    'QJsonObject': 'jsonInfo',
    'PySide2.QtGui.QPolygonF': 'boundingPolygon',
    'PySide2.QtGui.QPicture': 'picture',
    'trovaauto.ILane': 'lane toLane',
    'trovaauto.ILaneConnector': 'laneConnector nextLaneConnector',
    'trovaauto.ILaneObject': 'laneObj',
    'trovaauto.ILink': 'startLink',
    'trovaauto.IRouting': 'routing',
    'trovaauto.ISection': 'section',
    'trovaauto.IVehicleDriving': 'vehicleDriving',
    'trovaauto.IVehicle': 'vehicleFront vehicleRear vehicleLFront vehicleLRear vehicleRFront vehicleRRear',
    'void': 'dynaInfo road',
}
VEHICLE = (
    ['{}(self,{})->qreal'.format(name, UNIT) for name in VEHICLE_UNIT_GETTERS]
    + ['setSteps_{}(self,steps:int)'.format(name) for name in STEP_COUNTS]
    + ['{}(self)->{}'.format(name, result) for result, names in VEHICLE_NO_ARGUMENTS.items()
       for name in names.split()]
    + [
        'driving(self)',
        'initLane(self,laneNumber:int,dist:qreal=-1,speed:qreal=-1,{})'.format(UNIT),
        'initLaneConnector(self,laneNumber:int,toLaneNumber:int,dist:qreal=-1,speed:qreal=-1,{})'.format(UNIT),
        'initSpeed(self,speed:qreal=-1,{})->qreal'.format(UNIT),
        'setLength(self,len:qreal,bRestWidth:bool=false,{})'.format(UNIT),
        'pos(self,{})->PySide2.QtCore.QPointF'.format(UNIT),
        'lLaneObjectVertex(self,{})->QList[PySide2.QtCore.QPointF]'.format(UNIT),
        'alightPassengers(self,n:int)->int', 'boardPassengers(self,n:int)->int',
        'jsonProperty(self,propName:QString)->QVariant', 'otherProperty(self,vehiOtherPropertyType:int)->QVariant',
        'setColor(self,color:QString)', 'setDesirAcce(self,acce:qreal)', 'setDesirSpeed(self,speed:qreal)',
        'setDesireDece(self,dece:qreal)', 'setDynaInfo(self,pDynaInfo:void)', 'setHookedUp(self,bHookedUp:bool)',
        'setId(self,id:long)', 'setIsPermitForVehicleDraw(self,bDraw:bool)', 'setJsonInfo(self,info:QJsonObject)',
        'setMaxAcce(self,acce:qreal)', 'setMaxDece(self,dece:qreal)', 'setMaxSpeed(self,maxSpeed:qreal)',
        'setTag(self,tag:long)', 'setTextTag(self,text:QString)', 'setVehiType(self,code:int)',
        'setWidth(self,width:qreal)', 'useCache(self,bCache:bool)',
        'setJsonProperty(self,key:QString,value:QVariant)',
        'setOtherProperty(self,vehiOtherPropertyType:int,value:QVariant)',
    ])

DRIVING = [
    'vehicle(self)->trovaauto.IVehicle', 'getRandomNumber(self)->long', 'nextPoint(self)->bool',
    'zeroSpeedInterval(self)->long', 'isOnRouting(self)->bool', 'isHavingDeciPointOnLink(self)->bool',
    'stopVehicle(self)', 'followingType(self)->int', 'initTrace(self)',
    'setTrace(self,lPoint:QList[PySide2.QtCore.QPointF],{u})', 'calcTraceLength(self)', 'tracingType(self)->int',
    'setTracingType(self,type:int)', 'angle(self)->qreal', 'setAngle(self,angle:qreal)',
    'euler(self,bPositive:bool=false)->PySide2.QtGui.QVector3D', 'desirSpeed(self,{u})->qreal',
    'limitMaxSpeed(self,{u})->qreal', 'limitMinSpeed(self,{u})->qreal', 'getCurrRoad(self)->trovaauto.ISection',
    'getNextRoad(self)->trovaauto.ISection', 'getCurrSignalLamp(self)->trovaauto.ISignalLamp',
    'differToTargetLaneNumber(self)->int', 'toLeftLane(self)', 'toRightLane(self)', 'laneNumber(self)->int',
    'setLaneNumber(self,number:int)', 'setCurrDistanceInRoad(self,dist:qreal,{u})',
    'currDistanceInRoad(self,{u})->qreal', 'setCurrDistanceInSegment(self,dist:qreal,{u})',
    'currDistanceInSegment(self,{u})->qreal', 'setSegmentIndex(self,index:int)',
    'setVehiDrivDistance(self,dist:qreal,{u})', 'getVehiDrivDistance(self,{u})->qreal',
    'setChangingTracingType(self,b:bool)', 'currDistance(self,{u})->qreal', 'setX(self,posX:qreal,{u})',
    'setY(self,posY:qreal,{u})', 'setV3z(self,v3z:qreal,{u})', 'setFollowingType(self,followingType:int,interval:int=0)',
    'changingTrace(self,{u})->QList[PySide2.QtCore.QPointF]', 'changingTraceLength(self,{u})->qreal',
    'distToStartPoint(self,fromVehiHead:bool=false,bOnCentLine:bool=true,{u})->qreal',
    'distToEndpoint(self,fromVehiHead:bool=false,bOnCentLine:bool=true,{u})->qreal',
    'setRouting(self,pRouting:trovaauto.IRouting)->bool', 'routing(self)->trovaauto.IRouting',
    'moveToLane(self,pLane:trovaauto.ILane,dist:qreal,{u})->bool',
    'moveToLaneConnector(self,pLaneConnector:trovaauto.ILaneConnector,dist:qreal,{u})->bool',
    'move(self,pILaneObject:trovaauto.ILaneObject,dist:qreal,{u})->bool', 'safeTimeInterval(self)->qreal',
    'stoppingDistance(self)->qreal', 'setSafeTimeInterval(self,time:qreal)', 'setStoppingDistance(self,dist:qreal)',
    'isFirstVehi(self,bCalc:bool=false)->bool', 'distToRoadStart(self,fromVehiHead:bool=false)->qreal',
    'distToRoadEnd(self,fromVehiHead:bool=false)->qreal', 'singleRouting(self)->trovaauto.ISingleRouting',
    'setSingleRouting(self,pISingleRouting:trovaauto.ISingleRouting,bSetDesirSpeed:bool=false)->bool',
    'vehicleMultiDEngine(self)->trovaauto.IVehicleMultiDEngine',
    'enterMultiDDriveMode(self,param:trovaauto.Online.DynaMultiDDrivingStatus)->bool',
    'setMultiDDrivingStatus(self,param:trovaauto.Online.DynaMultiDDrivingStatus)->bool',
]
SUPERVISOR = [
    'vehisInLink(self,linkId:long)->QList[trovaauto.IVehicle]',
    'vehisInLane(self,laneId:long)->QList[trovaauto.IVehicle]',
    'vehisInConnector(self,connectorId:long)->QList[trovaauto.IVehicle]',
    'vehisInLaneConnector(self,connectorId:long,fromLaneId:long,toLaneId:long)->QList[trovaauto.IVehicle]',
    'distanceTwoVehicle(self,pV1:trovaauto.IVehicle,pV2:trovaauto.IVehicle)->qreal',
]
DRIVING_TASK = [
    'id(self)->long', 'finished(self)->bool', 'running(self)->bool', 'outTime(self)->bool',
    'semaphoreAvailable(self)->int', 'currBatchNumber(self)->long', 'startTask(self,currBatchNumber:long=0)',
    'setStopped(self,stopped:bool)',
]
MANAGER_TASK = [
    'finished(self)->bool', 'running(self)->bool', 'currBatchNumber(self)->long', 'setBatchNumber(self,number:long)',
    'setStopped(self,stopped:bool)', 'isStoppeed(self)->bool', 'acceMultiplesReally(self)->qreal',
    'timeOnBatchNumber(self,batchNumber:long)->qint64', 'batchIntervalReally(self)->qreal',
    'releaseVehiclesAndDetecInfos(self)',
]

METHODS = {
    'IVehicle': VEHICLE,
    'IVehicleDriving': [text.format(u=UNIT) for text in DRIVING],
    'IVehicleMultiDEngine': ['behaviorType(self)->trovaauto.Online.MultiDBehaviorType'],
    'IVehicleSupervisor': SUPERVISOR,
    'IVehicleDrivingTask': DRIVING_TASK,
    'IVehicleDrivingManagerTask': MANAGER_TASK,
}
ABSTRACT = ['IVehicleMultiDEngine']


def signatures(name):
    """The texts that trovaauto.<name> registers."""
    return ['trovaauto.{}(self)'.format(name)] + sorted('trovaauto.{}.{}'.format(name, text)
                                                          for text in METHODS[name])


def method_names(name):
    return sorted(text.split('(')[0] for text in METHODS[name])
