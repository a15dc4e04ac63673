#!/usr/bin/python3
"""A Python program that signalises a crossroads through the host's network
interface, puts detectors on it and reads what they measured in a run.

Usage: python3 examples/net_signals.py <new-network.trova>

It writes the sample crossroads with traffic (trova-sample-net --flow 600;
its lamps stand at the ends of the lanes entering the junction, dark
without a plan), opens it in the simulator's window (hidden), makes a
signal controller with a plan of two phases, north-south then east-west,
puts each lamp in its phase, and places a collector halfway along every
entering lane and a queue counter at every lamp. It saves the network,
opens the file again, prints what it holds and runs five minutes at high
speed, then prints how many vehicles each collector counted and the
longest queue each counter saw. Run it with Debian's /usr/bin/python3, from
the source tree after ./scripts/build.sh (the module is looked for in
build/bin, or in $TROVA_BUILD_DIR/bin)."""

import os
import subprocess
import sys
import time
from pathlib import Path

try:
    import trovaauto
except ImportError:
    build = Path(os.environ.get('TROVA_BUILD_DIR', Path(__file__).resolve().parents[1] / 'build'))
    sys.path.insert(0, str(build / 'bin'))
    import trovaauto

from PySide2.QtWidgets import QApplication

Colour = trovaauto.Online.ColorInterval
RUN_SECONDS = 300


def signalise(net):
    """A plan of 60 s: north-south green 27 s and amber 3 s, then east-west."""
    controller = net.createSignalController('路口信号机')
    plan = net.createSignalPlan(controller, '全天', 60, 0, 0, 86400)
    north_south = net.createSignalPlanSignalPhase(plan, '南北', [Colour('green', 27), Colour('amber', 3)])
    east_west = net.createSignalPlanSignalPhase(plan, '东西', [Colour('red', 30), Colour('green', 27),
                                                               Colour('amber', 3)])
    for lamp in net.signalLamps():
        # Degrees clockwise from north: travel along y is north-south.
        along_y = round(lamp.angle()) % 180 == 0
        net.addSignalPhaseToLamp((north_south if along_y else east_west).id(), lamp)
    return plan


def place_detectors(net):
    for lamp in net.signalLamps():
        lane = net.findLane(lamp.laneObject().id())
        net.createVehiCollectorOnLink(lane, lane.length() / 2)
        net.createVehiQueueCounterOnLink(lane, lamp.laneObject().length() - 1)


def report(net):
    [plan] = net.signalPlans()
    print('{}: plan {} of {} s, phases {}'.format(net.netAttrs().netName() or Path(net.netFilePath()).stem,
                                                 plan.name(), plan.cycleTime(),
                                                 ', '.join('{} ({} lamps)'.format(p.phaseName(), len(p.signalLamps()))
                                                           for p in plan.phases())))
    print('  {} collectors, {} queue counters'.format(len(net.vehiInfoCollectors()), len(net.vehiQueueCounters())))


def run(root):
    """Runs the open network for RUN_SECONDS of simulated time (the run ends
    by itself); the collectors' records and the queue counters' intervals."""
    simu = root.simuInterface()
    simu.setSimuIntervalScheming(RUN_SECONDS)
    simu.setAcceMultiples(1000)
    simu.startSimu()
    deadline = time.monotonic() + 120
    while simu.isRunning() and time.monotonic() < deadline:
        QApplication.processEvents()
        time.sleep(0.01)
    simu.stopSimu()
    return simu.getVehisInfoCollected(), simu.getVehisQueueAggregated()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    path = Path(sys.argv[1]).absolute()
    if path.exists():
        sys.exit('{} is there already; give a new file.'.format(path))
    tool = Path(trovaauto.__file__).parent / 'trova-sample-net'
    subprocess.run([str(tool), '--flow', '600', 'crossroads', str(path)], check=True, capture_output=True)
    factory = trovaauto.CorvexFactory()
    root = factory.build(None, {'showWindow': False})
    net = root.netInterface()
    net.openNetFle(str(path))
    if net.netFilePath() != str(path):
        sys.exit('the host could not open {}'.format(path))
    signalise(net)
    place_detectors(net)
    if not net.saveRoadNet():
        sys.exit('the network could not be saved')
    net.openNetFle(str(path))
    report(net)
    collected, queued = run(root)
    for collector in net.vehiInfoCollectors():
        count = sum(1 for r in collected if r.collectorId == collector.id())
        print('  collector {} on lane {}: {} vehicles'.format(collector.id(), collector.lane().id(), count))
    for counter in net.vehiQueueCounters():
        # Each interval's longest queue; a counted record is the queue of
        # the counter's last second only.
        longest = max((r.maxQueueLength for r in queued if r.counterId == counter.id()), default=0.0)
        print('  queue counter {}: longest queue {:.1f} m'.format(counter.id(), longest))


if __name__ == '__main__':
    main()
