#pragma once

#include <sbkpython.h>

// What the container conversions check beyond the generated code, as the
// post-generation step (trovaauto/postgen.py) routes it.
namespace TrovaBinding {

// Whether pyIn is a sequence (a list, a tuple; not a set, a dict or an
// iterator) whose every item is an instance of type: the check of a list of
// interface objects. Shiboken's own check took anything with a length for a
// sequence and read a set's items as null objects, which crashed.
bool checkSequenceTypes(PyTypeObject *type, PyObject *pyIn);

} // namespace TrovaBinding
