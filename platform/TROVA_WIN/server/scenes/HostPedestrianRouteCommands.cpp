/*
 * Plans, stores, changes and removes the background pedestrian routes that cross the network's
 * pedestrian areas, all inside the open fragment draft. Preview and create share one path: the
 * payload is checked against the draft, its waypoints are read, and a way is walked through them
 * over the areas. Create then adds a name, the walkers and a new id and appends the route to the
 * draft, while preview sends the way back and stores nothing. Update and remove find a route by
 * its id and leave the walking out. The walks object is kept between commands and shared by
 * preview and create.
 */
#include "HostPedestrianRouteCommands.h"

#include "HostPedestrianWalks.h"
#include "HostSceneItems.h"
#include "HostValues.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <algorithm>

using namespace TrovaAutoHostProtocol;
using namespace TROVA_NET;
using TrovaAutoProtocolKeys::key;

namespace {

// The walkers of an area route, as a payload gives them.
struct Walkers
{
    // Filled field by field by readWalkers, so after a refusal it may be half filled; callers use
    // a local one and copy it into the route once everything has passed.
    qint64 compositionId = 0;
    int durationSec = 0;
    int pedestrianCount = 0;
};

// A whole number from 1 to `highest`; false for anything else, a missing
// value included.
bool readPositive(const QVariantMap &payload, const char *name, qint64 highest, int *number)
{
    const QVariant value = payload.value(key(name));
    qint64 whole = 0;
    // `highest` has to fit an int, because the number is narrowed after this check. On failure
    // `number` keeps its old value.
    if (!HostValues::wholeNumber(value, &whole) || whole < 1 || whole > highest)
        return false;
    *number = int(whole);
    return true;
}

// Empty when the payload's walkers can set off: a composition of the
// network, at least one over at least a second, no more than a flow may send.
QString readWalkers(const QVariantMap &payload, const RoadPedestrianNet &pedestrians, Walkers *walkers)
{
    // A week; a run is shorter.
    constexpr qint64 LongestDuration = 7 * 24 * 3600;
    const QVariant code = payload.value(key(Payload::CompositionCode));
    if (!HostValues::wholeNumber(code, &walkers->compositionId) || !pedestrians.composition(walkers->compositionId))
        return QStringLiteral("行人组成“%1”不是路网中的行人组成。").arg(HostValues::quoted(code));
    // The duration is read before the count because the count's upper limit is worked out from it.
    if (!readPositive(payload, Payload::DurationSec, LongestDuration, &walkers->durationSec))
        return QStringLiteral("持续时长必须是 1 到 %1 之间的整数秒。").arg(LongestDuration);
    // The hourly limit scaled to the duration and cut to a whole number. With a limit of 1000 an
    // hour, 90 seconds would allow 1000 * 90 / 3600 = 25 walkers.
    const qint64 most = qint64(RoadPedestrianFlow::MaximumPedestriansPerHour * walkers->durationSec / 3600);
    // A short duration can scale down to 0, which would leave no valid count; the floor of 1 still
    // lets a single walker set off.
    if (!readPositive(payload, Payload::PedestrianCount, std::max<qint64>(1, most), &walkers->pedestrianCount))
        return QStringLiteral("生成数量必须是 1 到 %1 之间的整数（每小时至多 %2 人）。")
            .arg(std::max<qint64>(1, most))
            .arg(RoadPedestrianFlow::MaximumPedestriansPerHour);
    return {};
}

// The area route the payload names; 0 for none.
qint64 pathIdOf(const QVariantMap &payload)
{
    qint64 id = 0;
    // 0 can stand for none because create refuses to store a route with id 0.
    return HostValues::id(payload.value(key(Payload::PathId)), &id) ? id : 0;
}

} // namespace

HostPedestrianRouteCommands::HostPedestrianRouteCommands(HostSession &session)
    : HostCommandArea(session)
{
}

HostPedestrianRouteCommands::~HostPedestrianRouteCommands() = default;

// The handlers hold a pointer to this object, so it must live as long as the table can call them.
void HostPedestrianRouteCommands::addTo(HostCommandTable &table)
{
    table.add(Command::PedestrianPreview, [this](const QVariantMap &p) { return preview(p); });
    table.add(Command::PedestrianCreate, [this](const QVariantMap &p) { return create(p); });
    table.add(Command::PedestrianUpdate, [this](const QVariantMap &p) { return update(p); });
    table.add(Command::PedestrianRemove, [this](const QVariantMap &p) { return remove(p); });
}

const HostPedestrianWalks &HostPedestrianRouteCommands::pedestrianWalks() const
{
    // Built on first use and again when the kept walks were made over other pedestrian data;
    // otherwise the last ones are reused. The returned reference lasts until a later call replaces
    // them, so it should not be stored.
    if (!mPedestrianWalks || !mPedestrianWalks->madeOver(net().pedestrians()))
        mPedestrianWalks = std::make_shared<const HostPedestrianWalks>(net().pedestrians());
    return *mPedestrianWalks;
}

QString HostPedestrianRouteCommands::plan(const QVariantMap &payload, QVector<QPointF> *waypoints,
                                          QVector<QPointF> *way) const
{
    // Asked first, so that nothing is built or read from the draft when no fragment draft can be
    // edited.
    const QString refusal = mSession.draftRefusal(true, HostSession::DraftKind::Fragment);
    if (!refusal.isEmpty())
        return refusal;
    const HostPedestrianWalks &walks = pedestrianWalks();
    if (!walks.hasAreas())
        return QStringLiteral("当前路网没有行人面域，不能生成面域级背景行人路径。");
    // Pedestrian at lane level is the one pair taken here. The vehicle route commands refuse
    // exactly this pair, so a route cannot be made through both.
    if (payload.value(key(Payload::ParticipantKind)).toString()
            != RoadSceneRouteWords::kindName(RoadParticipantKind::Pedestrian)
        || payload.value(key(Payload::RouteLevel)).toString() != RoadSceneRouteWords::levelName(RoadRouteLevel::Lane))
        return QStringLiteral("面域级背景行人路径必须是车道级（面域级）的背景行人路径。");
    const QString sceneKey = payload.value(key(Payload::SceneId)).toString();
    // The scene key is compared as text: the prefix followed by the draft's id in plain decimal.
    // For a draft of scene 12, the prefix with "12" passes and the prefix with "012" does not.
    if (sceneKey != QLatin1String(SceneLibraryWord::ScenePrefix) + QString::number(draft().sceneId()))
        return QStringLiteral("路径所属的场景“%1”不是当前场景草稿的场景。").arg(sceneKey);
    QVector<RoadSceneWaypoint> points;
    QString reason;
    if (!HostSceneItems::readWaypoints(payload.value(key(Payload::Waypoints)), &points, &reason))
        return reason;
    // Emptied first, so the result holds this payload's positions alone, one for each waypoint
    // read and in the same order; preview pairs them by index.
    waypoints->clear();
    for (const RoadSceneWaypoint &point : points)
        waypoints->append(point.position);
    return walks.walk(*waypoints, way);
}

// The waypoints as the route takes them, the last one new, and the way
// walked through them; nothing changes.
QVariantMap HostPedestrianRouteCommands::preview(const QVariantMap &payload)
{
    QVector<QPointF> waypoints;
    QVector<QPointF> way;
    const QString reason = plan(payload, &waypoints, &way);
    if (!reason.isEmpty())
        return fail(reason);
    QVariantList points;
    const QVariantList sent = payload.value(key(Payload::Waypoints)).toList();
    for (int i = 0; i < sent.size(); ++i) {
        QVariantMap point = sent.at(i).toMap();
        // Inserting a map overwrites the keys it shares with the sent point and leaves the point's
        // other entries as they came. The index is good as long as readWaypoints yields one
        // waypoint for each item sent.
        point.insert(HostSceneItems::pointItem(waypoints.at(i)));
        points << point;
    }
    return answer(
        true, QStringLiteral("行人实际行走路径已生成。"),
        {{key(AnswerData::Points), points}, {key(AnswerData::RouteGeometry), HostSceneItems::lineItems(way)}});
}

QVariantMap HostPedestrianRouteCommands::create(const QVariantMap &payload)
{
    // Put together in a local route that joins the draft after the last check, so a refusal at any
    // step leaves the draft as it was.
    RoadScenePedestrianRoute route;
    QString reason = plan(payload, &route.waypoints, &route.path);
    if (!reason.isEmpty())
        return fail(reason);
    route.name = payload.value(key(Payload::RouteName)).toString().trimmed();
    if (route.name.isEmpty())
        return fail(QStringLiteral("路径名称不能为空。"));
    // Two waypoints do not promise a way of two points, so both are counted. Preview sets no such
    // minimum of its own.
    if (route.waypoints.size() < 2 || route.path.size() < 2)
        return fail(QStringLiteral("至少需要两个路径点才能创建路径。"));
    Walkers walkers;
    reason = readWalkers(payload, net().pedestrians(), &walkers);
    if (!reason.isEmpty())
        return fail(reason);
    route.compositionId = walkers.compositionId;
    route.durationSec = walkers.durationSec;
    route.pedestrianCount = walkers.pedestrianCount;
    route.id = draft().nextRouteId(net().sceneLibrary());
    // Id 0 means that none could be given.
    if (route.id == 0)
        return fail(QStringLiteral("没有可用的路径标识。"));
    draft().pedestrianRoutes().append(route);
    return answer(true, QStringLiteral("已创建背景行人路径“%1”。").arg(route.name),
                  {{key(AnswerData::CreatedPathId), route.id},
                   {key(AnswerData::RouteName), route.name},
                   {key(AnswerData::WaypointCount), route.waypoints.size()},
                   {key(AnswerData::Dirty), draft().differsFrom(net().sceneLibrary())}},
                  true);
}

// New walkers (and a new name when one is given) for an area route of the
// draft; its way stays.
QVariantMap HostPedestrianRouteCommands::update(const QVariantMap &payload)
{
    const QString refusal = mSession.draftRefusal(true, HostSession::DraftKind::Fragment);
    if (!refusal.isEmpty())
        return fail(refusal);
    RoadScenePedestrianRoute *route = draft().pedestrianRoute(pathIdOf(payload));
    if (!route)
        return fail(
            QStringLiteral("场景草稿中没有背景行人路径 %1。").arg(payload.value(key(Payload::PathId)).toString()));
    QString name = route->name;
    // A payload without a name keeps the old one, while a name that is blank after trimming is
    // refused. The duration and the count must both be sent, even when just one of them changes.
    if (payload.contains(key(Payload::Name))) {
        name = payload.value(key(Payload::Name)).toString().trimmed();
        if (name.isEmpty())
            return fail(QStringLiteral("路径名称不能为空。"));
    }
    Walkers walkers;
    const QString reason = readWalkers(payload, net().pedestrians(), &walkers);
    if (!reason.isEmpty())
        return fail(reason);
    // `route` points into the draft, so writing starts here, after the last check; a bad count
    // cannot leave a new name behind.
    route->name = name;
    route->compositionId = walkers.compositionId;
    route->durationSec = walkers.durationSec;
    route->pedestrianCount = walkers.pedestrianCount;
    return mSession.draftAnswer(QStringLiteral("背景行人路径“%1”已更新。").arg(name));
}

QVariantMap HostPedestrianRouteCommands::remove(const QVariantMap &payload)
{
    const QString refusal = mSession.draftRefusal(true, HostSession::DraftKind::Fragment);
    if (!refusal.isEmpty())
        return fail(refusal);
    const RoadScenePedestrianRoute *route = draft().pedestrianRoute(pathIdOf(payload));
    if (!route)
        return fail(
            QStringLiteral("场景草稿中没有背景行人路径 %1。").arg(payload.value(key(Payload::PathId)).toString()));
    // Copied before the erase: `route` points at an element of the draft's list, and after the
    // erase it may show another route or none.
    const QString name = route->name;
    const qint64 id = route->id;
    QVector<RoadScenePedestrianRoute> &routes = draft().pedestrianRoutes();
    routes.erase(
        std::remove_if(routes.begin(), routes.end(), [id](const RoadScenePedestrianRoute &r) { return r.id == id; }),
        routes.end());
    return mSession.draftAnswer(QStringLiteral("已删除背景行人路径“%1”。").arg(name));
}
