"""The host interface types as Python sees them without a host: their
signatures and defaults, the message box of the interface library, the
abstract automation interface, and Python subclasses the host calls (through
the probe)."""

import warnings

import pytest
from PySide2.QtCore import Property, Signal
from PySide2.QtWidgets import QAction, QApplication, QMenu, QMessageBox

import trovaauto
import trovaprobe
from conftest import own_methods, raises_with, registered_signatures
from host_signatures import ACTION_GETTERS, MENUS, METHODS, TOOL_BARS, method_names, signatures
from plugin_host import answer_next_message_box

Host = trovaprobe.ProbeHostInterfaces
TYPES = sorted(METHODS)


@pytest.fixture(scope='module')
def application():
    return QApplication.instance() or QApplication([])


@pytest.mark.parametrize('name', TYPES)
def test_every_type_registers_its_signatures_and_nothing_unbound(name):
    assert registered_signatures(name) == signatures(name)
    signals = ['configChanged'] if name == 'TrovaInterface' else []
    assert own_methods(getattr(trovaauto, name)) == sorted(method_names(name) + signals)
    assert not {'allVehicleAvoidanceInfos', 'setAutoAutomationInterface'} & set(dir(getattr(trovaauto, name)))


@pytest.mark.parametrize('name', ['TrovaInterfaces', 'GuiInterface', 'SimuInterface', 'NetInterface',
                                  'TrovaInterface'])
def test_constructors_read_no_arguments(name):
    assert isinstance(getattr(trovaauto, name)(5), getattr(trovaauto, name))
    if name != 'TrovaInterface':
        assert isinstance(getattr(trovaauto, name)(1, x=2), getattr(trovaauto, name))


@pytest.mark.parametrize('getter', ACTION_GETTERS)
def test_action_getters_of_a_python_made_object_answer_none(getter):
    assert getattr(trovaauto.GuiInterface(), getter)() is None


def test_the_gui_defaults_of_a_python_made_object(application):
    gui = trovaauto.GuiInterface()
    for getter in ['mainWindow', 'mainTabWidget', 'menuBar', 'statusBar', *MENUS, *TOOL_BARS]:
        assert getattr(gui, getter)() is None, getter
    assert [gui.winWidth(), gui.winHeight(), gui.winX(), gui.winY(), gui.screenScaling()] == [0.0] * 4 + [1.0]
    assert gui.addToolBar('x') is None and gui.insertToolBar(None, 'x') is None
    assert gui.addWidgetToToolBar(None) is None
    for call in [lambda: gui.checkToolButtons(True), lambda: gui.checkToolButtons(True, None),
                 lambda: gui.setActionTriggered(None), lambda: gui.removeDockWidgetFromMainWindow(None),
                 gui.drawGrid, gui.loadPlugins, gui.releasePlugins]:
        assert call() is None


@pytest.mark.parametrize('call, outcome', [
    (lambda gui: gui.checkToolButtons(), TypeError),
    (lambda gui: gui.checkToolButtons(True, None, 3), TypeError),
    (lambda gui: gui.checkToolButtons(checked=True), TypeError),
    (lambda gui: gui.checkToolButtons(True, 1), "'trovaauto.GuiInterface.checkToolButtons' called with wrong"),
    (lambda gui: gui.execCustomMessageBox('t', 'x'),
     'trovaauto.GuiInterface.execCustomMessageBox(): not enough arguments'),
    (lambda gui: gui.execCustomMessageBox(title='t', text='x', buttons=QMessageBox.Ok),
     'trovaauto.GuiInterface.execCustomMessageBox(): not enough arguments'),
    (lambda gui: gui.execCustomMessageBox('t', 'x', QMessageBox.Ok, None, parent=None),
     'trovaauto.GuiInterface.execCustomMessageBox(): too many arguments'),
    (lambda gui: gui.insertToolBar('x'), TypeError),
    (lambda gui: gui.actionRun(1), TypeError),
])
def test_gui_argument_rules(call, outcome):
    with pytest.raises(TypeError) as refused:
        call(trovaauto.GuiInterface())
    if isinstance(outcome, str):
        assert str(refused.value).startswith(outcome)


def test_the_library_message_box_is_answered_through_the_dialog(application):
    seen = []
    answer_next_message_box(QMessageBox.No, seen)
    chosen = trovaauto.GuiInterface().execCustomMessageBox('标题', '继续吗？', QMessageBox.Yes | QMessageBox.No)
    assert chosen == int(QMessageBox.No) and seen == [('标题', '继续吗？')]


def test_what_the_host_gets_from_gui_overrides(application):
    class Raising(trovaauto.GuiInterface):
        def screenScaling(self):
            raise ValueError('no screen')

    class Wrong(trovaauto.GuiInterface):
        def screenScaling(self):
            return 'big'

        def fileMenu(self):
            return 3

        def actionRun(self):
            return QMenu()

    class Right(trovaauto.GuiInterface):
        def __init__(self):
            super().__init__()
            self.menu, self.action = QMenu(), QAction(None)

        def fileMenu(self):
            return self.menu

        def actionRun(self):
            return self.action

    assert Host.screenScaling(trovaauto.GuiInterface()) == 1.0
    assert Host.screenScaling(Raising()) == 0.0
    wrong = Wrong()
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter('always')
        assert Host.screenScaling(wrong) == 0.0
        assert Host.fileMenu(wrong) is None and Host.actionRun(wrong) is None
    assert [str(w.message) for w in caught] == [
        'Invalid return value in function GuiInterface.screenScaling, expected qreal, got str.',
        'Invalid return value in function GuiInterface.fileMenu, expected PySide2.QtWidgets.QMenu, got int.',
        'Invalid return value in function GuiInterface.actionRun, expected PySide2.QtWidgets.QAction, '
        'got PySide2.QtWidgets.QMenu.']
    right = Right()
    assert Host.fileMenu(right) is right.menu and Host.actionRun(right) is right.action


def test_the_automation_interface_is_abstract():
    raises_with(NotImplementedError,
                "'ITrovaAutoAutomationInterface' represents a C++ abstract class and cannot be instantiated",
                trovaauto.ITrovaAutoAutomationInterface)

    class Nothing(trovaauto.ITrovaAutoAutomationInterface):
        pass

    nothing = Nothing()
    for call, method in [(nothing.contractVersion, 'contractVersion'), (lambda: nothing.invoke('t', {}), 'invoke')]:
        raises_with(NotImplementedError,
                    "pure virtual method 'ITrovaAutoAutomationInterface.{}()' not implemented.".format(method), call)
    with pytest.raises(NotImplementedError):
        Host.contractVersion(nothing)


class Tools(trovaauto.ITrovaAutoAutomationInterface):
    def __init__(self, answer):
        super().__init__()
        self.answer, self.calls = answer, []

    def contractVersion(self):
        return 'tools/2'

    def invoke(self, toolName, arguments, context={}):
        self.calls.append((toolName, arguments, context))
        return self.answer


def test_the_host_gets_an_empty_map_from_an_invoke_that_answers_a_list():
    tools = Tools([1])
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter('always')
        assert Host.invoke(tools, 'run.state', {'a': 1}) == {}
    assert [str(w.message) for w in caught] == [
        'Invalid return value in function ITrovaAutoAutomationInterface.invoke, expected map, got list.']
    assert tools.calls == [('run.state', {'a': 1}, {})]
    assert Host.contractVersion(tools) == 'tools/2'
    assert Host.invoke(Tools({'done': True}), 't', {}) == {'done': True}


@pytest.mark.parametrize('args, kwargs, outcome', [
    (('t',), {}, 'trovaauto.ITrovaAutoAutomationInterface.invoke(): not enough arguments'),
    (('t',), {'arguments': {}}, 'trovaauto.ITrovaAutoAutomationInterface.invoke(): not enough arguments'),
    (('t', {}, {}, {}), {}, 'trovaauto.ITrovaAutoAutomationInterface.invoke(): too many arguments'),
    (('t', {}, {}), {'context': {}}, 'trovaauto.ITrovaAutoAutomationInterface.invoke(): too many arguments'),
    (('t', {1: 'x'}), {}, "'trovaauto.ITrovaAutoAutomationInterface.invoke' called with wrong"),
])
def test_invoke_argument_rules(args, kwargs, outcome):
    root = trovaauto.TrovaInterface()
    assert root.autoAutomationInterface() is None
    with pytest.raises(TypeError) as refused:
        trovaauto.ITrovaAutoAutomationInterface.invoke(Tools({}), *args, **kwargs)
    assert str(refused.value).startswith(outcome)


def test_the_root_of_a_python_program_and_its_subclasses():
    root = trovaauto.TrovaInterface(objectName='root')
    assert root.objectName() == 'root'
    assert (root.config(), root.workerKey(), root.currInfo(), root.loadPluginFromMem(None)) == ({}, 0, '', False)
    for getter in ['guiInterface', 'netInterface', 'simuInterface', 'autoInterface', 'autoAutomationInterface']:
        assert getattr(root, getter)() is None
    raises_with(TypeError, 'setConfigProperty expected 2 arguments, got 1', root.setConfigProperty, 'k')

    class Root(trovaauto.TrovaInterface):
        levelChanged = Signal(int)

        def __init__(self, **kwargs):
            self._level = 0
            super().__init__(**kwargs)

        def getLevel(self):
            return self._level

        def setLevel(self, level):
            self._level = level
            self.levelChanged.emit(level)

        level = Property(int, getLevel, setLevel, notify=levelChanged)

        def currInfo(self):
            return 5

    changed = []
    made = Root(level=2, configChanged=lambda: changed.append('config'))
    assert made.level == 2
    heard = []
    made.levelChanged.connect(heard.append)
    made.level = 3
    assert made.property('level') == 3 and heard == [3]
    made.configChanged.emit()
    assert changed == ['config'] and made.metaObject().indexOfSignal('levelChanged(int)') >= 0
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter('always')
        assert Host.currInfo(made) == ''
    assert [str(w.message) for w in caught] == [
        'Invalid return value in function TrovaInterface.currInfo, expected QString, got int.']


def test_a_simulation_subclass_the_host_calls():
    class Simu(trovaauto.SimuInterface):
        called = []

        def acceMultiples(self):
            return 'fast'

        def allVehicleAvoidanceInfos(self):
            Simu.called.append('allVehicleAvoidanceInfos')
            return {1: {2: None}}

    simu = Simu()
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter('always')
        assert Host.acceMultiples(simu) == 0
    assert [str(w.message) for w in caught] == [
        'Invalid return value in function SimuInterface.acceMultiples, expected int, got str.']
    assert Host.acceMultiples(trovaauto.SimuInterface()) == 0
    assert Host.avoidanceInfoCount(simu) == 0 and Simu.called == []
    with pytest.raises(TypeError) as refused:
        trovaauto.SimuInterface().queueRecently(3, 0, 0)
    assert str(refused.value).startswith("'trovaauto.SimuInterface.queueRecently' called with wrong argument")
    assert trovaauto.SimuInterface().queueRecently(3, 0.0, 0) is False
