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
IMPORTS = 15


def per_call(statement, setup):
    timer = timeit.Timer(statement, setup=setup)
    return min(timer.repeat(repeat=REPEATS, number=CALLS)) / CALLS


def import_time(module):
    code = ('import time; start = time.perf_counter(); import {}; '
            'print(time.perf_counter() - start)').format(module)
    runs = [float(subprocess.run([sys.executable, '-c', code], check=True, capture_output=True,
                                 text=True).stdout) for _ in range(IMPORTS)]
    return statistics.median(runs)


def main():
    module_call = per_call('m2p(1.0)', 'from trovaauto import m2p')
    builtin_call = per_call('fabs(1.0)', 'from math import fabs')
    print('call   trovaauto.m2p(1.0)      {:8.1f} ns'.format(module_call * 1e9))
    print('       math.fabs(1.0)          {:8.1f} ns'.format(builtin_call * 1e9))
    print('       ratio                   {:8.2f} x   (aim: 2.00 x or less)'.format(
        module_call / builtin_call))

    module_import = import_time('trovaauto')
    floor_import = import_time('PySide2.QtWidgets')
    print('import trovaauto               {:8.1f} ms'.format(module_import * 1e3))
    print('       PySide2.QtWidgets       {:8.1f} ms'.format(floor_import * 1e3))
    print('       ratio                   {:8.2f} x   (+{:.1f} ms)'.format(
        module_import / floor_import, (module_import - floor_import) * 1e3))


if __name__ == '__main__':
    main()
