"""The signature strings that the simulation callback types register: the
texts of their methods, unit forms included, after the prefix
"trovaauto.<type>."."""

import trovaauto

# The ten names with a unit form have two texts each.
CUSTOMER_SIMULATOR = [
    'afterCalcTracingType(self,pIVehicle:trovaauto.IVehicle)',
    'afterDistriRouting(self,pIVehicle:trovaauto.IVehicle,pIDeciPoint:trovaauto.IDecisionPoint,pIRouting:trovaauto.IRouting)',
    'afterOneStep(self)',
    'afterPause(self)',
    'afterStart(self)',
    'afterStep(self,pIVehicle:trovaauto.IVehicle)',
    'afterStop(self)',
    'afterStopVehicle(self,pIVehicle:trovaauto.IVehicle)',
    'beforeCalcLampColor(self,keepOn:bool)->bool',
    'beforeCreateGVehiclesForBusLine(self,pBusLine:trovaauto.IBusLine,keepOn:bool)',
    'beforeMergingToLane(self,pIVehicle:trovaauto.IVehicle,keepOn:bool)',
    'beforeNextPoint(self,pIVehicle:trovaauto.IVehicle,keepOn:bool)',
    'beforeNextRoad(self,pIVehicle:trovaauto.IVehicle,pRoad:PySide2.QtWidgets.QGraphicsItem,keepOn:bool)',
    'beforeParking(self,pIVehicle:trovaauto.IVehicle)',
    'beforeStart(self,keepOn:bool)',
    'beforeStopVehicle(self,pIVehicle:trovaauto.IVehicle)',
    'beforeToLeftFreely(self,pIVehicle:trovaauto.IVehicle,bKeepOn:bool)',
    'beforeToRightFreely(self,pIVehicle:trovaauto.IVehicle,bKeepOn:bool)',
    'boundingRect(self,pIVehicle:trovaauto.IVehicle,outRect:PySide2.QtCore.QRectF)->bool',
    'busArriving(self,pIVehicle:trovaauto.IVehicle,pStationLine:trovaauto.IBusStationLine,alightingCount:int,alightingTime:int,boardingCount:int,boardingTime:int)',
    'busOnArriving(self,pIVehicle:trovaauto.IVehicle,pStationLine:trovaauto.IBusStationLine)',
    'busOnLeaving(self,pIVehicle:trovaauto.IVehicle,pStationLine:trovaauto.IBusStationLine,alightingCount:int,alightingTime:int,boardingCount:int,boardingTime:int,passengerCount:int)',
    'calcAcce(self,pIVehicle:trovaauto.IVehicle,acce:qreal)->bool',
    'calcAcce(self,pIVehicle:trovaauto.IVehicle,acce:qreal,unit:trovaauto.UnitOfMeasure)->bool',
    'calcChangeLaneSafeDist(self,pIVehicle:trovaauto.IVehicle,dist:qreal)->bool',
    'calcChangeLaneSafeDist(self,pIVehicle:trovaauto.IVehicle,dist:qreal,unit:trovaauto.UnitOfMeasure)->bool',
    'calcDistToEventObj(self,pIVehicle:trovaauto.IVehicle,dist:qreal)->bool',
    'calcDistToEventObj(self,pIVehicle:trovaauto.IVehicle,dist:qreal,unit:trovaauto.UnitOfMeasure)->bool',
    'calcDynaDispatchParameters(self)->QList[trovaauto.Online.DispatchInterval]',
    'calcDynaFlowRatioParameters(self)->QList[trovaauto.Online.DecipointFlowRatioByInterval]',
    'calcDynaSignalContralParameters(self)->QList[trovaauto.Online.SignalContralParam]',
    'calcLampColor(self,pSignalLamp:trovaauto.ISignalLamp)->bool',
    'calcLimitedLaneNumber(self,pIVehicle:trovaauto.IVehicle)->QList[int]',
    'calcMaxLimitedSpeed(self,pIVehicle:trovaauto.IVehicle,inOutLimitedSpeed:qreal)->bool',
    'calcMaxLimitedSpeed(self,pIVehicle:trovaauto.IVehicle,inOutLimitedSpeed:qreal,unit:trovaauto.UnitOfMeasure)->bool',
    'calcSimuConfig(self,config:trovaauto.Online.SimuConfig)->bool',
    'calcSpeedLimitByLane(self,pILink:trovaauto.ILink,laneNumber:int,outSpeed:qreal)->bool',
    'calcSpeedLimitByLane(self,pILink:trovaauto.ILink,laneNumber:int,outSpeed:qreal,unit:trovaauto.UnitOfMeasure)->bool',
    'calcVehicleEuler(self,pIVehicle:trovaauto.IVehicle,bPosiDire:bool=true)->PySide2.QtGui.QVector3D',
    'candidateLaneConnector(self,pIVehicle:trovaauto.IVehicle,pCurrLaneConnector:trovaauto.ILaneConnector)->trovaauto.ILaneConnector',
    'candidateLaneConnectors(self,pIVehicle:trovaauto.IVehicle,lInLC:QList[trovaauto.ILaneConnector])->QList[trovaauto.ILaneConnector]',
    'checkIfErrorForSelfOrOthers(self,pIVehicle:trovaauto.IVehicle)->trovaauto.IVehicle',
    'duringOneStep(self)',
    'exportVehiTrace(self,dirPath:QString)',
    'initVehicle(self,pIVehicle:trovaauto.IVehicle)',
    'isCalcDistToReduceArea(self)->bool',
    'isCalcVehicleVector3D(self)->bool',
    'isExportCollecterInfo(self)->bool',
    'isStopDriving(self,pIVehicle:trovaauto.IVehicle)->bool',
    'leaveForNextLaneObj(self,pIVehicle:trovaauto.IVehicle,pCurrLaneObj:trovaauto.ILaneObject,pNextLaneObj:trovaauto.ILaneObject)',
    'leaveOffChangingTrace(self,pIVehicle:trovaauto.IVehicle,differ:qreal,s:qreal)->bool',
    'nextPoint(self,pIVehicle:trovaauto.IVehicle,bResult:bool)->bool',
    'paintVehicle(self,pIVehicle:trovaauto.IVehicle,painter:PySide2.QtGui.QPainter)->bool',
    'paintVehicleWithRotation(self,pIVehicle:trovaauto.IVehicle,painter:PySide2.QtGui.QPainter,inOutRotation:qreal)->bool',
    'reCalcAngle(self,pIVehicle:trovaauto.IVehicle,outAngle:qreal)->bool',
    'reCalcDismissChangeLane(self,pIVehicle:trovaauto.IVehicle)->bool',
    'reCalcToLeftFreely(self,pIVehicle:trovaauto.IVehicle)->bool',
    'reCalcToLeftLane(self,pIVehicle:trovaauto.IVehicle)->bool',
    'reCalcToRightFreely(self,pIVehicle:trovaauto.IVehicle)->bool',
    'reCalcToRightLane(self,pIVehicle:trovaauto.IVehicle)->bool',
    'reCalcdesirSpeed(self,pIVehicle:trovaauto.IVehicle,inOutDesirSpeed:qreal)->bool',
    'reCalcdesirSpeed(self,pIVehicle:trovaauto.IVehicle,inOutDesirSpeed:qreal,unit:trovaauto.UnitOfMeasure)->bool',
    'reCheckIfError(self,pIVehicle:trovaauto.IVehicle,bError:bool)->bool',
    'rePaintVehicle(self,pIVehicle:trovaauto.IVehicle,painter:PySide2.QtGui.QPainter)',
    'reSetAcce(self,pIVehicle:trovaauto.IVehicle,inOutAcce:qreal)->bool',
    'reSetAcce(self,pIVehicle:trovaauto.IVehicle,inOutAcce:qreal,unit:trovaauto.UnitOfMeasure)->bool',
    'reSetDistanceFront(self,pIVehicle:trovaauto.IVehicle,distance:qreal,s0:qreal)->bool',
    'reSetDistanceFront(self,pIVehicle:trovaauto.IVehicle,distance:qreal,s0:qreal,unit:trovaauto.UnitOfMeasure)->bool',
    'reSetFollowingParam(self,pIVehicle:trovaauto.IVehicle,inOutSafeInterval:qreal,inOutSafeDistance:qreal)->bool',
    'reSetFollowingParam(self,pIVehicle:trovaauto.IVehicle,inOutSafeInterval:qreal,inOutSafeDistance:qreal,unit:trovaauto.UnitOfMeasure)->bool',
    'reSetFollowingParams(self)->QList[trovaauto.Online.FollowingModelParam]',
    'reSetFollowingParamsByVehiType(self)->QList[trovaauto.Online.FollowingParamByVehiType]',
    'reSetFollowingType(self,pIVehicle:trovaauto.IVehicle,outTypeValue:int)->bool',
    'reSetSimuResultDir(self,inOutResultDir:QString)->bool',
    'reSetSpeed(self,pIVehicle:trovaauto.IVehicle,inOutSpeed:qreal)->bool',
    'reSetSpeed(self,pIVehicle:trovaauto.IVehicle,inOutSpeed:qreal,unit:trovaauto.UnitOfMeasure)->bool',
    'reSetVehicleFront(self,pIVehicle:trovaauto.IVehicle,pVehiFront:trovaauto.IVehicle)->bool',
    'recentTimeOfSpeedAndPos(self,timeInterval:int)->bool',
    'recoveredSnapshot(self)->bool',
    'shape(self,pIVehicle:trovaauto.IVehicle,outShape:PySide2.QtGui.QPainterPath)->bool',
    'signalPhaseOnPeriodBegin(self,pIPhase:trovaauto.ISignalPhase)',
    'travelOnChangingTrace(self,pIVehicle:trovaauto.IVehicle)->bool',
    'updateOnlineCmds(self,ts:qint64,simuTime:long)',
    'vehiRunInfo(self,pIVehicle:trovaauto.IVehicle)->QString',
    'writeSimuResult(self,dataDir:QString)',
]

# PyCustomerSimulator's own members, in the order of its virtual table.
REF_CALLBACKS = [
    'ref_beforeStart(self,ref_keepOn:trovaauto.objbool)',
    'ref_beforeCreateGVehiclesForBusLine(self,pBusLine:trovaauto.IBusLine,ref_keepOn:trovaauto.objbool)',
    'ref_beforeCalcLampColor(self,ref_keepOn:trovaauto.objbool)->bool',
    'ref_beforeToLeftFreely(self,pIVehicle:trovaauto.IVehicle,ref_keepOn:trovaauto.objbool)',
    'ref_beforeToRightFreely(self,pIVehicle:trovaauto.IVehicle,ref_keepOn:trovaauto.objbool)',
    'ref_reCalcdesirSpeed(self,pIVehicle:trovaauto.IVehicle,ref_desirSpeed:trovaauto.objreal)->bool',
    'ref_reSetFollowingType(self,pIVehicle:trovaauto.IVehicle,ref_outTypeValue:trovaauto.objint)->bool',
    'ref_reSetFollowingParam(self,pIVehicle:trovaauto.IVehicle,ref_inOutSafeInterval:trovaauto.objreal,ref_inOutSafeDistance:trovaauto.objreal)->bool',
    'ref_reSetDistanceFront(self,pIVehicle:trovaauto.IVehicle,distance:trovaauto.objreal,s0:trovaauto.objreal)->bool',
    'ref_reSetSpeed(self,pIVehicle:trovaauto.IVehicle,ref_inOutSpeed:trovaauto.objreal)->bool',
    'ref_beforeMergingToLane(self,pIVehicle:trovaauto.IVehicle,ref_keepOn:trovaauto.objbool)',
    'ref_beforeNextRoad(self,pIVehicle:trovaauto.IVehicle,pRoad:PySide2.QtWidgets.QGraphicsItem,ref_keepOn:trovaauto.objbool)',
    'ref_beforeNextPoint(self,pIVehicle:trovaauto.IVehicle,ref_keepOn:trovaauto.objbool)',
    'ref_nextPoint(self,pIVehicle:trovaauto.IVehicle,ref_bResult:trovaauto.objbool)->bool',
    'ref_calcSpeedLimitByLane(self,pILink:trovaauto.ILink,laneNumber:int,ref_outSpeed:trovaauto.objreal)->bool',
    'ref_calcMaxLimitedSpeed(self,pIVehicle:trovaauto.IVehicle,ref_inOutLimitedSpeed:trovaauto.objreal)->bool',
    'ref_calcDistToEventObj(self,pIVehicle:trovaauto.IVehicle,ref_dist:trovaauto.objreal)->bool',
    'ref_calcChangeLaneSafeDist(self,pIVehicle:trovaauto.IVehicle,ref_dist:trovaauto.objreal)->bool',
    'ref_reCheckIfError(self,pIVehicle:trovaauto.IVehicle,ref_inOutError:trovaauto.objbool)->bool',
    'ref_calcAcce(self,pIVehicle:trovaauto.IVehicle,acce:trovaauto.objreal)->bool',
    'ref_reSetAcce(self,pIVehicle:trovaauto.IVehicle,ref_inOutAcce:trovaauto.objreal)->bool',
    'ref_leaveOffChangingTrace(self,pIVehicle:trovaauto.IVehicle,differ:qreal,ref_s:trovaauto.objreal)->bool',
    'ref_paintVehicleWithRotation(self,pIVehicle:trovaauto.IVehicle,painter:PySide2.QtGui.QPainter,ref_inOutRotation:trovaauto.objreal)->bool',
    'ref_reCalcAngle(self,pIVehicle:trovaauto.IVehicle,ref_outAngle:trovaauto.objreal)->bool',
    'ref_recentTimeOfSpeedAndPos(self,timeInterval:trovaauto.objint)->bool',
    'ref_reSetSimuResultDir(self,inOutResultDir:trovaauto.objstring)->bool',
    'ref_reCalcdesirSpeed_unit(self,pIVehicle:trovaauto.IVehicle,ref_inOutDesirSpeed:trovaauto.objreal,ref_unit:trovaauto.objUnitOfMeasure)->bool',
    'ref_reSetFollowingParam_unit(self,pIVehicle:trovaauto.IVehicle,ref_inOutSafeInterval:trovaauto.objreal,ref_inOutSafeDistance:trovaauto.objreal,ref_unit:trovaauto.objUnitOfMeasure)->bool',
    'ref_reSetDistanceFront_unit(self,pIVehicle:trovaauto.IVehicle,ref_distance:trovaauto.objreal,ref_s0:trovaauto.objreal,ref_unit:trovaauto.objUnitOfMeasure)->bool',
    'ref_reSetSpeed_unit(self,pIVehicle:trovaauto.IVehicle,ref_inOutSpeed:trovaauto.objreal,ref_unit:trovaauto.objUnitOfMeasure)->bool',
    'ref_calcSpeedLimitByLane_unit(self,pILink:trovaauto.ILink,laneNumber:int,ref_outSpeed:trovaauto.objreal,ref_unit:trovaauto.objUnitOfMeasure)->bool',
    'ref_calcMaxLimitedSpeed_unit(self,pIVehicle:trovaauto.IVehicle,ref_inOutLimitedSpeed:trovaauto.objreal,ref_unit:trovaauto.objUnitOfMeasure)->bool',
    'ref_calcDistToEventObj_unit(self,pIVehicle:trovaauto.IVehicle,ref_dist:trovaauto.objreal,ref_unit:trovaauto.objUnitOfMeasure)->bool',
    'ref_calcChangeLaneSafeDist_unit(self,pIVehicle:trovaauto.IVehicle,ref_dist:trovaauto.objreal,ref_unit:trovaauto.objUnitOfMeasure)->bool',
    'ref_calcAcce_unit(self,pIVehicle:trovaauto.IVehicle,ref_acce:trovaauto.objreal,ref_unit:trovaauto.objUnitOfMeasure)->bool',
    'ref_reSetAcce_unit(self,pIVehicle:trovaauto.IVehicle,ref_inOutAcce:trovaauto.objreal,ref_unit:trovaauto.objUnitOfMeasure)->bool',
]

# Until the module binds signal phases, the callback that takes one is not
# bound either.
if not hasattr(trovaauto, 'ISignalPhase'):
    CUSTOMER_SIMULATOR.remove('signalPhaseOnPeriodBegin(self,pIPhase:trovaauto.ISignalPhase)')

# CustomerSimulator's methods that PyCustomerSimulator does not declare again.
INHERITED_ONLY = {'calcSimuConfig', 'recoveredSnapshot', 'updateOnlineCmds'}

METHODS = {
    'CustomerSimulator': CUSTOMER_SIMULATOR,
    'PyCustomerSimulator': [text for text in CUSTOMER_SIMULATOR if text.split('(')[0] not in INHERITED_ONLY]
    + REF_CALLBACKS,
}


def method_names(name):
    return sorted(set(text.split('(')[0] for text in METHODS[name]))


def signatures(name):
    """The texts that trovaauto.<name> registers, sorted, without their
    overload numbers."""
    texts = ['trovaauto.{}.{}'.format(name, text) for text in METHODS[name]]
    return sorted(set(['trovaauto.{}(self)'.format(name)] + texts))
