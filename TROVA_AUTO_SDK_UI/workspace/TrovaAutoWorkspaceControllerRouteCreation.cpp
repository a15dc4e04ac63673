/*
 * Turns clicks on the canvas into the points of a route draft. A request to draw goes from
 * startParticipantRouteCreation, which refuses wrong kinds, wrong levels and blocked edits, to
 * startRouteCreation, which checks the scene, the network data and the vehicle types and then
 * hands the canvas controller a name and a type code. From then on the canvas controller holds the
 * draft's kind, level and points, and handleCanvasRoutePoint reads them back for each new point.
 * The scene draft has to be open before the route draft begins, since the name and the type code
 * are taken from its data.
 */
#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoSceneLibraryKeys.h"

#include <cmath>

// Drawing a participant's route on the canvas: starting the canvas's route
// draft for a kind and level, with the route's default name and vehicle
// type, and the points the user asks for, which the host first places on
// the network where the route must be drivable.

using namespace TrovaAutoSceneLibraryKeys;
namespace Command = TrovaAutoHostProtocol::Command;
namespace Payload = TrovaAutoHostProtocol::Payload;
namespace AnswerData = TrovaAutoHostProtocol::AnswerData;
namespace SceneDraft = TrovaAutoHostProtocol::SceneDraft;
namespace RouteItem = TrovaAutoHostProtocol::RouteItem;
namespace RoutePoint = TrovaAutoHostProtocol::RoutePoint;

using TrovaAutoProtocolKeys::key;

namespace {

const QString Warning = QStringLiteral("warning");
const QString Error = QStringLiteral("error");
const QString Edit = QStringLiteral("edit");
const QString Ego = QStringLiteral("ego");
const QString Motor = QStringLiteral("motor");
const QString NonMotor = QStringLiteral("nonmotor");
const QString Pedestrian = QStringLiteral("pedestrian");
const QString Link = QStringLiteral("link");
const QString Lane = QStringLiteral("lane");
const QString Trajectory = QStringLiteral("trajectory");

bool isParticipantKind(const QString &kind)
{
    // The words are compared exactly, so "Ego" or " ego" is refused. The methods below normalise
    // the level they are given but not the kind.
    return kind == Ego || kind == Motor || kind == NonMotor || kind == Pedestrian;
}

bool isVehicleKind(const QString &kind)
{
    return kind == Ego || kind == Motor || kind == NonMotor;
}

// Whether the kind may have a route of the level.
bool levelAllowed(const QString &kind, const QString &level)
{
    // Pedestrians get no link routes and the ego no trajectory, while lane is open to every kind.
    // For lane and trajectory an unknown kind would pass too, so isParticipantKind() has to be
    // asked first.
    if (level == Link)
        return isVehicleKind(kind);
    if (level == Trajectory)
        return kind != Ego;
    return level == Lane;
}

// Whether the point has finite x and y: the canvas takes no other.
bool hasFinitePlace(const QVariantMap &point)
{
    // A missing key gives an invalid variant and clears the flag. The flag alone is not enough,
    // because a NaN or infinite double converts with the flag set.
    bool xNumber = false;
    bool yNumber = false;
    const double x = point.value(key(RoutePoint::X)).toDouble(&xNumber);
    const double y = point.value(key(RoutePoint::Y)).toDouble(&yNumber);
    return xNumber && yNumber && std::isfinite(x) && std::isfinite(y);
}

QString kindLabel(const QString &kind)
{
    if (kind == Ego)
        return QStringLiteral("主车");
    if (kind == Motor)
        return QStringLiteral("背景机动车");
    // Whatever is not one of the three vehicle kinds gets the pedestrian label, so the kind must
    // have been checked before.
    return kind == NonMotor ? QStringLiteral("背景非机动车") : QStringLiteral("背景行人");
}

} // namespace

QString TrovaAutoWorkspaceController::routeDrawingBlockedText(const QString &action)
{
    return QStringLiteral("正在绘制路径，请先完成或取消绘制后再%1。").arg(action);
}

void TrovaAutoWorkspaceController::setParticipantSubTab(const QString &participantSubTab)
{
    if (!isParticipantKind(participantSubTab)) {
        qWarning("Invalid TROVA DUDA participant edit tab: %s", qUtf8Printable(participantSubTab));
        return;
    }
    // An unchanged tab returns ahead of the draft checks, so setting it again neither cancels a
    // draft nor emits.
    if (participantSubTab == mParticipantSubTab)
        return;
    // The canvas controller is used here without a null test, so this relies on
    // routeDrawingInProgress() being false when there is none.
    if (routeDrawingInProgress() && mCanvasController->routeDraftKind() != participantSubTab) {
        setUserMessage(QStringLiteral("正在绘制路径时不能切换参与者。"), Warning);
        return;
    }
    // A draft that is active but does not count as drawing in progress is dropped instead of
    // blocking the change: an active motor draft is cancelled when the tab goes to ego, so that
    // tab and draft do not disagree about the kind.
    if (mCanvasController && mCanvasController->routeCreationActive()
        && mCanvasController->routeDraftKind() != participantSubTab)
        mCanvasController->cancelRouteCreation();
    mParticipantSubTab = participantSubTab;
    emit participantSubTabChanged();
}

bool TrovaAutoWorkspaceController::startParticipantRouteCreation(const QString &participantKind,
                                                                 const QString &routeLevel)
{
    const QString title = QStringLiteral("参与者路径创建");
    // Normalised before the check, so " Lane " is accepted as lane.
    const QString level = routeLevel.trimmed().toLower();
    if (!isParticipantKind(participantKind) || !levelAllowed(participantKind, level)) {
        const QString message = QStringLiteral("参与者类型或路径级别无效。");
        setUserMessage(message, Error);
        appendOperationLog(title, Edit, QStringLiteral("失败"), message, Error);
        return false;
    }
    QString reason;
    // Despite the name, false is the blocked case, and reason then holds the text to show.
    if (!sceneEditBlockReason(&reason)) {
        setUserMessage(reason, Warning);
        appendOperationLog(title, Edit, QStringLiteral("未执行"), reason, Warning);
        return false;
    }
    return startRouteCreation(participantKind, level, true);
}

// False means that no route draft was begun by this call. A false report silences the two refusals
// for missing areas or network and the final success message and log entry; the other refusals
// show their message in any case.
bool TrovaAutoWorkspaceController::startRouteCreation(const QString &participantKind, const QString &routeLevel,
                                                      bool report)
{
    const QString level = routeLevel.trimmed().toLower();
    // Inside the lambda, level is the severity of the message and hides the route level of the
    // method.
    const auto refuse = [this](const QString &message, const QString &level) {
        setUserMessage(message, level);
        return false;
    };
    if (level != Link && level != Lane && level != Trajectory)
        return refuse(QStringLiteral("路径级别必须是道路级、车道级或轨迹级。"), Error);
    if (!isParticipantKind(participantKind))
        return refuse(QStringLiteral("路径参与者类型无效。"), Error);
    if (participantKind == Ego && level == Trajectory)
        return refuse(QStringLiteral("轨迹级路径仅支持背景机动车、背景非机动车和背景行人。"), Warning);
    // The id's prefix counts only while no scene draft is open; with one open,
    // continuousDraftActive() alone decides, whatever scene is selected.
    if (continuousDraftActive()
        || (!sceneDraftActive() && mSelectedSceneId.startsWith(QLatin1String(ContinuousPrefix))))
        return refuse(QStringLiteral("连续场景只编排片段式场景，不能直接创建参与者路径。"), Warning);
    if (!mCanvasController)
        return refuse(QStringLiteral("画布控制器不可用，无法创建路径草稿。"), Error);
    const bool pedestrianArea = participantKind == Pedestrian && level == Lane;
    // The area count is believed only with a valid snapshot. A pedestrian trajectory skips both
    // this test and the next one, as it needs neither areas nor a road network.
    if (pedestrianArea && !(mLastSnapshotValid && mPedestrianAreaCount > 0)) {
        if (report)
            setUserMessage(QStringLiteral("当前没有可用行人面域，无法创建背景行人路径。"), Warning);
        return false;
    }
    // This holds for background vehicles' trajectories as well, although their points are later
    // taken as clicked.
    if (isVehicleKind(participantKind)
        && !(mLastSnapshotValid && mRoadBoundsValid && mLinkCount > 0 && mLaneCount > 0)) {
        if (report)
            setUserMessage(QStringLiteral("当前没有可用路网几何快照，无法创建真实路径。"), Warning);
        return false;
    }
    // Opens the selected scene for editing when no draft is open, which is why mSceneDraftData can
    // be read further down. The log entry repeats whatever user message was set last. A refusal
    // after this step leaves the scene draft open.
    if (!sceneDraftActive() && !beginEditSelectedScene()) {
        appendOperationLog(QStringLiteral("参与者路径创建"), Edit, QStringLiteral("失败"), mLastUserMessage, Warning);
        return false;
    }
    // Asking again for the active kind and level keeps the draft with its points and counts as
    // success. Another kind or level may replace an empty draft but not one with points: with two
    // points of a motor lane route drawn, a request for a motor link route is refused.
    const bool sameTool = mCanvasController->routeCreationActive()
                          && mCanvasController->routeDraftKind() == participantKind
                          && mCanvasController->routeDraftLevel() == level;
    if (mCanvasController->hasRouteDraftPoints() && !sameTool)
        return refuse(QStringLiteral("正在绘制路径时不能切换参与者或路径级别。"), Warning);
    if (sameTool)
        return true;

    const QString levelLabel = level == Link
                                   ? QStringLiteral("道路级")
                                   : (level == Trajectory ? QStringLiteral("轨迹级") : QStringLiteral("车道级"));
    // Pedestrian routes of the lane level are shown to the user as area level; the level passed to
    // the canvas stays lane.
    const QString titleLevel = participantKind == Pedestrian && level == Lane ? QStringLiteral("面域级") : levelLabel;
    const QString label = kindLabel(participantKind);
    const QString creationTitle =
        participantKind == Ego ? QStringLiteral("主车路径创建") : QStringLiteral("%1%2路径创建").arg(label, titleLevel);

    // The kind's vehicle types: of the draft while one is open (it is by
    // now), pedestrians' always of the draft.
    const char *typeList = nullptr;
    // The ego matches no branch and keeps a null list, so it skips the check for types and gets
    // the type code 0. Pedestrians take vehicle types for a trajectory but compositions for an
    // area route.
    if (participantKind == Motor)
        typeList = SceneDraft::MotorVehicleTypes;
    else if (participantKind == NonMotor)
        typeList = SceneDraft::NonmotorVehicleTypes;
    else if (participantKind == Pedestrian)
        typeList = level == Trajectory ? SceneDraft::PedestrianVehicleTypes : SceneDraft::PedestrianCompositions;
    const QVariantMap typeSource = sceneDraftActive() || participantKind == Pedestrian ? mSceneDraftData : mEditorData;
    if (typeList && typeSource.value(key(typeList)).toList().isEmpty()) {
        if (participantKind == Pedestrian)
            return refuse(level == Trajectory
                              ? QStringLiteral("当前路网没有车辆类型中的行人类型，不能创建轨迹级行人路径。")
                              : QStringLiteral("当前路网没有真实行人组成，不能创建面域级行人路径。"),
                          Warning);
        return refuse(QStringLiteral("当前路网没有适用于%1的真实车型，不能创建背景车路径。").arg(label), Warning);
    }
    const QVariantList types = typeList ? mSceneDraftData.value(key(typeList)).toList() : QVariantList();
    setRightTab(QStringLiteral("participants"));
    // Can cancel a leftover draft of another kind, so it comes before the new draft begins.
    setParticipantSubTab(participantKind);
    // The first listed type is the default. An entry without a code also gives 0.
    const qlonglong typeCode =
        types.isEmpty() ? 0 : types.first().toMap().value(key(SceneDraft::TypeCode)).toLongLong();

    // The routes whose names count for the number of the new one.
    QVariantList named;
    const QVariantList participants = mSceneDraftData.value(key(SceneDraft::Participants)).toList();
    if (participantKind == Ego) {
        named = mSceneDraftData.value(key(SceneDraft::Egos)).toList();
    } else if (participantKind == Pedestrian) {
        named = participants + mSceneDraftData.value(key(SceneDraft::Pedestrians)).toList();
    } else {
        // Motor and non-motor routes share the participants list and are told apart by kind, so
        // that each is numbered on its own. Pedestrians count the whole list and their own list
        // besides.
        for (const QVariant &participant : participants) {
            if (participant.toMap().value(key(RouteItem::ParticipantKind)).toString() == participantKind)
                named << participant;
        }
    }
    const QString base = participantKind == Ego ? QStringLiteral("主车路径") : label + QStringLiteral("路径");
    const QString name = nextAvailableItemName(base, named, QString());
    const QString hint = QStringLiteral("已进入%1路径创建状态（%2）。").arg(label, titleLevel);
    // The name is written as the hex of its UTF-8 bytes, which keeps it plain ASCII in the log.
    qInfo("TROVA DUDA route draft name UTF-8: %s participantKind %s routeLevel %s", name.toUtf8().toHex().constData(),
          qUtf8Printable(participantKind), qUtf8Printable(level));
    mCanvasController->beginRouteCreation(participantKind, creationTitle, hint, name, typeCode, level);
    if (report) {
        setUserMessage(hint, QStringLiteral("info"));
        appendOperationLog(QStringLiteral("路径创建模式"), Edit, QStringLiteral("完成"), hint, QStringLiteral("info"));
    }
    return true;
}

// Points of routes the host must be able to drive or walk are first placed
// by the host; the draft takes them as placed, with the route's line.
void TrovaAutoWorkspaceController::handleCanvasRoutePoint(double sceneX, double sceneY)
{
    if (!mCanvasController)
        return;
    const QString kind = mCanvasController->routeDraftKind();
    const QString level = mCanvasController->routeDraftLevel();
    const bool vehicleRoute = isVehicleKind(kind) && (level == Link || level == Lane);
    const bool pedestrianArea = kind == Pedestrian && level == Lane;
    // With a routing id of 1 or more, a trajectory draft edits existing geometry and takes no new
    // points; with 0 or less it still grows by clicks.
    if (level == Trajectory && mCanvasController->routeDraftEditingRoutingId() >= 1) {
        setUserMessage(QStringLiteral("几何编辑状态只允许拖动已有锚点和控制柄。"), Warning);
        return;
    }
    // Trajectory points go into the draft as clicked, and so does the first point of a pedestrian
    // area route. The host is asked for such a route only from its second point on, but for a
    // vehicle's link or lane route from the first.
    if (!vehicleRoute && !(pedestrianArea && mCanvasController->hasRouteDraftPoints())) {
        mCanvasController->appendRouteDraftPoint(sceneX, sceneY);
        return;
    }
    if (!mProjectOpenService) {
        setUserMessage(vehicleRoute ? QStringLiteral("项目命令服务不可用，无法核验车辆路径。")
                                    : QStringLiteral("项目命令服务不可用，无法生成行人实际行走路径。"),
                       Error);
        return;
    }
    // The new point is added to this local payload and not yet to the draft, so a failed or
    // invalid preview leaves the draft as it was.
    QVariantMap payload = mCanvasController->buildRouteCommitPayload(mSelectedSceneId);
    const QString listKey = key(vehicleRoute ? Payload::Points : Payload::Waypoints);
    QVariantList points = payload.value(listKey).toList();
    // The zero-based place of the new point: with two points in the payload it is 2, and the
    // default speed is asked for that place.
    const int index = points.size();
    points << QVariantMap{{key(RoutePoint::X), sceneX},
                          {key(RoutePoint::Y), sceneY},
                          {key(RoutePoint::DesiredSpeedKmh), mCanvasController->defaultWaypointSpeedKmh(index)}};
    payload.insert(listKey, points);
    const TrovaAutoWorkspaceCommandResult result = mProjectOpenService->runWorkspaceCommand(
        key(vehicleRoute ? Command::RoutingPreview : Command::PedestrianPreview), payload);
    if (!result.success) {
        setUserMessage(result.message, result.level);
        appendOperationLog(vehicleRoute ? QStringLiteral("车辆路径落点核验") : QStringLiteral("行人实际路径生成"), Edit,
                           QStringLiteral("未执行"), result.message, result.level);
        return;
    }
    const QVariantList resolved = result.data.value(key(AnswerData::Points)).toList();
    QVariantMap point = resolved.isEmpty() ? QVariantMap() : resolved.last().toMap();
    // The answer must hold one point for each point sent, so three sent and two returned is
    // refused. The last one is the new point, and it alone is checked and used.
    if (resolved.size() != points.size() || !hasFinitePlace(point)) {
        setUserMessage(vehicleRoute ? QStringLiteral("车辆路径落点核验返回了无效结果。")
                                    : QStringLiteral("行人实际路径生成返回了无效结果。"),
                       Error);
        return;
    }
    // The line is attached to the new point itself; an answer without one leaves an empty list
    // there.
    point.insert(key(RoutePoint::RouteGeometry), result.data.value(key(AnswerData::RouteGeometry)).toList());
    mCanvasController->appendResolvedRoutePoint(point);
}

void TrovaAutoWorkspaceController::handleCanvasRoutePointRejected(const QString &message)
{
    setUserMessage(message, Warning);
    appendOperationLog(QStringLiteral("路径点校验"), Edit, QStringLiteral("未执行"), message, Warning);
}
