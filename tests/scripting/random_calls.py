"""Makes random bad calls over every type of trovaauto, in this process.

Usage: random_calls.py <seed> <calls> <journal file>

Builds, reads, writes, copies, compares and deletes objects of every type the
module holds (nested types included; deleted by shiboken2.delete or by the
probe's host) and calls every function and method with
values of the wrong kind: dead views and deleted objects, lists and dicts that
contain themselves or nest very deep, NaN and infinities, numbers out of range,
objects of other types, Python subclasses whose __init__ never ran. An
exception is the expected answer to each call; SystemError is a fault. Before
each call the journal gets one line naming it, so whoever runs this in a child
process can tell which call crashed it.
"""

import copy
import faulthandler
import gc
import math
import random
import reprlib
import sys

import shiboken2
from PySide2.QtCore import QObject, QPointF
from PySide2.QtGui import QColor, QVector3D

import trovaauto
import trovaprobe
from child_runs import run_steps
from hostile_values import (cycle_through_a_tuple, nested, nested_dicts, self_containing_dict,
                            self_containing_list)

NESTING = 5000


def describe(value):
    """A short text for a value of any kind, deep and dead ones included."""
    try:
        return reprlib.repr(value)
    except Exception:
        return '<{}>'.format(type(value).__name__)


def subclass(cls):
    try:
        return type('Py' + cls.__name__, (cls,), {'id': lambda self: 5})
    except TypeError:
        return None


class Journal:
    def __init__(self, path):
        self.file = open(path, 'w', buffering=1)

    def say(self, text):
        self.file.write(text[:300].replace('\n', ' ') + '\n')


def module_types(scope, seen=None):
    """Every class and enum of the module, nested ones too."""
    seen = set() if seen is None else seen
    for name, value in sorted(vars(scope).items()):
        if name.startswith('__') or not isinstance(value, type) or value in seen:
            continue
        if value.__module__ != 'trovaauto':
            continue
        seen.add(value)
        yield value
        yield from module_types(value, seen)


def module_functions():
    return [value for name, value in sorted(vars(trovaauto).items())
            if callable(value) and not isinstance(value, type) and not name.startswith('__')]


def is_enum(cls):
    return hasattr(cls, 'values') and isinstance(getattr(cls, 'values'), dict)


class Fuzzer:
    def __init__(self, seed, journal):
        self.random = random.Random(seed)
        self.journal = journal
        self.types = list(module_types(trovaauto))
        self.classes = [cls for cls in self.types if not is_enum(cls)]
        self.enums = [cls for cls in self.types if is_enum(cls)]
        self.functions = module_functions()
        self.objects = []
        self.deep_list, self.deep_dict = nested(NESTING), nested_dicts(NESTING)
        self.subclasses = [made for made in map(subclass, self.classes) if made]
        self.view_holders = [cls for cls in self.classes if self.views(self.make([cls]))]

    # Values -----------------------------------------------------------------

    def make(self, classes):
        """A new object of one of the classes, or None."""
        try:
            return self.random.choice(classes)()
        except Exception:
            return None

    def fresh(self):
        made = self.make(self.classes + self.subclasses)
        if made is not None:
            self.objects.append(made)
        return made

    def dead_view(self):
        """A view whose record died as soon as the view was read."""
        return self.random.choice(self.views(self.make(self.view_holders)))

    @classmethod
    def views(cls, holder):
        """The views that holder's fields give."""
        found = []
        for name in cls.attribute_names(holder):
            try:
                found.append(getattr(holder, name))
            except Exception:
                continue
        return [value for value in found if isinstance(value, (QPointF, QColor, QVector3D))]

    def deleted(self):
        made = self.fresh()
        try:
            self.random.choice([shiboken2.delete, trovaprobe.ProbeValueHost.deleteLaneObject])(made)
        except Exception:
            pass
        return made

    def uninitialised(self):
        cls = self.random.choice(self.subclasses)
        return cls.__new__(cls)

    def value(self, depth=0):
        choices = [
            lambda: None, lambda: 0, lambda: -1, lambda: 2**31, lambda: -2**63 - 1, lambda: 2**64, lambda: 10**100,
            lambda: math.nan, lambda: math.inf, lambda: -math.inf, lambda: 1e308, lambda: -0.0, lambda: 2.5,
            lambda: True, lambda: '', lambda: 'text', lambda: '\0\n', lambda: '\ud800', lambda: 'x\udfffy',
            lambda: b'bytes', lambda: object(),
            lambda: [], lambda: {}, lambda: (), lambda: {1, 2}, lambda: (i for i in range(2)),
            self_containing_list, self_containing_dict, cycle_through_a_tuple, lambda: self.deep_list,
            lambda: self.deep_dict,
            lambda: {1: 'x', None: 2}, lambda: {'k': math.nan},
            self.fresh, self.dead_view, self.deleted, self.uninitialised,
            lambda: self.random.choice(self.objects) if self.objects else None,
            lambda: self.random.choice(self.classes), lambda: self.random.choice(self.functions),
            lambda: self.random.choice(list(self.random.choice(self.enums).values.values())),
            lambda: QObject(), lambda: QPointF(1, 2), lambda: QColor('red'), lambda: QVector3D(1, 2, 3),
        ]
        if depth < 2:
            choices += [lambda: [self.value(depth + 1) for _ in range(self.random.randint(1, 3))],
                        lambda: {'k': self.value(depth + 1)},
                        lambda: (self.value(depth + 1), self.value(depth + 1))]
        return self.random.choice(choices)()

    def arguments(self):
        args = [self.value() for _ in range(self.random.randint(0, 7))]
        kwargs = {}
        if self.random.random() < 0.2:
            kwargs[self.random.choice(['x', 'value', 'unit', 'name', 'parent'])] = self.value()
        return args, kwargs

    # Operations -------------------------------------------------------------

    def target(self):
        if self.objects and self.random.random() < 0.7:
            return self.random.choice(self.objects)
        return self.random.choice([self.fresh, self.dead_view, self.deleted, self.uninitialised])()

    def construct(self):
        cls = self.random.choice(self.classes + self.subclasses)
        args, kwargs = self.arguments()
        self.journal.say('construct {} {} {}'.format(cls.__qualname__, describe(args), describe(kwargs)))
        self.objects.append(cls(*args, **kwargs))

    @staticmethod
    def attribute_names(target):
        """The attributes that the module's own classes give target; what
        PySide2's classes give a QObject subclass is PySide2's to test."""
        own = [cls for cls in type(target).__mro__ if cls.__module__ in ('trovaauto', '__main__')]
        names = {name for cls in own for name in vars(cls)}
        return sorted(name for name in names if not name.startswith('__') or name == '__copy__')

    def read(self):
        target = self.target()
        names = self.attribute_names(target)
        if not names:
            return
        name = self.random.choice(names)
        self.journal.say('read {}.{}'.format(type(target).__qualname__, name))
        getattr(target, name)

    def write(self):
        target = self.target()
        names = self.attribute_names(target)
        if not names:
            return
        name, value = self.random.choice(names), self.value()
        self.journal.say('write {}.{} = {}'.format(type(target).__qualname__, name, describe(value)))
        if self.random.random() < 0.1:
            delattr(target, name)
        else:
            setattr(target, name, value)

    def call(self):
        target = self.target()
        names = [name for name in self.attribute_names(target) if callable(getattr(target, name, None))]
        if not names:
            return
        name = self.random.choice(names)
        args, kwargs = self.arguments()
        self.journal.say('call {}.{} {} {}'.format(type(target).__qualname__, name, describe(args), describe(kwargs)))
        getattr(target, name)(*args, **kwargs)

    def call_function(self):
        function = self.random.choice(self.functions)
        args, kwargs = self.arguments()
        self.journal.say('call {} {} {}'.format(function.__name__, describe(args), describe(kwargs)))
        function(*args, **kwargs)

    def protocol(self):
        target, other = self.target(), self.value()
        operation = self.random.choice([repr, str, bool, hash, copy.copy, lambda t: t == other, lambda t: t < other,
                                        lambda t: other < t, lambda t: type(t)(t), shiboken2.delete,
                                        trovaprobe.ProbeValueHost.deleteLaneObject,
                                        shiboken2.isValid, lambda t: t.__copy__()])
        name = getattr(operation, '__name__', 'lambda')
        self.journal.say('protocol {} on {}'.format(name, type(target).__qualname__))
        operation(target)

    def forget(self):
        self.journal.say('forget')
        self.random.shuffle(self.objects)
        del self.objects[len(self.objects) // 2:]
        gc.collect()

    def step(self):
        operations = [self.construct, self.read, self.write, self.write, self.call, self.call_function,
                      self.protocol, self.forget]
        weights = [4, 4, 6, 6, 4, 1, 3, 1 if len(self.objects) > 40 else 0]
        self.random.choices(operations, weights)[0]()


def main():
    faulthandler.enable()
    seed, calls, journal_path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    journal = Journal(journal_path)
    fuzzer = Fuzzer(seed, journal)
    run_steps(fuzzer.step, calls)
    journal.say('done')
    fuzzer.objects.clear()
    gc.collect()


if __name__ == '__main__':
    main()
