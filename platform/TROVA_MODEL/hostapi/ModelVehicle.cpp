/*
 * Gives scripts one vehicle of the run, answering from two sources: the Settings, read through
 * withSettings, and mStep, which holds what the last completed step left. A setter checks its
 * value and then hands change() a function that receives the VehicleControl and the Settings
 * together, so the stored value and the one the simulation drives by are updated in one place.
 * Speeds are kept in km/h in the Settings and converted to m/s for the control. Passengers are the
 * special case: they are counted as asked for at once and settled with the run afterwards.
 */
#include "ModelVehicle.h"

#include "PlaneMath.h"
#include "PublishedRun.h"
#include "SimulationNetwork.h"
#include "VehicleControl.h"

#include <QJsonValue>
#include <QPainter>

#include <InterfaceUnits.h>
#include <VehicleOtherPropertyType.h>
#include <cmath>

using namespace TROVA_NET;

namespace TROVA_MODEL {
namespace {

// The test for numeric settings that must be above 0. It refuses infinities and NaN too, and the
// setters then return with nothing changed.
bool isValue(double value)
{
    return std::isfinite(value) && value > 0;
}

// The desired speed the car-following rule drives by (m/s): the one set,
// no more than the maximum, and never quite 0, which the rule divides by.
double drivenSpeed(const ModelVehicle::Settings &s)
{
    // Desired 60 and maximum 50 km/h give 50 / 3.6 = 13.9 m/s; a desired speed of 0 gives 0.01
    // m/s.
    return std::max(std::min(s.desiredSpeed, s.maxSpeed) / KmhPerMs, 0.01);
}

} // namespace

ModelVehicle::ModelVehicle(PublishedRun &run, int slot, qint64 id, qint64 enteredMs, int startLink,
                           qint64 dispatchPointId, const Settings &settings)
    : VehicleHandle(run, this, slot, settings)
    , mDriving(*this, *this)
    , mId(id)
    , mEnteredMs(enteredMs)
    , mStartLink(startLink)
    , mDispatchPointId(dispatchPointId)
{
    // Starts each calculation at every step, the shortest interval setCallbackSteps accepts.
    for (PublishedValue<int> &steps : mCallbackSteps)
        steps.set(1);
}

ModelVehicle::~ModelVehicle() = default;

// Copies the whole set in one read, so a caller that needs several settings gets values that
// belong together.
ModelVehicle::Settings ModelVehicle::settings() const
{
    return withSettings([](const Settings &s) { return s; });
}

long ModelVehicle::id()
{
    return long(mId.get());
}

// Refused (the id stays) when another vehicle of the run has it.
void ModelVehicle::setId(long id)
{
    if (id <= 0)
        return;
    change([this, id](VehicleControl &control, Settings &) {
        // The control decides, because it can see the other vehicles' ids. mId is written only
        // after it agrees, so id() keeps answering the old id until then.
        if (control.setId(mSlot, id))
            mId.set(id);
    });
}

QString ModelVehicle::name()
{
    // Built anew at each call from the present type and id, so it changes with setVehiType and
    // setId.
    return QStringLiteral("%1 #%2").arg(vehicleTypeName()).arg(id());
}

qreal ModelVehicle::length(UnitOfMeasure unit)
{
    return InterfaceUnits::length(withSettings([](const Settings &s) { return s.length; }), unit);
}

// With bRestWidth the width keeps its proportion to the length.
void ModelVehicle::setLength(qreal len, bool bRestWidth, UnitOfMeasure unit)
{
    const double metres = InterfaceUnits::metres(len, unit);
    if (!isValue(metres))
        return;
    change([this, metres, bRestWidth](VehicleControl &control, Settings &s) {
        // Has to come before the length is overwritten, as it needs the old one: a vehicle of 4.5
        // by 1.8 m set to 6 m becomes 1.8 * 6 / 4.5 = 2.4 m wide.
        if (bRestWidth)
            s.width *= metres / s.length;
        s.length = metres;
        control.setSize(mSlot, s.length, s.width);
    });
}

qreal ModelVehicle::width()
{
    return withSettings([](const Settings &s) { return s.width; });
}

void ModelVehicle::setWidth(qreal width)
{
    if (!isValue(width))
        return;
    change([this, width](VehicleControl &control, Settings &s) {
        s.width = width;
        // The control takes both measures together, so the length is read here, when the change is
        // carried out, and not when it was asked for.
        control.setSize(mSlot, s.length, s.width);
    });
}

QString ModelVehicle::color()
{
    return withSettings([](const Settings &s) { return s.color; });
}

void ModelVehicle::setColor(QString color)
{
    change([color](VehicleControl &, Settings &s) { s.color = color; });
}

// A type of the run's network, of the vehicle's category: the vehicle takes
// its size and driving values.
void ModelVehicle::setVehiType(int code)
{
    const int type = mRun.network().vehicleTypeIndex(code);
    // A code the network does not have is dropped without a change.
    if (type < 0)
        return;
    change([this, type](VehicleControl &control, Settings &s) {
        // The control can refuse the type. Leaving before the first assignment keeps the settings
        // those of the old type.
        if (!control.setType(mSlot, type))
            return;
        const SimulationNetwork::VehicleType &t = mRun.network().vehicleTypes[size_t(type)];
        s.type = type;
        s.length = t.length;
        s.width = t.width;
        // The type has a single acceleration, which serves as both the desired and the maximum one
        // and so lifts any cap a script had set.
        s.desiredAcceleration = s.maxAcceleration = t.maxAcceleration;
        s.comfortableDeceleration = t.comfortableDeceleration;
        s.maxDeceleration = t.maxDeceleration;
        s.timeHeadway = t.timeHeadway;
        s.minGap = t.minGap;
        // The network keeps speeds in m/s: 25 m/s is stored as 90 km/h.
        s.desiredSpeed = t.desiredSpeed * KmhPerMs;
        // The maximum speed is not taken from the type, so an earlier setMaxSpeed still caps the
        // new desired speed: 90 km/h under a maximum of 80 is driven at 80.
        control.setDesiredSpeed(mSlot, drivenSpeed(s));
    });
}

qreal ModelVehicle::simuTimeOnCreate()
{
    // Divided by a floating-point number to keep the fraction: 12500 ms is 12.5 s.
    return mEnteredMs / 1000.0;
}

// A vehicle that stopped is no longer in the run: a living one has not.
long ModelVehicle::simuTimeOnStop()
{
    return 0;
}

qreal ModelVehicle::desirSpeed()
{
    return withSettings([](const Settings &s) { return s.desiredSpeed; });
}

// The vehicle drives at most its maximum speed.
void ModelVehicle::setDesirSpeed(qreal speed)
{
    // Unlike the other driving values, 0 is accepted here; drivenSpeed lifts it to its floor
    // before the control sees it. The negated test also refuses NaN.
    if (!(speed >= 0 && std::isfinite(speed)))
        return;
    change([this, speed](VehicleControl &control, Settings &s) {
        s.desiredSpeed = speed;
        control.setDesiredSpeed(mSlot, drivenSpeed(s));
    });
}

qreal ModelVehicle::maxSpeed()
{
    return withSettings([](const Settings &s) { return s.maxSpeed; });
}

void ModelVehicle::setMaxSpeed(qreal maxSpeed)
{
    if (!isValue(maxSpeed))
        return;
    // The desired speed itself is not cut down. With 60 desired, a maximum of 40 makes the vehicle
    // drive 40, and raising the maximum to 80 lets it drive 60 again.
    change([this, maxSpeed](VehicleControl &control, Settings &s) {
        s.maxSpeed = maxSpeed;
        control.setDesiredSpeed(mSlot, drivenSpeed(s));
    });
}

qreal ModelVehicle::maxAcce()
{
    return withSettings([](const Settings &s) { return s.maxAcceleration; });
}

// The car-following rule accelerates by the desired acceleration, never by
// more than the maximum.
void ModelVehicle::setMaxAcce(qreal acce)
{
    if (!isValue(acce))
        return;
    change([this, acce](VehicleControl &control, Settings &s) {
        s.maxAcceleration = acce;
        // Both accelerations stay stored as given and only the smaller is driven by: desired 2.5
        // with maximum 2 drives 2, while desirAcce() still answers 2.5.
        control.setAcceleration(mSlot, std::min(s.desiredAcceleration, s.maxAcceleration));
    });
}

qreal ModelVehicle::maxDece()
{
    return withSettings([](const Settings &s) { return s.maxDeceleration; });
}

void ModelVehicle::setMaxDece(qreal dece)
{
    if (!isValue(dece))
        return;
    change([this, dece](VehicleControl &control, Settings &s) {
        s.maxDeceleration = dece;
        control.setMaxDeceleration(mSlot, dece);
    });
}

qreal ModelVehicle::limitMaxSpeed(UnitOfMeasure unit)
{
    // The path is read once, so the index tested is the index used. It is negative while the
    // vehicle is on no path, and the limit is then answered as 0.
    const int path = mStep.path.get();
    return path < 0 ? 0 : InterfaceUnits::speed(mRun.network().paths[size_t(path)].speedLimit * KmhPerMs, unit);
}

// The network sets no lowest speed.
qreal ModelVehicle::limitMinSpeed(UnitOfMeasure)
{
    return 0;
}

qreal ModelVehicle::desirAcce()
{
    return withSettings([](const Settings &s) { return s.desiredAcceleration; });
}

void ModelVehicle::setDesirAcce(qreal acce)
{
    if (!isValue(acce))
        return;
    change([this, acce](VehicleControl &control, Settings &s) {
        s.desiredAcceleration = acce;
        // The same minimum as in setMaxAcce, so the order in which a script sets the two values
        // does not matter.
        control.setAcceleration(mSlot, std::min(s.desiredAcceleration, s.maxAcceleration));
    });
}

qreal ModelVehicle::desireDece()
{
    return withSettings([](const Settings &s) { return s.comfortableDeceleration; });
}

void ModelVehicle::setDesireDece(qreal dece)
{
    if (!isValue(dece))
        return;
    change([this, dece](VehicleControl &control, Settings &s) {
        s.comfortableDeceleration = dece;
        control.setComfortableDeceleration(mSlot, dece);
    });
}

long ModelVehicle::vehicleTypeCode()
{
    // The stored type is an index into the network's types; the code scripts use is that entry's
    // id, which setVehiType turns back into an index.
    return long(mRun.network().vehicleTypes[size_t(withSettings([](const Settings &s) { return s.type; }))].id);
}

QString ModelVehicle::vehicleTypeName()
{
    return mRun.network().vehicleTypes[size_t(withSettings([](const Settings &s) { return s.type; }))].name;
}

IVehicleDriving *ModelVehicle::vehicleDriving()
{
    // Points to a member, so it is valid as long as the vehicle is and must not be deleted by the
    // caller.
    return &mDriving;
}

// The simulation drives its vehicles itself, step by step.
void ModelVehicle::driving() { }

void ModelVehicle::useCache(bool bCache)
{
    change([bCache](VehicleControl &, Settings &s) { s.cache = bCache; });
}

// The vehicle as a box of its size in its colour (grey without one), seen
// from above with its front to the right.
QPicture ModelVehicle::picture()
{
    const Settings s = settings();
    QPicture picture;
    QPainter painter(&picture);
    painter.setBrush(QColor(s.color.isEmpty() ? QStringLiteral("#808080") : s.color));
    // Centred on the origin: 4.5 by 1.8 m runs from -2.25 to 2.25 and from -0.9 to 0.9.
    painter.drawRect(QRectF(-s.length / 2, -s.width / 2, s.length, s.width));
    // The recording has to be finished before the picture is handed back.
    painter.end();
    return picture;
}

bool ModelVehicle::isStarted()
{
    return mStep.path.get() >= 0;
}

bool ModelVehicle::isExternal()
{
    return false;
}

// More seats than a car's: a bus or a coach.
bool ModelVehicle::isCommercialVehicle()
{
    return maxPassengerCapacity() > VehicleArrays::seats(0, false);
}

int ModelVehicle::maxPassengerCapacity()
{
    // Length and type are read in one go, because setVehiType changes both and a mix of old and
    // new could give the wrong number of seats.
    const auto [length, type] = withSettings([](const Settings &s) { return std::make_pair(s.length, s.type); });
    return VehicleArrays::seats(length, mRun.network().vehicleTypes[size_t(type)].nonMotor);
}

// The run's count (a bus's as it serves its line) and what scripts boarded
// and alighted that the run has not taken yet.
int ModelVehicle::passengerCount()
{
    return withSettings([this](const Settings &s) { return mStep.passengers.get() + s.passengersAsked; });
}

int ModelVehicle::availableSeatCount()
{
    // A shorter length or another type can leave fewer seats than there are passengers; that
    // counts as none free, not as a negative number.
    return std::max(maxPassengerCapacity() - passengerCount(), 0);
}

// As many as there are seats for.
int ModelVehicle::boardPassengers(int n)
{
    // Worked out beforehand, because the function below runs while changePassengers holds
    // mSettingsMutex.
    const int seats = maxPassengerCapacity();
    // With 40 seats and 38 taken, asking for 10 boards 2; a negative n boards nobody.
    return changePassengers([&](int onBoard) { return std::clamp(n, 0, std::max(seats - onBoard, 0)); });
}

int ModelVehicle::alightPassengers(int n)
{
    // Alighting is a negative change, turned back for the answer: with 3 on board, asking for 5
    // makes a change of -3 and returns 3.
    return -changePassengers([&](int onBoard) { return -std::clamp(n, 0, std::max(onBoard, 0)); });
}

// Decides how many can board or alight and reserves them under one lock, so two threads cannot
// both be given the last seat. The result is known at once, even though the run takes the change
// later.
int ModelVehicle::changePassengers(const std::function<int(int)> &changeFor)
{
    int change = 0;
    {
        const std::lock_guard<std::mutex> lock(mSettingsMutex);
        change = changeFor(mStep.passengers.get() + mSettings.passengersAsked);
        mSettings.passengersAsked += change;
    }
    // The local number hides the method of the same name, hence this->. A change of 0 asks nothing
    // of the run.
    if (change)
        this->change([this, change](VehicleControl &control, Settings &s) {
            // What was reserved moves over to the run's count, so passengerCount does not count it
            // twice. The new count is the one the control returns.
            s.passengersAsked -= change;
            mStep.passengers.set(control.addPassengers(mSlot, change));
        });
    return change;
}

bool ModelVehicle::isHookedUp()
{
    return withSettings([](const Settings &s) { return s.hookedUp; });
}

void ModelVehicle::setHookedUp(bool bHookedUp)
{
    change([bHookedUp](VehicleControl &, Settings &s) { s.hookedUp = bHookedUp; });
}

long ModelVehicle::dispatchPointId()
{
    return long(mDispatchPointId);
}

void ModelVehicle::setTag(long tag)
{
    change([tag](VehicleControl &, Settings &s) { s.tag = tag; });
}

long ModelVehicle::tag()
{
    return withSettings([](const Settings &s) { return s.tag; });
}

void ModelVehicle::setTextTag(QString text)
{
    change([text](VehicleControl &, Settings &s) { s.textTag = text; });
}

QString ModelVehicle::textTag()
{
    return withSettings([](const Settings &s) { return s.textTag; });
}

// Kept as given and handed back; the simulation never looks at it.
void ModelVehicle::setDynaInfo(void *pDynaInfo)
{
    change([pDynaInfo](VehicleControl &, Settings &s) { s.dynaInfo = pDynaInfo; });
}

void *ModelVehicle::dynaInfo()
{
    return withSettings([](const Settings &s) { return s.dynaInfo; });
}

void ModelVehicle::setJsonInfo(QJsonObject info)
{
    change([info](VehicleControl &, Settings &s) { s.json = info; });
}

QJsonObject ModelVehicle::jsonInfo()
{
    return withSettings([](const Settings &s) { return s.json; });
}

QVariant ModelVehicle::jsonProperty(QString propName)
{
    // A missing name gives an invalid QVariant.
    return withSettings([&](const Settings &s) { return s.json.value(propName).toVariant(); });
}

void ModelVehicle::setJsonProperty(QString key, QVariant value)
{
    // Replaces one entry and leaves the others, where setJsonInfo replaces the whole object.
    change([key, value](VehicleControl &, Settings &s) { s.json.insert(key, QJsonValue::fromVariant(value)); });
}

// VehicleOriginalColor answers the colour the vehicle had before a script
// coloured it (none: grey); the other keys what a script set.
QVariant ModelVehicle::otherProperty(int vehiOtherPropertyType)
{
    return withSettings([vehiOtherPropertyType](const Settings &s) {
        if (vehiOtherPropertyType == VehicleOtherPropertyType::VehicleOriginalColor
            && !s.other.contains(vehiOtherPropertyType))
            return QVariant(QStringLiteral("#808080"));
        // A key that was never set gives an invalid QVariant.
        return s.other.value(vehiOtherPropertyType);
    });
}

void ModelVehicle::setOtherProperty(int vehiOtherPropertyType, QVariant value)
{
    change([vehiOtherPropertyType, value](VehicleControl &, Settings &s) {
        s.other.insert(vehiOtherPropertyType, value);
    });
}

void ModelVehicle::setIsPermitForVehicleDraw(bool bDraw)
{
    change([bDraw](VehicleControl &, Settings &s) { s.drawPermitted = bDraw; });
}

// A count below 1 is taken as 1: every step.
void ModelVehicle::setCallbackSteps(VehicleCalculation calculation, int steps)
{
    change([this, calculation, steps](VehicleControl &, Settings &) {
        // The calculation's enum value is its place in mCallbackSteps, so the array must have room
        // for each enumerator.
        mCallbackSteps[size_t(calculation)].set(std::max(steps, 1));
    });
}

// Writes one setter for each calculation. The first argument completes the method's name and the
// second is the enumerator it stands for, so nextPoint with NextPoint becomes setSteps_nextPoint.
// Both are given because their spelling differs in the first letter.
#define TROVA_STEPS_SETTER(name, calculation) \
    void ModelVehicle::setSteps_##name(int steps) \
    { \
        setCallbackSteps(VehicleCalculation::calculation, steps); \
    }

TROVA_STEPS_SETTER(beforeNextPoint, BeforeNextPoint)
TROVA_STEPS_SETTER(nextPoint, NextPoint)
TROVA_STEPS_SETTER(afterStep, AfterStep)
TROVA_STEPS_SETTER(isStopDriving, IsStopDriving)
TROVA_STEPS_SETTER(judgeIfOnTargetLane, JudgeIfOnTargetLane)
TROVA_STEPS_SETTER(reCalcdesirSpeed, ReCalcDesirSpeed)
TROVA_STEPS_SETTER(calcMaxLimitedSpeed, CalcMaxLimitedSpeed)
TROVA_STEPS_SETTER(calcLimitedLaneNumber, CalcLimitedLaneNumber)
TROVA_STEPS_SETTER(calcSpeedLimitByLane, CalcSpeedLimitByLane)
TROVA_STEPS_SETTER(calcDistToEventObj, CalcDistToEventObj)
TROVA_STEPS_SETTER(calcChangeLaneSafeDist, CalcChangeLaneSafeDist)
TROVA_STEPS_SETTER(reCalcToLeftLane, ReCalcToLeftLane)
TROVA_STEPS_SETTER(reCalcToRightLane, ReCalcToRightLane)
TROVA_STEPS_SETTER(reCalcToLeftFreely, ReCalcToLeftFreely)
TROVA_STEPS_SETTER(reCalcToRightFreely, ReCalcToRightFreely)
TROVA_STEPS_SETTER(afterCalcTracingType, AfterCalcTracingType)
TROVA_STEPS_SETTER(beforeMergingToLane, BeforeMergingToLane)
TROVA_STEPS_SETTER(reSetFollowingType, ReSetFollowingType)
TROVA_STEPS_SETTER(calcAcce, CalcAcce)
TROVA_STEPS_SETTER(reSetAcce, ReSetAcce)
TROVA_STEPS_SETTER(reSetSpeed, ReSetSpeed)
TROVA_STEPS_SETTER(reCalcAngle, ReCalcAngle)
TROVA_STEPS_SETTER(recentTimeOfSpeedAndPos, RecentTimeOfSpeedAndPos)
TROVA_STEPS_SETTER(travelOnChangingTrace, TravelOnChangingTrace)
TROVA_STEPS_SETTER(leaveOffChangingTrace, LeaveOffChangingTrace)
TROVA_STEPS_SETTER(beforeNextRoad, BeforeNextRoad)

#undef TROVA_STEPS_SETTER

} // namespace TROVA_MODEL
