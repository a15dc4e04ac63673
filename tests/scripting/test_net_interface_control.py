"""Signal control, toll stations and car parks, and vehicle detectors
through the network interface: the argument rules of their methods (on a
NetInterface a program made, which holds no network), then over a running
reference host: made, changed, refused and removed, saved and opened again;
the detectors measuring in a run."""

import time

import pytest
from PySide2.QtCore import QPointF, Qt

import trovaauto
import trovaprobe
from conftest import WRONG_ARGUMENTS, answer_and_warnings, assert_net_call
from network_host import run_example, write_crossroads
from plugin_host import network_fixtures, settle

Host = trovaprobe.ProbeHostInterfaces
UnitOfMeasure = trovaauto.UnitOfMeasure
Colour = trovaauto.Online.ColorInterval
TollLane = trovaauto.Online.TollStation.DynaTollLane
TollTimes = trovaauto.Online.TollStation.DynaTollParkingTimeDis
ParkingRegion = trovaauto.Online.ParkingLot.DynaParkingRegion
ParkingTimes = trovaauto.Online.ParkingLot.DynaParkingTimeDis
TOO_MANY = 'too many arguments'
NOT_ENOUGH = 'not enough arguments'
METRIC = UnitOfMeasure.Metric

# (method, positional arguments, keywords, outcome): None for a call the
# binding takes (answered by the network-less defaults); "=" before Python's
# own message as it stands.
CALLS = [
    # Signal control: positional arguments only, exactly as many as declared.
    ('signalLampCount', (1,), {}, '{}() takes no arguments (1 given)'),
    ('findSignalPlanById', ('1',), {}, WRONG_ARGUMENTS),
    ('findSignalPlanByName', (), {'name': 'p'}, '{}() takes no keyword arguments'),
    ('createSignalPlan', (None, 'p', 60, 0, 0, 3600), {}, None),
    ('createSignalPlan', (None, 'p', 60), {}, 'createSignalPlan expected 6 arguments, got 3'),
    ('createSignalPlan', (None, 'p', 60, 0, 0), {'endTime': 3600}, '=createSignalPlan() takes no keyword arguments'),
    ('createSignalPlanSignalPhase', (None, 'n', []), {}, None),
    ('createSignalPlanSignalPhase', (None, 'n', (Colour('green', 30), Colour('red', 30))), {}, None),
    ('createSignalPlanSignalPhase', (None, 'n', [Colour('green', 30), ('red', 30)]), {}, WRONG_ARGUMENTS),
    ('createSignalPlanSignalPhase', (None, 'n', (c for c in [Colour()])), {}, WRONG_ARGUMENTS),
    ('removeSignalPhase', (None, 5), {}, None),
    ('createSignalLamp', (None, 'l', 1, 0, 10.0), {}, None),
    ('createTrafficSignalLamp', (None, 'l', 1, 0), {}, 'createTrafficSignalLamp expected 5 arguments, got 4'),
    ('addSignalPhaseToLamp', (3, None), {}, None),
    ('addSignalPhaseToLamp', (None, 3), {}, WRONG_ARGUMENTS),
    ('transferSignalPhase', (None, None, None), {}, None),
    # Toll stations and car parks: records of their own type only; name the
    # only keyword, the count tested first.
    ('createTollLane', (TollLane(),), {}, None),
    ('createTollLane', (None,), {}, WRONG_ARGUMENTS),
    ('createTollLane', ({},), {}, WRONG_ARGUMENTS),
    ('updateParkingRegion', (TollLane(),), {}, WRONG_ARGUMENTS),
    ('createTollParkingTimeDis', (ParkingTimes(),), {}, WRONG_ARGUMENTS),
    ('createTollDecisionPoint', (None, 12.5), {}, None),
    ('createTollDecisionPoint', (None, 12.5), {'name': 'n', 'colour': 1}, TOO_MANY),
    ('createTollDecisionPoint', (None, 12.5), {'colour': 1}, None),
    ('createTollDecisionPoint', (None, 12.5, 'n'), {'name': 'n'}, TOO_MANY),
    ('createTollDecisionPoint', (None,), {}, NOT_ENOUGH),
    ('createParkingDecisionPoint', (), {'pLink': None, 'distance': 12.5}, NOT_ENOUGH),
    ('createParkingDecisionPoint', (None, 12.5, 3), {}, WRONG_ARGUMENTS),
    ('createTollRouting', (None,), {}, 'createTollRouting expected 2 arguments, got 1'),
    ('removeTollLaneById', ('1',), {}, WRONG_ARGUMENTS),
    ('removeParkingRouting', (None,), {}, None),
    # Detectors: unit by position or keyword, the strict enum.
    ('createVehiCollectorOnLink', (None, 50.0), {}, None),
    ('createVehiCollectorOnLink', (None, 50.0), {'unit': METRIC}, None),
    ('createVehiCollectorOnLink', (None, 50.0, METRIC), {'unit': METRIC}, TOO_MANY),
    ('createVehiCollectorOnLink', (None, 50.0, 1), {}, WRONG_ARGUMENTS),
    ('createVehiQueueCounterOnConnector', (None,), {}, NOT_ENOUGH),
    ('createVehiQueueCounterOnConnector', (None, '5'), {}, WRONG_ARGUMENTS),
    ('createVehicleTravelDetector_link2link', (None, None, 10.0), {}, NOT_ENOUGH),
    ('createVehicleTravelDetector_conn2link', (None, None, 1.0, 2.0, METRIC, 6), {}, TOO_MANY),
    ('removeVehiCollector', (None,), {}, None),
]


@pytest.mark.parametrize('method, args, kwargs, outcome', CALLS)
def test_argument_rules(method, args, kwargs, outcome):
    assert_net_call(trovaauto.NetInterface(), method, args, kwargs, outcome)


def test_a_python_made_interface_has_no_control_or_facilities():
    net = trovaauto.NetInterface()
    assert (net.signalLampCount(), net.signalPlans(), net.tollLanes(), net.vehiTravelDetectors()) == (0, [], [], [])
    made = net.createTollParkingTimeDis(TollTimes())
    assert (made.id, made.name, made.parkingTimeList) == (-1, '', [])
    assert net.createVehicleTravelDetector_conn2conn(None, None, 1.0, 2.0) == []


def test_what_the_host_gets_from_overrides():
    class Wrong(trovaauto.NetInterface):
        def signalLampCount(self):
            return 'three'

    class Raising(trovaauto.NetInterface):
        def createParkingTimeDis(self, param):
            raise ValueError('refused')

    class Given(trovaauto.NetInterface):
        def createParkingTimeDis(self, param):
            made = ParkingTimes()
            made.id = param.id + 8
            return made

    assert answer_and_warnings(Host.signalLampCount, Wrong()) == (
        0, ['Invalid return value in function NetInterface.signalLampCount, expected int, got str.'])
    assert Host.createdParkingTimeDisId(Raising()) == -1 and Host.createdParkingTimeDisId(Given()) == 7


host, net = network_fixtures('control.trova')


def make_junction(net):
    """A link to a junction at (100, 0) and two links leaving it, joined lane
    by lane; the links and connectors."""
    west = net.createLink([QPointF(0, 0), QPointF(100, 0)], 2, 'west')
    east = net.createLink([QPointF(120, 0), QPointF(300, 0)], 2, 'east')
    south = net.createLink([QPointF(110, 10), QPointF(110, 200)], 1, 'south')
    ahead = net.createConnector(west.id(), east.id(), [0, 1], [0, 1], 'ahead')
    right = net.createConnector(west.id(), south.id(), [0], [0], 'right')
    return (west, east, south), (ahead, right)


def reopen(net):
    assert net.saveRoadNet()
    net.openNetFle(net.netFilePath())


def colours(phase):
    return [(c.color, c.interval) for c in phase.listColor()]


def test_signal_control_made_changed_and_kept(net):
    (west, east, south), (ahead, right) = make_junction(net)
    assert (net.signalLampCount(), net.signalControllers(), net.signalPlans(), net.signalPlanIds()) == (0, [], [], [])
    controller = net.createSignalController('junction')
    for refused in [net.createSignalPlan(controller, 'bad', 0, 0, 0, 3600),
                    net.createSignalPlan(controller, 'bad', 60, 0, 100, 100), net.createSignalPlan(None, 'p', 60, 0, 0, 9)]:
        assert refused is None
    plan = net.createSignalPlan(controller, 'day', 60, 5, 0, 3600)
    assert net.findSignalPlanById(plan.id()) is plan is net.findSignalPlanByName('day')
    assert net.findSignalControllerByName('junction') is controller and controller.plans() == [plan]
    go = net.createSignalPlanSignalPhase(plan, 'go', [Colour('green', 27), Colour('amber', 3)])
    turn = net.createSignalPlanSignalPhase(plan, 'turn', (Colour('red', 30), Colour('green', 30)))
    assert net.createSignalPlanSignalPhase(plan, 'bad', [Colour('blue', 3)]) is None
    assert [p.phaseName() for p in plan.phases()] == ['go', 'turn'] and net.findSignalPhase(go.id()) is go
    [lane0, lane1] = west.lanes()
    on_lane = net.createSignalLamp(go, 'lane', lane1.id(), 0, 95.0)
    on_turn = net.createSignalLamp(turn, 'turn', lane0.id(), south.lanes()[0].id(), 1.0)
    spare = net.createTrafficSignalLamp(controller, 'spare', lane0.id(), 0, 95.0)
    for refused in [net.createSignalLamp(go, 'off the lane', lane0.id(), 0, 500.0),
                    net.createSignalLamp(go, 'no such turn', lane1.id(), south.lanes()[0].id(), 1.0)]:
        assert refused is None
    assert net.signalLamps() == [on_lane, on_turn, spare] and net.signalLampCount() == 3
    assert on_turn.laneObject().id() == right.laneConnectors()[0].id() and spare.signalPhase() is None
    net.addSignalPhaseToLamp(turn.id(), spare)
    seen = []
    plan.planChanged.connect(lambda: seen.append('changed'), Qt.DirectConnection)
    net.transferSignalPhase(go, turn, on_lane)
    assert seen == ['changed'], 'both phases are of one plan: it changes once'
    net.removeSignalPhaseFromLamp(turn.id(), on_turn)
    assert [lamp.name() for lamp in turn.signalLamps()] == ['lane', 'spare'] and go.signalLamps() == []
    assert net.removeSignalLamp(on_turn) and not net.removeSignalLamp(on_turn)
    assert net.findSignalLamp(on_turn.id()) is None and on_turn.name() == ''
    net.removeSignalPhase(plan, go.id())
    reopen(net)
    [plan_again] = net.signalPlans()
    assert (plan_again.name(), plan_again.cycleTime(), plan_again.phaseDifference(), plan_again.trafficName()) == (
        'day', 60, 5, 'junction')
    assert [(p.phaseName(), colours(p)) for p in plan_again.phases()] == [('turn', [('red', 30), ('green', 30)])]
    assert [l.name() for l in plan_again.phases()[0].signalLamps()] == ['lane', 'spare']
    # The host destroyed the plan of the network it closed.
    with pytest.raises(RuntimeError):
        plan.name()


def test_detectors_made_refused_removed_and_kept(net):
    (west, east, south), (ahead, right) = make_junction(net)
    lane, turn = west.lanes()[0], right.laneConnectors()[0]
    with pytest.raises(TypeError):
        net.createVehiCollectorOnLink(west, 50.0)
    collector = net.createVehiCollectorOnLink(lane, 50.0)
    in_pixels = net.createVehiCollectorOnLink(lane, trovaauto.m2p(40.0), UnitOfMeasure.Pixel)
    on_turn = net.createVehiCollectorOnConnector(turn, 2.0, unit=METRIC)
    assert net.createVehiCollectorOnLink(lane, 150.0) is None and net.createVehiCollectorOnLink(None, 5.0) is None
    assert (collector.lane() is lane, in_pixels.distToStart(), on_turn.laneConnector() is turn) == (True, 40.0, True)
    counter = net.createVehiQueueCounterOnLink(lane, 95.0)
    net.createVehiQueueCounterOnConnector(turn, 1.0)
    assert net.findVehiQueueCounter(counter.id()) is counter is net.findVehiQueueCounter(counter.id())
    made = [net.createVehicleTravelDetector_link2link(west, east, 10.0, 100.0),
            net.createVehicleTravelDetector_link2conn(west, turn, 10.0, 1.0),
            net.createVehicleTravelDetector_conn2link(turn, south, 1.0, 50.0),
            net.createVehicleTravelDetector_conn2conn(turn, turn, 0.5, 1.5),
            net.createVehicleTravelDetector_link2link(west, east, 10.0, 900.0)]
    assert [len(m) for m in made] == [1, 1, 1, 1, 0]
    assert made[2][0].link_endDetector() is south and made[2][0].laneConnector_startDetector() is turn
    assert net.removeVehiCollector(in_pixels) and not net.removeVehiCollector(in_pixels)
    assert net.findVehiInfoCollector(in_pixels.id()) is None and in_pixels.lane() is None
    reopen(net)
    assert [(c.lane() is not None, c.distToStart()) for c in net.vehiInfoCollectors()] == [(True, 50.0), (False, 2.0)]
    assert [c.distToStart() for c in net.vehiQueueCounters()] == [95.0, 1.0]
    assert [(d.distance_startDetector(), d.distance_endDetector()) for d in net.vehiTravelDetectors()] == [
        (10.0, 100.0), (10.0, 1.0), (1.0, 50.0), (0.5, 1.5)]


def toll_times(name, seconds):
    record = TollTimes()
    record.name = name
    time = trovaauto.Online.TollStation.DynaTollParkingTime()
    details = []
    for value, share in seconds:
        detail = trovaauto.Online.TollStation.DynaMtcTimeDetail()
        detail.time, detail.prop = value, share
        details.append(detail)
    time.timeDisList = details
    record.parkingTimeList = [time]
    return record


def parking_times(name, seconds):
    record = ParkingTimes()
    record.name = name
    entries = []
    for value, share in seconds:
        entry = trovaauto.Online.ParkingLot.DynaParkingParkTime()
        entry.time, entry.prop = value, share
        entries.append(entry)
    record.parkingTimeList = entries
    return record


def time_values(record):
    return [(d.time, d.prop) for d in record.parkingTimeList[0].timeDisList]


def test_toll_stations_made_updated_removed_and_kept(net):
    (west, east, south), _ = make_junction(net)
    assert (net.tollLanes(), net.tollDecisionPoints(), net.tollParkingTimeDis()) == ([], [], [])
    given = toll_times('cash', [(10.0, 0.5), (20.0, 0.5)])
    cash = net.createTollParkingTimeDis(given)
    assert cash is not given and cash.id > 0 and time_values(cash) == [(10.0, 0.5), (20.0, 0.5)]
    cash.name = 'changed here only'
    assert [d.name for d in net.tollParkingTimeDis()] == ['cash']
    bad = toll_times('bad', [(-1.0, 1.0)])
    assert net.createTollParkingTimeDis(bad).id == -1 and len(net.tollParkingTimeDis()) == 1
    record = TollLane()
    record.name, record.roadId, record.laneNumber, record.location, record.length = 'lane', east.id(), 1, 20.0, 30.0
    point = trovaauto.Online.TollStation.DynaTollPoint()
    point.location, point.timeDisId, point.enable = 15.0, cash.id, True
    record.tollPoint = [point]
    lane = net.createTollLane(record)
    record.laneNumber = 5
    assert net.createTollLane(record) is None and net.tollLanes() == [lane]
    record.id, record.laneNumber, record.name = lane.id(), 0, 'renamed'
    assert net.updateTollLane(record) is lane and lane.name() == 'renamed'
    assert net.findTollLane(lane.id()) is lane and net.findTollLane(999) is None
    point = net.createTollDecisionPoint(west, 10.0)
    named = net.createTollDecisionPoint(west, 20.0, name='named')
    assert point.name() == '' and named.name() == 'named' and net.createTollDecisionPoint(west, 500.0) is None
    routing = net.createTollRouting(point, lane)
    routing_id = routing.id()
    assert [l.id() for l in routing.getLinks()] == [west.id(), east.id()]
    assert net.findTollRouing(routing.id()) is routing
    net.removeTollLane(lane)
    assert net.tollLanes() == [lane], 'a routing leads to it'
    net.removeTollParkingTimeDis(cash.id)
    assert len(net.tollParkingTimeDis()) == 1, 'a toll point uses it'
    update = toll_times('cash', [(30.0, 1.0)])
    update.id = cash.id
    assert time_values(net.updateTollParkingTimeDis(update)) == [(30.0, 1.0)]
    net.removeTollDecisionPoint(named)
    assert net.tollDecisionPoints() == [point] and isinstance(named, trovaauto.ITollDecisionPoint)
    reopen(net)
    [lane_again] = net.tollLanes()
    assert (lane_again.name(), lane_again.dynaTollLane().laneNumber) == ('renamed', 0)
    assert [p.timeDisId() for p in lane_again.tollPoints()] == [cash.id]
    assert [(d.name, time_values(d)) for d in net.tollParkingTimeDis()] == [('cash', [(30.0, 1.0)])]
    net.removeTollDecisionPointById(net.tollDecisionPoints()[0].id())
    net.removeTollLaneById(lane_again.id())
    assert (net.tollLanes(), net.tollDecisionPoints(), net.findTollRouing(routing_id)) == ([], [], None)


def test_routings_pass_only_connectors_with_lane_connectors(net):
    """A connector whose lane connectors are all gone leads no vehicle on:
    the shortest routing and a toll routing take the way round, or none."""
    (west, east, south), (ahead, _) = make_junction(net)
    for lane_connector in ahead.laneConnectors():
        assert net.removeLaneConnector(lane_connector)
    record = TollLane()
    record.name, record.roadId, record.laneNumber, record.location, record.length = 'lane', east.id(), 0, 20.0, 30.0
    lane = net.createTollLane(record)
    point = net.createTollDecisionPoint(west, 10.0)
    assert net.shortestRouting(west, east) is None and net.createTollRouting(point, lane) is None
    net.createConnector(south.id(), east.id(), [0], [0], 'back')
    way_round = [west.id(), south.id(), east.id()]
    for routing in [net.shortestRouting(west, east), net.createTollRouting(point, lane)]:
        assert [link.id() for link in routing.getLinks()] == way_round


def test_car_parks_made_updated_removed_and_kept(net):
    (west, east, south), _ = make_junction(net)
    record = ParkingRegion()
    record.name, record.roadId, record.laneNumber, record.location, record.length = 'park', south.id(), 0, 50.0, 40.0
    stall = trovaauto.Online.ParkingLot.DynaParkingStall()
    stall.location, stall.length, stall.width = 5.0, 6.0, 2.5
    record.parkingStalls = [stall, stall]
    region = net.createParkingRegion(record)
    assert net.parkingRegions() == [region] and len(region.dynaParkingRegion().parkingStalls) == 2
    record.id, record.parkingStalls = region.id(), [stall]
    assert net.updateParkingRegion(record) is region and len(region.dynaParkingRegion().parkingStalls) == 1
    record.id = 999
    assert net.updateParkingRegion(record) is None
    times = net.createParkingTimeDis(parking_times('short', [(120, 0.5), (240, 0.5)]))
    assert [(t.time, t.prop, t.parkingTimeDisId) for t in times.parkingTimeList] == [(120, 0.5, times.id),
                                                                                       (240, 0.5, times.id)]
    assert net.tollParkingTimeDis() == [] and [d.id for d in net.parkingTimeDis()] == [times.id]
    point = net.createParkingDecisionPoint(west, 5.0, 'to the park')
    routing = net.createParkingRouting(point, region)
    assert [l.id() for l in routing.getLinks()] == [west.id(), south.id()]
    assert net.findParkingRouing(routing.id()) is routing and net.parkingDecisionPoints() == [point]
    net.removeParkingRegion(region)
    assert net.parkingRegions() == [region], 'a routing leads to it'
    ids = routing.id(), region.id()
    reopen(net)
    assert [(d.name, [t.time for t in d.parkingTimeList]) for d in net.parkingTimeDis()] == [('short', [120, 240])]
    net.removeParkingRoutingById(ids[0])
    net.removeParkingRegionById(ids[1])
    net.removeParkingTimeDis(times.id)
    assert (net.parkingRegions(), net.parkingTimeDis(), len(net.parkingDecisionPoints())) == ([], [], 1)


def until(condition, seconds=60):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        settle(20)
    return True


def test_detectors_made_by_a_script_measure_in_a_run(host, tmp_path):
    net = host.root.netInterface()
    net.openNetFle(str(write_crossroads(tmp_path / 'measured.trova', '--flow', '900')))
    lane = net.links()[0].lanes()[0]
    collector = net.createVehiCollectorOnLink(lane, lane.length() / 2).id()
    counter = net.createVehiQueueCounterOnLink(lane, lane.length() - 1).id()
    reopen(net)
    simu = host.root.simuInterface()
    simu.setAcceMultiples(1000)
    simu.startSimu()
    assert until(lambda: simu.batchNumber() > 3000)
    simu.stopSimu()
    assert collector in {r.collectorId for r in simu.getVehisInfoCollected()}
    assert counter in {r.counterId for r in simu.getVehisQueueCounted()}


def test_the_example_signalises_a_crossroads_and_reads_its_detectors(tmp_path):
    done = run_example('net_signals.py', tmp_path / 'signals.trova')
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    assert lines[:2] == ['Crossroads: plan 全天 of 60 s, phases 南北 (4 lamps), 东西 (4 lamps)',
                         '  8 collectors, 8 queue counters']
    counts = [int(line.split()[-2]) for line in lines if line.startswith('  collector ')]
    queues = [float(line.split()[-2]) for line in lines if line.startswith('  queue counter ')]
    # Every entering lane carries traffic, and its red lamp holds some of it
    # up in each cycle.
    assert len(counts) == 8 and min(counts) > 0 and len(queues) == 8 and min(queues) > 0


def test_queue_counters_count_the_vehicles_standing_at_their_lamps(host, tmp_path):
    net = host.root.netInterface()
    net.openNetFle(str(write_crossroads(tmp_path / 'queues.trova', '--flow', '900', '--plan')))
    for lamp in net.signalLamps():
        net.createVehiQueueCounterOnLink(net.findLane(lamp.laneObject().id()), lamp.laneObject().length() - 1)
    reopen(net)
    lanes = {counter.id(): (counter.lane().id(), counter.distToStart()) for counter in net.vehiQueueCounters()}
    simu = host.root.simuInterface()
    simu.setAcceMultiples(1000)
    simu.startSimu()
    assert until(lambda: simu.batchNumber() > 1200)
    simu.pauseSimu()
    # Counters count at each whole second.
    while simu.batchNumber() % 10:
        simu.stepSimu()
    second = simu.batchNumber() // 10
    records = simu.getVehisQueueCounted()
    standing = {counter: standing_queue(simu.vehisInLane(lane), line) for counter, (lane, line) in lanes.items()}
    simu.stopSimu()
    assert {r.simuTime for r in records} == {second}
    assert {r.counterId: (r.vehiCount, round(r.queueLength, 6)) for r in records} == standing
    assert max(count for count, _ in standing.values()) > 1


def standing_queue(vehicles, line):
    """The vehicles that stand in a queue up to the line (slower than
    5 km/h, each within 10 m of the line or the one ahead; one standing
    over the line heads it): their count and the queue's length."""
    rear, count = line, 0
    ahead_first = sorted(vehicles, key=lambda v: v.vehicleDriving().currDistanceInRoad(), reverse=True)
    for vehicle in ahead_first:
        front = vehicle.vehicleDriving().currDistanceInRoad()
        if front - vehicle.length() >= line:
            continue
        if vehicle.currSpeed() >= 5 or rear - min(front, line) > 10:
            break
        rear, count = front - vehicle.length(), count + 1
    return count, round(line - rear, 6) if count else 0.0
