"""The simulation callback types as Python sees them and as a host calls
them: their surface, the argument rules of their methods, and what crosses
between the host and a Python override (through the probe): copies, the
host's own objects, holders, units and results."""

import warnings

import pytest
from PySide2.QtCore import QRectF
from PySide2.QtGui import QVector3D

import trovaauto
import trovaprobe
from conftest import own_methods, registered_signatures
from simulator_signatures import METHODS, method_names, signatures
from vehicle_run import put, quiet_run  # noqa: F401 (fixture)

Host = trovaprobe.ProbeSimulatorHost
Metric = trovaauto.UnitOfMeasure.Metric
UNBOUND = {'catchCustomConfigSnapshot', 'recoverCustomConfigSnapshot', 'getCmdBatch'}


@pytest.mark.parametrize('name', sorted(METHODS))
def test_the_type_registers_its_signatures_and_methods(name):
    assert registered_signatures(name) == signatures(name)
    assert own_methods(getattr(trovaauto, name)) == method_names(name)
    assert not UNBOUND & set(dir(getattr(trovaauto, name)))


def test_the_holder_type_adds_36_ref_members_and_keeps_three_of_its_base():
    py = trovaauto.PyCustomerSimulator
    assert py.__bases__ == (trovaauto.CustomerSimulator,)
    assert len(own_methods(trovaauto.CustomerSimulator)) == len(method_names('CustomerSimulator'))
    assert len([name for name in own_methods(py) if name.startswith('ref_')]) == 36
    assert len(own_methods(py)) == len(method_names('CustomerSimulator')) - 3 + 36
    for name in ('calcSimuConfig', 'recoveredSnapshot', 'updateOnlineCmds'):
        assert getattr(py, name) is getattr(trovaauto.CustomerSimulator, name)


def test_constructors_ignore_their_arguments():
    for cls in (trovaauto.CustomerSimulator, trovaauto.PyCustomerSimulator):
        assert isinstance(cls(1, 2), cls)


@pytest.fixture
def car(quiet_run):  # noqa: F811
    return put(quiet_run, 1, 50.0)


WRONG = 'wrong'


def call_cases(vehicle):
    """(method, arguments, keywords, what the call gives): a value, WRONG
    for the wrong-argument error, or a TypeError's text."""
    holder = trovaauto.objreal(1.0)
    return [
        ('calcAcce', (vehicle, 1), {}, WRONG),
        ('calcAcce', (vehicle, 1.0), {}, False),
        ('calcAcce', (vehicle, 1.0, Metric), {}, False),
        ('calcAcce', (vehicle, 1.0, 5), {}, WRONG),
        ('reSetDistanceFront', (vehicle, 10.0, 2), {}, WRONG),
        ('reSetDistanceFront', (vehicle, 10.0, 2.0), {}, False),
        ('reSetDistanceFront', (vehicle, 10.0, 2.0, Metric), {}, False),
        ('calcSpeedLimitByLane', (None, 1, 13.9), {}, False),
        ('leaveOffChangingTrace', (vehicle, 1, 2.0), {}, False),
        ('leaveOffChangingTrace', (vehicle, 1.0, 2), {}, WRONG),
        ('reCalcAngle', (vehicle, 0), {}, WRONG),
        ('reCalcAngle', (vehicle, 0.0), {}, False),
        ('beforeStart', (1,), {}, WRONG),
        ('beforeStart', (True,), {}, None),
        ('beforeCalcLampColor', (1,), {}, WRONG),
        ('beforeCalcLampColor', (False,), {}, False),
        ('reSetFollowingType', (vehicle, 3), {}, False),
        ('busArriving', (vehicle, None, 1, 2, 3, 'x'), {}, WRONG),
        ('checkIfErrorForSelfOrOthers', (vehicle,), {}, None),
        ('vehiRunInfo', (vehicle,), {}, ''),
        ('calcVehicleEuler', (vehicle,), {'bPosiDire': False}, QVector3D()),
        ('calcVehicleEuler', (vehicle, False), {'bPosiDire': True}, 'too many arguments'),
        ('calcVehicleEuler', (), {'bPosiDire': True}, 'not enough arguments'),
        ('ref_calcAcce', (vehicle, 1.0), {}, WRONG),
        ('ref_calcAcce', (vehicle, None), {}, WRONG),
        ('ref_calcAcce', (vehicle, holder), {}, False),
        ('ref_leaveOffChangingTrace', (vehicle, 1, holder), {}, False),
        ('ref_beforeNextRoad', (vehicle, None, trovaauto.objbool()), {}, None),
    ]


@pytest.mark.parametrize('name', ['CustomerSimulator', 'PyCustomerSimulator'])
def test_the_methods_argument_rules(car, name):
    simulator = getattr(trovaauto, name)()
    for method, args, kwargs, outcome in call_cases(car):
        if method.startswith('ref_') and name == 'CustomerSimulator':
            continue
        call = getattr(simulator, method)
        if outcome == WRONG:
            with pytest.raises(TypeError, match="'trovaauto.{}.{}' called with wrong argument (types|values)".format(
                    name, method)):
                call(*args, **kwargs)
        elif isinstance(outcome, str) and outcome.endswith('arguments'):
            with pytest.raises(TypeError) as error:
                call(*args, **kwargs)
            assert str(error.value) == 'trovaauto.{}.{}(): {}'.format(name, method, outcome)
        else:
            assert call(*args, **kwargs) == outcome, method


def test_a_count_outside_the_unpacked_range_is_the_interpreters_error(car):
    with pytest.raises(TypeError, match='busArriving expected 6 arguments, got 5'):
        trovaauto.CustomerSimulator().busArriving(car, None, 1, 2, 3)


def subclass(base='CustomerSimulator', **methods):
    return type('Plugin', (getattr(trovaauto, base),), methods)()


def test_references_reach_an_override_as_copies(car):
    def calcAcce(self, vehicle, acce):
        seen.append((vehicle, acce))
        acce = 9.0
        return True

    seen = []
    assert Host.calcAcce(subclass(calcAcce=calcAcce), car, 1.5) == [True, 1.5]
    assert seen == [(car, 1.5)]


def test_unit_forms_deliver_the_designated_unit_and_default_for_none(car, capsys):
    units = []

    def both(self, vehicle, acce, unit=None):
        units.append(unit)
        return True

    def plain_only(self, vehicle, acce):
        return True

    simulator = subclass(calcAcce=both)
    assert Host.calcAcceWithUnit(simulator, car, 1.0, int(Metric))[0] is True
    assert Host.calcAcceWithUnit(simulator, car, 1.0, -1)[:2] == [True, 1.0]
    assert Host.calcAcce(simulator, car, 1.0)[0] is True
    assert units == [Metric, trovaauto.UnitOfMeasure.Default, None]
    assert Host.calcAcceWithUnit(subclass(calcAcce=plain_only), car, 1.0, int(Metric))[0] is False
    assert 'TypeError' in capsys.readouterr().err


def test_the_hosts_rectangle_shape_and_configuration_are_its_own_objects(car):
    kept = []

    def boundingRect(self, vehicle, outRect):
        outRect.setRect(0, 0, 4, 2)
        kept.append(outRect)
        return True

    def shape(self, vehicle, outShape):
        outShape.addEllipse(0, 0, 6, 3)
        return False

    def calcSimuConfig(self, config):
        config.simuAccuracy = 20
        raise ValueError('after the change')

    simulator = subclass(boundingRect=boundingRect, shape=shape, calcSimuConfig=calcSimuConfig)
    assert Host.boundingRect(simulator, car) == [True, QRectF(0, 0, 4, 2)]
    assert Host.shapeBounds(simulator, car) == [False, QRectF(0, 0, 6, 3)]
    assert Host.calcSimuConfig(simulator, 10)[:2] == [False, 20]
    # Lent for the call only.
    with pytest.raises(RuntimeError, match='already deleted'):
        kept[0].width()


def test_object_results_and_pointer_references(car, quiet_run):  # noqa: F811
    other = put(quiet_run, 2, 80.0)
    fronts = []

    def reSetVehicleFront(self, vehicle, front):
        fronts.append(front)
        return True

    simulator = subclass(reSetVehicleFront=reSetVehicleFront,
                         candidateLaneConnectors=lambda self, vehicle, offered: list(reversed(offered)))
    assert Host.reSetVehicleFront(simulator, car, None) == [True, True]
    assert Host.reSetVehicleFront(simulator, car, other) == [True, True]
    assert fronts == [None, other]
    connectors = [quiet_run.laneConnector(i) for i in (1, 2, 3)]
    assert Host.candidateLaneConnectors(simulator, car, connectors) == connectors[::-1]


def test_a_result_that_does_not_convert_warns_and_gives_the_default(car):
    simulator = subclass(isStopDriving=lambda self, vehicle: None)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter('always')
        assert Host.isStopDriving(simulator, car) == [False]
    assert [str(w.message) for w in caught] == [
        'Invalid return value in function CustomerSimulator.isStopDriving, expected bool, got NoneType.']


def test_ref_overrides_write_the_hosts_holders(car):
    kept = []

    def ref_calcAcce(self, vehicle, acce):
        acce.value = 2.5
        kept.append(acce)

    def ref_calcAcce_unit(self, vehicle, ref_acce, ref_unit):
        ref_acce.value = 1.5
        ref_unit.value = Metric
        return True

    simulator = subclass('PyCustomerSimulator', ref_calcAcce=ref_calcAcce, ref_calcAcce_unit=ref_calcAcce_unit)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter('always')
        assert Host.refCalcAcce(simulator, car, 0.0) == [False, 2.5]
    assert 'PyCustomerSimulator.ref_calcAcce, expected bool, got NoneType' in str(caught[0].message)
    assert Host.refCalcAcceUnit(simulator, car, 0.0, int(trovaauto.UnitOfMeasure.Pixel)) == [True, 1.5, int(Metric)]
    with pytest.raises(RuntimeError, match='already deleted'):
        kept[0].value


def test_plain_callbacks_hand_their_references_to_the_ref_ones(car):
    def ref_calcAcce(self, vehicle, acce):
        acce.value = 0.5
        return True

    def ref_beforeStart(self, ref_keepOn):
        ref_keepOn.value = False

    simulator = subclass('PyCustomerSimulator', ref_calcAcce=ref_calcAcce, ref_beforeStart=ref_beforeStart)
    assert Host.calcAcce(simulator, car, 0.0) == [True, 0.5]
    assert Host.beforeStart(simulator, True) == [None, False]
    assert Host.calcAcceWithUnit(simulator, car, 0.0, -1) == [False, 0.0, None]


def test_a_ref_callback_that_fails_changes_nothing_of_the_host(car, capsys):
    def ref_calcAcce(self, vehicle, acce):
        acce.value = 3.0
        return 'not a bool'

    def ref_beforeStart(self, ref_keepOn):
        ref_keepOn.value = False
        raise ValueError('after the change')

    simulator = subclass('PyCustomerSimulator', ref_calcAcce=ref_calcAcce, ref_beforeStart=ref_beforeStart)
    with warnings.catch_warnings(record=True):
        warnings.simplefilter('always')
        assert Host.calcAcce(simulator, car, 1.0) == [False, 1.0]
    assert Host.beforeStart(simulator, True) == [None, True]
    assert 'ValueError: after the change' in capsys.readouterr().err


def test_a_host_made_holder_simulator_is_one_in_python(car):
    simulator = Host.hostMadeSimulator()
    assert type(simulator) is trovaauto.PyCustomerSimulator
    assert simulator.ref_nextPoint(car, trovaauto.objbool(True)) is False
