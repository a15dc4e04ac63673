"""The signature strings that the road-network types register, as their
classes spell them: the constructor's, then one per method. Lane objects,
lanes and lane connectors share most methods, and so do sections, links and
connectors; each shared text is written once, with the class left open.
Which of the types are abstract."""

UNIT = 'unit:trovaauto.UnitOfMeasure=UnitOfMeasure.Default'
POINT = 'PySide2.QtCore.QPointF'
POINTS = 'QList[PySide2.QtCore.QPointF]'
POINTS_3D = 'QList[PySide2.QtGui.QVector3D]'
POLYGON = 'PySide2.QtGui.QPolygonF'

SECTION_SHARED = [
    'centerBreakPoints(self,{u})->{ps}', 'fromSection(self,id:long=0)->trovaauto.ISection', 'gtype(self)->int',
    'id(self)->long', 'laneObjects(self)->QList[trovaauto.ILaneObject]', 'leftBreakPoints(self,{u})->{ps}',
    'length(self,{u})->qreal', 'name(self)->QString', 'polygon(self)->{poly}', 'rightBreakPoints(self,{u})->{ps}',
    'sectionId(self)->long', 'setName(self,name:QString)', 'setOtherAttr(self,otherAttr:QJsonObject)',
    'toSection(self,id:long=0)->trovaauto.ISection', 'v3z(self,{u})->qreal',
]
SECTION_OWN = [
    'castToConnector(self)->trovaauto.IConnector', 'castToLink(self)->trovaauto.ILink', 'fromWorkerKey(self)->int',
    'isLink(self)->bool', 'setFromWorkerKey(self,key:int)', 'setWorkerKey(self,key:int)', 'workerKey(self)->int',
]
LINK_OWN = [
    'centerBreakPoint3Ds(self,{u})->{ps3}', 'distToStartPoint(self,p:{p},{u})->qreal',
    'fromConnectors(self)->QList[trovaauto.IConnector]',
    'getPointAndIndexByDist(self,dist:qreal,outPoint:{p},outIndex:int,{u})->bool',
    'getPointByDist(self,dist:qreal,outPoint:{p},{u})->bool', 'laneCount(self)->int',
    'lanes(self)->QList[trovaauto.ILane]', 'leftBreakPoint3Ds(self,{u})->{ps3}', 'limitSpeed(self,{u})->double',
    'linkType(self)->QString', 'minSpeed(self,{u})->qreal', 'otherAttr(self)->QJsonObject',
    'rightBreakPoint3Ds(self,{u})->{ps3}', 'setLaneOtherAtrrs(self,lAttrs:QList[QJsonObject])',
    'setLaneTypes(self,lType:QList[QString])', 'setLimitSpeed(self,speed:qreal,{u})',
    'setMinSpeed(self,speed:qreal,{u})', 'setType(self,type:QString)',
    'toConnectors(self)->QList[trovaauto.IConnector]', 'width(self,{u})->qreal', 'z(self,{u})->qreal',
]
CONNECTOR_OWN = [
    'fromLink(self)->trovaauto.ILink', 'laneConnectors(self)->QList[trovaauto.ILaneConnector]',
    'limitSpeed(self,{u})->qreal', 'minSpeed(self,{u})->qreal',
    'setLaneConnectorOtherAtrrs(self,lAttrs:QList[QJsonObject])', 'toLink(self)->trovaauto.ILink',
    'z(self,{u})->qreal',
]
LANE_OBJECT_SHARED = [
    'centerBreakPoint3Ds(self,{u})->{ps3}', 'centerBreakPoints(self,{u})->{ps}',
    'distToStartPoint(self,p:{p},{u})->qreal',
    'distToStartPointWithSegmIndex(self,p:{p},segmIndex:int=0,bOnCentLine:bool=true,{u})->qreal',
    'fromLaneObject(self,id:long=0)->trovaauto.ILaneObject',
    'getPointAndIndexByDist(self,dist:qreal,outPoint:{p},outIndex:int,{u})->bool',
    'getPointByDist(self,dist:qreal,outPoint:{p},{u})->bool', 'gtype(self)->int', 'id(self)->long',
    'leftBreak3DsPartly(self,fromPoint:{p},toPoint:{p},{u})->{ps3}', 'leftBreakPoint3Ds(self,{u})->{ps3}',
    'leftBreakPoints(self,{u})->{ps}', 'leftLaneObject(self)->trovaauto.ILaneObject', 'length(self,{u})->qreal',
    'polygon(self)->{poly}', 'rightBreak3DsPartly(self,fromPoint:{p},toPoint:{p},{u})->{ps3}',
    'rightBreakPoint3Ds(self,{u})->{ps3}', 'rightBreakPoints(self,{u})->{ps}',
    'rightLaneObject(self)->trovaauto.ILaneObject', 'section(self)->trovaauto.ISection',
    'setLineColor(self,color:QString)', 'setOtherAttr(self,attr:QJsonObject)',
    'toLaneObject(self,id:long=0)->trovaauto.ILaneObject',
    'virtualCenterBreakPoints(self,virtualLaneNumber:int,randIndex:long,length:qreal,toVirtualNumber:int)->{ps}',
]
LANE_OBJECT_OWN = [
    'castToLane(self)->trovaauto.ILane', 'castToLaneConnector(self)->trovaauto.ILaneConnector', 'isLane(self)->bool',
]
LANE_OWN = [
    'actionType(self)->QString',
    'addLimitChange(self,laneLimitChange:trovaauto._LaneLimitChange)->trovaauto._LaneLimitChange',
    'delLimitChange(self,limitChangeID:long)->bool', 'emergencyLane(self)->bool',
    'fromLaneConnectors(self)->QList[trovaauto.ILaneConnector]',
    'getLimitChangeBreakPointVec(self)->QVector[QList[PySide2.QtCore.QPointF]]',
    'limitChanges(self)->QList[trovaauto._LaneLimitChange]', 'link(self)->trovaauto.ILink', 'number(self)->int',
    'setEmergencyLane(self,value:bool)', 'setLaneType(self,type:QString)',
    'toLaneConnectors(self)->QList[trovaauto.ILaneConnector]',
    'updateLimitChange(self,laneLimitChange:trovaauto._LaneLimitChange)->bool', 'width(self,{u})->qreal',
]
LANE_CONNECTOR_OWN = [
    'connector(self)->trovaauto.IConnector', 'fromLane(self)->trovaauto.ILane', 'toLane(self)->trovaauto.ILane',
]
ROUTING = [
    'calcuLength(self,{u})->qreal', 'contain(self,pRoad:trovaauto.ISection)->bool', 'currRatio(self)->qreal',
    'deciPointId(self)->long', 'getLinks(self)->QList[trovaauto.ILink]', 'id(self)->long',
    'nextRoad(self,pRoad:trovaauto.ISection)->trovaauto.ISection',
]
CONNECTOR_AREA = [
    'allConnector(self)->QList[trovaauto.IConnector]', 'centerPoint(self,{u})->{p}', 'id(self)->long',
    'setWorkerKey(self,key:int)', 'workerKey(self)->int',
]
ROAD_NET = [
    'bkgUrl(self)->QString', 'centerPoint(self,{u})->{p}', 'explain(self)->QString', 'id(self)->long',
    'netName(self)->QString', 'otherAttrs(self)->QJsonObject', 'type(self)->QString', 'url(self)->QString',
]

BUS_LINE = [
    'desirSpeed(self,{u})->qreal', 'dispatchEndTime(self)->int', 'dispatchFreq(self)->int',
    'dispatchStartTime(self)->int', 'id(self)->long', 'length(self,{u})->double',
    'links(self)->QList[trovaauto.ILink]', 'name(self)->QString', 'passCountAtStartTime(self)->int',
    'setDesirSpeed(self,desirSpeed:qreal,{u})', 'setDispatchEndTime(self,endTime:int)',
    'setDispatchFreq(self,freq:int)', 'setDispatchStartTime(self,startTime:int)', 'setName(self,name:QString)',
    'setPassCountAtStartTime(self,count:int)', 'stationLines(self)->QList[trovaauto.IBusStationLine]',
    'stations(self)->QList[trovaauto.IBusStation]',
]
BUS_STATION = [
    'directionLine(self)->PySide2.QtCore.QLineF', 'distance(self,{u})->qreal', 'id(self)->long',
    'lane(self)->trovaauto.ILane', 'laneNumber(self)->int', 'length(self,{u})->qreal', 'link(self)->trovaauto.ILink',
    'name(self)->QString', 'polygon(self)->{poly}', 'setDistToStart(self,dist:qreal,{u})',
    'setLength(self,length:qreal,{u})', 'setName(self,name:QString)', 'setType(self,type:int)',
    'stationType(self)->int', 'x(self,{u})->qreal', 'y(self,{u})->qreal',
]
BUS_STATION_LINE = [
    'busParkingTime(self)->int', 'getOnTimePerPerson(self)->qreal', 'getOutPercent(self)->qreal',
    'getOutTimePerPerson(self)->qreal', 'id(self)->long', 'lineId(self)->long', 'setBusParkingTime(self,time:int)',
    'setGetOnTimePerPerson(self,time:qreal)', 'setGetOutPercent(self,percent:qreal)',
    'setGetOutTimePerPerson(self,time:qreal)', 'stationId(self)->long',
]
DECISION_POINT = [
    'distance(self,{u})->qreal', 'id(self)->long', 'link(self)->trovaauto.ILink', 'name(self)->QString',
    'polygon(self)->{poly}', 'randomRatio(self)->qreal', 'routingFLowRatios(self)->QList[trovaauto._RoutingFLowRatio]',
    'routings(self)->QList[trovaauto.IRouting]', 'setDynaModified(self,bModified:bool)',
]
DISPATCH_POINT = [
    'addDispatchInterval(self,vehiCompId:long,interval:int,vehiCount:int,bForce:bool=true)->long',
    'addDispatchTime(self,vehiTypeCode:long,time:qreal,laneNumber:int=0)->long',
    'connector(self)->trovaauto.IConnector', 'dispatchIntervals(self)->QList[trovaauto.Online.DispatchInterval]',
    'dispatchMode(self)->int', 'dispatchTimes(self)->QList[trovaauto.Online.DispatchTime]', 'id(self)->long',
    'lIVehiclesDispatched(self)->QList[trovaauto.IVehicle]', 'laneConnector(self)->trovaauto.ILaneConnector',
    'link(self)->trovaauto.ILink', 'name(self)->QString', 'polygon(self)->{poly}', 'removeDispatchIntervals(self)',
    'removeDispatchTime(self,departureTimeId:long)->bool', 'removeDispatchTimes(self)',
    'road(self)->trovaauto.ISection', 'setDispatchMode(self,mode:int)', 'setDynaModified(self,bModified:bool)',
    'setTag(self,tag:QString)', 'tag(self)->QString',
    'updateDispatchInterval(self,departureIntervald:long,vehiCount:int,vehiCompId:long=0)->bool',
    'updateDispatchTime(self,departureTimeId:long,time:qreal,vehiTypeCode:long,laneNumber:int)->bool',
]
GUID_ARROW = [
    'arrowType(self)->trovaauto.Online.GuideArrowType', 'distToTerminal(self,{u})->qreal', 'id(self)->long',
    'lane(self)->trovaauto.ILane', 'length(self,{u})->qreal', 'polygon(self)->{poly}',
]
REDUCE_SPEED_AREA = [
    'addReduceSpeedInterval(self,param:trovaauto.Online.DynaReduceSpeedIntervalParam)'
    '->trovaauto.IReduceSpeedInterval',
    'areaLength(self,{u})->qreal', 'findReduceSpeedIntervalById(self,id:long)->trovaauto.IReduceSpeedInterval',
    'findReduceSpeedIntervalByStartTime(self,startTime:long)->trovaauto.IReduceSpeedInterval', 'id(self)->long',
    'laneNumber(self)->int', 'location(self,{u})->qreal', 'name(self)->QString', 'polygon(self)->{poly}',
    'reduceSpeedIntervals(self)->QList[trovaauto.IReduceSpeedInterval]', 'removeReduceSpeedInterval(self,id:long)',
    'sectionId(self)->long', 'toLaneNumber(self)->int',
    'updateReduceSpeedInterval(self,param:trovaauto.Online.DynaReduceSpeedIntervalParam)->bool',
]
REDUCE_SPEED_INTERVAL = [
    'addReduceSpeedVehiType(self,param:trovaauto.Online.DynaReduceSpeedVehiTypeParam)'
    '->trovaauto.IReduceSpeedVehiType',
    'findReduceSpeedVehiTypeByCode(self,vehicleTypeCode:long)->trovaauto.IReduceSpeedVehiType',
    'findReduceSpeedVehiTypeById(self,id:long)->trovaauto.IReduceSpeedVehiType', 'id(self)->long',
    'intervalEndTime(self)->long', 'intervalStartTime(self)->long', 'reduceSpeedAreaId(self)->long',
    'reduceSpeedVehiTypes(self)->QList[trovaauto.IReduceSpeedVehiType]', 'removeReduceSpeedVehiType(self,id:long)',
    'updateReduceSpeedVehiType(self,param:trovaauto.Online.DynaReduceSpeedVehiTypeParam)->bool',
]
REDUCE_SPEED_VEHI_TYPE = [
    'averageSpeed(self,{u})->qreal', 'id(self)->long', 'intervalId(self)->long', 'reduceSpeedAreaId(self)->long',
    'speedStandardDeviation(self,{u})->qreal', 'vehiTypeCode(self)->long',
]

METHODS = {
    'ISection': SECTION_SHARED + SECTION_OWN,
    'ILink': SECTION_SHARED + LINK_OWN,
    'IConnector': SECTION_SHARED + CONNECTOR_OWN,
    'ILaneObject': LANE_OBJECT_SHARED + LANE_OBJECT_OWN,
    'ILane': LANE_OBJECT_SHARED + LANE_OWN,
    'ILaneConnector': LANE_OBJECT_SHARED + LANE_CONNECTOR_OWN,
    'IRouting': ROUTING,
    'IConnectorArea': CONNECTOR_AREA,
    'IRoadNet': ROAD_NET,
    'IBusLine': BUS_LINE,
    'IBusStation': BUS_STATION,
    'IBusStationLine': BUS_STATION_LINE,
    'IDecisionPoint': DECISION_POINT,
    'IDispatchPoint': DISPATCH_POINT,
    'IGuidArrow': GUID_ARROW,
    'IReduceSpeedArea': REDUCE_SPEED_AREA,
    'IReduceSpeedInterval': REDUCE_SPEED_INTERVAL,
    'IReduceSpeedVehiType': REDUCE_SPEED_VEHI_TYPE,
}

# The types that are made only through a subclass.
ABSTRACT = sorted({'ISection', 'ILink', 'IConnector', 'IConnectorArea', 'ILaneObject', 'ILane', 'ILaneConnector',
                   'IReduceSpeedArea', 'IReduceSpeedInterval', 'IReduceSpeedVehiType'})


def methods(name):
    """The method texts of trovaauto.<name>, spelled out: "length(self,unit:…)->qreal"."""
    return [method.format(u=UNIT, p=POINT, ps=POINTS, ps3=POINTS_3D, poly=POLYGON) for method in METHODS[name]]


def signatures(name):
    """The texts that trovaauto.<name> registers."""
    return ['trovaauto.{}(self)'.format(name)] + sorted('trovaauto.{}.{}'.format(name, text) for text in methods(name))


def method_names(name):
    return sorted(text.split('(')[0] for text in METHODS[name])
