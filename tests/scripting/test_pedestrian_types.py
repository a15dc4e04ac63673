"""The pedestrian types as Python sees them: their method tables, the
abstract and pure-virtual errors, the calling forms and what a host object
receives from them, and the two parameter holders with their defaults,
attribute errors and colour maps that merge."""

import pytest
from PySide2.QtCore import QPointF
from PySide2.QtGui import QColor, QPainterPath, QPolygonF

import trovaauto
import trovaprobe
from conftest import WRONG_ARGUMENTS, assert_refused, own_methods, raises_with, registered_signatures, wrong_type

Host = trovaprobe.ProbePedestrianHost
Default, Pixel, Metric = trovaauto.Default, trovaauto.Pixel, trovaauto.Metric

BASE_METHODS = ['getGType', 'getId', 'getName', 'getPosition', 'getRegionColor', 'isEvaluationRegion',
                'setEvaluationRegion', 'setName', 'setPosition', 'setRegionColor']
METHODS = {
    'IPedestrianPathRegionBase': BASE_METHODS,
    'IObstacleRegion': ['isObstacle', 'setObstacle'],
    'IPassengerRegion': ['isAlightingArea', 'isBoardingArea', 'setIsAlightingArea', 'setIsBoardingArea'],
    'IPedestrianRegion': sorted(set(BASE_METHODS) - {'isEvaluationRegion', 'setEvaluationRegion'}
                                | {'getElevation', 'getExpectSpeedFactor', 'getLayerId', 'getPolygon', 'setElevation',
                                   'setExpectSpeedFactor', 'setLayerId'}),
    'IPedestrian': sorted(['getAcce', 'getAngle', 'getColor', 'getCurQueue', 'getDesiredSpeed', 'getDirection',
                           'getElevation', 'getEuler', 'getId', 'getMaxAcce', 'getMaxSpeed', 'getPedestrianTypeId',
                           'getPos', 'getQueuePassStatus', 'getRadius', 'getRegion', 'getSpeed', 'getSpeedEuler',
                           'getTargetDist', 'getWallFDirection', 'getWeight', 'moveTo', 'setCurQueue',
                           'setPedestrianTrajectory', 'setQueuePassStatus', 'setTempTargetPos', 'stop']),
    'IPedestrianQueue': ['addPedestrian', 'getEndPos', 'getEnqueuePos', 'getMiddlePos', 'getStartPos', 'moveQueue',
                         'setQueuePath'],
    'IPedestrianHeatmapParam': [],
    'IPedestrianRegionEvaluationParam': [],
}
ABSTRACT = ['IPedestrianPathRegionBase', 'IObstacleRegion', 'IPassengerRegion', 'IPedestrianRegion', 'IPedestrian',
            'IPedestrianQueue']
POINT = 'PySide2.QtCore.QPointF'


@pytest.mark.parametrize('name', sorted(METHODS))
def test_each_type_holds_its_own_methods(name):
    cls = getattr(trovaauto, name)
    assert own_methods(cls) == METHODS[name]


def test_the_class_tree():
    assert trovaauto.IPedestrianRegion.__bases__ == (trovaauto.IPedestrianPathRegionBase,)
    for name in set(METHODS) - {'IPedestrianRegion'}:
        assert getattr(trovaauto, name).__bases__[0].__name__ == 'Object'


def test_the_queue_registers_its_signatures():
    assert registered_signatures('IPedestrianQueue') == sorted([
        'trovaauto.IPedestrianQueue(self)',
        'trovaauto.IPedestrianQueue.addPedestrian(self,pedestrian:trovaauto.IPedestrian)',
        'trovaauto.IPedestrianQueue.getEndPos(self)->' + POINT,
        'trovaauto.IPedestrianQueue.getEnqueuePos(self)->' + POINT,
        'trovaauto.IPedestrianQueue.getMiddlePos(self)->' + POINT,
        'trovaauto.IPedestrianQueue.getStartPos(self)->' + POINT,
        'trovaauto.IPedestrianQueue.moveQueue(self,stepSecondTime:qreal)',
        'trovaauto.IPedestrianQueue.setQueuePath(self,path:PySide2.QtGui.QPainterPath)',
    ])


def subclass(name, **methods):
    return type('Py' + name, (getattr(trovaauto, name),), methods)


@pytest.mark.parametrize('name', ABSTRACT)
def test_abstract_types_refuse_instances_and_subclasses_ignore_their_arguments(name):
    raises_with(NotImplementedError, "'{}' represents a C++ abstract class and cannot be instantiated".format(name),
                getattr(trovaauto, name))
    assert isinstance(subclass(name)(1, 2, x=3), getattr(trovaauto, name))


# Arguments for the methods that take some; the others are called bare.
ARGUMENTS = {
    'setName': ('n',), 'setRegionColor': (QColor(),), 'setPosition': (QPointF(),), 'setEvaluationRegion': (True,),
    'setObstacle': (True,), 'setIsBoardingArea': (True,), 'setIsAlightingArea': (True,),
    'setExpectSpeedFactor': (1.0,), 'setElevation': (1.0,), 'setLayerId': (1,),
    'setPedestrianTrajectory': (QPainterPath(),), 'moveTo': (QPointF(), QPointF()), 'setTempTargetPos': (QPointF(),),
    'setQueuePassStatus': (1,), 'setCurQueue': (None,), 'moveQueue': (1.0,), 'addPedestrian': (None,),
    'setQueuePath': (QPainterPath(),),
}
PURE_CALLS = [(name, method) for name in ABSTRACT for method in METHODS[name]]


@pytest.mark.parametrize('name, method', PURE_CALLS, ids=['.'.join(call) for call in PURE_CALLS])
def test_a_python_made_object_never_reaches_the_host(name, method):
    # isEvaluationRegion and setEvaluationRegion come from the Python base.
    owner = 'IPedestrianPathRegionBase' if method in ('isEvaluationRegion', 'setEvaluationRegion') else name
    raises_with(NotImplementedError, "pure virtual method '{}.{}()' not implemented.".format(owner, method),
                getattr(subclass(name)(), method), *ARGUMENTS.get(method, ()))


TOO_MANY = 'too many arguments'
NOT_ENOUGH = 'not enough arguments'
WRONG = WRONG_ARGUMENTS

# type, method, positional arguments, keyword arguments, the error
CALLING_FORMS = [
    ('IPedestrianPathRegionBase', 'getPosition', (Pixel,), {'unit': Pixel}, TOO_MANY),
    ('IPedestrianPathRegionBase', 'getPosition', (), {'unit': Pixel, 'other': 1}, TOO_MANY),
    ('IPedestrianPathRegionBase', 'getPosition', (1,), {}, WRONG),
    ('IPedestrianPathRegionBase', 'getPosition', (), {'unit': 'metres'}, WRONG),
    ('IPedestrianPathRegionBase', 'setPosition', (), {'unit': Metric}, NOT_ENOUGH),
    ('IPedestrianPathRegionBase', 'setPosition', (QPointF(), Metric, 3), {}, TOO_MANY),
    ('IPedestrianPathRegionBase', 'setPosition', (QPointF(), Metric), {'unit': Metric}, TOO_MANY),
    ('IPedestrianPathRegionBase', 'setPosition', ('here',), {}, WRONG),
    ('IPedestrianPathRegionBase', 'setPosition', (QPointF(), 2), {}, WRONG),
    ('IPedestrianPathRegionBase', 'setName', (), {}, '{}() takes exactly one argument (0 given)'),
    ('IPedestrianRegion', 'getPosition', (Pixel,), {'unit': Pixel}, TOO_MANY),
    ('IPedestrianRegion', 'setPosition', (), {'unit': Metric}, NOT_ENOUGH),
    ('IPedestrianRegion', 'setPosition', (QPointF(), Metric, None), {}, TOO_MANY),
    ('IPedestrianRegion', 'setPosition', (QPointF(), 'metres'), {}, WRONG),
    ('IPedestrianRegion', 'getPolygon', (True,), {'sceneCoords': True}, TOO_MANY),
    ('IPedestrianRegion', 'getPolygon', (QPointF(),), {}, WRONG),
    ('IPedestrianRegion', 'getPolygon', (), {'sceneCoords': QPointF()}, WRONG),
    ('IPedestrianRegion', 'setLayerId', ('one',), {}, WRONG),
    ('IPedestrian', 'moveTo', (QPointF(),), {}, 'moveTo expected 2 arguments, got 1'),
    ('IPedestrian', 'moveTo', (QPointF(), QPointF(), QPointF()), {}, 'moveTo expected 2 arguments, got 3'),
    ('IPedestrian', 'moveTo', (QPointF(),), {'goalPoint': QPointF()}, '{}() takes no keyword arguments'),
    ('IPedestrian', 'moveTo', (QPointF(), 'there'), {}, WRONG),
    ('IPedestrian', 'setCurQueue', ('queue',), {}, WRONG),
    ('IPedestrian', 'setPedestrianTrajectory', ([QPointF()],), {}, WRONG),
    ('IPedestrian', 'setQueuePassStatus', ('passed',), {}, WRONG),
    ('IPedestrian', 'setTempTargetPos', (None,), {}, WRONG),
    ('IPedestrian', 'getId', (1,), {}, '{}() takes no arguments (1 given)'),
    ('IPedestrianQueue', 'addPedestrian', ('someone',), {}, WRONG),
    ('IPedestrianQueue', 'moveQueue', ('soon',), {}, WRONG),
    ('IPedestrianQueue', 'setQueuePath', ('path',), {}, WRONG),
]


@pytest.mark.parametrize('name, method, args, kwargs, outcome', CALLING_FORMS,
                         ids=['{}.{}{}'.format(case[0], case[1], index) for index, case in enumerate(CALLING_FORMS)])
def test_calling_forms(name, method, args, kwargs, outcome):
    with pytest.raises(TypeError) as info:
        getattr(getattr(trovaauto, name), method)(subclass(name)(), *args, **kwargs)
    assert_refused(info.value, name, method, outcome)


@pytest.fixture
def region():
    """A host region of the probe's own class, handed out as an
    IPedestrianRegion."""
    Host.clearCalls()
    return Host.newRegion(7)


# What a host region receives from each calling form, and what it answers.
@pytest.mark.parametrize('call, received, answer', [
    (lambda r: r.getPosition(), 'getPosition(0)', QPointF()),
    (lambda r: r.getPosition(Pixel), 'getPosition(1)', QPointF()),
    (lambda r: r.getPosition(unit=Metric), 'getPosition(2)', QPointF()),
    (lambda r: r.getPosition(other=Pixel), 'getPosition(0)', QPointF()),
    (lambda r: r.setPosition(QPointF(1, 2)), 'setPosition((1, 2), 0)', None),
    (lambda r: r.setPosition(QPointF(1, 2), unit=Pixel), 'setPosition((1, 2), 1)', None),
    (lambda r: r.getPolygon(), 'getPolygon(false)', QPolygonF([QPointF(0, 0), QPointF(4, 0), QPointF(4, 3)])),
    (lambda r: r.getPolygon(sceneCoords=True), 'getPolygon(true)',
     QPolygonF([QPointF(0, 0), QPointF(4, 0), QPointF(4, 3)])),
    (lambda r: trovaauto.IPedestrianPathRegionBase.getPosition(r, Metric), 'getPosition(2)', QPointF()),
    (lambda r: r.setEvaluationRegion(True), 'setEvaluationRegion(true)', None),
    (lambda r: r.setName('Plaza'), 'setName(Plaza)', None),
])
def test_what_a_host_region_receives(region, call, received, answer):
    assert call(region) == answer
    assert Host.calls() == [received]


def test_a_host_region_answers_through_every_declared_type(region):
    region.setPosition(QPointF(3, 4))
    region.setEvaluationRegion(True)
    assert region.getPosition(Pixel) == QPointF(30, 40) and region.isEvaluationRegion() is True
    assert region.getGType() == trovaauto.NetItemType.GPolygonPedestrianAreaType
    assert Host.asPathRegionBase(region) is region
    obstacle, passenger = Host.asObstacleRegion(region), Host.asPassengerRegion(region)
    obstacle.setObstacle(True)
    passenger.setIsBoardingArea(True)
    assert (obstacle.isObstacle(), passenger.isBoardingArea(), passenger.isAlightingArea()) == (True, True, False)
    assert type(obstacle) is trovaauto.IObstacleRegion and type(passenger) is trovaauto.IPassengerRegion


def test_a_region_met_as_its_base_is_discovered_as_a_region():
    found = Host.newRegionAsBase(9)
    assert type(found) is trovaauto.IPedestrianRegion
    assert (found.getId(), found.getPolygon().size()) == (9, 3)


def test_a_region_used_as_its_base_is_converted_to_its_base_part(region):
    made = subclass('IPedestrianRegion', getId=lambda self: 5)()
    for target in (region, made):
        assert Host.pathRegionBaseAddress(target) == Host.pathRegionBaseAddressOf(target)
    assert Host.hasCastFunction(trovaauto.IPedestrianRegion) and Host.hasCastFunction(type(made))
    assert not Host.hasCastFunction(trovaauto.IPedestrianPathRegionBase)
    assert Host.pathRegionBase(made, 'getId', []) == 5


def test_what_a_host_pedestrian_and_queue_receive(region):
    queue = Host.newQueue()
    pedestrian = Host.newPedestrian(3, region, queue)
    pedestrian.moveTo(QPointF(1, 2), QPointF(5, 6))
    pedestrian.setCurQueue(None)
    queue.addPedestrian(None)
    queue.addPedestrian(pedestrian)
    queue.moveQueue(1)
    path = QPainterPath(QPointF(0, 0))
    path.lineTo(QPointF(8, 0))
    queue.setQueuePath(path)
    assert Host.calls() == ['moveTo((1, 2), (5, 6))', 'setCurQueue(null)', 'addPedestrian(null)',
                            'addPedestrian(3)', 'moveQueue(1)', 'setQueuePath(2 elements)']
    assert pedestrian.getPos() == QPointF(1, 2) and pedestrian.getTargetDist() == pytest.approx(32 ** 0.5)
    assert pedestrian.getCurQueue() is None and pedestrian.getColor() == '#336699'
    first, second = queue.getStartPos(), queue.getStartPos()
    first.setX(99)
    assert second == QPointF(0, 0) and queue.getStartPos() == QPointF(0, 0) and queue.getEndPos() == QPointF(8, 0)


HEATMAP_DEFAULTS = {
    'startRecordTime': 1, 'endRecordTime': 3600, 'dataIntervalTime': 300, 'enableHeatmap': False,
    'enableGlobalHeatmap': False, 'useLatestAggregation': True, 'heatmapVisualizationType': 0,
    'autoCalcHeatmapColor': True, 'trafficHeatmapColorConfig': {}, 'densityHeatmapColorConfig': {},
    'speedHeatmapColorConfig': {},
}
EVALUATION_DEFAULTS = {
    'startRecordTime': 1, 'endRecordTime': 3600, 'dataIntervalTime': 300, 'enableGlobalEvaluation': False,
    'recordTrafficFlow': False, 'recordTrafficDensity': False, 'recordTrafficSpeed': False,
}
PARAMETERS = [('IPedestrianHeatmapParam', HEATMAP_DEFAULTS), ('IPedestrianRegionEvaluationParam', EVALUATION_DEFAULTS)]


def attributes(holder, names):
    return {name: getattr(holder, name) for name in names}


@pytest.mark.parametrize('name, defaults', PARAMETERS)
def test_parameter_holders_start_with_their_defaults_whatever_they_are_given(name, defaults):
    cls = getattr(trovaauto, name)
    for made in (cls(), cls(5, enableHeatmap=True), subclass(name)('x')):
        assert attributes(made, defaults) == defaults
        assert all(type(getattr(made, key)) is type(value) for key, value in defaults.items())
    assert set(dir(cls)) & set(defaults) == set(defaults)
    assert not {'heatmapLegendShown', 'heatmapColorsWorkedOut'} & set(dir(cls))


# attribute, a value of the wrong type, the type word
ATTRIBUTE_ERRORS = [
    ('IPedestrianHeatmapParam', 'startRecordTime', 'early', 'long'),
    ('IPedestrianHeatmapParam', 'dataIntervalTime', float('nan'), 'long'),
    ('IPedestrianHeatmapParam', 'enableHeatmap', 'yes', 'bool'),
    ('IPedestrianHeatmapParam', 'heatmapVisualizationType', 'bars', 'int'),
    ('IPedestrianHeatmapParam', 'speedHeatmapColorConfig', [QColor()], 'QMap'),
    ('IPedestrianHeatmapParam', 'trafficHeatmapColorConfig', {'low': QColor('red')}, 'QMap'),
    ('IPedestrianRegionEvaluationParam', 'endRecordTime', 'late', 'long'),
    ('IPedestrianRegionEvaluationParam', 'recordTrafficFlow', 'yes', 'bool'),
]


@pytest.mark.parametrize('name, attribute, value, word', ATTRIBUTE_ERRORS)
def test_attribute_errors_leave_the_value(name, attribute, value, word):
    holder = getattr(trovaauto, name)()
    before = getattr(holder, attribute)
    raises_with(TypeError, wrong_type(attribute, word), setattr, holder, attribute, value)
    raises_with(TypeError, "'{}' may not be deleted".format(attribute), delattr, holder, attribute)
    assert getattr(holder, attribute) == before


def test_parameter_attributes_keep_what_they_are_given():
    evaluation = trovaauto.IPedestrianRegionEvaluationParam()
    evaluation.endRecordTime, evaluation.recordTrafficSpeed = 7200, True
    assert (evaluation.endRecordTime, evaluation.recordTrafficSpeed) == (7200, True)


def test_a_colour_map_takes_what_a_dict_adds():
    param = trovaauto.IPedestrianHeatmapParam()
    param.densityHeatmapColorConfig = {1.0: QColor('red'), 2.5: QColor('blue')}
    param.densityHeatmapColorConfig = {0.0: QColor('green'), 1: QColor('yellow')}
    assert list(param.densityHeatmapColorConfig) == [0.0, 1.0, 2.5]
    assert param.densityHeatmapColorConfig == {0.0: QColor('green'), 1.0: QColor('yellow'), 2.5: QColor('blue')}
    param.densityHeatmapColorConfig = {}
    assert len(param.densityHeatmapColorConfig) == 3
    read = param.trafficHeatmapColorConfig
    read[3.0] = QColor('black')
    assert param.trafficHeatmapColorConfig == {}
    # A map is emptied by a new holder.
    assert trovaauto.IPedestrianHeatmapParam().densityHeatmapColorConfig == {}
