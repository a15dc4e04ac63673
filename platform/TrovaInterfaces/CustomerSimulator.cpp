/*
 * Supplies the neutral defaults of the simulation callbacks, so that a plug-in overrides just the
 * ones it needs. A default refuses by returning false, an empty container, null or a zero vector,
 * and leaves its reference parameters as they came. The functions hold no state and do not call
 * one another, so overriding one does not change what another answers. Changing a default here
 * changes the behaviour of every plug-in that does not override it.
 */
#include "CustomerSimulator.h"

CustomerSimulator::CustomerSimulator() = default;

// Virtual in the header, so deleting a plug-in's object through a CustomerSimulator pointer runs
// the plug-in's own destructor first.
CustomerSimulator::~CustomerSimulator() = default;

// There is no return value to refuse with: keepOn keeps what the caller put in it, and that alone
// decides.
void CustomerSimulator::beforeStart(bool &) { }

void CustomerSimulator::afterStart() { }

void CustomerSimulator::afterPause() { }

void CustomerSimulator::afterStop() { }

bool CustomerSimulator::calcSimuConfig(Online::SimuConfig &)
{
    return false;
}

// An empty list stands for no dispatch changes, so a plug-in without any need not override this.
QList<Online::DispatchInterval> CustomerSimulator::calcDynaDispatchParameters()
{
    return {};
}

QList<Online::DecipointFlowRatioByInterval> CustomerSimulator::calcDynaFlowRatioParameters()
{
    return {};
}

QList<Online::SignalContralParam> CustomerSimulator::calcDynaSignalContralParameters()
{
    return {};
}

void CustomerSimulator::initVehicle(IVehicle *) { }

void CustomerSimulator::beforeCreateGVehiclesForBusLine(IBusLine *, bool &) { }

// Two separate signals: the return value and keepOn. This default returns false and does not touch
// keepOn either.
bool CustomerSimulator::beforeCalcLampColor(bool &)
{
    return false;
}

bool CustomerSimulator::calcLampColor(ISignalLamp *)
{
    return false;
}

void CustomerSimulator::signalPhaseOnPeriodBegin(ISignalPhase *) { }

bool CustomerSimulator::reCalcToLeftLane(IVehicle *)
{
    return false;
}

bool CustomerSimulator::reCalcToRightLane(IVehicle *)
{
    return false;
}

void CustomerSimulator::beforeToLeftFreely(IVehicle *, bool &) { }

void CustomerSimulator::beforeToRightFreely(IVehicle *, bool &) { }

bool CustomerSimulator::reCalcToLeftFreely(IVehicle *)
{
    return false;
}

bool CustomerSimulator::reCalcToRightFreely(IVehicle *)
{
    return false;
}

bool CustomerSimulator::reCalcDismissChangeLane(IVehicle *)
{
    return false;
}

// The form with a unit and the one without are independent defaults: neither forwards to the
// other, so overriding one leaves the other answering false.
bool CustomerSimulator::reCalcdesirSpeed(IVehicle *, qreal &, UnitOfMeasure *)
{
    return false;
}

bool CustomerSimulator::reCalcdesirSpeed(IVehicle *, qreal &)
{
    return false;
}

bool CustomerSimulator::reSetFollowingType(IVehicle *, int &)
{
    return false;
}

bool CustomerSimulator::reSetFollowingParam(IVehicle *, qreal &, qreal &, UnitOfMeasure *)
{
    return false;
}

bool CustomerSimulator::reSetFollowingParam(IVehicle *, qreal &, qreal &)
{
    return false;
}

QList<Online::FollowingModelParam> CustomerSimulator::reSetFollowingParams()
{
    return {};
}

QList<Online::FollowingParamByVehiType> CustomerSimulator::reSetFollowingParamsByVehiType()
{
    return {};
}

// The front vehicle comes as a reference to a pointer, and the pointer passed in is left in place
// here.
bool CustomerSimulator::reSetVehicleFront(IVehicle *, IVehicle *&)
{
    return false;
}

bool CustomerSimulator::reSetDistanceFront(IVehicle *, qreal &, qreal &, UnitOfMeasure *)
{
    return false;
}

bool CustomerSimulator::reSetDistanceFront(IVehicle *, qreal &, qreal &)
{
    return false;
}

bool CustomerSimulator::reSetSpeed(IVehicle *, qreal &, UnitOfMeasure *)
{
    return false;
}

bool CustomerSimulator::reSetSpeed(IVehicle *, qreal &)
{
    return false;
}

void CustomerSimulator::beforeMergingToLane(IVehicle *, bool &) { }

void CustomerSimulator::afterOneStep() { }

void CustomerSimulator::duringOneStep() { }

void CustomerSimulator::beforeNextRoad(IVehicle *, QGraphicsItem *&, bool &) { }

// Returns an empty list and not the candidates passed in, so an empty answer means no choice was
// made, not that each candidate was turned down.
QList<ILaneConnector *> CustomerSimulator::candidateLaneConnectors(IVehicle *, QList<ILaneConnector *>)
{
    return {};
}

// Null likewise means no choice; the current connector is not echoed back.
ILaneConnector *CustomerSimulator::candidateLaneConnector(IVehicle *, ILaneConnector *)
{
    return nullptr;
}

void CustomerSimulator::beforeNextPoint(IVehicle *, bool &) { }

// The returned false is distinct from bResult, which is left unset here, so a caller must give
// bResult a value before the call.
bool CustomerSimulator::nextPoint(IVehicle *, bool &)
{
    return false;
}

QList<int> CustomerSimulator::calcLimitedLaneNumber(IVehicle *)
{
    return {};
}

bool CustomerSimulator::calcSpeedLimitByLane(ILink *, int, qreal &, UnitOfMeasure *)
{
    return false;
}

bool CustomerSimulator::calcSpeedLimitByLane(ILink *, int, qreal &)
{
    return false;
}

bool CustomerSimulator::calcMaxLimitedSpeed(IVehicle *, qreal &, UnitOfMeasure *)
{
    return false;
}

bool CustomerSimulator::calcMaxLimitedSpeed(IVehicle *, qreal &)
{
    return false;
}

bool CustomerSimulator::calcDistToEventObj(IVehicle *, qreal &, UnitOfMeasure *)
{
    return false;
}

bool CustomerSimulator::calcDistToEventObj(IVehicle *, qreal &)
{
    return false;
}

bool CustomerSimulator::calcChangeLaneSafeDist(IVehicle *, qreal &, UnitOfMeasure *)
{
    return false;
}

bool CustomerSimulator::calcChangeLaneSafeDist(IVehicle *, qreal &)
{
    return false;
}

void CustomerSimulator::afterDistriRouting(IVehicle *, IDecisionPoint *, IRouting *) { }

void CustomerSimulator::afterStep(IVehicle *) { }

bool CustomerSimulator::reCheckIfError(IVehicle *, bool &)
{
    return false;
}

// Null names no vehicle, so a caller must test the result before using it.
IVehicle *CustomerSimulator::checkIfErrorForSelfOrOthers(IVehicle *)
{
    return nullptr;
}

void CustomerSimulator::beforeParking(IVehicle *) { }

void CustomerSimulator::busOnArriving(IVehicle *, IBusStationLine *) { }

void CustomerSimulator::busArriving(IVehicle *, IBusStationLine *, int, int, int, int) { }

void CustomerSimulator::busOnLeaving(IVehicle *, IBusStationLine *, int, int, int, int, int) { }

bool CustomerSimulator::calcAcce(IVehicle *, qreal &, UnitOfMeasure *)
{
    return false;
}

bool CustomerSimulator::calcAcce(IVehicle *, qreal &)
{
    return false;
}

bool CustomerSimulator::isCalcVehicleVector3D()
{
    return false;
}

bool CustomerSimulator::isExportCollecterInfo()
{
    return false;
}

// The braces give the zero vector (0, 0, 0), which by itself looks the same as a real answer of no
// rotation.
QVector3D CustomerSimulator::calcVehicleEuler(IVehicle *, bool)
{
    return {};
}

bool CustomerSimulator::reSetAcce(IVehicle *, qreal &, UnitOfMeasure *)
{
    return false;
}

bool CustomerSimulator::reSetAcce(IVehicle *, qreal &)
{
    return false;
}

void CustomerSimulator::afterCalcTracingType(IVehicle *) { }

bool CustomerSimulator::travelOnChangingTrace(IVehicle *)
{
    return false;
}

bool CustomerSimulator::leaveOffChangingTrace(IVehicle *, qreal, qreal &)
{
    return false;
}

void CustomerSimulator::leaveForNextLaneObj(IVehicle *, ILaneObject *, ILaneObject *) { }

bool CustomerSimulator::boundingRect(IVehicle *, QRectF &) const
{
    return false;
}

// On false, PluginVehicleDrawing uses the rectangle as the outline, including one that
// boundingRect has replaced.
bool CustomerSimulator::shape(IVehicle *, QPainterPath &) const
{
    return false;
}

// Asked after paintVehicleWithRotation has refused. When this refuses as well,
// PluginVehicleDrawing falls back on the view's own drawing, filled into the outline it has
// gathered.
bool CustomerSimulator::paintVehicle(IVehicle *, QPainter *)
{
    return false;
}

bool CustomerSimulator::paintVehicleWithRotation(IVehicle *, QPainter *, qreal &)
{
    return false;
}

// Called after the vehicle is painted, whichever way that was done, so an empty body leaves the
// picture as it is.
void CustomerSimulator::rePaintVehicle(IVehicle *, QPainter *) { }

bool CustomerSimulator::reCalcAngle(IVehicle *, qreal &)
{
    return false;
}

bool CustomerSimulator::isStopDriving(IVehicle *)
{
    return false;
}

bool CustomerSimulator::isCalcDistToReduceArea()
{
    return false;
}

bool CustomerSimulator::recentTimeOfSpeedAndPos(int &)
{
    return false;
}

void CustomerSimulator::exportVehiTrace(QString) { }

void CustomerSimulator::beforeStopVehicle(IVehicle *) { }

void CustomerSimulator::afterStopVehicle(IVehicle *) { }

bool CustomerSimulator::reSetSimuResultDir(QString &)
{
    return false;
}

void CustomerSimulator::writeSimuResult(QString) { }

// The empty string reaches the view through PluginVehicleDrawing::runInfo as no text.
QString CustomerSimulator::vehiRunInfo(IVehicle *)
{
    return {};
}

bool CustomerSimulator::recoveredSnapshot()
{
    return false;
}

// Adds nothing to the map, so the recovering call below has nothing of the plug-in's to read back.
void CustomerSimulator::catchCustomConfigSnapshot(std::unordered_map<std::string, std::string> &) { }

void CustomerSimulator::recoverCustomConfigSnapshot(const std::unordered_map<std::string, std::string> &) { }

void CustomerSimulator::updateOnlineCmds(qint64, long) { }

// Null stands for no batch, so a caller must test the pointer before reading through it.
Online::CmdBatch *CustomerSimulator::getCmdBatch()
{
    return nullptr;
}
