"""The network interface over a running reference host: a network made
from an empty file, saved and opened again; its attributes, scene settings,
background and screen recording; links, lanes and connectors made, changed,
moved and removed; the grid's queries against a scan of every section;
routings, decision and dispatch points, vehicle types, paths through the
network; bus lines and stations, and a bus standing at its station in a
run; the example program."""

import json
import os
import sqlite3
import subprocess
import sys
from pathlib import Path

import pytest
from PySide2.QtCore import QPointF, QRectF
from PySide2.QtGui import QPolygonF, QVector3D
from PySide2.QtWidgets import QGraphicsScene, QGraphicsView

import trovaauto
import trovaprobe
from network_host import run_example, write_sample
from plugin_host import network_fixtures, settle

Run = trovaprobe.ProbeSimulation
UnitOfMeasure = trovaauto.UnitOfMeasure
EXAMPLE = Path(__file__).resolve().parents[2] / 'examples' / 'net_build.py'
GRID = 10.0
# Points on, beside and between the roads of the fan, and far off.
POINTS = [QPointF(x, y) for x, y in [(5, 1), (50, 0), (99.5, 3), (105, -2), (140, 0), (150, 22), (180, 45),
                                     (150, -30), (210, -61), (9.99, 10), (-40, -40), (400, 400), (120.0, 0.0)]]


host, net = network_fixtures('made.trova')


def make_fan(net):
    """A link west of a junction at (120, 0) and three links leaving it; the
    connectors from the first to each of the others."""
    west = net.createLink([QPointF(0, 0), QPointF(100, 0)], 2, 'west')
    ways = [net.createLinkWithLaneWidth(points, [3.0, 3.5], name) for name, points in [
        ('east', [QPointF(140, 0), QPointF(240, 0)]),
        ('south', [QPointF(130, 20), QPointF(200, 80)]),
        ('north', [QPointF(130, -20), QPointF(200, -80), QPointF(260, -80)])]]
    joins = [net.createConnector(west.id(), way.id(), [0, 1], [0, 1], 'to ' + way.name()) for way in ways]
    return west, ways, joins


def test_an_empty_file_is_made_once_and_never_written_over(host, tmp_path):
    net = host.root.netInterface()
    path = tmp_path / 'kept.trova'
    assert net.createEmptyNetFile(str(path), dbver=7)
    before = path.read_bytes()
    assert not net.createEmptyNetFile(str(path)) and path.read_bytes() == before
    assert not net.createEmptyNetFile(str(tmp_path / 'missing' / 'a.trova'))


OPEN_BY_INDEX = """
import sys, trovaauto
factory = trovaauto.CorvexFactory()
factory.build(None, {'showWindow': False})
net = trovaauto.corvexIFace().netInterface()
net.openNetByNetId(int(sys.argv[1]))
print(net.netFilePath())
"""


def test_a_script_opens_the_indexed_project_of_its_runtime_folder(tmp_path):
    """A script's host reads the project index of TROVA_WIN_RUNTIME_DIR, as
    the launcher's does."""
    made = tmp_path / 'indexed.trova'
    write_sample(made, 'straight')
    (tmp_path / 'Config').mkdir()
    (tmp_path / 'Config' / 'projects.json').write_text(json.dumps({'projects': [{'path': str(made)}]}))
    script = tmp_path / 'open_by_index.py'
    script.write_text(OPEN_BY_INDEX)
    environment = dict(os.environ, QT_QPA_PLATFORM='offscreen', TROVA_WIN_RUNTIME_DIR=str(tmp_path))
    done = subprocess.run([sys.executable, str(script), '1'], capture_output=True, text=True, timeout=120,
                          env=environment)
    assert done.returncode == 0, done.stderr
    assert str(made) in done.stdout.splitlines()


def test_a_network_made_saved_and_opened_again(net):
    west, ways, joins = make_fan(net)
    attrs = net.setNetAttrs('made', otherAttrsJson={'a': 1}, centerPoint=QPointF(10, 20))
    assert attrs is net.netAttrs() and attrs is net.roadNet()
    assert (attrs.netName(), attrs.type(), attrs.otherAttrs()) == ('made', 'Corvex', {'a': 1})
    net.setSceneSize(800, 600)
    assert net.links() == [west, *ways] and net.findLink(west.id()) is west
    assert net.linkIds() == [link.id() for link in net.links()] and net.linkCount() == 4
    assert net.connectors() == joins and net.findConnectorByLinkIds(west.id(), ways[1].id()) is joins[1]
    assert net.sections() == [west, *ways, *joins]
    lanes = west.lanes()
    assert [lane.width() for lane in ways[0].lanes()] == [3.0, 3.5]
    lane_connector = net.findLaneConnector(lanes[0].id(), ways[0].lanes()[0].id())
    assert lane_connector is net.findLaneConnector(lane_connector.id())
    assert net.getIDByItemName('north') == ways[2].id() and net.getIDByItemName('nothing') == 0
    assert net.saveRoadNet()
    path = net.netFilePath()
    net.openNetFle(path)
    assert [link.name() for link in net.links()] == ['west', 'east', 'south', 'north']
    assert [c.name() for c in net.connectors()] == ['to east', 'to south', 'to north']
    assert [len(c.laneConnectors()) for c in net.connectors()] == [2, 2, 2]
    assert net.netAttrs().netName() == 'made' and net.netAttrs().otherAttrs()['a'] == 1
    assert net.sceneWidth() == 800 and net.sceneHeigth(UnitOfMeasure.Pixel) == trovaauto.m2p(600)
    assert net.linkCenterPoints(net.links()[3].id()) == [QPointF(130, -20), QPointF(200, -80), QPointF(260, -80)]
    # The objects of the network that was closed are no longer usable.
    for use in [west.name, lambda: net.moveLinks([net.links()[0], west], QPointF(5, 5))]:
        with pytest.raises(RuntimeError):
            use()
    assert net.linkCenterPoints(net.links()[0].id()) == [QPointF(0, 0), QPointF(100, 0)]


def test_links_refused_changed_and_moved(net):
    west, ways, joins = make_fan(net)
    for made in [net.createLink([QPointF(0, 0)], 1), net.createLink([QPointF(0, 0), QPointF(0, 0)], 1),
                 net.createLink([QPointF(0, 0), QPointF(5, 0)], 0),
                 net.createLinkWithLaneWidth([QPointF(0, 0), QPointF(5, 0)], [3.0, -1.0]),
                 net.createConnector(west.id(), ways[0].id(), [0, 2], [0, 1]),
                 net.createConnector(west.id(), ways[0].id(), [0], [0, 1])]:
        assert made is None
    assert net.linkCount() == 4 and net.connectorCount() == 3
    record = trovaauto._Link()
    record.linkID, record.linkName, record.limitSpeed = west.id(), 'renamed', 80
    lane = trovaauto._Lane()
    lane.laneID, lane.width = west.lanes()[1].id(), 4.0
    assert net.updateLink(record, [lane], [QPointF(0, 5), QPointF(100, 5)]) is west
    assert (west.name(), west.limitSpeed(), west.lanes()[1].width()) == ('renamed', 80, 4.0)
    net.moveLinks([ways[0], ways[0], west], QPointF(1, 1), UnitOfMeasure.Metric)
    assert net.linkCenterPoints(west.id()) == [QPointF(1, 6), QPointF(101, 6)]
    assert net.linkCenterPoints(ways[0].id())[0] == QPointF(141, 1)


def test_the_scene_and_view_are_the_hosts(net, host):
    scene, view = net.graphicsScene(), net.graphicsView()
    assert isinstance(scene, QGraphicsScene) and net.graphicsScene() is scene
    assert isinstance(view, QGraphicsView) and view is host.view and view.scene() is scene
    make_fan(net)
    assert net.boundingRect().contains(QRectF(0, -80, 260, 160)) and net.roadNetArea() > 0
    assert net.sceneScale() > 0 and net.enableInteraction()


def cell_of(point):
    x, y = int(point.x() // GRID), int(point.y() // GRID)
    return QRectF(x * GRID, y * GRID, GRID, GRID)


def scanned(net, cells):
    """The sections whose outline touches one of the cells, looked at one by one."""
    return [s for s in net.sections() if any(s.polygon().intersects(QPolygonF(cell)) for cell in cells)]


def around(point, count):
    cell = cell_of(point)
    if count == 1:
        return [cell]
    if count == 9:
        return [cell.translated(dx * GRID, dy * GRID) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
    dx = -GRID if point.x() - cell.left() < GRID / 2 else GRID
    dy = -GRID if point.y() - cell.top() < GRID / 2 else GRID
    return [cell, cell.translated(dx, 0), cell.translated(0, dy), cell.translated(dx, dy)]


def test_grid_queries_agree_with_a_scan_of_every_section(net):
    make_fan(net)
    net.buildNetGrid(GRID)
    for point in POINTS:
        for count, query in [(1, net.findSectionOn1Cell), (4, net.findSectionOn4Cell), (9, net.findSectionOn9Cell)]:
            assert query(point) == scanned(net, around(point, count)), (point, count)
        everywhere = net.locateOnSections(point, net.sections())
        near = net.locateOnCrid(point, 9)
        if everywhere and everywhere[0].leastDist < GRID:
            assert near[0].pLaneObject is everywhere[0].pLaneObject
            assert near[0].leastDist == pytest.approx(everywhere[0].leastDist)
        assert [p.leastDist for p in near] == sorted(p.leastDist for p in near)
        # One cell: a place on each lane of the cell's sections, nearest first.
        one = net.locateOnCrid(point)
        assert sorted(p.pLaneObject.id() for p in one) == sorted(
            lane.id() for section in net.findSectionOn1Cell(point)
            for lane in (section.lanes() if hasattr(section, 'lanes') else section.laneConnectors()))
        assert [p.leastDist for p in one] == sorted(p.leastDist for p in one)


def test_locating_a_point_on_a_lane(net):
    west, ways, joins = make_fan(net)
    lanes = west.lanes()
    places = net.locateOnSections(QPointF(40, 1.75), [west], 1.0)
    assert [p.pLaneObject for p in places] == [lanes[0]]
    place = places[0]
    assert (place.point, place.leastDist, place.distToStart, place.segmIndex) == (QPointF(40, 1.75), 0, 40, 0)
    assert net.locateOnCrid(QPointF(trovaauto.m2p(40), trovaauto.m2p(1.75)), 9, UnitOfMeasure.Pixel)[0].distToStart \
        == pytest.approx(trovaauto.m2p(40))
    assert net.locateOnSections(QPointF(40, 1.75), [], 1.0) == []


def test_the_example_makes_saves_reads_and_runs_a_network(tmp_path):
    path = tmp_path / 'example.trova'
    done = run_example(EXAMPLE.name, path)
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    assert lines[0] == '岔路与公交: 3 links, 2 connectors'
    assert '  decision point 分流: 西段-东段 70%, 西段-北段 30%' in lines
    assert '  bus line 1: 60 buses an hour, stations 东站' in lines
    assert lines[-2].startswith('nearest to (100, 2): lane ')
    assert lines[-1].startswith('a bus stood at the station for ')
    # Sampled from the run's published frames: a busy machine samples less.
    assert 10 <= float(lines[-1].split()[-2]) <= 16.5
    again = run_example(EXAMPLE.name, path, timeout=120)
    assert again.returncode != 0 and 'is it there already' in again.stderr


def test_removed_roads_stay_alive_detached_until_the_network_closes(net):
    west, ways, joins = make_fan(net)
    point = net.createDecisionPoint(ways[0], 10.0, 'at east')
    net.removeLink(ways[0])
    assert net.findLink(ways[0].id()) is ways[0], 'a decision point stands on it'
    point_id = point.id()
    assert net.removeDecisionPoint(point) and net.findDecisionPoint(point_id) is None
    lane_connector = joins[1].laneConnectors()[0]
    assert net.removeLaneConnector(lane_connector) and len(joins[1].laneConnectors()) == 1
    assert not net.removeLaneConnector(lane_connector)
    net.removeLink(ways[0])
    assert net.findLink(ways[0].id()) is None and net.findConnector(joins[0].id()) is None
    assert net.links() == [west, ways[1], ways[2]] and net.connectors() == joins[1:]
    assert ways[0].name() == 'east' and len(ways[0].lanes()) == 2
    net.removeConnector(joins[2])
    assert net.connectors() == [joins[1]] and [c.id() for c in west.toConnectors()] == [joins[1].id()]
    net.removeLink(ways[0])
    assert net.linkCount() == 3
    net.openNetFle(net.netFilePath())
    with pytest.raises(RuntimeError):
        ways[0].name()


def test_decision_points_routings_and_their_ratios(net):
    west, ways, joins = make_fan(net)
    point = net.createDecisionPoint(west, 20.0, 'split')
    assert net.createDecisionPoint(west, 200.0) is None
    left = net.createDeciRouting(point, [west, ways[1]])
    right = net.createDeciRouting(point, [west, ways[2]])
    for refused in [net.createDeciRouting(point, [ways[1]]), net.createDeciRouting(point, [west, west]),
                    net.createRouting([ways[0], ways[1]])]:
        assert refused is None
    assert net.decisionPoints() == [point] and net.findRouting(left.id()) is left
    net.removeConnector(joins[1])
    assert net.findConnector(joins[1].id()) is joins[1], 'a routing goes through it'
    record, ratios = trovaauto._DecisionPoint(), []
    record.deciPointID, record.deciPointName, record.X, record.Y = point.id(), 'renamed', 30, 0
    for routing, share in [(left, 0.25), (right, 0.75)]:
        ratio = trovaauto._RoutingFLowRatio()
        ratio.routingID, ratio.ratio = routing.id(), share
        ratios.append(ratio)
    assert net.updateDecipointPoint(record, ratios) is point
    assert (point.name(), left.currRatio(), right.currRatio()) == ('renamed', 0.25, 0.75)
    assert net.updateRouting(left, [west, ways[0]]) and [l.id() for l in left.getLinks()] == [west.id(), ways[0].id()]
    right_id = right.id()
    assert net.removeDeciRouting(point, right) and net.findRouting(right_id) is None
    shortest = net.shortestRouting(west, ways[2])
    assert [l.id() for l in shortest.getLinks()] == [west.id(), ways[2].id()]
    assert net.shortestRouting(ways[2], west) is None


def test_dispatch_points_guide_arrows_and_vehicle_types(net):
    west, ways, joins = make_fan(net)
    lane_connector = joins[0].laneConnectors()[0]
    on_connector = net.createDispatchPoint(lane_connector, 0.0, 'lc', True, 7)
    on_link = net.createDispatchPoint(west, 0.0, laneNumber=1, dpName='link')
    assert net.dispatchPoints() == [on_connector, on_link] and on_link.name() == 'link'
    assert on_connector.laneConnector() is lane_connector and on_link.link() is west
    assert net.createDispatchPoint(None) is None
    assert net.removeDispatchPoint(on_connector)
    with pytest.raises(RuntimeError):
        net.removeDispatchPoint(on_connector)
    arrow = net.createGuidArrow(west.lanes()[0], 6.0, 10.0, trovaauto.Online.GuideArrowType.StraightLeft)
    assert net.guidArrows() == [arrow] and net.guidArrowIds() == [arrow.id()] and net.guidArrowCount() == 1
    assert arrow.arrowType() == trovaauto.Online.GuideArrowType.StraightLeft
    arrow_id = arrow.id()
    net.removeGuidArrow(arrow)
    assert net.guidArrows() == [] and net.findGuidArrow(arrow_id) is None
    vehicle = trovaauto._VehicleType()
    vehicle.vehicleTypeName, vehicle.Length = '公交车', 12.0
    assert net.createVehicleType(vehicle)
    vehicle.Length = -1.0
    assert not net.createVehicleType(vehicle)
    made = net.vehicleTypes()[-1]
    assert (made.vehicleTypeName, made.Length) == ('公交车', 12.0)
    composition = net.createVehicleComposition('mix', [trovaauto.Online.VehiComposition(made.vehicleTypeCode, 1.0)])
    assert net.vehicleCompositions()[-1].name == 'mix' and composition > 0
    assert net.updateVehicleComposition(composition, [trovaauto.Online.VehiComposition(made.vehicleTypeCode, 2.0)])
    assert net.vehicleCompositions()[-1].lVehiComposition[0].proportion == 2.0
    assert net.removeVehicleComposition(composition) and not net.removeVehicleComposition(composition)
    assert net.getAreaIdByConnectorId(joins[2].id()) == joins[0].id()


def removed_objects(net):
    """Each kind of object that a removal takes from the network, with the
    reads of it: routings (removed alone, with their decision point, or
    replaced by applied paths), decision points, bus lines with their stops,
    a station, a stop taken off its line, dispatch points and guide arrows."""
    west, ways, joins = make_fan(net)
    point = net.createDecisionPoint(west, 20.0, 'split')
    alone, with_point = net.createDeciRouting(point, [west, ways[0]]), net.createDeciRouting(point, [west, ways[1]])
    entry = net.createDecisionPoint(west, 0.0, 'entry')
    replaced = net.createDeciRouting(entry, [west, ways[2]])
    line = net.createBusLine([west, ways[0]])
    station, kept, spare = [net.createBusStation(lane, 10.0, at, name) for lane, at, name in [
        (west.lanes()[0], 30.0, 'on line'), (ways[0].lanes()[0], 40.0, 'kept'), (ways[2].lanes()[0], 5.0, 'spare')]]
    assert net.addBusStationToLine(line, station) and net.addBusStationToLine(line, kept)
    stop, kept_stop = line.stationLines()
    second = net.createBusLine([west, ways[0]])
    assert net.addBusStationToLine(second, kept)
    [dropped_stop] = second.stationLines()
    dispatch = net.createDispatchPoint(west, 0.0, 0, 'sender')
    arrow = net.createGuidArrow(west.lanes()[0], 6.0, 10.0, trovaauto.Online.GuideArrowType.StraightLeft)
    reads = {
        'routing': ['calcuLength', 'currRatio', 'getLinks', 'deciPointId', 'id'],
        'decision point': ['name', 'routings', 'link', 'polygon', 'routingFLowRatios'],
        'bus line': ['name', 'length', 'links', 'stations', 'stationLines'],
        'stop': ['stationId', 'lineId', 'busParkingTime'],
        'station': ['name', 'lane', 'link', 'polygon', 'directionLine', 'x', 'laneNumber'],
        'dispatch point': ['name', 'link', 'polygon', 'dispatchIntervals', 'lIVehiclesDispatched'],
        'guide arrow': ['length', 'lane', 'polygon', 'arrowType'],
    }
    removals = [
        (lambda: net.removeDeciRouting(point, alone), [(alone, 'routing')]),
        (lambda: net.removeDecisionPoint(point), [(point, 'decision point'), (with_point, 'routing')]),
        (lambda: net.buildAndApplyPaths(1), [(replaced, 'routing')]),
        (lambda: net.removeBusStationFromLine(second, kept), [(dropped_stop, 'stop')]),
        (lambda: net.removeBusLine(line), [(line, 'bus line'), (stop, 'stop'), (kept_stop, 'stop')]),
        (lambda: net.removeBusStation(spare), [(spare, 'station')]),
        (lambda: net.removeDispatchPoint(dispatch), [(dispatch, 'dispatch point')]),
        (lambda: net.removeGuidArrow(arrow), [(arrow, 'guide arrow')]),
    ]
    return removals, reads, second


def test_a_removed_object_kept_by_a_script_raises_runtime_error(net):
    removals, reads, second = removed_objects(net)
    for remove, gone in removals:
        for made, kind in gone:
            assert made.id() > 0
        remove()
        for made, kind in gone:
            for read in reads[kind]:
                with pytest.raises(RuntimeError):
                    getattr(made, read)()
    # What stays answers as before.
    assert [s.name() for s in net.busStations()] == ['on line', 'kept']
    assert net.buslines() == [second] and second.stationLines() == []


def test_bus_lines_and_stations_saved_with_the_network(net):
    west, ways, joins = make_fan(net)
    line = net.createBusLine([west, ways[0]])
    assert net.createBusLine([west, ways[0], ways[1]]) is None
    far = net.createBusStation(ways[0].lanes()[0], 20.0, 50.0, 'far')
    near = net.createBusStation(west.lanes()[0], 20.0, 30.0, 'near')
    off = net.createBusStation(ways[1].lanes()[0], 20.0, 10.0, 'off')
    assert net.addBusStationToLine(line, far) and net.addBusStationToLine(line, near)
    assert not net.addBusStationToLine(line, off) and not net.addBusStationToLine(line, near)
    assert net.editBusStationBasicInformation(line, near, 45, 30.0, 2.5, 1.0)
    assert [net.findBusStation(stop.stationId()).name() for stop in line.stationLines()] == ['near', 'far']
    assert not net.removeBusStation(near) and net.removeBusStation(off)
    assert net.findBuslineByFirstLinkId(west.id()) is line and net.findBuslineByFirstLinkId(ways[0].id()) is None
    assert net.saveRoadNet()
    net.openNetFle(net.netFilePath())
    line = net.buslines()[0]
    stops = line.stationLines()
    assert [net.findBusStation(stop.stationId()).name() for stop in stops] == ['near', 'far']
    assert stops[0].busParkingTime() == 45
    assert net.findBusStationLineByStationId(net.busStations()[0].id())[0].id() == stops[1].id()
    assert net.removeBusStationFromLine(line, net.findBusStation(stops[0].stationId())) and len(line.stationLines()) == 1
    assert net.removeBusLine(line) and net.buslines() == []


def test_paths_from_each_entry_to_each_exit_become_routings(net):
    west, ways, joins = make_fan(net)
    feeder = net.createLink([QPointF(110, 60), QPointF(128, 12)], 1, 'feeder')
    net.createConnector(feeder.id(), ways[0].id(), [0], [0])
    net.createConnector(feeder.id(), ways[2].id(), [0], [1])
    paths = net.buildAndApplyPaths()
    assert list(paths) == sorted(paths) == [(west.id(), way.id()) for way in ways] + [
        (feeder.id(), ways[0].id()), (feeder.id(), ways[2].id())]
    assert paths[(west.id(), ways[1].id())] == [[west, ways[1]]]
    points = net.decisionPoints()
    assert [(p.link(), p.name()) for p in points] == [(west, '路径决策点'), (feeder, '路径决策点')]
    routings = points[0].routings()
    assert [[l.id() for l in r.getLinks()] for r in routings] == [[west.id(), way.id()] for way in ways]
    assert [r.currRatio() for r in routings] == pytest.approx([1 / 3] * 3)
    again = net.buildAndApplyPaths(1)
    assert again == paths and len(points[0].routings()) == 3 and net.decisionPoints() == points
    assert net.buildAndApplyPaths(0) == {}


def test_links_in_3d_crossing_lane_connectors_and_connector_records(net):
    west, ways, joins = make_fan(net)
    raised = net.createLink3D([QVector3D(0, 50, 5), QVector3D(60, 50, 7)], 1, 'raised')
    assert net.linkCenterPoints(raised.id()) == [QPointF(0, 50), QPointF(60, 50)]
    net.updateLink3DWithPoints(raised, [QVector3D(0, 55, 1), QVector3D(80, 55, 1)])
    assert net.linkCenterPoints(raised.id()) == [QPointF(0, 55), QPointF(80, 55)]
    assert net.judgeLinkToCross(west.id()) and not net.judgeLinkToCross(ways[0].id())
    straight = net.findLaneConnector(west.lanes()[0].id(), ways[0].lanes()[0].id())
    turning = net.findLaneConnector(west.lanes()[1].id(), ways[1].lanes()[1].id())
    crossings = net.crossPoints(turning)
    assert straight in [c.mpLaneConnector for c in crossings]
    for crossing in crossings:
        assert crossing.mpMainLaneConnector is turning
        assert crossing.mpLaneConnector.fromLaneObject() is not turning.fromLaneObject()
        assert 0 < crossing.mrDistance < turning.length()
    record = trovaauto._Connector()
    record.connID, record.connName, record.limitSpeed = joins[0].id(), 'renamed', 30
    assert net.updateConnector(record) is joins[0] and joins[0].name() == 'renamed'


def test_screen_recording_grabs_numbered_frames_until_stopped(net, tmp_path):
    folder = tmp_path / 'frames'
    assert net.Recordvideo(str(folder)) == str(folder)
    assert net.Recordvideo(str(tmp_path / 'other')) == ''
    settle(1000)
    assert net.stopScreenRecording() == str(folder) and net.stopScreenRecording() == ''
    frames = sorted(path.name for path in folder.iterdir())
    assert len(frames) >= 2 and frames[:2] == ['frame-00001.png', 'frame-00002.png']
    settle(300)
    assert len(list(folder.iterdir())) == len(frames)


def test_the_background_map_and_the_scene_settings(net, tmp_path):
    image = tmp_path / 'map.png'
    image.write_bytes(b'\x89PNG not really')
    net.setNetAttrs('bg', backgroundUrl='map.png')
    assert bytes(net.backgroundMap()) == image.read_bytes()
    net.setNetAttrs('bg', backgroundUrl=image.as_uri())
    assert bytes(net.backgroundMap()) == image.read_bytes()
    net.setNetAttrs('bg', backgroundUrl=str(tmp_path / 'missing.png'))
    assert bytes(net.backgroundMap()) == b''
    net.setBackgroundMapVisible(False)
    net.setNetGridVisible(True)
    net.setPixelRatio(4.0)
    net.setNetAttrs('bg', otherAttrsJson={'mine': 2})
    assert net.netAttrs().otherAttrs() == {
        'mine': 2, 'corvexScene': {'backgroundVisible': False, 'gridVisible': True, 'pixelRatio': 4.0}}


def make_bus_stop(net, parking, out_percent=0.0, on_board=0):
    """One bus along two links, stopping at a station 50 m into the second;
    each passenger takes 2 s to get on and 1 s to get off."""
    west = net.createLink([QPointF(0, 0), QPointF(200, 0)], 1, 'west')
    east = net.createLink([QPointF(230, 0), QPointF(430, 0)], 1, 'east')
    net.createConnector(west.id(), east.id(), [0], [0])
    line = net.createBusLine([west, east])
    line.setDispatchFreq(3600)
    line.setDispatchEndTime(1)
    line.setPassCountAtStartTime(on_board)
    station = net.createBusStation(east.lanes()[0], 20.0, 50.0, 'stop')
    assert net.addBusStationToLine(line, station)
    assert net.editBusStationBasicInformation(line, station, parking, out_percent, 2.0, 1.0)
    return line, station


def arrivals(*windows):
    """Arrival records from (id, start, end, count) rows."""
    records = []
    for arrival_id, start, end, count in windows:
        record = trovaauto.Online.PassengerArrivings()
        record.passengerArrivingID, record.startTime, record.endTime, record.passengerCount = \
            arrival_id, start, end, count
        records.append(record)
    return records


def standing_at_station(net, seconds):
    """The times (s) the bus stood at its station in a headless run of the
    saved network, and whether it drove on afterwards."""
    assert net.saveRoadNet()
    assert Run.startFile(net.netFilePath()) == ''
    try:
        seen = []
        while Run.timeMs() < seconds * 1000:
            Run.step(1)
            seen += [(Run.timeMs() / 1000, bus.pos().x(), bus.currSpeed()) for bus in Run.vehicles()]
    finally:
        Run.end()
    # The bus's middle, 6 m behind its front at the station's end.
    standing = [time for time, x, speed in seen if speed < 0.1 and abs(x - 294) < 1]
    assert standing
    assert all(speed > 0.1 for time, x, speed in seen if time < standing[0] - 10)
    return standing, max(x for time, x, speed in seen if time > standing[-1]) > 320


def test_a_bus_stands_at_its_station_for_its_dwell_time(net):
    make_bus_stop(net, 15)
    standing, drove_on = standing_at_station(net, 90)
    assert 14 <= standing[-1] - standing[0] <= 16 and drove_on


def stored_arrivals(path):
    with sqlite3.connect(path) as db:
        return db.execute('SELECT arrival_id, start_time, end_time, passenger_count'
                          ' FROM bus_stop_passenger_arrival ORDER BY stop_id, seq').fetchall()


def test_passenger_arrivals_are_kept_with_the_bus_stop(net):
    line, station = make_bus_stop(net, 30)
    given = arrivals((7, 0, 600, 25), (0, 600, 3600, 0))
    assert net.editBusStation(line, station, given)
    assert [(a.passengerArrivingID, a.passengerCount) for a in given] == [(7, 25), (0, 0)]
    assert net.saveRoadNet()
    assert stored_arrivals(net.netFilePath()) == [(7, 0, 600, 25), (0, 600, 3600, 0)]
    # Reopened, the network keeps them through its next save.
    net.openNetFle(net.netFilePath())
    line, station = net.buslines()[0], net.busStations()[0]
    assert net.editBusStationBasicInformation(line, station, 20, 10.0, 2.0, 1.0) and net.saveRoadNet()
    assert stored_arrivals(net.netFilePath()) == [(7, 0, 600, 25), (0, 600, 3600, 0)]
    assert net.editBusStation(line, station, []) and net.saveRoadNet()
    assert stored_arrivals(net.netFilePath()) == []


# Windows a stop refuses (each alone) -> what the host's log says.
REFUSED_ARRIVALS = [
    ([(1, 600, 600, 5)], 'passengers arriving from 600 s to 600 s'),
    ([(1, 0, 60, 5), (2, -10, 20, 5)], 'passengers arriving from -10 s to 20 s'),
    ([(1, 0, 60, -1)], '-1 passengers arriving from 0 s to 60 s; the count must not be below 0.'),
]


@pytest.mark.parametrize('windows, reason', REFUSED_ARRIVALS, ids=[row[1] for row in REFUSED_ARRIVALS])
def test_passenger_arrivals_refused_change_nothing(net, capfd, windows, reason):
    line, station = make_bus_stop(net, 30)
    assert net.editBusStation(line, station, arrivals((4, 0, 60, 3)))
    capfd.readouterr()
    assert not net.editBusStation(line, station, arrivals(*windows))
    assert reason in capfd.readouterr().err
    assert net.saveRoadNet() and stored_arrivals(net.netFilePath()) == [(4, 0, 60, 3)]


def test_passenger_arrivals_need_a_stop_of_the_line(net):
    line, station = make_bus_stop(net, 30)
    other = net.createBusStation(net.links()[0].lanes()[0], 20.0, 10.0, 'not served')
    assert not net.editBusStation(line, other, arrivals((1, 0, 60, 3)))
    assert net.removeBusStationFromLine(line, station)
    assert not net.editBusStation(line, station, [])
    with pytest.raises(TypeError, match='trovaauto.NetInterface.editBusStation'):
        net.editBusStation(line, station, [(1, 0, 60, 3)])


# Passengers coming to the stop, on board as the bus sets out, and the
# share of them getting out -> seconds the bus stands (at least 15; 2 s a
# passenger getting on, 1 s getting off).
DWELLS = [
    ('nobody', [], 0, 0.0, 15),
    ('twenty come', [(1, 0, 10, 20)], 0, 0.0, 40),
    ('thirty come', [(1, 0, 5, 10), (2, 0, 10, 20)], 0, 0.0, 60),
    ('they come after the bus', [(1, 600, 900, 50)], 0, 0.0, 15),
    ('half of 40 get out', [], 40, 50.0, 20),
    ('twenty come, half of 40 get out', [(1, 0, 10, 20)], 40, 50.0, 60),
]


@pytest.mark.parametrize('case, windows, on_board, out_percent, dwell', DWELLS, ids=[row[0] for row in DWELLS])
def test_a_bus_stands_as_long_as_its_passengers_take(net, case, windows, on_board, out_percent, dwell):
    line, station = make_bus_stop(net, 15, out_percent, on_board)
    assert net.editBusStation(line, station, arrivals(*windows))
    standing, drove_on = standing_at_station(net, dwell + 75)
    assert dwell - 1 <= standing[-1] - standing[0] <= dwell + 1 and drove_on
