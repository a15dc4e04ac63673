"""A plug-in run as a checking plug-in makes one: it reads every vehicle in
each step's afterOneStep while a 2 ms timer ticks on the window's thread.
Exits 0 when the run has ended, after printing the steps and ticks.

Usage: python3 reading_plugin.py <network.trova> <seconds>"""

import sys
import threading

from PySide2.QtCore import QTimer
from PySide2.QtWidgets import QApplication

import trovaauto


class Reader(trovaauto.PyCustomerSimulator):
    def __init__(self):
        super().__init__()
        self.steps = 0
        self.ended = threading.Event()

    def afterOneStep(self):
        simu = trovaauto.corvexIFace().simuInterface()
        simu.getVehisStatus()
        for vehicle in simu.allVehiStarted():
            lane = vehicle.lane()
            if lane is not None:
                lane.number()
            vehicle.vehicleDriving().distToRoadEnd()
            vehicle.pos()
        self.steps += 1

    def afterStop(self):
        self.ended.set()


class Plugin(trovaauto.TrovaPlugin):
    def __init__(self):
        super().__init__('reader')
        self.simulator = Reader()

    def customerSimulator(self):
        return self.simulator


def main():
    network, seconds = sys.argv[1], int(sys.argv[2])
    application = QApplication(sys.argv[:1])
    plugin = Plugin()
    factory = trovaauto.CorvexFactory()
    factory.build(plugin, {'netFile': network, 'runSeconds': seconds, 'seed': 1, 'showWindow': False})
    ticks = 0

    def tick():
        nonlocal ticks
        ticks += 1
        if plugin.simulator.ended.is_set():
            application.quit()

    timer = QTimer()
    timer.timeout.connect(tick)
    timer.start(2)
    application.exec_()
    print('steps', plugin.simulator.steps, 'ticks', ticks)


if __name__ == '__main__':
    main()
