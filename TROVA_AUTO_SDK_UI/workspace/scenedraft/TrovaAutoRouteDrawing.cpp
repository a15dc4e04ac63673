/*
 * Arms the canvas's drawing tool for routes, obstacles and signal lamps, and feeds the user's
 * clicks into the draft that the tool holds. Each start method checks its preconditions, opens the
 * scene's draft if none is open, works out a default name where one is needed and hands everything
 * to the canvas's beginRouteCreation. Later clicks arrive in handleCanvasRoutePoint, which either
 * appends the point as clicked or has the host place it first. Progress is not kept here: the
 * canvas holds the points, kind and level, and the workspace context holds the scene draft, so
 * both are read anew on each call.
 */
#include "TrovaAutoRouteDrawing.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoDraftRecord.h"
#include "TrovaAutoRouteHostCalls.h"
#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoSceneEditing.h"
#include "TrovaAutoSceneLibraryKeys.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"
#include "TrovaAutoWorkspacePanels.h"
#include "TrovaAutoWorkspaceProject.h"

#include <algorithm>
#include <limits>

// Drawing a participant's route on the canvas: starting the canvas's route
// draft for a kind and level, with the route's default name and vehicle
// type, and the points the user asks for, which the host first places on
// the network where the route must be drivable.

using namespace TrovaAutoSceneLibraryKeys;

using namespace TrovaAutoMessageWords;

namespace {

// Kinds are compared exactly as written here, while the start methods trim and lower-case a level
// first: " Lane " is accepted as a level, "Ego" is refused as a kind.
const QString Ego = QStringLiteral("ego");
const QString Motor = QStringLiteral("motor");
const QString NonMotor = QStringLiteral("nonmotor");
const QString Pedestrian = QStringLiteral("pedestrian");
const QString Link = QStringLiteral("link");
const QString Lane = QStringLiteral("lane");
const QString Trajectory = QStringLiteral("trajectory");

// The gate for kinds from outside: levelAllowed and kindLabel rely on it having passed, because
// neither of them rejects an unknown kind.
bool isParticipantKind(const QString &kind)
{
    return kind == Ego || kind == Motor || kind == NonMotor || kind == Pedestrian;
}

// Vehicle kinds need the road network, and their link and lane points are placed by the host;
// pedestrians are handled apart.
bool isVehicleKind(const QString &kind)
{
    return kind == Ego || kind == Motor || kind == NonMotor;
}

// Whether the kind may have a route of the level.
bool levelAllowed(const QString &kind, const QString &level)
{
    // Link is for vehicles and trajectory for all but the ego; lane is open to whatever kind is
    // passed, so the kind must be checked first. An unknown level ends in false.
    if (level == Link)
        return isVehicleKind(kind);
    if (level == Trajectory)
        return kind != Ego;
    return level == Lane;
}

// The last branch takes whatever is left as a pedestrian, so the kind must have passed
// isParticipantKind.
QString kindLabel(const QString &kind)
{
    if (kind == Ego)
        return QStringLiteral("主车");
    if (kind == Motor)
        return QStringLiteral("背景机动车");
    return kind == NonMotor ? QStringLiteral("背景非机动车") : QStringLiteral("背景行人");
}

} // namespace

// Only references are kept: the passed objects belong to the caller and must outlive this one.
TrovaAutoRouteDrawing::TrovaAutoRouteDrawing(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                                             TrovaAutoSceneDrafts &drafts, const TrovaAutoSceneEditing &editing,
                                             const TrovaAutoWorkspaceProject &project, TrovaAutoWorkspacePanels &panels)
    : mContext(context)
    , mMessages(messages)
    , mDrafts(drafts)
    , mEditing(editing)
    , mProject(project)
    , mPanels(panels)
{
}

QString TrovaAutoRouteDrawing::nextAvailableItemName(const QString &prefix, const QVariantList &items,
                                                     const QString &separator)
{
    // Starting from 0 makes the first name end in 1 when no item matches. Gaps are not filled:
    // with numbers 2 and 7 in use the next is 8.
    int highest = 0;
    for (const QVariant &item : items) {
        const QString name = item.toMap().value(QStringLiteral("name")).toString().trimmed();
        if (!name.startsWith(prefix))
            continue;
        // The rest of the name must be a whole number that fits an int. A name with no number,
        // with other text after it or with a larger number fails the conversion and does not
        // count; spaces around the number are ignored.
        bool isNumber = false;
        const int number = name.mid(prefix.size()).trimmed().toInt(&isNumber, 10);
        if (isNumber && number > highest)
            highest = number;
    }
    // Past the largest number there is no next one; the name repeats it.
    const qint64 next = highest == std::numeric_limits<int>::max() ? highest : qint64(highest) + 1;
    return prefix + separator + QString::number(next);
}

// The entry that logs its refusals: it checks kind, level and whether the scene may be edited,
// then hands over to startRouteCreation with reporting on. The checks here come before any draft
// is opened.
bool TrovaAutoRouteDrawing::startParticipantRouteCreation(const QString &participantKind, const QString &routeLevel)
{
    const QString title = QStringLiteral("参与者路径创建");
    const QString level = routeLevel.trimmed().toLower();
    // The kind is tested first because levelAllowed would accept the lane level for an unknown
    // kind.
    if (!isParticipantKind(participantKind) || !levelAllowed(participantKind, level)) {
        const QString message = QStringLiteral("参与者类型或路径级别无效。");
        mMessages.setUserMessage(message, Error);
        mMessages.appendOperationLog(title, Edit, QStringLiteral("失败"), message, Error);
        return false;
    }
    QString reason;
    // False means that editing is blocked, and the reason is then filled in for the user and the
    // log.
    if (!mDrafts.sceneEditBlockReason(&reason)) {
        mMessages.setUserMessage(reason, Warning);
        mMessages.appendOperationLog(title, Edit, QStringLiteral("未执行"), reason, Warning);
        return false;
    }
    return startRouteCreation(participantKind, level, true);
}

QString TrovaAutoRouteDrawing::nextElementName(const QString &base, const QVariantList &items)
{
    // Works on copies, so the caller's items keep their full names while the numbers are compared.
    QVariantList named;
    for (const QVariant &item : items) {
        QVariantMap map = item.toMap();
        const QString name = map.value(QStringLiteral("name")).toString().trimmed();
        // The 5 characters cut off are "DUDA " with its space. "DUDA 障碍物3" is thus counted as
        // "障碍物3", and the next name is "障碍物4".
        if (name.startsWith(QLatin1String("DUDA ") + base))
            map.insert(QStringLiteral("name"), name.mid(5));
        named << map;
    }
    return nextAvailableItemName(base, named, QString());
}

// An id of 1 or more redraws that obstacle and needs its name; otherwise a new one is drawn and
// may get a default name. The scene's draft is opened only after the checks have passed, so a
// refused request does not open one.
bool TrovaAutoRouteDrawing::startObstacleCreation(const QVariantMap &obstacle, bool report)
{
    const auto refuse = [this](const QString &message, const QString &level) {
        mMessages.setUserMessage(message, level);
        return false;
    };
    // An open draft decides by its own kind; the prefix of the selected scene's id counts only
    // when no draft is open.
    if (mContext.continuousDraftActive()
        || (!mContext.sceneDraftActive() && mContext.selectedSceneId().startsWith(QLatin1String(ContinuousPrefix))))
        return refuse(QStringLiteral("连续场景只编排片段式场景，不能直接创建障碍物。"), Warning);
    TrovaAutoCanvasController *canvas = mContext.canvas();
    if (!canvas)
        return refuse(QStringLiteral("画布控制器不可用，无法编辑障碍物。"), Error);
    if (!mProject.roadBoundsReady())
        return refuse(QStringLiteral("当前没有可用路网几何快照，无法编辑障碍物。"), Warning);
    // Points already drawn block the start whichever tool drew them, so unfinished work is not
    // dropped. A tool that is armed but has no points loses nothing and is simply cancelled below.
    if (canvas->hasRouteDraftPoints())
        return refuse(QStringLiteral("当前画布草稿尚未完成，请先提交或取消。"), Warning);
    if (canvas->routeCreationActive())
        canvas->cancelRouteCreation();

    // A missing or unreadable id converts to 0 and so means a new obstacle.
    const qlonglong id = obstacle.value(QStringLiteral("obstacleId")).toLongLong();
    QString name = obstacle.value(QStringLiteral("name")).toString().trimmed();
    if (id >= 1 && name.isEmpty())
        return refuse(QStringLiteral("障碍物名称不能为空。"), Warning);
    if (name.isEmpty()) {
        // The scene whose obstacles are counted for the number: the open draft's source scene if
        // it has one, else the selected scene, whose id follows ScenePrefix. A selection with
        // another prefix gives 0.
        const qint64 draftScene = TrovaAutoDraftRecord(mContext.sceneDraft()).sourceSceneId();
        const QString selected = mContext.selectedSceneId();
        const qint64 sceneId = draftScene > 0 ? draftScene
                                              : (selected.startsWith(QLatin1String(ScenePrefix))
                                                     ? selected.mid(int(qstrlen(ScenePrefix))).toLongLong()
                                                     : 0);
        // Numbers run per scene. If this scene has "障碍物2" and another has "障碍物9", the new obstacle
        // becomes "障碍物3".
        QVariantList counted;
        for (const QVariant &item : mEditing.scene().obstacleItems) {
            const QVariantMap map = item.toMap();
            if (map.value(QStringLiteral("scope")).toString() == QLatin1String("scene")
                && map.value(QStringLiteral("fragmentSceneId")).toLongLong() == sceneId)
                counted << map;
        }
        name = nextElementName(QStringLiteral("障碍物"), counted);
    }
    // The last step that can fail; the panels and the canvas are touched only once a draft is
    // open.
    if (!mContext.sceneDraftActive() && !mDrafts.beginEditSelectedScene())
        return false;
    mPanels.setRightTab(QStringLiteral("elements"));
    mPanels.setElementSubTab(QStringLiteral("obstacle"));
    const bool redraw = id >= 1;
    const QString hint = redraw ? QStringLiteral("已进入障碍物编辑状态。") : QStringLiteral("已进入障碍物创建状态。");
    // The id goes to the canvas as the object to change, with 0 for a new one. The kind "obstacle"
    // is neither a vehicle nor a pedestrian, so handleCanvasRoutePoint appends its points as
    // clicked, without asking the host.
    canvas->beginRouteCreation(QStringLiteral("obstacle"), redraw ? QStringLiteral("重绘障碍物")
                                                                  : QStringLiteral("新增障碍物"),
                               hint, name, redraw ? id : 0, Lane);
    // Here the flag silences only the success message and its log entry; refusals are shown either
    // way.
    if (report) {
        mMessages.setUserMessage(hint, QStringLiteral("info"));
        mMessages.appendOperationLog(QStringLiteral("障碍物画布编辑"), Edit, QStringLiteral("完成"), hint,
                                     QStringLiteral("info"));
    }
    qInfo("TROVA DUDA obstacle draft started: %lld %s", id, qUtf8Printable(name));
    return true;
}

// Arms the tool for a lamp of one phase. The phase id travels in the argument where an obstacle
// passes its own id and a route its vehicle type code, so the meaning of that number depends on
// the kind.
bool TrovaAutoRouteDrawing::startSignalLampCreation(const QVariantMap &lamp)
{
    const auto refuse = [this](const QString &message, const QString &level) {
        mMessages.setUserMessage(message, level);
        return false;
    };
    TrovaAutoCanvasController *canvas = mContext.canvas();
    if (!canvas)
        return refuse(QStringLiteral("画布控制器不可用，无法创建信号灯。"), Error);
    if (!mProject.laneGeometryReady())
        return refuse(QStringLiteral("当前没有可用路网几何快照，无法创建信号灯。"), Warning);
    // The draft is opened before the signal plan is read, so the refusals below can come with a
    // draft already open.
    if (!mContext.sceneDraftActive() && !mDrafts.beginEditSelectedScene())
        return false;
    const QVariantMap summary = mEditing.signalPlanSummary();
    if (!summary.value(QStringLiteral("available")).toBool())
        return refuse(QStringLiteral("信号灯数据尚未随路网加载完成，请稍后重试"), Warning);
    bool isNumber = false;
    const qlonglong phaseId = lamp.value(QStringLiteral("phaseId")).toLongLong(&isNumber);
    QString name = lamp.value(QStringLiteral("name")).toString().trimmed();
    // The bare label, with or without "DUDA ", counts as no name given. With lamps "信号灯1" and
    // "DUDA 信号灯4" the new one becomes "信号灯5".
    if (name.isEmpty() || name == QStringLiteral("信号灯") || name == QStringLiteral("DUDA 信号灯"))
        name = nextElementName(QStringLiteral("信号灯"), summary.value(QStringLiteral("lamps")).toList());
    const QVariantList phases = summary.value(QStringLiteral("phases")).toList();
    // The phase must be in the plan as it is now; an id the caller kept from an earlier plan may
    // be gone.
    const bool phaseKnown = std::any_of(phases.cbegin(), phases.cend(), [phaseId](const QVariant &phase) {
        return phase.toMap().value(QStringLiteral("id")).toLongLong() == phaseId;
    });
    // A missing or non-numeric phase id fails the conversion and is refused here together with
    // zero, negative and unknown ids.
    if (!isNumber || phaseId <= 0 || !phaseKnown)
        return refuse(QStringLiteral("请选择一个场景信号相位后再进入画布落点。"), Warning);
    // Only another kind's unfinished points block the start; a signal draft may be started again
    // over its own.
    if (canvas->routeCreationActive() && canvas->routeDraftKind() != QLatin1String("signal")
        && canvas->hasRouteDraftPoints())
        return refuse(QStringLiteral("当前画布草稿尚未完成，请先提交或取消。"), Warning);
    mPanels.setRightTab(QStringLiteral("elements"));
    mPanels.setElementSubTab(QStringLiteral("signal"));
    const QString hint = QStringLiteral("已进入信号灯创建状态。");
    canvas->beginRouteCreation(QStringLiteral("signal"), QStringLiteral("信号灯创建"), hint, name, phaseId, Lane);
    mMessages.setUserMessage(hint, QStringLiteral("info"));
    mMessages.appendOperationLog(QStringLiteral("信号灯创建模式"), Edit, QStringLiteral("完成"), hint,
                                 QStringLiteral("info"));
    qInfo("TROVA DUDA signal lamp draft started: %lld %s", phaseId, qUtf8Printable(name));
    return true;
}

// Checks run from the request itself, through the scene and the network, to opening the draft, and
// only then look at the armed tool and the vehicle types. It returns true also when the wanted
// tool was already armed.
bool TrovaAutoRouteDrawing::startRouteCreation(const QString &participantKind, const QString &routeLevel, bool report)
{
    const QString level = routeLevel.trimmed().toLower();
    // Inside the lambda `level` is the severity of the message and hides the route level of the
    // same name.
    const auto refuse = [this](const QString &message, const QString &level) {
        mMessages.setUserMessage(message, level);
        return false;
    };
    if (level != Link && level != Lane && level != Trajectory)
        return refuse(QStringLiteral("路径级别必须是道路级、车道级或轨迹级。"), Error);
    if (!isParticipantKind(participantKind))
        return refuse(QStringLiteral("路径参与者类型无效。"), Error);
    if (participantKind == Ego && level == Trajectory)
        return refuse(QStringLiteral("轨迹级路径仅支持背景机动车、背景非机动车和背景行人。"), Warning);
    if (mContext.continuousDraftActive()
        || (!mContext.sceneDraftActive() && mContext.selectedSceneId().startsWith(QLatin1String(ContinuousPrefix))))
        return refuse(QStringLiteral("连续场景只编排片段式场景，不能直接创建参与者路径。"), Warning);
    if (!mContext.canvas())
        return refuse(QStringLiteral("画布控制器不可用，无法创建路径草稿。"), Error);
    // Pedestrians at lane level walk through areas, so they need the pedestrian areas rather than
    // the road network. The flag silences only this refusal, the next one and the final success
    // report.
    const bool pedestrianArea = participantKind == Pedestrian && level == Lane;
    if (pedestrianArea && !mProject.pedestrianAreasReady()) {
        if (report)
            mMessages.setUserMessage(QStringLiteral("当前没有可用行人面域，无法创建背景行人路径。"), Warning);
        return false;
    }
    if (isVehicleKind(participantKind) && !mProject.roadNetworkReady()) {
        if (report)
            mMessages.setUserMessage(QStringLiteral("当前没有可用路网几何快照，无法创建真实路径。"), Warning);
        return false;
    }
    // The log entry repeats the user message last set, as the failed call returns no reason of its
    // own.
    if (!mContext.sceneDraftActive() && !mDrafts.beginEditSelectedScene()) {
        mMessages.appendOperationLog(QStringLiteral("参与者路径创建"), Edit, QStringLiteral("失败"),
                                     mMessages.lastUserMessage(), Warning);
        return false;
    }
    TrovaAutoCanvasController *canvas = mContext.canvas();
    // The same tool means that kind and level both match and the tool is still armed. It is then
    // left as it is, with its points and name, and the request succeeds; restarting it would begin
    // the draft anew.
    const bool sameTool = canvas->routeCreationActive() && canvas->routeDraftKind() == participantKind
                          && canvas->routeDraftLevel() == level;
    if (canvas->hasRouteDraftPoints() && !sameTool)
        return refuse(QStringLiteral("正在绘制路径时不能切换参与者或路径级别。"), Warning);
    if (sameTool)
        return true;

    const QString levelLabel = level == Link
                                   ? QStringLiteral("道路级")
                                   : (level == Trajectory ? QStringLiteral("轨迹级") : QStringLiteral("车道级"));
    // Only the wording differs: a pedestrian's lane level is shown as an area level, while the
    // level passed to the canvas stays "lane".
    const QString titleLevel = participantKind == Pedestrian && level == Lane ? QStringLiteral("面域级") : levelLabel;
    const QString label = kindLabel(participantKind);
    const QString creationTitle =
        participantKind == Ego ? QStringLiteral("主车路径创建") : QStringLiteral("%1%2路径创建").arg(label, titleLevel);

    // The kind's vehicle types: of the draft while one is open (it is by
    // now), pedestrians' always of the draft.
    const char *typeList = TrovaAutoDraftRecord::typeListOf(participantKind, level);
    const TrovaAutoDraftRecord draft(mContext.sceneDraft());
    const TrovaAutoDraftRecord typeSource(
        mContext.sceneDraftActive() || participantKind == Pedestrian ? mContext.sceneDraft() : mEditing.editorData());
    // A null list name means that the kind and level need no type, so the check is skipped. A
    // named but empty list refuses the route, since there would be no type to give it.
    if (typeList && typeSource.list(typeList).isEmpty()) {
        if (participantKind == Pedestrian)
            return refuse(level == Trajectory
                              ? QStringLiteral("当前路网没有车辆类型中的行人类型，不能创建轨迹级行人路径。")
                              : QStringLiteral("当前路网没有真实行人组成，不能创建面域级行人路径。"),
                          Warning);
        return refuse(QStringLiteral("当前路网没有适用于%1的真实车型，不能创建背景车路径。").arg(label), Warning);
    }
    const QVariantList types = typeList ? draft.list(typeList) : QVariantList();
    mPanels.setRightTab(QStringLiteral("participants"));
    mPanels.setParticipantSubTab(participantKind);
    // The first type of the list is the default; 0 stands for a route without one.
    const qlonglong typeCode = types.isEmpty() ? 0 : TrovaAutoDraftRecord::typeCodeOf(types.first());

    // The routes whose names count for the number of the new one.
    QVariantList named;
    const QVariantList participants = draft.participants();
    if (participantKind == Ego) {
        named = draft.egos();
    } else if (participantKind == Pedestrian) {
        // Pedestrian routes sit in two lists of the draft, and both share one numbering.
        // Participants of other kinds in the first list do no harm, as their names count only if
        // they begin with the pedestrian prefix.
        named = participants + draft.pedestrians();
    } else {
        for (const QVariant &participant : participants) {
            // Only routes of the same kind are counted: with "背景机动车路径3" as the highest, the next
            // is "背景机动车路径4".
            if (TrovaAutoDraftRecord::participantKindOf(participant) == participantKind)
                named << participant;
        }
    }
    const QString base = participantKind == Ego ? QStringLiteral("主车路径") : label + QStringLiteral("路径");
    const QString name = nextAvailableItemName(base, named, QString());
    const QString hint = QStringLiteral("已进入%1路径创建状态（%2）。").arg(label, titleLevel);
    // The name is logged as the hex of its UTF-8 bytes, so its Chinese characters can be checked
    // whatever encoding the log is read in.
    qInfo("TROVA DUDA route draft name UTF-8: %s participantKind %s routeLevel %s", name.toUtf8().toHex().constData(),
          qUtf8Printable(participantKind), qUtf8Printable(level));
    canvas->beginRouteCreation(participantKind, creationTitle, hint, name, typeCode, level);
    if (report) {
        mMessages.setUserMessage(hint, QStringLiteral("info"));
        mMessages.appendOperationLog(QStringLiteral("路径创建模式"), Edit, QStringLiteral("完成"), hint,
                                     QStringLiteral("info"));
    }
    return true;
}

// Points of routes the host must be able to drive or walk are first placed
// by the host; the draft takes them as placed, with the route's line.
void TrovaAutoRouteDrawing::handleCanvasRoutePoint(double sceneX, double sceneY)
{
    TrovaAutoCanvasController *canvas = mContext.canvas();
    if (!canvas)
        return;
    const QString kind = canvas->routeDraftKind();
    const QString level = canvas->routeDraftLevel();
    // Trajectories are drawn freely, so only link and lane routes of vehicles have their points
    // placed by the host.
    const bool vehicleRoute = isVehicleKind(kind) && (level == Link || level == Lane);
    const bool pedestrianArea = kind == Pedestrian && level == Lane;
    // A routing id of 1 or more means that an existing trajectory is being edited. Its anchors may
    // be dragged, but a click must not add one.
    if (level == Trajectory && canvas->routeDraftEditingRoutingId() >= 1) {
        mMessages.setUserMessage(QStringLiteral("几何编辑状态只允许拖动已有锚点和控制柄。"), Warning);
        return;
    }
    // A tool kept armed while its draft closed (a saved run configuration)
    // opens the scene's draft again before its first point.
    if (!mDrafts.ensureCanvasToolEditSession())
        return;
    // The first point of a pedestrian area route is appended as clicked, because one point does
    // not make a path yet; from the second on the host works out the walk.
    if (!vehicleRoute && !(pedestrianArea && canvas->hasRouteDraftPoints())) {
        canvas->appendRouteDraftPoint(sceneX, sceneY);
        return;
    }
    if (!mContext.service()) {
        mMessages.setUserMessage(vehicleRoute ? QStringLiteral("项目命令服务不可用，无法核验车辆路径。")
                                              : QStringLiteral("项目命令服务不可用，无法生成行人实际行走路径。"),
                                 Error);
        return;
    }
    // The payload holds the draft without the new point, which preview adds itself. The speed
    // function is called during this call and not kept, so capturing the canvas pointer is enough.
    const TrovaAutoRoutePreview preview = TrovaAutoRouteHostCalls::preview(
        *mContext.service(), vehicleRoute, canvas->buildRouteCommitPayload(mContext.selectedSceneId()), sceneX, sceneY,
        [canvas](int index) { return canvas->defaultWaypointSpeedKmh(index); });
    const TrovaAutoHostAnswer &result = preview.answer;
    // On a refusal the host's own message and level are passed on and the draft keeps the points
    // it had.
    if (!result.success) {
        mMessages.setUserMessage(result.message, result.level);
        mMessages.appendOperationLog(vehicleRoute ? QStringLiteral("车辆路径落点核验")
                                                  : QStringLiteral("行人实际路径生成"),
                                     Edit, QStringLiteral("未执行"), result.message, result.level);
        return;
    }
    const QVariantMap point = preview.points.isEmpty() ? QVariantMap() : preview.points.last().toMap();
    // The host must answer one point for each sent. With 2 points in the draft 3 are sent, and an
    // answer of 2 is rejected, since its last point could not be matched to the click.
    if (preview.points.size() != preview.sentPointCount || !TrovaAutoRouteHostCalls::hasFinitePlace(point)) {
        mMessages.setUserMessage(vehicleRoute ? QStringLiteral("车辆路径落点核验返回了无效结果。")
                                              : QStringLiteral("行人实际路径生成返回了无效结果。"),
                                 Error);
        return;
    }
    // Only the last point is taken over; the earlier ones stay as the draft has them. The new
    // point carries the line of the whole route.
    canvas->appendResolvedRoutePoint(TrovaAutoRouteHostCalls::withRouteGeometry(point, preview.routeGeometry));
}

void TrovaAutoRouteDrawing::handleCanvasRoutePointRejected(const QString &message)
{
    // The canvas has already refused the point, so nothing is added or removed here; the reason is
    // only shown and logged.
    mMessages.setUserMessage(message, Warning);
    mMessages.appendOperationLog(QStringLiteral("路径点校验"), Edit, QStringLiteral("未执行"), message, Warning);
}

// Highlights a route of the network, named "<type>:<id>", on the canvas.
void TrovaAutoRouteDrawing::selectWorkspaceObject(const QString &objectId, const QString &objectType)
{
    if (objectId.isEmpty())
        return;
    // Takes what follows the last colon: "obstacle:12" gives 12. Without a colon lastIndexOf
    // returns -1, so the whole text is read, and text that is not a number gives 0 and selects
    // nothing.
    const qlonglong number = objectId.mid(objectId.lastIndexOf(QLatin1Char(':')) + 1).toLongLong();
    static const QStringList routeTypes{QStringLiteral("singleRouting"), QStringLiteral("pedestrianPath"),
                                        QStringLiteral("obstacle")};
    if (routeTypes.contains(objectType) && number > 0 && mContext.canvas())
        mContext.canvas()->selectRouteForDisplay(number);
}
