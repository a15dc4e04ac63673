#!/usr/bin/python3
"""A controller that drives its vehicle by a script, to judge the host by.

    scripted_controller.py SAMPLE_DIR MODE REPORT [PROFILE]

It drives along the first piece of its route in world-velocity control,
speeding up at 2 m/s^2 of simulation time (the frames' clock) to 6 m/s.
MODE is one of: ramp (just that), slow (each answer 0.2 s late), nan
(after ten frames four of each five commands carry a NaN, infinite or huge
velocity, which the host is to refuse, keeping the last valid one), half
(after 20 frames it sends half a control frame and stalls), route (it
drives its whole route as the sample controller does, stopping at red
lamps), teleport (in position control, each frame puts its vehicle at the
route's last point), five (in position control, each frame puts it 5 m
further along its route's first piece, 50 m/s), profile (in position
control, along its route's first piece from where it starts, at the speed
PROFILE gives: JSON of "speeds", [seconds, m/s] points of simulation time
between which the speed runs straight, negative backwards, and "floor",
the clearance in metres (negative: overlap) to another road user ahead in
its way at which it halts for good). After each frame it writes to the
file REPORT, as JSON, how many frames it saw, how many frame numbers it
missed, the simulation time of the first, how many of its commands the next
frame did not show applied, and how many bad commands it sent (jumps
included). It listens on a free port of 127.0.0.1 and prints
"READY <port>".
"""

import functools
import json
import math
import os
import socket
import sys
import time

sys.path.insert(0, sys.argv[1])
import external_ego_controller as ego  # noqa: E402
import loopback_server  # noqa: E402

MODE = sys.argv[2]
REPORT = sys.argv[3]
RAMP_MPS2 = 2.0
TOP_MPS = 6.0
BAD_VALUES = [float("nan"), float("inf"), float("-inf"), 1e308]
JUMPS = {"teleport", "five"}
PROFILE = json.loads(sys.argv[4]) if MODE == "profile" else None
# The tests' vehicles under test.
EGO_LENGTH_M = 4.5
if MODE in JUMPS or PROFILE:
    ego.hello = functools.partial(ego.hello, preferred=ego.MODE_POSITION)


def position_control(frame_id, x, y, yaw, speed):
    pose = ego.field_double(1, x) + ego.field_double(2, y) + ego.field_double(4, yaw)
    command = ego.field_bytes(1, pose) + ego.field_double(2, speed) + ego.field_double(3, 0.0)
    return ego.field_varint(1, frame_id) + ego.field_varint(2, ego.MODE_POSITION) + ego.field_bytes(10, command)


def first_piece(route_body):
    """The direction of the route's first piece."""
    points = []
    for number, wire, value in ego.read_fields(route_body):
        if number == 3 and wire == 2:
            for n, w, v in ego.read_fields(value):
                if n == 2 and w == 2:
                    pose = ego.read_pose(v)
                    points.append((pose["x"], pose["y"]))
    (ax, ay), (bx, by) = points[0], points[1]
    length = math.hypot(bx - ax, by - ay)
    return (bx - ax) / length, (by - ay) / length


def ego_position(body):
    for number, wire, value in ego.read_fields(body):
        if number == 1 and wire == 2:
            for n, w, v in ego.read_fields(value):
                if n == 1 and w == 2:
                    pose = ego.read_pose(v)
                    return pose["x"], pose["y"]
    return 0.0, 0.0


def objects_seen(body):
    return [ego.read_object(value) for number, wire, value in ego.read_fields(body) if number == 2 and wire == 2]


def profile_speed(t):
    points = PROFILE["speeds"]
    if t <= points[0][0]:
        return points[0][1]
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        if t <= t1:
            return v0 + (v1 - v0) * (t - t0) / (t1 - t0)
    return points[-1][1]


def profile_distance(t):
    """How far the profile has gone by simulation time t (seconds)."""
    points = PROFILE["speeds"]
    gone = points[0][1] * max(0.0, min(t, points[0][0]))
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        if t <= t0:
            break
        end = min(t, t1)
        gone += (v0 + (v0 + (v1 - v0) * (end - t0) / (t1 - t0))) / 2 * (end - t0)
    if t > points[-1][0]:
        gone += points[-1][1] * (t - points[-1][0])
    return gone


def ego_velocity(body):
    for number, wire, value in ego.read_fields(body):
        if number == 1 and wire == 2:
            for n, w, v in ego.read_fields(value):
                if n == 2 and w == 2:
                    parts = {k: x for k, _, x in ego.read_fields(v)}
                    return parts.get(1, 0.0), parts.get(2, 0.0)
    return 0.0, 0.0


class Driver(ego.Session):
    def __init__(self, connection):
        super().__init__(connection, lambda text: None)
        self.direction = (0.0, 1.0)
        self.speed = 0.0
        self.last = None  # (frame id, time ms, commanded vx, vy)
        self.frames = self.gaps = self.unapplied = self.bad_sent = 0
        self.first_ms = None
        self.origin = None
        self.halted_at = None  # where along, once it halted

    def report(self):
        with open(REPORT + ".part", "w") as out:
            json.dump({"frames": self.frames, "gaps": self.gaps, "firstMs": self.first_ms,
                       "unapplied": self.unapplied, "badSent": self.bad_sent}, out)
        os.replace(REPORT + ".part", REPORT)

    def handle(self, frame):
        header, body_number, body = ego.read_envelope(frame)
        if body_number == ego.ROUTE_COMMAND:
            self.direction = first_piece(body)
        if body_number != ego.PERCEPTION or not self.started:
            return super().handle(frame)
        frame_id, time_ms = header["frame_id"], header["time_ms"]
        vx, vy = ego_velocity(body)
        self.frames += 1
        if self.first_ms is None:
            self.first_ms = time_ms
        if MODE in JUMPS or MODE in ("route", "profile"):
            self.gaps += max(frame_id - self.last[0] - 1, 0) if self.last else 0
            self.last = (frame_id, time_ms)
            if MODE == "route":
                super().handle(frame)
            elif MODE == "profile":
                self.follow(frame_id, time_ms / 1000.0, ego_position(body), objects_seen(body))
            else:
                self.jump(frame_id, *ego_position(body))
            self.report()
            return True
        if self.last:
            last_id, last_ms, cx, cy = self.last
            self.gaps += max(frame_id - last_id - 1, 0)
            if frame_id == last_id + 1 and math.hypot(vx - cx, vy - cy) > 1e-6:
                self.unapplied += 1
        bad = MODE == "nan" and self.frames > 10 and self.frames % 5
        if self.last and not bad:
            self.speed = min(TOP_MPS, self.speed + RAMP_MPS2 * (time_ms - self.last[1]) / 1000.0)
        command = (self.direction[0] * self.speed, self.direction[1] * self.speed)
        # A refused command leaves the vehicle on its last valid one.
        self.last = (frame_id, time_ms) + (self.last[2:] if bad else command)
        if bad:
            command = (BAD_VALUES[self.frames % len(BAD_VALUES)], command[1])
            self.bad_sent += 1
        if MODE == "half" and self.frames > 20:
            message = ego.envelope(ego.CONTROL, ego.world_velocity_control(frame_id, *command), self.sequence + 1,
                                   self.ego_id, frame_id)
            self.connection.sendall(message[:len(message) // 2])
            time.sleep(60)
        if MODE == "slow":
            time.sleep(0.2)
        self.send(ego.CONTROL, ego.world_velocity_control(frame_id, *command), frame_id)
        self.report()
        return True

    def follow(self, frame_id, now, position, objects):
        """Puts the vehicle where the profile has it a step later, short
        of the floor's clearance to whatever is in its way."""
        if self.origin is None:
            self.origin = position
        dx, dy = self.direction
        ox, oy = self.origin
        later = now + self.route.step_s
        here = (position[0] - ox) * dx + (position[1] - oy) * dy
        along, speed = profile_distance(later), profile_speed(later)
        if self.halted_at is not None:
            along, speed = self.halted_at, 0.0
        moving = 1 if along > here else -1
        for x, y, _, length in objects:
            ahead = ((x - ox) * dx + (y - oy) * dy - along) * moving
            aside = abs((x - ox) * dy - (y - oy) * dx)
            clearance = ahead - (EGO_LENGTH_M + length) / 2
            if self.halted_at is None and ahead > 0 and aside < 2 and clearance < PROFILE["floor"]:
                along -= (PROFILE["floor"] - clearance) * moving
                self.halted_at, speed = along, 0.0
        pose = position_control(frame_id, ox + along * dx, oy + along * dy, math.atan2(dx, dy), speed)
        self.send(ego.CONTROL, pose, frame_id)

    def jump(self, frame_id, x, y):
        dx, dy = self.direction
        if MODE == "teleport":
            (px, py, _), (tx, ty, _) = self.route.points[-2:]
            dx, dy = tx - px, ty - py
        else:
            tx, ty = x + 5.0 * dx, y + 5.0 * dy
        self.send(ego.CONTROL, position_control(frame_id, tx, ty, math.atan2(dx, dy), 10.0), frame_id)
        self.bad_sent += 1


def serve(connection):
    connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    try:
        Driver(connection).run()
    except (OSError, ValueError):
        pass


if __name__ == "__main__":
    loopback_server.run(serve)
