// The scripts' network interface: signal controllers, plans, phases and
// lamps. A lamp follows the phases that hold it; one made on a controller
// stays dark until a phase of one of the controller's plans takes it.

#include "HostNetInterface.h"

#include "HostNetLookups.h"

#include <NetControlObjects.h>
#include <NetSignalChanges.h>
#include <NetSignalControl.h>
#include <RoadLane.h>
#include <RoadLaneConnector.h>
#include <RoadNet.h>
#include <RoadNetInterfaces.h>
#include <RoadSignalLamp.h>

#include <algorithm>
#include <cmath>

using HostNetLookups::idsOf;
using HostNetLookups::isHeld;

namespace {

// The first of the objects (in id order) with that name; null for none.
template<typename Interface, typename Name>
Interface *namedIn(const QList<Interface *> &objects, const QString &name, Name nameOf)
{
    // The comparison is exact, so case and spaces count. Where two objects share a name, the one
    // with the lower id hides the other, which can then be reached only by its id.
    for (Interface *object : objects)
        if (nameOf(object) == name)
            return object;
    return nullptr;
}

} // namespace

TROVA_NET::NetControlObjects *HostNetInterface::control() const
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    return objects ? &objects->control() : nullptr;
}

int HostNetInterface::signalLampCount()
{
    // Read straight from the network, without a list of interface objects being made; the
    // controller and plan counts below take the size of such a list instead.
    const TROVA_NET::RoadNet *net = network();
    return net ? net->signalLampCount() : 0;
}

QList<long> HostNetInterface::signalLampIds()
{
    return idsOf(signalLamps());
}

QList<ISignalLamp *> HostNetInterface::signalLamps()
{
    return fromObjects(control(), [&](auto &objects) { return objects.signalLamps(); });
}

ISignalLamp *HostNetInterface::findSignalLamp(long id)
{
    return fromObjects(control(), [&](auto &objects) { return objects.signalLamp(id); });
}

ISignalPhase *HostNetInterface::findSignalPhase(long id)
{
    return fromObjects(control(), [&](auto &objects) { return objects.signalPhase(id); });
}

int HostNetInterface::signalControllerCount()
{
    // Taken from the list itself, so the count agrees with what signalControllers() and
    // signalControllerIds() give, at the price of fetching the list for each call.
    return signalControllers().size();
}

QList<long> HostNetInterface::signalControllerIds()
{
    return idsOf(signalControllers());
}

QList<ISignalController *> HostNetInterface::signalControllers()
{
    return fromObjects(control(), [&](auto &objects) { return objects.signalControllers(); });
}

ISignalController *HostNetInterface::findSignalControllerById(long id)
{
    return fromObjects(control(), [&](auto &objects) { return objects.signalController(id); });
}

ISignalController *HostNetInterface::findSignalControllerByName(QString name)
{
    // Nothing in createSignalController refuses a name already in use, so a script that needs one
    // certain controller should keep its id.
    return namedIn(signalControllers(), name, [](ISignalController *c) { return c->name(); });
}

int HostNetInterface::signalPlanCount()
{
    return signalPlans().size();
}

QList<long> HostNetInterface::signalPlanIds()
{
    return idsOf(signalPlans());
}

QList<ISignalPlan *> HostNetInterface::signalPlans()
{
    return fromObjects(control(), [&](auto &objects) { return objects.signalPlans(); });
}

ISignalPlan *HostNetInterface::findSignalPlanById(long id)
{
    return fromObjects(control(), [&](auto &objects) { return objects.signalPlan(id); });
}

ISignalPlan *HostNetInterface::findSignalPlanByName(QString name)
{
    return namedIn(signalPlans(), name, [](ISignalPlan *p) { return p->name(); });
}

// Finds the plan through the phase, lets the edit work on a copy and then puts the copy in the
// plan's place as a whole. An edit can therefore give up halfway by returning false, and the
// network's plan stays as it was. The result is true only when the plan was really replaced, and
// changed() has then been called already, so callers must not call it again for the same change.
bool HostNetInterface::changePlanOfPhase(qint64 phaseId, const std::function<bool(TROVA_NET::RoadSignalPlan &)> &edit)
{
    const TROVA_NET::RoadSignalPlan *plan = network() ? network()->signalPlanOfPhase(phaseId) : nullptr;
    if (!plan)
        return false;
    TROVA_NET::RoadSignalPlan edited = *plan;
    // The edit runs first: when it returns false, changeSignalPlan is not reached and nothing is
    // drawn again.
    if (!edit(edited) || !TROVA_NET::changeSignalPlan(*interfaces(), edited.id, [&](auto &p) { p = edited; }))
        return false;
    changed();
    return true;
}

// The phase comes last in its plan; its colours are words ("green",
// "amber", "red", "off") and whole seconds.
ISignalPhase *HostNetInterface::createSignalPlanSignalPhase(ISignalPlan *SignalPlan, QString name,
                                                            QList<Online::ColorInterval> lColor)
{
    TROVA_NET::NetControlObjects *objects = control();
    // 0 stands for no plan here, be it for want of a network or of an argument; the test below
    // turns it down before the colours are read.
    const qint64 planId = objects && SignalPlan ? objects->planIdOf(SignalPlan) : 0;
    TROVA_NET::RoadSignalPlan::Phase phase;
    phase.name = name;
    // The colours are turned into intervals before the plan is touched, so a list that cannot be
    // read leaves no half-made phase behind.
    if (!planId || !TROVA_NET::colourIntervalsOf(lColor, &phase.colours))
        return nullptr;
    if (!TROVA_NET::changeSignalPlan(*interfaces(), planId, [&](TROVA_NET::RoadSignalPlan &p) { p.phases.append(phase); }))
        return nullptr;
    changed();
    // The local phase was appended by value and carries no id set here, so the id is read back
    // from the network's plan. Taking the last phase is right only because the change above
    // appends at the end.
    return objects->signalPhase(network()->signalPlan(planId)->phases.last().id);
}

void HostNetInterface::removeSignalPhase(ISignalPlan *pPlan, long phaseId)
{
    TROVA_NET::NetControlObjects *objects = control();
    const qint64 planId = objects && pPlan ? objects->planIdOf(pPlan) : 0;
    // The plan to edit is found from the phase id alone; pPlan only has to agree with it. With
    // phase 7 in plan 2 and a call that names plan 3, the edit gets plan 2, sees that 2 is not 3
    // and returns false, so the phase stays.
    changePlanOfPhase(phaseId, [&](TROVA_NET::RoadSignalPlan &plan) {
        const auto phase = std::find_if(plan.phases.begin(), plan.phases.end(),
                                        [&](const auto &p) { return p.id == phaseId; });
        if (plan.id != planId || phase == plan.phases.end())
            return false;
        plan.phases.erase(phase);
        return true;
    });
}

// On the lane connector from the lane to the other lane, or on the lane
// itself when that is 0; metres from its start.
qint64 HostNetInterface::addLamp(const QString &name, long laneId, long toLaneId, qreal distance)
{
    // The network is used without a test: both callers get here only after control() gave them an
    // object. The lamp is added without changed(), which is left to the caller, so that a lamp and
    // its phase can be shown in one go.
    TROVA_NET::RoadNet *net = network();
    const TROVA_NET::RoadLane *lane = net->lane(laneId);
    // Only the lower bound can be tested here; the upper one depends on whether the lamp goes on
    // the lane or on a connector, whose lengths differ.
    if (!lane || !std::isfinite(distance) || distance < 0)
        return 0;
    TROVA_NET::RoadSignalLamp *lamp = nullptr;
    if (toLaneId == 0) {
        // The end itself counts as on the lane: on a lane of 50 m a distance of 50 is taken, while
        // 50.5 leaves the lamp null and the result 0.
        if (distance <= lane->length())
            lamp = net->addSignalLampOnLane(laneId, distance);
    } else {
        // The distance is measured along the connector, not the lane: 15 m is refused on a
        // connector of 12 m, however long the lane before it is. A target lane that no connector
        // reaches also ends in 0.
        for (const TROVA_NET::RoadLaneConnector *through : lane->toLaneConnectors())
            if (through->toLane()->id() == toLaneId && distance <= through->length())
                lamp = net->addSignalLampOnLaneConnector(through->id(), distance);
    }
    if (!lamp)
        return 0;
    lamp->setName(name);
    return lamp->id();
}

ISignalLamp *HostNetInterface::createSignalLamp(ISignalPhase *pPhase, QString name, long laneId, long toLaneId,
                                                qreal distance)
{
    TROVA_NET::NetControlObjects *objects = control();
    const qint64 phaseId = objects && pPhase ? objects->phaseIdOf(pPhase) : 0;
    // The phase is settled before the lamp is made, since addLamp already alters the network; an
    // unknown phase must not leave a stray lamp behind.
    const qint64 lampId = phaseId ? addLamp(name, laneId, toLaneId, distance) : 0;
    if (!lampId)
        return nullptr;
    // The plan's change redraws the network; the lamp alone needs it only
    // when the plan refuses.
    const bool planChanged = changePlanOfPhase(phaseId, [&](TROVA_NET::RoadSignalPlan &plan) {
        for (TROVA_NET::RoadSignalPlan::Phase &phase : plan.phases)
            if (phase.id == phaseId)
                phase.lampIds.append(lampId);
        return true;
    });
    // Here the lamp exists but no phase took it. It is still returned, so a result that is not
    // null does not prove that the phase holds the lamp.
    if (!planChanged)
        changed();
    return objects->signalLamp(lampId);
}

// Refused for a lamp a scene's own signal control drives.
bool HostNetInterface::removeSignalLamp(ISignalLamp *pLamp)
{
    TROVA_NET::NetControlObjects *objects = control();
    // Asked before pLamp->id() is called, as the pointer comes from a script and may no longer
    // belong to an object of this network.
    if (!objects || !isHeld(pLamp, [&](long id) { return objects->signalLamp(id); }))
        return false;
    if (!TROVA_NET::removeSignalLamp(*interfaces(), pLamp->id()))
        return false;
    changed();
    return true;
}

ISignalLamp *HostNetInterface::createTrafficSignalLamp(ISignalController *pTrafficLight, QString name, long laneId,
                                                       long toLaneId, qreal distance)
{
    TROVA_NET::NetControlObjects *objects = control();
    // The controller is only checked, not recorded on the lamp. What ties the two together later
    // is a phase in one of the controller's plans, given with addSignalPhaseToLamp.
    if (!objects || !isHeld(pTrafficLight, [&](long id) { return objects->signalController(id); }))
        return nullptr;
    const qint64 lampId = addLamp(name, laneId, toLaneId, distance);
    if (!lampId)
        return nullptr;
    // No plan changes here to bring about the redraw, unlike in createSignalLamp, so it has to be
    // asked for.
    changed();
    return objects->signalLamp(lampId);
}

ISignalController *HostNetInterface::createSignalController(QString name)
{
    TROVA_NET::RoadNet *net = network();
    TROVA_NET::RoadSignalController controller;
    controller.name = name;
    const TROVA_NET::RoadSignalController *added = net ? net->addSignalController(controller) : nullptr;
    if (!added)
        return nullptr;
    changed();
    // The interface object is looked up by the id of the record that the network returned; the
    // local controller was never given one.
    return control()->signalController(added->id);
}

// Times in seconds: a cycle above 0 repeating, shifted by the offset, from
// the start to a later end (seconds from the start of a run).
ISignalPlan *HostNetInterface::createSignalPlan(ISignalController *pITrafficLight, QString name, int cycle,
                                                int offset, int startTime, int endTime)
{
    TROVA_NET::NetControlObjects *objects = control();
    // Start 0 and end 3600 pass with a cycle of 90; start 600 and end 600 do not, as the plan
    // would never run. The offset is not held against the cycle, so 100 with a cycle of 90 passes
    // this test.
    if (!objects || !isHeld(pITrafficLight, [&](long id) { return objects->signalController(id); }) || cycle <= 0
        || offset < 0 || startTime < 0 || endTime <= startTime)
        return nullptr;
    // The plan starts without phases; createSignalPlanSignalPhase adds them one by one, in the
    // order they are to have.
    TROVA_NET::RoadSignalPlan plan;
    plan.name = name;
    plan.controllerId = pITrafficLight->id();
    plan.cycle = cycle;
    plan.offset = offset;
    plan.fromTime = startTime;
    plan.toTime = endTime;
    const TROVA_NET::RoadSignalPlan *added = network()->addSignalPlan(plan);
    if (!added)
        return nullptr;
    changed();
    return objects->signalPlan(added->id);
}

void HostNetInterface::removeSignalPhaseFromLamp(int SignalPhaseId, ISignalLamp *signalLamp)
{
    TROVA_NET::NetControlObjects *objects = control();
    if (!objects || !isHeld(signalLamp, [&](long id) { return objects->signalLamp(id); }))
        return;
    changePlanOfPhase(SignalPhaseId, [&](TROVA_NET::RoadSignalPlan &plan) {
        // The number of entries removed decides the result: a lamp that the phase does not hold
        // gives 0, so the edit reports false and neither the plan nor the drawing is touched.
        for (TROVA_NET::RoadSignalPlan::Phase &phase : plan.phases)
            if (phase.id == SignalPhaseId)
                return phase.lampIds.removeAll(signalLamp->id()) > 0;
        return false;
    });
}

void HostNetInterface::addSignalPhaseToLamp(int SignalPhaseId, ISignalLamp *signalLamp)
{
    TROVA_NET::NetControlObjects *objects = control();
    if (!objects || !isHeld(signalLamp, [&](long id) { return objects->signalLamp(id); }))
        return;
    changePlanOfPhase(SignalPhaseId, [&](TROVA_NET::RoadSignalPlan &plan) {
        for (TROVA_NET::RoadSignalPlan::Phase &phase : plan.phases)
            if (phase.id == SignalPhaseId && !phase.lampIds.contains(signalLamp->id())) {
                phase.lampIds.append(signalLamp->id());
                return true;
            }
        // Reached also when the phase already holds the lamp. Returning false then keeps the lamp
        // from being listed twice and saves a needless redraw.
        return false;
    });
}

// The lamp leaves the one phase for the other; nothing changes unless the
// first holds it.
void HostNetInterface::transferSignalPhase(ISignalPhase *pFromISignalPhase, ISignalPhase *pToISignalPhase,
                                           ISignalLamp *signalLamp)
{
    TROVA_NET::NetControlObjects *objects = control();
    const qint64 from = objects && pFromISignalPhase ? objects->phaseIdOf(pFromISignalPhase) : 0;
    const qint64 to = objects && pToISignalPhase ? objects->phaseIdOf(pToISignalPhase) : 0;
    // The same phase twice has to be refused: the move below tests for the first phase before the
    // second, so it would take the lamp out and never put it back.
    if (!from || !to || from == to || !isHeld(signalLamp, [&](long id) { return objects->signalLamp(id); }))
        return;
    const qint64 lampId = signalLamp->id();
    const auto holds = [lampId](const TROVA_NET::RoadSignalPlan &plan, qint64 phaseId) {
        return std::any_of(plan.phases.begin(), plan.phases.end(), [&](const TROVA_NET::RoadSignalPlan::Phase &p) {
            return p.id == phaseId && p.lampIds.contains(lampId);
        });
    };
    const TROVA_NET::RoadSignalPlan *fromPlan = network()->signalPlanOfPhase(from);
    const TROVA_NET::RoadSignalPlan *toPlan = network()->signalPlanOfPhase(to);
    if (!holds(*fromPlan, from))
        return;
    // Each plan involved changes once (both phases of one plan: once), and
    // the network is drawn again once.
    const auto move = [&](TROVA_NET::RoadSignalPlan &plan) {
        for (TROVA_NET::RoadSignalPlan::Phase &phase : plan.phases) {
            if (phase.id == from)
                phase.lampIds.removeAll(lampId);
            else if (phase.id == to && !phase.lampIds.contains(lampId))
                phase.lampIds.append(lampId);
        }
    };
    // The ids, and whether the second plan needs a change, are worked out before the first change,
    // since that may replace the records the two pointers refer to. Neither pointer is used after
    // this.
    const qint64 fromPlanId = fromPlan->id;
    const qint64 toPlanId = toPlan->id;
    const bool toChanges = toPlanId != fromPlanId && !holds(*toPlan, to);
    bool moved = TROVA_NET::changeSignalPlan(*interfaces(), fromPlanId, move);
    // The call has to stand left of the "or". The other way round, a first change that succeeded
    // would skip the second, and the lamp would leave one phase without reaching the other.
    if (toChanges)
        moved = TROVA_NET::changeSignalPlan(*interfaces(), toPlanId, move) || moved;
    if (moved)
        changed();
}
