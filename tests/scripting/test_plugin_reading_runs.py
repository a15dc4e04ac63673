"""Plug-in runs that read every vehicle in each step beside a window timer,
many at once on a machine the test keeps busy: every run ends (a crash, a
hang or a short run fails it).

Under AddressSanitizer a run costs six times the processor time and up to
a gigabyte of memory (its quarantine and shadow): the waves are as many as
memory holds, and a single wave of runs is enough, as the sanitizer reports
the first bad access of each rather than waiting for a crash."""

import os
import pathlib
import subprocess
import sys

from child_runs import faults_of
from network_host import write_crossroads

HERE = pathlib.Path(__file__).resolve().parent
SECONDS = 400
SANITIZED = 'libasan' in os.environ.get('LD_PRELOAD', '')


def available_memory():
    with open('/proc/meminfo') as meminfo:
        fields = dict(line.split(':', 1) for line in meminfo)
    return int(fields['MemAvailable'].split()[0]) * 1024


def runs_at_once():
    """24, or as many as memory holds with a quarter of it to spare."""
    per_run = (1 << 30) if SANITIZED else (200 << 20)
    return max(2, min(24, available_memory() * 3 // 4 // per_run))


RUNS = range(1, 25 if SANITIZED else 97)
# A run that has not ended by then hangs.
RUN_LIMIT = 480 if SANITIZED else 120


def test_plugin_runs_that_read_every_vehicle_beside_a_window_timer_all_end(tmp_path):
    network = write_crossroads(tmp_path / 'flows.trova', '--flow', '1800')
    spinners = [subprocess.Popen([sys.executable, '-c', 'while True: pass'])
                for _ in range(os.cpu_count() or 4)]
    outputs = {}

    def start(run, journal):
        folder = tmp_path / 'run-{}'.format(run)
        folder.mkdir()
        outputs[run] = folder / 'out.txt'
        return subprocess.Popen([sys.executable, str(HERE / 'reading_plugin.py'), str(network), str(SECONDS)],
                                cwd=str(folder), stdout=outputs[run].open('w'), stderr=subprocess.PIPE,
                                text=True, env=dict(os.environ, QT_QPA_PLATFORM='offscreen'))

    try:
        faults = faults_of(RUNS, runs_at_once(), start, lambda run: tmp_path / 'journal-{}.txt'.format(run),
                            RUN_LIMIT)
    finally:
        for spinner in spinners:
            spinner.kill()
            spinner.wait()
    assert not faults, '\n\n'.join(faults)
    steps = {output.read_text().split()[1] for output in outputs.values()}
    assert steps == {str(SECONDS * 10)}
