#pragma once

#include <sbkpython.h>

#include <vector>

// The views that records hand out on their fields (a Qt value or a nested
// record, read as an object that points into the record), as the generated
// getters register them (the post-generation step, trovaauto/postgen.py, puts
// the call in).
namespace TrovaBinding {

// Marks view as a view into record, which a getter has just made. False,
// with a Python error, if either cannot be watched.
bool registerView(PyObject *record, PyObject *view);

// Whether object is a view that a record handed out.
bool isView(PyObject *object);

// The views of record that are still alive.
std::vector<PyObject *> viewsOf(PyObject *record);

} // namespace TrovaBinding
