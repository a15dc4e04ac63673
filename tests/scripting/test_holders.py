"""The out-parameter holders: one mutable value each."""

import pytest
import shiboken2

import trovaauto
from conftest import assert_wrong_arguments, raises_with, wrong_type

HOLDERS = [
    # holder, default, a value, what its setter's message names, something it refuses
    (trovaauto.objint, 0, 7, 'int', '7'),
    (trovaauto.objint64, 0, 2**40, 'qint64', 'x'),
    (trovaauto.objlong, 0, -2**40, 'long', 'x'),
    (trovaauto.objreal, 0.0, 2.5, 'qreal', '2.5'),
    (trovaauto.objstring, '', '文本', 'QString', 3),
    (trovaauto.objbool, False, True, 'bool', None),
    (trovaauto.objUnitOfMeasure, trovaauto.Metric, trovaauto.Pixel, 'UnitOfMeasure', 2),
]


@pytest.mark.parametrize('holder, default, value, type_name, refused', HOLDERS)
def test_default_and_given_value(holder, default, value, type_name, refused):
    assert holder().value == default
    assert type(holder().value) is type(default)
    assert holder(value).value == value


@pytest.mark.parametrize('holder, default, value, type_name, refused', HOLDERS)
def test_value_is_read_and_written(holder, default, value, type_name, refused):
    h = holder()
    h.value = value
    assert h.value == value


@pytest.mark.parametrize('holder, default, value, type_name, refused', HOLDERS)
def test_a_refused_value_keeps_the_old_one(holder, default, value, type_name, refused):
    h = holder(value)
    raises_with(TypeError, wrong_type('value', type_name), setattr, h, 'value', refused)
    assert h.value == value
    assert_wrong_arguments(holder.__name__, holder, refused)


@pytest.mark.parametrize('holder, default, value, type_name, refused', HOLDERS)
def test_value_may_not_be_deleted(holder, default, value, type_name, refused):
    h = holder(value)
    raises_with(TypeError, "'value' may not be deleted", delattr, h, 'value')
    assert h.value == value


@pytest.mark.parametrize('holder, default, value, type_name, refused', HOLDERS)
def test_arguments_are_positional(holder, default, value, type_name, refused):
    with pytest.raises(TypeError):
        holder(value, value)
    assert holder(v=value).value == default


def test_numbers_convert_as_the_member_type():
    assert trovaauto.objreal(3).value == 3.0 and type(trovaauto.objreal(3).value) is float
    assert trovaauto.objint64(2**62).value == 2**62


@pytest.mark.filterwarnings('ignore:libshiboken. Overflow')
@pytest.mark.parametrize('holder, value', [
    (trovaauto.objint, 2**31),
    (trovaauto.objint64, 2**63),
    (trovaauto.objreal, 10**400),
])
def test_a_number_out_of_range_fails_and_changes_nothing(holder, value):
    with pytest.raises(OverflowError):
        holder(value)
    h = holder(1)
    with pytest.raises(OverflowError):
        h.value = value
    assert h.value == 1


def test_a_holder_is_an_object_not_a_value():
    h = trovaauto.objint(1)
    assert shiboken2.ownedByPython(h)
    assert not hasattr(h, '__copy__')


def test_the_host_writes_into_the_holder_it_was_given(host):
    text = trovaauto.objstring('before')
    host.fillText(text, 'after')
    assert text.value == 'after'
    unit = trovaauto.objUnitOfMeasure()
    host.fillUnit(unit, trovaauto.Pixel)
    assert unit.value is trovaauto.Pixel


def test_a_host_holder_is_shared_and_not_owned(host):
    holder = host.hostIntHolder()
    assert holder.value == 41
    assert not shiboken2.ownedByPython(holder)
    assert host.hostIntHolder() is holder
    holder.value = 42
    try:
        del holder
        assert host.hostIntHolder().value == 42
    finally:
        host.hostIntHolder().value = 41


def test_a_deleted_holder_refuses_access(delete_native):
    h = trovaauto.objint(3)
    delete_native(h)
    with pytest.raises(RuntimeError):
        h.value
    with pytest.raises(RuntimeError):
        h.value = 4
