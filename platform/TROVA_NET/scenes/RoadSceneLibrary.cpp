/*
 * Keeps folders, fragment scenes and continuous scenes in maps ordered by id and guards the
 * references between them. Adding and updating settle the id, test the folder, then test the
 * fragments or element ids, and write to the map only as the last step, so a refused call leaves
 * the library as it was. Removing looks the other way, for records that still point at the one to
 * go. Storing judges only ids and references; speeds, positions and time spans are judged by
 * check() and checkFragmentScene(), which the caller runs. As references are tested against what
 * is already stored, a library must be filled with parent folders before their contents and
 * fragment scenes before the continuous scenes that run them.
 */
#include "RoadSceneLibrary.h"

#include "RecordMaps.h"
#include "RoadGeometry.h"
#include "RoadNetIds.h"
#include "RoadValueChecks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace TROVA_NET {
namespace {

// The id a new record gets: the one asked for, or one above the highest so
// far; 0 when it cannot have it.
template<typename Record>
qint64 chooseId(qint64 wanted, const std::map<qint64, Record> &records, const QString &kind, QString *error)
{
    // 0 can stand for failure in the result because a valid id is above 0; the callers test for it
    // and return null.
    if (wanted < 0) {
        refuse(error, RoadSceneLibrary::tr("The %1 id %2 is not above 0.").arg(kind).arg(wanted));
        return 0;
    }
    // The map is ordered by id, so its last key is the highest. With 2 and 7 stored the new id is
    // 8, and an empty map gives 1. Gaps are not filled, but a number comes back once the highest
    // record is removed: without 7 the next id is 3.
    if (wanted == 0) {
        const qint64 highest = records.empty() ? 0 : records.rbegin()->first;
        // Tested before adding 1, since going past the largest signed value is undefined
        // behaviour.
        if (highest == std::numeric_limits<qint64>::max()) {
            refuse(error, RoadSceneLibrary::tr("No %1 id is left.").arg(kind));
            return 0;
        }
        return highest + 1;
    }
    if (records.count(wanted)) {
        refuse(error, RoadSceneLibrary::tr("The %1 id %2 is already in use.").arg(kind).arg(wanted));
        return 0;
    }
    return wanted;
}

// `index` must lie within the waypoints, as at() requires. It counts from 0, while the messages
// count from 1.
bool checkWaypoint(const RoadSceneRoute &route, int index, QString *error)
{
    const RoadSceneWaypoint &point = route.waypoints.at(index);
    // A control point counts only when its flag is set, so leftover coordinates of an unset one do
    // not make the route fail.
    const bool finite = RoadGeometry::isFinite(point.position)
                        && (!point.hasIncomingControl || RoadGeometry::isFinite(point.incomingControl))
                        && (!point.hasOutgoingControl || RoadGeometry::isFinite(point.outgoingControl));
    if (!finite)
        return fail(
            error,
            RoadSceneLibrary::tr("Waypoint %1 of route %2 is not at a finite position.").arg(index + 1).arg(route.id));
    if (!isUsableAmount(point.desiredSpeedKmh) || !isUsableAmount(point.stopTimeSec))
        return fail(error, RoadSceneLibrary::tr("Waypoint %1 of route %2 has a speed or stop time that is not a "
                                                  "finite number of at least 0.")
                                 .arg(index + 1)
                                 .arg(route.id));
    if (!isUsableAmount(point.desiredTimeSec))
        return fail(error, RoadSceneLibrary::tr("Waypoint %1 of route %2 has the desired time %3 s; it must be "
                                                  "finite and not below 0.")
                                 .arg(index + 1)
                                 .arg(route.id)
                                 .arg(point.desiredTimeSec));
    return true;
}

// The checks stop at the first fault, and each message names the route by its id, so a scene with
// several faults shows them one at a time.
bool checkRoute(const RoadSceneRoute &route, QString *error)
{
    using Kind = RoadParticipantKind;
    const QString subject = RoadSceneLibrary::tr("Route %1").arg(route.id);
    const bool trajectory = route.level == RoadRouteLevel::Trajectory;
    // An ego route may have any level but Trajectory, a pedestrian route must have Trajectory, and
    // the other kinds are free to take either.
    if ((route.kind == Kind::Ego && trajectory) || (route.kind == Kind::Pedestrian && !trajectory))
        return fail(error, RoadSceneLibrary::tr("%1 is a route of %2, which cannot be given at the %3 level.")
                                 .arg(subject, RoadSceneRouteWords::kindLabel(route.kind),
                                      RoadSceneRouteWords::levelLabel(route.level)));
    // An ego route needs exactly 0 here, other kinds 0 or more: type 3 is refused for the ego
    // vehicle and accepted for a background one, and -1 is refused for both.
    if (route.kind == Kind::Ego ? route.vehicleTypeId != 0 : route.vehicleTypeId < 0)
        return fail(error, RoadSceneLibrary::tr("%1 names the vehicle type %2, which its participant cannot have.")
                                 .arg(subject)
                                 .arg(route.vehicleTypeId));
    if (!isUsableAmount(route.dispatchTimeSec))
        return fail(error, RoadSceneLibrary::tr("%1 departs at %2 s; a departure must be finite and not below 0.")
                                 .arg(subject)
                                 .arg(route.dispatchTimeSec));
    if (route.interactionMode != 0 && route.interactionMode != 1)
        return fail(error, RoadSceneLibrary::tr("%1 has the interaction mode %2; it must be 0 or 1.")
                                 .arg(subject)
                                 .arg(route.interactionMode));
    // The sizes must be tested on their own: std::all_of is true for an empty list, so the finite
    // test below would let an empty path through.
    if (route.waypoints.size() < 2 || route.path.size() < 2)
        return fail(error, RoadSceneLibrary::tr("%1 needs two waypoints and two path points; it has %2 and %3.")
                                 .arg(subject)
                                 .arg(route.waypoints.size())
                                 .arg(route.path.size()));
    for (int i = 0; i < route.waypoints.size(); ++i) {
        if (!checkWaypoint(route, i, error))
            return false;
    }
    const bool pathFinite = std::all_of(route.path.cbegin(), route.path.cend(), RoadGeometry::isFinite);
    return pathFinite || fail(error, RoadSceneLibrary::tr("%1 has a path point that is not finite.").arg(subject));
}

// Pedestrian area routes: at least one walker over at least a second, from
// a composition, along a finite way of two points through two waypoints.
bool checkPedestrianRoute(const RoadScenePedestrianRoute &route, QString *error)
{
    // True for an empty list as well, which is why the sizes are compared before it is called.
    const auto finite = [](const QVector<QPointF> &points) {
        return std::all_of(points.cbegin(), points.cend(), RoadGeometry::isFinite);
    };
    // The composition is only tested for an id above 0; whether a composition with that id exists
    // is not looked up here.
    if (route.durationSec < 1 || route.pedestrianCount < 1 || route.compositionId < 1)
        return fail(error, RoadSceneLibrary::tr("Pedestrian area route %1 needs a duration and a count of at least "
                                                  "1 and a pedestrian composition.")
                                 .arg(route.id));
    if (route.waypoints.size() < 2 || route.path.size() < 2 || !finite(route.waypoints) || !finite(route.path))
        return fail(error, RoadSceneLibrary::tr("Pedestrian area route %1 needs two finite waypoints and two finite "
                                                  "path points.")
                                 .arg(route.id));
    return true;
}

// A trigger sits on a background route and has a finite target; an ego
// route it names that is gone leaves it without one (it does not run).
bool checkElements(const RoadFragmentScene &scene, QString *error)
{
    // Covers what depends on the trigger, the obstacles and the lamps; the routes' own values are
    // left to checkRoute, which checkFragmentScene runs first.
    for (const RoadSceneRoute &route : scene.routes) {
        const RoadSceneTrigger &trigger = route.trigger;
        // Comes before the test for a trigger, so the distance must be usable on ego routes and on
        // routes without a trigger too.
        if (!isUsableAmount(trigger.stopChoiceDistance))
            return fail(error, RoadSceneLibrary::tr("Route %1 chooses the vehicle to stop within %2 m; the distance "
                                                      "must be finite and not below 0.")
                                     .arg(route.id)
                                     .arg(trigger.stopChoiceDistance));
        // Type 0 means the route has no trigger, and the trigger's remaining fields are then not
        // looked at.
        if (trigger.scriptType == 0)
            continue;
        if (route.kind == RoadParticipantKind::Ego)
            return fail(error, RoadSceneLibrary::tr("Route %1 is an ego route, and only background routes have a "
                                                      "trigger.")
                                     .arg(route.id));
        if (trigger.scriptType < 0)
            return fail(error, RoadSceneLibrary::tr("The trigger of route %1 is of the type %2, below 0.")
                                     .arg(route.id)
                                     .arg(trigger.scriptType));
        // Only infinity and NaN are refused; the sign of the target is free.
        if (!std::isfinite(trigger.targetTtcSec))
            return fail(error, RoadSceneLibrary::tr("The trigger of route %1 aims at a TTC that is no finite number.")
                                     .arg(route.id));
        // 0 passes, as does an id that belongs to no route.
        if (trigger.executiveRoutingId < 0)
            return fail(error, RoadSceneLibrary::tr("The trigger of route %1 waits for the ego route %2, an id below 0.")
                                     .arg(route.id)
                                     .arg(trigger.executiveRoutingId));
    }
    for (const RoadSceneObstacle &obstacle : scene.obstacles) {
        const bool finite = std::all_of(obstacle.polygon.cbegin(), obstacle.polygon.cend(), RoadGeometry::isFinite);
        // The times are tested singly before they are compared, because a comparison with NaN is
        // false and the last test alone would not refuse it. A span from 5 to 5 passes, one from 5
        // to 4 does not.
        if (obstacle.polygon.size() < 3 || !finite || !isUsableAmount(obstacle.startTimeSec)
            || !isUsableAmount(obstacle.endTimeSec) || obstacle.endTimeSec < obstacle.startTimeSec)
            return fail(error, RoadSceneLibrary::tr("Obstacle %1 needs a finite polygon of three corners and a time "
                                                      "span that does not end before it starts.")
                                     .arg(obstacle.id));
        // The elevation may be below 0, the height may not.
        if (!std::isfinite(obstacle.elevationMeters) || !isUsableAmount(obstacle.heightMeters))
            return fail(error, RoadSceneLibrary::tr("Obstacle %1 needs a finite elevation and a finite height of at "
                                                      "least 0.")
                                     .arg(obstacle.id));
    }
    for (const RoadSceneLamp &lamp : scene.lamps) {
        // With negative ids ruled out first, the equality holds when both ids are set or neither
        // is. Lane 5 with connector 0 passes; 5 with 9, and 0 with 0, are refused.
        if (!RoadGeometry::isFinite(lamp.position) || lamp.phaseId < 0 || lamp.laneId < 0 || lamp.laneConnectorId < 0
            || (lamp.laneId > 0) == (lamp.laneConnectorId > 0))
            return fail(error, RoadSceneLibrary::tr("Signal lamp %1 needs a finite place on one lane or lane "
                                                      "connector.")
                                     .arg(lamp.id));
    }
    return true;
}

} // namespace

// Any value other than Continuous gives "fragment", so a type added to the enum needs its own word
// here and in typeFromName.
QString RoadSceneLibrary::typeName(RoadSceneType type)
{
    return type == RoadSceneType::Continuous ? QStringLiteral("continuous") : QStringLiteral("fragment");
}

// The word must match exactly, case included. `type` is written only on a match and must not be
// null; for an unknown word the caller's value stays.
bool RoadSceneLibrary::typeFromName(const QString &name, RoadSceneType *type)
{
    if (name == QLatin1String("fragment"))
        *type = RoadSceneType::Fragment;
    else if (name == QLatin1String("continuous"))
        *type = RoadSceneType::Continuous;
    else
        return false;
    return true;
}

// Takes the folder by value so that the copy can receive its id; the caller reads the id from the
// returned record.
const RoadSceneFolder *RoadSceneLibrary::addFolder(RoadSceneFolder folder, QString *error)
{
    folder.id = chooseId(folder.id, mFolders, tr("scene folder"), error);
    if (!folder.id)
        return nullptr;
    // The folder is not stored yet, so naming itself as parent (id 4, parentId 4) is refused as an
    // unknown folder. A new folder therefore cannot close a loop, and the walk that updateFolder
    // makes is not needed.
    if (folder.parentId && !checkFolder(folder.parentId, folder.sceneType, tr("Scene folder %1").arg(folder.id), error))
        return nullptr;
    // The pointer leads into a std::map node: adding other records does not move it, and it holds
    // until this record is removed. A later update changes the record it points to.
    return &(mFolders[folder.id] = folder);
}

const RoadFragmentScene *RoadSceneLibrary::addFragmentScene(RoadFragmentScene scene, QString *error)
{
    scene.id = chooseId(scene.id, mFragmentScenes, tr("fragment scene"), error);
    if (!scene.id)
        return nullptr;
    if (scene.folderId
        && !checkFolder(scene.folderId, RoadSceneType::Fragment, tr("Fragment scene %1").arg(scene.id), error))
        return nullptr;
    // Fills the missing element ids in the local copy, so the returned record has them and the
    // scene the caller passed does not.
    if (!takeRouteIds(scene, error))
        return nullptr;
    return &(mFragmentScenes[scene.id] = scene);
}

const RoadContinuousScene *RoadSceneLibrary::addContinuousScene(RoadContinuousScene scene, QString *error)
{
    scene.id = chooseId(scene.id, mContinuousScenes, tr("continuous scene"), error);
    if (!scene.id)
        return nullptr;
    if (scene.folderId
        && !checkFolder(scene.folderId, RoadSceneType::Continuous, tr("Continuous scene %1").arg(scene.id), error))
        return nullptr;
    // The fragments must be stored already; a continuous scene cannot be added ahead of them.
    if (!checkFragments(scene, error))
        return nullptr;
    return &(mContinuousScenes[scene.id] = scene);
}

bool RoadSceneLibrary::updateFolder(const RoadSceneFolder &folder, QString *error)
{
    const auto it = mFolders.find(folder.id);
    if (it == mFolders.end())
        return fail(error, tr("There is no scene folder %1.").arg(folder.id));
    // The folders and scenes inside were accepted because they match this type, so changing it
    // would leave them in a folder of the wrong one.
    if (folder.sceneType != it->second.sceneType)
        return fail(error, tr("Scene folder %1 cannot change its scene type.").arg(folder.id));
    const QString what = tr("Scene folder %1").arg(folder.id);
    if (folder.parentId && !checkFolder(folder.parentId, folder.sceneType, what, error))
        return false;
    // The new parent's chain must not pass through the folder itself.
    for (qint64 ancestor = folder.parentId; ancestor; ancestor = mFolders.at(ancestor).parentId) {
        // With folder 1 holding 2 and 2 holding 3, moving 1 under 3 walks 3, 2, 1 and is refused
        // at 1; a folder named as its own parent is caught at the first step. The walk ends
        // because the stored folders have no loop, and at() finds each parent because checkFolder
        // has tested the new one and removeFolder keeps those in use.
        if (ancestor == folder.id)
            return fail(error, tr("%1 cannot lie inside itself.").arg(what));
    }
    it->second = folder;
    return true;
}

bool RoadSceneLibrary::updateFragmentScene(const RoadFragmentScene &scene, QString *error)
{
    const auto it = mFragmentScenes.find(scene.id);
    if (it == mFragmentScenes.end())
        return fail(error, tr("There is no fragment scene %1.").arg(scene.id));
    if (scene.folderId
        && !checkFolder(scene.folderId, RoadSceneType::Fragment, tr("Fragment scene %1").arg(scene.id), error))
        return false;
    // The argument is const, so new element ids go into this copy. A caller that added elements
    // with id 0 must read the stored scene back to learn their ids, or a second update with the
    // old draft gives them new ones.
    RoadFragmentScene updated = scene;
    if (!takeRouteIds(updated, error))
        return false;
    it->second = updated;
    return true;
}

bool RoadSceneLibrary::updateContinuousScene(const RoadContinuousScene &scene, QString *error)
{
    const auto it = mContinuousScenes.find(scene.id);
    if (it == mContinuousScenes.end())
        return fail(error, tr("There is no continuous scene %1.").arg(scene.id));
    if (scene.folderId
        && !checkFolder(scene.folderId, RoadSceneType::Continuous, tr("Continuous scene %1").arg(scene.id), error))
        return false;
    // Must stay ahead of the assignment, as the stored scene would otherwise point at fragments
    // that do not exist.
    if (!checkFragments(scene, error))
        return false;
    it->second = scene;
    return true;
}

bool RoadSceneLibrary::removeFolder(qint64 id, QString *error)
{
    if (!folder(id))
        return fail(error, tr("There is no scene folder %1.").arg(id));
    // One generic lambda serves both scene maps, which have a folderId; folders name their parent
    // in parentId and need a lambda of their own.
    const auto holds = [id](const auto &entry) { return entry.second.folderId == id; };
    const bool hasFolders = std::any_of(mFolders.cbegin(), mFolders.cend(),
                                        [id](const auto &entry) { return entry.second.parentId == id; });
    if (hasFolders || std::any_of(mFragmentScenes.cbegin(), mFragmentScenes.cend(), holds)
        || std::any_of(mContinuousScenes.cbegin(), mContinuousScenes.cend(), holds))
        return fail(error, tr("Scene folder %1 is not empty.").arg(id));
    mFolders.erase(id);
    return true;
}

bool RoadSceneLibrary::removeFragmentScene(qint64 id, QString *error)
{
    if (!fragmentScene(id))
        return fail(error, tr("There is no fragment scene %1.").arg(id));
    // The message names the first continuous scene found in id order. If several run the fragment,
    // each must be changed or removed before the fragment can go.
    for (const auto &entry : mContinuousScenes) {
        if (entry.second.runsFragment(id))
            return fail(error, tr("Fragment scene %1 is run by the continuous scene %2.").arg(id).arg(entry.first));
    }
    mFragmentScenes.erase(id);
    return true;
}

// No search for references is needed: segments are resolved among the fragment scenes only.
bool RoadSceneLibrary::removeContinuousScene(qint64 id, QString *error)
{
    if (!continuousScene(id))
        return fail(error, tr("There is no continuous scene %1.").arg(id));
    mContinuousScenes.erase(id);
    return true;
}

// A scene without segments passes, and the same fragment may appear in several segments.
bool RoadSceneLibrary::checkFragments(const RoadContinuousScene &scene, QString *error) const
{
    for (const RoadContinuousSegment &segment : scene.segments) {
        const qint64 fragmentId = segment.fragmentSceneId;
        if (!fragmentScene(fragmentId))
            return fail(
                error,
                tr("Continuous scene %1 refers to the unknown fragment scene %2.").arg(scene.id).arg(fragmentId));
    }
    return true;
}

namespace {

// The ids of a scene's routes, pedestrian area routes, obstacles and lamps:
// one id space.
template<typename Visit>
void forEachElementId(const RoadFragmentScene &scene, Visit visit)
{
    // Callers that look for the first fault or hand out numbers rely on this order of the lists.
    for (const RoadSceneRoute &route : scene.routes)
        visit(route.id);
    for (const RoadScenePedestrianRoute &route : scene.pedestrianRoutes)
        visit(route.id);
    for (const RoadSceneObstacle &obstacle : scene.obstacles)
        visit(obstacle.id);
    for (const RoadSceneLamp &lamp : scene.lamps)
        visit(lamp.id);
}

// The overload for a scene that is not const: it hands out each id by reference so that it can be
// changed. Lists that share their data are copied when walked this way, so code that only reads
// must pass a const scene.
template<typename Assign>
void forEachElementId(RoadFragmentScene &scene, Assign assign)
{
    for (RoadSceneRoute &route : scene.routes)
        assign(route.id);
    for (RoadScenePedestrianRoute &route : scene.pedestrianRoutes)
        assign(route.id);
    for (RoadSceneObstacle &obstacle : scene.obstacles)
        assign(obstacle.id);
    for (RoadSceneLamp &lamp : scene.lamps)
        assign(lamp.id);
}

} // namespace

// Refuses clashing ids before it changes anything, but when the numbers run out part-way the
// elements before that point already have theirs. Both callers pass a copy and drop it on failure.
bool RoadSceneLibrary::takeRouteIds(RoadFragmentScene &scene, QString *error) const
{
    // Sorted lists, not a set: a scene of many imported routes would make a
    // node for each of its ids at every change.
    std::vector<qint64> taken;
    // The stored form of this scene is left out, so an update may keep its own ids. A new scene's
    // id is not in the map yet, so nothing is left out for it.
    for (const auto &entry : mFragmentScenes) {
        if (entry.first != scene.id)
            forEachElementId(entry.second, [&taken](qint64 id) { taken.push_back(id); });
    }
    std::sort(taken.begin(), taken.end());
    // The scene's own ids with their places: the first in the scene's order
    // that is below 0, taken by another scene or by an element before it is
    // the one refused.
    std::vector<std::pair<qint64, int>> own;
    // The cast picks the reading overload, which leaves shared lists shared.
    forEachElementId(static_cast<const RoadFragmentScene &>(scene),
                     [&own](qint64 id) { own.emplace_back(id, int(own.size())); });
    // Pairs sort by id, then by place, so equal ids end up side by side with the earlier element
    // first. Ids 7, 0, 5, 7 become (0,1), (5,2), (7,0), (7,3), and the comparison with the
    // neighbour marks place 3 as the duplicate.
    std::sort(own.begin(), own.end());
    int refused = -1;
    qint64 refusedId = 0;
    bool unset = false;
    for (size_t i = 0; i < own.size(); ++i) {
        const auto [id, place] = own[i];
        unset = unset || id == 0;
        // 0 is neither bad nor a duplicate, however often it occurs: it asks for a new id.
        const bool bad = id < 0
                         || (id > 0
                             && ((i > 0 && own[i - 1].first == id)
                                 || std::binary_search(taken.cbegin(), taken.cend(), id)));
        // The loop runs in id order, so the lowest place must be kept. With a taken 9 at place 0
        // and -2 at place 1, -2 is met first, then 9 replaces it and is the one reported.
        if (bad && (refused < 0 || place < refused)) {
            refused = place;
            refusedId = id;
        }
    }
    QString refusal;
    if (refused >= 0)
        refusal = refusedId < 0 ? tr("The route id %1 is not above 0.").arg(refusedId)
                                : tr("The route id %1 is already in use.").arg(refusedId);
    if (!refusal.isEmpty())
        return fail(error, refusal);
    // Assigning walks the lists for writing, which copies lists shared with
    // the draft: only done when an element has no id yet.
    if (!unset)
        return true;
    // Both lists are sorted, so the last entries are the highest. The scene's own ids must count
    // too: with 3 and 8 taken and own ids 0, 12, 0, the new ids are 13 and 14, whereas counting on
    // from 8 would in time reach 12.
    const qint64 highest = std::max(taken.empty() ? 0 : taken.back(), own.empty() ? 0 : own.back().first);
    qint64 next = highest == std::numeric_limits<qint64>::max() ? 0 : highest + 1;
    forEachElementId(scene, [&](qint64 &id) {
        // The walk cannot be broken off from in here, so once the numbers have run out the
        // remaining elements are passed over.
        if (id != 0 || !refusal.isEmpty())
            return;
        if (next <= 0) {
            refusal = tr("No route id is left.");
            return;
        }
        id = next;
        // The largest id may still be given out; `next` then turns to 0, and only a further
        // element without an id is refused.
        next = next == std::numeric_limits<qint64>::max() ? 0 : next + 1;
    });
    return refusal.isEmpty() || fail(error, refusal);
}

// Reserves nothing: two calls without a change between them give the same id. Without any elements
// the result is 1.
qint64 RoadSceneLibrary::nextRouteId() const
{
    qint64 highest = 0;
    for (const auto &entry : mFragmentScenes)
        forEachElementId(entry.second, [&highest](qint64 id) { highest = std::max(highest, id); });
    return highest == std::numeric_limits<qint64>::max() ? 0 : highest + 1;
}

// `what` opens both messages and names the record that refers to the folder. Callers leave the
// check out for id 0, the root, which has no record and would be refused as unknown.
bool RoadSceneLibrary::checkFolder(qint64 folderId, RoadSceneType type, const QString &what, QString *error) const
{
    const RoadSceneFolder *folder = this->folder(folderId);
    if (!folder) {
        refuse(error, tr("%1 refers to the unknown scene folder %2.").arg(what).arg(folderId));
        return false;
    }
    if (folder->sceneType != type) {
        refuse(error, tr("%1 lies in the scene folder %2, which holds %3 scenes.")
                        .arg(what)
                        .arg(folderId)
                        .arg(typeName(folder->sceneType)));
        return false;
    }
    return true;
}

QVector<RoadSceneFolder> RoadSceneLibrary::folders() const
{
    return values(mFolders);
}

QVector<RoadFragmentScene> RoadSceneLibrary::fragmentScenes() const
{
    return values(mFragmentScenes);
}

QVector<RoadContinuousScene> RoadSceneLibrary::continuousScenes() const
{
    return values(mContinuousScenes);
}

const RoadSceneFolder *RoadSceneLibrary::folder(qint64 id) const
{
    return find(mFolders, id);
}

const RoadFragmentScene *RoadSceneLibrary::fragmentScene(qint64 id) const
{
    return find(mFragmentScenes, id);
}

const RoadContinuousScene *RoadSceneLibrary::continuousScene(qint64 id) const
{
    return find(mContinuousScenes, id);
}

bool RoadSceneLibrary::isEmpty() const
{
    return mFolders.empty() && mFragmentScenes.empty() && mContinuousScenes.empty();
}

// Sees one scene by itself, so id clashes with other scenes and the scene's folder are not judged
// here; the add and update functions do that.
bool RoadSceneLibrary::checkFragmentScene(const RoadFragmentScene &scene, QString *error)
{
    for (const RoadSceneRoute &route : scene.routes) {
        if (!checkRoute(route, error))
            return false;
    }
    for (const RoadScenePedestrianRoute &route : scene.pedestrianRoutes) {
        if (!checkPedestrianRoute(route, error))
            return false;
    }
    return checkElements(scene, error);
}

// Fragment scenes come first, each in id order, so a fault in one is reported ahead of any fault
// in a continuous scene.
bool RoadSceneLibrary::check(QString *error) const
{
    for (const auto &entry : mFragmentScenes) {
        if (!checkFragmentScene(entry.second, error))
            return false;
    }
    for (const auto &entry : mContinuousScenes) {
        const RoadContinuousScene &scene = entry.second;
        // The loop count is ignored for a scene that loops without end, even when it is 0 or
        // negative.
        if (!scene.infiniteLoop && scene.loopCount < 1) {
            refuse(
                error,
                tr("Continuous scene %1 runs %2 times; it must run at least once.").arg(scene.id).arg(scene.loopCount));
            return false;
        }
        for (const RoadContinuousSegment &segment : scene.segments) {
            // Only the sign is tested: 0 passes for both, and neither the revision nor the route
            // is compared with the fragment scene.
            if (segment.fragmentRevision < 0 || segment.executiveRoutingId < 0) {
                refuse(error, tr("A segment of continuous scene %1 has a negative revision or route.").arg(scene.id));
                return false;
            }
        }
    }
    return true;
}

// The lists come in id order, so the order in which records were added does not matter, but the
// ids themselves do: the same folder under another id makes the libraries differ.
bool operator==(const RoadSceneLibrary &a, const RoadSceneLibrary &b)
{
    return a.folders() == b.folders() && a.fragmentScenes() == b.fragmentScenes()
           && a.continuousScenes() == b.continuousScenes();
}

bool operator!=(const RoadSceneLibrary &a, const RoadSceneLibrary &b)
{
    return !(a == b);
}

// These copy member by member, so a member added to the class is copied without a change here.
RoadFragmentScene::RoadFragmentScene(const RoadFragmentScene &other) = default;
RoadFragmentScene &RoadFragmentScene::operator=(const RoadFragmentScene &other) = default;
RoadFragmentScene::~RoadFragmentScene() = default;

} // namespace TROVA_NET
