"""The signature strings that the toll, parking, junction and
autonomous-driving scene types register, as their classes spell them: the
constructor's, then one per method; and which types are abstract."""

from scene_signatures import SCENE_METHODS

POLYGON = 'PySide2.QtGui.QPolygonF'
SECTION = 'pRoad:trovaauto.ISection'
TOLL_INFO = 'trovaauto.Online.TollStation.DynaTollDisInfo'
PARK_INFO = 'trovaauto.Online.ParkingLot.DynaParkDisInfo'
TURNING = 'trovaauto.Online.Junction.TurnningBaseInfo'


def decision_point(routing, extra):
    return ['distance(self)->qreal', 'id(self)->long', 'link(self)->trovaauto.ILink', 'name(self)->QString',
            'polygon(self)->' + POLYGON, 'routings(self)->QList[trovaauto.{}]'.format(routing)] + extra


def routing(owner_ids, extra):
    return ['calcuLength(self)->qreal', 'contain(self,{})->bool'.format(SECTION),
            'getLinks(self)->QList[trovaauto.ILink]', 'id(self)->long',
            'nextRoad(self,{})->trovaauto.ISection'.format(SECTION)] + \
        ['{}(self)->long'.format(name) for name in owner_ids] + extra


METHODS = {
    'ITollLane': [
        'distance(self)->qreal', 'dynaTollLane(self)->trovaauto.Online.TollStation.DynaTollLane', 'id(self)->long',
        'name(self)->QString', 'setName(self,name:QString)', 'setWorkTime(self,startTime:long,endTime:long)',
        'tollPoints(self)->QList[trovaauto.ITollPoint]',
    ],
    'ITollPoint': [
        'distance(self)->qreal', 'id(self)->long', 'isEnabled(self)->bool', 'setEnabled(self,enabled:bool)->bool',
        'setTimeDisId(self,timeDisId:int)->bool', 'setTollType(self,tollType:int)->bool', 'timeDisId(self)->int',
        'tollLane(self)->trovaauto.ITollLane', 'tollLaneId(self)->long', 'tollType(self)->int',
    ],
    'ITollDecisionPoint': decision_point('ITollRouting', [
        'tollDisInfoList(self)->QList[{}]'.format(TOLL_INFO),
        'updateTollDisInfoList(self,arg__1:QList[{}])'.format(TOLL_INFO),
    ]),
    'ITollRouting': routing(['tollDeciPointId', 'tollLaneId'], ['getConns(self)->QList[trovaauto.IConnector]']),
    'IParkingStall': [
        'distance(self)->qreal', 'id(self)->long', 'isPreUsed(self)->bool', 'isUsed(self)->bool',
        'parkingRegion(self)->trovaauto.IParkingRegion', 'parkingRegionId(self)->long', 'stallType(self)->int',
    ],
    'IParkingRegion': [
        'dynaParkingRegion(self)->trovaauto.Online.ParkingLot.DynaParkingRegion', 'id(self)->long',
        'name(self)->QString', 'parkingStalls(self)->QList[trovaauto.IParkingStall]', 'polygon(self)->' + POLYGON,
        'setName(self,name:QString)',
    ],
    'IParkingDecisionPoint': decision_point('IParkingRouting', [
        'parkDisInfoList(self)->QList[{}]'.format(PARK_INFO),
        'updateParkDisInfo(self,tollDisInfoList:QList[{}])->bool'.format(PARK_INFO),
    ]),
    'IParkingRouting': routing(['parkingDeciPointId', 'parkingRegionId'], []),
    'IJunction': [
        'getAllTurningInfo(self)->QList[{}]'.format(TURNING), 'getId(self)->long',
        'getJunctionConnectors(self)->QList[trovaauto.IConnector]', 'getJunctionLinks(self)->QList[trovaauto.ILink]',
        'getTurningInfo(self,turningId:long)->' + TURNING, 'name(self)->QString', 'setName(self,strName:QString)',
    ],
}
METHODS.update(SCENE_METHODS)
ABSTRACT = ['IJunction', 'IParkingStall', 'ITollPoint'] + sorted(SCENE_METHODS)
# The members of the abstract types that the host class implements.
IMPLEMENTED = {'IParkingStall': ['id', 'parkingRegionId']}


def signatures(name):
    """The texts that trovaauto.<name> registers."""
    return ['trovaauto.{}(self)'.format(name)] + sorted('trovaauto.{}.{}'.format(name, text)
                                                          for text in METHODS[name])


def method_names(name):
    return sorted(set(text.split('(')[0] for text in METHODS[name]))
