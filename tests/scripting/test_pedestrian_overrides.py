"""Python subclasses of the pedestrian types as the host calls them: what
their methods receive, the defaults the host gets when a method is missing,
raises or answers a value of the wrong type (with the RuntimeWarning's
words), the override cache, and the same calls from a native thread and from
the running simulation's thread; and the objects a pedestrian hands out."""

import gc
import weakref

import pytest
from PySide2.QtCore import QPointF
from PySide2.QtGui import QColor, QPainterPath, QPolygonF, QVector2D, QVector3D

import trovaauto
import trovaprobe
from conftest import invalid_return_warning

Host = trovaprobe.ProbePedestrianHost
Run = trovaprobe.ProbeSimulation
Metric = trovaauto.Metric


def subclass(name, **methods):
    return type('Py' + name, (getattr(trovaauto, name),), methods)()


# The host's call of each kind of object, by the probe's dispatcher.
CALLS = {
    'IPedestrianPathRegionBase': Host.pathRegionBase,
    'IPedestrianRegion': Host.region,
    'IObstacleRegion': Host.obstacleRegion,
    'IPassengerRegion': Host.passengerRegion,
    'IPedestrian': Host.pedestrian,
    'IQueue': Host.queue,
}


def host_call(name, target, operation, *arguments, thread=0):
    return CALLS[name](target, operation, list(arguments), thread)


def test_what_the_host_gets_from_overrides():
    seen = []
    region = subclass('IPedestrianRegion', getPosition=lambda self, unit: seen.append(unit) or QPointF(1, 2),
                      getPolygon=lambda self, scene: seen.append(scene) or QPolygonF([QPointF(1, 1)]),
                      getElevation=lambda self: 3, getId=lambda self: 2 ** 40, getName=lambda self: 'Plaza',
                      getRegionColor=lambda self: QColor('red'),
                      setPosition=lambda self, point, unit: seen.append((point, unit)))
    assert host_call('IPedestrianRegion', region, 'getPosition', 2) == QPointF(1, 2)
    assert host_call('IPedestrianPathRegionBase', region, 'getPosition', 1) == QPointF(1, 2)
    assert host_call('IPedestrianRegion', region, 'getPolygon', True) == QPolygonF([QPointF(1, 1)])
    host_call('IPedestrianRegion', region, 'setPosition', QPointF(5, 6), 0)
    assert seen == [Metric, trovaauto.Pixel, True, (QPointF(5, 6), trovaauto.Default)]
    assert type(seen[0]) is trovaauto.UnitOfMeasure
    elevation = host_call('IPedestrianRegion', region, 'getElevation')
    assert elevation == 3.0 and type(elevation) is float
    assert host_call('IPedestrianPathRegionBase', region, 'getId') == 2 ** 40
    assert host_call('IPedestrianRegion', region, 'getName') == 'Plaza'
    assert host_call('IPedestrianRegion', region, 'getRegionColor') == QColor('red')


def test_pedestrian_and_queue_overrides_receive_the_hosts_values():
    seen = []
    queue = subclass('IPedestrianQueue', moveQueue=lambda self, step: seen.append(step),
                     setQueuePath=lambda self, path: seen.append(path.elementCount()),
                     addPedestrian=lambda self, pedestrian: seen.append(pedestrian))
    pedestrian = subclass('IPedestrian', setQueuePassStatus=lambda self, status: seen.append(status),
                          stop=lambda self: seen.append('stop'),
                          moveTo=lambda self, pos, goal: seen.append((pos, goal)),
                          setPedestrianTrajectory=lambda self, path: seen.append(path.pointAtPercent(1)),
                          setCurQueue=lambda self, q: seen.append(q),
                          getSpeed=lambda self: QVector2D(1, 2), getEuler=lambda self: QVector3D(0, 0, 90))
    host_call('IQueue', queue, 'moveQueue', 1)
    host_call('IQueue', queue, 'setQueuePath', [QPointF(0, 0), QPointF(3, 0)])
    host_call('IPedestrian', pedestrian, 'setQueuePassStatus', 2)
    host_call('IPedestrian', pedestrian, 'stop')
    host_call('IPedestrian', pedestrian, 'moveTo', QPointF(1, 1), QPointF(2, 2))
    host_call('IPedestrian', pedestrian, 'setPedestrianTrajectory', [QPointF(0, 0), QPointF(4, 4)])
    Host.setCurQueue(pedestrian, queue)
    Host.setCurQueue(pedestrian, None)
    Host.addPedestrian(queue, pedestrian)
    Host.addPedestrian(queue, None)
    assert seen == [1.0, 2, 2, 'stop', (QPointF(1, 1), QPointF(2, 2)), QPointF(4, 4), queue, None, pedestrian, None]
    assert type(seen[0]) is float and type(seen[2]) is int
    assert host_call('IPedestrian', pedestrian, 'getSpeed') == QVector2D(1, 2)
    assert host_call('IPedestrian', pedestrian, 'getEuler') == QVector3D(0, 0, 90)


def region_instead_of_queue(self):
    return subclass('IPedestrianRegion')


def queue_instead_of_region(self):
    return subclass('IPedestrianQueue')


# type, operation, what the override returns, expected type word
WRONG_RESULTS = [
    ('IPedestrianPathRegionBase', 'getId', 'seven', 'long'),
    ('IPedestrianPathRegionBase', 'getGType', 'polygon', 'int'),
    ('IPedestrianPathRegionBase', 'getName', 5, 'QString'),
    ('IPedestrianPathRegionBase', 'getRegionColor', 2.5, 'PySide2.QtGui.QColor'),
    ('IPedestrianPathRegionBase', 'getPosition', 'here', 'PySide2.QtCore.QPointF'),
    ('IPedestrianPathRegionBase', 'isEvaluationRegion', 'yes', 'bool'),
    ('IPedestrianRegion', 'getPolygon', 'square', 'PySide2.QtGui.QPolygonF'),
    ('IPedestrianRegion', 'getExpectSpeedFactor', 'fast', 'qreal'),
    ('IPedestrianRegion', 'getLayerId', 'ground', 'long'),
    ('IPedestrianRegion', 'getGType', 'polygon', 'int'),
    ('IObstacleRegion', 'isObstacle', 'yes', 'bool'),
    ('IPassengerRegion', 'isAlightingArea', 'yes', 'bool'),
    ('IPedestrian', 'getColor', 0x336699, 'QString'),
    ('IPedestrian', 'getDirection', 'north', 'PySide2.QtGui.QVector2D'),
    ('IPedestrian', 'getEuler', 'upright', 'PySide2.QtGui.QVector3D'),
    ('IPedestrian', 'getRadius', 'small', 'qreal'),
    ('IPedestrian', 'getQueuePassStatus', 'passed', 'int'),
    ('IPedestrianQueue', 'getEndPos', 'end', 'PySide2.QtCore.QPointF'),
]
CALL_NAME = {'IPedestrianQueue': 'IQueue'}
# What the host gets by default, by operation.
DEFAULTS = {'getId': 0, 'getGType': 0, 'getName': '', 'getRegionColor': QColor(), 'getPosition': QPointF(),
            'isEvaluationRegion': False, 'getPolygon': QPolygonF(), 'getExpectSpeedFactor': 0.0, 'getLayerId': 0,
            'isObstacle': False, 'isAlightingArea': False, 'getColor': '', 'getDirection': QVector2D(),
            'getEuler': QVector3D(), 'getRadius': 0.0, 'getQueuePassStatus': 0, 'getEndPos': QPointF()}


@pytest.mark.parametrize('name, operation, result, expected', WRONG_RESULTS,
                         ids=['{}.{}'.format(case[0], case[1]) for case in WRONG_RESULTS])
def test_a_result_that_does_not_convert_gives_a_warning_and_the_default(name, operation, result, expected):
    made = subclass(name, **{operation: lambda self, *args: result})
    with pytest.warns(RuntimeWarning) as caught:
        assert host_call(CALL_NAME.get(name, name), made, operation, 0) == DEFAULTS[operation]
    assert [str(w.message) for w in caught] == [invalid_return_warning(name, operation, expected, result)]


def test_pointer_results_of_the_wrong_type_give_null_and_a_warning():
    pedestrian = subclass('IPedestrian', getRegion=queue_instead_of_region, getCurQueue=region_instead_of_queue)
    with pytest.warns(RuntimeWarning) as caught:
        assert Host.regionOf(pedestrian) is None and Host.curQueueOf(pedestrian) is None
    assert [str(w.message) for w in caught] == [
        'Invalid return value in function IPedestrian.getRegion, expected trovaauto.IPedestrianRegion, got '
        'PyIPedestrianQueue.',
        'Invalid return value in function IPedestrian.getCurQueue, expected trovaauto.IPedestrianQueue, got '
        'PyIPedestrianRegion.']
    kept = subclass('IPedestrianQueue')
    answering = subclass('IPedestrian', getCurQueue=lambda self: kept, getRegion=lambda self: None)
    assert Host.curQueueOf(answering) is kept and Host.regionOf(answering) is None


# type, operation, arguments, the text of the NotImplementedError: the host
# gets the default, and the Python code that called the host the error.
MISSING = [
    ('IPedestrianPathRegionBase', 'getId', (), 'IPedestrianPathRegionBase.getId'),
    ('IPedestrianRegion', 'getGType', (), 'IPedestrianRegion.getGType'),
    ('IPedestrianRegion', 'isEvaluationRegion', (), 'IPedestrianRegion.isEvaluationRegion'),
    ('IPedestrianRegion', 'getPolygon', (False,), 'IPedestrianRegion.getPolygon'),
    ('IObstacleRegion', 'isObstacle', (), 'IObstacleRegion.isObstacle'),
    ('IPassengerRegion', 'isBoardingArea', (), 'IPassengerRegion.isBoardingArea'),
    ('IPedestrian', 'getRadius', (), 'IPedestrian.getRadius'),
    ('IPedestrian', 'stop', (), 'IPedestrian.stop'),
    ('IPedestrianQueue', 'getEnqueuePos', (), 'IPedestrianQueue.getEnqueuePos'),
]


@pytest.mark.parametrize('name, operation, arguments, owner', MISSING, ids=[case[3] for case in MISSING])
def test_a_missing_method_gives_the_default_and_raises_in_the_caller(name, operation, arguments, owner):
    made = subclass(name)
    with pytest.raises(NotImplementedError) as info:
        host_call(CALL_NAME.get(name, name), made, operation, *arguments)
    assert str(info.value) == "pure virtual method '{}()' not implemented.".format(owner)
    # Base operations of a region reach its base part through the cast.
    if name == 'IPedestrianRegion' and operation != 'getPolygon':
        with pytest.raises(NotImplementedError, match=owner):
            host_call('IPedestrianPathRegionBase', made, operation)


def test_the_cache_remembers_a_missing_method_until_a_callable_is_assigned(capfd):
    obstacle = subclass('IObstacleRegion')
    for thread in (0, 1):
        try:
            assert host_call('IObstacleRegion', obstacle, 'isObstacle', thread=thread) is False
        except NotImplementedError:
            pass
    obstacle.isObstacle = lambda: True
    assert host_call('IObstacleRegion', obstacle, 'isObstacle', thread=1) is True
    assert 'IObstacleRegion.isObstacle()' in capfd.readouterr().err


def test_an_override_that_raises_is_printed_and_gives_the_default(capfd):
    def radius(self):
        raise ValueError('no radius')

    pedestrian = subclass('IPedestrian', getRadius=radius)
    assert host_call('IPedestrian', pedestrian, 'getRadius') == 0.0
    assert host_call('IPedestrian', pedestrian, 'getRadius', thread=1) == 0.0
    assert capfd.readouterr().err.count('ValueError: no radius') == 2


@pytest.fixture
def running():
    """A run of the reference simulation on a thread of its own."""
    assert Run.start('straight', 0.0) == ''
    Run.run(1000)
    yield
    Run.end()


@pytest.mark.parametrize('thread', [1, 2], ids=['native thread', 'simulation thread'])
def test_the_same_calls_from_the_hosts_threads(running, capfd, thread):
    seen = []
    region = subclass('IPedestrianRegion', getPosition=lambda self, unit: seen.append(unit) or QPointF(3, 4),
                      getLayerId=lambda self: 'ground')
    pedestrian = subclass('IPedestrian', setQueuePassStatus=lambda self, status: seen.append(status))
    assert host_call('IPedestrianPathRegionBase', region, 'getPosition', 2, thread=thread) == QPointF(3, 4)
    host_call('IPedestrian', pedestrian, 'setQueuePassStatus', 1, thread=thread)
    assert seen == [Metric, 1]
    with pytest.warns(RuntimeWarning, match='IPedestrianRegion.getLayerId, expected long'):
        assert host_call('IPedestrianRegion', region, 'getLayerId', thread=thread) == 0
    assert host_call('IPedestrian', pedestrian, 'getWeight', thread=thread) == 0.0
    assert "pure virtual method 'IPedestrian.getWeight()' not implemented." in capfd.readouterr().err


def test_region_and_queue_are_kept_by_the_pedestrian_they_come_from():
    region, queue = Host.newRegion(11), Host.newQueue()
    pedestrian = Host.newPedestrian(1, region, queue)
    assert pedestrian.getRegion() is region and pedestrian.getCurQueue() is queue
    assert type(region) is trovaauto.IPedestrianRegion and type(queue) is trovaauto.IPedestrianQueue
    kept = weakref.ref(region), weakref.ref(queue)
    del region, queue
    gc.collect()
    assert all(ref() is not None for ref in kept)
    assert pedestrian.getRegion() is kept[0]()
    del pedestrian
    gc.collect()
    assert all(ref() is None for ref in kept)
    assert Host.newPedestrian(2, None, None).getRegion() is None
