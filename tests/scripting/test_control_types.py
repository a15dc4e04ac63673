"""The signal-control, detector and zone types as Python sees them and as the
host calls them (through the probe): their signatures and methods, the
calling forms and their exact errors (one table for every method that takes
a unit), the abstract zones, ISignalPlan's QObject side, and Python
subclasses: what the host gets from their overrides, the warnings and
defaults, and the objects they hand the host to hold."""

import gc
import warnings
import weakref

import pytest
import shiboken2
from PySide2.QtCore import QEvent, QObject, QPointF, Qt
from PySide2.QtGui import QPolygonF

import trovaauto
import trovaprobe
from conftest import WRONG_ARGUMENTS, answer_and_warnings, assert_call_refused, invalid_return_warning, made_object, \
    own_methods, parameters, raises_with, registered_signatures, subclass
from control_signatures import ABSTRACT, METHODS, method_names, signatures

Host = trovaprobe.ProbeControlHost
Online = trovaauto.Online
Metric, Pixel, Default = trovaauto.Metric, trovaauto.Pixel, trovaauto.Default
TYPES = sorted(METHODS)


@pytest.mark.parametrize('name', TYPES)
def test_every_type_registers_its_signatures(name):
    assert registered_signatures(name) == signatures(name)


@pytest.mark.parametrize('name', TYPES)
def test_the_method_table_holds_the_classes_own_methods(name):
    cls = getattr(trovaauto, name)
    # A plan also has the Qt signal of its host class.
    assert own_methods(cls) == sorted(method_names(name) + (['planChanged'] if name == 'ISignalPlan' else []))
    assert cls.__bases__[0] is QObject if name == 'ISignalPlan' else cls.__bases__[0].__name__ == 'Object'


@pytest.mark.parametrize('name', ABSTRACT)
def test_the_zones_are_abstract(name):
    raises_with(NotImplementedError, "'{}' represents a C++ abstract class and cannot be instantiated".format(name),
                getattr(trovaauto, name))
    assert isinstance(type('Py' + name, (getattr(trovaauto, name),), {})(1, x=2), getattr(trovaauto, name))


@pytest.mark.parametrize('name', sorted(set(METHODS) - set(ABSTRACT)))
def test_construction_reads_no_arguments(name):
    cls = getattr(trovaauto, name)
    if name != 'ISignalPlan':
        assert isinstance(cls(1, x=2), cls)
    assert isinstance(cls(5), cls)
    assert isinstance(type('Py' + name, (cls,), {})('anything'), cls)


TOO_MANY = 'too many arguments'
NOT_ENOUGH = 'not enough arguments'


def unit_forms():
    """Every method that takes a unit, with the calling forms it refuses:
    a unit also given by keyword, a plain int for a unit, and for a setter
    its distance by keyword only."""
    for name in TYPES:
        for text in METHODS[name]:
            method = text.split('(')[0]
            if 'unit:' not in text:
                continue
            if 'dist:qreal' in text:
                yield name, method, (1.0, Metric), {'unit': Metric}, TOO_MANY
                yield name, method, (), {'dist': 1.0}, NOT_ENOUGH
                yield name, method, (1.0, 2), {}, WRONG_ARGUMENTS
                yield name, method, (1.0,), {'unit': 2}, WRONG_ARGUMENTS
            else:
                yield name, method, (Metric,), {'unit': Metric}, TOO_MANY
                yield name, method, (2,), {}, WRONG_ARGUMENTS
                yield name, method, (), {'unit': 2}, WRONG_ARGUMENTS
                yield name, method, (), {'foo': 1, 'bar': 2}, TOO_MANY


UNIT_FORMS = list(unit_forms())
OTHER_FORMS = [
    ('ISignalPlan', 'movePhase', (3,), {}, 'movePhase expected 2 arguments, got 1'),
    ('ISignalPlan', 'movePhase', (3, 1, 0), {}, 'movePhase expected 2 arguments, got 3'),
    ('ISignalPlan', 'movePhase', (), {'phaseId': 3, 'targetIndex': 1}, '{}() takes no keyword arguments'),
    ('ISignalPlan', 'movePhase', ('first', 1), {}, WRONG_ARGUMENTS),
    ('ISignalPlan', 'setCycleTime', ('long',), {}, WRONG_ARGUMENTS),
    ('ISignalController', 'addPlan', (trovaauto.ISignalPhase(),), {}, WRONG_ARGUMENTS),
    ('ISignalController', 'removePlan', (5,), {}, WRONG_ARGUMENTS),
    ('ISignalController', 'setName', (5,), {}, WRONG_ARGUMENTS),
    ('ISignalPhase', 'setColorList', (5,), {}, WRONG_ARGUMENTS),
    ('ISignalPhase', 'setColorList', ([Online.SignalPhaseColor()],), {}, WRONG_ARGUMENTS),
    ('ISignalLamp', 'setSignalPhase', (trovaauto.ISignalLamp(),), {}, WRONG_ARGUMENTS),
    ('ISignalLamp', 'setPhaseNumber', ('one',), {}, WRONG_ARGUMENTS),
    ('ISignalLamp', 'setDistToStart', (), {}, NOT_ENOUGH),
    ('ISignalLamp', 'setDistToStart', (12.5, Metric, 1), {}, TOO_MANY),
    ('ISignalGroup', 'setPeriodTime', ('long',), {}, WRONG_ARGUMENTS),
    ('IVehicleDrivInfoCollector', 'setAggregateInterval', ('often',), {}, WRONG_ARGUMENTS),
    ('IVehicleQueueCounter', 'setName', (), {'name': 'x'}, '{}() takes no keyword arguments'),
    ('IVehicleTravelDetector', 'setFromTime', ('noon',), {}, WRONG_ARGUMENTS),
    ('IRoadWorkZone', 'setBorrowed', (), {'b': True}, '{}() takes no keyword arguments'),
    ('IAccidentZone', 'addAccidentZoneInterval', (None,), {}, WRONG_ARGUMENTS),
    ('IAccidentZone', 'addAccidentZoneInterval', (Online.DynaAccidentZoneParam(),), {}, WRONG_ARGUMENTS),
    ('IAccidentZone', 'findAccidentZoneIntervalById', (), {'accidentZoneIntervalId': 1},
     '{}() takes no keyword arguments'),
    ('IAccidentZone', 'findAccidentZoneIntervalByStartTime', ('noon',), {}, WRONG_ARGUMENTS),
]
CALLING_FORMS = UNIT_FORMS + OTHER_FORMS


@pytest.mark.parametrize('name, method, args, kwargs, outcome', CALLING_FORMS,
                         ids=['{}.{}{}'.format(case[0], case[1], index) for index, case in enumerate(CALLING_FORMS)])
def test_calling_forms(name, method, args, kwargs, outcome):
    assert_call_refused(name, made_object(name, ABSTRACT), method, args, kwargs, outcome)


def test_the_unit_is_given_by_position_or_keyword_and_counts_with_other_keywords():
    seen = []
    lamp = subclass('ISignalLamp', setDistToStart=lambda self, dist, unit: seen.append((dist, unit)))
    for args, kwargs in [((12.5,), {}), ((12.5, Metric), {}), ((12.5,), {'unit': Metric}), ((12.5,), {'other': 1})]:
        trovaauto.ISignalLamp.setDistToStart(lamp, *args, **kwargs)
        Host.setDistToStart(lamp, args[0], kwargs.get('unit', args[1] if len(args) > 1 else Default))
    assert seen == [(12.5, Default), (12.5, Metric), (12.5, Metric), (12.5, Default)]
    assert all(type(unit) is trovaauto.UnitOfMeasure for _, unit in seen)


SAMPLE_ARGUMENTS = {'bool': True, 'long': 1, 'int': 1, 'qreal': 1.0, 'QString': 'x',
                    'trovaauto.Online.DynaAccidentZoneIntervalParam': Online.DynaAccidentZoneIntervalParam()}


@pytest.mark.parametrize('name', ABSTRACT)
def test_every_member_of_a_zone_subclass_that_lacks_it_raises_the_pure_virtual_error(name):
    zone = subclass(name)
    for text in METHODS[name]:
        method = text.split('(')[0]
        args = [SAMPLE_ARGUMENTS[annotation] for _, annotation, default in parameters(text) if default is None]
        raises_with(NotImplementedError, "pure virtual method '{}.{}()' not implemented.".format(name, method),
                    getattr(zone, method), *args)


def test_the_host_gets_0_from_a_zone_that_lacks_location(capfd):
    zone = subclass('IRoadWorkZone', name=lambda self: 'works')
    assert Host.locationFromThread(zone, Metric) == 0.0
    assert "NotImplementedError: pure virtual method 'IRoadWorkZone.location()' not implemented." in \
        capfd.readouterr().err
    raises_with(NotImplementedError, "pure virtual method 'IRoadWorkZone.location()' not implemented.",
                Host.location, zone, Metric)
    # Not looked for again, on the cached path.
    assert Host.locationFromThread(zone, Pixel) == 0.0
    assert capfd.readouterr().err.count('NotImplementedError') == 1


def test_the_host_gets_what_the_overrides_return():
    plan = trovaauto.ISignalPlan()
    phase = subclass('ISignalPhase', signalPlan=lambda self: plan,
                     listColor=lambda self: (Online.ColorInterval('green', 20), Online.ColorInterval('red', 40)))
    assert Host.signalPlanOf(phase) is plan
    assert Host.listColor(phase) == ['green', 20, 'red', 40]
    lamp = subclass('ISignalLamp', centerPoint=lambda self: QPointF(3, 4))
    assert Host.centerPoint(lamp) == QPointF(3, 4)
    collector = subclass('IVehicleDrivInfoCollector', point=lambda self, unit: QPointF(float(unit), 0))
    assert Host.point(collector, Pixel) == QPointF(1, 0)
    zone = subclass('IRoadWorkZone', location=lambda self, unit: 12.5 if unit == Metric else 125.0)
    assert (Host.location(zone, Metric), Host.locationFromThread(zone, Pixel)) == (12.5, 125.0)
    record = Online.DynaReconstructionParam()
    record.borrowedNum, record.R = 2, 150.0
    reconstruction = subclass('IReconstruction', dynaReconstructionParam=lambda self: record)
    answer = Host.dynaReconstructionParam(reconstruction)
    assert (answer.borrowedNum, answer.R) == (2, 150.0)
    answer.R = 1.0
    assert record.R == 150.0


def raising(*args):
    raise ValueError('override failed')


def generator(self):
    yield Online.ColorInterval('green', 20)


# type, method, what the override returns, the host's call, what the host
# gets, the expected type the warning names (None: no warning).
RESULTS = [
    ('ISignalPhase', 'phaseColor', lambda self: 5, Host.phaseColor, Online.SignalPhaseColor(),
     'trovaauto.Online.SignalPhaseColor'),
    ('ISignalPhase', 'signalPlan', lambda self: trovaauto.ISignalPhase(), Host.signalPlanOf, None,
     'trovaauto.ISignalPlan'),
    ('ISignalPhase', 'listColor', generator, Host.listColor, [], 'list'),
    ('ISignalPhase', 'listColor', lambda self: {Online.ColorInterval('green', 1)}, Host.listColor, [], 'list'),
    ('IVehicleDrivInfoCollector', 'collName', lambda self: 7, Host.collName, '', 'QString'),
    ('IVehicleDrivInfoCollector', 'point', raising, lambda c: Host.point(c, Metric), QPointF(), None),
    ('IVehicleTravelDetector', 'isStartDetector', raising, Host.isStartDetector, False, None),
    ('IVehicleTravelDetector', 'polygon_endDetector', lambda self: 'square', Host.polygon_endDetector, QPolygonF(),
     'PySide2.QtGui.QPolygonF'),
    ('IRoadWorkZone', 'location', lambda self, unit: None, lambda z: Host.location(z, Metric), 0.0, 'qreal'),
    ('IRoadWorkZone', 'laneObjects', lambda self: (lane for lane in []), Host.laneObjectCount, 0, 'list'),
    ('IReconstruction', 'dynaReconstructionParam', lambda self: None, Host.dynaReconstructionParam,
     Online.DynaReconstructionParam(), 'trovaauto.Online.DynaReconstructionParam'),
    ('IReconstruction', 'borrowedNum', lambda self: 'two', Host.borrowedNum, 0, 'int'),
    ('IAccidentZone', 'findAccidentZoneIntervalById', lambda self, id: None,
     lambda z: Host.findAccidentZoneIntervalById(z, 1), None, None),
    ('IAccidentZone', 'findAccidentZoneIntervalById', lambda self, id: 3,
     lambda z: Host.findAccidentZoneIntervalById(z, 1), None, 'trovaauto.IAccidentZoneInterval'),
]


def same_value(got, expected):
    if isinstance(expected, (Online.SignalPhaseColor, Online.DynaReconstructionParam)):
        fields = [field for field in dir(expected) if not field.startswith('_') and not callable(getattr(expected,
                                                                                                     field))]
        return all(getattr(got, field) == getattr(expected, field) for field in fields)
    return got == expected


@pytest.mark.parametrize('name, method, override, host_call, expected, word', RESULTS,
                         ids=['{}.{}{}'.format(case[0], case[1], index) for index, case in enumerate(RESULTS)])
def test_a_result_that_does_not_convert_gives_a_warning_and_the_default(name, method, override, host_call, expected,
                                                                        word, capfd):
    target = subclass(name, **{method: override})
    answer, messages = answer_and_warnings(host_call, target)
    assert same_value(answer, expected)
    if word is None:
        assert messages == []
        assert ('ValueError: override failed' in capfd.readouterr().err) == (override is raising)
    else:
        returned = override(target, *([Metric] if method == 'location' else [1] if 'ById' in method else []))
        assert messages == [invalid_return_warning(name, method, word, returned)]


def test_a_plan_of_python_lives_while_a_controller_of_python_holds_it():
    controller = trovaauto.ISignalController()
    plan = trovaauto.ISignalPlan()
    watch = weakref.ref(plan)
    controller.addPlan(plan)
    controller.addPlan(None)
    del plan
    gc.collect()
    assert watch() is not None
    controller.removePlan(watch())
    gc.collect()
    assert watch() is None


def test_an_interval_an_override_hands_the_host_lives_while_the_zone_does():
    class Interval(trovaauto.IAccidentZoneInterval):
        def __init__(self, number):
            super().__init__()
            self.number = number

        def intervalId(self):
            return self.number

    class Zone(trovaauto.IAccidentZone):
        def addAccidentZoneInterval(self, param):
            return Interval(param.id)

        def findAccidentZoneIntervalById(self, id):
            return Interval(id + 100)

    zone = Zone()
    param = Online.DynaAccidentZoneIntervalParam()
    param.id = 7
    added = Host.addAccidentZoneInterval(zone, param)
    found = Host.findAccidentZoneIntervalById(zone, 1)
    watch = weakref.ref(added)
    del added, found
    gc.collect()
    assert watch() is not None
    assert Host.intervalId(Host.addAccidentZoneInterval(zone, param)) == 7
    del zone
    gc.collect()
    assert watch() is None


def test_the_plan_applies_keywords_as_qt_properties_and_ignores_positional_arguments():
    plan = trovaauto.ISignalPlan(5, objectName='morning')
    assert plan.objectName() == 'morning'
    with pytest.raises(AttributeError, match="'bogus\\(\\)' is not a Qt property or a signal"):
        trovaauto.ISignalPlan(bogus=1)
    assert trovaauto.ISignalPlan.staticMetaObject.className() == 'ISignalPlan'
    assert trovaauto.ISignalPlan.staticMetaObject.indexOfSignal('planChanged()') >= 0


def test_an_event_override_that_returns_none_gives_the_host_false_and_a_warning():
    # The event is the host's for the call only: its Python object is
    # invalid afterwards, whatever the override returned.
    kept = []

    def event(self, e):
        kept.append(e)
        return None if len(kept) == 1 else True

    plan = subclass('ISignalPlan', event=event)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter('always')
        assert Host.sendEvent(plan, int(QEvent.User)) is False
    assert [str(warning.message) for warning in caught] == \
        ['Invalid return value in function ISignalPlan.event, expected bool, got NoneType.']
    assert Host.sendEvent(plan, int(QEvent.User)) is True
    assert not shiboken2.isValid(kept[0]) and not shiboken2.isValid(kept[1])


def test_a_plan_reached_as_a_qobject_is_the_plan():
    plan = trovaauto.ISignalPlan()
    assert Host.asQObject(plan) is plan


def test_meta_object_calls_from_a_host_thread():
    class Morning(trovaauto.ISignalPlan):
        pass

    plan = Morning()
    seen = []
    plan.planChanged.connect(lambda: seen.append('changed'), Qt.DirectConnection)
    assert Host.metaObjectFromThread(plan) == 'Morning true'
    Host.emitPlanChangedFromThread(plan)
    assert seen == ['changed']
