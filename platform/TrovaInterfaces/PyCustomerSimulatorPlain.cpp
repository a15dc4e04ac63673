// PyCustomerSimulator's members without references, which answer as
// CustomerSimulator's, and its ref_ members, which take nothing on.

#include "PyCustomerSimulator.h"

#include "ValueHolders.h"

// The class name before the call keeps this from looping: a bare afterStart() would find this same
// member again and recurse until the stack ran out. The qualified call also skips virtual
// dispatch, so the base body runs whatever the object's real type is. The same holds for each
// forwarder down to vehiRunInfo.
void PyCustomerSimulator::afterStart()
{
    CustomerSimulator::afterStart();
}

void PyCustomerSimulator::afterPause()
{
    CustomerSimulator::afterPause();
}

void PyCustomerSimulator::afterStop()
{
    CustomerSimulator::afterStop();
}

// The base builds the list and it is handed back by value, so the caller has a list of its own and
// can change it without touching this object.
QList<Online::DispatchInterval> PyCustomerSimulator::calcDynaDispatchParameters()
{
    return CustomerSimulator::calcDynaDispatchParameters();
}

QList<Online::DecipointFlowRatioByInterval> PyCustomerSimulator::calcDynaFlowRatioParameters()
{
    return CustomerSimulator::calcDynaFlowRatioParameters();
}

QList<Online::SignalContralParam> PyCustomerSimulator::calcDynaSignalContralParameters()
{
    return CustomerSimulator::calcDynaSignalContralParameters();
}

// The vehicle pointer goes on as it came: nothing here tests it for null, keeps it or deletes it.
// A null pIVehicle would therefore reach the base body, as in the other forwarders that take a
// vehicle.
void PyCustomerSimulator::initVehicle(IVehicle *pIVehicle)
{
    CustomerSimulator::initVehicle(pIVehicle);
}

bool PyCustomerSimulator::calcLampColor(ISignalLamp *pSignalLamp)
{
    return CustomerSimulator::calcLampColor(pSignalLamp);
}

void PyCustomerSimulator::signalPhaseOnPeriodBegin(ISignalPhase *pIPhase)
{
    CustomerSimulator::signalPhaseOnPeriodBegin(pIPhase);
}

// The five reCalc members share one signature, so a left and right mix-up, or a call to the wrong
// namesake, would still compile. Keep the name after CustomerSimulator:: equal to the member's
// own.
bool PyCustomerSimulator::reCalcToLeftLane(IVehicle *pIVehicle)
{
    return CustomerSimulator::reCalcToLeftLane(pIVehicle);
}

bool PyCustomerSimulator::reCalcToRightLane(IVehicle *pIVehicle)
{
    return CustomerSimulator::reCalcToRightLane(pIVehicle);
}

bool PyCustomerSimulator::reCalcToLeftFreely(IVehicle *pIVehicle)
{
    return CustomerSimulator::reCalcToLeftFreely(pIVehicle);
}

bool PyCustomerSimulator::reCalcToRightFreely(IVehicle *pIVehicle)
{
    return CustomerSimulator::reCalcToRightFreely(pIVehicle);
}

bool PyCustomerSimulator::reCalcDismissChangeLane(IVehicle *pIVehicle)
{
    return CustomerSimulator::reCalcDismissChangeLane(pIVehicle);
}

QList<Online::FollowingModelParam> PyCustomerSimulator::reSetFollowingParams()
{
    return CustomerSimulator::reSetFollowingParams();
}

QList<Online::FollowingParamByVehiType> PyCustomerSimulator::reSetFollowingParamsByVehiType()
{
    return CustomerSimulator::reSetFollowingParamsByVehiType();
}

// pVehiFront is a reference to the caller's pointer and is passed on as one. If the base assigns
// it, the caller's own variable changes; a plain pointer parameter here would lose that
// assignment. The bool comes back beside it unchanged.
bool PyCustomerSimulator::reSetVehicleFront(IVehicle *pIVehicle, IVehicle *&pVehiFront)
{
    return CustomerSimulator::reSetVehicleFront(pIVehicle, pVehiFront);
}

void PyCustomerSimulator::afterOneStep()
{
    CustomerSimulator::afterOneStep();
}

void PyCustomerSimulator::duringOneStep()
{
    CustomerSimulator::duringOneStep();
}

// lInLC is this call's own copy of the list, so nothing done to it from here on changes the
// caller's list. Copying a QList is cheap, as the elements are shared until one side writes.
QList<ILaneConnector *> PyCustomerSimulator::candidateLaneConnectors(IVehicle *pIVehicle, QList<ILaneConnector *> lInLC)
{
    return CustomerSimulator::candidateLaneConnectors(pIVehicle, lInLC);
}

ILaneConnector *PyCustomerSimulator::candidateLaneConnector(IVehicle *pIVehicle, ILaneConnector *pCurrLaneConnector)
{
    return CustomerSimulator::candidateLaneConnector(pIVehicle, pCurrLaneConnector);
}

QList<int> PyCustomerSimulator::calcLimitedLaneNumber(IVehicle *pIVehicle)
{
    return CustomerSimulator::calcLimitedLaneNumber(pIVehicle);
}

void PyCustomerSimulator::afterDistriRouting(IVehicle *pIVehicle, IDecisionPoint *pIDeciPoint, IRouting *pIRouting)
{
    CustomerSimulator::afterDistriRouting(pIVehicle, pIDeciPoint, pIRouting);
}

void PyCustomerSimulator::afterStep(IVehicle *pIVehicle)
{
    CustomerSimulator::afterStep(pIVehicle);
}

IVehicle *PyCustomerSimulator::checkIfErrorForSelfOrOthers(IVehicle *pIVehicle)
{
    return CustomerSimulator::checkIfErrorForSelfOrOthers(pIVehicle);
}

void PyCustomerSimulator::beforeParking(IVehicle *pIVehicle)
{
    CustomerSimulator::beforeParking(pIVehicle);
}

void PyCustomerSimulator::busOnArriving(IVehicle *pIVehicle, IBusStationLine *pStationLine)
{
    CustomerSimulator::busOnArriving(pIVehicle, pStationLine);
}

// The four numbers are all int, so the compiler can't catch a swapped pair. The order is count
// then time, alighting before boarding: 3 alighting in 6 and 2 boarding in 4 go on as 3, 6, 2, 4.
void PyCustomerSimulator::busArriving(IVehicle *pIVehicle, IBusStationLine *pStationLine, int alightingCount,
                                      int alightingTime, int boardingCount, int boardingTime)
{
    CustomerSimulator::busArriving(pIVehicle, pStationLine, alightingCount, alightingTime, boardingCount, boardingTime);
}

// Takes the same four numbers in the same order as busArriving, then passengerCount as the last
// int.
void PyCustomerSimulator::busOnLeaving(IVehicle *pIVehicle, IBusStationLine *pStationLine, int alightingCount,
                                       int alightingTime, int boardingCount, int boardingTime, int passengerCount)
{
    CustomerSimulator::busOnLeaving(pIVehicle, pStationLine, alightingCount, alightingTime, boardingCount, boardingTime,
                                    passengerCount);
}

bool PyCustomerSimulator::isCalcVehicleVector3D()
{
    return CustomerSimulator::isCalcVehicleVector3D();
}

bool PyCustomerSimulator::isExportCollecterInfo()
{
    return CustomerSimulator::isExportCollecterInfo();
}

QVector3D PyCustomerSimulator::calcVehicleEuler(IVehicle *pIVehicle, bool bPosiDire)
{
    return CustomerSimulator::calcVehicleEuler(pIVehicle, bPosiDire);
}

void PyCustomerSimulator::afterCalcTracingType(IVehicle *pIVehicle)
{
    CustomerSimulator::afterCalcTracingType(pIVehicle);
}

bool PyCustomerSimulator::travelOnChangingTrace(IVehicle *pIVehicle)
{
    return CustomerSimulator::travelOnChangingTrace(pIVehicle);
}

// Both lane objects have the same type, so their order matters: the current one first, then the
// next one.
void PyCustomerSimulator::leaveForNextLaneObj(IVehicle *pIVehicle, ILaneObject *pCurrLaneObj, ILaneObject *pNextLaneObj)
{
    CustomerSimulator::leaveForNextLaneObj(pIVehicle, pCurrLaneObj, pNextLaneObj);
}

// outRect is the caller's rectangle, passed on by reference, so what the base writes lands there
// directly. The member is const, so the base member it calls has to be callable on a const object
// too.
bool PyCustomerSimulator::boundingRect(IVehicle *pIVehicle, QRectF &outRect) const
{
    return CustomerSimulator::boundingRect(pIVehicle, outRect);
}

// Works as boundingRect does, with the caller's painter path as the output.
bool PyCustomerSimulator::shape(IVehicle *pIVehicle, QPainterPath &outShape) const
{
    return CustomerSimulator::shape(pIVehicle, outShape);
}

// The caller's painter is used directly, with no save() and restore() around the call. A pen,
// brush or transform the base leaves set on it is still set when this returns.
bool PyCustomerSimulator::paintVehicle(IVehicle *pIVehicle, QPainter *painter)
{
    return CustomerSimulator::paintVehicle(pIVehicle, painter);
}

// Unlike paintVehicle this gives no result, so a caller can't learn from it whether anything was
// drawn.
void PyCustomerSimulator::rePaintVehicle(IVehicle *pIVehicle, QPainter *painter)
{
    CustomerSimulator::rePaintVehicle(pIVehicle, painter);
}

bool PyCustomerSimulator::isStopDriving(IVehicle *pIVehicle)
{
    return CustomerSimulator::isStopDriving(pIVehicle);
}

bool PyCustomerSimulator::isCalcDistToReduceArea()
{
    return CustomerSimulator::isCalcDistToReduceArea();
}

void PyCustomerSimulator::exportVehiTrace(QString dirPath)
{
    CustomerSimulator::exportVehiTrace(dirPath);
}

void PyCustomerSimulator::beforeStopVehicle(IVehicle *pIVehicle)
{
    CustomerSimulator::beforeStopVehicle(pIVehicle);
}

void PyCustomerSimulator::afterStopVehicle(IVehicle *pIVehicle)
{
    CustomerSimulator::afterStopVehicle(pIVehicle);
}

void PyCustomerSimulator::writeSimuResult(QString dataDir)
{
    CustomerSimulator::writeSimuResult(dataDir);
}

QString PyCustomerSimulator::vehiRunInfo(IVehicle *pIVehicle)
{
    return CustomerSimulator::vehiRunInfo(pIVehicle);
}

// From here on the members call no base body. The holder comes by reference but is left unnamed
// and unwritten, so the caller finds in it just what it put there: a true stays true. Leaving
// parameters unnamed also avoids unused-parameter warnings.
void PyCustomerSimulator::ref_beforeStart(objbool &) { }

void PyCustomerSimulator::ref_beforeCreateGVehiclesForBusLine(IBusLine *, objbool &) { }

// Here there is a result besides the holder: false, whatever the holder contains. The two are
// independent, so a holder that comes in as true still goes with an answer of false.
bool PyCustomerSimulator::ref_beforeCalcLampColor(objbool &)
{
    return false;
}

void PyCustomerSimulator::ref_beforeToLeftFreely(IVehicle *, objbool &) { }

void PyCustomerSimulator::ref_beforeToRightFreely(IVehicle *, objbool &) { }

// The false is constant and doesn't depend on the vehicle, which is never dereferenced, so a null
// pointer does no harm here.
bool PyCustomerSimulator::ref_reCalcdesirSpeed(IVehicle *, objreal &)
{
    return false;
}

bool PyCustomerSimulator::ref_reSetFollowingType(IVehicle *, objint &)
{
    return false;
}

// Neither of the two holders is written, so a caller never sees one changed and the other not.
bool PyCustomerSimulator::ref_reSetFollowingParam(IVehicle *, objreal &, objreal &)
{
    return false;
}

bool PyCustomerSimulator::ref_reSetDistanceFront(IVehicle *, objreal &, objreal &)
{
    return false;
}

// A holder that comes in with 12.5 goes out with 12.5, and the answer is false.
bool PyCustomerSimulator::ref_reSetSpeed(IVehicle *, objreal &)
{
    return false;
}

void PyCustomerSimulator::ref_beforeMergingToLane(IVehicle *, objbool &) { }

void PyCustomerSimulator::ref_beforeNextRoad(IVehicle *, QGraphicsItem *, objbool &) { }

void PyCustomerSimulator::ref_beforeNextPoint(IVehicle *, objbool &) { }

bool PyCustomerSimulator::ref_nextPoint(IVehicle *, objbool &)
{
    return false;
}

// This one is asked about a link and an int rather than a vehicle; both are ignored, so the answer
// is the same for each lane.
bool PyCustomerSimulator::ref_calcSpeedLimitByLane(ILink *, int, objreal &)
{
    return false;
}

bool PyCustomerSimulator::ref_calcMaxLimitedSpeed(IVehicle *, objreal &)
{
    return false;
}

bool PyCustomerSimulator::ref_calcDistToEventObj(IVehicle *, objreal &)
{
    return false;
}

bool PyCustomerSimulator::ref_calcChangeLaneSafeDist(IVehicle *, objreal &)
{
    return false;
}

bool PyCustomerSimulator::ref_reCheckIfError(IVehicle *, objbool &)
{
    return false;
}

bool PyCustomerSimulator::ref_calcAcce(IVehicle *, objreal &)
{
    return false;
}

bool PyCustomerSimulator::ref_reSetAcce(IVehicle *, objreal &)
{
    return false;
}

// Only the last parameter could carry a value back: the qreal before it is a copy, while the
// objreal is the caller's own.
bool PyCustomerSimulator::ref_leaveOffChangingTrace(IVehicle *, qreal, objreal &)
{
    return false;
}

bool PyCustomerSimulator::ref_paintVehicleWithRotation(IVehicle *, QPainter *, objreal &)
{
    return false;
}

bool PyCustomerSimulator::ref_reCalcAngle(IVehicle *, objreal &)
{
    return false;
}

// Takes no vehicle, so its holder is the only argument, and it stays as the caller set it.
bool PyCustomerSimulator::ref_recentTimeOfSpeedAndPos(objint &)
{
    return false;
}

bool PyCustomerSimulator::ref_reSetSimuResultDir(objstring &)
{
    return false;
}

// The _unit members have the parameters of their namesakes plus a unit holder at the end. That
// holder is left alone as well, so number and unit stay the pair the caller passed in.
bool PyCustomerSimulator::ref_reCalcdesirSpeed_unit(IVehicle *, objreal &, objUnitOfMeasure &)
{
    return false;
}

bool PyCustomerSimulator::ref_reSetFollowingParam_unit(IVehicle *, objreal &, objreal &, objUnitOfMeasure &)
{
    return false;
}

bool PyCustomerSimulator::ref_reSetDistanceFront_unit(IVehicle *, objreal &, objreal &, objUnitOfMeasure &)
{
    return false;
}

bool PyCustomerSimulator::ref_reSetSpeed_unit(IVehicle *, objreal &, objUnitOfMeasure &)
{
    return false;
}

// Answers as ref_calcSpeedLimitByLane does, so asking with or without a unit makes no difference
// here.
bool PyCustomerSimulator::ref_calcSpeedLimitByLane_unit(ILink *, int, objreal &, objUnitOfMeasure &)
{
    return false;
}

bool PyCustomerSimulator::ref_calcMaxLimitedSpeed_unit(IVehicle *, objreal &, objUnitOfMeasure &)
{
    return false;
}

bool PyCustomerSimulator::ref_calcDistToEventObj_unit(IVehicle *, objreal &, objUnitOfMeasure &)
{
    return false;
}

bool PyCustomerSimulator::ref_calcChangeLaneSafeDist_unit(IVehicle *, objreal &, objUnitOfMeasure &)
{
    return false;
}

bool PyCustomerSimulator::ref_calcAcce_unit(IVehicle *, objreal &, objUnitOfMeasure &)
{
    return false;
}

// Gives false like ref_reSetAcce; a change to one of the two has to be made in the other to keep
// them in step.
bool PyCustomerSimulator::ref_reSetAcce_unit(IVehicle *, objreal &, objUnitOfMeasure &)
{
    return false;
}
