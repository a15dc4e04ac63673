"""The reference host that CorvexFactory builds around a Python plug-in: the
plug-in's life in it, the configuration, and the network callbacks the host
calls where it loads, draws, handles the view's input, edits and saves."""

import gc
import pathlib
import sqlite3
import subprocess
import sys

import pytest
from PySide2.QtCore import QEvent, QPointF, Qt, QTimer
from PySide2.QtGui import QColor, QMouseEvent
from PySide2.QtWidgets import QApplication, QComboBox

import trovaauto
import trovaprobe
from network_host import write_crossroads
from plugin_host import LANE_CONNECTOR_TYPE, LINK_TYPE, BuiltHost, host_windows, pixels_near, settle

Host = trovaprobe.ProbePluginHost
RED = '#ff0000'
EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / 'examples'


@pytest.fixture
def crossroads(tmp_path):
    return str(write_crossroads(tmp_path / 'cross.trova'))


class Journal(list):
    """What the host called, in order."""

    def plugin(self, net=None, **methods):
        """A plug-in that records its life and hands out `net`."""
        journal = self

        class Plugin(trovaauto.TrovaPlugin):
            def init(self):
                journal.append('init')

            def customerNet(self):
                journal.append('customerNet')
                return net

            def customerSimulator(self):
                journal.append('customerSimulator')

            def unload(self):
                journal.append('unload')

        for name, method in methods.items():
            setattr(Plugin, name, method)
        return Plugin('journal')

    def net(self, base='PyCustomerNet', **methods):
        """A network callback object with those methods, which records the
        loading callbacks."""
        journal = self
        members = {'beforeLoadNet': lambda self: journal.append('beforeLoadNet'),
                   'afterLoadNet': lambda self: journal.append('afterLoadNet')}
        members.update(methods)
        return type('Net', (getattr(trovaauto, base),), members)()


def test_build_runs_the_plugin_and_publishes_it_until_the_host_closes(crossroads):
    journal = Journal()
    plugin = journal.plugin(journal.net())
    host = BuiltHost(plugin, netFile=crossroads)
    assert QApplication.instance() is not None
    assert journal == ['init', 'customerNet', 'customerSimulator', 'beforeLoadNet', 'afterLoadNet']
    assert isinstance(host.root, trovaauto.TrovaInterface)
    assert trovaauto.corvexPlugin() is plugin and trovaauto.vexoPlugin() is plugin
    assert trovaauto.corvexIFace() is host.root
    host.close_window()
    assert journal[-1] == 'unload' and journal.count('unload') == 1
    assert trovaauto.corvexPlugin() is None and trovaauto.vexoIFace() is None
    host.end()
    assert journal.count('unload') == 1


def test_a_host_without_plugin_and_the_loading_callbacks_of_later_opens(crossroads):
    assert BuiltHost(None, netFile=crossroads).root is not None
    journal = Journal()
    host = BuiltHost(journal.plugin(journal.net()))
    assert host.command('file.openNet', path=crossroads)['success']
    assert not host.command('file.openNet', path=crossroads + '.missing')['success']
    assert journal[3:] == ['beforeLoadNet', 'afterLoadNet', 'beforeLoadNet']
    host.end()
    assert journal[-1] == 'unload'


@pytest.mark.parametrize('config, reason, plugin_ran', [
    ({'netfile': 'x'}, 'the configuration has no member "netfile"', False),
    ({'showWindow': 'yes'}, 'the configuration\'s "showWindow" must be true or false.', False),
    ({'runSeconds': 10}, 'the configuration\'s "runSeconds" needs a network to run ("netFile").', False),
    ({'netFile': 'cross', 'runSeconds': 1.5}, '"runSeconds" must be a whole number of seconds', False),
    ({'netFile': 'cross', 'runSeconds': 10, 'seed': -1}, '"seed" must be a whole number from 0 to 2147483647.',
     False),
    ({'netFile': 'cross', 'seed': 3}, '"seed" is the seed of a run ("runSeconds")', False),
    ({'netFile': '/no/such/network.trova'}, 'The file "/no/such/network.trova" does not exist.', True),
])
def test_a_configuration_that_cannot_be_followed_builds_nothing(crossroads, config, reason, plugin_ran):
    config = {key: crossroads if value == 'cross' else value for key, value in config.items()}
    journal = Journal()
    before = host_windows()
    with pytest.raises(RuntimeError) as refused:
        trovaauto.CorvexFactory().build(journal.plugin(journal.net()), config)
    assert str(refused.value).startswith('the host was not built: ') and reason in str(refused.value)
    assert journal == (['init', 'customerNet', 'customerSimulator', 'beforeLoadNet', 'unload'] if plugin_ran else [])
    settle()
    assert host_windows() == before


# The longer run ends from inside the window's stop: the host must close
# only after that stop returns. Held, the host closes only at the run's end,
# and its quit ends the application's loop: a quit outside that loop would
# leave every later event loop of the process ending at once.
@pytest.mark.parametrize('seconds', [60, 600])
def test_a_run_that_quits_at_its_end(tmp_path, seconds):
    flows = str(write_crossroads(tmp_path / 'flows.trova', '--flow', '900'))
    journal = Journal()
    before = host_windows()
    host = BuiltHost(journal.plugin(), netFile=flows, runSeconds=seconds, seed=4, quitAtEnd=True)
    application = QApplication.instance()
    unanswered = QTimer()
    unanswered.setSingleShot(True)
    unanswered.timeout.connect(application.quit)
    unanswered.start(20000)
    if 'unload' in journal:
        # It quit while being built: the loop only takes that quit in.
        QTimer.singleShot(0, application.quit)
    application.exec_()
    assert unanswered.isActive()
    unanswered.stop()
    assert journal[-1] == 'unload'
    assert host_windows() == before
    host.end()


def red_links(self, link_id, colour):
    colour.setRgb(255, 0, 0)
    return True


def test_links_are_drawn_in_the_plugins_colour(crossroads):
    asked = []

    def colour(self, link_id, host_colour):
        asked.append(link_id)
        return red_links(self, link_id, host_colour)

    plain = BuiltHost(None, netFile=crossroads, showWindow=True)
    coloured = BuiltHost(Journal().plugin(Journal().net(linkBrushColor=colour)), netFile=crossroads,
                         showWindow=True)
    assert pixels_near(plain.picture(), RED) == 0
    assert pixels_near(coloured.picture(), RED) > 500
    assert sorted(set(asked)) == list(range(1, 9))


def test_lanes_and_connector_areas_in_the_plugins_colours_but_lanes_it_builds_itself(crossroads):
    built, lanes, areas = [], [], []

    def builds_lanes(self, link):
        built.append(link.id())
        return link.id() == 1

    def blue_lanes(self, lane_id, colour):
        lanes.append(lane_id)
        colour.setRgb(0, 0, 255)
        return True

    def green_areas(self, area_id, colour):
        areas.append(area_id)
        colour.setRgb(0, 255, 0)
        return True

    net = Journal().net(linkBuildGLanes=builds_lanes, laneBrushColor=blue_lanes, connectorAreaBrushColor=green_areas)
    host = BuiltHost(Journal().plugin(net), netFile=crossroads, showWindow=True)
    picture = host.picture()
    assert pixels_near(picture, '#0000ff') > 500 and pixels_near(picture, '#00ff00') > 50
    assert (sorted(built), sorted(set(lanes)), set(areas)) == (list(range(1, 9)), list(range(3, 17)), {1})


def test_a_plugin_that_paints_items_itself(crossroads):
    painters = []

    def paint(self, item_type, item_id, painter):
        painters.append(painter)
        painter.fillRect(painter.window(), Qt.blue)
        return item_type == LINK_TYPE

    net = Journal().net(isPermitForCustDraw=lambda self: True, paint=paint)
    host = BuiltHost(Journal().plugin(net), netFile=crossroads, showWindow=True)
    assert pixels_near(host.picture(), '#0000ff') > 500
    with pytest.raises(RuntimeError, match='already deleted'):
        painters[0].isActive()


def test_a_plugin_whose_script_dropped_every_reference_is_still_called(crossroads):
    journal = Journal()

    def build():
        net = journal.net(linkBrushColor=red_links)
        plugin = journal.plugin()
        type(plugin).customerNet = lambda self: type(net)()
        return BuiltHost(plugin, netFile=crossroads, showWindow=True)

    host = build()
    gc.collect()
    assert pixels_near(host.picture(), RED) > 500
    host.close_window()
    assert journal[-1] == 'unload'


def test_the_suffix_of_network_files_in_the_host_s_dialogs(crossroads):
    filters = []

    def take_filters():
        dialog = QApplication.activeModalWidget()
        filters.append(dialog.nameFilters())
        dialog.reject()

    def open_dialog(net):
        host = BuiltHost(Journal().plugin(net), netFile=crossroads)
        QTimer.singleShot(200, take_filters)
        assert not host.command('file.openNet')['success']

    def set_holder(self, holder):
        holder.value = 'colours'
        return True

    def reassign(self, suffix):
        suffix = 'colours'
        return True

    open_dialog(Journal().net(ref_netFileSuffix=set_holder))
    open_dialog(Journal().net(base='CustomerNet', netFileSuffix=reassign))
    open_dialog(Journal().net(ref_netFileSuffix=lambda self, holder: setattr(holder, 'value', '../x') or True))
    assert filters == [['TROVA 路网 (*.colours)'], ['TROVA 路网 (*.trova)'], ['TROVA 路网 (*.trova)']]


def recorder(journal, name):
    def record(self, *args):
        journal.append((name, args))
    return record


EVENT_CALLBACKS = ['afterViewKeyPressEvent', 'afterViewKeyReleaseEvent', 'afterViewMousePressEvent',
                   'afterViewMouseMoveEvent', 'afterViewMouseReleaseEvent', 'afterViewMouseDoubleClickEvent',
                   'afterViewWheelEvent', 'afterViewResizeEvent', 'afterViewScrollContentsBy']


def test_the_view_tells_the_plugin_of_its_input_after_handling_it(crossroads):
    journal = Journal()
    net = journal.net(**{name: recorder(journal, name) for name in EVENT_CALLBACKS})
    host = BuiltHost(journal.plugin(net), netFile=crossroads, showWindow=True)
    viewport = host.view.viewport()
    del journal[:]
    Host.sendKey(host.view, QEvent.KeyPress, Qt.Key_A)
    Host.sendKey(host.view, QEvent.KeyRelease, Qt.Key_A)
    Host.sendMouse(viewport, QEvent.MouseButtonPress, 30, 40)
    Host.sendMouse(viewport, QEvent.MouseMove, 60, 40)
    Host.sendMouse(viewport, QEvent.MouseButtonRelease, 60, 40)
    Host.sendMouse(viewport, QEvent.MouseButtonDblClick, 60, 40)
    Host.sendWheel(viewport, 60, 40, 120)
    host.window.resize(500, 400)
    settle(50)
    called = [name for name, args in journal]
    for name in EVENT_CALLBACKS:
        assert name in called
    press = [args[0] for name, args in journal if name == 'afterViewMousePressEvent'][0]
    with pytest.raises(RuntimeError, match='already deleted'):
        press.pos()
    dx, dy = [args for name, args in journal if name == 'afterViewScrollContentsBy'][0]
    assert isinstance(dx, int) and isinstance(dy, int)


def test_a_mouse_press_reaches_the_plugin_as_the_event_it_was(crossroads):
    seen = []

    def pressed(self, event):
        seen.append((type(event), event.button(), event.pos().x(), event.pos().y()))

    host = BuiltHost(Journal().plugin(Journal().net(afterViewMousePressEvent=pressed)), netFile=crossroads)
    Host.sendMouse(host.view.viewport(), QEvent.MouseButtonPress, 30, 40)
    assert seen == [(QMouseEvent, Qt.LeftButton, 30, 40)]


def test_dragging_a_link_corner_moves_it_and_tells_the_plugin(crossroads):
    moves = []

    def moved(self, link, index, press, release):
        moves.append((link.id(), index, press, release, link.centerBreakPoints()[index]))
        moves.append(link)

    net = Journal().net(isDrawLinkCorner=lambda self, link_id: link_id == 1, afterLinkVertexMove=moved)
    host = BuiltHost(Journal().plugin(net), netFile=crossroads, showWindow=True)
    corner = trovaprobe.ProbeNetwork.open(crossroads) or trovaprobe.ProbeNetwork.link(1).centerBreakPoints()[0]
    press = host.view.mapFromScene(corner)
    viewport = host.view.viewport()
    Host.sendMouse(viewport, QEvent.MouseButtonPress, press.x(), press.y())
    Host.sendMouse(viewport, QEvent.MouseMove, press.x() + 10, press.y())
    Host.sendMouse(viewport, QEvent.MouseButtonRelease, press.x() + 20, press.y() + 5)
    link_id, index, pressed_at, released_at, moved_corner = moves[0]
    assert (link_id, index, pressed_at) == (1, 0, corner)
    assert released_at == host.view.mapToScene(press.x() + 20, press.y() + 5) == moved_corner
    with pytest.raises(RuntimeError, match='already deleted'):
        moves[1].id()


def test_the_link_editor_offers_the_host_s_types_and_keeps_what_the_user_chose(crossroads, tmp_path):
    asked = []
    net = Journal().net(linkType=lambda self, types: asked.append(('link', list(types))) or True,
                        laneType=lambda self, types: asked.append(('lane', list(types))) or False)
    host = BuiltHost(Journal().plugin(net), netFile=crossroads, showWindow=True)
    first, last = trovaprobe.ProbeNetwork.open(crossroads) or trovaprobe.ProbeNetwork.link(1).centerBreakPoints()[:2]
    middle = (first + last) / 2
    at = host.view.mapFromScene(middle)
    Host.sendMouse(host.view.viewport(), QEvent.MouseButtonDblClick, at.x(), at.y())
    dialog = QApplication.activeModalWidget()
    assert dialog.objectName() == 'linkPropertiesDialog'
    link_type = dialog.findChild(QComboBox, 'linkType')
    assert [link_type.itemText(i) for i in range(link_type.count())] == asked[0][1]
    assert [kind for kind, types in asked] == ['link', 'lane']
    link_type.setCurrentText('支路')
    dialog.accept()
    saved = str(tmp_path / 'edited.trova')
    assert host.command('file.saveNetAs', path=saved)['success']
    with sqlite3.connect(saved) as database:
        assert database.execute('SELECT link_type FROM link WHERE id = 1').fetchone() == ('支路',)


def test_curve_settings_are_asked_for_each_lane_connector(crossroads):
    asked = []

    def precision(self, item_type, item_id, extend1, extend2, step):
        asked.append((item_type, item_id, round(extend1.value / step.value, 6), extend1.value == extend2.value))
        step.value = 0.5
        return True

    BuiltHost(Journal().plugin(Journal().net(ref_curvaturePrecision=precision)), netFile=crossroads)
    assert sorted(item_id for _, item_id, _, _ in asked) == list(range(1, 17))
    assert {(item_type, ratio, same) for item_type, _, ratio, same in asked} == \
        {(LANE_CONNECTOR_TYPE, round(16 / 3, 6), True)}


GOOD = 'CREATE TABLE colours (link_id INTEGER PRIMARY KEY, colour TEXT)'


# The save's answer is the window's, so its reason is in Chinese.
@pytest.mark.parametrize('statements, refusal', [
    ({'a': GOOD, 'b': 'CREATE INDEX colour_of ON colours (colour)'}, None),
    ({'a': 'DROP TABLE link'}, '它删除“link”'),
    ({'a': "ATTACH DATABASE '/tmp/other.db' AS other"}, '它附加数据库'),
    ({'a': 'CREATE TABLE link (id INTEGER)'}, '表“link”是路网自身的表'),
    ({'a': 'CREATE INDEX names ON link (name)'}, '索引“names”建在路网自身的表“link”上'),
    ({'a': GOOD + '; DROP TABLE link'}, '其中有不止一条语句'),
    ({'a': GOOD + '; ' + GOOD.replace('colours', 'more')}, '其中有不止一条语句'),
    ({'a': 'CREATE TABLE copied AS SELECT * FROM link'}, '它读取路网自身的表“link”'),
    ({'a': 'CREATE VIEW shown AS SELECT 1'}, '它创建视图“shown”'),
    ({'a': 'PRAGMA writable_schema = 1'}, '它设置 pragma writable_schema'),
    ({'a': 'REINDEX'}, '它不是 CREATE TABLE 或 CREATE INDEX 语句'),
    ({'a': GOOD, 'b': 'COMMIT'}, '它开始或结束事务'),
])
def test_the_plugins_tables_are_made_only_as_its_own_in_the_save(crossroads, statements, refusal):
    journal = Journal()
    net = journal.net(customerTableDDL=lambda self: statements,
                      deleteCustomerData=lambda self: journal.append('deleteCustomerData'),
                      insertCustomerData=lambda self: journal.append('insertCustomerData'))
    host = BuiltHost(journal.plugin(net), netFile=crossroads)
    answer = host.command('file.saveNet')
    with sqlite3.connect(crossroads) as database:
        tables = {name for name, in database.execute("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')")}
    if refusal is None:
        assert answer['success'] and {'colours', 'link'} <= tables
        assert journal[-2:] == ['deleteCustomerData', 'insertCustomerData']
    else:
        assert not answer['success']
        refused = max(statements)
        assert answer['message'].endswith('插件的语句“{}”被拒绝：{}。'.format(refused, refusal))
        assert 'link' in tables and not {'colours', 'more', 'copied', 'shown'} & tables
        assert 'insertCustomerData' not in journal


ENDS_WITH_THE_HOST_OPEN = '''
import trovaauto
class Plugin(trovaauto.TrovaPlugin):
    def unload(self):
        print('unloaded')
factory = trovaauto.CorvexFactory()
factory.build(Plugin(), {{'netFile': {!r}, 'showWindow': False}})
print('ended')
'''


def test_a_program_that_ends_with_the_host_open_unloads_the_plugin_first(crossroads):
    ended = subprocess.run([sys.executable, '-c', ENDS_WITH_THE_HOST_OPEN.format(crossroads)], capture_output=True,
                           text=True, timeout=60)
    assert (ended.returncode, ended.stdout) == (0, 'ended\nunloaded\n')


def test_the_example_plugin_colours_the_links_and_unloads(crossroads, capsys):
    sys.path.insert(0, str(EXAMPLES))
    try:
        import plugin_colours
    finally:
        sys.path.remove(str(EXAMPLES))
    host = BuiltHost(plugin_colours.ColourPlugin(), netFile=crossroads, showWindow=True)
    picture = host.picture()
    for colour in plugin_colours.PALETTE:
        assert pixels_near(picture, QColor(*colour)) > 100
    host.close_window()
    assert capsys.readouterr().out.splitlines() == ['plug-in linkColours initialised', 'plug-in linkColours unloaded']
