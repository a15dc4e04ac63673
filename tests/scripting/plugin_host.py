"""Hosts that CorvexFactory builds around plug-ins for the tests, each with
its main window and road-network view, and what the tests look at in
them."""

import time

import pytest
from PySide2.QtCore import QEventLoop, QTimer
from PySide2.QtGui import QColor
from PySide2.QtWidgets import QApplication, QGraphicsView, QMessageBox

import trovaauto

# The network item types the host passes to the callbacks.
LINK_TYPE = trovaauto.NetItemType.GLinkType
LANE_CONNECTOR_TYPE = trovaauto.NetItemType.GLaneConnectorType


def host_windows():
    application = QApplication.instance()
    if not application:
        return []
    return [widget for widget in application.topLevelWidgets() if widget.objectName() == 'TrovaHostMainWindow']


class SimulatorPlugin(trovaauto.TrovaPlugin):
    """A plug-in that hands the host that simulation callback object."""

    def __init__(self, simulator, name='simulation'):
        super().__init__(name)
        self.simulator = simulator

    def customerSimulator(self):
        return self.simulator


def until(condition, seconds=30):
    """Lets the event loop run until the condition holds, for at most that
    long; whether it holds."""
    deadline = time.monotonic() + seconds
    while not condition() and time.monotonic() < deadline:
        settle(20)
    return condition()


def settle(milliseconds=0):
    """Lets the application's event loop run for that long."""
    loop = QEventLoop()
    QTimer.singleShot(milliseconds, loop.quit)
    loop.exec_()


class BuiltHost:
    """A host built around the plug-in with that configuration (its window
    hidden unless it says otherwise)."""

    def __init__(self, plugin, **config):
        config.setdefault('showWindow', False)
        self.factory = trovaauto.CorvexFactory()
        before = host_windows()
        self.root = self.factory.build(plugin, config)
        self.window = [window for window in host_windows() if window not in before][0]
        self.view = self.window.findChild(QGraphicsView, 'roadNetworkView')
        settle()

    def command(self, key, **payload):
        """Runs a command of the host's window; its answer."""
        return self.window.trovaAutoWorkspaceCommand(key, payload)

    def picture(self):
        """The view as it paints now."""
        return self.view.viewport().grab().toImage()

    def close_window(self):
        self.window.close()
        settle()

    def end(self):
        """Closes the host: deleting the factory closes what it built."""
        del self.factory
        settle()


def network_fixtures(file_name):
    """The fixtures host, a host built for the test module, and net, its
    network interface with a network made in a new file of that name open."""
    @pytest.fixture(scope='module')
    def host():
        built = BuiltHost(None)
        yield built
        built.end()

    @pytest.fixture
    def net(host, tmp_path):
        net = host.root.netInterface()
        path = str(tmp_path / file_name)
        assert net.createEmptyNetFile(path)
        net.openNetFle(path)
        assert net.netFilePath() == path
        return net

    return host, net


def pixels_near(image, colour, tolerance=30):
    """How many pixels of the image lie near the colour."""
    colour = QColor(colour)
    count = 0
    for y in range(0, image.height(), 2):
        for x in range(0, image.width(), 2):
            pixel = image.pixelColor(x, y)
            distance = abs(pixel.red() - colour.red()) + abs(pixel.green() - colour.green()) \
                + abs(pixel.blue() - colour.blue())
            count += distance < tolerance
    return count


def answer_next_message_box(button, seen):
    """Clicks that button of the next modal message box, noting its title
    and text in seen."""
    def answer():
        box = QApplication.activeModalWidget()
        if not isinstance(box, QMessageBox):
            QTimer.singleShot(10, answer)
            return
        seen.append((box.windowTitle(), box.text()))
        box.button(button).click()
    QTimer.singleShot(0, answer)
