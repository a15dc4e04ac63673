"""Python subclasses of the vehicle types, as the host calls them: on the
Python thread, on native threads of its own and on the running
simulation's thread; the RuntimeWarning for results that do not convert,
printed exceptions, the defaults the host gets and the override cache."""

import pytest
import shiboken2
from PySide2.QtCore import QPointF

import trovaauto
import trovaprobe
from conftest import invalid_return_warning, raises_with
from vehicle_run import Run, busy_run  # noqa: F401  (fixture)

Host = trovaprobe.ProbeVehicleHost
Metric = trovaauto.Metric
Behaviour = trovaauto.Online.MultiDBehaviorType
PURE = "pure virtual method 'IVehicleMultiDEngine.behaviorType()' not implemented."


def subclass(type_name, **methods):
    return type('Py' + type_name, (getattr(trovaauto, type_name),), methods)()


def test_the_host_gets_what_an_override_returns():
    seen = []
    vehicle = subclass('IVehicle', acce=lambda self, unit: seen.append(unit) or 2.5, id=lambda self: 7,
                       initLane=lambda self, *args: seen.append(args),
                       setJsonProperty=lambda self, key, value: seen.append((key, value)))
    assert Host.acce(vehicle, Metric) == 2.5 and Host.id(vehicle) == 7 and Host.acceFromThread(vehicle, Metric) == 2.5
    Host.initLane(vehicle, 2)
    Host.setJsonProperty(vehicle, 'key', {'nested': [1]})
    assert seen == [Metric, Metric, (2, -1.0, -1.0, trovaauto.Default), ('key', {'nested': [1]})]
    assert type(seen[0]) is trovaauto.UnitOfMeasure
    # Not overridden: the interface library's implementation.
    assert Host.currSpeed(vehicle, Metric) == 0.0
    assert Host.behaviorType(subclass('IVehicleMultiDEngine', behaviorType=lambda self: Behaviour.Trajectory)) \
        == Behaviour.Trajectory
    assert Host.timeOnBatchNumber(subclass('IVehicleDrivingManagerTask', timeOnBatchNumber=lambda self, b: b * 2 ** 33),
                                  3) == 3 * 2 ** 33


def test_overrides_get_copies_the_host_keeps_apart():
    kept = []

    def set_trace(self, points, unit):
        kept.append(points)
        points.append(QPointF(9, 9))

    def enter(self, status):
        status.x = 99.0
        return True

    driving = subclass('IVehicleDriving', setTrace=set_trace, enterMultiDDriveMode=enter)
    assert Host.setTrace(driving, [QPointF(1, 2)]) == [QPointF(1, 2)]
    assert Host.enterMultiDDriveMode(driving, 3.0) == 3.0


def neighbour_lane():
    trovaprobe.ProbeNetwork.openSample('crossroads')
    return trovaprobe.ProbeNetwork.lane(1)


def vehicle_list(_):
    return [trovaauto.IVehicle()]


# type, override, its result, host call, expected type word, what the host gets
WRONG_RESULTS = [
    ('IVehicle', 'acce', 'fast', lambda o: Host.acce(o, Metric), 'qreal', 0.0),
    ('IVehicle', 'id', 'seven', Host.id, 'long', 0),
    ('IVehicle', 'vehicleFront', neighbour_lane, Host.vehicleFront, 'trovaauto.IVehicle', None),
    ('IVehicle', 'dynaInfo', 'address', Host.dynaInfo, 'shiboken2.VoidPtr', None),
    ('IVehicle', 'road', [1], Host.road, 'shiboken2.VoidPtr', None),
    ('IVehicleDriving', 'angle', 'north', Host.angle, 'qreal', 0.0),
    ('IVehicleMultiDEngine', 'behaviorType', 1, Host.behaviorType, 'trovaauto.Online.MultiDBehaviorType',
     Behaviour.None_),
    ('IVehicleSupervisor', 'vehisInLane', lambda: [None], lambda o: Host.vehisInLane(o, 1), 'list', []),
    ('IVehicleSupervisor', 'vehisInLane', lambda: ('a', 'b'), lambda o: Host.vehisInLane(o, 1), 'list', []),
    ('IVehicleSupervisor', 'distanceTwoVehicle', 'far', lambda o: Host.distanceTwoVehicle(o, None, None), 'qreal',
     0.0),
    ('IVehicleDrivingTask', 'finished', 'done', Host.finished, 'bool', False),
    ('IVehicleDrivingManagerTask', 'timeOnBatchNumber', 2.5, lambda o: Host.timeOnBatchNumber(o, 1), 'qint64', 0),
]


@pytest.mark.parametrize('name, method, result, host_call, expected, default', WRONG_RESULTS,
                         ids=['{}.{}{}'.format(case[0], case[1], index) for index, case in enumerate(WRONG_RESULTS)])
def test_a_result_that_does_not_convert_gives_a_warning_and_the_default(name, method, result, host_call, expected,
                                                                         default):
    value = result() if callable(result) else result
    made = subclass(name, **{method: lambda self, *args: value})
    with pytest.warns(RuntimeWarning) as caught:
        assert host_call(made) == default
    assert [str(warning.message) for warning in caught] == [invalid_return_warning(name, method, expected, value)]


def test_a_list_of_vehicles_from_an_override_reaches_the_host():
    vehicles = [trovaauto.IVehicle(), subclass('IVehicle')]
    supervisor = subclass('IVehicleSupervisor', vehisInLane=lambda self, lane: vehicles,
                          distanceTwoVehicle=lambda self, first, second: 4.0 if first is vehicles[0] else -1.0)
    assert Host.vehisInLane(supervisor, 3) == vehicles
    assert Host.distanceTwoVehicle(supervisor, vehicles[0], None) == 4.0


def test_an_override_that_raises_is_printed_and_gives_the_default(capfd):
    def acce(self, unit):
        raise ValueError('no acceleration here')

    vehicle = subclass('IVehicle', acce=acce)
    assert Host.acce(vehicle, Metric) == 0.0
    assert Host.acceFromThread(vehicle, Metric) == 0.0
    errors = capfd.readouterr().err
    assert errors.count('ValueError: no acceleration here') == 2 and 'Traceback' in errors


def test_the_override_cache_is_cleared_by_assigning_a_callable():
    class Vehicle(trovaauto.IVehicle):
        pass

    vehicle = Vehicle()
    assert Host.acce(vehicle, Metric) == 0.0
    Vehicle.acce = lambda self, unit: 1.0
    # The class's new method is not looked for: the cache says there is none.
    assert Host.acce(vehicle, Metric) == 0.0
    vehicle.note = 'not callable'
    assert Host.acce(vehicle, Metric) == 0.0
    vehicle.other = print
    assert Host.acce(vehicle, Metric) == 1.0
    vehicle.acce = lambda unit: 3.0
    assert Host.acce(vehicle, Metric) == 3.0


def test_a_missing_behaviour_type_raises_on_the_python_thread_and_is_printed_elsewhere(capfd):
    engine = subclass('IVehicleMultiDEngine')
    for _ in range(2):  # looked up, then cached
        raises_with(NotImplementedError, PURE, Host.behaviorType, engine)
    assert Host.behaviorTypeFromThread(engine) == Behaviour.None_
    assert capfd.readouterr().err.count('NotImplementedError: ' + PURE) == 1
    engine.behaviorType = lambda: Behaviour.Detour
    assert Host.behaviorTypeFromThread(engine) == Behaviour.Detour


def test_overrides_called_on_the_simulation_thread(busy_run, capfd):
    answers = iter([4.5, 'wrong'])

    def acce(self, unit):
        answer = next(answers, None)
        if answer is None:
            raise ValueError('raised on the simulation thread')
        return answer

    vehicle = subclass('IVehicle', acce=acce)
    Run.run(1)
    assert Host.acceOnSimulationThread(vehicle, Metric) == 4.5
    with pytest.warns(RuntimeWarning) as caught:
        assert Host.acceOnSimulationThread(vehicle, Metric) == 0.0
    assert str(caught[0].message) == 'Invalid return value in function IVehicle.acce, expected qreal, got str.'
    assert Host.acceOnSimulationThread(vehicle, Metric) == 0.0
    Run.stopRunning()
    assert 'ValueError: raised on the simulation thread' in capfd.readouterr().err


def test_a_python_made_vehicle_deleted_by_the_host_is_invalidated(delete_native):
    vehicle = subclass('IVehicle')
    delete_native(vehicle)
    raises_with(RuntimeError, 'Internal C++ object (PyIVehicle) already deleted.', vehicle.id)
    assert not shiboken2.isValid(vehicle)
