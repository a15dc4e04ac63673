/*
 * Stores the scene library, and also the run settings and the external egos. writeSceneLibrary
 * inserts folders, then fragment scenes, then what the fragments contain, and last the continuous
 * scenes that are built from fragments. The contents are written by writeSceneRoutes, which ends
 * by calling writeSceneElements for obstacles and lamps. Many records are split over a main table
 * and a detail table, joined by the same id or by the same id and seq. The first failed insert
 * returns false through all callers.
 */
#include "RoadNetFileWriter.h"

#include "RoadNet.h"
#include "SqlInsert.h"

namespace TROVA_NET {

bool RoadNetFileWriter::writeSceneLibrary(QSqlDatabase database, QString *reason) const
{
    const RoadSceneLibrary &library = mNet.sceneLibrary();

    SqlInsert folder(database, "INSERT INTO scene_folder (id, scene_type, name, parent_id, order_index)"
                               " VALUES (?, ?, ?, ?, ?)");
    // Folders go in first because both kinds of scene carry a folder id. The parent and folder ids
    // pass through idOrNull, since a folder or scene may sit at the top level.
    for (const RoadSceneFolder &f : library.folders()) {
        if (!folder.run({f.id, RoadSceneLibrary::typeName(f.sceneType), f.name, idOrNull(f.parentId), f.orderIndex},
                        reason))
            return false;
    }

    SqlInsert fragment(database, "INSERT INTO fragment_scene (id, name, folder_id, order_index) VALUES (?, ?, ?, ?)");
    for (const RoadFragmentScene &s : library.fragmentScenes()) {
        if (!fragment.run({s.id, s.name, idOrNull(s.folderId), s.orderIndex}, reason))
            return false;
    }
    // The fragment rows have to exist by now, as routes, obstacles and lamps all carry a scene id.
    // This one call covers all three.
    if (!writeSceneRoutes(database, reason))
        return false;

    SqlInsert continuous(database, "INSERT INTO continuous_scene (id, name, folder_id, order_index, infinite_loop,"
                                   " loop_count) VALUES (?, ?, ?, ?, ?, ?)");
    SqlInsert segment(database,
                      "INSERT INTO continuous_scene_segment (scene_id, seq, fragment_scene_id) VALUES (?, ?, ?)");
    SqlInsert detail(database, "INSERT INTO continuous_segment_detail (scene_id, seq, fragment_revision,"
                               " executive_routing_id) VALUES (?, ?, ?, ?)");
    for (const RoadContinuousScene &s : library.continuousScenes()) {
        if (!continuous.run({s.id, s.name, idOrNull(s.folderId), s.orderIndex, int(s.infiniteLoop), s.loopCount},
                            reason))
            return false;
        // seq allows a fragment to appear more than once: fragments 7, 3, 7 give (scene, 0, 7),
        // (scene, 1, 3) and (scene, 2, 7).
        for (int seq = 0; seq < s.segments.size(); ++seq) {
            const RoadContinuousSegment &part = s.segments[seq];
            // Both rows use the same scene id and seq, which is how a segment finds its detail. If
            // the first insert fails, || skips the second.
            if (!segment.run({s.id, seq, part.fragmentSceneId}, reason)
                || !detail.run({s.id, seq, part.fragmentRevision, part.executiveRoutingId}, reason))
                return false;
        }
    }
    return true;
}

// Writes a route as one main row with a behaviour and a detail row, then its waypoints, its path
// points and, if set, its trigger. The child rows carry the route's id, so the main row comes
// first.
bool RoadNetFileWriter::writeSceneRoutes(QSqlDatabase database, QString *reason) const
{
    SqlInsert route(database, "INSERT INTO scene_route (id, scene_id, seq, name, participant_kind, route_level,"
                              " vehicle_type_id, dispatch_time_sec, interaction_mode)"
                              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SqlInsert waypoint(database, "INSERT INTO scene_route_waypoint (route_id, seq, x, y, desired_speed_kmh,"
                                 " stop_time_sec, has_incoming_control, incoming_control_x, incoming_control_y,"
                                 " has_outgoing_control, outgoing_control_x, outgoing_control_y, smooth_control)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SqlInsert point(database, "INSERT INTO scene_route_point (route_id, seq, x, y) VALUES (?, ?, ?, ?)");
    SqlInsert trigger(database, "INSERT INTO scene_trigger (route_id, script_type, name, executive_routing_id,"
                                " target_ttc_sec, protect_third_parties) VALUES (?, ?, ?, ?, ?, ?)");
    SqlInsert behaviour(database, "INSERT INTO scene_route_behaviour (route_id, force_pass, obey_road_speed_limits,"
                                  " ego_assertive) VALUES (?, ?, ?, ?)");
    SqlInsert detail(database, "INSERT INTO scene_route_detail (route_id, desired_mode, lane_change_mode,"
                               " stop_choice_distance) VALUES (?, ?, ?, ?)");
    SqlInsert waypointDetail(database, "INSERT INTO scene_route_waypoint_detail (route_id, seq, desired_time_sec,"
                                       " lane_change_mode, remove_vehicle, departure_point_id)"
                                       " VALUES (?, ?, ?, ?, ?, ?)");
    for (const RoadFragmentScene &scene : mNet.sceneLibrary().fragmentScenes()) {
        for (int seq = 0; seq < scene.routes.size(); ++seq) {
            const RoadSceneRoute &r = scene.routes[seq];
            // The kind and level are stored as words from RoadSceneRouteWords. The stop choice
            // distance belongs to the trigger but is saved in the detail row, so it is kept even
            // for a route that gets no trigger row.
            if (!route.run({r.id, scene.id, seq, r.name, RoadSceneRouteWords::kindName(r.kind),
                            RoadSceneRouteWords::levelName(r.level), r.vehicleTypeId, r.dispatchTimeSec,
                            r.interactionMode},
                           reason)
                || !behaviour.run({r.id, int(r.forcePass), int(r.obeyRoadSpeedLimits),
                                   int(r.egoAssertiveToBackground)},
                                  reason)
                || !detail.run({r.id, r.desiredMode, r.laneChangeMode, r.trigger.stopChoiceDistance}, reason))
                return false;
            for (int i = 0; i < r.waypoints.size(); ++i) {
                const RoadSceneWaypoint &w = r.waypoints[i];
                // Both control points are written whether or not their flags are set. A reader
                // must check has_incoming_control and has_outgoing_control before using the
                // coordinates. The detail row repeats route id and index i to stay paired with its
                // waypoint.
                if (!waypoint.run({r.id, i, w.position.x(), w.position.y(), w.desiredSpeedKmh, w.stopTimeSec,
                                   int(w.hasIncomingControl), w.incomingControl.x(), w.incomingControl.y(),
                                   int(w.hasOutgoingControl), w.outgoingControl.x(), w.outgoingControl.y(),
                                   int(w.smoothControl)},
                                  reason)
                    || !waypointDetail.run({r.id, i, w.desiredTimeSec, w.laneChangeMode, int(w.removeVehicle),
                                            w.departurePointId},
                                           reason))
                    return false;
            }
            // The path is a separate list from the waypoints with its own numbering, so equal seq
            // values in the two tables do not mean the same place.
            for (int i = 0; i < r.path.size(); ++i) {
                if (!point.run({r.id, i, r.path[i].x(), r.path[i].y()}, reason))
                    return false;
            }
            const RoadSceneTrigger &t = r.trigger;
            // A script type of 0 means the route has no trigger, and the row is left out along
            // with any name or target values still held in the object.
            if (t.scriptType != 0
                && !trigger.run({r.id, t.scriptType, t.name, t.executiveRoutingId, t.targetTtcSec,
                                 int(t.protectThirdParties)},
                                reason))
                return false;
        }
    }
    // Obstacles and lamps are written only after the routes of all scenes, and their result
    // becomes the result of this method.
    return writeSceneElements(database, reason);
}

bool RoadNetFileWriter::writeSceneElements(QSqlDatabase database, QString *reason) const
{
    SqlInsert obstacle(database, "INSERT INTO scene_obstacle (id, scene_id, seq, name, start_time_sec, end_time_sec)"
                                 " VALUES (?, ?, ?, ?, ?, ?)");
    SqlInsert corner(database, "INSERT INTO scene_obstacle_point (obstacle_id, seq, x, y) VALUES (?, ?, ?, ?)");
    SqlInsert detail(database, "INSERT INTO scene_obstacle_detail (obstacle_id, obstacle_type, is_static,"
                               " elevation_m, height_m) VALUES (?, ?, ?, ?, ?)");
    SqlInsert lamp(database, "INSERT INTO scene_signal_lamp (id, scene_id, seq, name, phase_id, x, y, lane_id,"
                             " lane_connector_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const RoadFragmentScene &scene : mNet.sceneLibrary().fragmentScenes()) {
        for (int seq = 0; seq < scene.obstacles.size(); ++seq) {
            const RoadSceneObstacle &o = scene.obstacles[seq];
            // Each obstacle gets a detail row together with its main row, before the corners that
            // refer to it.
            if (!obstacle.run({o.id, scene.id, seq, o.name, o.startTimeSec, o.endTimeSec}, reason)
                || !detail.run({o.id, o.obstacleType, int(o.isStatic), o.elevationMeters, o.heightMeters}, reason))
                return false;
            // Corners are stored in polygon order, with no closing point added: a polygon of four
            // points gives seq 0 to 3.
            for (int i = 0; i < o.polygon.size(); ++i) {
                if (!corner.run({o.id, i, o.polygon[i].x(), o.polygon[i].y()}, reason))
                    return false;
            }
        }
        // Lamps are numbered apart from obstacles, so both lists of a scene start at 0.
        for (int seq = 0; seq < scene.lamps.size(); ++seq) {
            const RoadSceneLamp &l = scene.lamps[seq];
            if (!lamp.run({l.id, scene.id, seq, l.name, l.phaseId, l.position.x(), l.position.y(), l.laneId,
                           l.laneConnectorId},
                          reason))
                return false;
        }
    }
    return true;
}

bool RoadNetFileWriter::writeRunSettings(QSqlDatabase database, QString *reason) const
{
    const RoadRunSettings settings = mNet.runSettings();
    // There is one set of run settings per network, hence the fixed id 1 and only four bound
    // values.
    SqlInsert row(database, "INSERT INTO run_settings (id, duration_sec, accuracy_hz, multiplier, random_seed)"
                            " VALUES (1, ?, ?, ?, ?)");
    return row.run({settings.durationSec, settings.accuracyHz, settings.multiplier, settings.randomSeed}, reason);
}

// An external ego is one flat row that holds its size, its motion limits and its connection
// settings. The columns name the units and nothing is converted here, so the fields must already
// be in metres, km/h and milliseconds where the names say so. A network without external egos
// writes nothing and returns true.
bool RoadNetFileWriter::writeExternalEgos(QSqlDatabase database, QString *reason) const
{
    SqlInsert row(database, "INSERT INTO external_ego (id, name, length_m, width_m, height_m, max_speed_kmh,"
                            " max_acceleration, max_deceleration, remote_host, remote_port, control_timeout_ms,"
                            " reconnect_interval_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const RoadExternalEgo &e : mNet.externalEgos()) {
        if (!row.run({e.id, e.name, e.lengthMeters, e.widthMeters, e.heightMeters, e.maxSpeedKmh, e.maxAcceleration,
                      e.maxDeceleration, e.remoteHost, e.remotePort, e.controlTimeoutMs, e.reconnectIntervalMs},
                     reason))
            return false;
    }
    return true;
}

} // namespace TROVA_NET
