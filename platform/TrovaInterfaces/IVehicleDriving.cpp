/*
 * Neutral default bodies for the driving side of a vehicle. No fields stand behind them, so the
 * controls change nothing and the getters answer the same before and after. Methods that report
 * success answer false, which lets a caller notice that a request was not carried out; the void
 * controls give no such sign.
 */
#include "IVehicleDriving.h"

IVehicleDriving::IVehicleDriving() = default;

IVehicleDriving::~IVehicleDriving() = default;

IVehicle *IVehicleDriving::vehicle()
{
    return nullptr;
}

long IVehicleDriving::getRandomNumber()
{
    return 0;
}

// False without computing a point; a derived class that moves the vehicle itself has to override
// this.
bool IVehicleDriving::nextPoint()
{
    return false;
}

long IVehicleDriving::zeroSpeedInterval()
{
    return 0;
}

bool IVehicleDriving::isOnRouting()
{
    return false;
}

bool IVehicleDriving::isHavingDeciPointOnLink()
{
    return false;
}

void IVehicleDriving::stopVehicle() { }

int IVehicleDriving::followingType()
{
    return 0;
}

void IVehicleDriving::initTrace() { }

// The list comes by non-const reference but is left untouched, and changingTrace() still answers
// empty.
void IVehicleDriving::setTrace(QList<QPointF> &, UnitOfMeasure) { }

void IVehicleDriving::calcTraceLength() { }

int IVehicleDriving::tracingType()
{
    return 0;
}

void IVehicleDriving::setTracingType(int) { }

qreal IVehicleDriving::angle()
{
    return 0;
}

void IVehicleDriving::setAngle(qreal) { }

// A default QVector3D is (0, 0, 0), whatever the flag asks for.
QVector3D IVehicleDriving::euler(bool)
{
    return {};
}

qreal IVehicleDriving::desirSpeed(UnitOfMeasure)
{
    return 0;
}

qreal IVehicleDriving::limitMaxSpeed(UnitOfMeasure)
{
    return 0;
}

qreal IVehicleDriving::limitMinSpeed(UnitOfMeasure)
{
    return 0;
}

ISection *IVehicleDriving::getCurrRoad()
{
    return nullptr;
}

ISection *IVehicleDriving::getNextRoad()
{
    return nullptr;
}

ISignalLamp *IVehicleDriving::getCurrSignalLamp()
{
    return nullptr;
}

// By the sign rule in the header, 0 means no lane change is needed, so code that steers by this
// value stays in its lane.
int IVehicleDriving::differToTargetLaneNumber()
{
    return 0;
}

void IVehicleDriving::toLeftLane() { }

void IVehicleDriving::toRightLane() { }

int IVehicleDriving::laneNumber()
{
    return 0;
}

void IVehicleDriving::setLaneNumber(int) { }

// The distance is not stored: after setCurrDistanceInRoad(20), currDistanceInRoad() is still 0.
void IVehicleDriving::setCurrDistanceInRoad(qreal, UnitOfMeasure) { }

qreal IVehicleDriving::currDistanceInRoad(UnitOfMeasure)
{
    return 0;
}

void IVehicleDriving::setCurrDistanceInSegment(qreal, UnitOfMeasure) { }

qreal IVehicleDriving::currDistanceInSegment(UnitOfMeasure)
{
    return 0;
}

void IVehicleDriving::setSegmentIndex(int) { }

void IVehicleDriving::setVehiDrivDistance(qreal, UnitOfMeasure) { }

qreal IVehicleDriving::getVehiDrivDistance(UnitOfMeasure)
{
    return 0;
}

void IVehicleDriving::setChangingTracingType(bool) { }

qreal IVehicleDriving::currDistance(UnitOfMeasure)
{
    return 0;
}

void IVehicleDriving::setX(qreal, UnitOfMeasure) { }

void IVehicleDriving::setY(qreal, UnitOfMeasure) { }

void IVehicleDriving::setV3z(qreal, UnitOfMeasure) { }

void IVehicleDriving::setFollowingType(int, int) { }

QList<QPointF> IVehicleDriving::changingTrace(UnitOfMeasure)
{
    return {};
}

qreal IVehicleDriving::changingTraceLength(UnitOfMeasure)
{
    return 0;
}

// Both flags are ignored, and distToEndpoint() is 0 too, so start and end seem to coincide.
qreal IVehicleDriving::distToStartPoint(bool, bool, UnitOfMeasure)
{
    return 0;
}

qreal IVehicleDriving::distToEndpoint(bool, bool, UnitOfMeasure)
{
    return 0;
}

// False even for a valid routing: the pointer is not kept, and routing() stays null.
bool IVehicleDriving::setRouting(IRouting *)
{
    return false;
}

IRouting *IVehicleDriving::routing()
{
    return nullptr;
}

// The three move methods answer false and leave the vehicle where it was, so a caller should not
// go on as if the new lane applied.
bool IVehicleDriving::moveToLane(ILane *, qreal, UnitOfMeasure)
{
    return false;
}

bool IVehicleDriving::moveToLaneConnector(ILaneConnector *, qreal, UnitOfMeasure)
{
    return false;
}

bool IVehicleDriving::move(ILaneObject *, qreal, UnitOfMeasure)
{
    return false;
}

qreal IVehicleDriving::safeTimeInterval()
{
    return 0;
}

qreal IVehicleDriving::stoppingDistance()
{
    return 0;
}

void IVehicleDriving::setSafeTimeInterval(qreal) { }

void IVehicleDriving::setStoppingDistance(qreal) { }

bool IVehicleDriving::isFirstVehi(bool)
{
    return false;
}

qreal IVehicleDriving::distToRoadStart(bool)
{
    return 0;
}

qreal IVehicleDriving::distToRoadEnd(bool)
{
    return 0;
}

ISingleRouting *IVehicleDriving::singleRouting()
{
    return nullptr;
}

bool IVehicleDriving::setSingleRouting(ISingleRouting *, bool)
{
    return false;
}

IVehicleMultiDEngine *IVehicleDriving::vehicleMultiDEngine()
{
    return nullptr;
}

// Neither this nor setMultiDDrivingStatus() keeps the status, and vehicleMultiDEngine() is null in
// this class.
bool IVehicleDriving::enterMultiDDriveMode(Online::DynaMultiDDrivingStatus)
{
    return false;
}

bool IVehicleDriving::setMultiDDrivingStatus(Online::DynaMultiDDrivingStatus)
{
    return false;
}
