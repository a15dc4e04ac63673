"""A run's length and settings as a script reads them: CorvexFactory.build's
run ends at its simulated time however loaded the machine, the settings
read inside the plug-in's callbacks are the run's, integers too large for
the host are refused rather than cut, the vehicle lists describe one step,
and reading signatures or calling wrongly prints no noise."""

import contextlib
import io
import json
import threading
import warnings

import pytest

import trovaauto
from network_host import write_crossroads
from plugin_host import BuiltHost, SimulatorPlugin, settle, until


@pytest.fixture(scope='module')
def network(tmp_path_factory):
    return str(write_crossroads(tmp_path_factory.mktemp('settings') / 'flows.trova', '--flow', '1800', '--plan'))


def settings_now():
    simu = trovaauto.corvexIFace().simuInterface()
    snapshot = json.loads(simu.catchSnapshotAsString() or '{}')
    return (simu.randSeed(), simu.simuAccuracy(), simu.simuIntervalScheming(), snapshot.get('settings', {}),
            simu.isRunning())


class Watch(trovaauto.CustomerSimulator):
    """Notes the settings in afterStart and in the first step, and the
    last step's number at the end."""

    def __init__(self):
        super().__init__()
        self.started, self.stepped, self.last_batch, self.stopped = None, None, None, threading.Event()

    def afterStart(self):
        self.started = settings_now()

    def afterOneStep(self):
        if self.stepped is None:
            self.stepped = settings_now()

    def afterStop(self):
        self.last_batch = trovaauto.corvexIFace().simuInterface().batchNumber()
        self.stopped.set()


def test_settings_read_inside_callbacks_are_the_runs(network):
    watch = Watch()
    host = BuiltHost(SimulatorPlugin(watch), netFile=network, runSeconds=20, seed=3)
    assert until(watch.stopped.is_set, 120)
    expected = (3, 10, 20)
    for seed, accuracy, interval, snapshot, running in (watch.started, watch.stepped):
        assert (seed, accuracy, interval) == expected and running
        assert (snapshot['randSeed'], snapshot['simuAccuracy'], snapshot['simuIntervalScheming']) == expected
    host.end()


def test_run_seconds_end_the_run_within_a_step_while_the_machine_is_busy(network):
    busy = threading.Event()

    def spin():
        # Pure Python: it holds the interpreter most of the time, so the
        # window's event loop gets little of it.
        while not busy.is_set():
            sum(range(1000))

    spinner = threading.Thread(target=spin)
    spinner.start()
    try:
        watch = Watch()
        host = BuiltHost(SimulatorPlugin(watch), netFile=network, runSeconds=30, seed=1)
        assert until(watch.stopped.is_set, 120)
    finally:
        busy.set()
        spinner.join()
    # 30 s at 10 steps a second: the run's last step is the 300th.
    assert watch.last_batch == 300
    host.end()


def test_a_built_runs_settings_read_as_it_ran_once_it_has_ended(network):
    plain = BuiltHost(None, netFile=network)
    own = plain.root.simuInterface().randSeed(), plain.root.simuInterface().simuIntervalScheming()
    plain.end()
    assert own[0] != 7 and own[1] != 20
    host = BuiltHost(None, netFile=network, runSeconds=20, seed=7)
    simu = host.root.simuInterface()
    assert until(lambda: simu.stopMSecsSinceEpoch() > 0, 120) and not simu.isRunning()
    assert (simu.randSeed(), simu.simuIntervalScheming(), simu.simuAccuracy()) == (7, 20, 10)
    # Until a script sets them for the runs to come.
    simu.setRandSeed(9)
    simu.setSimuIntervalScheming(45)
    assert (simu.randSeed(), simu.simuIntervalScheming()) == (9, 45)
    simu.startSimu()
    assert simu.isRunning() and (simu.randSeed(), simu.simuIntervalScheming()) == (9, 45)
    simu.stopSimu()
    settle()
    assert (simu.randSeed(), simu.simuIntervalScheming()) == (9, 45)
    host.end()


@pytest.fixture(scope='module')
def host(network):
    built = BuiltHost(None, netFile=network)
    yield built
    built.end()


@pytest.fixture
def simu(host):
    simu = host.root.simuInterface()
    yield simu
    simu.stopSimu()
    settle()


def test_a_run_interval_beyond_an_int_is_held(simu):
    simu.setSimuIntervalScheming(2 ** 40)
    assert simu.simuIntervalScheming() == 2 ** 40
    simu.setAcceMultiples(1000)
    simu.startSimu()
    assert until(lambda: simu.batchNumber() > 100)
    assert simu.isRunning() and simu.simuIntervalScheming() == 2 ** 40


# Python integers that the host's ints cannot hold: the binding refuses them
# (OverflowError), or the host keeps what it had (a warning says why).
@pytest.mark.parametrize('call, argument, error', [
    ('setRandSeed', 2 ** 31, OverflowError),
    ('setRandSeed', 2 ** 32 + 5, OverflowError),
    ('setSimuAccuracy', 2 ** 32 + 10, OverflowError),
    ('setAcceMultiples', 2 ** 32 + 2, OverflowError),
    ('setThreadCount', -2 ** 31 - 1, OverflowError),
    ('setSimuIntervalScheming', 2 ** 63, OverflowError),
    ('getVehicle', 2 ** 64 + 1, OverflowError),
    ('timeOnBatchNumber', -2 ** 63 - 1, OverflowError),
])
def test_integers_beyond_the_hosts_are_refused(simu, call, argument, error):
    before = (simu.randSeed(), simu.simuAccuracy(), simu.acceMultiples(), simu.simuIntervalScheming())
    with pytest.raises(error):
        getattr(simu, call)(argument)
    assert (simu.randSeed(), simu.simuAccuracy(), simu.acceMultiples(), simu.simuIntervalScheming()) == before


# Values out of their setting's range: refused, each with a warning that
# names the value and what the setting keeps.
@pytest.mark.parametrize('call, value, why', [
    ('setSimuIntervalScheming', 0, 'a run lasts 1 s or more, not 0 s'),
    ('setSimuIntervalScheming', -5, 'a run lasts 1 s or more, not -5 s'),
    ('setSimuAccuracy', 0, 'a run takes 1 to 1000 steps a simulated second, not 0'),
    ('setSimuAccuracy', 1001, 'a run takes 1 to 1000 steps a simulated second, not 1001'),
    ('setRandSeed', -1, 'a seed is a whole number from 0 to 2147483647, not -1'),
    ('setAcceMultiples', 0, 'a run goes 1 to 1000 times real time, not 0'),
    ('setAcceMultiples', 1001, 'a run goes 1 to 1000 times real time, not 1001'),
])
def test_a_refused_setting_says_why(simu, capfd, call, value, why):
    simu.setSimuIntervalScheming(600)
    simu.setSimuAccuracy(20)
    simu.setRandSeed(4)
    simu.setAcceMultiples(7)
    capfd.readouterr()
    getattr(simu, call)(value)
    warning = capfd.readouterr().err
    assert 'TROVA_WIN: {}: {}'.format(call, why) in warning
    assert (simu.simuIntervalScheming(), simu.simuAccuracy(), simu.randSeed(), simu.acceMultiples()) == (600, 20, 4, 7)
    kept = {'setSimuIntervalScheming': 'interval stays 600 s', 'setSimuAccuracy': 'accuracy stays 20',
            'setRandSeed': 'seed stays 4', 'setAcceMultiples': 'multiple stays 7'}[call]
    assert kept in warning
    # One language for every reason the host gives a script.
    assert warning.isascii()


def test_an_interval_longer_than_a_run_can_last_is_refused(simu):
    simu.setSimuIntervalScheming(600)
    simu.setSimuIntervalScheming(2 ** 62)
    assert simu.simuIntervalScheming() == 600
    simu.startSimu()
    assert simu.timeOnBatchNumber(2 ** 62) == 0 and simu.timeOnBatchNumber(10) > 0


@pytest.mark.parametrize('settings, loaded', [
    ({'simuIntervalScheming': 2 ** 40}, True),
    ({'randSeed': 2 ** 31}, False),
    ({'simuAccuracy': 2 ** 32 + 10}, False),
    ({'acceMultiples': -2 ** 31 - 1}, False),
])
def test_a_snapshots_settings_are_read_in_their_own_range(simu, settings, loaded):
    snapshot = json.loads(simu.catchSnapshotAsString())
    before = simu.simuIntervalScheming()
    snapshot['settings'].update(settings)
    assert simu.loadSnapshotFromString(json.dumps(snapshot)) is loaded
    assert simu.simuIntervalScheming() == (settings['simuIntervalScheming'] if loaded else before)


def test_a_build_seed_beyond_an_int_is_refused(network):
    with pytest.raises(RuntimeError, match=r'"seed" must be a whole number from 0 to 2147483647'):
        trovaauto.CorvexFactory().build(None, {'netFile': network, 'runSeconds': 10, 'seed': 2 ** 31,
                                               'showWindow': False})
    settle()


def test_vehicle_status_and_started_vehicles_describe_the_same_step(simu):
    simu.setAcceMultiples(10)
    simu.startSimu()
    assert until(lambda: simu.vehiCountRunning() > 5)
    same = 0
    for _ in range(40):
        status = {s.vehiId: round(s.mrSpeed, 6) for s in simu.getVehisStatus()}
        started = {v.id(): round(v.currSpeed(), 6) for v in simu.allVehiStarted()}
        same += status == started
        settle(15)
    # A step may fall between the two calls now and then.
    assert same >= 30


def test_help_and_wrong_calls_print_no_noise(host):
    net = host.root.netInterface()
    out = io.StringIO()
    with warnings.catch_warnings():
        warnings.simplefilter('error')
        with contextlib.redirect_stdout(out):
            help(trovaauto.NetInterface.setNetAttrs)
            help(trovaauto.ILink)
            with pytest.raises(TypeError):
                net.createRouting(5)
    text = out.getvalue()
    assert 'FIXME' not in text and "sourceType: str = 'Corvex'" in text
    assert text.count('setNetAttrs(self, name: str') == 1
    assert text.count('ILink(self) -> None') == 1
    assert text.count('length(self, unit: trovaauto.UnitOfMeasure') == 1
