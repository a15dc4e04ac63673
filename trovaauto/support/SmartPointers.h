#pragma once

#include <sbkpython.h>

// The attribute access of the shared-pointer types, as the post-generation
// step (trovaauto/postgen.py) routes it.
namespace TrovaBinding {

// Assigning an attribute of a shared-pointer object: on the object the
// pointer points at when that object has an attribute of the name, else on
// the shared-pointer object itself. getter names the method that gives the
// pointee; when it fails (an object that holds no value) its error is
// reported.
int setSmartPointerAttribute(PyObject *self, PyObject *name, PyObject *value, const char *getter);

} // namespace TrovaBinding
