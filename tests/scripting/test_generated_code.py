"""What the post-generation step mends in the generated bindings, shown on the
probe's classes (generated and mended as trovaauto is) and on trovaauto."""

import pathlib
import re
import subprocess
import sys
import threading

import pytest

from PySide2.QtCore import QObject

import trovaauto
import trovaprobe
from conftest import raises_with

POSTGEN = pathlib.Path(__file__).resolve().parents[2] / 'trovaauto' / 'postgen.py'
Arguments = trovaprobe.ProbeArguments
Host = trovaprobe.ProbeHost


def probe_name(method):
    return 'trovaprobe.ProbeArguments' + ('.' + method if method else '')


# Positional and keyword arguments count together; a keyword that names no
# defaulted parameter only counts; a parameter without default is positional.
ARGUMENT_ERRORS = [
    ('measure', (trovaauto.Metric,), {'unit': trovaauto.Metric}, 'too many arguments'),
    ('measure', (), {'foo': 1, 'bar': 2}, 'too many arguments'),
    ('setSpeed', (), {'speed': 1.0}, 'not enough arguments'),
    ('setSpeed', (1.0, trovaauto.Pixel, 3), {}, 'too many arguments'),
    ('setSpeed', (1.0, trovaauto.Pixel), {'unit': trovaauto.Pixel}, 'too many arguments'),
    ('place', ('x',), {'where': 'y'}, "got multiple values for keyword argument 'where'."),
    ('place', ('x', 2), {'count': 3}, 'too many arguments'),
    (None, ('n',), {'name': 'm'}, "got multiple values for keyword argument 'name'."),
    (None, ('n', 1), {'x': 0}, 'too many arguments'),
]


@pytest.mark.parametrize('method, args, kwargs, message', ARGUMENT_ERRORS)
def test_argument_count_and_keyword_errors(method, args, kwargs, message):
    call = getattr(Arguments(), method) if method else Arguments
    raises_with(TypeError, '{}(): {}'.format(probe_name(method), message), call, *args, **kwargs)


ACCEPTED = [
    ('measure', (), {'unit': trovaauto.Metric}, trovaauto.Metric),
    ('measure', (), {'foo': 1}, trovaauto.Default),
    ('setSpeed', (1.5,), {'unit': trovaauto.Pixel}, '1.5 in unit 1'),
    ('setSpeed', (1.5,), {'speed': 2.0}, '1.5 in unit 0'),
    ('place', (), {'count': 3, 'where': 'y'}, 'y x3'),
    ('place', ('x',), {'count': 3}, 'x x3'),
]


@pytest.mark.parametrize('method, args, kwargs, result', ACCEPTED)
def test_keyword_arguments_that_are_taken(method, args, kwargs, result):
    assert getattr(Arguments(), method)(*args, **kwargs) == result


def test_constructor_keywords():
    made = Arguments(count=2, colour='red')
    assert (made.name(), made.count()) == ('', 2)


@pytest.mark.parametrize('call', [
    lambda: Arguments().measure(2),
    lambda: Arguments().measure(unit=2),
    lambda: Arguments().measure(unit=None),
    lambda: Arguments(name=3),
    lambda: Arguments(3),
])
def test_wrong_arguments_are_type_errors_named_by_the_callee(call):
    with pytest.raises(TypeError) as info:
        call()
    assert type(info.value) is TypeError
    assert '__init__' not in str(info.value)
    assert 'trovaprobe.ProbeArguments' in str(info.value)


# The same rules on trovaauto's own plug-in constructor.
@pytest.mark.parametrize('args, kwargs, message', [
    (('a',), {'name': 'b'}, "got multiple values for keyword argument 'name'."),
    (('a', 'b', 'c', 'd', 'e', 'f'), {}, 'too many arguments'),
    (('a', 'b', 'c', 'd', 'e'), {'other': 1}, 'too many arguments'),
])
def test_trovaauto_constructor_arguments(args, kwargs, message):
    raises_with(TypeError, 'trovaauto.TrovaPlugin(): ' + message, trovaauto.TrovaPlugin, *args, **kwargs)


def test_trovaauto_constructor_ignores_unknown_keywords():
    assert type(trovaauto.TrovaPlugin(other=1)) is trovaauto.TrovaPlugin


class Unnamed(trovaprobe.ProbeSensor):
    """Implements id() but not the pure virtual name()."""

    def id(self):
        return 7


class Named(Unnamed):
    def name(self):
        return 'python-name'

    def label(self):
        return 'python-label'


class Raising(Unnamed):
    def name(self):
        raise ValueError('boom from Python')


PURE_VIRTUAL = "pure virtual method 'ProbeSensor.name()' not implemented."
# How the error shows on standard error when it cannot be raised.
PURE_VIRTUAL_REPORT = 'NotImplementedError: ' + PURE_VIRTUAL


def test_a_missing_pure_virtual_raises_on_the_calling_thread():
    sensor = Unnamed()
    for _ in range(2):  # the first call and the cached path
        raises_with(NotImplementedError, PURE_VIRTUAL, Host.callName, sensor)


@pytest.mark.parametrize('first_on_calling_thread', [False, True])
def test_a_missing_pure_virtual_from_a_host_thread_is_reported(capfd, first_on_calling_thread):
    sensor = Unnamed()
    if first_on_calling_thread:
        with pytest.raises(NotImplementedError):
            Host.callName(sensor)
    assert Host.callNameFromThread(sensor) == ''
    assert Host.callNameFromThread(sensor) == ''
    assert capfd.readouterr().err.count(PURE_VIRTUAL_REPORT) == 2


def test_many_host_threads_at_once(capfd):
    assert Host.callNameFromThreads(Unnamed(), 8, 50) == 400
    assert capfd.readouterr().err.count('not implemented.') == 400
    assert Host.callNameFromThreads(Named(), 8, 500) == 4000


def test_host_threads_while_python_threads_run(capfd):
    stop = threading.Event()

    def spin():
        while not stop.is_set():
            sum(range(100))

    spinners = [threading.Thread(target=spin) for _ in range(2)]
    for spinner in spinners:
        spinner.start()
    try:
        assert Host.callNameFromThreads(Unnamed(), 4, 25) == 100
    finally:
        stop.set()
        for spinner in spinners:
            spinner.join()
    assert capfd.readouterr().err.count('not implemented.') == 100


def test_overrides_from_a_host_thread():
    sensor = Named()
    assert Host.callNameFromThread(sensor) == 'python-name'
    assert Host.callIdFromThread(sensor) == 7
    assert Host.callLabelFromThread(sensor) == 'python-label'
    assert Host.callLabelFromThread(Unnamed()) == 'host-label'


def test_a_raising_override_on_a_host_thread_gives_the_default(capfd):
    assert Host.callNameFromThread(Raising()) == ''
    assert 'ValueError: boom from Python' in capfd.readouterr().err


def test_a_host_thread_started_from_a_python_thread(capfd):
    answers = []
    worker = threading.Thread(target=lambda: answers.append(Host.callNameFromThread(Unnamed())))
    worker.start()
    worker.join()
    assert answers == ['']
    assert PURE_VIRTUAL_REPORT in capfd.readouterr().err


def test_assigning_a_container_attribute_replaces_it():
    record = trovaprobe.ProbeRecord()
    record.ids = [1, 2]
    record.ids = [3]
    assert record.ids == [3]
    record.ids = []
    assert record.ids == []
    record.weights = {'a': 1.0, 'b': 2.0}
    record.weights = {'b': 3.0}
    assert record.weights == {'b': 3.0}


@pytest.mark.filterwarnings('ignore:libshiboken. Overflow')
@pytest.mark.parametrize('field, good, bad, error', [
    ('ids', [1, 2], [1, 2**40], OverflowError),
    ('ids', [1, 2], [1, 'x'], TypeError),
    ('count', 4, 2**40, OverflowError),
])
def test_a_failed_assignment_changes_nothing(field, good, bad, error):
    record = trovaprobe.ProbeRecord()
    setattr(record, field, good)
    with pytest.raises(error):
        setattr(record, field, bad)
    assert getattr(record, field) == good


def test_assigning_to_a_deleted_object_fails(delete_native):
    record = trovaprobe.ProbeRecord()
    delete_native(record)
    with pytest.raises(RuntimeError):
        record.count = 1


def test_namespaces_are_not_instantiated():
    with pytest.raises(TypeError):
        trovaprobe.ProbeSpace()
    point = trovaprobe.ProbeSpace.Point()
    assert (point.x, point.y) == (0.0, 0.0)


UNRECOGNISED = {
    'pure virtual error': '''
QString X::name() const
{
    Shiboken::GilState gil;
    PyErr_SetString(PyExc_NotImplementedError, "pure virtual method 'X.name()' not implemented.");
}
''',
    'keyword dictionary release': '''
static PyObject *Sbk_XFunc_f(PyObject *self, PyObject *args, PyObject *kwds)
{
        Py_DECREF(kwds_dup);
}
''',
    'attribute setter': '''
static int Sbk_X_set_f(PyObject *self, PyObject *pyIn, void *)
{
    ::QList<int > &cppOut_ptr = cppSelf->f;
}
''',
    'shared-pointer type': '''
static const char * kSmartPointerGetter = "get";
static int Sbk_QSharedPointer_setattro(PyObject *self, PyObject *name, PyObject *value)
{
    return PyObject_GenericSetAttr(self, name, value);
}
''',
    'override argument invalidation': '''
bool XWrapper::event(QEvent * event)
{
    bool invalidateArg1 = PyTuple_GET_ITEM(pyArgs, 0)->ob_refcnt == 1;
    return true;
}
''',
    'function taking arguments': '''
static int Sbk_X_setitem(PyObject *self, Py_ssize_t index, PyObject *pyArg)
{
}
''',
    'override result check': '''
QVariant XWrapper::reading() const
{
    if (pyResult.isNull()) {
        return ::QVariant();
    }
}
''',
    'namespace creation slot': '''
    {Py_tp_new, reinterpret_cast<void *>(&SbkDummyNew /* PYSIDE-595: Prevent replacement of "0" with base->tp_new. */)},
''',
    'module initialiser': '''
    Py_FatalError("can't initialize module mod");
''',
    'interpreter lock of an override': '''
QString XWrapper::name() const
{
    Shiboken::GilState gil(true);
}
''',
    'parent of a result': '''
static PyObject *Sbk_XFunc_link(PyObject *self)
{
    Shiboken::Object::setParent(pyResult, self);
}
''',
    'text conversion': '''
static PyObject *Sbk_XFunc_name(PyObject *self)
{
    pyResult = Shiboken::Conversions::copyToPython(SbkPySide2_QtCoreTypeConverters[SBK_QSTRING_IDX], &names[0]);
}
''',
}


@pytest.mark.parametrize('what', sorted(UNRECOGNISED))
def test_the_step_stops_at_code_it_does_not_recognise(tmp_path, what):
    folder = tmp_path / 'mod'
    folder.mkdir()
    (folder / 'x_wrapper.cpp').write_text('#include "mod_python.h"\n' + UNRECOGNISED[what])
    result = subprocess.run([sys.executable, str(POSTGEN), str(folder), '--buckets', '2'],
                            capture_output=True, text=True)
    assert result.returncode != 0
    assert 'the generator no longer writes what this step expects' in result.stderr


def postgen_mends():
    source = POSTGEN.read_text()
    return re.findall(r'^def mend_(\w+)\(', source, re.M)


# (source of the one generated file, mends named unused, what stderr says or
# None for success): a mend that changes nothing stops the build unless the
# module names it, and one named so must change nothing.
IDLE_MENDS = [
    ('', [], 'changed nothing'),
    ('', 'all', None),
    ('Shiboken::Conversions::checkSequenceTypes(x);\n', 'all', 'named as unused but changed something: sequence_checks'),
    ('', ['no_such_mend'], 'no such mend: no_such_mend'),
]


@pytest.mark.parametrize('source, unused, message', IDLE_MENDS)
def test_the_step_stops_at_mends_that_change_nothing(tmp_path, source, unused, message):
    folder = tmp_path / 'mod'
    folder.mkdir()
    (folder / 'x_wrapper.cpp').write_text('#include "mod_python.h"\n' + source)
    names = postgen_mends() if unused == 'all' else unused
    command = [sys.executable, str(POSTGEN), str(folder), '--buckets', '2']
    for name in names:
        command += ['--unused', name]
    result = subprocess.run(command, capture_output=True, text=True)
    if message is None:
        assert result.returncode == 0, result.stderr
        assert (folder / 'mod_bucket_1.cpp').exists()
    else:
        assert result.returncode != 0
        assert message in result.stderr
        assert not (folder / 'mod_bucket_1.cpp').exists()


TEXTS = ['', 'plain', 'Latin-1: caf\xe9', '中文路网', 'emoji \U0001f697 and more', 'x' * 10000]
# Texts that PySide2's conversion would change: cut at the NUL, the lone
# surrogate turned into "?".
CHANGED_TEXTS = [('lone \ud800 surrogate', 'a lone surrogate'), ('\0inside\0', 'a NUL character'),
                 ('emoji \U0001f697 and \0', 'a NUL character'), ('a\udc80', 'a lone surrogate')]


@pytest.mark.parametrize('text', TEXTS)
def test_texts_cross_as_pyside2_converts_them(text):
    record = trovaprobe.ProbeArguments(text)
    made = QObject()
    made.setObjectName(text)
    assert record.name() == made.objectName() == text
    link = trovaauto._Link()
    link.linkName = text
    assert link.linkName == made.objectName()


@pytest.mark.parametrize('text, fault', CHANGED_TEXTS)
def test_texts_a_qstring_would_change_are_refused(text, fault):
    message = 'a text with {} cannot be kept'.format(fault)
    with pytest.raises(ValueError, match=message):
        trovaprobe.ProbeArguments(text)
    link = trovaauto._Link()
    link.linkName = 'before'
    with pytest.raises(ValueError, match=message):
        link.linkName = text
    assert link.linkName == 'before'
