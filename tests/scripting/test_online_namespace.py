"""The namespace type Online and its nine enums."""

import pytest

import trovaauto
import trovaprobe

Online = trovaauto.Online

# Enum, whether its items are also attributes of Online, its items in order.
ENUMS = [
    ('MotorOrNonmotor', True, 'Motor=0 Nonmotor=1'),
    ('GuideArrowType', True, 'Straight=0 Left=1 Right=2 StraightLeft=3 StraightRight=4 StraightLeftRight=5 '
                             'LeftRight=6 Uturn=7 StraightUturn=8 LeftUturn=9'),
    ('ScriptType', False, 'Null=0 StaticConfict=1 DynamicConfict=2 Formation=3 InteractionTtc=4'),
    ('TriggerType', False, 'Time=0 Location=1 Event=2'),
    ('DetailTriggerType', False, 'TimeScriptStart=101 TimeToConflict=102 DistDriven=201 DistToConflict=202 '
                                 'EventStop=301 EventRestart=302 EventLaneChange=303 EventLaneChanged=304'),
    ('AutoParticipantKind', False, 'Ego=0 Motor=1 NonMotor=2'),
    ('MultiDBehaviorType', False, 'None_=0 Detour=1 Trajectory=2 External=101'),
    ('TrajectoryInteractionMode', False, 'SafeYield=0 EgoAssertive=1'),
    ('TrajectoryExecutionMode', False, 'FollowPath=0 TimestampExact=1'),
]


def items(text):
    return [(name, int(value)) for name, value in (item.split('=') for item in text.split())]


@pytest.mark.parametrize('enum, unscoped, text', ENUMS)
def test_enum_items(enum, unscoped, text):
    enum_type = getattr(Online, enum)
    assert enum_type.__qualname__ == 'Online.' + enum
    for name, value in items(text):
        item = getattr(enum_type, name)
        assert type(item) is enum_type
        assert int(item) == value
        assert repr(item) == 'trovaauto.Online.{}.{}'.format(enum, name)
    assert sorted(enum_type.values) == sorted(name for name, _ in items(text))


@pytest.mark.parametrize('enum, unscoped, text', ENUMS)
def test_only_unscoped_items_are_attributes_of_online(enum, unscoped, text):
    enum_type = getattr(Online, enum)
    for name, _ in items(text):
        if unscoped:
            assert getattr(Online, name) is getattr(enum_type, name)
        else:
            assert getattr(getattr(Online, name, None), '__class__', None) is not enum_type


def test_items_of_the_same_name_in_different_enums():
    assert Online.Motor is Online.MotorOrNonmotor.Motor and int(Online.Motor) == 0
    assert Online.AutoParticipantKind.Motor is not Online.Motor
    assert int(Online.AutoParticipantKind.Motor) == 1
    for name in ('Null', 'Time', 'Ego', 'None_'):
        assert not hasattr(Online, name)
    assert Online.Location is not Online.TriggerType.Location
    assert isinstance(Online.Location, type) and hasattr(Online.Location, '__copy__')


@pytest.mark.parametrize('enum, unscoped, text', ENUMS)
def test_each_enum_is_registered_under_both_names_and_as_a_qualified_meta_type(enum, unscoped, text):
    host = trovaprobe.ProbeValueHost
    assert host.hasConverter('Online::' + enum) and host.hasConverter(enum)
    assert host.isMetaType('Online::' + enum)


def test_online_is_no_type_of_objects():
    with pytest.raises(TypeError):
        Online()
    assert Online.__module__ == 'trovaauto'


@pytest.mark.parametrize('inner', ['Pedestrian', 'TollStation', 'ParkingLot', 'Junction'])
def test_inner_namespaces_only_group_their_records(inner):
    namespace = getattr(Online, inner)
    assert namespace.__qualname__ == 'Online.' + inner and namespace.__module__ == 'trovaauto'
    with pytest.raises(TypeError):
        namespace()
    records = [value for value in vars(namespace).values() if isinstance(value, type)]
    assert records and all(record.__qualname__ == 'Online.{}.{}'.format(inner, record.__name__)
                           for record in records)
    assert all(callable(record) and hasattr(record, '__copy__') for record in records)
