"""Signal control, detectors and zones of the reference network and
simulation through trovaauto: a sample's objects read as its file holds
them, changed through Python and saved; a plan changed from Python in the
lamps of the run from its next cycle and in the next run; what detectors
measure; closed lanes; objects the network removes or closes; what the
host holds for a script."""

import gc
import sqlite3
import weakref

import pytest
import shiboken2

import trovaauto
import trovaprobe
from network_host import Network, write_sample

Control = trovaprobe.ProbeControl
Run = trovaprobe.ProbeSimulation
Host = trovaprobe.ProbeControlHost
Online = trovaauto.Online
Metric, Pixel = trovaauto.Metric, trovaauto.Pixel
STEPS_PER_SECOND = 10


def rows(path, sql, *parameters):
    with sqlite3.connect(path) as database:
        return database.execute(sql, parameters).fetchall()


@pytest.fixture
def control_file(tmp_path):
    """The crossroads with flows of 600 vehicles an hour, its plan (controller
    1, plan 1, phases 1 to 4 in turn: 20 s green, 3 s amber, 2 s clearance),
    its detectors and zones, as trova-sample-net writes it."""
    return str(write_sample(tmp_path / 'control.trova', 'crossroads', '--flow', '600', '--plan', '--detectors',
                            '--zones'))


def test_a_samples_signal_control_reads_as_its_file_holds_it(control_file):
    assert Network.open(control_file) == ''
    [controller] = Control.signalControllers(False)
    assert [(controller.id(), controller.name())] == rows(control_file, 'SELECT id, name FROM signal_controller')
    [plan] = controller.plans()
    assert controller.isValid() and plan is Control.signalPlans(False)[0]
    assert [(plan.id(), plan.name(), plan.phaseDifference(), plan.cycleTime(), plan.fromTime(), plan.toTime())] == \
        rows(control_file, 'SELECT id, name, offset, cycle, from_time, to_time FROM signal_plan')
    assert plan.trafficName() == controller.name()
    phases = plan.phases()
    assert [(phase.id(), phase.phaseName()) for phase in phases] == \
        rows(control_file, 'SELECT id, name FROM signal_phase ORDER BY number')
    for phase in phases:
        assert [(colour.color, colour.interval) for colour in phase.listColor()] == \
            rows(control_file, 'SELECT color, duration FROM signal_phase_color WHERE phase_id = ? ORDER BY seq',
                 phase.id())
        lamps = rows(control_file, 'SELECT lamp_id FROM signal_phase_lamp WHERE phase_id = ? ORDER BY lamp_id',
                     phase.id())
        assert [(lamp.id(),) for lamp in phase.signalLamps()] == lamps
        assert phase.signalLampIds() == ','.join(str(lamp) for (lamp,) in lamps)
        assert all(lamp.signalPhase() is phase and lamp.signalPlan() is plan for lamp in phase.signalLamps())
        assert phase.signalPlan() is plan and phase.cycleTime() == 100
    assert [(lamp.id(), lamp.name(), lamp.laneObject().id()) for lamp in Control.signalLamps(False)] == \
        rows(control_file, 'SELECT id, name, lane_id FROM signal_lamp ORDER BY id')
    assert {lamp.color() for lamp in Control.signalLamps(False)} == {'off'}


def test_a_samples_detectors_and_zones_read_as_its_file_holds_them(control_file):
    assert Network.open(control_file) == ''
    assert [(c.id(), c.collName(), c.lane().id(), c.distToStart(), c.fromTime(), c.toTime(), c.aggregateInterval())
            for c in Control.collectors(False)] == \
        rows(control_file, 'SELECT id, name, lane_id, distance, from_time, to_time, aggregate_interval'
                           ' FROM vehicle_collector')
    assert [(c.id(), c.counterName(), c.lane().id(), c.distToStart(Metric)) for c in Control.queueCounters(False)] == \
        rows(control_file, 'SELECT id, name, lane_id, distance FROM vehicle_queue_counter')
    assert [(d.id(), d.detectorName(), d.link_startDetector().id(), d.distance_startDetector(),
             d.link_endDetector().id(), d.distance_endDetector()) for d in Control.travelDetectors(False)] == \
        rows(control_file, 'SELECT id, name, start_link_id, start_distance, end_link_id, end_distance'
                           ' FROM vehicle_travel_detector')
    [works] = Control.roadWorkZones(False)
    assert [(works.id(), works.name(), works.sectionId(), works.location(), works.zoneLength(), works.limitSpeed(),
             works.duration(), works.isBorrowed())] == \
        rows(control_file, 'SELECT id, name, link_id, location, length, speed_limit_kmh, duration, borrowed'
                           ' FROM road_work_zone')
    [accident] = Control.accidentZones(False)
    assert [(i.intervalId(), i.accidentZoneId(), i.startTime(), i.endTime(), i.laneNumbers())
            for i in accident.accidentZoneIntervals()] == \
        [row[:4] + ([row[4]],) for row in rows(
            control_file, 'SELECT id, zone_id, start_time, end_time, lane_number FROM accident_zone_interval'
                          ' JOIN accident_zone_interval_lane ON interval_id = id')]
    [limited] = Control.limitedZones(False)
    [reconstruction] = Control.reconstructions(False)
    assert (reconstruction.roadWorkZoneId(), reconstruction.limitedZoneId()) == (works.id(), limited.id())
    assert [(reconstruction.passagewayLength(), reconstruction.passagewayLimitedSpeed())] == \
        rows(control_file, 'SELECT passageway_length, passageway_speed_limit_kmh FROM reconstruction')


def test_changes_through_python_are_saved(control_file, tmp_path):
    assert Network.open(control_file) == ''
    [plan] = Control.signalPlans(False)
    plan.setCycleTime(90)
    plan.phases()[0].setColorList([Online.ColorInterval('green', 30), Online.ColorInterval('amber', 4)])
    plan.phases()[1].setColorList([Online.ColorInterval('purple', 30)])
    assert plan.movePhase(plan.phases()[3].id(), 0)
    Control.collectors(False)[0].setName('entry west')
    Control.collectors(False)[1].setDistToStart(1000.0)
    Control.roadWorkZones(False)[0].setBorrowed(True)
    saved = str(tmp_path / 'saved.trova')
    assert Network.save(saved) == ''
    assert rows(saved, 'SELECT cycle FROM signal_plan') == [(90.0,)]
    assert rows(saved, "SELECT color, duration FROM signal_phase_color WHERE phase_id = 1 ORDER BY seq") == \
        [('green', 30.0), ('amber', 4.0)]
    assert rows(saved, 'SELECT COUNT(*) FROM signal_phase_color WHERE phase_id = 2') == [(4,)]
    assert rows(saved, 'SELECT id FROM signal_phase ORDER BY number') == [(4,), (1,), (2,), (3,)]
    assert rows(saved, 'SELECT name FROM vehicle_collector WHERE id = 1') == [('entry west',)]
    assert rows(saved, 'SELECT distance FROM vehicle_collector WHERE id = 2') == [(75.0,)]
    assert rows(saved, 'SELECT borrowed FROM road_work_zone') == [(1,)]


def lamp_colours(lamp, seconds):
    """The lamp's colour after each of the next seconds of the run."""
    colours = []
    for _ in range(seconds):
        Run.step(STEPS_PER_SECOND)
        colours.append(lamp.color())
    return colours


def colours_of(intervals, cycle, times):
    """What a phase of these (colour, seconds) intervals shows at the times."""
    def at(time):
        local, start = time % cycle, 0
        for colour, length in intervals:
            if local < start + length:
                return colour
            start += length
        return 'red'
    return [at(time) for time in times]


def test_a_plan_changed_from_python_changes_the_lamps_from_the_next_cycle_and_run(control_file):
    assert Run.startFile(control_file) == ''
    [plan] = Control.signalPlans(True)
    phase = plan.phases()[0]
    lamp = phase.signalLamps()[0]
    old = [(colour.color, colour.interval) for colour in phase.listColor()]
    assert lamp_colours(lamp, 110) == colours_of(old, 100, range(1, 111))
    new = [('red', 50), ('green', 50)]
    phase.setColorList([Online.ColorInterval(*interval) for interval in new])
    # The cycle in progress runs as it began; the next one is the new.
    assert lamp_colours(lamp, 190) == colours_of(old, 100, range(111, 200)) + colours_of(new, 100, range(200, 301))
    state = phase.phaseColor()
    assert (state.phaseId, state.phaseNumber, state.color, state.mrIntervalSetted, state.mrIntervalByNow) == \
        (phase.id(), 1, 'red', 50, 0)
    assert Run.startAgain() == ''
    assert lamp_colours(lamp, 60) == colours_of(new, 100, range(1, 61))
    Run.end()


@pytest.mark.parametrize('vehicles_per_hour', [300, 900, 1800])
def test_collectors_count_the_vehicles_that_passed(tmp_path, vehicles_per_hour):
    """The straight road with a collector halfway along each lane and a
    travel-time detector along it, measuring until every vehicle has left."""
    file = str(write_sample(tmp_path / 'straight.trova', 'straight', '--flow', str(vehicles_per_hour), '--detectors'))
    assert Network.open(file) == ''
    for detector in Control.collectors(False) + Control.travelDetectors(False):
        detector.setToTime(3700)
        detector.setAggregateInterval(100)
    assert Network.save(file) == ''
    assert Run.startFile(file) == ''
    seen = set()
    for _ in range(3700):
        Run.step(STEPS_PER_SECOND)
        seen |= {vehicle.id() for vehicle in Run.vehicles()}
    assert not Run.vehicles()
    collected = Control.collected()
    assert sorted(record.vehiId for record in collected) == sorted(seen)
    assert {record.collectorId for record in collected} == {1, 2}
    assert sum(interval.vehiCount for interval in Control.collectedAggregates()) == len(collected)
    travelled = Control.travelled()
    assert sorted(record.vehiId for record in travelled) == sorted(seen)
    assert all(179 < record.travelDistance < 181 and record.travelTime > 0 for record in travelled)
    Run.end()


def test_no_vehicle_drives_on_a_closed_lane_inside_active_road_works(control_file):
    assert Run.startFile(control_file) == ''
    [works] = Control.roadWorkZones(True)
    closed = set(works.laneObjectIds())
    start, end = works.location(), works.location() + works.zoneLength()
    beside = 0
    for _ in range(300 * STEPS_PER_SECOND // 2):
        Run.step(2)
        for vehicle in Run.vehicles():
            lane = vehicle.lane()
            if lane is None or lane.link().id() != works.sectionId():
                continue
            front = vehicle.vehicleDriving().currDistanceInRoad()
            inside = front >= start and front - vehicle.length() < end
            assert not (inside and lane.id() in closed)
            beside += inside
    assert beside > 0
    assert any(interval.maxQueueLength > 0 for interval in Control.queueAggregates())
    lamps = set(Control.signalLamps(True))
    ahead = [vehicle.vehicleDriving().getCurrSignalLamp() for vehicle in Run.vehicles()]
    assert {lamp for lamp in ahead if lamp is not None} <= lamps and any(ahead)
    Run.end()


def test_what_the_network_removes_stays_detached_until_it_closes():
    assert Network.openSample('crossroads')
    Control.addControl()
    collector = Control.collectors(False)[2]
    [zone] = Control.accidentZones(False)
    [plan] = Control.signalPlans(False)
    phase = plan.phases()[0]
    assert Control.remove('collector', 3) and Control.remove('accidentZone', 1)
    assert (collector.collName(), collector.lane(), collector.distToStart()) == ('', None, 0.0)
    assert (zone.name(), zone.section(), zone.accidentZoneIntervals()) == ('', None, [])
    assert [c.id() for c in Control.collectors(False)][:3] == [1, 2, 4]
    Control.closeNetwork()
    for closed in (collector, zone, plan, phase):
        assert not shiboken2.isValid(closed)
        with pytest.raises(RuntimeError, match='already deleted'):
            closed.id()


def test_an_interval_is_added_as_a_copy_and_kept_by_its_zone():
    assert Network.openSample('crossroads')
    Control.addControl()
    [zone] = Control.accidentZones(False)
    param = Online.DynaAccidentZoneIntervalParam()
    param.startTime, param.endTime, param.location, param.length = 1200, 1800, 30.0, 20.0
    param.limitedSpeed, param.mlFromLaneNumber = 20.0, [1]
    interval = zone.addAccidentZoneInterval(param)
    param.startTime = 5000
    assert (interval.startTime(), interval.laneNumbers(), interval.accidentZoneId()) == (1200, [1], zone.id())
    watch = weakref.ref(interval)
    del interval
    gc.collect()
    assert watch() is not None
    assert zone.findAccidentZoneIntervalByStartTime(1200) is watch()
    param.endTime = 5600
    assert zone.addAccidentZoneInterval(param) is not None and zone.findAccidentZoneIntervalByStartTime(1000) is None
    [reconstruction] = Control.reconstructions(False)
    first, second = reconstruction.dynaReconstructionParam(), reconstruction.dynaReconstructionParam()
    assert first is not second
    assert (first.id, first.passagewayLength, first.borrowedNum) == (second.id, second.passagewayLength,
                                                                     second.borrowedNum) == (1, 30.0, 1)
    first.passagewayLength = 99.0
    assert reconstruction.dynaReconstructionParam().passagewayLength == 30.0


def test_a_plan_of_python_lives_while_the_networks_controller_holds_it():
    assert Network.openSample('crossroads')
    Control.addControl()
    controller = Control.signalControllers(False)[0]
    plan = trovaauto.ISignalPlan(objectName='evening')
    watch = weakref.ref(plan)
    controller.addPlan(plan)
    del plan
    gc.collect()
    assert controller.plans()[-1] is watch() and watch().objectName() == 'evening'
    controller.removePlan(watch())
    gc.collect()
    assert watch() is None
    # Held without a Python object of the controller, until the network closes.
    kept = trovaauto.ISignalPlan()
    watch = weakref.ref(kept)
    controller.addPlan(kept)
    del kept, controller
    gc.collect()
    assert watch() is not None and Control.signalControllers(False)[0].plans()[-1] is watch()
    Control.closeNetwork()
    gc.collect()
    assert watch() is None


def test_meta_object_calls_of_a_python_plan_on_the_simulation_thread():
    class Morning(trovaauto.ISignalPlan):
        pass

    plan = Morning()
    assert Run.start('crossroads', 600.0) == ''
    Run.run(100)
    try:
        assert Host.metaObjectOnSimulationThread(plan) == 'Morning true'
        assert Host.metaObjectOnSimulationThread(Control.signalPlans(True)[0]) == 'ISignalPlan true'
    finally:
        Run.end()
