#!/usr/bin/python3
"""The cost of the trovaauto module, each against its floor in the same run:

- a call of trovaauto.m2p(1.0) against math.fabs(1.0), a bare builtin C
  function of one float (the aim: within 2x);
- a getter of a reference network's link, ILink.length(), against
  math.fabs(1.0) (the aim: within 2x);
- the length of one of that link's lanes, ILane.length(), against
  ILink.length() (the aim: no dearer);
- reading a text field of a record (_Link.linkName) against math.fabs(1.0)
  (the aim: within 2x);
- the host calling a Python override (IRoadNet.netName) in a loop, against
  the same loop of bare PyObject_CallMethod calls of that Python method (the
  aim: within 1.5x); both run on the Python thread;
- the same override called by a native host thread in a loop, against the
  loop on the Python thread (the aim: within 3x);
- IVehicle.currSpeed() of a vehicle driving in a run of the reference
  simulation, against math.fabs(1.0) (the aim: within 2x);
- IVehicleSupervisor.vehisInLink() on a link with 100 vehicles, whose
  Python objects exist, against list() of 100 existing Python objects (the
  aim: within 3x);
- import trovaauto against import PySide2.QtWidgets, which it imports first,
  each in a fresh interpreter.

The networks, the runs and the host's loops come from the tests' probe
module. Run it
through scripts/bench.sh scripting, which builds first."""

import statistics
import subprocess
import sys
import time
import timeit

CALLS = 1_000_000
HOST_CALLS = 200_000
REPEATS = 7
IMPORTS = 21


def per_call(statement, setup, floor='fabs(1.0)', floor_setup='from math import fabs'):
    """The time of one call of statement and of floor, measured in turns so
    that a change of machine load weighs on both alike."""
    timers = [timeit.Timer(statement, setup=setup), timeit.Timer(floor, setup=floor_setup)]
    best = [float('inf')] * 2
    for _ in range(REPEATS):
        for index, timer in enumerate(timers):
            best[index] = min(best[index], timer.timeit(number=CALLS) / CALLS)
    return best


def per_host_call(*loops):
    """The time of one call in each loop that the host makes HOST_CALLS
    times, the loops run in turns."""
    best = [float('inf')] * len(loops)
    for _ in range(REPEATS):
        for index, loop in enumerate(loops):
            start = time.perf_counter()
            loop(HOST_CALLS)
            best[index] = min(best[index], time.perf_counter() - start)
    return [time / HOST_CALLS for time in best]


def import_times(*modules):
    """The median time of importing each module in a fresh interpreter; the
    runs alternate between the modules so that a change of machine load
    weighs on all of them alike."""
    code = ('import time; start = time.perf_counter(); import {}; '
            'print(time.perf_counter() - start)')
    runs = {module: [] for module in modules}
    for _ in range(IMPORTS):
        for module in modules:
            result = subprocess.run([sys.executable, '-c', code.format(module)], check=True,
                                    capture_output=True, text=True)
            runs[module].append(float(result.stdout))
    return [statistics.median(runs[module]) for module in modules]


def report(label, measured, floor, aim, floor_label):
    print('{:30} {:8.1f} ns'.format(label, measured * 1e9))
    print('       {:23} {:8.1f} ns'.format(floor_label, floor * 1e9))
    print('       ratio                   {:8.2f} x   (aim: {:.2f} x or less)'.format(measured / floor, aim))


class Named:
    def netName(self):
        return 'Crossroads'


def override_ratios():
    import trovaauto
    from trovaprobe import ProbeNetworkHost as Host

    class Net(trovaauto.IRoadNet):
        netName = Named.netName

    net = Net()
    from_python_thread, bare, from_host_thread = per_host_call(
        lambda times: Host.netNameTimes(net, times), lambda times: Host.callMethodTimes(net, 'netName', times),
        lambda times: Host.netNameTimesFromThread(net, times))
    report('host calls netName override', from_python_thread, bare, 1.5, 'PyObject_CallMethod')
    report('   ... from a native thread', from_host_thread, from_python_thread, 3.0, 'from the Python thread')


# A vehicle driving in a busy crossroads after a minute.
RUNNING_VEHICLE = ('from trovaprobe import ProbeSimulation as Run; Run.start("crossroads", 1200.0); Run.step(600); '
                   'vehicle = next(v for v in Run.vehicles() if v.currSpeed() > 10)')
# 100 cars on the two lanes of a 500 m link, 9 m apart; their Python objects
# made by a first query.
FULL_LINK = ('from trovaprobe import ProbeSimulation as Run; Run.startCrossroads(500.0); '
             '[Run.insertVehicle(lane, 10.0 + 9.0 * i, 0.0) for lane in (1, 2) for i in range(50)]; Run.step(1); '
             'supervisor = Run.supervisor(); vehicles = supervisor.vehisInLink(1); assert len(vehicles) == 100')


def main():
    report('call   trovaauto.m2p(1.0)', *per_call('m2p(1.0)', 'from trovaauto import m2p'), 2.0, 'math.fabs(1.0)')
    link_setup = ('from trovaprobe import ProbeNetwork; ProbeNetwork.openSample("crossroads"); '
                  'link = ProbeNetwork.link(1)')
    report('get    link.length()', *per_call('link.length()', link_setup), 2.0, 'math.fabs(1.0)')
    report('get    lane.length()', *per_call('lane.length()', link_setup + '; lane = link.lanes()[0]',
                                             'link.length()', link_setup), 1.0, 'link.length()')
    record_setup = 'from trovaauto import _Link; record = _Link(); record.linkName = "West approach"'
    report('read   record.linkName', *per_call('record.linkName', record_setup), 2.0, 'math.fabs(1.0)')
    override_ratios()
    report('get    vehicle.currSpeed()', *per_call('vehicle.currSpeed()', RUNNING_VEHICLE), 2.0, 'math.fabs(1.0)')
    report('query  vehisInLink(1), 100', *per_call('supervisor.vehisInLink(1)', FULL_LINK, 'list(objects)',
                                                   'objects = [object() for _ in range(100)]'),
           3.0, 'list() of 100 objects')

    module_import, floor_import = import_times('trovaauto', 'PySide2.QtWidgets')
    print('import trovaauto               {:8.1f} ms'.format(module_import * 1e3))
    print('       PySide2.QtWidgets       {:8.1f} ms'.format(floor_import * 1e3))
    print('       ratio                   {:8.2f} x   ({:+.1f} ms)'.format(
        module_import / floor_import, (module_import - floor_import) * 1e3))


if __name__ == '__main__':
    main()
