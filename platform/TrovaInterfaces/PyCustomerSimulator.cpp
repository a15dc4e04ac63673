// PyCustomerSimulator's members that carry references: each hands them to
// its ref_ member in holders and takes the values back as the class says.
// The members without references are in PyCustomerSimulatorPlain.cpp.

#include "PyCustomerSimulator.h"

#include "OverrideFailures.h"
#include "ValueHolders.h"

namespace {

// What a ref_ member that answers nothing left in its holders counts unless
// the member failed.
class FailureWatch
{
public:
    // Takes the count at construction, so the watch has to be created before the call it guards.
    // Created afterwards, it would already include the failure and report none.
    FailureWatch()
        : mBefore(OverrideFailures::count())
    {
    }
    // Compares for inequality with the starting count, so one failure or several give the same
    // result. The count belongs to the calling thread, so this must be asked on the thread that
    // built the watch.
    bool failed() const { return OverrideFailures::count() != mBefore; }

private:
    quint64 mBefore;
};

// A flag through a ref_ member that answers nothing.
template<class Call>
void throughHolder(bool &value, Call call)
{
    // The override works on a copy. If value is true and the override sets the holder to false and
    // then raises, the count goes from, say, 4 to 5, failed() is true and value stays true.
    // Without the failure, value becomes false.
    objbool holder(value);
    const FailureWatch watch;
    call(holder);
    if (!watch.failed())
        value = holder.value;
}

// A value through a ref_ member that answers whether it took it on.
template<class Holder, class Value, class Call>
bool answeredThrough(Value &value, Call call)
{
    // Holder has to be named by the caller, as it appears in no parameter; Value and Call are
    // deduced. The answer alone decides here: on false the holder is dropped with anything
    // assigned to it, so no failure watch is used.
    Holder holder(value);
    if (!call(holder))
        return false;
    value = holder.value;
    return true;
}

// Fixes the holder type to objreal, so that callers with one real value need not name it.
template<class Call>
bool realThrough(qreal &value, Call call)
{
    return answeredThrough<objreal>(value, call);
}

// Two lengths, through a ref_ member that answers whether it took them on.
template<class Call>
bool realsThrough(qreal &first, qreal &second, Call call)
{
    objreal one(first), other(second);
    // One answer covers both values. They are written after it, so the host gets both or neither,
    // never one new value beside an old one.
    if (!call(one, other))
        return false;
    first = one.value;
    second = other.value;
    return true;
}

// A value and its unit through a ref_…_unit member; a null unit pointer
// goes as Default and takes nothing back.
template<class Call>
bool realWithUnit(qreal &value, UnitOfMeasure *unit, Call call)
{
    objreal holder(value);
    // The holder needs a value even when the host passes no unit, so null becomes Default and the
    // ref_ member can read the unit without a null test.
    objUnitOfMeasure measure(unit ? *unit : UnitOfMeasure::Default);
    if (!call(holder, measure))
        return false;
    // Value and unit change together, since a number means something only with its unit. With a
    // null unit the number is still taken back, but a unit assigned to the holder is dropped, so
    // nothing converts the number for the host.
    value = holder.value;
    if (unit)
        *unit = measure.value;
    return true;
}

} // namespace

PyCustomerSimulator::PyCustomerSimulator() = default;

PyCustomerSimulator::~PyCustomerSimulator() = default;

void PyCustomerSimulator::beforeStart(bool &keepOn)
{
    // The lambda runs before throughHolder returns, so what it captures by reference is still
    // alive. The ref_ call inside it is virtual and so reaches the plug-in's override.
    throughHolder(keepOn, [&](objbool &holder) { ref_beforeStart(holder); });
}

void PyCustomerSimulator::beforeCreateGVehiclesForBusLine(IBusLine *pBusLine, bool &keepOn)
{
    throughHolder(keepOn, [&](objbool &holder) { ref_beforeCreateGVehiclesForBusLine(pBusLine, holder); });
}

bool PyCustomerSimulator::beforeCalcLampColor(bool &keepOn)
{
    // Two flags are in play: the returned one says whether the override took part, and keepOn is
    // the value it set. Setting the holder without answering true therefore leaves keepOn as it
    // was.
    return answeredThrough<objbool>(keepOn, [&](objbool &holder) { return ref_beforeCalcLampColor(holder); });
}

void PyCustomerSimulator::beforeToLeftFreely(IVehicle *pIVehicle, bool &bKeepOn)
{
    throughHolder(bKeepOn, [&](objbool &holder) { ref_beforeToLeftFreely(pIVehicle, holder); });
}

void PyCustomerSimulator::beforeToRightFreely(IVehicle *pIVehicle, bool &bKeepOn)
{
    throughHolder(bKeepOn, [&](objbool &holder) { ref_beforeToRightFreely(pIVehicle, holder); });
}

bool PyCustomerSimulator::reCalcdesirSpeed(IVehicle *pIVehicle, qreal &inOutDesirSpeed, UnitOfMeasure *unit)
{
    // The unit form calls the _unit member alone and does not fall back to ref_reCalcdesirSpeed
    // when that answers false; the form without a unit likewise never reaches the _unit member.
    return realWithUnit(inOutDesirSpeed, unit, [&](objreal &speed, objUnitOfMeasure &measure) {
        return ref_reCalcdesirSpeed_unit(pIVehicle, speed, measure);
    });
}

bool PyCustomerSimulator::reCalcdesirSpeed(IVehicle *pIVehicle, qreal &inOutDesirSpeed)
{
    return realThrough(inOutDesirSpeed, [&](objreal &speed) { return ref_reCalcdesirSpeed(pIVehicle, speed); });
}

bool PyCustomerSimulator::reSetFollowingType(IVehicle *pIVehicle, int &outTypeValue)
{
    return answeredThrough<objint>(outTypeValue, [&](objint &type) { return ref_reSetFollowingType(pIVehicle, type); });
}

bool PyCustomerSimulator::reSetFollowingParam(IVehicle *pIVehicle, qreal &inOutSafeInterval, qreal &inOutSafeDistance,
                                              UnitOfMeasure *unit)
{
    // realWithUnit carries one value and the unit, so the second value travels beside it in this
    // local copy. The host's inOutSafeDistance stays untouched until the answer is known.
    qreal distance = inOutSafeDistance;
    const bool answered = realWithUnit(inOutSafeInterval, unit, [&](objreal &interval, objUnitOfMeasure &measure) {
        objreal least(distance);
        const bool taken = ref_reSetFollowingParam_unit(pIVehicle, interval, least, measure);
        // Copied out whatever the answer is, because the holder ends with the lambda. This is
        // harmless to the host, as distance is still the local copy.
        distance = least.value;
        return taken;
    });
    // Gives the second value the same rule as the first. If the host passes 2 and the override
    // assigns 3 but answers false, distance is 3 while inOutSafeDistance stays 2; with a true
    // answer it becomes 3.
    if (answered)
        inOutSafeDistance = distance;
    return answered;
}

bool PyCustomerSimulator::reSetFollowingParam(IVehicle *pIVehicle, qreal &inOutSafeInterval, qreal &inOutSafeDistance)
{
    return realsThrough(inOutSafeInterval, inOutSafeDistance, [&](objreal &interval, objreal &distance) {
        return ref_reSetFollowingParam(pIVehicle, interval, distance);
    });
}

bool PyCustomerSimulator::reSetDistanceFront(IVehicle *pIVehicle, qreal &distance, qreal &s0, UnitOfMeasure *unit)
{
    // s0 takes the same detour as the safe distance above: a local copy, a holder inside the
    // lambda, and a write to the host after a true answer. Passing s0 itself into the lambda would
    // let a refused change through.
    qreal least = s0;
    const bool answered = realWithUnit(distance, unit, [&](objreal &gap, objUnitOfMeasure &measure) {
        objreal minimum(least);
        const bool taken = ref_reSetDistanceFront_unit(pIVehicle, gap, minimum, measure);
        least = minimum.value;
        return taken;
    });
    if (answered)
        s0 = least;
    return answered;
}

bool PyCustomerSimulator::reSetDistanceFront(IVehicle *pIVehicle, qreal &distance, qreal &s0)
{
    // Without a unit there are just two values to carry, so realsThrough handles both and no local
    // copy is needed.
    return realsThrough(distance, s0,
                        [&](objreal &gap, objreal &least) { return ref_reSetDistanceFront(pIVehicle, gap, least); });
}

bool PyCustomerSimulator::reSetSpeed(IVehicle *pIVehicle, qreal &inOutSpeed, UnitOfMeasure *unit)
{
    return realWithUnit(inOutSpeed, unit, [&](objreal &speed, objUnitOfMeasure &measure) {
        return ref_reSetSpeed_unit(pIVehicle, speed, measure);
    });
}

bool PyCustomerSimulator::reSetSpeed(IVehicle *pIVehicle, qreal &inOutSpeed)
{
    return realThrough(inOutSpeed, [&](objreal &speed) { return ref_reSetSpeed(pIVehicle, speed); });
}

void PyCustomerSimulator::beforeMergingToLane(IVehicle *pIVehicle, bool &keepOn)
{
    throughHolder(keepOn, [&](objbool &holder) { ref_beforeMergingToLane(pIVehicle, holder); });
}

// The road goes to the ref_ member as it is: no holder carries an item.
void PyCustomerSimulator::beforeNextRoad(IVehicle *pIVehicle, QGraphicsItem *&pRoad, bool &keepOn)
{
    // ref_beforeNextRoad takes the pointer by value, so pRoad still points at the host's item
    // after the call, whatever the override does with its own copy. Just keepOn can come back
    // changed.
    throughHolder(keepOn, [&](objbool &holder) { ref_beforeNextRoad(pIVehicle, pRoad, holder); });
}

void PyCustomerSimulator::beforeNextPoint(IVehicle *pIVehicle, bool &keepOn)
{
    throughHolder(keepOn, [&](objbool &holder) { ref_beforeNextPoint(pIVehicle, holder); });
}

bool PyCustomerSimulator::nextPoint(IVehicle *pIVehicle, bool &bResult)
{
    // bResult is the outcome the override hands over, and the return value says whether that
    // outcome counts. To report false as the outcome, an override sets the holder to false and
    // still answers true.
    return answeredThrough<objbool>(bResult, [&](objbool &holder) { return ref_nextPoint(pIVehicle, holder); });
}

bool PyCustomerSimulator::calcSpeedLimitByLane(ILink *pILink, int laneNumber, qreal &outSpeed, UnitOfMeasure *unit)
{
    // The link and lane number go along by value as the key of the question; speed and unit are
    // the parts that can come back changed.
    return realWithUnit(outSpeed, unit, [&](objreal &speed, objUnitOfMeasure &measure) {
        return ref_calcSpeedLimitByLane_unit(pILink, laneNumber, speed, measure);
    });
}

bool PyCustomerSimulator::calcSpeedLimitByLane(ILink *pILink, int laneNumber, qreal &outSpeed)
{
    return realThrough(outSpeed, [&](objreal &speed) { return ref_calcSpeedLimitByLane(pILink, laneNumber, speed); });
}

bool PyCustomerSimulator::calcMaxLimitedSpeed(IVehicle *pIVehicle, qreal &inOutLimitedSpeed, UnitOfMeasure *unit)
{
    return realWithUnit(inOutLimitedSpeed, unit, [&](objreal &speed, objUnitOfMeasure &measure) {
        return ref_calcMaxLimitedSpeed_unit(pIVehicle, speed, measure);
    });
}

bool PyCustomerSimulator::calcMaxLimitedSpeed(IVehicle *pIVehicle, qreal &inOutLimitedSpeed)
{
    return realThrough(inOutLimitedSpeed, [&](objreal &speed) { return ref_calcMaxLimitedSpeed(pIVehicle, speed); });
}

bool PyCustomerSimulator::calcDistToEventObj(IVehicle *pIVehicle, qreal &dist, UnitOfMeasure *unit)
{
    return realWithUnit(dist, unit, [&](objreal &distance, objUnitOfMeasure &measure) {
        return ref_calcDistToEventObj_unit(pIVehicle, distance, measure);
    });
}

bool PyCustomerSimulator::calcDistToEventObj(IVehicle *pIVehicle, qreal &dist)
{
    return realThrough(dist, [&](objreal &distance) { return ref_calcDistToEventObj(pIVehicle, distance); });
}

bool PyCustomerSimulator::calcChangeLaneSafeDist(IVehicle *pIVehicle, qreal &dist, UnitOfMeasure *unit)
{
    return realWithUnit(dist, unit, [&](objreal &distance, objUnitOfMeasure &measure) {
        return ref_calcChangeLaneSafeDist_unit(pIVehicle, distance, measure);
    });
}

bool PyCustomerSimulator::calcChangeLaneSafeDist(IVehicle *pIVehicle, qreal &dist)
{
    return realThrough(dist, [&](objreal &distance) { return ref_calcChangeLaneSafeDist(pIVehicle, distance); });
}

bool PyCustomerSimulator::reCheckIfError(IVehicle *pIVehicle, bool &bError)
{
    // As with nextPoint, clearing an error takes a true answer with the holder set to false. A
    // false answer leaves bError as the host had it.
    return answeredThrough<objbool>(bError, [&](objbool &holder) { return ref_reCheckIfError(pIVehicle, holder); });
}

bool PyCustomerSimulator::calcAcce(IVehicle *pIVehicle, qreal &acce, UnitOfMeasure *unit)
{
    return realWithUnit(acce, unit, [&](objreal &value, objUnitOfMeasure &measure) {
        return ref_calcAcce_unit(pIVehicle, value, measure);
    });
}

bool PyCustomerSimulator::calcAcce(IVehicle *pIVehicle, qreal &acce)
{
    return realThrough(acce, [&](objreal &value) { return ref_calcAcce(pIVehicle, value); });
}

bool PyCustomerSimulator::reSetAcce(IVehicle *pIVehicle, qreal &inOutAcce, UnitOfMeasure *unit)
{
    return realWithUnit(inOutAcce, unit, [&](objreal &value, objUnitOfMeasure &measure) {
        return ref_reSetAcce_unit(pIVehicle, value, measure);
    });
}

bool PyCustomerSimulator::reSetAcce(IVehicle *pIVehicle, qreal &inOutAcce)
{
    return realThrough(inOutAcce, [&](objreal &value) { return ref_reSetAcce(pIVehicle, value); });
}

bool PyCustomerSimulator::leaveOffChangingTrace(IVehicle *pIVehicle, qreal differ, qreal &s)
{
    // differ is a plain input and has no holder, so an override can read it but changes nothing
    // except s.
    return realThrough(s, [&](objreal &value) { return ref_leaveOffChangingTrace(pIVehicle, differ, value); });
}

bool PyCustomerSimulator::paintVehicleWithRotation(IVehicle *pIVehicle, QPainter *painter, qreal &inOutRotation)
{
    return realThrough(inOutRotation,
                       [&](objreal &rotation) { return ref_paintVehicleWithRotation(pIVehicle, painter, rotation); });
}

bool PyCustomerSimulator::reCalcAngle(IVehicle *pIVehicle, qreal &outAngle)
{
    return realThrough(outAngle, [&](objreal &angle) { return ref_reCalcAngle(pIVehicle, angle); });
}

bool PyCustomerSimulator::recentTimeOfSpeedAndPos(int &timeInterval)
{
    // Goes through objint, as the host's interval is an int; realThrough would need a qreal to
    // bind to.
    return answeredThrough<objint>(timeInterval,
                                   [&](objint &interval) { return ref_recentTimeOfSpeedAndPos(interval); });
}

bool PyCustomerSimulator::reSetSimuResultDir(QString &inOutResultDir)
{
    // The holder starts with the host's folder, so an override can extend that path instead of
    // replacing it.
    return answeredThrough<objstring>(inOutResultDir,
                                      [&](objstring &folder) { return ref_reSetSimuResultDir(folder); });
}
