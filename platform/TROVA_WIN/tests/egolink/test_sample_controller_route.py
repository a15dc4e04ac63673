"""The sample controller's route logic: where a car goes from, on a route
it is given at the start of a run or, after the controller started again,
in the middle of one."""

import math
import os
import sys

import pytest

sys.path.insert(0, os.environ["TROVA_EXAMPLES_DIR"])
import external_ego_controller as ego  # noqa: E402

SPEED = 8.0


def route_body(points):
    """A RouteCommand's body with those (x, y) points at one speed."""
    body = ego.field_varint(1, 7)
    for order, (x, y) in enumerate(points):
        pose = ego.field_double(1, x) + ego.field_double(2, y)
        point = ego.field_varint(1, order) + ego.field_bytes(2, pose) + ego.field_double(3, SPEED)
        body += ego.field_bytes(3, point)
    return body


class Clock:
    """Time that moves on by `step` seconds at each reading."""

    def __init__(self, step):
        self.now, self.step = 0.0, step

    def __call__(self):
        self.now += self.step
        return self.now


def follower(points, step=0.5):
    f = ego.RouteFollower(clock=Clock(step))
    f.take_route(route_body(points))
    return f


def drive(f, car, frames=5):
    """The velocity the car standing at `car` is given after some frames."""
    for _ in range(frames):
        velocity = f.control(*car)
    return velocity


# A straight road eastwards, a point every 10 m, and one that turns north
# at (40, 0).
STRAIGHT = [(x, 0.0) for x in range(0, 101, 10)]
CORNER = [(0.0, 0.0), (20.0, 0.0), (40.0, 0.0), (40.0, 20.0), (40.0, 40.0)]


@pytest.mark.parametrize("points, car, heading", [
    # A run's start: the car at the route's first point drives along it.
    (STRAIGHT, (0.0, 0.0), (1, 0)),
    # Started again 72 m down the road: on, not back to the start.
    (STRAIGHT, (72.0, 0.0), (1, 0)),
    # Stopped a little off the lane's line: on along the road.
    (STRAIGHT, (55.0, 1.8), (1, 0)),
    # Short of a route point, within the look-ahead: on past it.
    (STRAIGHT, (48.0, 0.0), (1, 0)),
    # Past the corner: north along the second leg.
    (CORNER, (40.5, 12.0), (0, 1)),
    # Before the route's start: to the start.
    (STRAIGHT, (-30.0, 0.0), (1, 0)),
], ids=["at the start", "mid-route", "beside the line", "short of a point", "past a corner",
        "before the start"])
def test_goes_on_from_the_point_nearest_ahead(points, car, heading):
    vx, vy = drive(follower(points), car)
    speed = math.hypot(vx, vy)
    assert speed > 1
    # Within 25 degrees of the road's way there.
    assert (vx * heading[0] + vy * heading[1]) / speed > math.cos(math.radians(25))


def test_stops_at_the_routes_end_when_started_there():
    assert follower(STRAIGHT).control(99.0, 0.0) == (0.0, 0.0)


def test_a_new_route_starts_from_where_the_car_is():
    f = follower(STRAIGHT)
    for x in range(0, 60, 2):
        f.control(float(x), 0.0)
    # The next run's route goes back westwards from where the car stands.
    f.take_route(route_body([(60.0 - x, 3.5) for x in range(0, 61, 10)]))
    vx, _ = drive(f, (60.0, 3.5))
    assert vx < -1


def test_drives_gently_and_stands_short_of_the_end():
    """Along the road at ten frames a second: speed changes by at most the
    comfortable rate, and the car comes to a stand within 2 m of the end."""
    f = follower(STRAIGHT, step=0.1)
    x, speed, changes = 0.0, 0.0, []
    for _ in range(600):
        vx, vy = f.control(x, 0.0)
        changes.append(abs(math.hypot(vx, vy) - speed) / 0.1)
        speed = math.hypot(vx, vy)
        x += vx * 0.1
    assert speed == 0.0
    assert 98.0 <= x < 100.0
    assert max(changes) <= ego.RouteFollower.COMFORT_ACCEL_MPS2 + 1e-9


def test_without_a_route_it_stands():
    assert ego.RouteFollower().control(5.0, 5.0) == (0.0, 0.0)
