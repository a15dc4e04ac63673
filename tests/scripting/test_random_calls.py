"""Random bad calls over every type of trovaauto (random_calls.py), each run
in a child process with its own seed: a crash of the interpreter or a
SystemError fails the test, which names the seed and the last call. The seeds
are fixed, so a failure repeats: python3 random_calls.py <seed> <calls> <journal>.
"""

import pathlib
import subprocess
import sys

from child_runs import faults_of

HERE = pathlib.Path(__file__).resolve().parent
SEEDS = range(1, 17)
CALLS = 4000
AT_ONCE = 4


def start(seed, journal):
    return subprocess.Popen([sys.executable, str(HERE / 'random_calls.py'), str(seed), str(CALLS), str(journal)],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)


def test_random_bad_calls_neither_crash_nor_raise_system_error(tmp_path):
    faults = faults_of(SEEDS, AT_ONCE, start, lambda seed: tmp_path / 'journal-{}.txt'.format(seed), 240)
    assert not faults, '\n\n'.join(faults)
