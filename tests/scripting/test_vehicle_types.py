"""The vehicle types as Python sees them: the signatures and methods they
register, the calling forms and their exact errors (one table for all six
types), construction, the abstract engine, and what the interface library's
own implementations answer for objects Python makes."""

import gc
import weakref

import pytest
from PySide2.QtCore import QPointF
from PySide2.QtGui import QPicture, QPolygonF, QVector3D

import trovaauto
from conftest import WRONG_ARGUMENTS, assert_call_refused, made_object, own_methods, raises_with, \
    registered_signatures
from vehicle_signatures import ABSTRACT, METHODS, method_names, signatures

TYPES = sorted(METHODS)
Metric, Pixel, Default = trovaauto.Metric, trovaauto.Pixel, trovaauto.Default
Status = trovaauto.Online.DynaMultiDDrivingStatus


@pytest.mark.parametrize('name', TYPES)
def test_every_type_registers_its_signatures(name):
    assert registered_signatures(name) == signatures(name)


@pytest.mark.parametrize('name', TYPES)
def test_the_method_table_holds_the_classes_own_methods(name):
    cls = getattr(trovaauto, name)
    assert own_methods(cls) == method_names(name)
    assert cls.__bases__[0].__name__ == 'Object'


def test_the_lamp_and_the_single_routing_are_types_of_their_own():
    assert isinstance(trovaauto.ISignalLamp(), trovaauto.ISignalLamp)
    with pytest.raises(NotImplementedError, match='represents a C\\+\\+ abstract class'):
        trovaauto.ISingleRouting()
    assert hasattr(trovaauto.IVehicleDrivingManagerTask, 'isStoppeed')
    assert not hasattr(trovaauto.IVehicleDrivingManagerTask, 'isStopped')


@pytest.mark.parametrize('name', ['ISingleRouting', 'IWaypoint', 'IAutoScript', 'IObstacle', 'IAutoFragmentScene'])
def test_python_made_objects_of_the_scenario_types_are_freed_whole(name):
    # Freed through the host class, whose destructor is virtual: the
    # wrapper's destructor runs and the memory goes with its own size, which
    # the sanitized run of this suite checks.
    cls = type('Py' + name, (getattr(trovaauto, name),), {'id': lambda self: 7})
    watches = []
    for _ in range(1000):
        made = cls()
        assert made.id() == 7
        watches.append(weakref.ref(made))
        del made
    gc.collect()
    assert not any(watch() for watch in watches)


TOO_MANY = 'too many arguments'
NOT_ENOUGH = 'not enough arguments'
WRONG = WRONG_ARGUMENTS

# type, method, positional arguments, keyword arguments, the error
CALLING_FORMS = [
    ('IVehicle', 'initLane', (), {}, NOT_ENOUGH),
    ('IVehicle', 'initLane', (), {'laneNumber': 2}, NOT_ENOUGH),
    ('IVehicle', 'initLane', (2, 3.0), {'dist': 4.0}, "got multiple values for keyword argument 'dist'."),
    ('IVehicle', 'initLane', (2, 3.0, 4.0), {'speed': 4.0}, "got multiple values for keyword argument 'speed'."),
    ('IVehicle', 'initLane', (2, -1.0, -1.0, Metric, 5), {}, TOO_MANY),
    ('IVehicle', 'initLaneConnector', (1,), {}, NOT_ENOUGH),
    ('IVehicle', 'initLaneConnector', (1, 2, 3.0), {'dist': 3.0}, "got multiple values for keyword argument 'dist'."),
    ('IVehicle', 'initLaneConnector', (1, 2, 3.0, 4.0, Metric, 6), {}, TOO_MANY),
    ('IVehicle', 'initSpeed', (5.0,), {'speed': 5.0}, "got multiple values for keyword argument 'speed'."),
    ('IVehicle', 'setLength', (), {'len': 4.5}, NOT_ENOUGH),
    ('IVehicle', 'setLength', (4.5, True), {'bRestWidth': False},
     "got multiple values for keyword argument 'bRestWidth'."),
    ('IVehicle', 'acce', (2,), {}, WRONG),
    ('IVehicle', 'acce', (Pixel,), {'unit': Pixel}, TOO_MANY),
    ('IVehicle', 'acce', (), {'foo': 1, 'bar': 2}, TOO_MANY),
    ('IVehicle', 'currSpeed', (), {'unit': 1}, WRONG),
    ('IVehicle', 'setDesirSpeed', ('fast',), {}, WRONG),
    ('IVehicle', 'setColor', (7,), {}, WRONG),
    ('IVehicle', 'setJsonProperty', ('key',), {}, 'setJsonProperty expected 2 arguments, got 1'),
    ('IVehicle', 'setOtherProperty', (1, 2, 3), {}, 'setOtherProperty expected 2 arguments, got 3'),
    ('IVehicle', 'setOtherProperty', ('one', 2), {}, WRONG),
    ('IVehicle', 'id', (1,), {}, '{}() takes no arguments (1 given)'),
    ('IVehicleDriving', 'setX', (), {'posX': 1.0}, NOT_ENOUGH),
    ('IVehicleDriving', 'setX', (1.0, 2), {}, WRONG),
    ('IVehicleDriving', 'setX', (1.0, Metric), {'unit': Pixel}, TOO_MANY),
    ('IVehicleDriving', 'distToEndpoint', (True,), {'fromVehiHead': False},
     "got multiple values for keyword argument 'fromVehiHead'."),
    ('IVehicleDriving', 'distToStartPoint', (True, False), {'bOnCentLine': True},
     "got multiple values for keyword argument 'bOnCentLine'."),
    ('IVehicleDriving', 'setFollowingType', (1,), {'interval': 2, 'other': 3}, TOO_MANY),
    ('IVehicleDriving', 'move', ('lane', 5.0), {}, WRONG),
    ('IVehicleDriving', 'moveToLane', (None,), {'dist': 5.0}, NOT_ENOUGH),
    ('IVehicleDriving', 'enterMultiDDriveMode', (None,), {}, WRONG),
    ('IVehicleDriving', 'setMultiDDrivingStatus', (QPointF(),), {}, WRONG),
    ('IVehicleDriving', 'setTrace', ([1, 2],), {}, WRONG),
    ('IVehicleDriving', 'setSingleRouting', (None, True), {'bSetDesirSpeed': True}, TOO_MANY),
    ('IVehicleSupervisor', 'vehisInLink', (), {'linkId': 5}, '{}() takes no keyword arguments'),
    ('IVehicleSupervisor', 'vehisInLaneConnector', (1, 2), {}, 'vehisInLaneConnector expected 3 arguments, got 2'),
    ('IVehicleSupervisor', 'distanceTwoVehicle', (None,), {}, 'distanceTwoVehicle expected 2 arguments, got 1'),
    ('IVehicleSupervisor', 'distanceTwoVehicle', (None, 1), {}, WRONG),
    ('IVehicleSupervisor', 'vehisInLane', ('lane',), {}, WRONG),
    ('IVehicleDrivingTask', 'startTask', (1,), {'currBatchNumber': 2}, TOO_MANY),
    ('IVehicleDrivingTask', 'startTask', ('first',), {}, WRONG),
    ('IVehicleDrivingTask', 'setStopped', ('yes',), {}, WRONG),
    ('IVehicleDrivingManagerTask', 'setBatchNumber', (), {'number': 3}, '{}() takes no keyword arguments'),
    ('IVehicleDrivingManagerTask', 'timeOnBatchNumber', ('first',), {}, WRONG),
    ('IVehicleMultiDEngine', 'behaviorType', (1,), {}, '{}() takes no arguments (1 given)'),
]


@pytest.mark.parametrize('name, method, args, kwargs, outcome', CALLING_FORMS,
                         ids=['{}.{}{}'.format(case[0], case[1], index) for index, case in enumerate(CALLING_FORMS)])
def test_calling_forms(name, method, args, kwargs, outcome):
    # The engine through a subclass.
    assert_call_refused(name, made_object(name, ABSTRACT), method, args, kwargs, outcome)


def test_a_keyword_that_names_no_parameter_only_counts():
    vehicle = trovaauto.IVehicle()
    assert vehicle.acce(foo=1) == vehicle.acce(unit=Metric) == vehicle.acce() == 0.0
    assert vehicle.initSpeed(unit=Pixel) == 0.0
    assert trovaauto.IVehicleDrivingTask().startTask(currBatchNumber=7) is None


@pytest.mark.parametrize('name', sorted(set(METHODS) - set(ABSTRACT)))
def test_construction_reads_no_arguments(name):
    cls = getattr(trovaauto, name)
    assert isinstance(cls(1, x=2), cls)
    assert isinstance(type('Py' + name, (cls,), {})('anything', at=all), cls)


def test_the_engine_is_abstract():
    raises_with(NotImplementedError,
                "'IVehicleMultiDEngine' represents a C++ abstract class and cannot be instantiated",
                trovaauto.IVehicleMultiDEngine)
    engine = type('Engine', (trovaauto.IVehicleMultiDEngine,), {})(1, x=2)
    raises_with(NotImplementedError, "pure virtual method 'IVehicleMultiDEngine.behaviorType()' not implemented.",
                engine.behaviorType)

    class Detour(trovaauto.IVehicleMultiDEngine):
        def behaviorType(self):
            return trovaauto.Online.MultiDBehaviorType.Detour

    assert Detour().behaviorType() == trovaauto.Online.MultiDBehaviorType.Detour


# What the interface library answers for objects Python makes: 0, false,
# empty or null; setters change nothing.
@pytest.mark.parametrize('name, results', [
    ('IVehicle', {'id': 0, 'name': '', 'length': 0.0, 'currSpeed': 0.0, 'pos': QPointF(), 'road': None,
                  'dynaInfo': None, 'lane': None, 'vehicleFront': None, 'vehicleDriving': None, 'driving': None,
                  'lLaneObjectVertex': [], 'jsonInfo': {}, 'jsonProperty': None, 'boundingPolygon': QPolygonF(),
                  'isStarted': False, 'initSpeed': 0.0, 'boardPassengers': 0, 'simuTimeOnCreate': 0.0}),
    ('IVehicleDriving', {'vehicle': None, 'euler': QVector3D(), 'changingTrace': [], 'routing': None,
                         'getCurrSignalLamp': None, 'vehicleMultiDEngine': None, 'moveToLane': False,
                         'enterMultiDDriveMode': False, 'distToEndpoint': 0.0}),
    ('IVehicleSupervisor', {'vehisInLink': [], 'vehisInLaneConnector': [], 'distanceTwoVehicle': 0.0}),
    ('IVehicleDrivingTask', {'id': 0, 'finished': False, 'semaphoreAvailable': 0, 'startTask': None}),
    ('IVehicleDrivingManagerTask', {'isStoppeed': False, 'timeOnBatchNumber': 0, 'acceMultiplesReally': 0.0,
                                    'releaseVehiclesAndDetecInfos': None}),
])
def test_python_made_objects_answer_with_the_interface_librarys_implementation(name, results):
    arguments = {'jsonProperty': ('key',), 'boardPassengers': (3,), 'moveToLane': (None, 5.0),
                 'enterMultiDDriveMode': (Status(),), 'vehisInLink': (5,), 'vehisInLaneConnector': (1, 2, 3),
                 'distanceTwoVehicle': (None, None), 'timeOnBatchNumber': (3,)}
    target = getattr(trovaauto, name)()
    assert {method: getattr(target, method)(*arguments.get(method, ())) for method in results} == results
    assert isinstance(trovaauto.IVehicle().picture(), QPicture)


def test_an_override_reaches_the_base_implementation_through_the_class():
    class Vehicle(trovaauto.IVehicle):
        def acce(self, unit=Default):
            return super().acce(unit) + 1.5

    assert Vehicle().acce() == 1.5
