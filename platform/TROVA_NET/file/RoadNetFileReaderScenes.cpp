/*
 * Reads the scene library, the run settings and the external egos of a road network from SQL
 * tables. Scenes are built from the inside out: waypoints, points and triggers go into routes,
 * corners go into obstacles, and routes, obstacles and lamps go into fragment scenes. At each of
 * these steps the inner parts wait in a hash under their owner's id and the owner takes them out.
 * Parts left in a hash, and detail rows that a join would pass over, are refused as rows without
 * an owner. Each value read as 64 bits for an int member is checked for range before it is stored.
 */
#include "RoadNetFileReader.h"

#include "RoadNet.h"
#include "SqlRowReader.h"

#include <QHash>

#include <algorithm>
#include <iterator>
#include <limits>

namespace TROVA_NET {
// The order of the calls matters. Scenes name folders, so the folders come first. Routes and
// elements are collected in the two local hashes before readFragmentScenes empties them into
// complete scenes, and the continuous scenes come last because their segments name fragment
// scenes.
bool RoadNetFileReader::readSceneLibrary(QSqlDatabase database, RoadNet &net, QString *error) const
{
    RoadSceneLibrary &library = net.sceneLibrary();
    SceneRoutes routes;
    SceneElements elements;
    return readSceneFolders(database, library, error) && readSceneRoutes(database, routes, error)
           && readSceneElements(database, elements, error)
           && readFragmentScenes(database, library, routes, elements, error)
           && readContinuousScenes(database, library, error);
}

// readSceneRoutes joins the details onto the waypoints, so a detail row without a waypoint does
// not appear there. This query looks from the other side: the LEFT JOIN leaves w.route_id NULL for
// such a row, and the first one found is refused.
bool RoadNetFileReader::waypointDetailsOwned(QSqlDatabase database, QString *error) const
{
    return forEachRow(
        database, QStringLiteral("scene_route_waypoint_detail"),
        QStringLiteral("SELECT d.route_id, d.seq FROM scene_route_waypoint_detail d LEFT JOIN scene_route_waypoint w"
                       " ON w.route_id = d.route_id AND w.seq = d.seq WHERE w.route_id IS NULL LIMIT 1"),
        [](SqlRowReader &row, QString *reason) {
            return fail(reason, tr("the scene_route_waypoint_detail table names the unknown waypoint %1 of route %2.")
                                    .arg(row.wholeNumber("seq"))
                                    .arg(row.wholeNumber("route_id")));
        },
        error);
}

// Collects waypoints, path points and triggers by route id, then reads the routes and lets each
// take its own parts. The finished routes are grouped by scene id in routes, where
// readFragmentScenes picks them up; the library is not touched here.
bool RoadNetFileReader::readSceneRoutes(QSqlDatabase database, SceneRoutes &routes, QString *error) const
{
    // A waypoint without a detail row keeps the values of a new one.
    QHash<qint64, QVector<RoadSceneWaypoint>> waypoints;
    // One row carries a waypoint and its optional detail. Both tables have route_id and seq, so
    // those columns need the prefixes w and d, and has_detail tells whether the join found a
    // detail row.
    const bool waypointsRead = readInner<RoadSceneWaypoint>(
        database, QStringLiteral("scene_route_waypoint"),
        QStringLiteral("SELECT w.route_id, x, y, desired_speed_kmh, stop_time_sec, has_incoming_control,"
                       " incoming_control_x, incoming_control_y, has_outgoing_control, outgoing_control_x,"
                       " outgoing_control_y, smooth_control, d.route_id IS NOT NULL AS has_detail, desired_time_sec,"
                       " lane_change_mode, remove_vehicle, departure_point_id FROM scene_route_waypoint w"
                       " LEFT JOIN scene_route_waypoint_detail d ON d.route_id = w.route_id AND d.seq = w.seq"
                       " ORDER BY w.route_id, w.seq"),
        "route_id",
        [](SqlRowReader &row) {
            RoadSceneWaypoint point;
            point.position = QPointF(row.number("x"), row.number("y"));
            point.desiredSpeedKmh = row.number("desired_speed_kmh");
            point.stopTimeSec = row.number("stop_time_sec");
            point.hasIncomingControl = row.wholeNumber("has_incoming_control") != 0;
            point.incomingControl = QPointF(row.number("incoming_control_x"), row.number("incoming_control_y"));
            point.hasOutgoingControl = row.wholeNumber("has_outgoing_control") != 0;
            point.outgoingControl = QPointF(row.number("outgoing_control_x"), row.number("outgoing_control_y"));
            point.smoothControl = row.wholeNumber("smooth_control") != 0;
            // Without a detail row the joined columns are NULL. Reading them regardless would
            // overwrite the defaults that RoadSceneWaypoint starts with.
            if (row.wholeNumber("has_detail") != 0) {
                point.desiredTimeSec = row.number("desired_time_sec");
                point.laneChangeMode = row.integer("lane_change_mode");
                point.removeVehicle = row.wholeNumber("remove_vehicle") != 0;
                point.departurePointId = row.wholeNumber("departure_point_id");
            }
            return point;
        },
        &waypoints, error);
    QHash<qint64, QVector<QPointF>> paths;
    const bool pathsRead =
        waypointsRead
        && readInner<QPointF>(
            database, QStringLiteral("scene_route_point"),
            QStringLiteral("SELECT route_id, x, y FROM scene_route_point ORDER BY route_id, seq"), "route_id",
            [](SqlRowReader &row) { return QPointF(row.number("x"), row.number("y")); }, &paths, error);
    // Triggers use the same hash of lists as the other parts, although a route takes over just one
    // of them below.
    QHash<qint64, QVector<RoadSceneTrigger>> triggers;
    if (!pathsRead || !readSceneTriggers(database, &triggers, error))
        return false;

    // The position in this list is cast to RoadParticipantKind, so it must follow the values of
    // that enum: "motor" is position 1 and becomes the kind with the value 1. The same holds for
    // levels and RoadRouteLevel. Inserting a text in the middle would change the meaning of the
    // ones after it.
    const QStringList kinds{QStringLiteral("ego"), QStringLiteral("motor"), QStringLiteral("nonmotor"),
                            QStringLiteral("pedestrian")};
    const QStringList levels{QStringLiteral("link"), QStringLiteral("lane"), QStringLiteral("trajectory")};
    // A route without a behaviour or detail row keeps the switches and
    // modes of a new route.
    const bool routesRead = forEachRow(
        database, QStringLiteral("scene_route"),
        QStringLiteral("SELECT r.id, scene_id, name, participant_kind, route_level, vehicle_type_id, dispatch_time_sec,"
                       " interaction_mode, b.route_id IS NOT NULL AS has_behaviour, force_pass, obey_road_speed_limits,"
                       " ego_assertive, d.route_id IS NOT NULL AS has_detail, desired_mode, lane_change_mode,"
                       " stop_choice_distance FROM scene_route r LEFT JOIN scene_route_behaviour b ON b.route_id = r.id"
                       " LEFT JOIN scene_route_detail d ON d.route_id = r.id ORDER BY scene_id, seq"),
        [&](SqlRowReader &row, QString *reason) {
            RoadSceneRoute route;
            route.id = row.id("id");
            const qint64 sceneId = row.id("scene_id");
            route.name = row.text("name");
            route.kind = RoadParticipantKind(row.oneOf("participant_kind", kinds));
            route.level = RoadRouteLevel(row.oneOf("route_level", levels));
            route.vehicleTypeId = row.wholeNumber("vehicle_type_id");
            route.dispatchTimeSec = row.number("dispatch_time_sec");
            // Read as 64 bits and narrowed after the row.ok() test, so that a number too large for
            // an int is refused with the route's id and the value found.
            const qint64 mode = row.wholeNumber("interaction_mode");
            if (row.wholeNumber("has_behaviour") != 0) {
                route.forcePass = row.wholeNumber("force_pass") != 0;
                route.obeyRoadSpeedLimits = row.wholeNumber("obey_road_speed_limits") != 0;
                route.egoAssertiveToBackground = row.wholeNumber("ego_assertive") != 0;
            }
            // Kept in a variable because the detail row is needed twice: here for the modes and
            // again below for the trigger's distance.
            const bool detailed = row.wholeNumber("has_detail") != 0;
            if (detailed) {
                route.desiredMode = row.integer("desired_mode");
                route.laneChangeMode = row.integer("lane_change_mode");
            }
            if (!row.ok())
                return false;
            // Without the range check a cast to int would turn 4294967296 into 0, which would pass
            // for an ordinary mode.
            if (!toInt(mode, &route.interactionMode))
                return fail(
                    reason,
                    tr("Route %1 has the interaction mode %2, beyond the range of modes.").arg(route.id).arg(mode));
            route.waypoints = waypoints.take(route.id);
            route.path = paths.take(route.id);
            const QVector<RoadSceneTrigger> trigger = triggers.take(route.id);
            // A route without a trigger row keeps the trigger that a new route has.
            if (!trigger.isEmpty())
                route.trigger = trigger.first();
            // Must follow the assignment of the trigger above, which replaces the whole object and
            // would wipe out a distance set before it. The distance is stored with the route's
            // detail, so it applies to a route without a trigger row as well.
            if (detailed)
                route.trigger.stopChoiceDistance = row.number("stop_choice_distance");
            // The query sorts by scene and seq, so appending keeps the routes of a scene in their
            // stored sequence. The first route of a scene creates its list.
            routes[sceneId].append(route);
            return true;
        },
        error);
    // Two kinds of stray rows are looked for. Behaviour and detail rows were joined onto the
    // routes, so one without a route never came up and needs a query of its own. Waypoints, points
    // and triggers were read in full, so the strays among them are what is still in the hashes.
    return routesRead
           && noneUnowned(database, QStringLiteral("scene_route_behaviour"), QStringLiteral("route_id"),
                          QStringLiteral("scene_route"), tr("route"), error)
           && noneUnowned(database, QStringLiteral("scene_route_detail"), QStringLiteral("route_id"),
                          QStringLiteral("scene_route"), tr("route"), error)
           && noneLeft(waypoints, QStringLiteral("scene_route_waypoint"), tr("waypoints"), tr("route"), error)
           && noneLeft(paths, QStringLiteral("scene_route_point"), tr("points"), tr("route"), error)
           && noneLeft(triggers, QStringLiteral("scene_trigger"), tr("a trigger"), tr("route"), error);
}

// Fills the caller's hash with the triggers under their route ids. The callback given to readInner
// returns the value it read and has no way to refuse a row, so a script type that does not fit is
// noted in a flag and reported after the read.
bool RoadNetFileReader::readSceneTriggers(QSqlDatabase database, QHash<qint64, QVector<RoadSceneTrigger>> *triggers,
                                          QString *error) const
{
    bool fits = true;
    const bool read = readInner<RoadSceneTrigger>(
        database, QStringLiteral("scene_trigger"),
        QStringLiteral("SELECT route_id, script_type, name, executive_routing_id, target_ttc_sec,"
                       " protect_third_parties FROM scene_trigger ORDER BY route_id"),
        "route_id",
        [&fits](SqlRowReader &row) {
            RoadSceneTrigger trigger;
            // toInt stands on the left so that it runs for each row, even after an earlier misfit.
            // The && fits then keeps the flag false: with the results true, false, true it ends as
            // false.
            fits = toInt(row.wholeNumber("script_type"), &trigger.scriptType) && fits;
            trigger.name = row.text("name");
            trigger.executiveRoutingId = row.wholeNumber("executive_routing_id");
            trigger.targetTtcSec = row.number("target_ttc_sec");
            trigger.protectThirdParties = row.wholeNumber("protect_third_parties") != 0;
            return trigger;
        },
        triggers, error);
    // If the read itself failed, error already has its message and the flag is not consulted.
    return read && (fits || fail(error, damaged(tr("the scene_trigger table has a script type beyond its range."))));
}

// Gathers obstacles and signal lamps under their scene ids in elements, for readFragmentScenes to
// collect. An obstacle needs its corners, so these are read first; a lamp has no inner rows and
// goes straight into the hash.
bool RoadNetFileReader::readSceneElements(QSqlDatabase database, SceneElements &elements, QString *error) const
{
    QHash<qint64, QVector<QPointF>> corners;
    const bool cornersRead = readInner<QPointF>(
        database, QStringLiteral("scene_obstacle_point"),
        QStringLiteral("SELECT obstacle_id, x, y FROM scene_obstacle_point ORDER BY obstacle_id, seq"), "obstacle_id",
        [](SqlRowReader &row) { return QPointF(row.number("x"), row.number("y")); }, &corners, error);
    const bool obstaclesRead =
        cornersRead
        && forEachRow(
            database, QStringLiteral("scene_obstacle"),
            QStringLiteral("SELECT id, scene_id, name, start_time_sec, end_time_sec,"
                           " d.obstacle_id IS NOT NULL AS has_detail, obstacle_type, is_static, elevation_m, height_m"
                           " FROM scene_obstacle o LEFT JOIN scene_obstacle_detail d ON d.obstacle_id = o.id"
                           " ORDER BY scene_id, seq"),
            [&](SqlRowReader &row, QString *) {
                RoadSceneObstacle obstacle;
                obstacle.id = row.id("id");
                const qint64 sceneId = row.id("scene_id");
                obstacle.name = row.text("name");
                obstacle.startTimeSec = row.number("start_time_sec");
                obstacle.endTimeSec = row.number("end_time_sec");
                // Obstacles without a detail row have NULL in these four columns and keep the
                // values of a new obstacle.
                if (row.wholeNumber("has_detail") != 0) {
                    obstacle.obstacleType = row.integer("obstacle_type");
                    obstacle.isStatic = row.wholeNumber("is_static") != 0;
                    obstacle.elevationMeters = row.number("elevation_m");
                    obstacle.heightMeters = row.number("height_m");
                }
                // Taken even if the row turns out to be bad; the load then ends with this row, so
                // the leftover check is not reached.
                obstacle.polygon = corners.take(obstacle.id);
                if (row.ok())
                    elements.obstacles[sceneId].append(obstacle);
                return row.ok();
            },
            error)
        && noneLeft(corners, QStringLiteral("scene_obstacle_point"), tr("corners"), tr("obstacle"), error)
        && noneUnowned(database, QStringLiteral("scene_obstacle_detail"), QStringLiteral("obstacle_id"),
                       QStringLiteral("scene_obstacle"), tr("obstacle"), error);
    // Runs once the obstacles and both of their stray checks have passed. Sorting by seq within a
    // scene fixes the order of its lamps.
    return obstaclesRead
           && readInner<RoadSceneLamp>(
               database, QStringLiteral("scene_signal_lamp"),
               QStringLiteral("SELECT id, scene_id, name, phase_id, x, y, lane_id, lane_connector_id"
                              " FROM scene_signal_lamp ORDER BY scene_id, seq"),
               "scene_id",
               [](SqlRowReader &row) {
                   RoadSceneLamp lamp;
                   lamp.id = row.id("id");
                   lamp.name = row.text("name");
                   lamp.phaseId = row.wholeNumber("phase_id");
                   lamp.position = QPointF(row.number("x"), row.number("y"));
                   lamp.laneId = row.wholeNumber("lane_id");
                   lamp.laneConnectorId = row.wholeNumber("lane_connector_id");
                   return lamp;
               },
               &elements.lamps, error);
}

// The rows come in the order of their ids, in which a folder may precede its parent. They are
// therefore collected first and added to the library in a second pass that walks the tree.
bool RoadNetFileReader::readSceneFolders(QSqlDatabase database, RoadSceneLibrary &library, QString *error) const
{
    QVector<RoadSceneFolder> folders;
    const bool read = forEachRow(
        database, QStringLiteral("scene_folder"),
        QStringLiteral("SELECT id, scene_type, name, parent_id, order_index FROM scene_folder ORDER BY id"),
        [&](SqlRowReader &row, QString *reason) {
            RoadSceneFolder folder;
            folder.id = row.id("id");
            const QString type = row.text("scene_type");
            folder.name = row.text("name");
            folder.parentId = row.optionalId("parent_id");
            const qint64 order = row.wholeNumber("order_index");
            if (!row.ok())
                return false;
            if (!RoadSceneLibrary::typeFromName(type, &folder.sceneType))
                return fail(reason,
                            tr("Scene folder %1 holds scenes of the unknown type \"%2\".").arg(folder.id).arg(type));
            // order_index is 64 bits wide in the row and an int in the folder, so a value beyond
            // an int is refused here and not cut off.
            if (!toInt(order, &folder.orderIndex))
                return fail(reason, tr("Scene folder %1 has the position %2, beyond the range of positions.")
                                        .arg(folder.id)
                                        .arg(order));
            folders.append(folder);
            return true;
        },
        error);
    if (!read)
        return false;

    // Parents go in before their folders, from the root down.
    QHash<qint64, QVector<int>> childrenOf;
    // Maps a parent id to the positions of its folders in the list. Within one parent the folders
    // keep the order of their ids.
    for (int i = 0; i < folders.size(); ++i)
        childrenOf[folders[i].parentId].append(i);
    // Starts from parent id 0, which stands for the top level. With folder 2 at the top and folder
    // 1 inside it, the walk takes 0 and adds folder 2, then takes 2 and adds folder 1, although
    // folder 1 came first in the table.
    QVector<qint64> pending{0};
    QString reason;
    // pending grows while it is being walked. Going by index stays valid when the list moves in
    // memory, which iterators would not.
    for (int next = 0; next < pending.size(); ++next) {
        // take hands over the children of a parent once and removes them, so the walk ends even if
        // an id is queued twice.
        for (int index : childrenOf.take(pending[next])) {
            if (!library.addFolder(folders[index], &reason))
                return fail(error, damaged(reason));
            pending.append(folders[index].id);
        }
    }
    // What is left hangs under a folder that is missing, or under a chain
    // of folders that contains itself.
    for (const RoadSceneFolder &folder : qAsConst(folders)) {
        // Folders that the walk reached are in the library by now. The first one that is not ends
        // the load, so what follows runs at most once.
        if (library.folder(folder.id))
            continue;
        // Tells the two cases apart. If the parent is in no row, addFolder is called for the sake
        // of its refusal, whose reason becomes the message.
        const bool parentListed = std::any_of(folders.cbegin(), folders.cend(),
                                              [&folder](const RoadSceneFolder &f) { return f.id == folder.parentId; });
        if (!parentListed && !library.addFolder(folder, &reason))
            return fail(error, damaged(reason));
        return fail(error,
                    damaged(tr("Scene folder %1 lies in a chain of folders that contains itself.").arg(folder.id)));
    }
    return true;
}

// Adds each scene complete: its routes, obstacles and lamps are taken from the collections that
// readSceneRoutes and readSceneElements filled, so both must have run. routes and elements are
// used up by this, and what remains in them afterwards belongs to no scene.
bool RoadNetFileReader::readFragmentScenes(QSqlDatabase database, RoadSceneLibrary &library, SceneRoutes &routes,
                                           SceneElements &elements, QString *error) const
{
    const bool read = forEachRow(
        database, QStringLiteral("fragment_scene"),
        QStringLiteral("SELECT id, name, folder_id, order_index FROM fragment_scene ORDER BY id"),
        [&](SqlRowReader &row, QString *reason) {
            RoadFragmentScene scene;
            scene.id = row.id("id");
            scene.name = row.text("name");
            scene.folderId = row.optionalId("folder_id");
            const qint64 order = row.wholeNumber("order_index");
            if (!row.ok())
                return false;
            if (!toInt(order, &scene.orderIndex))
                return fail(reason, tr("Fragment scene %1 has the position %2, beyond the range of positions.")
                                        .arg(scene.id)
                                        .arg(order));
            // A scene without routes, obstacles or lamps gets empty lists, which is not treated as
            // an error here.
            scene.routes = routes.take(scene.id);
            scene.obstacles = elements.obstacles.take(scene.id);
            scene.lamps = elements.lamps.take(scene.id);
            return library.addFragmentScene(scene, reason) != nullptr;
        },
        error);
    // The three checks run in this order and stop at the first leftover, so a file with stray
    // routes and stray lamps is reported for its routes.
    return read && noneLeft(routes, QStringLiteral("scene_route"), tr("routes"), tr("fragment scene"), error)
           && noneLeft(elements.obstacles, QStringLiteral("scene_obstacle"), tr("obstacles"), tr("fragment scene"),
                       error)
           && noneLeft(elements.lamps, QStringLiteral("scene_signal_lamp"), tr("signal lamps"), tr("fragment scene"),
                       error);
}

// Reads the segments first, then the scenes that take them, and finally looks for detail rows
// without a segment. Fragment scenes must be in the library already, as a segment refers to one by
// its id.
bool RoadNetFileReader::readContinuousScenes(QSqlDatabase database, RoadSceneLibrary &library, QString *error) const
{
    QHash<qint64, QVector<RoadContinuousSegment>> segments;
    // COALESCE puts a 0 where a segment has no detail row, so no has_detail column is needed as it
    // is for waypoints. Sorting by seq gives the order of the segments within their scene.
    const bool segmentsRead = readInner<RoadContinuousSegment>(
            database, QStringLiteral("continuous_scene_segment"),
            QStringLiteral("SELECT s.scene_id, s.fragment_scene_id, COALESCE(d.fragment_revision, 0) AS fragment_revision,"
                           " COALESCE(d.executive_routing_id, 0) AS executive_routing_id FROM continuous_scene_segment s"
                           " LEFT JOIN continuous_segment_detail d ON d.scene_id = s.scene_id AND d.seq = s.seq"
                           " ORDER BY s.scene_id, s.seq"),
            "scene_id",
            [](SqlRowReader &row) {
                return RoadContinuousSegment(row.id("fragment_scene_id"), row.wholeNumber("fragment_revision"),
                                             row.wholeNumber("executive_routing_id"));
            },
            &segments, error);
    if (!segmentsRead)
        return false;

    const bool scenesRead = forEachRow(
        database, QStringLiteral("continuous_scene"),
        QStringLiteral("SELECT id, name, folder_id, order_index, infinite_loop, loop_count FROM continuous_scene"
                       " ORDER BY id"),
        [&](SqlRowReader &row, QString *reason) {
            RoadContinuousScene scene;
            scene.id = row.id("id");
            scene.name = row.text("name");
            scene.folderId = row.optionalId("folder_id");
            const qint64 order = row.wholeNumber("order_index");
            scene.infiniteLoop = row.wholeNumber("infinite_loop") != 0;
            // Held as 64 bits until the checks below. It is read and checked even when
            // infinite_loop is set.
            const qint64 loops = row.wholeNumber("loop_count");
            if (!row.ok())
                return false;
            // Each of the two numbers has its own check, so the message says whether the position
            // or the loop count is out of range.
            if (!toInt(order, &scene.orderIndex))
                return fail(reason, tr("Continuous scene %1 has the position %2, beyond the range of positions.")
                                        .arg(scene.id)
                                        .arg(order));
            if (!toInt(loops, &scene.loopCount))
                return fail(
                    reason,
                    tr("Continuous scene %1 runs %2 times, beyond the range of loop counts.").arg(scene.id).arg(loops));
            scene.segments = segments.take(scene.id);
            return library.addContinuousScene(scene, reason) != nullptr;
        },
        error);
    // Segments left over name an unknown scene. The query after that covers what the join hid: a
    // detail row for which no segment exists. It yields at most one row, and that row is the
    // error.
    return scenesRead
           && noneLeft(segments, QStringLiteral("continuous_scene_segment"), tr("segments"), tr("continuous scene"),
                       error)
           && forEachRow(
               database, QStringLiteral("continuous_segment_detail"),
               QStringLiteral("SELECT d.scene_id FROM continuous_segment_detail d LEFT JOIN continuous_scene_segment s"
                              " ON s.scene_id = d.scene_id AND s.seq = d.seq WHERE s.scene_id IS NULL LIMIT 1"),
               [this](SqlRowReader &, QString *reason) {
                   return fail(reason, tr("the continuous_segment_detail table has a row of no segment."));
               },
               error);
}

// Without a row the run keeps the defaults. A value out of its column's
// range is named with the column, so that whoever mends the file finds it.
bool RoadNetFileReader::readRunSettings(QSqlDatabase database, RoadNet &net, QString *error) const
{
    // Ties a column's name to its lowest and highest value, both included. The limits are 64 bits
    // wide so that random_seed can use the same table as the columns that end up as int.
    struct Column
    {
        const char *name;
        qint64 lowest;
        qint64 highest;
    };
    // The order counts: the settings below take their values by position, so 0 is the duration and
    // 3 the seed. A new column needs an entry here, its name in the SELECT and an assignment
    // below.
    static const Column columns[] = {
        {"duration_sec", 1, std::numeric_limits<int>::max()},
        {"accuracy_hz", 1, RoadRunSettings::MaximumAccuracyHz},
        {"multiplier", 1, RoadRunSettings::MaximumMultiplier},
        {"random_seed", 0, std::numeric_limits<qint64>::max()},
    };
    int rows = 0;
    const bool read = forEachRow(
        database, QStringLiteral("run_settings"),
        QStringLiteral("SELECT duration_sec, accuracy_hz, multiplier, random_seed FROM run_settings"),
        [&](SqlRowReader &row, QString *reason) {
            // Counted because a second row would replace the settings of the first; a count above
            // 1 is refused after the read.
            ++rows;
            // Sized from columns, so the two arrays cannot drift apart when an entry is added.
            qint64 values[std::size(columns)] = {};
            for (size_t i = 0; i < std::size(columns); ++i) {
                values[i] = row.wholeNumber(columns[i].name);
                // Values are judged only while the row is good, so an unreadable column is not
                // reported as out of range. A duration of 0, for example, is refused with "must be
                // 1 to 2147483647".
                if (row.ok() && (values[i] < columns[i].lowest || values[i] > columns[i].highest))
                    return fail(reason, tr("the run_settings table's %1 is %2; it must be %3 to %4.")
                                            .arg(QLatin1String(columns[i].name))
                                            .arg(values[i])
                                            .arg(columns[i].lowest)
                                            .arg(columns[i].highest));
            }
            if (!row.ok())
                return false;
            RoadRunSettings settings;
            // The cast to int loses nothing, as the check above limits the duration to the largest
            // int.
            settings.durationSec = int(values[0]);
            settings.accuracyHz = int(values[1]);
            settings.multiplier = int(values[2]);
            settings.randomSeed = values[3];
            // Called from within the row, so an empty table makes no call and the network keeps
            // the settings it has.
            net.setRunSettings(settings);
            return true;
        },
        error);
    // Comes after the read, when the last row's settings are already in the network; the false
    // returned here is what marks them as unusable.
    if (read && rows > 1)
        return fail(error, damaged(tr("the run_settings table has %1 rows instead of one.").arg(rows)));
    return read;
}

// The vehicles come in the order of their ids; the network's check refuses
// unusable values.
bool RoadNetFileReader::readExternalEgos(QSqlDatabase database, RoadNet &net, QString *error) const
{
    // Collected as a list because the network takes the vehicles in one call and not one by one.
    QList<RoadExternalEgo> egos;
    const bool read = forEachRow(
        database, QStringLiteral("external_ego"),
        QStringLiteral("SELECT id, name, length_m, width_m, height_m, max_speed_kmh, max_acceleration,"
                       " max_deceleration, remote_host, remote_port, control_timeout_ms, reconnect_interval_ms"
                       " FROM external_ego ORDER BY id"),
        [&](SqlRowReader &row, QString *) {
            RoadExternalEgo ego;
            ego.id = row.id("id");
            ego.name = row.text("name");
            ego.lengthMeters = row.number("length_m");
            ego.widthMeters = row.number("width_m");
            ego.heightMeters = row.number("height_m");
            ego.maxSpeedKmh = row.number("max_speed_kmh");
            ego.maxAcceleration = row.number("max_acceleration");
            ego.maxDeceleration = row.number("max_deceleration");
            ego.remoteHost = row.text("remote_host");
            ego.remotePort = row.integer("remote_port");
            ego.controlTimeoutMs = row.integer("control_timeout_ms");
            ego.reconnectIntervalMs = row.integer("reconnect_interval_ms");
            egos.append(ego);
            return row.ok();
        },
        error);
    // An empty table hands over an empty list, so the network then has no external vehicles.
    net.setExternalEgos(egos);
    return read;
}

} // namespace TROVA_NET
