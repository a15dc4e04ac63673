"""The kinds of record fields that are more than a number: lists and maps
(converted copies, replaced as a whole), views on Qt values and nested
records, interface pointers and lists of them (with kept references) and
enums; each run over every such field of the table."""

import copy
import gc
import weakref

import pytest
from PySide2.QtCore import QPointF
from PySide2.QtGui import QColor, QVector3D

import trovaauto
import trovaprobe
from conftest import raises_with, wrong_type
from value_records import (ENUMS, POINTER_CLASSES, SAMPLES, VIEW_TYPES, LaneConnector, LaneObject, element_type,
                           fields_of_kind, fill, make, map_types, message_type, plain, record_name_of, record_type,
                           sample, snapshot)

Online = trovaauto.Online


LIST_FIELDS = fields_of_kind(element_type)
MAP_FIELDS = fields_of_kind(map_types)
VIEW_FIELDS = fields_of_kind(lambda type_word: type_word in VIEW_TYPES or record_name_of(type_word))
POINTER_FIELDS = fields_of_kind(lambda type_word: type_word.endswith('*'))
POINTER_LIST_FIELDS = fields_of_kind(lambda type_word: (element_type(type_word) or '').endswith('*'))
ENUM_FIELDS = fields_of_kind(lambda type_word: type_word in ENUMS)


def change(value):
    """Changes a list element, a Qt value or a record in place; returns its
    new content."""
    if isinstance(value, list):
        value.append(value[0])
    elif isinstance(value, QColor):
        value.setRed(200)
    elif type(value) in VIEW_TYPES.values():
        value.setX(value.x() + 7.5)
    elif record_name_of(type(value).__name__):
        fill(value, 1)
    return plain(value)


@pytest.mark.parametrize('name, field, type_word', LIST_FIELDS)
def test_reading_a_list_gives_a_new_list_of_copies(name, field, type_word):
    record = fill(make(name))
    first, second = getattr(record, field), getattr(record, field)
    assert first is not second and plain(first) == plain(second)
    before = snapshot(record)
    first.append(first[0])
    change(second[0])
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


def unordered(items):
    """A set of the items where they can be in one."""
    try:
        return set(items)
    except TypeError:
        return {0}


@pytest.mark.parametrize('name, field, type_word', LIST_FIELDS)
def test_a_refused_list_leaves_the_field(name, field, type_word):
    record = fill(make(name))
    before = snapshot(record)
    items = sample(type_word)
    wrong_item = 'text' if element_type(type_word) in ('int', 'long') else trovaauto._Link()
    refused = [items[:1] + [wrong_item], unordered(items), generator(items), items[0]]
    if element_type(type_word) == 'QVariant':
        refused = refused[1:]
    for value in refused:
        raises_with(TypeError, wrong_type(field, message_type(type_word)), setattr, record, field, value)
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


def test_a_list_of_lists_reads_as_new_lists_of_copies():
    unit = Online.DynaRoutingUnitParam()
    unit.roadId = 4
    routing = Online.DynaSingleRoutingParam()
    routing.llRoutingUnitParam = [[unit, unit], [], (unit,)]
    unit.roadId = 5
    read = routing.llRoutingUnitParam
    assert [[item.roadId for item in inner] for inner in read] == [[4, 4], [], [4]]
    read[0][0].roadId = 6
    read[1].append(unit)
    assert [[item.roadId for item in inner] for inner in routing.llRoutingUnitParam] == [[4, 4], [], [4]]
    raises_with(TypeError, wrong_type('llRoutingUnitParam', 'QList'), setattr, routing, 'llRoutingUnitParam', [unit])


def test_a_list_of_variants_keeps_mixed_items_in_order():
    result = Online.CallResult()
    result.list = [1, 'two', 3.5, None, {'k': [1]}]
    assert result.list == [1, 'two', 3.5, None, {'k': [1]}]


@pytest.mark.parametrize('name, field, type_word', MAP_FIELDS)
def test_reading_a_map_gives_a_new_dict_of_copies(name, field, type_word):
    record = fill(make(name))
    first, second = getattr(record, field), getattr(record, field)
    assert type(first) is dict and first is not second and plain(first) == plain(second)
    before = snapshot(record)
    first[99] = first[1]
    change(second[1])
    assert snapshot(record) == before


@pytest.mark.parametrize('name, field, type_word', MAP_FIELDS)
def test_assigning_a_map_replaces_the_field(name, field, type_word):
    record = make(name)
    setattr(record, field, sample(type_word, 1))
    setattr(record, field, sample(type_word, 0))
    assert plain(getattr(record, field)) == plain(sample(type_word, 0))
    assert sorted(getattr(record, field)) == [1]
    setattr(record, field, getattr(record, field))
    assert plain(getattr(record, field)) == plain(sample(type_word, 0))
    setattr(record, field, {})
    assert getattr(record, field) == {}


@pytest.mark.parametrize('name, field, type_word', MAP_FIELDS)
def test_a_refused_map_leaves_the_field(name, field, type_word):
    record = fill(make(name))
    before = snapshot(record)
    value = sample(type_word)[1]
    for refused in ({'key': value}, {2: 'text'}, {2: value, 3: None}, [value], [(2, value)]):
        raises_with(TypeError, wrong_type(field, 'QMap'), setattr, record, field, refused)
    assert snapshot(record) == before


def test_fields_of_one_name_and_different_kinds():
    Pedestrian = Online.Pedestrian
    distribution = Pedestrian.PedestrianTrafficDistributionInfo()
    distribution.trafficRatio = {1: 3}
    start = Pedestrian.PedestrianPathStartPointConfigInfo()
    decision = Pedestrian.PedestrianDecisionPointConfigInfo()
    start.pedestrianTrafficDistributionConfigInfo = [distribution]
    decision.pedestrianTrafficDistributionConfigInfo = {7: [distribution, distribution]}
    assert [item.trafficRatio for item in decision.pedestrianTrafficDistributionConfigInfo[7]] == [{1: 3}, {1: 3}]
    field = 'pedestrianTrafficDistributionConfigInfo'
    raises_with(TypeError, wrong_type(field, 'QMap'), setattr, decision, field, [distribution])
    raises_with(TypeError, wrong_type(field, 'QList'), setattr, start, field, {7: [distribution]})


def view_type(type_word):
    return VIEW_TYPES.get(type_word) or record_type(record_name_of(type_word))


@pytest.mark.parametrize('name, field, type_word', VIEW_FIELDS)
def test_a_view_is_the_field_itself(name, field, type_word):
    record = make(name)
    view = getattr(record, field)
    assert type(view) is view_type(type_word)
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
    assert plain(view) == plain(value) and getattr(record, field) is view
    change(value)
    assert plain(view) == plain(sample(type_word))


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


def test_a_nested_record_is_held_by_value():
    Waypoint = Online.DynaWaypointParam
    point = Online.DynaVehicleWaypointParam()
    assigned = Waypoint()
    assigned.desiredSpeed = 8.0
    point.waypoint = assigned
    assigned.desiredSpeed = 9.0
    assert point.waypoint.desiredSpeed == 8.0
    point.waypoint.desiredSpeed = 10.0
    assert point.__copy__().waypoint.desiredSpeed == 10.0
    raises_with(TypeError, wrong_type('waypoint', 'DynaWaypointParam'), setattr, point, 'waypoint',
                Online.DynaRoutingUnitParam())


def test_a_view_of_a_first_field_is_found_among_the_records_children():
    status = trovaauto.TrovaAutonomous.VehiStatus()
    stable = status.vehiStableStatus
    dynamic = status.vehiDynaStatus
    assert status.vehiStableStatus is stable and status.vehiDynaStatus is dynamic
    stable.id = 2**40
    assert status.vehiStableStatus.id == 2**40 and status.toString() != trovaauto.TrovaAutonomous.VehiStatus().toString()


def pointed(type_word):
    """A new Python-made object that a pointer field of the type takes."""
    return POINTER_CLASSES[type_word][0]()


@pytest.mark.parametrize('name, field, type_word', POINTER_FIELDS)
def test_a_pointer_field_gives_back_the_object_and_keeps_it_alive(name, field, type_word):
    record = make(name)
    assigned = pointed(type_word)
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


COPIERS = [lambda record: record.__copy__(), copy.copy, lambda record: type(record)(record)]
COPIER_NAMES = ['__copy__', 'copy.copy', 'constructor']


@pytest.mark.parametrize('copy_of', COPIERS, ids=COPIER_NAMES)
@pytest.mark.parametrize('name, field, type_word', POINTER_FIELDS)
def test_a_copy_keeps_the_object_its_pointer_field_points_at(name, field, type_word, copy_of):
    record = make(name)
    assigned = pointed(type_word)
    alive = weakref.ref(assigned)
    setattr(record, field, assigned)
    copied = copy_of(record)
    del record, assigned
    gc.collect()
    assert alive() is not None and getattr(copied, field) is alive()


@pytest.mark.parametrize('name, field, type_word', POINTER_FIELDS)
def test_a_pointer_field_refuses_what_is_no_such_interface(name, field, type_word):
    record = make(name)
    kept = pointed(type_word)
    setattr(record, field, kept)
    field_class = POINTER_CLASSES[type_word][0].__bases__[0]
    others = [kind() for kinds in POINTER_CLASSES.values() for kind in kinds if not issubclass(kind, field_class)]
    for value in [3, trovaauto._Lane()] + others:
        raises_with(TypeError, wrong_type(field, message_type(type_word)), setattr, record, field, value)
    assert getattr(record, field) is kept


@pytest.mark.parametrize('name, field, type_word', POINTER_LIST_FIELDS)
def test_a_list_of_interface_objects_keeps_them_while_the_record_holds_them(name, field, type_word):
    record = make(name)
    first, second = pointed(element_type(type_word)), pointed(element_type(type_word))
    alive = [weakref.ref(first), weakref.ref(second)]
    setattr(record, field, [first, second, first])
    del first, second
    gc.collect()
    assert [item is ref() for item, ref in zip(getattr(record, field), alive + alive[:1])] == [True] * 3
    setattr(record, field, (alive[1](),))
    gc.collect()
    assert alive[0]() is None and getattr(record, field) == [alive[1]()]
    setattr(record, field, [])
    gc.collect()
    assert alive[1]() is None


@pytest.mark.parametrize('copy_of', COPIERS, ids=COPIER_NAMES)
@pytest.mark.parametrize('name, field, type_word', POINTER_LIST_FIELDS)
def test_a_copy_keeps_the_objects_of_a_list_of_interface_objects(name, field, type_word, copy_of):
    record = make(name)
    item = pointed(element_type(type_word))
    alive = weakref.ref(item)
    setattr(record, field, [item])
    copied = copy_of(record)
    del record, item
    gc.collect()
    assert alive() is not None and getattr(copied, field) == [alive()]
    raises_with(TypeError, wrong_type(field, 'QList'), setattr, copied, field, [None])
    setattr(copied, field, [])
    gc.collect()
    assert alive() is None


@pytest.mark.parametrize('copy_of', COPIERS, ids=COPIER_NAMES)
def test_records_that_nest_pointers_keep_what_they_point_at(copy_of):
    Junction = Online.Junction
    link, connector = pointed('ILink*'), pointed('IConnector*')
    alive = [weakref.ref(link), weakref.ref(connector)]
    turning = Junction.FlowTurning()
    turning.turningBaseInfo.fromLink = link
    base = Junction.TurnningBaseInfo()
    base.connectors = [connector]
    flow = Junction.JunctionFlow()
    flow.turningFlows = [turning]
    turning.turningBaseInfo = base
    flow.turningFlows = flow.turningFlows + [turning]
    del link, connector, turning, base
    gc.collect()
    copied = copy_of(flow)
    del flow
    gc.collect()
    first, second = copied.turningFlows
    assert first.turningBaseInfo.fromLink is alive[0]()
    assert second.turningBaseInfo.connectors == [alive[1]()] and second.turningBaseInfo.fromLink is None
    del first, second
    copied.turningFlows = []
    gc.collect()
    assert [ref() for ref in alive] == [None, None]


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
    assert lane_object.id() == 1
    assert location.pLaneObject is lane_object
    assert (location.point, location.leastDist, location.segmIndex) == (QPointF(1, 2), 0.5, 1)


@pytest.mark.parametrize('name, field, type_word', ENUM_FIELDS)
def test_an_enum_field_takes_only_items_of_its_enum(name, field, type_word):
    record = make(name)
    for item in SAMPLES[type_word]:
        setattr(record, field, item)
        assert getattr(record, field) is item
    others = [next(iter(enum.values.values())) for enum in ENUMS.values() if enum is not ENUMS[type_word]]
    for refused in [0, 1, int(item), trovaauto.Metric] + others:
        raises_with(TypeError, wrong_type(field, type_word), setattr, record, field, refused)
    assert getattr(record, field) is item
