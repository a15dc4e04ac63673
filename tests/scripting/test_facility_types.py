"""The toll, parking, junction and scene types as Python sees them and as the host
calls them (through the probe): their signatures and methods, the abstract
types, the calling forms they refuse, and Python subclasses: what the host
gets from their overrides, the warnings and defaults, and the error a
missing pure method leaves pending."""

import pytest

import trovaauto
import trovaprobe
from conftest import WRONG_ARGUMENTS, answer_and_warnings, assert_call_refused, assert_family_type, \
    invalid_return_warning, made_object, parameters, raises_with, subclass
from facility_signatures import ABSTRACT, IMPLEMENTED, METHODS, method_names, signatures

Host = trovaprobe.ProbeTollParkingHost
Scenes = trovaprobe.ProbeScenes
Online = trovaauto.Online
TYPES = sorted(METHODS)
NO_KEYWORDS = '{}() takes no keyword arguments'


@pytest.mark.parametrize('name', TYPES)
def test_every_type_registers_its_signatures_and_only_its_own_methods(name):
    assert_family_type(name, signatures(name), method_names(name))


@pytest.mark.parametrize('name', TYPES)
def test_the_abstract_types_refuse_instances_and_their_subclasses_take_any_arguments(name):
    cls = getattr(trovaauto, name)
    if name in ABSTRACT:
        raises_with(NotImplementedError,
                    "'{}' represents a C++ abstract class and cannot be instantiated".format(name), cls)
    else:
        assert isinstance(cls(1, x=2), cls)
    assert isinstance(type('Py' + name, (cls,), {})('anything', x=1), cls)


SAMPLE_ARGUMENTS = {'bool': True, 'long': 1, 'int': 1, 'qreal': 1.0, 'QString': 'x', 'trovaauto.ISingleRouting': None,
                    'trovaauto.IWaypoint': None, 'QList[trovaauto.ISection]': []}


@pytest.mark.parametrize('name', ABSTRACT)
def test_a_pure_member_a_subclass_lacks_raises_and_an_implemented_one_runs_the_host(name):
    target = subclass(name)
    for text in METHODS[name]:
        method = text.split('(')[0]
        args = [SAMPLE_ARGUMENTS[annotation] for _, annotation, _ in parameters(text)]
        if method in IMPLEMENTED.get(name, []):
            assert getattr(target, method)(*args) == 0
        else:
            raises_with(NotImplementedError, "pure virtual method '{}.{}()' not implemented.".format(name, method),
                        getattr(target, method), *args)


CALLING_FORMS = [
    ('ITollLane', 'setWorkTime', (10,), {}, 'setWorkTime expected 2 arguments, got 1'),
    ('ITollLane', 'setWorkTime', (10, 'x'), {}, WRONG_ARGUMENTS),
    ('ITollLane', 'setWorkTime', (10, 20), {'unit': trovaauto.Metric}, NO_KEYWORDS),
    ('ITollLane', 'distance', (), {'unit': trovaauto.Metric}, NO_KEYWORDS),
    ('ITollLane', 'setName', (), {'name': 'a'}, NO_KEYWORDS),
    ('ITollPoint', 'setTollType', ('x',), {}, WRONG_ARGUMENTS),
    ('ITollDecisionPoint', 'updateTollDisInfoList', (5,), {}, WRONG_ARGUMENTS),
    ('ITollRouting', 'contain', (trovaauto.ITollLane(),), {}, WRONG_ARGUMENTS),
    ('IParkingRegion', 'setName', (3,), {}, WRONG_ARGUMENTS),
    ('IParkingDecisionPoint', 'updateParkDisInfo', (5,), {}, WRONG_ARGUMENTS),
    ('IParkingDecisionPoint', 'updateParkDisInfo', (), {'tollDisInfoList': []}, NO_KEYWORDS),
    ('IParkingRouting', 'nextRoad', ('road',), {}, WRONG_ARGUMENTS),
    ('IJunction', 'getTurningInfo', ('a',), {}, WRONG_ARGUMENTS),
    ('IJunction', 'getTurningInfo', (), {'turningId': 1}, NO_KEYWORDS),
]


@pytest.mark.parametrize('name, method, args, kwargs, outcome', CALLING_FORMS,
                         ids=['{}.{}{}'.format(case[0], case[1], index) for index, case in enumerate(CALLING_FORMS)])
def test_calling_forms(name, method, args, kwargs, outcome):
    assert_call_refused(name, made_object(name, ABSTRACT), method, args, kwargs, outcome)


def test_the_base_classes_answer_the_host_defaults():
    routing = trovaauto.IParkingRouting()
    assert (routing.contain(None), routing.nextRoad(None), routing.getLinks()) == (False, None, [])
    assert trovaauto.IParkingDecisionPoint().updateParkDisInfo([]) is False
    assert trovaauto.ITollLane().tollPoints() == []
    assert Host.calcuLength(trovaauto.ITollRouting()) == 0.0
    assert Host.parkingStallCount(trovaauto.IParkingRegion()) == 0


def same_record(got, expected):
    fields = [field for field in dir(expected) if not field.startswith('_') and not callable(getattr(expected, field))]
    return fields and all(getattr(got, field) == getattr(expected, field) for field in fields)


def test_the_default_parking_region_reaches_the_host_when_an_override_returns_none():
    region = subclass('IParkingRegion', dynaParkingRegion=lambda self: None)
    got, messages = answer_and_warnings(Host.dynaParkingRegion, region)
    assert messages == [
        invalid_return_warning('IParkingRegion', 'dynaParkingRegion',
                               'trovaauto.Online.ParkingLot.DynaParkingRegion', None)]
    assert (got.endTime, got.parkingSpeed, got.variance, got.joinGap) == (999999, 5.0, 1.0, 5.0)
    assert (got.findParkingStallStrategy, got.parkingStallPos, got.id, got.parkingStalls) == (-1, -1, 0, [])
    assert same_record(got, Online.ParkingLot.DynaParkingRegion())


def test_a_stall_subclass_runs_the_host_id_and_raises_for_is_used():
    stall = subclass('IParkingStall')
    assert (stall.id(), stall.parkingRegionId(), Host.stallId(stall)) == (0, 0, 0)
    raises_with(NotImplementedError, "pure virtual method 'IParkingStall.isUsed()' not implemented.", stall.isUsed)
    raises_with(NotImplementedError, "pure virtual method 'IParkingStall.isUsed()' not implemented.", Host.isUsed,
                stall)
    used = subclass('IParkingStall', id=lambda self: 12, isUsed=lambda self: True)
    assert (Host.stallId(used), Host.isUsed(used)) == (12, True)


def two_argument_road_question(self, road_id, is_link):
    return True


def turning(number):
    info = Online.Junction.TurnningBaseInfo()
    info.turningId, info.strTurningName = number, 'turn {}'.format(number)
    return info


# type, method, what the override returns, the host's call, what the host
# gets, the expected type the warning names (None: no warning).
RESULTS = [
    ('ITollPoint', 'tollType', lambda self: 3, Host.tollType, 3, None),
    ('ITollPoint', 'tollType', lambda self: 'three', Host.tollType, 0, 'int'),
    ('ITollRouting', 'calcuLength', lambda self: 'far', Host.calcuLength, 0.0, 'qreal'),
    ('IParkingRegion', 'parkingStalls', lambda self: [trovaauto.ITollLane()], Host.parkingStallCount, 0, 'list'),
    ('IParkingDecisionPoint', 'updateParkDisInfo', lambda self, infos: None,
     lambda point: Host.updateParkDisInfo(point, 2), False, 'bool'),
    ('IParkingDecisionPoint', 'updateParkDisInfo', lambda self, infos: len(infos) == 2,
     lambda point: Host.updateParkDisInfo(point, 2), True, None),
    ('IJunction', 'getTurningInfo', lambda self, number: turning(number),
     lambda junction: Host.turningInfo(junction, 4).strTurningName, 'turn 4', None),
    ('IJunction', 'getTurningInfo', lambda self, number: None,
     lambda junction: Host.turningInfo(junction, 4).turningId, 0, 'trovaauto.Online.Junction.TurnningBaseInfo'),
    ('IAutoScript', 'detailTriggerType', lambda self: Online.DetailTriggerType.DistDriven, Scenes.detailTriggerType,
     201, None),
    ('IAutoScript', 'detailTriggerType', lambda self: 'distance', Scenes.detailTriggerType, 0,
     'trovaauto.Online.DetailTriggerType'),
    ('IAutoScript', 'ttc', lambda self: 1.5, Scenes.ttc, 1.5, None),
    ('IObstacle', 'isStatic', lambda self: 1, Scenes.isStatic, True, None),
    ('IWaypoint', 'name', lambda self: 3, Scenes.waypointName, '', 'QString'),
    ('IAutoFragmentScene', 'executiveSingleRoutings', lambda self: [subclass('IWaypoint')],
     Scenes.executiveRoutingCount, 0, 'list'),
    ('ISingleRouting', 'roadIsOnSingleRouting', two_argument_road_question,
     lambda routing: Scenes.roadIsOnSingleRouting(routing, 3, True), True, None),
    ('ISingleRouting', 'crossPointToOtherSingleRouting', lambda self, other, mine, theirs: None,
     lambda routing: Scenes.crossPoint(routing, None).mrSegmIndex, 0, 'trovaauto.Online.CrossPoint'),
]


@pytest.mark.parametrize('name, method, override, host_call, expected, word', RESULTS,
                         ids=['{}.{}{}'.format(case[0], case[1], index) for index, case in enumerate(RESULTS)])
def test_what_the_host_gets_from_an_override(name, method, override, host_call, expected, word):
    answer, messages = answer_and_warnings(host_call, subclass(name, **{method: override}))
    assert answer == expected
    if word is None:
        assert messages == []
    else:
        assert len(messages) == 1
        assert messages[0].startswith('Invalid return value in function {}.{}, expected {}, got '.format(
            name, method, word))


def test_a_missing_pure_method_leaves_its_error_pending_and_later_overrides_give_defaults(capfd):
    # The host asks the name, which the subclass lacks, then the id, which it
    # has: the pending NotImplementedError makes the id call answer 0 too.
    # On the caller's thread the error surfaces when the host returns; on a
    # host thread it is printed when that thread lets go of the interpreter.
    junction = subclass('IJunction', getId=lambda self: 16)
    assert Host.junctionId(junction) == 16
    assert Host.idAfterNameFromThread(junction) == 0
    assert "NotImplementedError: pure virtual method 'IJunction.name()' not implemented." in capfd.readouterr().err
    assert Host.junctionId(junction) == 16
