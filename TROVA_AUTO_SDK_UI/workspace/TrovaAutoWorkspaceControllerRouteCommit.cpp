/*
 * Turns the finished canvas draft into a host command and brings the canvas, selection, history
 * and scene draft in line with the answer. commitRouteDraft checks the preconditions and then
 * branches: a draft that carries a routing id goes to commitTrajectoryEdit, any other to
 * commitNewRoute. CommitKind gathers what differs between kinds, so the commit itself is one
 * common sequence. The canvas draft is ended only after the answer has been accepted, which leaves
 * it open for another try after a refusal.
 */
#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoProjectOpenService.h"

#include <QJsonDocument>
#include <QJsonObject>

// Committing the route drawn on the canvas: the host makes the object of
// the scene draft (a participant's route, a signal lamp, an obstacle) or
// takes an edited trajectory's new anchors; the canvas shows what was made
// and the same tool is ready for the next one.

namespace Command = TrovaAutoHostProtocol::Command;
namespace Payload = TrovaAutoHostProtocol::Payload;
namespace AnswerData = TrovaAutoHostProtocol::AnswerData;
namespace RouteItem = TrovaAutoHostProtocol::RouteItem;
namespace RouteWord = TrovaAutoHostProtocol::RouteWord;

using TrovaAutoProtocolKeys::key;

namespace {

const QString Warning = QStringLiteral("warning");
const QString Error = QStringLiteral("error");
const QString Edit = QStringLiteral("edit");
const QString Trajectory = QStringLiteral("trajectory");
// Shown for a background pedestrian when neither the host's answer nor the payload gives a name.
const QString PedestrianRouteName = QStringLiteral("背景行人路径");

// What the commit of a draft of one kind sends, reads and reports.
struct CommitKind
{
    // Set first by the constructor; the flags and texts below are derived from it and the draft
    // level.
    QString kind;
    // True for the vehicle kinds and for pedestrians. These commits ask the host to defer its
    // snapshot and re-arm the drawing tool afterwards.
    bool participant = false;
    // A pedestrian route through pedestrian areas (lane level).
    bool pedestrianArea = false;
    bool signal = false;
    bool obstacle = false;
    // Routes that must come back with a routing of at least two waypoints.
    bool checksRouting = false;
    QString objectLabel;
    QString logTitle;
    // Empty: no checkpoint.
    QString checkpointLabel;
    // Doubles as the prefix of the selection key: "pedestrianPath" with object 5 becomes
    // "pedestrianPath:5".
    QString selectionType;

    // A pedestrian drawn at trajectory level is handled like a vehicle: it becomes a routing, is
    // checked for waypoints and is selected as "singleRouting". At any other level it is an area
    // path without that check. The later blocks override the defaults set before them, so their
    // order matters.
    explicit CommitKind(const QString &draftKind, const QString &level)
        : kind(draftKind)
    {
        const bool vehicle =
            kind == QLatin1String("ego") || kind == QLatin1String("motor") || kind == QLatin1String("nonmotor");
        const bool pedestrian = kind == QLatin1String("pedestrian");
        participant = vehicle || pedestrian;
        pedestrianArea = pedestrian && level != Trajectory;
        signal = kind == QLatin1String("signal");
        obstacle = kind == QLatin1String("obstacle");
        checksRouting = vehicle || (pedestrian && !pedestrianArea);
        selectionType = pedestrianArea ? QStringLiteral("pedestrianPath") : QStringLiteral("singleRouting");
        logTitle = QStringLiteral("独立路径创建");
        if (kind == QLatin1String("ego"))
            objectLabel = QStringLiteral("主车路径");
        else if (kind == QLatin1String("motor"))
            objectLabel = QStringLiteral("背景机动车路径");
        else if (kind == QLatin1String("nonmotor"))
            objectLabel = QStringLiteral("背景非机动车路径");
        if (vehicle)
            checkpointLabel = QStringLiteral("场景车辆路径创建");
        if (pedestrian) {
            objectLabel = PedestrianRouteName;
            logTitle = QStringLiteral("背景行人路径创建");
            checkpointLabel = logTitle;
        } else if (signal) {
            objectLabel = QStringLiteral("信号灯");
            logTitle = QStringLiteral("信号灯创建");
            checkpointLabel = QStringLiteral("场景信号灯创建");
            selectionType = QStringLiteral("signal");
        } else if (obstacle) {
            objectLabel = QStringLiteral("障碍物");
            logTitle = QStringLiteral("障碍物编辑");
            selectionType = QStringLiteral("obstacle");
        }
    }
};

// Gives the first text that is not empty, in order of preference, or an empty string when there is
// none.
QString firstText(std::initializer_list<QString> texts)
{
    for (const QString &text : texts) {
        if (!text.isEmpty())
            return text;
    }
    return {};
}

} // namespace

bool TrovaAutoWorkspaceController::commitRouteDraft()
{
    QString reason;
    // Despite its name, the call returns false when editing is blocked, and the reason is then
    // shown to the user.
    if (!sceneEditBlockReason(&reason)) {
        setUserMessage(reason, Warning);
        return false;
    }
    if (!mCanvasController || !mCanvasController->routeCreationActive()) {
        setUserMessage(QStringLiteral("当前没有可提交的路径草稿。"), Warning);
        return false;
    }
    const QString kind = mCanvasController->routeDraftKind();
    const int pointCount = mCanvasController->routeDraftPointCount();
    // A signal needs one point, an obstacle three corners and a route two points, so two points
    // are enough for a vehicle but refused for an obstacle.
    if (kind == QLatin1String("signal") ? pointCount < 1 : pointCount < (kind == QLatin1String("obstacle") ? 3 : 2)) {
        setUserMessage(kind == QLatin1String("signal") ? QStringLiteral("请先在车道或车道连接上添加一个信号灯落点。")
                       : kind == QLatin1String("obstacle") ? QStringLiteral("障碍物多边形至少需要三个顶点。")
                                                           : QStringLiteral("至少需要两个路径点才能完成创建。"),
                       Warning);
        return false;
    }
    if (!mProjectOpenService) {
        setUserMessage(QStringLiteral("项目命令服务不可用，无法创建真实路径。"), Error);
        return false;
    }
    const qlonglong editedId = mCanvasController->routeDraftEditingRoutingId();
    // Ids start at 1; zero or less means that the draft does not belong to an existing routing.
    return editedId >= 1 ? commitTrajectoryEdit(editedId) : commitNewRoute();
}

// The new anchors of an edited trajectory go into the scene draft.
bool TrovaAutoWorkspaceController::commitTrajectoryEdit(qlonglong routingId)
{
    const QString kind = mCanvasController->routeDraftKind();
    const bool routeKind = kind == QLatin1String("ego") || kind == QLatin1String("motor")
                           || kind == QLatin1String("nonmotor") || kind == QLatin1String("pedestrian");
    // Only participant routes at trajectory level have anchors to replace; signals, obstacles and
    // lane level drafts are refused before anything is sent.
    if (!routeKind || mCanvasController->routeDraftLevel() != Trajectory) {
        setUserMessage(QStringLiteral("当前几何编辑上下文无效。"), Error);
        return false;
    }
    const QString name = mCanvasController->routeDraftName();
    // When the scene draft does not take the update, the function leaves before endRouteCreation
    // and the edit stays open on the canvas.
    if (!updateSceneDraft(
            {{key(Payload::RoutingId), routingId},
             {key(Payload::Name), name},
             {key(Payload::TrajectoryAnchors), mCanvasController->routeDraftPoints()},
             {key(Payload::TrajectoryInteractionMode), mCanvasController->routeDraftTrajectoryInteractionMode()}}))
        return false;
    mCanvasController->endRouteCreation(routingId, name.trimmed(), kind, mSelectedSceneId);
    selectWorkspaceObject(QStringLiteral("singleRouting:%1").arg(routingId), QStringLiteral("singleRouting"), name);
    mCanvasController->selectRouteForDisplay(0);
    appendOperationLog(QStringLiteral("轨迹级路径几何编辑"), Edit, QStringLiteral("完成"),
                       QStringLiteral("轨迹级路径“%1”几何更新成功。").arg(name), QStringLiteral("info"));
    return true;
}

bool TrovaAutoWorkspaceController::commitNewRoute()
{
    // Level and kind are read while the draft is still open, because the tool is started again
    // with them after the draft has ended.
    const QString level = mCanvasController->routeDraftLevel();
    const CommitKind kind(mCanvasController->routeDraftKind(), level);
    QVariantMap payload = mCanvasController->buildRouteCommitPayload(mSelectedSceneId);
    if (kind.participant)
        payload.insert(key(Payload::DeferSnapshotRefresh), true);
    // A payload without an obstacle id reads as 0 and leads to a create; an id of 1 or more
    // updates that obstacle.
    const qlonglong payloadObstacleId = payload.value(key(Payload::ObstacleId)).toLongLong();
    const char *command = Command::RoutingCreate;
    if (kind.pedestrianArea)
        command = Command::PedestrianCreate;
    else if (kind.signal)
        command = Command::SignalCreate;
    else if (kind.obstacle)
        command = payloadObstacleId >= 1 ? Command::ObstacleUpdate : Command::ObstacleCreate;

    const TrovaAutoWorkspaceCommandResult result = mProjectOpenService->runWorkspaceCommand(key(command), payload);
    const QVariantMap &data = result.data;
    if (!result.success) {
        // A refused area path can still bring scene draft data, which is taken over before the
        // failure is reported.
        if (kind.pedestrianArea && !data.isEmpty())
            takeSceneDraft(data, false);
        setUserMessage(result.message, result.level);
        appendOperationLog(kind.logTitle, Edit, QStringLiteral("失败"), result.message, result.level);
        qWarning("TROVA DUDA route draft commit failed: %s", qUtf8Printable(result.message));
        return false;
    }
    const qlonglong routingId = data.value(key(AnswerData::RoutingId)).toLongLong();
    const qlonglong pathId = data.value(key(AnswerData::CreatedPathId)).toLongLong();
    // Success alone is not enough for a routing: without an id or with fewer than two waypoints
    // there is no usable route. Id 12 with one waypoint is refused, and a missing count reads as 0
    // and is refused too.
    if (kind.checksRouting && (routingId < 1 || data.value(key(AnswerData::WaypointCount)).toInt() < 2)) {
        const bool pedestrian = kind.kind == QLatin1String("pedestrian");
        const QString message = pedestrian ? QStringLiteral("轨迹级行人路径创建失败，请检查轨迹点后重试。")
                                           : QStringLiteral("车辆路径创建失败，请检查落点和道路连通性后重试。");
        setUserMessage(message, Error);
        appendOperationLog(pedestrian ? QStringLiteral("轨迹级行人路径创建") : QStringLiteral("车辆路径创建"), Edit,
                           QStringLiteral("失败"), message, Error);
        qCritical("TROVA DUDA route creation returned invalid success data: %s %s", qUtf8Printable(kind.kind),
                  QJsonDocument(QJsonObject::fromVariantMap(data)).toJson(QJsonDocument::Compact).constData());
        return false;
    }
    if (kind.participant && sceneDraftActive()) {
        // The answer to an area path carries the dirty flag under another key than the answer to a
        // routing. When the key is absent, the draft's own flag is left unchanged.
        const char *dirtyKey = kind.pedestrianArea ? AnswerData::Dirty : AnswerData::DraftDirty;
        if (data.contains(key(dirtyKey)))
            mSceneDraftData.insert(key(TrovaAutoHostProtocol::SceneDraft::Dirty), data.value(key(dirtyKey)).toBool());
    }

    const QString resultName = data.value(key(AnswerData::RouteName)).toString();
    const QString payloadName = payload.value(key(Payload::RouteName)).toString();
    // Four values are settled here: the id, the name for the canvas, the label for the selection
    // and the name in the user message. They start from the routing's answer, and the blocks below
    // replace what differs for area paths, signals and obstacles.
    qlonglong objectId = routingId;
    QString displayName = resultName;
    QString label = resultName;
    QString shownName = resultName;
    if (kind.pedestrianArea) {
        objectId = pathId;
        displayName = firstText({resultName, payloadName, PedestrianRouteName});
        label = displayName;
    }
    if (kind.kind == QLatin1String("pedestrian"))
        shownName = firstText({resultName, payloadName, PedestrianRouteName});
    if (kind.signal) {
        objectId = data.value(key(AnswerData::SignalLampId)).toLongLong();
        label = data.value(key(AnswerData::SignalLampName)).toString();
        shownName = firstText({label, payloadName});
    }
    if (kind.obstacle) {
        // The answer's id wins if present; otherwise the id sent with the update is used, so an
        // updated obstacle remains selectable.
        objectId = data.contains(key(AnswerData::ObstacleId)) ? data.value(key(AnswerData::ObstacleId)).toLongLong()
                                                              : payloadObstacleId;
        const QString payloadObstacleName = payload.value(key(Payload::Name)).toString();
        displayName =
            data.contains(key(AnswerData::Name)) ? data.value(key(AnswerData::Name)).toString() : payloadObstacleName;
        label = payloadObstacleName;
        shownName = displayName;
    }
    mCanvasController->endRouteCreation(objectId, displayName, kind.signal ? QString() : kind.kind, mSelectedSceneId);
    selectWorkspaceObject(QStringLiteral("%1:%2").arg(kind.selectionType).arg(objectId), kind.selectionType, label);

    // History is taken from the answer for obstacles, and for participants only while no scene
    // draft is active; with an active draft the participant's step is recorded by the checkpoint
    // below. A new lamp has the signal plan and the scene draft read again instead.
    if (kind.obstacle) {
        applyHistoryFromCommandResult(result);
    } else if (kind.signal) {
        requestEditCommand(key(Command::SignalOpenPlan), {{key(Payload::Silent), true}});
        rereadSceneDraft();
    } else if (kind.participant && !sceneDraftActive()) {
        applyHistoryFromCommandResult(result);
    }
    // Obstacles are left out, as they have no checkpoint label. A failed checkpoint returns false
    // although the host has already made the object and the canvas has ended the draft, so false
    // here does not mean that nothing was created.
    if (sceneDraftActive() && !kind.obstacle && !checkpointSceneDraft(kind.checkpointLabel, !kind.participant))
        return false;

    // Routings are identified by routing id and area paths by path id. When the answer has
    // neither, the overlay log is skipped.
    const qlonglong createdId = routingId > 0 ? routingId : pathId;
    if (createdId > 0)
        logDraftOverlay(kind.kind, createdId, routingId > 0);
    appendOperationLog(kind.logTitle, Edit, QStringLiteral("完成"), result.message, result.level);

    if (kind.participant) {
        // A failed restart does not undo the commit; it shows only as rearmed=0 in the debug log.
        const bool rearmed = startRouteCreation(kind.kind, level, false);
        TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, QStringLiteral("scene.continuous-creation"),
                             QStringLiteral("kind=%1 level=%2 objectId=%3 rearmed=%4")
                                 .arg(kind.kind, level)
                                 .arg(createdId)
                                 .arg(rearmed ? 1 : 0));
    }
    const QString verb =
        kind.obstacle && payloadObstacleId >= 1 ? QStringLiteral("更新成功") : QStringLiteral("创建成功");
    // Without a name the message is just label and verb, such as 信号灯创建成功; with the name R1 an ego
    // route reads 主车路径“R1”创建成功.
    setUserMessage(shownName.isEmpty() ? kind.objectLabel + verb
                                       : QStringLiteral("%1“%2”%3").arg(kind.objectLabel, shownName, verb),
                   result.level);
    return true;
}

// Whether the workspace's last snapshot lists the route just made among the
// draft's routes; only written down.
void TrovaAutoWorkspaceController::logDraftOverlay(const QString &kind, qlonglong id, bool routing) const
{
    bool ready = false;
    for (const QVariant &value : mStandaloneRouteItems) {
        const QVariantMap item = value.toMap();
        // Routings and area paths are listed under different id fields, so the flag picks the
        // field; comparing the wrong one could match an unrelated route.
        const qlonglong itemId = item.value(routing ? key(RouteItem::RawId) : key(RouteItem::PathId)).toLongLong();
        // An entry with the right id counts only if it is bound to the draft and has at least two
        // points, the least that can be drawn as a line.
        if (itemId == id && item.value(key(RouteItem::BindingState)).toString() == QLatin1String(RouteWord::Draft)
            && item.value(key(RouteItem::Points)).toList().size() > 1) {
            ready = true;
            break;
        }
    }
    TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, QStringLiteral("canvas.route-visibility"),
                         QStringLiteral("kind=%1 pathId=%2 scene=%3 snapshotBatch=%4 draftOverlayExpected=%5 "
                                        "draftOverlayReady=%6")
                             .arg(kind)
                             .arg(id)
                             .arg(mSelectedSceneId)
                             .arg(mCanvasController->snapshotBatch())
                             .arg(sceneDraftActive() ? 1 : 0)
                             .arg(ready ? 1 : 0));
    // Without an active scene draft no overlay is expected, so a missing entry is not worth a
    // warning. The commit goes on either way.
    if (sceneDraftActive() && !ready)
        qWarning("TROVA DUDA created route missing from draft overlay snapshot: %s %lld %s", qUtf8Printable(kind), id,
                 qUtf8Printable(mSelectedSceneId));
}
