#!/usr/bin/python3
"""A controller that breaks the external-ego protocol in one chosen way.

    misbehaving_controller.py SAMPLE_DIR MODE

MODE is one of: version (its Hello says protocol version 2), backwards (its
second message repeats the first's sequence), oversize (it announces a frame
above 4 MiB), silent (it accepts the connection and says nothing), mute (it
drives like the sample controller for two seconds after the run starts, then
falls silent). It listens on a free port of 127.0.0.1 and prints
"READY <port>".
"""

import struct
import sys
import time

sys.path.insert(0, sys.argv[1])
import external_ego_controller as ego  # noqa: E402
import loopback_server  # noqa: E402

MODE = sys.argv[2]


def serve(connection):
    if MODE == "silent":
        time.sleep(30)
        return
    if MODE == "version":
        connection.sendall(ego.envelope(ego.HELLO, ego.hello(), 1, version=2))
    elif MODE == "backwards":
        connection.sendall(ego.envelope(ego.HELLO, ego.hello(), 5))
        connection.sendall(ego.envelope(ego.HEARTBEAT, ego.heartbeat(), 4))
    elif MODE == "oversize":
        connection.sendall(struct.pack(">I", ego.MAX_FRAME_BYTES + 1) + b"\0" * 64)
    elif MODE == "mute":
        session = ego.Session(connection, lambda text: None)
        deadline = [None]
        original = session.handle

        def handle(frame):
            header, body_number, _ = ego.read_envelope(frame)
            if body_number == ego.START:
                deadline[0] = time.monotonic() + 2.0
            if deadline[0] is not None and time.monotonic() > deadline[0]:
                raise SystemExit(0)
            return original(frame)

        session.handle = handle
        try:
            session.run()
        except SystemExit:
            pass
    time.sleep(30)


if __name__ == "__main__":
    loopback_server.run(serve)
