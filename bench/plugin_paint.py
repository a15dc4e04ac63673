#!/usr/bin/python3
"""The cost of a plug-in's drawing callbacks: a repaint of the reference
host's view of a network of 10,200 links (a grid of 50 x 50 junctions,
with their lane connectors and lamps), each against the same repaint with
no plug-in, in the same run:

- a plug-in whose network callbacks override linkBrushColor in Python,
  asked for every link on every repaint (the aim: within 3x);
- a plug-in whose network callbacks override nothing (the aim: within
  1.1x).

The three hosts are built in this process with hidden windows, their views
of one size with the whole network in them; a repaint is a grab of the
view's viewport. The repaints run in turns, the best of each kept. The
network comes from the tests' probe module. Run it through
scripts/bench.sh plugin_paint, which builds first."""

import tempfile
import time
from pathlib import Path

from PySide2.QtCore import Qt
from PySide2.QtWidgets import QApplication, QGraphicsView

import trovaauto
import trovaprobe

GRID_SIDE = 50
ROUNDS = 9


class Coloured(trovaauto.PyCustomerNet):
    def linkBrushColor(self, linkId, color):
        color.setRgb(40 + linkId % 200, 120, 200)
        return True


class Plugin(trovaauto.TrovaPlugin):
    def __init__(self, net):
        super().__init__('bench')
        self.net = net

    def customerNet(self):
        return self.net


def window_of(factory, plugin, network):
    """The host's window, its view ready to repaint (the view is the window's
    child for Python: keep the window)."""
    before = QApplication.topLevelWidgets() if QApplication.instance() else []
    factory.build(plugin, {'netFile': network, 'showWindow': False})
    window = [widget for widget in QApplication.topLevelWidgets()
              if widget.objectName() == 'TrovaHostMainWindow' and widget not in before][0]
    view = window.findChild(QGraphicsView, 'roadNetworkView')
    view.resize(1200, 900)
    view.fitInView(view.scene().sceneRect(), Qt.KeepAspectRatio)
    return window


def main():
    with tempfile.TemporaryDirectory() as folder:
        network = str(Path(folder) / 'grid.trova')
        error = trovaprobe.ProbePluginHost.writeGrid(network, GRID_SIDE)
        if error:
            raise SystemExit('cannot write the network: ' + error)
        factory = trovaauto.CorvexFactory()
        windows = {'no plug-in': window_of(factory, None, network),
                   'overriding nothing': window_of(factory, Plugin(trovaauto.PyCustomerNet()), network),
                   'linkBrushColor in Python': window_of(factory, Plugin(Coloured()), network)}
        viewports = {label: window.findChild(QGraphicsView, 'roadNetworkView').viewport()
                     for label, window in windows.items()}
        best = {label: float('inf') for label in viewports}
        for _ in range(ROUNDS):
            for label, viewport in viewports.items():
                start = time.perf_counter()
                viewport.grab()
                best[label] = min(best[label], time.perf_counter() - start)
    links = 4 * GRID_SIDE * (GRID_SIDE + 1)
    floor = best['no plug-in']
    print('Repaint of a view of {:,} links, best of {} rounds:'.format(links, ROUNDS))
    print('  {:28} {:8.1f} ms'.format('no plug-in', floor * 1e3))
    for label, aim in (('overriding nothing', 1.1), ('linkBrushColor in Python', 3.0)):
        print('  {:28} {:8.1f} ms   ratio {:5.2f} x   (aim: {:.1f} x or less)'.format(
            label, best[label] * 1e3, best[label] / floor, aim))


if __name__ == '__main__':
    main()
