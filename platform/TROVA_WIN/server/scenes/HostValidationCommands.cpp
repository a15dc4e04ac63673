/*
 * Compares the stored scenes with the open network and reports what no longer fits as errors and
 * warnings. validate() refuses when no network is open or another scope is asked for, then gives a
 * fragment scene to a SceneCheck of its own and a continuous scene to continuousIssues().
 * SceneCheck goes through routes, pedestrian routes, lamps and obstacles; its check methods append
 * to one shared list through the add() overloads, which end in issueOf(), where the issue map gets
 * its keys. The checks read network and scenes through const references and change neither.
 */
#include "HostValidationCommands.h"

#include "HostPedestrianWalks.h"
#include "HostRoutePlanner.h"
#include "HostSceneElementsRun.h"
#include "HostSceneFlows.h"
#include "HostSceneSignals.h"
#include "Online/OnlineEnums.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QLineF>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace TrovaAutoHostProtocol;
using TROVA_NET::RoadContinuousScene;
using TROVA_NET::RoadFragmentScene;
using TROVA_NET::RoadParticipantKind;
using TROVA_NET::RoadRouteLevel;
using TROVA_NET::RoadScenePedestrianRoute;
using TROVA_NET::RoadSceneRoute;
using TrovaAutoProtocolKeys::key;
using TrovaAutoProtocolKeys::put;

namespace {

// How far (m) a waypoint or the route's line may lie from where the network
// now puts it before it counts as moved.
constexpr qreal MovedDistance = 0.5;

// The label shown for a kind of route. Pedestrian leaves the switch for the shared return below,
// which also answers for a value outside the enum, so the function returns a text whatever it is
// given.
QString categoryLabel(RoadParticipantKind kind)
{
    switch (kind) {
    case RoadParticipantKind::Ego:
        return QStringLiteral("主车路径");
    case RoadParticipantKind::Motor:
        return QStringLiteral("背景机动车");
    case RoadParticipantKind::NonMotor:
        return QStringLiteral("背景非机动车");
    case RoadParticipantKind::Pedestrian:
        break;
    }
    return QStringLiteral("背景行人");
}

// A coordinate or height as a refusal quotes it: every digit it needs, so
// that a value just past a bound never reads as the bound.
QString exactly(qreal value)
{
    // FloatingPointShortest gives the fewest digits that still read back as the same number. With
    // the usual six digits a TTC of 60.00001 would be quoted as 60, and the refusal would seem to
    // contradict itself.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Compares point by point, not by shape: a line with one point more counts as different even where
// it covers the same ground. A pair exactly MovedDistance apart still counts as the same, and two
// empty lines are equal.
bool sameLine(const QVector<QPointF> &a, const QVector<QPointF> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (QLineF(a.at(i), b.at(i)).length() > MovedDistance)
            return false;
    }
    return true;
}

// Whether the routes hold an ego route of that id.
bool holdsEgoRoute(const QVector<RoadSceneRoute> &routes, qint64 routeId)
{
    // Id and kind must both match, so a background route with the id asked for does not count, and
    // an empty list holds none.
    return std::any_of(routes.cbegin(), routes.cend(), [routeId](const RoadSceneRoute &r) {
        return r.id == routeId && r.kind == RoadParticipantKind::Ego;
    });
}

// An error or warning of a scene (source: its key), under a key that stays
// the same from one check to the next while the cause does.
QVariantMap issueOf(const QString &source, const QString &sceneName, const QString &category, const QString &label,
                    const QString &fieldPath, const QString &elementName, bool error, const QString &what,
                    const QString &detail)
{
    QVariantMap issue;
    put(issue, Validation::Severity, QLatin1String(error ? ValidationSeverity::Error : ValidationSeverity::Warning));
    // The key is built from place and cause, not from the detail, whose counts and coordinates may
    // change while the cause stays. For the third interval of route 7 the part after the source
    // reads routes/7/dispatchIntervals/2|overlap. Two faults at one path differ only in `what`, so
    // a new check on an existing path needs a word of its own.
    put(issue, Validation::IssueKey, source + QLatin1Char('|') + fieldPath + QLatin1Char('|') + what);
    put(issue, Validation::Source, source);
    put(issue, Validation::FieldPath, fieldPath);
    put(issue, Validation::Category, category);
    put(issue, Validation::CategoryLabel, label);
    put(issue, Validation::ElementName, elementName);
    put(issue, Validation::Detail, detail);
    // The three texts go in with a single arg() call, which replaces all markers in one pass; a
    // scene or element name that itself contains %2 is therefore left as it is.
    put(issue, Validation::Message, QStringLiteral("%1“%2”：%3").arg(sceneName, elementName, detail));
    return issue;
}

// A continuous scene runs each segment's fragment with the ego route it
// names.
QVariantList continuousIssues(const RoadContinuousScene &scene, const TROVA_NET::RoadSceneLibrary &library)
{
    QVariantList issues;
    const QString source = QLatin1String(SceneLibraryWord::ContinuousPrefix) + QString::number(scene.id);
    for (int i = 0; i < scene.segments.size(); ++i) {
        const TROVA_NET::RoadContinuousSegment &segment = scene.segments.at(i);
        const RoadFragmentScene *fragment = library.fragmentScene(segment.fragmentSceneId);
        // Without a fragment there are no routes to search, and an id of 0 is passed over as
        // naming no route. The null test also has to come before the fragment's routes and name
        // are used below.
        if (!fragment || segment.executiveRoutingId == 0)
            continue;
        // The field path counts segments from 0 and the message from 1: a fault in the second
        // segment is at segments/1/executiveRoutingId and reads as segment 2.
        if (!holdsEgoRoute(fragment->routes, segment.executiveRoutingId))
            issues << issueOf(source, scene.name, QStringLiteral("ego"), categoryLabel(RoadParticipantKind::Ego),
                              QStringLiteral("segments/%1/executiveRoutingId").arg(i), fragment->name, true,
                              QStringLiteral("ego"),
                              QStringLiteral("第 %1 个片段的主车路径 %2 不是片段式场景“%3”的主车路径。")
                                  .arg(i + 1)
                                  .arg(segment.executiveRoutingId)
                                  .arg(fragment->name));
    }
    return issues;
}

// The issues of one scene's routes, each under a key that stays the same
// from one check to the next while the cause does.
class SceneCheck
{
public:
    // Keeps references to the network and the scene, so both must outlive the check. Meant for one
    // scene: the scene's id and name go into each issue added.
    SceneCheck(const TROVA_NET::RoadNet &net, const RoadFragmentScene &scene)
        : mNet(net)
        , mScene(scene)
        , mPlanner(net)
    {
    }

    // Runs all checks and returns what they gathered. The list is not cleared first, so a second
    // call on the same object would report everything twice. Within a route the order is flow,
    // trigger, import, then the path itself.
    QVariantList issues()
    {
        for (const RoadSceneRoute &route : mScene.routes) {
            checkFlow(route);
            checkTrigger(route);
            checkImport(route);
            checkRoute(route);
        }
        for (const RoadScenePedestrianRoute &route : mScene.pedestrianRoutes)
            checkPedestrianRoute(route);
        for (const TROVA_NET::RoadSceneLamp &lamp : mScene.lamps)
            checkLamp(lamp);
        for (const TROVA_NET::RoadSceneObstacle &obstacle : mScene.obstacles)
            checkObstacle(obstacle);
        return mIssues;
    }

private:
    // For the routes that vehicles follow: takes id, name and kind from the route and passes them
    // on.
    void add(const RoadSceneRoute &route, bool error, const QString &what, const QString &field, const QString &detail)
    {
        add(route.id, route.name, route.kind, error, what, field, detail);
    }

    // Takes the id, name and kind apart because a pedestrian route is of another type and carries
    // no kind; both sorts thus share the path form routes/<id>/<field>, for example
    // routes/7/waypoints/2.
    void add(qint64 routeId, const QString &routeName, RoadParticipantKind kind, bool error, const QString &what,
             const QString &field, const QString &detail)
    {
        add(TROVA_NET::RoadSceneRouteWords::kindName(kind), categoryLabel(kind), QStringLiteral("routes/%1/%2").arg(routeId).arg(field),
            routeName, error, what, detail);
    }

    // The last step before issueOf(): adds the scene's key and name. Lamps, obstacles and triggers
    // call it directly with a full field path. Several neighbouring arguments are plain strings,
    // so a swapped pair would still compile.
    void add(const QString &category, const QString &label, const QString &fieldPath, const QString &elementName,
             bool error, const QString &what, const QString &detail)
    {
        mIssues << issueOf(QLatin1String(SceneLibraryWord::ScenePrefix) + QString::number(mScene.id), mScene.name,
                           category, label, fieldPath, elementName, error, what, detail);
    }

    // A background route's flow runs only in intervals it can send.
    void checkFlow(const RoadSceneRoute &route)
    {
        // An ego route with intervals gets one error for all of them and the method ends: neither
        // the single intervals nor their overlaps are looked at.
        if (route.kind == RoadParticipantKind::Ego && !route.dispatchIntervals.isEmpty()) {
            add(route, true, QStringLiteral("flow"), QStringLiteral("dispatchIntervals"),
                QStringLiteral("主车路径没有交通流，却有 %1 个交通流时段。").arg(route.dispatchIntervals.size()));
            return;
        }
        for (int i = 0; i < route.dispatchIntervals.size(); ++i) {
            const TROVA_NET::RoadFlowInterval &interval = route.dispatchIntervals.at(i);
            const QString field = QStringLiteral("dispatchIntervals/%1").arg(i);
            // An empty fault means the interval can be sent. A faulty one is reported and skipped,
            // so the count of seconds below works only on times that passed this check.
            const QString fault = HostSceneFlows::intervalFault(mNet, route.kind, interval);
            if (!fault.isEmpty()) {
                add(route, true, QStringLiteral("flow"), field, QStringLiteral("第 %1 个交通流时段的%2").arg(i + 1).arg(fault));
                continue;
            }
            // Both end seconds count: 1 to 60 gives 60 - 1 + 1 = 60 seconds. Then 60 vehicles pass
            // without remark and 61 bring the warning; it is no error, since the vehicles queue at
            // the entrance.
            const int seconds = interval.toTime - interval.fromTime + 1;
            if (interval.vehicleCount > seconds)
                add(route, false, QStringLiteral("crowded"), field,
                    QStringLiteral("第 %1 个交通流时段在 %2 秒内（%3—%4 秒）发出 %5 辆车，多于每秒一辆，车辆将在入口排队。")
                        .arg(i + 1)
                        .arg(seconds)
                        .arg(interval.fromTime)
                        .arg(interval.toTime)
                        .arg(interval.vehicleCount));
        }
        checkOverlaps(route);
    }

    // Intervals that only touch (1—60 s, 60—120 s) follow each other, in
    // whatever order the file keeps them; each that begins before the one
    // before it in time ends overlaps it.
    void checkOverlaps(const RoadSceneRoute &route)
    {
        const QVector<TROVA_NET::RoadFlowInterval> &intervals = route.dispatchIntervals;
        // Holds positions in the route's own list rather than copies, so that after sorting an
        // issue can still name the interval by its place in the file.
        QVector<int> order;
        for (int i = 0; i < intervals.size(); ++i) {
            // Faulty intervals already have their error from checkFlow(); comparing their times
            // too would add misleading overlaps.
            if (HostSceneFlows::intervalFault(mNet, route.kind, intervals.at(i)).isEmpty())
                order << i;
        }
        // Stable, so that of two intervals starting in the same second the one later in the file
        // comes second and, if they overlap, is the one reported, the same in each check.
        std::stable_sort(order.begin(), order.end(),
                         [&intervals](int a, int b) { return intervals.at(a).fromTime < intervals.at(b).fromTime; });
        for (int k = 1; k < order.size(); ++k) {
            const TROVA_NET::RoadFlowInterval &interval = intervals.at(order.at(k));
            const TROVA_NET::RoadFlowInterval &before = intervals.at(order.at(k - 1));
            // With 60—120 stored first and 1—61 second, the order becomes 1, 0; 60 < 61 holds, so
            // the issue goes to dispatchIntervals/0 and its text says interval 1. Had the earlier
            // one ended at 60, 60 < 60 would be false and nothing reported.
            if (interval.fromTime < before.toTime)
                add(route, true, QStringLiteral("overlap"), QStringLiteral("dispatchIntervals/%1").arg(order.at(k)),
                    QStringLiteral("第 %1 个交通流时段（%2—%3 秒）与前一时段（%4—%5 秒）重叠。")
                        .arg(order.at(k) + 1)
                        .arg(interval.fromTime)
                        .arg(interval.toTime)
                        .arg(before.fromTime)
                        .arg(before.toTime));
        }
    }

    // Rows imported from a trajectory file are followed only by a
    // background route at the trajectory level, through two points or more
    // within the network's reach.
    void checkImport(const RoadSceneRoute &route)
    {
        const TROVA_NET::RoadRouteImport &import = route.import;
        if (!import.isImported())
            return;
        // These errors share the field path "import" of the route, so only the `what` word keeps
        // their keys apart.
        const auto flag = [&](const QString &what, const QString &detail) {
            add(route, true, what, QStringLiteral("import"), detail);
        };
        // At most one of these two is reported: for an ego route its level no longer matters. The
        // checks on the points below run either way, so one import can show several errors.
        if (route.kind == RoadParticipantKind::Ego)
            flag(QStringLiteral("importOnEgo"),
                 QStringLiteral("主车路径带有导入的轨迹“%1”（%2 个点），主车不按导入轨迹行驶。")
                     .arg(import.objectId)
                     .arg(import.timeline.size()));
        else if (route.level != RoadRouteLevel::Trajectory)
            flag(QStringLiteral("importOnLevel"),
                 QStringLiteral("%1级路径带有导入的轨迹“%2”（%3 个点），只有轨迹级路径按导入轨迹行驶。")
                     .arg(route.level == RoadRouteLevel::Lane ? QStringLiteral("车道") : QStringLiteral("路段"))
                     .arg(import.objectId)
                     .arg(import.timeline.size()));
        // Independent of kind and level; an import with no points at all is caught here as well,
        // since the loop below would find nothing to say about it.
        if (import.timeline.size() < 2)
            flag(QStringLiteral("importPoints"), QStringLiteral("导入的轨迹“%1”只有 %2 个点，至少需要两个点。")
                                                      .arg(import.objectId)
                                                      .arg(import.timeline.size()));
        for (int i = 0; i < import.timeline.size(); ++i) {
            const QPointF point = import.timeline.at(i).position;
            if (!TROVA_NET::RoadGeometry::isWithinReach(point)) {
                flag(QStringLiteral("importReach"),
                     QStringLiteral("导入轨迹“%1”的第 %2 个点（%3, %4）超出路网可表示的范围（±%5 m）。")
                         .arg(import.objectId)
                         .arg(i + 1)
                         .arg(exactly(point.x()), exactly(point.y()))
                         .arg(TROVA_NET::RoadGeometry::LargestCoordinate, 0, 'f', 0));
                // One point is enough: further ones would repeat the same issue key for this
                // route, and a file far off the network would fill the list with its rows.
                break;
            }
        }
    }

    // A trigger waits for an ego vehicle of its own scene, with a TTC it
    // can reach.
    void checkTrigger(const RoadSceneRoute &route)
    {
        const TROVA_NET::RoadSceneTrigger &trigger = route.trigger;
        // A script type of 0 means that the route has no trigger, so its other fields are not
        // read.
        if (trigger.scriptType == 0)
            return;
        // A trigger without a name is shown under its route's name, so that the message still
        // points to something the user can find.
        const QString name = trigger.name.isEmpty() ? route.name : trigger.name;
        const QString field = QStringLiteral("routes/%1/trigger").arg(route.id);
        const auto flag = [&](const QString &what, const QString &detail) {
            add(QStringLiteral("trigger"), QStringLiteral("触发器"), field, name, true, what, detail);
        };
        // An unknown type ends the check, because the ego route and the TTC below are judged by
        // the rules of the TTC interaction.
        if (trigger.scriptType != int(Online::ScriptType::InteractionTtc)) {
            flag(QStringLiteral("type"), QStringLiteral("触发器类型 %1 不存在（只有 TTC 交互 %2）。")
                                             .arg(trigger.scriptType)
                                             .arg(int(Online::ScriptType::InteractionTtc)));
            return;
        }
        if (!holdsEgoRoute(mScene.routes, trigger.executiveRoutingId))
            flag(QStringLiteral("ego"), QStringLiteral("绑定的主车路径 %1 不是本场景的主车路径。").arg(trigger.executiveRoutingId));
        // The finite test is needed on its own: a NaN compares false with any bound and would pass
        // the second test. The size is compared, so negative targets are allowed and the bound
        // itself is accepted.
        if (!std::isfinite(trigger.targetTtcSec)
            || std::abs(trigger.targetTtcSec) > HostSceneElementsRun::LongestTargetTtcSec)
            flag(QStringLiteral("ttc"),
                 QStringLiteral("目标 TTC %1 s 不在 -60 到 60 秒之间。").arg(exactly(trigger.targetTtcSec)));
    }

    // A lamp stands on a lane or lane connector of the network and shows a
    // phase of the plans the scene runs (its own, else the network's).
    void checkLamp(const TROVA_NET::RoadSceneLamp &lamp)
    {
        const QString field = QStringLiteral("lamps/%1").arg(lamp.id);
        const auto flag = [&](const QString &what, const QString &detail) {
            add(QStringLiteral("signal"), QStringLiteral("信号灯"), field, lamp.name, true, what, detail);
        };
        // An id of 0 means not set and is not looked up. One place that exists is enough: a lamp
        // whose lane is gone but whose connector is still in the network passes.
        const bool onLane = lamp.laneId != 0 && mNet.lane(lamp.laneId);
        const bool onConnector = lamp.laneConnectorId != 0 && mNet.laneConnector(lamp.laneConnectorId);
        // The message names the connector if one is set, else the lane.
        if (!onLane && !onConnector)
            flag(QStringLiteral("lane"), lamp.laneConnectorId != 0
                                             ? QStringLiteral("所在的车道连接 %1 已不在路网中。").arg(lamp.laneConnectorId)
                                             : QStringLiteral("所在的车道 %1 已不在路网中。").arg(lamp.laneId));
        // A lamp with phase 0 is bound to none and is not checked.
        if (lamp.phaseId != 0 && !HostSceneSignals::runsPhase(mScene.signalControl, mNet, lamp.phaseId))
            flag(QStringLiteral("phase"), QStringLiteral("绑定的相位 %1 不在场景运行的信号方案中。").arg(lamp.phaseId));
    }

    // An obstacle within the network's reach; a run leaves out one beyond.
    void checkObstacle(const TROVA_NET::RoadSceneObstacle &obstacle)
    {
        // Gives the index of the first point out of reach, or a negative number when there is
        // none. Only that point is reported; index 0 reads as point 1 in the message.
        const int beyond = HostSceneElementsRun::firstBeyondReach(obstacle);
        if (beyond < 0)
            return;
        const QPointF point = obstacle.polygon.at(beyond);
        add(QStringLiteral("obstacle"), QStringLiteral("障碍物"), QStringLiteral("obstacles/%1").arg(obstacle.id),
            obstacle.name, true, QStringLiteral("reach"),
            QStringLiteral("第 %1 个点（%2, %3）超出路网可表示的范围（±%4 m）。")
                .arg(beyond + 1)
                .arg(exactly(point.x()), exactly(point.y()))
                .arg(TROVA_NET::RoadGeometry::LargestCoordinate, 0, 'f', 0));
    }

    // Checks the vehicle type, then plans the route again from its waypoints and compares the
    // outcome with the stored path. What cannot be placed or joined is an error; what merely
    // shifted is a warning.
    void checkRoute(const RoadSceneRoute &route)
    {
        // An id of 0 or less is not looked up. An unknown type does not end the method, so the
        // path is still checked.
        if (route.vehicleTypeId > 0) {
            const auto types = mNet.vehicleTypes();
            const bool known = std::any_of(types.cbegin(), types.cend(),
                                           [&route](const auto &type) { return type.id == route.vehicleTypeId; });
            if (!known)
                add(route, true, QStringLiteral("unknown"), QStringLiteral("vehicleType"),
                    QStringLiteral("车辆类型 %1 已不在路网中。").arg(route.vehicleTypeId));
        }
        // A trajectory runs where it was drawn, whatever the network.
        if (route.level == RoadRouteLevel::Trajectory)
            return;
        // Anchors are gathered in waypoint order, which is the order the planner has to join them
        // in.
        QVector<HostRoutePlanner::Anchor> anchors;
        for (int i = 0; i < route.waypoints.size(); ++i) {
            HostRoutePlanner::Anchor anchor;
            const QPointF placed = route.waypoints.at(i).position;
            const QString reason = mPlanner.resolve(placed, route.level, &anchor);
            const QString field = QStringLiteral("waypoints/%1").arg(i);
            if (!reason.isEmpty()) {
                add(route, true, QStringLiteral("unplaced"), field,
                    QStringLiteral("第 %1 个路径点已不在路网上：%2").arg(i + 1).arg(reason));
                // Without this anchor the rest cannot be joined as drawn, so planning stops here
                // and one cause does not bring a second error. Warnings for earlier waypoints stay
                // in the list.
                return;
            }
            // The waypoint was found, but the place the network gives it may differ: 0.4 m away
            // passes in silence, 0.6 m gives a warning. The found anchor is used for planning in
            // both cases.
            if (QLineF(placed, anchor.position).length() > MovedDistance)
                add(route, false, QStringLiteral("moved"), field,
                    QStringLiteral("第 %1 个路径点所在的道路位置已变化。").arg(i + 1));
            anchors << anchor;
        }
        QVector<QPointF> line;
        const QString reason = mPlanner.path(anchors, &line);
        // The line is compared with the stored path only when planning succeeded; after a failure
        // there is no line to compare.
        if (!reason.isEmpty())
            add(route, true, QStringLiteral("unroutable"), QStringLiteral("points"),
                QStringLiteral("路径已无法连通：%1").arg(reason));
        else if (!sameLine(line, route.path))
            add(route, false, QStringLiteral("changed"), QStringLiteral("points"),
                QStringLiteral("路网变化后路径线形已不同，请检查路径。"));
    }

    // An area route runs only while its composition can send walkers and
    // its waypoints are still joined through the pedestrian areas.
    void checkPedestrianRoute(const RoadScenePedestrianRoute &route)
    {
        const auto flag = [this, &route](const QString &what, const QString &field, const QString &detail) {
            add(route.id, route.name, RoadParticipantKind::Pedestrian, true, what, field, detail);
        };
        // A composition that exists but has no shares is treated like a missing one, since it
        // offers no type of walker to send. The null test must come first.
        const TROVA_NET::RoadPedestrianComposition *composition = mNet.pedestrians().composition(route.compositionId);
        if (!composition || composition->shares.isEmpty())
            flag(QStringLiteral("unknown"), QStringLiteral("composition"),
                 QStringLiteral("行人组成 %1 已不在路网中或没有行人类型。").arg(route.compositionId));
        // Kept for the scene's later area routes, so the grid is laid once per SceneCheck and not
        // at all for a scene without such routes.
        if (!mWalks)
            mWalks.emplace(mNet.pedestrians());
        QVector<QPointF> way;
        // Only the reason matters here; the way found is not compared with anything, so unlike
        // checkRoute() this gives no warning about a changed line.
        const QString reason = mWalks->walk(route.waypoints, &way);
        if (!reason.isEmpty())
            flag(QStringLiteral("unroutable"), QStringLiteral("points"),
                 QStringLiteral("路径已无法在行人面域中通行：%1").arg(reason));
        // Walkers are placed at their layer's height; the network's
        // interface refuses a layer beyond its reach, a file may hold one.
        for (const TROVA_NET::RoadPedestrianLayer &layer : mNet.pedestrians().layers()) {
            // The size of the height is tested, so a layer far below ground is refused like one
            // far above. The loop covers the network's layers, not just those this route crosses;
            // the route's id in the field path keeps the keys of several routes apart.
            if (!TROVA_NET::RoadGeometry::isWithinReach(std::abs(layer.height)))
                flag(QStringLiteral("layerHeight"), QStringLiteral("layers/%1").arg(layer.id),
                     QStringLiteral("行人层“%1”的高度 %2 m 超出路网可表示的范围（±%3 m）。")
                         .arg(layer.name, exactly(layer.height))
                         .arg(TROVA_NET::RoadGeometry::LargestCoordinate, 0, 'f', 0));
        }
    }

    const TROVA_NET::RoadNet &mNet;
    const RoadFragmentScene &mScene;
    // Shared by the scene's routes, so it is built once per check.
    HostRoutePlanner mPlanner;
    // Built for the first area route only: it lays a grid over the areas.
    std::optional<HostPedestrianWalks> mWalks;
    QVariantList mIssues;
};

} // namespace

HostValidationCommands::HostValidationCommands(HostSession &session)
    : HostCommandArea(session)
{
}

void HostValidationCommands::addTo(HostCommandTable &table)
{
    // The table keeps a function that holds `this`, so this object must live as long as the table
    // may still call the command.
    table.add(Command::SceneValidate, [this](const QVariantMap &p) { return validate(p); });
}

// Every stored scene against the network as it is now: fragment scenes'
// routes, flows, triggers and lamps, continuous scenes' ego routes.
// Each scene's issues are also the project's, so that a project with a
// problem never counts as passed.
QVariantMap HostValidationCommands::validate(const QVariantMap &payload)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    const QString scope = payload.value(key(Payload::Scope)).toString();
    // Only one scope is known. Another one, or none at all, is refused by name instead of being
    // answered with an empty list, which would look like a passed check.
    if (scope != QLatin1String(ValidationScope::NetworkDependencies))
        return fail(QStringLiteral("不支持的核验范围：“%1”。").arg(scope));
    QVariantList issues;
    QVariantList affected;
    int errors = 0;
    // Adds one scene's issues to the totals. A scene without issues leaves no entry, so the number
    // of affected scenes is simply the length of that list.
    const auto take = [&](const QString &sceneName, const QString &sceneKey, const QVariantList &sceneIssues) {
        if (sceneIssues.isEmpty())
            return;
        for (const QVariant &issue : sceneIssues) {
            // The severity is read back from the finished map, so the words compared here have to
            // be the ones issueOf() writes.
            errors +=
                issue.toMap().value(key(Validation::Severity)).toString() == QLatin1String(ValidationSeverity::Error)
                    ? 1
                    : 0;
        }
        // The same issues go out twice, in the flat list of the project and under their scene, so
        // that a reader can use either without matching them up.
        issues += sceneIssues;
        QVariantMap sceneItem;
        put(sceneItem, Validation::SceneName, sceneName);
        put(sceneItem, SceneLibraryItem::Id, sceneKey);
        put(sceneItem, Validation::Issues, sceneIssues);
        affected << sceneItem;
    };
    const TROVA_NET::RoadSceneLibrary &library = net().sceneLibrary();
    // Each scene gets a fresh SceneCheck, which lives until its issues have been taken; no list or
    // grid passes from one scene to the next.
    for (const RoadFragmentScene &scene : library.fragmentScenes())
        take(scene.name, QLatin1String(SceneLibraryWord::ScenePrefix) + QString::number(scene.id),
             SceneCheck(net(), scene).issues());
    for (const RoadContinuousScene &scene : library.continuousScenes())
        take(scene.name, QLatin1String(SceneLibraryWord::ContinuousPrefix) + QString::number(scene.id),
             continuousIssues(scene, library));
    QVariantMap data;
    put(data, Validation::Issues, issues);
    put(data, Validation::ErrorCount, errors);
    // Works because issueOf() writes only two severities: 5 issues with 2 errors leave 3 warnings.
    // A third severity would be counted as a warning here.
    put(data, Validation::WarningCount, issues.size() - errors);
    put(data, Validation::AffectedScenes, affected);
    put(data, Validation::AffectedSceneCount, affected.size());
    const QString message =
        issues.isEmpty()
            ? QStringLiteral("路网依赖核验完成，场景与路网一致。")
            : QStringLiteral("路网依赖核验完成：%1 个场景有 %2 项问题。").arg(affected.size()).arg(issues.size());
    // Success means that the check ran, not that the scenes passed; callers have to look at the
    // counts or the issues for that.
    return answer(true, message, data);
}
