"""The vehicle objects over a running reference simulation: they read the
last completed step, a change acts at once on the simulation thread and at
the next step from any other, the supervisor's lists agree with the
vehicles' places, and a vehicle that leaves the network leaves an invalid
Python object behind."""

import threading
import weakref

import pytest
import shiboken2
from PySide2.QtCore import QPointF

import trovaauto
import trovaprobe
from conftest import parameters, raises_with
from vehicle_run import Metric, Run, busy_run, lane_of, put, quiet_run  # noqa: F401  (fixtures)
from vehicle_signatures import METHODS

GONE = 'Internal C++ object (trovaauto.{}) already deleted.'
Host = trovaprobe.ProbeVehicleHost
# The calculation steps in the order of IVehicle's setSteps_ methods.
STEP_COUNTS_IN_ORDER = [
    'beforeNextPoint', 'nextPoint', 'afterStep', 'isStopDriving', 'judgeIfOnTargetLane', 'reCalcdesirSpeed',
    'calcMaxLimitedSpeed', 'calcLimitedLaneNumber', 'calcSpeedLimitByLane', 'calcDistToEventObj',
    'calcChangeLaneSafeDist', 'reCalcToLeftLane', 'reCalcToRightLane', 'reCalcToLeftFreely', 'reCalcToRightFreely',
    'afterCalcTracingType', 'beforeMergingToLane', 'reSetFollowingType', 'calcAcce', 'reSetAcce', 'reSetSpeed',
    'reCalcAngle', 'recentTimeOfSpeedAndPos', 'travelOnChangingTrace', 'leaveOffChangingTrace', 'beforeNextRoad',
]


def lanes_of(link_id):
    return [lane.id() for lane in Run.link(link_id).lanes()]


def test_positions_advance_between_steps(busy_run):
    moving = [v for v in Run.vehicles() if v.roadIsLink() and v.currSpeed() > 10
              and v.vehicleDriving().distToEndpoint(True) > 10]
    assert len(moving) >= 5
    before = {v.id(): (lane_of(v), v.vehicleDriving().currDistanceInRoad(), v.pos(), v.currSpeed() / 3.6)
              for v in moving}
    assert [v.pos() for v in moving] == [before[v.id()][2] for v in moving]  # nothing moves without a step
    Run.step(1)
    for vehicle in moving:
        lane, along, place, speed = before[vehicle.id()]
        moved = vehicle.vehicleDriving().currDistance()
        assert moved == pytest.approx((speed + vehicle.currSpeed() / 3.6) / 2 * 0.1)
        if lane_of(vehicle) == lane:
            assert vehicle.vehicleDriving().currDistanceInRoad() == pytest.approx(along + moved)
        assert vehicle.pos() != place
        assert vehicle.preSpeed() == pytest.approx(speed * 3.6)


SCRIBBLED = -12345.5


def test_each_position_is_a_point_of_its_own(busy_run):
    """Positions are read so often that a point nobody holds any more is
    answered again: one that Python still reaches in any way never is."""
    vehicles = Run.vehicles()
    kept = [(v.pos(), QPointF(v.pos())) for v in vehicles]
    assert all(point is not v.pos() for (point, _), v in zip(kept, vehicles))
    marked, deleted = vehicles[0].pos(), vehicles[0].pos()
    marked.mark = 'kept'
    watched = vehicles[0].pos()
    watcher = weakref.ref(watched)
    shiboken2.delete(deleted)
    del marked, watched, deleted
    for _ in range(3):
        Run.step(1)
        for vehicle in vehicles:
            if shiboken2.isValid(vehicle):
                point = vehicle.pos()
                assert not hasattr(point, 'mark') and point is not watcher() and shiboken2.isValid(point)
                # A point changed and dropped comes back with the value read.
                assert point.x() != SCRIBBLED and point == vehicle.pos()
                point.setX(SCRIBBLED)
    assert all(point == copy for point, copy in kept)


def test_units(quiet_run):
    vehicle = put(Run, lanes_of(1)[0], 100.0, speed=10.0)
    assert vehicle.currSpeed() == vehicle.currSpeed(Metric) == pytest.approx(vehicle.currSpeed(trovaauto.Default))
    assert vehicle.currSpeed(trovaauto.Pixel) == pytest.approx(trovaauto.m2p(vehicle.currSpeed() / 3.6))
    assert vehicle.length(trovaauto.Pixel) == pytest.approx(trovaauto.m2p(vehicle.length()))
    assert vehicle.pos(trovaauto.Pixel).x() == pytest.approx(trovaauto.m2p(vehicle.pos().x()))
    assert vehicle.vehicleTypeName() == 'Car' and vehicle.name() == 'Car #{}'.format(vehicle.id())
    assert vehicle.lane().id() == lanes_of(1)[0] and vehicle.roadId() == 1 and vehicle.section().id() == 1
    assert vehicle.startLink().id() == 1 and vehicle.isStarted() and not vehicle.isExternal()


# A value for each required parameter, by the type its signature names.
ARGUMENTS = {
    'int': 1, 'long': 1, 'qreal': 1.0, 'bool': True, 'QString': 'x', 'QVariant': [1, 'two'], 'QJsonObject': {'a': 1},
    'void': shiboken2.VoidPtr(0), 'QList[PySide2.QtCore.QPointF]': [QPointF(1, 2), QPointF(3, 4)],
    'trovaauto.Online.DynaMultiDDrivingStatus': trovaauto.Online.DynaMultiDDrivingStatus(),
    'trovaauto.ILane': None, 'trovaauto.ILaneConnector': None, 'trovaauto.ILaneObject': None,
    'trovaauto.IRouting': None, 'trovaauto.ISingleRouting': None,
}


@pytest.mark.parametrize('name, target', [('IVehicle', lambda v: v), ('IVehicleDriving', lambda v: v.vehicleDriving())])
def test_every_method_answers_on_vehicles_of_a_run(busy_run, name, target):
    """On a link, on a lane connector, at the front of its lane: every
    method, stopVehicle last, then a step that takes the changes."""
    vehicles = Run.vehicles()
    chosen = [next(v for v in vehicles if v.roadIsLink()), next(v for v in vehicles if not v.roadIsLink()),
              next(v for v in vehicles if v.vehicleDriving().isFirstVehi())]
    texts = sorted(METHODS[name], key=lambda text: text.startswith('stopVehicle'))
    for vehicle in chosen:
        for text in texts:
            arguments = [ARGUMENTS[annotation] for _, annotation, default in parameters(text) if default is None]
            getattr(target(vehicle), text.split('(')[0])(*arguments)
    Run.step(1)
    if name == 'IVehicleDriving':  # stopVehicle took them out
        assert not any(shiboken2.isValid(v) for v in chosen)


def test_set_desired_speed_takes_effect_at_the_next_step(quiet_run):
    vehicle = put(Run, lanes_of(1)[0], 50.0, speed=15.0)
    assert vehicle.acce() >= 0
    vehicle.setDesirSpeed(18.0)
    # This thread steps the run: the change is in force at once, and the
    # step's values are still the last step's.
    assert vehicle.desirSpeed() == 18.0 and vehicle.acce() >= 0
    Run.step(1)
    assert vehicle.acce() < 0
    Run.step(300)
    assert vehicle.currSpeed() == pytest.approx(18.0, abs=0.5)


def test_a_change_from_another_thread_waits_for_the_next_step(quiet_run):
    vehicle = put(Run, lanes_of(1)[0], 50.0)
    driving = vehicle.vehicleDriving()
    other = threading.Thread(target=lambda: (vehicle.setDesirSpeed(30.0), vehicle.setTag(7),
                                             driving.moveToLane(Run.lane(lanes_of(1)[1]), 120.0)))
    other.start()
    other.join()
    assert (vehicle.desirSpeed(), vehicle.tag(), lane_of(vehicle)) != (30.0, 7, lanes_of(1)[1])
    Run.step(1)
    assert (vehicle.desirSpeed(), vehicle.tag(), lane_of(vehicle)) == (30.0, 7, lanes_of(1)[1])


def test_move_to_lane_moves_the_vehicle(quiet_run):
    right, left = lanes_of(1)
    vehicle = put(Run, right, 50.0, speed=0.0)
    driving = vehicle.vehicleDriving()
    assert driving.moveToLane(Run.lane(left), 200.0)
    assert lane_of(vehicle) == right  # published by the next step
    Run.step(1)
    assert lane_of(vehicle) == left and vehicle.lane().id() == left
    assert driving.currDistanceInRoad() == pytest.approx(200.0, abs=0.5)
    assert driving.laneNumber() == 1
    # Places that are no place for it change nothing.
    assert not driving.moveToLane(Run.lane(right), 10000.0)
    assert not driving.moveToLane(None, 5.0)
    assert not driving.moveToLane(lane_of_another_network(), 5.0)
    assert driving.move(Run.laneConnector(vehicle.lane().toLaneConnectors()[0].id()), 1.0)
    Run.step(1)
    assert vehicle.laneConnector() is not None and not vehicle.roadIsLink()


def lane_of_another_network():
    """A lane of another network than the run's."""
    trovaprobe.ProbeNetwork.openSample('crossroads')
    return trovaprobe.ProbeNetwork.lane(1)


def test_init_lane_puts_it_on_a_lane_of_its_link(quiet_run):
    right, left = lanes_of(1)
    vehicle = put(Run, right, 80.0, speed=5.0)
    vehicle.initLane(1)
    Run.step(1)
    assert lane_of(vehicle) == left
    # Where it was, and a step further.
    assert vehicle.vehicleDriving().currDistanceInRoad() == pytest.approx(81.0, abs=0.1)
    vehicle.initLane(0, 30.0, 0.0)
    Run.step(1)
    assert lane_of(vehicle) == right and vehicle.currSpeed() < 1.0


def test_the_same_python_object_for_every_route_to_a_vehicle(busy_run):
    vehicles = Run.vehicles()
    following = next(v for v in vehicles if v.vehicleFront() is not None)
    front = following.vehicleFront()
    assert following.vehicleFront() is front
    assert front in vehicles and vehicles[vehicles.index(front)] is front
    assert front.vehicleRear() is following or front.vehicleRear().vehiDistFront() <= following.vehiDistFront()
    assert following.vehiDistFront() >= 0 and following.vehiSpeedFront() == pytest.approx(front.currSpeed())
    assert following.vehicleDriving().vehicle() is following
    assert following.vehicleDriving() is following.vehicleDriving()


def test_the_supervisor_agrees_with_the_vehicles_places(busy_run):
    supervisor = Run.supervisor()
    vehicles = Run.vehicles()
    for link_id in range(1, 9):
        on_link = supervisor.vehisInLink(link_id)
        assert sorted(v.id() for v in on_link) == sorted(
            v.id() for v in vehicles if v.roadIsLink() and v.roadId() == link_id)
        for lane_id in lanes_of(link_id):
            on_lane = supervisor.vehisInLane(lane_id)
            assert all(v in on_link for v in on_lane)
            distances = [v.vehicleDriving().currDistanceInRoad() for v in on_lane]
            assert distances == sorted(distances, reverse=True)
    in_connectors = [v for connector in range(1, 13) for v in supervisor.vehisInConnector(connector)]
    assert sorted(v.id() for v in in_connectors) == sorted(v.id() for v in vehicles if not v.roadIsLink())
    one = in_connectors[0]
    connection = one.laneConnector()
    assert one in supervisor.vehisInLaneConnector(one.roadId(), connection.fromLane().id(), connection.toLane().id())
    assert supervisor.vehisInLink(99) == [] and supervisor.vehisInLaneConnector(1, 99, 99) == []
    assert supervisor.distanceTwoVehicle(one, one) == 0.0 and supervisor.distanceTwoVehicle(one, None) == 0.0


def test_a_vehicle_that_leaves_is_invalidated(quiet_run):
    vehicle = put(Run, lanes_of(1)[0], 60.0)
    driving, engine, other = vehicle.vehicleDriving(), vehicle.vehicleDriving().vehicleMultiDEngine(), put(
        Run, lanes_of(1)[1], 60.0)
    driving.stopVehicle()
    # Freed between steps only: the objects answer until the step ends.
    assert vehicle.id() > 0
    Run.step(1)
    raises_with(RuntimeError, GONE.format('IVehicle'), vehicle.id)
    raises_with(RuntimeError, GONE.format('IVehicleDriving'), driving.angle)
    raises_with(RuntimeError, GONE.format('IVehicleMultiDEngine'), engine.behaviorType)
    raises_with(RuntimeError, GONE.format('IVehicle'), Run.supervisor().distanceTwoVehicle, vehicle, other)
    raises_with(RuntimeError, GONE.format('IVehicle'), shiboken2.delete, vehicle)
    assert other.id() > 0 and vehicle not in Run.vehicles()
    # A new vehicle in the old one's place is an object of its own.
    newcomer = put(Run, lanes_of(1)[0], 60.0)
    assert newcomer is not vehicle and newcomer.id() != other.id()


def test_vehicles_that_reach_an_exit_are_invalidated_as_they_go(busy_run):
    exits = [v for v in Run.vehicles() if v.roadIsLink() and v.roadId() % 2 == 0]
    assert exits
    Run.step(600)
    gone = [v for v in exits if not shiboken2.isValid(v)]
    assert gone and all(v not in Run.vehicles() for v in gone)
    raises_with(RuntimeError, GONE.format('IVehicle'), gone[0].currSpeed)


def test_a_run_on_its_own_thread(busy_run):
    """Python reads while the simulation thread steps, retires and frees."""
    seen = []
    Run.run(1000)
    for _ in range(2000):
        for vehicle in Run.vehicles()[:5]:
            try:
                seen.append((vehicle.id(), vehicle.currSpeed(), vehicle.pos(), vehicle.vehicleFront()))
            except RuntimeError as error:  # it left meanwhile
                assert str(error) == GONE.format('IVehicle')
    Run.pause(True)
    tasks = Run.drivingManagerTask()
    steps = tasks.currBatchNumber()
    assert steps > 600 and tasks.timeOnBatchNumber(steps) == Run.timeMs() and seen
    assert Run.drivingTasks()[0].finished() and Run.drivingTasks()[0].semaphoreAvailable() == 1
    Run.stopRunning()
    raises_with(RuntimeError, GONE.format('IVehicleDrivingManagerTask'), tasks.currBatchNumber)


def test_on_the_simulation_thread_a_change_acts_at_once(busy_run):
    vehicle = next(v for v in Run.vehicles() if v.currSpeed() > 5)
    seen = []
    Run.run(1)

    def on_simulation_thread():
        vehicle.setDesirSpeed(12.5)
        vehicle.setJsonProperty('note', [1, 'two'])
        seen.append((vehicle.desirSpeed(), vehicle.jsonProperty('note')))

    assert Run.callOnSimulationThread(on_simulation_thread)
    assert seen == [(12.5, [1, 'two'])]
    Run.stopRunning()


def test_the_tasks_number_hold_and_time_the_batches(quiet_run):
    manager, task = Run.drivingManagerTask(), Run.drivingTasks()[0]
    assert Run.drivingManagerTask() is manager and task.id() == 1
    Run.step(5)
    assert manager.currBatchNumber() == task.currBatchNumber() == 5 and manager.timeOnBatchNumber(5) == 500
    manager.setBatchNumber(1000)
    Run.step(1)
    assert manager.currBatchNumber() == 1001 and manager.timeOnBatchNumber(1001) == Run.timeMs() == 600
    assert manager.timeOnBatchNumber(2 ** 40) == (2 ** 40 - 1000 + 5) * 100
    manager.setStopped(True)
    Run.step(3)
    assert manager.isStoppeed() and not manager.running() and manager.finished() and Run.timeMs() == 600
    manager.setStopped(False)
    task.setStopped(True)
    Run.step(3)
    assert Run.timeMs() == 600 and manager.running()
    task.startTask(manager.currBatchNumber() + 5)  # not the next batch: refused
    Run.step(1)
    assert Run.timeMs() == 600
    task.startTask()
    Run.step(2)
    assert Run.timeMs() == 800 and manager.batchIntervalReally() >= 0 and manager.acceMultiplesReally() >= 0


def test_what_scripts_keep_on_a_vehicle(quiet_run):
    vehicle = put(Run, lanes_of(1)[0], 60.0)
    vehicle.setDynaInfo(shiboken2.VoidPtr(0x1234))
    vehicle.setJsonInfo({'a': 1})
    vehicle.setJsonProperty('b', 'two')
    vehicle.setOtherProperty(trovaauto.VehicleOtherPropertyType.autoScript, 'script')
    vehicle.setTextTag('text')
    vehicle.setColor('#ff0000')
    assert int(vehicle.dynaInfo()) == 0x1234
    assert vehicle.jsonInfo() == {'a': 1, 'b': 'two'} and vehicle.jsonProperty('missing') is None
    assert vehicle.otherProperty(3) == 'script' and vehicle.otherProperty(1) == '#808080'
    assert (vehicle.textTag(), vehicle.color()) == ('text', '#ff0000')
    assert isinstance(vehicle.road(), shiboken2.VoidPtr)
    vehicle.setDynaInfo(shiboken2.VoidPtr(0))
    assert vehicle.dynaInfo() is None
    seats = vehicle.maxPassengerCapacity()
    assert (seats, vehicle.isCommercialVehicle()) == (4, False)
    assert vehicle.boardPassengers(10) == seats and vehicle.availableSeatCount() == 0
    assert vehicle.alightPassengers(1) == 1 and vehicle.passengerCount() == seats - 1


def test_the_step_counts_are_kept_per_vehicle(quiet_run):
    first, second = put(Run, lanes_of(1)[0], 60.0), put(Run, lanes_of(1)[1], 60.0)
    for index, name in enumerate(STEP_COUNTS_IN_ORDER):
        getattr(first, 'setSteps_' + name)(index + 2)
    first.setSteps_afterStep(0)
    assert [Host.callbackSteps(first, index) for index in range(26)] == [2, 3, 1] + list(range(5, 28))
    assert [Host.callbackSteps(second, index) for index in range(26)] == [1] * 26
    assert Host.callbackSteps(trovaauto.IVehicle(), 0) == -1


def test_multi_dimensional_driving_is_kept(quiet_run):
    vehicle = put(Run, lanes_of(1)[0], 60.0)
    driving = vehicle.vehicleDriving()
    engine = driving.vehicleMultiDEngine()
    status = trovaauto.Online.DynaMultiDDrivingStatus()
    status.yaw = 30.0
    assert engine.behaviorType() == trovaauto.Online.MultiDBehaviorType.None_
    assert not driving.setMultiDDrivingStatus(status)
    assert driving.enterMultiDDriveMode(status) and driving.setMultiDDrivingStatus(status)
    status.yaw = 60.0  # a copy went to the host
    assert engine.behaviorType() == trovaauto.Online.MultiDBehaviorType.External
    assert driving.vehicleMultiDEngine() is engine


@pytest.mark.parametrize('setter, value, getter', [
    ('setMaxSpeed', -5.0, 'maxSpeed'), ('setMaxAcce', 0.0, 'maxAcce'), ('setDesireDece', float('nan'), 'desireDece'),
    ('setMaxDece', float('inf'), 'maxDece'), ('setWidth', -1.0, 'width'), ('setDesirSpeed', -1.0, 'desirSpeed'),
    ('setId', 0, 'id'),
])
def test_values_the_simulation_cannot_drive_by_are_refused(quiet_run, setter, value, getter):
    vehicle = put(Run, lanes_of(1)[0], 60.0)
    kept = getattr(vehicle, getter)()
    getattr(vehicle, setter)(value)
    Run.step(1)
    assert getattr(vehicle, getter)() == kept


def test_routing_and_lane_changes(quiet_run):
    assert Run.start('crossroads', 0.0, True) == ''
    routing = Run.routing(1)
    vehicle = put(Run, Run.link(routing.getLinks()[0].id()).lanes()[0].id(), 20.0)
    driving = vehicle.vehicleDriving()
    assert driving.setRouting(routing) and driving.setRouting(None)
    assert driving.setRouting(routing)
    Run.step(1)
    assert driving.isOnRouting() and driving.routing() is routing and vehicle.routing() is routing
    assert not driving.setRouting(trovaauto.IRouting())
    before = driving.laneNumber()
    driving.toLeftLane()
    Run.step(1)
    assert driving.laneNumber() == before + 1 or driving.differToTargetLaneNumber() != 0
