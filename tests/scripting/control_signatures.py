"""The signature strings that the signal-control, detector and zone types
register, as their classes spell them: the constructor's, then one per
method; and which types are abstract."""

UNIT = 'unit:trovaauto.UnitOfMeasure=UnitOfMeasure.Default'
POINT = 'PySide2.QtCore.QPointF'
POLYGON = 'PySide2.QtGui.QPolygonF'

SIGNAL_GROUP = [
    'fromTime(self)->long', 'groupName(self)->QString', 'id(self)->long', 'periodTime(self)->int',
    'phases(self)->QList[trovaauto.ISignalPhase]', 'setFromTime(self,time:long)', 'setName(self,name:QString)',
    'setPeriodTime(self,period:int)', 'setToTime(self,time:long)', 'toTime(self)->long',
]
SIGNAL_PHASE = [
    'cycleTime(self)->int', 'id(self)->long', 'listColor(self)->QList[trovaauto.Online.ColorInterval]',
    'phaseColor(self)->trovaauto.Online.SignalPhaseColor', 'phaseName(self)->QString',
    'setColorList(self,lColor:QList[trovaauto.Online.ColorInterval])', 'setPhaseName(self,name:QString)',
    'signalLampIds(self)->QString', 'signalLamps(self)->QList[trovaauto.ISignalLamp]',
    'signalPlan(self)->trovaauto.ISignalPlan',
]
SIGNAL_LAMP = [
    'angle(self)->qreal', 'centerPoint(self)->' + POINT, 'color(self)->QString', 'id(self)->long',
    'laneObject(self)->trovaauto.ILaneObject', 'lsignalPhases(self)->QList[trovaauto.ISignalPhase]',
    'name(self)->QString', 'polygon(self)->' + POLYGON, 'setDistToStart(self,dist:qreal,{})'.format(UNIT),
    'setLampColor(self,colorStr:QString)', 'setName(self,name:QString)', 'setPhaseNumber(self,num:int)',
    'setSignalPhase(self,pPhase:trovaauto.ISignalPhase)', 'signalPhase(self)->trovaauto.ISignalPhase',
    'signalPlan(self)->trovaauto.ISignalPlan',
]
SIGNAL_CONTROLLER = [
    'addPlan(self,plan:trovaauto.ISignalPlan)', 'id(self)->long', 'isValid(self)->bool', 'name(self)->QString',
    'plans(self)->QList[trovaauto.ISignalPlan]', 'removePlan(self,plan:trovaauto.ISignalPlan)',
    'setName(self,name:QString)',
]
SIGNAL_PLAN = [
    'cycleTime(self)->int', 'fromTime(self)->long', 'id(self)->long',
    'movePhase(self,phaseId:long,targetIndex:int)->bool', 'name(self)->QString', 'phaseDifference(self)->int',
    'phases(self)->QList[trovaauto.ISignalPhase]', 'setCycleTime(self,period:int)', 'setFromTime(self,time:long)',
    'setName(self,name:QString)', 'setPhaseDifference(self,time:long)', 'setToTime(self,time:long)',
    'toTime(self)->long', 'trafficName(self)->QString',
]


def point_detector(name_getter):
    return [
        'aggregateInterval(self)->long', 'angle(self)->qreal', name_getter + '(self)->QString',
        'connector(self)->trovaauto.IConnector', 'distToStart(self,{})->qreal'.format(UNIT), 'fromTime(self)->long',
        'id(self)->long', 'lane(self)->trovaauto.ILane', 'laneConnector(self)->trovaauto.ILaneConnector',
        'link(self)->trovaauto.ILink', 'onLink(self)->bool', 'point(self,{})->{}'.format(UNIT, POINT),
        'polygon(self)->' + POLYGON, 'setAggregateInterval(self,interval:int)',
        'setDistToStart(self,dist:qreal,{})'.format(UNIT), 'setFromTime(self,time:long)', 'setName(self,name:QString)',
        'setToTime(self,time:long)', 'toTime(self)->long',
    ]


TRAVEL_DETECTOR = [
    'aggregateInterval(self)->long', 'angle(self)->qreal', 'detectorName(self)->QString', 'fromTime(self)->long',
    'id(self)->long', 'isOnLink_endDetector(self)->bool', 'isOnLink_startDetector(self)->bool',
    'isStartDetector(self)->bool', 'setAggregateInterval(self,interval:int)', 'setFromTime(self,time:long)',
    'setName(self,name:QString)', 'setToTime(self,time:long)', 'toTime(self)->long',
] + [text.format(end) for end in ('startDetector', 'endDetector') for text in (
    'distance_{}(self,%s)->qreal' % UNIT, 'laneConnector_{}(self)->trovaauto.ILaneConnector',
    'link_{}(self)->trovaauto.ILink', 'point_{}(self,%s)->%s' % (UNIT, POINT), 'polygon_{}(self)->' + POLYGON,
    'setDistance_{}(self,dist:qreal,%s)' % UNIT)]

ROAD_WORK_ZONE = [
    'createCPUTime(self)->qint64', 'duration(self)->long', 'id(self)->long', 'isBorrowed(self)->bool',
    'laneObjectIds(self)->QList[long]', 'laneObjects(self)->QList[trovaauto.ILaneObject]',
    'logoIndexs(self)->QList[int]', 'name(self)->QString', 'sectionId(self)->long', 'sectionName(self)->QString',
    'sectionType(self)->QString', 'setBorrowed(self,b:bool)',
] + ['{}(self,{})->qreal'.format(name, UNIT) for name in (
    'downTerminationLength', 'downTransitionLength', 'limitSpeed', 'location', 'upBufferLength', 'upCautionLength',
    'upTransitionLength', 'zoneLength')]
INTERVAL = 'trovaauto.IAccidentZoneInterval'
PARAM = 'param:trovaauto.Online.DynaAccidentZoneIntervalParam'
ACCIDENT_ZONE = [
    'accidentZoneIntervals(self)->QList[{}]'.format(INTERVAL),
    'addAccidentZoneInterval(self,{})->{}'.format(PARAM, INTERVAL),
    'findAccidentZoneIntervalById(self,accidentZoneIntervalId:long)->' + INTERVAL,
    'findAccidentZoneIntervalByStartTime(self,startTime:long)->' + INTERVAL, 'id(self)->long',
    'laneObjects(self)->QList[trovaauto.ILaneObject]', 'name(self)->QString',
    'removeAccidentZoneInterval(self,accidentZoneIntervalId:long)', 'roadId(self)->long', 'roadType(self)->QString',
    'section(self)->trovaauto.ISection', 'updateAccidentZoneInterval(self,{})->bool'.format(PARAM),
] + ['{}(self,{})->qreal'.format(name, UNIT) for name in ('controlLength', 'limitedSpeed', 'location', 'zoneLength')]
ACCIDENT_ZONE_INTERVAL = [
    'accidentZoneId(self)->long', 'endTime(self)->long', 'intervalId(self)->long', 'laneNumbers(self)->QList[int]',
    'startTime(self)->long',
] + ['{}(self,{})->qreal'.format(name, UNIT) for name in ('controlLength', 'length', 'limitedSpeed', 'location')]
LIMITED_ZONE = [
    'duration(self)->long', 'id(self)->long', 'laneObjects(self)->QList[trovaauto.ILaneObject]',
    'name(self)->QString', 'sectionId(self)->long', 'sectionName(self)->QString', 'sectionType(self)->QString',
] + ['{}(self,{})->qreal'.format(name, UNIT) for name in ('limitSpeed', 'location', 'zoneLength')]
RECONSTRUCTION = [
    'borrowedNum(self)->int', 'createCPUTime(self)->qint64', 'duration(self)->long',
    'dynaReconstructionParam(self)->trovaauto.Online.DynaReconstructionParam', 'id(self)->long',
    'limitedZoneId(self)->long', 'roadWorkZoneId(self)->long',
] + ['{}(self,{})->qreal'.format(name, UNIT) for name in ('passagewayLength', 'passagewayLimitedSpeed')]

METHODS = {
    'ISignalGroup': SIGNAL_GROUP,
    'ISignalPhase': SIGNAL_PHASE,
    'ISignalLamp': SIGNAL_LAMP,
    'ISignalController': SIGNAL_CONTROLLER,
    'ISignalPlan': SIGNAL_PLAN,
    'IVehicleDrivInfoCollector': point_detector('collName'),
    'IVehicleQueueCounter': point_detector('counterName'),
    'IVehicleTravelDetector': TRAVEL_DETECTOR,
    'IRoadWorkZone': ROAD_WORK_ZONE,
    'IAccidentZone': ACCIDENT_ZONE,
    'IAccidentZoneInterval': ACCIDENT_ZONE_INTERVAL,
    'ILimitedZone': LIMITED_ZONE,
    'IReconstruction': RECONSTRUCTION,
}
ABSTRACT = ['IAccidentZone', 'IAccidentZoneInterval', 'ILimitedZone', 'IReconstruction', 'IRoadWorkZone']


def signatures(name):
    """The texts that trovaauto.<name> registers."""
    return ['trovaauto.{}(self)'.format(name)] + sorted('trovaauto.{}.{}'.format(name, text)
                                                          for text in METHODS[name])


def method_names(name):
    return sorted(text.split('(')[0] for text in METHODS[name])
