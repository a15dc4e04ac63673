#!/usr/bin/python3
"""A Python plug-in that caps the speed of the vehicles on one link, and the
simulator built around it.

Usage: python3 examples/speed_cap.py <network.trova> [LINK [KMH [SPEED [SECONDS]]]]

The plug-in caps the speed of every vehicle on link LINK (link 1 when not
given) at KMH km/h (20 when not given), and draws the
vehicles there in orange, so that the view shows them slowing down there.
trovaauto.CorvexFactory builds the simulator's window around it, opens
the network and runs its traffic at SPEED times real time (5 when not
given). After SECONDS, when given, it closes the window. When the run
ends, or the window closes, the plug-in says the
highest speed it let a vehicle drive on the link. Run it with Debian's
/usr/bin/python3, from the source tree after ./scripts/build.sh (the module
is looked for in build/bin, or in $TROVA_BUILD_DIR/bin)."""

import os
import sys
import threading
from pathlib import Path

try:
    import trovaauto
except ImportError:
    build = Path(os.environ.get('TROVA_BUILD_DIR', Path(__file__).resolve().parents[1] / 'build'))
    sys.path.insert(0, str(build / 'bin'))
    import trovaauto

from PySide2.QtCore import QTimer
from PySide2.QtGui import QColor
from PySide2.QtWidgets import QApplication

CAPPED_COLOUR = QColor(0xff, 0x98, 0x00)


class SpeedCap(trovaauto.PyCustomerSimulator):
    """The simulation callbacks. The run calls them on its own thread."""

    def __init__(self, link_id, cap_kmh):
        super().__init__()
        self.link_id = link_id
        self.cap_kmh = cap_kmh
        self.highest_kmh = 0.0
        self.capped = set()
        self.lock = threading.Lock()

    def on_link(self, vehicle):
        return vehicle.roadIsLink() and vehicle.roadId() == self.link_id

    def ref_reSetSpeed(self, pIVehicle, ref_inOutSpeed):
        # After each step the run hands over the vehicle's new speed (km/h)
        # in a holder; True makes the value the plug-in leaves there the
        # vehicle's speed.
        if not self.on_link(pIVehicle):
            return False
        speed = min(ref_inOutSpeed.value, self.cap_kmh)
        ref_inOutSpeed.value = speed
        with self.lock:
            self.highest_kmh = max(self.highest_kmh, speed)
            self.capped.add(pIVehicle.id())
        return True

    def paintVehicle(self, pIVehicle, painter):
        # The view asks before it draws a vehicle: True means the plug-in
        # drew it. The painter stands at the vehicle's place, turned its way.
        if not self.on_link(pIVehicle):
            return False
        length, width = pIVehicle.length(trovaauto.UnitOfMeasure.Metric), pIVehicle.width()
        painter.setBrush(CAPPED_COLOUR)
        painter.drawRect(-length / 2, -width / 2, length, width)
        return True

    def afterStop(self):
        print('link {}: {} vehicles capped at {} km/h, the fastest drove {:.1f} km/h'.format(
            self.link_id, len(self.capped), self.cap_kmh, self.highest_kmh), flush=True)


class SpeedCapPlugin(trovaauto.TrovaPlugin):
    def __init__(self, link_id, cap_kmh):
        super().__init__('speedCap', 'Caps the speed on one link', 'examples', '1.0')
        self.simulator = SpeedCap(link_id, cap_kmh)

    def customerSimulator(self):
        return self.simulator


def host_window():
    for widget in QApplication.instance().topLevelWidgets():
        if widget.objectName() == 'TrovaHostMainWindow':
            return widget
    return None


def main():
    arguments = sys.argv[1:]
    if not 1 <= len(arguments) <= 5:
        sys.exit(__doc__.split('\n\n')[1])
    try:
        link_id = int(arguments[1]) if len(arguments) > 1 else 1
        cap_kmh = float(arguments[2]) if len(arguments) > 2 else 20.0
        speed = int(arguments[3]) if len(arguments) > 3 else 5
        seconds = int(arguments[4]) if len(arguments) > 4 else None
    except ValueError:
        sys.exit(__doc__.split('\n\n')[1])
    application = QApplication(sys.argv[:1])
    factory = trovaauto.CorvexFactory()
    plugin = SpeedCapPlugin(link_id, cap_kmh)
    try:
        factory.build(plugin, {'netFile': arguments[0]})
    except RuntimeError as error:
        sys.exit(str(error))
    # The run starts as the workbench starts one: a command of the host's
    # window, at that many times real time.
    answer = host_window().trovaAutoWorkspaceCommand('sim.preview.start', {'simulationMultiplier': speed})
    if not answer.get('success'):
        sys.exit(answer.get('message'))
    if seconds is not None:
        QTimer.singleShot(seconds * 1000, host_window().close)
    return application.exec_()


if __name__ == '__main__':
    sys.exit(main())
