#pragma once

#include <QList>
#include <QPointF>

#include <IVehicleDriving.h>
#include <IVehicleMultiDEngine.h>
#include <functional>
#include <mutex>

class IVehicle;

namespace TROVA_MODEL {

class ModelVehicleDriving;
class VehicleHandle;

// A vehicle's engine of multi-dimensional driving: External while a script
// drives the vehicle in that mode, None_ otherwise.
class ModelMultiDEngine : public IVehicleMultiDEngine
{
public:
    explicit ModelMultiDEngine(ModelVehicleDriving &driving);
    Online::MultiDBehaviorType behaviorType() override;

private:
    ModelVehicleDriving &mDriving;
};

// How a vehicle of a run drives, as the host API's IVehicleDriving: made and
// retired with its vehicle, reading the last completed step and changing
// the vehicle as ModelVehicle does. The reference simulation drives every
// vehicle by its own rules; what it has no rule for (following and tracing
// types, traces, angles, heights, multi-dimensional status) is kept and
// read back, and the places and routes a script sets move the vehicle.
class ModelVehicleDriving : public IVehicleDriving
{
public:
    // The driving of that vehicle (its handle and its object).
    ModelVehicleDriving(VehicleHandle &vehicle, IVehicle &object);
    ~ModelVehicleDriving() override;

    ModelMultiDEngine &engine() { return mEngine; }

    bool inMultiDMode() const;
    // The angle a script set, if any (degrees), and the height.
    bool angleSet(qreal *angle) const;
    qreal height() const;

    IVehicle *vehicle() override;
    long getRandomNumber() override;
    bool nextPoint() override;
    long zeroSpeedInterval() override;
    bool isOnRouting() override;
    bool isHavingDeciPointOnLink() override;
    void stopVehicle() override;
    int followingType() override;
    void initTrace() override;
    void setTrace(QList<QPointF> &lPoint, UnitOfMeasure unit) override;
    void calcTraceLength() override;
    int tracingType() override;
    void setTracingType(int type) override;
    qreal angle() override;
    void setAngle(qreal angle) override;
    QVector3D euler(bool bPositive) override;
    qreal desirSpeed(UnitOfMeasure unit) override;
    qreal limitMaxSpeed(UnitOfMeasure unit) override;
    qreal limitMinSpeed(UnitOfMeasure unit) override;
    ISection *getCurrRoad() override;
    ISection *getNextRoad() override;
    ISignalLamp *getCurrSignalLamp() override;
    int differToTargetLaneNumber() override;
    void toLeftLane() override;
    void toRightLane() override;
    int laneNumber() override;
    void setLaneNumber(int number) override;
    void setCurrDistanceInRoad(qreal dist, UnitOfMeasure unit) override;
    qreal currDistanceInRoad(UnitOfMeasure unit) override;
    void setCurrDistanceInSegment(qreal dist, UnitOfMeasure unit) override;
    qreal currDistanceInSegment(UnitOfMeasure unit) override;
    void setSegmentIndex(int index) override;
    void setVehiDrivDistance(qreal dist, UnitOfMeasure unit) override;
    qreal getVehiDrivDistance(UnitOfMeasure unit) override;
    void setChangingTracingType(bool b) override;
    qreal currDistance(UnitOfMeasure unit) override;
    void setX(qreal posX, UnitOfMeasure unit) override;
    void setY(qreal posY, UnitOfMeasure unit) override;
    void setV3z(qreal v3z, UnitOfMeasure unit) override;
    void setFollowingType(int followingType, int interval) override;
    QList<QPointF> changingTrace(UnitOfMeasure unit) override;
    qreal changingTraceLength(UnitOfMeasure unit) override;
    qreal distToStartPoint(bool fromVehiHead, bool bOnCentLine, UnitOfMeasure unit) override;
    qreal distToEndpoint(bool fromVehiHead, bool bOnCentLine, UnitOfMeasure unit) override;
    bool setRouting(IRouting *pRouting) override;
    IRouting *routing() override;
    bool moveToLane(ILane *pLane, qreal dist, UnitOfMeasure unit) override;
    bool moveToLaneConnector(ILaneConnector *pLaneConnector, qreal dist, UnitOfMeasure unit) override;
    bool move(ILaneObject *pILaneObject, qreal dist, UnitOfMeasure unit) override;
    qreal safeTimeInterval() override;
    qreal stoppingDistance() override;
    void setSafeTimeInterval(qreal time) override;
    void setStoppingDistance(qreal dist) override;
    bool isFirstVehi(bool bCalc) override;
    qreal distToRoadStart(bool fromVehiHead) override;
    qreal distToRoadEnd(bool fromVehiHead) override;
    ISingleRouting *singleRouting() override;
    bool setSingleRouting(ISingleRouting *pISingleRouting, bool bSetDesirSpeed) override;
    IVehicleMultiDEngine *vehicleMultiDEngine() override;
    bool enterMultiDDriveMode(Online::DynaMultiDDrivingStatus param) override;
    bool setMultiDDrivingStatus(Online::DynaMultiDDrivingStatus param) override;

private:
    // What a script keeps on the vehicle's driving that the simulation has
    // no rule for.
    struct Kept
    {
        int followingType = 0;
        int followingInterval = 0;
        int tracingType = 0;
        bool changingTracingType = false;
        QList<QPointF> trace;
        double traceLength = 0;
        bool angleSet = false;
        double angle = 0;
        double height = 0;
        bool multiD = false;
        Online::DynaMultiDDrivingStatus multiDStatus;
    };

    // Changes what it keeps as a change of the vehicle (ModelVehicle).
    void keep(std::function<void(Kept &)> change);
    template<class Use>
    auto withKept(Use use) const
    {
        const std::lock_guard<std::mutex> lock(mKeptMutex);
        return use(mKept);
    }
    // Moves the vehicle to `dist` metres along a path of its network;
    // false (nothing changes) when the path is no place for it.
    bool moveTo(int path, double dist);
    // Distance from the start of its path to its front, or to its middle.
    qreal alongPath(bool fromVehiHead) const;
    // Moves it along its path to the place nearest to that point (metres).
    void moveNearest(QPointF point);

    VehicleHandle &mVehicle;
    IVehicle &mObject;
    ModelMultiDEngine mEngine{*this};
    mutable std::mutex mKeptMutex;
    Kept mKept;
};

} // namespace TROVA_MODEL
