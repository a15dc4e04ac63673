"""The display an on-screen test runs on: keys pressed through the X server
do not repeat, however long the machine keeps them down, and nothing the
runner started outlives it, however it ends."""

import os
import pathlib
import signal
import subprocess
import time

import pytest

RUNNER = pathlib.Path(os.environ['TROVA_SOURCE_DIR']) / 'cmake' / 'run-on-xvfb.sh'
PYTHON = '/usr/bin/python3'
WINDOW_MANAGERS = [[], ['--window-manager', 'openbox'], ['--window-manager', 'fluxbox']]

# Run on the display: prints whether the server repeats held keys, then
# holds a key down well past the server's repeat delay in a window of its
# own and prints how many presses the window got.
HOLD_KEY = r'''
import ctypes, subprocess, time
x = ctypes.CDLL('libX11.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XPending.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XGetKeyboardControl.argtypes = [ctypes.c_void_p, ctypes.c_void_p]

class KeyboardState(ctypes.Structure):
    _fields_ = [('key_click_percent', ctypes.c_int), ('bell_percent', ctypes.c_int),
                ('bell_pitch', ctypes.c_uint), ('bell_duration', ctypes.c_uint), ('led_mask', ctypes.c_ulong),
                ('global_auto_repeat', ctypes.c_int), ('auto_repeats', ctypes.c_char * 32)]

display = x.XOpenDisplay(None)
state = KeyboardState()
x.XGetKeyboardControl(display, ctypes.byref(state))
print('repeat', state.global_auto_repeat)
KEY_PRESS, EXPOSE = 2, 12
window = x.XCreateSimpleWindow(display, x.XDefaultRootWindow(display), 0, 0, 200, 200, 0, 0, 0)
x.XSelectInput(display, window, 1 | (1 << 15))  # key presses, exposures
x.XMapRaised(display, window)
event = (ctypes.c_long * 24)()
while True:
    x.XNextEvent(display, event)
    # Drawn: the window is viewable, and can take the keys.
    if ctypes.c_int.from_buffer(event).value == EXPOSE:
        break
x.XSetInputFocus(display, window, 1, 0)
x.XSync(display, 0)
# The server's default delay before a repeat is 660 ms.
subprocess.run(['xdotool', 'keydown', 'e'], check=True)
time.sleep(2)
subprocess.run(['xdotool', 'keyup', 'e'], check=True)
x.XSync(display, 0)
presses = 0
while x.XPending(display):
    x.XNextEvent(display, event)
    presses += ctypes.c_int.from_buffer(event).value == KEY_PRESS
print('presses', presses)
'''


@pytest.mark.parametrize('window_manager', WINDOW_MANAGERS, ids=['none', 'openbox', 'fluxbox'])
def test_held_keys_do_not_repeat(window_manager):
    done = subprocess.run([str(RUNNER), *window_manager, PYTHON, '-c', HOLD_KEY], capture_output=True, text=True,
                          timeout=240)
    assert done.returncode == 0, done.stderr
    assert done.stdout.split() == ['repeat', '0', 'presses', '1'], done.stdout


def alive(pid):
    try:
        with open(f'/proc/{pid}/stat') as stat:
            return stat.read().rsplit(')', 1)[1].split()[0] != 'Z'
    except FileNotFoundError:
        return False


def children(pid):
    found = []
    for entry in pathlib.Path('/proc').iterdir():
        try:
            if entry.name.isdigit() and (entry / 'stat').read_text().rsplit(')', 1)[1].split()[1] == str(pid):
                found.append(int(entry.name))
        except (FileNotFoundError, ProcessLookupError):
            pass
    return found


# A test killed midway (a timeout kills the runner alone, with SIGKILL or
# SIGTERM): the display, its window manager and the test program go with it.
@pytest.mark.parametrize('how', [signal.SIGKILL, signal.SIGTERM], ids=['kill', 'term'])
@pytest.mark.parametrize('window_manager', WINDOW_MANAGERS[1:], ids=['openbox', 'fluxbox'])
def test_nothing_outlives_a_killed_runner(window_manager, how):
    runner = subprocess.Popen([str(RUNNER), *window_manager, PYTHON, '-c',
                               'import sys, time; print("running", flush=True); time.sleep(600)'],
                              stdout=subprocess.PIPE, text=True, start_new_session=True)
    started = []
    try:
        assert runner.stdout.readline().strip() == 'running'
        started = children(runner.pid)
        # The display, the window manager and the test program.
        assert len(started) == 3, started
        os.kill(runner.pid, how)
        runner.wait()
        # Waits for the state, with room for a machine busy to five times its cores.
        for _ in range(600):
            if not any(alive(pid) for pid in started):
                break
            time.sleep(0.1)
        left = [pid for pid in started if alive(pid)]
        assert not left, [pathlib.Path(f'/proc/{pid}/cmdline').read_bytes() for pid in left]
    finally:
        for pid in started:
            if alive(pid):
                os.kill(pid, signal.SIGKILL)
        if runner.poll() is None:
            runner.kill()
