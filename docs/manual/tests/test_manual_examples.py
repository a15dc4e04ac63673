"""The developer manual's examples, run as its reader runs them: each
program with Debian's interpreter, from the source tree, on a network that
trova-sample-net wrote, ended after a few seconds by its own time limit."""

import os
import pathlib
import re
import subprocess
import sys

import pytest

BIN = pathlib.Path(os.environ['TROVA_BIN_DIR'])
EXAMPLES = pathlib.Path(os.environ['TROVA_EXAMPLES_DIR'])


@pytest.fixture(scope='module')
def network(tmp_path_factory):
    path = tmp_path_factory.mktemp('examples') / 'cross.trova'
    subprocess.run([str(BIN / 'trova-sample-net'), '--force', '--flow', '900', '--plan', '--detectors', 'crossroads',
                    str(path)], check=True, capture_output=True)
    return path


def run_example(name, *arguments):
    # As from a shell in the source tree: the example finds the module in
    # the build folder by itself.
    environment = {key: value for key, value in os.environ.items() if key != 'PYTHONPATH'}
    environment['TROVA_BUILD_DIR'] = str(BIN.parent)
    return subprocess.run([sys.executable, str(EXAMPLES / name), *map(str, arguments)], capture_output=True,
                          text=True, timeout=120, env=environment, cwd=str(EXAMPLES.parent))


def test_host_run_drives_a_run_and_reads_the_detectors(network):
    ran = run_example('host_run.py', network, 4)
    assert ran.returncode == 0, ran.stderr
    lines = ran.stdout.splitlines()
    assert lines[0] == 'Corvex：路网 cross.trova，未在仿真'
    assert any(re.fullmatch(r'\d+ s: \d+ vehicles, \d+ moving', line) for line in lines)
    assert re.fullmatch(r'[1-9]\d* detector records, [1-9]\d* queue counts', lines[-1])


def test_plugin_colours_loads_and_unloads(network):
    ran = run_example('plugin_colours.py', network, 2)
    assert ran.returncode == 0, ran.stderr
    assert ran.stdout.splitlines() == ['plug-in linkColours initialised', 'plug-in linkColours unloaded']


def test_speed_cap_keeps_the_vehicles_on_its_link_slow(network):
    ran = run_example('speed_cap.py', network, 1, 20, 10, 5)
    assert ran.returncode == 0, ran.stderr
    found = re.fullmatch(r'link 1: (\d+) vehicles capped at 20.0 km/h, the fastest drove ([\d.]+) km/h\n',
                         ran.stdout)
    assert found, ran.stdout
    assert int(found.group(1)) > 0 and 0 < float(found.group(2)) <= 20.0


@pytest.mark.parametrize('arguments', [
    ('host_run.py',), ('plugin_colours.py',), ('speed_cap.py',), ('host_run.py', 'cross.trova', '-5'),
    ('plugin_colours.py', 'cross.trova', 'soon'), ('speed_cap.py', 'cross.trova', 'one'),
])
def test_a_wrong_call_says_the_usage(arguments):
    ran = run_example(*arguments)
    assert ran.returncode != 0 and ran.stderr.startswith('Usage: python3 examples/' + arguments[0])


@pytest.mark.parametrize('example', ['host_run.py', 'plugin_colours.py', 'speed_cap.py'])
def test_a_network_that_does_not_open_is_said(tmp_path, example):
    broken = tmp_path / 'broken.trova'
    broken.write_text('not a network')
    ran = run_example(example, broken)
    assert ran.returncode != 0 and ran.stderr.splitlines()[-1].startswith('the host was not built: ')


def test_external_ego_controller_listens_where_a_new_vehicle_points():
    # "新建配置" gives the first user vehicle port 6202: the sample
    # controller started without arguments is found there.
    ran = run_example('external_ego_controller.py', '--help')
    assert ran.returncode == 0, ran.stderr
    assert 'default 6202;' in ' '.join(ran.stdout.split())
