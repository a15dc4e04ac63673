/*
 * Walks a Python value depth-first before conversion and stops at the first part that cannot be
 * converted, with the Python error already set. Wrapped objects are tested for validity and for
 * what they keep; dicts, lists and tuples are entered, with the open ones recorded in a path that
 * later tells a cycle from mere depth.
 */
#include "ConversionChecks.h"

#include "KeptObjects.h"

#include <basewrapper.h>

#include <algorithm>
#include <cmath>

namespace {

using TrovaBinding::kMaxNesting;

// The containers from the outermost to the one being looked at.
using Path = PyObject *[kMaxNesting];

bool isPlain(PyObject *value)
{
    return value == Py_None || PyLong_CheckExact(value) || PyFloat_CheckExact(value) || PyUnicode_CheckExact(value)
        || PyBool_Check(value) || PyBytes_CheckExact(value);
}

bool refuseNesting(PyObject *value, const Path &path, int depth)
{
    if (std::find(path, path + depth, value) != path + depth) {
        PyErr_SetString(PyExc_TypeError, "a value that contains itself cannot be converted");
    } else {
        PyErr_Format(PyExc_RecursionError, "a value nested more than %d levels deep cannot be converted",
                     kMaxNesting);
    }
    return false;
}

bool check(PyObject *value, Path &path, int depth)
{
    if (isPlain(value))
        return true;
    if (Shiboken::Object::checkType(value))
        return Shiboken::Object::isValid(value) && TrovaBinding::checkKeptObjects(value);
    const bool isDict = PyDict_Check(value);
    // Anything else, such as a set, passes without a look inside.
    if (!isDict && !PyList_Check(value) && !PyTuple_Check(value))
        return true;
    // Cycles are not searched for at each level, only once the path is full. A list holding itself
    // fills all 1000 entries and is then found there, giving TypeError; 1000 distinct nested lists
    // pass, and one more inside them gives RecursionError.
    if (depth == kMaxNesting)
        return refuseNesting(value, path, depth);
    // The next sibling overwrites this entry, so a container listed twice side by side is not
    // taken for a cycle.
    path[depth] = value;
    if (isDict) {
        Py_ssize_t position = 0;
        PyObject *key = nullptr;
        PyObject *item = nullptr;
        while (PyDict_Next(value, &position, &key, &item)) {
            if (!check(key, path, depth + 1) || !check(item, path, depth + 1))
                return false;
        }
        return true;
    }
    // Nothing in the walk runs Python code, so the sequence cannot change.
    const Py_ssize_t size = PySequence_Fast_GET_SIZE(value);
    PyObject **items = PySequence_Fast_ITEMS(value);
    return std::all_of(items, items + size, [&](PyObject *item) { return check(item, path, depth + 1); });
}

} // namespace

namespace TrovaBinding {

bool checkComposedValue(PyObject *value)
{
    // Left uninitialized: only entries below the current depth are read, and each was written on
    // the way down.
    Path path;
    return check(value, path, 0);
}

bool checkArguments(PyObject *args, PyObject *kwds)
{
    const Py_ssize_t count = PyTuple_GET_SIZE(args);
    for (Py_ssize_t i = 0; i < count; ++i) {
        if (!checkValue(PyTuple_GET_ITEM(args, i)))
            return false;
    }
    if (!kwds)
        return true;
    Py_ssize_t position = 0;
    PyObject *key = nullptr;
    PyObject *value = nullptr;
    while (PyDict_Next(kwds, &position, &key, &value)) {
        if (!checkValue(value))
            return false;
    }
    return true;
}

bool isNonFiniteFloat(PyObject *value)
{
    return PyFloat_Check(value) && !std::isfinite(PyFloat_AS_DOUBLE(value));
}

} // namespace TrovaBinding
