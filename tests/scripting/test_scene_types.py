"""The autonomous-driving scene types as Python sees them and as the host
calls them (through the probe): the calling forms a single routing refuses,
its overloads, and the override rules particular to them. Their signatures,
abstract types and what the host gets from their overrides are in
test_facility_types."""

import pytest

import trovaauto
import trovaprobe
from conftest import WRONG_ARGUMENTS, assert_call_refused, subclass
from network_host import open_crossroads

Scenes = trovaprobe.ProbeScenes
Online = trovaauto.Online
NO_KEYWORDS = '{}() takes no keyword arguments'


def a_network_routing():
    open_crossroads()
    Scenes.addSceneLibrary('crossroads')
    return Scenes.singleRoutings()[0]


NOT_A_ROUTING = trovaauto.ITollLane()
# method, positional arguments, keyword arguments, the error
ROUTING_FORMS = [
    ('roadIsOnSingleRouting', (5, True, 0), {}, WRONG_ARGUMENTS),
    ('roadIsOnSingleRouting', (5,), {}, 'roadIsOnSingleRouting expected at least 2 arguments, got 1'),
    ('roadIsOnSingleRouting', (5, True, 0, 0, 0), {}, 'roadIsOnSingleRouting expected at most 4 arguments, got 5'),
    ('roadIsOnSingleRouting', (), {'roadId': 5, 'bIsLink': True}, NO_KEYWORDS),
    ('roadIsOnSingleRouting', ('five', True), {}, WRONG_ARGUMENTS),
    ('roadIsOnSingleRouting', (5, True, 'a', 0), {}, WRONG_ARGUMENTS),
    ('crossPointToOtherSingleRouting', (None, 5, []), {}, WRONG_ARGUMENTS),
    ('crossPointToOtherSingleRouting', (None, [None], []), {}, WRONG_ARGUMENTS),
    ('crossPointToOtherSingleRouting', (NOT_A_ROUTING, [], []), {}, WRONG_ARGUMENTS),
    ('crossPointToOtherSingleRouting', (None, []), {}, 'crossPointToOtherSingleRouting expected 3 arguments, got 2'),
    ('nextWaypoint', (5,), {}, WRONG_ARGUMENTS),
    ('setDesiredMode', ('fast',), {}, WRONG_ARGUMENTS),
    ('setName', (), {'name': 'a'}, NO_KEYWORDS),
]


@pytest.mark.parametrize('method, args, kwargs, outcome', ROUTING_FORMS,
                         ids=['{}{}'.format(case[0], index) for index, case in enumerate(ROUTING_FORMS)])
def test_the_calling_forms_a_single_routing_refuses(method, args, kwargs, outcome):
    assert_call_refused('ISingleRouting', a_network_routing(), method, args, kwargs, outcome)


def test_the_four_argument_road_question_returns_the_bool_alone():
    routing = a_network_routing()
    road = routing.roads()[0]
    assert routing.roadIsOnSingleRouting(road.id(), True, 0, 0) is True
    assert routing.roadIsOnSingleRouting(road.id(), True) is True
    assert routing.roadIsOnSingleRouting(road.id(), False, 7, 7) is False
    # The host writes both numbers; Python gets neither back.
    assert Scenes.roadIsOnSingleRoutingNumbers(routing, road.id(), True) == 'on 1 0'
    assert routing.crossPointToOtherSingleRouting(None, [], []).mrDistance == 0.0


OTHER_SETTERS = [
    ('IAutoScript', 'setLimitDistForStopChooseVehi', ('5',)),
    ('IAutoScript', 'setName', (5,)),
    ('IAutoFragmentScene', 'setName', (5,)),
    ('IWaypoint', 'setDesiredSpeed', ('10',)),
    ('IWaypoint', 'setRemoveVehi', ([],)),
]


@pytest.mark.parametrize('name, method, args', OTHER_SETTERS, ids=['{}.{}'.format(*case[:2]) for case in OTHER_SETTERS])
def test_setters_refuse_what_does_not_convert(name, method, args):
    assert_call_refused(name, subclass(name), method, args, {}, WRONG_ARGUMENTS)


def two_argument_road_question(self, road_id, is_link):
    return True


def test_the_four_argument_host_call_of_a_two_parameter_override_prints_its_error_and_gives_false(capfd):
    routing = subclass('ISingleRouting', roadIsOnSingleRouting=two_argument_road_question)
    assert Scenes.roadIsOnSingleRoutingNumbers(routing, 3, True) == 'off -1 -1'
    assert 'TypeError' in capfd.readouterr().err


def test_an_obstacle_without_is_static_gives_false_and_is_not_looked_up_again():
    obstacle = subclass('IObstacle')
    with pytest.raises(NotImplementedError):
        Scenes.isStatic(obstacle)
    with pytest.raises(NotImplementedError):
        Scenes.isStatic(obstacle)
    obstacle.isStatic = lambda: True
    assert Scenes.isStatic(obstacle) is True
