"""The methods of the autonomous-driving scene types as their signature
strings spell them (facility_signatures takes them in). All five types are
abstract."""

ROUTING = 'trovaauto.ISingleRouting'
WAYPOINT = 'trovaauto.IWaypoint'
SECTIONS = 'QList[trovaauto.ISection]'


def getters(pairs):
    return ['{}(self)->{}'.format(name, result) for name, result in pairs]


def setters(pairs):
    return ['{}(self,{})'.format(name, parameter) for name, parameter in pairs]


SCENE_METHODS = {
    'IAutoScript': getters([
        ('backgroundSingleRouting', ROUTING), ('detailTriggerType', 'trovaauto.Online.DetailTriggerType'),
        ('dynamicConflictWaypoint', WAYPOINT), ('executiveSingleRouting', ROUTING), ('id', 'long'),
        ('limitDistForStopChooseVehi', 'qreal'), ('name', 'QString'), ('scriptType', 'trovaauto.Online.ScriptType'),
        ('timeInterval', 'qreal'), ('triggerType', 'trovaauto.Online.TriggerType'), ('triggerValue', 'qreal'),
        ('ttc', 'qreal'),
    ]) + setters([('setLimitDistForStopChooseVehi', 'dist:qreal'), ('setName', 'name:QString')]),
    'IAutoFragmentScene': getters([
        ('autoScripts', 'QList[trovaauto.IAutoScript]'), ('executiveSingleRouting', ROUTING),
        ('executiveSingleRoutings', 'QList[{}]'.format(ROUTING)), ('id', 'long'), ('name', 'QString'),
        ('pedestrianPathIds', 'QList[long]'),
    ]) + setters([('setName', 'name:QString')]),
    'IWaypoint': getters([
        ('departurePointId', 'long'), ('desiredSpeed', 'qreal'), ('desiredTime', 'qreal'), ('distToStart', 'qreal'),
        ('gType', 'int'), ('id', 'long'), ('laneChangeMode', 'int'), ('laneId', 'long'), ('laneNumber', 'int'),
        ('name', 'QString'), ('number', 'int'), ('parkingTime', 'qreal'), ('removeVehi', 'bool'), ('roadId', 'long'),
        ('section', 'trovaauto.ISection'), ('singleRoutingId', 'long'), ('toLaneId', 'long'),
    ]) + setters([
        ('setDeparturePointId', 'id:long'), ('setDesiredSpeed', 'desiredSpeed:qreal'),
        ('setDesiredTime', 'desiredTime:qreal'), ('setLaneChangeMode', 'laneChangeMode:int'),
        ('setParkingTime', 'parkingTime:qreal'), ('setRemoveVehi', 'bRemoveVehi:bool'),
        ('setSingleRoutingId', 'id:long'),
    ]),
    'ISingleRouting': [
        'crossPointToOtherSingleRouting(self,pISingleRouting:{},lRoadToCrossPoint:{},lOtherRoadToCrossPoint:{})'
        '->trovaauto.Online.CrossPoint'.format(ROUTING, SECTIONS, SECTIONS),
        'nextWaypoint(self,pIWaypoint:{})->{}'.format(WAYPOINT, WAYPOINT),
        'roadIsOnSingleRouting(self,roadId:long,bIsLink:bool,waypointNumber:int,roadNumber:int)->bool',
        'roadIsOnSingleRouting(self,roadId:long,bIsLink:bool)->bool',
    ] + getters([
        ('desiredMode', 'int'), ('id', 'long'), ('laneChangeMode', 'int'), ('level', 'QString'), ('name', 'QString'),
        ('roads', SECTIONS), ('routingUnits', 'QList[QList[trovaauto.Online.DynaRoutingUnitParam]]'),
        ('waypoints', 'QList[{}]'.format(WAYPOINT)),
    ]) + setters([
        ('setDesiredMode', 'desiredMode:int'), ('setLaneChangeMode', 'laneChangeMode:int'),
        ('setName', 'name:QString'),
    ]),
    'IObstacle': getters([
        ('endTime', 'long'), ('id', 'long'), ('isStatic', 'bool'), ('name', 'QString'),
        ('polygon', 'PySide2.QtGui.QPolygonF'), ('startTime', 'long'), ('targetObjectId', 'long'), ('type', 'int'),
    ]),
}

