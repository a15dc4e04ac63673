import re

import pytest
import shiboken2

import trovaauto
import trovaprobe


@pytest.fixture
def host():
    """The probe's host side; publishes no root or plug-in after the test."""
    yield trovaprobe.ProbeHost
    trovaprobe.ProbeHost.publishHost(False, False)


@pytest.fixture
def delete_native():
    """Deletes the native object of a Python object, as the host may."""
    return shiboken2.delete


def raises_with(exception, text, call, *args, **kwargs):
    """Asserts that call raises exactly exception with the message text."""
    with pytest.raises(exception) as info:
        call(*args, **kwargs)
    assert type(info.value) is exception
    assert str(info.value) == text


def wrong_type(field, type_name):
    """The message of an attribute setter that refuses a value."""
    return "wrong type attributed to '{}', '{}' or convertible type expected".format(field, type_name)


def assert_wrong_arguments(name, call, *args):
    """Asserts that call refuses its arguments as the callee trovaauto.<name>."""
    with pytest.raises(TypeError) as info:
        call(*args)
    assert str(info.value).startswith("'trovaauto.{}' called with wrong argument types:".format(name))


def registered_signatures(name):
    """The signature texts of trovaauto.<name> in the module itself."""
    with open(trovaauto.__file__, 'rb') as module:
        data = module.read()
    pattern = re.escape('trovaauto.{}'.format(name).encode()) + rb'[.(][^\x00]*\)[^\x00]*'
    return sorted(set(text.decode() for text in re.findall(pattern, data)))


def own_methods(cls):
    """The names of the methods the class itself defines, in order."""
    return sorted(key for key, value in vars(cls).items() if not key.startswith('__') and callable(value))
