"""What every value record shares: construction, attributes with their type
words, defaults, copies and their failures; run over every record of the
table in value_records.py."""

import copy

import pytest

import trovaauto
from conftest import assert_wrong_arguments, raises_with, wrong_type
from value_records import (NAMES, WITHOUT_DEFAULT, default, fields, fill, make, message_type, plain, record_type,
                           sample, snapshot)

FAMILY = [name for name in NAMES if name not in WITHOUT_DEFAULT]
# Records with a further constructor of more arguments.
MOST_ARGUMENTS = {
    'Online.ColorInterval': 2, 'Online.Location': 6, 'TrovaAutonomous.VehiDynaStatus': 14,
    'TrovaAutonomous.VehiStableStatus': 6, 'TrovaAutonomous.VehiStatus': 2, 'TrovaAutonomous.AutoCreateVehiRespMsg': 3,
    'TrovaAutonomous.AutoUpdateVehiRespMsg': 4, 'TrovaAutonomous.SurroundingVehi': 2,
    'TrovaAutonomous.AutoSyncVehisRespMsg': 6,
}
NAMESPACES = [trovaauto.Online, trovaauto.Online.Pedestrian, trovaauto.Online.TollStation, trovaauto.Online.ParkingLot,
              trovaauto.Online.Junction, trovaauto.TrovaAutonomous]
ALL_FIELDS = [(name, field, type_word) for name in NAMES for field, type_word, _ in fields(name)]


def value_types(scope):
    for value in vars(scope).values():
        if isinstance(value, type) and hasattr(value, '__copy__'):
            yield value
        if value in NAMESPACES:
            yield from value_types(value)


def test_the_table_holds_every_value_record_of_the_module():
    others = {trovaauto.NetItemType, trovaauto.VehicleOtherPropertyType,
              getattr(trovaauto, 'QSharedPointer<TrovaAutonomous::IExternalVehicle >')}
    assert set(value_types(trovaauto)) - others == {record_type(name) for name in NAMES}
    for name in NAMES:
        assert record_type(name).__module__ == 'trovaauto'
        assert record_type(name).__qualname__ == name


@pytest.mark.parametrize('name', NAMES)
def test_attributes_are_the_fields_in_declaration_order(name):
    descriptors = [key for key, value in vars(record_type(name)).items()
                   if type(value).__name__ == 'getset_descriptor']
    assert descriptors == [field for field, _, _ in fields(name)]


@pytest.mark.parametrize('name', FAMILY)
def test_a_new_record_has_its_defaults(name):
    record = record_type(name)()
    for field, type_word, text in fields(name):
        value = getattr(record, field)
        assert plain(value) == plain(default(type_word, text)), field
        assert type(value) is type(default(type_word, text)), field


@pytest.mark.parametrize('name', NAMES)
@pytest.mark.parametrize('copier', [
    lambda record: type(record)(record),
    lambda record: record.__copy__(),
    copy.copy,
], ids=['constructor', '__copy__', 'copy.copy'])
def test_a_copy_equals_its_source_and_changes_independently(name, copier):
    source = fill(make(name))
    before = snapshot(source)
    duplicate, other = copier(source), copier(source)
    assert type(duplicate) is type(source)
    assert snapshot(duplicate) == before
    fill(duplicate, 1)
    assert snapshot(source) == before
    fill(source, 1)
    assert snapshot(other) == before


@pytest.mark.parametrize('name', NAMES)
def test_the_copy_of_a_subclass_instance_is_of_the_record_type(name):
    subclass = type('Sub', (record_type(name),), {})
    made = subclass(*WITHOUT_DEFAULT.get(name, ()))
    assert type(copy.copy(made)) is record_type(name)
    assert type(record_type(name)(made)) is record_type(name)


@pytest.mark.parametrize('name', NAMES)
def test_equal_records_do_not_compare_equal(name):
    assert make(name) != make(name)


@pytest.mark.parametrize('name', FAMILY)
def test_constructor_argument_errors(name):
    record = record_type(name)
    most = MOST_ARGUMENTS.get(name, 1)
    raises_with(TypeError, '{} expected at most {} argument{}, got {}'.format(
        name.split('.')[-1], most, 's' if most > 1 else '', most + 1), record, *[record()] * (most + 1))
    other = trovaauto._Lane() if name != '_Lane' else trovaauto._Link()
    for wrong in (None, 1, other):
        assert_wrong_arguments(name, record, wrong)


@pytest.mark.parametrize('name', FAMILY)
def test_keyword_arguments_are_not_looked_at(name):
    field, type_word, text = fields(name)[0]
    record = record_type(name)(**{field: sample(type_word)})
    assert plain(getattr(record, field)) == plain(default(type_word, text))


@pytest.mark.parametrize('name, field, type_word', ALL_FIELDS)
def test_a_field_may_not_be_deleted(name, field, type_word):
    record = fill(make(name))
    before = snapshot(record)
    raises_with(TypeError, "'{}' may not be deleted".format(field), delattr, record, field)
    assert snapshot(record) == before


@pytest.mark.parametrize('name, field, type_word', [case for case in ALL_FIELDS if case[2] != 'QVariant'])
def test_a_value_of_the_wrong_type_names_the_field_type_and_changes_nothing(name, field, type_word):
    record = fill(make(name))
    before = snapshot(record)
    raises_with(TypeError, wrong_type(field, message_type(type_word)), setattr, record, field, object())
    assert snapshot(record) == before


@pytest.mark.parametrize('name, field, type_word', [case for case in ALL_FIELDS if case[2] in ('int', 'long')])
def test_an_integer_field_refuses_text(name, field, type_word):
    record = make(name)
    raises_with(TypeError, wrong_type(field, type_word), setattr, record, field, '7')


@pytest.mark.parametrize('name, field, type_word', [case for case in ALL_FIELDS if case[2] in ('double', 'qreal')])
def test_a_real_field_takes_integers_and_fractions(name, field, type_word):
    record = make(name)
    setattr(record, field, 3)
    assert getattr(record, field) == 3.0 and type(getattr(record, field)) is float
    setattr(record, field, 0.125)
    assert getattr(record, field) == 0.125


def test_an_integer_field_stores_a_boolean_as_an_integer():
    zone = trovaauto.Online.DynaAccidentZoneParam()
    zone.needRescue = True
    assert zone.needRescue == 1 and type(zone.needRescue) is int


def test_assigning_one_field_leaves_the_others():
    config = trovaauto.Online.SimuConfig()
    config.threadCount = 0
    assert (config.simuTimeInterval, config.acceMultiples, config.simuAccuracy, config.threadCount) == (-1, -1, -1, 0)


@pytest.mark.parametrize('name', NAMES)
def test_a_record_whose_native_record_is_gone_refuses_every_use(name, delete_native):
    record = fill(make(name))
    delete_native(record)
    field, type_word, _ = fields(name)[0]
    for use in (lambda: getattr(record, field), lambda: setattr(record, field, sample(type_word)),
                record.__copy__, lambda: record_type(name)(record)):
        with pytest.raises(RuntimeError):
            use()
