"""Random bad calls on what a running host hands out (run_calls.py), each
seed in a child process of its own, in a folder of its own (a call may
write files): a crash, a SystemError or a call that does not return fails
the test, which names the seed and the last call. The seeds are fixed, so a
failure repeats: python3 run_calls.py <seed> <calls> <journal> <network>.
"""

import pathlib
import subprocess
import sys

from child_runs import faults_of
from network_host import write_crossroads

HERE = pathlib.Path(__file__).resolve().parent
SEEDS = range(1, 7)
CALLS = 400
AT_ONCE = 3


def test_bad_calls_during_a_run_neither_crash_nor_hang(tmp_path):
    # Routings, decision and dispatch points, a bus line and guide arrows
    # among what the calls may remove while scripts keep them.
    network = write_crossroads(tmp_path / 'run.trova', '--flow', '1800', '--plan', '--detectors', '--library',
                               '--facilities')

    def start(seed, journal):
        folder = tmp_path / 'seed-{}'.format(seed)
        folder.mkdir()
        return subprocess.Popen([sys.executable, str(HERE / 'run_calls.py'), str(seed), str(CALLS), str(journal),
                                 str(network)], cwd=str(folder), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                text=True)

    faults = faults_of(SEEDS, AT_ONCE, start, lambda seed: tmp_path / 'journal-{}.txt'.format(seed), 300)
    assert not faults, '\n\n'.join(faults)


def test_the_calls_are_made_on_a_running_host(tmp_path):
    """Calls that end the run are left out: the run the first discovery
    starts stays up, and the calls after it are made on it."""
    network = write_crossroads(tmp_path / 'run.trova', '--flow', '1800')
    journal = tmp_path / 'journal.txt'
    calls = 150
    subprocess.run([sys.executable, str(HERE / 'run_calls.py'), '1', str(calls), str(journal), str(network)],
                   cwd=str(tmp_path), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300, check=True)
    lines = journal.read_text().splitlines()
    assert lines[-1] == 'done'
    assert lines.count('start the run') < calls // 10
