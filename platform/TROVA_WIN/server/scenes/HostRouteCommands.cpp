/*
 * Checks and stores the routes of a fragment draft's participants, with their waypoints placed on
 * the network. Both commands first turn the payload into a request checked against the open draft,
 * then give its waypoints to the planner, which returns the line through them. Preview sends the
 * placed points and the line back and changes nothing. Create also reads the name, vehicle type,
 * departure time and interaction mode, and adds the finished route to the draft as its last step,
 * so a refusal leaves the draft untouched.
 */
#include "HostRouteCommands.h"

#include "HostRoutePlanner.h"
#include "HostSceneItems.h"
#include "HostValues.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <cmath>

using namespace TrovaAutoHostProtocol;
using namespace TROVA_NET;
using TrovaAutoProtocolKeys::key;

namespace {

// What a route command's payload asks for, checked against the open draft.
struct RouteRequest
{
    // The defaults have no effect on a request that was read well, since kind and level are both
    // set from the payload or the request is refused.
    RoadParticipantKind kind = RoadParticipantKind::Motor;
    RoadRouteLevel level = RoadRouteLevel::Lane;
    QVector<RoadSceneWaypoint> waypoints;
    // The points as they were sent, kept beside the waypoints in the same order so that preview
    // can return each with its other entries intact.
    QVariantList pointItems;
};

// Empty when the request is good, else the draft's refusal or what is wrong
// with the payload.
QString readRequest(const QString &draftRefusal, const QVariantMap &payload, qint64 draftSceneId, RouteRequest *request)
{
    if (!draftRefusal.isEmpty())
        return draftRefusal;
    const QString kind = payload.value(key(Payload::ParticipantKind)).toString();
    const QString level = payload.value(key(Payload::RouteLevel)).toString();
    if (!RoadSceneRouteWords::kindFromName(kind, &request->kind))
        return QStringLiteral("未知的参与者类型：“%1”。").arg(kind);
    if (!RoadSceneRouteWords::levelFromName(level, &request->level))
        return QStringLiteral("未知的路径级别：“%1”。").arg(level);
    // Ego goes with the levels other than trajectory, and pedestrians with trajectory alone, their
    // lane-level routes having commands of their own. Motor and non-motor routes may have either.
    const bool trajectory = request->level == RoadRouteLevel::Trajectory;
    if (request->kind == RoadParticipantKind::Ego && trajectory)
        return QStringLiteral("主车路径不能是轨迹级路径。");
    if (request->kind == RoadParticipantKind::Pedestrian && !trajectory)
        return QStringLiteral("面域级背景行人路径不是车辆路径，不能用路径命令创建。");
    const QString sceneKey = payload.value(key(Payload::SceneId)).toString();
    // Guards against a payload made for another scene than the one the draft edits. The key must
    // match the prefix and the decimal id to the letter.
    if (sceneKey != QLatin1String(SceneLibraryWord::ScenePrefix) + QString::number(draftSceneId))
        return QStringLiteral("路径所属的场景“%1”不是当前场景草稿的场景。").arg(sceneKey);
    QString reason;
    const QVariant points = payload.value(key(Payload::Points));
    if (!HostSceneItems::readWaypoints(points, &request->waypoints, &reason))
        return reason;
    request->pointItems = points.toList();
    return {};
}

// A whole number of at least 0 however it was sent; a missing value is 0.
bool readCount(const QVariant &value, qint64 *number)
{
    // Absent is not the same as unreadable: no value gives 0, but an empty text is sent, does not
    // convert, and is refused below.
    if (!value.isValid()) {
        *number = 0;
        return true;
    }
    bool isNumber = false;
    const double real = value.toDouble(&isNumber);
    // Goes through double, so 3, 3.0 and the text "3" all give 3, while 3.5, -1 and infinity are
    // refused. The cap lies just under 2^53, up to which a double holds whole numbers exactly.
    if (!isNumber || !std::isfinite(real) || real != std::trunc(real) || real < 0 || real > 9.0e15)
        return false;
    *number = qint64(real);
    return true;
}

} // namespace

HostRouteCommands::HostRouteCommands(HostSession &session)
    : HostCommandArea(session)
{
}

void HostRouteCommands::addTo(HostCommandTable &table)
{
    table.add(Command::RoutingPreview, [this](const QVariantMap &p) { return preview(p); });
    table.add(Command::RoutingCreate, [this](const QVariantMap &p) { return create(p); });
}

// The points as the route would take them, the last one new, and the line
// through them; nothing changes.
QVariantMap HostRouteCommands::preview(const QVariantMap &payload)
{
    RouteRequest request;
    QString reason = readRequest(mSession.draftRefusal(true, HostSession::DraftKind::Fragment), payload,
                                 draft().sceneId(), &request);
    if (!reason.isEmpty())
        return fail(reason);
    // One point is enough here, so that a route can be previewed from its first point on; create
    // asks for two.
    if (request.waypoints.isEmpty())
        return fail(QStringLiteral("没有要核验的路径点。"));
    QVector<QPointF> path;
    QVector<HostRoutePlanner::Anchor> anchors;
    // The planner gets the waypoints by pointer, and the positions read back below are those it
    // leaves there, not the ones sent.
    reason = HostRoutePlanner(net()).place(request.level, &request.waypoints, &path, &anchors);
    if (!reason.isEmpty())
        return fail(reason);
    QVariantList points;
    for (int i = 0; i < request.pointItems.size(); ++i) {
        QVariantMap point = request.pointItems.at(i).toMap();
        point.insert(HostSceneItems::pointItem(request.waypoints.at(i).position));
        // There may be fewer anchors than points, and the points beyond them go back without ids.
        // An anchor must have a link, but its lane may be null, and then just the link id is
        // added.
        if (i < anchors.size()) {
            point.insert(key(RoutePoint::LinkId), anchors.at(i).link->id());
            if (anchors.at(i).lane)
                point.insert(key(RoutePoint::LaneId), anchors.at(i).lane->id());
        }
        points << point;
    }
    return answer(
        true, QStringLiteral("路径点已核验。"),
        {{key(AnswerData::Points), points}, {key(AnswerData::RouteGeometry), HostSceneItems::lineItems(path)}});
}

QVariantMap HostRouteCommands::create(const QVariantMap &payload)
{
    RouteRequest request;
    QString reason = readRequest(mSession.draftRefusal(true, HostSession::DraftKind::Fragment), payload,
                                 draft().sceneId(), &request);
    if (!reason.isEmpty())
        return fail(reason);
    RoadSceneRoute route;
    route.kind = request.kind;
    route.level = request.level;
    route.name = payload.value(key(Payload::RouteName)).toString().trimmed();
    if (route.name.isEmpty())
        return fail(QStringLiteral("路径名称不能为空。"));
    // Counted before the planner runs, so that a single point gets this message and not one about
    // placing.
    if (request.waypoints.size() < 2)
        return fail(QStringLiteral("至少需要两个路径点才能创建路径。"));

    qint64 typeId = 0;
    if (!readCount(payload.value(key(Payload::VehicleTypeCode)), &typeId))
        return fail(QStringLiteral("车辆类型编码不是不小于 0 的整数。"));
    // Looked up for any kind but used by the motor and non-motor cases alone, which must handle
    // null for an unknown id.
    const RoadVehicleType *type = net().vehicleType(typeId);
    switch (route.kind) {
    case RoadParticipantKind::Ego:
        // A missing code reads as 0 and passes; a code such as 5 is refused.
        if (typeId != 0)
            return fail(QStringLiteral("主车路径不带车辆类型。"));
        break;
    case RoadParticipantKind::Motor:
    case RoadParticipantKind::NonMotor: {
        const bool motor = route.kind == RoadParticipantKind::Motor;
        // The type must exist and be of the route's own category: the id of a non-motor type sent
        // for a motor route is refused, though the network has it.
        if (!type || type->category != (motor ? RoadVehicleType::Category::Motor : RoadVehicleType::Category::NonMotor))
            return fail(QStringLiteral("车辆类型 %1 不是路网中的%2车型。")
                            .arg(typeId)
                            .arg(motor ? QStringLiteral("机动车") : QStringLiteral("非机动车")));
        break;
    }
    case RoadParticipantKind::Pedestrian:
        // Reached by trajectory-level pedestrians, as readRequest has turned the others away. No
        // pedestrian route gets past this point.
        return fail(QStringLiteral("当前路网没有行人类型，不能创建轨迹级背景行人路径。"));
    }
    route.vehicleTypeId = typeId;
    // Starts true because a missing time skips the conversion and counts as 0. Fractions such as
    // 12.5 seconds are taken.
    bool isNumber = true;
    const QVariant dispatch = payload.value(key(Payload::DispatchTimeSec));
    route.dispatchTimeSec = dispatch.isValid() ? dispatch.toDouble(&isNumber) : 0;
    if (!isNumber || !std::isfinite(route.dispatchTimeSec) || route.dispatchTimeSec < 0)
        return fail(QStringLiteral("出发时间不是不小于 0 的有限秒数。"));
    const QVariant mode = payload.value(key(Payload::TrajectoryInteractionMode));
    qint64 interactionMode = 0;
    // A missing mode stays 0; one that was sent must read as exactly 0 or 1.
    if (mode.isValid()
        && (!HostValues::wholeNumber(mode, &interactionMode) || (interactionMode != 0 && interactionMode != 1)))
        return fail(QStringLiteral("轨迹交互模式必须是 0 或 1。"));
    route.interactionMode = int(interactionMode);

    QVector<HostRoutePlanner::Anchor> anchors;
    reason = HostRoutePlanner(net()).place(request.level, &request.waypoints, &route.path, &anchors);
    if (!reason.isEmpty())
        return fail(reason);
    // Two waypoints can still yield a line of fewer than two points, so the line is counted as
    // well.
    if (route.path.size() < 2)
        return fail(QStringLiteral("路径太短，请把路径点放得更开一些。"));
    // Copied after the planner has run, so the route keeps the waypoints as placed and agrees with
    // its path.
    route.waypoints = request.waypoints;
    route.id = draft().nextRouteId(net().sceneLibrary());
    if (route.id == 0)
        return fail(QStringLiteral("没有可用的路径标识。"));
    draft().addRoute(route);
    // The dirty flag is compared after the route was added, so it takes the new route into
    // account.
    return answer(true, QStringLiteral("已创建路径“%1”。").arg(route.name),
                  {{key(AnswerData::RoutingId), route.id},
                   {key(AnswerData::RouteName), route.name},
                   {key(AnswerData::WaypointCount), route.waypoints.size()},
                   {key(AnswerData::DraftDirty), draft().differsFrom(net().sceneLibrary())}},
                  true);
}
