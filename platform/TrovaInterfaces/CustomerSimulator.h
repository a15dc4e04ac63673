/*
 * Declares the interface through which a running simulation and the view consult a plug-in.
 * Control passes from the host into an overridden member and back through its return value and its
 * reference parameters, which often carry the host's value in and the plug-in's out. Members are
 * virtual but not pure, so a plug-in overrides a selection of them. Their order and signatures are
 * part of the binary interface: after a change to either, plug-ins built against the old header
 * must be rebuilt.
 */
#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QString>
#include <QVector3D>

#include <Online/DecipointFlowRatioByInterval.h>
#include <Online/DispatchInterval.h>
#include <Online/FollowingModelParam.h>
#include <Online/FollowingParamByVehiType.h>
#include <Online/SignalContralParam.h>
#include <Online/SimuConfig.h>
#include <string>
#include <unordered_map>

// Forward declarations are enough because these types appear below just as pointers, references or
// pointers in lists. A plug-in that uses one of them must include its full header.
class IBusLine;
class IBusStationLine;
class IDecisionPoint;
class ILaneConnector;
class ILaneObject;
class ILink;
class IRouting;
class ISignalLamp;
class ISignalPhase;
class IVehicle;
class QGraphicsItem;
class QPainter;
class QPainterPath;
class QRectF;

namespace Online {
// Declared inside its namespace, since a declaration outside would name a different type. It is
// used through a pointer alone, unlike the Online types included above, which are returned in
// lists by value or filled in by the plug-in.
struct CmdBatch;
}

// A plug-in's simulation callbacks. The simulation calls them on its own
// thread: around the run, every step, for every vehicle as it enters,
// drives, changes lanes and leaves, for the lamps and phases, and when it
// writes its results; the host's view calls the drawing ones. A member
// that answers a bool says whether the plug-in took the matter on, and the
// host then uses the values it left in the references; false leaves the
// matter (and every value) to the host. A unit form gives the unit of its
// lengths and speeds. The members here take nothing on: they answer false,
// an empty list, null or nothing.
class TROVAINTERFACES_EXPORT CustomerSimulator
{
public:
    CustomerSimulator();
    virtual ~CustomerSimulator();

    // keepOn is the one way to answer here, as the function returns nothing. An override that does
    // not assign it leaves the host's choice standing.
    virtual void beforeStart(bool &keepOn);
    virtual void afterStart();
    virtual void afterPause();
    virtual void afterStop();
    virtual bool calcSimuConfig(Online::SimuConfig &config);
    virtual QList<Online::DispatchInterval> calcDynaDispatchParameters();
    virtual QList<Online::DecipointFlowRatioByInterval> calcDynaFlowRatioParameters();
    virtual QList<Online::SignalContralParam> calcDynaSignalContralParameters();
    virtual void initVehicle(IVehicle *pIVehicle);
    virtual void beforeCreateGVehiclesForBusLine(IBusLine *pBusLine, bool &keepOn);
    // Unlike the other members with a keepOn, this one also returns a bool, so an override has to
    // decide both.
    virtual bool beforeCalcLampColor(bool &keepOn);
    virtual bool calcLampColor(ISignalLamp *pSignalLamp);
    virtual void signalPhaseOnPeriodBegin(ISignalPhase *pIPhase);
    virtual bool reCalcToLeftLane(IVehicle *pIVehicle);
    virtual bool reCalcToRightLane(IVehicle *pIVehicle);
    virtual void beforeToLeftFreely(IVehicle *pIVehicle, bool &bKeepOn);
    virtual void beforeToRightFreely(IVehicle *pIVehicle, bool &bKeepOn);
    virtual bool reCalcToLeftFreely(IVehicle *pIVehicle);
    virtual bool reCalcToRightFreely(IVehicle *pIVehicle);
    virtual bool reCalcDismissChangeLane(IVehicle *pIVehicle);
    // The unit is a pointer to write through, and it tells the host how to read the speed.
    // Declaring just one of the two overloads in a plug-in class hides the other from calls made
    // on that class, though calls through CustomerSimulator still find both.
    virtual bool reCalcdesirSpeed(IVehicle *pIVehicle, qreal &inOutDesirSpeed, UnitOfMeasure *unit);
    virtual bool reCalcdesirSpeed(IVehicle *pIVehicle, qreal &inOutDesirSpeed);
    virtual bool reSetFollowingType(IVehicle *pIVehicle, int &outTypeValue);
    // Interval and distance travel together: on true both references are used, so an override that
    // changes one should leave the other holding the value it came with.
    virtual bool reSetFollowingParam(IVehicle *pIVehicle, qreal &inOutSafeInterval, qreal &inOutSafeDistance,
                                     UnitOfMeasure *unit);
    virtual bool reSetFollowingParam(IVehicle *pIVehicle, qreal &inOutSafeInterval, qreal &inOutSafeDistance);
    virtual QList<Online::FollowingModelParam> reSetFollowingParams();
    virtual QList<Online::FollowingParamByVehiType> reSetFollowingParamsByVehiType();
    // A reference to the pointer, so an override replaces the front vehicle by assigning another
    // pointer, not by altering the vehicle it points to.
    virtual bool reSetVehicleFront(IVehicle *pIVehicle, IVehicle *&pVehiFront);
    // Here too both references count on true, so a plug-in that adjusts distance alone must leave
    // s0 as it came.
    virtual bool reSetDistanceFront(IVehicle *pIVehicle, qreal &distance, qreal &s0, UnitOfMeasure *unit);
    virtual bool reSetDistanceFront(IVehicle *pIVehicle, qreal &distance, qreal &s0);
    virtual bool reSetSpeed(IVehicle *pIVehicle, qreal &inOutSpeed, UnitOfMeasure *unit);
    virtual bool reSetSpeed(IVehicle *pIVehicle, qreal &inOutSpeed);
    virtual void beforeMergingToLane(IVehicle *pIVehicle, bool &keepOn);
    virtual void afterOneStep();
    virtual void duringOneStep();
    virtual void beforeNextRoad(IVehicle *pIVehicle, QGraphicsItem *&pRoad, bool &keepOn);
    // The candidates come as a copy of the list, so removing entries from lInLC has no effect on
    // the host; the choice has to be returned.
    virtual QList<ILaneConnector *> candidateLaneConnectors(IVehicle *pIVehicle, QList<ILaneConnector *> lInLC);
    virtual ILaneConnector *candidateLaneConnector(IVehicle *pIVehicle, ILaneConnector *pCurrLaneConnector);
    virtual void beforeNextPoint(IVehicle *pIVehicle, bool &keepOn);
    // The return value says whether the plug-in took the move on, while bResult carries its
    // outcome. An override returning true should set bResult as well.
    virtual bool nextPoint(IVehicle *pIVehicle, bool &bResult);
    virtual QList<int> calcLimitedLaneNumber(IVehicle *pIVehicle);
    // The speed is named as output alone, so an override should not count on a meaningful value in
    // it on entry.
    virtual bool calcSpeedLimitByLane(ILink *pILink, int laneNumber, qreal &outSpeed, UnitOfMeasure *unit);
    virtual bool calcSpeedLimitByLane(ILink *pILink, int laneNumber, qreal &outSpeed);
    virtual bool calcMaxLimitedSpeed(IVehicle *pIVehicle, qreal &inOutLimitedSpeed, UnitOfMeasure *unit);
    virtual bool calcMaxLimitedSpeed(IVehicle *pIVehicle, qreal &inOutLimitedSpeed);
    virtual bool calcDistToEventObj(IVehicle *pIVehicle, qreal &dist, UnitOfMeasure *unit);
    virtual bool calcDistToEventObj(IVehicle *pIVehicle, qreal &dist);
    virtual bool calcChangeLaneSafeDist(IVehicle *pIVehicle, qreal &dist, UnitOfMeasure *unit);
    virtual bool calcChangeLaneSafeDist(IVehicle *pIVehicle, qreal &dist);
    virtual void afterDistriRouting(IVehicle *pIVehicle, IDecisionPoint *pIDeciPoint, IRouting *pIRouting);
    virtual void afterStep(IVehicle *pIVehicle);
    virtual bool reCheckIfError(IVehicle *pIVehicle, bool &bError);
    virtual IVehicle *checkIfErrorForSelfOrOthers(IVehicle *pIVehicle);
    virtual void beforeParking(IVehicle *pIVehicle);
    virtual void busOnArriving(IVehicle *pIVehicle, IBusStationLine *pStationLine);
    // The counts and times come by value: an override learns them but cannot change them here.
    virtual void busArriving(IVehicle *pIVehicle, IBusStationLine *pStationLine, int alightingCount, int alightingTime,
                             int boardingCount, int boardingTime);
    virtual void busOnLeaving(IVehicle *pIVehicle, IBusStationLine *pStationLine, int alightingCount, int alightingTime,
                              int boardingCount, int boardingTime, int passengerCount);
    virtual bool calcAcce(IVehicle *pIVehicle, qreal &acce, UnitOfMeasure *unit);
    virtual bool calcAcce(IVehicle *pIVehicle, qreal &acce);
    virtual bool isCalcVehicleVector3D();
    virtual bool isExportCollecterInfo();
    // A default argument is taken from the static type at the call, not from the override. An
    // override with a different default would give different results through a base pointer and
    // through its own type.
    virtual QVector3D calcVehicleEuler(IVehicle *pIVehicle, bool bPosiDire = true);
    virtual bool reSetAcce(IVehicle *pIVehicle, qreal &inOutAcce, UnitOfMeasure *unit);
    virtual bool reSetAcce(IVehicle *pIVehicle, qreal &inOutAcce);
    virtual void afterCalcTracingType(IVehicle *pIVehicle);
    virtual bool travelOnChangingTrace(IVehicle *pIVehicle);
    virtual bool leaveOffChangingTrace(IVehicle *pIVehicle, qreal differ, qreal &s);
    virtual void leaveForNextLaneObj(IVehicle *pIVehicle, ILaneObject *pCurrLaneObj, ILaneObject *pNextLaneObj);
    // The const is part of the signature. An override of this or of shape that omits it becomes a
    // separate function, which the host does not call; writing override makes the compiler report
    // that.
    virtual bool boundingRect(IVehicle *pIVehicle, QRectF &outRect) const;
    virtual bool shape(IVehicle *pIVehicle, QPainterPath &outShape) const;
    // The painter is already moved to the vehicle's position and turned its way, so an override
    // draws around the origin without rotating.
    virtual bool paintVehicle(IVehicle *pIVehicle, QPainter *painter);
    // The painter is moved to the vehicle's position but not turned, and the rotation comes in
    // degrees: a heading of pi/2 arrives as 90. An override that returns true must have turned the
    // painter itself. One that returns false must leave the painter's transform alone, since the
    // fallback turns it by the full angle.
    virtual bool paintVehicleWithRotation(IVehicle *pIVehicle, QPainter *painter, qreal &inOutRotation);
    // The painter may or may not be turned here, depending on which of the two calls above did the
    // painting.
    virtual void rePaintVehicle(IVehicle *pIVehicle, QPainter *painter);
    virtual bool reCalcAngle(IVehicle *pIVehicle, qreal &outAngle);
    virtual bool isStopDriving(IVehicle *pIVehicle);
    virtual bool isCalcDistToReduceArea();
    virtual bool recentTimeOfSpeedAndPos(int &timeInterval);
    virtual void exportVehiTrace(QString dirPath);
    virtual void beforeStopVehicle(IVehicle *pIVehicle);
    virtual void afterStopVehicle(IVehicle *pIVehicle);
    // Carries the result directory in and the replacement out; the new path counts when the member
    // returns true.
    virtual bool reSetSimuResultDir(QString &inOutResultDir);
    virtual void writeSimuResult(QString dataDir);
    // Called while the vehicle is held for the view, so the text should be built from it at once
    // and the pointer not kept.
    virtual QString vehiRunInfo(IVehicle *pIVehicle);
    virtual bool recoveredSnapshot();
    // Filled by the plug-in, whereas the recovering counterpart gets its map as const and can just
    // read it. Both sides must agree on the keys, and values have to be turned into strings and
    // back.
    virtual void catchCustomConfigSnapshot(std::unordered_map<std::string, std::string> &snapshot);
    virtual void recoverCustomConfigSnapshot(const std::unordered_map<std::string, std::string> &snapshot);
    // On Windows long has 32 bits, so simuTime reaches at most 2147483647, while ts has 64 bits.
    // An override should not store ts in a long.
    virtual void updateOnlineCmds(qint64 ts, long simuTime);
    virtual Online::CmdBatch *getCmdBatch();
};
