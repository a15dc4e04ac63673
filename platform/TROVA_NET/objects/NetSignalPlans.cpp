/*
 * Keeps signal controllers and plans in step between the network, their interface objects and a
 * running simulation. The objects hold ids and read the network's records afresh, while edits pass
 * through changeSignalPlan, which ends in signalPlanChanged when the network accepts them. Which
 * controller owns a plan is stored in the plan, as controllerId, so adding or removing one of the
 * network's plans is an edit of that plan.
 */
#include "NetControlObjects.h"
#include "NetSignalChanges.h"
#include "NetSignalControl.h"
#include "NetSignalRun.h"

#include <algorithm>
#include <cmath>

namespace TROVA_NET {

// To be called after the network has taken the change. The run hears of it before the signal goes
// out, so a slot called directly by planChanged() finds the run already told.
void signalPlanChanged(NetObjectLookup &interfaces, const RoadSignalPlan &plan)
{
    interfaces.control().withSignalRun([&plan](NetSignalRun *run) {
        if (run)
            run->planChanged(plan);
    });
    if (ISignalPlan *object = interfaces.control().signalPlan(plan.id))
        emit object->planChanged();
}

bool removeSignalLamp(NetObjectLookup &interfaces, qint64 lampId, QString *error)
{
    RoadNet &net = interfaces.net();
    // Gathered before the removal, while the phases still list the lamp. Ids are kept rather than
    // pointers, and each plan is fetched again afterwards in its changed form.
    QVector<qint64> holders;
    for (const RoadSignalPlan &plan : net.signalPlans()) {
        if (std::any_of(plan.phases.begin(), plan.phases.end(),
                        [lampId](const RoadSignalPlan::Phase &phase) { return phase.lampIds.contains(lampId); }))
            holders.append(plan.id);
    }
    if (!net.removeSignalLamp(lampId, error))
        return false;
    for (qint64 planId : holders)
        signalPlanChanged(interfaces, *net.signalPlan(planId));
    return true;
}

long NetSignalController::id()
{
    return long(mId);
}

QString NetSignalController::name()
{
    const RoadSignalController *controller = net().signalController(mId);
    return controller ? controller->name : QString();
}

void NetSignalController::setName(const QString &name)
{
    if (net().signalController(mId))
        net().updateSignalController({mId, name});
}

void NetSignalController::addPlan(ISignalPlan *plan)
{
    if (!plan || !isValid())
        return;
    // An id of 0 means the plan is not one of the network's: it is remembered by pointer, once,
    // and no record changes.
    if (const qint64 planId = mInterfaces.control().planIdOf(plan))
        changeSignalPlan(mInterfaces, planId, [this](RoadSignalPlan &p) { p.controllerId = mId; });
    else if (!mOthers.contains(plan))
        mOthers.append(plan);
}

void NetSignalController::removePlan(ISignalPlan *plan)
{
    if (!plan)
        return;
    const qint64 planId = mInterfaces.control().planIdOf(plan);
    const RoadSignalPlan *held = net().signalPlan(planId);
    // A plan that names another controller is left alone; only this controller's own is released,
    // by setting its controllerId to 0.
    if (held && held->controllerId == mId)
        changeSignalPlan(mInterfaces, planId, [](RoadSignalPlan &p) { p.controllerId = 0; });
    mOthers.removeAll(plan);
}

QList<ISignalPlan *> NetSignalController::plans()
{
    QList<ISignalPlan *> plans;
    for (const RoadSignalPlan &plan : net().signalPlans()) {
        if (plan.controllerId == mId)
            plans.append(mInterfaces.control().signalPlan(plan.id));
    }
    // Plans made elsewhere are listed only while the network still holds the controller.
    return isValid() ? plans + mOthers : plans;
}

bool NetSignalController::isValid()
{
    return net().signalController(mId) != nullptr;
}

RoadSignalPlan NetSignalPlan::plan() const
{
    const RoadSignalPlan *plan = net().signalPlan(mId);
    // Zeros and empty lists stand in for a plan that is gone, so the getters need no check.
    return plan ? *plan : RoadSignalPlan{0, {}, 0, {}, 0, 0, 0, 0};
}

template<typename Edit>
bool NetSignalPlan::change(const Edit &edit)
{
    return changeSignalPlan(mInterfaces, mId, edit);
}

long NetSignalPlan::id()
{
    return long(mId);
}

QString NetSignalPlan::name()
{
    return plan().name;
}

QString NetSignalPlan::trafficName()
{
    const RoadSignalController *controller = net().signalController(plan().controllerId);
    return controller ? controller->name : QString();
}

int NetSignalPlan::cycleTime()
{
    return int(std::lround(plan().cycle));
}

long NetSignalPlan::fromTime()
{
    return std::lround(plan().fromTime);
}

long NetSignalPlan::toTime()
{
    return std::lround(plan().toTime);
}

int NetSignalPlan::phaseDifference()
{
    return int(std::lround(plan().offset));
}

QList<ISignalPhase *> NetSignalPlan::phases()
{
    QList<ISignalPhase *> phases;
    for (const RoadSignalPlan::Phase &phase : plan().phases)
        phases.append(mInterfaces.control().signalPhase(phase.id));
    return phases;
}

bool NetSignalPlan::movePhase(long phaseId, int targetIndex)
{
    // A copy held for the whole search, so that `at` and end() belong to the same list. Both
    // indexes count from 0: moving 0 to 2 turns A, B, C into B, C, A, which also renumbers the
    // phases.
    const QVector<RoadSignalPlan::Phase> phases = plan().phases;
    const auto at = std::find_if(phases.begin(), phases.end(), [phaseId](const auto &p) { return p.id == phaseId; });
    if (at == phases.end() || targetIndex < 0 || targetIndex >= phases.size())
        return false;
    const int from = int(at - phases.begin());
    return change([from, targetIndex](RoadSignalPlan &p) { p.phases.move(from, targetIndex); });
}

void NetSignalPlan::setName(QString name)
{
    change([&name](RoadSignalPlan &p) { p.name = name; });
}

void NetSignalPlan::setCycleTime(int period)
{
    if (period > 0)
        change([period](RoadSignalPlan &p) { p.cycle = period; });
}

void NetSignalPlan::setFromTime(long time)
{
    // Each end is judged against the other one as stored. To shift a plan from 0–100 to 200–300,
    // set the end first: 200–100 would be refused, 0–300 is not.
    change([time](RoadSignalPlan &p) { p.fromTime = qreal(time); });
}

void NetSignalPlan::setToTime(long time)
{
    change([time](RoadSignalPlan &p) { p.toTime = qreal(time); });
}

void NetSignalPlan::setPhaseDifference(long time)
{
    change([time](RoadSignalPlan &p) { p.offset = qreal(time); });
}

} // namespace TROVA_NET
