#!/usr/bin/python3
"""The cost of a vehicle's position against its speed in a plug-in's step:
pos() against currSpeed() (the floor: a read that answers a number), read
for every vehicle in every step of the same run (the aim: within 1.5x).

The reference host runs the crossroads sample with 1,800 vehicles an hour
on each link that leads in for 600 simulated seconds; the plug-in's
afterOneStep reads every vehicle's speed, then every vehicle's position,
on the run's thread, the points dropped as they come, as a plug-in that
uses only their coordinates drops them. Processor time of the run's
thread; peak memory of the process beside it. Run it through
scripts/bench.sh vehicle_positions, which builds first."""

import pathlib
import resource
import subprocess
import sys
import tempfile
import threading
import time

from PySide2.QtCore import QTimer
from PySide2.QtWidgets import QApplication

import trovaauto

SECONDS = 600
FLOW = '1800'


class Reader(trovaauto.PyCustomerSimulator):
    def __init__(self):
        super().__init__()
        self.speed_ns = self.position_ns = self.reads = 0
        self.ended = threading.Event()

    def afterOneStep(self):
        vehicles = trovaauto.corvexIFace().simuInterface().allVehiStarted()
        clock = time.thread_time_ns
        began = clock()
        for vehicle in vehicles:
            vehicle.currSpeed()
        between = clock()
        for vehicle in vehicles:
            vehicle.pos()
        self.position_ns += clock() - between
        self.speed_ns += between - began
        self.reads += len(vehicles)

    def afterStop(self):
        self.ended.set()


class Plugin(trovaauto.TrovaPlugin):
    def __init__(self):
        super().__init__('positions')
        self.simulator = Reader()

    def customerSimulator(self):
        return self.simulator


def main():
    application = QApplication(sys.argv[:1])
    with tempfile.TemporaryDirectory() as folder:
        network = pathlib.Path(folder) / 'crossroads.trova'
        tool = pathlib.Path(trovaauto.__file__).parent / 'trova-sample-net'
        subprocess.run([str(tool), '--flow', FLOW, 'crossroads', str(network)], check=True, capture_output=True)
        plugin = Plugin()
        factory = trovaauto.CorvexFactory()
        factory.build(plugin, {'netFile': str(network), 'runSeconds': SECONDS, 'seed': 1, 'showWindow': False})
        watch = QTimer()
        watch.timeout.connect(lambda: plugin.simulator.ended.is_set() and application.quit())
        watch.start(20)
        application.exec_()
    reader = plugin.simulator
    peak_mib = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
    print('{:,} reads of each in {} simulated seconds, processor time of the run\'s thread'.format(
        reader.reads, SECONDS))
    print('  currSpeed() {:>8.1f} ns a read'.format(reader.speed_ns / reader.reads))
    print('  pos()       {:>8.1f} ns a read'.format(reader.position_ns / reader.reads))
    print('pos() against currSpeed(): {:.2f}x (aim: within 1.5x); peak memory {:.0f} MiB'.format(
        reader.position_ns / reader.speed_ns, peak_mib))


if __name__ == '__main__':
    main()
