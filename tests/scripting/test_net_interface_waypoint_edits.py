"""What a script gives a scene route's waypoints (desired time, lane-change
mode, removal flag, departure point) outlives the workbench's edits of that
route: a waypoint the edit keeps keeps them through the draft's commit, the
save and reopening; a new waypoint starts with a new one's values."""

import pytest
from PySide2.QtCore import QPointF

import trovaauto
from plugin_host import network_fixtures

Online = trovaauto.Online
Kind = Online.AutoParticipantKind

host, net = network_fixtures('edited.trova')

TRAJECTORY_XS = (100, 400, 800)
NEW_DETAILS = (0.0, 0, False, 0)


def details_of(number):
    """The script's details of the waypoint of that number (from 1)."""
    return (10.5 * number, number, number % 2 == 1, 20 + number)


def waypoint_record(number, **place):
    record = Online.DynaWaypointParam()
    record.desiredTime, record.laneChangeMode, record.bRemoveVehi, record.departurePointId = details_of(number)
    for name, value in place.items():
        setattr(record, name, value)
    point = Online.DynaVehicleWaypointParam()
    point.waypoint = record
    return point


def make_scene(net):
    """A road and a fragment scene on it with a lane-level ego route and a
    trajectory-level motor route, every waypoint with details of its own;
    the scene's id and the two routings' ids."""
    road = net.createLink([QPointF(0, 0), QPointF(1000, 0)], 2, 'road')
    vehicle = trovaauto._VehicleType()
    vehicle.vehicleTypeName = 'car'
    assert net.createVehicleType(vehicle)
    ego = Online.DynaVehiclePathParam()
    ego.id, ego.name, ego.participantKind, ego.level = 1, 'ego', Kind.Ego, 'lane'
    ego.waypoints = [waypoint_record(n, laneId=road.lanes()[0].id(), dist=dist)
                     for n, dist in enumerate((50, 900), start=1)]
    other = Online.DynaVehiclePathParam()
    other.id, other.name, other.participantKind, other.level = 2, 'cut-in', Kind.Motor, 'trajectory'
    points = []
    for n, x in enumerate(TRAJECTORY_XS, start=1):
        point = waypoint_record(n)
        point.scenePoint = QPointF(x, -1.75)
        points.append(point)
    other.waypoints = points
    param = Online.DynaFragmentSceneParam()
    param.name, param.vehiclePaths, param.executiveSingleRoutingIds = 'Cut-in', [ego, other], [1]
    scene = net.createAutoFragmentScene(param)
    assert scene
    ego = scene.executiveSingleRouting().id()
    [other] = [routing.id() for routing in net.singleRoutings() if routing.id() != ego]
    return scene.id(), ego, other


def anchor(x):
    return {'x': float(x), 'y': 1.75, 'desiredSpeedKmh': 30.0, 'stopTimeSec': 0.0}


def card_speeds(routing, count):
    return {'routingId': routing,
            'waypointSettings': [{'id': n, 'desiredSpeedKmh': 40.0, 'stopTimeSec': 2.0 * n}
                                 for n in range(1, count + 1)]}


def moved_anchors(routing):
    xs = list(TRAJECTORY_XS)
    xs[1] += 25
    return {'routingId': routing, 'name': 'cut-in', 'trajectoryAnchors': [anchor(x) for x in xs]}


def inserted_anchor(routing):
    xs = [TRAJECTORY_XS[0], 250] + list(TRAJECTORY_XS[1:])
    return {'routingId': routing, 'name': 'cut-in', 'trajectoryAnchors': [anchor(x) for x in xs]}


def removed_anchor(routing):
    xs = [TRAJECTORY_XS[0], TRAJECTORY_XS[2]]
    return {'routingId': routing, 'name': 'cut-in', 'trajectoryAnchors': [anchor(x) for x in xs]}


# (what the user does, which route it edits, the update the workbench sends,
# the details the route's waypoints have afterwards)
EDITS = [
    ('card sets speeds and stops', 'ego', lambda r: card_speeds(r, 2), [details_of(1), details_of(2)]),
    ('trajectory anchor moved', 'trajectory', moved_anchors, [details_of(1), details_of(2), details_of(3)]),
    ('trajectory anchor inserted', 'trajectory', inserted_anchor,
     [details_of(1), NEW_DETAILS, details_of(2), details_of(3)]),
    ('trajectory anchor removed', 'trajectory', removed_anchor, [details_of(1), details_of(3)]),
]


def kept_details(net, routing):
    return [(w.desiredTime(), w.laneChangeMode(), w.removeVehi(), w.departurePointId())
            for w in net.findSingleRouting(routing).waypoints()]


@pytest.mark.parametrize('what, route, update, expected', EDITS, ids=[edit[0] for edit in EDITS])
def test_edited_route_keeps_script_details(host, net, what, route, update, expected):
    scene, ego, trajectory = make_scene(net)
    routing = ego if route == 'ego' else trajectory
    assert host.command('scene.draft.begin', sceneKey='scene:%d' % scene)['success']
    answer = host.command('scene.draft.update', **update(routing))
    assert answer['success'], answer
    assert host.command('scene.draft.commit')['success']
    assert net.saveRoadNet()
    net.openNetFle(net.netFilePath())
    assert kept_details(net, routing) == expected
