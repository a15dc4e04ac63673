#pragma once

#include <sbkpython.h>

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

} // namespace TrovaBinding
