"""The module itself: its functions, enums and constant classes."""

import os
import pathlib
import shutil
import subprocess
import sys
import textwrap

import pytest

import trovaauto
from conftest import assert_wrong_arguments


# A scene pixel is a metre, as the host's view draws the network.
@pytest.mark.parametrize('function, value, expected', [
    (trovaauto.m2p, 1.0, 1.0),
    (trovaauto.m2p, 10, 10.0),
    (trovaauto.m2p, -2.5, -2.5),
    (trovaauto.p2m, 10.0, 10.0),
    (trovaauto.p2m, 0, 0.0),
])
def test_length_conversion(function, value, expected):
    result = function(value)
    assert type(result) is float
    assert result == expected


@pytest.mark.parametrize('function', [trovaauto.m2p, trovaauto.p2m])
@pytest.mark.parametrize('value', ['10', None, [1.0], object()])
def test_length_conversion_refuses_what_is_no_number(function, value):
    assert_wrong_arguments(function.__name__, function, value)


@pytest.mark.parametrize('call', [lambda: trovaauto.m2p(), lambda: trovaauto.p2m(1, 2),
                                  lambda: trovaauto.m2p(value=1.0), lambda: trovaauto.corvexIFace(1)])
def test_module_functions_take_their_own_argument_count(call):
    with pytest.raises(TypeError):
        call()


ACCESSORS = [
    # accessor, what it returns, published on the Corvex platform, the other platform's accessor
    (trovaauto.corvexIFace, trovaauto.TrovaInterface, True, trovaauto.vexoIFace),
    (trovaauto.corvexPlugin, trovaauto.TrovaPlugin, True, trovaauto.vexoPlugin),
    (trovaauto.vexoIFace, trovaauto.TrovaInterface, False, trovaauto.corvexIFace),
    (trovaauto.vexoPlugin, trovaauto.TrovaPlugin, False, trovaauto.corvexPlugin),
]


@pytest.mark.parametrize('accessor, kind, corvex, other', ACCESSORS)
def test_accessors_return_none_without_a_host(host, accessor, kind, corvex, other):
    host.publishHost(False, False)
    assert accessor() is None


@pytest.mark.parametrize('accessor, kind, corvex, other', ACCESSORS)
def test_accessors_return_the_one_object_of_the_host(host, accessor, kind, corvex, other):
    host.publishHost(True, True)
    first = accessor()
    assert type(first) is kind
    assert accessor() is first
    assert type(other()) is kind and other() is not first
    host.publishHost(not corvex, corvex)
    assert accessor() is None
    assert other() is not None


def test_accessor_results_are_not_owned_by_python(host):
    import shiboken2
    host.publishHost(True, True)
    for accessor in (trovaauto.corvexIFace, trovaauto.corvexPlugin):
        assert not shiboken2.ownedByPython(accessor())
        assert shiboken2.isValid(accessor())


ENUMS = [
    # enum, items in value order, whether the items are module attributes too
    (trovaauto.UnitOfMeasure, ['Default', 'Pixel', 'Metric'], True),
    (trovaauto.GraphicsItemPropName, ['None_', 'Id', 'Name'], True),
    (trovaauto.ChangeDirection, ['kNormal', 'kLeft', 'kRight'], False),
    (trovaauto.StairType, ['escalator', 'staircase', 'conveyer'], False),
]


@pytest.mark.parametrize('enum, names, unscoped', ENUMS)
def test_enum_items(enum, names, unscoped):
    for value, name in enumerate(names):
        item = getattr(enum, name)
        assert type(item) is enum
        assert int(item) == value
        assert hasattr(trovaauto, name) == unscoped
        if unscoped:
            assert getattr(trovaauto, name) is item


def test_enum_items_compare_by_value():
    assert trovaauto.Metric == trovaauto.UnitOfMeasure.Metric
    assert trovaauto.UnitOfMeasure(2) == trovaauto.Metric
    assert trovaauto.ChangeDirection.kLeft != trovaauto.ChangeDirection.kRight


@pytest.mark.parametrize('call', [
    lambda: trovaauto.objUnitOfMeasure(2),
    lambda: trovaauto.objUnitOfMeasure(trovaauto.ChangeDirection.kRight),
    lambda: trovaauto.objUnitOfMeasure(trovaauto.GraphicsItemPropName.Name),
])
def test_an_enum_parameter_refuses_ints_and_other_enums(call):
    with pytest.raises(TypeError):
        call()


CONSTANT_CLASSES = [
    (trovaauto.NetItemType, 67, 'GVertexType', 'GObstacleType'),
    (trovaauto.VehicleOtherPropertyType, 10, 'VehicleOriginalColor', 'autoInteractionTtcCollisionMode'),
]


@pytest.mark.parametrize('cls, count, first, last', CONSTANT_CLASSES)
def test_constant_classes_carry_integer_codes(cls, count, first, last):
    names = [name for name, value in vars(cls).items() if type(value) is int]
    assert len(names) == count
    assert names[0] == first and names[-1] == last
    values = [getattr(cls, name) for name in names]
    assert len(set(values)) == count


def test_net_item_codes_lie_above_qt_item_types():
    from PySide2.QtWidgets import QGraphicsItem
    assert trovaauto.NetItemType.GVertexType > QGraphicsItem.UserType


@pytest.mark.parametrize('cls', [trovaauto.NetItemType, trovaauto.VehicleOtherPropertyType])
def test_constant_classes_construct_and_copy(cls):
    original = cls()
    for copy in (cls(original), original.__copy__()):
        assert type(copy) is cls and copy is not original
    assert type(cls(unused=1)) is cls
    with pytest.raises(TypeError):
        cls(1)
    with pytest.raises(TypeError):
        cls(original, original)


def test_assigning_a_constant_changes_only_the_class_attribute():
    code = trovaauto.NetItemType.GLinkType
    try:
        trovaauto.NetItemType.GLinkType = 5
        assert trovaauto.NetItemType.GLinkType == 5
    finally:
        trovaauto.NetItemType.GLinkType = code


@pytest.mark.parametrize('cls', [trovaauto.NetItemType, trovaauto.VehicleOtherPropertyType])
def test_constant_classes_can_be_subclassed(cls):
    class Derived(cls):
        pass
    assert type(Derived().__copy__()) is cls


def run_python(code):
    return subprocess.run([sys.executable, '-c', textwrap.dedent(code)],
                          capture_output=True, text=True, timeout=120)


@pytest.mark.parametrize('module, reported', [
    ('PySide2.QtCore', 'PySide2.QtWidgets'),
    ('PySide2.QtGui', 'PySide2.QtWidgets'),
    ('PySide2.QtWidgets', 'PySide2.QtWidgets'),
    ('PySide2.QtSql', 'PySide2.QtSql'),
])
def test_import_needs_every_pyside_module_it_builds_on(module, reported):
    result = run_python('''
        import sys
        class Refuse:
            def find_spec(self, name, path=None, target=None):
                if name == {!r}:
                    raise ImportError('refused ' + name)
        sys.meta_path.insert(0, Refuse())
        try:
            import trovaauto
        except ImportError as error:
            print('ImportError', error)
    '''.format(module))
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == "ImportError could not import module '{}'".format(reported)


def test_import_makes_the_pyside_modules_available():
    result = run_python('''
        import sys
        import trovaauto
        print(sorted(m for m in sys.modules if m.startswith('PySide2.Qt')))
    ''')
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == str(['PySide2.QtCore', 'PySide2.QtGui', 'PySide2.QtSql', 'PySide2.QtWidgets'])


def test_the_module_exports_only_its_initialiser():
    nm = subprocess.run(['nm', '-D', '--defined-only', trovaauto.__file__], capture_output=True, text=True)
    if nm.returncode != 0:
        pytest.skip('nm is not available')
    symbols = [line.split()[-1] for line in nm.stdout.splitlines() if line.strip()]
    assert symbols == ['PyInit_trovaauto']


def test_a_copied_program_folder_uses_its_own_libraries(tmp_path):
    """The module finds the libraries beside it through $ORIGIN, so a copy of
    the program folder loads the copy's libraries, not the build's."""
    folder = pathlib.Path(trovaauto.__file__).parent
    copy = tmp_path / 'bin'
    copy.mkdir()
    for library in [pathlib.Path(trovaauto.__file__)] + sorted(folder.glob('lib*.so*')):
        try:
            os.link(library, copy / library.name)
        except OSError:
            shutil.copy2(library, copy / library.name)
    environment = {key: value for key, value in os.environ.items() if key != 'LD_LIBRARY_PATH'}
    environment['PYTHONPATH'] = str(copy)
    script = textwrap.dedent('''\
        import trovaauto
        print(trovaauto.__file__)
        with open('/proc/self/maps') as maps:
            print('\\n'.join(sorted({line.split()[-1] for line in maps if 'libTrova' in line})))
    ''')
    loaded = subprocess.run([sys.executable, '-c', script], env=environment, capture_output=True, text=True,
                            check=True).stdout.split()
    assert loaded[0].startswith(str(copy))
    assert len(loaded) > 2 and all(path.startswith(str(copy)) for path in loaded[1:]), loaded
