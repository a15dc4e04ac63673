#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QJsonObject>
#include <QList>
#include <QPicture>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVariant>

class ILane;
class ILaneConnector;
class ILaneObject;
class ILink;
class IRouting;
class ISection;
class IVehicleDriving;

// A vehicle of the simulation: what it is, where it drives and how, its
// neighbours, passengers and tags. The host's simulation owns every vehicle
// it runs; one made elsewhere answers 0, false, empty or null, and its
// setters change nothing. Lengths, positions and speeds come in the unit
// asked for; the getters without a unit answer in metres, km/h and m/s².
class TROVAINTERFACES_EXPORT IVehicle
{
public:
    IVehicle();
    virtual ~IVehicle();

    // What it is.
    virtual long id();
    virtual void setId(long id);
    virtual QString name();
    virtual qreal length(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void setLength(qreal len, bool bRestWidth = false, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal width();
    virtual void setWidth(qreal width);
    virtual QString color();
    virtual void setColor(QString color);
    virtual void setVehiType(int code);
    // Seconds of simulation time; the stop in milliseconds, 0 while it runs.
    virtual qreal simuTimeOnCreate();
    virtual long simuTimeOnStop();

    // Speeds and accelerations.
    virtual qreal desirSpeed();
    virtual void setDesirSpeed(qreal speed);
    virtual qreal maxSpeed();
    virtual void setMaxSpeed(qreal maxSpeed);
    virtual qreal maxAcce();
    virtual void setMaxAcce(qreal acce);
    virtual qreal maxDece();
    virtual void setMaxDece(qreal dece);
    virtual qreal limitMaxSpeed(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal limitMinSpeed(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal desirAcce();
    virtual void setDesirAcce(qreal acce);
    virtual qreal desireDece();
    virtual void setDesireDece(qreal dece);

    // Where it drives.
    virtual ILink *startLink();
    virtual long startSimuTime();
    // An address of the host's own; opaque.
    virtual void *road();
    virtual long roadId();
    virtual ISection *section();
    virtual bool roadIsLink();
    virtual QString roadName();
    virtual ILaneObject *laneObj();
    virtual long laneId();
    virtual long toLaneId();
    virtual ILane *lane();
    virtual ILane *toLane();
    virtual ILaneConnector *laneConnector();
    virtual ILaneConnector *nextLaneConnector();
    virtual int segmIndex();
    virtual long currBatchNumber();
    virtual int roadType();
    virtual QList<QPointF> lLaneObjectVertex(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual long vehicleTypeCode();
    virtual QString vehicleTypeName();
    virtual IVehicleDriving *vehicleDriving();
    virtual void driving();
    virtual qreal initSpeed(qreal speed = -1, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void initLane(int laneNumber, qreal dist = -1, qreal speed = -1,
                          UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void initLaneConnector(int laneNumber, int toLaneNumber, qreal dist = -1, qreal speed = -1,
                                   UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void useCache(bool bCache);
    virtual IRouting *routing();

    // How it moves.
    virtual QPointF pos(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal zValue(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal v3z();
    virtual qreal acce(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal currSpeed(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal preSpeed();
    virtual qreal angle();
    virtual QPicture picture();
    virtual bool isStarted();
    virtual bool isExternal();

    // Its neighbours: ahead and behind on its way, and on the lanes to its
    // left and right.
    virtual IVehicle *vehicleFront();
    virtual IVehicle *vehicleRear();
    virtual IVehicle *vehicleLFront();
    virtual IVehicle *vehicleLRear();
    virtual IVehicle *vehicleRFront();
    virtual IVehicle *vehicleRRear();
    virtual qreal vehiDistFront(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal vehiSpeedFront(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal vehiDistRear(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal vehiSpeedRear(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal vehiHeadwayFront(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal vehiHeadwaytoRear(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal vehiDistLLaneFront(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal vehiSpeedLLaneFront(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal vehiDistLLaneRear(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal vehiSpeedLLaneRear(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal vehiDistRLaneFront(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal vehiSpeedRLaneFront(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal vehiDistRLaneRear(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal vehiSpeedRLaneRear(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual QPolygonF boundingPolygon();

    // Passengers.
    virtual bool isCommercialVehicle();
    virtual int maxPassengerCapacity();
    virtual int passengerCount();
    virtual int availableSeatCount();
    // How many got on, or off.
    virtual int boardPassengers(int n);
    virtual int alightPassengers(int n);
    virtual bool isHookedUp();
    virtual void setHookedUp(bool bHookedUp);
    virtual long dispatchPointId();

    // What scripts attach to it.
    virtual void setTag(long tag);
    virtual long tag();
    virtual void setTextTag(QString text);
    virtual QString textTag();
    // Kept as given, never dereferenced by the host.
    virtual void setDynaInfo(void *pDynaInfo);
    virtual void *dynaInfo();
    virtual void setJsonInfo(QJsonObject info);
    virtual QJsonObject jsonInfo();
    virtual QVariant jsonProperty(QString propName);
    virtual void setJsonProperty(QString key, QVariant value);
    // Keyed by the codes of VehicleOtherPropertyType.
    virtual QVariant otherProperty(int vehiOtherPropertyType);
    virtual void setOtherProperty(int vehiOtherPropertyType, QVariant value);
    virtual void setIsPermitForVehicleDraw(bool bDraw);

    // Every how many steps the host calls the vehicle's callback of that
    // calculation step.
    virtual void setSteps_beforeNextPoint(int steps);
    virtual void setSteps_nextPoint(int steps);
    virtual void setSteps_afterStep(int steps);
    virtual void setSteps_isStopDriving(int steps);
    virtual void setSteps_judgeIfOnTargetLane(int steps);
    virtual void setSteps_reCalcdesirSpeed(int steps);
    virtual void setSteps_calcMaxLimitedSpeed(int steps);
    virtual void setSteps_calcLimitedLaneNumber(int steps);
    virtual void setSteps_calcSpeedLimitByLane(int steps);
    virtual void setSteps_calcDistToEventObj(int steps);
    virtual void setSteps_calcChangeLaneSafeDist(int steps);
    virtual void setSteps_reCalcToLeftLane(int steps);
    virtual void setSteps_reCalcToRightLane(int steps);
    virtual void setSteps_reCalcToLeftFreely(int steps);
    virtual void setSteps_reCalcToRightFreely(int steps);
    virtual void setSteps_afterCalcTracingType(int steps);
    virtual void setSteps_beforeMergingToLane(int steps);
    virtual void setSteps_reSetFollowingType(int steps);
    virtual void setSteps_calcAcce(int steps);
    virtual void setSteps_reSetAcce(int steps);
    virtual void setSteps_reSetSpeed(int steps);
    virtual void setSteps_reCalcAngle(int steps);
    virtual void setSteps_recentTimeOfSpeedAndPos(int steps);
    virtual void setSteps_travelOnChangingTrace(int steps);
    virtual void setSteps_leaveOffChangingTrace(int steps);
    virtual void setSteps_beforeNextRoad(int steps);
};
