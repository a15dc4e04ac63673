"""Random bad calls over every type of trovaauto (random_calls.py), each run
in a child process with its own seed: a crash of the interpreter or a
SystemError fails the test, which names the seed and the last call. The seeds
are fixed, so a failure repeats: python3 random_calls.py <seed> <calls> <journal>.
"""

import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
SEEDS = range(1, 17)
CALLS = 4000
AT_ONCE = 4


def start(seed, journal):
    return subprocess.Popen([sys.executable, str(HERE / 'random_calls.py'), str(seed), str(CALLS), str(journal)],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)


def fault(seed, process, journal):
    _, errors = process.communicate(timeout=240)
    if process.returncode == 0 and 'SystemError' not in errors:
        return None
    lines = journal.read_text().splitlines() if journal.exists() else []
    return 'seed {}: exit code {}, last call: {}\n{}'.format(
        seed, process.returncode, lines[-1] if lines else '(none)', errors[-3000:])


def test_random_bad_calls_neither_crash_nor_raise_system_error(tmp_path):
    faults = []
    seeds = list(SEEDS)
    while seeds:
        batch, seeds = seeds[:AT_ONCE], seeds[AT_ONCE:]
        journals = {seed: tmp_path / 'journal-{}.txt'.format(seed) for seed in batch}
        running = {seed: start(seed, journals[seed]) for seed in batch}
        faults += [fault(seed, process, journals[seed]) for seed, process in running.items()]
    faults = [text for text in faults if text]
    assert not faults, '\n\n'.join(faults)
