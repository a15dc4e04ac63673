"""What the autonomous-driving records add to the family: the namespace and
its enum, member-wise constructors chosen by argument count, toString, and
the messages' vectors."""

import pytest

import trovaauto
from conftest import assert_wrong_arguments, raises_with
from value_records import fill, make, snapshot

Autonomous = trovaauto.TrovaAutonomous
AutoVehiType = Autonomous.AutoVehiType


def test_the_namespace_holds_the_enum_whose_items_are_its_own():
    with pytest.raises(TypeError):
        Autonomous()
    assert [(name, int(getattr(AutoVehiType, name))) for name in ('Null', 'AV', 'EV', 'SV', 'HV', 'RV', 'NV', 'MV')] \
        == [(name, value) for value, name in enumerate(('Null', 'AV', 'EV', 'SV', 'HV', 'RV', 'NV', 'MV'))]
    assert not hasattr(Autonomous, 'AV')
    assert repr(AutoVehiType.MV) == 'trovaauto.TrovaAutonomous.AutoVehiType.MV'


def dyna_arguments():
    return (1.5, 2.5, 3.5, 90.0, 2**40, 1, 2, 30.0, 12.5, -0.5, 7, 8, Autonomous.Vector3D(), 3)


DYNA_FIELDS = ('x', 'y', 'z', 'angle', 'sectionId', 'laneNum', 'toLaneNum', 'dist', 'speed', 'acce', 'routingId',
               'singleRoutingId', 'euler', 'traceType')


def test_a_dynamic_state_is_made_from_its_fourteen_fields():
    arguments = dyna_arguments()
    arguments[12].y = 4.0
    made = Autonomous.VehiDynaStatus(*arguments)
    values = [getattr(made, field) for field in DYNA_FIELDS]
    assert values[:12] + values[13:] == list(arguments[:12] + arguments[13:])
    assert snapshot(values[12]) == snapshot(arguments[12])
    arguments[12].y = 5.0
    assert made.euler.y == 4.0


def test_a_stable_state_is_made_from_its_six_fields():
    made = Autonomous.VehiStableStatus(AutoVehiType.EV, 12, 3, 4.5, 1.8, 1.6)
    assert [getattr(made, field) for field in ('autoType', 'id', 'typeCode', 'length', 'width', 'height')] == [
        AutoVehiType.EV, 12, 3, 4.5, 1.8, 1.6]


def test_a_status_holds_copies_of_its_parts():
    stable, dynamic = Autonomous.VehiStableStatus(), Autonomous.VehiDynaStatus()
    stable.id, dynamic.speed = 5, 9.0
    status = Autonomous.VehiStatus(stable, dynamic)
    stable.id, dynamic.speed = 6, 10.0
    assert (status.vehiStableStatus.id, status.vehiDynaStatus.speed) == (5, 9.0)


# Record, argument counts refused by the wrong-arguments error, the largest
# count, a call of the largest count with one argument wrong.
MEMBER_WISE = [
    ('VehiDynaStatus', range(2, 14), 14, lambda: dyna_arguments()[:12] + ('euler', 3)),
    ('VehiStableStatus', range(2, 6), 6, lambda: (2, 12, 3, 4.5, 1.8, 1.6)),
    ('VehiStatus', (), 2, lambda: (Autonomous.VehiDynaStatus(), Autonomous.VehiStableStatus())),
    ('AutoCreateVehiRespMsg', (2,), 3, lambda: ('err', 1, Autonomous.VehiStatus())),
    ('AutoUpdateVehiRespMsg', (2, 3), 4, lambda: (1, 'err', 'batch', 2**40)),
    ('SurroundingVehi', (), 2, lambda: (Autonomous.VehiStatus(), 3.0)),
    ('AutoSyncVehisRespMsg', (2, 3, 4, 5), 6,
     lambda: (1, 'err', 2, 3, Autonomous.VehiDynaStatus(), [Autonomous.VehiDynaStatus()])),
]


@pytest.mark.parametrize('name, refused_counts, most, wrong', MEMBER_WISE)
def test_member_wise_constructors_are_chosen_by_argument_count(name, refused_counts, most, wrong):
    record = getattr(Autonomous, name)
    qualified = 'TrovaAutonomous.' + name
    for count in refused_counts:
        # Refused before any argument is looked at: objects no overload takes.
        assert_wrong_arguments(qualified, record, *[object()] * count)
    raises_with(TypeError, '{} expected at most {} arguments, got {}'.format(name, most, most + 1), record,
                *[object()] * (most + 1))
    assert_wrong_arguments(qualified, record, *wrong())
    assert_wrong_arguments(qualified, record, 1)


def test_member_wise_message_constructors():
    status = fill(make('TrovaAutonomous.VehiStatus'))
    created = Autonomous.AutoCreateVehiRespMsg('失败', AutoVehiType.HV, status)
    assert (created.err, created.type) == ('失败', AutoVehiType.HV)
    assert snapshot(created.vehiStatus) == snapshot(status)
    updated = Autonomous.AutoUpdateVehiRespMsg(4, 'late', 9, 2**40)
    assert (updated.id, updated.err, updated.batchNum, updated.timestamps) == (4, 'late', 9, 2**40)
    nearby = Autonomous.SurroundingVehi(Autonomous.VehiDynaStatus(*dyna_arguments()), 3)
    assert nearby.mDistToMainVehi == 3.0 and type(nearby.mDistToMainVehi) is float
    assert nearby.vehiDynaStatus.sectionId == 2**40
    synced = Autonomous.AutoSyncVehisRespMsg(5, '', 6, 7, Autonomous.VehiDynaStatus(), (nearby, nearby))
    assert [item.mDistToMainVehi for item in synced.surroundingVehis] == [3.0, 3.0]


def test_keyword_arguments_build_the_default_record():
    made = Autonomous.AutoUpdateVehiRespMsg(id=4)
    assert made.id == 0


TO_STRING = {'Vector3D', 'VehiDynaStatus', 'VehiStableStatus', 'VehiStatus', 'AutoCreateVehiReqMsg',
             'AutoCreateVehiRespMsg', 'AutoUpdateVehiReqMsg', 'AutoSyncVehisReqMsg'}
RECORDS = TO_STRING | {'VehiDrivingOneStep', 'AutoUpdateVehiRespMsg', 'SurroundingVehi', 'AutoSyncVehisRespMsg'}


@pytest.mark.parametrize('name', sorted(RECORDS))
def test_to_string_on_exactly_the_records_that_have_it(name, delete_native):
    record = make('TrovaAutonomous.' + name)
    if name not in TO_STRING:
        assert not hasattr(record, 'toString')
        return
    text = record.toString()
    assert type(text) is str and text
    fill(record)
    assert record.toString() != text
    delete_native(record)
    with pytest.raises(RuntimeError):
        record.toString()


def test_changing_a_nested_view_changes_the_message():
    request = Autonomous.AutoCreateVehiReqMsg()
    request.vehiStatus.vehiDynaStatus.speed = 3.5
    assert request.vehiStatus.vehiDynaStatus.speed == 3.5
    copied = request.__copy__()
    copied.vehiStatus.vehiDynaStatus.speed = 4.5
    assert request.vehiStatus.vehiDynaStatus.speed == 3.5
