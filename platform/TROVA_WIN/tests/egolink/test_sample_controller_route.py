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


class Car:
    """A car that goes at the velocity it is given, one frame of `step`
    seconds of simulation time after the other."""

    def __init__(self, follower, x=0.0, y=0.0, step=0.1):
        self.follower, self.x, self.y, self.step = follower, x, y, step
        self.now, self.speed = 0.0, 0.0

    def frame(self, lamps=(), moves=True, objects=()):
        """The velocity of the next frame; the car drives it for a step."""
        self.now += self.step
        vx, vy = self.follower.control(self.x, self.y, self.now, self.speed, lamps, objects)
        if moves:
            self.x += vx * self.step
            self.y += vy * self.step
            self.speed = math.hypot(vx, vy)
        return vx, vy


def follower(points, step=0.5):
    f = ego.RouteFollower(step_s=step)
    f.take_route(route_body(points))
    return f


def drive(f, car, frames=5, step=0.5):
    """The velocity the car standing at `car` is given after some frames,
    going at what it was given."""
    driven = Car(f, *car, step=step)
    for _ in range(frames):
        velocity = driven.frame(moves=False)
        driven.speed = math.hypot(*velocity)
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
    assert follower(STRAIGHT).control(99.0, 0.0, 0.5) == (0.0, 0.0)


def test_a_new_route_starts_from_where_the_car_is():
    f = follower(STRAIGHT)
    for x in range(0, 60, 2):
        f.control(float(x), 0.0, x / 10.0, 8.0)
    # The next run's route goes back westwards from where the car stands.
    f.take_route(route_body([(60.0 - x, 3.5) for x in range(0, 61, 10)]))
    vx, _ = drive(f, (60.0, 3.5))
    assert vx < -1


def test_drives_gently_and_stands_short_of_the_end():
    """Along the road at ten frames a second: speed changes by at most the
    comfortable rate, and the car comes to a stand within 2 m of the end."""
    car = Car(follower(STRAIGHT, step=0.1))
    changes = []
    for _ in range(600):
        speed = car.speed
        car.frame()
        changes.append(abs(car.speed - speed) / 0.1)
    assert car.speed == 0.0
    assert 98.0 <= car.x < 100.0
    assert max(changes) <= ego.RouteFollower.COMFORT_ACCEL_MPS2 + 1e-9


def test_keeps_the_frames_time():
    """Frames that come late, by the machine's clock or by the run's, ask
    for no more change than one step of the run allows, from the speed the
    frame reports: the car's speed held while an answer waited adds up to
    no jump."""
    f = follower(STRAIGHT, step=0.1)
    assert f.control(0.0, 0.0, 10.0, 5.0) == (5.0, 0.0)
    # Three frames' time later (frames not sent), and again with the car's
    # speed held at 5 m/s (answers not applied): 0.2 m/s more each time.
    for now in (10.3, 10.4, 10.5):
        vx, _ = f.control(0.0, 0.0, now, 5.0)
        assert vx == pytest.approx(5.2)


@pytest.mark.parametrize("colour", ["red", "amber"])
def test_stops_for_a_red_lamp_and_goes_at_green(colour):
    """A lamp on the route at 60 m: the car stops gently with its front
    short of the line and goes on once it shows green."""
    car = Car(follower(STRAIGHT, step=0.1))
    changes = []
    for _ in range(400):
        speed = car.speed
        car.frame([(60.0, 0.0, colour)])
        changes.append(abs(car.speed - speed) / 0.1)
    assert car.speed == 0.0
    assert 55.0 < car.x + ego.RouteFollower.FRONT_M < 60.0
    for _ in range(300):
        speed = car.speed
        car.frame([(60.0, 0.0, "green")])
        changes.append(abs(car.speed - speed) / 0.1)
    assert car.x > 90.0
    assert max(changes) <= ego.RouteFollower.COMFORT_ACCEL_MPS2 + 1e-9


def test_drives_on_at_amber_too_close_to_stop_gently():
    car = Car(follower(STRAIGHT, step=0.1))
    while car.x < 50.0:
        car.frame()
    speed = car.speed
    car.frame([(58.0, 0.0, "amber")])
    assert car.speed >= speed
    # Lamps beside the route (the other way's) do not stop it.
    car.frame([(70.0, 3.5, "red")])
    assert car.speed >= speed


LONG = [(x, 0.0) for x in range(0, 1001, 10)]
CAR_LENGTH = 4.6


@pytest.mark.parametrize("start, y, speed, passes", [
    # A car standing in the lane 50 m ahead (at a red lamp, in a queue).
    (50.0, 0.0, 0.0, False),
    # A car driving ahead in the lane, slower than the route's speed.
    (20.0, 0.0, 5.0, False),
    # A car standing in the next lane: not in the way.
    (50.0, 3.5, 0.0, True),
], ids=["standing ahead", "slower ahead", "next lane"])
def test_keeps_its_distance_behind_what_is_ahead(start, y, speed, passes):
    """Along the road at ten frames a second behind another car: it never
    comes closer than its standstill gap, and changes speed gently."""
    car = Car(follower(LONG, step=0.1))
    other = start
    gaps, changes = [], []
    for _ in range(900):
        before = car.speed
        car.frame(objects=[(other, y, speed, CAR_LENGTH)])
        other += speed * car.step
        gaps.append(other - CAR_LENGTH / 2 - (car.x + ego.RouteFollower.FRONT_M))
        changes.append(abs(car.speed - before) / car.step)
    assert max(changes) <= ego.RouteFollower.COMFORT_ACCEL_MPS2 + 1e-9
    if passes:
        assert car.x > other + 20
    else:
        assert min(gaps) >= ego.RouteFollower.STANDSTILL_GAP_M - 0.5
        assert car.speed == pytest.approx(speed, abs=0.3)


def test_without_a_route_it_stands():
    assert ego.RouteFollower().control(5.0, 5.0, 0.1) == (0.0, 0.0)


class Connection:
    """Keeps what the session sends."""

    def __init__(self):
        self.sent = b""

    def sendall(self, data):
        self.sent += data


def perception(frame_id, time_ms, x, speed, lamps):
    """A perception frame's envelope: the car at (x, 0) going east at
    `speed`, with (x, y, colour) lamps, at `time_ms` of simulation time."""
    pose = ego.field_double(1, x)
    state = ego.field_bytes(1, pose) + ego.field_bytes(2, ego.field_double(1, speed))
    body = ego.field_bytes(1, state)
    for lx, ly, colour in lamps:
        lamp_pose = ego.field_double(1, lx) + ego.field_double(2, ly)
        body += ego.field_bytes(4, ego.field_varint(1, 3) + ego.field_text(3, colour) + ego.field_bytes(4, lamp_pose))
    message = (ego.field_varint(1, 1) + ego.field_varint(4, frame_id) + ego.field_varint(5, frame_id)
               + ego.field_varint(6, time_ms) + ego.field_bytes(ego.PERCEPTION, body))
    return message


def answered_speed(connection):
    """The speed of the last control frame sent."""
    frames = ego.split_frames(bytearray(connection.sent))
    _, body_number, body = ego.read_envelope(frames[-1])
    assert body_number == ego.CONTROL
    command = {n: v for n, _, v in ego.read_fields(body)}[11]
    velocity = {n: v for n, _, v in ego.read_fields(command)}
    return math.hypot(velocity.get(1, 0.0), velocity.get(2, 0.0))


@pytest.mark.parametrize("colour, slower", [("red", True), ("green", False)])
def test_session_reads_the_frames_time_speed_and_lamps(colour, slower):
    """Frames 100 ms apart by their simulation time, the car at 8 m/s: it
    asks for 0.2 m/s less towards a red lamp 25 m ahead, for the route's
    speed on green."""
    connection = Connection()
    session = ego.Session(connection, lambda text: None)
    session.handle(ego.envelope(ego.ROUTE_COMMAND, route_body(STRAIGHT), 1)[4:])
    session.handle(ego.envelope(ego.START, b"", 2)[4:])
    lamps = [(55.0, 0.0, colour)]
    session.handle(perception(10, 5000, 30.0, SPEED, lamps))
    session.handle(perception(11, 5100, 30.8, SPEED, lamps))
    speed = answered_speed(connection)
    assert speed == pytest.approx(SPEED - 0.2 if slower else SPEED)
