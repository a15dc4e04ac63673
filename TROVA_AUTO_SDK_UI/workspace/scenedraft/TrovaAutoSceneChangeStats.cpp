/*
 * Counts what differs between two states of a scene and returns the result as labelled maps. For a
 * fragment scene, each side is reduced to one id-keyed set of records per object kind, and the two
 * sets are compared by id and by a list of fields. For a continuous scene, three small signatures
 * are built per side and tested for equality. The functions depend on their arguments alone and
 * keep nothing between calls, so a caller that wants to avoid recounting has to hold on to the
 * rows itself.
 */
#include "TrovaAutoSceneChangeStats.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QHash>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace SceneDraft = TrovaAutoHostProtocol::SceneDraft;
namespace RouteItem = TrovaAutoHostProtocol::RouteItem;
namespace RouteWord = TrovaAutoHostProtocol::RouteWord;
namespace ObstacleItem = TrovaAutoHostProtocol::ObstacleItem;
namespace SceneLibraryItem = TrovaAutoHostProtocol::SceneLibraryItem;

using TrovaAutoProtocolKeys::key;

namespace {

// Objects by their id, and the fields that count. The rows are the
// records as they came: an import brings hundreds of thousands, and no copy
// of their fields is made to compare them.
struct Items
{
    // Storing a row shares the map's storage, which also keeps the quick test in sameFields()
    // possible.
    QHash<qint64, QVariantMap> rows;
    QStringList fields;
};
using Filter = std::function<bool(const QVariantMap &)>;

// The fields of the row; one the row lacks is an empty value.
QVariantMap fieldsOf(const QVariantMap &row, const QStringList &fields)
{
    // A lacking field is still inserted, as an invalid value, so two picked maps have the same
    // keys and can be compared whole.
    QVariantMap picked;
    for (const QString &field : fields)
        picked.insert(field, row.value(field));
    return picked;
}

// The rows whose id is positive and that pass the filter; of two with one
// id the later counts.
Items items(const QVariantList &rows, const QString &idKey, const QStringList &fields, const Filter &filter = {})
{
    Items result{{}, fields};
    // Sized for the case that every row passes; dropped rows only leave spare room.
    result.rows.reserve(rows.size());
    for (const QVariant &value : rows) {
        const QVariantMap row = value.toMap();
        const qint64 id = row.value(idKey).toLongLong();
        // A missing or unreadable id converts to 0 and is dropped here, and an empty filter lets
        // every row through. Rows with ids 5, 0, 5 leave one entry, the last.
        if (id > 0 && (!filter || filter(row)))
            result.rows.insert(id, row);
    }
    return result;
}

// A field a row lacks is an empty value.
bool sameFields(const QVariantMap &a, const QVariantMap &b, const QStringList &fields)
{
    // Maps that share storage are equal without reading a field, which is the cheap path for rows
    // neither side has touched. Equal maps built separately fall through to the comparison below.
    if (a.isSharedWith(b))
        return true;
    // Stops at the first difference. A value outside the list can differ without the object
    // counting as changed.
    return std::all_of(fields.cbegin(), fields.cend(),
                       [&](const QString &field) { return a.value(field) == b.value(field); });
}

// Matches objects by id alone. With ids 1, 2, 3 before and 2, 3, 4 now, where 3 has a new name,
// the result is one added (4), one removed (1) and one changed (3). An object that comes back
// under another id counts as one removed and one added.
QVariantMap countItemChanges(const Items &reference, const Items &current)
{
    int added = 0;
    int changed = 0;
    for (auto it = current.rows.cbegin(); it != current.rows.cend(); ++it) {
        const auto before = reference.rows.constFind(it.key());
        if (before == reference.rows.cend())
            ++added;
        else if (!sameFields(before.value(), it.value(), current.fields))
            ++changed;
    }
    int removed = 0;
    // The first pass sees just the ids of the current side, so those that vanished need a pass
    // over the reference.
    for (auto it = reference.rows.cbegin(); it != reference.rows.cend(); ++it)
        removed += current.rows.contains(it.key()) ? 0 : 1;
    return {{QStringLiteral("added"), added}, {QStringLiteral("removed"), removed}, {QStringLiteral("changed"), changed}};
}

// A controller with its plans, each with its phases: a change anywhere in
// them is a change of the controller.
Items signalItems(const QVariantMap &summary)
{
    const QVariantList plans = summary.value(QStringLiteral("plans")).toList();
    const QVariantList phases = summary.value(QStringLiteral("phases")).toList();
    // Only these two fields are compared; "plans" holds the whole nested tree, so comparing it by
    // value reaches down to the phases.
    Items result{{}, {QStringLiteral("name"), QStringLiteral("plans")}};
    for (const QVariant &value : summary.value(QStringLiteral("controllers")).toList()) {
        const QVariantMap controller = value.toMap();
        const qint64 id = controller.value(QStringLiteral("id")).toLongLong();
        if (id <= 0)
            continue;
        // Plans and their phases keep the order of the summary, and lists compare in order, so a
        // different order also counts as a change of the controller.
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
            // Picking fields keeps any other value of the plan out of the comparison.
            QVariantMap item = fieldsOf(plan, {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("trafficName"),
                                               QStringLiteral("cycleTime"), QStringLiteral("phaseDifference"),
                                               QStringLiteral("fromTime"), QStringLiteral("toTime")});
            item.insert(QStringLiteral("phases"), ownPhases);
            ownPlans << item;
        }
        result.rows.insert(id, {{QStringLiteral("name"), controller.value(QStringLiteral("name"))},
                                {QStringLiteral("plans"), ownPlans}});
    }
    return result;
}

// Takes the row by value, so the caller's map is left as it was.
QVariantMap labelled(QVariantMap row, const QString &label)
{
    row.insert(QStringLiteral("label"), label);
    return row;
}

// The signatures of a continuous scene's three settings areas.
QVariant policySignature(const QVariantMap &scene)
{
    // The defaults and conversions make a scene that lacks these keys equal to one that states no
    // endless loop, a count of 1 and "ordered".
    return QVariantList{scene.value(key(SceneLibraryItem::InfiniteLoop), false).toBool(),
                        scene.value(key(SceneLibraryItem::LoopCount), 1).toInt(),
                        scene.value(key(SceneLibraryItem::SequencePolicy), QStringLiteral("ordered")).toString()};
}

QVariant segmentSignature(const QVariantMap &scene)
{
    // Position matters: the segments (7, 1), (9, 2) and (9, 2), (7, 1) give different signatures,
    // and so does a new revision of the same fragment.
    QVariantList signature;
    for (const QVariant &value : scene.value(key(SceneLibraryItem::Segments)).toList()) {
        const QVariantMap segment = value.toMap();
        // The pair is wrapped in a QVariant so that it is appended as one element; a bare list
        // would have its values joined to the signature.
        signature << QVariant(QVariantList{segment.value(key(SceneLibraryItem::FragmentSceneId)).toLongLong(),
                                           segment.value(key(SceneLibraryItem::FragmentRevision)).toLongLong()});
    }
    return signature;
}

QVariant egoRouteSignature(const QVariantMap &scene)
{
    // Keyed by fragment, so reordering segments alone does not alter it as long as each fragment
    // appears once. For a fragment used several times the last positive route stays.
    QVariantMap signature;
    for (const QVariant &value : scene.value(key(SceneLibraryItem::Segments)).toList()) {
        const QVariantMap segment = value.toMap();
        const qint64 routingId = segment.value(key(SceneLibraryItem::ExecutiveRoutingId)).toLongLong();
        if (routingId > 0)
            signature.insert(QString::number(segment.value(key(SceneLibraryItem::FragmentSceneId)).toLongLong()),
                             routingId);
    }
    return signature;
}

} // namespace

namespace TrovaAutoSceneChangeStats {

// The participants are read for three rows: motor, nonmotor and trigger. One participant can
// therefore count in a vehicle row and in the trigger row, and one whose kind switches counts as
// removed in one vehicle row and added in the other.
QVariantList fragmentRows(const FragmentState &reference, const FragmentState &current, qint64 sceneId)
{
    const QStringList vehicleFields{
        key(RouteItem::Name),          key(RouteItem::ParticipantKind),   key(RouteItem::DispatchMode),
        key(RouteItem::DispatchTimes), key(RouteItem::DispatchIntervals), key(RouteItem::Waypoints)};
    const auto ofKind = [](const char *kind) {
        // Captures the pointer by value because the outer parameter is gone when the filter runs.
        return [kind](const QVariantMap &row) { return row.value(key(RouteItem::ParticipantKind)) == key(kind); };
    };
    const auto ownObstacle = [sceneId](const QVariantMap &row) {
        // A row without a scope is read as "network". The test for a positive scene id keeps rows
        // without a fragment id, which read as 0, from matching scene 0.
        return sceneId > 0 && row.value(key(RouteItem::Scope), QStringLiteral("network")) == key(RouteWord::Scene)
               && row.value(key(RouteItem::FragmentSceneId)).toLongLong() == sceneId;
    };
    // A script type going from 0 to 2 makes the trigger count as added, and back to 0 as removed,
    // not as changed.
    const auto trigger = [](const QVariantMap &row) { return row.value(key(RouteItem::ScriptType)).toInt() > 0; };

    // Each row: how to take the items out of one side.
    const QVector<QPair<QString, std::function<Items(const FragmentState &)>>> kinds{
        {QStringLiteral("主车"),
         [](const FragmentState &state) {
             return items(state.draft.value(key(SceneDraft::Egos)).toList(), key(RouteItem::RoutingId),
                          {key(RouteItem::Name), key(RouteItem::ExternalEgoId), key(RouteItem::VehicleTypeCode),
                           key(RouteItem::Waypoints)});
         }},
        {QStringLiteral("背景机动车"),
         [&](const FragmentState &state) {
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
                          {key(RouteItem::Name), key(RouteItem::DurationSec), key(RouteItem::PedestrianCount),
                           key(RouteItem::CompositionCode), key(RouteItem::Points)});
         }},
        {QStringLiteral("信号灯"), [](const FragmentState &state) { return signalItems(state.signalPlan); }},
        {QStringLiteral("障碍物"),
         [&](const FragmentState &state) {
             // An obstacle that leaves this scene's scope fails the filter on the current side and
             // counts as removed.
             return items(state.obstacles, key(RouteItem::RawId),
                          {key(RouteItem::Name), key(ObstacleItem::ObstacleType), key(ObstacleItem::IsStatic),
                           key(ObstacleItem::TargetObjectId), key(ObstacleItem::StartTime), key(ObstacleItem::EndTime),
                           key(RouteItem::Points), key(RouteItem::Scope), key(RouteItem::FragmentSceneId)},
                          ownObstacle);
         }},
        {QStringLiteral("触发器"),
         [&](const FragmentState &state) {
             return items(state.draft.value(key(SceneDraft::Participants)).toList(), key(RouteItem::RoutingId),
                          {key(RouteItem::TriggerName), key(RouteItem::ScriptType), key(RouteItem::DesiredParamValue),
                           key(RouteItem::ProtectThirdParties), key(RouteItem::TriggerType),
                           key(RouteItem::DetailTriggerType), key(RouteItem::TriggerValue)},
                          trigger);
         }},
    };
    QVariantList rows;
    // The same function takes both sides, so they share one field list and filter. The order of
    // the table is the order of the rows.
    for (const auto &[label, take] : kinds)
        rows << labelled(countItemChanges(take(reference), take(current)), label);
    return rows;
}

QVariantList continuousRows(const QVariantMap &reference, const QVariantMap &current)
{
    const QVector<QPair<QString, QVariant (*)(const QVariantMap &)>> areas{
        {QStringLiteral("运行策略"), policySignature},
        {QStringLiteral("场景选择与排序"), segmentSignature},
        {QStringLiteral("主车路径选择"), egoRouteSignature},
    };
    QVariantList rows;
    // Two empty scenes give equal signatures, hence three rows with "modified" false.
    for (const auto &[label, signature] : areas)
        rows << labelled({{QStringLiteral("modified"), signature(reference) != signature(current)}}, label);
    return rows;
}

} // namespace TrovaAutoSceneChangeStats
