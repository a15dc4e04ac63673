"""A bus line's buses, a car park and dispatch points in runs, as a
plug-in written from the README sees them: the line's buses park nowhere
and stand at every station of their line, a bus's passenger count is the
one the run reports as it leaves a station, dispatched vehicles name their
dispatch point, which lists them; and the buses a script asks for with
createBus."""

import math
import threading

import pytest

import trovaauto
from network_host import write_crossroads, write_sample
from plugin_host import BuiltHost, SimulatorPlugin, settle, until

BUS = '公交车'


class LineWatch(trovaauto.CustomerSimulator):
    """Notes the line's buses (their type is the line's own), the stations
    each stood at, who parked, what each bus said of its passengers as it
    left a station, every 50 steps what each dispatch point lists against
    the vehicles that name it, and how the lists, the lookup by id and the
    status records find each vehicle that stands in a stall then."""

    def __init__(self):
        super().__init__()
        self.points = []
        self.buses, self.stood, self.parked, self.leaving, self.lists = set(), {}, set(), [], []
        self.named = set()
        self.parked_at, self.in_stall = {}, []
        self.still_running = None
        self.steps = 0
        self.stopped = threading.Event()

    def initVehicle(self, vehicle):
        if vehicle.vehicleTypeName() == BUS:
            self.buses.add(vehicle.id())

    def busOnArriving(self, vehicle, stop):
        self.stood.setdefault(vehicle.id(), []).append(stop.id())

    def busOnLeaving(self, vehicle, stop, alighting, alighting_time, boarding, boarding_time, on_board):
        self.leaving.append((on_board, vehicle.passengerCount(), vehicle.maxPassengerCapacity()))

    def beforeParking(self, vehicle):
        self.parked.add(vehicle.id())
        self.parked_at[vehicle.id()] = self.steps

    def afterOneStep(self):
        self.steps += 1
        if self.steps % 50:
            return
        simu = trovaauto.corvexIFace().simuInterface()
        running = simu.allVehiStarted()
        # The car park's stalls hold a vehicle for 60 s.
        standing = [vehicle for vehicle, at in self.parked_at.items() if 0 < self.steps - at < 500]
        if standing:
            statuses = {status.vehiId: status for status in simu.getVehisStatus()}
            for vehicle in standing:
                status = statuses.get(vehicle)
                self.in_stall.append((vehicle, simu.getVehicle(vehicle) is not None,
                                      vehicle in {v.id() for v in running},
                                      status and (status.mrSpeed, status.roadType, status.mrRoadId != 0)))
        for point in self.points:
            listed = point.lIVehiclesDispatched()
            naming = {v.id() for v in running if v.dispatchPointId() == point.id()}
            self.named |= naming
            self.lists.append((point.id(), naming, {v.id() for v in listed}, {v.dispatchPointId() for v in listed}))

    def afterStop(self):
        self.still_running = {v.id() for v in trovaauto.corvexIFace().simuInterface().allVehiStarted()}
        self.stopped.set()


@pytest.fixture(scope='module')
def grid_with_a_line(tmp_path_factory):
    """A grid of 2 x 2 junctions with traffic and signal plans, its bus line
    straight across it (a station on each of its three links), a car park
    on the line's last link with its decision point on the line's first,
    and its dispatch points (1 at the line's start, 2 on a lane
    connector). The test sends a bus a minute."""
    return str(write_sample(tmp_path_factory.mktemp('line') / 'line.trova', 'grid', '--flow', '600', '--plan',
                            '--facilities', '--car-park', '--size', '2'))


def test_a_readme_plugin_sees_the_line_served_and_the_dispatched_listed(grid_with_a_line):
    host = BuiltHost(None)
    net = host.root.netInterface()
    net.openNetFle(grid_with_a_line)
    [line] = net.buslines()
    line.setDispatchFreq(60)
    assert net.saveRoadNet()
    stations = [stop.id() for stop in line.stationLines()]
    host.end()
    assert len(stations) == 3

    watch = LineWatch()
    host = BuiltHost(SimulatorPlugin(watch), netFile=grid_with_a_line, runSeconds=900, seed=1)
    watch.points = host.root.netInterface().dispatchPoints()
    assert len(watch.points) == 2
    assert until(watch.stopped.is_set, 300)
    host.end()

    assert len(watch.buses) >= 10 and watch.parked
    assert not watch.buses & watch.parked
    finished = watch.buses - watch.still_running
    assert len(finished) >= 5
    for bus in finished:
        assert watch.stood.get(bus) == stations, bus
    assert len(watch.leaving) >= 3 * len(finished)
    for on_board, counted, seats in watch.leaving:
        assert counted == on_board and 0 <= on_board <= seats == 40
    # Each list holds those that name it, parked ones too.
    assert len(watch.named) >= 10
    for point, naming, listed, named in watch.lists:
        assert naming == listed and named <= {point}
    # A vehicle in a stall is in the network: every list and lookup finds
    # it, and its record says it stands on its link.
    assert len({vehicle for vehicle, *_ in watch.in_stall}) >= 3
    for vehicle, by_id, listed, status in watch.in_stall:
        assert (by_id, listed, status) == (True, True, (0.0, 'Link', True)), vehicle


@pytest.fixture(scope='module')
def crossroads_with_a_line(tmp_path_factory):
    """The crossroads with traffic, bus line 1 over links 1 and 6 with a
    station on each."""
    return str(write_crossroads(tmp_path_factory.mktemp('buses') / 'buses.trova', '--flow', '300',
                                '--facilities'))


class HeldLine(trovaauto.PyCustomerSimulator):
    """Holds the line's own buses back; notes each bus made (its id and
    the run's time then, in seconds) and the stations each stood at, and
    asks for a bus from within a callback when told to."""

    def __init__(self):
        super().__init__()
        self.made, self.stood = [], {}
        self.ask_with = self.vehicle_with = None
        self.answer_in_callback = self.vehicle_in_callback = 'not asked'

    def ref_beforeCreateGVehiclesForBusLine(self, line, keepOn):
        keepOn.value = False

    def initVehicle(self, vehicle):
        if vehicle.vehicleTypeName() == BUS:
            self.made.append((vehicle.id(), trovaauto.corvexIFace().simuInterface().batchNumber() / 10))

    def busOnArriving(self, vehicle, stop):
        self.stood.setdefault(vehicle.id(), []).append(stop.id())

    def afterOneStep(self):
        simu = trovaauto.corvexIFace().simuInterface()
        if self.ask_with is not None:
            self.answer_in_callback = simu.createBus(self.ask_with, 0.0)
            self.ask_with = None
        if self.vehicle_with is not None:
            self.vehicle_in_callback = simu.createGVehicle(self.vehicle_with)
            self.vehicle_with = None


@pytest.fixture(scope='module')
def held(crossroads_with_a_line):
    """A paused run of the crossroads whose plug-in holds its line back, at
    10 s: the simulation interface, the line and the plug-in."""
    callbacks = HeldLine()
    host = BuiltHost(SimulatorPlugin(callbacks), netFile=crossroads_with_a_line)
    simu = host.root.simuInterface()
    [line] = host.root.netInterface().buslines()
    simu.setAcceMultiples(1000)
    simu.startSimu()
    assert until(lambda: simu.batchNumber() >= 100)
    simu.pauseSimu()
    settle()
    yield simu, line, callbacks
    simu.stopSimu()
    settle()
    host.end()


def run_on(simu, seconds):
    """Lets the paused run go on for that many simulated seconds."""
    until_batch = simu.batchNumber() + seconds * 10
    simu.startSimu()
    assert until(lambda: simu.batchNumber() >= until_batch, 120)
    simu.pauseSimu()
    settle()


def test_a_bus_asked_for_now_is_one_of_the_lines_and_serves_it(held, capfd):
    simu, line, callbacks = held
    assert not callbacks.made
    capfd.readouterr()
    bus = simu.createBus(line, simu.batchNumber() / 10)
    assert capfd.readouterr().err == ''
    assert isinstance(bus, trovaauto.IVehicle) and bus.vehicleTypeName() == BUS
    assert bus.roadId() == line.links()[0].id()
    # It sets out as the line's own do, with the line's passengers aboard.
    assert bus.passengerCount() == line.passCountAtStartTime() == 10 and bus.maxPassengerCapacity() == 40
    made = bus.id()
    assert [bus_id for bus_id, _ in callbacks.made] == [made]
    run_on(simu, 120)
    assert callbacks.stood.get(made) == [stop.id() for stop in line.stationLines()]


def test_a_bus_asked_for_later_sets_off_when_the_run_gets_there(held, capfd):
    simu, line, callbacks = held
    before = len(callbacks.made)
    at = simu.batchNumber() / 10 + 20
    capfd.readouterr()
    assert simu.createBus(line, at) is None
    assert 'TROVA_WIN: createBus: the bus of line {} sets off when the run reaches {:g} s'.format(
        line.id(), at) in capfd.readouterr().err
    # A paused run goes on some steps past where it was asked to stop, so
    # the time it was made says it waited for t.
    run_on(simu, 130)
    [(made, when)] = callbacks.made[before:]
    assert when == pytest.approx(at, abs=0.15)
    assert callbacks.stood.get(made) == [stop.id() for stop in line.stationLines()]


def ask_on_a_thread(simu, line, at):
    answer = []
    thread = threading.Thread(target=lambda: answer.append(simu.createBus(line, at)))
    thread.start()
    thread.join()
    return answer[0]


@pytest.mark.parametrize('ask, why', [
    (lambda simu, line: simu.createBus(None, 0.0), 'no bus line given'),
    (lambda simu, line: simu.createBus(line, -1.0), 'a bus sets off at a time of the run from 0 s on, not -1 s'),
    (lambda simu, line: simu.createBus(line, math.nan), 'a bus sets off at a time of the run from 0 s on, not nan s'),
    (lambda simu, line: simu.createBus(line, simu.simuIntervalScheming()),
     'the run ends at {end} s; a bus that sets off at {end} s would never leave'),
    (lambda simu, line: simu.createBus(line, simu.simuIntervalScheming() + 0.5),
     'the run ends at {end} s; a bus that sets off at {end}.5 s would never leave'),
    # The run is paused, not gone: the reason is the thread.
    (lambda simu, line: ask_on_a_thread(simu, line, 0.0),
     "called on a thread of its own; call it on the window's thread"),
])
def test_a_bus_that_cannot_be_made_is_none_and_says_why(held, capfd, ask, why):
    simu, line, callbacks = held
    before = len(callbacks.made)
    capfd.readouterr()
    assert ask(simu, line) is None
    assert 'TROVA_WIN: createBus: ' + why.format(end=simu.simuIntervalScheming()) in capfd.readouterr().err
    run_on(simu, 1)
    assert len(callbacks.made) == before


def test_a_bus_asked_for_in_a_callback_is_none_and_says_why(held, capfd):
    simu, line, callbacks = held
    capfd.readouterr()
    callbacks.ask_with = line
    run_on(simu, 1)
    assert callbacks.answer_in_callback is None
    assert 'TROVA_WIN: createBus: a plug-in\'s callback comes within a step' in capfd.readouterr().err


def test_a_vehicle_asked_for_in_a_callback_is_none_and_says_why(held, capfd):
    simu, line, callbacks = held
    param = trovaauto.Online.DynaVehiParam()
    param.roadId, param.laneNumber, param.dist, param.speed = line.links()[0].id(), 0, 30.0, 36.0
    capfd.readouterr()
    callbacks.vehicle_with = param
    run_on(simu, 1)
    assert callbacks.vehicle_in_callback is None
    assert 'TROVA_WIN: createGVehicle: a plug-in\'s callback comes within a step' in capfd.readouterr().err


def test_no_bus_without_a_run(crossroads_with_a_line, capfd):
    host = BuiltHost(None, netFile=crossroads_with_a_line)
    [line] = host.root.netInterface().buslines()
    capfd.readouterr()
    assert host.root.simuInterface().createBus(line, 0.0) is None
    assert 'TROVA_WIN: createBus: no run is going' in capfd.readouterr().err
    host.end()
