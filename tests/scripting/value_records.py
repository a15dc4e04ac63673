"""Every value record of trovaauto with its fields, in declaration order, as
"name:type" or "name:type=default". The type is the word the record's setter
names in its wrong-type message (list fields carry their element type); a
field without a default starts at the zero of its type. Tests build samples,
snapshots and copies of any record from this table."""

import math

from PySide2.QtCore import QPointF
from PySide2.QtGui import QColor, QVector3D

import trovaauto

Online = trovaauto.Online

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
}

# The records made only from values: the arguments of a record to start from.
WITHOUT_DEFAULT = {
    'Online.RoutingFlowRatio': (7, 0.25),
    'Online.VehiComposition': (3, 0.25),
}

NAMES = sorted(RECORDS)
VIEW_TYPES = {'QPointF': QPointF, 'QColor': QColor, 'QVector3D': QVector3D}
POINTER_TYPES = {'ILaneObject*', 'ILaneConnector*'}


class LaneObject(trovaauto.ILaneObject):
    """A lane object made in Python."""

    def id(self):
        return 11


class LaneConnector(trovaauto.ILaneConnector):
    """A lane connector made in Python."""

    def id(self):
        return 12


# Two values per field type; objects are made anew for every use.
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
    'QVector3D': (lambda: QVector3D(1, 2, 3), lambda: QVector3D(-4, 5, 0.5)),
    'QPointF': (lambda: QPointF(1, 2), lambda: QPointF(-3, 0.5)),
    'MotorOrNonmotor': (Online.Nonmotor, Online.Motor),
    'ILaneObject*': (LaneObject, LaneConnector),
    'ILaneConnector*': (LaneConnector, LaneConnector),
}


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


def make(name):
    return record_type(name)(*WITHOUT_DEFAULT.get(name, ()))


def element_type(type_word):
    """The element type word of a list field, or None."""
    return type_word[len('QList<'):-1] if type_word.startswith('QList<') else None


def message_type(type_word):
    """What a setter's wrong-type message names for a field type."""
    return 'QList' if element_type(type_word) else type_word.rstrip('*')


def zero(type_word):
    if element_type(type_word):
        return []
    if type_word in VIEW_TYPES:
        return VIEW_TYPES[type_word]()
    return {'long': 0, 'int': 0, 'qint64': 0, 'double': 0.0, 'qreal': 0.0, 'bool': False, 'QString': '',
            'QJsonObject': {}, 'QVariant': None}.get(type_word)


def default(type_word, text):
    if not text:
        return zero(type_word)
    return eval(text, {'inf': math.inf, 'Motor': Online.Motor})


def record_name_of(element):
    return next(name for name in NAMES if name.split('.')[-1] == element)


def sample(type_word, variant=0):
    """Variant 0 of a field type's sample values differs from the field's
    default, variant 1 from variant 0."""
    element = element_type(type_word)
    if element == 'int':
        return [[1, 2], [30]][variant]
    if element == 'QVariant':
        return [[1, 'a'], [2.5]][variant]
    if element:
        record = make(record_name_of(element))
        fill(record, variant)
        return [record] * (variant + 1)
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
    as copies."""
    if isinstance(value, list):
        return [plain(item) for item in value]
    if type(value) in VIEW_TYPES.values():
        return type(value)(value)
    try:
        return snapshot(value)
    except KeyError:
        return value


def snapshot(record):
    return tuple((field, plain(getattr(record, field))) for field, _, _ in fields(name_of(record)))
