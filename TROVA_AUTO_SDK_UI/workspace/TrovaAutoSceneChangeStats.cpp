/*
 * Compares a reference and a current state of a scene and gives one labelled row for each kind of
 * element or settings area. For fragment scenes each side is reduced to maps from id to the
 * compared fields, and the two maps are counted against each other as added, removed and changed.
 * For continuous scenes each area is reduced to a signature, and the row says only whether the two
 * signatures differ. Nothing is stored between calls, and the rows keep their order and are
 * present even when nothing changed.
 */
#include "TrovaAutoSceneChangeStats.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QMap>
#include <QStringList>

#include <functional>

namespace SceneDraft = TrovaAutoHostProtocol::SceneDraft;
namespace RouteItem = TrovaAutoHostProtocol::RouteItem;

using TrovaAutoProtocolKeys::key;

namespace {

// Objects by their id, each as the fields that count.
using Items = QMap<qint64, QVariantMap>;
using Filter = std::function<bool(const QVariantMap &)>;

// The fields of the row; one the row lacks is an empty value.
QVariantMap fieldsOf(const QVariantMap &row, const QStringList &fields)
{
    // Each asked field gets a key, so two picked maps differ only through their values, and a
    // change in a field outside the list does not count.
    QVariantMap picked;
    for (const QString &field : fields)
        picked.insert(field, row.value(field));
    return picked;
}

// The rows whose id is positive and that pass the filter; of two with one
// id the later counts.
Items items(const QVariantList &rows, const QString &idKey, const QStringList &fields, const Filter &filter = {})
{
    Items result;
    for (const QVariant &value : rows) {
        const QVariantMap row = value.toMap();
        // A missing or unreadable id converts to 0, and the row is left out below, because it
        // could not be matched with the other side. Rows with the ids 0, 4 and 4 give one item,
        // the second 4.
        const qint64 id = row.value(idKey).toLongLong();
        if (id > 0 && (!filter || filter(row)))
            result.insert(id, fieldsOf(row, fields));
    }
    return result;
}

// Matches items by id alone. With the reference ids 1, 2, 3 and the current ids 2, 3, 4, where
// item 3 has a new name, the result is one added, one removed and one changed. An object that gets
// a new id therefore counts as both added and removed.
QVariantMap countItemChanges(const Items &reference, const Items &current)
{
    int added = 0;
    int changed = 0;
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        const auto before = reference.constFind(it.key());
        if (before == reference.cend())
            ++added;
        else if (before.value() != it.value())
            ++changed;
    }
    int removed = 0;
    // The loop above visits only the current ids, so those left in the reference alone need a pass
    // of their own.
    for (auto it = reference.cbegin(); it != reference.cend(); ++it)
        removed += current.contains(it.key()) ? 0 : 1;
    return {{QStringLiteral("added"), added}, {QStringLiteral("removed"), removed}, {QStringLiteral("changed"), changed}};
}

// A controller with its plans, each with its phases: a change anywhere in
// them is a change of the controller.
Items signalItems(const QVariantMap &summary)
{
    // Plans and phases arrive as flat lists that point to their parents by controllerId and
    // planId; they are nested here so that one comparison per controller covers them.
    const QVariantList plans = summary.value(QStringLiteral("plans")).toList();
    const QVariantList phases = summary.value(QStringLiteral("phases")).toList();
    Items result;
    for (const QVariant &value : summary.value(QStringLiteral("controllers")).toList()) {
        const QVariantMap controller = value.toMap();
        const qint64 id = controller.value(QStringLiteral("id")).toLongLong();
        if (id <= 0)
            continue;
        // The lists keep the order of the summary and are compared in order, so the same plans in
        // another order make the controller changed.
        QVariantList ownPlans;
        for (const QVariant &planValue : plans) {
            const QVariantMap plan = planValue.toMap();
            if (plan.value(QStringLiteral("controllerId")).toLongLong() != id)
                continue;
            QVariantList ownPhases;
            for (const QVariant &phase : phases) {
                if (phase.toMap().value(QStringLiteral("planId")).toLongLong()
                    == plan.value(QStringLiteral("id")).toLongLong())
                    ownPhases << fieldsOf(phase.toMap(), {QStringLiteral("id"), QStringLiteral("name"),
                                                          QStringLiteral("phaseIndex"), QStringLiteral("signalLampIdList"),
                                                          QStringLiteral("colorIntervals")});
            }
            // The plan's own id is among the fields, so a plan replaced by an equal one with
            // another id is a change as well.
            QVariantMap item = fieldsOf(plan, {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("trafficName"),
                                               QStringLiteral("cycleTime"), QStringLiteral("phaseDifference"),
                                               QStringLiteral("fromTime"), QStringLiteral("toTime")});
            item.insert(QStringLiteral("phases"), ownPhases);
            ownPlans << item;
        }
        result.insert(id, {{QStringLiteral("name"), controller.value(QStringLiteral("name"))},
                           {QStringLiteral("plans"), ownPlans}});
    }
    return result;
}

QVariantMap labelled(QVariantMap row, const QString &label)
{
    row.insert(QStringLiteral("label"), label);
    return row;
}

// The signatures of a continuous scene's three settings areas.
QVariant policySignature(const QVariantMap &scene)
{
    // Missing settings read as their defaults and the values are converted first, so a scene
    // without these fields equals one that states no infinite loop, a loop count of 1 and
    // "ordered".
    return QVariantList{scene.value(QStringLiteral("infiniteLoop"), false).toBool(),
                        scene.value(QStringLiteral("loopCount"), 1).toInt(),
                        scene.value(QStringLiteral("sequencePolicy"), QStringLiteral("ordered")).toString()};
}

QVariant segmentSignature(const QVariantMap &scene)
{
    // Order is part of the signature: the segments 1, 2 and 2, 1 differ, and so does a segment
    // whose fragment has a new revision.
    QVariantList signature;
    for (const QVariant &value : scene.value(QStringLiteral("segments")).toList()) {
        const QVariantMap segment = value.toMap();
        // The explicit QVariant keeps the pair as one nested entry; appending the bare list would
        // add its two numbers one by one.
        signature << QVariant(QVariantList{segment.value(QStringLiteral("fragmentSceneId")).toLongLong(),
                                           segment.value(QStringLiteral("fragmentRevision")).toLongLong()});
    }
    return signature;
}

QVariant egoRouteSignature(const QVariantMap &scene)
{
    // Keyed by fragment and not by position, so reordering segments of different fragments leaves
    // this area unmodified.
    QVariantMap signature;
    for (const QVariant &value : scene.value(QStringLiteral("segments")).toList()) {
        const QVariantMap segment = value.toMap();
        const qint64 routingId = segment.value(QStringLiteral("executiveRoutingId")).toLongLong();
        // A segment without a chosen route is left out, so a missing id and an id of 0 are the
        // same.
        if (routingId > 0)
            signature.insert(QString::number(segment.value(QStringLiteral("fragmentSceneId")).toLongLong()), routingId);
    }
    return signature;
}

} // namespace

namespace TrovaAutoSceneChangeStats {

// sceneId matters only for the obstacle row. Both sides go through the same table entry, so filter
// and fields are the same for each.
QVariantList fragmentRows(const FragmentState &reference, const FragmentState &current, qint64 sceneId)
{
    const QStringList vehicleFields{key(RouteItem::Name),
                                    key(RouteItem::ParticipantKind),
                                    QStringLiteral("dispatchMode"),
                                    QStringLiteral("dispatchTimes"),
                                    QStringLiteral("dispatchIntervals"),
                                    key(RouteItem::Waypoints)};
    // Motor and non-motor participants share one list and are split by this filter. A participant
    // that turns from motor to nonmotor counts as removed in one row and added in the other.
    const auto ofKind = [](const char *kind) {
        return [kind](const QVariantMap &row) { return row.value(key(RouteItem::ParticipantKind)) == key(kind); };
    };
    // An obstacle without a scope belongs to the network and is not counted. With a sceneId of 0
    // or less nothing matches, and the obstacle row shows zeros.
    const auto ownObstacle = [sceneId](const QVariantMap &row) {
        return sceneId > 0 && row.value(key(RouteItem::Scope), QStringLiteral("network")) == QStringLiteral("scene")
               && row.value(key(RouteItem::FragmentSceneId)).toLongLong() == sceneId;
    };
    // A participant counts here only while its scriptType is above 0, so switching the script off
    // removes a trigger although the participant stays.
    const auto trigger = [](const QVariantMap &row) { return row.value(QStringLiteral("scriptType")).toInt() > 0; };

    // Each row: how to take the items out of one side.
    const QVector<QPair<QString, std::function<Items(const FragmentState &)>>> kinds{
        {QStringLiteral("主车"),
         [](const FragmentState &state) {
             return items(state.draft.value(key(SceneDraft::Egos)).toList(), key(RouteItem::RoutingId),
                          {key(RouteItem::Name), QStringLiteral("externalEgoId"), key(RouteItem::VehicleTypeCode),
                           key(RouteItem::Waypoints)});
         }},
        {QStringLiteral("背景机动车"),
         [&](const FragmentState &state) {
             // The lambdas that capture by reference rely on the helpers above, which holds
             // because the table is used up before the function returns.
             return items(state.draft.value(key(SceneDraft::Participants)).toList(), key(RouteItem::RoutingId),
                          vehicleFields, ofKind("motor"));
         }},
        {QStringLiteral("背景非机动车"),
         [&](const FragmentState &state) {
             return items(state.draft.value(key(SceneDraft::Participants)).toList(), key(RouteItem::RoutingId),
                          vehicleFields, ofKind("nonmotor"));
         }},
        {QStringLiteral("背景行人"),
         [](const FragmentState &state) {
             return items(state.draft.value(key(SceneDraft::Pedestrians)).toList(), key(RouteItem::PathId),
                          {key(RouteItem::Name), QStringLiteral("durationSec"), QStringLiteral("pedestrianCount"),
                           QStringLiteral("compositionCode"), key(RouteItem::Points)});
         }},
        {QStringLiteral("信号灯"), [](const FragmentState &state) { return signalItems(state.signalPlan); }},
        {QStringLiteral("障碍物"),
         [&](const FragmentState &state) {
             // An obstacle moved from the scene to the network no longer passes the filter, so it
             // counts as removed and not as changed.
             return items(state.obstacles, key(RouteItem::RawId),
                          {key(RouteItem::Name), QStringLiteral("obstacleType"), QStringLiteral("isStatic"),
                           QStringLiteral("targetObjectId"), QStringLiteral("startTime"), QStringLiteral("endTime"),
                           key(RouteItem::Points), key(RouteItem::Scope), key(RouteItem::FragmentSceneId)},
                          ownObstacle);
         }},
        {QStringLiteral("触发器"),
         [&](const FragmentState &state) {
             // Triggers are fields of the participants, so they carry the participant's routing
             // id, and a change to its waypoints does not touch this row.
             return items(state.draft.value(key(SceneDraft::Participants)).toList(), key(RouteItem::RoutingId),
                          {QStringLiteral("triggerName"), QStringLiteral("scriptType"),
                           QStringLiteral("desiredParamValue"), QStringLiteral("protectThirdParties"),
                           QStringLiteral("triggerType"), QStringLiteral("detailTriggerType"),
                           QStringLiteral("triggerValue")},
                          trigger);
         }},
    };
    QVariantList rows;
    for (const auto &[label, take] : kinds)
        rows << labelled(countItemChanges(take(reference), take(current)), label);
    return rows;
}

// An empty map on one side reads as the default policy with no segments and no routes, so it can
// be compared like a scene.
QVariantList continuousRows(const QVariantMap &reference, const QVariantMap &current)
{
    const QVector<QPair<QString, QVariant (*)(const QVariantMap &)>> areas{
        {QStringLiteral("运行策略"), policySignature},
        {QStringLiteral("场景选择与排序"), segmentSignature},
        {QStringLiteral("主车路径选择"), egoRouteSignature},
    };
    QVariantList rows;
    for (const auto &[label, signature] : areas)
        rows << labelled({{QStringLiteral("modified"), signature(reference) != signature(current)}}, label);
    return rows;
}

} // namespace TrovaAutoSceneChangeStats
