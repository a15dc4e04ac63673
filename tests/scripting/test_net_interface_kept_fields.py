"""What a script gives toll lanes, parking regions, accident zones, scene
routes, their waypoints and scripts, and obstacles through the network
interface is kept with the network: set, saved, reopened and read back."""

import sqlite3

import pytest
from PySide2.QtCore import QPointF

import trovaauto
from plugin_host import network_fixtures

Online = trovaauto.Online
Kind = Online.AutoParticipantKind

host, net = network_fixtures('kept.trova')


def make_site(net):
    """A road with a toll lane, a parking region and an accident zone, and a
    fragment scene with an ego route, a background route with a script and
    an obstacle; the ids of what was made."""
    road = net.createLink([QPointF(0, 0), QPointF(1000, 0)], 2, 'road')
    vehicle = trovaauto._VehicleType()
    vehicle.vehicleTypeName = 'car'
    assert net.createVehicleType(vehicle)
    toll = Online.TollStation.DynaTollLane()
    toll.name, toll.roadId, toll.laneNumber, toll.location, toll.length = 'toll', road.id(), 0, 600.0, 30.0
    toll.tollPointLen, toll.speedId = 4.5, 7
    region = Online.ParkingLot.DynaParkingRegion()
    region.name, region.roadId, region.laneNumber, region.location, region.length = 'park', road.id(), 1, 700.0, 40.0
    for name, value in PARKING.items():
        setattr(region, name, value)
    accident = Online.DynaAccidentZoneParam()
    accident.roadId, accident.name, accident.location, accident.length = road.id(), 'crash', 500.0, 20.0
    accident.limitSpeed, accident.controlLength, accident.mlFromLaneNumber = 20.0, 60.0, [1]
    for name, value in ACCIDENT.items():
        setattr(accident, name, value)
    scene = net.createAutoFragmentScene(scene_param(road))
    obstacle = Online.DynaObstacleParam()
    obstacle.obstacleName, obstacle.targetObjectId, obstacle.startTime, obstacle.endTime = 'cone', scene.id(), 5, 60
    obstacle.lPoint = [QPointF(300, -1), QPointF(304, -1), QPointF(304, -3)]
    for name, value in OBSTACLE.items():
        setattr(obstacle, name, value)
    ego = scene.executiveSingleRouting()
    [script] = scene.autoScripts()
    return {'toll': net.createTollLane(toll).id(), 'region': net.createParkingRegion(region).id(),
            'accident': net.createAccidentZone(accident).id(), 'obstacle': net.createObstacle(obstacle).id(),
            'ego': ego.id(), 'background': script.backgroundSingleRouting().id(), 'script': script.id(),
            'first': ego.waypoints()[0].id(), 'last': ego.waypoints()[-1].id()}


def scene_param(road):
    paths = []
    for path_id, kind, lane in [(1, Kind.Ego, 0), (2, Kind.Motor, 1)]:
        path = Online.DynaVehiclePathParam()
        path.id, path.name, path.participantKind, path.level = path_id, 'path %d' % path_id, kind, 'lane'
        points = []
        for dist in (50, 900):
            waypoint = Online.DynaWaypointParam()
            waypoint.laneId, waypoint.dist = road.lanes()[lane].id(), dist
            point = Online.DynaVehicleWaypointParam()
            point.waypoint = waypoint
            points.append(point)
        path.waypoints = points
        paths.append(path)
    script = Online.DynaScriptParam()
    script.name, script.executiveSingleRoutingId, script.backgroundSingleRoutingId = 'go', 1, 2
    param = Online.DynaFragmentSceneParam()
    param.name, param.vehiclePaths, param.executiveSingleRoutingIds, param.scripts = 'Cut-in', paths, [1], [script]
    return param


PARKING = {'findParkingStallStrategy': 2, 'parkingStallPos': 1, 'arrangeType': 3, 'firstParkingStallAttract': 10,
           'middleParkingStallAttract': 20, 'lastParkingStallAttract': 30, 'menaValue': 45.5, 'variance': 2.25,
           'parkingSpeed': 7.5, 'joinGap': 3.25, 'parkingType': 1, 'attract': 60}
ACCIDENT = {'level': 3, 'needStayed': True, 'needRescue': 2, 'rescueTime': 900, 'waitTimeBeforeRescue': 120}
OBSTACLE = {'obstacleType': 5, 'isStatic': False, 'elevationMeters': -1.5, 'heightMeters': 2.25}


def update_last_waypoint(net, ids):
    record = Online.DynaWaypointParam()
    record.id, record.desiredSpeed, record.parkingTime = ids['last'], 30.0, 2.0
    record.desiredTime, record.laneChangeMode, record.bRemoveVehi, record.departurePointId = 42.5, 2, True, 9
    assert net.updateWaypoint(record)


def update_background_routing(net, ids):
    record = Online.DynaSingleRoutingParam()
    record.id, record.desiredMode, record.laneChangeMode = ids['background'], 4, 5
    assert net.updateSingleRouting(record)


def detail_row(net, table, key, value):
    with sqlite3.connect(net.netFilePath()) as db:
        cursor = db.execute('select * from %s where %s = ?' % (table, key), (value,))
        names = [column[0] for column in cursor.description]
        return dict(zip(names, cursor.fetchone()))


# (what, how a script sets it, how it is read back after reopening, the
# value set). What the interface has no reader for is read from the file
# the reopened network is saved to.
FIELDS = [
    ('toll point length', None, lambda n, i: n.findTollLane(i['toll']).dynaTollLane().tollPointLen, 4.5),
    ('toll speed id', None, lambda n, i: n.findTollLane(i['toll']).dynaTollLane().speedId, 7),
] + [
    ('parking ' + name, None, lambda n, i, name=name: getattr(n.findParkingRegion(i['region']).dynaParkingRegion(),
                                                             name), value)
    for name, value in PARKING.items()
] + [
    ('accident ' + column, None, lambda n, i, column=column: detail_row(n, 'accident_zone_detail', 'zone_id',
                                                                         i['accident'])[column], value)
    for column, value in [('level', 3), ('need_stayed', 1), ('need_rescue', 2), ('rescue_time', 900),
                          ('wait_before_rescue', 120)]
] + [
    ('obstacle type', None, lambda n, i: n.findObstacle(i['obstacle']).type(), 5),
    ('obstacle static flag', None, lambda n, i: n.findObstacle(i['obstacle']).isStatic(), False),
    ('obstacle elevation', None,
     lambda n, i: detail_row(n, 'scene_obstacle_detail', 'obstacle_id', i['obstacle'])['elevation_m'], -1.5),
    ('obstacle height', None,
     lambda n, i: detail_row(n, 'scene_obstacle_detail', 'obstacle_id', i['obstacle'])['height_m'], 2.25),
    ('routing desired mode by setter', lambda n, i: n.findSingleRouting(i['ego']).setDesiredMode(3),
     lambda n, i: n.findSingleRouting(i['ego']).desiredMode(), 3),
    ('routing lane-change mode by setter', lambda n, i: n.findSingleRouting(i['ego']).setLaneChangeMode(2),
     lambda n, i: n.findSingleRouting(i['ego']).laneChangeMode(), 2),
    ('routing desired mode by record', update_background_routing,
     lambda n, i: n.findSingleRouting(i['background']).desiredMode(), 4),
    ('routing lane-change mode by record', None, lambda n, i: n.findSingleRouting(i['background']).laneChangeMode(),
     5),
    ('script stop distance', lambda n, i: n.autoDrivingScript(i['script']).setLimitDistForStopChooseVehi(35.0),
     lambda n, i: n.autoDrivingScript(i['script']).limitDistForStopChooseVehi(), 35.0),
    ('waypoint desired time by setter', lambda n, i: n.findWaypoint(i['first']).setDesiredTime(12.5),
     lambda n, i: n.findWaypoint(i['first']).desiredTime(), 12.5),
    ('waypoint lane-change mode by setter', lambda n, i: n.findWaypoint(i['first']).setLaneChangeMode(1),
     lambda n, i: n.findWaypoint(i['first']).laneChangeMode(), 1),
    ('waypoint removal flag by setter', lambda n, i: n.findWaypoint(i['first']).setRemoveVehi(True),
     lambda n, i: n.findWaypoint(i['first']).removeVehi(), True),
    ('waypoint departure point by setter', lambda n, i: n.findWaypoint(i['first']).setDeparturePointId(6),
     lambda n, i: n.findWaypoint(i['first']).departurePointId(), 6),
    ('waypoint desired time by record', update_last_waypoint, lambda n, i: n.findWaypoint(i['last']).desiredTime(),
     42.5),
    ('waypoint lane-change mode by record', None, lambda n, i: n.findWaypoint(i['last']).laneChangeMode(), 2),
    ('waypoint removal flag by record', None, lambda n, i: n.findWaypoint(i['last']).removeVehi(), True),
    ('waypoint departure point by record', None, lambda n, i: n.findWaypoint(i['last']).departurePointId(), 9),
]


def test_every_field_set_by_a_script_survives_reopening(net):
    ids = make_site(net)
    for what, set_field, read, value in FIELDS:
        if set_field:
            set_field(net, ids)
            assert read(net, ids) == value, what
    assert net.saveRoadNet()
    net.openNetFle(net.netFilePath())
    assert net.saveRoadNet()
    lost = [(what, read(net, ids), value) for what, _, read, value in FIELDS if read(net, ids) != value]
    assert lost == []


def test_values_the_file_cannot_hold_change_nothing(net):
    ids = make_site(net)
    waypoint = net.findWaypoint(ids['first'])
    waypoint.setDesiredTime(float('nan'))
    waypoint.setDesiredTime(-1.0)
    assert waypoint.desiredTime() == 0.0
    region = Online.ParkingLot.DynaParkingRegion(net.findParkingRegion(ids['region']).dynaParkingRegion())
    region.joinGap = float('inf')
    assert net.updateParkingRegion(region) is None
    assert net.findParkingRegion(ids['region']).dynaParkingRegion().joinGap == 3.25
    obstacle = Online.DynaObstacleParam()
    obstacle.obstacleId, obstacle.obstacleName, obstacle.heightMeters = ids['obstacle'], 'cone', -2.0
    obstacle.lPoint = [QPointF(300, -1), QPointF(304, -1), QPointF(304, -3)]
    assert not net.updateObstacle(obstacle) and net.findObstacle(ids['obstacle']).type() == 5
    assert net.saveRoadNet()
