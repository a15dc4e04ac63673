#pragma once

#include <sbkpython.h>

class QObject;

namespace TrovaBinding {

// What a method does with the single object it returns (the post-generation
// step, trovaauto/postgen.py, routes the generated parent setting here): the
// object it came from keeps it alive. When both are host objects, it keeps
// it by reference: made a child, the result was marked deleted as soon as
// the Python object it came from went, although the host still held both
// (lane.section().name() raised RuntimeError once the lane's Python object
// was gone). Otherwise the result becomes the child of self, as shiboken
// makes it, and so ends with it: what a shared pointer or a Python-made
// object hands out may not outlive it.
void keepResult(PyObject *self, PyObject *result);

// What a Python override hands the host to keep (a plug-in's callback
// objects: the post-generation step routes the results of the overrides it
// names here): the Python object whose override it is keeps it alive, so
// that an object made in the override and kept nowhere else is not freed
// while the host holds its pointer. `wrapper` is the override's this; what
// it handed out before stays kept too.
void keepOverrideResult(const void *wrapper, const char *function, PyObject *result);

// What a method hands the host to hold until a matching release (the plans a
// controller is given: the post-generation step routes the arguments of
// reference-count modifications here, by their variable name). The object
// `self` keeps it alive; for a host object that is a registry of its host
// address rather than its Python object, which may go while the host object
// lives, and the registry lets go when the host retires the object
// (releaseArgumentsOf). None is not kept.
void keepArgument(PyObject *self, const char *name, PyObject *argument);
void releaseArgument(PyObject *self, const char *name, PyObject *argument);
// Lets go of everything `self` was given to hold under that name.
void releaseArgumentsNamed(PyObject *self, const char *name);
// Lets go of what the host object at that address was given to hold.
void releaseArgumentsOf(const void *hostObject);

// Keeps the Python object alive until the host object `owner` is
// destroyed, on whatever thread that happens: for what the host holds as
// long as that object lives (the plug-in of a host CorvexFactory built).
// None is not kept.
void keepUntilDestroyed(QObject *owner, PyObject *object);

} // namespace TrovaBinding
