/*
 * Turns gestures on the canvas and the participant cards into host commands, and keeps the draft,
 * the canvas and the user's message in step with the answers. Each operation checks first that the
 * scene may be edited or that the target fits, and refuses before it sends its command. Removal
 * and binding call the host directly, so they take the returned draft and then checkpoint it
 * themselves; triggers and obstacle moves go through the shared edit commands instead. Route ids
 * tie everything together: draft records, canvas routes and payloads are matched by them, and an
 * id below 1 stands for none.
 */
#include "TrovaAutoSceneParticipants.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoDraftRecord.h"
#include "TrovaAutoEditCommands.h"
#include "TrovaAutoEditHostCalls.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoSceneEditing.h"
#include "TrovaAutoSceneLibraryKeys.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"
#include "TrovaAutoWorkspacePanels.h"

#include <QSet>

#include <cmath>

using namespace TrovaAutoMessageWords;
namespace Command = TrovaAutoHostProtocol::Command;
namespace RouteItem = TrovaAutoHostProtocol::RouteItem;

namespace {

// A missing or non-numeric entry reads as 0, which is why callers can test for a usable id with a
// plain comparison against 1.
qlonglong idIn(const QVariantMap &map, const char *name)
{
    return map.value(QLatin1String(name)).toLongLong();
}

// A missing entry reads as an empty string, so comparing it with a known word simply fails.
QString textIn(const QVariantMap &map, const char *name)
{
    return map.value(QLatin1String(name)).toString();
}

// For words that arrive from a card, where case and outer spaces must not decide a match: " Motor
// " becomes "motor".
QString normalised(const QVariantMap &map, const char *name)
{
    return textIn(map, name).trimmed().toLower();
}

// Coordinates are written with three decimals, so 12.34567 is logged as 12.346. The detail is
// filled in last, because it can hold user-facing text and a "%1" inside it must stay as it is.
void logTrigger(const QString &phase, qlonglong routingId, double x, double y, const QString &detail)
{
    TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, QStringLiteral("scene.trigger-creation"),
                         QStringLiteral("phase=%1 routingId=%2 point=%3,%4 detail=%5")
                             .arg(phase)
                             .arg(routingId)
                             .arg(x, 0, 'f', 3)
                             .arg(y, 0, 'f', 3)
                             .arg(detail));
}

// Takes a plain list so that egos and participants can be searched in one call once they are
// joined.
bool containsRoute(const QVariantList &routes, qlonglong routingId)
{
    return std::any_of(routes.cbegin(), routes.cend(),
                       [routingId](const QVariant &r) { return idIn(r.toMap(), RouteItem::RoutingId) == routingId; });
}

} // namespace

// All six collaborators are held by reference and not owned, so each must outlive this object.
TrovaAutoSceneParticipants::TrovaAutoSceneParticipants(TrovaAutoWorkspaceContext &context,
                                                       TrovaAutoWorkspaceMessages &messages,
                                                       TrovaAutoSceneDrafts &drafts, TrovaAutoWorkspacePanels &panels,
                                                       const TrovaAutoSceneEditing &editing,
                                                       TrovaAutoEditCommands &editCommands)
    : mContext(context)
    , mMessages(messages)
    , mDrafts(drafts)
    , mPanels(panels)
    , mEditing(editing)
    , mEditCommands(editCommands)
{
}

// Works in three stages: it reads from the draft what the removal will affect, has the host remove
// the route, then takes and checkpoints the new draft before the canvas follows. The reading must
// come first, since the label, the name and the links from triggers to their ego can't be looked
// up once the route is gone.
bool TrovaAutoSceneParticipants::removeSceneDraftParticipant(qlonglong routingId)
{
    // These refusals give no message of their own; the caller sees only false. A continuous draft
    // is turned away even though a scene draft is active.
    if (!mContext.sceneDraftActive() || mContext.continuousDraftActive() || !mContext.service()
        || mContext.sceneEditLocked())
        return false;
    // Points still being drawn on the canvas block the removal, so a half-drawn route is never
    // mixed with a changed draft.
    if (mContext.canvas() && mContext.canvas()->hasRouteDraftPoints()) {
        mMessages.setUserMessage(QStringLiteral("正在绘制路径，请先完成或取消绘制后再%1。").arg(QStringLiteral("删除卡片")),
                                 Warning);
        return false;
    }
    // What the route is, and whose triggers go with it, from the draft
    // before the removal.
    const TrovaAutoDraftRecord draft(mContext.sceneDraft());
    // Holds the id of every ego in the draft, to tell below whether a trigger names an ego that
    // really exists there.
    QSet<qlonglong> egoIds;
    qlonglong defaultEgo = 0;
    QString label = QStringLiteral("路径");
    QString name;
    bool found = false;
    for (const QVariant &item : draft.egos()) {
        const QVariantMap ego = item.toMap();
        const qlonglong id = idIn(ego, RouteItem::RoutingId);
        egoIds.insert(id);
        // The first ego with a positive id stands in for triggers whose own ego can't be found in
        // the draft.
        if (defaultEgo == 0 && id > 0)
            defaultEgo = id;
        // The loop goes on after a match, because the set of ego ids has to be complete before the
        // triggers are examined.
        if (id == routingId && !found) {
            found = true;
            label = QStringLiteral("主车路径");
            name = textIn(ego, RouteItem::Name);
        }
    }
    const QVariantList participants = draft.participants();
    // Egos take precedence: participants are searched only when no ego has the id. If neither has
    // it, the generic label and an empty name remain, and the host still decides on the request.
    if (!found) {
        for (const QVariant &item : participants) {
            const QVariantMap participant = item.toMap();
            if (idIn(participant, RouteItem::RoutingId) != routingId)
                continue;
            const QString kind = textIn(participant, RouteItem::ParticipantKind);
            // Any kind other than the two named here, an empty one included, is labelled as a
            // motor vehicle route.
            label = kind == QLatin1String("nonmotor")     ? QStringLiteral("背景非机动车路径")
                    : kind == QLatin1String("pedestrian") ? QStringLiteral("背景行人路径")
                                                          : QStringLiteral("背景机动车路径");
            name = textIn(participant, RouteItem::Name);
            break;
        }
    }
    // Collects the routes whose trigger disappears with this removal, either because the route
    // itself goes or because the ego that sets the trigger off goes.
    QList<qlonglong> lostTriggers;
    for (const QVariant &item : participants) {
        const QVariantMap participant = item.toMap();
        // A script type of 0 or less means the participant has no trigger, so there is no mark to
        // clear for it.
        if (participant.value(QLatin1String(RouteItem::ScriptType)).toInt() <= 0)
            continue;
        const qlonglong executive = idIn(participant, RouteItem::ExecutiveRoutingId);
        // With egos 10 and 11, a participant 20 linked to 11 keeps 11, while a participant 21
        // linked to 0 falls back to 10. Removing 10 then lists 21, removing 11 lists 20, and
        // removing 20 lists 20 itself.
        const qlonglong effectiveEgo = egoIds.contains(executive) ? executive : defaultEgo;
        const qlonglong id = idIn(participant, RouteItem::RoutingId);
        if (id == routingId || effectiveEgo == routingId)
            lostTriggers << id;
    }

    const TrovaAutoEditAnswer removal = TrovaAutoEditHostCalls::run(
        *mContext.service(), QLatin1String(Command::SceneDraftRemoveParticipant),
        {{QLatin1String(TrovaAutoHostProtocol::Payload::RoutingId), routingId}});
    if (!removal.answer.success) {
        mMessages.setUserMessage(removal.answer.message, removal.answer.levelOrDefault());
        return false;
    }
    // The host's draft is taken before the checkpoint, so the checkpoint is made with the route
    // already removed.
    mDrafts.takeSceneDraft(removal.data, false);
    if (!mDrafts.checkpointSceneDraft(QStringLiteral("场景参与者删除"), true)) {
        // The host has removed the route whatever the checkpoint says: the
        // canvas shows the draft as the host now has it.
        // The checkpoint's own message stays with the user.
        mDrafts.rereadSceneDraft();
        // The draft is fetched again after the reread, since the earlier record describes the
        // state before the removal. The canvas hides the route only if neither list holds it any
        // more.
        const TrovaAutoDraftRecord reread(mContext.sceneDraft());
        if (!containsRoute(reread.egos() + reread.participants(), routingId))
            showRemoval(routingId, lostTriggers);
        return false;
    }
    showRemoval(routingId, lostTriggers);

    // The number told to the user is the host's own count, not the size of the list gathered
    // above. If the answer lacks it, it reads as 0 and the shorter message is used.
    const int removedTriggers = removal.data.value(QLatin1String(TrovaAutoHostProtocol::AnswerData::RemovedTriggerCount))
                                    .toInt();
    QString message;
    if (removedTriggers < 1)
        message = name.isEmpty() ? QStringLiteral("已删除%1。").arg(label)
                                 : QStringLiteral("已删除%1“%2”。").arg(label, name);
    else
        message = name.isEmpty()
                      ? QStringLiteral("已删除%1，连带删除 %2 个触发器。").arg(label).arg(removedTriggers)
                      : QStringLiteral("已删除%1“%2”，连带删除 %3 个触发器。").arg(label, name).arg(removedTriggers);
    // Losing triggers along with the route raises the message from information to a warning.
    mMessages.setUserMessage(message, removedTriggers < 1 ? QStringLiteral("info") : Warning);
    return true;
}

// Shared by the normal path and the failed checkpoint, so both leave the canvas the same. Without
// a canvas it does nothing, the log line included.
void TrovaAutoSceneParticipants::showRemoval(qlonglong routingId, const QList<qlonglong> &lostTriggers)
{
    TrovaAutoCanvasController *canvas = mContext.canvas();
    if (!canvas)
        return;
    mDrafts.hideRouteForDraft(routingId);
    // The list was built before the removal and can contain the removed route itself.
    for (qlonglong id : lostTriggers)
        canvas->setRouteTriggerDisplay(id, false, 0, 0);
    TrovaAutoLogger::log(TrovaAutoLogLevel::Info, QStringLiteral("scene.card-delete"),
                         QStringLiteral("kind=participant routingId=%1 status=hidden").arg(routingId));
    qInfo("TROVA DUDA card deletion hid participant route: %lld", routingId);
}

// Follows the same order as the removal: host command, draft taken, checkpoint. Unlike the
// removal, it tells the user when the current state doesn't allow it.
bool TrovaAutoSceneParticipants::bindStandaloneRouting(qlonglong routingId, const QString &participantKind)
{
    if (!mContext.sceneDraftActive() || mContext.continuousDraftActive() || !mContext.service()
        || mContext.sceneEditLocked() || routingId <= 0) {
        mMessages.setUserMessage(QStringLiteral("当前不能将独立路径加入场景草稿。"), Warning);
        return false;
    }
    namespace Payload = TrovaAutoHostProtocol::Payload;
    const TrovaAutoEditAnswer bound = TrovaAutoEditHostCalls::run(
        *mContext.service(), QLatin1String(Command::SceneDraftBindRouting),
        {{QLatin1String(Payload::RoutingId), routingId}, {QLatin1String(Payload::ParticipantKind), participantKind}});
    const QString level = bound.answer.levelOrDefault();
    if (bound.answer.success) {
        mDrafts.takeSceneDraft(bound.data, false);
        // Returns before the host's success text is shown, so the user isn't told of a completed
        // binding that has no checkpoint.
        if (!mDrafts.checkpointSceneDraft(QStringLiteral("场景参与者绑定"), true))
            return false;
        mMessages.appendOperationLog(QStringLiteral("绑定独立路径"), Edit, QStringLiteral("完成"),
                                     bound.answer.message, level);
    }
    // Reached by a refused command as well as by a finished one; the level taken from the answer
    // tells them apart for the user.
    mMessages.setUserMessage(bound.answer.message, level);
    return bound.answer.success;
}

// Opens the draft if needed, checks that the participant is a trajectory of an editable kind, and
// hands its points to the canvas. Calling it again for the route already being edited changes
// nothing and returns true.
bool TrovaAutoSceneParticipants::beginTrajectoryRouteEdit(const QVariantMap &participant)
{
    QString reason;
    // The call returns true when editing may go on and fills in the reason when it returns false,
    // the reverse of what its name suggests.
    if (!mDrafts.sceneEditBlockReason(&reason)) {
        mMessages.setUserMessage(reason, Warning);
        return false;
    }
    // The draft must be open before the waypoints are looked up, because they may have to come
    // from its cards.
    if (!mContext.sceneDraftActive() && !mDrafts.beginEditSelectedScene())
        return false;
    TrovaAutoCanvasController *canvas = mContext.canvas();
    if (!canvas) {
        mMessages.setUserMessage(QStringLiteral("画布控制器不可用，无法编辑轨迹几何。"), Error);
        return false;
    }
    const QString kind = normalised(participant, RouteItem::ParticipantKind);
    const qlonglong routingId = idIn(participant, RouteItem::RoutingId);
    // A card carries no waypoints (the page's record and the snapshot leave
    // them out): the draft, open by now, has them.
    QVariantList anchors = participant.value(QLatin1String(RouteItem::Waypoints)).toList();
    if (anchors.isEmpty())
        anchors = mContext.sceneDraftCards().waypoints(routingId);
    // A pedestrian counts only when its mobility model is "vehicle"; vehicles of both kinds always
    // do.
    const bool kindEditable = kind == QLatin1String("motor") || kind == QLatin1String("nonmotor")
                              || (kind == QLatin1String("pedestrian")
                                  && normalised(participant, RouteItem::MobilityModel) == QLatin1String("vehicle"));
    // Two anchors are the least that make a line, so a route with one point or none is refused
    // here along with wrong levels and kinds.
    if (normalised(participant, RouteItem::RouteLevel) != QLatin1String("trajectory") || routingId < 1
        || anchors.size() < 2 || !kindEditable) {
        mMessages.setUserMessage(QStringLiteral("所选对象不是可编辑的轨迹级路径。"), Warning);
        return false;
    }
    // Separates the two cases in which the canvas already has points: those of another route block
    // the edit, those of this route are kept.
    const bool editingThis = canvas->routeDraftEditingRoutingId() == routingId;
    if (canvas->hasRouteDraftPoints() && !editingThis) {
        mMessages.setUserMessage(QStringLiteral("请先完成或取消当前路径草稿。"), Warning);
        return false;
    }
    // Starting again would hand the stored anchors to the canvas a second time, over points the
    // user may have moved.
    if (editingThis)
        return true;
    canvas->beginTrajectoryRouteEdit(kind, textIn(participant, RouteItem::Name),
                                     idIn(participant, RouteItem::VehicleTypeCode), routingId, anchors,
                                     participant.value(QLatin1String(RouteItem::TrajectoryInteractionMode)).toInt());
    mPanels.setRightTab(QStringLiteral("participants"));
    mPanels.setParticipantSubTab(kind);
    canvas->selectRouteForDisplay(routingId);
    // Success is read back from the canvas: the edit has begun only if the canvas now names this
    // route as the one being edited.
    return canvas->routeDraftEditingRoutingId() == routingId;
}

// Sends the obstacle's complete record with shifted points, not just the offset. It doesn't alter
// the scene data itself, as it works on copies.
void TrovaAutoSceneParticipants::handleCanvasObstacleMove(qlonglong obstacleId, double deltaX, double deltaY)
{
    // Both offsets must be practically zero for the move to be dropped, so a purely horizontal or
    // vertical drag still counts.
    if (obstacleId < 1 || (std::abs(deltaX) <= 1e-12 && std::abs(deltaY) <= 1e-12))
        return;
    const QVariantList items = mEditing.scene().obstacleItems;
    const auto found = std::find_if(items.cbegin(), items.cend(), [obstacleId](const QVariant &item) {
        return idIn(item.toMap(), RouteItem::RawId) == obstacleId;
    });
    if (found == items.cend()) {
        mMessages.setUserMessage(QStringLiteral("未找到待移动的场景障碍物。"), Warning);
        return;
    }
    QVariantMap obstacle = found->toMap();
    // Only obstacles that belong to the scene can be moved here; any other scope is refused with a
    // message.
    if (textIn(obstacle, RouteItem::Scope) != QLatin1String(TrovaAutoHostProtocol::RouteWord::Scene)) {
        mMessages.setUserMessage(QStringLiteral("路网级障碍物需要去Corvex界面移动。"), Warning);
        return;
    }
    namespace RoutePoint = TrovaAutoHostProtocol::RoutePoint;
    // Each point is shifted by the same offset and keeps its other entries: (10, 5) moved by (2,
    // -1) becomes (12, 4).
    QVariantList moved;
    for (const QVariant &item : obstacle.value(QLatin1String(RouteItem::Points)).toList()) {
        QVariantMap point = item.toMap();
        point.insert(QLatin1String(RoutePoint::X), point.value(QLatin1String(RoutePoint::X)).toDouble() + deltaX);
        point.insert(QLatin1String(RoutePoint::Y), point.value(QLatin1String(RoutePoint::Y)).toDouble() + deltaY);
        moved << point;
    }
    // The record carries its id under the item's own key; the command's key for it is added before
    // sending.
    obstacle.insert(QLatin1String(TrovaAutoHostProtocol::Payload::ObstacleId), obstacleId);
    obstacle.insert(QLatin1String(RouteItem::Points), moved);
    mEditCommands.requestEditCommand(QLatin1String(Command::ObstacleUpdate), obstacle);
}

// Checks the tool and scene mode, lets the canvas find the route under the point, and leaves
// everything about the route to createTriggerOnRoute.
bool TrovaAutoSceneParticipants::createTriggerAtCanvasPoint(double sceneX, double sceneY)
{
    // Shows and logs the same text, and returns false so that a check can end with one return
    // statement.
    const auto refuse = [&](const QString &message, const QString &phase, qlonglong routingId) {
        mMessages.setUserMessage(message, Warning);
        logTrigger(phase, routingId, sceneX, sceneY, message);
        return false;
    };
    TrovaAutoCanvasController *canvas = mContext.canvas();
    const QString sceneKey = mContext.selectedSceneId();
    const QLatin1String prefix(TrovaAutoSceneLibraryKeys::ScenePrefix);
    if (!canvas || !canvas->routeCreationActive() || canvas->routeDraftKind() != QLatin1String("trigger")
        || !mContext.sceneDraftActive() || !sceneKey.startsWith(prefix))
        return refuse(QStringLiteral("请先从工具栏选择触发器并进入片段场景草稿。"), QStringLiteral("rejected-mode"), 0);
    // The part of the key after the prefix is the numeric scene id, which limits the hit test to
    // the selected scene.
    return createTriggerOnRoute(canvas->hitTestTrigger(sceneX, sceneY, sceneKey.mid(prefix.size()).toLongLong()),
                                sceneX, sceneY);
}

// The checks run from the most basic to the most specific: a hit, a suitable route, an ego, no
// trigger yet. The first one that fails decides the message and the logged phase.
bool TrovaAutoSceneParticipants::createTriggerOnRoute(qlonglong hit, double sceneX, double sceneY)
{
    const auto refuse = [&](const QString &message, const QString &phase, qlonglong routingId) {
        mMessages.setUserMessage(message, Warning);
        logTrigger(phase, routingId, sceneX, sceneY, message);
        return false;
    };
    if (hit < 1)
        return refuse(QStringLiteral("未命中当前场景的背景参与者路径，请在路径附近右击。"), QStringLiteral("miss"), 0);
    const TrovaAutoDraftRecord draft(mContext.sceneDraft());
    const QVariantList participants = draft.participants();
    // Stays empty when no participant has the id. Its kind is then empty too, so the route is
    // turned away by the suitability check below.
    QVariantMap target;
    for (const QVariant &item : participants) {
        if (idIn(item.toMap(), RouteItem::RoutingId) == hit) {
            target = item.toMap();
            break;
        }
    }
    const QString kind = textIn(target, RouteItem::ParticipantKind);
    const bool qualifies = kind == QLatin1String("motor") || kind == QLatin1String("nonmotor")
                           || (kind == QLatin1String("pedestrian")
                               && textIn(target, RouteItem::RouteLevel) == QLatin1String("trajectory"));
    if (!qualifies) {
        // Looks the id up among the area pedestrians only to choose the more exact message; both
        // outcomes refuse.
        const QVariantList pedestrians = draft.pedestrians();
        const bool areaPath = std::any_of(pedestrians.cbegin(), pedestrians.cend(), [hit](const QVariant &p) {
            return idIn(p.toMap(), RouteItem::PathId) == hit;
        });
        if (areaPath)
            return refuse(QStringLiteral("面域级行人路径不支持设置触发器。"),
                          QStringLiteral("unsupported-pedestrian-area"), hit);
        return refuse(QStringLiteral("当前路径不支持设置触发器，请选择背景车辆或轨迹级行人路径。"),
                      QStringLiteral("unsupported-route"), hit);
    }
    const QVariantList egos = draft.egos();
    // The new trigger is tied to the first ego of the draft.
    const qlonglong egoId = egos.isEmpty() ? 0 : idIn(egos.first().toMap(), RouteItem::RoutingId);
    if (egoId < 1)
        return refuse(QStringLiteral("当前场景没有可关联的主车路径。"), QStringLiteral("missing-ego"), hit);
    int count = 0;
    // The highest number found in existing names; it guards against reusing one after triggers
    // were deleted or renamed.
    int highest = 0;
    const QString base = QStringLiteral("触发器");
    for (const QVariant &item : participants) {
        const QVariantMap participant = item.toMap();
        if (participant.value(QLatin1String(RouteItem::ScriptType)).toInt() > 0)
            ++count;
        const QString name = textIn(participant, RouteItem::TriggerName).trimmed();
        bool isNumber = false;
        // "触发器 7" gives 7, while "触发器" alone or "触发器A" is no number and is passed over.
        const int number = name.startsWith(base) ? name.mid(base.size()).trimmed().toInt(&isNumber, 10) : 0;
        if (isNumber)
            highest = std::max(highest, number);
    }
    // One trigger per route: a second one is refused and the user is sent to the existing card.
    if (target.value(QLatin1String(RouteItem::ScriptType)).toInt() > 0) {
        const QString name = textIn(target, RouteItem::Name);
        return refuse(QStringLiteral("“%1”已有触发器，请在右侧卡片编辑。")
                          .arg(name.isEmpty() ? QStringLiteral("背景路径") : name),
                      QStringLiteral("duplicate"), hit);
    }
    // Using the larger of the two avoids a clash. Two triggers named 1 and 5 give max(2, 5) + 1 =
    // 6; three with freely chosen names give max(3, 0) + 1 = 4.
    const QString name = base + QString::number(std::max(count, highest) + 1);
    namespace Payload = TrovaAutoHostProtocol::Payload;
    // Starting values for a new trigger. The script type has to be above 0, since that is how this
    // class recognises a route that has a trigger.
    const QVariantMap payload{
        {QLatin1String(Payload::RoutingId), hit},
        {QLatin1String(Payload::ExecutiveRoutingId), egoId},
        {QLatin1String(Payload::TriggerName), name},
        {QLatin1String(Payload::ScriptType), 4},
        {QLatin1String(RouteItem::DesiredParamValue), 0.8},
        {QLatin1String(RouteItem::ProtectThirdParties), true},
        {QLatin1String(RouteItem::TriggerType), 0},
        {QLatin1String(RouteItem::DetailTriggerType), 101},
        {QLatin1String(RouteItem::TriggerValue), 0.0},
    };
    // On failure no new message is set here; the last one shown to the user is copied into the
    // log.
    if (!mEditCommands.requestEditCommand(QStringLiteral("trigger.save"), payload)) {
        logTrigger(QStringLiteral("failed"), hit, sceneX, sceneY, mMessages.lastUserMessage());
        return false;
    }
    logTrigger(QStringLiteral("created"), hit, sceneX, sceneY, name);
    return true;
}
