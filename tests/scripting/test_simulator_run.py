"""A plug-in's simulation callbacks in the reference host's runs: the run
calls them on its own thread and uses what they answer."""

import threading
import time
import warnings

import pytest
from PySide2.QtGui import QVector3D

import trovaauto
from network_host import write_crossroads
from plugin_host import BuiltHost, pixels_near, settle
from simulator_signatures import method_names
from vehicle_run import busy_run  # noqa: F401 (a fixture)

MOTOR_COLOUR = '#4fc3f7'


@pytest.fixture
def flows(tmp_path):
    return str(write_crossroads(tmp_path / 'flows.trova', '--flow', '900'))


@pytest.fixture
def signalled(tmp_path):
    """The crossroads with its plan: controller 1, four phases in turn, each
    20 s green, 3 s amber and 2 s clearance, a cycle of 100 s."""
    return str(write_crossroads(tmp_path / 'signalled.trova', '--flow', '900', '--plan'))


class Plugin(trovaauto.TrovaPlugin):
    def __init__(self, simulator):
        super().__init__('simulation')
        self.simulator = simulator

    def customerSimulator(self):
        return self.simulator


def simulator(base='CustomerSimulator', **methods):
    """A simulator of those callbacks that notes the run's end and the
    threads it was called on."""
    def afterStep(self, vehicle):
        self.threads.add(threading.get_ident())
        if 'afterStep' in methods:
            methods['afterStep'](self, vehicle)

    def afterStop(self):
        self.stopped.set()

    members = dict(methods, afterStep=afterStep, afterStop=afterStop)
    made = type('Simulator', (getattr(trovaauto, base),), members)()
    made.threads, made.stopped, made.seen = set(), threading.Event(), []
    return made


def run(callbacks, network, seconds=60, **config):
    """A host built around the simulator runs the network that long; it
    has ended when this returns."""
    host = BuiltHost(Plugin(callbacks), netFile=network, runSeconds=seconds, seed=1, **config)
    deadline = time.monotonic() + 60
    while not callbacks.stopped.is_set() and time.monotonic() < deadline:
        settle(20)
    assert callbacks.stopped.is_set()
    return host


def accelerations(self, vehicle):
    self.seen.append((vehicle.id(), vehicle.acce()))


def test_callbacks_run_on_the_simulation_thread_and_calc_acce_sets_the_acceleration(flows):
    callbacks = simulator(calcAcce=lambda self, vehicle, acce: vehicle.id() % 2 == 0, afterStep=accelerations)
    run(callbacks, flows).end()
    assert threading.get_ident() not in callbacks.threads and len(callbacks.threads) == 1
    held = [acce for vehicle, acce in callbacks.seen if vehicle % 2 == 0]
    free = [acce for vehicle, acce in callbacks.seen if vehicle % 2]
    # True leaves the host's acceleration as it went in: none.
    assert held and max(held) <= 0 and held.count(0.0) > 0.9 * len(held)
    assert max(free) > 0.5


def test_a_holder_value_of_ref_calc_acce_is_applied(flows):
    def ref_calcAcce(self, vehicle, acce):
        acce.value = 0.5
        return True

    callbacks = simulator('PyCustomerSimulator', ref_calcAcce=ref_calcAcce, afterStep=accelerations)
    run(callbacks, flows).end()
    values = [acce for vehicle, acce in callbacks.seen]
    assert max(values) <= 0.5 and values.count(0.5) > 0.9 * len(values)


def test_each_vehicle_and_holder_reaches_the_callbacks_as_one_python_object(flows):
    # Python objects made and freed per call on the simulation's thread
    # change shiboken's table of wrappers, which PySide2 reads on this
    # thread without the interpreter lock while the event loop runs: a
    # crash now and then. Marks set on the objects show that none is made
    # again.
    def ref_calcAcce(self, vehicle, acce):
        self.seen.append((vehicle.id(), getattr(vehicle, 'mark', None), getattr(acce, 'mark', None)))
        vehicle.mark = vehicle.id()
        acce.mark = 'lent'
        return False

    callbacks = simulator('PyCustomerSimulator', ref_calcAcce=ref_calcAcce)
    run(callbacks, flows, seconds=20).end()
    marks = {}
    for vehicle, mark, _ in callbacks.seen:
        marks.setdefault(vehicle, []).append(mark)
    assert len(marks) > 5
    assert all(seen[0] is None and set(seen[1:]) == {vehicle} for vehicle, seen in marks.items() if len(seen) > 1)
    assert {holder for _, _, holder in callbacks.seen[1:]} == {'lent'}


def test_a_callback_answering_none_warns_and_counts_as_false(flows):
    def speeds(self, vehicle):
        self.seen.append(vehicle.currSpeed())

    callbacks = simulator(isStopDriving=lambda self, vehicle: None, afterStep=speeds)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter('always')
        run(callbacks, flows, seconds=20).end()
    assert caught and {str(w.message) for w in caught} == {
        'Invalid return value in function CustomerSimulator.isStopDriving, expected bool, got NoneType.'}
    assert max(callbacks.seen) > 20


def test_set_steps_makes_a_callback_every_fifth_step(flows):
    def initVehicle(self, vehicle):
        vehicle.setSteps_calcAcce(5)

    def calcAcce(self, vehicle, acce):
        self.seen.append((vehicle.id(), vehicle.currBatchNumber()))
        return False

    callbacks = simulator(initVehicle=initVehicle, calcAcce=calcAcce)
    run(callbacks, flows, seconds=30).end()
    by_vehicle = {}
    for vehicle, batch in callbacks.seen:
        by_vehicle.setdefault(vehicle, []).append(batch)
    # The first call comes in the step the vehicle enters, before the count
    # it sets there takes effect.
    gaps = {b - a for batches in by_vehicle.values() for a, b in zip(batches[1:], batches[2:])}
    assert len(by_vehicle) > 5 and gaps == {5}


def test_before_start_can_refuse_the_run(flows):
    def ref_beforeStart(self, ref_keepOn):
        ref_keepOn.value = False

    callbacks = simulator('PyCustomerSimulator', ref_beforeStart=ref_beforeStart)
    with pytest.raises(RuntimeError, match=r'beforeStart'):
        trovaauto.CorvexFactory().build(Plugin(callbacks), {'netFile': flows, 'runSeconds': 10,
                                                            'showWindow': False})
    settle()
    assert not callbacks.stopped.is_set()


def test_the_run_takes_the_lane_connectors_in_the_order_answered(flows):
    def candidateLaneConnectors(self, vehicle, offered):
        answer = list(reversed(offered))
        self.seen.append((vehicle.id(), answer[0].id()))
        return answer

    def afterStep(self, vehicle):
        connector = vehicle.laneConnector()
        if connector is not None:
            self.entered.setdefault(vehicle.id(), connector.id())

    callbacks = simulator(candidateLaneConnectors=candidateLaneConnectors, afterStep=afterStep)
    callbacks.entered = {}
    run(callbacks, flows).end()
    chosen = dict(callbacks.seen)
    taken = [vehicle for vehicle, connector in callbacks.entered.items() if chosen.get(vehicle) == connector]
    assert len(callbacks.entered) > 10 and len(taken) > 0.8 * len(callbacks.entered)


STEP = 0.1


def signal_watch(**methods):
    """A simulator that counts steps and notes, by step, the phases whose
    cycle begins with their colour state, and the lamps' colours after
    each step."""
    def signalPhaseOnPeriodBegin(self, phase):
        self.cycles.append((self.steps, phase.id(), phase.phaseColor().mrIntervalSetted))

    def afterOneStep(self):
        self.steps += 1
        self.colours.update(lamp.color() for lamp in self.lamps.values())

    made = simulator(**dict(dict(signalPhaseOnPeriodBegin=signalPhaseOnPeriodBegin, afterOneStep=afterOneStep),
                            **methods))
    made.steps, made.cycles, made.colours, made.lamps = 0, [], set(), {}
    return made


def cycle_gaps(cycles):
    """By phase, the steps at which its cycles began after the first (the
    run's first step) and the steps between them."""
    starts = {}
    for step, phase, _ in cycles:
        starts.setdefault(phase, []).append(step)
    assert starts and all(steps[0] == 0 for steps in starts.values())
    return {phase: (steps[1:], [b - a for a, b in zip(steps[1:], steps[2:])]) for phase, steps in starts.items()}


def about(steps, expected):
    """Whether each count of steps is the expected one (within the step a
    boundary may fall in)."""
    return all(abs(step - expected) <= 1 for step in steps)


def test_phases_hear_of_each_cycle_and_lamps_the_plugin_colours_keep_its_colour(signalled):
    def calcLampColor(self, lamp):
        self.lamps[lamp.id()] = lamp
        lamp.setLampColor('red')
        return True

    callbacks = signal_watch(calcLampColor=calcLampColor)
    run(callbacks, signalled, seconds=250).end()
    # The first step begins the first cycle; one begins every 100 s.
    gaps = cycle_gaps(callbacks.cycles)
    assert len(gaps) == 4 and all(len(starts) == 2 and about(starts[:1], 1000) and about(between, 1000)
                                  for starts, between in gaps.values())
    assert len(callbacks.lamps) >= 4 and callbacks.colours == {'red'}


def test_ref_before_calc_lamp_color_can_leave_the_lamps_to_their_plan(signalled):
    def ref_beforeCalcLampColor(self, keepOn):
        keepOn.value = False
        return True

    def ref_calcLampColor(self, lamp):
        self.asked = True
        return True

    callbacks = signal_watch(base='PyCustomerSimulator', ref_beforeCalcLampColor=ref_beforeCalcLampColor,
                             ref_calcLampColor=ref_calcLampColor)
    callbacks.asked = False
    run(callbacks, signalled, seconds=30).end()
    assert not callbacks.asked and callbacks.cycles


@pytest.mark.parametrize('timing, first_cycle, cycle_steps, first_green', [
    # period, coordinated phase and its difference, amber, red, greens
    ((40, 0, 0, 3, 2, [5, 5, 5, 5]), 400, 400, 5),
    # Phase 1's green begins 10 s after each 60 s from the start.
    ((60, 1, 10, 2, 1, [10, 20, 10, 5]), 100, 600, 10),
    # A period too short for its phases, too few greens, another group: the
    # plan's own.
    ((30, 0, 0, 3, 2, [5, 5, 5, 5]), 1000, 1000, 20),
    ((40, 0, 0, 3, 2, [5, 5]), 1000, 1000, 20),
])
def test_dynamic_signal_timings_replace_the_plans(signalled, timing, first_cycle, cycle_steps, first_green):
    period, coordinated, difference, amber, red, phase_greens = timing

    def calcDynaSignalContralParameters(self):
        parameters = trovaauto.Online.SignalContralParam()
        parameters.signalGroupId, parameters.period = 1, period
        parameters.crdinatedPhaseNum, parameters.crdinatedPhaseDiff = coordinated, difference
        parameters.yellowInterval, parameters.redInterval = amber, red
        parameters.mlPhaseGreen = phase_greens
        return [parameters]

    def signalPhaseOnPeriodBegin(self, phase):
        colour = phase.phaseColor()
        self.cycles.append((self.steps, phase.id(), colour.mrIntervalSetted))
        if self.steps:
            self.greens.add(colour.mrIntervalSetted if colour.color == 'green' else None)

    callbacks = signal_watch(calcDynaSignalContralParameters=calcDynaSignalContralParameters,
                             signalPhaseOnPeriodBegin=signalPhaseOnPeriodBegin)
    callbacks.greens = set()
    run(callbacks, signalled, seconds=210).end()
    for starts, between in cycle_gaps(callbacks.cycles).values():
        assert about(starts[:1], first_cycle) and between and about(between, cycle_steps)
    # As a cycle begins (after the run's start, which may fall in one), the
    # first phase turns green for its green time.
    assert callbacks.greens == {first_green, None}


def vehicle_pixels(flows, plugin):
    host = BuiltHost(plugin, netFile=flows, showWindow=True)
    host.window.resize(900, 700)
    assert host.command('sim.preview.start', simulationMultiplier=20)['success']
    settle(1500)
    host.command('sim.pause')
    settle(100)
    count = pixels_near(host.picture(), MOTOR_COLOUR)
    host.command('sim.stop')
    host.end()
    return count


def test_the_view_draws_vehicles_in_the_rectangle_the_plugin_fills(flows):
    def boundingRect(self, vehicle, outRect):
        outRect.setRect(-8, -8, 16, 16)
        return True

    def paintVehicle(self, vehicle, painter):
        self.painted = True
        return False

    callbacks = simulator(boundingRect=boundingRect, paintVehicle=paintVehicle)
    callbacks.painted = False
    plain = vehicle_pixels(flows, None)
    enlarged = vehicle_pixels(flows, Plugin(callbacks))
    assert callbacks.painted and enlarged > 3 * max(plain, 1)


# What overrides of every callback answer, by name; the others answer False
# (or nothing).
ANSWERS = {
    'calcDynaDispatchParameters': [], 'calcDynaFlowRatioParameters': [], 'calcDynaSignalContralParameters': [],
    'reSetFollowingParams': [], 'reSetFollowingParamsByVehiType': [], 'calcLimitedLaneNumber': [],
    'checkIfErrorForSelfOrOthers': None, 'candidateLaneConnector': None, 'vehiRunInfo': '',
    'calcVehicleEuler': QVector3D(),
}
CALLED_IN_A_RUN = {
    'beforeStart', 'calcSimuConfig', 'reSetFollowingParams', 'calcDynaFlowRatioParameters', 'afterStart',
    'initVehicle', 'reCalcdesirSpeed', 'calcMaxLimitedSpeed', 'calcSpeedLimitByLane', 'reSetFollowingParam',
    'calcAcce', 'reSetAcce', 'isStopDriving', 'beforeNextPoint', 'nextPoint', 'reSetSpeed', 'beforeNextRoad',
    'leaveForNextLaneObj', 'candidateLaneConnectors', 'candidateLaneConnector', 'duringOneStep', 'afterStep',
    'reCalcAngle', 'reCheckIfError', 'checkIfErrorForSelfOrOthers', 'afterOneStep', 'afterStop',
    'reSetSimuResultDir', 'calcDynaSignalContralParameters', 'beforeCalcLampColor', 'calcLampColor',
    'signalPhaseOnPeriodBegin',
}


def overriding_everything(base, names):
    def override(name):
        def callback(self, *args):
            self.called.add(name)
            for argument in args:
                if isinstance(argument, trovaauto.IVehicle):
                    argument.id()
                elif isinstance(argument, trovaauto.objreal) or isinstance(argument, trovaauto.objbool):
                    argument.value = argument.value
            if name == 'candidateLaneConnectors':
                return args[1]
            return ANSWERS.get(name, False)
        return callback

    members = {name: override(name) for name in names}
    stopped = members['afterStop']

    def afterStop(self):
        stopped(self)
        self.stopped.set()

    members['afterStop'] = afterStop
    made = type('Everything', (getattr(trovaauto, base),), members)()
    made.called, made.stopped = set(), threading.Event()
    return made


@pytest.mark.parametrize('base', ['CustomerSimulator', 'PyCustomerSimulator'])
def test_a_run_with_every_callback_overridden(signalled, base):
    names = method_names('CustomerSimulator') if base == 'CustomerSimulator' else \
        [name for name in method_names('PyCustomerSimulator') if name.startswith('ref_')] + ['afterStop']
    callbacks = overriding_everything(base, names)
    run(callbacks, signalled, seconds=30).end()
    if base == 'CustomerSimulator':
        assert CALLED_IN_A_RUN <= callbacks.called
    else:
        assert {'ref_beforeStart', 'ref_calcAcce', 'ref_reSetSpeed', 'ref_reCalcdesirSpeed', 'ref_nextPoint',
                'ref_beforeNextRoad', 'ref_reSetSimuResultDir', 'ref_beforeCalcLampColor'} <= callbacks.called


@pytest.mark.parametrize('added_to', ['object', 'class'])
def test_a_run_calls_the_callbacks_the_plugin_had_when_the_run_got_it(busy_run, added_to):
    class Simulator(trovaauto.CustomerSimulator):
        def calcAcce(self, vehicle, acce):
            self.asked += 1
            return False

    def after_step(vehicle):
        callbacks.steps += 1

    callbacks = Simulator()
    callbacks.asked = callbacks.steps = 0
    busy_run.setCustomerSimulator(callbacks)
    if added_to == 'object':
        callbacks.afterStep = after_step
    else:
        Simulator.afterStep = lambda self, vehicle: after_step(vehicle)
    busy_run.step(10)
    assert callbacks.asked > 0 and callbacks.steps == 0
    # The next run asks again.
    assert busy_run.start('crossroads', 1200.0) == ''
    busy_run.step(100)
    busy_run.setCustomerSimulator(callbacks)
    busy_run.step(10)
    assert callbacks.steps > 0
