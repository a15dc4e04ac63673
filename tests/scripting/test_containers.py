"""The container converters of trovaauto, both ways, through the module's own
converter table (ProbeConverters.roundTrip converts a Python object to the
native container and back)."""

import pytest
from PySide2.QtCore import QByteArray, QObject, QPointF
from PySide2.QtGui import QColor, QPolygonF, QVector3D
from PySide2.QtWidgets import QGraphicsPathItem

import trovaauto
import trovaprobe
from value_records import Connector, Lane, LaneConnector, LaneObject, Link, Region, Routing, fill, make, snapshot

roundTrip = trovaprobe.ProbeConverters.roundTrip


def test_the_table_holds_every_converter():
    assert trovaprobe.ProbeConverters.converterCount() == 149
    assert trovaprobe.ProbeConverters.allConvertersSet()


class Sub(dict):
    pass


def points(*pairs):
    return [QPointF(x, y) for x, y in pairs]


CONVERTED = [
    # registered name, Python value given, Python value expected back
    ('QList<QVariant>', [1, 'a', None, [2.5]], [1, 'a', None, [2.5]]),
    ('QMap<QString,QString>', {'b': 'x', 'a': 'y'}, {'a': 'y', 'b': 'x'}),
    ('QList<QString>&', ('a', 'é'), ['a', 'é']),
    ('QList<int>', [3, -1, 3], [3, -1, 3]),
    ('QList<long>', [2**40, -2**40], [2**40, -2**40]),
    ('QList<QPointF>', points((1, 2), (3, 4)), points((1, 2), (3, 4))),
    ('QList<QJsonObject>', [{'a': 1}, {}], [{'a': 1}, {}]),
    ('QList<QByteArray>', [QByteArray(b'ab')], [QByteArray(b'ab')]),
    ('QList<QVector3D>', [QVector3D(1, 2, 3)], [QVector3D(1, 2, 3)]),
    ('QVector<QList<QPointF>>', [points((1, 1)), []], [points((1, 1)), []]),
    ('QList<QPolygonF>', [QPolygonF(points((0, 0), (1, 0)))], [QPolygonF(points((0, 0), (1, 0)))]),
    ('QMap<qreal,QColor>', {0.5: QColor('red'), 0.25: QColor('blue')}, {0.25: QColor('blue'), 0.5: QColor('red')}),
    ('QMap<QString,QVariant>', {'n': 1, 's': 'x'}, {'n': 1, 's': 'x'}),
    ('QPair<long,long>', [4, 9], (4, 9)),
    ('QPair<long,long>', (4, 9), (4, 9)),
    ('QMap<QString,QList<QVector3D>>', {'p': [QVector3D(0, 0, 1)]}, {'p': [QVector3D(0, 0, 1)]}),
    ('QList<QMap<QString,QList<QVector3D>>>', [{'p': []}, {}], [{'p': []}, {}]),
    ('QList<qreal>', [1, 2.5], [1.0, 2.5]),
    ('QMap<int,qreal>', {3: 1, 1: 2.5}, {1: 2.5, 3: 1.0}),
    ('QVector<QPointF>', points((5, 6)), points((5, 6))),
    ('QHash<long,QVector<QPointF>>', {7: points((1, 2))}, {7: points((1, 2))}),
    ('QHash<QString,QHash<long,QVector<QPointF>>>', {'k': {7: []}}, {'k': {7: []}}),
    ('QMap<int,int>', Sub({2: 20, 1: 10}), {1: 10, 2: 20}),
    ('QList<QString>&', 'abc', ['a', 'b', 'c']),
]


@pytest.mark.parametrize('name, given, expected', CONVERTED)
def test_round_trip(name, given, expected):
    result = roundTrip(name, given)
    assert result == expected
    assert type(result) is type(expected)
    if isinstance(expected, dict):
        assert list(result) == list(expected)


def test_a_set_comes_back_as_a_list_without_repeats():
    result = roundTrip('QSet<long>', [3, 1, 3])
    assert type(result) is list
    assert sorted(result) == [1, 3]


EMPTY = {
    'list': ['QList<int>', 'QList<QString>&', 'QVector<QPointF>', 'QSet<long>', 'QList<QObject*>', 'QList<void*>'],
    'dict': ['QMap<int,int>', 'QHash<long,QVector<QPointF>>', 'QMap<QString,QVariant>'],
}


@pytest.mark.parametrize('name', EMPTY['list'])
@pytest.mark.parametrize('empty', [[], ()])
def test_empty_sequences(name, empty):
    assert roundTrip(name, empty) == []


@pytest.mark.parametrize('name', EMPTY['dict'])
def test_empty_dicts(name):
    assert roundTrip(name, {}) == {}


def generator():
    yield 1


REFUSED = [
    ('QList<int>', {1: 2}),
    ('QList<int>', [1, 'a']),
    ('QList<int>', generator()),
    ('QList<int>', 5),
    ('QVector<QPointF>', [QPointF(), None]),
    ('QSet<long>', {1, 3}),
    ('QPair<long,long>', [4]),
    ('QPair<long,long>', (4, 9, 1)),
    ('QPair<long,long>', {4: 9}),
    ('QMap<int,int>', [(1, 2)]),
    ('QMap<int,int>', {1: 'x'}),
    ('QMap<int,int>', {'x': 1}),
    ('QHash<long,QVector<QPointF>>', {1: [QPointF(), 3]}),
    ('QVector<QList<QPointF>>', [points((1, 1)), [1]]),
    ('QList<QObject*>', [None]),
    ('QList<QObject*>', [QObject(), 1]),
    ('QList<void*>', [1]),
]


@pytest.mark.parametrize('name, value', REFUSED)
def test_refused(name, value):
    with pytest.raises(TypeError, match='the converter refuses'):
        roundTrip(name, value)


def test_both_names_of_the_object_list_reach_one_converter():
    first, second = QObject(), trovaauto.TrovaInterface()
    for name in ('QList<QObject*>', 'const QList<QObject*>&'):
        result = roundTrip(name, [first, second, first])
        assert result[0] is first and result[1] is second and result[2] is first


def test_a_host_object_list_gives_one_object_per_native_object_and_none_for_null():
    objects = trovaprobe.ProbeConverters.hostObjectList()
    assert len(objects) == 3
    assert type(objects[0]) is trovaauto.TrovaInterface
    assert objects[1] is objects[0]
    assert objects[2] is None


def test_untyped_pointers_cross_as_opaque_pointers():
    holder = trovaauto.objint(3)
    (pointer,) = roundTrip('QList<void*>', [holder])
    assert type(pointer).__name__ == 'VoidPtr'
    assert int(pointer) != 0
    assert roundTrip('QList<void*>', [pointer]) == [pointer]


def test_value_elements_are_copies():
    point = QPointF(1, 2)
    (copy,) = roundTrip('QList<QPointF>', [point])
    copy.setX(9)
    assert point.x() == 1


# The records whose lists the host API carries.
RECORD_LISTS = [
    'Online.DispatchInterval', 'Online.DecipointFlowRatioByInterval', 'Online.SignalContralParam',
    'Online.FollowingModelParam', 'Online.FollowingParamByVehiType', 'Online.RoutingFlowRatio',
    'Online.VehiComposition', 'Online.DynaReduceSpeedIntervalParam', 'Online.DynaReduceSpeedVehiTypeParam',
    'Online.DispatchTime', '_RoutingFLowRatio', '_LaneLimitChange', 'Online.ColorInterval', 'Online.CrossPoint',
    'Online.PassengerArrivings', 'Online.Location', 'IPedestrianType', '_Lane', 'Online.VehicleCompositionList',
    '_VehicleType', 'Online.SignalPhaseColor', 'Online.VehiclePosition', 'Online.VehiInfoAggregated',
    'Online.VehiInfoCollected', 'Online.VehiQueueAggregated', 'Online.VehiQueueCounted', 'Online.VehicleStatus',
    'Online.VehiTravelAggregated', 'Online.VehiTravelDetected', 'Online.DynaRoutingUnitParam',
    'Online.DynaVehicleWaypointParam', 'Online.DynaVehiclePathParam', 'Online.DynaScriptParam',
    'Online.DynaPedestrianPathParam', 'Online.Pedestrian.PedestrianStatus', 'Online.Pedestrian.GenPedestrianInfo',
    'Online.Pedestrian.PedestrianTrafficDistributionInfo', 'Online.Pedestrian.LayerInfo',
    'Online.Pedestrian.PedestrianComposition', 'Online.TollStation.DynaTollPoint', 'Online.TollStation.DynaMtcTimeDetail',
    'Online.TollStation.DynaEtcSpeedDetail', 'Online.TollStation.DynaTollParkingTime',
    'Online.TollStation.DynaTollParkingTimeDis', 'Online.TollStation.DynaEtcTollInfo',
    'Online.TollStation.DynaVehicleTollDisDetail', 'Online.TollStation.DynaVehicleTollDisInfo',
    'Online.TollStation.DynaRoutingDisTollInfo', 'Online.TollStation.DynaTollDisInfo',
    'Online.ParkingLot.DynaParkingStall', 'Online.ParkingLot.DynaParkingParkTime',
    'Online.ParkingLot.DynaParkRegionVehicleDisDetail', 'Online.ParkingLot.DynaRoutingDisVehicleInfo',
    'Online.Junction.FlowTurning', 'TrovaAutonomous.SurroundingVehi',
]
# Records whose list is a vector.
VECTORS = {'TrovaAutonomous.SurroundingVehi'}


def list_name(record):
    return '{}<{}>'.format('QVector' if record in VECTORS else 'QList', record.replace('.', '::'))


@pytest.mark.parametrize('record', RECORD_LISTS)
def test_record_lists_carry_copies(record):
    given = [fill(make(record)), fill(make(record), 1)]
    result = roundTrip(list_name(record), given)
    assert type(result) is list and len(result) == 2
    for made, original in zip(result, given):
        assert type(made) is type(original) and made is not original
        assert snapshot(made) == snapshot(original)
    assert roundTrip(list_name(record), ()) == []


@pytest.mark.parametrize('record', RECORD_LISTS)
def test_record_lists_take_only_sequences_of_their_records(record):
    other = trovaauto._Link() if record != '_Link' else trovaauto._Lane()
    for refused in ([make(record), other], [None], set(), make(record)):
        with pytest.raises(TypeError, match='the converter refuses'):
            roundTrip(list_name(record), refused)


INTERFACE_LISTS = [
    ('QList<ILaneObject*>', [LaneObject, LaneConnector], [trovaauto._Lane()]),
    ('QList<ILaneConnector*>', [LaneConnector], [LaneObject()]),
    ('QList<IConnector*>', [Connector], [Link()]),
    ('QList<ILane*>', [Lane], [LaneConnector()]),
    ('QList<ILink*>', [Link], [Connector()]),
    ('QList<IPedestrianRegion*>', [Region], [None]),
    ('QList<IBusStation*>', [trovaauto.IBusStation], [trovaauto.IBusLine()]),
    ('QList<IBusStationLine*>', [trovaauto.IBusStationLine], [trovaauto.IBusStation()]),
    ('QList<IRouting*>', [Routing, trovaauto.IRouting], [Link()]),
    ('QList<IVehicle*>', [type('Vehicle', (trovaauto.IVehicle,), {})], [Lane()]),
    ('QList<IVehicleDrivingTask*>', [trovaauto.IVehicleDrivingTask], [trovaauto.IVehicleDrivingManagerTask()]),
    ('QList<IReduceSpeedInterval*>', [type('Interval', (trovaauto.IReduceSpeedInterval,), {})],
     [trovaauto.IGuidArrow()]),
    ('QList<IReduceSpeedVehiType*>', [type('Setting', (trovaauto.IReduceSpeedVehiType,), {})], ['setting']),
    ('QList<ISignalPhase*>', [trovaauto.ISignalPhase], [trovaauto.ISignalLamp()]),
    ('QList<ISignalLamp*>', [trovaauto.ISignalLamp, type('Lamp', (trovaauto.ISignalLamp,), {})], [None]),
    ('QList<ISignalPlan*>', [trovaauto.ISignalPlan], [QObject()]),
    ('QList<IAccidentZoneInterval*>', [type('Interval', (trovaauto.IAccidentZoneInterval,), {})],
     [trovaauto.ISignalPhase()]),
    ('QList<IPedestrianPathPoint*>', [type('Point', (trovaauto.IPedestrianPathPoint,), {})],
     [QGraphicsPathItem()]),
    ('QList<IHelpModifyPedestrianRegionSizeDotItem*>',
     [type('Dot', (trovaauto.IHelpModifyPedestrianRegionSizeDotItem,), {})], [QObject()]),
]


@pytest.mark.parametrize('name, accepted, refused', INTERFACE_LISTS)
def test_interface_object_lists_carry_the_objects_themselves(name, accepted, refused):
    objects = [kind() for kind in accepted]
    result = roundTrip(name, objects + objects[:1])
    assert all(made is original for made, original in zip(result, objects + objects[:1]))
    with pytest.raises(TypeError, match='the converter refuses'):
        roundTrip(name, objects + refused)


@pytest.mark.parametrize('name, accepted, refused', INTERFACE_LISTS)
def test_interface_object_lists_take_only_sequences(name, accepted, refused):
    kind = accepted[0]
    for value in ({kind()}, {1: kind()}, iter([kind()]), kind()):
        with pytest.raises(TypeError, match='the converter refuses'):
            roundTrip(name, value)


def test_lists_of_lists_of_records():
    unit = make('Online.DynaRoutingUnitParam')
    unit.roadId = 3
    result = roundTrip('QList<QList<Online::DynaRoutingUnitParam>>', [[unit], (), [unit, unit]])
    assert [[item.roadId for item in inner] for inner in result] == [[3], [], [3, 3]]
    assert result[0][0] is not unit
    for refused in ([unit], [[unit, 1]], [{unit}]):
        with pytest.raises(TypeError, match='the converter refuses'):
            roundTrip('QList<QList<Online::DynaRoutingUnitParam>>', refused)


def test_hashes_of_driving_steps_carry_copies():
    step = make('TrovaAutonomous.VehiDrivingOneStep')
    step.vehiDynaStatus.speed = 4.5
    result = roundTrip('QHash<long,TrovaAutonomous::VehiDrivingOneStep>', {3: step, 2**40: step})
    assert sorted(result) == [3, 2**40]
    assert result[3].vehiDynaStatus.speed == 4.5 and result[3] is not step
    for refused in ({'3': step}, {3: None}, [step]):
        with pytest.raises(TypeError, match='the converter refuses'):
            roundTrip('QHash<long,TrovaAutonomous::VehiDrivingOneStep>', refused)
