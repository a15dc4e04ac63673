"""Autonomous-driving scene objects through the network interface over a
running reference host: fragment scenes of the scene library made,
changed and removed (with the host's reason written into a holder), their
single routings, waypoints, scripts and obstacles, one history step for
each change, and all of it saved with the network."""

import pytest
from PySide2.QtCore import QPointF

import trovaauto
import trovaprobe
from conftest import WRONG_ARGUMENTS, assert_net_call
from plugin_host import network_fixtures

Host = trovaprobe.ProbeHostInterfaces
Online = trovaauto.Online
Kind = Online.AutoParticipantKind
TOO_MANY = 'too many arguments'
NOT_ENOUGH = 'not enough arguments'

host, net = network_fixtures('scenes.trova')


def make_road(net):
    """A two-lane road of 1 km with a motor vehicle type."""
    road = net.createLink([QPointF(0, 0), QPointF(1000, 0)], 2, 'road')
    vehicle = trovaauto._VehicleType()
    vehicle.vehicleTypeName = 'car'
    assert net.createVehicleType(vehicle)
    return road


def waypoint_param(lane, dist, speed=0.0, **fields):
    param = Online.DynaWaypointParam()
    param.laneId, param.dist, param.desiredSpeed = lane.id(), dist, speed
    for name, value in fields.items():
        setattr(param, name, value)
    return param


def path_param(path_id, kind, lane, dists):
    path = Online.DynaVehiclePathParam()
    path.id, path.name, path.participantKind, path.level = path_id, 'path %d' % path_id, kind, 'lane'
    points = []
    for dist in dists:
        point = Online.DynaVehicleWaypointParam()
        point.waypoint = waypoint_param(lane, dist, 36.0)
        points.append(point)
    path.waypoints = points
    return path


def scene_param(road, name='Cut-in', script=True):
    """An ego path on the right lane, a background path on the left one and
    a trigger on the background path."""
    param = Online.DynaFragmentSceneParam()
    param.name = name
    param.vehiclePaths = [path_param(1, Kind.Ego, road.lanes()[0], [50, 900]),
                          path_param(2, Kind.Motor, road.lanes()[1], [100, 800])]
    param.executiveSingleRoutingIds = [1]
    if script:
        trigger = Online.DynaScriptParam()
        trigger.name, trigger.executiveSingleRoutingId, trigger.backgroundSingleRoutingId = 'go', 1, 2
        trigger.triggerValue = 1.5
        param.scripts = [trigger]
    return param


def obstacle_param(scene, x=500.0, **fields):
    param = Online.DynaObstacleParam()
    param.obstacleName, param.targetObjectId, param.startTime, param.endTime = 'cone', scene.id(), 5, 60
    param.lPoint = [QPointF(x, -1), QPointF(x + 4, -1), QPointF(x + 4, -3), QPointF(x, -3)]
    for name, value in fields.items():
        setattr(param, name, value)
    return param


def names(scenes):
    return [scene.name() for scene in scenes]


def test_a_fragment_scene_with_its_paths_and_trigger(net):
    road = make_road(net)
    scene = net.createAutoFragmentScene(scene_param(road))
    assert net.allAutoFragmentScenes() == [scene] and scene.name() == 'Cut-in'
    [ego] = scene.executiveSingleRoutings()
    assert scene.executiveSingleRouting() is ego and ego.level() == 'lane' and ego.name() == 'path 1'
    assert [w.desiredSpeed() for w in ego.waypoints()] == [36.0, 36.0]
    assert [w.distToStart() for w in ego.waypoints()] == pytest.approx([50, 900], abs=0.01)
    [script] = scene.autoScripts()
    assert net.allAutoDrivingScripts() == [script] and net.autoDrivingScript(script.id()) is script
    assert (script.name(), script.ttc(), script.executiveSingleRouting()) == ('go', 1.5, ego)
    assert script.backgroundSingleRouting().name() == 'path 2'
    assert [r.name() for r in net.singleRoutings()] == ['path 1', 'path 2']


# (call, result, holder text afterwards): the holder keeps its text when
# the host takes the change and holds the host's reason when it refuses.
def holder_calls(net, road, scene):
    taken = scene_param(road, 'Taken')
    unknown = scene_param(road, 'Nowhere')
    unknown.id = scene.id() + 50
    no_ego = scene_param(road, 'No ego', script=False)
    no_ego.executiveSingleRoutingIds = [7]
    renamed = Online.DynaFragmentSceneParam()
    renamed.id, renamed.name = scene.id(), 'Cut-in 2'
    return [
        (lambda h: net.createAutoFragmentScene(scene_param(road), h), None, '已有名为“Cut-in”的片段式场景。'),
        (lambda h: net.createAutoFragmentScene(scene_param(road, ' '), h), None, '名称'),
        (lambda h: net.createAutoFragmentScene(no_ego, h), None, '主车路径 7 不是这个场景的车辆路径。'),
        (lambda h: net.createAutoFragmentScene(taken, h), 'Taken', 'before'),
        (lambda h: net.updateAutoFragmentScene(unknown, h), False,
         '没有标识为 %d 的片段式场景。' % unknown.id),
        (lambda h: net.updateAutoFragmentScene(renamed, h), True, 'before'),
        (lambda h: net.removeAutoFragmentScene(scene.id() + 50, h), False,
         '没有标识为 %d 的片段式场景。' % (scene.id() + 50)),
    ]


def test_fragment_scene_holders_get_the_hosts_reason(net):
    road = make_road(net)
    scene = net.createAutoFragmentScene(scene_param(road))
    for call, result, text in holder_calls(net, road, scene):
        before = names(net.allAutoFragmentScenes())
        holder = trovaauto.objstring('before')
        answer = call(holder)
        assert (answer.name() if isinstance(answer, trovaauto.IAutoFragmentScene) else answer) == result
        assert text in holder.value
        if result in (None, False):
            assert names(net.allAutoFragmentScenes()) == before, text
    assert names(net.allAutoFragmentScenes()) == ['Cut-in 2', 'Taken']
    # A None holder is a null one: the host refuses the same way.
    assert net.createAutoFragmentScene(scene_param(road, 'Taken'), None) is None
    assert net.removeAutoFragmentScene(scene.id() + 50, None) is False
    assert net.removeAutoFragmentScene(scene.id())
    assert names(net.allAutoFragmentScenes()) == ['Taken']
    assert scene.name() == '' and scene.executiveSingleRoutings() == [], 'removed scenes stay detached'
    net.openNetFle(net.netFilePath())
    with pytest.raises(RuntimeError):
        scene.name()


def calls(scene, waypoint):
    """(method, positional arguments, keywords, outcome) on a network-less
    interface: None for a call the binding takes, TypeError for Python's
    own refusal."""
    holder = trovaauto.objstring()
    routing = Online.DynaSingleRoutingParam()
    return [
        ('createAutoFragmentScene', (scene,), {}, None),
        ('createAutoFragmentScene', (scene, holder), {}, None),
        ('createAutoFragmentScene', (scene, None), {}, None),
        ('createAutoFragmentScene', (scene, 'text'), {}, WRONG_ARGUMENTS),
        ('createAutoFragmentScene', (42,), {}, WRONG_ARGUMENTS),
        ('createAutoFragmentScene', (scene,), {'error': holder}, TypeError),
        ('createAutoFragmentScene', (), {}, TypeError),
        ('createAutoFragmentScene', (scene, holder, holder), {}, TypeError),
        ('removeAutoFragmentScene', (7, holder), {}, None),
        ('removeAutoFragmentScene', ('7',), {}, WRONG_ARGUMENTS),
        ('createSingleRouting', (routing,), {}, None),
        ('createSingleRouting', (routing,), {'lIWaypoint': [waypoint, waypoint]}, None),
        ('createSingleRouting', (routing, (waypoint,)), {}, None),
        ('createSingleRouting', (routing, [waypoint, None]), {}, WRONG_ARGUMENTS),
        ('createSingleRouting', (routing, iter([waypoint])), {}, WRONG_ARGUMENTS),
        ('createSingleRouting', (routing, [waypoint]), {'lIWaypoint': [waypoint]}, TOO_MANY),
        ('createSingleRouting', (), {'param': routing}, NOT_ENOUGH),
        ('createWaypoint', (Online.DynaWaypointParam(), 1), {}, TypeError),
        ('removeObstacle', ('5',), {}, TypeError),
    ]


def test_argument_rules(net):
    road = make_road(net)
    made = net.createAutoFragmentScene(scene_param(road))
    waypoint = made.executiveSingleRouting().waypoints()[0]
    bare = trovaauto.NetInterface()
    for method, args, kwargs, outcome in calls(scene_param(road), waypoint):
        assert_net_call(bare, method, args, kwargs, outcome)


def test_waypoints_and_single_routings(net):
    road = make_road(net)
    scene = net.createAutoFragmentScene(scene_param(road, script=False))
    ego = scene.executiveSingleRouting()
    lane = road.lanes()[0]
    middle = net.createWaypoint(waypoint_param(lane, 400, 20.0, singleRoutingId=ego.id(), number=2,
                                               parkingTime=3.0))
    assert middle.id() == ego.id() * 1000 + 2 and ego.waypoints()[1] is middle
    assert (middle.desiredSpeed(), middle.parkingTime(), middle.laneId()) == (20.0, 3.0, lane.id())
    assert net.findWaypoint(middle.id()) is middle and middle in net.waypoints() and len(net.waypoints()) == 5
    assert net.createWaypoint(waypoint_param(lane, 5000, singleRoutingId=ego.id())) is None
    assert net.createWaypoint(waypoint_param(lane, 10, singleRoutingId=999)) is None
    assert len(ego.waypoints()) == 3
    assert net.updateWaypoint(waypoint_param(lane, 450, 30.0, id=middle.id()))
    assert middle.desiredSpeed() == 30.0 and middle.distToStart() == pytest.approx(450, abs=0.01)
    assert not net.updateWaypoint(waypoint_param(lane, 450, id=ego.id() * 1000 + 9))
    # A routing through waypoints of the scene: the scene has its ego route,
    # so this one is a background vehicle's.
    param = Online.DynaSingleRoutingParam()
    param.name, param.desiredMode = 'copy', 2
    first, last = ego.waypoints()[0], ego.waypoints()[2]
    copy = net.createSingleRouting(param, lIWaypoint=[first, last])
    assert copy.name() == 'copy' and copy.desiredMode() == 2 and len(copy.waypoints()) == 2
    assert net.findSingleRouting(copy.id()) is copy and scene.executiveSingleRoutings() == [ego]
    assert net.createSingleRouting(param) is None, 'a routing needs two waypoints'
    assert net.createSingleRouting(param, [first]) is None
    param.lWaypointId = [first.id(), middle.id()]
    assert len(net.createSingleRouting(param).waypoints()) == 2
    param.id, param.name, param.level = copy.id(), 'renamed', 'link'
    assert net.updateSingleRouting(param) and (copy.name(), copy.level()) == ('renamed', 'link')
    param.level = 'sky'
    assert not net.updateSingleRouting(param) and copy.level() == 'link'
    assert net.removeWaypoint(middle) and len(ego.waypoints()) == 2
    assert not net.removeWaypoint(ego.waypoints()[0]), 'a routing keeps two waypoints'
    assert net.removeSingleRouting(copy) and not net.removeSingleRouting(copy)
    assert copy.name() == '' and net.findSingleRouting(copy.id()) is None


def test_scripts_and_obstacles(net):
    road = make_road(net)
    scene = net.createAutoFragmentScene(scene_param(road, script=False))
    ego = scene.executiveSingleRouting()
    background = [r for r in net.singleRoutings() if r is not ego][0]
    trigger = Online.DynaScriptParam()
    trigger.name, trigger.backgroundSingleRoutingId, trigger.triggerValue = 'release', ego.id(), 2.0
    assert net.createAutoDrivingScript(trigger) is None, 'an ego route takes no trigger'
    trigger.backgroundSingleRoutingId = background.id()
    script = net.createAutoDrivingScript(trigger)
    assert script.executiveSingleRouting() is ego and script.ttc() == 2.0
    assert net.createAutoDrivingScript(trigger) is None, 'one trigger for each route'
    assert not net.removeSingleRouting(ego), 'the trigger waits for its ego vehicle'
    obstacle = net.createObstacle(obstacle_param(scene))
    assert net.obstacles() == [obstacle] and net.findObstacle(obstacle.id()) is obstacle
    assert (obstacle.name(), obstacle.startTime(), obstacle.endTime(), len(obstacle.polygon())) == ('cone', 5, 60, 4)
    for refused in [obstacle_param(scene, lPoint=[QPointF(0, 0), QPointF(1, 1)]),
                    obstacle_param(scene, startTime=70), obstacle_param(scene, targetObjectId=scene.id() + 9)]:
        assert net.createObstacle(refused) is None
    moved = obstacle_param(scene, 600.0, obstacleId=obstacle.id(), obstacleName='barrier')
    assert net.updateObstacle(moved) and obstacle.name() == 'barrier' and obstacle.polygon()[0] == QPointF(600, -1)
    assert not net.updateObstacle(obstacle_param(scene, obstacleId=obstacle.id() + 5))
    assert net.removeObstacle(obstacle.id()) and not net.removeObstacle(obstacle.id())
    assert net.obstacles() == [] and net.findObstacle(obstacle.id()) is None


def test_each_change_is_one_history_step(net, host):
    road = make_road(net)
    scene = net.createAutoFragmentScene(scene_param(road))
    obstacle = net.createObstacle(obstacle_param(scene))
    assert host.command('history.undo')['success'] and net.obstacles() == []
    assert host.command('history.undo')['success'] and net.allAutoFragmentScenes() == []
    assert host.command('history.redo')['success'] and names(net.allAutoFragmentScenes()) == ['Cut-in']
    assert host.command('history.redo')['success'] and [o.id() for o in net.obstacles()] == [obstacle.id()]


def test_scenes_are_saved_with_the_network(net, host):
    road = make_road(net)
    scene = net.createAutoFragmentScene(scene_param(road))
    net.createObstacle(obstacle_param(scene))
    assert net.saveRoadNet()
    net.openNetFle(net.netFilePath())
    [scene] = net.allAutoFragmentScenes()
    assert scene.name() == 'Cut-in' and len(net.singleRoutings()) == 2 and len(net.obstacles()) == 1
    [script] = net.allAutoDrivingScripts()
    assert script.executiveSingleRouting() is scene.executiveSingleRouting() and script.ttc() == 1.5
    # The workbench reads the library from the host's snapshot.
    listed = host.window.trovaAutoWorkspaceSnapshot()['fragmentSceneItems']
    assert [(item['name'], item['participantCount']) for item in listed] == [('Cut-in', 2)]


def test_what_the_host_gets_from_fragment_scene_overrides(capfd):
    calls = []

    class Both(trovaauto.NetInterface):
        def createAutoFragmentScene(self, scene, error=None):
            calls.append((scene.name, error is None))
            if error is not None:
                error.value = 'refused ' + scene.name
            return None

    class OneForm(trovaauto.NetInterface):
        def createAutoFragmentScene(self, scene):
            calls.append(scene.name)
            return None

    # (interface, holder form, null holder, what the host got)
    for net, holder, null, answer in [(Both(), True, False, 'null|refused a'), (Both(), True, True, 'null|before'),
                                      (Both(), False, False, 'null'), (OneForm(), False, False, 'null'),
                                      (OneForm(), True, False, 'null|before'),
                                      (trovaauto.NetInterface(), True, False, 'null|before')]:
        assert Host.createAutoFragmentScene(net, 'a', holder, null) == answer
    assert calls == [('a', False), ('a', True), ('a', True), 'a']
    assert 'TypeError' in capfd.readouterr().err, 'the one-form override cannot take the holder'
