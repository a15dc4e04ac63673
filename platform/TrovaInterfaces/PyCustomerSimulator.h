/*
 * Declares the simulation callbacks in pairs: a plain member that the host calls through
 * CustomerSimulator, and for many of those with changeable arguments a ref_ member that takes
 * holders. Control runs from the host to the plain member, on to the virtual ref_ member, and back
 * with the holders' values if they are accepted. A callback that exists with and without a unit
 * has a separate ref_ member for each form. The class declares no data of its own, so nothing is
 * carried from one callback to the next here.
 */
#pragma once

#include "CustomerSimulator.h"

// Declarations are enough, since this header names the holders just as references. Code that
// overrides a ref_ member and reads or assigns a holder's value needs the full types from
// ValueHolders.h.
class objUnitOfMeasure;
class objbool;
class objint;
class objreal;
class objstring;

// The simulation callbacks for plug-ins written in Python. A Python
// override of a CustomerSimulator member gets copies of the values the host
// passes by reference; the ref_ members get holders instead, so that what an
// override assigns to a holder's value reaches the host. Each plain member
// with such references hands them to its ref_ member in holders (a unit form
// to its ref_…_unit member, with the unit in a holder too) and takes the
// holders' values back when the ref_ member answers true (the ones that
// answer nothing: unless it failed). So an override of a ref_ member alone
// changes what the host uses, and a failed one changes nothing. The other
// members answer as CustomerSimulator's, and the ref_ members answer false.
class TROVAINTERFACES_EXPORT PyCustomerSimulator : public CustomerSimulator
{
public:
    // Constructor and destructor are defined in the library's source, so a class derived from this
    // one links to them.
    PyCustomerSimulator();
    ~PyCustomerSimulator() override;

    void beforeStart(bool &keepOn) override;
    void afterStart() override;
    void afterPause() override;
    void afterStop() override;
    // The three calcDyna members hand over their result as a returned list, so they need neither
    // holder nor ref_ member.
    QList<Online::DispatchInterval> calcDynaDispatchParameters() override;
    QList<Online::DecipointFlowRatioByInterval> calcDynaFlowRatioParameters() override;
    QList<Online::SignalContralParam> calcDynaSignalContralParameters() override;
    void initVehicle(IVehicle *pIVehicle) override;
    void beforeCreateGVehiclesForBusLine(IBusLine *pBusLine, bool &keepOn) override;
    // Unlike beforeStart, this one returns an answer, so keepOn is taken back on a true answer and
    // not by watching for a failure.
    bool beforeCalcLampColor(bool &keepOn) override;
    bool calcLampColor(ISignalLamp *pSignalLamp) override;
    void signalPhaseOnPeriodBegin(ISignalPhase *pIPhase) override;
    bool reCalcToLeftLane(IVehicle *pIVehicle) override;
    bool reCalcToRightLane(IVehicle *pIVehicle) override;
    void beforeToLeftFreely(IVehicle *pIVehicle, bool &bKeepOn) override;
    void beforeToRightFreely(IVehicle *pIVehicle, bool &bKeepOn) override;
    bool reCalcToLeftFreely(IVehicle *pIVehicle) override;
    bool reCalcToRightFreely(IVehicle *pIVehicle) override;
    bool reCalcDismissChangeLane(IVehicle *pIVehicle) override;
    // The two overloads are independent ways in: which ref_ member runs depends on the overload
    // the host calls. A plug-in that must react to both has to override ref_reCalcdesirSpeed_unit
    // as well as ref_reCalcdesirSpeed. The same holds for the other pairs below.
    bool reCalcdesirSpeed(IVehicle *pIVehicle, qreal &inOutDesirSpeed, UnitOfMeasure *unit) override;
    bool reCalcdesirSpeed(IVehicle *pIVehicle, qreal &inOutDesirSpeed) override;
    bool reSetFollowingType(IVehicle *pIVehicle, int &outTypeValue) override;
    bool reSetFollowingParam(IVehicle *pIVehicle, qreal &inOutSafeInterval, qreal &inOutSafeDistance,
                             UnitOfMeasure *unit) override;
    bool reSetFollowingParam(IVehicle *pIVehicle, qreal &inOutSafeInterval, qreal &inOutSafeDistance) override;
    QList<Online::FollowingModelParam> reSetFollowingParams() override;
    QList<Online::FollowingParamByVehiType> reSetFollowingParamsByVehiType() override;
    // pVehiFront is a reference to a pointer and has no ref_ counterpart in this class, unlike the
    // distances and speeds that follow.
    bool reSetVehicleFront(IVehicle *pIVehicle, IVehicle *&pVehiFront) override;
    bool reSetDistanceFront(IVehicle *pIVehicle, qreal &distance, qreal &s0, UnitOfMeasure *unit) override;
    bool reSetDistanceFront(IVehicle *pIVehicle, qreal &distance, qreal &s0) override;
    bool reSetSpeed(IVehicle *pIVehicle, qreal &inOutSpeed, UnitOfMeasure *unit) override;
    bool reSetSpeed(IVehicle *pIVehicle, qreal &inOutSpeed) override;
    void beforeMergingToLane(IVehicle *pIVehicle, bool &keepOn) override;
    void afterOneStep() override;
    void duringOneStep() override;
    // The reference to the road pointer is part of the inherited signature; the ref_ member below
    // takes the pointer by value.
    void beforeNextRoad(IVehicle *pIVehicle, QGraphicsItem *&pRoad, bool &keepOn) override;
    // lInLC arrives by value, so changing it inside an override does not alter the caller's list.
    // The choice counts through the returned list.
    QList<ILaneConnector *> candidateLaneConnectors(IVehicle *pIVehicle, QList<ILaneConnector *> lInLC) override;
    ILaneConnector *candidateLaneConnector(IVehicle *pIVehicle, ILaneConnector *pCurrLaneConnector) override;
    void beforeNextPoint(IVehicle *pIVehicle, bool &keepOn) override;
    bool nextPoint(IVehicle *pIVehicle, bool &bResult) override;
    QList<int> calcLimitedLaneNumber(IVehicle *pIVehicle) override;
    bool calcSpeedLimitByLane(ILink *pILink, int laneNumber, qreal &outSpeed, UnitOfMeasure *unit) override;
    bool calcSpeedLimitByLane(ILink *pILink, int laneNumber, qreal &outSpeed) override;
    // Both directions matter here: the host's limit goes in as the holder's starting value, so an
    // override can lower or raise it relative to what it finds.
    bool calcMaxLimitedSpeed(IVehicle *pIVehicle, qreal &inOutLimitedSpeed, UnitOfMeasure *unit) override;
    bool calcMaxLimitedSpeed(IVehicle *pIVehicle, qreal &inOutLimitedSpeed) override;
    bool calcDistToEventObj(IVehicle *pIVehicle, qreal &dist, UnitOfMeasure *unit) override;
    bool calcDistToEventObj(IVehicle *pIVehicle, qreal &dist) override;
    bool calcChangeLaneSafeDist(IVehicle *pIVehicle, qreal &dist, UnitOfMeasure *unit) override;
    bool calcChangeLaneSafeDist(IVehicle *pIVehicle, qreal &dist) override;
    void afterDistriRouting(IVehicle *pIVehicle, IDecisionPoint *pIDeciPoint, IRouting *pIRouting) override;
    void afterStep(IVehicle *pIVehicle) override;
    bool reCheckIfError(IVehicle *pIVehicle, bool &bError) override;
    IVehicle *checkIfErrorForSelfOrOthers(IVehicle *pIVehicle) override;
    void beforeParking(IVehicle *pIVehicle) override;
    void busOnArriving(IVehicle *pIVehicle, IBusStationLine *pStationLine) override;
    // The counts and times are passed by value, so an override can read them but cannot change the
    // host's figures through them.
    void busArriving(IVehicle *pIVehicle, IBusStationLine *pStationLine, int alightingCount, int alightingTime,
                     int boardingCount, int boardingTime) override;
    void busOnLeaving(IVehicle *pIVehicle, IBusStationLine *pStationLine, int alightingCount, int alightingTime,
                      int boardingCount, int boardingTime, int passengerCount) override;
    bool calcAcce(IVehicle *pIVehicle, qreal &acce, UnitOfMeasure *unit) override;
    bool calcAcce(IVehicle *pIVehicle, qreal &acce) override;
    bool isCalcVehicleVector3D() override;
    bool isExportCollecterInfo() override;
    // A default argument is picked by the static type of the call, not by the override that runs.
    // An override that declares another default for bPosiDire does not change what calls through
    // this class pass.
    QVector3D calcVehicleEuler(IVehicle *pIVehicle, bool bPosiDire = true) override;
    bool reSetAcce(IVehicle *pIVehicle, qreal &inOutAcce, UnitOfMeasure *unit) override;
    bool reSetAcce(IVehicle *pIVehicle, qreal &inOutAcce) override;
    void afterCalcTracingType(IVehicle *pIVehicle) override;
    bool travelOnChangingTrace(IVehicle *pIVehicle) override;
    bool leaveOffChangingTrace(IVehicle *pIVehicle, qreal differ, qreal &s) override;
    void leaveForNextLaneObj(IVehicle *pIVehicle, ILaneObject *pCurrLaneObj, ILaneObject *pNextLaneObj) override;
    // This member and shape are const, so an override must be const too; without it the signature
    // differs and a new function is declared instead. Their output references have no ref_
    // counterpart here.
    bool boundingRect(IVehicle *pIVehicle, QRectF &outRect) const override;
    bool shape(IVehicle *pIVehicle, QPainterPath &outShape) const override;
    bool paintVehicle(IVehicle *pIVehicle, QPainter *painter) override;
    bool paintVehicleWithRotation(IVehicle *pIVehicle, QPainter *painter, qreal &inOutRotation) override;
    void rePaintVehicle(IVehicle *pIVehicle, QPainter *painter) override;
    bool reCalcAngle(IVehicle *pIVehicle, qreal &outAngle) override;
    bool isStopDriving(IVehicle *pIVehicle) override;
    bool isCalcDistToReduceArea() override;
    bool recentTimeOfSpeedAndPos(int &timeInterval) override;
    void exportVehiTrace(QString dirPath) override;
    void beforeStopVehicle(IVehicle *pIVehicle) override;
    void afterStopVehicle(IVehicle *pIVehicle) override;
    bool reSetSimuResultDir(QString &inOutResultDir) override;
    void writeSimuResult(QString dataDir) override;
    QString vehiRunInfo(IVehicle *pIVehicle) override;

    // Called by beforeStart with a holder that starts at the host's keepOn. As nothing is
    // returned, assigning to the holder is enough to change the flag, provided no failure is noted
    // during the call.
    virtual void ref_beforeStart(objbool &ref_keepOn);
    virtual void ref_beforeCreateGVehiclesForBusLine(IBusLine *pBusLine, objbool &ref_keepOn);
    virtual bool ref_beforeCalcLampColor(objbool &ref_keepOn);
    virtual void ref_beforeToLeftFreely(IVehicle *pIVehicle, objbool &ref_keepOn);
    virtual void ref_beforeToRightFreely(IVehicle *pIVehicle, objbool &ref_keepOn);
    // Must answer true for an assigned speed to count. If the host passes 12 and the override
    // assigns 10, the host gets 10 with a true answer and keeps 12 with a false one.
    virtual bool ref_reCalcdesirSpeed(IVehicle *pIVehicle, objreal &ref_desirSpeed);
    virtual bool ref_reSetFollowingType(IVehicle *pIVehicle, objint &ref_outTypeValue);
    // One answer stands for both holders. An override that wants to change just one leaves the
    // other alone and answers true; the untouched one is then copied back with its old value.
    virtual bool ref_reSetFollowingParam(IVehicle *pIVehicle, objreal &ref_inOutSafeInterval,
                                         objreal &ref_inOutSafeDistance);
    // The names lack the ref_ prefix, but both parameters are holders and are taken back like
    // those of the other ref_ members.
    virtual bool ref_reSetDistanceFront(IVehicle *pIVehicle, objreal &distance, objreal &s0);
    virtual bool ref_reSetSpeed(IVehicle *pIVehicle, objreal &ref_inOutSpeed);
    virtual void ref_beforeMergingToLane(IVehicle *pIVehicle, objbool &ref_keepOn);
    // pRoad is a plain pointer copy: assigning to it has no effect outside the override, while
    // ref_keepOn reaches the host.
    virtual void ref_beforeNextRoad(IVehicle *pIVehicle, QGraphicsItem *pRoad, objbool &ref_keepOn);
    virtual void ref_beforeNextPoint(IVehicle *pIVehicle, objbool &ref_keepOn);
    virtual bool ref_nextPoint(IVehicle *pIVehicle, objbool &ref_bResult);
    virtual bool ref_calcSpeedLimitByLane(ILink *pILink, int laneNumber, objreal &ref_outSpeed);
    virtual bool ref_calcMaxLimitedSpeed(IVehicle *pIVehicle, objreal &ref_inOutLimitedSpeed);
    virtual bool ref_calcDistToEventObj(IVehicle *pIVehicle, objreal &ref_dist);
    virtual bool ref_calcChangeLaneSafeDist(IVehicle *pIVehicle, objreal &ref_dist);
    // Answering true accepts the flag in the holder, whichever way it is set; it does not itself
    // mean that there is an error.
    virtual bool ref_reCheckIfError(IVehicle *pIVehicle, objbool &ref_inOutError);
    virtual bool ref_calcAcce(IVehicle *pIVehicle, objreal &acce);
    virtual bool ref_reSetAcce(IVehicle *pIVehicle, objreal &ref_inOutAcce);
    virtual bool ref_leaveOffChangingTrace(IVehicle *pIVehicle, qreal differ, objreal &ref_s);
    virtual bool ref_paintVehicleWithRotation(IVehicle *pIVehicle, QPainter *painter, objreal &ref_inOutRotation);
    virtual bool ref_reCalcAngle(IVehicle *pIVehicle, objreal &ref_outAngle);
    virtual bool ref_recentTimeOfSpeedAndPos(objint &timeInterval);
    virtual bool ref_reSetSimuResultDir(objstring &inOutResultDir);
    // ref_unit holds the host's unit, or Default when the host passed none. An override that
    // assigns a speed in another unit sets ref_unit to match, but that reaches the host just when
    // it passed a unit pointer.
    virtual bool ref_reCalcdesirSpeed_unit(IVehicle *pIVehicle, objreal &ref_inOutDesirSpeed,
                                           objUnitOfMeasure &ref_unit);
    // A single unit holder goes with both values, so an override cannot answer with a separate
    // unit for each. Interval, distance and unit are all taken back on true and all dropped on
    // false.
    virtual bool ref_reSetFollowingParam_unit(IVehicle *pIVehicle, objreal &ref_inOutSafeInterval,
                                              objreal &ref_inOutSafeDistance, objUnitOfMeasure &ref_unit);
    virtual bool ref_reSetDistanceFront_unit(IVehicle *pIVehicle, objreal &ref_distance, objreal &ref_s0,
                                             objUnitOfMeasure &ref_unit);
    virtual bool ref_reSetSpeed_unit(IVehicle *pIVehicle, objreal &ref_inOutSpeed, objUnitOfMeasure &ref_unit);
    // The name alone tells this from the form without a unit, so overriding that one leaves this
    // default in place, and its false answer keeps the host's speed and unit.
    virtual bool ref_calcSpeedLimitByLane_unit(ILink *pILink, int laneNumber, objreal &ref_outSpeed,
                                               objUnitOfMeasure &ref_unit);
    virtual bool ref_calcMaxLimitedSpeed_unit(IVehicle *pIVehicle, objreal &ref_inOutLimitedSpeed,
                                              objUnitOfMeasure &ref_unit);
    virtual bool ref_calcDistToEventObj_unit(IVehicle *pIVehicle, objreal &ref_dist, objUnitOfMeasure &ref_unit);
    virtual bool ref_calcChangeLaneSafeDist_unit(IVehicle *pIVehicle, objreal &ref_dist, objUnitOfMeasure &ref_unit);
    virtual bool ref_calcAcce_unit(IVehicle *pIVehicle, objreal &ref_acce, objUnitOfMeasure &ref_unit);
    // Virtual members take their table slots in order of declaration, so inserting one above would
    // shift the later slots, and plug-ins built against the old layout would have to be rebuilt.
    virtual bool ref_reSetAcce_unit(IVehicle *pIVehicle, objreal &ref_inOutAcce, objUnitOfMeasure &ref_unit);
};
