/*
 * Declares the driving side of a vehicle as a class with virtual methods and no fields, so that
 * callers reach the real behaviour through overrides. Getters report the state of motion, setters
 * and move methods request changes, and the bool results tell whether a request was taken. Methods
 * with a unit parameter fall back to UnitOfMeasure::Default. C++ picks default arguments by the
 * type of the pointer used in the call, so an override should repeat the same defaults.
 */
#pragma once

#include "Online/DynaMultiDDrivingStatus.h"
#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QPointF>
#include <QVector3D>

// Forward declarations are enough, since these types appear here just as pointers; code that calls
// methods on one must include its header.
class ILane;
class ILaneConnector;
class ILaneObject;
class IRouting;
class ISection;
class ISignalLamp;
class ISingleRouting;
class IVehicle;
class IVehicleMultiDEngine;

// How one vehicle of the simulation drives, and the controls that steer it:
// its place along its road, lane changes, the routing it follows, its trace
// and its multi-dimensional driving. The host's simulation owns it with its
// vehicle; one made elsewhere answers 0, false, empty or null, and its
// setters change nothing.
class TROVAINTERFACES_EXPORT IVehicleDriving
{
public:
    IVehicleDriving();
    // Virtual, so that deleting a derived object through a pointer to this class runs the derived
    // destructor first.
    virtual ~IVehicleDriving();

    // The way back from the driving object to its vehicle; IVehicle::vehicleDriving() leads the
    // other way.
    virtual IVehicle *vehicle();
    virtual long getRandomNumber();
    virtual bool nextPoint();
    // Steps it has stood still in a row.
    virtual long zeroSpeedInterval();
    virtual bool isOnRouting();
    virtual bool isHavingDeciPointOnLink();
    virtual void stopVehicle();
    virtual int followingType();
    virtual void initTrace();
    // A non-const reference, so the caller must pass a named list; a temporary one does not
    // compile.
    virtual void setTrace(QList<QPointF> &lPoint, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void calcTraceLength();
    virtual int tracingType();
    virtual void setTracingType(int type);
    virtual qreal angle();
    virtual void setAngle(qreal angle);
    virtual QVector3D euler(bool bPositive = false);
    // Takes a unit, unlike the method of the same name in IVehicle, which answers in km/h. Name
    // the unit when comparing the two.
    virtual qreal desirSpeed(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal limitMaxSpeed(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal limitMinSpeed(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual ISection *getCurrRoad();
    virtual ISection *getNextRoad();
    virtual ISignalLamp *getCurrSignalLamp();
    // Lanes between its lane and the nearest that leads on along its way:
    // positive to the left, negative to the right.
    virtual int differToTargetLaneNumber();
    virtual void toLeftLane();
    virtual void toRightLane();
    virtual int laneNumber();
    virtual void setLaneNumber(int number);
    // Distance along the whole road; the segment pair below is separate, and its index is set on
    // its own through setSegmentIndex().
    virtual void setCurrDistanceInRoad(qreal dist, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal currDistanceInRoad(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void setCurrDistanceInSegment(qreal dist, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal currDistanceInSegment(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void setSegmentIndex(int index);
    virtual void setVehiDrivDistance(qreal dist, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal getVehiDrivDistance(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void setChangingTracingType(bool b);
    virtual qreal currDistance(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void setX(qreal posX, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void setY(qreal posY, UnitOfMeasure unit = UnitOfMeasure::Default);
    // A unit can be given here, whereas IVehicle::v3z() reads without one.
    virtual void setV3z(qreal v3z, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void setFollowingType(int followingType, int interval = 0);
    virtual QList<QPointF> changingTrace(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal changingTraceLength(UnitOfMeasure unit = UnitOfMeasure::Default);
    // The unit comes last, so asking for one means spelling out both flags, as in
    // distToStartPoint(false, true, unit).
    virtual qreal distToStartPoint(bool fromVehiHead = false, bool bOnCentLine = true,
                                   UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal distToEndpoint(bool fromVehiHead = false, bool bOnCentLine = true,
                                 UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual bool setRouting(IRouting *pRouting);
    virtual IRouting *routing();
    // The distance has no default, unlike in IVehicle::initLane(), so each move has to name a
    // place on the lane.
    virtual bool moveToLane(ILane *pLane, qreal dist, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual bool moveToLaneConnector(ILaneConnector *pLaneConnector, qreal dist,
                                     UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual bool move(ILaneObject *pILaneObject, qreal dist, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal safeTimeInterval();
    virtual qreal stoppingDistance();
    virtual void setSafeTimeInterval(qreal time);
    virtual void setStoppingDistance(qreal dist);
    virtual bool isFirstVehi(bool bCalc = false);
    // No unit parameter here or in distToRoadEnd(), in contrast to distToStartPoint() and
    // distToEndpoint().
    virtual qreal distToRoadStart(bool fromVehiHead = false);
    virtual qreal distToRoadEnd(bool fromVehiHead = false);
    virtual ISingleRouting *singleRouting();
    // The desired speed is involved just on request, as the flag defaults to false.
    virtual bool setSingleRouting(ISingleRouting *pISingleRouting, bool bSetDesirSpeed = false);
    virtual IVehicleMultiDEngine *vehicleMultiDEngine();
    // The status is passed by value, so changing the caller's object afterwards does not alter
    // what was handed over.
    virtual bool enterMultiDDriveMode(Online::DynaMultiDDrivingStatus param);
    virtual bool setMultiDDrivingStatus(Online::DynaMultiDDrivingStatus param);
};
