"""The host interfaces over a running reference host that CorvexFactory
built: the root a script reaches it by, its window's menus, tool bars and
actions, its runs through the simulation interface, and its automation
tools, which the agent gateway serves too."""

import gc
import json
import re
import shutil
import socket
import sqlite3
import threading
import time
import weakref

import pytest
from PySide2.QtWidgets import QAction, QApplication, QMainWindow, QMenu, QMessageBox, QTabWidget, QToolBar

import trovaauto
from host_signatures import ACTIONS, ACTION_GETTERS, MENUS, TOOL_BARS
from network_host import write_crossroads
from plugin_host import BuiltHost, answer_next_message_box, settle

# What the host does something for; its other actions exist disabled.
ENABLED_ACTIONS = {'actionNewFile', 'actionOpenFile', 'actionSave', 'actionSaveOther', 'actionExit',
                   'actionSelectRectangle', 'actionZoomIn', 'actionZoomOut', 'actionZoomFullExtent',
                   'actionNullGMapTool', 'actionPan', 'actionRun', 'actionStop', 'actionPause'}
TWO_TO_THE_31 = 2 ** 31


@pytest.fixture(scope='module')
def network(tmp_path_factory):
    folder = tmp_path_factory.mktemp('host')
    return str(write_crossroads(folder / 'flows.trova', '--flow', '1800', '--plan', '--detectors', '--library'))


@pytest.fixture(scope='module')
def host(network):
    built = BuiltHost(None, netFile=network)
    yield built
    built.end()


@pytest.fixture
def simu(host):
    simu = host.root.simuInterface()
    simu.setAcceMultiples(50)
    yield simu
    simu.stopSimu()
    settle()


def until(condition, seconds=20):
    deadline = time.monotonic() + seconds
    while not condition() and time.monotonic() < deadline:
        settle(20)
    return condition()


def test_the_root_is_the_running_hosts(host, network):
    root = trovaauto.corvexIFace()
    assert root is host.root and trovaauto.vexoIFace() is root
    assert root.config() == {'netFile': network, 'showWindow': False}
    heard = []
    root.configChanged.connect(lambda: heard.append(root.config()['mode']))
    root.setConfigProperty('mode', 'fast')
    assert heard == ['fast']
    assert root.currInfo() == 'Corvex：路网 flows.trova，未在仿真'
    for getter, kind in [('guiInterface', trovaauto.GuiInterface), ('simuInterface', trovaauto.SimuInterface),
                         ('netInterface', trovaauto.NetInterface),
                         ('autoAutomationInterface', trovaauto.ITrovaAutoAutomationInterface)]:
        first = getattr(root, getter)()
        assert isinstance(first, kind) and getattr(root, getter)() is first
    assert root.autoAutomationInterface().contractVersion() == 'trova-automation/1'


def test_the_window_its_menus_and_tool_bars(host):
    gui = host.root.guiInterface()
    window = gui.mainWindow()
    assert isinstance(window, QMainWindow) and window is host.window and gui.menuBar() is window.menuBar()
    assert isinstance(gui.mainTabWidget(), QTabWidget) and gui.mainTabWidget().widget(0).isAncestorOf(host.view)
    assert [getattr(gui, menu)().title() for menu in MENUS] == [
        '文件', '视图', '路网', '编辑', '仿真', '关于', '三维', '路径', '插件', '评价']
    assert [getattr(gui, bar)().windowTitle() for bar in TOOL_BARS] == ['文件', '操作', '路网', '行人', '系统', '仿真']
    assert (gui.winWidth(), gui.winHeight()) == (window.width(), window.height())
    assert gui.statusBar() is window.statusBar()
    added = gui.insertToolBar(gui.fileToolBar(), '我的工具')
    assert isinstance(added, QToolBar) and window.toolBarArea(added) == window.toolBarArea(gui.fileToolBar())
    assert gui.insertToolBar(None, '其后').windowTitle() == '其后'


@pytest.mark.parametrize('getter', ACTION_GETTERS)
def test_every_action_getter_answers_the_hosts_action(host, getter):
    gui = host.root.guiInterface()
    if getter == 'actionTriggered':
        gui.actionZoomIn().trigger()
        assert gui.actionTriggered() is gui.actionZoomIn()
        return
    action = getattr(gui, getter)()
    assert isinstance(action, QAction) and action.objectName() == getter
    assert getattr(gui, getter)() is action
    assert action.isEnabled() == (getter in ENABLED_ACTIONS)


def test_the_hosts_message_box_is_answered_through_the_dialog(host):
    seen = []
    answer_next_message_box(QMessageBox.Ok, seen)
    gui = host.root.guiInterface()
    assert gui.execCustomMessageBox('注意', '仿真即将开始', QMessageBox.Ok | QMessageBox.Cancel) == int(QMessageBox.Ok)
    assert seen == [('注意', '仿真即将开始')]


def test_start_step_and_stop_with_64_bit_clocks(simu):
    assert not simu.isRunning() and simu.startMSecsSinceEpoch() in (0, simu.startMSecsSinceEpoch())
    simu.setRandSeed(7)
    simu.startSimu()
    assert simu.isRunning() and not simu.isPausing() and simu.randSeed() == 7
    assert until(lambda: simu.batchNumber() > 10)
    simu.pauseSimu()
    assert simu.isPausing()
    batch = simu.batchNumber()
    simu.stepSimu()
    simu.stepSimu()
    assert simu.batchNumber() == batch + 2
    start = simu.startMSecsSinceEpoch()
    assert start > TWO_TO_THE_31 and abs(start - time.time() * 1000) < 60000
    assert simu.timeOnBatchNumber(batch) == start + batch * 1000 // simu.simuAccuracy()
    simu.stopSimu()
    assert not simu.isRunning() and simu.stopMSecsSinceEpoch() >= start > TWO_TO_THE_31


def test_the_vehicle_lists_match_the_snapshot(simu):
    simu.setIsRecordTrace(True)
    simu.startSimu()
    assert until(lambda: simu.vehiCountRunning() > 10)
    simu.pauseSimu()
    snapshot = json.loads(simu.catchSnapshotAsString())
    assert snapshot['format'] == 'trova-simulation-snapshot' and snapshot['paused']
    ids = sorted(vehicle['id'] for vehicle in snapshot['vehicles'])
    started = simu.allVehiStarted()
    assert sorted(vehicle.id() for vehicle in started) == ids == sorted(s.vehiId for s in simu.getVehisStatus())
    assert len(ids) == simu.vehiCountRunning()
    first = simu.getVehicle(ids[0])
    assert first is simu.getVehicle(ids[0]) and first in started and simu.getVehicle(10 ** 6) is None
    on_link = simu.vehisInLink(first.roadId()) if first.roadIsLink() else simu.vehisInConnector(first.roadId())
    assert first in on_link
    assert [p.vehiId for p in simu.getVehiTrace(ids[0])] and simu.getVehiTrace(-1) == []
    colours = simu.getSignalPhasesColor()
    assert colours and {c.color for c in colours} <= {'green', 'amber', 'red'}
    assert simu.loadSnapshotFromString(json.dumps(snapshot))
    assert not simu.loadSnapshotFromString('{"format": "other"}') and not simu.loadSnapshotFromString('import os')


def test_created_vehicles_are_real_ones(simu):
    simu.startSimu()
    simu.pauseSimu()
    param = trovaauto.Online.DynaVehiParam()
    param.roadId, param.laneNumber, param.dist, param.speed = 1, 0, 30.0, 36.0
    made = simu.createGVehicle(param)
    assert isinstance(made, trovaauto.IVehicle) and made.roadId() == 1
    simu.stepSimu()
    assert made in simu.allVehiStarted() and made.id() in [s.vehiId for s in simu.getVehisStatus()]
    param.roadId = 999
    assert simu.createGVehicle(param) is None


def create_on_a_thread(simu, param):
    answer = []
    thread = threading.Thread(target=lambda: answer.append(simu.createGVehicle(param)))
    thread.start()
    thread.join()
    return answer[0]


def create(simu, param):
    return simu.createGVehicle(param)


def no_run(simu):
    pass


def running(simu):
    simu.startSimu()


def paused(simu):
    simu.startSimu()
    simu.pauseSimu()


def ended(simu):
    simu.startSimu()
    simu.stopSimu()
    settle()


ON_A_THREAD = "called on a thread of its own; call it on the window's thread"


@pytest.mark.parametrize('state, call, road, why', [
    (no_run, create, 1, 'no run is going'),
    (ended, create, 1, 'no run is going'),
    (no_run, create_on_a_thread, 1, ON_A_THREAD),
    (running, create_on_a_thread, 1, ON_A_THREAD),
    (paused, create_on_a_thread, 1, ON_A_THREAD),
    (paused, create, 999, 'link 999 has no lane numbered 0'),
])
def test_a_vehicle_that_cannot_be_created_is_none_and_says_why(simu, capfd, state, call, road, why):
    state(simu)
    param = trovaauto.Online.DynaVehiParam()
    param.roadId, param.laneNumber, param.dist, param.speed = road, 0, 30.0, 36.0
    capfd.readouterr()
    assert call(simu, param) is None
    assert 'TROVA_WIN: createGVehicle: ' + why in capfd.readouterr().err


def test_detector_lists_after_the_run(simu):
    simu.setAcceMultiples(1000)
    simu.startSimu()
    assert until(lambda: simu.batchNumber() > 1500, 60)
    simu.stopSimu()
    collected = simu.getVehisInfoCollected()
    assert collected and all(isinstance(r, trovaauto.Online.VehiInfoCollected) for r in collected)
    assert simu.getVehisQueueCounted() and simu.getVehisTravelDetected() is not None
    counter = simu.getVehisQueueCounted()[-1].counterId
    assert simu.queueRecently(counter, 0.0, 0) and not simu.queueRecently(-5, 0.0, 0)
    assert simu.getVehisInfoCollected() == collected or len(simu.getVehisInfoCollected()) == len(collected)


def test_a_tool_bar_action_of_the_script_pauses_the_run(host, simu):
    gui = host.root.guiInterface()
    pause = QAction('暂停仿真', gui.simuToolBar())
    pause.triggered.connect(simu.pauseSimu)
    gui.simuToolBar().addAction(pause)
    simu.startSimu()
    pause.trigger()
    assert simu.isPausing()
    simu.pauseSimuOrNot()
    assert simu.isRunning() and not simu.isPausing()


def gateway_call(host, method):
    """The gateway's result for the method; the host answers on this thread
    while the test waits with its event loop."""
    with socket.socket() as probe:
        probe.bind(('127.0.0.1', 0))
        port = probe.getsockname()[1]
    answer = host.command('automation.gateway.configure', enabled=True, port=port)
    assert answer['success'], answer['message']
    token = open(answer['data']['tokenFile']).read()
    with socket.create_connection(('127.0.0.1', port)) as client:
        client.setblocking(False)
        client.sendall(json.dumps({'id': 1, 'token': token, 'method': method}).encode() + b'\n')
        received = bytearray()

        def read():
            try:
                received.extend(client.recv(1 << 20))
            except BlockingIOError:
                pass
            return received.endswith(b'\n')
        assert until(read, 5)
    host.command('automation.gateway.configure', enabled=False, port=port)
    return json.loads(received.decode())['result']


def test_the_automation_tools_and_the_gateway_serve_the_same_table(host, simu, tmp_path, monkeypatch):
    # The gateway's token file goes to a runtime folder of this test's own.
    runtime = tmp_path / 'runtime'
    runtime.mkdir(mode=0o700)
    monkeypatch.setenv('XDG_RUNTIME_DIR', str(runtime))
    tools = host.root.autoAutomationInterface()
    names = tools.invoke('methods', {})['methods']
    assert {'run.start', 'run.pause', 'run.resume', 'run.stop', 'run.state', 'scene.list'} <= set(names)
    assert gateway_call(host, 'methods')['methods'] == names
    scenes = tools.invoke('scene.list', {})['items']
    assert scenes and {scene['kind'] for scene in scenes} <= {'fragment', 'continuous'}
    assert gateway_call(host, 'scene.list') == {'items': scenes}
    assert tools.invoke('run.start', {})['success'] and simu.isRunning()
    assert tools.invoke('run.pause', {})['success'] and simu.isPausing()
    state = tools.invoke('run.state', {}, context={'caller': 'test'})
    assert state['simulationPaused']
    # The run's vehicles reach a caller as plain maps, as in the full snapshot.
    assert isinstance(state['vehicleItems'], list) and all(isinstance(v, dict) for v in state['vehicleItems'])
    assert tools.invoke('run.stop', {})['success'] and not simu.isRunning()
    unknown = tools.invoke('run.fly', {})
    assert unknown == {'success': False, 'message': '未知的工具“run.fly”。', 'data': {}, 'refreshSnapshot': False}


class Stopper(trovaauto.CustomerSimulator):
    """Stops the run from its first afterStep, on the run's thread."""

    def __init__(self, from_callback):
        super().__init__()
        self.from_callback, self.steps, self.stopped = from_callback, 0, threading.Event()

    def afterStep(self, vehicle):
        self.steps += 1
        if self.from_callback and self.steps == 1:
            trovaauto.corvexIFace().simuInterface().stopSimu()

    def afterStop(self):
        self.stopped.set()


class Plugin(trovaauto.TrovaPlugin):
    def __init__(self, simulator=None):
        super().__init__('host-interfaces')
        self.simulator, self.journal = simulator, []

    def init(self):
        self.journal.append('init')

    def unload(self):
        self.journal.append('unload')

    def customerSimulator(self):
        return self.simulator


@pytest.mark.parametrize('from_callback', [True, False])
def test_stop_simu_never_deadlocks(network, from_callback):
    stopper = Stopper(from_callback)
    built = BuiltHost(Plugin(stopper), netFile=network)
    simu = built.root.simuInterface()
    simu.startSimu()
    assert until(lambda: stopper.steps > 0)
    if not from_callback:
        simu.stopSimu()
    assert until(stopper.stopped.is_set) and until(lambda: not simu.isRunning())
    built.end()


def test_a_plugin_loaded_from_memory_lives_until_release(host, network):
    root = host.root
    assert root.loadPluginFromMem(None) is False
    with pytest.raises(TypeError):
        root.loadPluginFromMem(object())
    stopper = Stopper(False)
    plugin = Plugin(stopper)
    journal, alive = plugin.journal, weakref.ref(plugin)
    assert root.loadPluginFromMem(plugin) and journal == ['init']
    del plugin
    gc.collect()
    assert alive() is not None
    simu = root.simuInterface()
    simu.startSimu()
    assert until(lambda: stopper.steps > 0)
    root.releasePlugins()
    assert journal == ['init', 'unload'] and not simu.isRunning()
    gc.collect()
    assert alive() is None


# Refusals of damaged files and of a run the network cannot hold: each names
# what is wrong in Chinese, in the product's words, English left only in the
# file's own table names.
REFUSED_FILES = [
    ('an ego route at the trajectory level', "UPDATE scene_route SET route_level = 'trajectory' WHERE id = 1",
     '路线 1 是主车路线，不能按轨迹级别指定。'),
    ('a motor route of an unknown type', 'UPDATE scene_route SET vehicle_type_id = 77 WHERE id = 2',
     '路线 2 指定车型 77，路网中没有这种机动车车型。'),
    ('points of an unknown imported route', 'INSERT INTO scene_route_timeline VALUES (999, 0, 0, 0, 0, 0, 0)',
     '表 scene_route_timeline 中有属于不存在的导入路线 999 的点。'),
    ('a trigger on an ego route', "INSERT INTO scene_trigger VALUES (1, 1, 't', 0, 3, 0)",
     '路线 1 是主车路线，只有背景路线才有触发器。'),
]


def english_words(message):
    """The words of Latin letters the message holds, the file's path and
    table names (with an underscore) left out."""
    plain = re.sub(r'“[^”]*”|\w*_\w*', '', message)
    return re.findall(r'[A-Za-z]{2,}', plain)


@pytest.mark.parametrize('case, change, reason', REFUSED_FILES, ids=[row[0] for row in REFUSED_FILES])
def test_a_damaged_file_is_refused_in_chinese(host, network, tmp_path, case, change, reason):
    damaged = tmp_path / 'damaged.trova'
    shutil.copy(network, damaged)
    with sqlite3.connect(str(damaged)) as database:
        database.execute(change)
    answer = host.command('file.openNet', path=str(damaged))
    assert not answer['success']
    assert answer['message'].endswith(reason) and not english_words(answer['message']), answer['message']


def test_a_run_the_network_cannot_hold_is_refused_in_chinese(host, network, tmp_path):
    lamp_phase = tmp_path / 'lamp.trova'
    shutil.copy(network, lamp_phase)
    with sqlite3.connect(str(lamp_phase)) as database:
        lane = database.execute('SELECT id FROM lane ORDER BY id LIMIT 1').fetchone()[0]
        database.execute("INSERT INTO scene_signal_lamp VALUES (90, 1, 0, 'L', 999, 0, 0, ?, 0)", (lane,))
    assert host.command('file.openNet', path=str(lamp_phase))['success']
    answer = host.command('sim.preview.start', mode='preview', selectedSceneId='scene:1')
    host.command('sim.stop')
    host.command('file.openNet', path=network)
    assert not answer['success']
    assert '999' in answer['message'] and not english_words(answer['message']), answer['message']


def test_a_script_started_run_that_cannot_run_says_why_in_chinese(host, network, simu, tmp_path, capfd):
    net = host.root.netInterface()
    empty = str(tmp_path / 'empty.trova')
    assert net.createEmptyNetFile(empty)
    net.openNetFle(empty)
    capfd.readouterr()
    simu.startSimu()
    said = [line for line in capfd.readouterr().err.splitlines() if 'startSimu' in line]
    net.openNetFle(network)
    assert said and '仿真未启动：' in said[0]
    assert not english_words(said[0].split('仿真未启动：')[1]), said[0]
