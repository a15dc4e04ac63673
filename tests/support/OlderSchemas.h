#pragma once

#include <QStringList>

// Statements that take a .trova file of the current schema back to an older
// version, for tests of reading older files.

// Takes a file of the current schema back to the step before the details
// scripts give toll lanes, parking regions, scene routes, waypoints and
// obstacles, and accident zones (version 22).
inline const QStringList RecordDetailDrops{"DROP TABLE toll_lane_detail",        "DROP TABLE parking_region_detail",
                                           "DROP TABLE scene_route_detail",      "DROP TABLE scene_route_waypoint_detail",
                                           "DROP TABLE scene_obstacle_detail",   "DROP TABLE accident_zone_detail"};

// Takes a file of the current schema back to the step before bus stops'
// passenger arrivals and lane connectors' own points (version 21).
inline const QStringList PassengerArrivalDrops =
    RecordDetailDrops + QStringList{"DROP TABLE lane_connector_point", "DROP TABLE bus_stop_passenger_arrival"};

// Takes a file of the current schema back to the step before the scenes'
// pedestrian area routes (version 20).
inline const QStringList ScenePedestrianRouteDrops =
    PassengerArrivalDrops + QStringList{"DROP TABLE scene_pedestrian_route_point", "DROP TABLE scene_pedestrian_route"};

// Takes a file of the current schema back to the step before heights,
// routings' lane connectors, drawn junctions and evaluation areas (version
// 19).
inline const QStringList HeightAndLaneChoiceDrops =
    ScenePedestrianRouteDrops + QStringList{"DROP TABLE evaluation_area", "DROP TABLE junction",
                                            "DROP TABLE routing_lane_connector", "DROP TABLE link_point_height"};

// Takes a file of the current schema back to the step before the
// pedestrian start, end and decision points (version 18): paths without
// them, crosswalk lamps without their controller.
inline const QStringList PedestrianNodeDrops =
    HeightAndLaneChoiceDrops + QStringList{"DROP TABLE pedestrian_crosswalk_lamp_controller",
                                           "DROP TABLE pedestrian_path_end", "DROP TABLE pedestrian_node"};

// Takes a file of the current schema back to the step before the details
// of toll and parking time distributions (version 17): their means only.
inline const QStringList TimeDistributionDetailDrops =
    PedestrianNodeDrops + QStringList{"DROP TABLE toll_time_dis_detail"};

// Takes a file of the current schema back to the step before the routes'
// switches (version 16).
inline const QStringList SceneRouteBehaviourDrops =
    TimeDistributionDetailDrops + QStringList{"DROP TABLE scene_route_behaviour"};

// Takes a file of the current schema back to the step before the imported
// trajectories (version 15): no imported routes.
inline const QStringList SceneTrajectoryDrops =
    SceneRouteBehaviourDrops + QStringList{"DROP TABLE scene_route_timeline", "DROP TABLE scene_route_import"};

// Takes a file of the current schema back to the step before the
// distributions of toll and parking decision points (version 14).
inline const QStringList FacilityDistributionDrops =
    SceneTrajectoryDrops + QStringList{"DROP TABLE toll_distribution", "DROP TABLE parking_distribution"};

// Takes a version 14 file (and so one of a later version) back to version
// 13: no toll stations or car parks.
inline const QStringList TollParkingDrops = FacilityDistributionDrops + QStringList{
    "DROP TABLE toll_routing_link",    "DROP TABLE toll_routing",    "DROP TABLE toll_decision_point",
    "DROP TABLE toll_point",           "DROP TABLE toll_lane",       "DROP TABLE toll_time_dis",
    "DROP TABLE parking_routing_link", "DROP TABLE parking_routing", "DROP TABLE parking_decision_point",
    "DROP TABLE parking_stall",        "DROP TABLE parking_region"};

// Takes a version 13 file (and so one of version 14) back to version 12: no
// signal control or flows of scenes, no model parameters.
inline const QStringList SceneControlDrops =
    TollParkingDrops + QStringList{"DROP TABLE scene_signal_control", "DROP TABLE scene_route_flow",
                                   "DROP TABLE model_parameter", "DROP TABLE model_parameter_choice"};

// Takes a version 12 file (and so one of a later version) back to version
// 11: no triggers, obstacles or signal lamps of scenes.
inline const QStringList SceneElementDrops =
    SceneControlDrops + QStringList{"DROP TABLE scene_trigger", "DROP TABLE scene_obstacle_point",
                                    "DROP TABLE scene_obstacle", "DROP TABLE scene_signal_lamp"};

// Takes a version 11 file (and so one of version 12) back to version 10: no
// vehicles under test.
inline const QStringList ExternalEgoDrops = SceneElementDrops + QStringList{"DROP TABLE external_ego"};

// Takes a version 10 file back to version 9: no controllers, detectors or
// zones, and its plans as version 2 made them, whose phases ran in turn: each
// its green and amber time, and as clearance the rest until the next phase's
// turn (its first red) or the end of the cycle.
inline const QStringList ControlDrops{
    "DROP TABLE reconstruction",
    "DROP TABLE limited_zone",
    "DROP TABLE accident_zone_interval_lane",
    "DROP TABLE accident_zone_interval",
    "DROP TABLE accident_zone",
    "DROP TABLE road_work_zone_logo",
    "DROP TABLE road_work_zone",
    "DROP TABLE vehicle_travel_detector",
    "DROP TABLE vehicle_queue_counter",
    "DROP TABLE vehicle_collector",
    "CREATE TABLE old_plan AS SELECT id, name, offset FROM signal_plan",
    "CREATE TABLE old_phase AS WITH turns AS (SELECT id, plan_id, number, name,"
    " (SELECT TOTAL(duration) FROM signal_phase_color c WHERE c.phase_id = signal_phase.id AND color = 'green')"
    " AS green,"
    " (SELECT TOTAL(duration) FROM signal_phase_color c WHERE c.phase_id = signal_phase.id AND color = 'amber')"
    " AS amber,"
    " COALESCE((SELECT duration FROM signal_phase_color c WHERE c.phase_id = signal_phase.id AND seq = 0"
    " AND color = 'red'), 0) AS start,"
    " (SELECT cycle FROM signal_plan WHERE signal_plan.id = plan_id) AS cycle FROM signal_phase)"
    " SELECT id, plan_id, number, name, green, amber,"
    " COALESCE((SELECT next.start FROM turns next WHERE next.plan_id = turns.plan_id"
    " AND next.number = turns.number + 1), cycle) - start - green - amber AS clearance FROM turns",
    "CREATE TABLE old_phase_lamp AS SELECT * FROM signal_phase_lamp",
    "DROP TABLE signal_phase_color",
    "DROP TABLE signal_phase_lamp",
    "DROP TABLE signal_phase",
    "DROP TABLE signal_plan",
    "DROP TABLE signal_controller",
    "CREATE TABLE signal_plan (id INTEGER PRIMARY KEY CHECK (id > 0), name TEXT NOT NULL, offset REAL NOT NULL)",
    "INSERT INTO signal_plan SELECT * FROM old_plan",
    "CREATE TABLE signal_phase (id INTEGER PRIMARY KEY CHECK (id > 0),"
    " plan_id INTEGER NOT NULL REFERENCES signal_plan (id), number INTEGER NOT NULL, name TEXT NOT NULL,"
    " green REAL NOT NULL, amber REAL NOT NULL, clearance REAL NOT NULL, UNIQUE (plan_id, number))",
    "INSERT INTO signal_phase SELECT id, plan_id, number, name, green, amber, clearance FROM old_phase",
    "CREATE TABLE signal_phase_lamp (phase_id INTEGER NOT NULL REFERENCES signal_phase (id),"
    " lamp_id INTEGER NOT NULL REFERENCES signal_lamp (id), PRIMARY KEY (phase_id, lamp_id))",
    "INSERT INTO signal_phase_lamp SELECT * FROM old_phase_lamp",
    "DROP TABLE old_plan",
    "DROP TABLE old_phase",
    "DROP TABLE old_phase_lamp"};
