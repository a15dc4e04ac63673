#!/usr/bin/python3
"""The cost of the trovaauto module, each against its floor in the same run:

- a call of trovaauto.m2p(1.0) against math.fabs(1.0), a bare builtin C
  function of one float (the aim: within 2x);
- import trovaauto against import PySide2.QtWidgets, which it imports first,
  each in a fresh interpreter.

Run it through scripts/bench.sh scripting, which builds first."""

import statistics
import subprocess
import sys
import timeit

CALLS = 1_000_000
REPEATS = 7
IMPORTS = 21


def per_call(statement, setup):
    timer = timeit.Timer(statement, setup=setup)
    return min(timer.repeat(repeat=REPEATS, number=CALLS)) / CALLS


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


def main():
    module_call = per_call('m2p(1.0)', 'from trovaauto import m2p')
    builtin_call = per_call('fabs(1.0)', 'from math import fabs')
    print('call   trovaauto.m2p(1.0)      {:8.1f} ns'.format(module_call * 1e9))
    print('       math.fabs(1.0)          {:8.1f} ns'.format(builtin_call * 1e9))
    print('       ratio                   {:8.2f} x   (aim: 2.00 x or less)'.format(
        module_call / builtin_call))

    module_import, floor_import = import_times('trovaauto', 'PySide2.QtWidgets')
    print('import trovaauto               {:8.1f} ms'.format(module_import * 1e3))
    print('       PySide2.QtWidgets       {:8.1f} ms'.format(floor_import * 1e3))
    print('       ratio                   {:8.2f} x   ({:+.1f} ms)'.format(
        module_import / floor_import, (module_import - floor_import) * 1e3))


if __name__ == '__main__':
    main()
