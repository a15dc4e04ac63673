"""What single records add to the family: further constructors, methods that
take lists, the ordering of _RoutingFLowRatio; and what the module registers
for the records with the binding and with Qt."""

import gc

import pytest
from PySide2.QtCore import QPointF

import trovaauto
import trovaprobe
from conftest import assert_wrong_arguments, raises_with
from value_records import NAMES, WITHOUT_DEFAULT, LaneObject, make, record_type, snapshot

Online = trovaauto.Online
ValueHost = trovaprobe.ProbeValueHost


@pytest.mark.parametrize('record, args, fields', [
    (Online.RoutingFlowRatio, (7, 0.25), ('routingID', 'ratio')),
    (Online.VehiComposition, (3, 0.25), ('vehiTypeCode', 'proportion')),
    (Online.ColorInterval, ('green', 30), ('color', 'interval')),
])
def test_value_constructors(record, args, fields):
    made = record(*args)
    assert tuple(getattr(made, field) for field in fields) == args
    copied = record(made)
    setattr(copied, fields[1], args[1] * 2)
    assert getattr(made, fields[1]) == args[1]


@pytest.mark.parametrize('name, args', [
    ('Online.RoutingFlowRatio', ('7', 0.25)),
    ('Online.RoutingFlowRatio', (7,)),
    ('Online.VehiComposition', (3, 'x')),
    ('Online.VehiComposition', (Online.RoutingFlowRatio(1, 0.5),)),
    ('Online.ColorInterval', (30, 'green')),
    ('Online.ColorInterval', ('green',)),
])
def test_value_constructors_refuse_wrong_arguments(name, args):
    assert_wrong_arguments(name, record_type(name), *args)


@pytest.mark.parametrize('name', sorted(WITHOUT_DEFAULT))
def test_records_made_only_from_values_need_arguments(name):
    short = name.split('.')[-1]
    record = record_type(name)
    raises_with(TypeError, '{} expected at least 1 argument, got 0'.format(short), record)
    raises_with(TypeError, '{} expected at least 1 argument, got 0'.format(short), record, c=1, p=0.5)
    raises_with(TypeError, '{} expected at most 2 arguments, got 3'.format(short), record, 1, 0.5, 2)
    assert not ValueHost.isMetaType(short) and not ValueHost.isMetaType('Online::' + short)


def test_a_location_is_made_from_its_six_fields_and_keeps_the_lane_object():
    made = Online.Location(None, QPointF(1, 2), 3.0, 4.0, 5, 6.0)
    assert (made.pLaneObject, made.point, made.leastDist, made.distToStart, made.segmIndex, made.angle) == (
        None, QPointF(1, 2), 3.0, 4.0, 5, 6.0)
    on_lane = Online.Location(LaneObject(), QPointF(), 0.0, 0.0, 0, 0.0)
    gc.collect()
    assert on_lane.pLaneObject.id() == 11


@pytest.mark.parametrize('args', [
    (None, QPointF(1, 2)),
    (None, QPointF(1, 2), 3.0, 4.0, '5', 6.0),
    (3, QPointF(1, 2), 3.0, 4.0, 5, 6.0),
    (LaneObject(), (1, 2), 3.0, 4.0, 5, 6.0),
])
def test_a_location_refuses_wrong_arguments(args):
    assert_wrong_arguments('Online.Location', Online.Location, *args)


def test_a_location_takes_at_most_six_arguments():
    raises_with(TypeError, 'Location expected at most 6 arguments, got 7', Online.Location,
                None, QPointF(), 0.0, 0.0, 0, 0.0, 0.0)


# Record, method, the list field it fills, a list element, an element of
# another record type.
METHODS = [
    ('Online.DecipointFlowRatioByInterval', 'setRoutingFlowRatios', 'mlRoutingFlowRatio',
     lambda: Online.RoutingFlowRatio(4, 0.5), lambda: trovaauto._RoutingFLowRatio()),
    ('Online.DispatchInterval', 'setVehicleConsDetails', 'mlVehicleConsDetail',
     lambda: Online.VehiComposition(2, 0.4), lambda: Online.RoutingFlowRatio(2, 0.4)),
    ('Online.DynaReduceSpeedIntervalParam', 'setReduceSpeedVehicleTypeParams', 'mlReduceSpeedVehicleTypeParam',
     Online.DynaReduceSpeedVehiTypeParam, Online.DynaReduceSpeedIntervalParam),
    ('Online.DynaReduceSpeedAreaParam', 'setReduceSpeedIntervalParams', 'mlReduceSpeedIntervalParam',
     Online.DynaReduceSpeedIntervalParam, Online.DynaReduceSpeedVehiTypeParam),
]


@pytest.mark.parametrize('name, method, field, element, other', METHODS)
def test_a_list_method_hands_the_list_to_the_record(name, method, field, element, other):
    record = make(name)
    first, second = element(), element()
    getattr(record, method)([first, second])
    assert [snapshot(item) for item in getattr(record, field)] == [snapshot(first), snapshot(second)]
    getattr(record, method)((first,))
    assert len(getattr(record, field)) == 1


@pytest.mark.parametrize('name, method, field, element, other', METHODS)
def test_a_list_method_refuses_what_is_no_list_of_its_records(name, method, field, element, other):
    record = make(name)
    getattr(record, method)([element()])
    before = snapshot(record)
    for refused in ([element(), other()], {element()}, (item for item in [element()]), element(), None):
        assert_wrong_arguments('{}.{}'.format(name, method), getattr(record, method), refused)
    for count in ((), ([], [])):
        with pytest.raises(TypeError):
            getattr(record, method)(*count)
    assert snapshot(record) == before


def flow_ratio(end, routing, ratio=1.0):
    made = trovaauto._RoutingFLowRatio()
    made.endDateTime, made.routingID, made.ratio = end, routing, ratio
    return made


@pytest.mark.parametrize('left, right, less', [
    (flow_ratio(3, 9), flow_ratio(5, 1), True),
    (flow_ratio(5, 1), flow_ratio(3, 9), False),
    (flow_ratio(4, 1), flow_ratio(4, 2), True),
    (flow_ratio(4, 2), flow_ratio(4, 1), False),
    (flow_ratio(4, 2, 0.1), flow_ratio(4, 2, 0.9), False),
    (flow_ratio(-2**40, 0), flow_ratio(2**40, 0), True),
])
def test_routing_flow_ratios_order_by_end_then_routing(left, right, less):
    assert (left < right) is less


def test_sorting_routing_flow_ratios():
    ratios = [flow_ratio(5, 2), flow_ratio(3, 7), flow_ratio(5, 1)]
    assert [(r.endDateTime, r.routingID) for r in sorted(ratios)] == [(3, 7), (5, 1), (5, 2)]


def test_routing_flow_ratios_have_only_the_ordering():
    ratio = flow_ratio(1, 1)
    raises_with(NotImplementedError, 'operator not implemented.', lambda: ratio < 1)
    raises_with(NotImplementedError, 'operator not implemented.', lambda: ratio < Online.RoutingFlowRatio(1, 1.0))
    assert ratio == ratio and ratio != flow_ratio(1, 1)


def native_names(name):
    parts = name.split('.')
    return ['::'.join(parts[index:]) for index in range(len(parts))]


@pytest.mark.parametrize('name', NAMES)
def test_each_record_is_registered_under_every_name(name):
    for native in native_names(name):
        for suffix in ('', '*', '&'):
            assert ValueHost.hasConverter(native + suffix), native + suffix
        if name not in WITHOUT_DEFAULT:
            assert ValueHost.isMetaType(native), native


def test_the_host_sees_writes_through_a_record_it_handed_out():
    config = ValueHost.hostSimuConfig()
    assert ValueHost.hostSimuConfig() is config
    config.threadCount = 6
    assert ValueHost.hostThreadCount() == 6
    copied = config.__copy__()
    copied.threadCount = 2
    assert ValueHost.hostThreadCount() == 6

