import re
import warnings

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


# The outcome of a bad call whose argument types are refused.
WRONG_ARGUMENTS = 'wrong'


def assert_refused(error, name, method, outcome):
    """Asserts that error is the TypeError with which trovaauto.<name>.<method>
    refuses a call: the wrong-argument error, a text that names the method
    itself ("{}() takes no arguments …", "… expected 2 arguments, got 1") or
    the method's full name with the outcome ("…(): too many arguments")."""
    full_name = 'trovaauto.{}.{}'.format(name, method)
    assert type(error) is TypeError
    text = str(error)
    if outcome == WRONG_ARGUMENTS:
        assert text.startswith("'{}' called with wrong argument ".format(full_name))
    elif outcome.startswith('{}'):
        assert text == outcome.format('{}.{}'.format(name, method))
    elif ' expected ' in outcome:
        assert text == outcome
    else:
        assert text == '{}(): {}'.format(full_name, outcome)


def assert_net_call(net, method, args, kwargs, outcome):
    """Calls NetInterface.<method> on net. With outcome None the call is
    taken; otherwise it is refused with a TypeError: any one that names the
    method (outcome TypeError), exactly the text after '=', or as
    assert_refused says."""
    call = getattr(net, method)
    if outcome is None:
        call(*args, **kwargs)
        return
    with pytest.raises(TypeError) as refused:
        call(*args, **kwargs)
    if outcome is TypeError:
        assert method in str(refused.value)
    elif outcome.startswith('='):
        assert str(refused.value) == outcome[1:]
    else:
        assert_refused(refused.value, 'NetInterface', method, outcome)


def made_object(name, abstract):
    """An object of trovaauto.<name> that Python made; of an abstract type,
    an object of a subclass that defines nothing."""
    cls = getattr(trovaauto, name)
    return type('Py' + name, (cls,), {})() if name in abstract else cls()


def assert_call_refused(name, target, method, args, kwargs, outcome):
    """Asserts that trovaauto.<name>.<method> called on target with args and
    kwargs is refused as assert_refused says."""
    with pytest.raises(TypeError) as info:
        getattr(getattr(trovaauto, name), method)(target, *args, **kwargs)
    assert_refused(info.value, name, method, outcome)


def invalid_return_warning(name, method, expected, value):
    """The RuntimeWarning's text for an override of <name>.<method> that
    returned value where expected was expected."""
    kind = type(value)
    got = kind.__qualname__ if kind.__module__ == 'builtins' else '{}.{}'.format(kind.__module__, kind.__qualname__)
    return 'Invalid return value in function {}.{}, expected {}, got {}.'.format(name, method, expected, got)


def parameters(text):
    """The parameters of a signature text as the signature tables spell it:
    (name, annotation, default or None) of each one after self."""
    inside = text.split('(', 1)[1].rsplit(')', 1)[0].split(',')[1:]
    found = []
    for parameter in inside:
        name, rest = parameter.split(':', 1)
        annotation, _, default = rest.partition('=')
        found.append((name, annotation, default or None))
    return found


def subclass(type_name, **methods):
    """An object of a Python subclass of trovaauto.<type_name> that defines
    those methods."""
    return type('Py' + type_name, (getattr(trovaauto, type_name),), methods)()


def answer_and_warnings(call, *args):
    """What call(*args) returns, and the texts of the warnings it issues."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter('always')
        answer = call(*args)
    return answer, [str(warning.message) for warning in caught]


def assert_family_type(name, signatures, methods):
    """Asserts that trovaauto.<name> registers exactly those signature texts,
    defines exactly those methods itself and derives from the family's
    object base."""
    assert registered_signatures(name) == signatures
    cls = getattr(trovaauto, name)
    assert own_methods(cls) == methods
    assert cls.__bases__[0].__name__ == 'Object'
