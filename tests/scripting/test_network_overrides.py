"""Python subclasses of the road-network types, as the host calls them: on
the Python thread and on native threads of its own, with the override
cache, the RuntimeWarning for results that do not convert, printed
exceptions and the defaults the host gets."""

import gc
import threading
import warnings

import pytest
from PySide2.QtCore import QPointF

import trovaauto
import trovaprobe
from conftest import invalid_return_warning, raises_with
from network_host import open_crossroads, subclass

Host = trovaprobe.ProbeNetworkHost
FacilityHost = trovaprobe.ProbeFacilityHost


class Net(trovaauto.IRoadNet):
    def netName(self):
        return 'from Python'


def test_the_host_reads_what_an_override_returns():
    assert Host.netName(Net()) == 'from Python'
    assert Host.netNameTimes(Net(), 3) == 'from Python'
    assert Host.length(subclass('ILink', length=lambda self, unit: 12.5), trovaauto.Metric) == 12.5
    lane = open_crossroads().lane(1)
    assert Host.castToLane(subclass('ILaneObject', castToLane=lambda self: lane)) is lane
    assert Host.castToLane(subclass('ILaneObject', castToLane=lambda self: None)) is None


def test_an_override_gets_its_arguments_converted():
    seen = []
    section = subclass('ISection', setOtherAttr=lambda self, attr: seen.append(attr),
                       length=lambda self, unit: seen.append(unit) or 1.0)
    Host.setOtherAttr(section, {'a': [1, 2]})
    Host.length(section, trovaauto.Pixel)
    assert seen == [{'a': [1, 2]}, trovaauto.Pixel]
    assert type(seen[1]) is trovaauto.UnitOfMeasure


def test_an_override_fills_an_out_parameter():
    def get_point(self, dist, out_point, unit):
        out_point.setX(5.0)
        out_point.setY(dist)
        return True

    found, point = Host.pointByDist(subclass('ILaneObject', getPointByDist=get_point), 2.5)
    assert found is True and point == QPointF(5.0, 2.5)


def lane_connector():
    return open_crossroads().laneConnector(1)


# type, override, its result, host call, expected type word, what the host gets
WRONG_RESULTS = [
    ('IRoadNet', 'netName', 5, Host.netName, 'QString', ''),
    ('ILink', 'length', 'long', lambda o: Host.length(o, trovaauto.Default), 'qreal', 0.0),
    ('ISection', 'castToLink', 7, Host.castToLink, 'trovaauto.ILink', None),
    ('ISection', 'centerBreakPoints', 3, Host.centerBreakPoints, 'list', []),
    ('IConnector', 'centerBreakPoints', 3, Host.centerBreakPoints, 'list', []),
    ('ILane', 'emergencyLane', 'yes', Host.emergencyLane, 'bool', False),
    ('ILane', 'getLimitChangeBreakPointVec', 3, Host.limitChangeBreakPoints, 'vector', []),
    ('ILaneObject', 'castToLane', 'lane', Host.castToLane, 'trovaauto.ILane', None),
    ('ILaneConnector', 'fromLane', lane_connector, Host.fromLane, 'trovaauto.ILane', None),
    ('IRouting', 'nextRoad', 'road', lambda o: Host.nextRoad(o, None), 'trovaauto.ISection', None),
    ('IConnectorArea', 'centerPoint', 'middle', Host.areaCenter, 'PySide2.QtCore.QPointF', QPointF()),
    ('IGuidArrow', 'id', 'seven', FacilityHost.arrowId, 'long', 0),
    ('IGuidArrow', 'length', None, lambda o: FacilityHost.arrowLength(o, trovaauto.Metric), 'qreal', 0.0),
    ('IBusLine', 'links', lambda: [open_crossroads().lane(1)], FacilityHost.lineLinks, 'list', []),
    ('IDecisionPoint', 'randomRatio', 'high', FacilityHost.randomRatio, 'qreal', 0.0),
    ('IDispatchPoint', 'addDispatchInterval', 'one', lambda o: FacilityHost.addDispatchInterval(o, 1, 2, 3), 'long',
     0),
    ('IReduceSpeedArea', 'id', [1], FacilityHost.areaId, 'long', 0),
]


@pytest.mark.parametrize('name, method, result, host_call, expected, default', WRONG_RESULTS,
                         ids=['{}.{}'.format(case[0], case[1]) for case in WRONG_RESULTS])
def test_a_result_that_does_not_convert_gives_a_warning_and_the_default(name, method, result, host_call, expected,
                                                                         default):
    value = result() if callable(result) else result
    made = subclass(name, **{method: lambda self, *args: value})
    with pytest.warns(RuntimeWarning) as caught:
        assert host_call(made) == default
    assert [str(warning.message) for warning in caught] == [invalid_return_warning(name, method, expected, value)]


def test_an_override_that_raises_is_printed_and_gives_the_default(capfd):
    def name(self):
        raise ValueError('no name here')

    section = subclass('ISection', name=name)
    assert Host.name(section) == ''
    assert Host.nameFromThread(section) == ''
    errors = capfd.readouterr().err
    assert errors.count('ValueError: no name here') == 2 and 'Traceback' in errors


PURE_WIDTH = "pure virtual method 'ILane.width()' not implemented."


def test_a_missing_pure_override_raises_on_the_python_thread():
    lane = subclass('ILane')
    for _ in range(2):  # looked up, then cached
        raises_with(NotImplementedError, PURE_WIDTH, Host.width, lane)


def test_a_missing_pure_override_on_a_native_thread_is_printed(capfd):
    lane = subclass('ILane')
    assert Host.widthFromThread(lane) == 0.0
    assert Host.widthFromThread(lane) == 0.0
    assert capfd.readouterr().err.count('NotImplementedError: ' + PURE_WIDTH) == 2
    lane.width = lambda unit: 3.5
    assert Host.widthFromThread(lane) == 3.5


def test_the_override_cache_is_cleared_by_assigning_a_callable():
    class Lane(trovaauto.ILane):
        pass

    lane = Lane()
    raises_with(NotImplementedError, PURE_WIDTH, Host.width, lane)
    Lane.width = lambda self, unit: 2.0
    # Found missing before: the class's new method is not looked for.
    raises_with(NotImplementedError, PURE_WIDTH, Host.width, lane)
    lane.note = 'not callable'
    raises_with(NotImplementedError, PURE_WIDTH, Host.width, lane)
    lane.other = print
    assert Host.width(lane) == 2.0
    assert Host.width(Lane()) == 2.0


def test_a_concrete_type_falls_back_on_the_host_librarys_implementation():
    class Routing(trovaauto.IRouting):
        def id(self):
            return 7

    routing = Routing()
    assert Host.routingId(routing) == 7
    assert trovaauto.IRouting.id(routing) == 0
    assert Host.currRatio(routing) == 0.0
    routing.currRatio = lambda: 0.5
    assert Host.currRatio(routing) == 0.5


def test_an_override_reaches_the_base_implementation_through_the_class():
    class Named(trovaauto.IRoadNet):
        def bkgUrl(self):
            return 'base:' + trovaauto.IRoadNet.bkgUrl(self)

    assert Named().bkgUrl() == 'base:'


def test_a_host_thread_keeps_its_python_thread_state():
    local = threading.local()

    class Counting(trovaauto.IRoadNet):
        def netName(self):
            local.calls = getattr(local, 'calls', 0) + 1
            return str(local.calls)

    states = Host.pythonThreadStates()
    assert Host.netNameTimesFromThread(Counting(), 50) == '50'
    assert Host.netNameTimesFromThread(Counting(), 3) == '3'
    # The state of a thread that ended is deleted on this thread, soon.
    for _ in range(100):
        gc.collect()
        if Host.pythonThreadStates() == states:
            break
    assert Host.pythonThreadStates() == states


def test_a_warning_turned_into_an_error_does_not_stop_a_host_thread(capfd):
    answers = iter([5, 'second', 'third'])

    class Net(trovaauto.IRoadNet):
        def netName(self):
            return next(answers)

    with warnings.catch_warnings():
        warnings.simplefilter('error')
        assert Host.netNameTimesFromThread(Net(), 3) == 'third'
    assert 'RuntimeWarning: Invalid return value in function IRoadNet.netName' in capfd.readouterr().err
