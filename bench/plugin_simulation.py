#!/usr/bin/python3
"""The cost of a plug-in's simulation callbacks: vehicle-steps per second of
the reference simulation with about 1,000 vehicles (a signalised grid of
5 x 5 junctions, its inputs filled), in the same run:

- a plug-in whose calcAcce is overridden in Python, asked for every vehicle
  in every step, against the simulation calling the same Python function
  through a plain PyObject_CallFunction per vehicle-step (the aim: within
  1.5x);
- a plug-in that overrides nothing against no plug-in (the aim: within
  1.2x).

Every measurement starts the run again with the same seed, fills it for the
same number of steps without plug-in, then times the same steps with the
plug-in, stepped on this thread; the measurements run in turns, the best of
each kept. The runs come from the tests' probe module. Run it through
scripts/bench.sh plugin_simulation, which builds first."""

import time

import trovaauto
import trovaprobe

Run = trovaprobe.ProbeSimulation
GRID_SIDE = 5
VEHICLES_PER_HOUR = 3000.0
FILL_STEPS = 1500
TIMED_STEPS = 300
ROUNDS = 5


def calc_acce(self, vehicle, acce):
    return False


class PythonCalcAcce(trovaauto.CustomerSimulator):
    calcAcce = calc_acce


class OverridesNothing(trovaauto.PyCustomerSimulator):
    pass


def measure(install):
    """Vehicle-steps per second of the timed steps, and the vehicles."""
    assert Run.startGrid(GRID_SIDE, VEHICLES_PER_HOUR) == ''
    Run.step(FILL_STEPS)
    keep = install()
    vehicles = len(Run.vehicles())
    began = time.perf_counter()
    Run.step(TIMED_STEPS)
    seconds = time.perf_counter() - began
    Run.end()
    del keep
    return vehicles * TIMED_STEPS / seconds, vehicles


def with_simulator(cls):
    def install():
        simulator = cls()
        Run.setCustomerSimulator(simulator)
        return simulator
    return install


VARIANTS = {
    'no plug-in': lambda: None,
    'plug-in overriding nothing': with_simulator(OverridesNothing),
    'calcAcce in Python': with_simulator(PythonCalcAcce),
    'plain PyObject_CallFunction': lambda: Run.callInCalcAcce(calc_acce),
}


def main():
    best = {name: 0.0 for name in VARIANTS}
    vehicles = 0
    for _ in range(ROUNDS):
        for name, install in VARIANTS.items():
            rate, vehicles = measure(install)
            best[name] = max(best[name], rate)
    print('{} vehicles, {} steps timed, best of {} rounds'.format(vehicles, TIMED_STEPS, ROUNDS))
    for name, rate in best.items():
        print('  {:<30} {:>12,.0f} vehicle-steps/s'.format(name, rate))
    print('calcAcce in Python against a plain call: {:.2f}x (aim: within 1.5x)'.format(
        best['plain PyObject_CallFunction'] / best['calcAcce in Python']))
    print('a plug-in overriding nothing against none: {:.2f}x (aim: within 1.2x)'.format(
        best['no plug-in'] / best['plug-in overriding nothing']))


if __name__ == '__main__':
    main()
