#pragma once

#include "ModelVehicleDriving.h"
#include "PublishedValue.h"
#include "TrovaModelGlobal.h"
#include "VehicleHandle.h"

#include <QHash>

#include <IVehicle.h>
#include <array>
#include <functional>
#include <mutex>

namespace TROVA_MODEL {

class PublishedRun;
class VehicleControl;

// The calculation steps whose vehicle callbacks a script may have called
// less often than every step (IVehicle::setSteps_…), in the API's order.
enum class VehicleCalculation {
    BeforeNextPoint,
    NextPoint,
    AfterStep,
    IsStopDriving,
    JudgeIfOnTargetLane,
    ReCalcDesirSpeed,
    CalcMaxLimitedSpeed,
    CalcLimitedLaneNumber,
    CalcSpeedLimitByLane,
    CalcDistToEventObj,
    CalcChangeLaneSafeDist,
    ReCalcToLeftLane,
    ReCalcToRightLane,
    ReCalcToLeftFreely,
    ReCalcToRightFreely,
    AfterCalcTracingType,
    BeforeMergingToLane,
    ReSetFollowingType,
    CalcAcce,
    ReSetAcce,
    ReSetSpeed,
    ReCalcAngle,
    RecentTimeOfSpeedAndPos,
    TravelOnChangingTrace,
    LeaveOffChangingTrace,
    BeforeNextRoad,
    Count
};

// A vehicle of a run as the host API's IVehicle: a light handle to the
// vehicle's slot in the simulation, made when it enters and retired when
// it leaves (SimulationInterfaces). The values the step computes come from
// the last completed step; what a script sets acts at once on the
// simulation thread and at the next step boundary from other threads, and
// reads back as set from then on. Units: Metric and Default answer in
// metres and km/h, Pixel in the scene's pixels; the getters without a unit
// answer in km/h, m/s² and metres.
class TROVA_MODEL_EXPORT ModelVehicle : public IVehicle, public VehicleHandle
{
public:
    // The vehicle in that slot, entered at `enteredMs` of simulation time on
    // that link of the simulation network, sent by the dispatch point of
    // that id (0: none).
    ModelVehicle(PublishedRun &run, int slot, qint64 id, qint64 enteredMs, int startLink, qint64 dispatchPointId,
                 const Settings &settings);
    ~ModelVehicle() override;

    ModelVehicleDriving &drivingObject() { return mDriving; }
    ModelMultiDEngine &engine() { return mDriving.engine(); }
    Settings settings() const;
    // Every how many steps its callback of that calculation runs (1: each).
    int callbackSteps(VehicleCalculation calculation) const { return mCallbackSteps[size_t(calculation)].get(); }

    long id() override;
    void setId(long id) override;
    QString name() override;
    qreal length(UnitOfMeasure unit) override;
    void setLength(qreal len, bool bRestWidth, UnitOfMeasure unit) override;
    qreal width() override;
    void setWidth(qreal width) override;
    QString color() override;
    void setColor(QString color) override;
    void setVehiType(int code) override;
    qreal simuTimeOnCreate() override;
    long simuTimeOnStop() override;
    qreal desirSpeed() override;
    void setDesirSpeed(qreal speed) override;
    qreal maxSpeed() override;
    void setMaxSpeed(qreal maxSpeed) override;
    qreal maxAcce() override;
    void setMaxAcce(qreal acce) override;
    qreal maxDece() override;
    void setMaxDece(qreal dece) override;
    qreal limitMaxSpeed(UnitOfMeasure unit) override;
    qreal limitMinSpeed(UnitOfMeasure unit) override;
    qreal desirAcce() override;
    void setDesirAcce(qreal acce) override;
    qreal desireDece() override;
    void setDesireDece(qreal dece) override;

    ILink *startLink() override;
    long startSimuTime() override;
    void *road() override;
    long roadId() override;
    ISection *section() override;
    bool roadIsLink() override;
    QString roadName() override;
    ILaneObject *laneObj() override;
    long laneId() override;
    long toLaneId() override;
    ILane *lane() override;
    ILane *toLane() override;
    ILaneConnector *laneConnector() override;
    ILaneConnector *nextLaneConnector() override;
    int segmIndex() override;
    long currBatchNumber() override;
    int roadType() override;
    QList<QPointF> lLaneObjectVertex(UnitOfMeasure unit) override;
    long vehicleTypeCode() override;
    QString vehicleTypeName() override;
    IVehicleDriving *vehicleDriving() override;
    void driving() override;
    qreal initSpeed(qreal speed, UnitOfMeasure unit) override;
    void initLane(int laneNumber, qreal dist, qreal speed, UnitOfMeasure unit) override;
    void initLaneConnector(int laneNumber, int toLaneNumber, qreal dist, qreal speed, UnitOfMeasure unit) override;
    void useCache(bool bCache) override;
    IRouting *routing() override;

    QPointF pos(UnitOfMeasure unit) override;
    qreal zValue(UnitOfMeasure unit) override;
    qreal v3z() override;
    qreal acce(UnitOfMeasure unit) override;
    qreal currSpeed(UnitOfMeasure unit) override;
    qreal preSpeed() override;
    qreal angle() override;
    QPicture picture() override;
    bool isStarted() override;
    bool isExternal() override;

    IVehicle *vehicleFront() override;
    IVehicle *vehicleRear() override;
    IVehicle *vehicleLFront() override;
    IVehicle *vehicleLRear() override;
    IVehicle *vehicleRFront() override;
    IVehicle *vehicleRRear() override;
    qreal vehiDistFront(UnitOfMeasure unit) override;
    qreal vehiSpeedFront(UnitOfMeasure unit) override;
    qreal vehiDistRear(UnitOfMeasure unit) override;
    qreal vehiSpeedRear(UnitOfMeasure unit) override;
    qreal vehiHeadwayFront(UnitOfMeasure unit) override;
    qreal vehiHeadwaytoRear(UnitOfMeasure unit) override;
    qreal vehiDistLLaneFront(UnitOfMeasure unit) override;
    qreal vehiSpeedLLaneFront(UnitOfMeasure unit) override;
    qreal vehiDistLLaneRear(UnitOfMeasure unit) override;
    qreal vehiSpeedLLaneRear(UnitOfMeasure unit) override;
    qreal vehiDistRLaneFront(UnitOfMeasure unit) override;
    qreal vehiSpeedRLaneFront(UnitOfMeasure unit) override;
    qreal vehiDistRLaneRear(UnitOfMeasure unit) override;
    qreal vehiSpeedRLaneRear(UnitOfMeasure unit) override;
    QPolygonF boundingPolygon() override;

    bool isCommercialVehicle() override;
    int maxPassengerCapacity() override;
    int passengerCount() override;
    int availableSeatCount() override;
    int boardPassengers(int n) override;
    int alightPassengers(int n) override;
    bool isHookedUp() override;
    void setHookedUp(bool bHookedUp) override;
    long dispatchPointId() override;

    void setTag(long tag) override;
    long tag() override;
    void setTextTag(QString text) override;
    QString textTag() override;
    void setDynaInfo(void *pDynaInfo) override;
    void *dynaInfo() override;
    void setJsonInfo(QJsonObject info) override;
    QJsonObject jsonInfo() override;
    QVariant jsonProperty(QString propName) override;
    void setJsonProperty(QString key, QVariant value) override;
    QVariant otherProperty(int vehiOtherPropertyType) override;
    void setOtherProperty(int vehiOtherPropertyType, QVariant value) override;
    void setIsPermitForVehicleDraw(bool bDraw) override;

    void setSteps_beforeNextPoint(int steps) override;
    void setSteps_nextPoint(int steps) override;
    void setSteps_afterStep(int steps) override;
    void setSteps_isStopDriving(int steps) override;
    void setSteps_judgeIfOnTargetLane(int steps) override;
    void setSteps_reCalcdesirSpeed(int steps) override;
    void setSteps_calcMaxLimitedSpeed(int steps) override;
    void setSteps_calcLimitedLaneNumber(int steps) override;
    void setSteps_calcSpeedLimitByLane(int steps) override;
    void setSteps_calcDistToEventObj(int steps) override;
    void setSteps_calcChangeLaneSafeDist(int steps) override;
    void setSteps_reCalcToLeftLane(int steps) override;
    void setSteps_reCalcToRightLane(int steps) override;
    void setSteps_reCalcToLeftFreely(int steps) override;
    void setSteps_reCalcToRightFreely(int steps) override;
    void setSteps_afterCalcTracingType(int steps) override;
    void setSteps_beforeMergingToLane(int steps) override;
    void setSteps_reSetFollowingType(int steps) override;
    void setSteps_calcAcce(int steps) override;
    void setSteps_reSetAcce(int steps) override;
    void setSteps_reSetSpeed(int steps) override;
    void setSteps_reCalcAngle(int steps) override;
    void setSteps_recentTimeOfSpeedAndPos(int steps) override;
    void setSteps_travelOnChangingTrace(int steps) override;
    void setSteps_leaveOffChangingTrace(int steps) override;
    void setSteps_beforeNextRoad(int steps) override;

private:
    void setCallbackSteps(VehicleCalculation calculation, int steps);
    // The vehicle ahead or behind on its way, on its lane or on the lane
    // beside it (side -1 right, 0 its own, 1 left), the gap to it (metres)
    // and its speed (m/s) in the last completed step; no vehicle when there
    // is none.
    struct Neighbour
    {
        ModelVehicle *vehicle = nullptr;
        double gap = 0;
        double speed = 0;
    };
    Neighbour neighbour(int side, bool ahead);
    qreal neighbourSpeed(int side, bool ahead, UnitOfMeasure unit);
    qreal neighbourGap(int side, bool ahead, UnitOfMeasure unit);
    qreal headway(bool ahead);
    // Passengers a script boards (above 0) or alights (below 0), as many as
    // `changeFor` answers for those on board: the count reads them at
    // once, the run takes them as it takes any change. The change made.
    int changePassengers(const std::function<int(int)> &changeFor);

    ModelVehicleDriving mDriving;
    PublishedValue<qint64> mId;
    const qint64 mEnteredMs;
    const int mStartLink;
    const qint64 mDispatchPointId;
    std::array<PublishedValue<int>, size_t(VehicleCalculation::Count)> mCallbackSteps;
};

} // namespace TROVA_MODEL
