/*
 * Turns a scene key and a list of vehicle assignments into a plan for a run, and reports a
 * continuous scene's progress as a map. build reads the assignments, chooses the scene by the
 * key's prefix and has segmentOf translate each fragment's routes. Each route there becomes
 * participants for the model, an entry for a vehicle driven from outside, or nothing. Along the
 * way segmentOf records which routes received a vehicle, and leftOut compares that with the
 * assignments at the end. A plan can therefore hold segments and an error together, so the error
 * has to be looked at first.
 */
#include "HostSceneRun.h"

#include "HostEgoVehicles.h"
#include "HostSceneElementsRun.h"
#include "HostSceneFlows.h"
#include "ModelParameterEffects.h"
#include "RoadNet.h"
#include "RoadSceneLibrary.h"
#include "RoadConnector.h"
#include "RoadLink.h"
#include "SceneRouteRoads.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QHash>
#include <QSet>
#include <QLineF>
#include <QtMath>
#include <QPair>

#include <algorithm>

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::key;
using TrovaAutoProtocolKeys::put;
using TROVA_MODEL::SceneParticipant;

namespace {

using RouteKey = QPair<qint64, qint64>;
using Assigned = QHash<RouteKey, qint64>;

// One assignment of the start: a vehicle under test for a fragment's route.
struct Assignment
{
    // The fragment scene's id comes first, then the route's. Both are plain integers, so a swapped
    // pair would compile and merely never match.
    RouteKey route;
    qint64 ego = 0;
};

// Fragment scene and route → vehicle under test (the first one named for
// it); false with the reason for an assignment of an unknown vehicle.
bool readAssignments(const TROVA_NET::RoadNet &net, const QVariantList &assignments, Assigned *assigned,
                     QVector<Assignment> *all, QString *error)
{
    const QList<TROVA_NET::RoadExternalEgo> records = net.externalEgos();
    // A vehicle is either one of the host's built-in ones or an external one recorded in the
    // network.
    const auto known = [&](qint64 id) {
        return HostEgoVehicles::builtin(id)
               || std::any_of(records.cbegin(), records.cend(),
                              [id](const TROVA_NET::RoadExternalEgo &record) { return record.id == id; });
    };
    for (const QVariant &item : assignments) {
        const QVariantMap map = item.toMap();
        // A missing entry reads as 0.
        const qint64 fragment = map.value(key(EgoAssignment::FragmentSceneId)).toLongLong();
        const qint64 route = map.value(key(EgoAssignment::RoutingId)).toLongLong();
        const qint64 ego = map.value(key(EgoAssignment::ExternalEgoId)).toLongLong();
        if (!known(ego)) {
            *error = QStringLiteral("被测车辆 %1 不存在，不能驾驶主车路径 %2。").arg(ego).arg(route);
            return false;
        }
        // The first vehicle named for a route keeps it, but `all` also records the later ones. If
        // route 7 is given to vehicle 3 and then 5, `assigned` holds 3, and leftOut finds 5
        // without a place and names it.
        if (!assigned->contains({fragment, route}))
            assigned->insert({fragment, route}, ego);
        all->append({{fragment, route}, ego});
    }
    return true;
}

QString egoName(const TROVA_NET::RoadNet &net, qint64 ego)
{
    if (const HostEgoVehicles::Builtin *builtin = HostEgoVehicles::builtin(ego))
        return builtin->name;
    for (const TROVA_NET::RoadExternalEgo &record : net.externalEgos()) {
        if (record.id == ego)
            return record.name;
    }
    // Falls back to the bare id, so a message can always name something.
    return QString::number(ego);
}

// Every assigned vehicle must get its place: a route holds one vehicle, a
// vehicle the host drives (a user's, a keyboard's) one route of a fragment
// at a time, and the route must be an ego route the run drives. The
// reason naming those left out, or empty.
QString leftOut(const TROVA_NET::RoadNet &net, const QVector<Assignment> &all, const Assigned &assigned,
                const QSet<RouteKey> &placed, const QVector<HostSceneRun::OutsideEgo> &outside)
{
    // The segment index is part of the key, so one vehicle may drive in segment 0 and again in
    // segment 1. Only a second route within the same segment lands in `twice`: vehicle 3 on routes
    // 7 and 8 keeps 7, and 8 is marked. Vehicles the model drives are not in `outside` and may
    // take several routes.
    QSet<QPair<int, qint64>> driving;
    QSet<RouteKey> twice;
    for (const HostSceneRun::OutsideEgo &ego : outside) {
        if (driving.contains({ego.segment, ego.externalEgoId}))
            twice.insert({ego.fragmentSceneId, ego.routeId});
        driving.insert({ego.segment, ego.externalEgoId});
    }
    QStringList names;
    for (const Assignment &a : all) {
        // Three things must hold: this vehicle won the route, segmentOf reached the route and
        // placed it, and it is not the vehicle's second one in a segment.
        const bool placedHere = assigned.value(a.route) == a.ego && placed.contains(a.route) && !twice.contains(a.route);
        const QString name = QStringLiteral("“%1”").arg(egoName(net, a.ego));
        // A vehicle left out of several routes is named once.
        if (!placedHere && !names.contains(name))
            names << name;
    }
    if (names.isEmpty())
        return {};
    return QStringLiteral("被测车辆%1没有可驾驶的主车路径：每条主车路径只能由一辆被测车辆驾驶，"
                          "用户被测车辆与键盘驾驶车辆在一个片段中只能驾驶一条主车路径，"
                          "且须是本次运行的场景中画好的主车路径。")
        .arg(names.join(QStringLiteral("、")));
}

// Each waypoint's desired speed (m/s) and stop time.
QVector<SceneParticipant::Waypoint> waypointsOf(const TROVA_NET::RoadSceneRoute &route)
{
    QVector<SceneParticipant::Waypoint> waypoints;
    // A waypoint without a desired speed is passed on with 0, and 54 km/h becomes 15 m/s.
    for (const TROVA_NET::RoadSceneWaypoint &waypoint : route.waypoints)
        waypoints.append({waypoint.position, waypoint.desiredSpeedKmh / 3.6, waypoint.stopTimeSec});
    return waypoints;
}

// The first waypoint with a positive speed decides for the whole route; zeros are passed over. The
// fallback must already be in m/s, as it is returned unconverted.
double desiredSpeedOf(const TROVA_NET::RoadSceneRoute &route, double fallback)
{
    for (const TROVA_NET::RoadSceneWaypoint &waypoint : route.waypoints) {
        if (waypoint.desiredSpeedKmh > 0)
            return waypoint.desiredSpeedKmh / 3.6;
    }
    return fallback;
}

SceneParticipant egoParticipant(const TROVA_NET::RoadSceneRoute &route, const HostEgoVehicles::Builtin &vehicle)
{
    SceneParticipant p;
    p.routeId = route.id;
    p.name = route.name;
    p.role = SceneParticipant::Role::Ego;
    p.externalEgoId = vehicle.id;
    p.typeName = vehicle.name;
    p.length = vehicle.lengthMeters;
    p.width = vehicle.widthMeters;
    p.desiredSpeed = desiredSpeedOf(route, vehicle.maxSpeedKmh / 3.6);
    p.maxAcceleration = vehicle.maxAcceleration;
    // Comfortable braking is 3 m/s² at most and never above what the vehicle can do: a maximum of
    // 8 gives 3, a maximum of 2 gives 2.
    p.comfortableDeceleration = std::min(3.0, vehicle.maxDeceleration);
    p.maxDeceleration = vehicle.maxDeceleration;
    p.path = route.path;
    p.waypoints = waypointsOf(route);
    p.dispatchTimes = {route.dispatchTimeSec};
    return p;
}

// A background route's vehicles of one type (0: the route's own), by the
// project's car-following parameters.
SceneParticipant backgroundParticipant(const TROVA_NET::RoadNet &net, const TROVA_NET::RoadSceneRoute &route,
                                       qint64 vehicleTypeId = 0)
{
    using Kind = TROVA_NET::RoadParticipantKind;
    SceneParticipant p;
    p.routeId = route.id;
    p.name = route.name;
    p.path = route.path;
    p.waypoints = waypointsOf(route);
    p.dispatchTimes = {route.dispatchTimeSec};
    p.nonMotor = route.kind == Kind::NonMotor;
    // A given type wins over the route's own. If neither is found in the network, the branches
    // below supply a bicycle-like participant, or a passenger car that keeps SceneParticipant's
    // default size and dynamics.
    if (const TROVA_NET::RoadVehicleType *type = net.vehicleType(vehicleTypeId ? vehicleTypeId : route.vehicleTypeId)) {
        p.typeName = type->name;
        // Either the route or the type can make the participant non-motor.
        p.nonMotor = p.nonMotor || type->category == TROVA_NET::RoadVehicleType::Category::NonMotor;
        p.length = type->length;
        p.width = type->width;
        p.desiredSpeed = type->desiredSpeed / 3.6;
        p.maxAcceleration = type->maxAcceleration;
        p.comfortableDeceleration = type->comfortableDeceleration;
        p.maxDeceleration = type->maxDeceleration;
    } else if (p.nonMotor) {
        p.typeName = QStringLiteral("非机动车");
        p.length = 1.8;
        p.width = 0.6;
        p.desiredSpeed = 4.5;
        p.maxAcceleration = 1;
    } else {
        p.typeName = QStringLiteral("小客车");
    }
    // Comes after the type has set its speed, so that a waypoint's own speed wins and the type's
    // is only the fallback.
    p.desiredSpeed = desiredSpeedOf(route, p.desiredSpeed);
    // applyModelParameters works on a network vehicle type, so the values travel through a
    // temporary one. All of them are filled in first, so whatever the parameters leave alone comes
    // back unchanged.
    TROVA_MODEL::SimulationNetwork::VehicleType following{};
    following.nonMotor = p.nonMotor;
    following.maxAcceleration = p.maxAcceleration;
    following.comfortableDeceleration = p.comfortableDeceleration;
    following.maxDeceleration = p.maxDeceleration;
    following.minGap = p.minGap;
    following.timeHeadway = p.timeHeadway;
    TROVA_MODEL::applyModelParameters(net.modelParameters(), &following);
    p.maxAcceleration = following.maxAcceleration;
    p.comfortableDeceleration = following.comfortableDeceleration;
    // Keeps the hardest braking at least as strong as the comfortable one after the parameters
    // were applied: 4 against a comfortable 5 becomes 5.
    p.maxDeceleration = std::max(following.maxDeceleration, following.comfortableDeceleration);
    p.minGap = following.minGap;
    p.timeHeadway = following.timeHeadway;
    return p;
}

// A background route's participants: one, or with flow intervals one per
// vehicle type they send; a trigger holds the first of them.
QVector<SceneParticipant> backgroundParticipants(const TROVA_NET::RoadNet &net, const TROVA_NET::RoadSceneRoute &route)
{
    QVector<SceneParticipant> participants;
    if (route.dispatchIntervals.isEmpty()) {
        participants.append(backgroundParticipant(net, route));
    } else {
        const QMap<qint64, QVector<double>> departures = HostSceneFlows::departures(net, route);
        // QMap iterates by ascending key, so the participant with the lowest vehicle type id comes
        // first and is the one the trigger below is attached to.
        for (auto it = departures.cbegin(); it != departures.cend(); ++it) {
            participants.append(backgroundParticipant(net, route, it.key()));
            // The interval departures replace the single dispatch time that backgroundParticipant
            // took from the route.
            participants.last().dispatchTimes = it.value();
        }
    }
    // Intervals may yield no departures at all, and first() needs a participant.
    if (!participants.isEmpty())
        HostSceneElementsRun::addTrigger(participants.first(), route);
    return participants;
}

// A route imported from a trajectory file: exactly mapped, replayed at its
// recorded points; else driven along its line like any background route.
// Pedestrians come as small participants of their own.
SceneParticipant importedParticipant(const TROVA_NET::RoadNet &net, const TROVA_NET::RoadSceneRoute &route)
{
    using Kind = TROVA_NET::RoadParticipantKind;
    SceneParticipant p = backgroundParticipant(net, route);
    const TROVA_NET::RoadRouteImport &import = route.import;
    // Runs after backgroundParticipant to replace its vehicle-like size, speed and acceleration;
    // the recorded dimensions below override the size in turn.
    if (route.kind == Kind::Pedestrian) {
        p.typeName = QStringLiteral("行人");
        p.nonMotor = true;
        p.length = 0.5;
        p.width = 0.5;
        p.desiredSpeed = 1.3;
        p.maxAcceleration = 1;
    }
    if (import.length > 0)
        p.length = import.length;
    if (import.width > 0)
        p.width = import.width;
    // Starts when the recording starts, so that departure and first recorded point agree; without
    // recorded points the route's own time is used.
    p.dispatchTimes = {import.timeline.isEmpty() ? route.dispatchTimeSec : import.timeline.first().timeSec};
    // Without a timeline the participant is driven along its path, and applySwitches may give it
    // speed limits.
    if (import.executionMode != 1)
        return p;
    for (const TROVA_NET::RoadTimedPoint &point : import.timeline)
        p.timeline.append({point.timeSec, point.position, qDegreesToRadians(point.headingDeg), point.speedKmh / 3.6});
    return p;
}

// The limits of the links and connectors along the path, looked at every
// few metres; a stretch off the roads has none.
QVector<SceneParticipant::SpeedLimit> speedLimitsAlong(const TROVA_NET::RoadLocator &roads,
                                                       const QVector<QPointF> &path)
{
    // A limit can be noticed up to this far late, and a shorter stretch of road can fall between
    // two looks.
    constexpr double Step = 2;
    QVector<SceneParticipant::SpeedLimit> limits;
    double walked = 0;
    for (int i = 1; i < path.size(); ++i) {
        const QLineF segment(path[i - 1], path[i]);
        // Sampling starts afresh at every vertex: a 5 m piece is looked at at 0, 2 and 4 m, the
        // next one from its start. Two equal points give a length of 0, so the loop body and its
        // division are skipped.
        for (double at = 0; at < segment.length(); at += Step) {
            const TROVA_NET::RoadSpot spot = roads.spotAt(segment.pointAt(at / segment.length()));
            // Links and connectors are distinct types, so the cast gives both branches the common
            // base that holds the speeds.
            const TROVA_NET::RoadSection *road = spot.link ? static_cast<const TROVA_NET::RoadSection *>(spot.link)
                                                           : spot.connector;
            // The distance counts from the start of the path, and 0 stands for no limit. A road
            // limited to 36 km/h gives 10 m/s.
            const SceneParticipant::SpeedLimit limit{walked + at, road ? road->minSpeed() / 3.6 : 0,
                                                     road ? road->speedLimit() / 3.6 : 0};
            // Only changes are kept: each entry holds until the next one's distance. Comparing
            // doubles exactly works because the same road speed always divides to the same value.
            if (limits.isEmpty() || limits.last().lowest != limit.lowest || limits.last().highest != limit.highest)
                limits.append(limit);
        }
        walked += segment.length();
    }
    return limits;
}

// What the route's switches ask of its participants in a run.
void applySwitches(const TROVA_NET::RoadLocator &roads, const TROVA_NET::RoadSceneRoute &route,
                   QVector<SceneParticipant>::iterator from, QVector<SceneParticipant>::iterator to)
{
    // Worked out once per route, as its participants all share the same path.
    const QVector<SceneParticipant::SpeedLimit> limits =
        route.obeyRoadSpeedLimits ? speedLimitsAlong(roads, route.path) : QVector<SceneParticipant::SpeedLimit>();
    for (auto p = from; p != to; ++p) {
        // A participant replaying recorded points already has its speeds from the recording and
        // gets no limits.
        if (p->timeline.isEmpty())
            p->speedLimits = limits;
        p->assertive = route.kind == TROVA_NET::RoadParticipantKind::Ego && route.egoAssertiveToBackground;
    }
}

// The fragment's participants, at that place in the run; `onlyEgo` keeps
// one ego route alone (that of a continuous scene's segment). The egos the
// host drives go to `outside` instead.
TROVA_MODEL::SceneSegment segmentOf(const TROVA_NET::RoadNet &net, const TROVA_NET::RoadFragmentScene &fragment,
                                    const Assigned &assigned, qint64 onlyEgo, int segmentIndex,
                                    QVector<HostSceneRun::OutsideEgo> *outside, QSet<RouteKey> *placed)
{
    TROVA_MODEL::SceneSegment segment;
    segment.fragmentSceneId = fragment.id;
    segment.name = fragment.name;
    segment.obstacles = HostSceneElementsRun::obstacles(fragment);
    const TROVA_NET::RoadLocator roads(net);
    for (const TROVA_NET::RoadSceneRoute &route : fragment.routes) {
        // A path needs two points to have a direction. An ego route skipped here is not marked as
        // placed, so a vehicle assigned to it shows up in leftOut.
        if (route.path.size() < 2)
            continue;
        // An index and not an iterator, because appending may reallocate the vector. The lambda
        // builds its iterators when called, so it must run after this route's participants were
        // added.
        const int first = segment.participants.size();
        const auto switches = [&] {
            applySwitches(roads, route, segment.participants.begin() + first, segment.participants.end());
        };
        // Tested before the kind, so imported pedestrians become participants while drawn ones are
        // skipped below. An imported ego route is replayed or driven here too and never takes an
        // assigned vehicle.
        if (route.import.isImported()) {
            segment.participants.append(importedParticipant(net, route));
            switches();
            continue;
        }
        // The pedestrian model walks the scene's pedestrians.
        if (route.kind == TROVA_NET::RoadParticipantKind::Pedestrian)
            continue;
        if (route.kind != TROVA_NET::RoadParticipantKind::Ego) {
            segment.participants += backgroundParticipants(net, route);
            switches();
            continue;
        }
        const auto ego = assigned.constFind({fragment.id, route.id});
        // Ego routes without a vehicle are dropped from the run. In a continuous scene the other
        // ego routes of the fragment are dropped as well, even when they have one.
        if ((onlyEgo != 0 && route.id != onlyEgo) || ego == assigned.cend())
            continue;
        // Marked for both kinds of vehicle below, since leftOut checks them alike.
        placed->insert({fragment.id, route.id});
        const HostEgoVehicles::Builtin *builtin = HostEgoVehicles::builtin(*ego);
        // Only a built-in vehicle flagged as model-driven joins the participants; other built-in
        // ones and external vehicles are moved from outside.
        if (builtin && builtin->modelDriven) {
            segment.participants.append(egoParticipant(route, *builtin));
            switches();
        }
        else {
            // The speed is 0 when no waypoint sets one, as no vehicle data is used as a fallback
            // here.
            outside->append(
                {segmentIndex, fragment.id, *ego, route.id, route.name, route.path, desiredSpeedOf(route, 0)});
            // Leaves the end of the route with the segment, since the vehicle itself is not among
            // its participants.
            segment.drivenEgoEnds.append(route.path.last());
        }
    }
    return segment;
}

} // namespace

HostSceneRun::Plan HostSceneRun::build(const TROVA_NET::RoadNet &net, const QString &sceneKey,
                                       const QVariantList &assignments)
{
    Plan plan;
    Assigned assigned;
    QVector<Assignment> all;
    QSet<RouteKey> placed;
    if (!readAssignments(net, assignments, &assigned, &all, &plan.error))
        return plan;
    const TROVA_NET::RoadSceneLibrary &library = net.sceneLibrary();
    if (sceneKey.startsWith(QLatin1String(SceneLibraryWord::ScenePrefix))) {
        // The rest of the key after the prefix is the id; text that is no number reads as 0.
        const qint64 id = sceneKey.mid(int(qstrlen(SceneLibraryWord::ScenePrefix))).toLongLong();
        const TROVA_NET::RoadFragmentScene *fragment = library.fragmentScene(id);
        if (!fragment) {
            plan.error = QStringLiteral("场景 %1 不存在。").arg(sceneKey);
            return plan;
        }
        plan.scene.sceneId = id;
        plan.scene.name = fragment->name;
        // The first 0 lets every assigned ego route of the fragment take part, the second is the
        // index of the only segment.
        plan.scene.segments.append(segmentOf(net, *fragment, assigned, 0, 0, &plan.outsideEgos, &placed));
        plan.error = leftOut(net, all, assigned, placed, plan.outsideEgos);
        return plan;
    }
    if (sceneKey.startsWith(QLatin1String(SceneLibraryWord::ContinuousPrefix))) {
        const qint64 id = sceneKey.mid(int(qstrlen(SceneLibraryWord::ContinuousPrefix))).toLongLong();
        const TROVA_NET::RoadContinuousScene *scene = library.continuousScene(id);
        if (!scene || scene->segments.isEmpty()) {
            plan.error = QStringLiteral("连续场景 %1 不存在或没有片段。").arg(sceneKey);
            return plan;
        }
        plan.scene.continuous = true;
        plan.scene.sceneId = id;
        plan.scene.name = scene->name;
        plan.scene.infiniteLoop = scene->infiniteLoop;
        plan.scene.loopCount = scene->loopCount;
        for (const TROVA_NET::RoadContinuousSegment &segment : scene->segments) {
            const TROVA_NET::RoadFragmentScene *fragment = library.fragmentScene(segment.fragmentSceneId);
            // An ego route id of 0 has to be refused here, because segmentOf would take it as a
            // request for all ego routes.
            if (!fragment || segment.executiveRoutingId <= 0) {
                plan.error = QStringLiteral("连续场景“%1”的片段 %2 没有主车路径。").arg(scene->name).arg(segment.fragmentSceneId);
                return plan;
            }
            // The size before appending is the new segment's index, counted from 0. A fragment
            // used twice thus yields entries in `outsideEgos` that differ by segment.
            plan.scene.segments.append(segmentOf(net, *fragment, assigned, segment.executiveRoutingId,
                                                 plan.scene.segments.size(), &plan.outsideEgos, &placed));
        }
        // Checked once after all segments, because a vehicle need only find its route in one of
        // them.
        plan.error = leftOut(net, all, assigned, placed, plan.outsideEgos);
        return plan;
    }
    // No scene: the network's own traffic alone; a vehicle assigned has no
    // place in it.
    plan.error = leftOut(net, all, assigned, placed, plan.outsideEgos);
    return plan;
}

QVariantMap HostSceneRun::continuousRuntime(const TROVA_MODEL::ScenePlan &scene,
                                            const TROVA_MODEL::SceneProgress &progress, bool stopped)
{
    // An empty map tells the caller that there is no continuous scene to report on.
    if (!scene.continuous || scene.segments.isEmpty())
        return {};
    using State = TROVA_MODEL::SceneProgress::State;
    // The order decides: a run that completed stays completed even if it was also stopped, and a
    // stop hides a transition in progress.
    const char *state = progress.state == State::Completed       ? ContinuousState::Completed
                        : stopped                                ? ContinuousState::Stopped
                        : progress.state == State::Transitioning ? ContinuousState::Transitioning
                                                                 : ContinuousState::Running;
    QVariantMap map;
    put(map, ContinuousRuntime::SceneId, scene.sceneId);
    put(map, ContinuousRuntime::SceneName, scene.name);
    put(map, ContinuousRuntime::LoopIndex, progress.loop);
    put(map, ContinuousRuntime::State, QLatin1String(state));
    // value() answers an index outside the list with a default segment, so the name is then empty.
    put(map, ContinuousRuntime::FragmentSceneName, scene.segments.value(progress.segment).name);
    // Progress counts segments from 0, the map from 1: the first of three is reported as position
    // 1 of 3.
    put(map, ContinuousRuntime::SegmentPosition, progress.segment + 1);
    put(map, ContinuousRuntime::SegmentCount, scene.segments.size());
    put(map, ContinuousRuntime::NextFragmentSceneName,
        progress.nextSegment >= 0 ? scene.segments.value(progress.nextSegment).name : QString());
    // A negative next segment means that none follows. It is reported as position 0, which no real
    // segment has, together with an empty name.
    put(map, ContinuousRuntime::NextSegmentPosition, progress.nextSegment >= 0 ? progress.nextSegment + 1 : 0);
    put(map, ContinuousRuntime::Error, QString());
    return map;
}
