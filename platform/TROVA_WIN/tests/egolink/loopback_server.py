"""The test controllers' listening side.

A controller of the tests listens on a free port of 127.0.0.1, prints
"READY <port>" once it does, and serves each connection of the host on a
thread of its own until it is killed.
"""

import os
import socket
import threading


def run(serve):
    """Serves each connection with serve(connection), for ever."""
    try:
        server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        server.bind(("127.0.0.1", 0))
        server.listen(4)
        print("READY %d" % server.getsockname()[1], flush=True)
        while True:
            connection, _ = server.accept()
            threading.Thread(target=serve, args=(connection,), daemon=True).start()
    except KeyboardInterrupt:
        os._exit(0)
