/*
 * Keeps and edits the signal control of one scene: controllers, the plans each one runs, the
 * phases of each plan with their colour intervals, and the lamps each phase drives. Requests
 * arrive as payload maps; an editing method reads and checks the fields it needs, finds its target
 * in mControl, and returns an empty string on success or the message to show. A refused request
 * leaves mControl as it was, because checks come before the first write or work on a copy. Plans
 * and phases refer to each other by nesting, plans to controllers by id, and a lamp's binding
 * exists only as its id in a phase's list. The static functions work without an instance, turning
 * a network's plans into scene control or a control into payload data.
 */
#include "HostSceneSignals.h"

#include "RoadSceneSignalControlJson.h"
#include "RoadSignalLamp.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace TrovaAutoHostProtocol;
using namespace TROVA_NET;
using TrovaAutoProtocolKeys::key;
using TrovaAutoProtocolKeys::put;

namespace {

// Reads a whole number of at least 1, or at least 0 with `zeroAllowed`, which the binding requests
// use for "unbind". A missing field fails too, since an invalid QVariant does not convert to a
// number. On failure `*id` keeps its value.
bool readId(const QVariantMap &payload, const char *name, qint64 *id, bool zeroAllowed = false)
{
    bool isNumber = false;
    const double number = payload.value(key(name)).toDouble(&isNumber);
    // The comparison with floor refuses fractions such as 2.5, and NaN, which is unequal even to
    // itself.
    if (!isNumber || number != std::floor(number) || number < (zeroAllowed ? 0 : 1))
        return false;
    *id = qint64(number);
    return true;
}

// A number of seconds from 0 to the maximum; a missing one is `fallback`.
bool readSeconds(const QVariantMap &payload, const char *name, qreal *seconds, qreal fallback, qreal maximum)
{
    const QVariant value = payload.value(key(name));
    // The fallback is taken as given, without the range check below. Callers rely on this:
    // savePlan passes the current value to keep it, and savePhase passes -1 so that it can tell a
    // missing duration from a given one.
    if (!value.isValid()) {
        *seconds = fallback;
        return true;
    }
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(number) || number < 0 || number > maximum)
        return false;
    *seconds = number;
    return true;
}

QString missing(const char *what)
{
    return QStringLiteral("信控命令缺少有效的“%1”。").arg(QLatin1String(what));
}

// Wraps each id in a QVariant, since a QVector of qint64 is not itself the list type the payload
// maps carry.
QVariantList idList(const QVector<qint64> &ids)
{
    QVariantList list;
    for (qint64 id : ids)
        list << id;
    return list;
}

// A new plan's single phase: green for the cycle less three seconds of
// amber.
QVector<RoadSceneColourInterval> greenThenAmber(qreal cycle)
{
    // Amber never takes more than half the cycle, so green cannot become negative: a cycle of 60
    // gives 57 and 3, a cycle of 4 gives 2 and 2.
    const qreal amber = std::min<qreal>(3, cycle / 2);
    return {{QStringLiteral("green"), cycle - amber}, {QStringLiteral("amber"), amber}};
}

} // namespace

HostSceneSignals::HostSceneSignals(RoadSceneSignalControl &control, const RoadNet &net)
    : mControl(control)
    , mNet(net)
{
}

// Flattens the nested control into separate lists of controllers, plans, phases and lamps linked
// by ids, and adds their counts. The lamps come from the network rather than the control, so lamps
// that no phase drives are listed as well.
QVariantMap HostSceneSignals::summary(const RoadSceneSignalControl &control, const RoadNet &net)
{
    QVariantList controllers;
    for (const RoadSceneSignalController &c : control.controllers) {
        QVariantMap item;
        put(item, SignalControl::Id, c.id);
        put(item, SignalControl::Name, c.name);
        controllers << item;
    }
    QVariantList plans;
    QVariantList phases;
    // Lamp id to controller id and phase id. It is filled while walking the phases and read
    // afterwards for the lamps, so the lamp loop has to come last.
    QHash<qint64, QPair<qint64, qint64>> bindings;
    int colourCount = 0;
    for (const RoadSceneSignalPlan &p : control.plans) {
        QVariantMap item;
        put(item, SignalControl::Id, p.id);
        put(item, SignalControl::ControllerId, p.controllerId);
        put(item, SignalControl::Name, p.name);
        put(item, SignalControl::TrafficName, p.name);
        put(item, SignalControl::CycleTime, p.cycle);
        put(item, SignalControl::PhaseDifference, p.offset);
        put(item, SignalControl::FromTime, p.fromTime);
        put(item, SignalControl::ToTime, p.toTime);
        plans << item;
        for (int i = 0; i < p.phases.size(); ++i) {
            const RoadSceneSignalPhase &phase = p.phases[i];
            QVariantList colours;
            for (const RoadSceneColourInterval &colour : phase.colours) {
                QVariantMap interval;
                put(interval, SignalControl::Color, colour.colour);
                put(interval, SignalControl::Interval, colour.duration);
                colours << interval;
            }
            colourCount += colours.size();
            QVariantMap phaseItem;
            put(phaseItem, SignalControl::Id, phase.id);
            put(phaseItem, SignalControl::PlanId, p.id);
            put(phaseItem, SignalControl::Name, phase.name);
            // Counts from 1 here, whereas movePhase takes a target position counted from 0.
            put(phaseItem, SignalControl::PhaseIndex, i + 1);
            put(phaseItem, SignalControl::SignalLampIdList, idList(phase.lampIds));
            put(phaseItem, SignalControl::ColorIntervals, colours);
            phases << phaseItem;
            for (qint64 lampId : phase.lampIds) {
                // If several phases name the same lamp, the first in plan and phase order is the
                // one reported.
                if (!bindings.contains(lampId))
                    bindings.insert(lampId, {p.controllerId, phase.id});
            }
        }
    }
    QVariantList lamps;
    for (const RoadSignalLamp *lamp : net.signalLamps()) {
        QVariantMap item;
        put(item, SignalControl::Id, lamp->id());
        put(item, SignalControl::Name, lamp->name());
        // A lamp without a binding yields a default pair, so controller and phase are both 0, the
        // same pair of values bindPhase takes to unbind.
        put(item, SignalControl::ControllerId, bindings.value(lamp->id()).first);
        put(item, SignalControl::PhaseId, bindings.value(lamp->id()).second);
        put(item, SignalControl::SceneX, lamp->position().x());
        put(item, SignalControl::SceneY, lamp->position().y());
        lamps << item;
    }
    QVariantMap data;
    put(data, SignalPlan::Controllers, controllers);
    put(data, SignalPlan::Plans, plans);
    put(data, SignalPlan::Phases, phases);
    put(data, SignalPlan::Lamps, lamps);
    put(data, SignalPlan::ControllerCount, controllers.size());
    put(data, SignalPlan::PlanCount, plans.size());
    put(data, SignalPlan::PhaseCount, phases.size());
    put(data, SignalPlan::ColorIntervalCount, colourCount);
    put(data, SignalPlan::LampCount, lamps.size());
    return data;
}

RoadSceneSignalControl HostSceneSignals::fromNetwork(const RoadNet &net)
{
    // The network's plans keep their ids and their phases' ids, so that the
    // scene's own lamps keep following the phases they named; each network
    // controller (or plan without one) becomes a controller of the scene.
    RoadSceneSignalControl control;
    // Network controller id to the scene controller made for it, so that plans sharing a network
    // controller also share one in the scene. With plans 10 and 11 both under network controller
    // 4, plan 10 creates scene controller 1 and plan 11 finds it here.
    QHash<qint64, qint64> controllerOf;
    for (const RoadSignalPlan &network : net.signalPlans()) {
        qint64 controllerId = controllerOf.value(network.controllerId);
        // Scene controllers are numbered from 1, so 0 can stand for "none made yet".
        if (controllerId == 0) {
            controllerId = control.controllers.size() + 1;
            const RoadSignalController *source = net.signalController(network.controllerId);
            // The source id stored is that of the first network plan that led to this controller.
            // Being above 0, it later marks the controller as inherited; one made by
            // createController has 0.
            control.controllers << RoadSceneSignalController{controllerId, source ? source->name : network.name,
                                                             network.id};
            // An id the network has no controller for is not remembered, so each plan with such an
            // id gets a scene controller of its own, named after the plan.
            if (source)
                controllerOf.insert(network.controllerId, controllerId);
        }
        RoadSceneSignalPlan plan;
        plan.id = network.id;
        plan.controllerId = controllerId;
        plan.name = network.name;
        plan.offset = network.offset;
        plan.cycle = network.cycle;
        plan.fromTime = network.fromTime;
        plan.toTime = network.toTime;
        for (const RoadSignalPlan::Phase &source : network.phases) {
            RoadSceneSignalPhase phase;
            phase.id = source.id;
            phase.name = source.name;
            for (const RoadSignalPlan::Interval &interval : source.colours)
                phase.colours << RoadSceneColourInterval{lampColourName(interval.colour), interval.duration};
            phase.lampIds = source.lampIds;
            plan.phases << phase;
        }
        control.plans << plan;
    }
    return control;
}

// Tells whether a phase id is in force for a scene. The scene's control replaces the network's
// plans as a whole: once it is not empty, a phase that exists only in the network no longer
// counts.
bool HostSceneSignals::runsPhase(const RoadSceneSignalControl &control, const RoadNet &net, qint64 phaseId)
{
    if (phaseId < 1)
        return false;
    if (control.isEmpty())
        return net.signalPlanOfPhase(phaseId) != nullptr;
    for (const RoadSceneSignalPlan &plan : control.plans) {
        for (const RoadSceneSignalPhase &phase : plan.phases) {
            if (phase.id == phaseId)
                return true;
        }
    }
    return false;
}

// Lists where the inherited controllers came from. The value put under SourceControllerId is the
// stored source plan id; controllers made in the scene have none and are left out.
QVariantList HostSceneSignals::sourceMappings(const RoadSceneSignalControl &control)
{
    QVariantList mappings;
    for (const RoadSceneSignalController &c : control.controllers) {
        if (c.sourcePlanId <= 0)
            continue;
        QVariantMap mapping;
        put(mapping, SignalControl::ControllerId, c.id);
        put(mapping, SignalControl::SourceControllerId, c.sourcePlanId);
        mappings << mapping;
    }
    return mappings;
}

// The pointer leads into mControl.plans and holds only until that list is changed or replaced, so
// callers that erase copy the id first.
RoadSceneSignalPlan *HostSceneSignals::plan(qint64 id)
{
    for (RoadSceneSignalPlan &p : mControl.plans) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

// Searches every plan, which works because phase ids are unique across plans and not just within
// one. `owner` may be null when the caller has no use for the plan, and it is left untouched when
// nothing is found.
RoadSceneSignalPhase *HostSceneSignals::phase(qint64 id, RoadSceneSignalPlan **owner)
{
    for (RoadSceneSignalPlan &p : mControl.plans) {
        for (RoadSceneSignalPhase &ph : p.phases) {
            if (ph.id == id) {
                if (owner)
                    *owner = &p;
                return &ph;
            }
        }
    }
    return nullptr;
}

// Joins the two ways a lookup can fail, an unreadable id and an unknown one, into a null result
// with `*error` set. Callers return that text at once.
RoadSceneSignalPlan *HostSceneSignals::planOf(const QVariantMap &payload, QString *error)
{
    qint64 id = 0;
    if (!readId(payload, SignalControl::PlanId, &id)) {
        *error = missing(SignalControl::PlanId);
        return nullptr;
    }
    RoadSceneSignalPlan *found = plan(id);
    if (!found)
        *error = QStringLiteral("场景中没有信控方案 %1。").arg(id);
    return found;
}

// The counterpart of planOf for phases; `owner` is passed on to phase() and may be null.
RoadSceneSignalPhase *HostSceneSignals::phaseOf(const QVariantMap &payload, RoadSceneSignalPlan **owner,
                                                QString *error)
{
    qint64 id = 0;
    if (!readId(payload, SignalControl::PhaseId, &id)) {
        *error = missing(SignalControl::PhaseId);
        return nullptr;
    }
    RoadSceneSignalPhase *found = phase(id, owner);
    if (!found)
        *error = QStringLiteral("场景中没有相位 %1。").arg(id);
    return found;
}

bool HostSceneSignals::hasController(qint64 id) const
{
    return std::any_of(mControl.controllers.cbegin(), mControl.controllers.cend(),
                       [id](const RoadSceneSignalController &c) { return c.id == id; });
}

// One counter for controllers, plans and phases keeps every id unique.
qint64 HostSceneSignals::nextId() const
{
    // Starting from 0 makes the first id in an empty control 1, which readId accepts. Gaps are not
    // filled: ids 1, 2 and 5 give 6. Removing whatever has the highest id makes that id available
    // again.
    qint64 highest = 0;
    for (const RoadSceneSignalController &c : mControl.controllers)
        highest = std::max(highest, c.id);
    for (const RoadSceneSignalPlan &p : mControl.plans) {
        highest = std::max(highest, p.id);
        for (const RoadSceneSignalPhase &ph : p.phases)
            highest = std::max(highest, ph.id);
    }
    return highest + 1;
}

// Returns the message for the first lamp the network does not have, or an empty string when all
// are known, as for an empty list.
QString HostSceneSignals::unknownLamp(const QVector<qint64> &lampIds) const
{
    for (qint64 id : lampIds) {
        if (!mNet.signalLamp(id))
            return QStringLiteral("路网中没有信号灯 %1。").arg(id);
    }
    return {};
}

QString HostSceneSignals::createController(QString *name)
{
    QSet<QString> names;
    for (const RoadSceneSignalController &c : mControl.controllers)
        names.insert(c.name);
    // Starting at the count plus one is only a first guess, because removals and renames leave
    // gaps. With two controllers left, numbered 2 and 3 in their names, it tries 3, finds it taken
    // and settles on 4.
    int n = mControl.controllers.size() + 1;
    while (names.contains(QStringLiteral("信号机%1").arg(n)))
        ++n;
    *name = QStringLiteral("信号机%1").arg(n);
    // Source id 0 marks the controller as the scene's own, which is what lets it survive
    // inheritNetwork.
    mControl.controllers << RoadSceneSignalController{nextId(), *name, 0};
    return {};
}

// Merges the network's plans into the scene, where resetPlan replaces everything. Without network
// plans it refuses, so the scene keeps what it has.
QString HostSceneSignals::inheritNetwork()
{
    const RoadSceneSignalControl network = fromNetwork(mNet);
    if (network.isEmpty())
        return QStringLiteral("路网没有可继承的信控方案。");
    // Inherited controllers replace those inherited before; the scene's own
    // stay, with ids after the inherited ones.
    RoadSceneSignalControl merged = network;
    // A temporary instance over the merged control finds the first id above all the inherited
    // ones. It has to run before the scene's own entries are added; from there on `next` is
    // counted up by hand.
    qint64 next = HostSceneSignals(merged, mNet).nextId();
    QHash<qint64, qint64> renumbered;
    // Iterates over copies, so mControl stays whole until the merged control is assigned at the
    // end.
    for (RoadSceneSignalController c : mControl.controllers) {
        if (c.sourcePlanId > 0)
            continue;
        // The old id must be recorded before it is overwritten, as the plans below still name it.
        // If the inherited ids end at 12, an own controller 3 with plan 4 and phase 5 becomes 13,
        // 14 and 15.
        renumbered.insert(c.id, next);
        c.id = next++;
        merged.controllers << c;
    }
    for (RoadSceneSignalPlan p : mControl.plans) {
        // Plans of controllers skipped above go with them; the network's current plans stand in
        // for them.
        if (!renumbered.contains(p.controllerId))
            continue;
        p.controllerId = renumbered.value(p.controllerId);
        p.id = next++;
        for (RoadSceneSignalPhase &ph : p.phases)
            ph.id = next++;
        merged.plans << p;
    }
    mControl = merged;
    return {};
}

QString HostSceneSignals::renameController(const QVariantMap &payload)
{
    qint64 id = 0;
    if (!readId(payload, SignalControl::ControllerId, &id))
        return missing(SignalControl::ControllerId);
    const QString name = payload.value(key(SignalControl::Name)).toString().trimmed();
    if (name.isEmpty())
        return QStringLiteral("信号机名称不能为空。");
    for (RoadSceneSignalController &c : mControl.controllers) {
        if (c.id == id) {
            c.name = name;
            return {};
        }
    }
    return QStringLiteral("场景中没有信号机 %1。").arg(id);
}

// Takes the controller's plans along, and with them their phases. Lamps bound to those phases
// become unbound without further work, since the binding is stored in the phase.
QString HostSceneSignals::removeController(const QVariantMap &payload)
{
    qint64 id = 0;
    if (!readId(payload, SignalControl::ControllerId, &id))
        return missing(SignalControl::ControllerId);
    if (!hasController(id))
        return QStringLiteral("场景中没有信号机 %1。").arg(id);
    mControl.controllers.erase(std::remove_if(mControl.controllers.begin(), mControl.controllers.end(),
                                              [id](const RoadSceneSignalController &c) { return c.id == id; }),
                               mControl.controllers.end());
    mControl.plans.erase(std::remove_if(mControl.plans.begin(), mControl.plans.end(),
                                        [id](const RoadSceneSignalPlan &p) { return p.controllerId == id; }),
                         mControl.plans.end());
    return {};
}

QString HostSceneSignals::createPlan(const QVariantMap &payload)
{
    RoadSceneSignalPlan created;
    if (!readId(payload, SignalControl::ControllerId, &created.controllerId))
        return missing(SignalControl::ControllerId);
    if (!hasController(created.controllerId))
        return QStringLiteral("场景中没有信号机 %1。").arg(created.controllerId);
    created.name = payload.value(key(SignalControl::Name)).toString().trimmed();
    // readSeconds lets 0 through, so the cycle needs its own test: a new phase's colours are cut
    // from it and must have some length. A missing cycle means 60 seconds.
    if (!readSeconds(payload, SignalControl::CycleTime, &created.cycle, 60, 86400) || !(created.cycle > 0))
        return QStringLiteral("信控方案的周期应为大于 0 的秒数。");
    // Without times in the payload the plan covers the whole day, 0 to 86400 seconds. The end must
    // lie after the start, so a period running past midnight is refused.
    if (!readSeconds(payload, SignalControl::PhaseDifference, &created.offset, 0, 86400)
        || !readSeconds(payload, SignalControl::FromTime, &created.fromTime, 0, 86400)
        || !readSeconds(payload, SignalControl::ToTime, &created.toTime, 86400, 86400)
        || created.toTime <= created.fromTime)
        return QStringLiteral("信控方案的相位差或起止时间无效。");
    created.id = nextId();
    RoadSceneSignalPhase first;
    // nextId() sees only what is in mControl, and the plan is not there yet; asking again would
    // return the plan's own id. If the highest id is 12, the plan gets 13 and its phase 14.
    first.id = created.id + 1;
    first.name = payload.value(key(SignalControl::PhaseName)).toString().trimmed();
    first.colours = greenThenAmber(created.cycle);
    created.phases << first;
    mControl.plans << created;
    return {};
}

QString HostSceneSignals::savePlan(const QVariantMap &payload)
{
    QString error;
    RoadSceneSignalPlan *saved = planOf(payload, &error);
    if (!saved)
        return error;
    // Works on a copy, so that a bad time found after a good cycle does not leave the plan half
    // changed.
    RoadSceneSignalPlan changed = *saved;
    if (payload.contains(key(SignalControl::Name)))
        changed.name = payload.value(key(SignalControl::Name)).toString().trimmed();
    // The current values serve as fallbacks, so a payload may carry just the fields to change. A
    // changed cycle does not alter the colour intervals of the plan's phases.
    if (!readSeconds(payload, SignalControl::CycleTime, &changed.cycle, changed.cycle, 86400) || !(changed.cycle > 0))
        return QStringLiteral("信控方案的周期应为大于 0 的秒数。");
    if (!readSeconds(payload, SignalControl::PhaseDifference, &changed.offset, changed.offset, 86400)
        || !readSeconds(payload, SignalControl::FromTime, &changed.fromTime, changed.fromTime, 86400)
        || !readSeconds(payload, SignalControl::ToTime, &changed.toTime, changed.toTime, 86400)
        || changed.toTime <= changed.fromTime)
        return QStringLiteral("信控方案的相位差或起止时间无效。");
    *saved = changed;
    return {};
}

QString HostSceneSignals::removePlan(const QVariantMap &payload)
{
    QString error;
    const RoadSceneSignalPlan *removed = planOf(payload, &error);
    if (!removed)
        return error;
    // Copied because `removed` points into the list that remove_if is about to shift.
    const qint64 id = removed->id;
    mControl.plans.erase(std::remove_if(mControl.plans.begin(), mControl.plans.end(),
                                        [id](const RoadSceneSignalPlan &p) { return p.id == id; }),
                         mControl.plans.end());
    return {};
}

QString HostSceneSignals::createPhase(const QVariantMap &payload)
{
    QString error;
    RoadSceneSignalPlan *owner = planOf(payload, &error);
    if (!owner)
        return error;
    RoadSceneSignalPhase created;
    created.id = nextId();
    created.name = payload.value(key(SignalControl::Name)).toString().trimmed();
    // A new phase shows red for the whole cycle and has no lamps, so it gives nobody green until
    // savePhase sets its intervals.
    created.colours = {{QStringLiteral("red"), owner->cycle}};
    owner->phases << created;
    return {};
}

QString HostSceneSignals::savePhase(const QVariantMap &payload)
{
    QString error;
    RoadSceneSignalPhase *saved = phaseOf(payload, nullptr, &error);
    if (!saved)
        return error;
    // The name, colours and lamps are checked one after another on a copy, so a bad lamp list also
    // discards the new colours.
    RoadSceneSignalPhase changed = *saved;
    if (payload.contains(key(SignalControl::Name)))
        changed.name = payload.value(key(SignalControl::Name)).toString().trimmed();
    // A list in the payload replaces the old one entirely; an empty list clears it, and a missing
    // key keeps it.
    if (payload.contains(key(SignalControl::ColorIntervals))) {
        changed.colours.clear();
        for (const QVariant &value : payload.value(key(SignalControl::ColorIntervals)).toList()) {
            const QVariantMap interval = value.toMap();
            RoadSceneColourInterval colour;
            colour.colour = interval.value(key(SignalControl::Color)).toString();
            if (!RoadSceneSignalControlJson::knownColour(colour.colour))
                return QStringLiteral("灯色“%1”不是 green、amber、red 或 off。").arg(colour.colour);
            // The fallback of -1 turns a missing duration into a refusal. A given duration of 0 is
            // accepted.
            if (!readSeconds(interval, SignalControl::Interval, &colour.duration, -1, 86400) || colour.duration < 0)
                return QStringLiteral("颜色时段的时长应为不小于 0 的秒数。");
            changed.colours << colour;
        }
    }
    if (payload.contains(key(SignalControl::SignalLampIds))) {
        changed.lampIds.clear();
        for (const QVariant &value : payload.value(key(SignalControl::SignalLampIds)).toList()) {
            bool isNumber = false;
            const qint64 lampId = value.toLongLong(&isNumber);
            // Compares with the lamps gathered so far, so a lamp named twice in one request is
            // refused instead of stored twice.
            if (!isNumber || lampId < 1 || changed.lampIds.contains(lampId))
                return QStringLiteral("相位的信号灯列表含有无效或重复的标识。");
            changed.lampIds << lampId;
        }
        const QString unknown = unknownLamp(changed.lampIds);
        if (!unknown.isEmpty())
            return unknown;
    }
    *saved = changed;
    return {};
}

QString HostSceneSignals::removePhase(const QVariantMap &payload)
{
    QString error;
    RoadSceneSignalPlan *owner = nullptr;
    const RoadSceneSignalPhase *removed = phaseOf(payload, &owner, &error);
    if (!removed)
        return error;
    // Copied first, since erasing moves the elements `removed` points to.
    const qint64 id = removed->id;
    owner->phases.erase(std::remove_if(owner->phases.begin(), owner->phases.end(),
                                       [id](const RoadSceneSignalPhase &p) { return p.id == id; }),
                        owner->phases.end());
    return {};
}

QString HostSceneSignals::movePhase(const QVariantMap &payload)
{
    QString error;
    RoadSceneSignalPlan *owner = nullptr;
    const RoadSceneSignalPhase *moved = phaseOf(payload, &owner, &error);
    if (!moved)
        return error;
    const qint64 id = moved->id;
    bool isNumber = false;
    const int target = payload.value(key(SignalControl::TargetIndex)).toInt(&isNumber);
    // The target is the position after the move and must be an existing one. With phases A, B and
    // C, moving A to 2 gives B, C, A.
    if (!isNumber || target < 0 || target >= owner->phases.size())
        return QStringLiteral("相位的目标位置应在 0 到 %1 之间。").arg(owner->phases.size() - 1);
    const auto it = std::find_if(owner->phases.begin(), owner->phases.end(),
                                 [id](const RoadSceneSignalPhase &p) { return p.id == id; });
    owner->phases.move(int(it - owner->phases.begin()), target);
    return {};
}

QString HostSceneSignals::resetPlan()
{
    // Drops the scene's own controllers and plans too. If the network has no plans, the control
    // ends up empty, and runsPhase then looks at the network.
    mControl = fromNetwork(mNet);
    return {};
}

// A lamp drives at most one phase of the scene: binding moves it there,
// controller and phase 0 unbind it.
QString HostSceneSignals::bindPhase(const QVariantMap &payload)
{
    qint64 lampId = 0;
    qint64 controllerId = 0;
    qint64 phaseId = 0;
    if (!readId(payload, SignalControl::SignalLampId, &lampId))
        return missing(SignalControl::SignalLampId);
    if (!readId(payload, SignalControl::ControllerId, &controllerId, true)
        || !readId(payload, SignalControl::PhaseId, &phaseId, true))
        return QStringLiteral("信号灯绑定需要有效的信号机和相位标识（解绑时均为 0）。");
    if (!mNet.signalLamp(lampId))
        return QStringLiteral("路网中没有信号灯 %1。").arg(lampId);
    // Naming just one of the two is ambiguous: controller 3 with phase 0 is neither a binding nor
    // an unbinding.
    if ((controllerId == 0) != (phaseId == 0))
        return QStringLiteral("信号机和相位须同时给出，或同时为 0 以解绑。");
    RoadSceneSignalPlan *owner = nullptr;
    RoadSceneSignalPhase *target = phaseId ? phase(phaseId, &owner) : nullptr;
    // `owner` is set only when a phase was found, so the test of `target` must come first.
    if (phaseId && (!target || owner->controllerId != controllerId))
        return QStringLiteral("信号机 %1 没有相位 %2。").arg(controllerId).arg(phaseId);
    // The lamp is taken out everywhere before it is added, the target included, so binding it
    // again to the same phase leaves a single entry. Only lamp lists change here; the plans and
    // phases stay in place, which keeps `target` valid.
    for (RoadSceneSignalPlan &p : mControl.plans) {
        for (RoadSceneSignalPhase &ph : p.phases)
            ph.lampIds.removeAll(lampId);
    }
    if (target) {
        target->lampIds << lampId;
        // Keeps the ids in ascending order whatever the order of binding.
        std::sort(target->lampIds.begin(), target->lampIds.end());
    }
    return {};
}

// Binds a lamp to a controller: it keeps its phase when that is one of the
// controller's already, else it goes to the first phase of the
// controller's first plan; controller 0 unbinds it.
QString HostSceneSignals::bindController(const QVariantMap &payload)
{
    qint64 lampId = 0;
    qint64 controllerId = 0;
    if (!readId(payload, SignalControl::SignalLampId, &lampId))
        return missing(SignalControl::SignalLampId);
    if (!readId(payload, SignalControl::ControllerId, &controllerId, true))
        return QStringLiteral("信号灯绑定需要有效的信号机标识（解绑时为 0）。");
    if (controllerId && !hasController(controllerId))
        return QStringLiteral("场景中没有信号机 %1。").arg(controllerId);
    const RoadSceneSignalPhase *first = nullptr;
    const RoadSceneSignalPhase *current = nullptr;
    // qAsConst keeps the loop from detaching the implicitly shared list, as only reading is
    // needed.
    for (const RoadSceneSignalPlan &p : qAsConst(mControl.plans)) {
        for (const RoadSceneSignalPhase &ph : p.phases) {
            if (controllerId == 0 || p.controllerId != controllerId)
                continue;
            // Set once and then kept, so it ends as the first phase met; a plan without phases is
            // passed over.
            first = first ? first : &ph;
            current = ph.lampIds.contains(lampId) ? &ph : current;
        }
    }
    const RoadSceneSignalPhase *target = current ? current : first;
    // A controller may exist without any phase, and a lamp has nowhere to go there, because only
    // phases store lamps.
    if (controllerId && !target)
        return QStringLiteral("信号机 %1 尚无相位，不能绑定信号灯。").arg(controllerId);
    // Leaves the change itself to bindPhase, so the removal from other phases happens in one
    // place. With controller 0 no phase was collected, and phase 0 makes it an unbinding.
    return bindPhase({{key(SignalControl::SignalLampId), lampId},
                      {key(SignalControl::ControllerId), controllerId},
                      {key(SignalControl::PhaseId), target ? target->id : 0}});
}

QString HostSceneSignals::importPlan(const QString &filePath)
{
    if (filePath.trimmed().isEmpty())
        return QStringLiteral("请选择要导入的信控方案文件。");
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取信控方案文件“%1”：%2").arg(filePath, file.errorString());
    RoadSceneSignalControl imported;
    QString reason;
    // Parsed into a separate control, so a file that cannot be read as signal control leaves the
    // scene's own untouched.
    if (!RoadSceneSignalControlJson::fromBytes(file.readAll(), &imported, &reason))
        return reason;
    // A file may come from a different network; one lamp unknown here refuses the whole import.
    for (const RoadSceneSignalPlan &p : imported.plans) {
        for (const RoadSceneSignalPhase &ph : p.phases) {
            const QString unknown = unknownLamp(ph.lampIds);
            if (!unknown.isEmpty())
                return unknown;
        }
    }
    mControl = imported;
    return {};
}

QString HostSceneSignals::exportPlan(const QString &filePath) const
{
    if (filePath.trimmed().isEmpty())
        return QStringLiteral("请选择信控方案的导出位置。");
    QSaveFile file(filePath);
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
    // leaves an existing file at this path as it was. Without the commit nothing would be
    // exported.
    if (!file.open(QIODevice::WriteOnly) || file.write(RoadSceneSignalControlJson::toBytes(mControl)) < 0
        || !file.commit())
        return QStringLiteral("无法写入信控方案文件“%1”：%2").arg(filePath, file.errorString());
    return {};
}
