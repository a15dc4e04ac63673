"""The junctions of the reference network as Python reads them: one for each
group of connectors that share link ends, with its links, connectors and one
turning for each connector."""

import collections

import trovaauto
from network_host import open_crossroads


def test_the_crossroads_is_one_junction_of_its_links_connectors_and_turnings():
    network = open_crossroads()
    [junction] = network.junctions()
    assert type(junction) is trovaauto.IJunction and junction is network.junction(1)
    assert network.junction(99) is None
    assert junction.getId() == 1 and junction.name() == 'Junction 1'
    assert sorted(link.id() for link in junction.getJunctionLinks()) == list(range(1, 9))
    assert all(link is network.link(link.id()) for link in junction.getJunctionLinks())
    connectors = junction.getJunctionConnectors()
    assert [c.id() for c in connectors] == list(range(1, 13))
    turnings = junction.getAllTurningInfo()
    assert [t.turningNum for t in turnings] == list(range(1, 13))
    for turning, connector in zip(turnings, connectors):
        assert turning.turningId == connector.id() and turning.connectors == [connector]
        assert (turning.fromLink, turning.toLink) == (connector.fromLink(), connector.toLink())
        assert turning.strTurningName == '{} - {}'.format(connector.fromLink().name(), connector.toLink().name())
    # Every arm turns left, goes straight on and turns right.
    assert collections.Counter(t.strTurnType for t in turnings) == {'left': 4, 'straight': 4, 'right': 4}
    assert collections.Counter(t.strDirection for t in turnings) == {d: 3 for d in ('north', 'east', 'south', 'west')}


def test_a_turning_by_id_and_a_name_that_lasts_with_the_object():
    network = open_crossroads()
    junction = network.junction(1)
    assert junction.getTurningInfo(5).turningId == 5
    missing = junction.getTurningInfo(99)
    assert (missing.turningId, missing.fromLink, missing.connectors) == (0, None, [])
    junction.setName('centre')
    assert network.junctions()[0].name() == 'centre'
