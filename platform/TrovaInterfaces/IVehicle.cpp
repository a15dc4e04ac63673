/*
 * Supplies neutral bodies for the virtual methods of a vehicle, so that a derived class overrides
 * just what it can answer. The class has no fields: a value given to a setter is lost, and the
 * matching getter goes on answering 0, empty or null. The bodies do not call one another, so
 * overriding one getter leaves related ones at their defaults. Parameters are unnamed because the
 * bodies ignore them.
 */
#include "IVehicle.h"

IVehicle::IVehicle() = default;

IVehicle::~IVehicle() = default;

long IVehicle::id()
{
    return 0;
}

// The id is dropped, so id() still answers 0; a derived class that overrides one of the pair needs
// to override the other as well.
void IVehicle::setId(long) { }

QString IVehicle::name()
{
    return {};
}

// The unit can be ignored here because a length of 0 is 0 in metres and in pixels alike.
qreal IVehicle::length(UnitOfMeasure)
{
    return 0;
}

void IVehicle::setLength(qreal, bool, UnitOfMeasure) { }

qreal IVehicle::width()
{
    return 0;
}

void IVehicle::setWidth(qreal) { }

QString IVehicle::color()
{
    return {};
}

void IVehicle::setColor(QString) { }

void IVehicle::setVehiType(int) { }

qreal IVehicle::simuTimeOnCreate()
{
    return 0;
}

// This 0 is also what a vehicle still running answers, so the value alone does not tell the two
// cases apart.
long IVehicle::simuTimeOnStop()
{
    return 0;
}

qreal IVehicle::desirSpeed()
{
    return 0;
}

void IVehicle::setDesirSpeed(qreal) { }

qreal IVehicle::maxSpeed()
{
    return 0;
}

void IVehicle::setMaxSpeed(qreal) { }

qreal IVehicle::maxAcce()
{
    return 0;
}

void IVehicle::setMaxAcce(qreal) { }

qreal IVehicle::maxDece()
{
    return 0;
}

void IVehicle::setMaxDece(qreal) { }

qreal IVehicle::limitMaxSpeed(UnitOfMeasure)
{
    return 0;
}

qreal IVehicle::limitMinSpeed(UnitOfMeasure)
{
    return 0;
}

qreal IVehicle::desirAcce()
{
    return 0;
}

void IVehicle::setDesirAcce(qreal) { }

qreal IVehicle::desireDece()
{
    return 0;
}

void IVehicle::setDesireDece(qreal) { }

ILink *IVehicle::startLink()
{
    return nullptr;
}

long IVehicle::startSimuTime()
{
    return 0;
}

// Null, in step with section(), which is null too; a caller has to check before casting the
// address.
void *IVehicle::road()
{
    return nullptr;
}

long IVehicle::roadId()
{
    return 0;
}

ISection *IVehicle::section()
{
    return nullptr;
}

// False does not mean that the vehicle is on a connector here: section() is null and roadId() is
// 0, so there is no road at all. Check section() before choosing a branch by this flag.
bool IVehicle::roadIsLink()
{
    return false;
}

QString IVehicle::roadName()
{
    return {};
}

ILaneObject *IVehicle::laneObj()
{
    return nullptr;
}

long IVehicle::laneId()
{
    return 0;
}

long IVehicle::toLaneId()
{
    return 0;
}

// This and the lane and lane connector getters below answer null, so a caller must test the
// pointer before using it.
ILane *IVehicle::lane()
{
    return nullptr;
}

ILane *IVehicle::toLane()
{
    return nullptr;
}

ILaneConnector *IVehicle::laneConnector()
{
    return nullptr;
}

ILaneConnector *IVehicle::nextLaneConnector()
{
    return nullptr;
}

int IVehicle::segmIndex()
{
    return 0;
}

long IVehicle::currBatchNumber()
{
    return 0;
}

int IVehicle::roadType()
{
    return 0;
}

// The list is empty, so taking its first or last point without a check is invalid.
QList<QPointF> IVehicle::lLaneObjectVertex(UnitOfMeasure)
{
    return {};
}

long IVehicle::vehicleTypeCode()
{
    return 0;
}

QString IVehicle::vehicleTypeName()
{
    return {};
}

IVehicleDriving *IVehicle::vehicleDriving()
{
    return nullptr;
}

// Nothing is advanced: position, speed and road stay at their defaults after the call.
void IVehicle::driving() { }

// The speed passed in has no effect on the result: initSpeed(10) answers 0, just as initSpeed()
// does with its default of -1.
qreal IVehicle::initSpeed(qreal, UnitOfMeasure)
{
    return 0;
}

// The vehicle is not placed: after initLane(1, 50), lane() is still null and laneId() still 0.
void IVehicle::initLane(int, qreal, qreal, UnitOfMeasure) { }

void IVehicle::initLaneConnector(int, int, qreal, qreal, UnitOfMeasure) { }

void IVehicle::useCache(bool) { }

IRouting *IVehicle::routing()
{
    return nullptr;
}

// A default QPointF is (0, 0), which is also a valid place in a scene, so the result cannot serve
// as a sign that the position is unknown.
QPointF IVehicle::pos(UnitOfMeasure)
{
    return {};
}

qreal IVehicle::zValue(UnitOfMeasure)
{
    return 0;
}

qreal IVehicle::v3z()
{
    return 0;
}

qreal IVehicle::acce(UnitOfMeasure)
{
    return 0;
}

qreal IVehicle::currSpeed(UnitOfMeasure)
{
    return 0;
}

qreal IVehicle::preSpeed()
{
    return 0;
}

qreal IVehicle::angle()
{
    return 0;
}

// A default-constructed QPicture has no drawing commands, so painting it draws nothing.
QPicture IVehicle::picture()
{
    return QPicture();
}

bool IVehicle::isStarted()
{
    return false;
}

bool IVehicle::isExternal()
{
    return false;
}

// Null stands for no neighbour, here and in the five getters below.
IVehicle *IVehicle::vehicleFront()
{
    return nullptr;
}

IVehicle *IVehicle::vehicleRear()
{
    return nullptr;
}

IVehicle *IVehicle::vehicleLFront()
{
    return nullptr;
}

IVehicle *IVehicle::vehicleLRear()
{
    return nullptr;
}

IVehicle *IVehicle::vehicleRFront()
{
    return nullptr;
}

IVehicle *IVehicle::vehicleRRear()
{
    return nullptr;
}

// A distance of 0 comes together with a null vehicleFront(), so it does not mean that two vehicles
// touch. Look at the neighbour pointer before reading its distance, speed or headway.
qreal IVehicle::vehiDistFront(UnitOfMeasure)
{
    return 0;
}

qreal IVehicle::vehiSpeedFront(UnitOfMeasure)
{
    return 0;
}

qreal IVehicle::vehiDistRear(UnitOfMeasure)
{
    return 0;
}

qreal IVehicle::vehiSpeedRear(UnitOfMeasure)
{
    return 0;
}

qreal IVehicle::vehiHeadwayFront(UnitOfMeasure)
{
    return 0;
}

qreal IVehicle::vehiHeadwaytoRear(UnitOfMeasure)
{
    return 0;
}

qreal IVehicle::vehiDistLLaneFront(UnitOfMeasure)
{
    return 0;
}

qreal IVehicle::vehiSpeedLLaneFront(UnitOfMeasure)
{
    return 0;
}

qreal IVehicle::vehiDistLLaneRear(UnitOfMeasure)
{
    return 0;
}

qreal IVehicle::vehiSpeedLLaneRear(UnitOfMeasure)
{
    return 0;
}

qreal IVehicle::vehiDistRLaneFront(UnitOfMeasure)
{
    return 0;
}

qreal IVehicle::vehiSpeedRLaneFront(UnitOfMeasure)
{
    return 0;
}

qreal IVehicle::vehiDistRLaneRear(UnitOfMeasure)
{
    return 0;
}

qreal IVehicle::vehiSpeedRLaneRear(UnitOfMeasure)
{
    return 0;
}

QPolygonF IVehicle::boundingPolygon()
{
    return {};
}

bool IVehicle::isCommercialVehicle()
{
    return false;
}

int IVehicle::maxPassengerCapacity()
{
    return 0;
}

int IVehicle::passengerCount()
{
    return 0;
}

// Agrees with the two counts above: a capacity of 0 less 0 passengers leaves 0 seats.
int IVehicle::availableSeatCount()
{
    return 0;
}

// Answers how many got on, not how many were asked for: boardPassengers(3) gives 0, and
// passengerCount() stays 0.
int IVehicle::boardPassengers(int)
{
    return 0;
}

int IVehicle::alightPassengers(int)
{
    return 0;
}

bool IVehicle::isHookedUp()
{
    return false;
}

void IVehicle::setHookedUp(bool) { }

long IVehicle::dispatchPointId()
{
    return 0;
}

void IVehicle::setTag(long) { }

long IVehicle::tag()
{
    return 0;
}

void IVehicle::setTextTag(QString) { }

QString IVehicle::textTag()
{
    return {};
}

// The pointer is neither kept nor freed, so whatever it points to remains the caller's to release.
void IVehicle::setDynaInfo(void *) { }

void *IVehicle::dynaInfo()
{
    return nullptr;
}

void IVehicle::setJsonInfo(QJsonObject) { }

QJsonObject IVehicle::jsonInfo()
{
    return {};
}

// An empty QVariant is invalid, so isValid() tells a missing property from a stored 0, while
// toInt() would give 0 for both.
QVariant IVehicle::jsonProperty(QString)
{
    return {};
}

void IVehicle::setJsonProperty(QString, QVariant) { }

QVariant IVehicle::otherProperty(int)
{
    return {};
}

void IVehicle::setOtherProperty(int, QVariant) { }

void IVehicle::setIsPermitForVehicleDraw(bool) { }

// This and the setters below drop the step count, and no getter reports it back. A derived class
// that wants a callback interval to take effect has to store the number itself.
void IVehicle::setSteps_beforeNextPoint(int) { }

void IVehicle::setSteps_nextPoint(int) { }

void IVehicle::setSteps_afterStep(int) { }

void IVehicle::setSteps_isStopDriving(int) { }

void IVehicle::setSteps_judgeIfOnTargetLane(int) { }

void IVehicle::setSteps_reCalcdesirSpeed(int) { }

void IVehicle::setSteps_calcMaxLimitedSpeed(int) { }

void IVehicle::setSteps_calcLimitedLaneNumber(int) { }

void IVehicle::setSteps_calcSpeedLimitByLane(int) { }

void IVehicle::setSteps_calcDistToEventObj(int) { }

void IVehicle::setSteps_calcChangeLaneSafeDist(int) { }

void IVehicle::setSteps_reCalcToLeftLane(int) { }

void IVehicle::setSteps_reCalcToRightLane(int) { }

void IVehicle::setSteps_reCalcToLeftFreely(int) { }

void IVehicle::setSteps_reCalcToRightFreely(int) { }

void IVehicle::setSteps_afterCalcTracingType(int) { }

void IVehicle::setSteps_beforeMergingToLane(int) { }

void IVehicle::setSteps_reSetFollowingType(int) { }

void IVehicle::setSteps_calcAcce(int) { }

void IVehicle::setSteps_reSetAcce(int) { }

void IVehicle::setSteps_reSetSpeed(int) { }

void IVehicle::setSteps_reCalcAngle(int) { }

void IVehicle::setSteps_recentTimeOfSpeedAndPos(int) { }

void IVehicle::setSteps_travelOnChangingTrace(int) { }

void IVehicle::setSteps_leaveOffChangingTrace(int) { }

void IVehicle::setSteps_beforeNextRoad(int) { }
