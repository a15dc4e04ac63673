/*
 * Turns the drawing on the canvas into a host object, or into new geometry for an existing
 * trajectory. The draft is checked first, then goes one of two ways depending on whether it edits
 * a routing. A new object is driven by a table row that fixes its command, names, selection and
 * follow-up. The order matters: the canvas drawing ends only after the host's answer is accepted,
 * then selection, history and checkpoint follow, and the tool is armed again last. Each early
 * return leaves the later steps undone.
 */
#include "TrovaAutoRouteCommit.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoRouteDrawing.h"
#include "TrovaAutoRouteHostCalls.h"
#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoSceneEditing.h"
#include "TrovaAutoSceneHistory.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <iterator>

namespace Command = TrovaAutoHostProtocol::Command;

using namespace TrovaAutoMessageWords;

namespace {

const QString Trajectory = QStringLiteral("trajectory");
const QString PedestrianRouteName = QStringLiteral("背景行人路径");

// Picks the first text that is not empty, so the order of the list is the order of preference;
// empty when all are.
QString firstText(std::initializer_list<QString> texts)
{
    for (const QString &text : texts) {
        if (!text.isEmpty())
            return text;
    }
    return {};
}

using Made = TrovaAutoCreatedObject;
using Request = TrovaAutoCommitRequest;

// What each kind names the object made: its id, the name the canvas shows
// and the name the message says.
qlonglong routingIdOf(const Made &made, const Request &)
{
    return made.routingId;
}

qlonglong pathIdOf(const Made &made, const Request &)
{
    return made.createdPathId;
}

qlonglong lampIdOf(const Made &made, const Request &)
{
    return made.signalLampId;
}

qlonglong obstacleIdOf(const Made &made, const Request &request)
{
    // The answer's id wins whenever it is present. Otherwise the request's id is used, which an
    // update already carries.
    return made.obstacleId.value_or(request.obstacleId);
}

QString routeNameOf(const Made &made, const Request &)
{
    return made.routeName;
}

QString pedestrianRouteNameOf(const Made &made, const Request &request)
{
    // The fixed name comes last, so a pedestrian route is never reported without a name.
    return firstText({made.routeName, request.routeName, PedestrianRouteName});
}

QString shownLampNameOf(const Made &made, const Request &request)
{
    return firstText({made.signalLampName, request.routeName});
}

QString obstacleNameOf(const Made &made, const Request &request)
{
    // Falls back only when the answer has no name at all; a name that is present but empty is
    // kept, unlike with firstText.
    return made.name.value_or(request.name);
}

// One kind of object the canvas draws: how it is made and reported.
struct CommitKind
{
    // The canvas's draft kind, and for a pedestrian whether it walks through
    // areas (any level but trajectory).
    const char *kind;
    bool areaRoute;
    // For an obstacle that already exists, commitNewRoute sends ObstacleUpdate in its place.
    const char *command;
    // A participant's route: made without waiting for the snapshot, its
    // draft's changes taken from the answer, the tool armed again after.
    bool participant;
    // A route that must come back with a routing of at least two waypoints.
    bool checksRouting;
    // These three read the answer with the request as fallback, so commitNewRoute needs no branch
    // per kind for ids and names.
    qlonglong (*objectId)(const Made &, const Request &);
    // Goes to the canvas when the drawing ends, while shownName goes into the user message. They
    // differ for signals and trajectory pedestrians, where only the message has a fallback name.
    QString (*displayName)(const Made &, const Request &);
    QString (*shownName)(const Made &, const Request &);
    // Opens the user message and stands alone there when the object has no name.
    const char *objectLabel;
    const char *logTitle;
    // Empty: no checkpoint.
    const char *checkpointLabel;
    // Also the prefix of the selection key: "signal" and id 12 give "signal:12".
    const char *selectionType;
};

// The last row stands for any other kind: a route of its own.
const CommitKind CommitKinds[] = {
    {"ego", false, Command::RoutingCreate, true, true, &routingIdOf, &routeNameOf, &routeNameOf, "主车路径",
     "独立路径创建", "场景车辆路径创建", "singleRouting"},
    {"motor", false, Command::RoutingCreate, true, true, &routingIdOf, &routeNameOf, &routeNameOf, "背景机动车路径",
     "独立路径创建", "场景车辆路径创建", "singleRouting"},
    {"nonmotor", false, Command::RoutingCreate, true, true, &routingIdOf, &routeNameOf, &routeNameOf,
     "背景非机动车路径", "独立路径创建", "场景车辆路径创建", "singleRouting"},
    {"pedestrian", false, Command::RoutingCreate, true, true, &routingIdOf, &routeNameOf, &pedestrianRouteNameOf,
     "背景行人路径", "背景行人路径创建", "背景行人路径创建", "singleRouting"},
    {"pedestrian", true, Command::PedestrianCreate, true, false, &pathIdOf, &pedestrianRouteNameOf,
     &pedestrianRouteNameOf, "背景行人路径", "背景行人路径创建", "背景行人路径创建", "pedestrianPath"},
    {"signal", false, Command::SignalCreate, false, false, &lampIdOf, &routeNameOf, &shownLampNameOf, "信号灯",
     "信号灯创建", "场景信号灯创建", "signal"},
    {"obstacle", false, Command::ObstacleCreate, false, false, &obstacleIdOf, &obstacleNameOf, &obstacleNameOf,
     "障碍物", "障碍物编辑", "", "obstacle"},
    {"", false, Command::RoutingCreate, false, false, &routingIdOf, &routeNameOf, &routeNameOf, "", "独立路径创建", "",
     "singleRouting"},
};

const CommitKind &commitKindOf(const QString &kind, const QString &level)
{
    // Only pedestrians depend on the level; for other kinds this is false whatever the level,
    // matching their rows.
    const bool areaRoute = kind == QLatin1String("pedestrian") && level != Trajectory;
    // The search stops before the last row, and find_if returns that end when nothing matches. The
    // result can therefore always be dereferenced, and an unknown kind gets the fallback row.
    // "pedestrian" at trajectory level finds the RoutingCreate row, at any other level the
    // PedestrianCreate row.
    const auto last = std::prev(std::cend(CommitKinds));
    const auto found = std::find_if(std::cbegin(CommitKinds), last, [&](const auto &row) {
        return kind == QLatin1String(row.kind) && row.areaRoute == areaRoute;
    });
    return *found;
}

bool isObstacle(const CommitKind &kind)
{
    // Wrapped because comparing two const char pointers would compare addresses instead of text.
    return QLatin1String(kind.kind) == QLatin1String("obstacle");
}

bool isSignal(const CommitKind &kind)
{
    return QLatin1String(kind.kind) == QLatin1String("signal");
}

} // namespace

TrovaAutoRouteCommit::TrovaAutoRouteCommit(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                                           TrovaAutoSceneHistory &history, TrovaAutoSceneDrafts &drafts,
                                           const TrovaAutoSceneEditing &editing, TrovaAutoRouteDrawing &drawing)
    : mContext(context)
    , mMessages(messages)
    , mHistory(history)
    , mDrafts(drafts)
    , mEditing(editing)
    , mDrawing(drawing)
{
}

bool TrovaAutoRouteCommit::commitRouteDraft()
{
    QString reason;
    // A false return means that editing is blocked, and reason then holds the text for the user.
    if (!mDrafts.sceneEditBlockReason(&reason)) {
        mMessages.setUserMessage(reason, Warning);
        return false;
    }
    TrovaAutoCanvasController *canvas = mContext.canvas();
    if (!canvas || !canvas->routeCreationActive()) {
        mMessages.setUserMessage(QStringLiteral("当前没有可提交的路径草稿。"), Warning);
        return false;
    }
    const QString kind = canvas->routeDraftKind();
    const int pointCount = canvas->routeDraftPointCount();
    // The minimum is 1 point for a signal, 3 for an obstacle and 2 for anything else: two points
    // are enough for a motor route but not for an obstacle.
    if (kind == QLatin1String("signal") ? pointCount < 1 : pointCount < (kind == QLatin1String("obstacle") ? 3 : 2)) {
        mMessages.setUserMessage(
            kind == QLatin1String("signal") ? QStringLiteral("请先在车道或车道连接上添加一个信号灯落点。")
            : kind == QLatin1String("obstacle") ? QStringLiteral("障碍物多边形至少需要三个顶点。")
                                                : QStringLiteral("至少需要两个路径点才能完成创建。"),
            Warning);
        return false;
    }
    // commitNewRoute dereferences the service without a test of its own and relies on this one.
    if (!mContext.service()) {
        mMessages.setUserMessage(QStringLiteral("项目命令服务不可用，无法创建真实路径。"), Error);
        return false;
    }
    // An id of 1 or more names the routing being edited; anything lower means a new object.
    const qlonglong editedId = canvas->routeDraftEditingRoutingId();
    return editedId >= 1 ? commitTrajectoryEdit(editedId) : commitNewRoute();
}

// The new anchors of an edited trajectory go into the scene draft.
bool TrovaAutoRouteCommit::commitTrajectoryEdit(qlonglong routingId)
{
    TrovaAutoCanvasController *canvas = mContext.canvas();
    const QString kind = canvas->routeDraftKind();
    const bool routeKind = kind == QLatin1String("ego") || kind == QLatin1String("motor")
                           || kind == QLatin1String("nonmotor") || kind == QLatin1String("pedestrian");
    // Only the four route kinds drawn at trajectory level have anchors that can be replaced this
    // way. Signals, obstacles and area routes are turned away before the draft is touched.
    if (!routeKind || canvas->routeDraftLevel() != Trajectory) {
        mMessages.setUserMessage(QStringLiteral("当前几何编辑上下文无效。"), Error);
        return false;
    }
    const QString name = canvas->routeDraftName();
    // The drawing is ended only after the draft has taken the edit. On refusal the canvas keeps
    // the drawn points, and no message is added here.
    if (!mDrafts.updateSceneDraft(TrovaAutoRouteHostCalls::trajectoryEdit(
            routingId, name, canvas->routeDraftPoints(), canvas->routeDraftTrajectoryInteractionMode())))
        return false;
    canvas->endRouteCreation(routingId, name.trimmed(), kind, mContext.selectedSceneId());
    mDrawing.selectWorkspaceObject(QStringLiteral("singleRouting:%1").arg(routingId), QStringLiteral("singleRouting"));
    canvas->selectRouteForDisplay(0);
    mMessages.appendOperationLog(QStringLiteral("轨迹级路径几何编辑"), Edit, QStringLiteral("完成"),
                                 QStringLiteral("轨迹级路径“%1”几何更新成功。").arg(name), QStringLiteral("info"));
    return true;
}

// Creates the object on the host, or updates an existing obstacle, then brings canvas, selection,
// history and draft in line with the answer. Relies on commitRouteDraft having checked canvas,
// point count and service.
bool TrovaAutoRouteCommit::commitNewRoute()
{
    TrovaAutoCanvasController *canvas = mContext.canvas();
    // The level and the kind word are copied before the drawing ends, because the tool is armed
    // again with them afterwards.
    const QString level = canvas->routeDraftLevel();
    const CommitKind &kind = commitKindOf(canvas->routeDraftKind(), level);
    const QString kindWord = canvas->routeDraftKind();
    const QVariantMap payload = canvas->buildRouteCommitPayload(mContext.selectedSceneId());
    const Request request = Request::of(payload);
    // An obstacle whose request carries id 7 is updated; with id 0 it is created. Other kinds are
    // always created.
    const bool update = isObstacle(kind) && request.obstacleId >= 1;
    const Made made = TrovaAutoRouteHostCalls::create(
        *mContext.service(), update ? Command::ObstacleUpdate : kind.command, payload, kind.participant);
    const TrovaAutoHostAnswer &result = made.answer;
    const QString logTitle = QString::fromUtf8(kind.logTitle);
    if (!result.success) {
        // A failed area route can still carry data, and the drafts take it before the failure is
        // reported.
        if (kind.areaRoute && !made.data.isEmpty())
            mDrafts.takeSceneDraft(made.data, false);
        mMessages.setUserMessage(result.message, result.level);
        mMessages.appendOperationLog(logTitle, Edit, QStringLiteral("失败"), result.message, result.level);
        qWarning("TROVA DUDA route draft commit failed: %s", qUtf8Printable(result.message));
        return false;
    }
    // Success alone is not enough for these kinds: id 42 with a single waypoint is treated as a
    // failure. The drawing has not been ended at this point, so it stays on the canvas.
    if (kind.checksRouting && (made.routingId < 1 || made.waypointCount < 2)) {
        const bool pedestrian = kindWord == QLatin1String("pedestrian");
        const QString message = pedestrian ? QStringLiteral("轨迹级行人路径创建失败，请检查轨迹点后重试。")
                                           : QStringLiteral("车辆路径创建失败，请检查落点和道路连通性后重试。");
        mMessages.setUserMessage(message, Error);
        mMessages.appendOperationLog(pedestrian ? QStringLiteral("轨迹级行人路径创建") : QStringLiteral("车辆路径创建"),
                                     Edit, QStringLiteral("失败"), message, Error);
        // The whole answer goes to the log as compact JSON, since the user message does not say
        // which value was wrong.
        qCritical("TROVA DUDA route creation returned invalid success data: %s %s", qUtf8Printable(kindWord),
                  QJsonDocument(QJsonObject::fromVariantMap(made.data)).toJson(QJsonDocument::Compact).constData());
        return false;
    }
    // An answer without a dirty flag leaves the open draft's state as it is. Area routes report
    // theirs in a field of their own.
    if (kind.participant && mContext.sceneDraftActive()) {
        const std::optional<bool> dirty = kind.areaRoute ? made.areaDraftDirty : made.draftDirty;
        if (dirty)
            mDrafts.markOpenDraftDirty(*dirty);
    }

    const qlonglong objectId = kind.objectId(made, request);
    const QString selectionType = QLatin1String(kind.selectionType);
    // A signal passes an empty kind here, while the other kinds pass the word the canvas gave.
    canvas->endRouteCreation(objectId, kind.displayName(made, request), isSignal(kind) ? QString() : kindWord,
                             mContext.selectedSceneId());
    mDrawing.selectWorkspaceObject(QStringLiteral("%1:%2").arg(selectionType).arg(objectId), selectionType);

    // An obstacle takes its history from the answer whether or not a draft is open, as it gets no
    // checkpoint below. A participant does so only without an open draft; with one, the checkpoint
    // covers it. A signal rereads the draft instead, which has to happen before that checkpoint.
    if (isObstacle(kind)) {
        mHistory.takeFromAnswer(result);
    } else if (isSignal(kind)) {
        emit signalPlanWanted();
        mDrafts.rereadSceneDraft();
    } else if (kind.participant && !mContext.sceneDraftActive()) {
        mHistory.takeFromAnswer(result);
    }
    // By now the object exists and the drawing has ended. A failed checkpoint still returns false
    // and skips the completion log, the re-arming and the success message.
    if (mContext.sceneDraftActive() && !isObstacle(kind)
        && !mDrafts.checkpointSceneDraft(QString::fromUtf8(kind.checkpointLabel), !kind.participant))
        return false;

    // A routing id takes precedence over a path id, and the same test tells logDraftOverlay which
    // of the two it was given.
    const qlonglong createdId = made.routingId > 0 ? made.routingId : made.createdPathId;
    if (createdId > 0)
        logDraftOverlay(kindWord, createdId, made.routingId > 0);
    mMessages.appendOperationLog(logTitle, Edit, QStringLiteral("完成"), result.message, result.level);

    // The same tool again for the next one; a re-drawn obstacle is done.
    const bool newObstacle = isObstacle(kind) && !update;
    // Signals, updated obstacles and kinds from the fallback row do not arm the tool again.
    if (kind.participant || newObstacle) {
        // The outcome is only logged; a tool that cannot be armed does not undo the commit.
        const bool rearmed = kind.participant ? mDrawing.startRouteCreation(kindWord, level, false)
                                              : mDrawing.startObstacleCreation(QVariantMap(), false);
        TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, QStringLiteral("scene.continuous-creation"),
                             QStringLiteral("kind=%1 level=%2 objectId=%3 rearmed=%4")
                                 .arg(kindWord, level)
                                 .arg(newObstacle ? objectId : createdId)
                                 .arg(rearmed ? 1 : 0));
    }
    const QString objectLabel = QString::fromUtf8(kind.objectLabel);
    const QString shownName = kind.shownName(made, request);
    const QString verb = update ? QStringLiteral("更新成功") : QStringLiteral("创建成功");
    // The arg call with several strings fills them in one pass, so a "%1" within a name stays as
    // typed. An obstacle A that was re-drawn reads 障碍物“A”更新成功; without a name the quotes are left
    // out.
    mMessages.setUserMessage(shownName.isEmpty() ? objectLabel + verb
                                                 : QStringLiteral("%1“%2”%3").arg(objectLabel, shownName, verb),
                             result.level);
    return true;
}

// Whether the workspace's last snapshot lists the route just made among the
// draft's routes; only written down.
void TrovaAutoRouteCommit::logDraftOverlay(const QString &kind, qlonglong id, bool routing) const
{
    // Looks at the scene as the workspace holds it now. Participant routes are created without
    // waiting for the snapshot, so a route not listed here may simply not have arrived yet.
    const bool ready = TrovaAutoRouteHostCalls::listsDraftRoute(mEditing.scene().standaloneRouteItems, id, routing);
    const QString selected = mContext.selectedSceneId();
    TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, QStringLiteral("canvas.route-visibility"),
                         QStringLiteral("kind=%1 pathId=%2 scene=%3 snapshotBatch=%4 draftOverlayExpected=%5 "
                                        "draftOverlayReady=%6")
                             .arg(kind)
                             .arg(id)
                             .arg(selected)
                             .arg(mContext.canvas()->snapshotBatch())
                             .arg(mContext.sceneDraftActive() ? 1 : 0)
                             .arg(ready ? 1 : 0));
    // Warns only while a draft is open, the one case in which the overlay is expected to list the
    // route.
    if (mContext.sceneDraftActive() && !ready)
        qWarning("TROVA DUDA created route missing from draft overlay snapshot: %s %lld %s", qUtf8Printable(kind), id,
                 qUtf8Printable(selected));
}
