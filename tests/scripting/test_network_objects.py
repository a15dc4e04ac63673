"""The reference network's objects through trovaauto: a network opened from
its file reads as the file holds it, host objects arrive as their most
derived type, once each, kept by the objects they came from, and their
setters change the network."""

import gc
import math
import pathlib
import sqlite3
import subprocess
import sys
import textwrap
import weakref

import pytest
from PySide2.QtCore import QPoint, QPointF

import trovaauto
from network_host import Network, host_objects, open_crossroads, write_crossroads

@pytest.fixture
def crossroads_file(tmp_path):
    return write_crossroads(tmp_path / 'cross.trova', '--flow', '600')


def polyline_length(points):
    return sum(math.dist(a, b) for a, b in zip(points, points[1:]))


def test_link_lengths_and_lane_counts_match_the_file(crossroads_file):
    assert Network.open(str(crossroads_file)) == ''
    with sqlite3.connect(crossroads_file) as database:
        points = {}
        for link_id, x, y in database.execute('SELECT link_id, x, y FROM link_point ORDER BY link_id, seq'):
            points.setdefault(link_id, []).append((x, y))
        lanes = dict(database.execute('SELECT link_id, count(*) FROM lane GROUP BY link_id'))
        names = dict(database.execute('SELECT id, name FROM link'))
    links = Network.links()
    assert [link.id() for link in links] == sorted(points)
    for link in links:
        assert link.length() == pytest.approx(polyline_length(points[link.id()]))
        assert link.length(trovaauto.Pixel) == pytest.approx(trovaauto.m2p(link.length()))
        assert link.laneCount() == len(link.lanes()) == lanes[link.id()]
        assert link.name() == names[link.id()]
    assert Network.attributes().url() == str(crossroads_file)
    assert Network.attributes().netName() == 'Crossroads'


def test_a_script_walks_the_whole_network():
    network = open_crossroads()
    seen = {'links': 0, 'lanes': 0, 'connectors': 0, 'lane connectors': 0}
    for link in network.links():
        seen['links'] += 1
        for lane in link.lanes():
            seen['lanes'] += 1
            assert lane.link() is link and lane.section() is link
        for connector in link.toConnectors():
            seen['connectors'] += 1
            assert connector.fromLink() is link
            assert connector in connector.toLink().fromConnectors()
            for lane_connector in connector.laneConnectors():
                seen['lane connectors'] += 1
                assert lane_connector.connector() is connector
                assert lane_connector in lane_connector.fromLane().toLaneConnectors()
                assert lane_connector.toLane().link() is connector.toLink()
    assert seen == {'links': 8, 'lanes': 16, 'connectors': 12, 'lane connectors': 16}
    [area] = network.connectorAreas()
    assert sorted(c.id() for c in area.allConnector()) == list(range(1, 13))
    routing = network.addRouting([1, 4], 1.0)
    assert [link.id() for link in routing.getLinks()] == [1, 4]
    connector = routing.nextRoad(network.link(1))
    assert type(connector) is trovaauto.IConnector and routing.nextRoad(connector) is network.link(4)
    assert routing.contain(connector) and not routing.contain(network.link(2)) and not routing.contain(None)
    assert routing.calcuLength() == pytest.approx(network.link(1).length() + connector.length() + 150)
    assert routing in network.routings()


@pytest.mark.parametrize('handed_out, expected', [
    (lambda n: n.connectorAsSection(3), trovaauto.IConnector),
    (lambda n: n.linkAsSection(2), trovaauto.ILink),
    (lambda n: n.laneAsLaneObject(5), trovaauto.ILane),
    (lambda n: n.laneConnectorAsLaneObject(4), trovaauto.ILaneConnector),
    (lambda n: n.lane(1).section(), trovaauto.ILink),
    (lambda n: n.laneConnector(1).section(), trovaauto.IConnector),
    (lambda n: n.link(1).toSection(), trovaauto.IConnector),
    (lambda n: n.laneConnector(1).fromLaneObject(), trovaauto.ILane),
    (lambda n: n.lane(1).toLaneObject(), trovaauto.ILaneConnector),
    (lambda n: n.lane(1).leftLaneObject(), trovaauto.ILane),
])
def test_host_objects_arrive_as_their_most_derived_type(handed_out, expected):
    assert type(handed_out(open_crossroads())) is expected


def test_one_python_object_per_host_object():
    network = open_crossroads()
    link = network.link(1)
    assert network.link(1) is link is network.linkAsSection(1)
    assert network.lane(1).link() is link and network.links()[0] is link
    assert network.laneConnector(1).connector() is network.connectorAsSection(1)
    lane_connector = network.lane(1).toLaneConnectors()[-1]
    assert network.lane(1).toLaneObject(lane_connector.id()) is lane_connector
    assert lane_connector in lane_connector.connector().laneConnectors()


def test_a_single_result_is_kept_by_the_object_it_came_from():
    network = open_crossroads()
    lane = network.lane(3)
    section = weakref.ref(lane.section())
    gc.collect()
    assert section() is lane.section()
    del lane
    gc.collect()
    # Kept by the lane's object only: gone with it, made again when asked.
    assert section() is None
    assert network.lane(3).section().id() == 2


def test_objects_in_a_list_are_kept_by_nobody():
    network = open_crossroads()
    lanes = weakref.ref(network.link(1).lanes()[0])
    gc.collect()
    assert lanes() is None


def test_a_result_outlives_the_object_it_came_from():
    network = open_crossroads()
    # The lane of the list goes before name() is called.
    assert network.links()[0].lanes()[0].link().name() == 'West approach'
    section = network.links()[2].lanes()[1].section()
    gc.collect()
    assert section.length() == 150.0 and section.lanes()[1].section() is section


def test_out_parameters():
    lane = open_crossroads().lane(1)
    point = QPointF()
    assert lane.getPointByDist(10.0, point) is True
    assert point == lane.centerBreakPoints()[0] + QPointF(10, 0)
    index = 5
    assert lane.getPointAndIndexByDist(trovaauto.m2p(2.0), point, index, trovaauto.Pixel) is True
    assert point == QPointF(trovaauto.m2p(-163), trovaauto.m2p(5.25)) and index == 5
    converted = QPoint(1, 1)
    assert lane.getPointByDist(10.0, converted) is True
    assert converted == QPoint(1, 1)
    assert lane.getPointByDist(1e6, point) is False
    assert point == QPointF(trovaauto.m2p(-163), trovaauto.m2p(5.25))
    lengths = lane.virtualCenterBreakPoints(0, 0, 10.0, 1)
    assert len(lengths) == 2 and lengths[0].x() == -165.0


def test_results_are_copies():
    link = open_crossroads().link(1)
    points = link.centerBreakPoints()
    points[0].setX(999)
    assert link.centerBreakPoints()[0].x() == -165.0
    assert link.otherAttr() is not link.otherAttr()


def test_setters_change_the_network(tmp_path):
    network = open_crossroads()
    link, lane = network.link(1), network.lane(2)
    link.setName('Main street')
    link.setLimitSpeed(72.0, trovaauto.Metric)
    link.setOtherAttr({'surface': 'asphalt'})
    link.setLaneTypes(['bus', 'car'])
    lane.setLineColor('#ffcc00')
    lane.setEmergencyLane(True)
    change = trovaauto._LaneLimitChange()
    change.location, change.length, change.name = 10.0, 25.0, 'no overtaking'
    added = lane.addLimitChange(change)
    assert (added.id, added.laneId, added.name) == (1, 2, 'no overtaking')
    assert [(c.id, c.length) for c in lane.limitChanges()] == [(1, 25.0)]
    assert len(lane.getLimitChangeBreakPointVec()) == 1
    network.connector(1).setLaneConnectorOtherAtrrs([{'curve': 'left'}])

    path = tmp_path / 'changed.trova'
    assert network.save(str(path)) == ''
    assert network.open(str(path)) == ''
    link, lane = network.link(1), network.lane(2)
    assert (link.name(), link.limitSpeed(), link.otherAttr()) == ('Main street', 72.0, {'surface': 'asphalt'})
    assert [l.actionType() for l in link.lanes()] == ['bus', 'car']
    assert lane.emergencyLane() and [c.name for c in lane.limitChanges()] == ['no overtaking']
    assert lane.delLimitChange(1) and lane.limitChanges() == []


def test_a_refused_open_says_why(tmp_path):
    path = tmp_path / 'not-a-network.trova'
    path.write_text('text')
    assert Network.open(str(path)).endswith('is not a TROVA road network: it is not an SQLite database.')


def test_deleting_an_object_the_host_handed_out_is_refused():
    """In a child process, so that a crash shows as one: every kind of object
    the network hands out refuses shiboken2.delete with TypeError, and the
    network still answers through it and through new lookups."""
    script = textwrap.dedent('''\
        import random
        import shiboken2
        from network_host import host_objects

        objects = host_objects()
        for name, made in sorted(objects.items()):
            try:
                shiboken2.delete(made)
            except TypeError as error:
                assert 'belongs to the host and cannot be deleted' in str(error), error
            else:
                raise AssertionError(name + ' was deleted')
            assert shiboken2.isValid(made), name
        again = host_objects()
        pick = random.Random(3)
        for _ in range(300):
            name = pick.choice(sorted(again))
            try:
                shiboken2.delete(again[name])
            except TypeError:
                pass
            again = host_objects()
        print(again['ILink'].name(), again['ILane'].width(), again['IBusLine'].name())
    ''')
    done = subprocess.run([sys.executable, '-c', script], cwd=pathlib.Path(__file__).parent, capture_output=True,
                          text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip(), done.stderr


@pytest.mark.parametrize('kind, read, write', [
    ('ILink', 'name', 'setName'), ('IConnector', 'name', 'setName'), ('IBusLine', 'name', 'setName'),
    ('IBusStation', 'name', 'setName'), ('IDispatchPoint', 'tag', 'setTag'), ('ILink', 'linkType', 'setType'),
])
@pytest.mark.parametrize('text', ['a\x00b', 'lone \udc80'])
def test_a_text_the_network_would_not_keep_as_given_is_refused(kind, read, write, text):
    made = host_objects()[kind]
    before = getattr(made, read)()
    with pytest.raises(ValueError, match='cannot be kept'):
        getattr(made, write)(text)
    assert getattr(made, read)() == before
    getattr(made, write)('kept 路口')
    assert getattr(made, read)() == 'kept 路口'
