#include "RoadNetSchema.h"

#include "SqlInsert.h"
#include "SqliteConnection.h"

#include <QSqlError>
#include <QSqlQuery>

#include <iterator>

namespace TROVA_NET {
namespace {

using Statements = std::initializer_list<const char *>;

// Version 1: the road network.
const Statements RoadTables = {
    "CREATE TABLE meta (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
    "CREATE TABLE network (id INTEGER PRIMARY KEY CHECK (id = 1), name TEXT NOT NULL, source_type TEXT NOT NULL,"
    " center_x REAL NOT NULL, center_y REAL NOT NULL, background_url TEXT NOT NULL, other_attrs TEXT NOT NULL)",
    "CREATE TABLE link (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL, speed_limit_kmh REAL NOT NULL,"
    " min_speed_kmh REAL NOT NULL, other_attrs TEXT NOT NULL, link_type TEXT NOT NULL)",
    "CREATE TABLE link_point (link_id INTEGER NOT NULL REFERENCES link (id), seq INTEGER NOT NULL,"
    " x REAL NOT NULL, y REAL NOT NULL, PRIMARY KEY (link_id, seq))",
    "CREATE TABLE lane (id INTEGER PRIMARY KEY CHECK (id > 0), link_id INTEGER NOT NULL REFERENCES link (id),"
    " number INTEGER NOT NULL, width REAL NOT NULL, action_type TEXT NOT NULL, emergency INTEGER NOT NULL,"
    " UNIQUE (link_id, number))",
    "CREATE TABLE connector (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL, speed_limit_kmh REAL NOT NULL,"
    " min_speed_kmh REAL NOT NULL, other_attrs TEXT NOT NULL, from_link_id INTEGER NOT NULL REFERENCES link (id),"
    " to_link_id INTEGER NOT NULL REFERENCES link (id))",
    "CREATE TABLE lane_connector (id INTEGER PRIMARY KEY CHECK (id > 0),"
    " connector_id INTEGER NOT NULL REFERENCES connector (id), from_lane_id INTEGER NOT NULL REFERENCES lane (id),"
    " to_lane_id INTEGER NOT NULL REFERENCES lane (id), UNIQUE (connector_id, from_lane_id, to_lane_id))",
    "CREATE TABLE signal_lamp (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " lane_id INTEGER REFERENCES lane (id), lane_connector_id INTEGER REFERENCES lane_connector (id),"
    " distance REAL NOT NULL, CHECK ((lane_id IS NULL) <> (lane_connector_id IS NULL)))",
};

// Version 2: the traffic a simulation runs (vehicle types and compositions,
// flows, routings, fixed-time signal plans).
const Statements TrafficTables = {
    "CREATE TABLE vehicle_type (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " category TEXT NOT NULL CHECK (category IN ('motor', 'nonmotor')), length REAL NOT NULL, width REAL NOT NULL,"
    " desired_speed_kmh REAL NOT NULL, max_acceleration REAL NOT NULL, comfortable_deceleration REAL NOT NULL,"
    " max_deceleration REAL NOT NULL, min_gap REAL NOT NULL, time_headway REAL NOT NULL)",
    "CREATE TABLE vehicle_composition (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL)",
    "CREATE TABLE vehicle_composition_share (composition_id INTEGER NOT NULL REFERENCES vehicle_composition (id),"
    " vehicle_type_id INTEGER NOT NULL REFERENCES vehicle_type (id), share REAL NOT NULL,"
    " PRIMARY KEY (composition_id, vehicle_type_id))",
    "CREATE TABLE decision_point (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " link_id INTEGER NOT NULL REFERENCES link (id), distance REAL NOT NULL)",
    "CREATE TABLE routing (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " decision_point_id INTEGER REFERENCES decision_point (id), ratio REAL NOT NULL)",
    "CREATE TABLE routing_link (routing_id INTEGER NOT NULL REFERENCES routing (id), seq INTEGER NOT NULL,"
    " link_id INTEGER NOT NULL REFERENCES link (id), PRIMARY KEY (routing_id, seq))",
    "CREATE TABLE flow (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " link_id INTEGER NOT NULL REFERENCES link (id),"
    " composition_id INTEGER NOT NULL REFERENCES vehicle_composition (id), vehicles_per_hour REAL NOT NULL,"
    " start_time REAL NOT NULL, end_time REAL NOT NULL, routing_id INTEGER REFERENCES routing (id))",
    "CREATE TABLE signal_plan (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL, offset REAL NOT NULL)",
    "CREATE TABLE signal_phase (id INTEGER PRIMARY KEY CHECK (id > 0),"
    " plan_id INTEGER NOT NULL REFERENCES signal_plan (id), number INTEGER NOT NULL, name TEXT NOT NULL,"
    " green REAL NOT NULL, amber REAL NOT NULL, clearance REAL NOT NULL, UNIQUE (plan_id, number))",
    "CREATE TABLE signal_phase_lamp (phase_id INTEGER NOT NULL REFERENCES signal_phase (id),"
    " lamp_id INTEGER NOT NULL REFERENCES signal_lamp (id), PRIMARY KEY (phase_id, lamp_id))",
};

// Version 3: the library of test scenes (folders per scene type, fragment
// and continuous scenes, each in the root or in a folder of its type).
const Statements SceneLibraryTables = {
    "CREATE TABLE scene_folder (id INTEGER PRIMARY KEY CHECK (id > 0),"
    " scene_type TEXT NOT NULL CHECK (scene_type IN ('fragment', 'continuous')), name TEXT NOT NULL,"
    " parent_id INTEGER REFERENCES scene_folder (id), order_index INTEGER NOT NULL)",
    "CREATE TABLE fragment_scene (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " folder_id INTEGER REFERENCES scene_folder (id), order_index INTEGER NOT NULL)",
    "CREATE TABLE continuous_scene (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " folder_id INTEGER REFERENCES scene_folder (id), order_index INTEGER NOT NULL,"
    " infinite_loop INTEGER NOT NULL, loop_count INTEGER NOT NULL)",
    "CREATE TABLE continuous_scene_segment (scene_id INTEGER NOT NULL REFERENCES continuous_scene (id),"
    " seq INTEGER NOT NULL, fragment_scene_id INTEGER NOT NULL REFERENCES fragment_scene (id),"
    " PRIMARY KEY (scene_id, seq))",
};

// Version 4: the basic parameters of a run. A file brought up to date has
// no row, which reads as the defaults.
const Statements RunSettingsTables = {
    "CREATE TABLE run_settings (id INTEGER PRIMARY KEY CHECK (id = 1), duration_sec INTEGER NOT NULL,"
    " accuracy_hz INTEGER NOT NULL, multiplier INTEGER NOT NULL, random_seed INTEGER NOT NULL)",
};

// Version 5: what lanes and lane connectors carry besides their geometry
// (line colour, other attributes; a row only where one is set) and the
// lane-change restrictions of lanes.
const Statements LaneDetailTables = {
    "CREATE TABLE lane_attribute (lane_id INTEGER PRIMARY KEY REFERENCES lane (id), line_color TEXT NOT NULL,"
    " other_attrs TEXT NOT NULL)",
    "CREATE TABLE lane_connector_attribute (lane_connector_id INTEGER PRIMARY KEY REFERENCES lane_connector (id),"
    " line_color TEXT NOT NULL, other_attrs TEXT NOT NULL)",
    "CREATE TABLE lane_limit_change (id INTEGER PRIMARY KEY CHECK (id > 0),"
    " lane_id INTEGER NOT NULL REFERENCES lane (id), name TEXT NOT NULL, location REAL NOT NULL,"
    " length REAL NOT NULL, dist_to_left REAL NOT NULL, dist_to_right REAL NOT NULL,"
    " allow_forced_change INTEGER NOT NULL, full_lane INTEGER NOT NULL, direction INTEGER NOT NULL)",
};

// Version 6: bus lines and stations, dispatch points, guide arrows and
// reduce-speed areas.
const Statements FacilityTables = {
    "CREATE TABLE bus_station (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " lane_id INTEGER NOT NULL REFERENCES lane (id), distance REAL NOT NULL, length REAL NOT NULL,"
    " station_type INTEGER NOT NULL)",
    "CREATE TABLE bus_line (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " dispatch_frequency INTEGER NOT NULL, dispatch_start_time INTEGER NOT NULL, dispatch_end_time INTEGER NOT NULL,"
    " desired_speed_kmh REAL NOT NULL, passengers_at_start INTEGER NOT NULL)",
    "CREATE TABLE bus_line_link (line_id INTEGER NOT NULL REFERENCES bus_line (id), seq INTEGER NOT NULL,"
    " link_id INTEGER NOT NULL REFERENCES link (id), PRIMARY KEY (line_id, seq))",
    "CREATE TABLE bus_stop (id INTEGER PRIMARY KEY CHECK (id > 0), line_id INTEGER NOT NULL REFERENCES bus_line (id),"
    " seq INTEGER NOT NULL, station_id INTEGER NOT NULL REFERENCES bus_station (id), parking_time INTEGER NOT NULL,"
    " get_out_percent REAL NOT NULL, get_on_time_per_person REAL NOT NULL, get_out_time_per_person REAL NOT NULL,"
    " UNIQUE (line_id, seq))",
    "CREATE TABLE dispatch_point (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL, tag TEXT NOT NULL,"
    " link_id INTEGER REFERENCES link (id), lane_connector_id INTEGER REFERENCES lane_connector (id),"
    " mode INTEGER NOT NULL, CHECK ((link_id IS NULL) <> (lane_connector_id IS NULL)))",
    "CREATE TABLE dispatch_interval (id INTEGER PRIMARY KEY CHECK (id > 0),"
    " point_id INTEGER NOT NULL REFERENCES dispatch_point (id), seq INTEGER NOT NULL,"
    " composition_id INTEGER NOT NULL REFERENCES vehicle_composition (id), duration INTEGER NOT NULL,"
    " vehicle_count INTEGER NOT NULL, force_departure INTEGER NOT NULL, UNIQUE (point_id, seq))",
    "CREATE TABLE dispatch_time (id INTEGER PRIMARY KEY CHECK (id > 0),"
    " point_id INTEGER NOT NULL REFERENCES dispatch_point (id), seq INTEGER NOT NULL,"
    " vehicle_type_id INTEGER NOT NULL REFERENCES vehicle_type (id), time REAL NOT NULL, lane_number INTEGER NOT NULL,"
    " UNIQUE (point_id, seq))",
    "CREATE TABLE guide_arrow (id INTEGER PRIMARY KEY CHECK (id > 0), lane_id INTEGER NOT NULL REFERENCES lane (id),"
    " length REAL NOT NULL, dist_to_terminal REAL NOT NULL, arrow_type INTEGER NOT NULL)",
    "CREATE TABLE reduce_speed_area (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " link_id INTEGER NOT NULL REFERENCES link (id), lane_number INTEGER NOT NULL, to_lane_number INTEGER NOT NULL,"
    " location REAL NOT NULL, length REAL NOT NULL)",
    "CREATE TABLE reduce_speed_interval (id INTEGER PRIMARY KEY CHECK (id > 0),"
    " area_id INTEGER NOT NULL REFERENCES reduce_speed_area (id), start_time INTEGER NOT NULL,"
    " end_time INTEGER NOT NULL)",
    "CREATE TABLE reduce_speed_vehicle_type (id INTEGER PRIMARY KEY CHECK (id > 0),"
    " interval_id INTEGER NOT NULL REFERENCES reduce_speed_interval (id),"
    " vehicle_type_id INTEGER NOT NULL REFERENCES vehicle_type (id), average_speed_kmh REAL NOT NULL,"
    " speed_deviation_kmh REAL NOT NULL)",
};

// Version 7: the routes of the fragment scenes' participants, their
// waypoints (a control point is there when its flag is 1) and the path
// each follows.
const Statements SceneRouteTables = {
    "CREATE TABLE scene_route (id INTEGER PRIMARY KEY CHECK (id > 0),"
    " scene_id INTEGER NOT NULL REFERENCES fragment_scene (id), seq INTEGER NOT NULL, name TEXT NOT NULL,"
    " participant_kind TEXT NOT NULL CHECK (participant_kind IN ('ego', 'motor', 'nonmotor', 'pedestrian')),"
    " route_level TEXT NOT NULL CHECK (route_level IN ('link', 'lane', 'trajectory')),"
    " vehicle_type_id INTEGER NOT NULL, dispatch_time_sec REAL NOT NULL, interaction_mode INTEGER NOT NULL,"
    " UNIQUE (scene_id, seq))",
    "CREATE TABLE scene_route_waypoint (route_id INTEGER NOT NULL REFERENCES scene_route (id),"
    " seq INTEGER NOT NULL, x REAL NOT NULL, y REAL NOT NULL, desired_speed_kmh REAL NOT NULL,"
    " stop_time_sec REAL NOT NULL, has_incoming_control INTEGER NOT NULL, incoming_control_x REAL NOT NULL,"
    " incoming_control_y REAL NOT NULL, has_outgoing_control INTEGER NOT NULL, outgoing_control_x REAL NOT NULL,"
    " outgoing_control_y REAL NOT NULL, smooth_control INTEGER NOT NULL, PRIMARY KEY (route_id, seq))",
    "CREATE TABLE scene_route_point (route_id INTEGER NOT NULL REFERENCES scene_route (id), seq INTEGER NOT NULL,"
    " x REAL NOT NULL, y REAL NOT NULL, PRIMARY KEY (route_id, seq))",
};

// Version 8: what a continuous scene's segment notes besides its fragment
// scene: the fragment's revision it was set up against and the ego
// vehicle's route driven through it. A segment without a row (all of a
// file brought up to date) notes neither.
const Statements ContinuousSegmentDetails = {
    "CREATE TABLE continuous_segment_detail (scene_id INTEGER NOT NULL, seq INTEGER NOT NULL,"
    " fragment_revision INTEGER NOT NULL, executive_routing_id INTEGER NOT NULL, PRIMARY KEY (scene_id, seq),"
    " FOREIGN KEY (scene_id, seq) REFERENCES continuous_scene_segment (scene_id, seq))",
};

// Version 9: the pedestrian network: layers; regions with their points (a
// region's columns beyond its kind's are 0), crosswalks' lamps (a lamp
// without phase stays dark); paths with their points; pedestrian types,
// compositions and flows; the heat-map and evaluation settings (one row
// each, none in a file brought up to date, which reads as the defaults) and
// the heat maps' colour scales.
const Statements PedestrianTables = {
    "CREATE TABLE pedestrian_layer (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL, height REAL NOT NULL,"
    " visible INTEGER NOT NULL, locked INTEGER NOT NULL)",
    "CREATE TABLE pedestrian_region (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('rectangle', 'ellipse', 'triangle', 'polygon', 'fan', 'crosswalk',"
    " 'sidewalk', 'stair')), layer_id INTEGER NOT NULL REFERENCES pedestrian_layer (id), color TEXT NOT NULL,"
    " elevation REAL NOT NULL, speed_factor REAL NOT NULL, evaluation INTEGER NOT NULL, obstacle INTEGER NOT NULL,"
    " boarding INTEGER NOT NULL, alighting INTEGER NOT NULL, width REAL NOT NULL,"
    " red_light_speed_factor REAL NOT NULL, inner_radius REAL NOT NULL, outer_radius REAL NOT NULL,"
    " start_angle REAL NOT NULL, sweep_angle REAL NOT NULL, stair_type INTEGER NOT NULL,"
    " end_layer_id INTEGER REFERENCES pedestrian_layer (id), transmission_speed REAL NOT NULL,"
    " headroom REAL NOT NULL, start_connection_length REAL NOT NULL, end_connection_length REAL NOT NULL)",
    "CREATE TABLE pedestrian_region_point (region_id INTEGER NOT NULL REFERENCES pedestrian_region (id),"
    " seq INTEGER NOT NULL, x REAL NOT NULL, y REAL NOT NULL, PRIMARY KEY (region_id, seq))",
    "CREATE TABLE pedestrian_crosswalk_lamp (id INTEGER PRIMARY KEY CHECK (id > 0),"
    " region_id INTEGER NOT NULL REFERENCES pedestrian_region (id), name TEXT NOT NULL,"
    " direction TEXT NOT NULL CHECK (direction IN ('positive', 'negative')),"
    " phase_id INTEGER REFERENCES signal_phase (id), UNIQUE (region_id, direction))",
    "CREATE TABLE pedestrian_path (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " local INTEGER NOT NULL)",
    "CREATE TABLE pedestrian_path_point (id INTEGER PRIMARY KEY CHECK (id > 0),"
    " path_id INTEGER NOT NULL REFERENCES pedestrian_path (id), seq INTEGER NOT NULL, x REAL NOT NULL,"
    " y REAL NOT NULL, radius REAL NOT NULL, UNIQUE (path_id, seq))",
    "CREATE TABLE pedestrian_type (id INTEGER PRIMARY KEY CHECK (id > 0), template_code INTEGER NOT NULL,"
    " name TEXT NOT NULL, radius REAL NOT NULL, radius_deviation REAL NOT NULL, desired_speed REAL NOT NULL,"
    " desired_speed_deviation REAL NOT NULL, weight REAL NOT NULL, weight_deviation REAL NOT NULL)",
    "CREATE TABLE pedestrian_composition (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL)",
    "CREATE TABLE pedestrian_composition_share (composition_id INTEGER NOT NULL"
    " REFERENCES pedestrian_composition (id), type_id INTEGER NOT NULL REFERENCES pedestrian_type (id),"
    " share REAL NOT NULL, PRIMARY KEY (composition_id, type_id))",
    "CREATE TABLE pedestrian_flow (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " path_id INTEGER NOT NULL REFERENCES pedestrian_path (id),"
    " composition_id INTEGER NOT NULL REFERENCES pedestrian_composition (id), pedestrians_per_hour REAL NOT NULL,"
    " start_time REAL NOT NULL, end_time REAL NOT NULL)",
    "CREATE TABLE pedestrian_heatmap (id INTEGER PRIMARY KEY CHECK (id = 1), start_record_time INTEGER NOT NULL,"
    " end_record_time INTEGER NOT NULL, data_interval_time INTEGER NOT NULL, enable_heatmap INTEGER NOT NULL,"
    " enable_global_heatmap INTEGER NOT NULL, use_latest_aggregation INTEGER NOT NULL,"
    " visualization_type INTEGER NOT NULL, auto_colors INTEGER NOT NULL)",
    "CREATE TABLE pedestrian_heatmap_color (scale TEXT NOT NULL CHECK (scale IN ('traffic', 'density', 'speed')),"
    " value REAL NOT NULL, color TEXT NOT NULL, PRIMARY KEY (scale, value))",
    "CREATE TABLE pedestrian_evaluation (id INTEGER PRIMARY KEY CHECK (id = 1), start_record_time INTEGER NOT NULL,"
    " end_record_time INTEGER NOT NULL, data_interval_time INTEGER NOT NULL, global_evaluation INTEGER NOT NULL,"
    " record_flow INTEGER NOT NULL, record_density INTEGER NOT NULL, record_speed INTEGER NOT NULL)",
};

// Version 10: signal controllers; plans of a controller with a cycle and a
// time of their own; each phase's colours over the cycle in place of its
// green, amber and clearance time (a fixed-time plan's phases ran in turn:
// each phase's lamps red until its turn, then green, amber, and red to the
// end of the cycle, which is all its phases' times); vehicle detectors and
// zones.
const Statements ControlTables = {
    "CREATE TABLE signal_controller (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL)",
    "ALTER TABLE signal_plan ADD COLUMN controller_id INTEGER REFERENCES signal_controller (id)",
    "ALTER TABLE signal_plan ADD COLUMN cycle REAL NOT NULL DEFAULT 0",
    "ALTER TABLE signal_plan ADD COLUMN from_time REAL NOT NULL DEFAULT 0",
    "ALTER TABLE signal_plan ADD COLUMN to_time REAL NOT NULL DEFAULT 86400",
    "CREATE TABLE signal_phase_color (phase_id INTEGER NOT NULL REFERENCES signal_phase (id), seq INTEGER NOT NULL,"
    " color TEXT NOT NULL CHECK (color IN ('off', 'green', 'amber', 'red')), duration REAL NOT NULL,"
    " PRIMARY KEY (phase_id, seq))",
    "UPDATE signal_plan SET cycle = (SELECT COALESCE(SUM(green + amber + clearance), 0) FROM signal_phase"
    " WHERE plan_id = signal_plan.id)",
    "WITH timed AS (SELECT id, green, amber, plan_id,"
    " COALESCE(SUM(green + amber + clearance) OVER (PARTITION BY plan_id ORDER BY number"
    " ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS start FROM signal_phase),"
    " parts AS (SELECT id, 0 AS part, 'red' AS color, start AS duration FROM timed"
    " UNION ALL SELECT id, 1, 'green', green FROM timed UNION ALL SELECT id, 2, 'amber', amber FROM timed"
    " UNION ALL SELECT timed.id, 3, 'red', signal_plan.cycle - start - green - amber FROM timed"
    " JOIN signal_plan ON signal_plan.id = timed.plan_id)"
    " INSERT INTO signal_phase_color (phase_id, seq, color, duration)"
    " SELECT id, ROW_NUMBER() OVER (PARTITION BY id ORDER BY part) - 1, color, duration FROM parts"
    " WHERE duration > 0",
    "ALTER TABLE signal_phase DROP COLUMN green",
    "ALTER TABLE signal_phase DROP COLUMN amber",
    "ALTER TABLE signal_phase DROP COLUMN clearance",
    "CREATE TABLE vehicle_collector (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " lane_id INTEGER REFERENCES lane (id), lane_connector_id INTEGER REFERENCES lane_connector (id),"
    " distance REAL NOT NULL, from_time INTEGER NOT NULL, to_time INTEGER NOT NULL,"
    " aggregate_interval INTEGER NOT NULL, CHECK ((lane_id IS NULL) <> (lane_connector_id IS NULL)))",
    "CREATE TABLE vehicle_queue_counter (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " lane_id INTEGER REFERENCES lane (id), lane_connector_id INTEGER REFERENCES lane_connector (id),"
    " distance REAL NOT NULL, from_time INTEGER NOT NULL, to_time INTEGER NOT NULL,"
    " aggregate_interval INTEGER NOT NULL, CHECK ((lane_id IS NULL) <> (lane_connector_id IS NULL)))",
    "CREATE TABLE vehicle_travel_detector (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " start_link_id INTEGER REFERENCES link (id), start_lane_connector_id INTEGER REFERENCES lane_connector (id),"
    " start_distance REAL NOT NULL, end_link_id INTEGER REFERENCES link (id),"
    " end_lane_connector_id INTEGER REFERENCES lane_connector (id), end_distance REAL NOT NULL,"
    " from_time INTEGER NOT NULL, to_time INTEGER NOT NULL, aggregate_interval INTEGER NOT NULL,"
    " CHECK ((start_link_id IS NULL) <> (start_lane_connector_id IS NULL)),"
    " CHECK ((end_link_id IS NULL) <> (end_lane_connector_id IS NULL)))",
    "CREATE TABLE road_work_zone (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " link_id INTEGER NOT NULL REFERENCES link (id), lane_number INTEGER NOT NULL, to_lane_number INTEGER NOT NULL,"
    " location REAL NOT NULL, length REAL NOT NULL, speed_limit_kmh REAL NOT NULL, start_time INTEGER NOT NULL,"
    " duration INTEGER NOT NULL, up_caution_length REAL NOT NULL, up_transition_length REAL NOT NULL,"
    " up_buffer_length REAL NOT NULL, down_transition_length REAL NOT NULL, down_termination_length REAL NOT NULL,"
    " create_time INTEGER NOT NULL, borrowed INTEGER NOT NULL)",
    "CREATE TABLE road_work_zone_logo (zone_id INTEGER NOT NULL REFERENCES road_work_zone (id), seq INTEGER NOT NULL,"
    " logo_index INTEGER NOT NULL, PRIMARY KEY (zone_id, seq))",
    "CREATE TABLE accident_zone (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " link_id INTEGER NOT NULL REFERENCES link (id), lane_number INTEGER NOT NULL, to_lane_number INTEGER NOT NULL,"
    " location REAL NOT NULL, length REAL NOT NULL, speed_limit_kmh REAL NOT NULL, control_length REAL NOT NULL)",
    "CREATE TABLE accident_zone_interval (id INTEGER PRIMARY KEY CHECK (id > 0),"
    " zone_id INTEGER NOT NULL REFERENCES accident_zone (id), start_time INTEGER NOT NULL,"
    " end_time INTEGER NOT NULL, location REAL NOT NULL, length REAL NOT NULL, speed_limit_kmh REAL NOT NULL,"
    " control_length REAL NOT NULL)",
    "CREATE TABLE accident_zone_interval_lane (interval_id INTEGER NOT NULL REFERENCES accident_zone_interval (id),"
    " lane_number INTEGER NOT NULL, PRIMARY KEY (interval_id, lane_number))",
    "CREATE TABLE limited_zone (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " link_id INTEGER NOT NULL REFERENCES link (id), lane_number INTEGER NOT NULL, to_lane_number INTEGER NOT NULL,"
    " location REAL NOT NULL, length REAL NOT NULL, speed_limit_kmh REAL NOT NULL, duration INTEGER NOT NULL)",
    "CREATE TABLE reconstruction (id INTEGER PRIMARY KEY CHECK (id > 0),"
    " road_work_zone_id INTEGER NOT NULL REFERENCES road_work_zone (id),"
    " limited_zone_id INTEGER NOT NULL REFERENCES limited_zone (id), borrowed_link_id INTEGER REFERENCES link (id),"
    " passageway_length REAL NOT NULL, passageway_speed_limit_kmh REAL NOT NULL, borrowed_num INTEGER NOT NULL,"
    " duration INTEGER NOT NULL, create_time INTEGER NOT NULL, r REAL NOT NULL, v REAL NOT NULL,"
    " phih REAL NOT NULL, ih REAL NOT NULL, da REAL NOT NULL, dn REAL NOT NULL, dc REAL NOT NULL)",
};

// Version 11: the user's vehicles under test and the address of the
// controller program of each.
const Statements ExternalEgoTables = {
    "CREATE TABLE external_ego (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " length_m REAL NOT NULL, width_m REAL NOT NULL, height_m REAL NOT NULL, max_speed_kmh REAL NOT NULL,"
    " max_acceleration REAL NOT NULL, max_deceleration REAL NOT NULL, remote_host TEXT NOT NULL,"
    " remote_port INTEGER NOT NULL CHECK (remote_port BETWEEN 1 AND 65535), control_timeout_ms INTEGER NOT NULL,"
    " reconnect_interval_ms INTEGER NOT NULL)",
};

// Version 12: what a fragment scene holds besides its routes: the trigger
// on a background route, and obstacles and signal lamps of its own, whose
// ids share the routes' id space.
const Statements SceneElementTables = {
    "CREATE TABLE scene_trigger (route_id INTEGER PRIMARY KEY REFERENCES scene_route (id),"
    " script_type INTEGER NOT NULL, name TEXT NOT NULL, executive_routing_id INTEGER NOT NULL,"
    " target_ttc_sec REAL NOT NULL, protect_third_parties INTEGER NOT NULL)",
    "CREATE TABLE scene_obstacle (id INTEGER PRIMARY KEY, scene_id INTEGER NOT NULL REFERENCES fragment_scene (id),"
    " seq INTEGER NOT NULL, name TEXT NOT NULL, start_time_sec REAL NOT NULL, end_time_sec REAL NOT NULL,"
    " UNIQUE (scene_id, seq))",
    "CREATE TABLE scene_obstacle_point (obstacle_id INTEGER NOT NULL REFERENCES scene_obstacle (id),"
    " seq INTEGER NOT NULL, x REAL NOT NULL, y REAL NOT NULL, PRIMARY KEY (obstacle_id, seq))",
    "CREATE TABLE scene_signal_lamp (id INTEGER PRIMARY KEY, scene_id INTEGER NOT NULL REFERENCES fragment_scene (id),"
    " seq INTEGER NOT NULL, name TEXT NOT NULL, phase_id INTEGER NOT NULL, x REAL NOT NULL, y REAL NOT NULL,"
    " lane_id INTEGER NOT NULL, lane_connector_id INTEGER NOT NULL, UNIQUE (scene_id, seq))",
};

// Version 13: what a fragment scene runs besides its routes: its own signal
// control (a JSON document, see RoadSceneSignalControlJson), its background
// routes' flow intervals; and the project's behaviour-model parameters (a
// JSON object of values per model).
const Statements SceneControlTables = {
    "CREATE TABLE scene_signal_control (scene_id INTEGER PRIMARY KEY REFERENCES fragment_scene (id),"
    " content TEXT NOT NULL)",
    "CREATE TABLE scene_route_flow (route_id INTEGER NOT NULL REFERENCES scene_route (id), seq INTEGER NOT NULL,"
    " from_time INTEGER NOT NULL, to_time INTEGER NOT NULL, vehicle_count INTEGER NOT NULL,"
    " composition_id INTEGER NOT NULL, force_departure INTEGER NOT NULL, PRIMARY KEY (route_id, seq))",
    "CREATE TABLE model_parameter (model_type TEXT PRIMARY KEY, content TEXT NOT NULL)",
    "CREATE TABLE model_parameter_choice (id INTEGER PRIMARY KEY CHECK (id = 1),"
    " motor_model_index INTEGER NOT NULL)",
};

// Version 14: toll stations (time distributions, toll lanes with their
// points, decision points, routings over links) and car parks (regions
// with their stalls, decision points, routings).
const Statements TollParkingTables = {
    "CREATE TABLE toll_time_dis (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " service_time_sec REAL NOT NULL)",
    "CREATE TABLE toll_lane (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL, lane_id INTEGER NOT NULL,"
    " location REAL NOT NULL, length REAL NOT NULL, start_time_sec INTEGER NOT NULL, end_time_sec INTEGER NOT NULL)",
    "CREATE TABLE toll_point (id INTEGER PRIMARY KEY CHECK (id > 0),"
    " toll_lane_id INTEGER NOT NULL REFERENCES toll_lane (id), seq INTEGER NOT NULL, location REAL NOT NULL,"
    " toll_type INTEGER NOT NULL, time_dis_id INTEGER NOT NULL, enabled INTEGER NOT NULL,"
    " UNIQUE (toll_lane_id, seq))",
    "CREATE TABLE toll_decision_point (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " link_id INTEGER NOT NULL, location REAL NOT NULL)",
    "CREATE TABLE toll_routing (id INTEGER PRIMARY KEY CHECK (id > 0), decision_point_id INTEGER NOT NULL"
    " REFERENCES toll_decision_point (id), toll_lane_id INTEGER NOT NULL REFERENCES toll_lane (id))",
    "CREATE TABLE toll_routing_link (routing_id INTEGER NOT NULL REFERENCES toll_routing (id),"
    " seq INTEGER NOT NULL, link_id INTEGER NOT NULL, PRIMARY KEY (routing_id, seq))",
    "CREATE TABLE parking_region (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " lane_id INTEGER NOT NULL, location REAL NOT NULL, length REAL NOT NULL, parking_time_sec REAL NOT NULL,"
    " start_time_sec INTEGER NOT NULL, end_time_sec INTEGER NOT NULL)",
    "CREATE TABLE parking_stall (id INTEGER PRIMARY KEY CHECK (id > 0),"
    " region_id INTEGER NOT NULL REFERENCES parking_region (id), seq INTEGER NOT NULL, location REAL NOT NULL,"
    " stall_type INTEGER NOT NULL, length REAL NOT NULL, width REAL NOT NULL, UNIQUE (region_id, seq))",
    "CREATE TABLE parking_decision_point (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL,"
    " link_id INTEGER NOT NULL, location REAL NOT NULL)",
    "CREATE TABLE parking_routing (id INTEGER PRIMARY KEY CHECK (id > 0), decision_point_id INTEGER NOT NULL"
    " REFERENCES parking_decision_point (id), region_id INTEGER NOT NULL REFERENCES parking_region (id))",
    "CREATE TABLE parking_routing_link (routing_id INTEGER NOT NULL REFERENCES parking_routing (id),"
    " seq INTEGER NOT NULL, link_id INTEGER NOT NULL, PRIMARY KEY (routing_id, seq))",
};

// Version 15: the distributions given to toll and parking decision points,
// each decision point's list as one JSON array.
const Statements FacilityDistributionTables = {
    "CREATE TABLE toll_distribution (decision_point_id INTEGER PRIMARY KEY"
    " REFERENCES toll_decision_point (id), content TEXT NOT NULL)",
    "CREATE TABLE parking_distribution (decision_point_id INTEGER PRIMARY KEY"
    " REFERENCES parking_decision_point (id), content TEXT NOT NULL)",
};

// Version 16: routes imported from trajectory files: their batch and
// object, how a run follows them, and their recorded points.
const Statements SceneTrajectoryTables = {
    "CREATE TABLE scene_route_import (route_id INTEGER PRIMARY KEY REFERENCES scene_route (id),"
    " batch_id INTEGER NOT NULL CHECK (batch_id > 0), batch_name TEXT NOT NULL, source_file_name TEXT NOT NULL,"
    " object_id TEXT NOT NULL, coordinate_system TEXT NOT NULL,"
    " execution_mode INTEGER NOT NULL CHECK (execution_mode IN (0, 1)), length REAL NOT NULL, width REAL NOT NULL)",
    "CREATE TABLE scene_route_timeline (route_id INTEGER NOT NULL REFERENCES scene_route_import (route_id),"
    " seq INTEGER NOT NULL, time_sec REAL NOT NULL, x REAL NOT NULL, y REAL NOT NULL, heading_deg REAL NOT NULL,"
    " speed_kmh REAL NOT NULL, PRIMARY KEY (route_id, seq))",
};

// Version 17: how each scene route passes its waypoints, whether it keeps
// to the roads' speed limits, and whether its ego vehicle yields to
// background traffic. Routes of older files pass every waypoint's lane.
const Statements SceneRouteBehaviourTables = {
    "CREATE TABLE scene_route_behaviour (route_id INTEGER PRIMARY KEY REFERENCES scene_route (id),"
    " force_pass INTEGER NOT NULL CHECK (force_pass IN (0, 1)),"
    " obey_road_speed_limits INTEGER NOT NULL CHECK (obey_road_speed_limits IN (0, 1)),"
    " ego_assertive INTEGER NOT NULL CHECK (ego_assertive IN (0, 1)))",
};

// Version 18: what a toll time distribution holds beyond its mean: whether
// it is a car park's, and its values with their proportions (JSON).
const Statements TimeDistributionDetailTables = {
    "CREATE TABLE toll_time_dis_detail (time_dis_id INTEGER PRIMARY KEY REFERENCES toll_time_dis (id),"
    " kind TEXT NOT NULL CHECK (kind IN ('toll', 'parking')), content TEXT NOT NULL)",
};

// Version 19: the pedestrian points on their own that paths start and end at and
// decision points, each with its settings as one JSON object; the points
// a path joins; the signal controller a crosswalk lamp belongs to.
const Statements PedestrianNodeTables = {
    "CREATE TABLE pedestrian_node (id INTEGER PRIMARY KEY CHECK (id > 0),"
    " kind TEXT NOT NULL CHECK (kind IN ('start', 'end', 'decision')), x REAL NOT NULL, y REAL NOT NULL,"
    " radius REAL NOT NULL, settings TEXT NOT NULL)",
    "CREATE TABLE pedestrian_path_end (path_id INTEGER PRIMARY KEY REFERENCES pedestrian_path (id),"
    " start_node_id INTEGER REFERENCES pedestrian_node (id), end_node_id INTEGER REFERENCES pedestrian_node (id))",
    "CREATE TABLE pedestrian_crosswalk_lamp_controller (lamp_id INTEGER PRIMARY KEY"
    " REFERENCES pedestrian_crosswalk_lamp (id), controller_id INTEGER NOT NULL REFERENCES signal_controller (id))",
};

// Version 20: heights of link center line points (only links that are not
// flat have rows), the lane connectors a routing keeps to in the
// connectors it passes (none: any), junctions drawn by the user (an area of
// zeros: only the name of a connector area's junction) and evaluation
// areas.
const Statements HeightAndLaneChoiceTables = {
    "CREATE TABLE link_point_height (link_id INTEGER NOT NULL REFERENCES link (id), seq INTEGER NOT NULL,"
    " z REAL NOT NULL, PRIMARY KEY (link_id, seq))",
    "CREATE TABLE routing_lane_connector (routing_id INTEGER NOT NULL REFERENCES routing (id),"
    " lane_connector_id INTEGER NOT NULL REFERENCES lane_connector (id), PRIMARY KEY (routing_id, lane_connector_id))",
    "CREATE TABLE junction (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL, x REAL NOT NULL,"
    " y REAL NOT NULL, width REAL NOT NULL, height REAL NOT NULL)",
    "CREATE TABLE evaluation_area (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL, x REAL NOT NULL,"
    " y REAL NOT NULL, width REAL NOT NULL, height REAL NOT NULL)",
};

// Version 21: the fragment scenes' pedestrian area routes: their walkers
// (composition, how many over how many seconds from the scene's start), the
// waypoints drawn and the way walked through the pedestrian areas.
const Statements ScenePedestrianRouteTables = {
    "CREATE TABLE scene_pedestrian_route (id INTEGER PRIMARY KEY CHECK (id > 0),"
    " scene_id INTEGER NOT NULL REFERENCES fragment_scene (id), seq INTEGER NOT NULL, name TEXT NOT NULL,"
    " composition_id INTEGER NOT NULL, duration_sec INTEGER NOT NULL CHECK (duration_sec > 0),"
    " pedestrian_count INTEGER NOT NULL CHECK (pedestrian_count > 0), UNIQUE (scene_id, seq))",
    "CREATE TABLE scene_pedestrian_route_point (route_id INTEGER NOT NULL REFERENCES scene_pedestrian_route (id),"
    " kind TEXT NOT NULL CHECK (kind IN ('waypoint', 'path')), seq INTEGER NOT NULL, x REAL NOT NULL,"
    " y REAL NOT NULL, PRIMARY KEY (route_id, kind, seq))",
};

// Version 22: the passengers that come to a bus stop over time windows,
// and the points a lane connector was given (only lane connectors shaped
// by their user have rows; the others run between their lanes' ends).
const Statements PassengerAndLaneConnectorPointTables = {
    "CREATE TABLE bus_stop_passenger_arrival (stop_id INTEGER NOT NULL REFERENCES bus_stop (id),"
    " seq INTEGER NOT NULL, arrival_id INTEGER NOT NULL, start_time INTEGER NOT NULL, end_time INTEGER NOT NULL,"
    " passenger_count INTEGER NOT NULL, PRIMARY KEY (stop_id, seq))",
    "CREATE TABLE lane_connector_point (lane_connector_id INTEGER NOT NULL REFERENCES lane_connector (id),"
    " line TEXT NOT NULL CHECK (line IN ('center', 'left', 'right')), seq INTEGER NOT NULL, x REAL NOT NULL,"
    " y REAL NOT NULL, z REAL NOT NULL, PRIMARY KEY (lane_connector_id, line, seq))",
};

// Version 23: what scripts give toll lanes, parking regions, scene routes,
// their triggers and waypoints, scene obstacles and accident zones besides
// what the earlier tables hold, one row per object. An object without a row
// (all of a file brought up to date) keeps the values of a new one.
const Statements RecordDetailTables = {
    "CREATE TABLE toll_lane_detail (toll_lane_id INTEGER PRIMARY KEY REFERENCES toll_lane (id),"
    " toll_point_length REAL NOT NULL, speed_id INTEGER NOT NULL)",
    "CREATE TABLE parking_region_detail (region_id INTEGER PRIMARY KEY REFERENCES parking_region (id),"
    " find_stall_strategy INTEGER NOT NULL, stall_position INTEGER NOT NULL, arrange_type INTEGER NOT NULL,"
    " first_stall_attract INTEGER NOT NULL, middle_stall_attract INTEGER NOT NULL,"
    " last_stall_attract INTEGER NOT NULL, mean REAL NOT NULL, variance REAL NOT NULL, parking_speed REAL NOT NULL,"
    " join_gap REAL NOT NULL, parking_type INTEGER NOT NULL, attract INTEGER NOT NULL)",
    "CREATE TABLE scene_route_detail (route_id INTEGER PRIMARY KEY REFERENCES scene_route (id),"
    " desired_mode INTEGER NOT NULL, lane_change_mode INTEGER NOT NULL, stop_choice_distance REAL NOT NULL)",
    "CREATE TABLE scene_route_waypoint_detail (route_id INTEGER NOT NULL, seq INTEGER NOT NULL,"
    " desired_time_sec REAL NOT NULL, lane_change_mode INTEGER NOT NULL,"
    " remove_vehicle INTEGER NOT NULL CHECK (remove_vehicle IN (0, 1)), departure_point_id INTEGER NOT NULL,"
    " PRIMARY KEY (route_id, seq), FOREIGN KEY (route_id, seq) REFERENCES scene_route_waypoint (route_id, seq))",
    "CREATE TABLE scene_obstacle_detail (obstacle_id INTEGER PRIMARY KEY REFERENCES scene_obstacle (id),"
    " obstacle_type INTEGER NOT NULL, is_static INTEGER NOT NULL CHECK (is_static IN (0, 1)),"
    " elevation_m REAL NOT NULL, height_m REAL NOT NULL)",
    "CREATE TABLE accident_zone_detail (zone_id INTEGER PRIMARY KEY REFERENCES accident_zone (id),"
    " level INTEGER NOT NULL, need_stayed INTEGER NOT NULL CHECK (need_stayed IN (0, 1)),"
    " need_rescue INTEGER NOT NULL, rescue_time INTEGER NOT NULL, wait_before_rescue INTEGER NOT NULL)",
};

// Step N is Steps[N - 1].
const Statements Steps[] = {RoadTables,       TrafficTables,      SceneLibraryTables, RunSettingsTables,
                            LaneDetailTables, FacilityTables,     SceneRouteTables,   ContinuousSegmentDetails,
                            PedestrianTables, ControlTables,      ExternalEgoTables,  SceneElementTables,
                            SceneControlTables, TollParkingTables, FacilityDistributionTables,
                            SceneTrajectoryTables, SceneRouteBehaviourTables, TimeDistributionDetailTables,
                            PedestrianNodeTables, HeightAndLaneChoiceTables, ScenePedestrianRouteTables,
                            PassengerAndLaneConnectorPointTables, RecordDetailTables};

} // namespace

QString RoadNetSchema::formatName()
{
    return QStringLiteral("trova-road-network");
}

int RoadNetSchema::currentVersion()
{
    return int(std::size(Steps));
}

QStringList RoadNetSchema::tables(int version)
{
    // Each step's statements make tables: "CREATE TABLE <name> (…".
    static const QLatin1String Create("CREATE TABLE ");
    QStringList names;
    for (int step = 1; step <= version && step <= currentVersion(); ++step) {
        for (const char *statement : Steps[step - 1]) {
            const QString sql = QString::fromLatin1(statement);
            if (sql.startsWith(Create))
                names.append(sql.mid(Create.size()).section(QLatin1Char(' '), 0, 0));
        }
    }
    return names;
}

bool RoadNetSchema::upgrade(QSqlDatabase database, int fromVersion, QString *reason)
{
    for (int version = fromVersion + 1; version <= currentVersion(); ++version) {
        for (const char *statement : Steps[version - 1]) {
            QSqlQuery query(database);
            if (!query.exec(QString::fromLatin1(statement))) {
                *reason = SqliteConnection::reasonOf(query.lastError());
                return false;
            }
        }
    }
    SqlInsert meta(database, "INSERT OR REPLACE INTO meta (key, value) VALUES ('schema_version', ?)");
    return meta.run({QString::number(currentVersion())}, reason);
}

} // namespace TROVA_NET
