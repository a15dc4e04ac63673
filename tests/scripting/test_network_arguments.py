"""The argument rules of the road-network types, one table of cases for
every type that has the method, called on the reference network's objects:
positional and keyword arguments count together against the maximum, and
the count comes first; parameters without a default are positional only; a
keyword that names no parameter only counts; a unit is a UnitOfMeasure,
never an int; a reference to a qreal takes a float only."""

import pytest
from PySide2.QtCore import QPointF

import trovaauto
from conftest import WRONG_ARGUMENTS, assert_refused, raises_with
from network_host import call, host_objects
from network_signatures import METHODS

Metric, Pixel = trovaauto.Metric, trovaauto.Pixel
P = QPointF(20.0, 5.0)

TOO_MANY = 'too many arguments'
NOT_ENOUGH = 'not enough arguments'
WRONG = WRONG_ARGUMENTS

# method, positional arguments, keyword arguments, what comes of it
CASES = [
    ('length', (Metric,), {'unit': Pixel}, TOO_MANY),
    ('length', (), {'unit': Metric, 'units': Metric}, TOO_MANY),
    ('length', (), {'foo': 1, 'bar': 2}, TOO_MANY),
    ('length', (2,), {}, WRONG),
    ('length', (), {'unit': 2}, WRONG),
    ('length', (None,), {}, WRONG),
    ('width', (Metric,), {'unit': Metric}, TOO_MANY),
    ('calcuLength', (Metric,), {'unit': Metric}, TOO_MANY),
    ('calcuLength', (1,), {}, WRONG),
    ('centerPoint', (Metric,), {'unit': Metric}, TOO_MANY),
    ('centerPoint', (2,), {}, WRONG),
    ('fromSection', (1,), {'id': 1}, TOO_MANY),
    ('fromSection', ('one',), {}, WRONG),
    ('toLaneObject', (1,), {'id': 1}, TOO_MANY),
    ('distToStartPoint', (), {'p': P}, NOT_ENOUGH),
    ('distToStartPoint', (P, Metric), {'x': 1}, TOO_MANY),
    ('distToStartPoint', ('here',), {}, WRONG),
    ('distToStartPointWithSegmIndex', (P, 2), {'segmIndex': 3},
     "got multiple values for keyword argument 'segmIndex'."),
    ('distToStartPointWithSegmIndex', (P, 0, True), {'bOnCentLine': False},
     "got multiple values for keyword argument 'bOnCentLine'."),
    ('distToStartPointWithSegmIndex', (P, 0, True, Metric), {'unit': Metric}, TOO_MANY),
    ('distToStartPointWithSegmIndex', (P,), {'segmIndex': 'first'}, WRONG),
    ('getPointByDist', (1.0,), {}, NOT_ENOUGH),
    ('getPointByDist', (1.0,), {'outPoint': QPointF()}, NOT_ENOUGH),
    ('getPointByDist', (1.0, QPointF(), Metric, Metric), {}, TOO_MANY),
    ('getPointByDist', (1.0, 'point'), {}, WRONG),
    ('getPointAndIndexByDist', (1.0, QPointF()), {}, NOT_ENOUGH),
    ('getPointAndIndexByDist', (1.0, QPointF(), None), {}, WRONG),
    ('leftBreak3DsPartly', (P,), {'toPoint': P}, NOT_ENOUGH),
    ('setLimitSpeed', (), {'speed': 60.0}, NOT_ENOUGH),
    ('setLimitSpeed', ('fast',), {}, WRONG),
    ('setMinSpeed', (1.0, Metric), {'unit': Metric}, TOO_MANY),
    ('virtualCenterBreakPoints', (0, 0, 10, 1), {}, WRONG),
    ('virtualCenterBreakPoints', (0, 0, 10.0), {}, 'virtualCenterBreakPoints expected 4 arguments, got 3'),
    ('virtualCenterBreakPoints', (0, 0, 10.0), {'toVirtualNumber': 1}, '{}() takes no keyword arguments'),
    ('setName', (1,), {}, WRONG),
    ('setName', (), {}, '{}() takes exactly one argument (0 given)'),
    ('setWorkerKey', ('key',), {}, WRONG),
    ('setOtherAttr', ([1],), {}, WRONG),
    ('setLaneOtherAtrrs', ([{}, 1],), {}, WRONG),
    ('setLaneConnectorOtherAtrrs', ({},), {}, WRONG),
    ('contain', (1,), {}, WRONG),
    ('nextRoad', (trovaauto._Link(),), {}, WRONG),
    ('addLimitChange', (trovaauto._Lane(),), {}, WRONG),
    ('delLimitChange', ('seven',), {}, WRONG),
    ('id', (1,), {}, '{}() takes no arguments (1 given)'),
    ('distance', (Metric,), {'unit': Metric}, TOO_MANY),
    ('distance', (2,), {}, WRONG),
    ('location', (Metric,), {'unit': Pixel}, TOO_MANY),
    ('averageSpeed', (1,), {}, WRONG),
    ('setLength', (), {'length': 5.0}, NOT_ENOUGH),
    ('setLength', (5.0, Metric, 1), {}, TOO_MANY),
    ('setDesirSpeed', (), {'desirSpeed': 40.0}, NOT_ENOUGH),
    ('setGetOutPercent', ('half',), {}, WRONG),
    ('setGetOutPercent', (0.5, 0.5), {}, '{}() takes exactly one argument (2 given)'),
    ('setDynaModified', ('yes',), {}, WRONG),
    ('setTag', (3,), {}, WRONG),
    ('removeDispatchTime', ('first',), {}, WRONG),
    ('addReduceSpeedInterval', (trovaauto.Online.DynaReduceSpeedVehiTypeParam(),), {}, WRONG),
    ('findReduceSpeedIntervalById', (), {}, '{}() takes exactly one argument (0 given)'),
    ('findReduceSpeedVehiTypeByCode', ('bus',), {}, WRONG),
]


def expanded():
    for method, args, kwargs, outcome in CASES:
        for name in sorted(METHODS):
            if any(text.startswith(method + '(') for text in METHODS[name]):
                yield pytest.param(name, method, args, kwargs, outcome, id='{}.{}{}'.format(
                    name, method, CASES.index((method, args, kwargs, outcome))))


@pytest.fixture(scope='module')
def objects():
    return host_objects()


@pytest.mark.parametrize('name, method, args, kwargs, outcome', expanded())
def test_argument_rules(objects, name, method, args, kwargs, outcome):
    with pytest.raises(TypeError) as info:
        call(name, objects[name], method, *args, **kwargs)
    assert_refused(info.value, name, method, outcome)


# What is taken: a keyword names an optional parameter, or only counts.
@pytest.mark.parametrize('name, method, args, kwargs, same_as', [
    ('ILink', 'length', (), {'units': Metric}, ((), {})),
    ('ILink', 'length', (), {'unit': Pixel}, ((Pixel,), {})),
    ('ISection', 'length', (Metric,), {}, ((), {'unit': Metric})),
    ('ILane', 'width', (), {'foo': 1}, ((trovaauto.Default,), {})),
    ('IConnector', 'fromSection', (), {'id': 1}, ((1,), {})),
    ('ILaneObject', 'distToStartPointWithSegmIndex', (P,), {'unit': Metric},
     ((P, 0, True, trovaauto.Default), {})),
    ('ILink', 'getPointByDist', (10.0, QPointF()), {'unit': Metric}, ((10.0, QPointF(), Metric), {})),
    ('ILaneConnector', 'virtualCenterBreakPoints', (0, 0, 10.0, 1), {}, ((0, 0, 10.0, 1), {})),
    ('IRouting', 'calcuLength', (), {'other': 1}, ((), {})),
    ('IConnectorArea', 'centerPoint', (), {'unit': Pixel}, ((Pixel,), {})),
    ('IRoadNet', 'centerPoint', (trovaauto.Default,), {}, ((), {'bogus': None})),
    ('IGuidArrow', 'length', (), {'unit': Metric}, ((Metric,), {})),
    ('IGuidArrow', 'distToTerminal', (), {'units': Pixel}, ((), {})),
    ('IReduceSpeedVehiType', 'averageSpeed', (Pixel,), {}, ((), {'unit': Pixel})),
    ('IBusLine', 'desirSpeed', (), {'unit': Pixel}, ((Pixel,), {})),
])
def test_accepted_arguments(objects, name, method, args, kwargs, same_as):
    target = objects[name]
    result = call(name, target, method, *args, **kwargs)
    assert result == call(name, target, method, *same_as[0], **same_as[1])


def test_set_limit_speed_takes_an_int_as_a_speed(objects):
    link = objects['ILink']
    link.setLimitSpeed(50)
    assert link.limitSpeed() == 50.0
    raises_with(TypeError, 'trovaauto.ILink.setLimitSpeed(): not enough arguments', link.setLimitSpeed, speed=50)
