"""What a reference run sends into the network and the callbacks that go
with it: dispatch points (by intervals, by times, and the plug-in's own
intervals), buses at their stops and cars parking; and a vehicle's run
information, which the view shows over it."""

import threading

import pytest
from PySide2.QtCore import QEvent, QPointF
from PySide2.QtGui import QHelpEvent
from PySide2.QtWidgets import QApplication, QToolTip

import trovaauto
from network_host import write_crossroads
from plugin_host import BuiltHost, SimulatorPlugin, settle, until

BUS = '公交车'


def simulator(base='CustomerSimulator', **methods):
    """A simulator of those callbacks that notes where each vehicle was
    first seen (id: (link or not, road id, type code, seconds)), the types
    it saw by name, and the run's end."""
    def afterStep(self, vehicle):
        if vehicle.id() not in self.first_seen:
            self.first_seen[vehicle.id()] = (vehicle.roadIsLink(), vehicle.roadId(), vehicle.vehicleTypeCode(),
                                             vehicle.currBatchNumber() / 10)
            self.type_names.add(vehicle.vehicleTypeName())

    def afterStop(self):
        self.stopped.set()

    made = type('Traffic', (getattr(trovaauto, base),), dict(methods, afterStep=afterStep, afterStop=afterStop))()
    made.first_seen, made.type_names, made.stopped, made.calls = {}, set(), threading.Event(), []
    return made


def run(callbacks, network, seconds):
    host = BuiltHost(SimulatorPlugin(callbacks), netFile=network, runSeconds=seconds, seed=1)
    assert until(callbacks.stopped.is_set, 120)
    host.end()


@pytest.fixture(scope='module')
def dispatch_only(tmp_path_factory):
    """The crossroads whose only traffic is its two dispatch points: 1 at the
    start of link 1, by intervals (20 vehicles of composition 1 over the
    first 600 s, forced, then 40 over 600 s); 2 at the start of lane
    connector 1, by times (a car at 60 s, a bus at 120 s, a bicycle at
    180 s). Its bus line is taken out."""
    path = write_crossroads(tmp_path_factory.mktemp('dispatch') / 'dispatch.trova', '--facilities')
    host = BuiltHost(None)
    net = host.root.netInterface()
    net.openNetFle(str(path))
    assert net.netFilePath() == str(path)
    for line in net.buslines():
        assert net.removeBusLine(line)
    assert not net.buslines() and net.saveRoadNet()
    points = {point.id(): point for point in net.dispatchPoints()}
    assert points[1].link().id() == 1 and points[1].dispatchMode() == 0
    assert points[2].laneConnector() is not None and points[2].dispatchMode() == 1
    codes = [t.vehicleTypeCode for t in net.vehicleTypes()]
    connector = points[2].laneConnector().connector().id()
    host.end()
    return str(path), codes, connector


def test_a_network_whose_only_traffic_is_its_dispatch_points_runs(dispatch_only):
    network, codes, connector = dispatch_only
    callbacks = simulator()
    run(callbacks, network, 200)
    on_link = [seen for seen in callbacks.first_seen.values() if seen[0]]
    on_connector = sorted((seen[3], seen[2]) for seen in callbacks.first_seen.values() if not seen[0])
    # 20 over 600 s: within one of a third of them in the first 200 s.
    assert {road for _, road, _, _ in on_link} == {1} and 5 <= len(on_link) <= 8
    assert [road for _, road, _, _ in (s for s in callbacks.first_seen.values() if not s[0])] == [connector] * 3
    assert [code for _, code in on_connector] == codes[:3]
    assert [round(seconds) for seconds, _ in on_connector] == [60, 120, 180]


def test_the_plugins_dispatch_intervals_replace_the_points_own(dispatch_only):
    network, codes, _ = dispatch_only
    bicycle = codes[2]

    def calcDynaDispatchParameters(self):
        interval = trovaauto.Online.DispatchInterval()
        interval.dispatchId, interval.fromTime, interval.toTime, interval.vehiCount = 1, 0, 50, 12
        interval.bForceDeparture = True
        interval.mlVehicleConsDetail = [trovaauto.Online.VehiComposition(bicycle, 1.0)]
        return [interval]

    callbacks = simulator(calcDynaDispatchParameters=calcDynaDispatchParameters)
    run(callbacks, network, 90)
    on_link = [seen for seen in callbacks.first_seen.values() if seen[0]]
    assert len(on_link) == 12 and {code for _, _, code, _ in on_link} == {bicycle}
    assert max(seconds for _, _, _, seconds in on_link) < 60


@pytest.fixture(scope='module')
def buses_and_parking(tmp_path_factory):
    return str(write_crossroads(tmp_path_factory.mktemp('buses') / 'buses.trova', '--flow', '900', '--facilities',
                                '--car-park'))


def described(argument):
    """What a callback's argument was, kept past the run: its type and id
    (a vehicle's type name too), or the value itself."""
    if isinstance(argument, trovaauto.IVehicle):
        return ('IVehicle', argument.id(), argument.vehicleTypeName())
    for kind in (trovaauto.IBusLine, trovaauto.IBusStationLine):
        if isinstance(argument, kind):
            return (kind.__name__, argument.id())
    return argument


def noting(name):
    def callback(self, *args):
        self.calls.append((name,) + tuple(described(argument) for argument in args))
    return callback


def test_bus_and_parking_callbacks_come_with_their_objects(buses_and_parking):
    names = ['beforeCreateGVehiclesForBusLine', 'busOnArriving', 'busArriving', 'busOnLeaving', 'beforeParking']
    callbacks = simulator(**{name: noting(name) for name in names})
    run(callbacks, buses_and_parking, 600)
    by_name = {}
    for call in callbacks.calls:
        by_name.setdefault(call[0], []).append(call[1:])
    assert set(by_name) == set(names)
    assert by_name['beforeCreateGVehiclesForBusLine'] == [(('IBusLine', 1), True)]
    for name in ('busOnArriving', 'busArriving', 'busOnLeaving'):
        for bus, station, *counts in by_name[name]:
            assert bus[0] == 'IVehicle' and bus[2] == BUS and station[0] == 'IBusStationLine'
            assert len(counts) == {'busOnArriving': 0, 'busArriving': 4, 'busOnLeaving': 5}[name]
            assert all(isinstance(count, int) and count >= 0 for count in counts)
    # Each bus arrives, stands and leaves at a stop, in that order.
    order = [(call[0], call[1][1], call[2][1]) for call in callbacks.calls if call[0].startswith('bus')]
    first = order[0]
    assert [entry[0] for entry in order if entry[1:] == first[1:]] == ['busOnArriving', 'busArriving',
                                                                      'busOnLeaving']
    parked = by_name['beforeParking']
    assert parked and all(vehicle[0] == 'IVehicle' and vehicle[2] != BUS for (vehicle,) in parked)


def test_a_line_held_back_sends_no_buses(buses_and_parking):
    def ref_beforeCreateGVehiclesForBusLine(self, line, keepOn):
        keepOn.value = False

    callbacks = simulator('PyCustomerSimulator',
                          ref_beforeCreateGVehiclesForBusLine=ref_beforeCreateGVehiclesForBusLine)
    run(callbacks, buses_and_parking, 120)
    assert callbacks.first_seen and BUS not in callbacks.type_names


def test_buses_run_when_the_plugin_lets_them(buses_and_parking):
    callbacks = simulator()
    run(callbacks, buses_and_parking, 120)
    assert BUS in callbacks.type_names


def test_the_view_shows_a_vehicles_run_information_over_it(tmp_path):
    network = str(write_crossroads(tmp_path / 'info.trova', '--flow', '900'))
    callbacks = simulator(vehiRunInfo=lambda self, vehicle: 'vehicle {}'.format(vehicle.id()))
    host = BuiltHost(SimulatorPlugin(callbacks), netFile=network, showWindow=True)
    host.window.resize(900, 700)
    simu = host.root.simuInterface()
    assert host.command('sim.preview.start', simulationMultiplier=20)['success']
    assert until(lambda: simu.vehiCountRunning() > 3)
    host.command('sim.pause')
    settle(200)
    viewport = host.view.viewport()

    def tooltip_at(point):
        QToolTip.hideText()
        settle(400)  # a tooltip goes after a moment
        spot = host.view.mapFromScene(point)
        QApplication.sendEvent(viewport, QHelpEvent(QEvent.ToolTip, spot, viewport.mapToGlobal(spot)))
        return QToolTip.text() if QToolTip.isVisible() else ''

    [first, *_] = simu.getVehisStatus()
    assert tooltip_at(first.mPoint.toPointF()) == 'vehicle {}'.format(first.vehiId)
    assert tooltip_at(first.mPoint.toPointF() + QPointF(0, 40)) == ''
    host.command('sim.stop')
    host.end()
