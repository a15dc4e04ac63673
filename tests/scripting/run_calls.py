"""Makes random bad calls on what a running reference host hands out, in
this process: the root, its network, simulation and window interfaces, the
vehicles and their driving tasks, signal control, detectors, zones, toll
and parking, pedestrians and whatever else their methods give, found by
calling every method that takes no argument.

Usage: run_calls.py <seed> <calls> <journal file> <network file>

Each call gets values of the wrong kind (NaN and infinities, huge integers,
NUL and lone surrogates in texts, deleted objects, objects of other types),
some from a Python thread while the run goes on, some after shiboken2.delete
took the object's native side. An exception is the expected answer; a crash,
a SystemError or a call that does not return is a fault. Before each call
the journal gets one line naming it.
"""

import faulthandler
import math
import os
import random
import sys
import threading

import shiboken2
from PySide2.QtCore import QTimer
from PySide2.QtWidgets import QApplication

from child_runs import run_steps
from plugin_host import BuiltHost, settle
from random_calls import Journal, describe

# How long one call may take, from any thread.
CALL_SECONDS = 20
# What leaves the process, waits for a person or takes the host away: not
# what this looks for. Nor what ends the run the calls are made on: stopping
# it, or emptying the network's flows, after which no run starts again.
LEFT_OUT = {'exit', 'quit', 'close', 'closeEvent', 'deleteLater', 'exec_', 'exec', 'show', 'showMaximized',
            'initData', 'stopSimu'}


def hostile(rng, pool):
    return rng.choice([
        lambda: None, lambda: 0, lambda: -1, lambda: 2 ** 31, lambda: -2 ** 63 - 1, lambda: 2 ** 64,
        lambda: 10 ** 100, lambda: math.nan, lambda: math.inf, lambda: -math.inf, lambda: 1e308, lambda: -0.0,
        lambda: True, lambda: '', lambda: '\0', lambda: 'a\0b', lambda: '\ud800', lambda: 'x\udfffy',
        lambda: 'text', lambda: b'\0', lambda: [], lambda: {}, lambda: (), lambda: [math.nan, None],
        lambda: {'k': math.inf}, lambda: object(), lambda: 1, lambda: 2.5,
        lambda: rng.choice(pool) if pool else None,
    ])()


def public_methods(target):
    names = []
    for cls in type(target).__mro__:
        if cls.__module__ != 'trovaauto':
            continue
        names += [name for name, value in vars(cls).items()
                  if not name.startswith('_') and name not in LEFT_OUT and callable(value)]
    return sorted(set(names))


def is_ours(value):
    return type(value).__module__ == 'trovaauto' and not isinstance(value, (int, float))


class RunFuzzer:
    def __init__(self, seed, journal, host):
        self.random = random.Random(seed)
        self.journal = journal
        self.root = host.root
        self.simu = self.root.simuInterface()
        self.pool = [self.root, self.root.netInterface(), self.simu, self.root.guiInterface()]

    def gather(self, value):
        values = value if isinstance(value, (list, tuple)) else [value]
        for item in values[:20]:
            if is_ours(item) and len(self.pool) < 400:
                self.pool.append(item)

    def discover(self, target):
        """What the target's methods without arguments give."""
        for name in public_methods(target):
            self.journal.say('discover {}.{}'.format(type(target).__qualname__, name))
            try:
                self.gather(getattr(target, name)())
            except SystemError:
                raise
            except Exception:
                pass

    def keep_running(self):
        # The calls go to a host whose run goes on, not to an idle network.
        if self.simu.isPausing():
            self.journal.say('resume the run')
            self.simu.startSimu()
        if not self.simu.isRunning():
            self.journal.say('start the run')
            self.simu.startSimu()
            settle(50)
            self.discover(self.simu)

    def call(self, in_thread):
        target = self.random.choice(self.pool)
        names = public_methods(target)
        if not names:
            return
        name = self.random.choice(names)
        args = [hostile(self.random, self.pool) for _ in range(self.random.randint(0, 4))]
        self.journal.say('call {}{}.{} {}'.format('(thread) ' if in_thread else '', type(target).__qualname__, name,
                                                describe(args)))
        outcome = {}

        def run():
            try:
                self.gather(getattr(target, name)(*args))
            except SystemError as error:
                outcome['fault'] = error
            except BaseException:
                pass

        if not in_thread:
            run()
        else:
            thread = threading.Thread(target=run, daemon=True)
            thread.start()
            # The run and the window keep turning while the thread calls.
            for _ in range(CALL_SECONDS * 20):
                if not thread.is_alive():
                    break
                settle(50)
            if thread.is_alive():
                print('call did not return: ' + self.journal.last, file=sys.stderr)
                os._exit(4)
        if 'fault' in outcome:
            raise outcome['fault']

    def delete_one(self):
        target = self.random.choice(self.pool[4:] or self.pool[1:])
        self.journal.say('delete {}'.format(type(target).__qualname__))
        try:
            shiboken2.delete(target)
        except Exception:
            pass

    def step(self):
        self.keep_running()
        choice = self.random.random()
        if choice < 0.05:
            self.discover(self.random.choice(self.pool))
        elif choice < 0.08:
            self.delete_one()
        else:
            self.call(in_thread=choice > 0.8)
        if self.random.random() < 0.1:
            settle(10)


class RememberingJournal(Journal):
    last = ''

    def say(self, text):
        self.last = text
        super().say(text)


def main():
    faulthandler.enable()
    seed, calls, journal_path, network = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
    journal = RememberingJournal(journal_path)
    host = BuiltHost(None, netFile=network)
    # A dialog a call opens is closed again: nobody is there to answer it.
    closer = QTimer()
    closer.timeout.connect(lambda: QApplication.activeModalWidget() and QApplication.activeModalWidget().close())
    closer.start(100)
    fuzzer = RunFuzzer(seed, journal, host)
    fuzzer.simu.setAcceMultiples(20)
    for target in list(fuzzer.pool):
        fuzzer.discover(target)
    run_steps(fuzzer.step, calls)
    journal.say('done')
    os._exit(0)


if __name__ == '__main__':
    main()
