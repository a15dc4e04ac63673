"""The kinds of record fields that are more than a number: lists (converted
copies, replaced as a whole), views on Qt values, interface pointers (with a
kept reference) and enums; each run over every such field of the table."""

import copy
import gc
import weakref

import pytest
from PySide2.QtCore import QPointF
from PySide2.QtGui import QColor, QVector3D

import trovaauto
import trovaprobe
from conftest import raises_with, wrong_type
from value_records import (NAMES, VIEW_TYPES, LaneConnector, LaneObject, element_type, fields, fill, make,
                           message_type, plain, sample, snapshot)

Online = trovaauto.Online


def fields_of_kind(test):
    return [(name, field, type_word) for name in NAMES for field, type_word, _ in fields(name) if test(type_word)]


LIST_FIELDS = fields_of_kind(element_type)
VIEW_FIELDS = fields_of_kind(lambda type_word: type_word in VIEW_TYPES)
POINTER_FIELDS = fields_of_kind(lambda type_word: type_word.endswith('*'))


@pytest.mark.parametrize('name, field, type_word', LIST_FIELDS)
def test_reading_a_list_gives_a_new_list_of_copies(name, field, type_word):
    record = fill(make(name))
    first, second = getattr(record, field), getattr(record, field)
    assert first is not second and plain(first) == plain(second)
    before = snapshot(record)
    first.append(first[0])
    if element_type(type_word) not in ('int', 'QVariant'):
        fill(second[0], 1)
    assert snapshot(record) == before


@pytest.mark.parametrize('name, field, type_word', LIST_FIELDS)
def test_assigning_a_list_replaces_the_field(name, field, type_word):
    record = make(name)
    setattr(record, field, sample(type_word, 1))
    replacement = sample(type_word, 0)
    setattr(record, field, replacement)
    assert plain(getattr(record, field)) == plain(replacement)
    setattr(record, field, getattr(record, field))
    assert plain(getattr(record, field)) == plain(replacement)
    setattr(record, field, tuple(sample(type_word, 1)))
    assert plain(getattr(record, field)) == plain(sample(type_word, 1))
    setattr(record, field, [])
    assert getattr(record, field) == []


def generator(items):
    yield from items


@pytest.mark.parametrize('name, field, type_word', LIST_FIELDS)
def test_a_refused_list_leaves_the_field(name, field, type_word):
    record = fill(make(name))
    before = snapshot(record)
    items = sample(type_word)
    wrong_item = 'text' if element_type(type_word) == 'int' else trovaauto._Link()
    refused = [items[:1] + [wrong_item], set(items), generator(items), items[0]]
    if element_type(type_word) == 'QVariant':
        refused = refused[1:]
    for value in refused:
        raises_with(TypeError, wrong_type(field, 'QList'), setattr, record, field, value)
    assert snapshot(record) == before


def test_lists_of_records_nest_by_value():
    vehicle_type = Online.DynaReduceSpeedVehiTypeParam()
    vehicle_type.avgSpeed = 30.0
    interval = Online.DynaReduceSpeedIntervalParam()
    interval.mlReduceSpeedVehicleTypeParam = [vehicle_type]
    area = Online.DynaReduceSpeedAreaParam()
    area.mlReduceSpeedIntervalParam = [interval]
    vehicle_type.avgSpeed = 40.0
    area.mlReduceSpeedIntervalParam[0].mlReduceSpeedVehicleTypeParam[0].avgSpeed = 50.0
    assert area.mlReduceSpeedIntervalParam[0].mlReduceSpeedVehicleTypeParam[0].avgSpeed == 30.0
    copied = area.__copy__()
    area.mlReduceSpeedIntervalParam = []
    assert copied.mlReduceSpeedIntervalParam[0].mlReduceSpeedVehicleTypeParam[0].avgSpeed == 30.0


def test_a_list_of_variants_keeps_mixed_items_in_order():
    result = Online.CallResult()
    result.list = [1, 'two', 3.5, None, {'k': [1]}]
    assert result.list == [1, 'two', 3.5, None, {'k': [1]}]


def change(view):
    """Changes a Qt value in place and returns its new value."""
    if isinstance(view, QColor):
        view.setRed(200)
    else:
        view.setX(view.x() + 7.5)
    return type(view)(view)


@pytest.mark.parametrize('name, field, type_word', VIEW_FIELDS)
def test_a_view_is_the_field_itself(name, field, type_word):
    record = make(name)
    view = getattr(record, field)
    assert type(view) is VIEW_TYPES[type_word]
    assert getattr(record, field) is view
    changed = change(view)
    assert plain(getattr(record, field)) == changed
    assert plain(record.__copy__()) == plain(record)


@pytest.mark.parametrize('name, field, type_word', VIEW_FIELDS)
def test_assigning_copies_into_the_field_under_its_views(name, field, type_word):
    record = make(name)
    view = getattr(record, field)
    value = sample(type_word)
    setattr(record, field, value)
    assert plain(view) == value and getattr(record, field) is view
    change(value)
    assert plain(view) == sample(type_word)


@pytest.mark.parametrize('name, field, type_word', VIEW_FIELDS)
def test_a_view_dies_with_its_record(name, field, type_word):
    record = make(name)
    view = getattr(record, field)
    del record
    gc.collect()
    with pytest.raises(RuntimeError):
        change(view)


@pytest.mark.parametrize('name, field, type_word', VIEW_FIELDS)
def test_the_collector_never_releases_a_view_ahead_of_its_record(name, field, type_word):
    # Orders the collector's list as view, cycle, record: the view is kept by
    # an older list, the record is reached only through a younger cycle.
    older = []
    record = make(name)
    view = getattr(record, field)
    older.append(view)
    cycle = [record]
    cycle.append(cycle)
    del record, view
    gc.collect()
    del older, cycle
    gc.collect()


def test_a_cycle_through_a_kept_object_is_collected():
    record = make('Online.Location')
    kept = LaneObject()
    kept.record = record
    record.pLaneObject = kept
    assert record.point is record.point
    alive = weakref.ref(kept)
    del record, kept
    gc.collect()
    assert alive() is None


@pytest.mark.parametrize('name, field, type_word', VIEW_FIELDS)
def test_a_view_field_refuses_a_value_of_another_kind(name, field, type_word):
    record = fill(make(name))
    before = snapshot(record)
    wrong = QPointF(1, 2) if type_word != 'QPointF' else QVector3D(1, 2, 3)
    raises_with(TypeError, wrong_type(field, type_word), setattr, record, field, wrong)
    assert snapshot(record) == before


@pytest.mark.parametrize('name, field, type_word', POINTER_FIELDS)
def test_a_pointer_field_gives_back_the_object_and_keeps_it_alive(name, field, type_word):
    record = make(name)
    assigned = LaneConnector()
    setattr(record, field, assigned)
    assert getattr(record, field) is assigned
    alive = weakref.ref(assigned)
    del assigned
    gc.collect()
    assert alive() is not None and getattr(record, field) is alive()
    setattr(record, field, None)
    assert getattr(record, field) is None
    gc.collect()
    assert alive() is None


@pytest.mark.parametrize('copy_of', [lambda record: record.__copy__(), copy.copy, lambda record: type(record)(record)],
                         ids=['__copy__', 'copy.copy', 'constructor'])
@pytest.mark.parametrize('name, field, type_word', POINTER_FIELDS)
def test_a_copy_keeps_the_object_its_pointer_field_points_at(name, field, type_word, copy_of):
    record = make(name)
    setattr(record, field, LaneConnector())
    copied = copy_of(record)
    del record
    gc.collect()
    assert getattr(copied, field).id() == 12


@pytest.mark.parametrize('name, field, type_word', POINTER_FIELDS)
def test_a_pointer_field_refuses_what_is_no_such_interface(name, field, type_word):
    record = make(name)
    kept = LaneConnector()
    setattr(record, field, kept)
    refused = [3, trovaauto._Lane()]
    if type_word == 'ILaneConnector*':
        refused.append(LaneObject())
    for value in refused:
        raises_with(TypeError, wrong_type(field, message_type(type_word)), setattr, record, field, value)
    assert getattr(record, field) is kept


def test_the_host_reads_the_python_object_that_a_pointer_field_holds():
    location = Online.Location()
    location.pLaneObject = LaneObject()
    assert trovaprobe.ProbeValueHost.laneObjectId(location) == 11
    cross = Online.CrossPoint()
    cross.mpMainLaneConnector = LaneConnector()
    assert trovaprobe.ProbeValueHost.mainLaneConnectorId(cross) == 12


def test_a_host_lane_object_arrives_as_its_most_derived_type():
    location = trovaprobe.ProbeValueHost.hostLocation()
    lane_object = location.pLaneObject
    assert type(lane_object) is trovaauto.ILaneConnector
    assert lane_object.id() == 31
    assert location.pLaneObject is lane_object
    assert (location.point, location.leastDist, location.segmIndex) == (QPointF(1, 2), 0.5, 1)


def test_an_enum_field_takes_only_items_of_its_enum():
    param = Online.FollowingModelParam()
    param.vtype = Online.MotorOrNonmotor.Nonmotor
    assert param.vtype is Online.Nonmotor
    for refused in (1, 0, Online.AutoParticipantKind.Motor, Online.GuideArrowType.Straight, trovaauto.Metric):
        raises_with(TypeError, wrong_type('vtype', 'MotorOrNonmotor'), setattr, param, 'vtype', refused)
    assert param.vtype is Online.Nonmotor
