"""Heights, the lane connectors a routing keeps to, drawn junctions,
evaluation areas and the priority at crossings through the network
interface over a running reference host; all kept with the network when
it is saved, and the lane connector choice honoured by a run."""

import math
import sqlite3

import pytest
from PySide2.QtCore import QPointF, Qt
from PySide2.QtGui import QVector3D

import trovaauto
import trovaprobe
from network_host import write_sample
from plugin_host import network_fixtures

Run = trovaprobe.ProbeSimulation
UnitOfMeasure = trovaauto.UnitOfMeasure
LINE = [QVector3D(0, 0, 1), QVector3D(50, 0, 2), QVector3D(100, 0, 4)]
FLAT = [QPointF(0, 0), QPointF(50, 0), QPointF(100, 0)]
LANE_MAPS = [{'left': [QVector3D(0, -3, 1), QVector3D(100, -3, 4)], 'right': [QVector3D(0, 0, 1), QVector3D(100, 0, 4)]},
             {}]


host, net = network_fixtures('shapes.trova')


def in_pixels(point):
    return QVector3D(*(trovaauto.m2p(c) for c in (point.x(), point.y(), point.z())))


def reopen(net):
    assert net.saveRoadNet()
    net.openNetFle(net.netFilePath())


def heights(points):
    return [round(point.z(), 3) for point in points]


# How a link comes to have heights -> the heights of its center line points
# and its lane widths.
RAISED = [
    ('createLink3D', lambda net: net.createLink3D(LINE, 2, 'a'), [1, 2, 4], [3.5, 3.5]),
    ('in pixels', lambda net: net.createLink3D([in_pixels(p) for p in LINE], 1,
                                               unit=UnitOfMeasure.Pixel), [1, 2, 4], [3.5]),
    ('createLink3DWithLanesWidth', lambda net: net.createLink3DWithLanesWidth(LINE, [3.0, 3.25]), [1, 2, 4],
     [3.0, 3.25]),
    ('createLink3DWithLaneWidth', lambda net: net.createLink3DWithLaneWidth(LINE, [2.75]), [1, 2, 4], [2.75]),
    ('createLink3DWithLanePoints', lambda net: net.createLink3DWithLanePoints(LINE, LANE_MAPS), [1, 2, 4],
     [3.0, 3.5]),
    ('createLink3DWithLanePointsAndAttrs',
     lambda net: net.createLink3DWithLanePointsAndAttrs(LINE, LANE_MAPS, ['公交车道'], [{'kerb': 1}]), [1, 2, 4],
     [3.0, 3.5]),
    ('updateLinkV3z', lambda net: raise_flat(net, lambda link: net.updateLinkV3z(link, [0.5, 0.25, 3.0])),
     [0.5, 0.25, 3], [3.5]),
    ('updateLink3DWithPoints', lambda net: raise_flat(net, lambda link: net.updateLink3DWithPoints(link, LINE)),
     [1, 2, 4], [3.5]),
    ('updateLinkAndLane3DWithPoints',
     lambda net: raise_flat(net, lambda link: net.updateLinkAndLane3DWithPoints(link, LINE, LANE_MAPS[:1])),
     [1, 2, 4], [3.0]),
]


def raise_flat(net, change):
    link = net.createLink(FLAT, 1)
    change(link)
    return link


@pytest.mark.parametrize('form, make, center, widths', RAISED, ids=[row[0] for row in RAISED])
def test_links_keep_their_heights_saved_and_reopened(net, form, make, center, widths):
    link_id = make(net).id()
    reopen(net)
    link = net.findLink(link_id)
    assert heights(link.centerBreakPoint3Ds()) == center
    assert [lane.width() for lane in link.lanes()] == pytest.approx(widths)
    for lane in link.lanes():
        assert heights(lane.centerBreakPoint3Ds()) == heights(lane.leftBreakPoint3Ds()) == center
    assert heights(link.rightBreakPoint3Ds()) == center
    lane = link.lanes()[0]
    part = lane.leftBreak3DsPartly(QPointF(25, 0), QPointF(75, 0))
    assert heights(part) == [round((center[0] + center[1]) / 2, 3), center[1], round((center[1] + center[2]) / 2, 3)]
    assert link.z() == link.v3z() == pytest.approx(sum(center) / 3)
    assert link.v3z(UnitOfMeasure.Pixel) == pytest.approx(trovaauto.m2p(sum(center) / 3))
    assert net.linkCenterPoints(link_id) == FLAT


def test_heights_refused_and_lane_connectors_between_them(net):
    assert net.createLink3D([QVector3D(0, 0, 0), QVector3D(10, 0, math.nan)], 1) is None
    assert net.links() == []
    low = net.createLink3D([QVector3D(0, 0, 0), QVector3D(100, 0, 2)], 1, 'low')
    high = net.createLink3D([QVector3D(120, 0, 6), QVector3D(220, 0, 6)], 1, 'high')
    for refused in [[1.0], [1.0, 2.0, 3.0], [1.0, math.inf]]:
        net.updateLinkV3z(low, refused)
        assert heights(low.centerBreakPoint3Ds()) == [0, 2], refused
    net.updateLinkAndLane3DWithPoints(low, LINE, LANE_MAPS)
    assert heights(low.centerBreakPoint3Ds()) == [0, 2], 'one point map for each lane'
    assert net.createConnector3DWithPoints(low.id(), high.id(), [0], [0], []) is None
    connector = net.createConnector3DWithPoints(low.id(), high.id(), [0], [0], [{}], 'up')
    [lane_connector] = connector.laneConnectors()
    rise = heights(lane_connector.centerBreakPoint3Ds())
    assert rise[0] == 2 and rise[-1] == 6 and rise == sorted(rise) and len(rise) > 2
    assert connector.v3z() == pytest.approx(4)
    # A flat center line of another number of points makes the link flat.
    net.updateLink3DWithPoints(high, [QVector3D(120, 0, 1), QVector3D(170, 0, 1), QVector3D(220, 0, 1)])
    assert heights(high.centerBreakPoint3Ds()) == [1, 1, 1]
    record = trovaauto._Link()
    record.linkID = high.id()
    assert net.updateLink(record, [], [QPointF(120, 0), QPointF(220, 0)]) is high
    assert heights(high.centerBreakPoint3Ds()) == [0, 0] and high.z() == 0


# A lane connector's lines bending north between two raised links.
BEND = [QVector3D(100, 0, 2), QVector3D(110, 15, 5), QVector3D(120, 0, 6)]
LEFT = [QVector3D(100, -2, 2), QVector3D(110, 13, 4), QVector3D(120, -2, 6)]
RIGHT = [QVector3D(100, 2, 2), QVector3D(110, 17, 6), QVector3D(120, 2, 6)]


def points3d(points):
    return [(round(p.x(), 3), round(p.y(), 3), round(p.z(), 3)) for p in points]


def raised_pair(net, lanes=1):
    low = net.createLink3D([QVector3D(0, 0, 0), QVector3D(100, 0, 2)], lanes, 'low')
    high = net.createLink3D([QVector3D(120, 0, 6), QVector3D(220, 0, 6)], lanes, 'high')
    return low, high


def test_lane_connectors_keep_the_lines_given(net):
    low, high = raised_pair(net, 2)
    connector = net.createConnector3DWithPoints(low.id(), high.id(), [0, 1], [0, 1],
                                                [{'center': BEND}, {'left': LEFT, 'right': RIGHT}], 'bent')
    ids, connector_id = [lc.id() for lc in connector.laneConnectors()], connector.id()
    link_ids = low.id(), high.id()
    for _ in range(2):
        bent, edged = [net.findLaneConnector(i) for i in ids]
        assert points3d(bent.centerBreakPoint3Ds()) == points3d(BEND)
        assert bent.length() == pytest.approx(2 * math.hypot(10, 15))
        assert [p.y() for p in bent.leftBreakPoints()][1] < 15 < [p.y() for p in bent.rightBreakPoints()][1]
        assert points3d(edged.leftBreakPoint3Ds()) == points3d(LEFT)
        assert points3d(edged.rightBreakPoint3Ds()) == points3d(RIGHT)
        assert points3d(edged.centerBreakPoint3Ds()) == [(100, 0, 2), (110, 15, 5), (120, 0, 6)]
        assert edged.polygon().containsPoint(QPointF(110, 15), Qt.OddEvenFill)
        assert net.findConnector(connector_id).v3z() == pytest.approx(13 / 3)
        reopen(net)
    bend_in_pixels = [{'center': [in_pixels(p + QVector3D(0, 5, 0)) for p in BEND]}]
    low, high = [net.findLink(i) for i in link_ids]
    net.removeConnector(net.findConnector(connector_id))
    pixels = net.createConnector3DWithPoints(low.id(), high.id(), [1], [1], bend_in_pixels, unit=UnitOfMeasure.Pixel)
    assert points3d(pixels.laneConnectors()[0].centerBreakPoint3Ds()) == [(100, 5, 2), (110, 20, 5), (120, 5, 6)]
    # A link's center line changed: its lane connectors run between the lanes' ends again.
    net.moveLinks([high], QPointF(0, 10))
    moved = pixels.laneConnectors()[0].centerBreakPoint3Ds()
    assert len(moved) > 3 and moved[-1].y() == pytest.approx(high.lanes()[1].centerBreakPoints()[0].y())


# Point maps refused, each for the one lane connector.
REFUSED_SHAPES = [
    ('another key', {'middle': BEND}),
    ('one point', {'center': BEND[:1]}),
    ('a point repeated', {'center': [BEND[0], BEND[0], BEND[2]]}),
    ('no number', {'center': [BEND[0], QVector3D(110, math.nan, 0), BEND[2]]}),
    ('a left edge alone', {'left': LEFT}),
    ('edges of unequal counts', {'left': LEFT, 'right': RIGHT[:2]}),
]


@pytest.mark.parametrize('case, points', REFUSED_SHAPES, ids=[row[0] for row in REFUSED_SHAPES])
def test_lane_connector_lines_refused(net, capfd, case, points):
    low, high = raised_pair(net)
    assert net.createConnector3DWithPoints(low.id(), high.id(), [0], [0], [points]) is None
    assert net.connectors() == []
    assert 'not made' in capfd.readouterr().err


def test_a_run_follows_the_lines_given(net):
    low, high = raised_pair(net)
    net.createConnector3DWithPoints(low.id(), high.id(), [0], [0], [{'center': BEND}])
    line = net.createBusLine([low, high])
    line.setDispatchFreq(3600)
    line.setDispatchEndTime(1)
    assert net.saveRoadNet()
    highest = 0
    assert Run.startFile(net.netFilePath()) == ''
    try:
        while Run.timeMs() < 40000:
            Run.step(1)
            highest = max([highest] + [bus.pos().y() for bus in Run.vehicles()])
    finally:
        Run.end()
    assert 12 < highest <= 15


def make_fork(net):
    """A link of two lanes that goes on east (lane connectors 0-0, 1-1 and
    0-1) and turns south; a decision point with a routing each way."""
    west = net.createLink([QPointF(0, 0), QPointF(200, 0)], 2, 'west')
    east = net.createLink([QPointF(230, 0), QPointF(430, 0)], 2, 'east')
    south = net.createLink([QPointF(225, 20), QPointF(300, 200)], 1, 'south')
    ahead = net.createConnector(west.id(), east.id(), [0, 1, 0], [0, 1, 1], 'ahead')
    turn = net.createConnector(west.id(), south.id(), [0], [0], 'turn')
    point = net.createDecisionPoint(west, 20.0, 'split')
    return (west, east, south), (ahead, turn), point


def lane_ids(link):
    return [lane.id() for lane in link.lanes()]


def test_routings_keep_to_the_lane_connectors_chosen(net):
    (west, east, south), (ahead, turn), point = make_fork(net)
    routing = net.createDeciRouting(point, [west, east])
    other = net.createDeciRouting(point, [west, south])
    w0, w1 = lane_ids(west)
    e0, e1 = lane_ids(east)
    # (connector, from lanes, to lanes) -> accepted
    for connector, from_lanes, to_lanes, accepted in [
            (ahead, [w0], [e1], True),
            (ahead, [w0, w1], [e1], False),
            (ahead, [w1], [e0], False),
            (turn, [w0], [lane_ids(south)[0]], False),
            (None, [w0], [e1], False),
            (ahead, [], [], True),
            (ahead, [w0, w1], [e1, e1], True)]:
        assert net.updateRoutingLaneConnector(routing, connector, from_lanes, to_lanes) is accepted, (
            connector, from_lanes, to_lanes)
    chosen = [net.findLaneConnector(w0, e1), net.findLaneConnector(w1, e1)]
    assert not net.updateRoutingLaneConnector(None, ahead, [w0], [e1])
    routing_id, kept = routing.id(), [lc.id() for lc in chosen]
    ids = west.id(), east.id(), ahead.id()
    reopen(net)
    west, east, west_east = net.findLink(ids[0]), net.findLink(ids[1]), net.findConnector(ids[2])
    assert not net.removeLaneConnector(net.findLaneConnector(kept[0])), 'a routing keeps to it'
    assert net.removeLaneConnector(net.findLaneConnector(lane_ids(west)[0], e0))
    routing = net.findRouting(routing_id)
    # A routing changed elsewhere keeps its choice where it still passes.
    assert net.updateRouting(routing, [west, east])
    assert not net.removeLaneConnector(net.findLaneConnector(kept[1]))
    net.reSetLaneConnector(routing)
    net.reSetLaneConnector(None)
    assert net.removeLaneConnector(net.findLaneConnector(kept[1]))
    assert len(west_east.laneConnectors()) == 1


def test_a_run_keeps_to_the_chosen_lane_connector(host, tmp_path):
    net = host.root.netInterface()
    path = write_sample(tmp_path / 'choice.trova', 'crossroads', '--flow', '900')
    net.openNetFle(str(path))
    approach = next(link for link in net.links() if link.name() == 'West approach')
    straight = next(c for c in approach.toConnectors() if c.toLink().name() == 'East exit')
    assert len(straight.laneConnectors()) > 1
    chosen = straight.laneConnectors()[-1]
    point = net.createDecisionPoint(approach, 5.0, 'all straight')
    routing = net.createDeciRouting(point, [approach, straight.toLink()])
    assert net.updateRoutingLaneConnector(routing, straight, [chosen.fromLaneObject().id()],
                                          [chosen.toLaneObject().id()])
    assert net.saveRoadNet()
    taken = set()
    assert Run.startFile(str(path)) == ''
    try:
        for _ in range(240):
            Run.step(1)
            taken |= {v.laneObj().id() for v in Run.vehicles() if v.section() and v.section().id() == straight.id()}
    finally:
        Run.end()
    assert taken == {chosen.id()}


def test_junctions_drawn_named_removed_and_kept(net):
    (west, east, south), (ahead, turn), _ = make_fork(net)
    [area] = net.getAllJunctions()
    assert area.getId() == ahead.id() and area.getJunctionConnectors() == [ahead, turn]
    assert net.createJunction(QPointF(210, -10), QPointF(210, 40), 'flat') is None
    drawn = net.createJunction(QPointF(240, 40), QPointF(200, -10), '岔口')
    assert drawn.getJunctionConnectors() == [ahead, turn] and drawn.name() == '岔口'
    assert net.getAllJunctions() == [drawn] and drawn.getId() not in (ahead.id(), turn.id())
    assert net.findJunction(drawn.getId()) is drawn
    more = net.createConnector(west.id(), east.id(), [1], [0])
    assert more is None or more.id() != drawn.getId()
    drawn_id, ahead_id = drawn.getId(), ahead.id()
    assert net.updateJunctionName(drawn_id, 'renamed')
    reopen(net)
    assert [(j.getId(), j.name()) for j in net.getAllJunctions()] == [(drawn_id, 'renamed')]
    assert not net.removeJunction(ahead_id) and net.removeJunction(drawn_id) and not net.removeJunction(drawn_id)
    [area] = net.getAllJunctions()
    assert net.updateJunctionName(area.getId(), 'by the area')
    reopen(net)
    assert [j.name() for j in net.getAllJunctions()] == ['by the area']


def test_evaluation_areas_of_a_file_renamed_and_removed(net):
    make_fork(net)
    assert not net.removeEvaluateArea(1) and not net.updateEvaluateAreaName(1, 'x')
    assert net.saveRoadNet()
    with sqlite3.connect(net.netFilePath()) as database:
        database.executemany('INSERT INTO evaluation_area (id, name, x, y, width, height) VALUES (?, ?, ?, ?, ?, ?)',
                             [(1, 'west', 0, -10, 200, 20), (4, 'fork', 200, -10, 40, 50)])
    database.close()
    net.openNetFle(net.netFilePath())
    assert net.updateEvaluateAreaName(4, '岔口') and net.removeEvaluateArea(1) and not net.removeEvaluateArea(1)
    reopen(net)
    with sqlite3.connect(net.netFilePath()) as database:
        assert database.execute('SELECT id, name FROM evaluation_area').fetchall() == [(4, '岔口')]
    database.close()
    for absent in ['createEvaluateArea', 'findEvaluateArea', 'getAllEvaluateAreas']:
        assert not hasattr(net, absent)


def test_the_initial_priority_at_crossings(net, tmp_path):
    west, ways, joins = make_cross(net)
    straight = net.findLaneConnector(west.lanes()[0].id(), ways[0].lanes()[0].id())
    across = net.findLaneConnector(ways[1].lanes()[0].id(), ways[2].lanes()[0].id())
    crossing = '{}_{}'.format(straight.id(), across.id())
    assert across in [c.mpLaneConnector for c in net.crossPoints(straight)]
    # crossing id -> priority type
    for crosspoint_id, priority in [(crossing, 1), ('{}_{}'.format(across.id(), straight.id()), 1),
                                    ('{}_{}'.format(straight.id(), straight.id()), 0), ('', 0), ('1_x', 0),
                                    ('{}-{}'.format(straight.id(), across.id()), 0), ('999_998', 0)]:
        assert net.getInitialPriorityType(crosspoint_id) == priority, crosspoint_id
    # The crossroads sample has signal lamps on its approach lanes.
    path = write_sample(tmp_path / 'lamps.trova', 'crossroads')
    net.openNetFle(str(path))
    turning = next(lc for c in net.connectors() for lc in c.laneConnectors() if net.crossPoints(lc))
    other = net.crossPoints(turning)[0].mpLaneConnector
    assert net.getInitialPriorityType('{}_{}'.format(turning.id(), other.id())) == 2


def make_cross(net):
    """A west-east road and a north-south one through the same junction."""
    west = net.createLink([QPointF(0, 0), QPointF(100, 0)], 1, 'west')
    east = net.createLink([QPointF(140, 0), QPointF(240, 0)], 1, 'east')
    north = net.createLink([QPointF(120, -100), QPointF(120, -20)], 1, 'north')
    south = net.createLink([QPointF(120, 20), QPointF(120, 120)], 1, 'south')
    joins = [net.createConnector(west.id(), east.id(), [0], [0]), net.createConnector(north.id(), south.id(), [0], [0])]
    return west, [east, north, south], joins
