/*
 * Answers for signal phases and lamps through objects that keep an id and look the record up again
 * on each call, so a phase or lamp that is gone gives empty values instead of a dangling pointer.
 * Stored changes to a phase or to a lamp's place in one go through changeSignalPlan: a copy of the
 * whole plan is edited, offered to the network and announced once it is accepted. Membership is
 * stored on the phase side (lampIds), so a lamp finds its phases by scanning the plans. Live
 * colours come from the signal run, which may be absent.
 */
#include "NetControlObjects.h"
#include "NetPlaces.h"
#include "NetSignalChanges.h"
#include "NetSignalControl.h"
#include "NetSignalRun.h"
#include "RoadSignalLamp.h"

#include <ILane.h>
#include <ILaneConnector.h>

#include <QStringList>

#include <cmath>

namespace TROVA_NET {

// Returns a copy, and a default phase when no plan holds the id, so the readers below need no null
// check of their own; writing to the copy changes nothing in the network.
RoadSignalPlan::Phase NetSignalPhase::phase() const
{
    const RoadSignalPlan *plan = net().signalPlanOfPhase(mId);
    const RoadSignalPlan::Phase *phase = plan ? itemWithId(plan->phases, mId) : nullptr;
    return phase ? *phase : RoadSignalPlan::Phase{};
}

template<typename Edit>
bool NetSignalPhase::change(const Edit &edit)
{
    // The plan found here only supplies the id. The edit runs on changeSignalPlan's copy, so the
    // phase has to be searched for again in that copy rather than reached through this pointer.
    const RoadSignalPlan *plan = net().signalPlanOfPhase(mId);
    return plan && changeSignalPlan(mInterfaces, plan->id, [this, &edit](RoadSignalPlan &p) {
               if (RoadSignalPlan::Phase *phase = itemWithId(p.phases, mId))
                   edit(*phase);
           });
}

long NetSignalPhase::id()
{
    return long(mId);
}

QString NetSignalPhase::phaseName()
{
    return phase().name;
}

QList<Online::ColorInterval> NetSignalPhase::listColor()
{
    QList<Online::ColorInterval> colours;
    // Binding the loop to a member of the returned phase keeps that temporary alive until the loop
    // ends. Durations are rounded one by one: 2.4 s is listed as 2.
    for (const RoadSignalPlan::Interval &interval : phase().colours)
        colours.append({lampColourName(interval.colour), int(std::lround(interval.duration))});
    return colours;
}

// Stops at the first bad entry and leaves those before it in `colours`: a valid 30 s entry
// followed by one of -1 s returns false with one interval already stored. The result may be used
// only after true.
bool colourIntervalsOf(const QList<Online::ColorInterval> &list, QVector<RoadSignalPlan::Interval> *colours)
{
    colours->clear();
    for (const Online::ColorInterval &interval : list) {
        RoadSignalPlan::Interval colour;
        if (!lampColourOf(interval.color, &colour.colour) || interval.interval < 0)
            return false;
        colour.duration = interval.interval;
        colours->append(colour);
    }
    return true;
}

void NetSignalPhase::setColorList(QList<Online::ColorInterval> lColor)
{
    QVector<RoadSignalPlan::Interval> colours;
    // The list is converted completely before the plan is touched, so one bad entry leaves all the
    // phase's intervals as they were.
    if (colourIntervalsOf(lColor, &colours))
        change([&colours](RoadSignalPlan::Phase &phase) { phase.colours = colours; });
}

// The length of this phase's own intervals, not the plan's cycle. It rounds once, after adding:
// two intervals of 2.4 s give 4.8 and so 5, while listColor shows 2 and 2.
int NetSignalPhase::cycleTime()
{
    qreal sum = 0;
    for (const RoadSignalPlan::Interval &interval : phase().colours)
        sum += interval.duration;
    return int(std::lround(sum));
}

Online::SignalPhaseColor NetSignalPhase::phaseColor()
{
    Online::SignalPhaseColor colour;
    const RoadSignalPlan *plan = net().signalPlanOfPhase(mId);
    if (!plan)
        return colour;
    colour.signalGroupId = long(plan->controllerId);
    colour.phaseId = long(mId);
    const auto at =
        std::find_if(plan->phases.begin(), plan->phases.end(), [this](const auto &p) { return p.id == mId; });
    // The distance from the start counts from 0, so the phase at index 2 gets number 3, the same
    // numbering setPhaseNumber takes.
    colour.phaseNumber = long(at - plan->phases.begin()) + 1;
    NetSignalRun::PhaseState state;
    const bool running = mInterfaces.control().withSignalRun(
        [this, &state](NetSignalRun *run) { return run && run->phaseState(mId, &state); });
    // Without a run, `state` keeps its defaults, so the colour is off and both times are 0.
    colour.color = lampColourName(running ? state.colour : RoadLampColour::Off);
    colour.mrIntervalSetted = std::lround(state.intervalLength);
    colour.mrIntervalByNow = std::lround(state.shown);
    return colour;
}

ISignalPlan *NetSignalPhase::signalPlan()
{
    const RoadSignalPlan *plan = net().signalPlanOfPhase(mId);
    return plan ? mInterfaces.control().signalPlan(plan->id) : nullptr;
}

QList<ISignalLamp *> NetSignalPhase::signalLamps()
{
    QList<ISignalLamp *> lamps;
    for (qint64 lampId : phase().lampIds)
        lamps.append(mInterfaces.control().signalLamp(lampId));
    return lamps;
}

QString NetSignalPhase::signalLampIds()
{
    QStringList ids;
    for (qint64 lampId : phase().lampIds)
        ids.append(QString::number(lampId));
    return ids.join(QLatin1Char(','));
}

void NetSignalPhase::setPhaseName(QString name)
{
    change([&name](RoadSignalPlan::Phase &phase) { phase.name = name; });
}

// A lamp may be in several phases, also of different plans. The first id found decides what
// signalPhase(), signalPlan() and setPhaseNumber() work with.
QVector<qint64> NetSignalLamp::phaseIds() const
{
    QVector<qint64> ids;
    for (const RoadSignalPlan &plan : net().signalPlans()) {
        for (const RoadSignalPlan::Phase &phase : plan.phases) {
            if (phase.lampIds.contains(mId))
                ids.append(phase.id);
        }
    }
    return ids;
}

void NetSignalLamp::moveToPhase(qint64 phaseId)
{
    for (const RoadSignalPlan &plan : net().signalPlans()) {
        // True when some phase's membership differs from the wanted one: the lamp sits in a phase
        // other than the target, or is missing from the target. With the lamp in phase 1 and
        // target 2, both phases differ; once it is in 2 alone none does, and the plan is skipped
        // without an announcement.
        const bool holds = std::any_of(plan.phases.begin(), plan.phases.end(), [this, phaseId](const auto &phase) {
            return phase.lampIds.contains(mId) != (phase.id == phaseId);
        });
        if (!holds)
            continue;
        changeSignalPlan(mInterfaces, plan.id, [this, phaseId](RoadSignalPlan &p) {
            for (RoadSignalPlan::Phase &phase : p.phases) {
                // Removing first, even from the target, keeps the lamp from being listed there
                // twice.
                phase.lampIds.removeAll(mId);
                if (phase.id == phaseId)
                    phase.lampIds.append(mId);
            }
        });
    }
}

long NetSignalLamp::id()
{
    return long(mId);
}

void NetSignalLamp::setSignalPhase(ISignalPhase *pPhase)
{
    // An id of 0 has two meanings here: with a null pointer it takes the lamp out of all phases,
    // with a real pointer it marks a phase that is not the network's, and the call is ignored.
    const qint64 phaseId = mInterfaces.control().phaseIdOf(pPhase);
    if (net().signalLamp(mId) && (phaseId || !pPhase))
        moveToPhase(phaseId);
}

void NetSignalLamp::setPhaseNumber(int num)
{
    // The number counts within the plan of the lamp's first phase. value(0) yields 0 instead of
    // failing when the lamp is in no phase.
    const RoadSignalPlan *plan = net().signalPlanOfPhase(phaseIds().value(0));
    if (plan && num >= 1 && num <= plan->phases.size())
        moveToPhase(plan->phases[num - 1].id);
}

void NetSignalLamp::setLampColor(QString colorStr)
{
    RoadLampColour colour;
    if (!lampColourOf(colorStr, &colour))
        return;
    // The colour goes to the run alone and is not written to the lamp's record; without a run the
    // call has no effect.
    mInterfaces.control().withSignalRun([this, colour](NetSignalRun *run) {
        if (run)
            run->setLampColour(mId, colour);
    });
}

QString NetSignalLamp::color()
{
    return lampColourName(mInterfaces.control().withSignalRun(
        [this](NetSignalRun *run) { return run ? run->lampColour(mId) : RoadLampColour::Off; }));
}

QString NetSignalLamp::name()
{
    const RoadSignalLamp *lamp = net().signalLamp(mId);
    return lamp ? lamp->name() : QString();
}

void NetSignalLamp::setName(QString name)
{
    if (RoadSignalLamp *lamp = net().signalLamp(mId))
        lamp->setName(name);
}

void NetSignalLamp::setDistToStart(qreal dist, UnitOfMeasure unit)
{
    RoadSignalLamp *lamp = net().signalLamp(mId);
    if (!lamp)
        return;
    // Converted first because the length it is compared with is in metres. Both ends are allowed:
    // on a 10 m lane 10 is taken, while 10.1 leaves the lamp where it was.
    const qreal metres = InterfaceUnits::metres(dist, unit);
    const qreal length = lamp->lane() ? lamp->lane()->length() : lamp->laneConnector()->length();
    if (std::isfinite(metres) && metres >= 0 && metres <= length)
        lamp->setDistance(metres);
}

ISignalPlan *NetSignalLamp::signalPlan()
{
    const RoadSignalPlan *plan = net().signalPlanOfPhase(phaseIds().value(0));
    return plan ? mInterfaces.control().signalPlan(plan->id) : nullptr;
}

ISignalPhase *NetSignalLamp::signalPhase()
{
    const QVector<qint64> ids = phaseIds();
    return ids.isEmpty() ? nullptr : mInterfaces.control().signalPhase(ids.first());
}

QList<ISignalPhase *> NetSignalLamp::lsignalPhases()
{
    QList<ISignalPhase *> phases;
    for (qint64 phaseId : phaseIds())
        phases.append(mInterfaces.control().signalPhase(phaseId));
    return phases;
}

ILaneObject *NetSignalLamp::laneObject()
{
    const RoadSignalLamp *lamp = net().signalLamp(mId);
    if (!lamp)
        return nullptr;
    // The casts give both branches the common base type, which the conditional operator needs to
    // choose between a lane and a lane connector.
    return lamp->lane() ? static_cast<ILaneObject *>(mInterfaces.of(lamp->lane()))
                        : static_cast<ILaneObject *>(mInterfaces.of(lamp->laneConnector()));
}

QPolygonF NetSignalLamp::polygon()
{
    const RoadSignalLamp *lamp = net().signalLamp(mId);
    if (!lamp)
        return {};
    // A connector's outline takes its width from the lane it leaves.
    return lamp->lane() ? crossingAt(lamp->lane()->centerLine(), lamp->distance(), lamp->lane()->width())
                        : crossingAt(lamp->laneConnector()->centerLine(), lamp->distance(),
                                     lamp->laneConnector()->fromLane()->width());
}

qreal NetSignalLamp::angle()
{
    const RoadSignalLamp *lamp = net().signalLamp(mId);
    if (!lamp)
        return 0;
    return angleAt(lamp->lane() ? lamp->lane()->centerLine() : lamp->laneConnector()->centerLine(), lamp->distance());
}

QPointF NetSignalLamp::centerPoint()
{
    const RoadSignalLamp *lamp = net().signalLamp(mId);
    return lamp ? lamp->position() : QPointF();
}

} // namespace TROVA_NET
