"""The pedestrian objects over a running reference simulation of the plaza
sample (trova-sample-net plaza): their positions and motion as the last
completed step left them, the regions and queue they hand out, the
changes that act at the next step, and a pedestrian that leaves the
network leaving an invalid Python object behind.

The plaza: regions 1 (the plaza), 2 (the fountain), 3 (the bus stop's
boarding platform) and 4 (the crosswalk); path 1 from (75, -50) over
(105, -22), the crosswalk's ends (120, -10.5) and (120, 10.5) to the
platform's queue at (120, 30); pedestrian types 1 to 3."""

import math

import pytest
import shiboken2
from PySide2.QtCore import QPointF
from PySide2.QtGui import QPainterPath

import trovaauto
import trovaprobe
from conftest import raises_with

Run = trovaprobe.ProbeSimulation
PATH = [QPointF(75, -50), QPointF(105, -22), QPointF(120, -10.5), QPointF(120, 10.5), QPointF(120, 30)]
GONE = 'Internal C++ object (trovaauto.IPedestrian) already deleted.'


@pytest.fixture
def plaza():
    """The plaza after 100 s: pedestrians on every part of the path."""
    assert Run.start('plaza', 0.0) == ''
    Run.step(1000)
    yield Run
    Run.end()


def distance_to_path(point):
    best = math.inf
    for a, b in zip(PATH, PATH[1:]):
        dx, dy = b.x() - a.x(), b.y() - a.y()
        t = max(0.0, min(1.0, ((point.x() - a.x()) * dx + (point.y() - a.y()) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(point.x() - a.x() - t * dx, point.y() - a.y() - t * dy))
    return best


def length(vector):
    return math.hypot(vector.x(), vector.y())


def test_pedestrians_are_where_their_path_leads(plaza):
    pedestrians = Run.pedestrians()
    assert len(pedestrians) >= 5
    for pedestrian in pedestrians:
        assert type(pedestrian) is trovaauto.IPedestrian
        position = pedestrian.getPos()
        # Crowds at the kerb and in the queue spread them a little.
        assert distance_to_path(position) < 3
        assert 0.1 < pedestrian.getRadius() < 0.4 and 15 < pedestrian.getWeight() < 110
        assert length(pedestrian.getSpeed()) <= pedestrian.getMaxSpeed() + 1e-6
        assert pedestrian.getMaxSpeed() == pytest.approx(1.5 * pedestrian.getDesiredSpeed())
        assert pedestrian.getPedestrianTypeId() in (1, 2, 3)
        assert pedestrian.getColor().startswith('#') and pedestrian.getMaxAcce() == 2.0
        assert length(pedestrian.getDirection()) == pytest.approx(1.0)
        assert pedestrian.getEuler().z() == pytest.approx(pedestrian.getAngle(), abs=1e-3)
        assert Run.pedestrian(pedestrian.getId()) is pedestrian


def test_positions_advance_between_steps(plaza):
    walking = [p for p in Run.pedestrians() if length(p.getSpeed()) > 0.8 and p.getCurQueue() is None]
    assert walking
    before = {p.getId(): (p.getPos(), p.getSpeed()) for p in walking}
    assert [p.getPos() for p in walking] == [before[p.getId()][0] for p in walking]  # nothing moves without a step
    Run.step(1)
    for pedestrian in walking:
        position, speed = before[pedestrian.getId()]
        moved = pedestrian.getPos() - position
        assert length(moved) == pytest.approx(length(pedestrian.getSpeed()) * 0.1)
        # Walking on, the way it went.
        assert moved.x() * speed.x() + moved.y() * speed.y() > 0


def test_regions_and_the_queue_they_are_in(plaza):
    Run.step(1500)
    regions = {p.getId(): p.getRegion() for p in Run.pedestrians()}
    assert {type(region) for region in regions.values()} <= {trovaauto.IPedestrianRegion, type(None)}
    assert {region.getName() for region in regions.values() if region} >= {'Plaza'}
    crosswalk = Run.pedestrianRegion(4)
    assert crosswalk.getGType() == trovaauto.NetItemType.GCrossWalkPedestrianAreaType
    assert crosswalk.getPolygon(True).size() == 4 and crosswalk.getPosition() == QPointF(120, 0)
    [queue] = Run.pedestrianQueues()
    assert type(queue) is trovaauto.IPedestrianQueue
    assert (queue.getStartPos(), queue.getEndPos()) == (QPointF(120, 30), QPointF(120, -10))
    queued = [p for p in Run.pedestrians() if p.getCurQueue() is not None]
    assert queued and all(p.getCurQueue() is queue and p.getQueuePassStatus() == 1 for p in queued)
    assert queue.getEnqueuePos().y() == pytest.approx(30 - 0.75 * len(queued))


def test_the_region_is_the_networks_own(plaza):
    platform = Run.pedestrianRegion(3)
    assert platform is Run.pedestrianRegion(3)
    platform.setName('Stop 12')
    platform.setExpectSpeedFactor(-1.0)
    assert (platform.getName(), platform.getExpectSpeedFactor()) == ('Stop 12', 1.0)
    assert trovaauto.IPedestrianPathRegionBase.getId(platform) == 3
    assert platform.getPolygon().boundingRect().center() == QPointF(0, 0)


def step_until(condition, limit=3000):
    for _ in range(limit):
        if condition():
            return True
        Run.step(1)
    return False


def test_changes_act_at_the_next_step(plaza):
    pedestrian = next(p for p in Run.pedestrians() if p.getPos().y() < -20)
    pedestrian.stop()
    Run.step(20)
    standing = pedestrian.getPos()
    Run.step(10)
    assert pedestrian.getPos() == standing and length(pedestrian.getSpeed()) == 0
    pedestrian.setTempTargetPos(QPointF(150, -15))
    Run.step(1)
    assert pedestrian.getTargetDist() == pytest.approx(length(QPointF(150, -15) - pedestrian.getPos()))
    assert step_until(lambda: pedestrian.getTargetDist() < 0.5 or length(pedestrian.getPos() - QPointF(150, -15)) < 0.4)
    # Then on its way: the rest of its path.
    Run.step(20)
    assert pedestrian.getSpeed().x() < 0
    pedestrian.moveTo(QPointF(170, -55), QPointF(175, -55))
    Run.step(1)
    assert length(pedestrian.getPos() - QPointF(170, -55)) < 0.2
    assert step_until(lambda: not shiboken2.isValid(pedestrian), 200)


def test_a_pedestrian_that_leaves_is_invalidated_and_freed_between_steps(plaza):
    walker = next(p for p in Run.pedestrians() if p.getPos().y() < -20)
    path = QPainterPath(walker.getPos())
    path.lineTo(walker.getPos() + QPointF(1, 0))
    walker.setPedestrianTrajectory(path)
    seen = []
    assert Run.callOnSimulationThread(lambda: seen.append(walker.getPos()))
    assert seen and shiboken2.isValid(walker)
    assert step_until(lambda: not shiboken2.isValid(walker), 100)
    raises_with(RuntimeError, GONE, walker.getPos)
    assert walker not in Run.pedestrians()


def test_the_queue_lets_pedestrians_board(plaza):
    assert step_until(lambda: any(p.getCurQueue() is not None for p in Run.pedestrians()))
    waiting = [p for p in Run.pedestrians() if p.getCurQueue() is not None][-1]
    waiting.setQueuePassStatus(2)
    Run.step(1)
    assert not shiboken2.isValid(waiting)
    [queue] = Run.pedestrianQueues()
    line = QPainterPath(QPointF(130, 35))
    line.lineTo(QPointF(100, 35))
    queue.setQueuePath(line)
    assert (queue.getStartPos(), queue.getEndPos(), queue.getMiddlePos()) == \
        (QPointF(130, 35), QPointF(100, 35), QPointF(115, 35))
    Run.step(100)
    queued = [p for p in Run.pedestrians() if p.getCurQueue() is queue]
    assert all(abs(p.getPos().y() - 35) < 2 for p in queued if p.getTargetDist() < 0.3)


def test_a_script_queue_is_kept_and_a_run_queue_joined(plaza):
    class Line(trovaauto.IPedestrianQueue):
        pass

    mine = Line()
    pedestrian = next(p for p in Run.pedestrians() if p.getPos().y() < -20)
    pedestrian.setCurQueue(mine)
    assert pedestrian.getCurQueue() is mine
    [queue] = Run.pedestrianQueues()
    queue.addPedestrian(pedestrian)
    Run.step(1)
    pedestrian.setCurQueue(None)
    assert pedestrian.getCurQueue() is queue and pedestrian.getQueuePassStatus() == 1
