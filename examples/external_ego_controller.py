#!/usr/bin/python3
"""A sample controller program for a user vehicle under test.

It speaks the external-ego protocol (TrovaAutoExternalEgo.proto and its
description in the workbench's protocol documents): it listens on
127.0.0.1, the host connects to it, and once the run starts it steers the
vehicle along the route the host sent, stopping for red lamps, answering
each perception frame with a world-velocity control frame. It keeps time by
the frames' simulation time, not by the clock of this machine.

    /usr/bin/python3 examples/external_ego_controller.py

Only the Python standard library is needed: the few protocol-buffer
messages are encoded and decoded below. Stop it with Ctrl+C.
"""

import argparse
import math
import select
import socket
import struct
import sys
import time

PROTOCOL_VERSION = 1
# The port the workbench gives the first vehicle under test a user creates.
DEFAULT_PORT = 6202
MAX_FRAME_BYTES = 4 * 1024 * 1024
HEARTBEAT_INTERVAL_S = 0.5

MODE_POSITION = 1
MODE_WORLD_VELOCITY = 2
MODE_BODY_ACCELERATION = 3

# Envelope body field numbers.
HELLO, HELLO_ACK, SCENARIO_INIT, SCENARIO_INIT_ACK = 20, 21, 22, 23
ROUTE_COMMAND, ROUTE_ACK, READY, START = 24, 25, 26, 27
PERCEPTION, CONTROL, CONTROL_ACK, HEARTBEAT, STOP, ERROR = 28, 29, 30, 31, 32, 33


# --- protocol-buffer wire form -------------------------------------------

def _varint(value):
    value &= (1 << 64) - 1
    out = bytearray()
    while value >= 0x80:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    out.append(value)
    return bytes(out)


def field_varint(number, value):
    return _varint(number << 3) + _varint(value) if value else b""


def field_double(number, value):
    return _varint((number << 3) | 1) + struct.pack("<d", value) if value else b""


def field_bytes(number, data):
    return _varint((number << 3) | 2) + _varint(len(data)) + data


def field_text(number, text):
    return field_bytes(number, text.encode("utf-8")) if text else b""


def read_fields(data):
    """The fields of a message: a list of (number, wire type, value)."""
    fields = []
    i = 0

    def varint():
        nonlocal i
        result = shift = 0
        while True:
            if i >= len(data):
                raise ValueError("truncated varint")
            b = data[i]
            i += 1
            result |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                return result
            if shift > 63:
                raise ValueError("varint too long")

    while i < len(data):
        key = varint()
        number, wire = key >> 3, key & 7
        if wire == 0:
            fields.append((number, wire, varint()))
        elif wire == 1:
            fields.append((number, wire, struct.unpack_from("<d", data, i)[0]))
            i += 8
        elif wire == 2:
            size = varint()
            fields.append((number, wire, data[i:i + size]))
            i += size
        elif wire == 5:
            i += 4
        else:
            raise ValueError("unknown wire type %d" % wire)
    return fields


def envelope(body_number, body, sequence, ego_id=0, frame_id=0, version=PROTOCOL_VERSION):
    """A framed envelope: the 4-byte big-endian length, then the message."""
    message = (field_varint(1, version) + field_varint(3, ego_id) + field_varint(4, sequence)
               + field_varint(5, frame_id) + field_bytes(body_number, body))
    return struct.pack(">I", len(message)) + message


def read_envelope(data):
    """The envelope's header fields and its body: (header, body number, body)."""
    header = {"version": 0, "ego_id": 0, "sequence": 0, "frame_id": 0, "time_ms": 0}
    body_number, body = 0, b""
    names = {1: "version", 3: "ego_id", 4: "sequence", 5: "frame_id", 6: "time_ms"}
    for number, wire, value in read_fields(data):
        if wire == 0 and number in names:
            header[names[number]] = value
        elif wire == 2 and 20 <= number <= 33:
            body_number, body = number, value
    return header, body_number, body


def read_pose(data):
    pose = {"x": 0.0, "y": 0.0, "yaw": 0.0}
    for number, wire, value in read_fields(data):
        if wire == 1:
            pose[{1: "x", 2: "y", 3: "z", 4: "yaw"}.get(number, "other")] = value
    return pose


def read_vector(data):
    values = {number: value for number, wire, value in read_fields(data) if wire == 1}
    return values.get(1, 0.0), values.get(2, 0.0)


def read_object(data):
    """Another road user: (x, y, speed, length)."""
    pose, velocity, length = {"x": 0.0, "y": 0.0}, (0.0, 0.0), 0.0
    for number, wire, value in read_fields(data):
        if number == 4 and wire == 2:
            pose = read_pose(value)
        elif number == 5 and wire == 2:
            velocity = read_vector(value)
        elif number == 7 and wire == 1:
            length = value
    return pose["x"], pose["y"], math.hypot(*velocity), length


def read_lamp(data):
    """A traffic signal: (x, y, colour)."""
    pose, colour = {"x": 0.0, "y": 0.0}, ""
    for number, wire, value in read_fields(data):
        if number == 3 and wire == 2:
            colour = value.decode("utf-8", "replace")
        elif number == 4 and wire == 2:
            pose = read_pose(value)
    return pose["x"], pose["y"], colour


def hello(name="sample controller", modes=(MODE_WORLD_VELOCITY, MODE_POSITION, MODE_BODY_ACCELERATION),
          preferred=MODE_WORLD_VELOCITY):
    body = field_text(1, name) + field_text(2, "1.0")
    for mode in modes:
        body += field_varint(3, mode)
    return body + field_varint(4, preferred)


def ack(accepted=True, reason=""):
    return field_varint(1, 1 if accepted else 0) + field_text(2, reason)


def heartbeat(reply_to=0):
    return field_varint(1, int(time.time() * 1000)) + field_varint(2, reply_to)


def world_velocity_control(frame_id, vx, vy):
    command = field_double(1, vx) + field_double(2, vy)
    return field_varint(1, frame_id) + field_varint(2, MODE_WORLD_VELOCITY) + field_bytes(11, command)


def split_frames(buffer):
    """Complete frame bodies cut off the buffer, and what is left."""
    frames = []
    while len(buffer) >= 4:
        (length,) = struct.unpack_from(">I", buffer)
        if length == 0 or length > MAX_FRAME_BYTES:
            raise ValueError("bad frame length %d" % length)
        if len(buffer) < 4 + length:
            break
        frames.append(bytes(buffer[4:4 + length]))
        del buffer[:4 + length]
    return frames


# --- driving ---------------------------------------------------------------

class RouteFollower:
    """Drives towards the route point a few metres ahead, at the point's speed.

    It speeds up and slows down gently (COMFORT_ACCEL_MPS2), as a tester
    expects of a car under test, keeps a second's distance (and 2 m at a
    stand) behind whatever moves or stands ahead on its route, stops short
    of the stop line of a red or amber lamp on its route (unless it is too
    close to stop gently at amber, when it drives on) and comes to a stand
    1 m before the route's end.

    Time is the frames' simulation time: each frame it asks for at most the
    comfortable change over the time since the last frame (and never more
    than over one step of the run) from the speed the frame reports, so a
    frame or an answer that comes late adds up to no jump.

    A route may come while the car is already on it (the controller started
    again during a run): the car goes on from the route point nearest ahead
    of it, never back to the route's start.
    """

    LOOK_AHEAD_M = 8.0
    COMFORT_ACCEL_MPS2 = 2.0
    STOP_BEFORE_END_M = 1.0
    # A lamp this close to the route's line stands on it; the car's front
    # is this far ahead of its middle, and stops this far short of a line.
    LAMP_ON_ROUTE_M = 2.0
    FRONT_M = 2.5
    STOP_BEFORE_LINE_M = 1.5
    # Something whose middle is this close to the route's line is in the
    # car's way; the car keeps this far behind it, and a second more for
    # each metre a second it goes. It brakes harder than is comfortable only
    # when what is ahead leaves it no other way.
    IN_THE_WAY_M = 1.6
    STANDSTILL_GAP_M = 2.0
    HEADWAY_S = 1.0
    HARD_BRAKE_MPS2 = 6.0

    def __init__(self, step_s=0.1):
        self.points = []
        self.next = None
        self.step_s = step_s
        self.last_time = None
        # The lamp it is stopping for, until it shows green.
        self.held_lamp = None

    def take_route(self, route_body):
        self.points = []
        for number, wire, value in read_fields(route_body):
            if number == 3 and wire == 2:
                pose, speed = None, 0.0
                for n, w, v in read_fields(value):
                    if n == 2 and w == 2:
                        pose = read_pose(v)
                    elif n == 3 and w == 1:
                        speed = v
                if pose:
                    self.points.append((pose["x"], pose["y"], speed))
        # Where the car is comes with the next perception frame.
        self.next = None
        self.last_time = None
        self.held_lamp = None

    def nearest_ahead(self, x, y):
        """The index of the first route point the car at (x, y) has not
        passed: the end of the route's piece nearest to it, or the start
        when it stands before the route."""
        best, best_distance = 0, math.inf
        for i in range(len(self.points) - 1):
            (ax, ay, _), (bx, by, _) = self.points[i], self.points[i + 1]
            dx, dy = bx - ax, by - ay
            length2 = dx * dx + dy * dy
            t = 0.0 if length2 == 0 else ((x - ax) * dx + (y - ay) * dy) / length2
            along = min(max(t, 0.0), 1.0)
            distance = math.hypot(ax + along * dx - x, ay + along * dy - y)
            if distance < best_distance:
                best_distance = distance
                best = 0 if i == 0 and t < 0 else i + 1
        return best

    def along(self, x, y):
        """Where (x, y) lies along the route (metres from its start) and how
        far it lies off the route's line."""
        best, best_distance, travelled = 0.0, math.inf, 0.0
        for (ax, ay, _), (bx, by, _) in zip(self.points, self.points[1:]):
            dx, dy = bx - ax, by - ay
            length = math.hypot(dx, dy)
            t = 0.0 if length == 0 else min(max(((x - ax) * dx + (y - ay) * dy) / (length * length), 0.0), 1.0)
            distance = math.hypot(ax + t * dx - x, ay + t * dy - y)
            if distance < best_distance:
                best, best_distance = travelled + t * length, distance
            travelled += length
        return best, best_distance

    def lamp_speed(self, x, y, speed, lamps):
        """The highest speed from which the car still stops gently short of
        the stop line of the red or amber lamp ahead on its route (None when
        it need not stop)."""
        here, _ = self.along(x, y)
        ahead = None
        for lamp in lamps:
            at, off = self.along(lamp[0], lamp[1])
            if off <= self.LAMP_ON_ROUTE_M and at > here and (ahead is None or at < ahead[0]):
                ahead = (at, lamp)
        if ahead is None or ahead[1][2] not in ("red", "amber"):
            self.held_lamp = None
            return None
        room = ahead[0] - here - self.FRONT_M - self.STOP_BEFORE_LINE_M
        key = (round(ahead[1][0], 1), round(ahead[1][1], 1))
        if self.held_lamp != key:
            # Too close to stop gently: it drives on (past a lamp turned
            # amber as it came).
            if room <= 0 or speed * speed / (2 * room) > self.COMFORT_ACCEL_MPS2:
                return None
            self.held_lamp = key
        return math.sqrt(1.5 * self.COMFORT_ACCEL_MPS2 * max(room, 0.0))

    def follow_speed(self, x, y, objects):
        """The highest speed at which the car keeps its distance behind the
        nearest of `objects` ahead on its route (None when nothing is)."""
        here, _ = self.along(x, y)
        limit = None
        for ox, oy, other_speed, length in objects:
            at, off = self.along(ox, oy)
            if off > self.IN_THE_WAY_M or at <= here:
                continue
            gap = max(at - here - self.FRONT_M - length / 2 - self.STANDSTILL_GAP_M, 0.0)
            # The speed v whose gentle stop, a second's drive later, still
            # ends behind where the other stops: v² = u² + 1.5·a·(gap - H·v).
            half = 0.75 * self.COMFORT_ACCEL_MPS2 * self.HEADWAY_S
            allowed = -half + math.sqrt(half * half + other_speed * other_speed
                                        + 1.5 * self.COMFORT_ACCEL_MPS2 * gap)
            limit = allowed if limit is None else min(limit, allowed)
        return limit

    def control(self, x, y, now, speed=0.0, lamps=(), objects=()):
        """The velocity (vx, vy) to drive from (x, y) at simulation time
        `now` (seconds), going at `speed`, with the lamps in sight: a list of
        (x, y, colour), and the other road users: (x, y, speed, length)."""
        dt = 0.0 if self.last_time is None else min(max(now - self.last_time, 0.0), self.step_s)
        self.last_time = now
        if not self.points:
            return 0.0, 0.0
        if self.next is None:
            self.next = self.nearest_ahead(x, y)
        while self.next < len(self.points) - 1:
            px, py, _ = self.points[self.next]
            if math.hypot(px - x, py - y) > self.LOOK_AHEAD_M:
                break
            self.next += 1
        px, py, wanted = self.points[self.next]
        dx, dy = px - x, py - y
        distance = math.hypot(dx, dy)
        last = self.next == len(self.points) - 1
        wanted = wanted or 10.0
        if last:
            # Slow down evenly to a stand short of the end, a little below
            # the comfortable rate, which the car can then always keep to.
            room = max(distance - self.STOP_BEFORE_END_M, 0.0)
            wanted = min(wanted, math.sqrt(1.5 * self.COMFORT_ACCEL_MPS2 * room))
        at_lamp = self.lamp_speed(x, y, speed, lamps)
        if at_lamp is not None:
            wanted = min(wanted, at_lamp)
        step = self.COMFORT_ACCEL_MPS2 * dt
        command = min(max(wanted, speed - step), speed + step)
        behind = self.follow_speed(x, y, objects)
        if behind is not None and behind < command:
            command = max(behind, speed - self.HARD_BRAKE_MPS2 * dt)
        if last and distance <= self.STOP_BEFORE_END_M / 2:
            command = 0.0
        if command <= 0.0:
            return 0.0, 0.0
        return dx / distance * command, dy / distance * command


class Session:
    """One connection from the host, from Hello to Stop."""

    def __init__(self, connection, log):
        self.connection = connection
        self.log = log
        self.sequence = 0
        self.ego_id = 0
        self.started = False
        self.route = RouteFollower()
        self.buffer = bytearray()
        self.last_heartbeat = 0.0

    def send(self, body_number, body, frame_id=0):
        self.sequence += 1
        self.connection.sendall(envelope(body_number, body, self.sequence, self.ego_id, frame_id))

    def run(self):
        self.send(HELLO, hello())
        while True:
            now = time.monotonic()
            if now - self.last_heartbeat >= HEARTBEAT_INTERVAL_S:
                self.send(HEARTBEAT, heartbeat())
                self.last_heartbeat = now
            readable, _, _ = select.select([self.connection], [], [], HEARTBEAT_INTERVAL_S / 2)
            if not readable:
                continue
            data = self.connection.recv(65536)
            if not data:
                self.log("the host closed the connection")
                return
            self.buffer.extend(data)
            for frame in split_frames(self.buffer):
                if not self.handle(frame):
                    return

    def handle(self, frame):
        header, body_number, body = read_envelope(frame)
        if body_number == HELLO_ACK:
            fields = {n: v for n, _, v in read_fields(body)}
            if not fields.get(1):
                self.log("handshake refused: %s" % fields.get(2, b"").decode("utf-8", "replace"))
                return False
            self.ego_id = header["ego_id"]
            self.log("handshake done, vehicle %d, mode %d" % (self.ego_id, fields.get(4, 0)))
        elif body_number == HEARTBEAT:
            fields = {n: v for n, _, v in read_fields(body)}
            if not fields.get(2):
                self.send(HEARTBEAT, heartbeat(header["sequence"]))
        elif body_number == SCENARIO_INIT:
            for number, wire, value in read_fields(body):
                if number == 3 and wire == 1 and value > 0:
                    self.route.step_s = value
            self.send(SCENARIO_INIT_ACK, ack())
        elif body_number == ROUTE_COMMAND:
            self.route.take_route(body)
            self.log("route with %d points" % len(self.route.points))
            self.send(ROUTE_ACK, ack())
            self.send(READY, field_text(1, "ready"))
        elif body_number == START:
            self.started = True
            self.log("run started")
        elif body_number == PERCEPTION and self.started:
            x = y = speed = 0.0
            lamps, objects = [], []
            for number, wire, value in read_fields(body):
                if number == 1 and wire == 2:
                    for n, w, v in read_fields(value):
                        if n == 1 and w == 2:
                            pose = read_pose(v)
                            x, y = pose["x"], pose["y"]
                        elif n == 2 and w == 2:
                            speed = math.hypot(*read_vector(v))
                elif number == 2 and wire == 2:
                    objects.append(read_object(value))
                elif number == 4 and wire == 2:
                    lamps.append(read_lamp(value))
            vx, vy = self.route.control(x, y, header["time_ms"] / 1000.0, speed, lamps, objects)
            self.send(CONTROL, world_velocity_control(header["frame_id"], vx, vy), header["frame_id"])
        elif body_number == STOP:
            self.log("run stopped")
            self.started = False
        elif body_number == ERROR:
            self.log("the host reported an error")
        return True


def serve(host, port, log, ready=None):
    """Accepts the host's connections one after the other, for ever."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as server:
        server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        server.bind((host, port))
        server.listen(1)
        log("listening on %s:%d" % (host, server.getsockname()[1]))
        if ready:
            ready(server.getsockname()[1])
        while True:
            connection, peer = server.accept()
            connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            log("host connected from %s:%d" % peer)
            with connection:
                try:
                    Session(connection, log).run()
                except (OSError, ValueError) as error:
                    log("connection ended: %s" % error)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=DEFAULT_PORT,
                        help="port to listen on (default %d; 0 takes a free one, printed as READY <port>)"
                        % DEFAULT_PORT)
    parser.add_argument("--quiet", action="store_true", help="print nothing but errors")
    args = parser.parse_args()
    if not 0 <= args.port <= 65535:
        parser.error("the port must be 0 to 65535")

    def log(text):
        if not args.quiet:
            print(text, flush=True)

    try:
        serve(args.host, args.port, log, ready=lambda port: print("READY %d" % port, flush=True))
    except KeyboardInterrupt:
        return 0
    except OSError as error:
        print("cannot listen on %s:%d: %s" % (args.host, args.port, error), file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
