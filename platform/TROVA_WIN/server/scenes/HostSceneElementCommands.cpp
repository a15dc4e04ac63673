/*
 * Turns command payloads into edits of a fragment scene, answering with a result map or a refusal
 * text. Obstacle changes and removals go through HostSceneChanges, which is given a scene id and a
 * function to run on that scene, so they can reach a stored scene as well as the open draft. The
 * other commands write straight to the open draft, and only once draftRefusal has come back empty.
 * Obstacles, lamps and bound routes take their ids from the same call, draft().nextRouteId, where
 * 0 means none is left. A trigger has no id of its own: it is a field of a route, present while
 * its scriptType is above 0.
 */
#include "HostSceneElementCommands.h"

#include "HostRoutePlanner.h"
#include "HostSceneChanges.h"
#include "HostSceneElementsRun.h"
#include "HostSceneItems.h"
#include "HostSceneSignals.h"
#include "HostValues.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <algorithm>
#include <cmath>

using namespace TrovaAutoHostProtocol;
using namespace TROVA_NET;
using TrovaAutoProtocolKeys::key;

// What a scene holds besides its routes' lines: obstacles, signal lamps,
// triggers, and the removal and binding of participants. Each command
// checks everything before it changes anything, so a refusal leaves the
// draft and the library as they were and a retry cannot make a second
// object.

namespace {

// The only trigger kind: a TTC interaction.
constexpr int TtcScriptType = 4;

// Gives 0 both for a missing id and for one HostValues::id refuses, so callers need a single test,
// or simply look up 0 and find nothing.
qint64 idOf(const QVariantMap &payload, const char *name)
{
    qint64 id = 0;
    return HostValues::id(payload.value(key(name)), &id) ? id : 0;
}

// The scene a "scene:<id>" key names; 0 for none.
qint64 sceneOfKey(const QString &sceneKey)
{
    // The text after the prefix must be a whole positive number: "scene:12" gives 12, while
    // "scene:x", "scene:-3" and a key without the prefix give 0.
    const QLatin1String prefix(SceneLibraryWord::ScenePrefix);
    bool isNumber = false;
    const qint64 id = sceneKey.startsWith(prefix) ? sceneKey.mid(prefix.size()).toLongLong(&isNumber) : 0;
    return isNumber && id > 0 ? id : 0;
}

// A finite number under `name`, or `fallback` when it is missing.
bool readReal(const QVariantMap &payload, const char *name, qreal fallback, qreal *value)
{
    const QVariant v = payload.value(key(name));
    // The fallback covers a missing entry only. One that is present has to pass finiteNumber, or
    // the read fails and the caller refuses the command.
    if (!v.isValid()) {
        *value = fallback;
        return true;
    }
    return HostValues::finiteNumber(v, value);
}

// The polygon's corners from the payload's points; empty with the reason.
QString readPolygon(const QVariantMap &payload, QVector<QPointF> *polygon)
{
    QVector<RoadSceneWaypoint> corners;
    QString reason;
    if (!HostSceneItems::readWaypoints(payload.value(key(Payload::Points)), &corners, &reason))
        return reason;
    // Counts the corners as given; neither repeated points nor crossing edges are looked for here.
    if (corners.size() < 3)
        return QStringLiteral("障碍物多边形至少需要三个顶点。");
    // The caller's polygon is touched only after the checks above, so a refusal leaves it as it
    // was.
    polygon->clear();
    for (const RoadSceneWaypoint &corner : corners)
        polygon->append(corner.position);
    return {};
}

// The pointer goes into the vector itself and lasts only until that vector is resized, reassigned
// or detached from a shared copy. Null when no route has the id, which is also what an id of 0
// from idOf normally leads to.
RoadSceneRoute *routeIn(QVector<RoadSceneRoute> &routes, qint64 id)
{
    const auto it = std::find_if(routes.begin(), routes.end(), [id](const RoadSceneRoute &r) { return r.id == id; });
    return it == routes.end() ? nullptr : &*it;
}

// The next "触发器<n>": one above the count of triggers and above every
// number such a name carries.
QString nextTriggerName(const QVector<RoadSceneRoute> &routes)
{
    int highest = 0;
    int count = 0;
    const QString prefix = QStringLiteral("触发器");
    for (const RoadSceneRoute &route : routes) {
        // Routes without a trigger are passed over, so a name left on one would not count.
        if (route.trigger.scriptType <= 0)
            continue;
        ++count;
        const QString name = route.trigger.name.trimmed();
        bool isNumber = false;
        // Spaces around the number are accepted; a name with other text after the prefix leaves
        // isNumber false and adds to the count alone.
        const int number = name.startsWith(prefix) ? name.mid(prefix.size()).trimmed().toInt(&isNumber) : 0;
        if (isNumber)
            highest = std::max(highest, number);
    }
    // Two triggers of which one is named with number 5 give max(5, 2) + 1 = 6; two with names of
    // their own give max(0, 2) + 1 = 3.
    return prefix + QString::number(std::max(highest, count) + 1);
}

} // namespace

// Keeps a reference to changes, so that object has to outlive this one.
HostSceneElementCommands::HostSceneElementCommands(HostSession &session, HostSceneChanges &changes)
    : HostCommandArea(session)
    , mChanges(changes)
{
}

// The handlers capture this, so the object must stay alive as long as the table can call them.
// Creating and updating an obstacle share one method, told apart by the flag.
void HostSceneElementCommands::addTo(HostCommandTable &table)
{
    table.add(Command::ObstacleCreate, [this](const QVariantMap &p) { return saveObstacle(p, true); });
    table.add(Command::ObstacleUpdate, [this](const QVariantMap &p) { return saveObstacle(p, false); });
    table.add(Command::ObstacleRemove, [this](const QVariantMap &p) { return removeObstacle(p); });
    table.add(Command::SignalCreate, [this](const QVariantMap &p) { return createLamp(p); });
    table.add(Command::TriggerUpdate, [this](const QVariantMap &p) { return updateTrigger(p); });
    table.add(Command::TriggerRemove, [this](const QVariantMap &p) { return removeTrigger(p); });
    table.add(Command::SceneDraftRemoveParticipant, [this](const QVariantMap &p) { return removeParticipant(p); });
    table.add(Command::SceneDraftBindRouting, [this](const QVariantMap &p) { return bindRouting(p); });
}

// The fragment scene that holds the obstacle, the draft's content first.
qint64 HostSceneElementCommands::sceneOfObstacle(qint64 obstacleId) const
{
    const auto holds = [obstacleId](const QVector<RoadSceneObstacle> &obstacles) {
        return std::any_of(obstacles.cbegin(), obstacles.cend(),
                           [obstacleId](const RoadSceneObstacle &o) { return o.id == obstacleId; });
    };
    // The draft is asked first because it may hold an obstacle the library does not have yet. A
    // continuous draft is skipped, as its content is not that of a fragment scene.
    if (draft().isOpen() && !draft().continuous() && holds(draft().obstacles()))
        return draft().sceneId();
    for (const RoadFragmentScene &scene : net().sceneLibrary().fragmentScenes()) {
        if (holds(scene.obstacles))
            return scene.id;
    }
    return 0;
}

// A new obstacle of the payload's scene, or a stored one changed (its
// polygon, name and time).
QVariantMap HostSceneElementCommands::saveObstacle(const QVariantMap &payload, bool create)
{
    const qint64 obstacleId = idOf(payload, Payload::ObstacleId);
    // Refuses both mismatches at once: a create that carries an id, and an update that carries
    // none.
    if (create != (obstacleId < 1))
        return fail(create ? QStringLiteral("新障碍物不能带障碍物标识。")
                           : QStringLiteral("障碍物修改需要指明要修改的障碍物。"));
    // An update finds its scene through the obstacle and does not read the payload's scene key, so
    // an obstacle cannot be moved to another scene this way.
    const qint64 sceneId =
        create ? sceneOfKey(payload.value(key(Payload::SceneId)).toString()) : sceneOfObstacle(obstacleId);
    if (sceneId == 0)
        return fail(create ? QStringLiteral("障碍物所属的场景不是片段式场景。")
                           : QStringLiteral("没有场景障碍物 %1。").arg(obstacleId));
    // Creation is tied to the open draft, since the new id comes from it. An update may also
    // concern a stored scene that is not open.
    if (create && (!draft().isOpen() || draft().continuous() || draft().sceneId() != sceneId))
        return fail(QStringLiteral("障碍物所属的场景不是当前场景草稿的场景。"));
    RoadSceneObstacle given;
    QString reason = readPolygon(payload, &given.polygon);
    if (!reason.isEmpty())
        return fail(reason);
    given.name = payload.value(key(Payload::Name)).toString().trimmed();
    // The route name stands in when the payload has no name or a blank one.
    if (given.name.isEmpty())
        given.name = payload.value(key(Payload::RouteName)).toString().trimmed();
    if (given.name.isEmpty())
        return fail(QStringLiteral("障碍物名称不能为空。"));
    // Missing times become 0 and 999999 on an update too, so a caller that wants to keep the
    // stored times must send them. The order of the tests matters: the comparisons run only once
    // both values have been read. Start 5 with end 5 passes, start 5 with end 4 does not.
    if (!readReal(payload, Payload::StartTime, 0, &given.startTimeSec)
        || !readReal(payload, Payload::EndTime, 999999, &given.endTimeSec) || given.startTimeSec < 0
        || given.endTimeSec < given.startTimeSec)
        return fail(QStringLiteral("障碍物的起止时间必须是不小于 0 的有限秒数，且结束不早于开始。"));

    qint64 madeId = obstacleId;
    // The function gets the scene to edit and returns a reason, empty for success. It captures by
    // reference because given and madeId are read again for the answer.
    reason = mChanges.changeSceneContent(sceneId, create ? QStringLiteral("障碍物创建") : QStringLiteral("障碍物修改"),
                                         [&](RoadFragmentScene &scene) {
                                             if (create) {
                                                 given.id = draft().nextRouteId(net().sceneLibrary());
                                                 if (given.id == 0)
                                                     return QStringLiteral("没有可用的障碍物标识。");
                                                 // Carries the new id out to the answer; on an update
                                                 // madeId keeps the id it started with.
                                                 madeId = given.id;
                                                 scene.obstacles.append(given);
                                                 return QString();
                                             }
                                             // What the workbench does not edit stays as a script gave it.
                                             for (RoadSceneObstacle &obstacle : scene.obstacles) {
                                                 if (obstacle.id == obstacleId) {
                                                     // The whole stored obstacle is overwritten below, so
                                                     // whatever the payload does not supply must first be
                                                     // copied into given. A new field of
                                                     // RoadSceneObstacle needs a line here, or each
                                                     // update resets it.
                                                     given.id = obstacleId;
                                                     given.obstacleType = obstacle.obstacleType;
                                                     given.isStatic = obstacle.isStatic;
                                                     given.elevationMeters = obstacle.elevationMeters;
                                                     given.heightMeters = obstacle.heightMeters;
                                                     obstacle = given;
                                                 }
                                             }
                                             return QString();
                                         });
    if (!reason.isEmpty())
        return fail(reason);
    return answer(true,
                  create ? QStringLiteral("已创建障碍物“%1”。").arg(given.name)
                         : QStringLiteral("已更新障碍物“%1”。").arg(given.name),
                  mSession.historyData({{key(AnswerData::ObstacleId), madeId}, {key(AnswerData::Name), given.name}}),
                  true);
}

QVariantMap HostSceneElementCommands::removeObstacle(const QVariantMap &payload)
{
    const qint64 obstacleId = idOf(payload, Payload::ObstacleId);
    // Without a usable id the search is skipped and the command is refused, like one for an
    // obstacle no scene holds.
    const qint64 sceneId = obstacleId > 0 ? sceneOfObstacle(obstacleId) : 0;
    if (sceneId == 0)
        return fail(QStringLiteral("没有场景障碍物 %1。").arg(obstacleId));
    const QString reason =
        mChanges.changeSceneContent(sceneId, QStringLiteral("障碍物删除"), [obstacleId](RoadFragmentScene &scene) {
            scene.obstacles.erase(
                std::remove_if(scene.obstacles.begin(), scene.obstacles.end(),
                               [obstacleId](const RoadSceneObstacle &o) { return o.id == obstacleId; }),
                scene.obstacles.end());
            return QString();
        });
    if (!reason.isEmpty())
        return fail(reason);
    return answer(true, QStringLiteral("已删除障碍物 %1。").arg(obstacleId), mSession.historyData(), true);
}

// A lamp of the draft's scene on the lane nearest its one point, showing a
// phase of the plans the scene runs.
QVariantMap HostSceneElementCommands::createLamp(const QVariantMap &payload)
{
    // An empty refusal is what allows the rest of the method to use draft() without checking that
    // it is open and of the fragment kind.
    const QString refusal = mSession.draftRefusal(true, HostSession::DraftKind::Fragment);
    if (!refusal.isEmpty())
        return fail(refusal);
    if (sceneOfKey(payload.value(key(Payload::SceneId)).toString()) != draft().sceneId())
        return fail(QStringLiteral("信号灯所属的场景不是当前场景草稿的场景。"));
    QVector<RoadSceneWaypoint> points;
    QString reason;
    if (!HostSceneItems::readWaypoints(payload.value(key(Payload::Points)), &points, &reason))
        return fail(reason);
    if (points.size() != 1)
        return fail(QStringLiteral("信号灯需要恰好一个落点。"));
    RoadSceneLamp lamp;
    lamp.phaseId = idOf(payload, Payload::PhaseId);
    // Asked of the draft's own signal control, so a phase has to belong to what this scene runs,
    // not merely exist in the network.
    if (!HostSceneSignals::runsPhase(draft().signalControl(), net(), lamp.phaseId))
        return fail(QStringLiteral("信号相位 %1 不存在。").arg(lamp.phaseId));
    lamp.name = payload.value(key(Payload::RouteName)).toString().trimmed();
    if (lamp.name.isEmpty())
        return fail(QStringLiteral("信号灯名称不能为空。"));
    HostRoutePlanner::Anchor anchor;
    // Resolving at lane level ties the point to a lane. The lamp then stores the anchor's position
    // and lane, not the point the payload gave.
    reason = HostRoutePlanner(net()).resolve(points.first().position, RoadRouteLevel::Lane, &anchor);
    if (!reason.isEmpty())
        return fail(reason);
    lamp.position = anchor.position;
    lamp.laneId = anchor.lane->id();
    // The id is taken after the other checks, leaving the lack of an id as the last possible
    // refusal before the lamp is added.
    lamp.id = draft().nextRouteId(net().sceneLibrary());
    if (lamp.id == 0)
        return fail(QStringLiteral("没有可用的信号灯标识。"));
    draft().lamps().append(lamp);
    return answer(true, QStringLiteral("已创建信号灯“%1”。").arg(lamp.name),
                  {{key(AnswerData::SignalLampId), lamp.id}, {key(AnswerData::SignalLampName), lamp.name}}, true);
}

// Sets the trigger of a background route of the draft, moving it from the
// route it was on (sourceRoutingId) when that is another one.
QVariantMap HostSceneElementCommands::updateTrigger(const QVariantMap &payload)
{
    const QString refusal = mSession.draftRefusal(true, HostSession::DraftKind::Fragment);
    if (!refusal.isEmpty())
        return fail(refusal);
    // Works on a copy, so a refusal further down, even in the middle of a move, leaves the draft
    // untouched.
    QVector<RoadSceneRoute> routes = draft().routes();
    const qint64 routingId = idOf(payload, Payload::RoutingId);
    // The first non-const access detaches the copy from the draft's list. Later lookups find it
    // unshared, so target, ego and source stay valid together as long as nothing is added to or
    // removed from routes.
    RoadSceneRoute *target = routeIn(routes, routingId);
    if (!target)
        return fail(QStringLiteral("场景草稿中没有路径 %1。").arg(routingId));
    // Ego routes are left out because they are what a trigger refers to; a pedestrian route
    // qualifies only at trajectory level.
    const bool eligible =
        target->kind == RoadParticipantKind::Motor || target->kind == RoadParticipantKind::NonMotor
        || (target->kind == RoadParticipantKind::Pedestrian && target->level == RoadRouteLevel::Trajectory);
    if (!eligible)
        return fail(QStringLiteral("路径“%1”不能设置触发器。").arg(target->name));
    // The ego route must be in this same draft; removeParticipant relies on this id to find the
    // triggers bound to an ego route it removes.
    const qint64 egoId = idOf(payload, Payload::ExecutiveRoutingId);
    const RoadSceneRoute *ego = routeIn(routes, egoId);
    if (!ego || ego->kind != RoadParticipantKind::Ego)
        return fail(QStringLiteral("触发器必须关联场景草稿中的主车路径。"));
    qint64 scriptType = 0;
    if (!HostValues::wholeNumber(payload.value(key(Payload::ScriptType)), &scriptType) || scriptType != TtcScriptType)
        return fail(QStringLiteral("不支持的触发器类型：%1。")
                        .arg(HostValues::quoted(payload.value(key(Payload::ScriptType)))));
    qreal target_ttc = 0;
    // Missing means 0.8 seconds. Negative targets are allowed, as the limit is on the absolute
    // value, and the limit itself is accepted.
    if (!readReal(payload, RouteItem::DesiredParamValue, 0.8, &target_ttc) || std::abs(target_ttc) > HostSceneElementsRun::LongestTargetTtcSec)
        return fail(QStringLiteral("目标 TTC 必须是 -60 到 60 秒之间的有限数值。"));

    // Without a source the trigger is edited in place. A source that is present but unreadable
    // becomes 0 and is refused below, not taken as an edit in place.
    const qint64 sourceId =
        payload.contains(key(Payload::SourceRoutingId)) ? idOf(payload, Payload::SourceRoutingId) : routingId;
    // Starts from the trigger already there, so fields not set below keep their values.
    RoadSceneTrigger trigger = target->trigger;
    if (sourceId != routingId) {
        RoadSceneRoute *source = routeIn(routes, sourceId);
        if (!source || source->trigger.scriptType <= 0)
            return fail(QStringLiteral("路径 %1 上没有可移动的触发器。").arg(sourceId));
        // A move never replaces a trigger the target already has; that one has to be removed
        // first.
        if (target->trigger.scriptType > 0)
            return fail(QStringLiteral("路径“%1”已有触发器。").arg(target->name));
        trigger = source->trigger;
        // Cleared before the name is chosen, so the trigger being moved is not counted by
        // nextTriggerName.
        source->trigger = RoadSceneTrigger();
    }
    const QString name = payload.value(key(Payload::TriggerName)).toString().trimmed();
    // The payload's name wins, then the name the trigger already had, and only a nameless trigger
    // gets a numbered one.
    trigger.name = !name.isEmpty() ? name : (trigger.name.isEmpty() ? nextTriggerName(routes) : trigger.name);
    trigger.scriptType = scriptType;
    trigger.executiveRoutingId = egoId;
    // Keeps hundredths of a second: 0.837 becomes 83.7, rounds to 84 and is stored as 0.84.
    trigger.targetTtcSec = std::round(target_ttc * 100) / 100;
    trigger.protectThirdParties = payload.value(key(RouteItem::ProtectThirdParties), true).toBool();
    routeIn(routes, routingId)->trigger = trigger;
    // One assignment puts both sides of a move into the draft, so it never holds the trigger twice
    // or not at all.
    draft().routes() = routes;
    return mSession.draftAnswer(QStringLiteral("触发器“%1”已保存。").arg(trigger.name));
}

QVariantMap HostSceneElementCommands::removeTrigger(const QVariantMap &payload)
{
    const QString refusal = mSession.draftRefusal(true, HostSession::DraftKind::Fragment);
    if (!refusal.isEmpty())
        return fail(refusal);
    const qint64 routingId = idOf(payload, Payload::RoutingId);
    // This pointer leads into the draft itself, so the reset below takes effect at once without a
    // copy to write back.
    RoadSceneRoute *route = draft().route(routingId);
    if (!route || route->trigger.scriptType <= 0)
        return fail(QStringLiteral("路径 %1 上没有触发器。").arg(routingId));
    // Copied first, since the reset below wipes the name the message needs.
    const QString name = route->trigger.name;
    route->trigger = RoadSceneTrigger();
    return mSession.draftAnswer(QStringLiteral("触发器“%1”已删除。").arg(name));
}

// Removes a route of the draft with the triggers that go with it: its own,
// and, for an ego route, those bound to it.
QVariantMap HostSceneElementCommands::removeParticipant(const QVariantMap &payload)
{
    const QString refusal = mSession.draftRefusal(true, HostSession::DraftKind::Fragment);
    if (!refusal.isEmpty())
        return fail(refusal);
    const qint64 routingId = idOf(payload, Payload::RoutingId);
    QVector<RoadSceneRoute> routes = draft().routes();
    const auto it =
        std::find_if(routes.begin(), routes.end(), [routingId](const RoadSceneRoute &r) { return r.id == routingId; });
    if (it == routes.end())
        return fail(QStringLiteral("场景草稿中没有路径 %1。").arg(routingId));
    // The name and the trigger are read before the erase, which makes the iterator invalid.
    const QString name = it->name;
    int removedTriggers = it->trigger.scriptType > 0 ? 1 : 0;
    routes.erase(it);
    for (RoadSceneRoute &route : routes) {
        // A trigger whose ego route is gone would point at nothing, so it goes too. Removing ego
        // route 7, itself without a trigger, while two other routes have triggers bound to 7
        // reports 0 + 2 = 2.
        if (route.trigger.scriptType > 0 && route.trigger.executiveRoutingId == routingId) {
            route.trigger = RoadSceneTrigger();
            ++removedTriggers;
        }
    }
    draft().routes() = routes;
    QVariantMap answer = mSession.draftAnswer(QStringLiteral("已删除路径“%1”。").arg(name));
    // value() returns a copy of the nested map, so the extended data has to be inserted into the
    // answer again.
    QVariantMap data = answer.value(key(Answer::Data)).toMap();
    data.insert(key(AnswerData::RemovedTriggerCount), removedTriggers);
    answer.insert(key(Answer::Data), data);
    return answer;
}

// Takes a routing of the network into the draft as a link-level route of
// the kind: through the middle of each of its links, from the start of the
// first to the end of the last.
QVariantMap HostSceneElementCommands::bindRouting(const QVariantMap &payload)
{
    const QString refusal = mSession.draftRefusal(true, HostSession::DraftKind::Fragment);
    if (!refusal.isEmpty())
        return fail(refusal);
    const qint64 routingId = idOf(payload, Payload::RoutingId);
    // A routing without links is refused here, which is what later lets anchors.first() and
    // anchors.last() be used without a check.
    const RoadRouting *routing = routingId > 0 ? net().routing(routingId) : nullptr;
    if (!routing || routing->linkIds.isEmpty())
        return fail(QStringLiteral("路网中没有独立路径 %1。").arg(routingId));
    RoadSceneRoute route;
    const QString kind = payload.value(key(Payload::ParticipantKind)).toString();
    if (!RoadSceneRouteWords::kindFromName(kind, &route.kind) || route.kind == RoadParticipantKind::Pedestrian)
        return fail(QStringLiteral("独立路径只能作为主车、背景机动车或背景非机动车路径加入场景。"));
    // An ego route gets no vehicle type here. For the others the first type of the matching
    // category is taken, so the order of the network's vehicle types decides.
    if (route.kind != RoadParticipantKind::Ego) {
        const auto category = route.kind == RoadParticipantKind::Motor ? RoadVehicleType::Category::Motor
                                                                       : RoadVehicleType::Category::NonMotor;
        const QVector<RoadVehicleType> types = net().vehicleTypes();
        const auto type = std::find_if(types.cbegin(), types.cend(),
                                       [category](const RoadVehicleType &t) { return t.category == category; });
        if (type == types.cend())
            return fail(QStringLiteral("路网没有适用于该参与者的车型。"));
        route.vehicleTypeId = type->id;
    }
    QVector<HostRoutePlanner::Anchor> anchors;
    for (int i = 0; i < routing->linkIds.size(); ++i) {
        const RoadLink *link = net().link(routing->linkIds.at(i));
        if (!link)
            return fail(QStringLiteral("独立路径 %1 经过不存在的路段。").arg(routingId));
        const qreal length = RoadGeometry::length(link->centerLine());
        // A distance of -1 marks a point to leave out, so the start is used on the first link only
        // and the end on the last only. Links of 100 and 60 give 0 and 50 on the first, then 30
        // and 60 on the second; a single link of 100 gives 0, 50 and 100.
        for (qreal distance : {i == 0 ? 0.0 : -1.0, length / 2, i + 1 == routing->linkIds.size() ? length : -1.0}) {
            if (distance < 0)
                continue;
            HostRoutePlanner::Anchor anchor;
            anchor.link = link;
            anchor.distance = distance;
            anchor.position = RoadGeometry::pointAt(link->centerLine(), distance);
            anchors << anchor;
        }
    }
    // The planner gets a point on each link in order, so the path is led along the routing's own
    // links and not just between its two ends.
    QString reason = HostRoutePlanner(net()).path(anchors, &route.path);
    if (!reason.isEmpty())
        return fail(reason);
    route.level = RoadRouteLevel::Link;
    // A blank name is replaced by one built from the routing's id; any other is kept exactly as it
    // stands, spaces included.
    route.name = routing->name.trimmed().isEmpty() ? QStringLiteral("独立路径%1").arg(routingId) : routing->name;
    // Only the two ends become waypoints. The middle anchors served to find the path and survive
    // only through route.path.
    for (const HostRoutePlanner::Anchor &anchor : {anchors.first(), anchors.last()}) {
        RoadSceneWaypoint waypoint;
        waypoint.position = anchor.position;
        // Starting speeds in km/h: 15 for non-motor routes, 60 for ego and motor ones.
        waypoint.desiredSpeedKmh = route.kind == RoadParticipantKind::NonMotor ? 15 : 60;
        route.waypoints << waypoint;
    }
    // The draft is changed only after this last check, so a failed binding adds no partial route.
    route.id = draft().nextRouteId(net().sceneLibrary());
    if (route.id == 0)
        return fail(QStringLiteral("没有可用的路径标识。"));
    draft().addRoute(route);
    return mSession.draftAnswer(QStringLiteral("已将独立路径“%1”加入场景草稿。").arg(route.name));
}
