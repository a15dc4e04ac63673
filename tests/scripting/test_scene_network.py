"""The scene library of the reference network as Python reads it: fragment
scenes, their routes as single routings with waypoints, roads and routing
units, the triggers as scripts and the obstacles, the same as the .trova
file (which the workbench's scene library shows) holds them."""

import sqlite3

import pytest

import trovaauto
import trovaprobe
from network_host import Network, open_crossroads

Scenes = trovaprobe.ProbeScenes
Online = trovaauto.Online
TURN = 'Unprotected left turn'


@pytest.fixture
def saved(tmp_path):
    """A crossroads with its sample scenes and a trigger and an obstacle drawn
    on the left-turn scene, saved and opened again: the file's path."""
    open_crossroads()
    Scenes.addSceneLibrary('crossroads')
    assert Scenes.drawTriggerAndObstacle(TURN, 'Oncoming car', 1.2)
    path = str(tmp_path / 'scenes.trova')
    assert Network.save(path) == ''
    assert Network.open(path) == ''
    return path


def rows(path, query):
    with sqlite3.connect(path) as db:
        return db.execute(query).fetchall()


def test_scenes_routes_waypoints_scripts_and_obstacles_are_those_of_the_file(saved):
    scenes = Scenes.fragmentScenes()
    assert [(s.id(), s.name()) for s in scenes] == rows(saved, 'SELECT id, name FROM fragment_scene ORDER BY id')
    for scene in scenes:
        routes = rows(saved, 'SELECT id, name, participant_kind FROM scene_route WHERE scene_id = {} ORDER BY seq'
                      .format(scene.id()))
        assert [(r.id(), r.name()) for r in scene.executiveSingleRoutings()] == \
            [(i, name) for i, name, kind in routes if kind == 'ego']
        assert scene.executiveSingleRouting() is scene.executiveSingleRoutings()[0]
        assert scene.pedestrianPathIds() == [i for i, _, kind in routes if kind == 'pedestrian']

    routings = Scenes.singleRoutings()
    assert [(r.id(), r.name(), r.level()) for r in routings] == rows(
        saved, 'SELECT r.id, r.name, r.route_level FROM scene_route r JOIN fragment_scene s ON s.id = r.scene_id'
               ' ORDER BY s.id, r.seq')
    for routing in routings:
        waypoints = routing.waypoints()
        stored = rows(saved, 'SELECT desired_speed_kmh, stop_time_sec FROM scene_route_waypoint WHERE route_id = {}'
                             ' ORDER BY seq'.format(routing.id()))
        assert [(w.desiredSpeed(), w.parkingTime()) for w in waypoints] == stored
        assert [w.number() for w in waypoints] == list(range(1, len(stored) + 1))
        assert [w.gType() for w in waypoints] == [0] + [1] * (len(stored) - 2) + [2]
        assert all(w.singleRoutingId() == routing.id() and w is Scenes.waypoint(w.id()) for w in waypoints)
        assert [routing.nextWaypoint(w) for w in waypoints] == waypoints[1:] + [None]

    [script] = Scenes.autoScripts()
    [(route_id, name, executive_id, ttc)] = rows(
        saved, 'SELECT route_id, name, executive_routing_id, target_ttc_sec FROM scene_trigger')
    assert (script.id(), script.name(), script.ttc(), script.triggerValue()) == (route_id, name, ttc, ttc)
    assert script.scriptType() == Online.ScriptType.InteractionTtc
    assert (script.triggerType(), script.detailTriggerType()) == (Online.TriggerType.Time,
                                                                  Online.DetailTriggerType.TimeToConflict)
    assert script.executiveSingleRouting() is Scenes.singleRouting(executive_id)
    assert script.backgroundSingleRouting() is Scenes.singleRouting(route_id)
    assert script.dynamicConflictWaypoint() is None
    [turn] = [s for s in Scenes.fragmentScenes() if s.name() == TURN]
    assert turn.autoScripts() == [script] and turn.autoScripts() is not turn.autoScripts()

    [obstacle] = Scenes.obstacles()
    [(obstacle_id, name, start, end)] = rows(saved, 'SELECT id, name, start_time_sec, end_time_sec FROM scene_obstacle')
    assert (obstacle.id(), obstacle.name(), obstacle.startTime(), obstacle.endTime()) == (obstacle_id, name, start, end)
    assert (obstacle.isStatic(), obstacle.type(), obstacle.targetObjectId()) == (True, 0, 0)
    corners = rows(saved, 'SELECT x, y FROM scene_obstacle_point WHERE obstacle_id = {} ORDER BY seq'.format(obstacle_id))
    assert [(p.x(), p.y()) for p in obstacle.polygon()] == corners


def is_link(section):
    return isinstance(section, trovaauto.ILink)


def test_a_routing_passes_joined_roads_that_its_units_and_waypoints_lie_on(saved):
    for routing in Scenes.singleRoutings():
        roads = routing.roads()
        assert roads and all(road is (Network.link(road.id()) if is_link(road) else Network.connector(road.id()))
                             for road in roads)
        for before, after in zip(roads, roads[1:]):
            if is_link(before) and not is_link(after):
                assert after.fromLink() is before
            elif not is_link(before) and is_link(after):
                assert before.toLink() is after
        units = routing.routingUnits()
        assert len(units) == len(routing.waypoints()) - 1
        passed = [(unit.roadId, unit.type == 'link') for stretch in units for unit in stretch]
        assert [key for index, key in enumerate(passed) if key not in passed[:index]] == \
            [(road.id(), is_link(road)) for road in roads]
        for waypoint in routing.waypoints():
            section = waypoint.section()
            assert section is not None and section.id() == waypoint.roadId()
            assert routing.roadIsOnSingleRouting(section.id(), is_link(section))
            if is_link(section):
                assert waypoint.laneId() == waypoint.toLaneId() and Network.lane(waypoint.laneId()).link() is section
        off_route = [link for link in Network.links() if (link.id(), True) not in passed]
        assert off_route and not routing.roadIsOnSingleRouting(off_route[0].id(), True, 0, 0)


def test_the_ego_and_its_triggered_car_cross_where_both_say(saved):
    [script] = Scenes.autoScripts()
    ego, car = script.executiveSingleRouting(), script.backgroundSingleRouting()
    mine, theirs = ego.crossPointToOtherSingleRouting(car, [], []), car.crossPointToOtherSingleRouting(ego, [], [])
    assert mine.mrDistance > 0 and theirs.mrDistance > 0
    assert mine.mCrossPoint.x() == pytest.approx(theirs.mCrossPoint.x())
    assert mine.mCrossPoint.y() == pytest.approx(theirs.mCrossPoint.y())
    assert (mine.mpMainLaneConnector, mine.mpLaneConnector) == (theirs.mpLaneConnector, theirs.mpMainLaneConnector)


def test_what_python_changes_is_saved_with_the_scene(saved, tmp_path):
    [script] = Scenes.autoScripts()
    routing = script.backgroundSingleRouting()
    routing.setName('Oncoming van')
    routing.waypoints()[1].setDesiredSpeed(25)
    routing.waypoints()[1].setParkingTime(4)
    script.setName('Van released')
    [turn] = [s for s in Scenes.fragmentScenes() if s.name() == TURN]
    turn.setName('Turn left')
    path = str(tmp_path / 'changed.trova')
    assert Network.save(path) == ''
    assert ('Oncoming van',) in rows(path, 'SELECT name FROM scene_route')
    assert rows(path, 'SELECT name FROM scene_trigger') == [('Van released',)]
    assert rows(path, 'SELECT desired_speed_kmh, stop_time_sec FROM scene_route_waypoint WHERE route_id = {} AND seq = 1'
                .format(routing.id())) == [(25.0, 4.0)]
    assert ('Turn left',) in rows(path, 'SELECT name FROM fragment_scene')
