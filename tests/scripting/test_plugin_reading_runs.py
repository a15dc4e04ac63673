"""Plug-in runs that read every vehicle in each step beside a window timer,
many at once on a machine the test keeps busy: every run ends (a crash, a
hang or a short run fails it)."""

import os
import pathlib
import subprocess
import sys

from child_runs import faults_of
from network_host import write_crossroads

HERE = pathlib.Path(__file__).resolve().parent
RUNS = range(1, 97)
AT_ONCE = 24
SECONDS = 400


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
        faults = faults_of(RUNS, AT_ONCE, start, lambda run: tmp_path / 'journal-{}.txt'.format(run), 120)
    finally:
        for spinner in spinners:
            spinner.kill()
            spinner.wait()
    assert not faults, '\n\n'.join(faults)
    steps = {output.read_text().split()[1] for output in outputs.values()}
    assert steps == {str(SECONDS * 10)}
