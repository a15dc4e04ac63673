"""Values that used to crash the interpreter or read freed memory: views whose
record is gone, objects deleted under a record that refers to them, values
that contain themselves or nest too deep, explicit deletion of views, NaN in
integer fields, and calling a namespace type."""

import gc
import math

import pytest
import shiboken2
from PySide2.QtCore import QCoreApplication, QObject
from PySide2.QtGui import QColor

import trovaauto
import trovaprobe
from conftest import raises_with, wrong_type
from hostile_values import cycle_through_a_tuple, nested, nested_dicts, self_containing_dict, self_containing_list
from value_records import (POINTER_CLASSES, VIEW_TYPES, LaneConnector, LaneObject, fields_of_kind, fill, make,
                           record_type, sample, snapshot)

Online = trovaauto.Online
ValueHost = trovaprobe.ProbeValueHost


VIEW_FIELDS = fields_of_kind(lambda type_word: type_word in VIEW_TYPES)
POINTER_FIELDS = fields_of_kind(lambda type_word: type_word.endswith('*'))
INTEGER_FIELDS = fields_of_kind(lambda type_word: type_word in ('int', 'long', 'qint64'))
NESTING_FIELDS = fields_of_kind(lambda type_word: type_word in ('QJsonObject', 'QVariant', 'QList<QVariant>'))


def dead_view(type_word):
    """A view of the given Qt type whose record is gone."""
    name, field, _ = next(case for case in VIEW_FIELDS if case[2] == type_word)
    record = make(name)
    view = getattr(record, field)
    del record
    gc.collect()
    return view


# Each use takes a dead QPointF view and raises the binding's RuntimeError.
DEAD_VIEW_USES = {
    'assigned to its field': lambda view: setattr(Online.Location(), 'point', view),
    'in a variant': lambda view: setattr(Online.CallResult(), 'one', view),
    'in a list of variants': lambda view: setattr(Online.CallResult(), 'list', [1, view]),
    'deep in a JSON object': lambda view: setattr(trovaauto._Link(), 'otherAttrsJson', {'a': [{'b': view}]}),
    'given to a constructor': lambda view: Online.Location(None, view, 0.0, 0.0, 0, 0.0),
    'handed to the host': lambda view: trovaprobe.ProbeConverters.roundTrip('QList<QPointF>', [view]),
}


@pytest.mark.parametrize('use', sorted(DEAD_VIEW_USES))
def test_a_view_whose_record_is_gone_is_refused_wherever_it_is_used(use):
    raises_with(RuntimeError, 'Internal C++ object (PySide2.QtCore.QPointF) already deleted.',
                DEAD_VIEW_USES[use], dead_view('QPointF'))


@pytest.mark.parametrize('type_word', sorted(VIEW_TYPES))
def test_an_assigned_dead_view_leaves_the_field(type_word):
    name, field, _ = next(case for case in VIEW_FIELDS if case[2] == type_word)
    record = fill(make(name))
    before = snapshot(record)
    with pytest.raises(RuntimeError):
        setattr(record, field, dead_view(type_word))
    assert snapshot(record) == before


# Records with a list of records: a deleted record in the list is refused.
RECORD_LISTS = [
    ('Online.DecipointFlowRatioByInterval', 'mlRoutingFlowRatio', 'setRoutingFlowRatios',
     lambda: Online.RoutingFlowRatio(4, 0.5)),
    ('Online.DynaReduceSpeedAreaParam', 'mlReduceSpeedIntervalParam', 'setReduceSpeedIntervalParams',
     Online.DynaReduceSpeedIntervalParam),
]


@pytest.mark.parametrize('name, field, method, element', RECORD_LISTS)
def test_a_deleted_record_in_a_list_is_refused(name, field, method, element, delete_native):
    record = make(name)
    setattr(record, field, [element()])
    before = snapshot(record)
    deleted = element()
    delete_native(deleted)
    for use in (lambda: setattr(record, field, [element(), deleted]),
                lambda: getattr(record, method)([deleted])):
        with pytest.raises(RuntimeError, match='already deleted'):
            use()
    assert snapshot(record) == before


# Who deletes the object: shiboken2.delete, or the probe's host (which deletes
# lane objects only).
DELETERS = ['shiboken2.delete', 'the host']
LANE_OBJECT_TYPES = ('ILaneObject*', 'ILaneConnector*')


@pytest.fixture
def deleter(request):
    def delete(made):
        if request.node.callspec.params['deleted_by'] == 'shiboken2.delete':
            request.getfixturevalue('delete_native')(made)
        else:
            ValueHost.deleteLaneObject(made)
    return delete


def pointing_record(name, field, type_word):
    record = make(name)
    pointed = POINTER_CLASSES[type_word][0]()
    setattr(record, field, pointed)
    return record, pointed


@pytest.mark.parametrize('name, field, type_word, deleted_by', [
    case + (deleted_by,) for case in POINTER_FIELDS for deleted_by in DELETERS
    if deleted_by == DELETERS[0] or case[2] in LANE_OBJECT_TYPES])
def test_a_pointer_field_whose_object_was_deleted_raises_when_read_or_copied(name, field, type_word, deleted_by,
                                                                               deleter):
    record, pointed = pointing_record(name, field, type_word)
    deleter(pointed)
    message = 'trovaauto.{}.{} refers to a deleted {}'.format(name, field, type(pointed).__name__)
    for use in (lambda: getattr(record, field), record.__copy__, lambda: record_type(name)(record),
                lambda: Online.CallResult().__setattr__('one', [record])):
        raises_with(RuntimeError, message, use)


@pytest.mark.parametrize('deleted_by', DELETERS)
def test_the_host_is_not_handed_a_record_that_points_at_a_deleted_object(deleted_by, deleter):
    location, pointed = pointing_record('Online.Location', 'pLaneObject', 'ILaneObject*')
    deleter(pointed)
    with pytest.raises(RuntimeError, match='refers to a deleted'):
        ValueHost.laneObjectId(location)


@pytest.mark.parametrize('deleted_by', DELETERS)
def test_only_the_field_of_the_deleted_object_is_refused(deleted_by, deleter):
    cross = Online.CrossPoint()
    kept, deleted = LaneConnector(), LaneConnector()
    cross.mpMainLaneConnector, cross.mpLaneConnector = kept, deleted
    deleter(deleted)
    assert cross.mpMainLaneConnector is kept
    with pytest.raises(RuntimeError):
        cross.mpLaneConnector
    cross.mpLaneConnector = None
    assert cross.mpLaneConnector is None
    assert cross.__copy__().mpMainLaneConnector is kept
    assert ValueHost.mainLaneConnectorId(cross) == 12


@pytest.mark.parametrize('deleted_by', DELETERS)
def test_a_copy_refuses_what_its_source_pointed_at_once_deleted(deleted_by, deleter):
    location, pointed = pointing_record('Online.Location', 'pLaneObject', 'ILaneObject*')
    copied = location.__copy__()
    del location
    gc.collect()
    deleter(pointed)
    with pytest.raises(RuntimeError):
        copied.pLaneObject
    copied.pLaneObject = LaneObject()
    assert copied.pLaneObject.id() == 11


def test_a_record_whose_nested_record_points_at_a_deleted_object_is_refused(delete_native):
    flow = Online.Junction.FlowTurning()
    nested = flow.turningBaseInfo
    link = POINTER_CLASSES['ILink*'][0]()
    nested.fromLink = link
    assert flow.turningBaseInfo.fromLink is link
    delete_native(link)
    message = 'trovaauto.Online.Junction.TurnningBaseInfo.fromLink refers to a deleted Link'
    for use in (lambda: flow.turningBaseInfo.fromLink, flow.__copy__, lambda: Online.Junction.FlowTurning(flow)):
        raises_with(RuntimeError, message, use)
    nested.fromLink = None
    assert flow.__copy__().turningBaseInfo.fromLink is None


@pytest.mark.parametrize('field', ['one', 'list'])
def test_a_variant_field_keeps_the_objects_it_holds(field, delete_native):
    result = Online.CallResult()
    held = QObject()
    held.setObjectName('held')
    setattr(result, field, held if field == 'one' else [held])
    del held
    gc.collect()
    value = getattr(result, field)
    held = value if field == 'one' else value[0]
    assert held.objectName() == 'held'
    copied = Online.CallResult(result)
    delete_native(held)
    for use in (lambda: getattr(result, field), lambda: getattr(copied, field), result.__copy__):
        with pytest.raises(RuntimeError, match='refers to a deleted'):
            use()


REFUSED_NESTING = [
    (self_containing_list, TypeError, 'a value that contains itself cannot be converted'),
    (self_containing_dict, TypeError, 'a value that contains itself cannot be converted'),
    (cycle_through_a_tuple, TypeError, 'a value that contains itself cannot be converted'),
    (lambda: nested(1001), RecursionError, 'a value nested more than 1000 levels deep cannot be converted'),
    (lambda: nested_dicts(1001), RecursionError, 'a value nested more than 1000 levels deep cannot be converted'),
]


@pytest.mark.parametrize('make_value, error, message', REFUSED_NESTING,
                         ids=['list', 'dict', 'tuple cycle', 'deep list', 'deep dicts'])
@pytest.mark.parametrize('name, field, type_word', NESTING_FIELDS)
def test_a_value_that_contains_itself_or_nests_too_deep_is_refused(name, field, type_word, make_value, error,
                                                                    message):
    record = fill(make(name))
    before = snapshot(record)
    value = make_value()
    if type_word == 'QJsonObject' and not isinstance(value, dict):
        value = {'v': value}
    raises_with(error, message, setattr, record, field, value)
    assert snapshot(record) == before


def nesting(value):
    """How many lists and dicts are nested in value, going down the first item."""
    levels = 0
    while isinstance(value, (dict, list)):
        levels += 1
        items = list(value.values()) if isinstance(value, dict) else value
        value = items[0] if items else None
    return levels


@pytest.mark.parametrize('value', [nested_dicts(1000), {'k': nested(999)}], ids=['dicts', 'lists'])
def test_a_json_object_nested_to_the_limit_is_taken(value):
    link = trovaauto._Link()
    link.otherAttrsJson = value
    assert nesting(link.otherAttrsJson) == 1000


def test_a_container_argument_that_contains_itself_is_refused():
    raises_with(TypeError, 'a value that contains itself cannot be converted',
                trovaprobe.ProbeConverters.roundTrip, 'QList<QVariant>', self_containing_list())
    assert trovaprobe.ProbeConverters.roundTrip('QList<QVariant>', [nested(200)]) == [nested(200)]


class Reading(trovaprobe.ProbeSensor):
    def __init__(self, reading):
        super().__init__()
        self.value = reading

    def name(self):
        return 'reading'

    def id(self):
        return 1

    def reading(self):
        return self.value


def test_an_override_result_that_contains_itself_reaches_the_host_as_an_error(capfd):
    assert trovaprobe.ProbeHost.callReading(Reading('42')) == '42'
    assert trovaprobe.ProbeHost.callReading(Reading(self_containing_list())) == 'invalid'
    assert 'TypeError: a value that contains itself cannot be converted' in capfd.readouterr().err


@pytest.mark.parametrize('name, field, type_word', VIEW_FIELDS)
def test_deleting_a_view_is_refused(name, field, type_word):
    record = fill(make(name))
    view = getattr(record, field)
    raises_with(TypeError, "a {} read from a record's field is a view into the record, not an object of its own, "
                "and cannot be deleted".format(VIEW_TYPES[type_word].__module__ + '.' + type_word),
                shiboken2.delete, view)
    assert shiboken2.isValid(view) and getattr(record, field) is view
    assert view == sample(type_word)


def test_deleting_what_is_already_deleted_is_refused(delete_native):
    record = make('Online.SimuConfig')
    delete_native(record)
    raises_with(RuntimeError, 'Internal C++ object (trovaauto.Online.SimuConfig) already deleted.',
                shiboken2.delete, record)
    raises_with(RuntimeError, 'Internal C++ object (PySide2.QtCore.QPointF) already deleted.',
                shiboken2.delete, dead_view('QPointF'))


def test_deleting_an_object_whose_init_never_ran_is_refused():
    uninitialised = LaneConnector.__new__(LaneConnector)
    with pytest.raises(RuntimeError, match="'__init__' method of object's base class"):
        shiboken2.delete(uninitialised)


def test_deleting_an_object_leaves_the_application_alone(delete_native):
    application = QCoreApplication.instance() or QCoreApplication([])
    for made in (QObject(), Online.SimuConfig(), LaneObject(), make('Online.Location')):
        delete_native(made)
        assert not shiboken2.isValid(made)
    assert QCoreApplication.instance() is application and shiboken2.isValid(application)


def test_other_objects_are_still_deleted(delete_native):
    for made in (QObject(), QColor('red'), Online.SimuConfig(), LaneConnector()):
        delete_native(made)
        assert not shiboken2.isValid(made)
    assert shiboken2.delete.__name__ == 'delete' and 'view' in shiboken2.delete.__doc__


NON_FINITE = [math.nan, math.inf, -math.inf]


@pytest.mark.parametrize('name, field, type_word', INTEGER_FIELDS)
def test_an_integer_field_refuses_nan_and_infinities(name, field, type_word):
    record = fill(make(name))
    before = snapshot(record)
    for value in NON_FINITE:
        raises_with(TypeError, wrong_type(field, type_word), setattr, record, field, value)
    assert snapshot(record) == before
    if type_word != 'qint64':  # which refuses every float
        setattr(record, field, 2.75)
        assert getattr(record, field) == 2


@pytest.mark.parametrize('holder, type_word', [(trovaauto.objint, 'int'), (trovaauto.objint64, 'qint64'),
                                               (trovaauto.objlong, 'long')])
def test_an_integer_holder_refuses_nan_and_infinities(holder, type_word):
    held = holder(5)
    for value in NON_FINITE:
        raises_with(TypeError, wrong_type('value', type_word), setattr, held, 'value', value)
    assert held.value == 5


def test_a_real_field_still_takes_nan_and_infinities():
    status = Online.VehicleStatus()
    status.mrSpeed = math.inf
    status.mrAcce = math.nan
    assert status.mrSpeed == math.inf and math.isnan(status.mrAcce)


@pytest.mark.parametrize('namespace, name', [(Online, 'trovaauto.Online'),
                                             (trovaprobe.ProbeSpace, 'trovaprobe.ProbeSpace')])
def test_calling_a_namespace_type_says_what_is_refused(namespace, name):
    raises_with(TypeError, '{} is a namespace: it only groups types and cannot be instantiated'.format(name),
                namespace)


@pytest.mark.parametrize('type_word', sorted(VIEW_TYPES))
def test_a_dead_view_is_refused_by_its_own_types_constructor(type_word):
    """One rule for every view type: QColor took a dead view through its
    QVariant overload and read freed memory."""
    view_type = VIEW_TYPES[type_word]
    raises_with(RuntimeError, 'Internal C++ object ({}.{}) already deleted.'.format(view_type.__module__, type_word),
                view_type, dead_view(type_word))
    assert view_type(view_type()) == view_type()
