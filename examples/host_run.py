#!/usr/bin/python3
"""A Python program that builds the simulator and drives a run through the
host's interfaces.

Usage: python3 examples/host_run.py <network.trova> [SECONDS]

trovaauto.CorvexFactory builds the simulator's window around no plug-in and
opens the network; the program then reaches the running host through
trovaauto.corvexIFace(), as a script inside it would. It adds a "暂停 / 继续"
button to the simulation tool bar, starts a run at ten times real time
through simuInterface(), and prints the moving vehicles (id, link, speed)
every simulated ten seconds. After SECONDS (60 when not given) of wall
time, or when the window closes, it stops the run and prints what the
detectors collected. Run it with Debian's /usr/bin/python3, from the source
tree after ./scripts/build.sh (the module is looked for in build/bin, or in
$TROVA_BUILD_DIR/bin)."""

import os
import sys
from pathlib import Path

try:
    import trovaauto
except ImportError:
    build = Path(os.environ.get('TROVA_BUILD_DIR', Path(__file__).resolve().parents[1] / 'build'))
    sys.path.insert(0, str(build / 'bin'))
    import trovaauto

from PySide2.QtCore import QTimer
from PySide2.QtWidgets import QAction, QApplication


def main():
    if len(sys.argv) not in (2, 3) or not all(argument.isdigit() for argument in sys.argv[2:]):
        sys.exit(__doc__.split('\n\n')[1])
    seconds = int(sys.argv[2]) if len(sys.argv) == 3 else 60
    factory = trovaauto.CorvexFactory()
    try:
        factory.build(None, {'netFile': os.path.abspath(sys.argv[1])})
    except RuntimeError as error:
        sys.exit(str(error))
    root = trovaauto.corvexIFace()
    gui, simu = root.guiInterface(), root.simuInterface()
    print(root.currInfo())

    pause = QAction('暂停 / 继续', gui.simuToolBar())
    pause.triggered.connect(simu.pauseSimuOrNot)
    gui.simuToolBar().addAction(pause)

    simu.setAcceMultiples(10)
    simu.startSimu()
    last_report = [-10000]

    def report():
        status = simu.getVehisStatus()
        if not status or status[0].mrDatetime - last_report[0] < 10000:
            return
        last_report[0] = status[0].mrDatetime
        moving = [s for s in status if s.mrSpeed > 0.5]
        print('{:.0f} s: {} vehicles, {} moving'.format(status[0].mrDatetime / 1000, len(status), len(moving)))
        for vehicle in [v for v in simu.allVehiStarted() if v.currSpeed() > 0.5][:5]:
            print('  vehicle {} on {} {} at {:.1f} km/h'.format(
                vehicle.id(), 'link' if vehicle.roadIsLink() else 'connector', vehicle.roadId(),
                vehicle.currSpeed()))

    def finish():
        reporter.stop()
        simu.stopSimu()
        print('{} detector records, {} queue counts'.format(
            len(simu.getVehisInfoCollected()), len(simu.getVehisQueueCounted())))
        QApplication.instance().quit()

    reporter = QTimer()
    reporter.timeout.connect(report)
    reporter.start(200)
    QTimer.singleShot(seconds * 1000, finish)
    gui.mainWindow().destroyed.connect(lambda: QApplication.instance().quit())
    QApplication.instance().exec_()
    del factory


if __name__ == '__main__':
    main()
